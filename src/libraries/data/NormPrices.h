#pragma once
#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariantList>
#include <QVector>
#include <optional>

namespace db {
class Connection;
}

// A region's norm prices in the norm library manager without a window: the prices typed into the
// norm list, the .DJ price-table file, the copy of another region's prices, and the deletion of
// a norm with its conversions. Prices live where the list and the editor read them: the
// region's rows (its CoreCode) of D_DMDJ + its DJCode in the norm system's database.
namespace normlib {

struct RegionRecord;

// ---- Prices typed into the norm list

// A norm's prices can be typed into the list for these Types (book and user norms and their
// conversions).
bool ListPricesEditable(int type);

// The value of a price typed into the list: a plain decimal number (blanks around it allowed;
// an empty cell is 0) between -1e9 and 1e9; none for text, a number with something after it,
// or a value out of that range.
std::optional<double> ListPriceOf(const QString& text);

struct NormPriceRow {
    double corePrice = 0;
    double manPrice = 0;
    double matePrice = 0;
    double machPrice = 0;
    double jfPrice = 0;
};

// Stores the five prices of norm `id` for the region: its price row updated, or added with the
// norm's ID and the region's code when it has none. Throws on a database failure (nothing
// stored); a bad price-table suffix throws before anything is run.
void SaveDMPrice(db::Connection& norm, const RegionRecord& region, qint64 id, const NormPriceRow& prices);

// A norm's row of a price table set: the named price fields of the row of `id` and the region's
// code updated, or the row added with them when there is none. The caller checked the table.
void UpsertNormPriceRow(db::Connection& norm, const QString& table, const RegionRecord& region, qint64 id,
                        const QStringList& fields, const QVariantList& values);

// The stored prices of norm `id` in the region; none when it has no price row. Each text as the
// database returns it (empty for a null), as the list shows them.
std::optional<QStringList> StoredDMPrices(db::Connection& norm, const RegionRecord& region, qint64 id);

// ---- The .DJ price-table file: 8-byte little-endian doubles; the count n, the marker 1000.0,
// then the base price of norm k at record k + 2. Counts are 16-bit where the file comes from.

inline constexpr int kMaxDJPrices = 32765;
inline constexpr double kDJMarker = 1000.0;

// The file's bytes for the prices (the price of norm k at index k - 1).
QByteArray FormatDJ(const QVector<double>& prices);
// The prices of a file's bytes; none unless it is a whole, sound price table: at least the two
// head records, the marker exactly 1000.0, a whole count from 0 to the limit, the length the
// count says, and every price a finite number.
std::optional<QVector<double>> ParseDJ(const QByteArray& bytes);

// The region's base prices as a file carries them: the CorePrice of every priced norm at its ID,
// from ID 1 to the highest priced one, 0.0 for the IDs between without a price (so that no price
// ever lands on another norm). AppError, with a message naming the norm, when an ID lies beyond
// the file's limit. Throws on a database failure.
QVector<double> RegionDJPrices(db::Connection& norm, const RegionRecord& region);

// Writes the file under a temporary name renamed into place. False, with the reason, when it
// cannot be written (the old file, if any, is kept).
bool WriteDJFile(const QString& path, const QVector<double>& prices, QString* error = nullptr);

enum class DJRead { Ok, Missing, NotAFile, Unreadable, NotPriceTable };
// Reads a file's prices; Missing when nothing is at the path, NotAFile for a folder,
// Unreadable when it cannot be opened or read, NotPriceTable when ParseDJ refuses it.
DJRead ReadDJFile(const QString& path, QVector<double>* prices);

// Puts a file's prices into the region in one transaction: norm k (a norm of the system) gets
// price k as its CorePrice, its labour, material, machine and fee-basis prices staying as they
// are; a norm without a row of the region gets a row with the price alone (a 0.0, which is also
// what a file holds for an ID without a price, adds no row). Records whose ID names no norm are
// skipped, and norms beyond the file's count keep their prices. Returns the number of norms
// priced. Throws on a database failure, having changed nothing.
int LoadDJPrices(db::Connection& norm, const RegionRecord& region, const QVector<double>& prices);

// ---- Another region's prices

// The region has at least one row of its code in <priceStem><DJCode> (a table that does not
// exist: false); RegionHasNormPrices for the norm prices, D_DMDJ.
bool RegionHasPrices(db::Connection& conn, const QString& priceStem, const RegionRecord& region);
bool RegionHasNormPrices(db::Connection& norm, const RegionRecord& region);
// Replaces the target region's rows by copies of the source region's rows (the five prices of
// each, the target's code), in one transaction; the two regions may use different price tables.
// Returns the rows copied; 0, with nothing changed, when source and target are one region.
// Throws on a database failure, having changed nothing.
int CopyRegionPrices(db::Connection& norm, const RegionRecord& source, const RegionRecord& target);

// ---- Deleting norms and conversions

enum class NormDeletion {
    Refused,          // system content (Types 1, 201, 401)
    WithConversions,  // a user norm (Type 2): its conversions go with it
    Renumbering,      // a user conversion (Type 202): the later conversions of its base move up
    Plain,            // any other Type
};
NormDeletion DeletionOfType(int type);

// The IDs of a norm's conversions (D_DM rows whose GLDMID is its ID), in ID order.
QList<qint64> ConversionsOf(db::Connection& norm, qint64 id);

// Every norm price table of the system (D_DMDJ followed by a plain suffix: the regions', the
// base generations' and the maintenance tables), by name.
QStringList NormPriceTables(db::Connection& norm);

// A conversion's code after renumbering: the text after the last "-" becomes the number; a code
// without "-" keeps its text.
QString RenumberedDECode(const QString& deCode, int hsCode);

struct DeletedNorms {
    QList<qint64> ids;  // the norm and the conversions deleted with it
    struct Renumbered {
        qint64 id = 0;
        int hsCode = 0;
        QString deCode;
    };
    QList<Renumbered> renumbered;  // later conversions of the same base, with their new numbers
};

// Deletes norm `id` of that Type as DeletionOfType says, in one transaction: with a user norm
// its conversions; of each deleted norm its lines (D_DS) and its rows in every price table of
// the system; of a user conversion the later conversions of its base renumbered. Nothing for a
// refused Type. Throws on a database failure, having changed nothing.
DeletedNorms DeleteNorm(db::Connection& norm, qint64 id, int type);

// Whether a norm's lines hold a mix material (MateType 3), which a mix conversion needs.
bool HasMixMaterial(db::Connection& norm, qint64 id);

}  // namespace normlib
