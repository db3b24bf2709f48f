// The XLSX blueprint through libxlsxwriter.
//
// libxlsxwriter runs in constant-memory mode: a row is flushed to a temporary
// file as soon as a later row is started, so both sheets are built strictly
// row by row. Cell formats are cached per combination of font, fill, outline
// and alignment; libxlsxwriter numbers equal formats once in the styles part.
//
// Formulas and number formats are written in the file format's own notation
// ("," between arguments, "0.00"): a spreadsheet program shows them in the
// user's notation, whatever the locale.

#include "output/XlsxBlueprint.h"

#include <locale.h>
#include <xlsxwriter.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <map>
#include <tuple>
#include <vector>

#include "core/Files.h"
#include "core/Numbers.h"
#include "core/Text.h"
#include "lang/TextKeys.h"
#include "output/XlsxBlueprintParts.h"

namespace tessellora {

namespace {

constexpr uint32_t kNoColour = 0xFFFFFFFFu;
constexpr uint32_t kHeaderFontColour = 0x180E70;
constexpr uint32_t kBlack = 0x000000;
constexpr uint32_t kWhite = 0xFFFFFF;
constexpr int kCodesRowPixels = 18;
constexpr int kLayoutColumnPixels = 24;

// libxlsxwriter reads 0 as "no colour"; black has a value of its own.
lxw_color_t XlsxColour(uint32_t rrggbb) {
  rrggbb &= 0xFFFFFFu;
  return rrggbb == 0 ? static_cast<lxw_color_t>(LXW_COLOR_BLACK) : rrggbb;
}

uint32_t RgbValue(const Rgb& c) {
  return (static_cast<uint32_t>(c.red & 0xFF) << 16) | (static_cast<uint32_t>(c.green & 0xFF) << 8) |
         static_cast<uint32_t>(c.blue & 0xFF);
}

// libxlsxwriter prints numbers (values, row heights, column widths) with
// printf, which follows the thread's locale: under a locale with a decimal
// comma it would write "0,27" and break the file. The writing thread uses the
// C locale while the workbook is built and saved.
class ClassicNumbers {
 public:
  ClassicNumbers() : classic_(newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(nullptr))) {
    if (classic_ != static_cast<locale_t>(nullptr)) previous_ = uselocale(classic_);
  }
  ~ClassicNumbers() {
    if (classic_ == static_cast<locale_t>(nullptr)) return;
    uselocale(previous_);
    freelocale(classic_);
  }
  ClassicNumbers(const ClassicNumbers&) = delete;
  ClassicNumbers& operator=(const ClassicNumbers&) = delete;

 private:
  locale_t classic_;
  locale_t previous_ = static_cast<locale_t>(nullptr);
};

enum class Face { Calibri, Arial };

// Everything a cell's look depends on; the key of the format cache.
struct CellStyle {
  Face face = Face::Calibri;
  int size = 10;
  bool bold = false;
  uint32_t fontColour = kNoColour;
  uint32_t fill = kNoColour;
  uint8_t align = LXW_ALIGN_CENTER;
  bool middle = false;  // vertically centred
  unsigned borders = 0;
  uint32_t borderColour = kNoColour;
  bool twoDecimals = false;

  auto Key() const {
    return std::tie(face, size, bold, fontColour, fill, align, middle, borders, borderColour, twoDecimals);
  }
  friend bool operator<(const CellStyle& a, const CellStyle& b) { return a.Key() < b.Key(); }
};

class FormatCache {
 public:
  explicit FormatCache(lxw_workbook* workbook) : workbook_(workbook) {}

  lxw_format* Get(const CellStyle& style) {
    auto it = formats_.find(style);
    if (it != formats_.end()) return it->second;
    lxw_format* f = workbook_add_format(workbook_);
    format_set_font_name(f, style.face == Face::Arial ? "Arial" : "Calibri");
    format_set_font_size(f, style.size);
    if (style.bold) format_set_bold(f);
    if (style.fontColour != kNoColour) format_set_font_color(f, XlsxColour(style.fontColour));
    if (style.fill != kNoColour) {
      format_set_pattern(f, LXW_PATTERN_SOLID);
      format_set_bg_color(f, XlsxColour(style.fill));
    }
    format_set_align(f, style.align);
    if (style.middle) format_set_align(f, LXW_ALIGN_VERTICAL_CENTER);
    const lxw_color_t line = XlsxColour(style.borderColour);
    if (style.borders & kBorderBottom) {
      format_set_bottom(f, LXW_BORDER_THIN);
      format_set_bottom_color(f, line);
    }
    if (style.borders & kBorderLeft) {
      format_set_left(f, LXW_BORDER_THIN);
      format_set_left_color(f, line);
    }
    if (style.borders & kBorderRight) {
      format_set_right(f, LXW_BORDER_THIN);
      format_set_right_color(f, line);
    }
    if (style.borders & kBorderTop) {
      format_set_top(f, LXW_BORDER_THIN);
      format_set_top_color(f, line);
    }
    if (style.twoDecimals) format_set_num_format(f, "0.00");
    formats_.emplace(style, f);
    return f;
  }

