// The summary window's preview of 20,000 rows over 60 unit works (six single works), with the
// project, single-works and unit-work name rows, merge runs over three columns and long names that
// wrap, beside two floors measured in the same run:
//
//   BM_BuildAndShow / BM_CopyFloor    built through the preview services (name rows, value
//                                      formats, row fonts, merge runs, borders) and shown with its
//                                      rows fitted to their wrapped texts, against copying the same
//                                      texts into a grid model
//   BM_Workbook / BM_PlainXlsxFloor   the workbook written from the finished preview (head rows,
//                                      widths, alignments, name rows and ranges merged, borders,
//                                      page set-up), against writing the same cells without formats
//
// Beside the program's own grid and workbook writer, two floors of their own in the same run: the
// texts copied into a plain array of strings (BM_PlainCopyFloor, x_plain) and the same sheet (its
// cells, formats, widths, merges and page set-up) written through libxlsxwriter directly
// (BM_LibxlsxwriterFloor, x_libxlsxwriter).
//
// Each counter compares the mean times of the runs. Targets: each within 2x of its floor (counter
// x_floor).
//
//   QT_QPA_PLATFORM=offscreen bench_summary_preview --benchmark_min_time=1
#include "platform/grid/GridModel.h"
#include "platform/office/XlsxWriter.h"
#include "summary/export/SummaryWorkbook.h"
#include "summary/preview/PreviewBuild.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFont>
#include <QFontMetrics>
#include <QTemporaryDir>

#include <QFile>

#include <benchmark/benchmark.h>
#include <xlsxwriter.h>

#include <cstdlib>
#include <vector>

