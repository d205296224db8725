/*
 * Presents a GridModel to Qt views as a flat table of its scrollable cells. Views pull texts,
 * fonts, colours and check states through data() and headerData(), which read the grid at the time
 * of the call; of the sheet's content only header captions are kept here. Edits go the other way,
 * through requestEdit() and commitEdit(), whose signals let handlers refuse or alter them. Grid
 * changes arrive at the Listener and become the begin/end pairs and change signals Qt expects, so
 * an about-to notice must be followed by its finishing one.
 */
#include "platform/grid/GridTableModel.h"

#include <QBrush>
#include <QFont>

#include <algorithm>

namespace grid {

// Forwards the grid's notices to the model's private handlers. The plain back pointer holds
// because the model owns the listener and takes it off the grid on destruction.
class GridTableModel::Listener : public GridObserver {
public:
    explicit Listener(GridTableModel* model) : m(model) {}
    void cellsChanged(const CellRange& range) override { m->onCellsChanged(range); }
    void rowsAboutToBeInserted(int row, int count) override { m->onRowsAboutToBeInserted(row, count); }
    void rowsInserted(int, int) override { m->onRowsInserted(); }
    void rowsAboutToBeRemoved(int row, int count) override { m->onRowsAboutToBeRemoved(row, count); }
    void rowsRemoved(int, int) override { m->onRowsRemoved(); }
    void rowPropertiesChanged(int row1, int row2) override { m->onRowPropertiesChanged(row1, row2); }
    void columnPropertiesChanged(int col) override { m->onColumnPropertiesChanged(col); }
    void currentCellChanged() override { emit m->currentCellMoved(); }
    void gridAboutToBeReset() override { m->onGridAboutToBeReset(); }
    void gridReset() override { m->onGridReset(); }
    void gridDestroyed() override { m->onGridDestroyed(); }

private:
    GridTableModel* m;
};

namespace {

Qt::Alignment toQt(Alignment a, const QString& text)
{
    switch (a) {
    case Alignment::LeftTop: return Qt::AlignLeft | Qt::AlignTop;
    case Alignment::LeftCenter: return Qt::AlignLeft | Qt::AlignVCenter;
    case Alignment::LeftBottom: return Qt::AlignLeft | Qt::AlignBottom;
    case Alignment::CenterTop: return Qt::AlignHCenter | Qt::AlignTop;
    case Alignment::CenterCenter: return Qt::AlignCenter;
    case Alignment::CenterBottom: return Qt::AlignHCenter | Qt::AlignBottom;
    case Alignment::RightTop: return Qt::AlignRight | Qt::AlignTop;
    case Alignment::RightCenter: return Qt::AlignRight | Qt::AlignVCenter;
    case Alignment::RightBottom: return Qt::AlignRight | Qt::AlignBottom;
    case Alignment::General: break;
    }
    bool number = false;
    text.toDouble(&number);
    return (number ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter;
}

}  // namespace

// A null grid is allowed: nothing is registered and the model has no rows or columns.
GridTableModel::GridTableModel(GridModel* grid, QObject* parent)
    : QAbstractTableModel(parent), m_grid(grid), m_listener(std::make_unique<Listener>(this))
{
    if (m_grid)
        m_grid->addObserver(m_listener.get());
}

// The grid was given a raw pointer to the listener, so it is taken off before m_listener frees it.
// After onGridDestroyed() m_grid is null and no call is made.
GridTableModel::~GridTableModel()
{
    if (m_grid)
        m_grid->removeObserver(m_listener.get());
}

// With 2 fixed rows, model row 0 is grid row 2. An invalid index or a missing grid gives -1, which
// data(), flags() and setData() test for before they use m_grid.
int GridTableModel::gridRow(const QModelIndex& index) const
{
    return index.isValid() && m_grid ? index.row() + m_grid->fixedRows() : -1;
}

int GridTableModel::gridCol(const QModelIndex& index) const
{
    return index.isValid() && m_grid ? index.column() + m_grid->fixedCols() : -1;
}

// The inverse of gridRow() and gridCol(): with 1 fixed row and 1 fixed column, grid cell (3, 2) is
// model index (2, 1).
QModelIndex GridTableModel::indexOf(int row, int col) const
{
    if (!m_grid || row < m_grid->fixedRows() || col < m_grid->fixedCols() || row >= m_grid->rows()
        || col >= m_grid->cols())
        return QModelIndex();
    return index(row - m_grid->fixedRows(), col - m_grid->fixedCols());
}

// Cells have no children, so a valid parent has 0 rows, as Qt expects of a table.
int GridTableModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() || !m_grid ? 0 : m_grid->rows() - m_grid->fixedRows();
}

int GridTableModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() || !m_grid ? 0 : m_grid->cols() - m_grid->fixedCols();
}