 private:
  lxw_workbook* workbook_;
  std::map<CellStyle, lxw_format*> formats_;
};

// Remembers the first failed write; formulas are not checked (a rejected
// formula is left out and the rest of the sheet is still written).
class WriteCheck {
 public:
  void operator()(lxw_error error) {
    if (error != LXW_NO_ERROR && first_ == LXW_NO_ERROR) first_ = error;
  }
  bool ok() const { return first_ == LXW_NO_ERROR; }
  std::string message() const { return lxw_strerror(first_); }

 private:
  lxw_error first_ = LXW_NO_ERROR;
};

void ShowProgress(Progress& progress, const LanguageTexts& texts, int percent) {
  progress.SetPosition(percent);
  if (progress.Maximum() != 100) progress.SetMaximum(100);
  progress.SetLabel(texts.Iact(iact::TakesAMinute) + " (" + std::to_string(percent) + "%)");
}

lxw_worksheet* AddSheet(lxw_workbook* workbook, const std::string& name) {
  // A translated name the file format does not allow gets the default name.
  const bool valid = workbook_validate_sheet_name(workbook, name.c_str()) == LXW_NO_ERROR;
  return workbook_add_worksheet(workbook, valid ? name.c_str() : nullptr);
}

// ---------------------------------------------------------------------------
// Sheet "Colour codes". It is small, so it is laid out in memory first and
// then written row by row.

struct CodesCell {
  enum class Kind { Blank, Number, Text, Formula };
  Kind kind = Kind::Blank;
  double number = 0.0;  // the value, or the formula's computed result
  std::string text;     // the text, or the formula
  bool hasResult = false;
  std::string textResult;  // a formula's text result ("-")
  uint32_t fill = kNoColour;
  bool twoDecimals = false;
};

class CodesSheet {
 public:
  CodesSheet(int rows, int columns)
      : columns_(columns), cells_(static_cast<size_t>(rows) * static_cast<size_t>(columns)) {}

  int Rows() const { return static_cast<int>(cells_.size()) / columns_; }
  int Columns() const { return columns_; }

  // Row and column are 1-based, as in A1 notation.
  CodesCell& At(int row, int column) {
    return cells_[static_cast<size_t>(row - 1) * static_cast<size_t>(columns_) +
                  static_cast<size_t>(column - 1)];
  }
  void Number(int row, int column, double value, bool twoDecimals = false) {
    CodesCell& cell = At(row, column);
    cell.kind = CodesCell::Kind::Number;
    cell.number = value;
    cell.twoDecimals = twoDecimals;
  }
  void Text(int row, int column, const std::string& text, bool twoDecimals = false) {
    CodesCell& cell = At(row, column);
    cell.kind = CodesCell::Kind::Text;
    cell.text = text;
    cell.twoDecimals = twoDecimals;
  }
  CodesCell& Formula(int row, int column, const std::string& formula, bool twoDecimals = false) {
    CodesCell& cell = At(row, column);
    cell.kind = CodesCell::Kind::Formula;
    cell.text = formula;
    cell.twoDecimals = twoDecimals;
    cell.hasResult = false;
    return cell;
  }
  // The number a formula referring to the cell sees: numbers and numeric
  // results count, anything else is 0.
  double ValueOf(int row, int column) {
    const CodesCell& cell = At(row, column);
    if (cell.kind == CodesCell::Kind::Number) return cell.number;
    if (cell.kind == CodesCell::Kind::Formula && cell.hasResult && cell.textResult.empty()) {
      return cell.number;
    }
    return 0.0;
  }

