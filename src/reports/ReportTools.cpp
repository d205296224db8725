/*
 * Works out answers for the reports page from the arguments and a few constant tables. Nothing
 * here changes a grid or remembers a call, so the order of calls is free and the caller has to
 * apply each result. For a cover edit, coverEditTarget names the information rows, and a second
 * row above 0 means the text is to be divided with SplitFMText.
 */
#include "reports/ReportTools.h"

#include "foundation/CheckedNumber.h"
#include "platform/grid/GridModel.h"

#include <QStringList>

namespace reports {

int PrintPageKind(int pricingMode, int billSpec, int reportNumber)
{
    if (pricingMode == 1)
        return 0;
    // A number counts only together with its edition: report 17 under 2003 and report 3 under 2008
    // both fall through to 0.
    if (reportNumber == 17 && (billSpec == 1 || billSpec == 2))
        return 17;
    if (reportNumber == 3 && billSpec == 0)
        return 3;
    return 0;
}

int PrintPageKind(int pricingMode, int billSpec, const QString& reportNumber)
{
    bool ok = false;
    // Spaces around the number are accepted, but an empty text or "17.0" fails the conversion and
    // gives 0.
    const int n = reportNumber.trimmed().toInt(&ok);
    return ok ? PrintPageKind(pricingMode, billSpec, n) : 0;
}

bool isExcelHZExcluded(int pricingMode, int billSpec, const QString& tableCode)
{
    static const QStringList norm{QStringLiteral("B3"), QStringLiteral("B4")};
    static const QStringList bill{QStringLiteral("B3"),  QStringLiteral("B4"),   QStringLiteral("B51"),
                                  QStringLiteral("B52"), QStringLiteral("C3"),   QStringLiteral("C4"),
                                  QStringLiteral("BD"),  QStringLiteral("B127"), QStringLiteral("B64"),
                                  QStringLiteral("C12"), QStringLiteral("BE"),   QStringLiteral("CC"),
                                  QStringLiteral("B112"), QStringLiteral("B113"), QStringLiteral("B114")};
    static const QStringList bill2003{QStringLiteral("A4"),  QStringLiteral("A5"),  QStringLiteral("B3"),
                                      QStringLiteral("B4"),  QStringLiteral("B63"), QStringLiteral("B64"),
                                      QStringLiteral("B65"), QStringLiteral("B66"), QStringLiteral("C3"),
                                      QStringLiteral("C4"),  QStringLiteral("BD")};
    // Norm mode decides before the bill edition is looked at. Codes must match whole and in the
    // same case, and in bill mode an edition other than 0, 1 or 2 withholds nothing.
    if (pricingMode == 1)
        return norm.contains(tableCode);
    if (billSpec == 1 || billSpec == 2)
        return bill.contains(tableCode);
    if (billSpec == 0)
        return bill2003.contains(tableCode);
    return false;
}

double coverGridWidth(int paperWidth, int marginLeft, int marginRight)
{
    // The arguments are millimetres, at 56.7 twips each. Paper 210 wide with margins of 20 and 20
    // gives 170 * 56.7 = 9639, plus 605, so 10244.
    return double(paperWidth - marginLeft - marginRight) * 56.7 + 255 + 350;
}

std::optional<int> neighbourWidthAfterDrag(const grid::GridModel& grid, int col, int before, bool keepTotal,
                                           bool neighbourShown)
{
    if (!keepTotal || col < 0 || col + 1 >= grid.cols() || !neighbourShown)
        return std::nullopt;
    // The grid must already hold the dragged width, as `before` is the only record of the old one.
    const int after = grid.colWidth(col);
    const int next = grid.colWidth(col + 1);
    if (after <= before)
        return next + (before - after);
    // With a neighbour of 500, a drag from 1000 to 1200 leaves it 300. A drag to 1600 would leave
    // -100, so it gets 100 and the table grows by 200 after all.
    const int narrowed = next - (after - before);
    return narrowed > 0 ? narrowed : 100;
}

namespace {
// Code page 936 writes ASCII and its euro sign in one byte; everything else it has takes two, and
// a character it lacks is taken for a Chinese one.
bool isSingleByte(QChar c)
{
    return c.unicode() < 0x80 || c.unicode() == 0x20AC;
}
}  // namespace

QString SplitFMText(const QString& text, int part)
{
    const QString t = text.trimmed();
    if (t.isEmpty())
        return QString();
    const bool leadingChinese = !isSingleByte(t.front());
    qsizetype cut = 0;
    // Only the first change of kind cuts: "工程A1号" gives "工程" and "A1号". The test against
    // leadingChinese holds while characters are of the first one's kind. A space is single-byte,
    // so one between the parts goes with the non-Chinese side.
    while (cut < t.size() && isSingleByte(t.at(cut)) != leadingChinese)
        ++cut;
    const QString head = t.left(cut);
    const QString tail = t.mid(cut);
    // The parts are told apart by kind, not by place, so "A1工程" also yields "工程" for part 1. A
    // text of one kind leaves the other part empty.
    const QString& chinese = leadingChinese ? head : tail;
    const QString& rest = leadingChinese ? tail : head;
    return part == 1 ? chinese : rest;
}

std::optional<CoverEditTarget> coverEditTarget(int reportNumber, int coverRow)
{
    struct Entry {
        int report, row;
        CoverEditTarget target;
    };
    // Each entry is report, cover row, then the target. {23, 5, {17, 18, false}} sends the Chinese
    // part to information row 17 and the rest to 18. The entries with capitals set, all on cover
    // row 4, leave both rows at 0.
    static const Entry table[] = {
        {23, 3, {15, 0, false}}, {23, 4, {16, 0, false}}, {23, 5, {17, 18, false}}, {23, 6, {11, 0, false}},
        {23, 7, {8, 0, false}},  {15, 3, {10, 0, false}}, {15, 4, {16, 0, false}}, {15, 6, {17, 18, false}},
        {15, 7, {11, 0, false}}, {15, 8, {8, 0, false}},  {16, 3, {20, 0, false}}, {16, 4, {21, 0, false}},
        {16, 5, {22, 23, false}}, {16, 6, {11, 0, false}}, {16, 7, {8, 0, false}}, {17, 2, {15, 0, false}},
        {17, 4, {0, 0, true}},   {17, 6, {20, 0, false}}, {17, 7, {21, 0, false}}, {17, 8, {8, 0, false}},
        {3, 4, {0, 0, true}},    {61, 4, {0, 0, true}},
    };
    for (const Entry& e : table)
        if (e.report == reportNumber && e.row == coverRow)
            return e.target;
    return std::nullopt;
}

}  // namespace reports
