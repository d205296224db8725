/*
 * Turns a grid of bill items into a paged document and hands it to the writer. calculationDocument
 * walks the grid from one marked row to the next, emitting three heading lines and one table per
 * item with a page break between items. The helpers read through cell(), so an item cut short by
 * the end of the grid yields empty text instead of a read outside it. The caller's billCount
 * decides which item is the last one.
 */
#include "analysis/resources/CalculationTable.h"

#include "platform/grid/GridModel.h"

#include <array>
#include <numeric>

namespace analysis::resources {

namespace {

using office::DocxAlign;
using office::docxTwipsFromCm;

const QString kTitle = QStringLiteral("分部分项清单子目综合单价计算表");
const QString kSong = QStringLiteral("宋体");
const QString kHei = QStringLiteral("黑体");
constexpr double kSize = 9;

struct Column {
    const char16_t* caption;
    double cm;
    DocxAlign align;
};
constexpr std::array<Column, 8> kColumns = {{
    {u"序号", 1.5, DocxAlign::Center},
    {u"编号", 2, DocxAlign::Center},
    {u"名称", 5, DocxAlign::Left},
    {u"单位", 1.5, DocxAlign::Center},
    {u"消耗量", 2, DocxAlign::Right},
    {u"单价", 2, DocxAlign::Right},
    {u"合价", 2.5, DocxAlign::Right},
    {u"备注", 3, DocxAlign::Left},
}};
// Index in kColumns of the widest column, which takes the rounding remainder; it has to follow if
// the columns are reordered.
constexpr int kNameColumn = 2;

// Gives empty text past the last row or column. Negative indexes are not checked.
QString cell(const grid::GridModel& g, int row, int col)
{
    return row < g.rows() && col < g.cols() ? g.text(row, col) : QString();
}

bool isBillRow(const grid::GridModel& g, int row)
{
    return cell(g, row, kBillMarkCol) == kBillMark;
}

// The columns' widths in the proportions of their centimetres, together as wide as the text area
// (their centimetres add up to more than it holds).
QVector<int> columnWidths(int textArea)
{
    double total = 0;
    for (const Column& c : kColumns)
        total += c.cm;
    QVector<int> widths;
    // The cast cuts fractions off, so the sum can fall short. For a text area of 1000 the widths
    // add up to 995, and the name column grows from 256 to 261.
    for (const Column& c : kColumns)
        widths << static_cast<int>(c.cm / total * textArea);
    widths[kNameColumn] += textArea - std::accumulate(widths.begin(), widths.end(), 0);
    return widths;
}

office::DocxParagraph headingLine(const grid::GridModel& g, int row)
{
    office::DocxParagraph p;
    // The text has a single tab. A left part that runs past the 0.32 cm stop carries it on to the
    // one at 14.07 cm, where the right part starts.
    p.text = cell(g, row, 1) + cell(g, row, 2) + QLatin1Char('\t') + cell(g, row, 6) + cell(g, row, 7);
    p.font = {kSong, kSize};
    p.leftTabs = {docxTwipsFromCm(0.32), docxTwipsFromCm(14.07)};
    return p;
}

office::DocxTable itemTable(const grid::GridModel& g, int firstDetail, int details, int textArea)
{
    office::DocxTable t;
    // One row more than the details, for the captions; with no details the table is just its
    // caption row.
    t.resize(1 + details, static_cast<int>(kColumns.size()));
    t.widths = columnWidths(textArea);
    t.centred = true;
    t.minRowHeight = docxTwipsFromCm(0.62);
    t.cellMarginLeft = t.cellMarginRight = docxTwipsFromCm(0.09);
    t.headerRows = 1;
    t.verticalCentre = true;
    // The word processor's plain table: single half-point lines.
    t.outerBorder = t.innerBorder = 4;
    for (int c = 0; c < t.cols; ++c) {
        office::DocxCell& head = t.cell(0, c);
        head.text = QString::fromUtf16(kColumns[static_cast<size_t>(c)].caption);
        head.font = {kHei, kSize};
        head.align = DocxAlign::Center;
        for (int j = 1; j <= details; ++j) {
            office::DocxCell& d = t.cell(j, c);
            d.font = {kSong, kSize};
            d.align = kColumns[static_cast<size_t>(c)].align;
            // Table column c takes grid column c + 1, as grid column 0 is not shown. The eighth
            // column has no source and stays blank.
            if (c < 7)
                d.text = cell(g, firstDetail + j - 1, c + 1);
        }
    }
    return t;
}

}  // namespace

office::DocxDocument calculationDocument(const grid::GridModel& vs, int billCount)
{
    office::DocxDocument d;
    d.pageWidth = docxTwipsFromCm(21);
    d.pageHeight = docxTwipsFromCm(29.7);
    d.landscape = false;
    d.marginTop = docxTwipsFromCm(2);
    d.marginBottom = docxTwipsFromCm(1.5);
    d.marginLeft = docxTwipsFromCm(1.5);
    d.marginRight = docxTwipsFromCm(1.5);
    d.gutter = 0;
    d.marginHeader = docxTwipsFromCm(1);
    d.marginFooter = docxTwipsFromCm(1);
    d.lineGrid = true;
    const int textArea = d.pageWidth - d.marginLeft - d.marginRight;

    office::DocxParagraph title;
    title.text = kTitle;
    title.font = {kHei, 16};
    title.align = DocxAlign::Center;
    office::DocxParagraph pages;
    pages.text = QStringLiteral("第 {PAGE} 页 共 {NUMPAGES} 页");
    pages.font = {kSong, kSize};
    pages.align = DocxAlign::Right;
    // Both lines sit in the page header, so they repeat when an item's table runs over several
    // pages.
    d.header = {title, pages};

    int ordinal = 0;
    for (int r = 1; r < vs.rows();) {
        if (!isBillRow(vs, r)) {
            ++r;
            continue;
        }
        ++ordinal;
        // Depends on the caller's count. If it is too small, the item of that ordinal takes in all
        // remaining rows; if too large, no item counts as last and a page break follows the final
        // one too.
        const bool last = ordinal == billCount;
        // The heading rows are skipped without looking for a mark in them. With marks at rows 1
        // and 7, rows 1 to 3 are headings, end becomes 7, and rows 4 to 6 are the three details.
        int end = r + 3;  // the row after the item's last detail row
        if (last)
            end = std::max(end, vs.rows());
        else
            while (end < vs.rows() && !isBillRow(vs, end))
                ++end;
        for (int k = 0; k < 3; ++k) {
            office::DocxBlock line;
            line.paragraph = headingLine(vs, r + k);
            d.body << line;
        }
        office::DocxBlock table;
        table.kind = office::DocxBlock::Kind::Table;
        // The count is clamped at both ends, so a grid that stops within the heading rows gives 0
        // details, not a negative number.
        table.table = itemTable(vs, r + 3, std::max(0, std::min(end, vs.rows()) - (r + 3)), textArea);
        d.body << table;
        if (ordinal < billCount)
            d.body << office::DocxBlock::pageBreak();
        // end is at least r + 3, so the loop always advances; after the last item it is at or past
        // the grid's end.
        r = end;
    }
    return d;
}

office::XlsxResult PuttoWord(const grid::GridModel& vs, int billCount, const QString& path)
{
    return office::writeDocx(path, calculationDocument(vs, billCount));
}

}  // namespace analysis::resources
