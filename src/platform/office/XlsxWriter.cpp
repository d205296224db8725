/*
 * Turns a grid into a worksheet description held in memory, and writes such descriptions out as an
 * .xlsx workbook through libxlsxwriter. sheetFromGrid does the reading of the grid and fills an
 * XlsxSheet; writeXlsx works from sheets alone and never sees a grid. The two halves meet in the
 * sheet's style list: a cell holds an index into it, and the writer builds a list of library
 * formats in the same order. Writing goes to a temporary file first, and the target is replaced
 * only after the library has closed the workbook without error. Failures come back as text in the
 * result.
 */
#include "platform/office/XlsxWriter.h"

#include "platform/grid/GridModel.h"
#include "platform/office/ReplacingFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <xlsxwriter.h>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace office {

// Sets the size and starts the cells afresh: old cells are dropped, not moved, because their
// row-major positions depend on the column count. Styles, merges and page set-up stay as they
// were.
void XlsxSheet::resize(int rowCount, int colCount)
{
    rows = std::max(0, rowCount);
    cols = std::max(0, colCount);
    cells = QVector<XlsxCell>(rows * cols);
    widths = QVector<double>(cols, -1);
    heights = QVector<double>(rows, -1);
}

int XlsxSheet::styleIndex(const XlsxStyle& style)
{
    // A linear search keeps the list free of duplicates. Styles are only appended, so an index
    // already stored in a cell stays valid, and index 0 stays the plain style the list starts
    // with.
    const int at = static_cast<int>(styles.indexOf(style));
    if (at >= 0)
        return at;
    styles.push_back(style);
    return static_cast<int>(styles.size()) - 1;
}

namespace {

// A grid width in twips as Excel's character width (about 7 pixels of 96 dpi a character, 15
// twips a pixel, and the cell's padding).
double characterWidth(int twips)
{
    // The sign carries meaning to the writer: below 0 is the default width and exactly 0 is a
    // hidden column, so both pass through unscaled.
    if (twips < 0)
        return -1;
    if (twips == 0)
        return 0;
    const double pixels = twips / 15.0;
    // 1440 twips are 96 pixels, giving (96 - 5) / 7 = 13 characters. The floor matters for very
    // narrow columns: 60 twips are 4 pixels, which would come out negative and be taken for the
    // default width.
    return std::max(0.5, (pixels - 5) / 7.0);
}

// Only the horizontal part is kept, since makeFormat centres vertically whatever the grid says.
// Any other alignment becomes General, where the spreadsheet itself puts numbers right and text
// left.
XlsxStyle::Align horizontalOf(grid::Alignment a)
{
    switch (a) {
    case grid::Alignment::LeftTop:
    case grid::Alignment::LeftCenter:
    case grid::Alignment::LeftBottom: return XlsxStyle::Align::Left;
    case grid::Alignment::CenterTop:
    case grid::Alignment::CenterCenter:
    case grid::Alignment::CenterBottom: return XlsxStyle::Align::Center;
    case grid::Alignment::RightTop:
    case grid::Alignment::RightCenter:
    case grid::Alignment::RightBottom: return XlsxStyle::Align::Right;
    default: return XlsxStyle::Align::General;
    }
}

// A text that is wholly a plain decimal number, and the format of the decimals it shows.
}  // namespace

