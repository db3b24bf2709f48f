// The XLSX blueprint, read back with an independent reader: the workbook is
// unpacked with `unzip` and its XML parts parsed with pugixml.

#include "output/XlsxBlueprint.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <unistd.h>

#include <algorithm>
#include <clocale>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <pugixml.hpp>

#include "core/Colour.h"
#include "layout/FitFixture.h"
#include "output/XlsxBlueprintParts.h"
#include "support/Tables.h"
#include "support/TestSupport.h"

namespace tessellora {
namespace {

using test::FitTable;
using test::MakeWideTable;
using test::RecordingPrompter;
using test::ScratchFolder;
using test::ShapeSpec;

// ---------------------------------------------------------------------------
// Reading a workbook back.

std::string Unzip(const std::string& file, const std::string& part) {
  // The shell command prints the part to standard output, so nothing is unpacked on disk. The
  // single quotes keep a path with spaces in one argument, so neither name may hold a single quote
  // itself. Load takes empty output to mean that the part is missing.
  return test::CommandOutput("unzip -p '" + file + "' '" + part + "'");
}

// A default-made cell stands for one that the sheet does not hold. The present flag tells such a
// cell from one that is written without a value, for example to carry only a style. The style
// number is an index into cellXfs, which Look resolves.
struct XCell {
  bool present = false;
  std::string type;     // t attribute: "", "inlineStr", "s", "str"
  std::string formula;  // without "="
  std::string value;    // <v>, or the text of an inline or shared string
  int style = 0;
};

// How a cell looks, from styles.xml.
struct XLook {
  std::string font;
  double size = 0;
  bool bold = false;
  std::string fontColour;  // RRGGBB, "" for the default
  std::string fill;        // RRGGBB of a solid fill, "" for none
  unsigned borders = 0;    // kBorder... bits with a thin line
  // One colour serves all sides: Look overwrites it for each thin side, so a border with mixed
  // colours would show only the last one visited.
  std::string borderColour;
  std::string horizontal;
  std::string vertical;
  std::string numberFormat;
};

// Drops the alpha pair of an eight-digit colour, so "FF123456" becomes "123456"; other lengths
// pass unchanged. A missing node or attribute reads as empty text in pugixml, which gives "" here
// and so means that no colour is set.
std::string Rrggbb(const pugi::xml_node& colour) {
  std::string argb = colour.attribute("rgb").value();
  return argb.size() == 8 ? argb.substr(2) : argb;
}

// Styles, sheet list and shared strings are read once at construction; a worksheet is parsed the
// first time a cell, row or column of it is asked for. Sheet numbers start at 1 because they go
// straight into the name of the worksheet part. The file must therefore still exist when a sheet
// is first used.
class Workbook {
 public:
  explicit Workbook(std::string file) : file_(std::move(file)) {
    Load("xl/styles.xml", styles_);
    Load("xl/workbook.xml", workbook_);
    pugi::xml_document strings;
    // The shared strings part is optional, and without it the list stays empty. Where it exists,
    // its order must be kept, since cells of type "s" refer to a string by its position.
    if (Load("xl/sharedStrings.xml", strings)) {
      for (auto si : strings.child("sst").children("si")) shared_.push_back(si.child("t").text().get());
    }
  }

  std::vector<std::string> SheetNames() const {
    std::vector<std::string> names;
    for (auto sheet : workbook_.child("workbook").child("sheets").children("sheet")) {
      names.push_back(sheet.attribute("name").value());
    }
    return names;
  }

  const XCell& At(int sheet, const std::string& ref) {
    // Static, so that the reference handed out for an absent cell stays valid after the call.
    // References to found cells point into a map, whose entries do not move when other sheets are
    // loaded.
    static const XCell kMissing;
    const auto& cells = Sheet(sheet).cells;
    auto it = cells.find(ref);
    return it == cells.end() ? kMissing : it->second;
  }
  std::string Value(int sheet, const std::string& ref) { return At(sheet, ref).value; }
  // An absent or empty cell makes stod throw, so a missing number fails the test instead of
  // passing for 0. The conversion follows the current C locale: under a decimal comma "0.27" would
  // stop at the point and read as 0.
  double Number(int sheet, const std::string& ref) { return std::stod(At(sheet, ref).value); }
  std::string Formula(int sheet, const std::string& ref) { return At(sheet, ref).formula; }

  // A cell holds only a style index. It selects an xf entry in cellXfs, whose fontId, fillId and
  // borderId select entries in three further lists, while the alignment sits in the xf itself. An
  // absent cell has style 0 and so gets the look of the first entry.
  XLook Look(int sheet, const std::string& ref) {
    XLook look;
    auto xf = Nth(styles_.child("styleSheet").child("cellXfs"), "xf", At(sheet, ref).style);
    auto font = Nth(styles_.child("styleSheet").child("fonts"), "font", xf.attribute("fontId").as_int());
    look.font = font.child("name").attribute("val").value();
    look.size = font.child("sz").attribute("val").as_double();
    look.bold = font.child("b") != nullptr;
    look.fontColour = Rrggbb(font.child("color"));
    auto fill = Nth(styles_.child("styleSheet").child("fills"), "fill", xf.attribute("fillId").as_int());
    // Only a solid pattern counts as painted, and its visible colour is fgColor rather than
    // bgColor. Other pattern types leave the fill empty, which the tests read as an unpainted
    // cell.
    if (std::string(fill.child("patternFill").attribute("patternType").value()) == "solid") {
      look.fill = Rrggbb(fill.child("patternFill").child("fgColor"));
    }
    auto border =
        Nth(styles_.child("styleSheet").child("borders"), "border", xf.attribute("borderId").as_int());
    const std::pair<const char*, unsigned> sides[] = {
        {"bottom", kBorderBottom}, {"left", kBorderLeft}, {"right", kBorderRight}, {"top", kBorderTop}};
    // Collects the thin sides as bits, so the tests can compare a whole outline at once. A side
    // with another line style counts as having no line.
    for (const auto& [name, bit] : sides) {
      auto side = border.child(name);
      if (std::string(side.attribute("style").value()) != "thin") continue;
      look.borders |= bit;
      look.borderColour = Rrggbb(side.child("color"));
    }
    look.horizontal = xf.child("alignment").attribute("horizontal").value();
    look.vertical = xf.child("alignment").attribute("vertical").value();
    // Built-in formats have an id but no numFmt entry, so the two used here are translated by hand
    // and other built-in ids give "". A numFmt entry with the same id, searched afterwards, takes
    // precedence.
    const int id = xf.attribute("numFmtId").as_int();
    look.numberFormat = id == 2 ? "0.00" : (id == 0 ? "General" : "");
    for (auto format : styles_.child("styleSheet").child("numFmts").children("numFmt")) {
      if (format.attribute("numFmtId").as_int() == id)
        look.numberFormat = format.attribute("formatCode").value();
    }
    return look;
  }