namespace {

constexpr int kWorks = 60;
// 60 works of 330 rows give 19,800 record rows; the rest of the 20,000 are rows that build() adds
// around them.
constexpr int kRowsPerWork = 330;  // with the name rows, about 20,000 rows
constexpr int kCols = 8;

// The cells stand in the column order of head()'s captions. They keep their own types, so that
// turning them into text is part of what the runs measure.
struct Record {
    int work;  // the tree node of its unit work
    QVariant cells[kCols];
};

// The tree: node 1 the project, then six single works each followed by ten unit works.
summary::PreviewTree tree()
{
    // Both lists are indexed by node number and must grow together. Node 0 is an empty place
    // holder, so that a parent of 0 can mean "none".
    summary::PreviewTree t;
    t.texts = {QString(), QStringLiteral("办公楼项目")};
    t.parents = {0, 0};
    for (int s = 0; s < 6; ++s) {
        // Taken before the push, so it is the index the new single work gets: 2 for the first,
        // whose unit works are 3 to 12, then 13 for the second.
        const int single = int(t.texts.size());
        t.texts.push_back(QStringLiteral("单项工程%1").arg(s + 1));
        t.parents.push_back(1);
        for (int u = 0; u < kWorks / 6; ++u) {
            // The 10 is kWorks / 6 written out, which numbers the unit works 1 to 60 without a
            // gap; it has to change together with kWorks.
            t.texts.push_back(QStringLiteral("单位工程%1").arg(s * 10 + u + 1));
            t.parents.push_back(single);
        }
    }
    return t;
}

// Made on the first call and shared by the runs that copy or build, so that they work on the same
// values. The records of one unit work are adjacent and in tree order, which build() relies on to
// see where a new work begins.
const std::vector<Record>& records()
{
    static const std::vector<Record> list = [] {
        std::vector<Record> out;
        const summary::PreviewTree t = tree();
        for (int node = 1; node < int(t.texts.size()); ++node) {
            // The project's parent is 0 and a single work's is 1, while a unit work's is the node
            // of its single work, 2 or more.
            if (t.parents[size_t(node)] <= 1)
                continue;  // the project and the single works hold no rows
            for (int i = 0; i < kRowsPerWork; ++i) {
                Record r;
                r.work = node;
                // Dividing by 3 gives three neighbouring rows the same number and code, the runs
                // that BuildMergeRanges is given to find: rows 3, 4 and 5 all get number 2 and
                // code 010101000001.
                r.cells[0] = i / 3 + 1;
                r.cells[1] = QStringLiteral("0101010%1").arg(i / 3, 5, 10, QLatin1Char('0'));
                // Every seventh row has a long name carrying its own i, which also breaks the run
                // of equal names. Of rows 6, 7 and 8, only row 7 differs, so the name column's
                // runs are not those of the first two columns.
                r.cells[2] = i % 7 == 0 ? QStringLiteral("挖一般土方 三类土 深度2m以内 弃土运距1km 场内运输 含排水及基底钎探第%1项").arg(i)
                                        : QStringLiteral("平整场地第%1项").arg(i / 3);
                r.cells[3] = QStringLiteral("m3");
                r.cells[4] = 125.5 + i;
                r.cells[5] = 36.47 + i % 9;
                // Repeats the two expressions above and must follow them if they change, so that
                // the amount stays quantity times price: for i = 1, 126.5 x 37.47 = 4739.955.
                r.cells[6] = (125.5 + i) * (36.47 + i % 9);
                r.cells[7] = i % 5 ? QVariant(0) : QVariant(12.5);
                out.push_back(r);
            }
        }
        return out;
    }();
    return list;
}

// The report's column layout, as Data.vsf brings it.
grid::GridModel layout()
{
    grid::GridModel g;
    g.setCols(kCols);
    const int widths[kCols] = {600, 1500, 3600, 700, 1200, 1200, 1400, 1200};
    for (int c = 0; c < kCols; ++c)
        g.setColWidth(c, widths[c]);
    return g;
}

// Both rows are fixed. Columns 0 to 4 repeat their caption in the second row; columns 5 to 7 have
// their own caption above and the shared money caption below.
grid::GridModel head()
{
    grid::GridModel g = layout();
    g.setRows(2);
    g.setFixedRows(2);
    const char* captions[kCols] = {"序号", "项目编码", "项目名称", "计量单位", "工程量", "综合单价", "合价", "暂估价"};
    for (int c = 0; c < kCols; ++c) {
        g.setText(0, c, QString::fromUtf8(captions[c]));
        g.setText(1, c, c >= 5 ? QStringLiteral("金额(元)") : QString::fromUtf8(captions[c]));
        g.setRowHeight(0, 350);
        g.setRowHeight(1, 350);
    }
    return g;
}

summary::SummaryOptions options()
{
    summary::SummaryOptions o;
    o.AddBlankRow = true;
    return o;
}

// The width in pixels left for text in each column, which fitRowHeights wraps against. The
// multiplication has to come first, since 96 / 1440 alone is 0 in whole numbers: a width of 600
// gives 40, less 6 is 34, and 700 gives 46 (cut down from 46.67), less 6 is 40.
std::vector<int> columnPixels(const grid::GridModel& g)
{
    std::vector<int> px;
    for (int c = 0; c < g.cols(); ++c)
        px.push_back(g.colWidth(c) * 96 / 1440 - 6);
    return px;
}

// Fills `data`, which must already have its columns from layout(), and hands the finished preview
// to `out`. The preview is constructed over `data` and writes its rows there, so callers declare
// `data` first and it is destroyed last. `out` is set only at the very end, after finish().
void build(grid::GridModel& data, std::unique_ptr<summary::PreviewBuild>& out)
{
    auto b = std::make_unique<summary::PreviewBuild>(data, options(), tree());
    b->begin();
    // No node has the number -1, so the first record also gets its name rows.
    int last = -1;
    for (const Record& r : records()) {
        // Runs once per unit work, 60 times in all. The name rows go in before writeRow() is asked
        // for the record's row, so that the row number used below already allows for them.
        if (r.work != last)
            b->InsertNameRows(r.work, 2);
        last = r.work;
        const int row = b->writeRow();
        data.setText(row, 0, summary::PreviewBuild::FormatFieldValue(r.cells[0], 0, -1, false));
        data.setText(row, 1, summary::PreviewBuild::FormatFieldValue(r.cells[1], 0, -1, false));
        data.setText(row, 2, summary::PreviewBuild::FormatFieldValue(r.cells[2], 0, -1, false));
        data.setText(row, 3, summary::PreviewBuild::FormatFieldValue(r.cells[3], 0, -1, false));
        data.setText(row, 4, summary::PreviewBuild::FormatFieldValue(r.cells[4], 3, 2, true));
        data.setText(row, 5, summary::PreviewBuild::FormatFieldValue(r.cells[5], 2, -1, false));
        data.setText(row, 6, summary::PreviewBuild::FormatFieldValue(r.cells[6], 2, -1, true));
        data.setText(row, 7, summary::PreviewBuild::FormatFieldValue(r.cells[7], 2, -1, false));
        b->SetRowFont(row, 1);
        b->addRow();
    }
    // These steps need the complete rows, so they follow the loop. The columns listed are the
    // three in which records() repeats values.
    b->BuildMergeRanges(QStringLiteral("0,1,2"), true, 1);
    b->InitColumnInfo(2);
    // The ranges together cover all eight columns: 0, then 1 to 3, then 4 to 7.
    b->SetColumnTypes(QStringLiteral("0,lng;1-3,str;4-7,flot"));
    b->finish();
    out = std::move(b);
}

// Mean seconds per iteration, left by each floor for the runs that are compared with it. Zero
// means that the floor has not run, for example because a filter left it out, and the counter is
// then omitted instead of dividing by zero.
double g_copyFloor = 0;
double g_plainCopyFloor = 0;
double g_xlsxFloor = 0;
double g_libxlsxwriterFloor = 0;

void BM_PlainCopyFloor(benchmark::State& state)
{
    QElapsedTimer t;
    double total = 0;
    for (auto _ : state) {
        t.start();
        std::vector<QString> data;
        // Room for 19,800 x 8 = 158,400 strings at once, so that the floor does not pay for the
        // vector growing.
        data.reserve(records().size() * kCols);
        for (const Record& r : records())
            for (int c = 0; c < kCols; ++c)
                data.push_back(r.cells[c].toString());
        benchmark::DoNotOptimize(data.data());
        // Read while `data` still exists: freeing it is in the time the benchmark library reports,
        // but not in the mean that the x_ counters use. The other runs read their clock in the
        // same way.
        total += t.nsecsElapsed() / 1e9;
    }
    g_plainCopyFloor = total / double(state.iterations());
}

void BM_CopyFloor(benchmark::State& state)
{
    QElapsedTimer t;
    double total = 0;
    for (auto _ : state) {
        t.start();
        grid::GridModel data = layout();
        {
            // The inner block ends the batch before the clock is read, so that whatever the grid
            // puts off until then is counted.
            grid::GridModel::BatchUpdate batch(data);
            data.setRows(int(records().size()) + 1);
            int row = 0;
            for (const Record& r : records()) {
                for (int c = 0; c < kCols; ++c)
                    data.setText(row, c, r.cells[c].toString());
                ++row;
            }
        }
        benchmark::DoNotOptimize(data.rows());
        total += t.nsecsElapsed() / 1e9;
    }
    g_copyFloor = total / double(state.iterations());
}

void BM_BuildAndShow(benchmark::State& state)
{
    const QFont font(QStringLiteral("Sans"), 9);
    QElapsedTimer t;
    double seconds = 0;
    int rows = 0;
    for (auto _ : state) {
        t.start();
        grid::GridModel data = layout();
        std::unique_ptr<summary::PreviewBuild> preview;
        {
            // The batch is closed before the rows are fitted, so its closing work falls under
            // build_s and not under fit_s.
            grid::GridModel::BatchUpdate batch(data);
            build(data, preview);
        }
        const double built = t.nsecsElapsed() / 1e9;
        // The same ratio as in columnPixels, here with 1440.0 so that it is not cut to 0.
        summary::fitRowHeights(data, font, columnPixels(data), 96 / 1440.0, 480);
        rows = data.rows();
        seconds += t.nsecsElapsed() / 1e9;
        // The two parts are those of the last iteration only, while x_floor and x_plain use the
        // mean over all iterations, so the parts need not add up to that mean.
        state.counters["build_s"] = built;
        state.counters["fit_s"] = t.nsecsElapsed() / 1e9 - built;
    }
    state.counters["rows"] = rows;
    seconds /= double(state.iterations());
    if (g_copyFloor > 0)
        state.counters["x_floor"] = seconds / g_copyFloor;
    if (g_plainCopyFloor > 0)
        state.counters["x_plain"] = seconds / g_plainCopyFloor;
}

// One finished preview for the workbook runs. `data` is declared before `preview` because the
// preview is built over it: members are made in this order and destroyed in reverse.
struct Finished {
    grid::GridModel data = layout();
    std::unique_ptr<summary::PreviewBuild> preview;
    Finished()
    {
        grid::GridModel::BatchUpdate batch(data);
        build(data, preview);
    }
};

// Built on the first call. The workbook runs call it before their timed loops, so that building
// the preview is not counted as writing.
Finished& finished()
{
    static Finished f;
    return f;
}

void BM_PlainXlsxFloor(benchmark::State& state)
{
    const Finished& f = finished();
    QTemporaryDir dir;
    QElapsedTimer t;
    double total = 0;
    for (auto _ : state) {
        t.start();
        office::XlsxSheet sheet;
        // Two empty rows on top take the place of the head rows, so the data starts at row 2, as
        // it would below the two rows of head().
        sheet.resize(f.data.rows() + 2, kCols);
        for (int r = 0; r < f.data.rows(); ++r)
            for (int c = 0; c < kCols; ++c)
                sheet.cell(r + 2, c).text = f.data.text(r, c);
        if (!office::writeXlsx(dir.filePath(QStringLiteral("plain.xlsx")), {sheet}))
            std::abort();
        total += t.nsecsElapsed() / 1e9;
    }
    g_xlsxFloor = total / double(state.iterations());
}

// libxlsxwriter's format for a cell's look.
lxw_format* formatOf(lxw_workbook* book, const office::XlsxStyle& st)
{
    // The workbook owns the format and frees it in workbook_close, so formats cannot be kept from
    // one iteration to the next.
    lxw_format* f = workbook_add_format(book);
    if (!st.fontName.isEmpty())
        format_set_font_name(f, st.fontName.toUtf8().constData());
    if (st.fontSize > 0)
        format_set_font_size(f, st.fontSize);
    if (st.bold)
        format_set_bold(f);
    if (st.italic)
        format_set_italic(f);
    if (st.underline)
        format_set_underline(f, LXW_UNDERLINE_SINGLE);
    // QColor::rgb() carries the alpha in its top byte and libxlsxwriter wants plain RRGGBB, so
    // opaque red 0xFFFF0000 becomes 0xFF0000.
    if (st.color.isValid())
        format_set_font_color(f, lxw_color_t(st.color.rgb() & 0xFFFFFF));
    if (st.fill.isValid()) {
        format_set_pattern(f, LXW_PATTERN_SOLID);
        format_set_bg_color(f, lxw_color_t(st.fill.rgb() & 0xFFFFFF));
    }
    switch (st.align) {
    case office::XlsxStyle::Align::Left: format_set_align(f, LXW_ALIGN_LEFT); break;
    case office::XlsxStyle::Align::Center: format_set_align(f, LXW_ALIGN_CENTER); break;
    case office::XlsxStyle::Align::Right: format_set_align(f, LXW_ALIGN_RIGHT); break;
    default: break;
    }
    // Does not undo the alignment chosen above: libxlsxwriter keeps the horizontal and the
    // vertical one separately.
    format_set_align(f, LXW_ALIGN_VERTICAL_CENTER);
    if (st.border)
        format_set_border(f, LXW_BORDER_THIN);
    if (!st.numberFormat.isEmpty())
        format_set_num_format(f, st.numberFormat.toUtf8().constData());
    if (st.wrap)
        format_set_text_wrap(f);
    return f;
}

// The same sheet as the program's workbook (its cells, numbers, looks, widths, heights, merges
// and page set-up, taken from the sheet the program builds, made once before the runs) written
// through libxlsxwriter directly: a format per look, each cell once, a merged block written as one.
void BM_LibxlsxwriterFloor(benchmark::State& state)
{
    const Finished& f = finished();
    const office::XlsxSheet model = summary::summaryWorkbookSheet(head(), f.data, f.preview->nameRows(), f.preview->columnInfos(),
                                                                  f.preview->mergeRanges(), QStringLiteral("分部分项工程量清单"),
                                                                  QStringLiteral("办公楼项目"));
    QTemporaryDir dir;
    const QByteArray path = QFile::encodeName(dir.filePath(QStringLiteral("direct.xlsx")));
    // The cells inside a merged block but its first: written by the block.
    std::vector<char> covered(size_t(model.rows) * size_t(model.cols), 0);
    // Cells are flagged at row x cols + column. With eight columns, a block over rows 2 to 4 of
    // column 0 flags 24 and 32, but not its first cell at 16.
    for (const office::XlsxMerge& m : model.merges)
        for (int r = m.row1; r <= m.row2; ++r)
            for (int c = m.col1; c <= m.col2; ++c)
                if (r != m.row1 || c != m.col1)
                    covered[size_t(r) * size_t(model.cols) + size_t(c)] = 1;
    QElapsedTimer t;
    double total = 0;
    for (auto _ : state) {
        t.start();
        lxw_workbook* book = workbook_new(path.constData());
        lxw_worksheet* sheet = workbook_add_worksheet(book, model.name.toUtf8().constData());
        // Kept in the order of model.styles, so that a cell's style number is also the index of
        // its format.
        std::vector<lxw_format*> formats;
        formats.reserve(size_t(model.styles.size()));
        for (const office::XlsxStyle& st : model.styles)
            formats.push_back(formatOf(book, st));
        for (int c = 0; c < model.cols; ++c) {
            // -1 stands for a column without a width. A width of 0 hides the column, a positive
            // one is set, and otherwise the column is touched only if it has a format, at the
            // default width.
            const double w = c < model.widths.size() ? model.widths[c] : -1;
            lxw_format* cf = c < model.columnStyles.size() ? formatOf(book, model.columnStyles[c]) : nullptr;
            if (w == 0) {
                lxw_row_col_options hidden{1, 0, 0};
                worksheet_set_column_opt(sheet, lxw_col_t(c), lxw_col_t(c), LXW_DEF_COL_WIDTH, cf, &hidden);
            } else if (w > 0 || cf) {
                worksheet_set_column(sheet, lxw_col_t(c), lxw_col_t(c), w > 0 ? w : LXW_DEF_COL_WIDTH, cf);
            }
        }
        for (int r = 0; r < model.rows; ++r) {
            if (r < model.heights.size() && model.heights[r] >= 0)
                worksheet_set_row(sheet, lxw_row_t(r), model.heights[r], nullptr);
            for (int c = 0; c < model.cols; ++c) {
                if (covered[size_t(r) * size_t(model.cols) + size_t(c)])
                    continue;
                const office::XlsxCell& cell = model.cell(r, c);
                // Style 0 is written without a format.
                lxw_format* cf = cell.style > 0 ? formats[size_t(cell.style)] : nullptr;
                if (cell.isNumber)
                    worksheet_write_number(sheet, lxw_row_t(r), lxw_col_t(c), cell.value, cf);
                else if (!cell.text.isEmpty())
                    worksheet_write_string(sheet, lxw_row_t(r), lxw_col_t(c), cell.text.toUtf8().constData(), cf);
                else if (cf)
                    worksheet_write_blank(sheet, lxw_row_t(r), lxw_col_t(c), cf);
            }
        }
        for (const office::XlsxMerge& m : model.merges) {
            const office::XlsxCell& first = model.cell(m.row1, m.col1);
            lxw_format* cf = first.style > 0 ? formats[size_t(first.style)] : nullptr;
            // Writes the text and the format over the whole block but takes only text, so a number
            // is passed as an empty text and then written over the first cell. The other order
            // would lose the number.
            worksheet_merge_range(sheet, lxw_row_t(m.row1), lxw_col_t(m.col1), lxw_row_t(m.row2), lxw_col_t(m.col2),
                                  first.isNumber ? "" : first.text.toUtf8().constData(), cf);
            if (first.isNumber)
                worksheet_write_number(sheet, lxw_row_t(m.row1), lxw_col_t(m.col1), first.value, cf);
        }
        const office::XlsxPageSetup& page = model.page;
        if (page.titleRowFirst >= 0)
            worksheet_repeat_rows(sheet, lxw_row_t(page.titleRowFirst), lxw_row_t(page.titleRowLast));
        if (!page.header.isEmpty())
            worksheet_set_header(sheet, page.header.toUtf8().constData());
        if (!page.footer.isEmpty())
            worksheet_set_footer(sheet, page.footer.toUtf8().constData());
        if (page.hasMargins)
            worksheet_set_margins(sheet, page.marginLeft, page.marginRight, page.marginTop, page.marginBottom);
        if (page.paper > 0)
            worksheet_set_paper(sheet, uint8_t(page.paper));
        if (page.landscape)
            worksheet_set_landscape(sheet);
        if (page.centerHorizontally)
            worksheet_center_horizontally(sheet);
        if (page.centerVertically)
            worksheet_center_vertically(sheet);
        if (page.printGridlines)
            worksheet_gridlines(sheet, LXW_SHOW_PRINT_GRIDLINES);
        // A 0 in one direction leaves it free: 1 wide and 0 tall means one page across and as many
        // down as needed.
        if (page.fitPagesWide > 0 || page.fitPagesTall > 0)
            worksheet_fit_to_pages(sheet, uint16_t(page.fitPagesWide), uint16_t(page.fitPagesTall));
        if (!page.rowBreaks.isEmpty()) {
            std::vector<lxw_row_t> breaks(page.rowBreaks.begin(), page.rowBreaks.end());
            // The library reads the breaks up to a 0, so {40, 80} is passed as {40, 80, 0};
            // without it the reading would run past the end of the vector.
            breaks.push_back(0);
            worksheet_set_h_pagebreaks(sheet, breaks.data());
        }
        // The file is only put together and written here, so the call belongs inside the timing.
        // It also frees the workbook with its sheet and formats.
        if (workbook_close(book) != LXW_NO_ERROR)
            std::abort();
        total += t.nsecsElapsed() / 1e9;
    }
    state.counters["merges"] = double(model.merges.size());
    state.counters["styles"] = double(model.styles.size());
    g_libxlsxwriterFloor = total / double(state.iterations());
}

void BM_Workbook(benchmark::State& state)
{
    const Finished& f = finished();
    const grid::GridModel h = head();
    QTemporaryDir dir;
    QElapsedTimer t;
    double seconds = 0;
    for (auto _ : state) {
        t.start();
        // Making the sheet from the preview is timed here, whereas the libxlsxwriter floor gets
        // its sheet ready made; x_libxlsxwriter therefore includes that step on this side only.
        const office::XlsxSheet sheet = summary::summaryWorkbookSheet(h, f.data, f.preview->nameRows(), f.preview->columnInfos(),
                                                                      f.preview->mergeRanges(), QStringLiteral("分部分项工程量清单"),
                                                                      QStringLiteral("办公楼项目"));
        if (!office::writeXlsx(dir.filePath(QStringLiteral("summary.xlsx")), {sheet}))
            std::abort();
        seconds += t.nsecsElapsed() / 1e9;
        state.counters["merges"] = sheet.merges.size();
    }
    seconds /= double(state.iterations());
    if (g_xlsxFloor > 0)
        state.counters["x_floor"] = seconds / g_xlsxFloor;
    if (g_libxlsxwriterFloor > 0)
        state.counters["x_libxlsxwriter"] = seconds / g_libxlsxwriterFloor;
}

}  // namespace

// Benchmarks run in the order they are registered, so each floor must stand before the run that
// divides by it.
BENCHMARK(BM_CopyFloor)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PlainCopyFloor)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BuildAndShow)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PlainXlsxFloor)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LibxlsxwriterFloor)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Workbook)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    // Must come before the QApplication, which picks its platform plugin when constructed. A
    // platform already set by the caller is kept.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    // The fonts are loaded once, as the running program has them before any preview.
    benchmark::DoNotOptimize(QFontMetrics(QFont(QStringLiteral("Sans"), 9)).horizontalAdvance(QStringLiteral("挖一般土方 m3 12.50")));
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
