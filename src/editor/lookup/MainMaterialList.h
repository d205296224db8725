#pragma once
#include <QString>
#include <QVariantMap>
#include <vector>

namespace db {
class Connection;
}
namespace grid {
class GridModel;
}

// The main-material list shared by the guide (frmZCGuide), the lookup dialog (frmEdit_ZCFind)
// and the dialog of a norm's main materials (frmEdit_DEZC): its rows, locating by code, the word
// filter and the writing back of edited names and prices into the norm system's database.
namespace lookup {

// The rows a window was handed as one list property (each row a map of field to value).
std::vector<QVariantMap> rowsOf(const QVariant& value);

namespace ZCColumns {
inline constexpr int Code = 1;
inline constexpr int Name = 2;
inline constexpr int Unit = 3;
inline constexpr int BasePrice = 4;
inline constexpr int Id = 5;
inline constexpr int Kind = 6;
inline constexpr int Price = 7;
inline constexpr int Count = 10;
}  // namespace ZCColumns

enum class ZCListKind { Guide, Dialog };

// Where an edited price goes: the row of CoreCode in a price table of main materials.
struct PriceTarget {
    QString suffix;    // of D_ZCDJ<suffix>: "Z" (D_ZCDJZ) for the guide, the price-set code for the dialogs
    QString coreCode;  // "Z8" for the guide, the unit work's region for the dialogs
};

inline const QString kGuideGeneration = QStringLiteral("Z8");
inline const QString kGuideStartCode = QStringLiteral("300");
inline const QString kLinksStartCode = QStringLiteral("301");

// The category words of the find bar, the last one "全部" (every row).
const QStringList& MainMaterialWords();

// The guide's rows: the main materials with a price of generation Z8, by code; fields SysCode,
// Name, Unit, Price, ID, Kind, CorePrice. Throws on a failed query.
std::vector<QVariantMap> GuideRows(db::Connection& conn);
// The guide's price caption: the name of the generation it shows (from the regions of
// BillMain.mdb) followed by "价"; "Z8价" when no region names it.
QString GuidePriceCaption(db::Connection* mainConn);

// The list from rows (fields as GuideRows'), laid out for the guide or the dialogs, the price
// column captioned `priceCaption`.
void FillMainMaterialList(grid::GridModel& list, const std::vector<QVariantMap>& rows, ZCListKind kind,
                          const QString& priceCaption);
// ShowFindCJ: kind 1 makes the first row whose code is the whole text current (returned; -1 and
// nothing moves when none); another kind shows every row, then, unless the text is "全部", hides
// the rows whose name lacks the text (case ignored); returns -1.
int ShowFindCJ(grid::GridModel& list, int kind, const QString& text, int codeCol = ZCColumns::Code,
               int nameCol = ZCColumns::Name);

// What writing an edited cell back did.
enum class WriteBack { NotWritable, NoRecord, Unchanged, Written, Failed };
struct WriteBackResult {
    WriteBack outcome = WriteBack::NotWritable;
    QString error;  // the database's message when Failed
};
// Writes the text of an edited name (column 2) or price (column 7) of a row to the database when
// it differs from the stored value; a failed write leaves the stored value in the cell. After a
// written or unchanged price the cell shows the price as the list shows prices.
WriteBackResult WriteBackEdit(db::Connection& conn, const PriceTarget& target, grid::GridModel& list, int row, int col,
                              ZCListKind kind);

// The quantity a main material put into a sheet row takes: the leading number of the row's
// quantity expression (0 when none).
double SheetRowQuantity(const grid::GridModel& sheet, int row);

}  // namespace lookup