  // Row height in points (1-based row); 0 when the row has none of its own.
  double RowHeight(int sheet, int row) {
    for (auto r : Sheet(sheet).doc.child("worksheet").child("sheetData").children("row")) {
      if (r.attribute("r").as_int() == row) return r.attribute("ht").as_double();
    }
    return 0.0;
  }
  // Column width in pixels (1-based column); 0 when the column has none.
  int ColumnPixels(int sheet, int column) {
    for (auto c : Sheet(sheet).doc.child("worksheet").child("cols").children("col")) {
      // One col element may cover a run of columns from min to max, so the column is tested
      // against the range. The stored width is in characters of 7 pixels: 32 pixels are stored as
      // about 4.57, and rounding the product brings back 32 even if the stored decimals were cut
      // short.
      if (c.attribute("min").as_int() <= column && column <= c.attribute("max").as_int()) {
        return static_cast<int>(std::lround(c.attribute("width").as_double() * 7.0));
      }
    }
    return 0;
  }
  std::string Dimension(int sheet) {
    return Sheet(sheet).doc.child("worksheet").child("dimension").attribute("ref").value();
  }

 private:
  struct SheetData {
    pugi::xml_document doc;
    std::map<std::string, XCell> cells;
  };

  bool Load(const std::string& part, pugi::xml_document& doc) const {
    const std::string xml = Unzip(file_, part);
    // False for an absent part as well as for one that does not parse. The emptiness test comes
    // first so that pugixml never sees empty text.
    return !xml.empty() && doc.load_string(xml.c_str());
  }

  // Counts from 0, as the style ids do. An index past the end gives a null node, on which pugixml
  // returns empty texts and zeros, so Look then reports an empty look rather than crashing.
  static pugi::xml_node Nth(const pugi::xml_node& parent, const char* name, int index) {
    int i = 0;
    for (auto child : parent.children(name)) {
      if (i++ == index) return child;
    }
    return {};
  }

  SheetData& Sheet(int sheet) {
    auto& data = sheets_[sheet];
    // No cells means not loaded yet, so later calls return the stored data without running unzip
    // again. A worksheet that really has no cells is simply read anew on each call.
    if (data.cells.empty()) {
      // EXPECT rather than ASSERT, since this method returns a reference and cannot leave early.
      // After a failure the loops find nothing and the caller sees absent cells.
      EXPECT_TRUE(Load("xl/worksheets/sheet" + std::to_string(sheet) + ".xml", data.doc))
          << "sheet " << sheet;
      for (auto row : data.doc.child("worksheet").child("sheetData").children("row")) {
        for (auto c : row.children("c")) {
          XCell cell;
          cell.present = true;
          cell.type = c.attribute("t").value();
          cell.formula = c.child("f").text().get();
          cell.style = c.attribute("s").as_int();
          // The place of the text depends on the type. An inline string keeps it under is/t, and a
          // shared string keeps an index in v.
          if (cell.type == "inlineStr") {
            cell.value = c.child("is").child("t").text().get();
          } else if (cell.type == "s") {
            // The bounds-checked at throws on an index beyond the shared strings, so a damaged
            // reference cannot pass as text.
            cell.value = shared_.at(static_cast<size_t>(c.child("v").text().as_int()));
          } else {
            // Plain numbers and the stored results of formulas are kept as the exact text in the
            // file, so a test can check how a number was written, such as "0.2" and not "0.20".
            cell.value = c.child("v").text().get();
          }
          data.cells[c.attribute("r").value()] = cell;
        }
      }
    }
    return data;
  }

  std::string file_;
  pugi::xml_document styles_;
  pugi::xml_document workbook_;
  std::vector<std::string> shared_;
  std::map<int, SheetData> sheets_;
};

std::string Hex(const Rgb& c) {
  return HexRgb(c);
}

// ---------------------------------------------------------------------------
// Inputs.

// Colour names "A", "B", ... from the fit fixture, colour numbers 21, 22, ...
ColourTable SmallTable(int colours, const std::vector<ShapeSpec>& shapes) {
  ColourTable table = FitTable(colours, shapes);
  // Starting at 21 keeps colour numbers apart from the sequence numbers 1, 2, ... shown on the
  // sheets, so a test can tell which of the two was written.
  for (int c = 0; c < colours; ++c) table.ColourNumbers[static_cast<size_t>(c)] = 21 + c;
  return table;
}

// Sets only the cell where the brick starts; the other studs it covers keep colour -1, and the
// writer must derive them from across and down.
void Place(LayoutGrid& layout, int x, int y, int colour, int across, int down) {
  layout(x, y) = {colour, across, down};
}

// The inputs point at the table and the layout inside the same object, so a test may change either
// after construction and the writer sees it. For the same reason a fixture must not be copied or
// moved: the pointers would still lead to the first object.
struct XlsxFixture {
  ScratchFolder scratch;
  ColourTable table;
  LayoutGrid layout;
  BlueprintInputs in;
  XlsxOptions options;

  XlsxFixture(ColourTable t, int width, int height) : table(std::move(t)), layout(width, height) {
    for (int y = 0; y < height; ++y) {
      // Colour -1 marks a stud where no brick starts. It stays unpainted unless a brick placed
      // elsewhere reaches it.
      for (int x = 0; x < width; ++x) layout(x, y).colour = -1;
    }
    in.table = &table;
    in.layout = &layout;
    in.texts = &LanguageTexts::BuiltinEnglish();
    in.MosaicWidth = width;
    in.MosaicHeight = height;
  }

