#include "reports/export/WordTable.h"

#include "foundation/CheckedNumber.h"
#include "platform/grid/GridModel.h"
#include "reports/ColumnFit.h"
#include "reports/PrintTable.h"

#include <algorithm>
#include <vector>

namespace reports::word {

namespace {

const QString kSongTi = QStringLiteral("宋体");
const QString kHeiTi = QStringLiteral("黑体");
constexpr double kBodySize = 9;

int alignmentCode(const grid::GridModel& printData, int col)
{
    if (printData.rows() <= PrintRow::Alignment || col >= printData.cols())
        return 1;
    return checked::leadingIntegerOr<int>(printData.text(PrintRow::Alignment, col).trimmed(), 0);
}

bool mergeFlag(const grid::GridModel& printData, int col)
{
    return printData.rows() > PrintRow::Merge && col < printData.cols()
           && checked::leadingNumberOf(printData.text(PrintRow::Merge, col).trimmed()) == 1;
}

office::DocxAlign alignOf(int code)
{
    switch (code) {
    case 1: return office::DocxAlign::Left;
    case 4: return office::DocxAlign::Center;
    default: return office::DocxAlign::Right;
    }
}

}  // namespace

int wordColumnWidth(int twips)
{
    // Twips of the report (56.7 a millimetre) to centimetres, then as the word processor converts.
    return office::docxTwipsFromCm(twips / 56.7 / 10.0);
}

bool isBlankZero(const QString& text)
{
    return !text.endsWith(QLatin1Char('%')) && checked::leadingNumberOf(text) == 0;
}

QString projectLine(const QString& scope, const UnitNames& names, Variant variant)
{
    const QString head = QStringLiteral("工程名称：");
    if (variant == Variant::Earlier)
        return head + names.unitWork;
    if (scope == QStringLiteral("XM"))
        return head + names.project;
    if (scope == QStringLiteral("DX"))
        return head + names.project + names.singleWork;
    if (scope == QStringLiteral("DW"))
        return head + names.project + names.singleWork + names.unitWork;
    return {};
}

WordTable buildWordTable(const grid::GridModel& printData, const grid::GridModel& title, const grid::GridModel& body,
                         const UnitNames& names, Variant variant)
{
    WordTable w;
    if (printData.rows() > 0 && printData.cols() > 0)
        w.title = printData.text(PrintRow::Title, 0);
    const QString scope = printData.rows() > 0 && printData.cols() > 2 ? printData.text(PrintRow::Title, 2) : QString();
    w.projectLine = projectLine(scope, names, variant);

    QVector<int> shown;  // grid columns exported, in order
    for (int c = 0; c < title.cols(); ++c)
        if (title.colWidth(c) >= 1)
            shown << c;
    const int cols = int(shown.size());
    const int bodyRows = body.rows();
    office::DocxTable& t = w.table;
    t.resize(cols > 0 ? bodyRows + 2 : 0, cols);
    if (cols == 0)
        return w;
    t.headerRows = 2;
    t.minRowHeight = office::docxTwipsFromCm(0.62);
    t.cellMarginLeft = t.cellMarginRight = office::docxTwipsFromCm(0.09);
    t.centred = true;
    t.outerBorder = 8;  // 1 pt
    t.innerBorder = 4;  // 0.5 pt

    const auto first = [&title](int c) { return title.rows() > 0 ? title.text(0, c) : QString(); };
    const auto second = [&title](int c) { return title.rows() > 1 ? title.text(1, c) : QString(); };
    const auto twoLevel = [&](int c) { return !second(c).isEmpty() && second(c) != first(c); };
    const office::DocxFont headFont{kHeiTi, kBodySize};
    const office::DocxFont bodyFont{kSongTi, kBodySize};

    for (int k = 0; k < cols; ++k) {
        const int c = shown[k];
        t.widths[k] = wordColumnWidth(title.colWidth(c));
        // A caption shared by neighbouring shown columns is written once, in the first of them.
        office::DocxCell& top = t.cell(0, k);
        if (k == 0 || first(c) != first(shown[k - 1]))
            top.text = first(c);
        office::DocxCell& under = t.cell(1, k);
        if (second(c) != first(c))
            under.text = second(c);
        top.font = under.font = headFont;
        top.align = under.align = office::DocxAlign::Center;
        const int code = alignmentCode(printData, c);
        for (int r = 0; r < bodyRows; ++r) {
            office::DocxCell& cell = t.cell(r + 2, k);
            cell.font = bodyFont;
            cell.align = alignOf(code);
            const QString text = c < body.cols() ? body.text(r, c) : QString();
            if (!(code == 7 && isBlankZero(text)))
                cell.text = text;
        }
    }

    // Header merges: a one-level column spans both rows; each run of neighbouring two-level
    // columns under one caption gets one caption cell of its own.
    for (int k = 0; k < cols;) {
        const int c = shown[k];
        if (!twoLevel(c)) {
            t.merges << office::DocxMerge{0, k, 1, k};
            ++k;
            continue;
        }
        int end = k;
        while (end + 1 < cols && twoLevel(shown[end + 1]) && first(shown[end + 1]) == first(c))
            ++end;
        if (end > k)
            t.merges << office::DocxMerge{0, k, 0, end};
        k = end + 1;
    }

    // Full-width rows (a title through its row): the text once, over the shown columns from the
    // report's second column to the last.
    std::vector<bool> fullWidth(size_t(bodyRows), false);
    for (int r = 0; r < bodyRows; ++r) {
        if (checked::leadingNumberOf(body.rowData(r).toString()) != kFullWidthRow)
            continue;
        int from = 0;
        while (from < cols && shown[from] < 1)
            ++from;
        if (from >= cols)
            continue;
        fullWidth[size_t(r)] = true;
        const QString text = shown[from] < body.cols() ? body.text(r, shown[from]) : QString();
        for (int k = from; k < cols; ++k)
            t.cell(r + 2, k).text.clear();
        t.cell(r + 2, from).text = text;
        t.cell(r + 2, from).align = office::DocxAlign::Left;
        if (cols - 1 > from)
            t.merges << office::DocxMerge{r + 2, from, r + 2, cols - 1};
    }

    // Body merges: runs of equal text in the first merge-flagged column, over every flagged one;
    // a full-width row stands apart.
    int key = -1;
    QVector<int> flagged;
    for (int k = 0; k < cols; ++k)
        if (mergeFlag(printData, shown[k])) {
            if (key < 0)
                key = k;
            flagged << k;
        }
    if (key >= 0 && shown[key] < body.cols()) {
        const int keyCol = shown[key];
        for (int f = 0; f < bodyRows;) {
            int l = f;
            while (!fullWidth[size_t(f)] && l + 1 < bodyRows && !fullWidth[size_t(l + 1)]
                   && body.text(l + 1, keyCol) == body.text(f, keyCol))
                ++l;
            if (l > f) {
                for (const int k : flagged) {
                    for (int r = f + 1; r <= l; ++r)
                        t.cell(r + 2, k).text.clear();
                    t.merges << office::DocxMerge{f + 2, k, l + 2, k};
                }
            }
            f = l + 1;
        }
    }
    return w;
}

void fitTableToWidth(office::DocxTable& table, int width)
{
    long long total = 0;
    for (const int w : table.widths)
        total += std::max(w, 0);
    if (total <= width || width <= 0)
        return;
    // What each column's widest figure takes in the word processor's Chinese font, with the
    // cell's margins; a cell that a merge spans over several columns asks nothing of one.
    std::vector<bool> spanned(size_t(table.rows) * size_t(table.cols), false);
    for (const office::DocxMerge& m : table.merges)
        if (m.col2 > m.col1)
            for (int r = m.row1; r <= m.row2; ++r)
                for (int c = m.col1; c <= m.col2; ++c)
                    spanned[size_t(r) * size_t(table.cols) + size_t(c)] = true;
    const double padding = table.cellMarginLeft + table.cellMarginRight + 20;
    QList<ColumnRoom> rooms(table.cols);
    for (int r = table.headerRows; r < table.rows; ++r)
        for (int c = 0; c < table.cols; ++c) {
            const office::DocxCell& cell = table.cell(r, c);
            if (cell.text.isEmpty() || spanned[size_t(r) * size_t(table.cols) + size_t(c)] || !isUnbreakable(cell.text))
                continue;
            const double size = cell.font.size > 0 ? cell.font.size : kBodySize;
            rooms[c].need = std::max(rooms[c].need, estimatedTwips(cell.text, size) + padding);
        }
    for (ColumnRoom& room : rooms)
        room.floor = std::max(room.need, estimatedTwips(QStringLiteral("中中"), kBodySize) + padding);
    const QList<int> fitted = fitColumnWidths(QList<int>(table.widths.begin(), table.widths.end()), rooms, width);
    table.widths = QVector<int>(fitted.begin(), fitted.end());
    // Rounded to whole twips the columns may pass the text width by a twip or two: the widest
    // gives them back, so that the word processor never cuts the table at its edge.
    long long fittedTotal = 0;
    for (const int w : table.widths)
        fittedTotal += w;
    if (fittedTotal > width && !table.widths.isEmpty()) {
        int& widest = *std::max_element(table.widths.begin(), table.widths.end());
        widest -= int(fittedTotal - width);
    }
}

office::DocxDocument wordDocument(const WordTable& table)
{
    office::DocxDocument d;
    d.pageWidth = office::docxTwipsFromCm(21);
    d.pageHeight = office::docxTwipsFromCm(29.7);
    d.marginTop = office::docxTwipsFromCm(3);
    d.marginBottom = d.marginLeft = d.marginRight = office::docxTwipsFromCm(1.5);
    d.gutter = 0;
    d.marginHeader = d.marginFooter = office::docxTwipsFromCm(1);
    d.lineGrid = true;
    d.defaultTabStop = office::docxTwipsFromCm(0.74);
    office::DocxParagraph heading;
    heading.text = table.title;
    heading.font = office::DocxFont{kHeiTi, 16};
    heading.align = office::DocxAlign::Center;
    heading.spaceBeforeLines = 100;
    office::DocxParagraph line;
    line.text = table.projectLine + QStringLiteral("\t第 {PAGE} 页 共 {NUMPAGES} 页");
    line.font = office::DocxFont{kSongTi, kBodySize};
    line.align = office::DocxAlign::Both;
    line.rightTab = office::docxTwipsFromCm(18);
    d.header = {heading, line};
    d.table = table.table;
    // A table wider than the text area would be cut at its edges by the word processor.
    fitTableToWidth(d.table, d.pageWidth - d.marginLeft - d.marginRight);
    return d;
}

}  // namespace reports::word