// Scans the text once, gathering all digits into one whole number and counting those before and
// after the point. The outputs may be used only when this returns true.
bool plainNumber(const QString& text, double* value, QString* format)
{
    // An optional minus, 1 to 15 digits, then a point and 1 to 10 digits or nothing; a line feed may
    // end it (as "$" lets it).
    const char16_t* const begin = reinterpret_cast<const char16_t*>(text.constData());
    const char16_t* p = begin;
    const char16_t* end = p + text.size();
    if (end > p && end[-1] == u'\n')
        --end;
    const bool negative = p < end && *p == u'-';
    if (negative)
        ++p;
    qint64 mantissa = 0;
    int whole = 0, decimals = 0;
    const auto digit = [](char16_t c) { return c >= u'0' && c <= u'9'; };
    // The count runs on past 15 while the mantissa stops growing, so a very long run of digits
    // cannot overflow it; the range check below then rejects the text.
    for (; p < end && digit(*p); ++p, ++whole)
        mantissa = whole < 15 ? mantissa * 10 + (*p - u'0') : mantissa;
    if (whole < 1 || whole > 15)
        return false;
    if (p < end) {
        if (*p != u'.')
            return false;
        // The limit of 15 now covers both sides of the point. Beyond it the mantissa lacks digits,
        // which is why the exact path below asks for whole + decimals <= 15.
        for (++p; p < end && digit(*p); ++p, ++decimals)
            mantissa = whole + decimals < 15 ? mantissa * 10 + (*p - u'0') : mantissa;
        // Rejects "5." and anything after the decimals, as in "1.5e3". The limit of 10 also keeps
        // decimals inside the tables of powers and formats, which have entries for 0 to 10.
        if (p != end || decimals < 1 || decimals > 10)
            return false;
    }
    // A leading zero before more digits is a code ("007"), kept as text.
    const qsizetype first = negative ? 1 : 0;
    // "0", "0.5" and "-0.5" pass, "-007" does not. The size test comes first so that reading the
    // second character stays in range.
    if (text.size() - first > 1 && text.at(first) == QLatin1Char('0') && text.at(first + 1) != QLatin1Char('.'))
        return false;
    if (whole + decimals <= 15 && end == begin + text.size()) {
        // Fifteen digits or fewer are an exact whole number, and one division by an exact power of
        // ten rounds it as the converter does.
        static constexpr double kPowers[] = {1, 1e1, 1e2, 1e3, 1e4, 1e5, 1e6, 1e7, 1e8, 1e9, 1e10};
        // "-3.50" arrives with mantissa 350 and 2 decimals: 350 / 100 = 3.5, then the sign is put
        // back.
        const double v = static_cast<double>(mantissa) / kPowers[decimals];
        *value = negative ? -v : v;
    } else {
        // Reached with more than 15 digits in all, such as "123456789012345.6", or when a line
        // feed was cut from the end.
        bool ok = false;
        *value = text.toDouble(&ok);
        if (!ok)
            return false;
    }
    // Indexed by the number of decimals, so "12.50" gets "0.00" and keeps its last zero on show.
    static const QString kFormats[] = {QStringLiteral("0"),           QStringLiteral("0.0"),         QStringLiteral("0.00"),
                                       QStringLiteral("0.000"),       QStringLiteral("0.0000"),      QStringLiteral("0.00000"),
                                       QStringLiteral("0.000000"),    QStringLiteral("0.0000000"),   QStringLiteral("0.00000000"),
                                       QStringLiteral("0.000000000"), QStringLiteral("0.0000000000")};
    *format = kFormats[decimals];
    return true;
}

