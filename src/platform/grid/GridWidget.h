#pragma once
#include "platform/grid/GridEvents.h"

#include <QPointer>
#include <QTableView>

#include <functional>
#include <vector>

class QPainter;

// A GridModel on screen. Fixed rows and columns are shown as the headers, so they stay in place;
// formats, hidden rows and columns, widths (twips), merges, the outline (a "+"/"-" mark before a
// node's text in the outline column; a click on the mark folds or unfolds the node), check-box
// columns and in-cell lists follow the grid. Edits and keys come out as the signals below, with
// grid coordinates; the sheet code connects to them as it did to the grid control's events.
namespace grid {

class GridModel;
class GridTableModel;

class GridWidget : public QTableView {
    Q_OBJECT
public:
    // The grid must outlive the widget or be destroyed first.
    explicit GridWidget(GridModel* grid, QWidget* parent = nullptr);
    ~GridWidget() override;

    GridModel* grid() const;
    GridTableModel* tableModel() const { return m_model; }

    // Starts editing a cell, as the user would (BeforeEdit may refuse). True when the editor opened.
    bool editCell(int row, int col);
    // A cell editor is open.
    bool isEditing() const { return state() == QAbstractItemView::EditingState; }

    // Cells that offer a list (a pick list, a date picker) show a drop-down arrow at their right
    // edge before they are edited, and a click on it, F4 or Alt+Down opens the list at once. The
    // test says which cells offer one (grid coordinates); none without a test.
    void setChoiceCellTest(std::function<bool(int row, int col)> test);
    bool isChoiceCell(int row, int col) const;
    // The arrow's place in a cell's rectangle (viewport coordinates).
    QRect choiceArrowRect(const QRect& cell) const;

    // Tab and Shift+Tab stop only on the cells the test passes (grid coordinates), outside a
    // cell editor and from one; every shown cell without a test.
    void setTabStopTest(std::function<bool(int row, int col)> test);

    // Ctrl+click: picks the row of the cell into the grid's list of selected rows, or takes it out
    // when it is picked already, and makes the cell current. The first pick keeps the rows that
    // were selected before it.
    void pickRow(int row, int col);

    // The top visible row (a grid row), -1 when none is shown; scrolling puts a row at the top.
    int topRow() const;
    void setTopRow(int row);

    // Widens or narrows a column to its longest text, plus extraTwips (AutoSize).
    void fitColumnWidth(int col, int extraTwips);

    // Every column shown this much narrower (or wider) than its width, the grid's widths as they
    // are: a preview that shows all its columns in the room it has. 1 by default.
    void setColumnScale(double scale);
    double columnScale() const { return m_columnScale; }

    // Runs an action once the cell edit under way has been taken (from the event queue, after
    // its value went in and its handlers ran); never when the edit was refused, since the cell
    // then goes on being edited. A handler of a key in the cell editor moves the cursor this way,
    // so that no message box an edit shows can see the cursor moved under it.
    void afterEditTaken(std::function<void()> action);
    // The value of a cell editor is being taken (its handlers may be showing a box).
    bool isTakingEdit() const { return m_committing != nullptr; }

signals:
    void beforeEdit(grid::EditEvent* event);
    void validateEdit(grid::EditEvent* event);
    void afterEdit(int row, int col);
    // The current cell changed, by the user or by the sheet code: first the cell left, then the
    // new one (RowColChange, EnterCell).
    void leaveCell(int row, int col);
    void rowColChange(int row, int col);
    void keyDown(grid::KeyDownEvent* event);       // keys on the grid, outside a cell editor
    void keyPress(grid::KeyPressEvent* event);
    void keyDownEdit(grid::KeyDownEvent* event);   // keys in the cell editor
    void keyPressEdit(grid::KeyPressEvent* event);
    void cellButtonClick(int row, int col);        // the button of a "..." cell

protected:
    bool edit(const QModelIndex& index, EditTrigger trigger, QEvent* event) override;
    QModelIndex moveCursor(CursorAction cursorAction, Qt::KeyboardModifiers modifiers) override;
    void closeEditor(QWidget* editor, QAbstractItemDelegate::EndEditHint hint) override;
    void commitData(QWidget* editor) override;
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void currentChanged(const QModelIndex& current, const QModelIndex& previous) override;
    void selectionChanged(const QItemSelection& selected, const QItemSelection& deselected) override;
    void keyboardSearch(const QString& search) override;

private:
    friend class GridDelegate;
    bool editorKey(QObject* target, QKeyEvent* event);  // true when the key was consumed
    bool ownsEditor(QWidget* editor) const;             // the editor is the view's open one
    void scheduleRowLayout();
    void applyRowLayout();
    void applyColumnLayout();
    void applyCurrentCell();
    void applyMerges();
    void scheduleMerges();
    void takeCurrentFromView();
    void noteCurrentCell();
    bool toggleOutlineAt(const QPoint& pos);
    bool openChoiceAt(const QPoint& pos);
    void openChoice(int row, int col);
    void paintChoiceArrow(QPainter* painter, const QRect& cell) const;
    int twipsToPixels(int twips) const;
public:
    // A column width in twips on this screen. The layouts were made for a 9-point font whose digits
    // are half an em wide; a wider font widens the columns in proportion, so that texts the width
    // was made for (a date, an amount) still fit.
    int columnTwipsToPixels(int twips) const;
private:

    GridTableModel* m_model;
    std::function<bool(int row, int col)> m_choiceCell;
    std::function<bool(int row, int col)> m_tabStop;
    QPointer<QWidget> m_editor;  // the last cell editor made
    QPersistentModelIndex m_editorIndex;  // its cell, kept up to date as rows come and go
    QWidget* m_committing = nullptr;  // the editor whose value is being taken
    // The editor whose keys or value our handlers are working on: the view may let go of it
    // meanwhile (its handlers reset the view), but it is deleted only once they are done, never
    // under them.
    class EditorHold;
    QWidget* m_heldEditor = nullptr;
    int m_holdDepth = 0;
    QPointer<QWidget> m_releasedWhileHeld;
    bool m_closeAfterCommit = false;  // a close asked for while its value was being taken
    QAbstractItemDelegate::EndEditHint m_closeHint = QAbstractItemDelegate::NoHint;
    bool m_lastCommitRefused = false;
    std::vector<std::function<void()>> m_afterEdit;
    bool m_afterEditQueued = false;
    void runAfterEditActions();
    void queueAfterEditActions();
    bool m_syncing = false;
    bool m_rowLayoutPending = false;
    bool m_mergesPending = false;
    bool m_hasSpans = false;
    int m_shownRow = -1;  // the current cell the signals last told of
    int m_shownCol = -1;
    double m_columnScale = 1.0;
};

// The factor that narrows a view's columns so that they all fit its present width (1 when they
// fit already).
double scaleToFitColumns(const QTableView& view);

// The width a view needs to show every shown column whole: the columns, the fixed columns'
// header, the vertical scroll bar unless it is never shown, and the frame.
int widthForColumns(const QTableView& view);

// Widens a window that is not maximised so that the view in it shows its columns whole, as far as
// its screen has room; never narrows it. A window the user has sized keeps what is wider.
void widenToShowColumns(QWidget& window, const QTableView& view);

}  // namespace grid