  // Uses the options and inputs as they stand at the call, so a test sets them first. A failed
  // write is recorded as a test failure but the path is still returned. A second workbook from the
  // same fixture needs its own name to leave the first one in place.
  std::string Write(const std::string& name = "blueprint.xlsx") {
    const std::string file = scratch.File(name);
    Progress progress;
    const Status status = WriteXlsxBlueprint(file, in, options, progress);
    EXPECT_TRUE(status.ok()) << status.error();
    return file;
  }
};

// ---------------------------------------------------------------------------
// Helpers.

TEST(XlsxHelpers, ColumnNames) {
  // Column names count in 26 letters without a zero, so the cases sit where a letter is carried:
  // 26 is Z and 27 is AA, 26 x 26 + 26 = 702 is ZZ, and 703 starts the third letter. Zero has no
  // name.
  const std::pair<int, const char*> cases[] = {{1, "A"},   {26, "Z"},   {27, "AA"},   {33, "AG"}, {52, "AZ"},
                                               {53, "BA"}, {702, "ZZ"}, {703, "AAA"}, {0, ""}};
  for (const auto& [k, name] : cases) EXPECT_EQ(ColumnName(k), name) << k;
}

TEST(XlsxHelpers, MinisteckBorderCodes) {
  // The index is the code. Codes 1 to 4 leave two adjoining sides with a line, 5 to 8 three sides;
  // 0 and 9 lie just outside the range and must give no lines.
  const unsigned expected[] = {0,
                               kBorderBottom | kBorderLeft,
                               kBorderLeft | kBorderTop,
                               kBorderRight | kBorderTop,
                               kBorderBottom | kBorderRight,
                               kBorderLeft | kBorderRight | kBorderTop,
                               kBorderBottom | kBorderLeft | kBorderRight,
                               kBorderBottom | kBorderLeft | kBorderTop,
                               kBorderBottom | kBorderRight | kBorderTop,
                               0};
  for (int code = 0; code <= 9; ++code) EXPECT_EQ(MinisteckBorderSides(code), expected[code]) << code;
}

// The first case fails if the halving is done in whole numbers, since 159 / 2 would drop to 79 and
// turn the font white.
TEST(XlsxHelpers, FontColourFollowsLightnessAbove79) {
  // (max + min) / 2 on 0..255: 79.5 is above 79, 79 is not.
  EXPECT_EQ(LayoutFontColour({80, 79, 79}), 0x000000u);
  EXPECT_EQ(LayoutFontColour({79, 79, 79}), 0xFFFFFFu);
  // Only the largest and the smallest channel count, so a pure blue is judged by half its value:
  // 160 / 2 = 80 takes black, 158 / 2 = 79 takes white.
  EXPECT_EQ(LayoutFontColour({0, 0, 160}), 0x000000u);
  EXPECT_EQ(LayoutFontColour({0, 0, 158}), 0xFFFFFFu);
  EXPECT_EQ(LayoutFontColour({255, 255, 255}), 0x000000u);
  EXPECT_EQ(LayoutFontColour({0, 0, 0}), 0xFFFFFFu);
}

// An aspect below 1 is inverted before it scales the 18 pixels, so 0.8 and 1.25 give the same
// height. Both meet a tie at 22.5, where rounding halves up would give 23.
TEST(XlsxHelpers, RowPixels) {
  EXPECT_EQ(LayoutRowPixels(1.0f, false), 18);
  EXPECT_EQ(LayoutRowPixels(1.2f, false), 22);   // 21.6
  EXPECT_EQ(LayoutRowPixels(0.8f, false), 22);   // 1 / 0.8 x 18 = 22.5, half to even
  EXPECT_EQ(LayoutRowPixels(1.25f, false), 22);  // 22.5 too
  EXPECT_EQ(LayoutRowPixels(1.2f, true), 18);    // a wall of even DUPLO bricks
}

TEST(XlsxHelpers, FileNameGetsXlsxExtension) {
  EXPECT_EQ(XlsxFileName("/a/b/plan.xls"), "/a/b/plan.xlsx");
  EXPECT_EQ(XlsxFileName("/a/b/plan.xlsx"), "/a/b/plan.xlsx");
  // The dot belongs to the folder, not to the file name, so the extension is appended here and
  // nothing is cut off.
  EXPECT_EQ(XlsxFileName("/a/b.c/plan"), "/a/b.c/plan.xlsx");
  EXPECT_EQ(XlsxFileName("plan.pdf"), "plan.xlsx");
}

// ---------------------------------------------------------------------------
// Sheet "Colour codes".

// Colours A (active), B (not active), C (active): n = 2. Three 1 x 1 bricks
// of A at 9 per 100, one 2 x 4 brick of C at 20 per 100.
struct CodesFixture : XlsxFixture {
  // The amounts on the first sheet come from the counts set here. No brick is placed in the
  // layout, so these tests do not depend on the two agreeing.
  CodesFixture() : XlsxFixture(SmallTable(3, {{"3005", 1, 1, 9}, {"3001", 2, 4, 20}}), 4, 4) {
    table.Active[1] = 0;
    // The shape index comes first, then the colour index: shape 0 in colour A, and in the next
    // line shape 1 in colour C.
    table.BrickUsed(0, 0) = 3;
    table.BrickUsed(1, 2) = 1;
  }
};

// With n = 2 the amounts stand in rows 3 and 4 and their totals in 6 and 7; the second header is
// row 10, the costs are in 11 and 12 and their totals in 14 and 15. Brick columns start at D.
TEST(XlsxColourCodes, TablesFormulasAndValues) {
  CodesFixture f;
  Workbook book(f.Write());
  EXPECT_EQ(book.SheetNames(), (std::vector<std::string>{"Colour codes", "Brick layout"}));

  // Headers.
  EXPECT_EQ(book.Value(1, "D1"), "1 x 1");
  EXPECT_EQ(book.Value(1, "E1"), "2 x 4");
  for (const char* row : {"2", "10"}) {  // rows 2 and n + 8
    EXPECT_EQ(book.Value(1, std::string("A") + row), "#");
    // Accepts both an absent cell and one that is written only for its style; the check fails only
    // if the heading of the colour column has text.
    EXPECT_FALSE(book.At(1, std::string("B") + row).present &&
                 !book.Value(1, std::string("B") + row).empty());
    EXPECT_EQ(book.Value(1, std::string("C") + row), "Colour name");
    EXPECT_EQ(book.Value(1, std::string("D") + row), "3005");
    EXPECT_EQ(book.Value(1, std::string("E") + row), "3001");
  }

  // The active colours in table order, numbered 1..n, in both tables.
  for (const char* row : {"3", "11"}) EXPECT_EQ(book.Value(1, std::string("C") + row), "A");
  for (const char* row : {"4", "12"}) EXPECT_EQ(book.Value(1, std::string("C") + row), "C");
  EXPECT_EQ(book.Value(1, "A4"), "2");
  EXPECT_EQ(book.Value(1, "A12"), "2");
  EXPECT_EQ(book.Look(1, "B3").fill, Hex(f.table.ColourRGB[0]));
  EXPECT_EQ(book.Look(1, "B12").fill, Hex(f.table.ColourRGB[2]));

  // Amounts only where bricks are used; costs as reals with two decimals.
  EXPECT_EQ(book.Number(1, "D3"), 3);
  EXPECT_EQ(book.Number(1, "E4"), 1);
  EXPECT_TRUE(book.Value(1, "E3").empty());
  EXPECT_TRUE(book.Value(1, "D4").empty());
  // 3 bricks at 9 per 100 cost 0.27, and 1 brick at 20 per 100 costs 0.2. The file holds the
  // number in its short form; the second decimal comes from the number format alone.
  EXPECT_EQ(book.Value(1, "D11"), "0.27");
  EXPECT_EQ(book.Value(1, "E12"), "0.2");
  EXPECT_EQ(book.Look(1, "D11").numberFormat, "0.00");
  EXPECT_TRUE(book.Value(1, "E11").empty());

  // Totals as live formulas (n = 2, last brick column E), with their results.
  EXPECT_EQ(book.Formula(1, "B6"), "SUM(D6:E6)");
  EXPECT_EQ(book.Formula(1, "D6"), "SUM(D3:D4)");
  EXPECT_EQ(book.Formula(1, "E6"), "SUM(E3:E4)");
  EXPECT_EQ(book.Value(1, "C6"), "Total bricks");
  EXPECT_EQ(book.Formula(1, "B7"), "SUMPRODUCT(D6:E6,D7:E7)");
  EXPECT_EQ(book.Number(1, "D7"), 1);
  EXPECT_EQ(book.Number(1, "E7"), 8);
  EXPECT_EQ(book.Value(1, "C7"), "Amount of studs");
  EXPECT_EQ(book.Formula(1, "B14"), "SUM(D14:E14)");
  EXPECT_EQ(book.Formula(1, "D14"), "SUM(D11:D12)");
  EXPECT_EQ(book.Formula(1, "E14"), "SUM(E11:E12)");
  EXPECT_EQ(book.Look(1, "B14").numberFormat, "0.00");
  EXPECT_EQ(book.Look(1, "D14").numberFormat, "0.00");
  EXPECT_EQ(book.Value(1, "C14"), "Total cost");
  EXPECT_EQ(book.Formula(1, "D15"), "IF(D6=0,\"-\",D14/(D6*D7)*100)");
  EXPECT_EQ(book.Formula(1, "E15"), "IF(E6=0,\"-\",E14/(E6*E7)*100)");
  EXPECT_EQ(book.Value(1, "C15"), "Cost per stud (x100)");
  // Costs per stud such as 2.21255760368664 show as 2.21.
  EXPECT_EQ(book.Look(1, "D15").numberFormat, "0.00");
  EXPECT_EQ(book.Look(1, "E15").numberFormat, "0.00");
  // The stored results must match the formulas: 3 + 1 = 4 bricks, 3 x 1 + 1 x 8 = 11 studs and
  // 0.27 + 0.2 = 0.47. Per stud, 0.27 / (3 x 1) x 100 = 9 and 0.2 / (1 x 8) x 100 = 2.5. Costs are
  // compared with a tolerance because such decimals are not exact in binary.
  EXPECT_EQ(book.Number(1, "B6"), 4);
  EXPECT_EQ(book.Number(1, "B7"), 11);
  EXPECT_NEAR(book.Number(1, "B14"), 0.47, 1e-12);
  EXPECT_NEAR(book.Number(1, "D15"), 9.0, 1e-9);
  EXPECT_NEAR(book.Number(1, "E15"), 2.5, 1e-9);
  // Rows 5, 8, 9 and 13 separate the blocks. Row 8 is free only without the Ministeck columns,
  // which put a product there.
  for (const char* empty : {"A5", "D5", "A8", "D8", "A9", "D9", "A13", "D13"}) {
    EXPECT_TRUE(book.Value(1, empty).empty()) << empty;
  }

  // Formatting: Calibri 10 centred, column C left, header rows bold 180E70,
  // rows of 18 pixels, columns A, B, C of 32, 80, 150 pixels, others 6
  // characters.
  const XLook plain = book.Look(1, "D3");
  EXPECT_EQ(plain.font, "Calibri");
  EXPECT_EQ(plain.size, 10);
  EXPECT_EQ(plain.horizontal, "center");
  EXPECT_FALSE(plain.bold);
  EXPECT_EQ(book.Look(1, "C3").horizontal, "left");
  EXPECT_EQ(book.Look(1, "H15").font, "Calibri");  // the whole range up to col(b + 9)
  for (const char* ref : {"A2", "D2", "K2", "A10", "E10"}) {
    EXPECT_TRUE(book.Look(1, ref).bold) << ref;
    EXPECT_EQ(book.Look(1, ref).fontColour, "180E70") << ref;
  }
  // With b = 2 brick columns the formatted range ends at column 2 + 9 = 11, which is K, and at row
  // 2n + 11 = 15.
  EXPECT_EQ(book.Dimension(1), "A1:K15");
  // Heights are stored in points: 18 pixels x 72 / 96 = 13.5.
  for (int row = 1; row <= 15; ++row) EXPECT_EQ(book.RowHeight(1, row), 13.5) << row;
  EXPECT_EQ(book.ColumnPixels(1, 1), 32);
  EXPECT_EQ(book.ColumnPixels(1, 2), 80);
  EXPECT_EQ(book.ColumnPixels(1, 3), 150);
  EXPECT_EQ(book.ColumnPixels(1, 4), 47);  // 6 characters of 7 pixels and the padding
  // Far beyond the last formatted cell, so the default width has to be given for a run of columns
  // that reaches past the table.
  EXPECT_EQ(book.ColumnPixels(1, 200), 47);
}

TEST(XlsxColourCodes, CodeLabelAddsTheCodeColumn) {
  CodesFixture f;
  f.options.Label = XlsxLabel::Code;
  Workbook book(f.Write());
  EXPECT_EQ(book.Value(1, "B2"), "Code");
  EXPECT_EQ(book.Value(1, "B10"), "Code");
  EXPECT_EQ(book.Value(1, "B3"), "21");
  // C has index 2 and so the number 21 + 2 = 23. The number 22 of the inactive B must not turn up,
  // and the list closes up behind it.
  EXPECT_EQ(book.Value(1, "B4"), "23");
  EXPECT_EQ(book.Value(1, "B12"), "23");
  EXPECT_EQ(book.Look(1, "B4").fill, Hex(f.table.ColourRGB[2]));
}

TEST(XlsxColourCodes, NoUsedColourListsEveryActiveColourWithZeroTotals) {
  XlsxFixture f(SmallTable(3, {{"3005", 1, 1, 9}, {"3001", 2, 4, 20}}), 2, 2);
  Workbook book(f.Write());
  // n = 3: colours in rows 3..5 and 12..14, totals in rows 7, 8, 16, 17.
  for (int k = 1; k <= 3; ++k) {
    EXPECT_EQ(book.Value(1, "A" + std::to_string(k + 2)), std::to_string(k));
    // Costs start n + 8 rows below the sequence number, here k + 11, and the names run "A", "B",
    // "C" in table order.
    EXPECT_EQ(book.Value(1, "C" + std::to_string(k + 11)), std::string(1, static_cast<char>('A' + k - 1)));
    for (const char* column : {"D", "E"}) {
      EXPECT_TRUE(book.Value(1, column + std::to_string(k + 2)).empty());
      EXPECT_TRUE(book.Value(1, column + std::to_string(k + 11)).empty());
    }
  }
  // Amounts of zero are left blank above, but the totals must carry a stored 0 so that a reader
  // that does not recalculate still shows one.
  for (const char* ref : {"B7", "D7", "E7", "B16", "D16", "E16"}) EXPECT_EQ(book.Number(1, ref), 0) << ref;
  EXPECT_EQ(book.Formula(1, "D17"), "IF(D7=0,\"-\",D16/(D7*D8)*100)");
  for (const char* ref : {"D17", "E17"}) {
    // Type "str" marks a formula whose stored result is text. With no bricks the IF takes its
    // first branch, which avoids dividing 0 by 0.
    EXPECT_EQ(book.At(1, ref).type, "str");
    EXPECT_EQ(book.Value(1, ref), "-");
  }
}

TEST(XlsxColourCodes, ThirtyShapesEndInColumnAG) {
  std::vector<ShapeSpec> shapes;
  // Shape i stands in column i + 4, so the last one, i = 29, lands in column 33, AG. Its length i
  // + 1 makes both the size heading and the stud count 30, which shows that two-letter columns
  // reach the headings, values and formulas alike.
  for (int i = 0; i < 30; ++i) shapes.push_back({"P" + std::to_string(i), 1, i + 1, 5});
  XlsxFixture f(SmallTable(2, shapes), 2, 2);
  Workbook book(f.Write());
  EXPECT_EQ(book.Value(1, "AG1"), "1 x 30");
  EXPECT_EQ(book.Value(1, "AG2"), "P29");
  EXPECT_EQ(book.Number(1, "AG7"), 30);
  EXPECT_EQ(book.Formula(1, "B6"), "SUM(D6:AG6)");
  EXPECT_EQ(book.Formula(1, "B7"), "SUMPRODUCT(D6:AG6,D7:AG7)");
  EXPECT_EQ(book.Formula(1, "AG15"), "IF(AG6=0,\"-\",AG14/(AG6*AG7)*100)");
  EXPECT_FALSE(book.At(1, "AH1").present && !book.Value(1, "AH1").empty());
}

TEST(XlsxColourCodes, MinisteckAddsSetsAndStrips) {
  XlsxFixture f(
      SmallTable(2, {{"1", 1, 1, 0}, {"2", 2, 1, 0}, {"3", 3, 1, 0}, {"4", 2, 2, 0}, {"L", 2, 2, 0}}), 2, 2);
  f.table.LibraryName = Library::Ministeck;
  // Pieces "4" and "L" share the same 2 x 2 box, so only this index tells them apart. Index 4 is
  // column H, where the name gives way to "L-shape" and the studs are 3 instead of the 4 that the
  // box would give.
  f.table.LShapeBrick = 4;
  f.in.MinisteckSets = {2, 0};
  f.in.MinisteckStrips = {1, 3};
  f.in.SetPrice = "0.15";
  f.in.StripPrice = "0.25";
  Workbook book(f.Write());
  // n = 2.
  EXPECT_EQ(book.Value(1, "H2"), "L-shape");
  EXPECT_EQ(book.Value(1, "H10"), "L-shape");
  EXPECT_EQ(book.Number(1, "H7"), 3);  // the studs of an L-shape piece
  EXPECT_EQ(book.Value(1, "J2"), "Sets");
  EXPECT_EQ(book.Value(1, "K2"), "Strips");
  EXPECT_EQ(book.Number(1, "J3"), 2);
  // A count of 0 is left blank, as with the brick amounts.
  EXPECT_TRUE(book.Value(1, "J4").empty());
  EXPECT_EQ(book.Number(1, "K3"), 1);
  EXPECT_EQ(book.Number(1, "K4"), 3);
  // The range begins at the heading in row 2. SUM skips text in a range, so "Sets" does not
  // disturb the result 2 + 0.
  EXPECT_EQ(book.Formula(1, "J6"), "SUM(J2:J4)");
  EXPECT_EQ(book.Formula(1, "K6"), "SUM(K2:K4)");
  EXPECT_EQ(book.Look(1, "J6").numberFormat, "0.00");
  // The price stays the text it was given as, and the multiplication in row 8 turns it into a
  // number. The stored products are 2 x 0.15 = 0.3 and (1 + 3) x 0.25 = 1.
  EXPECT_EQ(book.At(1, "J7").type, "inlineStr");
  EXPECT_EQ(book.Value(1, "J7"), "0.15");
  EXPECT_EQ(book.Value(1, "K7"), "0.25");
  EXPECT_EQ(book.Look(1, "K7").numberFormat, "0.00");
  EXPECT_EQ(book.Formula(1, "J8"), "J6*J7");
  EXPECT_EQ(book.Formula(1, "K8"), "K6*K7");
  EXPECT_NEAR(book.Number(1, "J8"), 0.3, 1e-12);
  EXPECT_NEAR(book.Number(1, "K8"), 1.0, 1e-12);
}

// Both tables and their totals move with the number n of active colours:
// amounts in rows 3..n+2, their totals in n+4..n+6, the second header in
// n+8, the costs in n+9..2n+8 and their totals in 2n+10 and 2n+11, with a
// blank row before each block.
TEST(XlsxColourCodes, RowsMoveWithTheNumberOfActiveColours) {
  // The references are written out in full, so that the test does not repeat the writer's row
  // arithmetic. For n = 1 the header row is 1 + 8 = 9 and the last row 2 + 11 = 13; for n = 4 they
  // are 12 and 19.
  struct Case {
    int colours;
    int costHeaderRow;
    const char* dimension;
    std::vector<std::pair<const char*, const char*>> cells;  // a value, or "=" and the formula
  };
  const Case cases[] = {
      {1,
       9,
       "A1:K13",
       {{"A3", "1"},
        {"C3", "A"},
        {"A4", ""},
        {"C5", "Total bricks"},
        {"D5", "=SUM(D3:D3)"},
        {"J5", "=SUM(J2:J3)"},
        {"B6", "=SUMPRODUCT(D5:E5,D6:E6)"},
        {"J7", "=J5*J6"},
        {"A8", ""},
        {"C9", "Colour name"},
        {"A10", "1"},
        {"A11", ""},
        {"C12", "Total cost"},
        {"D12", "=SUM(D10:D10)"},
        {"C13", "Cost per stud (x100)"},
        {"D13", "=IF(D5=0,\"-\",D12/(D5*D6)*100)"}}},
      {4,
       12,
       "A1:K19",
       {{"A6", "4"},
        {"C6", "D"},
        {"A7", ""},
        {"C8", "Total bricks"},
        {"D8", "=SUM(D3:D6)"},
        {"J8", "=SUM(J2:J6)"},
        {"B9", "=SUMPRODUCT(D8:E8,D9:E9)"},
        {"J10", "=J8*J9"},
        {"A11", ""},
        {"C12", "Colour name"},
        {"A13", "1"},
        {"A16", "4"},
        {"C16", "D"},
        {"A17", ""},
        {"C18", "Total cost"},
        {"D18", "=SUM(D13:D16)"},
        {"C19", "Cost per stud (x100)"},
        {"D19", "=IF(D8=0,\"-\",D18/(D8*D9)*100)"}}},
  };
  for (const Case& c : cases) {
    XlsxFixture f(SmallTable(c.colours, {{"1", 1, 1, 5}, {"2", 2, 1, 5}}), 2, 2);
    // This library adds the columns J and K, so their totals are checked for moving as well. No
    // sets or strips are filled in, yet the formulas must be there.
    f.table.LibraryName = Library::Ministeck;
    Workbook book(f.Write());
    for (const auto& [ref, expected] : c.cells) {
      const std::string want = expected;
      // Workbook returns formulas without the equals sign, so it is cut off here. An expected
      // empty value also passes when the cell is absent.
      if (!want.empty() && want[0] == '=') {
        EXPECT_EQ(book.Formula(1, ref), want.substr(1)) << "n = " << c.colours << ", " << ref;
      } else {
        EXPECT_EQ(book.Value(1, ref), want) << "n = " << c.colours << ", " << ref;
      }
    }
    EXPECT_TRUE(book.Look(1, "A" + std::to_string(c.costHeaderRow)).bold) << "n = " << c.colours;
    EXPECT_EQ(book.Dimension(1), c.dimension) << "n = " << c.colours;
  }
}

// ---------------------------------------------------------------------------
// Sheet "Brick layout".

// 6 x 4 studs: a 2 x 4 brick of C lying across at (1, 1), a 1 x 1 brick of
// A at (0, 0), a 1 x 1 brick of the inactive, dark B at (5, 3).
struct LayoutFixture : XlsxFixture {
  LayoutFixture() : XlsxFixture(SmallTable(3, {{"3005", 1, 1, 9}, {"3001", 2, 4, 20}}), 6, 4) {
    table.Active[1] = 0;
    // Half of 100 + 20 is 60, not above 79, so text on this colour has to be white. In hex the
    // colour is 141464.
    table.ColourRGB[1] = {20, 20, 100};
    // The shape is listed as 2 x 4 but placed 4 across and 2 down. The size in the layout cell
    // decides the block, which covers x = 1 to 4 and y = 1 to 2.
    Place(layout, 1, 1, 2, 4, 2);
    Place(layout, 0, 0, 0, 1, 1);
    Place(layout, 5, 3, 1, 1, 1);
    // 1.2 x 18 = 21.6 rounds to 22 pixels, which the sheet stores as 16.5 points.
    in.CellAspect = 1.2f;
    options.LineColour = 0x123456;
  }
};

// Row 1 and column A hold the axis numbers, so stud (x, y) is found in column x + 2 and row y + 2.
// The block is checked cell by cell: inner edges must have no line, while fill and label repeat in
// every cell.
TEST(XlsxBrickLayout, BrickAcrossIsOneOutlinedBlock) {
  LayoutFixture f;
  Workbook book(f.Write());
  const std::string fill = Hex(f.table.ColourRGB[2]);
  // Columns C..F (x = 1..4), rows 3..4 (y = 1..2).
  const std::map<std::string, unsigned> block = {{"C3", kBorderLeft | kBorderTop},
                                                 {"D3", kBorderTop},
                                                 {"E3", kBorderTop},
                                                 {"F3", kBorderTop | kBorderRight},
                                                 {"C4", kBorderLeft | kBorderBottom},
                                                 {"D4", kBorderBottom},
                                                 {"E4", kBorderBottom},
                                                 {"F4", kBorderBottom | kBorderRight}};
  for (const auto& [ref, sides] : block) {
    const XLook look = book.Look(2, ref);
    EXPECT_EQ(look.fill, fill) << ref;
    EXPECT_EQ(look.borders, sides) << ref;
    EXPECT_EQ(look.borderColour, "123456") << ref;
    EXPECT_EQ(look.fontColour, "000000") << ref;
    EXPECT_EQ(book.Value(2, ref), "2") << ref;  // C is the second active colour
  }
  // Around the block nothing is painted.
  for (const char* ref : {"B3", "G3", "C5", "C2"}) EXPECT_TRUE(book.Look(2, ref).fill.empty()) << ref;

  // A single stud has all four sides.
  EXPECT_EQ(book.Look(2, "B2").borders, kBorderBottom | kBorderLeft | kBorderRight | kBorderTop);
  EXPECT_EQ(book.Value(2, "B2"), "1");
  // A colour that is not active keeps its fill; its sequence number is 0.
  const XLook inactive = book.Look(2, "G5");
  EXPECT_EQ(inactive.fill, "141464");
  EXPECT_EQ(inactive.fontColour, "FFFFFF");
  EXPECT_EQ(book.Value(2, "G5"), "0");

  // Axis numbers, fonts, sizes.
  EXPECT_EQ(book.Value(2, "B1"), "1");
  EXPECT_EQ(book.Value(2, "G1"), "6");
  EXPECT_EQ(book.Value(2, "A2"), "1");
  EXPECT_EQ(book.Value(2, "A5"), "4");
  // The corner must not be written at all, which an empty value alone would not show.
  EXPECT_FALSE(book.At(2, "A1").present);
  const XLook look = book.Look(2, "D3");
  EXPECT_EQ(look.font, "Arial");
  EXPECT_EQ(look.size, 7);
  EXPECT_EQ(look.horizontal, "center");
  EXPECT_EQ(look.vertical, "center");
  EXPECT_EQ(book.Look(2, "A3").font, "Arial");
  // The loops run one row and one column past the mosaic, whose last stud is in G5, so the sizes
  // must reach beyond it.
  for (int row = 1; row <= 6; ++row) EXPECT_EQ(book.RowHeight(2, row), 16.5) << row;  // 22 pixels
  for (int column = 1; column <= 8; ++column) EXPECT_EQ(book.ColumnPixels(2, column), 24) << column;
}

TEST(XlsxBrickLayout, CodeAndNameLabels) {
  LayoutFixture f;
  // C is both active and placed, so this name turns up in the layout and in the two colour tables.
  f.table.ColourNames[2] = "=1+1";
  f.options.Label = XlsxLabel::Code;
  {
    Workbook book(f.Write("code.xlsx"));
    EXPECT_EQ(book.Value(2, "E4"), "23");
    EXPECT_EQ(book.Value(2, "G5"), "22");
    EXPECT_EQ(book.Look(2, "E4").horizontal, "center");
  }
  f.options.Label = XlsxLabel::Name;
  Workbook book(f.Write("name.xlsx"));
  // Names are texts, never formulas, even when they look like one.
  for (const auto& [sheet, ref] :
       std::vector<std::pair<int, std::string>>{{2, "E4"}, {1, "C4"}, {1, "C12"}}) {
    EXPECT_EQ(book.At(sheet, ref).type, "inlineStr") << ref;
    EXPECT_TRUE(book.Formula(sheet, ref).empty()) << ref;
    EXPECT_EQ(book.Value(sheet, ref), "=1+1") << ref;
  }
  EXPECT_EQ(book.Value(2, "G5"), "B");
  EXPECT_EQ(book.Look(2, "E4").horizontal, "left");
  EXPECT_EQ(book.Look(2, "B1").horizontal, "center");  // the axis stays centred
}

TEST(XlsxBrickLayout, FontSizeDependsOnTheNumberOfActiveColours) {
  for (const auto& [colours, size] : std::vector<std::pair<int, double>>{{99, 7}, {100, 6}}) {
    XlsxFixture f(MakeWideTable(colours), 2, 1);
    // The last colour has the highest sequence number, so at 100 colours the cell must hold three
    // digits; that is where the font drops from 7 to 6.
    Place(f.layout, 0, 0, colours - 1, 1, 1);
    Workbook book(f.Write());
    EXPECT_EQ(book.Look(2, "B2").size, size) << colours;
    EXPECT_EQ(book.Value(2, "B2"), std::to_string(colours)) << colours;
  }
}

TEST(XlsxBrickLayout, MinisteckCellsTakeTheirBorderCodes) {
  XlsxFixture f(SmallTable(2, {{"1", 1, 1, 0}}), 8, 1);
  f.table.LibraryName = Library::Ministeck;
  // An across of -2 marks a cell that stands for one stud and carries a border code in down,
  // instead of the size of a brick. Codes 1 to 8 fill the single row from left to right.
  for (int code = 1; code <= 8; ++code) Place(f.layout, code - 1, 0, 1, -2, code);
  Workbook book(f.Write());
  for (int code = 1; code <= 8; ++code) {
    // Code 1 is at x = 0 and so in column 2, B; code 8 ends in column I.
    const std::string ref = ColumnName(code + 1) + "2";
    EXPECT_EQ(book.Look(2, ref).borders, MinisteckBorderSides(code)) << ref;
    EXPECT_EQ(book.Look(2, ref).fill, Hex(f.table.ColourRGB[1])) << ref;
    EXPECT_EQ(book.Value(2, ref), "2") << ref;
  }
}

TEST(XlsxBrickLayout, WallOfEvenDuploBricksIsOneRowPerBrick) {
  XlsxFixture f(SmallTable(1, {{"3011", 4, 2, 50}}), 4, 4);
  // With these settings two layout rows share one sheet row: y = 0 goes to row 2 and y = 2 to row
  // 3. A brick 2 down then has its top and bottom line in the same cell, and row 4 stays empty.
  f.in.IsDuplo = f.in.EvenBrickSet = f.in.Sideways = true;
  f.in.CellAspect = 1.2f;
  Place(f.layout, 0, 0, 0, 4, 2);
  Place(f.layout, 0, 2, 0, 2, 2);
  Workbook book(f.Write());
  EXPECT_EQ(book.Look(2, "B2").borders, kBorderLeft | kBorderTop | kBorderBottom);
  EXPECT_EQ(book.Look(2, "E2").borders, kBorderRight | kBorderTop | kBorderBottom);
  EXPECT_EQ(book.Look(2, "B3").borders, kBorderLeft | kBorderTop | kBorderBottom);
  EXPECT_EQ(book.Look(2, "C3").borders, kBorderRight | kBorderTop | kBorderBottom);
  EXPECT_TRUE(book.Look(2, "D3").fill.empty());
  EXPECT_TRUE(book.Look(2, "B4").fill.empty());
  EXPECT_EQ(book.RowHeight(2, 2), 13.5);  // 18 pixels whatever the cell aspect
}

// ---------------------------------------------------------------------------
// Writing, progress, failures.

TEST(XlsxWrite, ProgressRunsFrom10To100) {
  LayoutFixture f;
  Progress progress;
  std::vector<int> positions;
  std::string label;
  progress.SetListener([&](const Progress& p) {
    // The listener may be called again at an unchanged position, so repeats in a row are dropped.
    // The label is taken on each call, which leaves the last one for the check at the end.
    if (positions.empty() || positions.back() != p.Position()) positions.push_back(p.Position());
    label = p.Label();
  });
  ASSERT_TRUE(WriteXlsxBlueprint(f.scratch.File("p.xlsx"), f.in, f.options, progress).ok());
  ASSERT_FALSE(positions.empty());
  EXPECT_EQ(positions.front(), 10);
  EXPECT_EQ(positions.back(), 100);
  EXPECT_TRUE(std::is_sorted(positions.begin(), positions.end()));
  EXPECT_EQ(label, "This may take a minute or more (100%)");
}

// Counts the entries for this process's open descriptors. The iterator's own descriptor is counted
// too, but equally in both calls, so only the difference between two counts has a meaning.
int OpenFiles() {
  int n = 0;
  for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator("/proc/self/fd")) ++n;
  return n;
}

TEST(XlsxWrite, CancelLeavesTheOldFileAlone) {
  XlsxFixture f(SmallTable(1, {{"3005", 1, 1, 9}}), 10, 10);
  for (int y = 0; y < 10; ++y) {
    for (int x = 0; x < 10; ++x) Place(f.layout, x, y, 0, 1, 1);
  }
  const std::string file = f.scratch.Write("old.xlsx", "old content");
  Progress progress;
  // Cancels from within the write once position 40 is reached, so the writer has already begun and
  // must clean up. The captured object is needed because the listener receives only a const view.
  progress.SetListener([&progress](const Progress& p) {
    if (p.Position() >= 40) progress.Cancel();
  });
  RecordingPrompter prompter;
  Logbook log;
  // Taken right before the save, so that a descriptor left open by the cancelled writer shows as a
  // higher count afterwards.
  const int openFiles = OpenFiles();
  const XlsxOutcome outcome = SaveXlsxBlueprint(file, f.in, f.options, prompter, progress, log);
  EXPECT_EQ(OpenFiles(), openFiles);  // the writer's row files are released
  EXPECT_EQ(outcome.result, XlsxSaveResult::Cancelled);
  EXPECT_FALSE(outcome.openSpreadsheetEnabled);
  EXPECT_EQ(test::ReadFile(file), "old content");
  // Cancelling is the user's own choice, so it brings neither a message nor a log line.
  EXPECT_TRUE(prompter.said.empty());
  EXPECT_TRUE(log.Lines().empty());
  // No temporary file is left behind.
  int files = 0;
  for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(f.scratch.path())) ++files;
  // The one remaining entry is old.xlsx itself.
  EXPECT_EQ(files, 1);
}

