/*
 * Loads a cover template, works out the unit work's totals from its saved files and writes them,
 * with the information values, into the cells that the template marks with keys. FillFM drives it:
 * it reads the template into a local grid, chooses the source of the total, runs FillCoverCells
 * and only then hands the grid to the caller. FillCoverCells depends on its order: values first,
 * then their spread along the row, then the merging that copies the filled cells. Off-grid number
 * reads give 0, while a cell that the merging needs and the template lacks throws an AppError,
 * which FillFM turns into a Failed result.
 */
#include "reports/CoverFill.h"

#include "foundation/AppError.h"
#include "foundation/CheckedNumber.h"
#include "foundation/modFuction.h"
#include "platform/grid/GridFile.h"
#include "platform/grid/GridModel.h"
#include "reports/PrintData.h"

#include <QDir>
#include <QFileInfo>

namespace reports {

namespace {

const QString kGongCheng = QStringLiteral("工程");

double cellNumber(const grid::GridModel& g, int row, int col)
{
    // Lets callers pass rows() - 1 of an empty grid: row -1 reads as 0 rather than touching the
    // grid.
    if (row < 0 || col < 0 || row >= g.rows() || col >= g.cols())
        return 0;
    return checked::leadingNumberOf(g.text(row, col).trimmed());
}

QString spaced(const QString& text)
{
    // The last character gets its space too, so a title appended to the result needs no separator
    // of its own.
    QString out;
    for (QChar c : text) {
        out += c;
        out += QLatin1Char(' ');
    }
    return out;
}

QString withoutFinalGongCheng(QString text)
{
    // The suffix is two characters long, hence the 2; only one occurrence is removed, and a name
    // without it passes unchanged.
    if (text.endsWith(kGongCheng))
        text.chop(2);
    return text;
}

QString shortestNumber(double value)
{
    // Up to 15 significant digits without padding zeros: 120.50 gives "120.5" and 800 gives "800".
    return QString::number(value, 'g', 15);
}

}  // namespace

QString coverTemplatePath(const QString& programFolder, const QString& number)
{
    return QDir(programFolder).filePath(QStringLiteral("SysFile/PrintSet/FM") + number);
}

std::optional<QString> coverKey(const QString& cell)
{
    const qsizetype first = cell.indexOf(QLatin1Char('&'));
    if (first < 0)
        return std::nullopt;
    // The search resumes after the first "&", so "&ZY&" has its marks at 0 and 3 and yields the
    // two characters between them. "&&" yields an empty key, which coverValue does not know.
    const qsizetype second = cell.indexOf(QLatin1Char('&'), first + 1);
    if (second < 0)
        return std::nullopt;
    return cell.mid(first + 1, second - first - 1);
}

double roundedTotal(double total, const QString& amountFormat)
{
    // Capitals, figures and price per area all start from this value, so they agree with the
    // printed amount; 1234.567 under "0.00" is used as 1234.57.
    return checked::leadingNumberOf(modFuction::FormatNumber(total, amountFormat));
}

std::optional<QString> coverValue(const QString& key, int column, const CoverSource& s)
{
    // Several keys read differently in column 2 and in column 4; anything but 2 is treated as
    // column 4.
    const bool c2 = column == 2;
    const double t = roundedTotal(s.total, s.amountFormat);
    const double area = checked::leadingNumberOf(s.infoRow(9).trimmed());
    QString v;
    if (key == QLatin1String("ZY")) {
        QString name = s.infoRow(26);
        if (!name.endsWith(kGongCheng))
            name += kGongCheng;
        // Column 4 carries the budget title whatever the mode. Column 2 names the kind of document
        // only in norm mode, where any budgetKind other than 1 and 2 takes the last title; in
        // other modes it shows the name alone.
        if (!c2)
            v = spaced(name) + QStringLiteral("预 算 书");
        else if (s.pricingMode == 1)
            v = QStringLiteral("    ") + spaced(name)
                + (s.budgetKind == 1   ? QStringLiteral("预 算 书")
                   : s.budgetKind == 2 ? QStringLiteral("结 算 书")
                                       : QStringLiteral("决 算 书"));
        else
            v = name;
    } else if (key == QLatin1String("BZDW")) {
        v = s.infoRow(10);
    } else if (key == QLatin1String("DXDWWorkName")) {
        // Column 2 puts information row 3 in front of rows 4 and 5; column 4 leaves it out.
        v = withoutFinalGongCheng(c2 ? s.infoRow(3) + s.infoRow(4) + s.infoRow(5) : s.infoRow(4) + s.infoRow(5));
    } else if (key == QLatin1String("TBFDDBR")) {
        v = s.infoRow(21);
    } else if (key == QLatin1String("TBR")) {
        v = s.infoRow(20);
    } else if (key == QLatin1String("TBZJGCS")) {
        v = s.infoRow(22) + s.infoRow(23);
    } else if (key == QLatin1String("WorkDate")) {
        v = s.infoRow(8);
    } else if (key == QLatin1String("WorkName")) {
        // Column 2 prefers row 3 and falls back to row 5 when that is empty; column 4 shows row 5
        // in either case.
        v = c2 && !s.infoRow(3).isEmpty() ? s.infoRow(3) : s.infoRow(5);
    } else if (key == QLatin1String("WorkPriceD")) {
        v = modFuction::MoneyToChinese(t);
    } else if (key == QLatin1String("WorkPriceX")) {
        v = modFuction::FormatNumber(t, s.amountFormat);
        if (c2)
            v += QStringLiteral("(元)");
    } else if (key == QLatin1String("WorkPrice2D") && c2) {
        // In column 4 this key and the next one match no branch and end in the final else, so the
        // template's text stays there.
        v = modFuction::MoneyToChinese(s.total2);
    } else if (key == QLatin1String("WorkPrice2X") && c2) {
        v = modFuction::FormatNumber(s.total2, s.amountFormat) + QStringLiteral("(元)");
    } else if (key == QLatin1String("ZBBZR")) {
        // The empty value becomes " " below, which overwrites the template's text; returning none
        // would leave that text standing.
        v.clear();
    } else if (key == QLatin1String("ZBFDDBR")) {
        v = s.infoRow(16);
    } else if (key == QLatin1String("ZBR")) {
        v = s.infoRow(15);
    } else if (key == QLatin1String("ZBZJGCS")) {
        v = s.infoRow(17) + s.infoRow(18);
    } else if (key == QLatin1String("BZR")) {
        v = s.infoRow(11);
    } else if (key == QLatin1String("SHR")) {
        v = s.infoRow(12);
    } else if (key == QLatin1String("GCLB")) {
        v = s.infoRow(29);
    } else if (key == QLatin1String("QYDJ")) {
        v = s.infoRow(30);
    } else if (key == QLatin1String("JZMJ")) {
        // Without an area the value stays empty, so the unit sign is not shown on its own.
        if (area != 0)
            v = shortestNumber(area) + QLatin1Char(' ') + QString::fromUtf16(kAreaUnitSign);
    } else if (key == QLatin1String("XMWorkName")) {
        v = s.infoRow(3) + s.infoRow(4) + s.infoRow(5);
    } else if (key == QLatin1String("PFZJ")) {
        // The test also keeps the division away from zero. A total of 120000 over an area of 800
        // gives 150.00 per unit of area.
        if (area > 0)
            v = modFuction::FormatNumber(t / area, QStringLiteral("0.00")) + QStringLiteral(" 元/") + QString::fromUtf16(kAreaUnitSign);
    } else {
        return std::nullopt;
    }
    // A known key never yields an empty string; blankIfEmpty keeps the same rule for the rows it
    // is given.
    return v.isEmpty() ? QStringLiteral(" ") : v;
}

namespace {

// One row's text in column `from`, written to each column of `to`.
struct Copy {
    int row, from;
    std::vector<int> to;
};

// The merging recipe of one cover: blankRows are rows whose empty column 2 becomes a space,
// mergeRows those whose equal neighbours may join. mergeCover applies blanks, copies and merging
// in that order.
struct CoverMerge {
    int number;
    std::vector<Copy> copies;
    std::vector<int> blankRows;
    std::vector<int> mergeRows;
};

const std::vector<CoverMerge>& coverMerges()
{
    // Built once, on the first call. Rows 1 and 5 of covers 60 and 62 are copied and merged
    // without the blank substitute, so they are missing from the blank lists.
    static const std::vector<CoverMerge> merges = {
        {1, {{1, 2, {3}}}, {1}, {1}},
        {2, {{1, 2, {3}}, {3, 2, {3, 4}}, {4, 2, {3, 4}}}, {1, 3, 4}, {1, 3, 4}},
        // Cover 4 is set apart below: its row 4 writes capitals between its copies.
        {60,
         {{1, 2, {1, 3, 4}}, {2, 2, {3, 4}}, {3, 2, {3, 4}}, {4, 2, {3, 4}}, {5, 2, {3, 4}}, {9, 2, {3, 4}}},
         {2, 3, 4, 9},
         {1, 2, 3, 4, 5, 9}},
        {62,
         {{1, 2, {1, 3, 4}}, {2, 2, {3, 4}}, {3, 2, {3, 4}}, {4, 2, {3, 4}}, {5, 2, {3, 4}}, {7, 2, {3, 4}}},
         {2, 3, 4, 7},
         {1, 2, 3, 4, 5, 7}},
    };
    return merges;
}

void needCell(const grid::GridModel& g, int row, int col, int number)
{
    // Tests the upper bounds only; row and column must not be negative.
    if (row >= g.rows() || col >= g.cols())
        throw AppError(
            9, QStringLiteral("FillFM"),
            QStringLiteral("封面FM%1缺少第%2行第%3列，无法填写。").arg(number).arg(row).arg(col));
}

void copyCell(grid::GridModel& g, int row, int from, int to, int number)
{
    // Both cells are checked before the write, so a missing one leaves the row untouched.
    needCell(g, row, from, number);
    needCell(g, row, to, number);
    g.setText(row, to, g.text(row, from));
}

void blankIfEmpty(grid::GridModel& g, int row, int number)
{
    // Column 2 is the source of most copies, so the space must be in place before they run to
    // reach the other cells as well.
    needCell(g, row, 2, number);
    if (g.text(row, 2).isEmpty())
        g.setText(row, 2, QStringLiteral(" "));
}

void allowMerging(grid::GridModel& g, std::initializer_list<int> rows, int number)
{
    // Every row is checked before the grid's merge mode changes.
    for (int r : rows)
        needCell(g, r, 0, number);
    g.setMergeCells(grid::MergeMode::Free);
    for (int r : rows)
        g.setMergeRow(r, true);
}

void mergeCover(grid::GridModel& g, int number)
{
    if (number == 4) {
        // Cover 4 cannot use the table because one of its copies takes a text computed here. A
        // cover that is neither 4 nor in the table is left without merging.
        for (int r : {1, 3, 4})
            blankIfEmpty(g, r, number);
        copyCell(g, 1, 2, 3, number);
        copyCell(g, 1, 2, 4, number);
        copyCell(g, 3, 2, 3, number);
        copyCell(g, 3, 5, 6, number);
        copyCell(g, 4, 2, 3, number);
        needCell(g, 4, 5, number);
        // The amount already filled into column 2 is read back and written in capitals to column
        // 5. This must come before the next copy, which takes column 5 into column 6.
        g.setText(4, 5, modFuction::MoneyToChinese(cellNumber(g, 4, 2)));
        copyCell(g, 4, 5, 6, number);
        allowMerging(g, {1, 3, 4}, number);
        return;
    }
    for (const CoverMerge& m : coverMerges()) {
        if (m.number != number)
            continue;
        // Blanks go first because the copies read column 2 as it stands at that moment.
        for (int r : m.blankRows)
            blankIfEmpty(g, r, number);
        for (const Copy& c : m.copies)
            for (int to : c.to)
                copyCell(g, c.row, c.from, to, number);
        for (int r : m.mergeRows)
            needCell(g, r, 0, number);
        g.setMergeCells(grid::MergeMode::Free);
        for (int r : m.mergeRows)
            g.setMergeRow(r, true);
        return;
    }
}

void keyPass(grid::GridModel& g, int keyCol, int valueCol, const CoverSource& source)
{
    // A template too narrow for the key column has nothing to fill, which is no error.
    if (keyCol >= g.cols() || valueCol >= g.cols())
        return;
    for (int r = 0; r < g.rows(); ++r) {
        const std::optional<QString> key = coverKey(g.text(r, keyCol));
        if (!key)
            continue;
        // The key column itself is not changed, so spreadPass can find the same key again
        // afterwards.
        if (const std::optional<QString> value = coverValue(*key, valueCol, source))
            g.setText(r, valueCol, *value);
    }
}

// A value spread along its row: every other visible cell of the row that the template gives the
// key of the value's own cell (a name meant to stand across the cover: "&XMWorkName&" in columns 1
// to 4) shows the value too, so that the row's merging joins them into one cell as wide as the
// name needs.
void spreadPass(grid::GridModel& g, int keyCol, int valueCol)
{
    constexpr int kFirstShown = 1, kLastShown = 6;
    if (keyCol >= g.cols() || valueCol >= g.cols())
        return;
    for (int r = 0; r < g.rows(); ++r) {
        const std::optional<QString> key = coverKey(g.text(r, keyCol));
        if (!key)
            continue;
        // A cell without a key compares as none and never equals the row's key, so plain template
        // text survives. The value cell is skipped because it is the source.
        for (int c = kFirstShown; c <= kLastShown && c < g.cols(); ++c)
            if (c != valueCol && coverKey(g.text(r, c)) == key)
                g.setText(r, c, g.text(r, valueCol));
    }
}

}  // namespace

void FillCoverCells(grid::GridModel& cover, int number, const CoverSource& source)
{
    // Each key pass must precede the spread for its column, since the spread copies the value
    // cell's current text. The merging comes last because its copies and cover 4's capitals read
    // the filled values.
    keyPass(cover, CoverCol::Key2, 2, source);
    keyPass(cover, CoverCol::Key4, 4, source);
    spreadPass(cover, CoverCol::Key2, 2);
    spreadPass(cover, CoverCol::Key4, 4);
    mergeCover(cover, number);
}

double GetWorkPrice(const QString& workFolder, int pricingMode, int budgetKind)
{
    QString n;
    if (pricingMode == 1)
        n = QStringLiteral("15");
    else if (budgetKind == 2)
        n = QStringLiteral("8");
    else if (budgetKind == 3)
        n = QStringLiteral("11");
    else if (budgetKind == 4)
        n = QStringLiteral("14");
    const QString path = printTablePath(workFolder, n);
    // Outside norm mode, a budgetKind other than 2, 3 or 4 selects no table, and the total is 0.
    if (n.isEmpty() || !QFileInfo(path).isFile())
        return 0;
    grid::GridModel data;
    const grid::FileResult loaded = grid::GridFile::load(path, data);
    if (!loaded)
        throw AppError(75, QStringLiteral("GetWorkPrice"), loaded.error);
    // The total stands in column 2 of the table's last row.
    return cellNumber(data, data.rows() - 1, 2);
}

double GetDWWorkPrice(const QString& workFolder, int pricingMode)
{
    grid::GridModel page;
    const QString path =
        QDir(workFolder).filePath(pricingMode == 1 ? QStringLiteral("TotalFY") : QStringLiteral("FY"));
    // Unlike GetWorkPrice, a file that exists but cannot be read also gives 0 here.
    if (!QFileInfo(path).isFile() || !grid::GridFile::load(path, page))
        return 0;
    if (pricingMode == 1) {
        double sum = 0;
        // A row counts when column 4 or column 11 is not zero; its column 27 is then added,
        // whatever the other cells hold.
        for (int r = 0; r < page.rows(); ++r)
            if (cellNumber(page, r, 4) != 0 || cellNumber(page, r, 11) != 0)
                sum += cellNumber(page, r, 27);
        return sum;
    }
    return cellNumber(page, page.rows() - 1, 5);
}

double GetDXWorkPrice(int pricingMode, const QString& summaryPath)
{
    if (pricingMode == 1 || summaryPath.isEmpty() || !QFileInfo(summaryPath).isFile())
        return 0;
    grid::GridModel summary;
    if (!grid::GridFile::load(summaryPath, summary) || summary.rows() < 2)
        return 0;
    double sum = 0;
    // Row 0 is left out of the sum. Each later row adds column 2 less column 4, so 500 and 80 add
    // 420.
    for (int r = 1; r < summary.rows(); ++r)
        sum += cellNumber(summary, r, 2) - cellNumber(summary, r, 4);
    return sum;
}

bool coverUsesFeeFiles(int number, const CoverSource& source)
{
    return number == 60 || number == 62 || (source.infoRow(3).isEmpty() && source.infoRow(4).isEmpty());
}

CoverFillResult FillFM(grid::GridModel& cover, int number, const QString& programFolder, const QString& workFolder,
                       const QString& summaryPath, CoverSource source)
{
    CoverFillResult result;
    const QString path = coverTemplatePath(programFolder, QString::number(number));
    if (!QFileInfo(path).isFile())
        return result;
    try {
        // Everything is done on this local grid, so an AppError at any step leaves the caller's
        // cover as it was.
        grid::GridModel filled;
        const grid::FileResult loaded = grid::GridFile::load(path, filled);
        if (!loaded)
            throw AppError(75, QStringLiteral("FillFM"), loaded.error);
        // `source` is the function's own copy; totals set by the caller are replaced here.
        source.total = coverUsesFeeFiles(number, source)
                           ? GetDWWorkPrice(workFolder, source.pricingMode)
                           : GetWorkPrice(workFolder, source.pricingMode, source.budgetKind);
        source.total = roundedTotal(source.total, source.amountFormat);
        source.total2 = number == 5 ? GetDXWorkPrice(source.pricingMode, summaryPath) : 0;
        FillCoverCells(filled, number, source);
        cover = filled;
        result.outcome = FillOutcome::Filled;
    } catch (const AppError& e) {
        // Only AppError becomes a result; any other exception passes on to the caller.
        result.outcome = FillOutcome::Failed;
        result.message = e.description();
    }
    return result;
}

}  // namespace reports
