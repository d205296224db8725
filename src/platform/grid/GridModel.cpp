/*
 * Keeps a grid's cells, formats, outline, merge flags and selection in one GridData and tells
 * observers what changes. An index outside the grid makes the setters for cells, row properties
 * and column properties throw std::out_of_range, while the matching getters answer with a neutral
 * value. Small changes are written first and reported afterwards; changes of shape are announced
 * before and confirmed after. Code that inserts, removes or moves rows, or sets a node flag or
 * level, also has to renew the outline stamp, and code that takes rows or columns away has to
 * bring the fixed counts and the selection back into range.
 */
#include "platform/grid/GridModel.h"

#include "platform/grid/GridData.h"
#include "platform/grid/GridOutline.h"

#include <QVarLengthArray>

#include <algorithm>
#include <cmath>
#include <climits>
#include <cstring>
#include <stdexcept>
#include <type_traits>
#include <utility>

namespace grid {

namespace {

// The limit is one past the highest valid value, so callers that allow the end itself pass one
// more: a fixed row count of 5 in a grid of 4 rows is reported as outside 0..4.
[[noreturn]] void outOfRange(const char* what, int value, int limit)
{
    throw std::out_of_range(std::string("grid: ") + what + ' ' + std::to_string(value)
                            + " outside 0.." + std::to_string(limit - 1));
}

// Rows came, went or moved, or a row's node flag or level was set.
void outlineChanged(GridData& g) { g.outlineStamp = newOutlineStamp(); }

}  // namespace

quint64 outlineStamp(const GridModel& grid) { return GridFileAccess::data(grid).outlineStamp; }

// ---------------------------------------------------------------------------------------------

GridModel::GridModel() : d(std::make_unique<GridData>()) {}

GridModel::~GridModel()
{
    // Walks a copy of the list, so an observer that removes itself in gridDestroyed does not
    // disturb the loop.
    const auto observers = m_observers;
    for (GridObserver* o : observers)
        o->gridDestroyed();
}

GridModel::GridModel(const GridModel& other) : d(std::make_unique<GridData>(*other.d))
{
    // The copy takes a stamp of its own instead of sharing the source's. Observers and picked rows
    // live outside GridData, so the copy starts without them.
    outlineChanged(*d);
}

GridModel& GridModel::operator=(const GridModel& other)
{
    if (this != &other) {
        // Copied before anything is dropped or announced, so a failed allocation leaves this grid
        // and its observers as they were.
        auto copy = std::make_unique<GridData>(*other.d);
        m_picked.clear();
        beginReset();
        d = std::move(copy);
        outlineChanged(*d);
        endReset();
    }
    return *this;
}

GridModel::GridModel(GridModel&& other) noexcept : d(std::make_unique<GridData>())
{
    // The source receives the fresh, empty GridData and stays a usable grid. Its observers stay
    // with it, which is why it goes through a reset; the new grid has no observers yet.
    other.beginReset();
    std::swap(d, other.d);
    outlineChanged(*d);
    outlineChanged(*other.d);
    other.endReset();
}

GridModel& GridModel::operator=(GridModel&& other) noexcept
{
    if (this != &other) {
        m_picked.clear();
        other.m_picked.clear();
        // The two grids trade contents, so both sides go through a reset and both lose their
        // picked rows. Both resets open before the swap, so that observers of either grid still
        // find the old contents when they are warned.
        beginReset();
        other.beginReset();
        std::swap(d, other.d);
        outlineChanged(*d);
        outlineChanged(*other.d);
        other.endReset();
        endReset();
    }
    return *this;
}

bool GridModel::operator==(const GridModel& other) const { return sameContent(*d, *other.d); }

// ---- notification ----

void GridModel::addObserver(GridObserver* observer)
{
    // A null observer or one already listed is ignored, so registering twice does not bring every
    // message twice.
    if (observer && std::find(m_observers.begin(), m_observers.end(), observer) == m_observers.end())
        m_observers.push_back(observer);
}

void GridModel::removeObserver(GridObserver* observer)
{
    m_observers.erase(std::remove(m_observers.begin(), m_observers.end(), observer), m_observers.end());
}

// Index loops: an observer may remove itself while being told.
void GridModel::notifyCells(const CellRange& range)
{
    // Unlike the other notifiers this one does not ask hasListeners itself; its callers do so
    // before they build the range.
    for (size_t i = 0; i < m_observers.size(); ++i)
        m_observers[i]->cellsChanged(range);
}

void GridModel::notifyRows(int row1, int row2)
{
    if (!hasListeners())
        return;
    for (size_t i = 0; i < m_observers.size(); ++i)
        m_observers[i]->rowPropertiesChanged(row1, row2);
}

void GridModel::notifyColumn(int col)
{
    if (!hasListeners())
        return;
    for (size_t i = 0; i < m_observers.size(); ++i)
        m_observers[i]->columnPropertiesChanged(col);
}

void GridModel::notifyCurrent()
{
    if (!hasListeners())
        return;
    for (size_t i = 0; i < m_observers.size(); ++i)
        m_observers[i]->currentCellChanged();
}

void GridModel::beginReset()
{
    if (!hasListeners())
        return;
    for (size_t i = 0; i < m_observers.size(); ++i)
        m_observers[i]->gridAboutToBeReset();
}

void GridModel::endReset()
{
    if (!hasListeners())
        return;
    for (size_t i = 0; i < m_observers.size(); ++i)
        m_observers[i]->gridReset();
}

GridModel::BatchUpdate::BatchUpdate(GridModel& grid) : m_grid(grid)
{
    // The reset opens while the depth is still 0 and closes once it is back at 0, so nested guards
    // give observers a single reset around the outermost one.
    if (m_grid.m_batchDepth == 0)
        m_grid.beginReset();
    ++m_grid.m_batchDepth;
}

GridModel::BatchUpdate::~BatchUpdate()
{
    if (--m_grid.m_batchDepth == 0)
        m_grid.endReset();
}

// ---- checks ----

void GridModel::checkRow(int row) const
{
    if (row < 0 || row >= rows())
        outOfRange("row", row, rows());
}

void GridModel::checkCol(int col) const
{
    if (col < 0 || col >= cols())
        outOfRange("column", col, cols());
}

// ---- size ----

int GridModel::rows() const { return int(d->rows.size()); }
int GridModel::cols() const { return int(d->cols.size()); }
int GridModel::fixedRows() const { return d->fixedRows; }
int GridModel::fixedCols() const { return d->fixedCols; }

void GridModel::setRows(int count)
{
    if (count < 0)
        throw std::out_of_range("grid: negative row count");
    const int old = rows();
    // Rows come and go at the end only. insertRows and removeRows do the notifying and renew the
    // outline stamp, so nothing more is needed here.
    if (count > old) {
        insertRows(old, count - old);
    } else if (count < old) {
        removeRows(count, old - count);
    }
}

void GridModel::setCols(int count)
{
    if (count < 0)
        throw std::out_of_range("grid: negative column count");
    if (count == cols())
        return;
    beginReset();
    d->cols.resize(size_t(count));
    // Rows store their contents apart from the column records, so each is cut at the new column
    // count; where a whole row goes, cutRow is given 0 instead.
    for (RowRecord& r : d->rows)
        cutRow(*d, r, count);
    collectGarbage(*d);
    // Brought into range before endReset, so observers reading the grid again do not meet a fixed
    // count or a selection beyond the last column.
    d->fixedCols = std::min(d->fixedCols, count);
    clampSelection();
    endReset();
}

void GridModel::setFixedRows(int count)
{
    // The count may equal rows(), which makes every row fixed; hence the limit of rows() + 1.
    if (count < 0 || count > rows())
        outOfRange("fixed row count", count, rows() + 1);
    if (count == d->fixedRows)
        return;
    beginReset();
    d->fixedRows = count;
    endReset();
}

void GridModel::setFixedCols(int count)
{
    if (count < 0 || count > cols())
        outOfRange("fixed column count", count, cols() + 1);
    if (count == d->fixedCols)
        return;
    beginReset();
    d->fixedCols = count;
    endReset();
}

// ---- cells ----

QString GridModel::text(int row, int col) const
{
    if (row < 0 || row >= rows() || col < 0 || col >= cols())
        return QString();
    return celltext::decode(cellAt(*d, d->rows[size_t(row)], col), d->texts);
}

void GridModel::setText(int row, int col, const QString& text)
{
    checkRow(row);
    checkCol(col);
    RowRecord& r = d->rows[size_t(row)];
    if (text.isEmpty() && cellAt(*d, r, col) == 0)
        return;  // already empty
    setCell(*d, r, col, text);
    if (hasListeners())
        notifyCells(CellRange(row, col));
}

void GridModel::setRowTexts(int row, const std::pair<int, QString>* cells, size_t count)
{
    // The views point into the caller's strings, which outlive the call. Up to 64 cells fit
    // without a heap allocation.
    QVarLengthArray<std::pair<int, QStringView>, 64> views;
    views.reserve(qsizetype(count));
    for (size_t i = 0; i < count; ++i)
        views.push_back({cells[i].first, cells[i].second});
    setRowTexts(row, views.data(), count);
}

void GridModel::setRowTexts(int row, const std::pair<int, QStringView>* cells, size_t count)
{
    checkRow(row);
    // One look at the column count for the whole row: a sheet row is written dozens of cells at once.
    const int columns = cols();
    // All columns are checked before the first write, so one bad column leaves the whole row
    // untouched. checkCol is entered only to throw.
    for (size_t i = 0; i < count; ++i)
        if (cells[i].first < 0 || cells[i].first >= columns)
            checkCol(cells[i].first);
    RowRecord& r = d->rows[size_t(row)];
    // The changed span starts out inverted, so col2 is still -1 when every cell was already empty
    // and no message goes out. Writing columns 2 and 7 reports one range from 2 to 7, including
    // the untouched columns between.
    int col1 = columns, col2 = -1;
    for (size_t i = 0; i < count; ++i) {
        const auto& [col, text] = cells[i];
        if (text.isEmpty() && cellAt(*d, r, col) == 0)
            continue;  // already empty
        setCell(*d, r, col, text);
        col1 = std::min(col1, col);
        col2 = std::max(col2, col);
    }
    if (col2 >= 0 && hasListeners())
        notifyCells(CellRange(row, col1, row, col2));
}

// ---- row and column data ----

QVariant GridModel::rowData(int row) const
{
    return row >= 0 && row < rows() ? d->rows[size_t(row)].data : QVariant();
}

void GridModel::setRowData(int row, const QVariant& data)
{
    checkRow(row);
    d->rows[size_t(row)].data = data;
    notifyRows(row, row);
}

QVariant GridModel::colData(int col) const
{
    return col >= 0 && col < cols() ? d->cols[size_t(col)].data : QVariant();
}

void GridModel::setColData(int col, const QVariant& data)
{
    checkCol(col);
    d->cols[size_t(col)].data = data;
    notifyColumn(col);
}

// ---- formats ----

QColor GridModel::cellBackColor(int row, int col) const
{
    if (row < 0 || row >= rows())
        return QColor();
    const CellFormat* f = findFormat(*d, d->rows[size_t(row)], col);
    // The flag decides, not the stored value: an invalid QColor means the cell has no colour of
    // its own, which stays distinct from a colour that was set to black.
    return f && (f->flags & CellFormat::HasBack) ? QColor::fromRgba(f->back) : QColor();
}

QColor GridModel::cellForeColor(int row, int col) const
{
    if (row < 0 || row >= rows())
        return QColor();
    const CellFormat* f = findFormat(*d, d->rows[size_t(row)], col);
    return f && (f->flags & CellFormat::HasFore) ? QColor::fromRgba(f->fore) : QColor();
}

bool GridModel::cellBold(int row, int col) const
{
    if (row < 0 || row >= rows())
        return false;
    const CellFormat* f = findFormat(*d, d->rows[size_t(row)], col);
    return f && (f->flags & CellFormat::Bold);
}

// Formats are kept per row as runs of columns, and a change rewrites the runs of each row in the
// range. The functor is applied to existing formats and to a blank one, so it must touch only its
// own field and flag; the other attributes of a run then survive.
template <class F>
void GridModel::applyFormat(const CellRange& range, F change)
{
    // The corners may come in either order. All four checks precede the first write, so a bad
    // range changes no row.
    const int r1 = std::min(range.row1, range.row2), r2 = std::max(range.row1, range.row2);
    const int c1 = std::min(range.col1, range.col2), c2 = std::max(range.col1, range.col2);
    checkRow(r1);
    checkRow(r2);
    checkCol(c1);
    checkCol(c2);
    // Cells without a run get the change applied to a blank format. Where the change clears an
    // attribute, the blank's flags stay 0 and put drops it, so clearing creates no new runs.
    CellFormat blank;
    change(blank);
    std::vector<FormatRun> runs;
    for (int r = r1; r <= r2; ++r) {
        RowRecord& row = d->rows[size_t(r)];
        // The row's runs rebuilt from left to right: parts outside c1..c2 as they were, parts
        // inside changed, gaps inside given the changed blank format; touching equal runs join.
        runs.clear();
        const auto put = [&](int a, int b, const CellFormat& f) {
            // Pieces that turn out empty are dropped here, so the calls below can pass any
            // intersection without testing it. A format left without flags vanishes as well, which
            // is how a run disappears once its last attribute is cleared.
            if (a > b || f.flags == 0)
                return;
            if (!runs.empty() && runs.back().col2 + 1 == a && runs.back().format == f)
                runs.back().col2 = b;
            else
                runs.push_back(FormatRun{a, b, f});
        };
        int next = c1;  // first column of c1..c2 not yet covered
        const FormatRun* old = runsOf(*d, row);
        for (quint32 i = 0; i < row.runCount; ++i) {
            const FormatRun run = old[i];
            // Relies on the old runs being in ascending order and disjoint. For columns 3 to 8 and
            // a red run on 1 to 5, turning bold on yields red on 1 to 2, red and bold on 3 to 5
            // and, after the loop, bold on 6 to 8.
            put(std::max(next, c1), std::min(run.col1 - 1, c2), blank);
            put(run.col1, std::min(run.col2, c1 - 1), run.format);
            CellFormat changed = run.format;
            change(changed);
            put(std::max(run.col1, c1), std::min(run.col2, c2), changed);
            put(std::max(run.col1, c2 + 1), run.col2, run.format);
            next = std::max(next, run.col2 + 1);
        }
        put(std::max(next, c1), c2, blank);
        // Stored only after the row is fully rebuilt, because the loop above still reads the old
        // runs through a pointer into them.
        setRuns(*d, row, runs.data(), runs.size());
    }
    if (hasListeners())
        notifyCells(CellRange(r1, c1, r2, c2));
}

void GridModel::setBackColor(const CellRange& range, const QColor& color)
{
    const bool set = color.isValid();
    // An invalid colour clears the attribute. The value returns to 0 along with the flag, so
    // cleared formats hold equal values and their runs can join.
    const QRgb rgba = set ? color.rgba() : 0;
    applyFormat(range, [&](CellFormat& f) {
        f.back = rgba;
        f.flags = set ? (f.flags | CellFormat::HasBack) : (f.flags & ~CellFormat::HasBack);
    });
}

void GridModel::setForeColor(const CellRange& range, const QColor& color)
{
    const bool set = color.isValid();
    const QRgb rgba = set ? color.rgba() : 0;
    applyFormat(range, [&](CellFormat& f) {
        f.fore = rgba;
        f.flags = set ? (f.flags | CellFormat::HasFore) : (f.flags & ~CellFormat::HasFore);
    });
}

void GridModel::setBold(const CellRange& range, bool bold)
{
    applyFormat(range, [&](CellFormat& f) {
        f.flags = bold ? (f.flags | CellFormat::Bold) : (f.flags & ~CellFormat::Bold);
    });
}

namespace {

// Checks the row only and hands the column on to findFormat. A null result means no format, which
// each getter turns into its own default.
const CellFormat* formatAt(const GridData& g, int rows, int row, int col)
{
    if (row < 0 || row >= rows)
        return nullptr;
    return findFormat(g, g.rows[size_t(row)], col);
}

}  // namespace

QString GridModel::cellFontName(int row, int col) const
{
    const CellFormat* f = formatAt(*d, rows(), row, col);
    return f && (f->flags & CellFormat::HasFont) ? fontNameOf(f->font) : QString();
}

void GridModel::setFontName(const CellRange& range, const QString& name)
{
    // The name becomes an id once for the whole range. An id of 0 clears the attribute.
    const quint16 id = fontNameId(name);
    applyFormat(range, [&](CellFormat& f) {
        f.font = id;
        f.flags = id ? (f.flags | CellFormat::HasFont) : (f.flags & ~CellFormat::HasFont);
    });
}

double GridModel::cellFontSize(int row, int col) const
{
    const CellFormat* f = formatAt(*d, rows(), row, col);
    // Sizes are kept in hundredths of a point: 10.5 points are stored as 1050. A result of 0.0
    // means the cell has no size of its own.
    return f && (f->flags & CellFormat::HasSize) ? f->size / 100.0 : 0.0;
}

void GridModel::setFontSize(const CellRange& range, double points)
{
    const double hundredths = std::nearbyint(points * 100.0);
    // Written as a negated test so that NaN, which fails every comparison, is refused too. The
    // largest size that fits the 16-bit field is 655.35 points.
    if (!(hundredths >= 0.0 && hundredths <= 65535.0))
        throw std::out_of_range("grid: font size out of range");
    const quint16 size = quint16(hundredths);
    // A size that rounds to 0, such as 0.004 points, clears the attribute just as 0 does.
    applyFormat(range, [&](CellFormat& f) {
        f.size = size;
        f.flags = size ? (f.flags | CellFormat::HasSize) : (f.flags & ~CellFormat::HasSize);
    });
}

bool GridModel::cellItalic(int row, int col) const
{
    const CellFormat* f = formatAt(*d, rows(), row, col);
    return f && (f->flags & CellFormat::Italic);
}

void GridModel::setItalic(const CellRange& range, bool italic)
{
    applyFormat(range, [&](CellFormat& f) {
        f.flags = italic ? (f.flags | CellFormat::Italic) : (f.flags & ~CellFormat::Italic);
    });
}

bool GridModel::cellUnderline(int row, int col) const
{
    const CellFormat* f = formatAt(*d, rows(), row, col);
    return f && (f->flags & CellFormat::Underline);
}

void GridModel::setUnderline(const CellRange& range, bool underline)
{
    applyFormat(range, [&](CellFormat& f) {
        f.flags = underline ? (f.flags | CellFormat::Underline) : (f.flags & ~CellFormat::Underline);
    });
}

std::optional<Alignment> GridModel::cellAlignment(int row, int col) const
{
    // An empty optional tells a cell without its own alignment apart from one whose alignment was
    // set, whatever value that has.
    const CellFormat* f = formatAt(*d, rows(), row, col);
    if (f && (f->flags & CellFormat::HasAlign))
        return Alignment(f->align);
    return std::nullopt;
}

void GridModel::setCellAlignment(const CellRange& range, std::optional<Alignment> alignment)
{
    applyFormat(range, [&](CellFormat& f) {
        f.align = alignment ? quint8(*alignment) : 0;
        f.flags = alignment ? (f.flags | CellFormat::HasAlign) : (f.flags & ~CellFormat::HasAlign);
    });
}

CellBorders GridModel::cellBorders(int row, int col) const
{
    CellBorders b;
    const CellFormat* f = formatAt(*d, rows(), row, col);
    // The array order left, top, right, bottom is shared with setBorders; changing it in one place
    // alone would swap sides.
    if (f && (f->flags & CellFormat::HasBorders)) {
        b.left = f->borders[0];
        b.top = f->borders[1];
        b.right = f->borders[2];
        b.bottom = f->borders[3];
        if (f->borderColor)
            b.color = QColor::fromRgba(f->borderColor);
    }
    return b;
}

// Replaces all four sides and the colour together, so a caller who wants to change one side has to
// pass the others along. Empty borders clear the attribute.
void GridModel::setBorders(const CellRange& range, const CellBorders& borders)
{
    const bool set = !borders.isEmpty();
    // A colour of 0 (transparent black) stands for the grid's line colour.
    const QRgb color = set && borders.color.isValid() ? borders.color.rgba() : 0;
    applyFormat(range, [&](CellFormat& f) {
        f.borders[0] = set ? borders.left : 0;
        f.borders[1] = set ? borders.top : 0;
        f.borders[2] = set ? borders.right : 0;
        f.borders[3] = set ? borders.bottom : 0;
        f.borderColor = color;
        f.flags = set ? (f.flags | CellFormat::HasBorders) : (f.flags & ~CellFormat::HasBorders);
    });
}

// ---- row heights ----

int GridModel::rowHeight(int row) const
{
    // The -1 for a row outside the grid is also a height that setRowHeight accepts, so it does not
    // prove that the row is missing.
    return row >= 0 && row < rows() ? d->rows[size_t(row)].height : -1;
}

void GridModel::setRowHeight(int row, int twips)
{
    checkRow(row);
    if (twips < -1)
        throw std::out_of_range("grid: row height below -1");
    d->rows[size_t(row)].height = twips;
    notifyRows(row, row);
}

// ---- outline ----

namespace {

// Neither helper checks the row; callers make sure it exists first.
bool nodeAt(const GridData& g, int row) { return g.rows[size_t(row)].flags & RowRecord::Node; }
int levelAt(const GridData& g, int row) { return g.rows[size_t(row)].level; }

}  // namespace

bool GridModel::isNode(int row) const { return row >= 0 && row < rows() && nodeAt(*d, row); }

void GridModel::setNode(int row, bool node)
{
    checkRow(row);
    auto& flags = d->rows[size_t(row)].flags;
    flags = node ? (flags | RowRecord::Node) : (flags & ~RowRecord::Node);
    outlineChanged(*d);
    // A new node can end the group of a collapsed node above it and so change whether later rows
    // show, hence the report down to the last row. Rows above are unaffected, since isRowHidden
    // only looks upwards.
    notifyRows(row, rows() - 1);
}

int GridModel::outlineLevel(int row) const { return row >= 0 && row < rows() ? levelAt(*d, row) : 0; }

void GridModel::setOutlineLevel(int row, int level)
{
    checkRow(row);
    if (level < 0)
        throw std::invalid_argument("grid: negative outline level");
    // Any row can store a level, but groups and parents take only the levels of nodes into
    // account.
    d->rows[size_t(row)].level = level;
    outlineChanged(*d);
    notifyRows(row, rows() - 1);
}

bool GridModel::isCollapsed(int row) const
{
    return row >= 0 && row < rows() && (d->rows[size_t(row)].flags & RowRecord::Collapsed);
}

void GridModel::setCollapsed(int row, bool collapsed)
{
    checkRow(row);
    auto& flags = d->rows[size_t(row)].flags;
    flags = collapsed ? (flags | RowRecord::Collapsed) : (flags & ~RowRecord::Collapsed);
    // The rows of the group are reported because their visibility is derived from this flag, not
    // stored with them. The outline stamp stays, as the groups themselves do not change. Asking
    // for listeners first spares the groupEnd scan when nobody would hear the result.
    if (hasListeners())
        notifyRows(row, groupEnd(row));
}

int GridModel::outlineCol() const { return d->outlineCol; }

void GridModel::setOutlineCol(int col)
{
    if (col < 0)
        throw std::out_of_range("grid: negative outline column");
    // Both columns are reported, the one that loses the outline and the one that gains it. Only
    // negative values are refused, so the new one may lie beyond the last column.
    const int old = d->outlineCol;
    d->outlineCol = col;
    notifyColumn(old);
    notifyColumn(col);
}

// A group runs down to the row before the next node of the same or a lower level, or to the last
// row; a plain row is its own end. With nodes of level 0, 1 and 0 at rows 2, 4 and 7, the groups
// of rows 2 and 4 both end at row 6.
int GridModel::groupEnd(int row) const
{
    if (row < 0 || row >= rows())
        return -1;
    if (!nodeAt(*d, row))
        return row;
    const int level = levelAt(*d, row);
    int q = row + 1;
    while (q < rows() && !(nodeAt(*d, q) && levelAt(*d, q) <= level))
        ++q;
    return q - 1;
}

int GridModel::outlineParent(int row) const
{
    if (row < 0 || row >= rows())
        return -1;
    // A node above encloses the row when no node between them (the row included) has a level
    // at or below its own.
    const int limit = nodeAt(*d, row) ? levelAt(*d, row) : INT_MAX;
    // No level lies below 0: a node at the top level has no parent, however far the rows above go.
    if (limit <= 0)
        return -1;
    // A plain row takes the nearest node above it, as its limit is INT_MAX; a node passes over
    // nodes at its own level or deeper.
    for (int p = row - 1; p >= 0; --p)
        if (nodeAt(*d, p) && levelAt(*d, p) < limit)
            return p;
    return -1;
}

int GridModel::outlineRoot(int row) const
{
    int root = -1;
    // Each parent lies above its child, so the climb ends. A row without a parent gives -1, not
    // itself.
    for (int p = outlineParent(row); p >= 0; p = outlineParent(p))
        root = p;
    return root;
}

int GridModel::firstChild(int row) const
{
    if (!isNode(row))
        return -1;
    const int end = groupEnd(row);
    // The first node inside the group is a child however many levels it skips: below a node of
    // level 0, a node of level 3 counts.
    for (int q = row + 1; q <= end; ++q)
        if (nodeAt(*d, q))
            return q;
    return -1;
}

int GridModel::lastChild(int row) const
{
    if (!isNode(row))
        return -1;
    // A node of the group is a child when no node before it in the group has a lower level.
    const int end = groupEnd(row);
    int lowest = INT_MAX, last = -1;
    for (int q = row + 1; q <= end; ++q) {
        if (!nodeAt(*d, q))
            continue;
        // Equal levels count as siblings, hence the <=. Nodes of level 3, 2, 2 and 4 in a group of
        // level 0 make the second 2 the last child, since the 4 is nested under it.
        if (levelAt(*d, q) <= lowest) {
            last = q;
            lowest = levelAt(*d, q);
        }
    }
    return last;
}

int GridModel::nextSibling(int row) const
{
    if (!isNode(row))
        return -1;
    // The row after a group is where groupEnd stopped, so it is a node, but it may close the
    // parent's group as well. Comparing parents sorts that out: under a node of level 0, levels 3
    // and then 2 are siblings, while a following level 0 is not.
    const int next = groupEnd(row) + 1;
    if (next >= rows())
        return -1;
    return outlineParent(next) == outlineParent(row) ? next : -1;
}

// ---- hidden rows ----

void GridModel::setRowHidden(int row, bool hidden)
{
    checkRow(row);
    auto& flags = d->rows[size_t(row)].flags;
    flags = hidden ? (flags | RowRecord::Hidden) : (flags & ~RowRecord::Hidden);
    notifyRows(row, row);
}

// Tells of the row's own flag only; isRowHidden also takes the collapsed groups around the row
// into account.
bool GridModel::rowHiddenFlag(int row) const
{
    return row >= 0 && row < rows() && (d->rows[size_t(row)].flags & RowRecord::Hidden);
}

bool GridModel::isRowHidden(int row) const
{
    if (row < 0 || row >= rows())
        return false;
    if (d->rows[size_t(row)].flags & RowRecord::Hidden)
        return true;
    // Climbs through the enclosing nodes in one walk. Each one found lowers the limit, so a
    // collapsed neighbour of the same level is passed over and only real ancestors can hide the
    // row. At level 0 nothing can enclose it any more.
    int limit = nodeAt(*d, row) ? levelAt(*d, row) : INT_MAX;
    for (int p = row - 1; p >= 0 && limit > 0; --p) {
        if (!nodeAt(*d, p) || levelAt(*d, p) >= limit)
            continue;
        if (d->rows[size_t(p)].flags & RowRecord::Collapsed)
            return true;
        limit = levelAt(*d, p);
    }
    return false;
}

std::vector<bool> GridModel::hiddenRows() const
{
    std::vector<bool> hidden(d->rows.size());
    // Gives the same answers as isRowHidden for all rows in one pass downwards. The variable holds
    // the last row hidden by the collapsed groups met so far; a node on row 3 whose collapsed
    // group ends at row 6 hides rows 4 to 6 but stays visible itself, because its own entry is
    // written first.
    int hideUntil = -1;
    for (int r = 0; r < rows(); ++r) {
        const quint8 flags = d->rows[size_t(r)].flags;
        hidden[size_t(r)] = (flags & RowRecord::Hidden) || r <= hideUntil;
        // A group nested in a hidden group ends within it: only look at nodes past the hidden run.
        if (r > hideUntil && (flags & RowRecord::Node) && (flags & RowRecord::Collapsed))
            hideUntil = groupEnd(r);
    }
    return hidden;
}

// ---- merging ----

MergeMode GridModel::mergeCells() const { return d->mergeCells; }

void GridModel::setMergeCells(MergeMode mode)
{
    d->mergeCells = mode;
    // The mode concerns the whole grid, so -1 is passed in place of a column; observers must not
    // use it as an index.
    notifyColumn(-1);
}

bool GridModel::mergeRow(int row) const
{
    return row >= 0 && row < rows() && (d->rows[size_t(row)].flags & RowRecord::MergeRow);
}

void GridModel::setMergeRow(int row, bool merge)
{
    checkRow(row);
    auto& flags = d->rows[size_t(row)].flags;
    flags = merge ? (flags | RowRecord::MergeRow) : (flags & ~RowRecord::MergeRow);
    notifyRows(row, row);
}

bool GridModel::mergeCol(int col) const
{
    return col >= 0 && col < cols() && (d->cols[size_t(col)].flags & ColumnRecord::MergeCol);
}

void GridModel::setMergeCol(int col, bool merge)
{
    checkCol(col);
    auto& flags = d->cols[size_t(col)].flags;
    flags = merge ? (flags | ColumnRecord::MergeCol) : (flags & ~ColumnRecord::MergeCol);
    notifyColumn(col);
}

// ---- column properties ----

int GridModel::colWidth(int col) const { return col >= 0 && col < cols() ? d->cols[size_t(col)].width : -1; }

void GridModel::setColWidth(int col, int twips)
{
    checkCol(col);
    // Any negative width is stored as -1, whereas setRowHeight throws for values below -1.
    d->cols[size_t(col)].width = twips < 0 ? -1 : twips;
    notifyColumn(col);
}

bool GridModel::isColHidden(int col) const
{
    return col >= 0 && col < cols() && (d->cols[size_t(col)].flags & ColumnRecord::Hidden);
}

void GridModel::setColHidden(int col, bool hidden)
{
    checkCol(col);
    auto& flags = d->cols[size_t(col)].flags;
    flags = hidden ? (flags | ColumnRecord::Hidden) : (flags & ~ColumnRecord::Hidden);
    notifyColumn(col);
}

Alignment GridModel::colAlignment(int col) const
{
    return col >= 0 && col < cols() ? d->cols[size_t(col)].alignment : Alignment::General;
}

void GridModel::setColAlignment(int col, Alignment alignment)
{
    checkCol(col);
    d->cols[size_t(col)].alignment = alignment;
    notifyColumn(col);
}

Alignment GridModel::fixedAlignment(int col) const
{
    return col >= 0 && col < cols() ? d->cols[size_t(col)].fixedAlignment : Alignment::General;
}

void GridModel::setFixedAlignment(int col, Alignment alignment)
{
    checkCol(col);
    d->cols[size_t(col)].fixedAlignment = alignment;
    notifyColumn(col);
}

QString GridModel::colComboList(int col) const
{
    return col >= 0 && col < cols() ? d->cols[size_t(col)].comboList : QString();
}

void GridModel::setColComboList(int col, const QString& list)
{
    checkCol(col);
    d->cols[size_t(col)].comboList = list;
    notifyColumn(col);
}

bool GridModel::isColCheckBox(int col) const
{
    return col >= 0 && col < cols() && (d->cols[size_t(col)].flags & ColumnRecord::CheckBox);
}

void GridModel::setColCheckBox(int col, bool checkBox)
{
    checkCol(col);
    auto& flags = d->cols[size_t(col)].flags;
    flags = checkBox ? (flags | ColumnRecord::CheckBox) : (flags & ~ColumnRecord::CheckBox);
    notifyColumn(col);
}

// ---- selection ----

int GridModel::row() const { return d->row; }
int GridModel::col() const { return d->col; }
int GridModel::rowSel() const { return d->rowSel; }
int GridModel::colSel() const { return d->colSel; }

void GridModel::setCurrentCell(int row, int col) { setSelection(row, col, row, col); }

void GridModel::setSelection(int row, int col, int rowSel, int colSel)
{
    // A row or column of -1 is allowed and stands for no cell. All four values are checked before
    // anything changes.
    for (int r : {row, rowSel})
        if (r < -1 || r >= rows())
            outOfRange("row", r, rows());
    for (int c : {col, colSel})
        if (c < -1 || c >= cols())
            outOfRange("column", c, cols());
    // Picked rows go even when the new selection equals the old one, and observers must then be
    // told, since selectedRows gives a different answer from before.
    const bool hadPicks = !m_picked.empty();
    m_picked.clear();
    if (d->row == row && d->col == col && d->rowSel == rowSel && d->colSel == colSel && !hadPicks)
        return;
    d->row = row;
    d->col = col;
    d->rowSel = rowSel;
    d->colSel = colSel;
    notifyCurrent();
}

std::vector<int> GridModel::selectedRows() const
{
    // Picked rows take precedence over the range. Otherwise the range may run either way: row 5
    // with rowSel 3 gives 3, 4 and 5, and a rowSel of -1 gives the current row alone.
    if (!m_picked.empty())
        return m_picked;
    std::vector<int> result;
    if (d->row < 0)
        return result;
    const int other = d->rowSel < 0 ? d->row : d->rowSel;
    for (int r = std::min(d->row, other); r <= std::max(d->row, other); ++r)
        result.push_back(r);
    return result;
}

void GridModel::setPickedRows(std::vector<int> rows)
{
    for (int r : rows)
        checkRow(r);
    // Sorted and freed of duplicates, so the comparison below does not depend on the caller's
    // order: 4, 2, 4 becomes 2, 4. An empty list makes selectedRows fall back to the range.
    std::sort(rows.begin(), rows.end());
    rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
    if (rows == m_picked)
        return;
    m_picked = std::move(rows);
    notifyCurrent();
}

void GridModel::clampSelection()
{
    // Only the upper bounds need care: -1 passes through unchanged, and an emptied grid has -1 as
    // its last index, which leaves no current cell. Telling observers is left to the caller.
    const int lastRow = rows() - 1, lastCol = cols() - 1;
    for (int* r : {&d->row, &d->rowSel})
        *r = std::min(*r, lastRow);
    for (int* c : {&d->col, &d->colSel})
        *c = std::min(*c, lastCol);
}

bool GridModel::isEditable() const { return d->editable; }

// Editability is asked by the view when it needs it: no notification.
void GridModel::setEditable(bool editable) { d->editable = editable; }

// ---- rows ----

void GridModel::insertRows(int row, int count)
{
    // A row equal to rows() is allowed and appends.
    if (row < 0 || row > rows())
        outOfRange("row", row, rows() + 1);
    if (count <= 0)
        return;
    // Picked rows are kept as plain row numbers, which would point at other rows after the shift,
    // so they are dropped.
    m_picked.clear();
    if (hasListeners())
        for (size_t i = 0; i < m_observers.size(); ++i)
            m_observers[i]->rowsAboutToBeInserted(row, count);
    // The rows' storage keeps a gap at its last change: an importer inserting row after row down
    // the sheet moves only the rows between two places.
    d->rows.insertDefault(size_t(row), size_t(count));
    outlineChanged(*d);
    if (hasListeners())
        for (size_t i = 0; i < m_observers.size(); ++i)
            m_observers[i]->rowsInserted(row, count);
}

// Positions refer to the rows as they were before the call, so one block does not shift the next.
// Two rows at 1 and one at 3 in a grid of 4 give old row 0, two new rows, old rows 1 and 2, one
// new row and old row 3.
void GridModel::insertRowBlocks(std::vector<std::pair<int, int>> blocks)
{
    const int old = rows();
    size_t total = 0;
    for (const auto& [row, count] : blocks) {
        if (row < 0 || row > old)
            outOfRange("row", row, old + 1);
        if (count > 0)
            total += size_t(count);
    }
    if (total == 0)
        return;
    // The merge below walks the blocks with a single index and would miss one that came out of
    // order.
    std::stable_sort(blocks.begin(), blocks.end(),
                     [](const std::pair<int, int>& a, const std::pair<int, int>& b) { return a.first < b.first; });
    m_picked.clear();
    beginReset();
    auto& records = d->rows.all();
    std::decay_t<decltype(records)> out(records.get_allocator());
    out.reserve(size_t(old) + total);
    size_t next = 0;
    // Runs up to and including the old row count, so that blocks placed at the very end are
    // appended too.
    for (int r = 0; r <= old; ++r) {
        for (; next < blocks.size() && blocks[next].first == r; ++next)
            if (blocks[next].second > 0)
                out.insert(out.end(), size_t(blocks[next].second), RowRecord());
        if (r < old)
            out.push_back(std::move(records[size_t(r)]));
    }
    d->rows.assign(std::move(out));
    outlineChanged(*d);
    endReset();
}

void GridModel::removeRowBlocks(std::vector<std::pair<int, int>> blocks)
{
    const int old = rows();
    // Marking every row first means that a block outside the grid or overlapping another throws
    // before observers or rows are touched. Positions refer to the old numbering and may come in
    // any order.
    std::vector<char> gone(size_t(old), 0);
    size_t total = 0;
    for (const auto& [row, count] : blocks) {
        if (count <= 0)
            continue;
        checkRow(row);
        checkRow(row + count - 1);
        for (int r = row; r < row + count; ++r) {
            if (gone[size_t(r)])
                throw std::invalid_argument("GridModel::removeRowBlocks: blocks overlap");
            gone[size_t(r)] = 1;
        }
        total += size_t(count);
    }
    if (total == 0)
        return;
    m_picked.clear();
    beginReset();
    auto& records = d->rows.all();
    std::decay_t<decltype(records)> out(records.get_allocator());
    out.reserve(size_t(old) - total);
    for (int r = 0; r < old; ++r) {
        if (gone[size_t(r)])
            cutRow(*d, records[size_t(r)], 0);
        else
            out.push_back(std::move(records[size_t(r)]));
    }
    d->rows.assign(std::move(out));
    outlineChanged(*d);
    collectGarbage(*d);
    // The reset that ends below covers a changed selection as well, so there is no separate
    // notifyCurrent as in removeRows.
    d->fixedRows = std::min(d->fixedRows, rows());
    clampSelection();
    endReset();
}

void GridModel::removeRows(int row, int count)
{
    if (count <= 0)
        return;
    checkRow(row);
    checkRow(row + count - 1);
    m_picked.clear();
    if (hasListeners())
        for (size_t i = 0; i < m_observers.size(); ++i)
            m_observers[i]->rowsAboutToBeRemoved(row, count);
    // The rows give up their contents before their records are erased, since afterwards there
    // would be no record left to reach them by.
    for (int r = row; r < row + count; ++r)
        cutRow(*d, d->rows[size_t(r)], 0);
    // One move of the rows between the gap and this place, not of every row below.
    d->rows.erase(size_t(row), size_t(count));
    outlineChanged(*d);
    collectGarbage(*d);
    d->fixedRows = std::min(d->fixedRows, rows());
    // The selection is clamped without a message, so it is compared with its old rows and reported
    // only after observers know the new row count. Removing the last 2 of 5 rows while row 4 is
    // current makes row 2 current and sends that message.
    const int oldRow = d->row, oldRowSel = d->rowSel;
    clampSelection();
    if (hasListeners())
        for (size_t i = 0; i < m_observers.size(); ++i)
            m_observers[i]->rowsRemoved(row, count);
    if (d->row != oldRow || d->rowSel != oldRowSel)
        notifyCurrent();
}

void GridModel::moveRow(int from, int to)
{
    checkRow(from);
    checkRow(to);
    if (from == to)
        return;
    m_picked.clear();
    beginReset();
    auto first = d->rows.all().begin();
    // The target is the row's final index, and the rows between shift by one. In A B C D E, moving
    // 1 to 3 gives A C D B E and moving 3 to 1 gives A D B C E.
    if (from < to)
        std::rotate(first + from, first + from + 1, first + to + 1);
    else
        std::rotate(first + to, first + from, first + from + 1);
    outlineChanged(*d);
    endReset();
}

int GridModel::addItem(const QString& item, int row)
{
    // A negative row appends.
    const int at = row < 0 ? rows() : row;
    insertRows(at, 1);
    if (!item.isEmpty() && cols() > 0) {
        const QStringList parts = item.split(QLatin1Char('\t'));
        // Fetched after insertRows, because an insertion may move the row records in memory.
        RowRecord& r = d->rows[size_t(at)];
        // Tab-separated parts fill the columns from the first; parts beyond the last column are
        // dropped. With text and at least one column there is at least one part to write, so n - 1
        // below is a valid column.
        const int n = std::min(int(parts.size()), cols());
        for (int c = 0; c < n; ++c)
            setCell(*d, r, c, parts[c]);
        if (hasListeners())
            notifyCells(CellRange(at, 0, at, n - 1));
    }
    return at;
}

void GridModel::clear()
{
    // All that GridData holds goes back to its defaults, the fixed counts, columns and selection
    // as well as the texts. Observers belong to the model and stay registered.
    m_picked.clear();
    beginReset();
    *d = GridData();
    outlineChanged(*d);
    endReset();
}

}  // namespace grid