 private:
  int columns_;
  std::vector<CodesCell> cells_;
};

void SetResult(CodesCell& cell, double value) {
  cell.number = value;
  cell.hasResult = true;
}

std::string A1(int column, int row) {
  return ColumnName(column) + std::to_string(row);
}

// Columns of the sheet (1-based).
constexpr int kFirstBrickColumn = 4;   // D: the first brick size
constexpr int kLShapeStudsColumn = 8;  // H: a Ministeck table's L-shape piece
constexpr int kSetsColumn = 10;        // J: Ministeck sets
constexpr int kStripsColumn = 11;      // K: Ministeck strips

// The rows of the sheet (1-based) for n active colours: the amounts table
// with its totals, then the costs table with its totals, a blank row before
// each totals block and before the costs.
struct CodesRows {
  int sizes = 1;        // the brick sizes, "2 x 4"
  int header = 2;       // "#", "Colour name" and the part IDs above the amounts
  int firstColour = 3;  // the amounts of active colour k are in row firstColour + k - 1
  int lastColour = 0;
  int totalBricks = 0;
  int studs = 0;       // studs per brick
  int setCost = 0;     // Ministeck: sets and strips times their prices
  int costHeader = 0;  // the header again, above the costs
  int firstCost = 0;   // the costs of active colour k are in row firstCost + k - 1
  int lastCost = 0;
  int totalCost = 0;
  int costPerStud = 0;  // the last row

  static CodesRows For(int n) {
    CodesRows rows;
    rows.lastColour = rows.firstColour + n - 1;
    rows.totalBricks = rows.lastColour + 2;
    rows.studs = rows.totalBricks + 1;
    rows.setCost = rows.studs + 1;
    rows.costHeader = rows.setCost + 2;
    rows.firstCost = rows.costHeader + 1;
    rows.lastCost = rows.firstCost + n - 1;
    rows.totalCost = rows.lastCost + 2;
    rows.costPerStud = rows.totalCost + 1;
    return rows;
  }
};

// What the steps that fill the sheet read.
struct CodesInputs {
  const ColourTable& table;
  const std::vector<int>& active;  // the active colours in table order
  const BlueprintInputs& in;
  const XlsxOptions& options;
  const LanguageTexts& texts;
  CodesRows rows;

