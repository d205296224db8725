#pragma once
#include <QColor>
#include <QString>
#include <QVariant>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

// The grid component without a widget: every on-screen table of the program keeps its content here,
// so sheet logic runs and is tested without a screen. A GridWidget shows a GridModel; GridFile saves
// and loads one.
//
// Rows and columns count from 0, fixed (header) rows and columns included. Reading a cell or a row or
// column property outside the grid answers the empty value (empty text, null data, no format, level
// 0, -1 for outline look-ups), because callers routinely probe cells of rows that may not exist.
// Writing outside the grid throws std::out_of_range: a lost write would be lost data.
namespace grid {

struct GridData;
class GridObserver;

// Alignment codes as the column layout tables store them.
enum class Alignment : quint8 {
    LeftTop = 0, LeftCenter = 1, LeftBottom = 2,
    CenterTop = 3, CenterCenter = 4, CenterBottom = 5,
    RightTop = 6, RightCenter = 7, RightBottom = 8,
    General = 9,  // text to the left, numbers to the right
};

// Merging of neighbouring cells with equal text, in the rows and columns whose merge flag is on.
enum class MergeMode : quint8 { Never = 0, Free = 1 };

// A block of cells; the corners may be given in any order.
struct CellRange {
    int row1, col1, row2, col2;
    CellRange(int row, int col) : row1(row), col1(col), row2(row), col2(col) {}
    CellRange(int r1, int c1, int r2, int c2) : row1(r1), col1(c1), row2(r2), col2(c2) {}
};

// Lines drawn on the sides of a cell: a width per side (0: none) and one colour.
struct CellBorders {
    quint8 left = 0, top = 0, right = 0, bottom = 0;
    QColor color;  // invalid: the grid's line colour
    bool isEmpty() const { return left == 0 && top == 0 && right == 0 && bottom == 0; }
    bool operator==(const CellBorders&) const = default;
};

class GridModel {
public:
    GridModel();
    ~GridModel();
    // Copies and moves take the content only; observers stay with their object and are told of
    // the change as of a reset.
    GridModel(const GridModel& other);
    GridModel& operator=(const GridModel& other);
    GridModel(GridModel&& other) noexcept;
    GridModel& operator=(GridModel&& other) noexcept;

    // Content equality: everything a GridFile keeps.
    bool operator==(const GridModel& other) const;

    // ---- size ----
    int rows() const;
    int cols() const;
    void setRows(int rows);  // adds empty rows at the end or removes the last ones
    void setCols(int cols);  // adds default columns at the right or removes the last ones
    int fixedRows() const;
    int fixedCols() const;
    void setFixedRows(int count);  // 0..rows()
    void setFixedCols(int count);  // 0..cols()

    // ---- cells ----
    QString text(int row, int col) const;
    void setText(int row, int col, const QString& text);
    // Writes cells of one row in one go, each (column, text) in turn as setText would (a later
    // text of a column wins); observers hear one change of the columns written.
    void setRowTexts(int row, const std::pair<int, QString>* cells, size_t count);
    void setRowTexts(int row, const std::pair<int, QStringView>* cells, size_t count);

    // ---- row and column data ----
    QVariant rowData(int row) const;
    void setRowData(int row, const QVariant& data);
    QVariant colData(int col) const;
    void setColData(int col, const QVariant& data);

    // ---- cell formats (stored only for cells that have one) ----
    QColor cellBackColor(int row, int col) const;  // invalid: the grid's default
    QColor cellForeColor(int row, int col) const;
    bool cellBold(int row, int col) const;
    void setBackColor(const CellRange& range, const QColor& color);  // invalid colour clears
    void setForeColor(const CellRange& range, const QColor& color);
    void setBold(const CellRange& range, bool bold);
    QString cellFontName(int row, int col) const;  // empty: the grid's font
    void setFontName(const CellRange& range, const QString& name);  // empty clears
    double cellFontSize(int row, int col) const;  // points; 0: the grid's size
    void setFontSize(const CellRange& range, double points);  // 0 clears; hundredths of a point kept
    bool cellItalic(int row, int col) const;
    void setItalic(const CellRange& range, bool italic);
    bool cellUnderline(int row, int col) const;
    void setUnderline(const CellRange& range, bool underline);
    std::optional<Alignment> cellAlignment(int row, int col) const;  // none: the column's
    void setCellAlignment(const CellRange& range, std::optional<Alignment> alignment);
    CellBorders cellBorders(int row, int col) const;
    void setBorders(const CellRange& range, const CellBorders& borders);  // empty clears

    // ---- outline ----
    // A node's group is the run of rows after it up to the next node whose level is not greater
    // than its own. Rows of a collapsed node's group are hidden. The look-ups answer a row number,
    // or -1 when there is none.
    bool isNode(int row) const;
    void setNode(int row, bool node);
    int outlineLevel(int row) const;
    void setOutlineLevel(int row, int level);  // level >= 0
    bool isCollapsed(int row) const;
    void setCollapsed(int row, bool collapsed);
    int outlineCol() const;  // the column that shows the outline marks
    void setOutlineCol(int col);
    int groupEnd(int row) const;      // last row of the node's group; the row itself when it has none
    int outlineParent(int row) const; // innermost node whose group holds the row
    int outlineRoot(int row) const;   // outermost node whose group holds the row
    int firstChild(int row) const;
    int lastChild(int row) const;
    int nextSibling(int row) const;   // next node with the same parent, after the row's group

    // ---- hidden rows ----
    void setRowHidden(int row, bool hidden);  // explicit hiding, independent of the outline
    bool rowHiddenFlag(int row) const;        // the explicit flag only
    bool isRowHidden(int row) const;          // explicitly hidden or inside a collapsed group
    std::vector<bool> hiddenRows() const;     // isRowHidden of every row, in one pass

