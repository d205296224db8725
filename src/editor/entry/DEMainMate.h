#pragma once
#include <QString>

namespace db {
class Connection;
}
namespace editor {
struct NormRecord;
}

// The price of a norm entered with another mix, or without its plywood: the norm's stored prices
// corrected by the cost of the one material that changes, at the norm's consumption of it.
namespace modFuction {

// The outcome of a correction. An empty Name means no correction was made; the other fields
// are then left as they were.
struct DEMainMateInfo {
    double CorePrice = 0;   // corrected regional unit price, to 2 decimals
    double CorePriceZ = 0;  // corrected base unit price, to 2 decimals
    qint64 MateID = 0;      // the substituted (or deducted) material's ID, read whole
    QString Name;           // its name, shortened: the first six characters of a mix "M…"/"C…"
};

// The plywood of the norm databases, deducted by the "[扣胶合板]" variant.
inline constexpr qint64 kPlywoodMaterialId = 1357;

// The norm priced with its mix (its first consumption line of MateType 3) replaced by material
// mixMateId: P + Round2(n × price(new)) − Round2(n × price(old)), n the mix line's Number times
// the norm's material coefficient (MateID -2, 1 when absent); the same with the base prices.
// No correction when mixMateId < 1, the material or the mix line does not exist, or n is 0.
// A database error reaches the caller.
void FillDEMainMate(DEMainMateInfo& info, db::Connection& conn, const editor::NormRecord& norm, long mixMateId,
                    const QString& coreCode, const QString& baseCode, const QString& djCode);

// The norm priced without its plywood (material 1357 at its consumption line). No correction
// when the material or the norm's line of it does not exist. `flag` is not read.
void FillDEMainMate2(DEMainMateInfo& info, db::Connection& conn, const editor::NormRecord& norm, long flag,
                     const QString& coreCode, const QString& baseCode, const QString& djCode);

}  // namespace modFuction
