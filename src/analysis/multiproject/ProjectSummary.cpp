/*
 * Loads a saved project index as a tree with tick boxes and collects ticked rows into a summary
 * table that can be numbered, pruned and totalled. LoadTree has to succeed before there is
 * anything to tick; ToggleGCCheck sets ticks, AddCheckedToHZ turns them into table rows, and
 * DeleteRow, DeleteAll and AddTotal work on those rows. Two vectors tie the grids together:
 * m_source runs parallel to the table's rows and m_inTable to the tree's rows. Code that adds or
 * removes rows in either grid must change its vector in the same step, or marks and deletions hit
 * the wrong rows.
 */
#include "analysis/multiproject/ProjectSummary.h"

#include "analysis/AnalysisNumbers.h"
#include "editor/sheets/SheetColumns.h"
#include "platform/grid/GridFile.h"
#include "startup/AppFolders.h"
#include "storage/PrjTreeColumns.h"

#include <QColor>
#include <QDir>
#include <QFileInfo>

namespace analysis::multiproject {

namespace H = HZColumns;
namespace T = PrjTreeColumns;
namespace N = numbers;

namespace {

constexpr int kRowHeight = 300;
// The mark of collected tree rows; markInTree takes it off again with an invalid QColor.
const QColor kCollected(255, 0, 0);

// A project index: its columns under a caption row, each row's level a project, single works or
// unit work.
bool isIndex(const grid::GridModel& g)
{
    // The column check comes first because the loop reads T::Level. An index with the caption row
    // alone passes; a level that is empty, no number or, say, 1.5 rejects the whole file.
    if (g.rows() < 1 || g.cols() < T::Count)
        return false;
    for (int r = 1; r < g.rows(); ++r) {
        const std::optional<double> level = N::strict(g.text(r, T::Level));
        if (!level || (*level != 1 && *level != 2 && *level != 3))
            return false;
    }
    return true;
}

// Cost per square metre, when both figures are numbers and neither is 0.
QString perArea(const QString& cost, const QString& area)
{
    // A cost of 1000000 over an area of 2000 gives 500. A missing or zero figure leaves the cell
    // empty, and the zero test on the area also guards the division.
    const std::optional<double> a = N::strict(area);
    if (!a || *a == 0)
        return {};
    const std::optional<double> c = N::strict(cost);
    if (!c || *c == 0)
        return {};
    return N::money(*c / *a);
}

}  // namespace

QString treeFilePath()
{
    return QDir(modStart::AppFolders.AppPath).filePath(kTreeFileName);
}

ProjectSummary::ProjectSummary()
{
    m_tree.setCols(T::Count);
    m_tree.setRows(1);
    m_tree.setFixedRows(1);
    InitHZGrid();
}

void ProjectSummary::InitHZGrid()
{
    // Starts from a cleared grid, so captions, widths and alignments are all set here, column by
    // column, from the table below.
    m_table.clear();
    m_table.setCols(H::Count);
    m_table.setRows(H::FirstRow);
    m_table.setFixedRows(H::FirstRow);
    m_table.setFixedCols(0);
    using A = grid::Alignment;
    struct Column {
        const char16_t* caption;
        int width;
        A align;
    };
    static constexpr Column columns[H::Count] = {
        {u"", 0, A::LeftCenter},            {u"序号", 600, A::CenterCenter},  {u"项目名称", 2500, A::LeftCenter},
        {u"工程造价", 1200, A::RightCenter}, {u"建筑面积", 1100, A::RightCenter}, {u"平方造价", 1100, A::RightCenter},
        {u"编制人", 1000, A::CenterCenter},  {u"建设单位", 1400, A::CenterCenter}, {u"编制日期", 1100, A::CenterCenter},
    };
    for (int c = 0; c < H::Count; ++c) {
        m_table.setText(1, c, QString::fromUtf16(columns[c].caption));
        m_table.setColWidth(c, columns[c].width);
        m_table.setColAlignment(c, columns[c].align);
        m_table.setFixedAlignment(c, A::CenterCenter);
    }
    m_table.setRowHidden(0, true);
    // The summary rows keep the grid's default height, which is at least 300 twips.
    m_table.setRowHeight(0, kRowHeight);
    m_table.setRowHeight(1, kRowHeight);
    m_table.setOutlineCol(H::Name);
    // The header rows get entries too, so that m_source can be indexed with the table row itself.
    m_source.assign(H::FirstRow, -1);
}

bool ProjectSummary::LoadTree(const QString& path, QString* message)
{
    // Each failure leaves the same state: a tree of one caption row, and m_inTable with one entry
    // to match it.
    const auto fail = [&](const QString& why) {
        if (message)
            *message = why;
        m_tree.clear();
        m_tree.setCols(T::Count);
        m_tree.setRows(1);
        m_tree.setFixedRows(1);
        m_inTable.assign(1, 0);
        return false;
    };
    if (!QFileInfo(path).isFile())
        return fail(QStringLiteral("没有找到工程项目的索引文件（%1），没有可以汇总的工程。请在项目管理的“打开”页点“汇总”。")
                        .arg(QDir::toNativeSeparators(path)));
    // Read into a local grid, which becomes m_tree only after isIndex has accepted it.
    grid::GridModel g;
    const grid::FileResult loaded = grid::GridFile::load(path, g);
    if (!loaded || !isIndex(g))
        return fail(QStringLiteral("工程项目的索引文件（%1）已损坏，不能汇总。%2")
                        .arg(QDir::toNativeSeparators(path), loaded ? QString() : QStringLiteral("\n") + loaded.error));
    {
        // The block ends the batch on g before g is moved into m_tree.
        grid::GridModel::BatchUpdate batch(g);
        g.setEditable(false);  // the ticks change by clicks only
        g.setColCheckBox(kTickCol, true);
        g.setColHidden(kTickCol, false);
        g.setColWidth(kTickCol, 400);
        for (int r = 0; r < g.rows(); ++r) {
            g.setRowHeight(r, std::max(g.rowHeight(r), kRowHeight));
            if (r >= 1)
                g.setText(r, kTickCol, CheckValue::Unchecked);
        }
    }
    m_tree = std::move(g);
    // Needs the new tree's size before DeleteAll runs, because DeleteAll writes into it through
    // markInTree, which limits rows to the new tree.
    m_inTable.assign(static_cast<size_t>(m_tree.rows()), 0);
    DeleteAll();
    return true;
}

bool ProjectSummary::isTicked(int row) const
{
    // The range test makes the caption row and any row outside the tree count as unticked, so
    // callers need no check of their own.
    return row >= 1 && row < m_tree.rows() && N::value(m_tree, row, kTickCol) != 0;
}

void ProjectSummary::ToggleGCCheck(int row)
{
    if (row < 1 || row >= m_tree.rows())
        return;
    // The clicked row alone decides. With an unticked project over one ticked and one unticked
    // child, the click ticks all three; the next click unticks all three.
    const QString state = isTicked(row) ? CheckValue::Unchecked : CheckValue::Checked;
    // The row and everything under it, the children of its last child too.
    const int end = std::max(m_tree.groupEnd(row), row);
    grid::GridModel::BatchUpdate batch(m_tree);
    for (int r = row; r <= end; ++r)
        m_tree.setText(r, kTickCol, state);
}

void ProjectSummary::markInTree(int first, int last, bool in)
{
    // The limits keep the caption row out and turn a source of -1, as a total row has, into
    // nothing to do: first becomes 1, last stays -1, and the range is empty.
    first = std::max(first, 1);
    last = std::min(last, m_tree.rows() - 1);
    if (first > last)
        return;
    for (int r = first; r <= last; ++r)
        m_inTable[static_cast<size_t>(r)] = in ? 1 : 0;
    m_tree.setBackColor(grid::CellRange(first, 0, last, m_tree.cols() - 1), in ? kCollected : QColor());
}

int ProjectSummary::AddCheckedToHZ(bool projectsOnly)
{
    grid::GridModel::BatchUpdate treeBatch(m_tree);
    grid::GridModel::BatchUpdate batch(m_table);
    // Rows are gathered first, so that the table grows once and the red marks can be set by runs.
    // Walking down the tree makes this list ascending, which the run search below relies on.
    std::vector<int> taken;
    for (int r = 1; r < m_tree.rows(); ++r) {
        if (!isTicked(r))
            continue;
        if (projectsOnly && N::value(m_tree, r, T::Level) != 1)
            continue;  // stays ticked
        // Unticked even when the row is in the table already, so a second 汇入 does not meet it
        // again.
        m_tree.setText(r, kTickCol, CheckValue::Unchecked);
        if (!m_inTable[static_cast<size_t>(r)])  // in the table already: not twice
            taken.push_back(r);
    }
    int at = m_table.rows();
    // Numbering goes on past total rows. With three collected rows in 2 to 4 and a total in 5, the
    // next row is row 6: H::Index gets 6 and H::Number gets 4.
    int number = numberBefore(at);
    m_table.setRows(at + static_cast<int>(taken.size()));
    for (int r : taken) {
        // Indent and mark follow the outline level, while the filter above reads T::Level. Levels
        // 1 and 2 are only indented; any other level gets kProjectMark, and only marked rows enter
        // the sum of AddTotal, so a project's parts are not added on top of it.
        const int level = m_tree.outlineLevel(r);
        m_table.setNode(at, true);
        m_table.setOutlineLevel(at, level);
        QString name = m_tree.text(r, T::Name);
        if (level == 1)
            name = QStringLiteral("  ") + name;
        else if (level == 2)
            name = QStringLiteral("    ") + name;
        else
            m_table.setRowData(at, kProjectMark);
        const QString cost = m_tree.text(r, T::Cost), area = m_tree.text(r, T::BuildingArea);
        const std::pair<int, QString> cells[] = {{H::Index, QString::number(at)},
                                                 {H::Number, QString::number(++number)},
                                                 {H::Name, name},
                                                 {H::Cost, cost},
                                                 {H::Area, area},
                                                 {H::CostPerArea, perArea(cost, area)},
                                                 {H::Preparer, m_tree.text(r, T::Preparer)},
                                                 {H::Client, m_tree.text(r, T::Client)},
                                                 {H::Date, m_tree.text(r, T::Created)}};
        m_table.setRowTexts(at, cells, std::size(cells));
        // Appended in step with the table row; DeleteRow finds the tree row to release through it.
        m_source.push_back(r);
        ++at;
    }
    // Red in the tree, a run of neighbouring rows at a time.
    for (size_t i = 0; i < taken.size();) {
        // Taken rows 3, 4, 5 and 9 make two calls: markInTree for 3 to 5 and for 9 alone.
        size_t j = i;
        while (j + 1 < taken.size() && taken[j + 1] == taken[j] + 1)
            ++j;
        markInTree(taken[i], taken[j], true);
        i = j + 1;
    }
    return static_cast<int>(taken.size());
}

int ProjectSummary::numberBefore(int row) const
{
    int n = 0;
    // The comparison adds 1 for each row that is no total row.
    for (int r = H::FirstRow; r < row && r < m_table.rows(); ++r)
        n += m_table.rowData(r).toInt() != kTotalMark;
    return n;
}

void ProjectSummary::renumberFrom(int row)
{
    // Rows above keep their numbers, so the count is taken from them and carried on downwards.
    int n = numberBefore(row);
    for (int r = std::max(row, H::FirstRow); r < m_table.rows(); ++r) {
        m_table.setText(r, H::Index, QString::number(r));
        if (m_table.rowData(r).toInt() != kTotalMark)
            m_table.setText(r, H::Number, QString::number(++n));
    }
}

bool ProjectSummary::DeleteRow(int row)
{
    if (row < H::FirstRow || row >= m_table.rows())
        return false;
    // Has to read m_source before the entry is erased below. Clearing the mark lets the tree row
    // be collected again; for a total row the source is -1 and nothing is marked.
    markInTree(m_source[static_cast<size_t>(row)], m_source[static_cast<size_t>(row)], false);
    m_table.removeRows(row);
    m_source.erase(m_source.begin() + row);
    renumberFrom(row);
    return true;
}

void ProjectSummary::DeleteAll()
{
    // The marks go first, while m_source still names the tree rows.
    for (size_t r = H::FirstRow; r < m_source.size(); ++r)
        markInTree(m_source[r], m_source[r], false);
    m_table.setRows(H::FirstRow);
    m_source.assign(H::FirstRow, -1);
}

bool ProjectSummary::AddTotal()
{
    const int last = m_table.rows() - 1;
    // Only a total in the last row stops a new one. Once rows have been added below an earlier
    // total, another can follow.
    if (last >= H::FirstRow && m_table.rowData(last).toInt() == kTotalMark)
        return false;
    double sum = 0;
    // Sums from the top each time: projects of 100 and 250 with a single works of 80 give 350. An
    // earlier total carries kTotalMark and is passed over, so nothing counts twice.
    for (int r = H::FirstRow; r <= last; ++r)
        if (m_table.rowData(r).toInt() == kProjectMark)
            sum += N::value(m_table, r, H::Cost);
    const int at = m_table.rows();
    m_table.setRows(at + 1);
    m_table.setNode(at, true);
    m_table.setOutlineLevel(at, 0);
    m_table.setRowData(at, kTotalMark);
    m_table.setText(at, H::Name, kTotalName);
    m_table.setText(at, H::Index, QString::number(at));
    m_table.setText(at, H::Cost, N::plain(sum));
    // No tree row stands behind a total, but the entry keeps m_source as long as the table.
    m_source.push_back(-1);
    return true;
}

office::GridToExcelSettings ProjectSummary::excelSettings()
{
    office::GridToExcelSettings s;
    s.landscape = false;
    s.pageBreaks = false;
    s.alignment = true;
    s.setRowHeight(20);
    s.title = QStringLiteral("工程项目汇总表");
    // &P and &N are Excel's header codes for the page number and the number of pages.
    s.headerRight = QStringLiteral("第&P页共&N页");
    return s;
}

}  // namespace analysis::multiproject
