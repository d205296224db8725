/*
 * Both corrections follow one path: read the material that changes, read the norm's consumption
 * lines, scale the matching line by the norm's material coefficient, and apply the rounded cost to
 * the norm's stored prices. The regional and base prices go through the same steps side by side.
 * The result fields are written only at the end, after the lookups that can refuse; a refusal
 * clears just the name.
 */
#include "editor/entry/DEMainMate.h"

#include "editor/entry/NormRecord.h"
#include "foundation/modFuction.h"
#include "foundation/modSQL.h"
#include "platform/db/Connection.h"

#include <optional>
#include <vector>

namespace modFuction {
namespace {

struct Material {
    qint64 id = 0;
    QString name;
    double price = 0;      // regional, Null as 0
    double basePrice = 0;  // base, Null as 0
};

// An empty result means the row does not exist, which callers must tell apart from a material
// whose price is 0 or Null. The query is built once by the caller and bound anew for each ID.
std::optional<Material> readMaterial(db::Connection& conn, const modSQL::Query& byId, qint64 id)
{
    db::Recordset rs = conn.query(byId.sql, byId.bind({id}));
    if (rs.eof())
        return std::nullopt;
    Material m;
    m.id = rs.integer(QStringLiteral("ID"));
    m.name = rs.isNull(QStringLiteral("Name")) ? QString() : rs.text(QStringLiteral("Name"));
    m.price = rs.isNull(QStringLiteral("CorePrice")) ? 0.0 : rs.number(QStringLiteral("CorePrice"));
    m.basePrice = rs.isNull(QStringLiteral("CorePriceZ")) ? 0.0 : rs.number(QStringLiteral("CorePriceZ"));
    return m;
}

struct ConsumptionLine {
    qint64 mateId = 0;
    qint64 mateType = 0;
    double number = 0;
};

// The lines are read whole because they are searched twice, for the material's line and for the
// coefficient.
std::vector<ConsumptionLine> readConsumption(db::Connection& conn, qint64 dmid)
{
    std::vector<ConsumptionLine> lines;
    for (db::Recordset rs = conn.query(modSQL::SQLDSByDM(), {dmid}); !rs.eof(); rs.moveNext())
        lines.push_back({rs.integer(QStringLiteral("MateID")), rs.integer(QStringLiteral("MateType")),
                         rs.number(QStringLiteral("Number"))});
    return lines;
}

// The norm's material coefficient: the Number of its MateID -2 line, 1 when it has none.
double materialCoefficient(const std::vector<ConsumptionLine>& lines)
{
    for (const ConsumptionLine& line : lines)
        if (line.mateId == -2)
            return line.number;
    return 1.0;
}

}  // namespace

void FillDEMainMate(DEMainMateInfo& info, db::Connection& conn, const editor::NormRecord& norm, long mixMateId,
                    const QString& coreCode, const QString& baseCode, const QString& djCode)
{
    const modSQL::Query byId = modSQL::SQLCJById(coreCode, baseCode, djCode);
    // Covers the adjustment codes -1 and -2 as well as 0, none of which is a material ID.
    if (mixMateId < 1) {
        info.Name.clear();
        return;
    }
    const std::optional<Material> substitute = readMaterial(conn, byId, mixMateId);
    if (!substitute) {
        info.Name.clear();
        return;
    }
    // Only names beginning with M or C are cut: "M7.5 mortar" becomes "M7.5 m", while others stay
    // whole.
    const bool grade = substitute->name.startsWith(u'M') || substitute->name.startsWith(u'C');
    const QString name = grade ? substitute->name.left(6) : substitute->name;

    const std::vector<ConsumptionLine> lines = readConsumption(conn, norm.ID);
    const ConsumptionLine* mix = nullptr;
    for (const ConsumptionLine& line : lines)
        if (line.mateType == 3) {
            mix = &line;
            break;
        }
    if (!mix) {
        info.Name.clear();
        return;
    }
    const std::optional<Material> own = readMaterial(conn, byId, mix->mateId);
    // An old mix without a material row counts as price 0, so only the new mix's cost is applied.
    const double ownPrice = own ? own->price : 0.0;
    const double ownBasePrice = own ? own->basePrice : 0.0;
    if (mix->number == 0) {
        info.Name.clear();
        return;
    }
    const double n = mix->number * materialCoefficient(lines);
    // Each cost is rounded before it is applied. With a stored price of 200, n = 1.02, a new price
    // of 250 and an old one of 210, the result is 200 + 255.00 − 214.20 = 240.80.
    info.CorePrice = Round2(norm.CorePrice + Round2(n * substitute->price) - Round2(n * ownPrice));
    info.CorePriceZ = Round2(norm.CorePriceZ + Round2(n * substitute->basePrice) - Round2(n * ownBasePrice));
    info.MateID = substitute->id;
    info.Name = name;
}

void FillDEMainMate2(DEMainMateInfo& info, db::Connection& conn, const editor::NormRecord& norm, long /*flag*/,
                     const QString& coreCode, const QString& baseCode, const QString& djCode)
{
    const modSQL::Query byId = modSQL::SQLCJById(coreCode, baseCode, djCode);
    const std::optional<Material> plywood = readMaterial(conn, byId, kPlywoodMaterialId);
    if (!plywood) {
        info.Name.clear();
        return;
    }
    const std::vector<ConsumptionLine> lines = readConsumption(conn, norm.ID);
    const ConsumptionLine* line = nullptr;
    // The line is found by material ID, not by MateType as the mix is.
    for (const ConsumptionLine& l : lines)
        if (l.mateId == kPlywoodMaterialId) {
            line = &l;
            break;
        }
    if (!line) {
        info.Name.clear();
        return;
    }
    const double n = line->number * materialCoefficient(lines);
    // Nothing replaces the plywood, so its cost is only taken off: n = 2.5 at a price of 40 lowers
    // the norm by 100.
    info.CorePrice = Round2(norm.CorePrice - Round2(n * plywood->price));
    info.CorePriceZ = Round2(norm.CorePriceZ - Round2(n * plywood->basePrice));
    info.MateID = plywood->id;
    info.Name = plywood->name.left(6);
}

}  // namespace modFuction
