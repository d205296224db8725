#pragma once
// Storage of a GridModel, shared by the model and the file reader and writer only.
#include "platform/grid/GapArray.h"
#include "platform/grid/GridModel.h"
#include "platform/grid/GridText.h"

#include <QRgb>

namespace grid {

struct CellFormat {
    enum : quint16 {
        HasBack = 1, HasFore = 2, Bold = 4,
        // Since file version 2:
        Italic = 8, Underline = 16, HasFont = 32, HasSize = 64, HasAlign = 128, HasBorders = 256,
    };
    static constexpr quint16 kVersion1Flags = HasBack | HasFore | Bold;
    static constexpr quint16 kKnownFlags = 511;
    QRgb back = 0;
    QRgb fore = 0;
    QRgb borderColor = 0;
    quint16 flags = 0;
    quint16 font = 0;        // font name, as numbered by fontNameId
    quint16 size = 0;        // font size in hundredths of a point
    quint8 align = 0;        // Alignment
    quint8 borders[4] = {};  // widths of the left, top, right and bottom sides
    bool operator==(const CellFormat&) const = default;
};

// Font names are numbered once for the whole program, so formats of any two grids compare by
// number. 0 is no name.
quint16 fontNameId(const QString& name);
QString fontNameOf(quint16 id);

// Columns col1..col2 of a row share one format. A row's runs are sorted, apart, never empty of
// flags, and neighbours that touch differ: each row's formats have exactly one form.
struct FormatRun {
    int col1;
    int col2;
    CellFormat format;
    bool operator==(const FormatRun&) const = default;
};

// A row's cells and formats live in the grid's arrays, each row's together; rows keep where.
struct RowRecord {
    enum : quint8 { Node = 1, Collapsed = 2, Hidden = 4, MergeRow = 8 };
    quint32 cellStart = 0;  // cells[cellStart .. cellStart + cellCount): the row's first cells,
    quint32 cellCount = 0;  // the rest of the row is empty
    quint32 runStart = 0;   // runs[runStart .. runStart + runCount): the row's formats
    quint32 runCount = 0;
    QVariant data;
    int level = 0;
    int height = -1;  // twips; -1 the grid's default
    quint8 flags = 0;
};

}  // namespace grid

// A row record holds numbers and a QVariant, which Qt declares relocatable; a default record owns
// nothing. Rows are moved bit for bit where rows are inserted and removed.
static_assert(QTypeInfo<QVariant>::isRelocatable, "row records are moved bit for bit");
Q_DECLARE_TYPEINFO(grid::RowRecord, Q_RELOCATABLE_TYPE);

namespace grid {

struct ColumnRecord {
    enum : quint8 { Hidden = 1, MergeCol = 2, CheckBox = 4 };
    QVariant data;
    QString comboList;
    int width = -1;
    Alignment alignment = Alignment::General;
    Alignment fixedAlignment = Alignment::General;
    quint8 flags = 0;
};

// A number no grid had before (see outlineStamp).
quint64 newOutlineStamp();

struct GridData {
    memory::GapArray<RowRecord, memory::BlockAllocator<RowRecord>> rows;
    std::vector<ColumnRecord> cols;
    memory::PodArray<CellText> cells;
    memory::PodArray<FormatRun> runs;
    TextStore texts;     // the texts too long for their cells
    size_t cellGarbage = 0;  // entries of cells and runs that no row uses any more
    size_t runGarbage = 0;
    int fixedRows = 0;
    int fixedCols = 0;
    int outlineCol = 0;
    MergeMode mergeCells = MergeMode::Never;
    bool editable = false;
    int row = -1, col = -1, rowSel = -1, colSel = -1;
    // Taken anew whenever rows come, go or move or a row's node flag or level is set; a copy of
    // the data takes its own (GridModel does that), so no two grids ever hold the same one.
    quint64 outlineStamp = newOutlineStamp();
};

// Same type and same value (QVariant's own == converts between numeric types).
bool sameVariant(const QVariant& a, const QVariant& b);
bool sameContent(const GridData& a, const GridData& b);

inline CellText cellAt(const GridData& g, const RowRecord& r, int col)
{
    return quint32(col) < r.cellCount ? g.cells[r.cellStart + quint32(col)] : CellText(0);
}
inline const FormatRun* runsOf(const GridData& g, const RowRecord& r) { return g.runs.data() + r.runStart; }

// Sets a cell's text; the row gets room for every column if it had none for this one.
void setCell(GridData& g, RowRecord& r, int col, QStringView text);
// The same with the text of a cell of a grid whose texts are in `from` (this grid's own too).
void setCellFrom(GridData& g, RowRecord& r, int col, CellText cell, const TextStore& from);
// Gives every row room for every column, the cells in one new array.
void widenRows(GridData& g);
// `to` becomes a copy of `from` whose rows (those marked in `rows`, when given) have room for
// every column. Every field of GridData is copied here: a new field must be added.
void copyWidened(const GridData& from, GridData& to, const std::vector<bool>* rows = nullptr);
// The same copy of the rows marked in `keep` only (a row past its end is dropped), each with room
// for every column; the current cell and selection are dropped.
void copyWidenedRows(const GridData& from, GridData& to, const std::vector<bool>& keep);
// Replaces a row's formats.
void setRuns(GridData& g, RowRecord& r, const FormatRun* runs, size_t count);
// Lets a row go of its cells from column `cols` on, and of their formats (all of them: 0).
void cutRow(GridData& g, RowRecord& r, int cols);
// Copies what is still used into new arrays where more than half of an array is garbage.
void collectGarbage(GridData& g);

// The format of a column in a row, or nullptr.
const CellFormat* findFormat(const GridData& g, const RowRecord& row, int col);

struct GridFileAccess {
    // Whoever may change the data may change the outline.
    static GridData& data(GridModel& grid)
    {
        grid.d->outlineStamp = newOutlineStamp();
        return *grid.d;
    }
    static const GridData& data(const GridModel& grid) { return *grid.d; }
    // The cells alone change: the outline stays, and the grid's observers hear of the cells.
    static GridData& cellData(GridModel& grid) { return *grid.d; }
    static void cellsChanged(GridModel& grid, const CellRange& range)
    {
        if (grid.hasListeners())
            grid.notifyCells(range);
    }
    static void checkCell(const GridModel& grid, int row, int col)
    {
        grid.checkRow(row);
        grid.checkCol(col);
    }
};

}  // namespace grid
