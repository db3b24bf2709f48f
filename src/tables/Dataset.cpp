// Validator and reader of dataset files (colour tables and projects).

#include "tables/Dataset.h"

#include <pugixml.hpp>

#include <algorithm>
#include <cmath>
#include <optional>
#include <stdexcept>

#include "core/Files.h"
#include "core/Logbook.h"
#include "core/Numbers.h"
#include "core/Prompter.h"
#include "core/Text.h"
#include "lang/LanguageTexts.h"
#include "lang/TextKeys.h"

namespace tessellora {

namespace {

// Limits that keep a hostile or broken file from exhausting memory. Real
// tables hold a few hundred colours and a few dozen shapes.
constexpr int kMaxColours = 10000;
constexpr int kMaxShapes = 10000;
constexpr long long kMaxMatrixCells = 4'000'000;

// A failure inside the reading steps; caught at the reader's boundary.
struct ReadFailure : std::runtime_error {
  using std::runtime_error::runtime_error;
};

std::vector<pugi::xml_node> ElementChildren(pugi::xml_node node) {
  std::vector<pugi::xml_node> children;
  for (pugi::xml_node child : node.children())
    if (child.type() == pugi::node_element) children.push_back(child);
  return children;
}

int CountElementChildren(pugi::xml_node node) {
  int n = 0;
  for (pugi::xml_node child : node.children())
    if (child.type() == pugi::node_element) ++n;
  return n;
}

// Child at a position among the element children.
pugi::xml_node ChildAt(pugi::xml_node node, int position) {
  int i = 0;
  for (pugi::xml_node child : node.children()) {
    if (child.type() != pugi::node_element) continue;
    if (i++ == position) return child;
  }
  return {};
}

std::string TextOf(pugi::xml_node node) {
  return node.text().get();
}

// An integer child: missing or not a whole number is a failure.
int32_t IntegerChild(pugi::xml_node child, const char* what) {
  if (!child) throw ReadFailure(std::string("missing ") + what);
  const auto value = ParseInt32(TextOf(child));
  if (!value) throw ReadFailure(std::string("not an integer: ") + what);
  return *value;
}

// An integer child that must lie in low..high; outside it the file is refused.
int32_t IntegerChildIn(pugi::xml_node child, const char* what, int32_t low, int32_t high) {
  const int32_t value = IntegerChild(child, what);
  if (value < low || value > high)
    throw ReadFailure(std::string("out of range: ") + what + " " + std::to_string(value) + " (" +
                      std::to_string(low) + ".." + std::to_string(high) + ")");
  return value;
}

// A decimal number child, such as the dither mix "50.5"; a file written where
// the decimal separator is a comma holds "50,5", which reads the same.
double NumberChild(pugi::xml_node child, const char* what) {
  if (!child) throw ReadFailure(std::string("missing ") + what);
  std::string text = TextOf(child);
  if (text.find('.') == std::string::npos && std::count(text.begin(), text.end(), ',') == 1)
    std::replace(text.begin(), text.end(), ',', '.');
  const auto value = ParseDouble(text);
  if (!value || !std::isfinite(*value)) throw ReadFailure(std::string("not a number: ") + what);
  return *value;
}

// An integer attribute: the first attribute, whatever its name; not a whole
// number reads as 0.
int32_t FirstAttributeInteger(pugi::xml_node node) {
  const pugi::xml_attribute attribute = node.first_attribute();
  if (!attribute) return 0;
  return ParseInt32(attribute.value()).value_or(0);
}

std::string FirstAttributeText(pugi::xml_node node) {
  const pugi::xml_attribute attribute = node.first_attribute();
  return attribute ? attribute.value() : "";
}

bool StrictBoolean(pugi::xml_node child, const char* what) {
  if (!child) throw ReadFailure(std::string("missing ") + what);
  const std::string text = TextOf(child);
  const char first =
      text.empty() ? '\0' : static_cast<char>(std::toupper(static_cast<unsigned char>(text[0])));
  if (first == 'T' || first == 'Y' || first == '1') return true;
  if (first == 'F' || first == 'N' || first == '0') return false;
  throw ReadFailure(std::string("not a boolean: ") + what);
}

bool LenientBoolean(pugi::xml_node child) {
  if (!child) return false;
  const std::string text = TextOf(child);
  const char first =
      text.empty() ? '\0' : static_cast<char>(std::toupper(static_cast<unsigned char>(text[0])));
  return first == 'T' || first == 'Y';
}

struct ParsedFile {
  pugi::xml_document document;
  pugi::xml_node root;
  bool ok = false;
};

// The format has one element whose name starts with a digit ("3Ddepth"),
// which strict XML parsers refuse. Such names are read with a leading
// underscore: "<3Ddepth>" is found as "_3Ddepth". Only names in tags change;
// text, CDATA sections, comments, declarations and attribute values are
// copied as they are.
std::string WithReadableNames(const std::string& text) {
  std::string out;
  out.reserve(text.size() + 16);
  // Copies up to and including `end` from `from`; the rest when it is missing.
  auto copyThrough = [&](size_t from, std::string_view end) {
    const size_t found = text.find(end, from);
    const size_t stop = found == std::string::npos ? text.size() : found + end.size();
    out.append(text, from, stop - from);
    return stop;
  };
  size_t i = 0;
  while (i < text.size()) {
    const size_t open = text.find('<', i);
    if (open == std::string::npos) {
      out.append(text, i, std::string::npos);
      break;
    }
    out.append(text, i, open - i);
    const std::string_view rest = std::string_view(text).substr(open);
    if (rest.starts_with("<!--")) {
      i = copyThrough(open, "-->");
    } else if (rest.starts_with("<![CDATA[")) {
      i = copyThrough(open, "]]>");
    } else if (rest.starts_with("<?")) {
      i = copyThrough(open, "?>");
    } else if (rest.starts_with("<!")) {
      // A document type declaration, with the declarations of its internal
      // subset (in brackets).
      size_t end = text.find_first_of("[>", open);
      if (end != std::string::npos && text[end] == '[') end = text.find(']', end);
      if (end != std::string::npos) end = text.find('>', end);
      const size_t stop = end == std::string::npos ? text.size() : end + 1;
      out.append(text, open, stop - open);
      i = stop;
    } else {
      // An element's tag: the name, then attributes up to '>', whose quoted
      // values may hold any character.
      size_t k = open + 1;
      out += '<';
      if (k < text.size() && text[k] == '/') out += text[k++];
      if (k < text.size() && text[k] >= '0' && text[k] <= '9') out += '_';
      char quote = '\0';
      for (; k < text.size(); ++k) {
        const char ch = text[k];
        out += ch;
        if (quote != '\0') {
          if (ch == quote) quote = '\0';
        } else if (ch == '"' || ch == '\'') {
          quote = ch;
        } else if (ch == '>') {
          ++k;
          break;
        }
      }
      i = k;
    }
  }
  return out;
}

void ParseFile(const std::string& path, ParsedFile& parsed) {
  auto text = ReadTextFile(path);
  if (!text) return;
  const std::string readable = WithReadableNames(*text);
  const pugi::xml_parse_result result =
      parsed.document.load_buffer(readable.data(), readable.size(), pugi::parse_default, pugi::encoding_utf8);
  if (!result) return;
  parsed.root = parsed.document.document_element();
  parsed.ok = static_cast<bool>(parsed.root);
}

std::string Dash(const std::string& text) {
  return "- " + text;
}

// The validator's checks of a parsed file, in order.
void CheckContent(pugi::xml_node root, const LanguageTexts& texts, std::vector<std::string>& problems) {
  try {
    const pugi::xml_node set = root.child("set");
    const pugi::xml_node bricks = root.child("bricks");
    if (!set) problems.push_back(Dash(texts.Iact(iact::NoValidDataset)));
    if (!bricks) {
      problems.push_back(Dash(texts.Iact(iact::NoValidBrickData)));
    } else if (CountElementChildren(bricks) == 0) {
      problems.push_back(Dash(texts.Iact(iact::NoBricksForColourSet)));
    }
    const int colours = set ? CountElementChildren(set) : 0;
    const int shapes = bricks ? CountElementChildren(bricks) : 0;
    if (colours > kMaxColours || shapes > kMaxShapes ||
        static_cast<long long>(colours) * shapes > kMaxMatrixCells) {
      problems.push_back(Dash(texts.Iact(iact::TableTooLarge) + " (" + std::to_string(colours) + " x " +
                              std::to_string(shapes) + ")"));
      throw ReadFailure("too large");
    }
    int i = 0;
    for (pugi::xml_node colour : ElementChildren(set)) {
      if (std::string(colour.name()) == "color") {
        const std::string name = TextOf(ChildAt(colour, 0));
        const int number = FirstAttributeInteger(colour);
        const int red = IntegerChild(ChildAt(colour, 1), "red");
        const int green = IntegerChild(ChildAt(colour, 2), "green");
        const int blue = IntegerChild(ChildAt(colour, 3), "blue");
        auto outside = [](int v) { return v < 0 || v > 255; };
        if (name.empty() || number < 0 || outside(red) || outside(green) || outside(blue))
          problems.push_back(Dash(texts.Iact(iact::ColourDataNotValid) + " " + std::to_string(i)));
      }
      ++i;
    }
    i = 0;
    for (pugi::xml_node stone : ElementChildren(bricks)) {
      const auto entries = ElementChildren(stone);
      if (entries.empty())
        problems.push_back(Dash(texts.Iact(iact::BrickDataMissing) + " " + std::to_string(i)));
      const std::string id = FirstAttributeText(stone);
      int j = 0;
      for (pugi::xml_node entry : entries) {
        const int number = FirstAttributeInteger(entry);
        const int width = IntegerChild(ChildAt(entry, 1), "width");
        const int height = IntegerChild(ChildAt(entry, 2), "height");
        const int cost = IntegerChild(ChildAt(entry, 3), "cost");
        const int amount = IntegerChild(ChildAt(entry, 4), "amount");
        // Sides beyond 1..64 cannot be indexed; they are refused like a zero side.
        auto badSide = [](int v) { return v < 1 || v > kMaxShapeSide; };
        if (id.empty() || number < 0 || badSide(width) || badSide(height) || cost < 0 || amount < 0)
          problems.push_back("-  " + texts.Iact(iact::BrickDataNotValid) + " " + std::to_string(j));
        ++j;
      }
      ++i;
    }
    const pugi::xml_node settings = root.child("settings");
    if (settings && CountElementChildren(settings) == 0)
      problems.push_back(Dash(texts.Iact(iact::SettingsDataMissing)));
    const pugi::xml_node data = root.child("data");
    if (data && CountElementChildren(data) == 0)
      problems.push_back(Dash(texts.Iact(iact::BluePrintDataMissing)));
  } catch (const ReadFailure&) {
    problems.push_back(texts.Iact(iact::FailedToReadDataFile));
  }
}

}  // namespace

std::string EmergencyTablePath(const std::string& tempFolder) {
  return JoinPath(tempFolder, kEmergencyFileName);
}

namespace {

// The validator's lines for a parsed file, with the heading; empty when the
// file is acceptable.
std::vector<std::string> ProblemsOf(const ParsedFile& parsed, const LanguageTexts& texts) {
  std::vector<std::string> problems;
  if (!parsed.ok) {
    problems.push_back(texts.Iact(iact::FailedToReadDataFile));
  } else {
    CheckContent(parsed.root, texts, problems);
  }
  if (!problems.empty()) problems.insert(problems.begin(), texts.Iact(iact::TableCannotBeRead) + ":");
  return problems;
}

// Validation of the file a read is about to read, parsed into `parsed` so
// that the read does not parse it a second time.
bool ValidateInto(DatasetFiles& files, const DatasetServices& services, ParsedFile& parsed) {
  if (!FileExists(files.DataFile)) files.DataFile = EmergencyTablePath(files.TempFolder);
  // While a project is opened, the file that will be read is the project.
  ParseFile(files.Restoring ? files.ProjectFile : files.DataFile, parsed);
  const std::vector<std::string> problems = ProblemsOf(parsed, services.texts);
  if (problems.empty()) return true;
  std::string text;
  for (size_t i = 0; i < problems.size(); ++i) {
    if (i > 0) text += "\n";
    text += problems[i];
  }
  services.prompter.Warn(text);
  if (!files.Restoring) files.DataFile = files.OldDataFile;
  return false;
}

}  // namespace

std::vector<std::string> DatasetProblems(const std::string& path, const LanguageTexts& texts) {
  ParsedFile parsed;
  ParseFile(path, parsed);
  return ProblemsOf(parsed, texts);
}

bool ValidateDataset(DatasetFiles& files, const DatasetServices& services) {
  ParsedFile parsed;
  return ValidateInto(files, services, parsed);
}

namespace {

// The most pieces per colour the colour limit can ask for: every stud of the
// largest mosaic.
constexpr int32_t kMaxPiecesPerColour = kMaxMosaicSide * kMaxMosaicSide;
constexpr int32_t kMaxColourValue = 0xFFFFFF;

void ApplyBaseSettings(pugi::xml_node settings, MosaicSettings& s, std::string& sourceFile) {
  auto child = [&](const char* name) { return settings.child(name); };
  const pugi::xml_node source = child("sourcefile");
  if (!source) throw ReadFailure("missing sourcefile");
  sourceFile = TextOf(source);
  s.Width = IntegerChildIn(child("horsize"), "horsize", 1, kMaxMosaicSide);
  s.Height = IntegerChildIn(child("versize"), "versize", 1, kMaxMosaicSide);
  s.AutoCrop = StrictBoolean(child("autocrop"), "autocrop");
  s.ApplyFilter = StrictBoolean(child("applyfilter"), "applyfilter");
  s.FilterTransparency = IntegerChildIn(child("filteramount"), "filteramount", 0, 100);
  s.FilterEffect = IntegerChildIn(child("filtertype"), "filtertype", 0, kBlendModes - 1);
  s.FilterColor = IntegerChildIn(child("filtercolor"), "filtercolor", 0, kMaxColourValue);
  s.Show3D = StrictBoolean(child("_3Ddepth"), "3Ddepth");
  s.BrickDepth = IntegerChildIn(child("depth"), "depth", kMinBrickDepth, kMaxBrickDepth);
  s.SizeMultiplier = IntegerChildIn(child("multiplier"), "multiplier", 1, kMaxStudPixels);
  // Missing, unreadable or unknown: the balanced method.
  const auto sharp = ParseInt32(TextOf(child("sharpedges")));
  s.ResizeMethod = child("sharpedges") && sharp && *sharp >= 0 && *sharp < kResizeMethods ? *sharp : 2;
  s.ColourMode = IntegerChildIn(child("colortype"), "colortype", 0, kColourModes - 1);
  s.DitherMix = NumberChild(child("dithermix"), "dithermix");
  if (s.DitherMix < 0 || s.DitherMix > 100) throw ReadFailure("out of range: dithermix (0..100)");
  s.RedWeight = IntegerChildIn(child("redweight"), "redweight", -kMaxColourWeight, kMaxColourWeight);
  s.GreenWeight = IntegerChildIn(child("greenweight"), "greenweight", -kMaxColourWeight, kMaxColourWeight);
  s.BlueWeight = IntegerChildIn(child("blueweight"), "blueweight", -kMaxColourWeight, kMaxColourWeight);
}

void ApplyExtendedSettings(pugi::xml_node settings, MosaicSettings& s) {
  auto child = [&](const char* name) { return settings.child(name); };
  s.Sideways = StrictBoolean(child("sideways"), "sideways");
  // "board" and "autosize" are written but not read.
  s.BasePlate = IntegerChildIn(child("base"), "base", 0, kBasePlateSizes - 1);
  s.Rotate = StrictBoolean(child("rotate"), "rotate");
  s.UseLimit = IntegerChildIn(child("uselimit"), "uselimit", 0, kMaxPiecesPerColour);
  s.LimitPercent = IntegerChildIn(child("limitperc"), "limitperc", 0, 100);
  s.MaxColours = IntegerChildIn(child("collimit"), "collimit", kMinColourLimit, kMaxColourLimit);
  s.IterationSpeed = IntegerChildIn(child("iterqual"), "iterqual", 1, 10);
  s.SetLimit = StrictBoolean(child("climit"), "climit");
  s.Iterate = StrictBoolean(child("citer"), "citer");
  s.UseHue = StrictBoolean(child("usehue"), "usehue");
  s.Contrast = IntegerChildIn(child("contrast"), "contrast", -kMaxContrast, kMaxContrast);
  s.Saturation = IntegerChildIn(child("saturation"), "saturation", -kMaxContrast, kMaxContrast);
  s.Use1x1 = StrictBoolean(child("usemini1x1"), "usemini1x1");
  s.UseLShape = StrictBoolean(child("uselshape"), "uselshape");
  s.OptimizeMini = StrictBoolean(child("optimmini"), "optimmini");
  s.UseArtkal = StrictBoolean(child("useartkal"), "useartkal");
  s.UseHama = StrictBoolean(child("usehama"), "usehama");
  s.UsePerler = StrictBoolean(child("useperler"), "useperler");
  s.UseNabbi = StrictBoolean(child("usenabbi"), "usenabbi");
}

int PositionOf(pugi::xml_node parent, const char* name) {
  int i = 0;
  for (pugi::xml_node child : parent.children()) {
    if (child.type() != pugi::node_element) continue;
    if (std::string(child.name()) == name) return i;
    ++i;
  }
  return -1;
}

// Everything a read produces before it is committed.
struct ReadState {
  ColourTable table;
  MosaicSettings settings;
  std::string sourceFile;
  int mosaicWidth = 0;
  int mosaicHeight = 0;
  LayoutGrid savedLayout;
  LayoutGrid layout;
  bool hasSettings = false;
  bool beads = false;  // the file says "Beads": held as Lego once the shapes are read
  std::vector<uint8_t> activeColours;
  std::vector<std::string> missingFiles;
};

// The table-wide values: price unit, library, picture folder, catalogue.
void ReadHeader(pugi::xml_node root, ReadState& state) {
  ColourTable& t = state.table;
  t.Unity = IntegerChild(root.child("unity"), "unity");
  if (!root.child("library")) throw ReadFailure("missing library");
  const std::string library = TextOf(root.child("library"));
  state.beads = library == "Beads";
  // A beads table reads its shapes as no "Lego" table does (no picture files);
  // it becomes Lego afterwards.
  t.LibraryName = state.beads ? Library::Other : LibraryFromText(library);
  if (!root.child("folder")) throw ReadFailure("missing folder");
  t.PictureFolder = TextOf(root.child("folder"));
  t.TableCatalogue = root.child("catalogue") ? TextOf(root.child("catalogue")) : "unknown";
  t.ComboTable = LenientBoolean(root.child("combo"));
  t.BricklinkTable = LenientBoolean(root.child("bricklink"));
}

// Every child of the set is a colour slot; only "color" children fill theirs.
void ReadColours(const std::vector<pugi::xml_node>& colours, ColourTable& t) {
  for (size_t c = 0; c < colours.size(); ++c) {
    const pugi::xml_node colour = colours[c];
    if (std::string(colour.name()) != "color") continue;  // an empty slot
    t.ColourNames[c] = TextOf(ChildAt(colour, 0));
    t.ColourNumbers[c] = FirstAttributeInteger(colour);
    Rgb rgb{IntegerChild(ChildAt(colour, 1), "red"), IntegerChild(ChildAt(colour, 2), "green"),
            IntegerChild(ChildAt(colour, 3), "blue")};
    if (rgb.red == 0 && rgb.green == 0 && rgb.blue == 0) rgb = {1, 1, 1};
    t.ColourRGB[c] = rgb;
    t.ColourValues[c] = DisplayValue(rgb);
    t.ColourKept[c] = 1;
  }
  t.ColourNames[colours.size()] = kCorrectedBricksName;
}

// The picture file of a "Lego" table's entry; the first missing one on
// makes the table unfit for picture bricks.
void ReadPictureFile(pugi::xml_node entry, int colour, int width, int height, ReadState& state) {
  ColourTable& t = state.table;
  const pugi::xml_node fileNode = ChildAt(entry, 5);
  if (!fileNode) throw ReadFailure("missing file");
  const std::string file = TextOf(fileNode);
  t.SetPictureFile(colour, width, height, file);
  if (file.empty() || EqualsNoCase(file, "no file")) t.PictureBricksReady = false;
  t.MaxBrickSide = std::max({t.MaxBrickSide, width, height});
  const std::string path = JoinPath(t.PictureFolder, file);
  if (t.PictureBricksReady && !FileExists(path)) state.missingFiles.push_back("\"" + path + "\",");
}

// Every stone and its entries: sizes, availability, costs, stock and pictures.
void ReadShapes(const std::vector<pugi::xml_node>& stones, ReadState& state) {
  ColourTable& t = state.table;
  t.LShapeBrick = -1;
  const bool lego = t.LibraryName == Library::Lego;
  for (size_t b = 0; b < stones.size(); ++b) {
    const pugi::xml_node stone = stones[b];
    for (pugi::xml_node entry : ElementChildren(stone)) {
      t.BrickIDs[b] = FirstAttributeText(stone);
      const int32_t number = FirstAttributeInteger(entry);
      const int32_t width = IntegerChild(ChildAt(entry, 1), "width");
      const int32_t height = IntegerChild(ChildAt(entry, 2), "height");
      t.BrickSizes[b] = {width, height};
      int target = -1;
      for (int k = 0; k < t.ColourCount; ++k) {
        if (t.ColourNumbers[static_cast<size_t>(k)] == number) {
          t.BrickAvailable(static_cast<int>(b), k) = 1;
          target = k;
        }
      }
      if (target < 0) continue;
      t.BrickCost(static_cast<int>(b), target) = IntegerChild(ChildAt(entry, 3), "cost");
      t.BrickAmount(static_cast<int>(b), target) = IntegerChild(ChildAt(entry, 4), "amount");
      if (lego) {
        ReadPictureFile(entry, target, width, height, state);
      } else {
        t.PictureBricksReady = false;
      }
      if (t.BrickIDs[b] == "L-shape") t.LShapeBrick = static_cast<int32_t>(b);
      t.BrickKept[b] = 1;
    }
  }
}

// A project's settings, its active marks and the size of its result.
void ReadProjectSettings(pugi::xml_node settings, ReadState& state) {
  state.hasSettings = true;
  ApplyBaseSettings(settings, state.settings, state.sourceFile);
  const int activePosition = PositionOf(settings, "activecolors");
  if (activePosition > 17) ApplyExtendedSettings(settings, state.settings);
  const pugi::xml_node active = settings.child("activecolors");
  if (!active) throw ReadFailure("missing activecolors");
  for (pugi::xml_node mark : ElementChildren(active))
    state.activeColours.push_back(StrictBoolean(mark, "activecolors") ? 1 : 0);
  // Whole numbers in 1..kMaxMosaicSide, as read.
  state.mosaicWidth = Round(state.settings.Width);
  state.mosaicHeight = Round(state.settings.Height);
  state.savedLayout.Resize(state.mosaicWidth, state.mosaicHeight);
  state.layout.Resize(state.mosaicWidth, state.mosaicHeight);
}

// Why a blue print cell cannot be restored, naming the cell.
[[noreturn]] void BadCell(int x, int y, const std::string& reason) {
  throw ReadFailure("blue print cell (" + std::to_string(x) + ", " + std::to_string(y) + "): " + reason);
}

// Studs across or down of an anchor: no shape is larger than kMaxShapeSide,
// and only anchors (both extents above zero) and the cells of Ministeck
// L-shapes are written.
int32_t CellExtent(pugi::xml_node cell, const char* what, int x, int y) {
  const int32_t value = IntegerChild(cell.child(what), what);
  if (value < 1 || value > kMaxShapeSide)
    BadCell(x, y,
            std::string(what) + " " + std::to_string(value) + " out of range (1.." +
                std::to_string(kMaxShapeSide) + ")");
  return value;
}

// The result's bricks, anchor by anchor. Anchors outside the mosaic and
// colours outside the table are ignored; a brick that runs past the mosaic's
// edge refuses the file.
void ReadBluePrint(pugi::xml_node data, ReadState& state) {
  const ColourTable& t = state.table;
  LayoutGrid& layout = state.savedLayout;
  for (pugi::xml_node row : ElementChildren(data)) {
    const int y = FirstAttributeInteger(row);
    for (pugi::xml_node cell : ElementChildren(row)) {
      const int x = FirstAttributeInteger(cell);
      // A cell of a Ministeck L-shape: across -2, its code 1..8 down.
      const pugi::xml_node across = cell.child("studhor");
      if (across && IntegerChild(across, "studhor") == kLShapeAcross) {
        const int32_t code = IntegerChild(cell.child("studver"), "studver");
        if (code < 1 || code > 8)
          BadCell(x, y, "L-shape code " + std::to_string(code) + " out of range (1..8)");
        const int32_t colour = IntegerChild(cell.child("color"), "color");
        if (!layout.Contains(x, y) || colour < 0 || colour >= t.ColourCount) continue;
        const LShapeCells others = LShapeNeighbours(code);
        if (code <= 4 && (!layout.Contains(x + others.first.dx, y + others.first.dy) ||
                          !layout.Contains(x + others.second.dx, y + others.second.dy)))
          BadCell(x, y,
                  "an L-shape runs past the " + std::to_string(layout.Width()) + " x " +
                      std::to_string(layout.Height()) + " mosaic");
        layout(x, y) = {colour, kLShapeAcross, code};
        continue;
      }
      LayoutCell value{IntegerChild(cell.child("color"), "color"), CellExtent(cell, "studhor", x, y),
                       CellExtent(cell, "studver", x, y)};
      // The recorded shape, where the footprint alone does not name it.
      if (const pugi::xml_node shape = cell.child("shape")) {
        value.shape = IntegerChild(shape, "shape");
        if (value.shape < 0 || value.shape >= t.BrickCount) value.shape = -1;
      }
      if (!layout.Contains(x, y)) continue;
      if (value.across > layout.Width() - x || value.down > layout.Height() - y)
        BadCell(x, y,
                "a " + std::to_string(value.across) + " x " + std::to_string(value.down) +
                    " brick runs past the " + std::to_string(layout.Width()) + " x " +
                    std::to_string(layout.Height()) + " mosaic");
      // A colour index outside the table cannot be restored; such entries are
      // ignored like those outside the mosaic.
      if (value.colour < 0 || value.colour >= t.ColourCount) continue;
      layout(x, y) = value;
    }
  }
}

bool AnyBrickAvailable(const ColourTable& t) {
  for (int b = 0; b < t.BrickCount; ++b)
    for (int c = 0; c < t.ColourCount; ++c)
      if (t.BrickAvailable(b, c)) return true;
  return false;
}

// Steps 4 to 12 of a read: the file's content into the state. Throws
// ReadFailure on any malformed content.
void ReadContent(pugi::xml_node root, ReadState& state) {
  ReadHeader(root, state);
  const auto colours = ElementChildren(root.child("set"));
  const auto stones = ElementChildren(root.child("bricks"));
  state.table.Allocate(static_cast<int>(colours.size()), static_cast<int>(stones.size()));
  ReadColours(colours, state.table);
  ReadShapes(stones, state);
  // Entries that name no colour of the set are dropped: a table left with no
  // brick in any colour can make no mosaic, and would be written without
  // bricks, which no reader takes.
  if (!AnyBrickAvailable(state.table)) throw ReadFailure("no brick is available in a colour of the set");
  state.settings.MaxColours = 70;
  const pugi::xml_node settings = root.child("settings");
  if (settings) ReadProjectSettings(settings, state);
  if (const pugi::xml_node data = root.child("data")) {
    if (!settings) throw ReadFailure("blue print without settings");
    ReadBluePrint(data, state);
  }
}

std::string JoinLines(const std::vector<std::string>& lines) {
  std::string text;
  for (const auto& line : lines) text += line + "\n";
  return text;
}

}  // namespace

namespace {

// What follows a successful read of the content: the missing picture files,
// and a project's source picture, resolved beside the project.
void ReportMissingFiles(const DatasetFiles& files, ReadState& state, const DatasetServices& services,
                        const DatasetHooks& hooks) {
  const LanguageTexts& texts = services.texts;
  if (!state.missingFiles.empty()) {
    services.prompter.Warn(texts.Iact(iact::FollowingFiles) + "\n\n" + JoinLines(state.missingFiles) + "\n" +
                           texts.Iact(iact::FilesNotFound) + "\n" + texts.Iact(iact::FilesExcluded));
  }
  if (!state.hasSettings) return;
  // A picture named relative to the project lies beside it, wherever the
  // project is opened from.
  const std::string& read = files.Restoring ? files.ProjectFile : files.DataFile;
  state.sourceFile = ResolveBesideFile(state.sourceFile, read);
  if (FileExists(state.sourceFile)) return;
  if (hooks.SourceMissing) {
    hooks.SourceMissing(state.sourceFile);
  } else {
    services.prompter.Inform(texts.Iact(iact::SourceNotFound) + "\n(\"" + state.sourceFile + "\")\n" +
                             texts.Iact(iact::CurrentSourceUsed));
  }
}

// The derived tables, the library's settings and the checks of a read table.
void FinishTable(ReadState& state, const DatasetServices& services, const DatasetHooks& hooks) {
  ColourTable& t = state.table;
  BuildEditTexts(t);
  BuildShapeIndex(t);
  if (state.beads) {
    t.LibraryName = Library::Lego;
    t.IsBeads = true;
  }
  state.settings.Display = t.IsBeads ? StudDisplay::Tube : StudDisplay::Brick;
  if (hooks.BrickKindSetUp) hooks.BrickKindSetUp(t);
  CheckDoubleBricks(t, services.prompter, services.texts);
  if (!IsBrickTable(t)) state.settings.Sideways = false;
}

// The table and the project's part replace what the caller held.
void Commit(ReadState& state, const std::string& brickPictureFolder, ColourTable& table,
            ProjectTarget& project) {
  table = std::move(state.table);
  project.settings = state.settings;
  project.BrickPictureFolder = brickPictureFolder;
  if (state.hasSettings) {
    project.SourceFile = state.sourceFile;
    project.MosaicWidth = state.mosaicWidth;
    project.MosaicHeight = state.mosaicHeight;
  }
  project.SavedLayout = std::move(state.savedLayout);
  project.Layout = std::move(state.layout);
}

// Asked only when a catalogue copy is there to refresh the prices from.
void OfferCatalogueRefresh(ColourTable& table, const DatasetFiles& files, const DatasetServices& services,
                           const DatasetHooks& hooks) {
  if (!table.BricklinkTable || table.TableCatalogue == files.CatalogueVersion ||
      !hooks.RefreshBricklinkPrices)
    return;
  const LanguageTexts& texts = services.texts;
  const std::string question = texts.Iact(iact::OutdatedSignature) + " (" + table.TableCatalogue + ").\n" +
                               texts.Iact(iact::PricingMayBeWrong) + "   \n\n" +
                               texts.Iact(iact::ReplaceOldValues);
  if (services.prompter.Ask(question)) hooks.RefreshBricklinkPrices(table);
}

}  // namespace

DatasetReadOutcome ReadDataset(DatasetFiles& files, ColourTable& table, ProjectTarget& project,
                               const DatasetServices& services, const DatasetHooks& hooks) {
  DatasetReadOutcome outcome;
  ParsedFile parsed;
  if (!ValidateInto(files, services, parsed)) {
    outcome.rejected = true;
    return outcome;
  }

  const LanguageTexts& texts = services.texts;
  // A failure after the validator: the error box, and nothing of the broken
  // file is kept (the previous table stays loaded).
  auto failed = [&](const std::string& reason) {
    services.prompter.Inform(texts.Iact(iact::ErrorReadingProject));
    if (!files.Restoring) files.DataFile = files.OldDataFile;
    outcome.error = reason;
    return outcome;
  };

  ReadState state;
  state.table.ShapeIndex = table.ShapeIndex;  // kept across reads
  state.table.PictureBricksReady = true;
  state.table.MaxBrickSide = 0;
  state.table.IsBeads = false;
  state.table.BricklinkTable = false;
  state.settings = project.settings;
  state.sourceFile = project.SourceFile;
  if (!parsed.ok) return failed("the file is not well-formed XML");
  try {
    ReadContent(parsed.root, state);
  } catch (const ReadFailure& failure) {
    return failed(failure.what());
  } catch (const std::bad_alloc&) {
    return failed("not enough memory");
  }

  ReportMissingFiles(files, state, services, hooks);
  FinishTable(state, services, hooks);

  ColourTable& t = state.table;
  std::string brickPictureFolder = project.BrickPictureFolder;
  if (t.PictureBricksReady) {
    brickPictureFolder = t.PictureFolder;
    if (hooks.PictureBrickSetUp && !hooks.PictureBrickSetUp(t))
      return failed("the picture bricks could not be set up");
  } else {
    state.settings.ApplyMosaic = false;
    state.settings.UsePictures = false;
  }

  outcome.equalColours = CheckEqualColours(t, services.prompter, texts);
  if (hooks.ComputeColourShades) hooks.ComputeColourShades(t);
  if (files.Restoring) {
    const size_t n = std::min(state.activeColours.size(), t.Active.size());
    for (size_t c = 0; c < n; ++c) t.Active[c] = state.activeColours[c];
  }

  Commit(state, brickPictureFolder, table, project);
  OfferCatalogueRefresh(table, files, services, hooks);
  outcome.ok = true;
  return outcome;
}

}  // namespace tessellora