// Two spaces per outline level, then a sign of two characters. A collapsed node at level 1 gives "
// + ", an open one "  - "; a row that is no node gives nothing.
QString GridTableModel::outlineMark(const GridModel& grid, int row)
{
    if (!grid.isNode(row))
        return QString();
    const QString indent(grid.outlineLevel(row) * 2, QLatin1Char(' '));
    // A group that ends on its own row has nothing to fold, so blanks take the place of the sign.
    if (grid.groupEnd(row) <= row)
        return indent + QStringLiteral("  ");
    return indent + (grid.isCollapsed(row) ? QStringLiteral("+ ") : QStringLiteral("- "));
}

// Blank text, "False" in any case and numbers equal to zero are unchecked, the rest checked:
// "0.00" is unchecked, "-1" and "yes" are checked.
bool GridTableModel::isCheckedText(const QString& text)
{
    const QString t = text.trimmed();
    if (t.isEmpty() || t.compare(QLatin1String("False"), Qt::CaseInsensitive) == 0)
        return false;
    bool number = false;
    const double v = t.toDouble(&number);
    return !number || v != 0.0;
}

QVariant GridTableModel::data(const QModelIndex& index, int role) const
{
    const int row = gridRow(index), col = gridCol(index);
    if (row < 0 || col < 0)
        return QVariant();
    switch (role) {
    case Qt::DisplayRole: {
        // The check box stands for the text, so "-1" or "0" is not drawn beside it.
        if (m_grid->isColCheckBox(col))
            return QVariant();
        const QString text = m_grid->text(row, col);
        return col == m_grid->outlineCol() ? outlineMark(*m_grid, row) + text : text;
    }
    // Without the outline mark, which would otherwise end up in the cell's text when the editor
    // commits.
    case Qt::EditRole:
        return m_grid->text(row, col);
    case Qt::CheckStateRole:
        if (!m_grid->isColCheckBox(col))
            return QVariant();
        return isCheckedText(m_grid->text(row, col)) ? Qt::Checked : Qt::Unchecked;
    case Qt::BackgroundRole: {
        const QColor c = m_grid->cellBackColor(row, col);
        return c.isValid() ? QVariant(QBrush(c)) : QVariant();
    }
    case Qt::ForegroundRole: {
        const QColor c = m_grid->cellForeColor(row, col);
        return c.isValid() ? QVariant(QBrush(c)) : QVariant();
    }
    case Qt::FontRole: {
        const bool bold = m_grid->cellBold(row, col), italic = m_grid->cellItalic(row, col);
        const bool underline = m_grid->cellUnderline(row, col);
        const QString name = m_grid->cellFontName(row, col);
        const double size = m_grid->cellFontSize(row, col);
        // With no font attribute of its own the cell returns nothing and the view's font applies.
        // Otherwise the font starts from the application's default, and family and size replace it
        // only where the grid gives them.
        if (!bold && !italic && !underline && name.isEmpty() && size <= 0)
            return QVariant();
        QFont f;
        if (!name.isEmpty())
            f.setFamily(name);
        if (size > 0)
            f.setPointSizeF(size);
        f.setBold(bold);
        f.setItalic(italic);
        f.setUnderline(underline);
        return f;
    }
    // The cell's own alignment wins over the column's; if the outcome is General, the text
    // decides.
    case Qt::TextAlignmentRole:
        return QVariant::fromValue(
            toQt(m_grid->cellAlignment(row, col).value_or(m_grid->colAlignment(col)), m_grid->text(row, col)));
    default:
        return QVariant();
    }
}

// Captions are keyed by grid column, fixed columns counted, and may be set before the column
// exists. The signal goes out only for a scrollable column the grid has now.
void GridTableModel::setHeaderCaption(int gridCol, const QString& caption)
{
    if (caption.isEmpty())
        m_headerCaptions.remove(gridCol);
    else
        m_headerCaptions.insert(gridCol, caption);
    if (m_grid && gridCol >= m_grid->fixedCols() && gridCol < m_grid->cols())
        emit headerDataChanged(Qt::Horizontal, gridCol - m_grid->fixedCols(), gridCol - m_grid->fixedCols());
}

