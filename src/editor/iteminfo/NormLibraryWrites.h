#pragma once
#include <QString>
#include <QVector>

#include <functional>

namespace db {
class Connection;
}
namespace grid {
class GridModel;
}

// What the item pane writes into a norm system's database, which every unit work of that system
// shares: a temporary conversion stored as a new conversion variant of its norm (存入换算库), and
// the main materials of a norm (汇总 in the main-material view). Each store is one transaction on
// the connection: an error (a missing table, a database that cannot be written) undoes all of it
// and is handed back as its description, so the library never holds half a variant or half a
// main-material list. Values go in as parameters; price tables are named through the region's
// checked suffix.
namespace iteminfo {

inline const QString kSaveConversionQuestion = QStringLiteral("确认将本项数据存入换算库吗？");
inline const QString kConversionSavedSuffix = QStringLiteral("换算保存成功！");
inline const QString kNothingToSaveText = QStringLiteral("当前换算没有材机，未存入换算库！");
inline const QString kMainMaterialPriceNotStoredText =
    QStringLiteral("主材单价的修改不存入定额库，主材行已按定额库重新生成。");

// The editor row a conversion is saved from (sheet columns 4, 5, 38 to 41, 46, 47).
struct ConversionRow {
    long recordId = 0;  // column 47: the D_DM.ID the row was filled from
    long rowKind = 0;   // column 38: 3 for a row with its own conversion
    long tome = 0;      // column 39
    long chart = 0;     // column 40
    long item = 0;      // column 41
    long js = 0;        // column 46
    QString name;       // column 4, marks included
    QString unit;       // column 5
};

// The region the conversion was priced for.
struct ConversionRegion {
    QString coreCode;      // GetCoreCode
    QString baseCoreCode;  // GetBaseCoreCode
    QString djCode;        // GetDJCode
    long totalKind = 0;    // the norm system's roll-up rule (1: each line rounded to cents first)
};

struct ConversionSaveResult {
    enum class Status { Saved, NothingToSave, Failed };
    Status status = Status::Failed;
    long number = 0;       // the variant's conversion number
    long newId = 0;        // its D_DM.ID
    QString code;          // its DECode
    QString error;         // Failed: the database's description
};

// Whether the row may be saved at all: a norm row with its own conversion and a record ID.
bool isSavableConversionRow(const ConversionRow& row);
// Whether the resource grid holds a resource to save (a row other than the header and the total).
bool hasConversionResources(const grid::GridModel& cj);

// The number the next variant of a norm takes: one above the highest number among the variants
// of its book, chapter and item, so a gap left by a deleted variant is never filled twice.
long NextConversionNumber(db::Connection& conn, long tome, long chart, long item);

// The conversion of `row` with the resources of `cj` (InfoCJColumns) and the three coefficients
// stored as a new variant: its D_DM row (Type 202, JF 0), the base norm marked as having
// variants, the price rows of the region (and of its base generation unless the suffix is "Z")
// from the roll-up of the scaled quantities, its coefficient lines and its resources' lines
// (quantities unscaled). A grid without resources stores nothing (NothingToSave).
ConversionSaveResult SaveConversion(db::Connection& conn, const ConversionRow& row, const grid::GridModel& cj,
                                    double labour, double material, double machine, const ConversionRegion& region);

// ---- main materials of a norm ----

// One main-material line of a norm as read from the library (D_DS, MateType 4), with the main
// material's fields when the region prices it.
struct MainMaterialLine {
    long mateId = 0;
    double number = 0;
    bool found = false;  // the main material has a price row for the region
    QString sysCode;
    QString name;
    QString unit;
    bool priceNull = true;
    double price = 0;
};

// The main-material lines of norm `normId` in table order.
QVector<MainMaterialLine> ReadMainMaterials(db::Connection& conn, long normId, const QString& coreCode,
                                            const QString& djCode);
// The main material of a code, priced for the region; found false when there is none.
MainMaterialLine FindMainMaterial(db::Connection& conn, long sysCode, const QString& coreCode, const QString& djCode);

// One line to store.
struct MainMaterialStore {
    long mateId = 0;
    double number = 0;
};
// Replaces the main-material lines of norm `normId` with `lines`, in order, in one transaction.
// Empty on success, else the database's description (nothing changed).
QString StoreMainMaterials(db::Connection& conn, long normId, const QVector<MainMaterialStore>& lines);

// The main-material view's rows as lines to store. A row shows its main material by its ID
// (column 10) and actual quantity (column 6); a row the region does not price shows empty and
// carries the ID and quantity it was read with (row data and column 14), so it is stored as it
// was. Rows without any ID are left out.
QVector<MainMaterialStore> MainMaterialsOfGrid(const grid::GridModel& cj);

// The main-material rows under norm row `normRow` of `sheet` rebuilt: every row of its outline
// group removed, the norm row made current and `reenter` run on it (the editor's cell edit of the
// quantity, which inserts the norm's main materials again). False when the norm row has no rows
// beneath it (nothing is done then).
bool RefreshMainMaterialRows(grid::GridModel& sheet, int normRow, const std::function<void(int normRow)>& reenter);

}  // namespace iteminfo