namespace {

// Runs of equal, non-empty texts in the rows and columns the grid merges.
void addMerges(const grid::GridModel& g, XlsxSheet& sheet)
{
    // Runs along rows are taken first and marked in used; runs down columns then avoid the marked
    // cells. No cell ends up in two merges, which a worksheet does not allow.
    if (g.mergeCells() == grid::MergeMode::Never)
        return;
    std::vector<char> used(static_cast<size_t>(sheet.rows) * sheet.cols, 0);
    for (int r = 0; r < sheet.rows; ++r) {
        if (!g.mergeRow(r))
            continue;
        for (int c = 0; c < sheet.cols;) {
            // An empty text never extends a run. For "A", "A", "B" the run is columns 0 to 1, and
            // the next one starts at column 2.
            const QString t = g.text(r, c);
            int end = c;
            while (!t.isEmpty() && end + 1 < sheet.cols && g.text(r, end + 1) == t)
                ++end;
            if (end > c) {
                sheet.merges.push_back({r, c, r, end});
                for (int k = c; k <= end; ++k)
                    used[static_cast<size_t>(r) * sheet.cols + k] = 1;
            }
            c = end + 1;
        }
    }
    for (int c = 0; c < sheet.cols; ++c) {
        if (!g.mergeCol(c))
            continue;
        for (int r = 0; r < sheet.rows;) {
            const QString t = g.text(r, c);
            int end = r;
            // Both ends are tested: a cell already in a row merge can neither start a column run
            // nor be added to one.
            while (!t.isEmpty() && end + 1 < sheet.rows && g.text(end + 1, c) == t
                   && !used[static_cast<size_t>(end + 1) * sheet.cols + c] && !used[static_cast<size_t>(r) * sheet.cols + c])
                ++end;
            if (end > r)
                sheet.merges.push_back({r, c, end, c});
            r = end + 1;
        }
    }
}

lxw_format* makeFormat(lxw_workbook* wb, const XlsxStyle& s)
{
    // The format belongs to the workbook and is freed with it, so callers must not free it or use
    // it after workbook_close. Properties not set here keep the library's defaults.
    lxw_format* f = workbook_add_format(wb);
    if (!s.fontName.isEmpty())
        format_set_font_name(f, s.fontName.toUtf8().constData());
    if (s.fontSize > 0)
        format_set_font_size(f, s.fontSize);
    if (s.bold)
        format_set_bold(f);
    if (s.italic)
        format_set_italic(f);
    if (s.underline)
        format_set_underline(f, LXW_UNDERLINE_SINGLE);
    // The mask drops the alpha byte, as the library wants plain RRGGBB: opaque red 0xFFFF0000
    // becomes 0xFF0000.
    if (s.color.isValid())
        format_set_font_color(f, static_cast<lxw_color_t>(s.color.rgb() & 0xFFFFFF));
    if (s.fill.isValid()) {
        format_set_pattern(f, LXW_PATTERN_SOLID);
        format_set_bg_color(f, static_cast<lxw_color_t>(s.fill.rgb() & 0xFFFFFF));
    }
    switch (s.align) {
    case XlsxStyle::Align::Left: format_set_align(f, LXW_ALIGN_LEFT); break;
    case XlsxStyle::Align::Center: format_set_align(f, LXW_ALIGN_CENTER); break;
    case XlsxStyle::Align::Right: format_set_align(f, LXW_ALIGN_RIGHT); break;
    default: break;
    }
    // The library keeps horizontal and vertical alignment apart, so this call does not undo the
    // one above.
    format_set_align(f, LXW_ALIGN_VERTICAL_CENTER);
    if (s.border)
        format_set_border(f, LXW_BORDER_THIN);
    if (s.wrap)
        format_set_text_wrap(f);
    if (!s.numberFormat.isEmpty())
        format_set_num_format(f, s.numberFormat.toUtf8().constData());
    return f;
}

QString lxwText(lxw_error e)
{
    return QString::fromUtf8(lxw_strerror(e));
}

// The sheet's print set-up. False when the format refuses a header or footer (too long).
bool applyPage(lxw_worksheet* ws, const XlsxPageSetup& p)
{
    // The default of -1 for both fails the first test, so no rows are repeated.
    if (p.titleRowFirst >= 0 && p.titleRowLast >= p.titleRowFirst)
        worksheet_repeat_rows(ws, static_cast<lxw_row_t>(p.titleRowFirst), static_cast<lxw_row_t>(p.titleRowLast));
    if (p.hasMargins)
        worksheet_set_margins(ws, p.marginLeft, p.marginRight, p.marginTop, p.marginBottom);
    // The header's margin can only be passed along with a header, so own margins force the call
    // even when the text is empty. An error then counts only if there was a text to refuse.
    if (!p.header.isEmpty() || p.hasMargins) {
        lxw_header_footer_options o{};
        o.margin = p.marginHeader;
        if (worksheet_set_header_opt(ws, p.header.toUtf8().constData(), &o) != LXW_NO_ERROR && !p.header.isEmpty())
            return false;
    }
    if (!p.footer.isEmpty() || p.hasMargins) {
        lxw_header_footer_options o{};
        o.margin = p.marginFooter;
        if (worksheet_set_footer_opt(ws, p.footer.toUtf8().constData(), &o) != LXW_NO_ERROR && !p.footer.isEmpty())
            return false;
    }
    if (p.paper > 0)
        worksheet_set_paper(ws, static_cast<uint8_t>(p.paper));
    if (p.landscape)
        worksheet_set_landscape(ws);
    else
        worksheet_set_portrait(ws);
    if (p.centerHorizontally)
        worksheet_center_horizontally(ws);
    if (p.centerVertically)
        worksheet_center_vertically(ws);
    if (p.printGridlines)
        worksheet_gridlines(ws, LXW_SHOW_ALL_GRIDLINES);
    // One positive value is enough; a 0 for the other leaves that direction free. 1 wide and 0
    // tall fits the columns on one page across with as many pages down as needed. Clamping comes
    // before the cast, so a negative or large value cannot wrap round.
    if (p.fitPagesWide > 0 || p.fitPagesTall > 0)
        worksheet_fit_to_pages(ws, static_cast<uint16_t>(std::clamp(p.fitPagesWide, 0, 32767)),
                               static_cast<uint16_t>(std::clamp(p.fitPagesTall, 0, 32767)));
    if (!p.rowBreaks.isEmpty()) {
        // A zero ends the list; row 0 never takes a break.
        std::vector<lxw_row_t> breaks;
        for (int r : p.rowBreaks)
            if (r > 0 && breaks.size() < 1023)
                breaks.push_back(static_cast<lxw_row_t>(r));
        breaks.push_back(0);
        // With the closing zero alone there is no break to set.
        if (breaks.size() > 1)
            worksheet_set_h_pagebreaks(ws, breaks.data());
    }
    return true;
}

}  // namespace

