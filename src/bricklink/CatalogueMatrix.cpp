// The catalogue matrix of the BrickLink colour table window, the table it
// builds and the price refresh of an older BrickLink table.

#include "bricklink/CatalogueMatrix.h"

#include <algorithm>
#include <optional>
#include <unordered_map>
#include <unordered_set>

#include "core/ErrorCodes.h"
#include "core/Files.h"
#include "core/Numbers.h"
#include "core/Text.h"
#include "lang/TextKeys.h"

namespace tessellora {

namespace {

// A price as the user types it: "0.12" or with a decimal comma, "0,12".
std::optional<double> PriceValue(std::string_view text) {
  std::string number(text);
  if (number.find('.') == std::string::npos) std::replace(number.begin(), number.end(), ',', '.');
  return ParseDouble(number);
}

bool IsWholeNumber(std::string_view text) {
  return ParseInt32(text).has_value();
}

// A price the auto-fill takes: there is one, and it is not "0".
bool HasPrice(const std::string& text) {
  return !text.empty() && text != "0";
}

// The index of the first entry of each key; later duplicates are never found.
template <typename Items, typename KeyOf>
auto FirstIndexOf(const Items& items, KeyOf keyOf) {
  std::unordered_map<decltype(keyOf(items.front())), int> index;
  for (size_t i = 0; i < items.size(); ++i) index.try_emplace(keyOf(items[i]), static_cast<int>(i));
  return index;
}

const std::string& CellOf(const std::vector<std::vector<std::string>>& cells, int colour, int part) {
  static const std::string none;
  if (colour < 0 || static_cast<size_t>(colour) >= cells.size()) return none;
  const auto& row = cells[static_cast<size_t>(colour)];
  return part >= 0 && static_cast<size_t>(part) < row.size() ? row[static_cast<size_t>(part)] : none;
}

// The quantity and the price of the chosen kind in a price row; k 0..3 are
// used prices, 4..7 new ones, each Min, Avg, QtyAvg, Max.
std::pair<std::string, std::string> QuantityAndPrice(const PriceRow& row, int priceKind) {
  const int column = priceKind % 4;
  const std::string* prices[] = {&row.Min, &row.Avg, &row.QtyAvg, &row.Max};
  return {row.Qty, *prices[column]};
}

void MarkUnavailable(CatalogueMatrix& matrix) {
  for (int c = 0; c < matrix.Colours(); ++c) {
    const auto& row = matrix.Amount[static_cast<size_t>(c)];
    const bool any = std::any_of(row.begin(), row.end(), [](const std::string& q) { return !q.empty(); });
    matrix.ColourMarks[static_cast<size_t>(c)] = any ? SelectionMark::None : SelectionMark::NotAvailable;
  }
  for (int p = 0; p < matrix.Parts(); ++p) {
    bool any = false;
    for (int c = 0; c < matrix.Colours() && !any; ++c) any = !CellOf(matrix.Amount, c, p).empty();
    matrix.PartMarks[static_cast<size_t>(p)] = any ? SelectionMark::None : SelectionMark::NotAvailable;
  }
}

void SelectFirst(CatalogueMatrix& matrix) {
  if (!matrix.PartMarks.empty()) matrix.PartMarks.front() = SelectionMark::Selected;
  if (!matrix.ColourMarks.empty()) matrix.ColourMarks.front() = SelectionMark::Selected;
}

void Toggle(std::vector<SelectionMark>& marks, int index) {
  if (index < 0 || static_cast<size_t>(index) >= marks.size()) return;
  SelectionMark& mark = marks[static_cast<size_t>(index)];
  mark = mark == SelectionMark::None ? SelectionMark::Selected : SelectionMark::None;
}

bool IsSelected(const std::vector<SelectionMark>& marks, int index) {
  return index >= 0 && static_cast<size_t>(index) < marks.size() &&
         marks[static_cast<size_t>(index)] == SelectionMark::Selected;
}

// The parts and colours of the selection that go into a table: selected,
// and with a price in some selected cell.
struct CountingSelection {
  std::vector<int> parts;    // matrix columns, in order
  std::vector<int> colours;  // matrix rows, in order
};

CountingSelection CountingPartsAndColours(const CatalogueMatrix& matrix) {
  CountingSelection selection;
  auto priced = [&matrix](int c, int p) {
    return IsSelected(matrix.ColourMarks, c) && IsSelected(matrix.PartMarks, p) && !CellOf(matrix.Cost, c, p).empty();
  };
  for (int p = 0; p < matrix.Parts(); ++p) {
    for (int c = 0; c < matrix.Colours(); ++c) {
      if (!priced(c, p)) continue;
      selection.parts.push_back(p);
      break;
    }
  }
  for (int c = 0; c < matrix.Colours(); ++c) {
    for (int p = 0; p < matrix.Parts(); ++p) {
      if (!priced(c, p)) continue;
      selection.colours.push_back(c);
      break;
    }
  }
  return selection;
}

}  // namespace

CatalogueMatrix CreateOverview(const Catalogue& catalogue, int priceKind) {
  CatalogueMatrix matrix;
  FillPrices(matrix, catalogue, priceKind);
  MarkUnavailable(matrix);
  SelectFirst(matrix);
  return matrix;
}

void FillPrices(CatalogueMatrix& matrix, const Catalogue& catalogue, int priceKind) {
  const size_t parts = catalogue.Parts.size();
  const size_t colours = catalogue.Colours.size();
  matrix.PriceKind = std::clamp(priceKind, 0, kPriceKinds - 1);
  matrix.Cost.assign(colours, std::vector<std::string>(parts));
  matrix.Amount.assign(colours, std::vector<std::string>(parts));
  matrix.PartMarks.resize(parts, SelectionMark::None);
  matrix.ColourMarks.resize(colours, SelectionMark::None);

  const auto partIndex = FirstIndexOf(catalogue.Parts, [](const CataloguePart& p) { return p.Number; });
  const auto colourIndex = FirstIndexOf(catalogue.Colours, [](const CatalogueColour& c) { return c.Number; });
  const std::vector<PriceRow>& prices = matrix.PriceKind >= 4 ? catalogue.NewPrices : catalogue.UsedPrices;
  for (size_t e = 0; e < catalogue.Bricks.size(); ++e) {
    const CatalogueBrick& brick = catalogue.Bricks[e];
    const auto part = partIndex.find(brick.PartID);
    const auto colour = colourIndex.find(brick.ColorID);
    // A combination whose part or colour the catalogue lacks has no cell.
    if (part == partIndex.end() || colour == colourIndex.end()) continue;
    // Prices belong to combinations by position: entry e has price row e.
    std::pair<std::string, std::string> cell;
    if (e < prices.size()) cell = QuantityAndPrice(prices[e], matrix.PriceKind);
    const auto row = static_cast<size_t>(colour->second);
    const auto column = static_cast<size_t>(part->second);
    matrix.Amount[row][column] = std::move(cell.first);
    matrix.Cost[row][column] = std::move(cell.second);
  }
}

void TogglePartMark(CatalogueMatrix& matrix, int part) {
  Toggle(matrix.PartMarks, part);
}

void ToggleColourMark(CatalogueMatrix& matrix, int colour) {
  Toggle(matrix.ColourMarks, colour);
}

void AutoFillColours(CatalogueMatrix& matrix) {
  std::fill(matrix.ColourMarks.begin(), matrix.ColourMarks.end(), SelectionMark::None);
  for (int c = 0; c < matrix.Colours(); ++c) {
    for (int p = 0; p < matrix.Parts(); ++p) {
      if (!IsSelected(matrix.PartMarks, p) || !HasPrice(CellOf(matrix.Cost, c, p))) continue;
      matrix.ColourMarks[static_cast<size_t>(c)] = SelectionMark::Selected;
      break;
    }
  }
}

void AutoFillBricks(CatalogueMatrix& matrix) {
  std::fill(matrix.PartMarks.begin(), matrix.PartMarks.end(), SelectionMark::None);
  for (int p = 0; p < matrix.Parts(); ++p) {
    for (int c = 0; c < matrix.Colours(); ++c) {
      if (!IsSelected(matrix.ColourMarks, c) || !HasPrice(CellOf(matrix.Cost, c, p))) continue;
      matrix.PartMarks[static_cast<size_t>(p)] = SelectionMark::Selected;
      break;
    }
  }
}

void ResetMarks(CatalogueMatrix& matrix) {
  std::fill(matrix.PartMarks.begin(), matrix.PartMarks.end(), SelectionMark::None);
  std::fill(matrix.ColourMarks.begin(), matrix.ColourMarks.end(), SelectionMark::None);
  SelectFirst(matrix);
}

void SyncWithTable(CatalogueMatrix& matrix, const Catalogue& catalogue, const ColourTable& table) {
  const auto shapes = static_cast<size_t>(std::clamp(table.BrickCount, 0, static_cast<int>(table.BrickIDs.size())));
  const auto colours =
      static_cast<size_t>(std::clamp(table.ColourCount, 0, static_cast<int>(table.ColourNames.size())));
  const std::unordered_set<std::string> ids(table.BrickIDs.begin(), table.BrickIDs.begin() + static_cast<long>(shapes));
  const std::unordered_set<std::string> names(table.ColourNames.begin(),
                                              table.ColourNames.begin() + static_cast<long>(colours));
  auto sync = [](SelectionMark& mark, bool inTable) {
    if (inTable) {
      mark = SelectionMark::Selected;
    } else if (mark == SelectionMark::Selected) {
      mark = SelectionMark::None;
    }
  };
  for (int p = 0; p < matrix.Parts(); ++p) {
    const bool inTable = static_cast<size_t>(p) < catalogue.Parts.size() &&
                         ids.contains(catalogue.Parts[static_cast<size_t>(p)].Number);
    sync(matrix.PartMarks[static_cast<size_t>(p)], inTable);
  }
  for (int c = 0; c < matrix.Colours(); ++c) {
    const bool inTable = static_cast<size_t>(c) < catalogue.Colours.size() &&
                         names.contains(catalogue.Colours[static_cast<size_t>(c)].Name);
    sync(matrix.ColourMarks[static_cast<size_t>(c)], inTable);
  }
}

MatrixStatistics Statistics(const CatalogueMatrix& matrix) {
  MatrixStatistics statistics;
  for (int p = 0; p < matrix.Parts(); ++p) statistics.Parts += IsSelected(matrix.PartMarks, p) ? 1 : 0;
  for (int c = 0; c < matrix.Colours(); ++c) {
    if (!IsSelected(matrix.ColourMarks, c)) continue;
    ++statistics.Colours;
    for (int p = 0; p < matrix.Parts(); ++p)
      if (IsSelected(matrix.PartMarks, p) && IsWholeNumber(CellOf(matrix.Amount, c, p))) ++statistics.Combinations;
  }
  return statistics;
}

std::string StatisticsText(const MatrixStatistics& statistics, const LanguageTexts& texts) {
  return texts.Intf(intf::PartColourCombinations) + ": " + std::to_string(statistics.Combinations) + "  (" +
         std::to_string(statistics.Parts) + " " + texts.Intf(intf::BricksIn) + " " +
         std::to_string(statistics.Colours) + " " + texts.Iact(iact::ColoursInStatistics) + ")";
}

Result<ColourTable> CreateNewTable(const Catalogue& catalogue, const CatalogueMatrix& matrix, int unity,
                                   const std::string& catalogueVersion) {
  const CountingSelection selection = CountingPartsAndColours(matrix);
  if (selection.parts.empty() || selection.colours.empty())
    return Error{"no selected part has a price in a selected colour"};

  ColourTable table;
  table.Allocate(static_cast<int>(selection.colours.size()), static_cast<int>(selection.parts.size()));
  table.Unity = unity;
  table.LibraryName = Library::Lego;
  table.BricklinkTable = true;
  table.TableCatalogue = catalogueVersion;
  table.ColourNames[selection.colours.size()] = kCorrectedBricksName;

  for (int b = 0; b < table.BrickCount; ++b) {
    const int column = selection.parts[static_cast<size_t>(b)];
    if (static_cast<size_t>(column) >= catalogue.Parts.size()) continue;
    const int part = FindCataloguePart(catalogue, catalogue.Parts[static_cast<size_t>(column)].Number);
    if (part < 0) continue;
    const CataloguePart& catalogued = catalogue.Parts[static_cast<size_t>(part)];
    for (int c = 0; c < table.ColourCount; ++c) {
      const int row = selection.colours[static_cast<size_t>(c)];
      if (static_cast<size_t>(row) >= catalogue.Colours.size()) continue;
      if (!IsWholeNumber(CellOf(matrix.Amount, row, column))) continue;
      const std::optional<double> price = PriceValue(CellOf(matrix.Cost, row, column));
      if (!price) continue;

      const CatalogueColour& colour = catalogue.Colours[static_cast<size_t>(row)];
      const auto i = static_cast<size_t>(c);
      table.ColourKept[i] = 1;
      table.ColourRGB[i] = Rgb{colour.Red, colour.Green, colour.Blue};
      table.ColourValues[i] = DisplayValue(table.ColourRGB[i]);
      table.ColourNames[i] = colour.Name;
      table.ColourNumbers[i] = colour.Number;
      table.BrickIDs[static_cast<size_t>(b)] = catalogued.Number;
      table.BrickSizes[static_cast<size_t>(b)] = {catalogued.Width, catalogued.Lengte};
      table.SetPictureFile(c, catalogued.Width, catalogued.Lengte, "No file");
      if (*price > 0) {
        table.BrickCost(b, c) = Round(unity * *price);
        table.BrickAmount(b, c) = 0;
        table.BrickAvailable(b, c) = 1;
        // Only a shape with some colour is written: a stone without colours
        // would make the file unreadable.
        table.BrickKept[static_cast<size_t>(b)] = 1;
      }
    }
  }
  BuildEditTexts(table);
  BuildShapeIndex(table);
  return table;
}

Status SaveNewBricklinkSet(const std::string& file, const ColourTable& table, const DatasetWriteContext& context,
                           Logbook& log) {
  ColourTable marked;
  const ColourTable* written = &table;
  if (!table.BricklinkTable) {
    marked = table;
    marked.BricklinkTable = true;
    written = &marked;
  }
  Status status = WriteFileAtomically(file, BrickTableText(*written, context, false));
  if (!status) log.LogMessage(errors::kSaveBricklinkSet);
  return status;
}

int RefreshBricklinkPrices(ColourTable& table, const Catalogue& catalogue) {
  const int shapes = std::min({table.BrickCount, static_cast<int>(table.BrickIDs.size()), table.BrickCost.Shapes()});
  const int colours =
      std::min({table.ColourCount, static_cast<int>(table.ColourNumbers.size()), table.BrickCost.Colours()});
  std::vector<std::string> numbers;
  numbers.reserve(static_cast<size_t>(colours));
  for (int c = 0; c < colours; ++c) numbers.push_back(std::to_string(table.ColourNumbers[static_cast<size_t>(c)]));

  int set = 0;
  for (const PriceRow& row : catalogue.UsedPrices) {
    // The last shape and colour that match the row count.
    int shape = -1;
    int colour = -1;
    for (int b = 0; b < shapes; ++b) {
      if (table.BrickIDs[static_cast<size_t>(b)] != row.PartID) continue;
      for (int c = 0; c < colours; ++c) {
        if (numbers[static_cast<size_t>(c)] != row.ColorID) continue;
        shape = b;
        colour = c;
      }
    }
    if (shape < 0) continue;
    const std::optional<double> average = PriceValue(row.Avg);
    if (!average) continue;
    table.BrickCost(shape, colour) = Round(table.Unity * *average);
    ++set;
  }
  BuildEditTexts(table);
  return set;
}

}  // namespace tessellora
