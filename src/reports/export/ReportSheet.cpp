/*
 * Builds one spreadsheet sheet from a report's print table: body cells, two heading rows, merged
 * blocks, row heights and page set-up. buildReportSheet() drives it, going from the columns to the
 * merges and then to fitRowHeights(), which needs the final widths and merges. The Merges helper
 * is shared by the merging steps, so an earlier block wins over a later one that would touch it.
 * The profile decides column widths, sheet name, margins and whether title and project names stand
 * in cells or in the print header. The remaining functions work out the texts, names and size
 * estimates that this needs.
 */
#include "reports/export/ReportSheet.h"

#include "foundation/CheckedNumber.h"
#include "platform/grid/GridModel.h"
#include "reports/PrintSettings.h"
#include "reports/PrintTable.h"

#include <cmath>
#include <vector>

namespace reports::xlsx {

namespace {

const QString kHeaderFont = QStringLiteral("黑体");
// The header codes of the page header and footer; "Regular" is the format's own style word.
const QString kSmallSong = QStringLiteral("&\"宋体,Regular\"&9");
const QString kTitleHei = QStringLiteral("&\"黑体,Regular\"&16");

// A text as header code: "&" is doubled so that a name never reads as a code.
QString codeText(const QString& text)
{
    QString t = text;
    return t.replace(QLatin1Char('&'), QStringLiteral("&&"));
}

// Strips blanks and NUL characters from the end only, so a name padded to a fixed length still
// matches its font; a name of nothing but padding becomes empty.
QString trimmedFontName(const QString& name)
{
    QString n = name;
    while (!n.isEmpty() && (n.back() == QLatin1Char(' ') || n.back() == QChar(0)))
        n.chop(1);
    return n;
}

// Columns under these captions hold codes. They get the text format "@" and skip the number
// conversion, so a code such as "010101001" keeps its leading zero.
bool isTextCaption(const QString& caption, Profile profile)
{
    static const QStringList four{QStringLiteral("项目编号"), QStringLiteral("项目编码"), QStringLiteral("定额号"),
                                  QStringLiteral("定额编号")};
    if (four.contains(caption))
        return true;
    return profile == Profile::Excel && caption == QStringLiteral("定额编码");
}

// The merged blocks of a sheet, kept apart: a block that would overlap one already there is left
// out, since overlapping merges make a workbook the office programs refuse.
class Merges {
public:
    // Takes its size from the sheet once, so the sheet must have its final rows and columns before
    // this is constructed, and must outlive it.
    Merges(office::XlsxSheet& sheet) : m_sheet(sheet), m_used(size_t(sheet.rows) * size_t(sheet.cols), 0) {}
    bool free(int row, int col) const { return !m_used[size_t(row) * size_t(m_sheet.cols) + size_t(col)]; }
    // All or nothing: the whole block is checked before a single cell is marked. A block of one
    // cell or with swapped ends is refused as well. Callers that clear the covered texts have to
    // look at the result, since after a refusal those texts must stay. The corners must lie inside
    // the sheet, as they index m_used directly.
    bool add(int row1, int col1, int row2, int col2)
    {
        if (row2 < row1 || col2 < col1 || (row1 == row2 && col1 == col2))
            return false;
        for (int r = row1; r <= row2; ++r)
            for (int c = col1; c <= col2; ++c)
                if (!free(r, c))
                    return false;
        for (int r = row1; r <= row2; ++r)
            for (int c = col1; c <= col2; ++c)
                m_used[size_t(r) * size_t(m_sheet.cols) + size_t(c)] = 1;
        m_sheet.merges.push_back({row1, col1, row2, col2});
        return true;
    }

private:
    office::XlsxSheet& m_sheet;
    // One flag per cell, row after row, set once the cell belongs to a merged block.
    std::vector<char> m_used;
};

// Points of a column of `width` characters that its text may fill: the column's pixels (seven a
// character and five of padding, at 96 a inch) less the cell's margins.
double usablePoints(double width)
{
    // A width of 10 gives 75 pixels, at 0.75 points each 56.25, less 3 for the margins: 53.25
    // points.
    return std::floor(width * 7 + 5) * 0.75 - 3;
}

}  // namespace

// Estimates the height each row needs for its wrapped texts. Merged blocks are entered first, so
// that the first cell of a block is measured against the width of the whole block and its other
// cells are passed over. The cell that needs most decides its row.
void fitRowHeights(office::XlsxSheet& sheet)
{
    std::vector<double> wanted(size_t(sheet.rows), 0);
    std::vector<int> spanRows(size_t(sheet.rows) * size_t(sheet.cols), 1);
    std::vector<double> spanWidth(size_t(sheet.rows) * size_t(sheet.cols), -1);  // -1: own width
    std::vector<char> covered(size_t(sheet.rows) * size_t(sheet.cols), 0);
    const auto at = [&sheet](int r, int c) { return size_t(r) * size_t(sheet.cols) + size_t(c); };
    for (const office::XlsxMerge& m : sheet.merges) {
        double width = 0;
        for (int c = m.col1; c <= m.col2; ++c)
            width += sheet.widths.value(c, 0);
        for (int r = m.row1; r <= m.row2; ++r)
            for (int c = m.col1; c <= m.col2; ++c)
                covered[at(r, c)] = 1;
        // The loop above marks the whole block as covered; the first cell is released again
        // because it carries the block's text.
        covered[at(m.row1, m.col1)] = 0;
        spanRows[at(m.row1, m.col1)] = m.row2 - m.row1 + 1;
        spanWidth[at(m.row1, m.col1)] = width;
    }
    for (int r = 0; r < sheet.rows; ++r) {
        for (int c = 0; c < sheet.cols; ++c) {
            const office::XlsxCell& cell = sheet.cell(r, c);
            if (cell.text.isEmpty() || covered[at(r, c)])
                continue;
            const office::XlsxStyle& style = sheet.styles.value(cell.style);
            if (!style.wrap)
                continue;
            // A negative span width means no merge starts here, so the column's own width counts.
            const double width = spanWidth[at(r, c)] >= 0 ? spanWidth[at(r, c)] : sheet.widths.value(c, 0);
            const double size = style.fontSize > 0 ? style.fontSize : 11;
            // A text on one line a row (the spreadsheet sizes those rows to their font itself).
            if (wrappedLineCount(cell.text, usablePoints(width), size) <= spanRows[at(r, c)])
                continue;
            // With 53.25 usable points and a 10 point font, twelve Chinese characters measure 120
            // points and take 3 lines, thus 3 * 10 * 1.35 + 3 = 43.5 points. In a cell of a single
            // row that is rounded up to 44 below, unless kDefaultRowPoints is greater.
            const double height = wrappedTextPoints(cell.text, usablePoints(width), size);
            wanted[size_t(r)] = std::max(wanted[size_t(r)], height / spanRows[at(r, c)]);
        }
    }
    // Rows that no wrapped text enlarges get -1, which leaves their height unset.
    sheet.heights.resize(sheet.rows);
    for (int r = 0; r < sheet.rows; ++r)
        sheet.heights[r] = wanted[size_t(r)] > 0 ? std::max(kDefaultRowPoints, std::ceil(wanted[size_t(r)])) : -1;
}

// An estimate without font metrics: "定额A1" at 10 points counts 1 + 1 + 0.6 + 0.6 ems, so 32
// points. A character outside the basic plane is two QChars and counts as two ems.
double textPoints(const QString& text, double fontSize)
{
    // A Chinese character is one em wide; digits, letters and signs in the Chinese fonts a little
    // over half of one.
    double ems = 0;
    for (const QChar ch : text)
        ems += ch.unicode() >= 0x2E80 ? 1.0 : 0.6;
    return ems * fontSize;
}

int wrappedLineCount(const QString& text, double usable, double fontSize)
{
    int lines = 0;
    // Each part between line breaks takes at least one line, so an empty part still counts and
    // "A\n" gives two. Without usable width each part counts as one line, which also avoids
    // dividing by zero.
    for (const QString& part : text.split(QLatin1Char('\n')))
        lines += usable > 0 ? std::max(1, checked::toIntegerOr<int>(std::ceil(textPoints(part, fontSize) / usable), 1)) : 1;
    return lines;
}

double wrappedTextPoints(const QString& text, double usable, double fontSize)
{
    return wrappedLineCount(text, usable, fontSize) * fontSize * 1.35 + 3;
}

// A short list is fine: a row past its end reads as empty. The row numbers are the same ones
// coverKeyValue() passes to infoRow(), so a change in the layout of the info rows touches both.
UnitWorkValues unitWorkValuesFromInfo(const QStringList& info, int pricingMode)
{
    const auto row = [&info](int r) { return r < info.size() ? info.at(r) : QString(); };
    UnitWorkValues v;
    v.pricingMode = pricingMode;
    v.projectName = row(3);
    v.singleWorkName = row(4);
    v.unitWorkName = row(5);
    v.preparedOn = row(8);
    v.organisation = row(10);
    v.preparer = row(11);
    v.reviewer = row(12);
    v.bidder = row(20);
    v.representative = row(21);
    return v;
}

double sheetColumnWidth(int twips, Profile profile)
{
    const double mm = twips / kTwipsPerMm;
    // A column of 20 mm becomes 9.1 characters wide in the Excel profile and 8.4 in the others.
    return mm * (profile == Profile::Excel ? 0.455 : 0.42);
}

// A percentage is never treated as blank: "0.00" qualifies, "0%" does not.
bool isBlankZero(const QString& text)
{
    return !text.endsWith(QLatin1Char('%')) && checked::leadingNumberOf(text) == 0;
}

QString projectNames(const QString& levelWord, int columnCount, const UnitWorkValues& v)
{
    // The level word stands in the third column of the title row, so a narrower table cannot have
    // one and gets all three names.
    if (columnCount > 2) {
        if (levelWord == QStringLiteral("XM"))
            return v.projectName;
        if (levelWord == QStringLiteral("DX"))
            return v.projectName + v.singleWorkName;
    }
    return v.projectName + v.singleWorkName + v.unitWorkName;
}

// Where a name is absent, blanks leave room to fill it in by hand. In pricing mode 1 the preparer
// is tested first, so a reviewer without a preparer is not printed.
QString footerFirstLine(const UnitWorkValues& v)
{
    if (v.pricingMode == 1) {
        if (v.preparer.isEmpty())
            return QStringLiteral("编制：           校核：           审核：          会签：          ");
        if (v.reviewer.isEmpty())
            return QStringLiteral("编制：") + v.preparer + QStringLiteral(" 校核：           审核：          会签：          ");
        return QStringLiteral("编制：") + v.preparer + QStringLiteral(" 校核：") + v.reviewer
            + QStringLiteral(" 审核：          会签：          ");
    }
    if (v.bidder.isEmpty())
        return QStringLiteral("投标人：                   (盖章)");
    return QStringLiteral("投标人：") + v.bidder + QStringLiteral("(盖章)");
}

// Branches on the same pricing mode as footerFirstLine(), so that the two lines of one footer
// belong together.
QString footerSecondLine(const UnitWorkValues& v)
{
    if (v.pricingMode == 1)
        return QStringLiteral("编制单位：") + v.organisation;
    if (v.representative.isEmpty())
        return QStringLiteral("法定代表人或委托代理人：                 (签字或盖章)");
    return QStringLiteral("法定代表人或委托代理人：") + v.representative + QStringLiteral("(签字或盖章)");
}

// Keeps to the spreadsheet's rules for sheet names: at most 31 characters, none of the forbidden
// signs, no apostrophe at either end, and unique without regard to case.
QString validSheetName(const QString& wanted, const QStringList& taken)
{
    QString name = wanted;
    for (QChar& ch : name)
        if (QStringLiteral("[]:*?/\\").contains(ch) || ch.unicode() < 0x20)
            ch = QLatin1Char('_');
    while (name.startsWith(QLatin1Char('\'')))
        name.remove(0, 1);
    name = name.left(31);
    // Runs after the cut to 31 characters, because the cut itself can leave an apostrophe at the
    // end.
    while (name.endsWith(QLatin1Char('\'')))
        name.chop(1);
    if (name.trimmed().isEmpty())
        name = QStringLiteral("Sheet");
    const auto isTaken = [&taken](const QString& n) {
        for (const QString& t : taken)
            if (t.compare(n, Qt::CaseInsensitive) == 0)
                return true;
        return false;
    };
    if (!isTaken(name))
        return name;
    for (int k = 2;; ++k) {
        const QString suffix = QStringLiteral("(%1)").arg(k);
        // The name gives way to the suffix: of a taken name of 31 characters the first 28 remain,
        // followed by "(2)". The loop ends because the list of taken names is finite.
        const QString candidate = name.left(31 - suffix.size()) + suffix;
        if (!isTaken(candidate))
            return candidate;
    }
}

// Two column counts run side by side: c is a column of the report and indexes the print table, s
// is a column of the sheet and skips the hidden ones. shown[s] leads from s to c. The report must
// have at least one shown column.
office::XlsxSheet buildReportSheet(const ReportTable& report, Profile profile, const UnitWorkValues& values,
                                   const PrintSettings& settings)
{
    const grid::GridModel& g = *report.table;
    const int columnCount = g.cols();
    // A table shorter than its metadata rows gives no body rows instead of a negative count.
    const int bodyRows = std::max(0, g.rows() - PrintRow::Metadata);
    const QString title = g.text(PrintRow::Title, 0);
    const QString levelWord = g.text(PrintRow::Title, 2);
    // As the page shows it: a count that is not a number is one heading row.
    const int headerLevels = checked::leadingIntegerOr<int>(g.text(PrintRow::Title, 1), 1);

    std::vector<int> shown;  // report column of each sheet column
    for (int c = 0; c < columnCount; ++c)
        if (g.colWidth(c) > 0)
            shown.push_back(c);
    const int sheetCols = int(shown.size());
    const int top = profile == Profile::Earlier ? 2 : 0;  // the earlier profile's title rows
    // The earlier profile has titles in rows 0 and 1, headings in 2 and 3 and the body from row 4;
    // the others start with the headings and have the body from row 2.
    const int head1 = top, head2 = top + 1, firstBody = top + 2;

    office::XlsxSheet sheet;
    sheet.name = profile == Profile::Excel ? QString::number(report.position) + QLatin1Char(' ') + title : title;
    sheet.resize(firstBody + bodyRows, sheetCols);
    sheet.columnStyles.resize(sheetCols);
    // Must follow the resize, since it takes its size from the sheet.
    Merges merges(sheet);

    const QString bodyFont = trimmedFontName(settings.page.bodyFont);
    const double bodySize = settings.page.bodySize;
    for (int s = 0; s < sheetCols; ++s) {
        const int c = shown[size_t(s)];
        sheet.widths[s] = sheetColumnWidth(g.colWidth(c), profile);
        office::XlsxStyle column;
        column.fontName = bodyFont;
        column.fontSize = bodySize;
        column.wrap = true;
        const int code = checked::leadingIntegerOr<int>(g.text(PrintRow::Alignment, c), 0);
        // Each code other than 1 and 4 aligns right, including the 0 that stands in for an
        // unreadable one. Code 7 also aligns right and in addition blanks its zeros below.
        column.align = code == 1   ? office::XlsxStyle::Align::Left
                       : code == 4 ? office::XlsxStyle::Align::Center
                                   : office::XlsxStyle::Align::Right;
        const bool textColumn = isTextCaption(g.text(PrintRow::Header1, c), profile);
        if (textColumn)
            column.numberFormat = QStringLiteral("@");
        sheet.columnStyles[s] = column;
        // The column's own style stays without a border; only this copy for the body cells has
        // one.
        office::XlsxStyle cellStyle = column;
        cellStyle.border = true;
        const int plain = sheet.styleIndex(cellStyle);
        for (int j = 0; j < bodyRows; ++j) {
            office::XlsxCell& cell = sheet.cell(firstBody + j, s);
            const QString text = g.text(PrintRow::Metadata + j, c);
            cell.style = plain;
            // The style is already set at this point, so a blanked zero keeps its border.
            if (code == 7 && isBlankZero(text))
                continue;
            cell.text = text;
            double value = 0;
            QString format;
            // The text remains set beside the value, as fitRowHeights() measures the text. The
            // number format comes from the way this text is written, so it can differ from cell to
            // cell in one column.
            if (!textColumn && office::plainNumber(text, &value, &format)) {
                cell.isNumber = true;
                cell.value = value;
                office::XlsxStyle numberStyle = cellStyle;
                numberStyle.numberFormat = format;
                cell.style = sheet.styleIndex(numberStyle);
            }
        }
    }

    // Header rows: one caption over both rows, or a group caption above its own caption; runs of
    // neighbouring shown columns under one group caption share one merged cell.
    office::XlsxStyle headerStyle;
    headerStyle.fontName = kHeaderFont;
    headerStyle.fontSize = bodySize;
    headerStyle.align = office::XlsxStyle::Align::Center;
    headerStyle.wrap = true;
    headerStyle.border = true;
    const int header = sheet.styleIndex(headerStyle);
    std::vector<bool> grouped(size_t(sheetCols), false);
    for (int s = 0; s < sheetCols; ++s) {
        const int c = shown[size_t(s)];
        const QString caption = g.text(PrintRow::Header1, c);
        const QString second = g.text(PrintRow::Header2, c);
        sheet.cell(head1, s) = {caption, false, 0, header};
        // A column without a caption of its own in the second row (none, or its first caption
        // again) takes both rows: the second heading row never stands empty under it.
        if (headerLevels == 1 || second == caption || second.isEmpty()) {
            sheet.cell(head2, s) = {QString(), false, 0, header};
            merges.add(head1, s, head2, s);
        } else {
            sheet.cell(head2, s) = {second, false, 0, header};
            grouped[size_t(s)] = true;
        }
    }
    // Only neighbours that are both grouped and share the first caption join. With captions A, A,
    // B, all grouped, columns 0 and 1 merge and B stands alone. An ungrouped column between two
    // equal captions ends the run, as its cell is already merged downwards.
    for (int s = 0; s < sheetCols;) {
        int end = s;
        while (grouped[size_t(s)] && end + 1 < sheetCols && grouped[size_t(end + 1)]
               && sheet.cell(head1, end + 1).text == sheet.cell(head1, s).text)
            ++end;
        if (end > s)
            merges.add(head1, s, head1, end);
        s = end + 1;
    }

    // Full-width rows (a title through its row, an explanatory line): the text once, over the
    // shown columns from the report's second column to the last.
    std::vector<bool> fullWidth(size_t(bodyRows), false);
    // Finds the first sheet column that does not show report column 0. If only that column is
    // shown, from reaches sheetCols and the loop below does nothing.
    int from = 0;
    while (from < sheetCols && shown[size_t(from)] < 1)
        ++from;
    for (int j = 0; from < sheetCols && j < bodyRows; ++j) {
        if (checked::leadingNumberOf(g.rowData(PrintRow::Metadata + j).toString()) != kFullWidthRow)
            continue;
        // Remembered for the downward merges further on, which must not run into such a row.
        fullWidth[size_t(j)] = true;
        office::XlsxCell& first = sheet.cell(firstBody + j, from);
        first.text = g.text(PrintRow::Metadata + j, shown[size_t(from)]);
        first.isNumber = false;
        // Starts from the column's style but drops its number format and alignment, because this
        // is a sentence and not a value of that column.
        first.style = sheet.styleIndex([&] {
            office::XlsxStyle text = sheet.columnStyles[from];
            text.border = true;
            text.numberFormat.clear();
            text.align = office::XlsxStyle::Align::Left;
            return text;
        }());
        // The covered cells lose their text but keep their style, so the border still runs around
        // the whole block.
        for (int s = from + 1; s < sheetCols; ++s) {
            sheet.cell(firstBody + j, s).text.clear();
            sheet.cell(firstBody + j, s).isNumber = false;
        }
        merges.add(firstBody + j, from, firstBody + j, sheetCols - 1);
    }

    // Explanatory rows of the composite unit-price analysis: from the second shown column to the last.
    if ((report.number == 33 || report.number == 34) && columnCount > 2) {
        for (int j = 0; j < bodyRows; ++j) {
            const QString text = g.text(PrintRow::Metadata + j, 2);
            // A row already merged as a full-width row stays as it is, since add() refuses the
            // overlap.
            if (text.startsWith(QStringLiteral("综")) || text.startsWith(QStringLiteral("根")))
                merges.add(firstBody + j, 1, firstBody + j, sheetCols - 1);
        }
    }

    // Runs of equal texts down the merge columns, from the first column while the flag is 1.
    for (int c = 0; c <= columnCount - 2; ++c) {
        // The first column without the flag ends the search, even if later ones have it. A hidden
        // column is only passed over, and the report's last column is never merged.
        if (checked::leadingNumberOf(g.text(PrintRow::Merge, c)) != 1)
            break;
        const auto at = std::find(shown.begin(), shown.end(), c);
        if (at == shown.end())
            continue;
        const int s = int(at - shown.begin());
        int start = -1;
        // Texts below the first cell are cleared only when the merge was accepted. Otherwise the
        // rows stay separate and each must keep its own text.
        const auto close = [&](int last) {
            if (start >= 0 && last > start && merges.add(firstBody + start, s, firstBody + last, s))
                for (int r = start + 1; r <= last; ++r)
                    sheet.cell(firstBody + r, s).text.clear(), sheet.cell(firstBody + r, s).isNumber = false;
            start = -1;
        };
        for (int j = 0; j + 1 < bodyRows; ++j) {
            // Compares the report's texts and not the sheet's, because sheet cells may have been
            // blanked or cleared by then. Equal empty texts also form a run. Cells that already
            // belong to a block end it.
            const bool equal = !fullWidth[size_t(j)] && !fullWidth[size_t(j + 1)]
                && g.text(PrintRow::Metadata + j, c) == g.text(PrintRow::Metadata + j + 1, c)
                && merges.free(firstBody + j, s) && merges.free(firstBody + j + 1, s);
            if (equal) {
                if (start < 0)
                    start = j;
            } else {
                // With A, A, A, B the run starts at row 0, and the unequal pair of rows 2 and 3
                // closes it at row 2, merging rows 0 to 2.
                close(j);
            }
        }
        // A run that reaches the bottom meets no unequal pair and has to be closed here.
        close(bodyRows - 1);
    }

    // Comes after the last body merge, as the heights depend on the merged widths. The title rows
    // of the earlier profile are filled later and so keep their heights unset.
    fitRowHeights(sheet);

    // Page set-up. The sheet prints on the paper the report is laid out for (the print settings'
    // orientation), scaled down to one page's width where its columns are wider than the paper.
    office::XlsxPageSetup& page = sheet.page;
    page.paper = 9;
    page.landscape = settings.page.orientation == QStringLiteral("横向");
    page.fitPagesWide = 1;
    // 0 leaves the number of pages downwards open; only the width is held to one page.
    page.fitPagesTall = 0;
    page.centerHorizontally = true;
    page.printGridlines = true;
    page.hasMargins = true;
    const QString names = projectNames(levelWord, columnCount, values);
    if (profile == Profile::Earlier) {
        office::XlsxStyle lineStyle;
        lineStyle.align = office::XlsxStyle::Align::Left;
        sheet.cell(0, 0).text = title;
        // Plain cell text, so the names are not passed through codeText(): a doubled "&" would
        // show as two here.
        sheet.cell(1, 0) = {QStringLiteral(" 工程名称：") + names, false, 0, sheet.styleIndex(lineStyle)};
        merges.add(0, 0, 0, sheetCols - 1);
        merges.add(1, 0, 1, sheetCols - 1);
    } else {
        // The two heading rows repeat at the top of each printed page.
        page.titleRowFirst = 0;
        page.titleRowLast = 1;
        // &L, &C and &R open the left, middle and right part, and &P and &N are the page number
        // and page count. Only the inserted names and title go through codeText(); the codes
        // themselves must keep their single "&". The leading line breaks set the side texts lower
        // than the title.
        page.header = QStringLiteral("&L") + kSmallSong + QStringLiteral("\n\n\n  工程名称：") + codeText(names)
            + QStringLiteral("&C") + kTitleHei + codeText(title) + QStringLiteral("&R") + kSmallSong
            + QStringLiteral("\n\n\n 第 &P 页 共 &N 页");
    }
    if (profile == Profile::Excel) {
        if (settings.table.showFooter)
            page.footer = QStringLiteral("&L") + kSmallSong + codeText(footerFirstLine(values)) + QLatin1Char('\n')
                + codeText(footerSecondLine(values)) + QStringLiteral("&R") + kSmallSong
                + QStringLiteral("\n编制日期：") + codeText(values.preparedOn);
        // Millimetres to inches. The left margin setting governs all sides: 20 mm gives 0.787 at
        // the sides, 1.487 at the top and 1.137 at the bottom, where the added parts leave room
        // for header and footer.
        const double i = settings.page.marginLeft / 25.4;
        page.marginLeft = page.marginRight = page.marginHeader = page.marginFooter = i;
        page.marginTop = i + 0.7;
        page.marginBottom = i + 0.35;
    } else {
        // Fixed margins in inches, independent of the settings: 12 mm at the sides, 36 at the top,
        // 15 at the bottom, 20 for the header and 10 for the footer.
        page.marginLeft = page.marginRight = 0.47244094488189;
        page.marginTop = 1.41732283464567;
        page.marginBottom = 0.590551181102362;
        page.marginHeader = 0.78740157480315;
        page.marginFooter = 0.393700787401575;
    }
    return sheet;
}

}  // namespace reports::xlsx