XlsxSheet sheetFromGrid(const grid::GridModel& g, const GridSheetOptions& options)
{
    // Maps sheet columns to grid columns. If column 1 of 3 is left out this holds {0, 2}, and
    // sheet column 1 reads grid column 2. Below, i counts sheet columns and c grid columns; mixing
    // them up shifts data as soon as a column is skipped.
    std::vector<int> columns;
    for (int c = 0; c < g.cols(); ++c)
        if (!(options.skipHiddenColumns && (g.isColHidden(c) || g.colWidth(c) == 0)))
            columns.push_back(c);
    XlsxSheet sheet;
    sheet.name = options.sheetName;
    sheet.resize(g.rows(), static_cast<int>(columns.size()));
    for (int i = 0; i < sheet.cols; ++i) {
        const int c = columns[static_cast<size_t>(i)];
        // A hidden column may still have a width in the grid, so the hidden flag is asked first.
        sheet.widths[i] = g.isColHidden(c) ? 0 : characterWidth(g.colWidth(c));
    }
    // Hidden rows in one pass: asking row by row walks back through the outline for every row.
    const std::vector<bool> hidden = g.hiddenRows();
    for (int r = 0; r < sheet.rows; ++r) {
        const int twips = g.rowHeight(r);
        // Twenty twips make a point: 300 twips give 15. A height of 0 in the grid also ends up as
        // a hidden row, and a negative one as the default height.
        sheet.heights[r] = hidden[static_cast<size_t>(r)] ? 0 : twips >= 0 ? twips / 20.0 : -1;
    }
    for (int r = 0; r < sheet.rows; ++r) {
        for (int i = 0; i < sheet.cols; ++i) {
            const int c = columns[static_cast<size_t>(i)];
            // The reference stays valid through the loop body, because styleIndex grows the styles
            // and not the cells.
            XlsxCell& cell = sheet.cell(r, i);
            cell.text = g.text(r, c);
            XlsxStyle style;
            style.fontName = g.cellFontName(r, c);
            style.fontSize = g.cellFontSize(r, c);
            style.bold = g.cellBold(r, c);
            style.italic = g.cellItalic(r, c);
            style.underline = g.cellUnderline(r, c);
            const QColor fore = g.cellForeColor(r, c);
            // Black is left as the automatic colour, so cells set to black and cells with no
            // colour share one style.
            if (fore.isValid() && fore != QColor(Qt::black))
                style.color = fore;
            style.fill = g.cellBackColor(r, c);
            // Only fixed rows count here; cells in fixed columns are treated like the data beside
            // them.
            const bool fixed = r < g.fixedRows();
            const std::optional<grid::Alignment> own = g.cellAlignment(r, c);
            // The cell's own alignment wins, then that of the fixed rows, then the column's.
            if (options.alignment)
                style.align = horizontalOf(own ? *own : fixed ? g.fixedAlignment(c) : g.colAlignment(c));
            style.border = options.border;
            double value = 0;
            QString format;
            // Headings stay text even when they look like numbers, as "2024" does. The cell keeps
            // its text beside the value.
            if (options.numbersAsNumbers && !fixed && plainNumber(cell.text, &value, &format)) {
                cell.isNumber = true;
                cell.value = value;
                style.numberFormat = format;
            }
            // The style is stored as a copy, so it must be complete before its index is taken.
            cell.style = sheet.styleIndex(style);
        }
    }
    // Merges are found on the grid's own columns; only a grid written whole keeps them right.
    if (static_cast<int>(columns.size()) == g.cols())
        addMerges(g, sheet);
    return sheet;
}