QVariant GridTableModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (!m_grid || section < 0)
        return QVariant();
    if (orientation == Qt::Horizontal) {
        const int col = section + m_grid->fixedCols();
        switch (role) {
        case Qt::DisplayRole: {
            if (const auto caption = m_headerCaptions.constFind(col); caption != m_headerCaptions.constEnd())
                return *caption;
            // Fixed rows holding "Price" and "net" give a header of two lines.
            QStringList lines;
            for (int r = 0; r < m_grid->fixedRows(); ++r)
                lines << m_grid->text(r, col);
            return lines.join(QLatin1Char('\n'));
        }
        case Qt::TextAlignmentRole:
            // The empty text makes General come out left, whatever the header shows.
            return QVariant::fromValue(toQt(m_grid->fixedAlignment(col), QString()));
        case Qt::FontRole:
            if (m_grid->fixedRows() > 0 && m_grid->cellBold(0, col)) {
                QFont f;
                f.setBold(true);
                return f;
            }
            return QVariant();
        default:
            return QVariant();
        }
    }
    const int row = section + m_grid->fixedRows();
    if (role == Qt::DisplayRole) {
        QStringList parts;
        for (int c = 0; c < m_grid->fixedCols(); ++c) {
            // Hidden and zero-width fixed columns add neither text nor a separating space.
            if (m_grid->isColHidden(c) || m_grid->colWidth(c) == 0)
                continue;
            const QString text = m_grid->text(row, c);
            parts << (c == m_grid->outlineCol() ? outlineMark(*m_grid, row) + text : text);
        }
        return parts.join(QLatin1Char(' '));
    }
    if (role == Qt::TextAlignmentRole && m_grid->fixedCols() > 0)
        return QVariant::fromValue(toQt(m_grid->colAlignment(0), m_grid->text(row, 0)));
    return QVariant();
}

bool GridTableModel::isEditableCell(int row, int col) const
{
    return m_grid && m_grid->isEditable() && row >= m_grid->fixedRows() && col >= m_grid->fixedCols()
        && row < m_grid->rows() && col < m_grid->cols();
}

Qt::ItemFlags GridTableModel::flags(const QModelIndex& index) const
{
    const int row = gridRow(index), col = gridCol(index);
    if (row < 0 || col < 0)
        return Qt::NoItemFlags;
    Qt::ItemFlags f = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    // A check box column is checkable but not editable, so views open no text editor on it;
    // setData() refuses EditRole there to match.
    if (isEditableCell(row, col))
        f |= m_grid->isColCheckBox(col) ? Qt::ItemIsUserCheckable : Qt::ItemIsEditable;
    return f;
}

// The event lives on the stack for the length of the emit, so handlers must be connected directly
// and answer before they return. With no handler the edit is allowed.
bool GridTableModel::requestEdit(int row, int col)
{
    if (!isEditableCell(row, col))
        return false;
    EditEvent e{row, col, m_grid->text(row, col), false};
    emit beforeEdit(&e);
    return !e.cancel;
}

bool GridTableModel::commitEdit(int row, int col, const QString& text)
{
    if (!isEditableCell(row, col))
        return false;
    EditEvent e{row, col, text, false};
    m_lastEditRefused = false;
    emit validateEdit(&e);
    m_lastEditRefused = e.cancel;
    // A handler may have changed the grid; the cell must still be there.
    if (e.cancel || !isEditableCell(row, col))
        return false;
    // A handler may have replaced the text in the event, so e.text is written and not the
    // argument.
    m_grid->setText(row, col, e.text);
    emit afterEdit(row, col);
    return true;
}

bool GridTableModel::setData(const QModelIndex& index, const QVariant& value, int role)
{
    const int row = gridRow(index), col = gridCol(index);
    if (row < 0 || col < 0)
        return false;
    if (role == Qt::EditRole && !m_grid->isColCheckBox(col))
        return commitEdit(row, col, value.toString());
    if (role == Qt::CheckStateRole && m_grid->isColCheckBox(col)) {
        // A click on a check box is an edit like any other.
        if (!requestEdit(row, col))
            return false;
        const bool checked = value.toInt() == Qt::Checked;
        // isCheckedText() reads these two texts back as checked and unchecked.
        return commitEdit(row, col, checked ? QStringLiteral("-1") : QStringLiteral("0"));
    }
    return false;
}

// ---- grid changes ----