TEST(XlsxSave, SuccessConfirmsAndEnablesOpening) {
  CodesFixture f;
  RecordingPrompter prompter;
  Logbook log;
  Progress progress;
  const XlsxOutcome outcome =
      SaveXlsxBlueprint(f.scratch.File("plan.xls"), f.in, f.options, prompter, progress, log);
  EXPECT_EQ(outcome.result, XlsxSaveResult::Saved);
  // The extension is corrected before saving, so callers must go on with the path in the outcome
  // and not with the one they passed.
  EXPECT_EQ(outcome.file, f.scratch.File("plan.xlsx"));
  EXPECT_TRUE(outcome.openSpreadsheetEnabled);
  EXPECT_EQ(prompter.Texts("inform"),
            std::vector<std::string>{"The Excel Spreadsheet data has successfully been saved."});
  EXPECT_EQ(progress.Label(), "The spreadsheet is created successfully.");
  EXPECT_TRUE(log.Lines().empty());
  EXPECT_EQ(Workbook(outcome.file).SheetNames().size(), 2u);
}

// Holds an exclusive lock on a file, as a spreadsheet program that has it
// open does.
class FileLock {
 public:
  // The file must exist, since it is opened without creating it; if that fails, the lock call
  // fails too and reports it. An flock lock belongs to the open file description, so it also
  // blocks another open of the same file within this process.
  explicit FileLock(const std::string& file) : fd_(::open(file.c_str(), O_RDWR)) {
    EXPECT_EQ(::flock(fd_, LOCK_EX | LOCK_NB), 0);
  }
  ~FileLock() { Release(); }
  void Release() {
    // Closing the only descriptor gives up the lock. Setting it to -1 lets the destructor run
    // after an explicit release without closing a number that may since belong to another file.
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
  }

