#pragma once
// The BrickLink wanted list of a finished mosaic: the export grid (one row
// per part and colour used, shape-major, with the catalogue's used-price
// figures), the XML in BrickLink's upload format, and two CSV forms of the
// same list.

#include <array>
#include <string>
#include <vector>

#include "bricklink/Catalogue.h"
#include "core/Logbook.h"
#include "core/Result.h"
#include "tables/ColourTable.h"

namespace tessellora {

// The columns of the export grid.
enum WantedColumn {
  kWantedNo,
  kWantedPartID,
  kWantedColorID,
  kWantedAmount,
  kWantedLots,
  kWantedQty,
  kWantedMin,
  kWantedAvg,
  kWantedAvgQty,
  kWantedMax,
  kWantedMaxPrice,
  kWantedMinQty,
  kWantedCondition,
  kWantedRemarks,
  kWantedNotify,
  kWantedColumns
};
inline constexpr const char* kWantedHeader =
    "No.   PartID   ColorID  Amount   Lots      Qty       Min      Avg    AvgQty       Max     MxPrice  MinQty  "
    "Cond'n  Remarks                        Notify";

using WantedRow = std::array<std::string, kWantedColumns>;

// The grid of every shape and colour with BrickUsed > 0, shapes in table
// order and colours inside; empty when no mosaic was made.
std::vector<WantedRow> FillSingleExportGrid(const ColourTable& table, const Catalogue& catalogue);

// The document: INVENTORY with one ITEM per row (ITEMTYPE "P", ITEMID,
// COLOR, MAXPRICE, MINQTY, CONDITION, REMARKS, NOTIFY), every element
// written, markup characters escaped, indented.
std::string WantedListXml(const std::vector<WantedRow>& rows);
// Writes it atomically; a failure logs "Error E012" and says why.
Status ExportWantedListXML(const std::string& file, const std::vector<WantedRow>& rows, Logbook& log);

// A Pick a Brick style list: "ElementID,PartID,ColorID,Quantity" (the
// element ID empty: the catalogue has none), and a plain parts list
// "PartID,ColorID,Colour,Quantity"; fields quoted where they need it.
std::string PickABrickCsv(const std::vector<WantedRow>& rows);
std::string PartsListCsv(const std::vector<WantedRow>& rows, const Catalogue& catalogue);
Status WriteCsvFile(const std::string& file, const std::string& text);

}  // namespace tessellora