    // ---- row heights ----
    // Twips; -1 the grid's default. A height of 0 leaves the row out of the view; the height is
    // kept apart from the hidden flag and the outline.
    int rowHeight(int row) const;
    void setRowHeight(int row, int twips);  // -1 or more

    // ---- merging ----
    MergeMode mergeCells() const;
    void setMergeCells(MergeMode mode);
    bool mergeRow(int row) const;
    void setMergeRow(int row, bool merge);
    bool mergeCol(int col) const;
    void setMergeCol(int col, bool merge);

    // ---- column properties ----
    int colWidth(int col) const;  // twips; -1 for the default width
    void setColWidth(int col, int twips);
    bool isColHidden(int col) const;
    void setColHidden(int col, bool hidden);
    Alignment colAlignment(int col) const;
    void setColAlignment(int col, Alignment alignment);
    Alignment fixedAlignment(int col) const;  // alignment of the column's fixed (header) cells
    void setFixedAlignment(int col, Alignment alignment);
    // In-cell list: choices separated by "|"; a list beginning with "|" also accepts typed text;
    // "..." gives the cell a button only, "|..." a text cell with a button.
    QString colComboList(int col) const;
    void setColComboList(int col, const QString& list);
    bool isColCheckBox(int col) const;  // cells show a check box: "-1" checked, "0" not
    void setColCheckBox(int col, bool checkBox);

    // ---- current cell and selection ----
    // (row, col) is the current cell, (rowSel, colSel) the other corner of the selected block;
    // -1 means none.
    int row() const;
    int col() const;
    int rowSel() const;
    int colSel() const;
    void setCurrentCell(int row, int col);  // selects that one cell
    void setSelection(int row, int col, int rowSel, int colSel);
    // The grid's list of selected rows, top to bottom: the rows picked one by one while there are
    // any, else every row of the selected block.
    std::vector<int> selectedRows() const;
    // Rows picked one by one (Ctrl+click), each a whole row. Moving the selection, and inserting,
    // removing or moving rows, forgets them; they are not saved.
    void setPickedRows(std::vector<int> rows);
    const std::vector<int>& pickedRows() const { return m_picked; }

    bool isEditable() const;
    void setEditable(bool editable);

    // ---- rows ----
    void insertRows(int row, int count = 1);  // 0 <= row <= rows()
    void removeRows(int row, int count = 1);
    void moveRow(int from, int to);  // the row at `from` ends at `to`, everything with it
    // Empty rows inserted at many places in one pass: each block (row, count) goes before the
    // row of that number as the grid stands now (rows() for the end); blocks at the same row
    // follow each other. Observers hear one reset.
    void insertRowBlocks(std::vector<std::pair<int, int>> blocks);
    // Rows removed at many places in one pass: each block (row, count) names rows as the grid
    // stands now; blocks may come in any order but must not overlap. Observers hear one reset.
    void removeRowBlocks(std::vector<std::pair<int, int>> blocks);
    // Adds a row at `row` (-1: at the end) whose cells take the tab-separated texts of `item`;
    // returns its number.
    int addItem(const QString& item = QString(), int row = -1);
    void clear();  // back to a new, empty grid

    // ---- change notification ----
    void addObserver(GridObserver* observer);
    void removeObserver(GridObserver* observer);

    // While one of these lives, observers hear nothing; when the outermost ends they hear one
    // reset. Use it around bulk changes to a shown grid.
    // True while a BatchUpdate lives: changes made now reach observers only as the reset at its end.
    bool inBatchUpdate() const { return m_batchDepth > 0; }

    class BatchUpdate {
    public:
        explicit BatchUpdate(GridModel& grid);
        ~BatchUpdate();
        BatchUpdate(const BatchUpdate&) = delete;
        BatchUpdate& operator=(const BatchUpdate&) = delete;
    private:
        GridModel& m_grid;
    };

private:
    friend struct GridFileAccess;

    void checkRow(int row) const;
    void checkCol(int col) const;
    bool hasListeners() const { return !m_observers.empty() && m_batchDepth == 0; }
    void notifyCells(const CellRange& range);
    void notifyRows(int row1, int row2);
    void notifyColumn(int col);
    void notifyCurrent();
    void beginReset();
    void endReset();
    void clampSelection();
    template <class F> void applyFormat(const CellRange& range, F change);

    std::unique_ptr<GridData> d;
    std::vector<GridObserver*> m_observers;
    int m_batchDepth = 0;
    std::vector<int> m_picked;  // sorted, unique
};

// Told of every change of a grid after it happened (rows: before and after). Keep handlers cheap.
class GridObserver {
public:
    virtual void cellsChanged(const CellRange& range) { (void)range; }  // texts or formats
    virtual void rowsAboutToBeInserted(int row, int count) { (void)row; (void)count; }
    virtual void rowsInserted(int row, int count) { (void)row; (void)count; }
    virtual void rowsAboutToBeRemoved(int row, int count) { (void)row; (void)count; }
    virtual void rowsRemoved(int row, int count) { (void)row; (void)count; }
    // Outline, hidden, merge flag or data of rows row1..row2.
    virtual void rowPropertiesChanged(int row1, int row2) { (void)row1; (void)row2; }
    virtual void columnPropertiesChanged(int col) { (void)col; }
    virtual void currentCellChanged() {}
    // Anything may have changed: size, fixed counts, whole content.
    virtual void gridAboutToBeReset() {}
    virtual void gridReset() {}
    // The grid is being destroyed; the observer must forget it.
    virtual void gridDestroyed() {}

protected:
    ~GridObserver() = default;
};

}  // namespace grid
