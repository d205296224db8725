/*
 * Rolls the resource lines of a norm up into labour, material and machine prices, at base and at
 * regional prices, and builds SQL queries for resources. Both main roll-ups feed lines to a
 * RollUp, which sums ordinary lines by part and sets percentage lines aside. Coefficients must act
 * before applyPercents, because percentages are taken from the scaled sums; finish then rounds the
 * parts and derives totals and fee basis. A roll-up that fails clears its totals and throws an
 * AppError.
 */
#include "editor/pricing/modManagerDE.h"

#include <QRegularExpression>
#include <algorithm>
#include <array>
#include <cmath>

#include "foundation/AppError.h"
#include "foundation/modFuction.h"

namespace modManagerDE {
namespace {

constexpr long kInvalidArgument = 5;
constexpr long kOverflow = 6;
constexpr long kSubscriptOutOfRange = 9;

enum Part { Labour = 0, Material = 1, Machine = 2 };

// Any kind other than AA and AD, an empty one included, counts as material.
Part partOfKind(QStringView kind)
{
    if (kind == u"AA")
        return Labour;
    if (kind == u"AD")
        return Machine;
    return Material;
}

// C falls under the default. Z stands for all three parts together and must be handled before this
// is called.
Part partOfLetter(char16_t letter)
{
    switch (letter) {
    case u'R': return Labour;
    case u'J': return Machine;
    default: return Material;
    }
}

// The running sums of one roll-up, and the percentage lines set aside on the way, in a fixed
// table: the roll-up runs for every norm of a sheet and allocates nothing.
struct RollUp {
    std::array<double, 3> base{};
    std::array<double, 3> regional{};

    struct Percent {
        Part receives = Material;
        char16_t of = 0;  // 'R', 'C', 'J' or 'Z'
        double number = 0;
        double base = 0;
        double regional = 0;
    };
    std::array<Percent, kMaxConversionPercentLines> percents{};
    int percentCount = 0;
    // Set by each roll-up before the first line; at 0 every percentage line is refused. It must
    // not exceed the size of the table above, since add checks only this limit.
    int percentLimit = 0;
    bool roundEach = false;

    // False when the line would be one percentage line too many.
    bool add(const QString& kind, double number, double basePrice, double regionPrice)
    {
        // A percentage line can't be worked out yet, as its source sum may still grow. Its prices
        // are ignored.
        if (PercentKindCode(kind)) {
            if (percentCount == percentLimit)
                return false;
            Percent& p = percents[size_t(percentCount++)];
            p.receives = partOfLetter(kind.at(0).unicode());
            p.of = kind.at(1).unicode();
            p.number = number;
            return true;
        }
        double b = number * basePrice;
        double r = number * regionPrice;
        // Rounding each line before adding can give another sum than rounding once at the end, so
        // the flag changes results.
        if (roundEach) {
            b = modFuction::Round2(b);
            r = modFuction::Round2(r);
        }
        const Part part = partOfKind(kind);
        base[part] += b;
        regional[part] += r;
        return true;
    }

