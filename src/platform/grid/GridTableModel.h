#pragma once
#include "platform/grid/GridEvents.h"
#include "platform/grid/GridModel.h"

#include <QAbstractTableModel>
#include <QHash>
#include <memory>

// The Qt item model over a GridModel. Its cells are the grid's scrollable cells: the fixed rows
// become the horizontal header (their texts one line each) and the fixed columns the vertical
// header, so they stay in place while the sheet scrolls. Row r of this model is grid row
// r + fixedRows(), column c grid column c + fixedCols().
namespace grid {

class GridTableModel : public QAbstractTableModel {
    Q_OBJECT
public:
    // The grid must outlive this model or be destroyed first (the model then shows nothing).
    explicit GridTableModel(GridModel* grid, QObject* parent = nullptr);
    ~GridTableModel() override;

    GridModel* grid() const { return m_grid; }

    int gridRow(const QModelIndex& index) const;
    int gridCol(const QModelIndex& index) const;
    QModelIndex indexOf(int gridRow, int gridCol) const;  // invalid for fixed cells and outside

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;

    // A caption the header shows for a column in place of its fixed cells' texts, for grids whose
    // fixed cells also carry values of their own. An empty caption shows the cells again.
    void setHeaderCaption(int gridCol, const QString& caption);

    // Asks BeforeEdit whether the cell may be edited. False for fixed or read-only cells.
    bool requestEdit(int row, int col);
    // Takes a new text from the cell editor: ValidateEdit, the write, then AfterEdit.
    bool commitEdit(int row, int col, const QString& text);
    // The last text taken from a cell editor was refused by ValidateEdit.
    bool lastEditRefused() const { return m_lastEditRefused; }

    // The text the outline column shows before a node's own text.
    static QString outlineMark(const GridModel& grid, int row);
    static bool isCheckedText(const QString& text);

signals:
    void beforeEdit(grid::EditEvent* event);
    void validateEdit(grid::EditEvent* event);
    void afterEdit(int row, int col);
    void rowLayoutChanged();     // rows inserted, removed, hidden or shown
    void columnLayoutChanged();  // widths, hidden columns, merges, fixed counts
    void cellTextsChanged();
    void currentCellMoved();     // the grid's current cell or selection was set

private:
    class Listener;
    friend class Listener;
    void onCellsChanged(const CellRange& range);
    void onRowsAboutToBeInserted(int row, int count);
    void onRowsInserted();
    void onRowsAboutToBeRemoved(int row, int count);
    void onRowsRemoved();
    void onRowPropertiesChanged(int row1, int row2);
    void onColumnPropertiesChanged(int col);
    void onGridAboutToBeReset();
    void onGridReset();
    void onGridDestroyed();

    bool isEditableCell(int row, int col) const;

    GridModel* m_grid;
    std::unique_ptr<Listener> m_listener;
    bool m_rowChangeAsReset = false;
    QHash<int, QString> m_headerCaptions;
    bool m_lastEditRefused = false;
};

}  // namespace grid
