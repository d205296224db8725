/*
 * Keeps the cells and formats of all rows in two shared arrays, where each row record holds a
 * start and a count, and long texts in a store that the cells refer to. A row that outgrows its
 * place moves to the end of the array, and what it leaves is only counted as garbage.
 * collectGarbage later copies the live parts together and rewrites the starts or the cells. So
 * after a write, pointers into the arrays and cell values taken earlier may be stale, while
 * references to row records hold.
 */
#include "platform/grid/GridData.h"

#include <QHash>
#include <QMutex>
#include <QStringList>

#include <algorithm>
#include <atomic>
#include <stdexcept>

namespace grid {

// Safe from several threads at once: the addition is atomic, and relaxed order is enough because
// only the number's uniqueness matters. The first stamp is 1.
quint64 newOutlineStamp()
{
    static std::atomic<quint64> last{0};
    return last.fetch_add(1, std::memory_order_relaxed) + 1;
}

namespace {

// Garbage below these is not worth a pass over the grid.
constexpr size_t kLeastTextGarbage = size_t(1) << 20;  // bytes
constexpr size_t kLeastCellGarbage = size_t(1) << 17;  // cells
constexpr size_t kLeastRunGarbage = size_t(1) << 15;   // runs

// Garbage must reach both the least size and half of the array, so a pass drops at least as much
// as it copies. For texts, 1 MiB of garbage in a store of 3 MiB stays, in one of 2 MiB it goes.
bool worthCollecting(size_t garbage, size_t size, size_t least)
{
    return garbage >= least && garbage * 2 >= size;
}

// Only cells that a row still counts are visited, so texts of overwritten or cut cells are left
// behind. The visited cells are rewritten to refer to the new store: a CellText copied out of the
// grid before this must not be read with the store afterwards.
void compactTexts(GridData& g)
{
    TextStore live;
    live.reserve(g.texts.size() - g.texts.garbage());
    CellText* cells = g.cells.data();
    for (const RowRecord& r : g.rows)
        for (quint32 c = 0; c < r.cellCount; ++c)
            cells[r.cellStart + c] = celltext::copyTo(cells[r.cellStart + c], g.texts, live);
    g.texts = std::move(live);
}

// Moves cells without changing their values, so the text store is not touched. Rows end up in row
// order with no gaps between them.
void compactCells(GridData& g)
{
    memory::PodArray<CellText> live;
    live.reserve(g.cells.size() - g.cellGarbage);
    for (RowRecord& r : g.rows)
        r.cellStart = quint32(live.append(g.cells.data() + r.cellStart, r.cellCount));
    g.cells = std::move(live);
    g.cellGarbage = 0;
}

void compactRuns(GridData& g)
{
    memory::PodArray<FormatRun> live;
    live.reserve(g.runs.size() - g.runGarbage);
    for (RowRecord& r : g.rows)
        r.runStart = quint32(live.append(g.runs.data() + r.runStart, r.runCount));
    g.runs = std::move(live);
    g.runGarbage = 0;
}

// Indices into the arrays are 32 bits.
void checkIndex(size_t end)
{
    if (end > size_t(UINT32_MAX))
        throw std::length_error("grid: more than 4 billion cells");
}

}  // namespace

namespace {

struct FontNames {
    QMutex lock;
    // Entry 0 is the empty name, so that a name's position in the list is its id and 0 means no
    // name.
    QStringList names{QString()};
    QHash<QString, quint16> ids;
};

FontNames& fontNames()
{
    static FontNames table;
    return table;
}

}  // namespace

quint16 fontNameId(const QString& name)
{
    if (name.isEmpty())
        return 0;
    FontNames& t = fontNames();
    // Grids in different threads share this table; the lock covers both the search and the
    // insertion, so that one name cannot get two ids.
    QMutexLocker locker(&t.lock);
    const auto it = t.ids.constFind(name);
    if (it != t.ids.constEnd())
        return *it;
    // The list counts the empty name too: at 65536 entries the last id given was 65535, the
    // largest a quint16 holds.
    if (t.names.size() > 0xFFFF)
        throw std::length_error("grid: more than 65535 font names");
    const quint16 id = quint16(t.names.size());
    t.names.append(name);
    t.ids.insert(name, id);
    return id;
}

QString fontNameOf(quint16 id)
{
    FontNames& t = fontNames();
    QMutexLocker locker(&t.lock);
    // An id never given out yields an empty string.
    return t.names.value(id);
}

bool sameVariant(const QVariant& a, const QVariant& b)
{
    // An int 1 and a double 1.0 are therefore different.
    return a.metaType() == b.metaType() && a == b;
}

namespace {

bool sameColumn(const ColumnRecord& a, const ColumnRecord& b)
{
    return sameVariant(a.data, b.data) && a.comboList == b.comboList && a.width == b.width
        && a.alignment == b.alignment && a.fixedAlignment == b.fixedAlignment && a.flags == b.flags;
}

bool sameRow(const GridData& ga, const RowRecord& a, const GridData& gb, const RowRecord& b, int cols)
{
    // The run counts are compared before std::equal, which reads as many runs of b as a has. Since
    // equal formats have only one form as runs, comparing run by run is enough.
    if (a.level != b.level || a.height != b.height || a.flags != b.flags || a.runCount != b.runCount || !sameVariant(a.data, b.data)
        || !std::equal(runsOf(ga, a), runsOf(ga, a) + a.runCount, runsOf(gb, b)))
        return false;
    // Goes over all columns rather than the stored cells: a row with room for 10 cells, the last 6
    // empty, equals one that stores only 4.
    for (int c = 0; c < cols; ++c)
        if (!celltext::equal(cellAt(ga, a, c), ga.texts, cellAt(gb, b, c), gb.texts))
            return false;
    return true;
}

}  // namespace

// Where the cells lie, the garbage counts and the outline stamp do not count as content, so a
// compacted or widened copy is still equal.
bool sameContent(const GridData& a, const GridData& b)
{
    if (a.fixedRows != b.fixedRows || a.fixedCols != b.fixedCols || a.outlineCol != b.outlineCol
        || a.mergeCells != b.mergeCells || a.editable != b.editable || a.row != b.row || a.col != b.col
        || a.rowSel != b.rowSel || a.colSel != b.colSel || a.rows.size() != b.rows.size()
        || a.cols.size() != b.cols.size())
        return false;
    for (size_t c = 0; c < a.cols.size(); ++c)
        if (!sameColumn(a.cols[c], b.cols[c]))
            return false;
    const int cols = int(a.cols.size());
    for (size_t r = 0; r < a.rows.size(); ++r)
        if (!sameRow(a, a.rows[r], b, b.rows[r], cols))
            return false;
    return true;
}

namespace {

// Sets a cell to what `make` gives (a cell of the grid's store); `empty` when that is no text.
template <class Make>
void setCellWith(GridData& g, RowRecord& r, int col, bool empty, Make make)
{
    if (quint32(col) >= r.cellCount) {
        if (empty)
            return;  // already empty
        // Room for the whole row: cells are mostly written along a row.
        const size_t width = std::max(g.cols.size(), size_t(col) + 1);
        // With 10 columns, a row of 4 cells starting at 100 in an array of 104 grows by 6 in
        // place. Were the array longer, 10 new cells would go at its end, the 4 be copied there
        // and their old places become garbage. Cells added but not yet written have to read as
        // empty.
        if (r.cellCount > 0 && r.cellStart + r.cellCount == g.cells.size()) {
            // The row's cells are the last ones: they grow where they are.
            checkIndex(g.cells.size() + width - r.cellCount);
            g.cells.grow(width - r.cellCount);
        } else {
            checkIndex(g.cells.size() + width);
            // The array may move when it grows, so the data pointers for the copy are taken only
            // afterwards.
            const size_t start = g.cells.grow(width);
            std::copy_n(g.cells.data() + r.cellStart, r.cellCount, g.cells.data() + start);
            g.cellGarbage += r.cellCount;
            r.cellStart = quint32(start);
        }
        r.cellCount = quint32(width);
    }
    CellText& cell = g.cells[r.cellStart + quint32(col)];
    // Measured before the cell is overwritten, but added to the garbage only once the new text is
    // in: if `make` throws, the old text is still in use and must not be counted.
    const size_t old = celltext::storeBytes(cell);
    try {
        cell = make();
    } catch (const std::length_error&) {
        // The store may be full of garbage: make room and try once more.
        if (g.texts.garbage() == 0)
            throw;
        compactTexts(g);
        // Compaction carried the old text into the new store, as the cell still held it. It
        // becomes garbage only now that the cell is replaced.
        const size_t stillOld = celltext::storeBytes(g.cells[r.cellStart + quint32(col)]);
        g.cells[r.cellStart + quint32(col)] = make();
        g.texts.addGarbage(stillOld);
        collectGarbage(g);
        return;
    }
    g.texts.addGarbage(old);
    // May move the cells and texts, so `cell` must not be used after this.
    collectGarbage(g);
}

}  // namespace

void setCell(GridData& g, RowRecord& r, int col, QStringView text)
{
    // The text must not lie in g.texts itself: making room there could move it while it is being
    // read.
    setCellWith(g, r, col, text.isEmpty(), [&] { return celltext::encode(text, g.texts); });
}

void setCellFrom(GridData& g, RowRecord& r, int col, CellText cell, const TextStore& from)
{
    // A text of this very store could move while the store makes room for its copy.
    if (&from == &g.texts && celltext::inStore(cell)) {
        // Decoding gives the text memory of its own, out of reach of any move or compaction of the
        // store.
        setCell(g, r, col, celltext::decode(cell, from));
        return;
    }
    setCellWith(g, r, col, cell == 0, [&] { return celltext::copyTo(cell, from, g.texts); });
}

namespace {

// The cells of `from`'s rows, each row with room for every column, into `cells`; `rows` (a copy of
// from's rows) told where.
void widenedCells(const GridData& from, decltype(GridData::rows)& rows, memory::PodArray<CellText>& cells,
                  const std::vector<bool>* which = nullptr)
{
    // Adds up the room first, so that an index overflow is found before any row record is changed
    // and the array is sized once. Rows not marked keep just the cells they have, and no row gets
    // less than it holds.
    const quint32 width = quint32(from.cols.size());
    const auto room = [&](size_t row, const RowRecord& r) {
        return !which || (row < which->size() && (*which)[row]) ? std::max(r.cellCount, width) : r.cellCount;
    };
    size_t total = 0;
    for (size_t i = 0; i < rows.size(); ++i)
        total += room(i, rows[i]);
    checkIndex(total);
    cells.reserve(total);
    for (size_t i = 0; i < rows.size(); ++i) {
        RowRecord& r = rows[i];
        const quint32 n = room(i, r);
        // The old start is read here and replaced only below; this matters in widenRows, where
        // `rows` are the very rows of `from`. With 10 columns, a row of 4 cells gets them copied
        // and 6 more added.
        const size_t start = cells.append(from.cells.data() + r.cellStart, r.cellCount);
        cells.grow(n - r.cellCount);
        r.cellStart = quint32(start);
        r.cellCount = n;
    }
}

}  // namespace

void widenRows(GridData& g)
{
    memory::PodArray<CellText> cells;
    widenedCells(g, g.rows, cells);
    g.cells = std::move(cells);
    // Only cells in use were copied over, so no garbage is left. Their values are unchanged and
    // still fit the text store.
    g.cellGarbage = 0;
}

void copyWidened(const GridData& from, GridData& to, const std::vector<bool>* rows)
{
    // Everything but the cells as a copy has it; the cells in their new places.
    to.rows = from.rows;
    to.cols = from.cols;
    // `to` must not be `from`: its cells are dropped here before those of `from` are read.
    to.cells = memory::PodArray<CellText>();
    widenedCells(from, to.rows, to.cells, rows);
    to.cellGarbage = 0;
    to.runs = from.runs;
    // Runs and texts are copied whole, garbage included, so the positions held in rows and cells
    // stay right and the garbage counts carry over.
    to.runGarbage = from.runGarbage;
    to.texts = from.texts;
    to.fixedRows = from.fixedRows;
    to.fixedCols = from.fixedCols;
    to.outlineCol = from.outlineCol;
    to.mergeCells = from.mergeCells;
    to.editable = from.editable;
    to.row = from.row;
    to.col = from.col;
    to.rowSel = from.rowSel;
    to.colSel = from.colSel;
    to.outlineStamp = newOutlineStamp();
}

void copyWidenedRows(const GridData& from, GridData& to, const std::vector<bool>& keep)
{
    // Rows beyond the end of a short `keep` count as not marked.
    const auto kept = [&](size_t r) { return r < keep.size() && keep[r]; };
    const quint32 width = quint32(from.cols.size());
    // The row records of the kept rows; their cells, with room, in one new array.
    to.rows = decltype(to.rows)();
    std::decay_t<decltype(to.rows.all())> rows(to.rows.all().get_allocator());
    size_t total = 0;
    int fixed = 0;
    for (size_t r = 0; r < from.rows.size(); ++r) {
        if (!kept(r))
            continue;
        const RowRecord& record = from.rows[r];
        total += std::max(record.cellCount, width);
        // Kept rows stay in order, so the kept fixed rows are still the first ones: with 3 fixed
        // rows and rows 0, 2 and 5 kept, 2 are fixed.
        fixed += int(r) < from.fixedRows ? 1 : 0;
        rows.push_back(record);
    }
    checkIndex(total);
    memory::PodArray<CellText> cells;
    cells.reserve(total);
    for (RowRecord& r : rows) {
        const quint32 n = std::max(r.cellCount, width);
        const size_t start = cells.append(from.cells.data() + r.cellStart, r.cellCount);
        cells.grow(n - r.cellCount);
        r.cellStart = quint32(start);
        r.cellCount = n;
    }
    to.rows.assign(std::move(rows));
    to.cols = from.cols;
    to.cells = std::move(cells);
    to.cellGarbage = 0;
    // The texts and formats of the rows left out stay in the store, unreferenced, until it is
    // compacted.
    to.runs = from.runs;
    to.runGarbage = from.runGarbage;
    to.texts = from.texts;
    to.fixedRows = fixed;
    to.fixedCols = from.fixedCols;
    to.outlineCol = from.outlineCol;
    to.mergeCells = from.mergeCells;
    to.editable = from.editable;
    // Row numbers have shifted, so the old current cell and selection would point at other rows.
    to.row = to.col = to.rowSel = to.colSel = -1;
    to.outlineStamp = newOutlineStamp();
}

void setRuns(GridData& g, RowRecord& r, const FormatRun* runs, size_t count)
{
    // Fewer or equally many runs are written over the old ones: going from 3 to 1 leaves 2 as
    // garbage. `runs` must come from outside g.runs, which may move when it grows. The caller
    // passes them sorted and joined, as findFormat and sameRow rely on.
    if (count <= r.runCount) {
        std::copy_n(runs, count, g.runs.data() + r.runStart);
        g.runGarbage += r.runCount - count;
    } else if (r.runCount > 0 && r.runStart + r.runCount == g.runs.size()) {
        // The row's runs are the last ones: they grow where they are.
        g.runs.grow(count - r.runCount);
        std::copy_n(runs, count, g.runs.data() + r.runStart);
    } else {
        checkIndex(g.runs.size() + count);
        g.runGarbage += r.runCount;
        r.runStart = quint32(g.runs.append(runs, count));
    }
    // Set before collecting, because compactRuns copies just runCount runs of each row.
    r.runCount = quint32(count);
    collectGarbage(g);
}

// Only counts what it lets go of; nothing moves until a later collectGarbage.
void cutRow(GridData& g, RowRecord& r, int cols)
{
    const quint32 keep = quint32(std::max(cols, 0));
    if (r.cellCount > keep) {
        size_t bytes = 0;
        for (quint32 c = keep; c < r.cellCount; ++c)
            bytes += celltext::storeBytes(g.cells[r.cellStart + c]);
        g.texts.addGarbage(bytes);
        g.cellGarbage += r.cellCount - keep;
        // The cut cells keep their old values in the array. They cannot come back: the row no
        // longer reaches the end of the array, so growing again takes new room.
        r.cellCount = keep;
    }
    // Runs wholly at or past the cut go, a run across it ends before it.
    const FormatRun* runs = runsOf(g, r);
    quint32 n = r.runCount;
    // With a cut at 5, the runs 0..2, 3..7 and 8..9 lose the last one here, and 3..7 becomes 3..4
    // below.
    while (n > 0 && runs[n - 1].col1 >= cols)
        --n;
    g.runGarbage += r.runCount - n;
    r.runCount = n;
    if (n > 0 && runs[n - 1].col2 >= cols)
        g.runs[r.runStart + n - 1].col2 = cols - 1;
}

// The three parts are judged separately, so a pass over one does not force the others to be
// copied.
void collectGarbage(GridData& g)
{
    if (worthCollecting(g.texts.garbage(), g.texts.size(), kLeastTextGarbage))
        compactTexts(g);
    if (worthCollecting(g.cellGarbage, g.cells.size(), kLeastCellGarbage))
        compactCells(g);
    if (worthCollecting(g.runGarbage, g.runs.size(), kLeastRunGarbage))
        compactRuns(g);
}

const CellFormat* findFormat(const GridData& g, const RowRecord& row, int col)
{
    const FormatRun* first = runsOf(g, row);
    const FormatRun* last = first + row.runCount;
    // Finds the first run that ends at or after the column, which needs runs sorted and not
    // overlapping. With runs 0..2 and 5..7, column 4 finds 5..7, whose start then rules it out.
    const FormatRun* it = std::lower_bound(first, last, col, [](const FormatRun& f, int c) { return f.col2 < c; });
    return it != last && it->col1 <= col ? &it->format : nullptr;
}

}  // namespace grid
