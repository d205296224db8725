/*
 * Writes a report preview into a grid model row by row, and chooses which builder does so. begin
 * leaves the grid with one empty row, the write row; text goes into the last row and addRow opens
 * the next, so until finish removes it the last row is the one still to be filled. InsertNameRows
 * puts the headings of a work in between and notes their rows. BuildMergeRanges later uses those
 * notes, together with the item starts, to decide which equal cells may join. fitRowHeights stands
 * apart and sizes the rows of a grid to their wrapped text.
 */
#include "summary/preview/PreviewBuild.h"

#include "foundation/AppError.h"
#include "foundation/NumberText.h"
#include "foundation/modFuction.h"
#include "platform/db/Connection.h"
#include "platform/grid/GridCells.h"
#include "platform/grid/GridModel.h"

#include <QColor>
#include <QFontMetrics>

#include <cmath>

namespace summary {

// The grid is left as it is here. begin has to run before anything is written, since it provides
// the write row.
PreviewBuild::PreviewBuild(grid::GridModel& data, const SummaryOptions& options, PreviewTree tree)
    : m_data(data), m_options(options), m_tree(std::move(tree))
{
}

// Resets what a former run left: headings, merge ranges, item starts and the last query. The grid
// must already have its columns, because their alignment is recorded here.
void PreviewBuild::begin()
{
    m_rowBackColor = QColor();
    m_projectRowDone = false;
    m_singleRowDone = false;
    InitColumnInfo(-1);
    m_lastParent = 0;
    m_data.setFixedRows(0);
    // Going down to no rows first drops the old rows altogether, so that the single row added next
    // starts empty.
    m_data.setRows(0);
    m_data.setRows(1);
    m_nameRows.clear();
    m_mergeRanges.clear();
    m_itemStarts.clear();
    m_lastQuery.clear();
    m_lastParams.clear();
}

db::Recordset PreviewBuild::GetRecordset(const QString& sql, const QVariantList& params)
{
    if (!m_conn)
        throw AppError(91, QStringLiteral("GetRecordset"), QStringLiteral("对象变量或 With 块变量未设置"));
    // Kept before the query runs, so that the text and parameters can still be read when the query
    // throws.
    m_lastQuery = sql;
    m_lastParams = params;
    return m_conn->query(sql, params);
}

// Takes the write row or an earlier one, as long as it exists. A cell outside the grid raises
// error 381 and nothing is written.
void PreviewBuild::setCell(int row, int col, const QString& text)
{
    if (row < 0 || row >= m_data.rows() || col < 0 || col >= m_data.cols())
        throw AppError(381, QStringLiteral("vsfData"), QStringLiteral("下标越界"));
    m_data.setText(row, col, text);
}

// Gives -1 on a grid without rows, which setCell refuses.
int PreviewBuild::writeRow() const
{
    return m_data.rows() - 1;
}

void PreviewBuild::addRow()
{
    m_data.setRows(m_data.rows() + 1);
}

// Records the alignment the columns have at this moment, which finish sets again at the end. With
// nameColumn -1 no column is marked as the name column.
void PreviewBuild::InitColumnInfo(int nameColumn)
{
    m_columnInfos.assign(size_t(std::max(0, m_data.cols())), ColumnInfo{});
    for (int c = 0; c < m_data.cols(); ++c)
        m_columnInfos[size_t(c)] = {int(m_data.colAlignment(c)), c == nameColumn};
}

// Writes up to three headings before the rows of a work: project, single work, unit work. Take
// root 1, single work 2 under it and unit works 3 and 4 under 2: node 3 writes all three, node 4
// only its own. Nodes count from 1, and a number outside the tree writes nothing.
void PreviewBuild::InsertNameRows(int node, int nameColumn)
{
    if (node < 1 || node >= int(m_tree.texts.size()))
        return;
    const int parent = m_tree.parents[size_t(node)];
    const int root = m_tree.root();
    // A change of parent makes the single work's heading due again, also when the works return to
    // a parent seen before.
    if (parent != m_lastParent) {
        m_singleRowDone = false;
        m_lastParent = parent;
    }
    // A work directly under the project has no single work above it; without this the project's
    // name would be written a second time as one.
    if (parent == root)
        m_singleRowDone = true;
    // Moving on from the empty write row leaves it behind as the separator. With one row nothing
    // has been written yet, so the preview never begins with a blank row from here.
    if (m_options.AddBlankRow && m_data.rows() > 1)
        addRow();
    if (m_options.ShowXmName && !m_projectRowDone) {
        writeNameRow(QStringLiteral(" ") + m_tree.texts[size_t(root)], nameColumn);
        m_projectRowDone = true;
    }
    if (m_options.ShowDxName && !m_singleRowDone && parent > 0) {
        writeNameRow(QStringLiteral("  ") + m_tree.texts[size_t(parent)], nameColumn);
        m_singleRowDone = true;
    }
    if (m_options.ShowDwName)
        writeNameRow(QStringLiteral("   ") + m_tree.texts[size_t(node)], nameColumn);
}

// Fills the write row and then opens a new one, so the caller finds an empty write row again.
void PreviewBuild::writeNameRow(const QString& text, int nameColumn)
{
    const int r = writeRow();
    // A merged heading carries its text in every column, so all cells of the row are alike.
    // Otherwise only the name column shows it and the other cells are emptied.
    for (int c = 0; c < m_data.cols(); ++c)
        m_data.setText(r, c, m_options.MergeTitleRow || c == nameColumn ? text : QString());
    m_data.setMergeRow(r, m_options.MergeTitleRow);
    StyleNameRow(r);
    AddNameRowInfo(r, nameColumn);
    addRow();
}

void PreviewBuild::StyleNameRow(int row)
{
    // Without columns the range below would end at column -1.
    if (m_data.cols() == 0)
        return;
    const grid::CellRange cells(row, 0, row, m_data.cols() - 1);
    m_data.setCellAlignment(cells, grid::Alignment(m_options.NameAlign));
    m_data.setBackColor(cells, colourOfNumber(m_options.NameBackColor));
    m_data.setFontName(cells, m_options.NameFontName);
    m_data.setFontSize(cells, double(m_options.NameFontSize));
    m_data.setBold(cells, m_options.NameFontBold);
    m_data.setItalic(cells, m_options.NameFontItalic);
}

// BuildMergeRanges reads these rows to keep headings out of the merged runs, so each heading must
// be noted here.
void PreviewBuild::AddNameRowInfo(int row, int nameColumn)
{
    m_nameRows.push_back({row, m_options.MergeTitleRow, nameColumn, m_options.NameAlign});
}

// Kinds 1 and 2 choose a font, and any other kind uses the font that the last such call left in
// place.
void PreviewBuild::SetRowFont(int row, int kind)
{
    if (kind == 1 || kind == 2) {
        m_rowFontName = kind == 1 ? QStringLiteral("宋体") : QStringLiteral("黑体");
        m_rowFontSize = 9;
    }
    if (m_data.cols() == 0)
        return;
    const grid::CellRange cells(row, 0, row, m_data.cols() - 1);
    // The system colour, read once for the build.
    if (!m_rowBackColor.isValid())
        m_rowBackColor = colourOfNumber(QString::number(kHighlightTextColour));
    m_data.setBackColor(cells, m_rowBackColor);
    m_data.setFontName(cells, m_rowFontName);
    m_data.setFontSize(cells, m_rowFontSize);
}

// Turns a field into cell text with at most `decimals` places, of which `fixedDecimals` are always
// shown; -1 fixes them all. With 2 and -1 the pattern is "0.00" and 3.14159 shows 3.14. Null gives
// an empty text, and so does zero unless showZero is set. Text that is no number comes back
// unchanged.
QString PreviewBuild::FormatFieldValue(const QVariant& value, int decimals, int fixedDecimals, bool showZero)
{
    if (!value.isValid() || value.isNull())
        return QString();
    bool numeric = false;
    double number = 0;
    if (value.typeId() == QMetaType::QString) {
        const QString text = value.toString();
        if (decimals <= 0) {
            // Codes and names stand as they are; only a text that reads as zero is left out.
            if (showZero)
                return text;
            // Zero here means at least one "0" and otherwise only points and signs: "0.00" is
            // dropped, while "-" has no digit and stays, as does "A0".
            bool digit = false;
            for (const QChar ch : QStringView(text).trimmed()) {
                if (ch == u'0')
                    digit = true;
                else if (ch != u'.' && ch != u'-' && ch != u'+')
                    return text;
            }
            return digit ? QString() : text;
        }
        // Names are no numbers: their first character tells, without the parse.
        const QChar first = text.isEmpty() ? QChar() : text.front();
        if (first.isDigit() || first == u'-' || first == u'+' || first == u'.' || first.isSpace())
            number = text.toDouble(&numeric);
    } else {
        number = value.toDouble(&numeric);
        // No cell shows "inf" or "nan".
        if (numeric && !std::isfinite(number))
            return QString();
    }
    // The test is on the value before rounding, so 0.001 at two places is no zero and still shows
    // as "0.00".
    if (numeric && number == 0 && !showZero)
        return QString();
    if (decimals <= 0 || !numeric) {
        // A stored fraction as the program writes numbers (15 digits: 0.1 + 0.2 shows 0.3).
        if (numeric && value.typeId() == QMetaType::Double)
            return modFuction::PlainNumber(number);
        return value.toString();
    }
    // The clamp keeps the fixed places within the total, so the count of "#" signs below cannot
    // become negative.
    const int fixed = fixedDecimals == -1 ? decimals : std::clamp(fixedDecimals, 0, decimals);
    // A report asks with the same few patterns over and over: each is made once.
    constexpr int kKeptDecimals = 16;
    // One table per thread needs no lock. A null entry means the pattern has not been made yet; 16
    // or more places are beyond the table and are put together each time.
    thread_local QString patterns[kKeptDecimals][kKeptDecimals];
    const auto patternOf = [](int fixedPlaces, int places) {
        return QStringLiteral("0.") + QString(fixedPlaces, QLatin1Char('0')) + QString(places - fixedPlaces, QLatin1Char('#'));
    };
    QString pattern;
    if (decimals < kKeptDecimals) {
        QString& kept = patterns[decimals][fixed];
        if (kept.isNull())
            kept = patternOf(fixed, decimals);
        pattern = kept;
    } else {
        pattern = patternOf(fixed, decimals);
    }
    QString formatted = modFuction::FormatNumber(number, pattern);
    // A pattern with no fixed places, such as "0.##", can leave a bare point behind a whole
    // number: "2." becomes "2".
    if (formatted.endsWith(QLatin1Char('.')))
        formatted.chop(1);
    return formatted;
}

// Reads items of the form "columns,word" split by ";". "0,lng;1-4,str;5-18,flot" sets column 0 to
// 3, columns 1 to 4 to 8 and columns 5 to 18 to 14. Columns not named stay 0, items with another
// word are passed over, and a later item overrides an earlier one. The grid needs its columns
// beforehand, as numbers beyond them are ignored.
void PreviewBuild::SetColumnTypes(const QString& specification)
{
    m_columnTypes.assign(size_t(std::max(0, m_data.cols())), 0);
    for (const QString& item : specification.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
        const QStringList parts = item.split(QLatin1Char(','));
        if (parts.size() != 2)
            continue;
        const QString word = parts[1].trimmed();
        const int type = word == QStringLiteral("lng") ? 3 : word == QStringLiteral("str") ? 8 : word == QStringLiteral("flot") ? 14 : 0;
        if (type == 0)
            continue;
        const QStringList range = parts[0].split(QLatin1Char('-'));
        const int first = range.value(0).trimmed().toInt();
        const int last = range.size() > 1 ? range.value(1).trimmed().toInt() : first;
        for (int c = first; c <= last; ++c)
            if (c >= 0 && c < int(m_columnTypes.size()))
                m_columnTypes[size_t(c)] = type;
    }
}

// Keeps the list strictly ascending: a row at or above the last mark is ignored, so marking the
// same row twice does no harm.
void PreviewBuild::markItemStart(int row)
{
    if (m_itemStarts.empty() || m_itemStarts.back() < row)
        m_itemStarts.push_back(row);
}

// Finds runs of equal text down each listed column and appends them to the ranges already held.
// For the texts A, A, B, B, B in rows 0 to 4 the runs are 0-1 and 2-4. If an item starts at row 3,
// the second run breaks there, row 2 stands alone and is not merged, and 3-4 remains. With
// sameRowsForAll the runs of keyColumn apply to all the columns.
void PreviewBuild::BuildMergeRanges(const QString& columnList, bool sameRowsForAll, int keyColumn)
{
    // Rows no run takes in: the name rows and the blank rows (the separators between blocks and the
    // empty write row). Rows where a run must end above: the first rows of the items.
    const int rows = m_data.rows();
    std::vector<char> apart(size_t(std::max(rows, 0)), 0);
    std::vector<char> starts(apart.size(), 0);
    for (const NameRowInfo& n : m_nameRows)
        if (n.Row >= 0 && n.Row < rows)
            apart[size_t(n.Row)] = 1;
    for (int r = 0; r < rows; ++r) {
        bool blank = true;
        for (int c = 0; c < m_data.cols() && blank; ++c)
            blank = m_data.text(r, c).isEmpty();
        if (blank)
            apart[size_t(r)] = 1;
    }
    for (const int r : m_itemStarts)
        if (r >= 0 && r < rows)
            starts[size_t(r)] = 1;
    const auto runs = [&](int c) {
        std::vector<MergeRange> out;
        if (rows < 2 || c < 0 || c >= m_data.cols())
            return out;
        int start = -1;  // the open run's first row; -1 none
        // A run of a single row is no merge and is dropped.
        const auto close = [&](int last) {
            if (start >= 0 && start < last)
                out.push_back({c, start, last});
            start = -1;
        };
        for (int i = 0; i < rows; ++i) {
            if (apart[size_t(i)]) {
                close(i - 1);
                continue;
            }
            // Compared with the run's first row. Empty cells count as equal text too, so they join
            // as long as their rows hold text elsewhere.
            if (start >= 0 && (starts[size_t(i)] || m_data.text(i, c) != m_data.text(start, c)))
                close(i - 1);
            if (start < 0)
                start = i;
        }
        close(rows - 1);
        return out;
    };
    std::vector<int> columns;
    for (const QString& piece : columnList.split(QLatin1Char(','), Qt::SkipEmptyParts))
        columns.push_back(piece.trimmed().toInt());
    // The key column is merged even when the list leaves it out, and skipped in the loop so that
    // it is not added twice. The other columns take its rows without a look at their own text.
    if (sameRowsForAll) {
        const std::vector<MergeRange> key = runs(keyColumn);
        m_mergeRanges.insert(m_mergeRanges.end(), key.begin(), key.end());
        for (int c : columns) {
            if (c == keyColumn)
                continue;
            for (MergeRange r : key) {
                r.Column = c;
                m_mergeRanges.push_back(r);
            }
        }
        return;
    }
    for (int c : columns) {
        const std::vector<MergeRange> found = runs(c);
        m_mergeRanges.insert(m_mergeRanges.end(), found.begin(), found.end());
    }
}

// Cuts the ranges so that none reaches `row` or below. For row 5, a range 2-7 becomes 2-4, while
// 4-6 shrinks to one row and 6-8 lies wholly below, so both go.
void PreviewBuild::endMergeRangesAbove(int row)
{
    std::vector<MergeRange> kept;
    for (MergeRange r : m_mergeRanges) {
        r.LastRow = std::min(r.LastRow, row - 1);
        if (r.FirstRow < r.LastRow)
            kept.push_back(r);
    }
    m_mergeRanges = std::move(kept);
}

// Empties the texts only; colours, fonts and the merge flag of the row stay.
void PreviewBuild::clearRow(int row)
{
    for (int c = 0; c < m_data.cols(); ++c)
        m_data.setText(row, c, QString());
}

// Call it once, after the last row: it removes the write row, and a second call would take a row
// of the report.
void PreviewBuild::finish()
{
    if (m_data.rows() > 0)
        m_data.setRows(m_data.rows() - 1);
    // A preview that wrote nothing ends here with no rows, as there is no cell range to draw
    // borders on.
    if (m_data.rows() == 0 || m_data.cols() == 0)
        return;
    grid::CellBorders thin;
    thin.left = thin.top = thin.right = thin.bottom = 1;
    thin.color = QColor(171, 171, 171);
    m_data.setBorders(grid::CellRange(0, 0, m_data.rows() - 1, m_data.cols() - 1), thin);
    for (int c = 0; c < m_data.cols() && c < int(m_columnInfos.size()); ++c)
        m_data.setColAlignment(c, grid::Alignment(m_columnInfos[size_t(c)].Alignment));
}

// Sets each row to the height of its tallest cell, but not below minTwips. At 1/15 pixel per twip
// a minimum of 480 twips is 32 pixels; three lines of 15 pixels need 45 + 6 = 51, which is stored
// as 765 twips. pixelsPerTwip must not be zero, since the result is divided by it.
void fitRowHeights(grid::GridModel& grid, const QFont& font, const std::vector<int>& columnPixels, double pixelsPerTwip,
                   int minTwips)
{
    const QFontMetrics metrics(font);
    // The lines of a text at a width, broken where the next character no longer fits (as Chinese
    // text breaks) and at its line feeds, each character measured once: shaping and laying out
    // every cell would cost more than building the whole preview.
    std::vector<quint16> advance(0x10000, 0xFFFF);
    const auto linesOf = [&](QStringView text, int width) {
        int lines = 1;
        int used = 0;
        for (const QChar ch : text) {
            if (ch == QLatin1Char('\n')) {
                ++lines;
                used = 0;
                continue;
            }
            quint16& w = advance[ch.unicode()];
            if (w == 0xFFFF)
                w = quint16(std::clamp(metrics.horizontalAdvance(ch), 0, 0xFFFE));
            // The first character of a line is placed even when it is wider than the column, so no
            // line is counted empty for it. At width 30, five characters of 12 pixels break into
            // two, two and one: three lines.
            if (used > 0 && used + w > width) {
                ++lines;
                used = 0;
            }
            used += w;
        }
        return lines;
    };
    const int smallest = qRound(minTwips * pixelsPerTwip);
    const int lineHeight = metrics.lineSpacing();
    const int cols = std::min(grid.cols(), int(columnPixels.size()));
    grid::GridModel::BatchUpdate batch(grid);
    grid::TextBuffer buffer;
    for (int r = 0; r < grid.rows(); ++r) {
        int lines = 1;
        for (int c = 0; c < cols; ++c) {
            const int width = columnPixels[size_t(c)];
            // Columns of no width are skipped; otherwise every character in them would count as a
            // line of its own.
            const QStringView text = width > 0 ? grid::textView(grid, r, c, buffer) : QStringView();
            if (!text.isEmpty())
                lines = std::max(lines, linesOf(text, width));
        }
        const int pixels = std::max(smallest, lines * lineHeight + 6);
        grid.setRowHeight(r, qRound(pixels / pixelsPerTwip));
    }
}

// Created at the first call, so builders can be entered even while other static objects are being
// set up. The reference is to the one shared set.
ReportBuilders& reportBuilders()
{
    static ReportBuilders builders;
    return builders;
}

// billSpec matters in bill mode only: 0 or less takes bill03, anything above takes bill13, so a
// spec of 2 gives bill13.
const ReportBuilder& builderFor(bool billMode, int billSpec)
{
    ReportBuilders& b = reportBuilders();
    if (!billMode)
        return b.norm;
    return billSpec <= 0 ? b.bill03 : b.bill13;
}

}  // namespace summary