 private:
  int fd_;
};

TEST(XlsxSave, FileInUseWarnsOnceThenStopsSilently) {
  CodesFixture f;
  const std::string file = f.scratch.Write("plan.xlsx", "kept");
  FileLock lock(file);
  RecordingPrompter prompter;
  Logbook log;
  Progress progress;
  const XlsxOutcome outcome = SaveXlsxBlueprint(file, f.in, f.options, prompter, progress, log);
  EXPECT_EQ(outcome.result, XlsxSaveResult::FileInUse);
  EXPECT_FALSE(outcome.openSpreadsheetEnabled);
  EXPECT_EQ(prompter.Texts("warn"),
            std::vector<std::string>{"The target file is in use. Please close that file."});
  // The lock is held throughout, so the save stays blocked after the warning too. It must then
  // give up without a second message, and the kept content shows that nothing was written.
  EXPECT_EQ(prompter.said.size(), 1u);
  EXPECT_TRUE(log.Lines().empty());
  EXPECT_EQ(test::ReadFile(file), "kept");
}

TEST(XlsxSave, FileClosedAfterTheWarningIsWritten) {
  // The user closes the file in the spreadsheet program, then presses OK.
  class ClosingPrompter : public RecordingPrompter {
   public:
    explicit ClosingPrompter(FileLock& lock) : lock_(lock) {}
    void Warn(const std::string& text) override {
      RecordingPrompter::Warn(text);
      // Released before the warning returns, as if the file were closed while the message is on
      // screen, so the next attempt finds it free.
      lock_.Release();
    }

   private:
    FileLock& lock_;
  };
  CodesFixture f;
  const std::string file = f.scratch.Write("plan.xlsx", "old");
  FileLock lock(file);
  // Keeps a reference to the lock, which must therefore be declared before it and outlive it.
  ClosingPrompter prompter(lock);
  Logbook log;
  Progress progress;
  const XlsxOutcome outcome = SaveXlsxBlueprint(file, f.in, f.options, prompter, progress, log);
  EXPECT_EQ(outcome.result, XlsxSaveResult::Saved);
  EXPECT_EQ(prompter.Count("warn"), 1);
  EXPECT_EQ(prompter.Count("inform"), 1);
  EXPECT_EQ(Workbook(file).SheetNames().size(), 2u);
}

