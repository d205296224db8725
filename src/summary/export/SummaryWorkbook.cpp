/*
 * Turns the finished preview into one worksheet, with the visible heading rows on top, the body
 * below and hidden columns squeezed out. summaryWorkbookSheet converts both grids, copies their
 * cells through a map of kept columns, and then adds widths, merges, row heights and page set-up.
 * Its merges go through one MergeSet, which writes straight into the sheet's own list and joins or
 * refuses a merge that overlaps an earlier one.
 */
#include "summary/export/SummaryWorkbook.h"

#include "platform/grid/GridModel.h"
#include "reports/export/ReportSheet.h"

#include <algorithm>
#include <unordered_map>
#include <vector>

namespace summary {

namespace {

// Both corners are inclusive, so two ranges that share a single cell already overlap.
bool overlaps(const office::XlsxMerge& a, const office::XlsxMerge& b)
{
    return a.row1 <= b.row2 && b.row1 <= a.row2 && a.col1 <= b.col2 && b.col1 <= a.col2;
}

// The codes run in threes, so 1, 4 and 7 give left, centre and right; a code outside 0 to 8 falls
// to General.
office::XlsxStyle::Align alignOf(int code)
{
    switch (code) {
    case 0: case 1: case 2: return office::XlsxStyle::Align::Left;
    case 3: case 4: case 5: return office::XlsxStyle::Align::Center;
    case 6: case 7: case 8: return office::XlsxStyle::Align::Right;
    default: return office::XlsxStyle::Align::General;
    }
}

}  // namespace

// Takes the letters from the last to the first; n - 1 makes the digits run from 1 to 26 with no
// zero. For 28 the first pass gives B and leaves n at 1, which gives A, so the result is AB; 702
// gives ZZ.
QString ExcelColumnName(int n)
{
    QString letters;
    for (; n > 0; n = (n - 1) / 26)
        letters.prepend(QChar(u'A' + (n - 1) % 26));
    return letters;
}

namespace {

long cells(const office::XlsxMerge& m)
{
    return long(m.row2 - m.row1 + 1) * (m.col2 - m.col1 + 1);
}

// The merges of a sheet with the rows each one covers, so that a new merge is checked only
// against those that share a row with it.
class MergeSet {
public:
    // Holds a reference to the caller's list, which must outlive the set and not be changed from
    // elsewhere meanwhile, since the row index stores positions in it.
    explicit MergeSet(QVector<office::XlsxMerge>& merges) : m_merges(merges)
    {
        for (int i = 0; i < m_merges.size(); ++i)
            index(i);
    }

    // A single cell is ignored, a merge touching nothing is appended, and one touching two or more
    // entries is dropped. Touching exactly one, it is joined if possible: rows 0-1 and 1-2 of a
    // column give 2 + 2 - 1 = 3 cells, the size of their box, so they become one. An L of 3 cells
    // has a box of 4 and is dropped.
    void add(const office::XlsxMerge& merge)
    {
        if (merge.row1 == merge.row2 && merge.col1 == merge.col2)
            return;
        const std::vector<int> touched = overlapping(merge, -1);
        if (touched.empty()) {
            m_merges << merge;
            index(int(m_merges.size()) - 1);
            return;
        }
        if (touched.size() > 1)
            return;
        const int i = touched.front();
        const office::XlsxMerge old = m_merges[i];
        const office::XlsxMerge box{std::min(old.row1, merge.row1), std::min(old.col1, merge.col1), std::max(old.row2, merge.row2),
                                    std::max(old.col2, merge.col2)};
        const long common = long(std::min(old.row2, merge.row2) - std::max(old.row1, merge.row1) + 1)
                            * (std::min(old.col2, merge.col2) - std::max(old.col1, merge.col1) + 1);
        // The two join when their union fills its bounding box, and the box overlaps nothing else.
        if (cells(old) + cells(merge) - common != cells(box) || !overlapping(box, i).empty())
            return;
        // The joined box keeps the old position. It can only grow, so earlier row entries stay
        // right and index() adds just the new rows.
        m_merges[i] = box;
        index(i);
    }

private:
    void index(int i)
    {
        const office::XlsxMerge& m = m_merges[i];
        for (int r = m.row1; r <= m.row2; ++r) {
            std::vector<int>& list = m_byRow[r];
            if (std::find(list.begin(), list.end(), i) == list.end())
                list.push_back(i);
        }
    }