  int Colours() const { return static_cast<int>(active.size()); }
  int LastBrickColumn() const { return kFirstBrickColumn + table.BrickCount - 1; }
  bool WithCode() const { return options.Label == XlsxLabel::Code; }
};

// The brick sizes above the first header, and the header rows above the
// amounts and above the costs.
void WriteHeaders(CodesSheet& sheet, const CodesInputs& codes) {
  const ColourTable& table = codes.table;
  for (int i = 0; i < table.BrickCount; ++i) {
    const BrickSize& size = table.BrickSizes[static_cast<size_t>(i)];
    sheet.Text(codes.rows.sizes, kFirstBrickColumn + i,
               std::to_string(size.width) + " x " + std::to_string(size.height));
  }
  const std::string codeHeader = Trim(codes.texts.Intf(intf::UseCode));
  for (const int row : {codes.rows.header, codes.rows.costHeader}) {
    sheet.Text(row, 1, "#");
    if (codes.WithCode()) sheet.Text(row, 2, codeHeader);
    sheet.Text(row, 3, codes.texts.Iact(iact::ColourName));
    for (int i = 0; i < table.BrickCount; ++i) {
      sheet.Text(
          row, kFirstBrickColumn + i,
          i == table.LShapeBrick ? codes.texts.Iact(iact::LShape) : table.BrickIDs[static_cast<size_t>(i)]);
    }
  }
}

// One row per active colour in each table: its number, its colour code on
// its colour, its name, then its amounts or costs where bricks are used.
void WriteColourRows(CodesSheet& sheet, const CodesInputs& codes) {
  const ColourTable& table = codes.table;
  const double unity = codes.in.Unity;
  for (int k = 1; k <= codes.Colours(); ++k) {
    const int c = codes.active[static_cast<size_t>(k - 1)];
    const int amountRow = codes.rows.firstColour + k - 1;
    const int costRow = codes.rows.firstCost + k - 1;
    for (const int row : {amountRow, costRow}) {
      sheet.Number(row, 1, k);
      CodesCell& code = sheet.At(row, 2);
      code.fill = RgbValue(table.ColourRGB[static_cast<size_t>(c)]);
      if (codes.WithCode()) sheet.Number(row, 2, table.ColourNumbers[static_cast<size_t>(c)]);
      sheet.Text(row, 3, table.ColourNames[static_cast<size_t>(c)]);
    }
    for (int i = 0; i < table.BrickCount; ++i) {
      const int used = table.BrickUsed(i, c);
      if (used <= 0) continue;
      sheet.Number(amountRow, kFirstBrickColumn + i, used);
      sheet.Number(costRow, kFirstBrickColumn + i, static_cast<double>(table.BrickCost(i, c)) * used / unity,
                   true);
    }
  }
}

// Studs per brick (the L-shape stone has none of its own).
void WriteStudsPerBrick(CodesSheet& sheet, const CodesInputs& codes) {
  const ColourTable& table = codes.table;
  for (int i = 0; i < table.BrickCount; ++i) {
    if (i == table.LShapeBrick) continue;
    const BrickSize& size = table.BrickSizes[static_cast<size_t>(i)];
    sheet.Number(codes.rows.studs, kFirstBrickColumn + i, static_cast<double>(size.width) * size.height);
  }
}

// A Ministeck table's sets and strips per colour, with their prices as
// typed and what they come to.
void WriteMinisteckSets(CodesSheet& sheet, const CodesInputs& codes) {
  const CodesRows& rows = codes.rows;
  const BlueprintInputs& in = codes.in;
  sheet.Text(rows.header, kSetsColumn, "Sets");
  sheet.Text(rows.header, kStripsColumn, "Strips");
  for (int k = 1; k <= codes.Colours(); ++k) {
    const auto c = static_cast<size_t>(codes.active[static_cast<size_t>(k - 1)]);
    const int row = rows.firstColour + k - 1;
    if (c < in.MinisteckSets.size() && in.MinisteckSets[c] > 0) {
      sheet.Number(row, kSetsColumn, in.MinisteckSets[c]);
    }
    if (c < in.MinisteckStrips.size() && in.MinisteckStrips[c] > 0) {
      sheet.Number(row, kStripsColumn, in.MinisteckStrips[c]);
    }
  }
  sheet.Text(rows.studs, kSetsColumn, in.SetPrice, true);
  sheet.Text(rows.studs, kStripsColumn, in.StripPrice, true);
  sheet.Number(rows.studs, kLShapeStudsColumn, 3);  // the studs of an L-shape piece
  for (const int column : {kSetsColumn, kStripsColumn}) {
    double total = 0.0;
    for (int row = rows.firstColour; row <= rows.lastColour; ++row) total += sheet.ValueOf(row, column);
    // The sum starts at the header row, whose text counts as nothing.
    SetResult(
        sheet.Formula(rows.totalBricks, column,
                      "=SUM(" + A1(column, rows.header) + ":" + A1(column, rows.lastColour) + ")", true),
        total);
    CodesCell& cost = sheet.Formula(rows.setCost, column,
                                    "=" + A1(column, rows.totalBricks) + "*" + A1(column, rows.studs));
    const std::optional<double> price =
        ParseDouble(Trim(column == kSetsColumn ? in.SetPrice : in.StripPrice));
    if (price) SetResult(cost, total * *price);
  }
}

struct ColumnTotals {
  double bricks = 0.0;
  double studs = 0.0;
  double cost = 0.0;
};

// The totals of one brick column: bricks, cost and cost per stud.
ColumnTotals WriteColumnTotals(CodesSheet& sheet, const CodesInputs& codes, int column) {
  const CodesRows& rows = codes.rows;
  double bricks = 0.0;
  double cost = 0.0;
  for (int k = 0; k < codes.Colours(); ++k) {
    bricks += sheet.ValueOf(rows.firstColour + k, column);
    cost += sheet.ValueOf(rows.firstCost + k, column);
  }
  SetResult(sheet.Formula(rows.totalBricks, column,
                          "=SUM(" + A1(column, rows.firstColour) + ":" + A1(column, rows.lastColour) + ")"),
            bricks);
  SetResult(sheet.Formula(rows.totalCost, column,
                          "=SUM(" + A1(column, rows.firstCost) + ":" + A1(column, rows.lastCost) + ")", true),
            cost);
  const double brickStuds = sheet.ValueOf(rows.studs, column);
  const std::string unity = std::to_string(codes.in.Unity);
  CodesCell& perStud =
      sheet.Formula(rows.costPerStud, column,
                    "=IF(" + A1(column, rows.totalBricks) + "=0,\"-\"," + A1(column, rows.totalCost) + "/(" +
                        A1(column, rows.totalBricks) + "*" + A1(column, rows.studs) + ")*" + unity + ")",
                    true);
  if (bricks == 0.0) {
    perStud.hasResult = true;
    perStud.textResult = "-";
  } else if (brickStuds != 0.0) {
    SetResult(perStud, cost / (bricks * brickStuds) * static_cast<double>(codes.in.Unity));
  }
  return {bricks, bricks * brickStuds, cost};
}

// The totals of every brick column, the grand totals in column B and their
// labels in column C.
void WriteTotals(CodesSheet& sheet, const CodesInputs& codes) {
  const CodesRows& rows = codes.rows;
  ColumnTotals all;
  for (int column = kFirstBrickColumn; column <= codes.LastBrickColumn(); ++column) {
    const ColumnTotals one = WriteColumnTotals(sheet, codes, column);
    all.bricks += one.bricks;
    all.studs += one.studs;
    all.cost += one.cost;
  }
  auto bricksOf = [&](int row) {
    return A1(kFirstBrickColumn, row) + ":" + A1(codes.LastBrickColumn(), row);
  };
  SetResult(sheet.Formula(rows.totalBricks, 2, "=SUM(" + bricksOf(rows.totalBricks) + ")"), all.bricks);
  SetResult(sheet.Formula(rows.studs, 2,
                          "=SUMPRODUCT(" + bricksOf(rows.totalBricks) + "," + bricksOf(rows.studs) + ")"),
            all.studs);
  SetResult(sheet.Formula(rows.totalCost, 2, "=SUM(" + bricksOf(rows.totalCost) + ")", true), all.cost);
  sheet.Text(rows.totalBricks, 3, codes.texts.Iact(iact::TotalBricks));
  sheet.Text(rows.studs, 3, codes.texts.Iact(iact::AmountOfStuds));
  sheet.Text(rows.totalCost, 3, codes.texts.Iact(iact::TotalCost));
  sheet.Text(rows.costPerStud, 3,
             codes.texts.Iact(iact::CostPerStud) + " (x" + std::to_string(codes.in.Unity) + ")");
}

void BuildColourCodes(CodesSheet& sheet, const CodesInputs& codes) {
  WriteHeaders(sheet, codes);
  WriteColourRows(sheet, codes);
  WriteStudsPerBrick(sheet, codes);
  if (codes.table.LibraryName == Library::Ministeck) WriteMinisteckSets(sheet, codes);
  WriteTotals(sheet, codes);
}

// Copies the laid-out sheet into the worksheet, row by row, with the column
// widths, the row height and every cell's look.
void CopyToWorksheet(lxw_worksheet* ws, CodesSheet& sheet, const CodesRows& rows, FormatCache& formats,
                     WriteCheck& check) {
  check(worksheet_set_column(ws, 3, LXW_COL_MAX - 1, 6, nullptr));  // D on: 6 characters
  check(worksheet_set_column_pixels(ws, 0, 0, 32, nullptr));
  check(worksheet_set_column_pixels(ws, 1, 1, 80, nullptr));
  CellStyle columnC;
  columnC.align = LXW_ALIGN_LEFT;
  check(worksheet_set_column_pixels(ws, 2, 2, 150, formats.Get(columnC)));

  for (int row = 1; row <= sheet.Rows(); ++row) {
    const auto r = static_cast<lxw_row_t>(row - 1);
    check(worksheet_set_row_pixels(ws, r, kCodesRowPixels, nullptr));
    const bool header = row == rows.header || row == rows.costHeader;
    for (int column = 1; column <= sheet.Columns(); ++column) {
      const CodesCell& cell = sheet.At(row, column);
      CellStyle style;
      style.align = column == 3 ? LXW_ALIGN_LEFT : LXW_ALIGN_CENTER;
      if (header) {
        style.bold = true;
        style.fontColour = kHeaderFontColour;
      }
      style.fill = cell.fill;
      style.twoDecimals = cell.twoDecimals;
      lxw_format* format = formats.Get(style);
      const auto col = static_cast<lxw_col_t>(column - 1);
      switch (cell.kind) {
        case CodesCell::Kind::Blank:
          check(worksheet_write_blank(ws, r, col, format));
          break;
        case CodesCell::Kind::Number:
          check(worksheet_write_number(ws, r, col, cell.number, format));
          break;
        case CodesCell::Kind::Text:
          check(worksheet_write_string(ws, r, col, cell.text.c_str(), format));
          break;
        case CodesCell::Kind::Formula:
          // A formula the writer rejects is left out.
          if (!cell.hasResult) {
            (void)worksheet_write_formula(ws, r, col, cell.text.c_str(), format);
          } else if (!cell.textResult.empty()) {
            (void)worksheet_write_formula_str(ws, r, col, cell.text.c_str(), format, cell.textResult.c_str());
          } else {
            (void)worksheet_write_formula_num(ws, r, col, cell.text.c_str(), format, cell.number);
          }
          break;
      }
    }
  }
}

// ---------------------------------------------------------------------------
// Sheet "Brick layout".

constexpr uint32_t kNoOwner = 0xFFFFFFFFu;

// Per cell of the layout area (W x H; stud (x, y) is in column x + 2, row
// y + 2 of the sheet) the anchor (y * W + x) of the brick painted there.
// Bricks are painted x outer, y inner; a later brick wins where two overlap.
std::vector<uint32_t> PaintOwners(const LayoutGrid& layout, const ColourTable& table, bool duploWall) {
  const int w = layout.Width();
  const int h = layout.Height();
  std::vector<uint32_t> owners(static_cast<size_t>(w) * static_cast<size_t>(h), kNoOwner);
  for (int x = 0; x < w; ++x) {
    for (int y = 0; y < h; ++y) {
      const LayoutCell& cell = layout(x, y);
      if (cell.across == 0 || cell.down == 0) continue;
      if (cell.colour < 0 || cell.colour >= table.ColourCount) continue;
      const auto anchor = static_cast<uint32_t>(y) * static_cast<uint32_t>(w) + static_cast<uint32_t>(x);
      if (cell.across < 0) {  // one cell of a Ministeck piece
        owners[anchor] = anchor;
        continue;
      }
      const int top = duploWall ? y / 2 : y;
      const auto bottom =
          static_cast<int>(duploWall ? top + 1 : std::min<int64_t>(h, int64_t{y} + std::max(0, cell.down)));
      const auto right = static_cast<int>(std::min<int64_t>(w, int64_t{x} + cell.across));
      for (int row = top; row < bottom; ++row) {
        for (int column = x; column < right; ++column) {
          owners[static_cast<size_t>(row) * static_cast<size_t>(w) + static_cast<size_t>(column)] = anchor;
        }
      }
    }
  }
  return owners;
}

// The sides of cell (x, y) that lie on the outline of the brick anchored at
// (ax, ay), where PaintOwners painted it.
unsigned OutlineSides(const LayoutCell& anchor, int ax, int ay, int x, int y, bool duploWall) {
  if (anchor.across < 0) return MinisteckBorderSides(anchor.down);
  unsigned sides = 0;
  const int64_t top = duploWall ? ay / 2 : ay;
  const int64_t bottom = duploWall ? top : int64_t{ay} + anchor.down - 1;
  if (y == top) sides |= kBorderTop;
  if (y == bottom) sides |= kBorderBottom;
  if (x == ax) sides |= kBorderLeft;
  if (x == int64_t{ax} + anchor.across - 1) sides |= kBorderRight;
  return sides;
}

Status WriteBrickLayout(lxw_worksheet* ws, const ColourTable& table, const LayoutGrid& layout,
                        const std::vector<int>& sequence, int n, const BlueprintInputs& in,
                        const XlsxOptions& options, FormatCache& formats, WriteCheck& check,
                        Progress& progress, const LanguageTexts& texts) {
  const int w = layout.Width();
  const int h = layout.Height();
  const bool duploWall = in.Sideways && in.EvenBrickSet && in.IsDuplo;
  const int rowPixels = LayoutRowPixels(in.CellAspect, duploWall);

  CellStyle base;
  base.face = Face::Arial;
  base.size = n > 99 ? 6 : 7;
  base.middle = true;
  lxw_format* axis = formats.Get(base);
  CellStyle brick = base;
  brick.align = options.Label == XlsxLabel::Name ? LXW_ALIGN_LEFT : LXW_ALIGN_CENTER;
  brick.borderColour = options.LineColour & 0xFFFFFFu;

  check(worksheet_set_column_pixels(ws, 0, static_cast<lxw_col_t>(w + 1), kLayoutColumnPixels, nullptr));
  if (!check.ok()) return Error{"The mosaic is too wide for a spreadsheet: " + check.message()};

  // Row 1: the stud numbers across.
  check(worksheet_set_row_pixels(ws, 0, rowPixels, axis));
  for (int x = 0; x < w; ++x) {
    check(worksheet_write_number(ws, 0, static_cast<lxw_col_t>(x + 1), x + 1, axis));
  }

  const std::vector<uint32_t> owners = PaintOwners(layout, table, duploWall);
  int shown = -1;
  for (int y = 0; y < h; ++y) {
    if (progress.Cancelled()) return Error{"Cancelled"};
    const auto row = static_cast<lxw_row_t>(y + 1);
    check(worksheet_set_row_pixels(ws, row, rowPixels, axis));
    check(worksheet_write_number(ws, row, 0, y + 1, axis));
    for (int x = 0; x < w; ++x) {
      const uint32_t owner = owners[static_cast<size_t>(y) * static_cast<size_t>(w) + static_cast<size_t>(x)];
      if (owner == kNoOwner) continue;
      const int ax = static_cast<int>(owner % static_cast<uint32_t>(w));
      const int ay = static_cast<int>(owner / static_cast<uint32_t>(w));
      const LayoutCell& anchor = layout(ax, ay);
      const auto c = static_cast<size_t>(anchor.colour);
      CellStyle style = brick;
      style.fill = RgbValue(table.ColourRGB[c]);
      style.fontColour = LayoutFontColour(table.ColourRGB[c]);
      style.borders = OutlineSides(anchor, ax, ay, x, y, duploWall);
      lxw_format* format = formats.Get(style);
      const auto col = static_cast<lxw_col_t>(x + 1);
      switch (options.Label) {
        case XlsxLabel::Sequence:
          check(worksheet_write_number(ws, row, col, sequence[c], format));
          break;
        case XlsxLabel::Code:
          check(worksheet_write_number(ws, row, col, table.ColourNumbers[c], format));
          break;
        case XlsxLabel::Name:
          check(worksheet_write_string(ws, row, col, table.ColourNames[c].c_str(), format));
          break;
      }
    }
    if (!check.ok()) return Error{"Cannot write the brick layout: " + check.message()};
    const int percent = 10 + Round(90.0 * (y + 1) / h);
    if (percent != shown) {
      ShowProgress(progress, texts, percent);
      shown = percent;
    }
  }
  // The row below the mosaic keeps the layout's row height.
  check(worksheet_set_row_pixels(ws, static_cast<lxw_row_t>(h + 1), rowPixels, axis));
  if (h == 0) ShowProgress(progress, texts, 100);
  return {};
}

}  // namespace