TEST(XlsxSave, WriteFailureLogsE046WithoutSuccess) {
  CodesFixture f;
  RecordingPrompter prompter;
  // A fixed clock makes the time at the start of the log line predictable, so the whole line can
  // be compared.
  Logbook log([] { return ClockTime{9, 5, 0}; });
  Progress progress;
  // The folder "missing" is not created, so opening the target fails for a reason other than a
  // lock, and the in-use warning must not appear.
  const std::string file = f.scratch.File("missing/plan.xlsx");
  const XlsxOutcome outcome = SaveXlsxBlueprint(file, f.in, f.options, prompter, progress, log);
  EXPECT_EQ(outcome.result, XlsxSaveResult::Failed);
  EXPECT_FALSE(outcome.openSpreadsheetEnabled);
  // Not "in use": the code, then the file and the system's reason.
  EXPECT_EQ(outcome.error, "Cannot write " + file + ": No such file or directory");
  EXPECT_EQ(log.Lines(), std::vector<std::string>{"09:05:00 - Error E046: " + outcome.error});
  EXPECT_EQ(outcome.loggedCode, "Error E046");
  EXPECT_TRUE(prompter.said.empty());
  // A failed save is not reported as a created spreadsheet.
  EXPECT_NE(progress.Label(), "The spreadsheet is created successfully.");
}