    // Every percentage from the sums as they stand, then each added to its receiving part.
    void applyPercents()
    {
        // Two passes keep the percentages independent of their order. With labour 100 and machine
        // 50, a 10 percent RJ line gives labour 5 and a 10 percent JR line gives machine 10, not
        // 10.5.
        for (int i = 0; i < percentCount; ++i) {
            Percent& p = percents[size_t(i)];
            double sourceBase = 0, sourceRegional = 0;
            if (p.of == u'Z') {
                sourceBase = base[Labour] + base[Material] + base[Machine];
                sourceRegional = regional[Labour] + regional[Material] + regional[Machine];
            } else {
                const Part source = partOfLetter(p.of);
                sourceBase = base[source];
                sourceRegional = regional[source];
            }
            p.base = sourceBase * p.number / 100;
            p.regional = sourceRegional * p.number / 100;
        }
        for (int i = 0; i < percentCount; ++i) {
            const Percent& p = percents[size_t(i)];
            base[p.receives] += p.base;
            regional[p.receives] += p.regional;
        }
    }
};

[[noreturn]] void refuse(DEPriceTotals& totals, long number, const char* procedure)
{
    // Cleared before the throw, so a caller that catches the error finds no half-finished figures.
    totals = DEPriceTotals{};
    throw AppError(number, QString::fromLatin1(procedure),
                   number == kOverflow ? QStringLiteral("溢出") : QStringLiteral("下标越界"));
}

// Parts, totals and fee basis from the sums.
void finish(DEPriceTotals& totals, const RollUp& sums, double Coe, const QString& PriceDep, const char* procedure)
{
    totals.LabourBase = modFuction::Round2(sums.base[Labour]);
    totals.MaterialBase = modFuction::Round2(sums.base[Material]);
    totals.MachineBase = modFuction::Round2(sums.base[Machine]);
    totals.LabourRegional = modFuction::Round2(sums.regional[Labour]);
    totals.MaterialRegional = modFuction::Round2(sums.regional[Material]);
    totals.MachineRegional = modFuction::Round2(sums.regional[Machine]);
    // Added from the rounded parts, so the total agrees with the parts beside it.
    totals.BaseTotal = totals.LabourBase + totals.MaterialBase + totals.MachineBase;
    totals.RegionalTotal = totals.LabourRegional + totals.MaterialRegional + totals.MachineRegional;
    totals.FeeBasisBase = 0;
    totals.FeeBasisRegional = 0;
    // The fee basis is the named part or parts times Coe. A PriceDep that matches none of the four
    // leaves it at 0.
    if (PriceDep == u"Z") {
        totals.FeeBasisRegional = modFuction::Round2(totals.RegionalTotal * Coe);
        totals.FeeBasisBase = modFuction::Round2(totals.BaseTotal * Coe);
    } else if (PriceDep == u"R") {
        totals.FeeBasisRegional = modFuction::Round2(totals.LabourRegional * Coe);
        totals.FeeBasisBase = modFuction::Round2(totals.LabourBase * Coe);
    } else if (PriceDep == u"J") {
        totals.FeeBasisRegional = modFuction::Round2(totals.MachineRegional * Coe);
        totals.FeeBasisBase = modFuction::Round2(totals.MachineBase * Coe);
    } else if (PriceDep == u"R+J") {
        totals.FeeBasisRegional = modFuction::Round2((totals.MachineRegional + totals.LabourRegional) * Coe);
        totals.FeeBasisBase = modFuction::Round2((totals.LabourBase + totals.MachineBase) * Coe);
    }
    // Every part goes into one of the two totals, so an infinite or undefined part shows up here
    // without being tested itself.
    const double all[] = {totals.BaseTotal, totals.RegionalTotal, totals.FeeBasisBase, totals.FeeBasisRegional};
    for (double v : all)
        if (!std::isfinite(v))
            refuse(totals, kOverflow, procedure);
}

// The part a coefficient line scales: MateID -1 labour, -2 material, -3 machine; -1 for other lines.
int coefficientIndex(qint32 mateId) { return mateId >= -3 && mateId <= -1 ? int(-mateId - 1) : -1; }
// coefficientIndex turns -1, -2, -3 into 0, 1, 2. Reordering Part would make a coefficient scale
// another part.
static_assert(Labour == 0 && Material == 1 && Machine == 2, "coefficients are indexed by part");

}  // namespace

// The first letter names the part that receives the percentage, the second the one it is taken
// from: CR adds a percentage of labour to material. Z is accepted as a source for C and J but not
// for R. Lower-case letters do not match.
bool PercentKindCode(QStringView kind)
{
    if (kind.size() != 2)
        return false;
    const char16_t of = kind.at(1).unicode();
    switch (kind.at(0).unicode()) {
    case u'C': return of == u'C' || of == u'J' || of == u'R' || of == u'Z';
    case u'R': return of == u'R' || of == u'C' || of == u'J';
    case u'J': return of == u'C' || of == u'R' || of == u'J' || of == u'Z';
    default: return false;
    }
}

void TotalDEPrice(DEPriceTotals& totals, std::span<const DSLine> lines, qint16 roundEach, qint32 count, double Coe,
                  const QString& PriceDep)
{
    constexpr const char* procedure = "TotalDEPrice";
    // Guards the indexing below. A count of zero or less passes, no line is added, and the totals
    // come out as 0.
    if (count > 0 && size_t(count) > lines.size())
        refuse(totals, kSubscriptOutOfRange, procedure);
    std::array<double, 3> coefficient{};  // a coefficient without its line is 0: it leaves its part alone
    // Looks through the whole span, not just the first count lines; of several lines for one part
    // the last wins.
    for (const DSLine& line : lines)
        if (const int k = coefficientIndex(line.MateID); k >= 0)
            coefficient[size_t(k)] = line.Number;

    totals = DEPriceTotals{};
    RollUp sums;
    sums.percentLimit = kMaxPercentLines;
    sums.roundEach = roundEach == 1;
    for (qint32 i = 0; i < count; ++i) {
        const DSLine& line = lines[size_t(i)];
        if (!sums.add(line.Kind, line.Number, line.BasePrice, line.RegionPrice))
            refuse(totals, kSubscriptOutOfRange, procedure);
    }
    // Scaling comes before the percentages, so they follow it: labour 100 with coefficient 1.2
    // becomes 120, and 10 percent of labour is then 12.
    for (size_t part = 0; part < 3; ++part) {
        if (coefficient[part] > 0) {
            sums.base[part] *= coefficient[part];
            sums.regional[part] *= coefficient[part];
        }
    }
    sums.applyPercents();
    finish(totals, sums, Coe, PriceDep, procedure);
}

// Rolls up a norm's base lines with the changes of a conversion: own coefficients scale the base
// quantities, own lines replace matching base lines, and the rest are added. It writes the Merged
// marks in ownLines.
void TotalHSPrice(DEPriceTotals& totals, std::span<const DSLine> baseLines, std::span<DSLine> ownLines, qint16 roundEach,
                  qint32 baseCount, qint32 ownCount, const QString& PriceDep, double Coe)
{
    constexpr const char* procedure = "TotalHSPrice";
    if ((baseCount > 0 && size_t(baseCount) > baseLines.size()) ||
        (ownCount > 0 && size_t(ownCount) > ownLines.size()))
        refuse(totals, kSubscriptOutOfRange, procedure);
    const std::span<const DSLine> base = baseLines.first(size_t(std::max(baseCount, 0)));
    const std::span<DSLine> own = ownLines.first(size_t(std::max(ownCount, 0)));

    // Starts at 1, so a part without a coefficient keeps its quantities, while a given coefficient
    // of 0 removes the part.
    std::array<double, 3> coefficient{1.0, 1.0, 1.0};
    for (DSLine& line : own)
        line.Merged = 0;
    for (DSLine& line : own) {
        if (const int k = coefficientIndex(line.MateID); k >= 0) {
            coefficient[size_t(k)] = line.Number;
            // Marked as used, or the last loop would add the coefficient as if it were a resource.
            line.Merged = 1;
        }
    }

    totals = DEPriceTotals{};
    RollUp sums;
    sums.percentLimit = kMaxConversionPercentLines;
    sums.roundEach = roundEach == 1;
    for (const DSLine& line : base) {
        // The base line's quantity scaled by its part, or replaced by the conversion's own.
        double number = line.Number;
        // Percentage lines are not scaled, since the sums they are taken from already are.
        if (!PercentKindCode(line.Kind)) {
            number *= coefficient[partOfKind(line.Kind)];
        }
        for (DSLine& mine : own) {
            if (mine.Kind == line.Kind && mine.MateID == line.MateID) {
                // The own quantity replaces the scaled one and is not scaled itself; the prices
                // stay those of the base line. Only the first match is used, so a second own line
                // with the same kind and MateID stays unmarked and is added as an extra line.
                number = mine.Number;
                mine.Merged = 1;
                break;
            }
        }
        if (!sums.add(line.Kind, number, line.BasePrice, line.RegionPrice))
            refuse(totals, kSubscriptOutOfRange, procedure);
    }
    for (const DSLine& mine : own)
        if (mine.Merged == 0 && !sums.add(mine.Kind, mine.Number, mine.BasePrice, mine.RegionPrice))
            refuse(totals, kSubscriptOutOfRange, procedure);
    sums.applyPercents();
    finish(totals, sums, Coe, PriceDep, procedure);
}

// Splits one mixed list into resources and coefficients and passes them on as base and own lines.
// The Merged marks land in the copies, so the caller's lines stay unchanged. A resource's MateID
// never equals a coefficient's, so no quantity is replaced.
void TotalStoredHSPrice(DEPriceTotals& totals, std::span<const DSLine> lines, qint16 roundEach, const QString& PriceDep,
                        double Coe)
{
    std::vector<DSLine> resources;
    std::vector<DSLine> coefficients;
    resources.reserve(lines.size());
    for (const DSLine& line : lines)
        (coefficientIndex(line.MateID) >= 0 ? coefficients : resources).push_back(line);
    TotalHSPrice(totals, resources, coefficients, roundEach, qint32(resources.size()), qint32(coefficients.size()), PriceDep,
                 Coe);
}

QString RTrimText(const QString& text) { return modFuction::TrimTrailing(text); }

// The prefix and the sort columns become part of the statement's text, where values cannot be
// bound, so both must match a strict pattern first. The region code is bound as a parameter.
modSQL::Query GetCJPriceSql(const QString& regionCode, const QString& prefix, const QString& orderBy)
{
    static const QRegularExpression prefixPattern(QStringLiteral("^[A-Za-z0-9_]{0,16}$"));
    static const QRegularExpression columnPattern(
        QStringLiteral("^\\s*[A-Za-z_][A-Za-z0-9_]*(\\.[A-Za-z_][A-Za-z0-9_]*)?(\\s+(ASC|DESC))?\\s*$"),
        QRegularExpression::CaseInsensitiveOption);
    if (!prefixPattern.match(prefix).hasMatch())
        throw AppError(kInvalidArgument, QStringLiteral("GetCJPriceSql"),
                       QStringLiteral("材料表前缀“%1”无效。").arg(prefix));
    const QStringList columns = orderBy.split(u',');
    // Splitting keeps empty pieces, so an empty orderBy or a doubled comma is refused as well.
    for (const QString& column : columns)
        if (!columnPattern.match(column).hasMatch())
            throw AppError(kInvalidArgument, QStringLiteral("GetCJPriceSql"),
                           QStringLiteral("排序字段“%1”无效。").arg(orderBy));
    // The region filter sits inside the subquery, so the left join keeps resources that have no
    // price for that region, with empty price columns.
    return {QStringLiteral("SELECT * FROM %1CJ LEFT JOIN (SELECT * FROM %1CJDJ WHERE CoreCode=?) AS temp ON "
                           "%1CJ.ID=temp.MateID Order By %2")
                .arg(prefix, orderBy),
            {regionCode}};
}

modSQL::Query GetCJJXSql(qint32 id)
{
    // The left join returns the resource even when D_CJJX has no row for it.
    return {QStringLiteral("SELECT * From D_CJ LEFT JOIN D_CJJX ON D_CJ.ID = D_CJJX.MateID WHERE D_CJ.ID=?"), {id}};
}

}  // namespace modManagerDE