std::string ColumnName(int k) {
  std::string name;
  while (k > 0) {
    const int digit = (k - 1) % 26;
    name.insert(name.begin(), static_cast<char>('A' + digit));
    k = (k - 1) / 26;
  }
  return name;
}

unsigned MinisteckBorderSides(int code) {
  switch (code) {
    case 1:
      return kBorderBottom | kBorderLeft;
    case 2:
      return kBorderLeft | kBorderTop;
    case 3:
      return kBorderRight | kBorderTop;
    case 4:
      return kBorderBottom | kBorderRight;
    case 5:
      return kBorderLeft | kBorderRight | kBorderTop;
    case 6:
      return kBorderBottom | kBorderLeft | kBorderRight;
    case 7:
      return kBorderBottom | kBorderLeft | kBorderTop;
    case 8:
      return kBorderBottom | kBorderRight | kBorderTop;
    default:
      return 0;
  }
}

uint32_t LayoutFontColour(const Rgb& colour) {
  const int high = std::max({colour.red, colour.green, colour.blue});
  const int low = std::min({colour.red, colour.green, colour.blue});
  // (high + low) / 2 > 79, in whole numbers.
  return high + low > 158 ? kBlack : kWhite;
}

int LayoutRowPixels(float cellAspect, bool duploWall) {
  if (duploWall || !(cellAspect > 0.0f)) return 18;
  const double a = cellAspect;
  return Round(std::max(a, 1.0 / a) * 18.0);
}

