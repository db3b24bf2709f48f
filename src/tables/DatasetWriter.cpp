// Writers of dataset files: brick tables (beads included), Ministeck tables,
// projects and the new single-shape tables of the presets.

#include <algorithm>

#include "core/ErrorCodes.h"
#include "core/Files.h"
#include "core/Logbook.h"
#include "core/Numbers.h"
#include "core/Prompter.h"
#include "core/Text.h"
#include "lang/LanguageTexts.h"
#include "lang/TextKeys.h"
#include "tables/Dataset.h"
#include "tables/XmlWriter.h"

namespace tessellora {

namespace {

void WriteColourSet(XmlWriter& xml, const ColourTable& t, bool keptOnly) {
  xml.Open("set", {{"number", std::to_string(t.ColourCount)}});
  for (int c = 0; c < t.ColourCount; ++c) {
    const auto i = static_cast<size_t>(c);
    if (keptOnly && t.ColourKept[i] != 1) continue;
    xml.Open("color", {{"number", std::to_string(t.ColourNumbers[i])}});
    xml.Element("name", t.ColourNames[i]);
    xml.Element("red", t.ColourRGB[i].red);
    xml.Element("green", t.ColourRGB[i].green);
    xml.Element("blue", t.ColourRGB[i].blue);
    xml.Close();
  }
  xml.Close();
}

void WriteStoneEntry(XmlWriter& xml, const ColourTable& t, int c, BrickSize size, const std::string& cost,
                     const std::string& amount, const std::string& file) {
  const auto i = static_cast<size_t>(c);
  xml.Open("color", {{"number", std::to_string(t.ColourNumbers[i])}});
  xml.Element("name", t.ColourNames[i]);
  xml.Element("width", size.width);
  xml.Element("height", size.height);
  xml.Element("cost", cost);
  xml.Element("amount", amount);
  xml.Element("file", file);
  xml.Close();
}

// The project settings; the Ministeck form leaves out "sharpedges" and the
// extended group.
void WriteSettings(XmlWriter& xml, const ColourTable& t, const DatasetWriteContext& context, bool ministeck) {
  static const MosaicSettings defaults;
  const MosaicSettings& s = context.settings ? *context.settings : defaults;
  xml.Open("settings");
  xml.Element("sourcefile", context.SourceFile);
  // With a layout the size is the layout's: the size fields may have changed
  // since the mosaic was made, and a project whose bricks run past its size
  // would not open again.
  const bool withLayout = context.MosaicDone && context.layout != nullptr && context.layout->Width() > 0;
  xml.Element("horsize", withLayout ? context.layout->Width() : Round(s.Width));
  xml.Element("versize", withLayout ? context.layout->Height() : Round(s.Height));
  xml.Boolean("autocrop", s.AutoCrop);
  xml.Boolean("applyfilter", s.ApplyFilter);
  xml.Element("filteramount", s.FilterTransparency);
  xml.Element("filtertype", s.FilterEffect);
  xml.Element("filtercolor", s.FilterColor);
  xml.Boolean("3Ddepth", s.Show3D);
  xml.Element("depth", Round(s.BrickDepth));
  xml.Element("multiplier", Round(s.SizeMultiplier));
  if (!ministeck) xml.Element("sharpedges", s.ResizeMethod);
  xml.Element("colortype", s.ColourMode);
  xml.Element("dithermix", FormatNumber(s.DitherMix));
  xml.Element("redweight", s.RedWeight);
  xml.Element("greenweight", s.GreenWeight);
  xml.Element("blueweight", s.BlueWeight);
  if (!ministeck) {
    xml.Boolean("sideways", s.Sideways);
    xml.Boolean("board", s.ApplyPlateSize);
    xml.Element("base", s.BasePlate);
    xml.Boolean("rotate", s.Rotate);
    xml.Boolean("autosize", s.AutoVerSize);
    xml.Element("uselimit", s.UseLimit);
    xml.Element("limitperc", Round(s.LimitPercent));
    xml.Element("collimit", s.MaxColours);
    xml.Element("iterqual", s.IterationSpeed);
    xml.Boolean("climit", s.SetLimit);
    xml.Boolean("citer", s.Iterate);
    xml.Boolean("usehue", s.UseHue);
    xml.Element("contrast", s.Contrast);
    xml.Element("saturation", s.Saturation);
    xml.Boolean("usemini1x1", s.Use1x1);
    xml.Boolean("uselshape", s.UseLShape);
    xml.Boolean("optimmini", s.OptimizeMini);
    xml.Boolean("useartkal", s.UseArtkal);
    xml.Boolean("usehama", s.UseHama);
    xml.Boolean("useperler", s.UsePerler);
    xml.Boolean("usenabbi", s.UseNabbi);
  }
  xml.Open("activecolors");
  for (int c = 0; c < t.ColourCount; ++c)
    xml.Boolean("color", static_cast<size_t>(c) < t.Active.size() && t.Active[static_cast<size_t>(c)] != 0);
  xml.Close();
  xml.Close();
}

// The result's bricks: every row gets a "ver", every brick anchor a "hor".
// A brick whose part its footprint does not name (a wall's 1 x 2 shows one
// cell, a 2 x 4 four) also gets "shape", the shape index, so that a reopened
// project counts and prices the same parts; readers that take the children
// by name pass over it. Each cell of a Ministeck L-shape is written as it is
// held (across -2, its code down), or the L-shapes would be lost.
void WriteBluePrint(XmlWriter& xml, const ColourTable& t, const LayoutGrid& layout) {
  xml.Open("data");
  for (int y = 0; y < layout.Height(); ++y) {
    xml.Open("ver", {{"column", std::to_string(y)}});
    for (int x = 0; x < layout.Width(); ++x) {
      const LayoutCell& cell = layout(x, y);
      const bool lShape = cell.across == kLShapeAcross && cell.down >= 1 && cell.down <= 8;
      if ((cell.across <= 0 || cell.down <= 0) && !lShape) continue;
      xml.Open("hor", {{"row", std::to_string(x)}});
      xml.Element("color", cell.colour);
      xml.Element("studhor", cell.across);
      xml.Element("studver", cell.down);
      if (!lShape && cell.shape >= 0 && cell.shape < t.BrickCount &&
          cell.shape != ShapeOfFootprint(t, cell.across, cell.down))
        xml.Element("shape", cell.shape);
      xml.Close();
    }
    xml.Close();
  }
  xml.Close();
}

void WriteProjectPart(XmlWriter& xml, const ColourTable& t, const DatasetWriteContext& context,
                      bool ministeck) {
  WriteSettings(xml, t, context, ministeck);
  if (context.MosaicDone && context.layout != nullptr) WriteBluePrint(xml, t, *context.layout);
}

Status SaveText(const std::string& file, const std::string& text, Logbook& log, const char* code) {
  Status status = WriteFileAtomically(file, text);
  if (!status) log.LogMessage(code);
  return status;
}

}  // namespace

std::string BrickTableText(const ColourTable& t, const DatasetWriteContext& context, bool project) {
  XmlWriter xml;
  xml.Open("dataset");
  xml.Element("unity", t.Unity);
  xml.Element("library", t.IsBeads ? "Beads" : "Lego");
  bool noFile = false;
  if (t.BrickCount > 0 && t.ColourCount > 0) {
    const BrickSize s = t.BrickSizes[0];
    noFile = t.PictureFile(0, s.width, s.height) == "No file";
  }
  xml.Element("folder", noFile ? "" : context.BrickPictureFolder);
  xml.Boolean("bricklink", t.BricklinkTable);
  xml.Element("catalogue", context.CatalogueVersion);
  xml.Boolean("combo", t.ComboTable);
  WriteColourSet(xml, t, true);
  xml.Open("bricks");
  for (int b = 0; b < t.BrickCount; ++b) {
    if (t.BrickKept[static_cast<size_t>(b)] != 1) continue;
    xml.Open("stone", {{"ID", t.BrickIDs[static_cast<size_t>(b)]}});
    const BrickSize size = t.BrickSizes[static_cast<size_t>(b)];
    for (int c = 0; c < t.ColourCount; ++c) {
      if (t.BrickCostText(b, c).empty()) continue;
      WriteStoneEntry(xml, t, c, size, t.BrickCostText(b, c), t.BrickAmountText(b, c),
                      t.PictureFile(c, size.width, size.height));
    }
    xml.Close();
  }
  xml.Close();
  if (project) WriteProjectPart(xml, t, context, false);
  return xml.Finish();
}

std::string MinisteckTableText(const ColourTable& t, const DatasetWriteContext& context, bool project) {
  XmlWriter xml;
  xml.Open("dataset");
  xml.Element("unity", t.Unity);
  xml.Element("library", "Ministeck");
  xml.Element("folder", context.BrickPictureFolder);
  xml.Boolean("bricklink", false);
  WriteColourSet(xml, t, true);
  xml.Open("bricks");
  for (int b = 0; b < t.BrickCount; ++b) {
    bool anyColour = false;
    for (int c = 0; c < t.ColourCount && !anyColour; ++c) anyColour = t.BrickAvailable(b, c) == 1;
    if (!anyColour) continue;
    const bool lShape = b == t.LShapeBrick;
    const BrickSize size = lShape ? BrickSize{2, 2} : t.BrickSizes[static_cast<size_t>(b)];
    const std::string id =
        lShape ? "L-shape" : std::to_string(size.width) + "x" + std::to_string(size.height);
    xml.Open("stone", {{"ID", id}});
    for (int c = 0; c < t.ColourCount; ++c) {
      if (t.BrickAvailable(b, c) != 1) continue;
      WriteStoneEntry(xml, t, c, size, std::to_string(t.BrickCost(b, c)), std::to_string(t.BrickAmount(b, c)),
                      "No file");
    }
    xml.Close();
  }
  xml.Close();
  if (project) WriteProjectPart(xml, t, context, true);
  return xml.Finish();
}

Status WriteBrickTable(const std::string& file, const ColourTable& table, const DatasetWriteContext& context,
                       bool project, Logbook& log) {
  return SaveText(file, BrickTableText(table, context, project), log, errors::kWriteBrickTable);
}

Status WriteMinisteckTable(const std::string& file, const ColourTable& table,
                           const DatasetWriteContext& context, bool project, Logbook& log) {
  return SaveText(file, MinisteckTableText(table, context, project), log, errors::kWriteMinisteckTable);
}

Status WriteDataset(const std::string& file, const ColourTable& table, const DatasetWriteContext& context,
                    bool project, Logbook& log) {
  if (table.LibraryName == Library::Ministeck) return WriteMinisteckTable(file, table, context, project, log);
  return WriteBrickTable(file, table, context, project, log);
}

std::string PresetTableText(const ColourTable& t, DatasetPreset preset, const DatasetWriteContext& context) {
  struct Stone {
    const char* id;
    BrickSize size;
  };
  const char* library = "Lego";
  bool bricklink = true;
  int unity = 100;
  int cost = 10;
  std::vector<Stone> stones;
  switch (preset) {
    case DatasetPreset::Lego:
      stones = {{"3005", {1, 1}}};
      break;
    case DatasetPreset::Duplo:
      stones = {{"3437", {2, 2}}};
      cost = 50;
      break;
    case DatasetPreset::Ministeck:
      library = "Ministeck";
      bricklink = false;
      unity = 10000;
      cost = 75;
      stones = {{"1x1", {1, 1}}, {"1x2", {1, 2}}, {"1x3", {1, 3}}, {"2x2", {2, 2}}, {"L-shape", {2, 2}}};
      break;
    case DatasetPreset::Beads:
      library = "Beads";
      bricklink = false;
      unity = 1000;
      cost = 2;
      stones = {{"1 x 1", {1, 1}}};
      break;
  }
  XmlWriter xml;
  xml.Open("dataset");
  xml.Element("unity", unity);
  xml.Element("library", library);
  xml.Element("folder", context.BrickPictureFolder);
  xml.Boolean("bricklink", bricklink);
  xml.Element("catalogue", context.CatalogueVersion);
  xml.Boolean("combo", false);
  WriteColourSet(xml, t, false);
  xml.Open("bricks");
  for (const Stone& stone : stones) {
    xml.Open("stone", {{"ID", stone.id}});
    for (int c = 0; c < t.ColourCount; ++c)
      WriteStoneEntry(xml, t, c, stone.size, std::to_string(cost), "0", "");
    xml.Close();
  }
  xml.Close();
  return xml.Finish();
}

std::string SaveAsDataset(const ColourTable& table, DatasetPreset preset,
                          const std::string& colourTableFolder, const std::string& proposedName,
                          const DatasetWriteContext& context, const DatasetServices& services) {
  const LanguageTexts& texts = services.texts;
  const auto name = services.prompter.AskText(texts.Iact(iact::NameOfNewProject),
                                              texts.Iact(iact::ProjectName), proposedName);
  if (!name || Trim(*name).empty()) return "";
  // The name becomes a file in the colour table folder and nowhere else.
  if (name->find('/') != std::string::npos || *name == "." || *name == "..") {
    services.log.LogMessage(errors::kSaveAsDataset);
    return "";
  }
  const std::string file = JoinPath(colourTableFolder, *name + ".xml");
  if (FileExists(file)) {
    const std::string question = texts.Iact(iact::ProjectFile) + " \"" + *name + "\" " +
                                 texts.Iact(iact::AlreadyExists) + "\n" + texts.Iact(iact::ReplaceThisFile);
    if (!services.prompter.Ask(question)) return "";
  }
  if (!SaveText(file, PresetTableText(table, preset, context), services.log, errors::kSaveAsDataset))
    return "";
  return file;
}

Status WriteEmergencySet(const std::string& tempFolder) {
  if (auto status = EnsureDirectory(tempFolder); !status) return status;
  const std::string path = EmergencyTablePath(tempFolder);
  // Every start writes it; a file that already holds the table is left alone.
  if (auto existing = ReadTextFile(path); existing && *existing == EmergencyTableText()) return {};
  return WriteFileAtomically(path, EmergencyTableText());
}

}  // namespace tessellora
