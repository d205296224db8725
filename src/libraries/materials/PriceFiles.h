#pragma once
#include <QByteArray>
#include <QString>
#include <optional>
#include <utility>
#include <vector>

#include "libraries/materials/MaterialViews.h"

namespace db {
class Connection;
}

// Material price files (.CJDJ) and the price copies of the material library, without a window:
// the file's bytes, which price table and field a view's price tools work on, a region's prices
// read, stored, copied from another region or into a market-price column. Every change is one
// transaction and adds or updates rows explicitly.
namespace matlib {

// Record 1 of a price file: the marker of this edition's files, and of the older ones.
inline constexpr double kPriceFileMarker = 200801.0;
inline constexpr double kOlderPriceFileMarker = 5892347.0;

inline const QString kBadPriceFile = QStringLiteral("错误的材料价格文件，无法调用！");
inline const QString kAskOverwriteFile = QStringLiteral("文件已存在，是否覆盖？");
inline const QString kAskReplacePrices = QStringLiteral("是否要覆盖现有材料价格？");
inline const QString kBasePricesFixed = QStringLiteral("定额价格无法修改！");
inline const QString kChooseMarketColumnToCopy = QStringLiteral("请选中要复制市场价列！");
inline const QString kChooseMarketColumnToPaste = QStringLiteral("请选中要粘贴市场价列！");

// (MateID, price) with MateID 1 or more, by MateID.
using PriceList = std::vector<std::pair<long long, double>>;

// The file: 8-byte records of little-endian doubles, record 1 the marker, record ID + 1 the price
// of MateID ID, 0.0 where there is none; 8 bytes long without prices.
QByteArray EncodePriceFile(const PriceList& prices);
// The non-zero prices of every complete record from record 2, or nothing when the file is not a
// price file (no whole first record, or neither marker there).
std::optional<PriceList> DecodePriceFile(const QByteArray& bytes);

// The prices a view's price tools work on: the table (the region's suffix after its stem) and
// the field. The materials view: D_CJDJ CorePrice; main materials: D_ZCDJ CorePrice; market
// prices: market price n (the main grid's column n + 4) of D_CJSJ, or D_CJDJ CorePrice with the
// cursor left of them. None for the other views. Throws for a suffix no table can carry.
struct PriceColumn {
    QString table;
    QString field;
    // The file replaces the region's whole list (materials, main materials); in the market
    // view it sets the prices it holds and keeps the others.
    bool replacesList = false;
};
std::optional<PriceColumn> PriceColumnOf(View view, int currentCol, const QString& djCode);

// The region's prices of that column (a null price as 0), by MateID.
PriceList RegionPrices(db::Connection& conn, const PriceColumn& column, const QString& coreCode);

// The prices of a file stored for the region in one transaction: a replacing column loses the
// region's other rows; prices of IDs past lastId (the system's last item) are left out and
// counted. Throws on a failed statement (nothing is then changed).
struct StoredPrices {
    int stored = 0;
    int ignored = 0;
};
StoredPrices StorePrices(db::Connection& conn, const PriceColumn& column, const QString& coreCode, const PriceList& prices,
                         long long lastId);

// Every price of the source region's column (a null one too) set into the target region's
// column in one transaction: rows the target has are updated, the others added with the target's
// region code; the target's other rows stay. The number of rows set. Throws on a failed statement.
struct RegionColumn {
    QString table;
    QString field;
    QString coreCode;
};
int CopyPrices(db::Connection& conn, const RegionColumn& source, const RegionColumn& target);

}  // namespace matlib