std::string XlsxFileName(const std::string& chosen) {
  return std::filesystem::path(chosen).replace_extension(".xlsx").string();
}

Status WriteXlsxBlueprint(const std::string& file, const BlueprintInputs& in, const XlsxOptions& options,
                          Progress& progress) {
  if (in.table == nullptr || in.layout == nullptr) return Error{"There is no mosaic to write"};
  const ColourTable& table = *in.table;
  const LayoutGrid& layout = *in.layout;
  const LanguageTexts& texts = in.texts != nullptr ? *in.texts : LanguageTexts::BuiltinEnglish();

  // The active colours in table order; sequence[c] is colour c's position
  // among them (1-based), 0 for a colour that is not active.
  std::vector<int> active;
  std::vector<int> sequence(static_cast<size_t>(std::max(0, table.ColourCount)), 0);
  for (int c = 0; c < table.ColourCount; ++c) {
    if (table.Active[static_cast<size_t>(c)] == 0) continue;
    active.push_back(c);
    sequence[static_cast<size_t>(c)] = static_cast<int>(active.size());
  }
  const int n = static_cast<int>(active.size());

  // libxlsxwriter writes to a file name: the temporary file of an
  // AtomicFile, which removes it on every way out but the last.
  Result<AtomicFile> target = AtomicFile::Create(file);
  if (!target) return Error{target.error()};
  const ClassicNumbers classicNumbers;
  lxw_workbook_options workbookOptions{};
  workbookOptions.constant_memory = LXW_TRUE;
  workbookOptions.use_zip64 = LXW_TRUE;
  lxw_workbook* workbook = workbook_new_opt(target->TemporaryPath().c_str(), &workbookOptions);
  if (workbook == nullptr) return Error{"Cannot create the workbook " + file};
  auto abandon = [&](const std::string& why) -> Status {
    // Closing (not just freeing) releases the row files of constant-memory
    // mode; what it writes goes to the temporary file.
    (void)workbook_close(workbook);
    return Error{why};
  };

  FormatCache formats(workbook);
  WriteCheck check;
  lxw_worksheet* codes = AddSheet(workbook, texts.Iact(iact::ColourCodes));
  lxw_worksheet* bricks = AddSheet(workbook, texts.Iact(iact::BrickLayout));
  if (codes == nullptr || bricks == nullptr) return abandon("Cannot add the sheets to " + file);

  ShowProgress(progress, texts, 10);
  const CodesInputs codesInputs{table, active, in, options, texts, CodesRows::For(n)};
  const int columns =
      std::max(table.BrickCount + 9, table.LibraryName == Library::Ministeck ? kStripsColumn : 0);
  CodesSheet sheet(codesInputs.rows.costPerStud, columns);
  BuildColourCodes(sheet, codesInputs);
  CopyToWorksheet(codes, sheet, codesInputs.rows, formats, check);
  if (!check.ok()) return abandon("Cannot write the colour codes: " + check.message());
  if (progress.Cancelled()) return abandon("Cancelled");

  const Status written =
      WriteBrickLayout(bricks, table, layout, sequence, n, in, options, formats, check, progress, texts);
  if (!written) return abandon(written.error());

  errno = 0;
  const lxw_error closed = workbook_close(workbook);
  if (closed != LXW_NO_ERROR) {
    // libxlsxwriter's own text; the system's reason where it has one.
    const std::string reason = errno != 0 ? std::string(" (") + std::strerror(errno) + ")" : "";
    return Error{"Cannot write " + file + ": " + lxw_strerror(closed) + reason};
  }
  return target->Commit();
}

