/*
 * Turns the "&KEY&" cells of an office cover into the unit work's values. coverAmounts() works out
 * the sums once per cover; fieldValue() then takes each cell's text, has CoverKey() cut out the
 * key and coverKeyValue() look it up in a table of small functions. Those functions draw on the
 * numbered info rows of CoverSource, the ready amounts and, for "ZY" and "WorkName", the rules of
 * the target. An empty optional means the cell is left alone, while an empty text is a real value.
 */
#include "reports/export/CoverKeys.h"

#include "foundation/CheckedNumber.h"
#include "foundation/modFuction.h"
#include "reports/CoverFill.h"

#include <QHash>

namespace reports::covers {

namespace {

// "DXDWWorkName" cuts this ending off with chop(2), so its length of two characters must not
// change on its own.
const QString kGongCheng = QStringLiteral("工程");

// The blank after the last character stays: "道路" gives "道 路 ", and the title word that "ZY"
// appends is thereby set apart as well.
QString spaced(const QString& text)
{
    QString out;
    for (const QChar c : text) {
        out += c;
        out += QLatin1Char(' ');
    }
    return out;
}

// Budget kinds 2 and 3 count only in pricing mode 1 and only for a target whose rules allow it;
// each other combination falls through to the budget title.
QString titleWord(CoverTarget target, const CoverSource& s)
{
    if (coverRules(target).titleByBudgetKind && s.pricingMode == 1) {
        if (s.budgetKind == 2)
            return QStringLiteral("结 算 书");
        if (s.budgetKind == 3)
            return QStringLiteral("决 算 书");
    }
    return QStringLiteral("预 算 书");
}

QString money(double value)
{
    return modFuction::FormatNumber(value, QStringLiteral("0.00"));
}

}  // namespace

const CoverRules& coverRules(CoverTarget target)
{
    //                                 title by kind, WorkName falls back
    static const CoverRules word{false, false};
    static const CoverRules excel{true, true};
    static const CoverRules wps{false, false};
    switch (target) {
    case CoverTarget::Excel:
        return excel;
    case CoverTarget::Wps:
        return wps;
    case CoverTarget::Word:
        break;
    }
    return word;
}

// "&ZY&" has its last "&" at index 3, so mid(1, 2) gives "ZY". "&" and "&&" have it at 0 and 1 and
// give none, which also keeps an empty key from ever reaching the table. With "&A&B&" the key is
// "A&B", and text behind the last "&" plays no part.
std::optional<QString> CoverKey(const QString& text)
{
    if (!text.startsWith(QLatin1Char('&')))
        return std::nullopt;
    const qsizetype last = text.lastIndexOf(QLatin1Char('&'));
    if (last < 2)  // the further "&" must stand at the third character or later
        return std::nullopt;
    return text.mid(1, last - 1);
}

CoverAmounts coverAmounts(int number, const CoverSource& source, const QString& workFolder, const QString& summaryPath)
{
    CoverAmounts a;
    const bool fromFeePages = number == 60 || (source.infoRow(3).isEmpty() && source.infoRow(4).isEmpty());
    a.amount = fromFeePages ? GetDWWorkPrice(workFolder, source.pricingMode)
                            : GetWorkPrice(workFolder, source.pricingMode, source.budgetKind);
    // For the other covers this is a plain 0, so "WorkPrice2D" and "WorkPrice2X" format a zero
    // there instead of leaving their cells empty.
    a.second = number == 5 ? GetDXWorkPrice(source.pricingMode, summaryPath) : 0;
    return a;
}

std::optional<QString> coverKeyValue(const QString& key, CoverTarget target, const CoverSource& s,
                                     const CoverAmounts& amounts)
{
    using Value = QString (*)(CoverTarget, const CoverSource&, const CoverAmounts&);
    // Built on the first call and shared by later ones. The lambdas must stay free of captures, or
    // they no longer convert to the plain function pointer Value; what they need comes in through
    // the three arguments.
    static const QHash<QString, Value> table = {
        {QStringLiteral("ZY"),
         [](CoverTarget t, const CoverSource& s, const CoverAmounts&) {
             // The ending is added only where it is absent, so "道路" and "道路工程" both give "道 路 工 程
             // " before the title word.
             QString name = s.infoRow(26);
             if (!name.endsWith(kGongCheng))
                 name += kGongCheng;
             return spaced(name) + titleWord(t, s);
         }},
        {QStringLiteral("BZDW"), [](CoverTarget, const CoverSource& s, const CoverAmounts&) { return s.infoRow(10); }},
        {QStringLiteral("DXDWWorkName"),
         [](CoverTarget, const CoverSource& s, const CoverAmounts&) {
             // Single-work and unit-work names are joined first, so only an ending of the joined
             // text is cut: "一期" and "道路工程" give "一期道路".
             QString name = s.infoRow(4) + s.infoRow(5);
             if (name.endsWith(kGongCheng))
                 name.chop(2);
             return name;
         }},
        {QStringLiteral("TBFDDBR"), [](CoverTarget, const CoverSource& s, const CoverAmounts&) { return s.infoRow(21); }},
        {QStringLiteral("TBR"), [](CoverTarget, const CoverSource& s, const CoverAmounts&) { return s.infoRow(20); }},
        {QStringLiteral("TBZJGCS"),
         [](CoverTarget, const CoverSource& s, const CoverAmounts&) { return s.infoRow(22) + s.infoRow(23); }},
        {QStringLiteral("WorkDate"), [](CoverTarget, const CoverSource& s, const CoverAmounts&) { return s.infoRow(8); }},
        {QStringLiteral("WorkName"),
         [](CoverTarget t, const CoverSource& s, const CoverAmounts&) {
             if (s.infoRow(3).isEmpty() && coverRules(t).workNameFallsBackToUnitWork)
                 return s.infoRow(5);
             return s.infoRow(3);
         }},
        {QStringLiteral("WorkPriceD"),
         [](CoverTarget, const CoverSource&, const CoverAmounts& a) { return modFuction::MoneyToChinese(a.amount); }},
        {QStringLiteral("WorkPriceX"), [](CoverTarget, const CoverSource&, const CoverAmounts& a) { return money(a.amount); }},
        {QStringLiteral("WorkPrice2D"),
         [](CoverTarget, const CoverSource&, const CoverAmounts& a) { return modFuction::MoneyToChinese(a.second); }},
        {QStringLiteral("WorkPrice2X"), [](CoverTarget, const CoverSource&, const CoverAmounts& a) { return money(a.second); }},
        {QStringLiteral("ZBBZR"), [](CoverTarget, const CoverSource&, const CoverAmounts&) { return QString(); }},
        {QStringLiteral("ZBFDDBR"), [](CoverTarget, const CoverSource& s, const CoverAmounts&) { return s.infoRow(16); }},
        {QStringLiteral("ZBR"), [](CoverTarget, const CoverSource& s, const CoverAmounts&) { return s.infoRow(15); }},
        {QStringLiteral("ZBZJGCS"),
         [](CoverTarget, const CoverSource& s, const CoverAmounts&) { return s.infoRow(17) + s.infoRow(18); }},
        {QStringLiteral("BZR"), [](CoverTarget, const CoverSource& s, const CoverAmounts&) { return s.infoRow(11); }},
        {QStringLiteral("SHR"), [](CoverTarget, const CoverSource& s, const CoverAmounts&) { return s.infoRow(12); }},
        {QStringLiteral("GCLB"), [](CoverTarget, const CoverSource& s, const CoverAmounts&) { return s.infoRow(29); }},
        {QStringLiteral("QYDJ"), [](CoverTarget, const CoverSource& s, const CoverAmounts&) { return s.infoRow(30); }},
        {QStringLiteral("JZMJ"),
         [](CoverTarget, const CoverSource& s, const CoverAmounts&) {
             // Fifteen significant digits drop trailing zeros: "1200.50" becomes "1200.5 m²". An
             // area of 0 empties the cell rather than showing a zero.
             const double area = checked::leadingNumberOf(s.infoRow(9).trimmed());
             return area != 0 ? QString::number(area, 'g', 15) + QLatin1Char(' ') + kAreaUnit : QString();
         }},
        {QStringLiteral("XMWorkName"),
         [](CoverTarget, const CoverSource& s, const CoverAmounts&) { return s.infoRow(3) + s.infoRow(4) + s.infoRow(5); }},
        {QStringLiteral("PFZJ"),
         [](CoverTarget, const CoverSource& s, const CoverAmounts& a) {
             // The test for a positive area also guards the division. An amount of 600000 over
             // 1200 gives 500 for each unit of area, written in the money format with the unit
             // behind it.
             const double area = checked::leadingNumberOf(s.infoRow(9).trimmed());
             return area > 0 ? money(a.amount / area) + QStringLiteral(" 元/") + kAreaUnit : QString();
         }},
    };
    // The iterator tells an unknown key from a known one whose value is empty, such as "ZBBZR"; a
    // lookup with a default value would blur the two.
    const auto it = table.constFind(key);
    if (it == table.constEnd())
        return std::nullopt;
    return (*it)(target, s, amounts);
}

std::optional<QString> fieldValue(const QString& cellText, CoverTarget target, const CoverSource& source,
                                  const CoverAmounts& amounts)
{
    const std::optional<QString> key = CoverKey(cellText);
    if (!key)
        return std::nullopt;
    return coverKeyValue(*key, target, source, amounts);
}

}  // namespace reports::covers
