#pragma once
#include <QList>
#include <QString>
#include <QStringList>

#include "libraries/data/BillLibrary.h"

namespace db {
class Connection;
}
namespace grid {
class GridModel;
}

// The item characteristics (项目特征) of a bill row without a window: the text kept in column 48
// of the row (BillTZText), the characteristics grid that edits it, the value lists the library
// offers, the write-back into the row's name and column 48, and the learning of typed
// descriptions. The item characteristics dialog and the item pane each carry a grid and run
// these on it.
namespace billlib {

// ---- BillTZText ----------------------------------------------------------------------------

// One entry of a BillTZText: the ":"-pieces of the text between two "$". Piece 0 is the
// characteristic, piece 1 the description; further pieces are kept as read.
using TZEntry = QStringList;

// Split at every "$", then every piece at every ":". The piece after the last "$" is an entry too,
// so a text this program wrote gives its entries followed by one empty entry; an empty text none.
QList<TZEntry> ReadBillTZText(const QString& text);

// A characteristic or description made safe to store: ":" becomes "：" and "$" becomes "＄", so a
// typed separator never splits or shifts the list when it is read again.
QString MendTZPiece(const QString& piece);

// The entries joined as characteristic ":" description "$" each, both mended first.
QString WriteBillTZText(const QList<QPair<QString, QString>>& entries);

// ---- the characteristics grid --------------------------------------------------------------

namespace tzcol {
inline constexpr int kNumber = 0;
inline constexpr int kMark = 1;
inline constexpr int kId = 2;
inline constexpr int kCharacteristic = 3;
inline constexpr int kDescription = 4;
inline constexpr int kSpare1 = 5;
inline constexpr int kSpare2 = 6;
inline constexpr int kCount = 7;
}  // namespace tzcol

// The grid laid out with its header row only.
void InitTZGrid(grid::GridModel& grid);
// Back to the header row.
void ClearTZGrid(grid::GridModel& grid);
// Column 0 of data row i becomes i.
void RenumberTZGrid(grid::GridModel& grid);
// Fills the grid from a BillTZText. Returns false when an entry had more pieces than columns
// 3 to 6 take: the pieces that fit are shown, the rest of that entry is left out.
bool FillTZGridFromText(grid::GridModel& grid, const QString& text);

// What LoadTZ needs of the editor's bill row.
struct TZBillRow {
    QString code;      // column 3
    QString recordId;  // column 47: Bill.ID (or Bill_2.ID) of the library item
    QString tzText;    // column 48
};

// How a window finds the row's library item when the row has no text yet.
enum class TZLookup { ByCode, ByRecordId };

enum class TZLoadResult {
    FromText,     // the row's own text
    FromLibrary,  // the library item's characteristics
    NoItem,       // no library item: one empty data row
    Failed,       // the library could not be read: the rows filled so far stay
};

// The message when the library could not be read.
inline const QString kTZLoadFailedMessage = QStringLiteral("项目特征装载失败！");

// Fills the grid for the row: from its text when it has one, else from the characteristic list
// of its library item in the edition's tables (by the code's first nine characters or by the
// record ID). Shows kTZLoadFailedMessage when the library cannot be read. Writes nothing.
TZLoadResult LoadTZ(grid::GridModel& grid, db::Connection& library, const BillTables& tables, const TZBillRow& row,
                    TZLookup lookup);

// The drop-down list of the descriptions the edition's library offers for a characteristic:
// "|" then every value followed by "|"; empty when there are none. Failures give the list as far
// as it was read.
QString TZValueList(db::Connection& library, const BillTables& tables, const QString& characteristic);
// Sets that list on column 4 for the characteristic of the data row.
void FillTZValueList(grid::GridModel& grid, int row, db::Connection& library, const BillTables& tables);

// ---- writing back --------------------------------------------------------------------------

// The two layouts of the name cell: descriptions only (PutKind1) or numbered lines of
// characteristics with their descriptions (PutKind2).
enum class TZPutKind { DescriptionsOnly = 1, WithCharacteristics = 2 };

struct TZWriteBack {
    bool write = false;  // false: no row has a description, the editor row is left as it is
    QString name;        // the new name cell
    QString tzText;      // the new column 48
};

// The name cell up to the first ";" or carriage return.
QString TZBaseName(const QString& nameCell);

// Composes the write-back from the grid for a name cell. Every ":" and "$" of a description is
// turned into its full-width form in the grid first.
TZWriteBack ComposeTZWriteBack(grid::GridModel& grid, TZPutKind kind, const QString& nameCell);

// The editor row a window writes into. The window implements it over its editor; a write of the
// name and column 48 is one change of the unit work (one undo step).
class TZBillTarget {
public:
    virtual ~TZBillTarget() = default;
    virtual bool hasRow() const = 0;
    virtual QString nameCell() const = 0;
    virtual void writeNameAndText(const QString& name, const QString& tzText) = 0;
    virtual void fitNameColumn() = 0;
};

// The learning of typed descriptions runs after the write-back on the grid's current row.
struct TZLibrary {
    db::Connection* connection = nullptr;  // none: nothing is learned
    BillTables tables;
};

// Writes the grid into the target row, fits its name column (in the long form; in the short form
// too when fitShortForm) and learns the current row's description. Returns what was written.
TZWriteBack PutTZToBill(grid::GridModel& grid, TZPutKind kind, TZBillTarget& target, const TZLibrary& library,
                        bool fitShortForm = false);

// ---- learning descriptions -----------------------------------------------------------------

inline const QString kTZSaveFailedMessage = QStringLiteral("特征描述未能保存到数据库中！");

enum class TZLearnResult { Nothing, AlreadyThere, Added, Failed };

// Adds a description to the values of the first characteristic of that name, in one transaction,
// unless a value equal to it (exact comparison, letter case counts) is already there. Trailing
// blanks are dropped from both; an empty one or an unknown characteristic learns nothing.
// A database failure shows kTZSaveFailedMessage.
TZLearnResult LearnTZValue(db::Connection& library, const BillTables& tables, const QString& characteristic,
                           const QString& description);
// The same for the grid's current data row.
TZLearnResult SaveTZToLib(const grid::GridModel& grid, db::Connection& library, const BillTables& tables);

// ---- row commands and the clipboard --------------------------------------------------------

// A blank data row at the current row (the first data row when there is none); renumbered.
void InertOneRow(grid::GridModel& grid);
// A blank data row below the current row (at the end when there is none); renumbered.
void AddOneRow(grid::GridModel& grid);
// Removes the current data row and renumbers. Returns false when there was none to remove.
bool DelOneRow(grid::GridModel& grid);
// The rows copied: the texts of columns 1 to 6 of each. One clipboard serves the whole program.
QList<QStringList>& TZClipboard();
// Replaces the clipboard by the grid's data rows; with none it stays as it was.
void CopyTZ(const grid::GridModel& grid);
inline const QString kTZNothingCopiedMessage = QStringLiteral("无复制内容!");
// Replaces the grid's rows by the clipboard's. Returns false (after "无复制内容!") when nothing was
// copied; the grid is then unchanged.
bool PasteTZ(grid::GridModel& grid);
// The row tools of the characteristics' bars by key ("AddOneRow", "InertOneRow", "DelOneRow",
// "CopyTZ", "PasteTZ"): whether the key was one of them, and whether the rows it left are to be
// written back into the bill row (a deletion or a paste that changed them).
struct TZRowTool {
    bool handled = false;
    bool rowsChanged = false;
};
TZRowTool RunTZRowTool(grid::GridModel& grid, const QString& key);

// ---- the value editor ----------------------------------------------------------------------

struct TZValues {
    long id = 0;  // BillWrite.ID; 0 when the characteristic is not in the library
    QStringList values;  // the values that are not empty, in stored order
};
// The characteristic's values in the edition's tables. Throws db::Error.
TZValues ReadTZValues(db::Connection& library, const BillTables& tables, const QString& characteristic);
// Replaces the characteristic's values by the non-empty ones given, in order, in one transaction:
// a failure leaves the old list and throws. Does nothing for id 0.
void ReplaceTZValues(db::Connection& library, const BillTables& tables, long id, const QStringList& values);

}  // namespace billlib