XlsxOutcome SaveXlsxBlueprint(const std::string& chosenFile, const BlueprintInputs& in,
                              const XlsxOptions& options, Prompter& prompter, Progress& progress,
                              Logbook& log) {
  const LanguageTexts& texts = in.texts != nullptr ? *in.texts : LanguageTexts::BuiltinEnglish();
  XlsxOutcome outcome;
  outcome.file = XlsxFileName(chosenFile);
  if (FileInUse(outcome.file)) {
    prompter.Warn(texts.Iact(iact::TargetInUse));
    if (FileInUse(outcome.file)) {
      outcome.result = XlsxSaveResult::FileInUse;
      return outcome;
    }
  }
  const Status written = WriteXlsxBlueprint(outcome.file, in, options, progress);
  if (written) {
    outcome.result = XlsxSaveResult::Saved;
    outcome.openSpreadsheetEnabled = true;
    prompter.Inform(texts.Iact(iact::SpreadsheetSaved));
    progress.SetLabel(texts.Iact(iact::SpreadsheetCreated));
  } else if (progress.Cancelled()) {
    outcome.result = XlsxSaveResult::Cancelled;
    outcome.error = written.error();
  } else {
    outcome.result = XlsxSaveResult::Failed;
    outcome.error = written.error();
    log.LogMessage(std::string(errors::kXlsxBlueprint) + ": " + outcome.error);
    outcome.loggedCode = errors::kXlsxBlueprint;
  }
  return outcome;
}

}  // namespace tessellora