XlsxResult writeXlsx(const QString& path, const QVector<XlsxSheet>& sheets)
{
    XlsxResult result;
    const QFileInfo target(path);
    if (!target.dir().exists()) {
        result.error = QStringLiteral("文件夹“%1”不存在。").arg(QDir::toNativeSeparators(target.absolutePath()));
        return result;
    }
    // The one temporary beside the target (see ReplacingFile.h): the workbook library writes into
    // it, then it takes the target's place.
    ReplacingFile file(path);
    // An empty string means success here, as it does for commit below.
    if (QString why = file.open(); !why.isEmpty()) {
        result.error = why;
        return result;
    }
    const QByteArray temporaryName = QFile::encodeName(file.temporaryPath());
    lxw_workbook* wb = workbook_new(temporaryName.constData());
    if (!wb) {
        result.error = QStringLiteral("不能建立工作簿。");
        return result;
    }
    for (const XlsxSheet& sheet : sheets) {
        // Without a name the library numbers the sheet itself. It returns null for a name it
        // refuses, such as one too long or already used.
        lxw_worksheet* ws = workbook_add_worksheet(wb, sheet.name.isEmpty() ? nullptr : sheet.name.toUtf8().constData());
        if (!ws) {
            // Closing is also what frees the workbook, so each early return from here on needs it.
            // What it writes lands in the temporary, and commit is not reached.
            workbook_close(wb);
            result.error = QStringLiteral("工作表名“%1”不能用。").arg(sheet.name);
            return result;
        }
        // Runs parallel to sheet.styles, so a cell's style indexes it directly. A plain style must
        // still take its place as a null pointer, or the indexes after it would shift.
        std::vector<lxw_format*> formats;
        formats.reserve(static_cast<size_t>(sheet.styles.size()));
        for (const XlsxStyle& s : sheet.styles)
            formats.push_back(s == XlsxStyle() ? nullptr : makeFormat(wb, s));
        if (sheet.active)
            worksheet_activate(ws);
        if (!applyPage(ws, sheet.page)) {
            workbook_close(wb);
            result.error = QStringLiteral("工作表“%1”的页眉或页脚太长。").arg(sheet.name);
            return result;
        }
        for (int c = 0; c < sheet.cols; ++c) {
            // The list may be shorter than the column count; missing entries read as the default
            // width.
            const double w = sheet.widths.value(c, -1);
            lxw_format* columnFormat = nullptr;
            if (c < sheet.columnStyles.size() && !(sheet.columnStyles[c] == XlsxStyle()))
                columnFormat = makeFormat(wb, sheet.columnStyles[c]);
            // Hidden columns get the default width, so they show at a usable size when the reader
            // unhides them. A column with neither width nor format is not written at all.
            if (w == 0) {
                lxw_row_col_options hidden{};
                hidden.hidden = 1;
                worksheet_set_column_opt(ws, static_cast<lxw_col_t>(c), static_cast<lxw_col_t>(c), LXW_DEF_COL_WIDTH,
                                         columnFormat, &hidden);
            } else if (w > 0 || columnFormat) {
                worksheet_set_column(ws, static_cast<lxw_col_t>(c), static_cast<lxw_col_t>(c),
                                     w > 0 ? w : LXW_DEF_COL_WIDTH, columnFormat);
            }
        }
        for (int r = 0; r < sheet.rows; ++r) {
            const double h = sheet.heights.value(r, -1);
            if (h == 0) {
                lxw_row_col_options hidden{};
                hidden.hidden = 1;
                worksheet_set_row_opt(ws, static_cast<lxw_row_t>(r), LXW_DEF_ROW_HEIGHT, nullptr, &hidden);
            } else if (h > 0) {
                // Excel allows no row taller than 409 points, so a grid row of 10000 twips (500
                // points) is cut to that.
                worksheet_set_row(ws, static_cast<lxw_row_t>(r), std::min(h, 409.0), nullptr);
            }
        }
        // Marks the cells merge ranges cover, so that the cell loop does not write over them.
        std::vector<char> merged(static_cast<size_t>(sheet.rows) * sheet.cols, 0);
        for (const XlsxMerge& m : sheet.merges) {
            // Must come before the lookup below, which indexes the cells without a check of its
            // own.
            if (m.row1 < 0 || m.col1 < 0 || m.row2 >= sheet.rows || m.col2 >= sheet.cols || m.row2 < m.row1
                || m.col2 < m.col1)
                continue;
            // The top left cell gives its text and format to the whole block.
            const XlsxCell& first = sheet.cell(m.row1, m.col1);
            lxw_format* f = formats[static_cast<size_t>(first.style)];
            worksheet_merge_range(ws, static_cast<lxw_row_t>(m.row1), static_cast<lxw_col_t>(m.col1),
                                  static_cast<lxw_row_t>(m.row2), static_cast<lxw_col_t>(m.col2),
                                  first.text.toUtf8().constData(), f);
            for (int r = m.row1; r <= m.row2; ++r)
                for (int c = m.col1; c <= m.col2; ++c)
                    merged[static_cast<size_t>(r) * sheet.cols + c] = 1;
        }
        for (int r = 0; r < sheet.rows; ++r) {
            for (int c = 0; c < sheet.cols; ++c) {
                if (merged[static_cast<size_t>(r) * sheet.cols + c])
                    continue;
                const XlsxCell& cell = sheet.cell(r, c);
                lxw_format* f = formats[static_cast<size_t>(cell.style)];
                const auto row = static_cast<lxw_row_t>(r);
                const auto col = static_cast<lxw_col_t>(c);
                // The number test comes first because a number cell has a text as well. An empty
                // cell is written only for its format; a plain one leaves nothing in the file, so
                // the column's format can show there.
                if (cell.isNumber)
                    worksheet_write_number(ws, row, col, cell.value, f);
                else if (!cell.text.isEmpty())
                    worksheet_write_string(ws, row, col, cell.text.toUtf8().constData(), f);
                else if (f)
                    worksheet_write_blank(ws, row, col, f);
            }
        }
    }
    // Closing is when the library puts the file together, so a full disk or similar trouble shows
    // up here. It frees the workbook on failure too, so wb must not be touched afterwards.
    const lxw_error closed = workbook_close(wb);
    if (closed != LXW_NO_ERROR) {
        result.error = lxwText(closed);
        return result;
    }
    // Replace the target only now that the whole workbook is written, in one step.
    if (QString why = file.commit(); !why.isEmpty()) {
        result.error = why;
        return result;
    }
    // The only place ok is set; every earlier return leaves it false with an error text.
    result.ok = true;
    return result;
}

XlsxResult writeGridXlsx(const QString& path, const grid::GridModel& grid, const GridSheetOptions& options)
{
    // The grid is read completely before writeXlsx touches any file.
    return writeXlsx(path, {sheetFromGrid(grid, options)});
}

}  // namespace office
