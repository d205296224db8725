#pragma once
#include <QString>
#include <optional>

namespace db {
class Recordset;
}

namespace editor {

// One norm of D_DM as the norm look-ups read it (modSQL::SQLDMByCode and its kin): the norm with
// the unit work's regional prices and its base prices. A Null price reads as 0.
struct NormRecord {
    qint64 ID = 0;
    QString DECode;
    QString Name;
    QString Unit;
    std::optional<double> HSCode;  // conversion variant; none or below 1 for the book norm
    std::optional<double> JS;      // measure mark; above 0 for a measure norm
    double CorePrice = 0, ManPrice = 0, MatePrice = 0, MachPrice = 0;      // the region's
    double CorePriceZ = 0, ManPriceZ = 0, MatePriceZ = 0, MachPriceZ = 0;  // the base prices
};

// The norm on the recordset's current row.
NormRecord readNormRecord(const db::Recordset& rs);

}  // namespace editor
