#pragma once
#include <QString>
#include <QStringView>
#include <span>
#include <vector>

#include "foundation/modSQL.h"

// The norm unit-price roll-up, shared by the editor and the library windows: a norm's labour,
// material and machine parts and its fee-basis price from its consumption lines, once in base
// prices and once in regional (or market) prices. Pure: no database, grid or message; it
// allocates nothing.
namespace modManagerDE {

// One consumption line.
struct DSLine {
    qint32 MateID = 0;       // the resource's ID; -1, -2, -3 the labour, material, machine coefficient lines
    double BasePrice = 0;    // price in the base-price generation
    double RegionPrice = 0;  // regional price, or the market price where the caller prices by market
    QString Kind;            // "AA" labour, "AD" machine shift, a percentage kind, any other code material
    double Number = 0;       // quantity per norm unit; the coefficient, or the percentage, of such a line
    qint16 Merged = 0;       // working mark of TotalHSPrice (set to 0; the roll-up sets it)
};

// The result of a roll-up.
struct DEPriceTotals {
    double BaseTotal = 0;         // LabourBase + MaterialBase + MachineBase
    double MaterialBase = 0;
    double MaterialRegional = 0;
    double MachineBase = 0;
    double MachineRegional = 0;
    double LabourBase = 0;
    double LabourRegional = 0;
    double RegionalTotal = 0;     // LabourRegional + MaterialRegional + MachineRegional
    double FeeBasisBase = 0;
    double FeeBasisRegional = 0;
};

// The kinds of percentage lines: the first letter names the part that receives the amount, the
// second the part it is a percentage of (R labour, C material, J machine, Z all three):
// "CC", "CJ", "CR", "CZ", "RR", "RC", "RJ", "JC", "JR", "JJ", "JZ". Compared exactly, upper case;
// "RZ" is not one of them.
bool PercentKindCode(QStringView kind);

inline constexpr int kMaxPercentLines = 10;            // of TotalDEPrice
inline constexpr int kMaxConversionPercentLines = 15;  // of TotalHSPrice

// Rolls lines[0] to lines[count - 1] up into totals (every field written).
// - Coefficients: among all lines, the last of MateID -1, -2, -3 gives the labour, material,
//   machine coefficient; one above 0 multiplies its part's sums, others leave them.
// - Each line's amounts are Number times BasePrice and times RegionPrice, each rounded to cents
//   first when roundEach is 1; "AA" adds to labour, "AD" to machine, a percentage line is set
//   aside, any other kind (the coefficient lines' own included) adds to material.
// - Each percentage line then adds Number percent of its source part's scaled sums to its
//   receiving part; all are computed before any is added.
// - The six parts are rounded to cents; the totals are sums of the rounded parts.
// - Fee basis by PriceDep: "Z" the totals, "R" labour, "J" machine, "R+J" labour plus machine,
//   each times Coe and rounded to cents; any other text (compared exactly) leaves 0.
// An 11th percentage line, a count beyond the lines handed, or a value beyond the range of numbers
// throws AppError (9 or 6) with every field of totals 0.
void TotalDEPrice(DEPriceTotals& totals, std::span<const DSLine> lines, qint16 roundEach, qint32 count, double Coe,
                  const QString& PriceDep);

// The roll-up of a conversion item: baseLines are the base norm's lines, ownLines the conversion's
// own (its coefficient lines, replacement quantities and added resources).
// - The coefficients start at 1; own lines of MateID -1, -2, -3 set them.
// - Each base line's Number is scaled by its part's coefficient ("AA" labour, "AD" machine, a
//   percentage line not at all, any other material), unless the first own line with the same Kind
//   and MateID replaces it by its own Number, unscaled; its amounts are then added as TotalDEPrice
//   adds them.
// - Each own line that neither set a coefficient nor replaced a base line is added unscaled.
// - Up to 15 percentage lines in all are applied on the sums; parts, totals and fee basis as in
//   TotalDEPrice (every field written, the fee basis 0 for an unknown PriceDep).
// The caller's base lines are not changed, so a repeated call gives the same totals. Of the own
// lines only Merged changes: 1 on the lines taken as coefficients or replacements, 0 on the others.
// A 16th percentage line, a count beyond the lines handed, or a value beyond the range of numbers
// throws AppError (9 or 6) with every field of totals 0.
void TotalHSPrice(DEPriceTotals& totals, std::span<const DSLine> baseLines, std::span<DSLine> ownLines, qint16 roundEach,
                  qint32 baseCount, qint32 ownCount, const QString& PriceDep, double Coe);

// The roll-up of a stored conversion item from its own lines alone, as the regional price
// generator prices it: a conversion stores its whole consumption (the base norm's lines with the
// conversion's changes, the lines it adds, and a coefficient conversion's coefficient lines), so
// its base norm's lines are not merged in. Its coefficient lines (MateID -1, -2, -3) scale its
// other lines as TotalHSPrice scales a base norm's lines, a coefficient of 0 included, so that a
// coefficient conversion gets the price the conversion wizard gave it. Throws as TotalHSPrice.
void TotalStoredHSPrice(DEPriceTotals& totals, std::span<const DSLine> lines, qint16 roundEach, const QString& PriceDep,
                        double Coe);

// The text without its trailing blanks and NUL characters; empty when nothing else remains.
QString RTrimText(const QString& text);

// The resources of a norm system with their prices in one region:
// "SELECT * FROM <prefix>CJ LEFT JOIN (SELECT * FROM <prefix>CJDJ WHERE CoreCode=?) AS temp ON
// <prefix>CJ.ID=temp.MateID Order By <orderBy>", the region code as the parameter. The prefix (up to
// 16 ASCII letters, digits and "_") and orderBy (column names, each optionally followed by ASC or
// DESC, separated by commas) are part of the text and checked: others throw AppError 5.
modSQL::Query GetCJPriceSql(const QString& regionCode, const QString& prefix, const QString& orderBy);

// One machine shift with its components: "SELECT * From D_CJ LEFT JOIN D_CJJX ON
// D_CJ.ID = D_CJJX.MateID WHERE D_CJ.ID=?", the ID as the parameter.
modSQL::Query GetCJJXSql(qint32 id);

}  // namespace modManagerDE
