#pragma once
#include <QString>
#include <optional>

namespace db {
class Connection;
}
namespace grid {
class GridModel;
}
struct InfoGridSources;

// Quantity files (.BS bill quantities, .YS norm quantities) that take-off programs write: a grid
// file whose row 0 is the head describing the unit work; the quantity rows below it are the
// editor's to import. A file whose path holds the capital letters "TC" is an Excel workbook
// holding the same grid below one caption row and right of one caption column.
namespace QuantityFile {

// The head cells read here.
struct Head {
    QString unitDisplay;      // column 0: "1" norm units
    QString unitName;         // column 1
    QString normSystem;       // column 2: matched against DEIndex.SLDEID
    QString projectName;      // column 5
    QString measureFlag;      // column 6: 1 also holds measure items (bill mode)
    QString singleWorksName;  // column 7
    QString buildingArea;     // column 8
    QString specialtyFlag;    // the last column: a number above 1 means decoration works
};
Head ReadHead(const grid::GridModel& file);

// Norm mode (1) when the path ends in "YS" whatever the case, bill mode (2) otherwise.
qint32 PricingModeOfPath(const QString& path);
// True when the path holds the capital letters "TC" (exact case).
bool IsWorkbookPath(const QString& path);
// The file is a quantity file in workbook form: its path holds "TC" and it is not a grid file
// already. Those two letters may stand in any folder above it (a user's or a scratch folder's
// name): a grid file there is read as what it is.
bool IsWorkbookFile(const QString& path);
// The workbook's sheet without its caption row and column: cell (r - 1, c - 1) takes (r, c).
void DropCaptionRowAndColumn(grid::GridModel& sheet);

// The DEIndex record of a norm system.
struct NormSystemRecord {
    QString printName;
    QString pid;
    QString name;
    QString code;
    QString xh;
    QString dbName;
};
std::optional<NormSystemRecord> FindBySLDEID(db::Connection& mainConn, long sldeid);
std::optional<NormSystemRecord> FindBySystemCode(db::Connection& mainConn, long systemCode);

// Writes the head's names, area, unit display, specialty and norm system into an information
// grid and refreshes the rows that depend on them.
void FillInfoFromHead(grid::GridModel& info, const Head& head, const NormSystemRecord& system,
                      const InfoGridSources& sources);

// The hand-over text for the editor: "1#" + path for a bill-mode unit work whose head's
// measure flag is 1, else "0#" + path.
QString InProInfoText(qint32 pricingMode, const Head& head, const QString& path);

inline const QString kCannotExport = QStringLiteral("无法输出到墨凡套价！");

}  // namespace QuantityFile