    // The entry named by except is the one being enlarged, which would otherwise collide with its
    // own box. An entry spanning several rows is met once per row but recorded once, so the caller
    // can rely on the size of the result.
    std::vector<int> overlapping(const office::XlsxMerge& m, int except) const
    {
        std::vector<int> out;
        for (int r = m.row1; r <= m.row2; ++r) {
            const auto found = m_byRow.find(r);
            if (found == m_byRow.end())
                continue;
            for (const int i : found->second)
                if (i != except && overlaps(m_merges[i], m) && std::find(out.begin(), out.end(), i) == out.end())
                    out.push_back(i);
        }
        return out;
    }

    QVector<office::XlsxMerge>& m_merges;
    std::unordered_map<int, std::vector<int>> m_byRow;
};

}  // namespace

void addMerge(QVector<office::XlsxMerge>& merges, const office::XlsxMerge& merge)
{
    // The whole list is indexed anew at each call, whereas summaryWorkbookSheet keeps one set for
    // all its merges.
    MergeSet(merges).add(merge);
}

QString validSheetName(const QString& name)
{
    QString out;
    for (const QChar ch : name)
        out += QStringLiteral(":\\/?*[]").contains(ch) || ch.unicode() < 32 ? QLatin1Char('_') : ch;
    // Excel does not accept an apostrophe at either end of a sheet name.
    while (out.startsWith(QLatin1Char('\'')))
        out.remove(0, 1);
    while (out.endsWith(QLatin1Char('\'')))
        out.chop(1);
    out = out.left(31);
    return out.trimmed().isEmpty() ? QStringLiteral("Sheet1") : out;
}

namespace {
constexpr int kTextColumn = 8;  // SetColumnTypes' "str"
}  // namespace

office::XlsxSheet summaryWorkbookSheet(const grid::GridModel& head, const grid::GridModel& data,
                                       const std::vector<NameRowInfo>& nameRows,
                                       const std::vector<ColumnInfo>& columnInfos,
                                       const std::vector<MergeRange>& mergeRanges, const QString& reportName,
                                       const QString& projectName, const std::vector<int>& columnTypes)
{
    office::GridSheetOptions options;
    options.border = true;
    const office::XlsxSheet headSheet = office::sheetFromGrid(head, options);
    const office::XlsxSheet dataSheet = office::sheetFromGrid(data, options);
    // The columns kept: those the head shows.
    std::vector<int> kept;
    // Maps a grid column to its sheet column, -1 for a hidden one. Head widths 900, 0, 700 give
    // the map 0, -1, 1, and kept holds 0 and 2. Columns beyond the head's are kept.
    std::vector<int> newColumn(size_t(std::max(0, data.cols())), -1);
    for (int c = 0; c < data.cols(); ++c) {
        if (c < head.cols() && head.colWidth(c) == 0)
            continue;
        newColumn[size_t(c)] = int(kept.size());
        kept.push_back(c);
    }
    // Ends one past the last heading row that has a height, so a hidden row between visible ones
    // still counts: heights 300, 0, 300 give 3, while 300, 300, 0 give 2.
    int headRows = 0;
    for (int r = 0; r < head.fixedRows() && r < head.rows(); ++r)
        if (head.rowHeight(r) != 0)
            headRows = r + 1;
    office::XlsxSheet sheet;
    sheet.name = validSheetName(reportName);
    sheet.resize(headRows + data.rows(), int(kept.size()));
    sheet.widths.fill(-1, sheet.cols);
    // Style numbers belong to one sheet, so a style is read from the source sheet and registered
    // in the new one. A body column without a record keeps the alignment its grid gave.
    const auto copy = [&sheet](const office::XlsxSheet& from, int fromRow, int fromCol, int toRow, int toCol, const ColumnInfo* info,
                               bool centre) {
        if (fromCol >= from.cols)
            return;
        const office::XlsxCell& source = from.cell(fromRow, fromCol);
        office::XlsxCell& target = sheet.cell(toRow, toCol);
        target.text = source.text;
        target.isNumber = source.isNumber;
        target.value = source.value;
        office::XlsxStyle style = from.styles.value(source.style);
        style.border = true;
        style.wrap = true;
        if (centre)
            style.align = office::XlsxStyle::Align::Center;
        else if (info)
            style.align = alignOf(info->Alignment);
        target.style = sheet.styleIndex(style);
    };
    for (int r = 0; r < headRows; ++r)
        for (size_t k = 0; k < kept.size(); ++k)
            copy(headSheet, r, kept[k], r, int(k), nullptr, true);
    for (int r = 0; r < data.rows(); ++r)
        for (size_t k = 0; k < kept.size(); ++k) {
            const int c = kept[k];
            const ColumnInfo* info = c < int(columnInfos.size()) ? &columnInfos[size_t(c)] : nullptr;
            copy(dataSheet, r, c, headRows + r, int(k), info, false);
            // A column the table types as text keeps its texts (codes keep their leading zeros);
            // number columns and untyped ones take the texts that read as numbers as numbers.
            if (c < int(columnTypes.size()) && columnTypes[size_t(c)] == kTextColumn) {
                office::XlsxCell& cell = sheet.cell(headRows + r, int(k));
                if (cell.isNumber) {
                    cell.isNumber = false;
                    // Other cells may share this style number, so a changed copy is registered and
                    // the entry itself is left alone.
                    office::XlsxStyle style = sheet.styles.value(cell.style);
                    style.numberFormat.clear();
                    cell.style = sheet.styleIndex(style);
                }
            }
        }
    // Widths: the body's, else the head's (twips to the workbook's character widths).
    for (size_t k = 0; k < kept.size(); ++k) {
        const int c = kept[k];
        // A width of 1134 twips becomes 20 and then 11.4 characters; without a width in either
        // grid the column stays at -1.
        const int twips = data.colWidth(c) > 0 ? data.colWidth(c) : (c < head.cols() ? head.colWidth(c) : -1);
        sheet.widths[int(k)] = twips > 0 ? twips / 56.7 * 0.57 : -1;
    }
    // Merges: the head's equal cells above, then to the left; the merged name rows; the ranges.
    MergeSet merges(sheet.merges);
    // Downward pairs go in first and so win: with X X above X Y, the left column is merged, and
    // the pair X X across the top would make an L and is refused.
    for (size_t k = 0; k < kept.size(); ++k)
        for (int j = 1; j < headRows; ++j)
            if (head.text(j - 1, kept[k]) == head.text(j, kept[k]))
                merges.add({j - 1, int(k), j, int(k)});
    for (int j = 0; j < headRows; ++j)
        for (size_t k = 1; k < kept.size(); ++k)
            if (head.text(j, kept[k - 1]) == head.text(j, kept[k]))
                merges.add({j, int(k) - 1, j, int(k)});
    for (const NameRowInfo& n : nameRows) {
        // Row counts from the first body row, hence the offset. The alignment below goes to each
        // cell of the row, merged or not, and replaces the column's.
        const int r = headRows + n.Row;
        if (n.Merged && sheet.cols > 1 && r < sheet.rows)
            merges.add({r, 0, r, sheet.cols - 1});
        for (int k = 0; k < sheet.cols && r < sheet.rows; ++k) {
            office::XlsxStyle style = sheet.styles.value(sheet.cell(r, k).style);
            style.align = alignOf(n.Alignment);
            sheet.cell(r, k).style = sheet.styleIndex(style);
        }
    }
    for (const MergeRange& m : mergeRanges) {
        // A range in a hidden or unknown column has no place in the sheet and is skipped.
        if (m.Column < 0 || m.Column >= int(newColumn.size()) || newColumn[size_t(m.Column)] < 0)
            continue;
        const int c = newColumn[size_t(m.Column)];
        merges.add({headRows + m.FirstRow, c, headRows + m.LastRow, c});
    }
    // Rows as high as their wrapped texts (a long 计算基础 would run into the rows below).
    reports::xlsx::fitRowHeights(sheet);
    // Page set-up: the table's width on one page, as many pages down as it takes.
    office::XlsxPageSetup& page = sheet.page;
    page.fitPagesWide = 1;
    page.fitPagesTall = 0;
    // Without heading rows the last title row would be -1, so no repeated rows are set.
    if (headRows > 0) {
        page.titleRowFirst = 0;
        page.titleRowLast = headRows - 1;
    }
    // In a header text &L, &C and &R open the left, centre and right parts, and &P and &N stand
    // for the page and the page count. The line feeds set the side parts lower than the report
    // title.
    const QString lf = QStringLiteral("\n\n\n");
    page.header = QStringLiteral("&L&\"宋体,常规\"&9") + lf + QStringLiteral("  工程名称：") + projectName
                  + QStringLiteral("&C&\"黑体,常规\"&16") + reportName + QStringLiteral("&R&\"宋体,常规\"&9") + lf
                  + QStringLiteral(" 第 &P 页 共 &N 页");
    page.hasMargins = true;
    page.marginLeft = 0.47244094488189;
    page.marginRight = 0.47244094488189;
    page.marginTop = 1.41732283464567;
    page.marginBottom = 0.590551181102362;
    page.marginHeader = 0.78740157480315;
    page.marginFooter = 0.393700787401575;
    page.paper = 9;
    page.landscape = false;
    return sheet;
}

}  // namespace summary