// Numbers in the file are written with a decimal point even when the
// program runs under a locale with a decimal comma.
TEST(XlsxWrite, DecimalCommaLocaleStillWritesValidNumbers) {
  // The locale is built in a scratch folder, so the test neither needs one installed nor changes
  // the system.
  ScratchFolder locales;
  const std::string command =
      "localedef -i de_DE -f UTF-8 '" + locales.File("de_DE.UTF-8") + "' >/dev/null 2>&1";
  if (std::system(command.c_str()) != 0 || !std::filesystem::exists(locales.File("de_DE.UTF-8"))) {
    GTEST_SKIP() << "cannot build a German locale here";
  }
  // Copied into a string at once, because a later setlocale call may overwrite the text that the
  // returned pointer leads to.
  const std::string previous = std::setlocale(LC_ALL, nullptr);
  // glibc looks for locales in this folder first, so it has to be set before the locale is
  // selected.
  setenv("LOCPATH", locales.path().c_str(), 1);
  const bool german = std::setlocale(LC_ALL, "de_DE.UTF-8") != nullptr;
  char probe[16];
  // Shows that formatting really uses the comma now. Without this check the test could pass under
  // a decimal point and prove nothing.
  std::snprintf(probe, sizeof probe, "%.2f", 0.5);
  std::string file;
  CodesFixture f;
  f.in.CellAspect = 1.2f;
  if (german && std::string(probe) == "0,50") file = f.Write();
  // Only the write runs under the comma. The old locale must be back before the workbook is read,
  // since Number converts with stod, and before the skip below, which leaves the test at once.
  std::setlocale(LC_ALL, previous.c_str());
  unsetenv("LOCPATH");
  if (file.empty()) GTEST_SKIP() << "the German locale cannot be selected";

  Workbook book(file);
  EXPECT_EQ(book.Value(1, "D11"), "0.27");
  EXPECT_NEAR(book.Number(1, "B14"), 0.47, 1e-12);
  // Row heights are attributes with a fraction, so they show that decimals outside the cell values
  // keep their point as well.
  EXPECT_EQ(book.RowHeight(1, 1), 13.5);
  EXPECT_EQ(book.RowHeight(2, 1), 16.5);
}

}  // namespace
}  // namespace tessellora