void GridTableModel::onCellsChanged(const CellRange& range)
{
    // The corners come in any order and may span fixed and scrollable cells, so one change can
    // raise several signals. With 1 fixed row and 1 fixed column, rows 0-3 by columns 0-2 refresh
    // horizontal sections 0-1, vertical sections 0-2 and model cells (0, 0) to (2, 1).
    const int fr = m_grid->fixedRows(), fc = m_grid->fixedCols();
    const int r1 = std::min(range.row1, range.row2), r2 = std::max(range.row1, range.row2);
    const int c1 = std::min(range.col1, range.col2), c2 = std::max(range.col1, range.col2);
    if (r1 < fr && c2 >= fc)
        emit headerDataChanged(Qt::Horizontal, std::max(c1, fc) - fc, c2 - fc);
    if (c1 < fc && r2 >= fr)
        emit headerDataChanged(Qt::Vertical, std::max(r1, fr) - fr, r2 - fr);
    if (r2 >= fr && c2 >= fc)
        emit dataChanged(index(std::max(r1, fr) - fr, std::max(c1, fc) - fc), index(r2 - fr, c2 - fc));
    emit cellTextsChanged();
}

void GridTableModel::onRowsAboutToBeInserted(int row, int count)
{
    // Rows inserted among the fixed rows shift header texts: simplest told as a reset.
    m_rowChangeAsReset = row < m_grid->fixedRows();
    // With 1 fixed row, 2 rows inserted at grid row 3 are announced as model rows 2 to 3.
    if (m_rowChangeAsReset)
        beginResetModel();
    else
        beginInsertRows(QModelIndex(), row - m_grid->fixedRows(), row - m_grid->fixedRows() + count - 1);
}

// The choice made before the insertion is used again, because Qt needs each begin call closed by
// its own end call. rowLayoutChanged() follows, when the model is consistent again.
void GridTableModel::onRowsInserted()
{
    if (m_rowChangeAsReset)
        endResetModel();
    else
        endInsertRows();
    m_rowChangeAsReset = false;
    emit rowLayoutChanged();
}

void GridTableModel::onRowsAboutToBeRemoved(int row, int count)
{
    // Testing the first row is enough: a removal that starts in the fixed rows and runs on into
    // the scrollable ones becomes a reset too.
    m_rowChangeAsReset = row < m_grid->fixedRows();
    if (m_rowChangeAsReset)
        beginResetModel();
    else
        beginRemoveRows(QModelIndex(), row - m_grid->fixedRows(), row - m_grid->fixedRows() + count - 1);
}

void GridTableModel::onRowsRemoved()
{
    if (m_rowChangeAsReset)
        endResetModel();
    else
        endRemoveRows();
    m_rowChangeAsReset = false;
    emit rowLayoutChanged();
}

// In this model node flag, level and folding show only in the outline mark, so only that column is
// refreshed, or the vertical header if the column is fixed. A range wholly within the fixed rows
// leaves row2 below row1 and sends just rowLayoutChanged().
void GridTableModel::onRowPropertiesChanged(int row1, int row2)
{
    const int oc = m_grid->outlineCol(), fr = m_grid->fixedRows(), fc = m_grid->fixedCols();
    row1 = std::max(row1, fr);
    if (row2 >= row1) {
        if (oc < fc)
            emit headerDataChanged(Qt::Vertical, row1 - fr, row2 - fr);
        else if (oc < m_grid->cols())
            emit dataChanged(index(row1 - fr, oc - fc), index(row2 - fr, oc - fc));
    }
    emit rowLayoutChanged();
}

void GridTableModel::onColumnPropertiesChanged(int col)
{
    const int fc = m_grid->fixedCols();
    // A negative col stands for all columns. The size tests are needed because an empty table has
    // no valid corner indexes to pass to dataChanged().
    if (col < 0) {
        if (rowCount() > 0 && columnCount() > 0)
            emit dataChanged(index(0, 0), index(rowCount() - 1, columnCount() - 1));
    } else if (col >= fc && rowCount() > 0) {
        emit dataChanged(index(0, col - fc), index(rowCount() - 1, col - fc));
    } else if (col < fc) {
        emit headerDataChanged(Qt::Vertical, 0, std::max(0, rowCount() - 1));
    }
    emit columnLayoutChanged();
}

void GridTableModel::onGridAboutToBeReset() { beginResetModel(); }

// The layout signals follow endResetModel(), so receivers already read the new counts. The current
// cell is announced as well, since Qt views drop theirs on a reset.
void GridTableModel::onGridReset()
{
    endResetModel();
    emit columnLayoutChanged();
    emit rowLayoutChanged();
    emit currentCellMoved();
}

void GridTableModel::onGridDestroyed()
{
    beginResetModel();
    // Cleared between the two calls, so views that ask again after the reset get 0 rows and
    // columns, and the destructor does not call a grid that is gone.
    m_grid = nullptr;
    endResetModel();
}

}  // namespace grid
