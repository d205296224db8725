/*
 * Shows the column design of one report in a five-column grid with a title box and writes the
 * edited design back to the report list file. Setting the list row reads the file into m_list,
 * takes m_design from it and fills m_grid. Edits then stay in m_grid and the title box until a
 * save lays them over m_design and merges the result into a copy of m_list. The owner and the bill
 * edition have to be set before the row, since the list path is made from both.
 */
#include "print/window/frmPrint_BSet.h"

#include "foundation/AppError.h"
#include "platform/grid/GridTableModel.h"
#include "platform/grid/GridWidget.h"
#include "platform/ui/CommandBars.h"
#include "platform/ui/MessageBox.h"
#include "reports/ReportInputs.h"
#include "reports/ReportsOwner.h"

#include <QHeaderView>
#include <QToolBar>
#include <QVBoxLayout>

namespace {

const QString kSave = QStringLiteral("tool_Save");
const QString kName = QStringLiteral("tool_BName");
const QColor kFrame(0, 0, 125);

ui::ToolDef tool(const QString& key, const QString& caption, ui::ToolKind kind = ui::ToolKind::Button)
{
    ui::ToolDef t;
    t.key = key;
    t.caption = caption;
    t.hint = caption;
    t.kind = kind;
    return t;
}

}  // namespace

frmPrint_BSet::frmPrint_BSet(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("frmPrint_BSet"));
    setWindowTitle(QStringLiteral("表结构设计"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    barBSet = new ui::CommandBars(this);
    barBSet->setObjectName(QStringLiteral("barBSet"));
    ui::BandDef band;
    band.name = QStringLiteral("band_BSet");
    band.caption = QStringLiteral("表结构设计");
    band.tools = {tool(QStringLiteral("lbl_BName"), QStringLiteral("表名"), ui::ToolKind::Label),
                  tool(kName, QStringLiteral("表名"), ui::ToolKind::TextBox), tool(kSave, QStringLiteral("保存"))};
    barBSet->build({band});
    if (auto* bar = qobject_cast<QToolBar*>(barBSet->bandWidget(band.name))) {
        bar->setToolButtonStyle(Qt::ToolButtonTextOnly);
        bar->setMovable(false);
        layout->addWidget(bar);
    }
    // Later rebuilds assign a new grid into the same m_grid, so the pointer given to the widget
    // here stays good.
    buildGrid();
    vsgBSet = new grid::GridWidget(&m_grid, this);
    vsgBSet->setObjectName(QStringLiteral("vsgBSet"));
    vsgBSet->verticalHeader()->hide();
    // Wide enough to show its five columns whole.
    vsgBSet->setMinimumWidth(vsgBSet->columnTwipsToPixels(675 + 2160 + 1080 + 1140 + 705) + 24);
    layout->addWidget(vsgBSet, 1);

    connect(barBSet, &ui::CommandBars::toolClick, this, [this](const QString& key, const QString&, const QString&) {
        if (key == kSave)
            SaveBSet();
    });
    // Only the caption and the width are typed into.
    connect(vsgBSet, &grid::GridWidget::beforeEdit, this, [](grid::EditEvent* e) {
        if (e->row < 1 || (e->col != Caption && e->col != Width))
            e->cancel = true;
    });
    connect(vsgBSet, &grid::GridWidget::rowColChange, this, [this](int row, int col) { enterCell(row, col); });
    // The view's index is turned into grid numbering, in which row 0 is the heading, before the
    // handler tests it.
    connect(vsgBSet, &QAbstractItemView::doubleClicked, this, [this](const QModelIndex& cell) {
        cellDoubleClicked(vsgBSet->tableModel()->gridRow(cell), vsgBSet->tableModel()->gridCol(cell));
    });
}

// The members die before the QWidget base deletes its children, so a view left to the base would
// outlive m_grid, to which it holds a pointer.
frmPrint_BSet::~frmPrint_BSet()
{
    delete vsgBSet;  // the view goes before its grid
}

// The folder is copied so that the list can still be found once the owner is gone; a null owner
// leaves the last folder in place. The cast finds out whether the owner is a QObject, whose end
// the QPointer can notice.
void frmPrint_BSet::setOwner(reports::ReportsOwner* owner)
{
    m_owner = owner;
    m_ownerAlive = dynamic_cast<QObject*>(owner);
    m_ownerIsObject = m_ownerAlive != nullptr;
    if (owner)
        m_programFolder = owner->reportInputs().programFolder;
}

// A QObject owner that has been destroyed comes back as null. For an owner of another kind the
// bare pointer is returned, so whoever set it must reset it before the owner dies.
reports::ReportsOwner* frmPrint_BSet::owner() const
{
    return m_ownerIsObject && !m_ownerAlive ? nullptr : m_owner;
}

QString frmPrint_BSet::listPath() const
{
    return m_programFolder.isEmpty() ? QString() : reports::reportListPath(m_programFolder, m_qdType);
}

void frmPrint_BSet::setGetBFileRow(int row)
{
    m_design.reportRow = row;
    LoadBSet();
}

void frmPrint_BSet::buildGrid()
{
    const int count = int(m_design.rows.size());
    m_grid = grid::GridModel();
    m_grid.setCols(5);
    m_grid.setRows(count + 1);
    m_grid.setFixedRows(1);
    m_grid.setFixedCols(0);
    m_grid.setEditable(true);
    m_grid.setOutlineCol(Number);
    // Widths are in twips and add up to 5760, four inches. The constructor sums the same five
    // numbers for the minimum width of the view, so a change here has to be made there too.
    const struct {
        const char* caption;
        int width;
        grid::Alignment alignment;
    } cols[] = {{"序号", 675, grid::Alignment::CenterCenter},
                {"列 名 称", 2160, grid::Alignment::LeftCenter},
                {"列宽(mm)", 1080, grid::Alignment::RightCenter},
                {"对齐", 1140, grid::Alignment::CenterCenter},
                {"打印否", 705, grid::Alignment::CenterCenter}};
    for (int c = 0; c < 5; ++c) {
        m_grid.setText(0, c, QString::fromUtf8(cols[c].caption));
        m_grid.setColWidth(c, cols[c].width);
        m_grid.setColAlignment(c, cols[c].alignment);
        m_grid.setFixedAlignment(c, grid::Alignment::CenterCenter);
    }
    for (int k = 1; k <= count; ++k) {
        const reports::ColumnDesignRow& row = m_design.rows[k - 1];
        m_grid.setNode(k, true);
        m_grid.setOutlineLevel(k, row.outlineLevel);
        m_grid.setText(k, Number, QString::number(k));
        m_grid.setText(k, Caption, row.caption);
        m_grid.setText(k, Width, row.width);
        m_grid.setText(k, Align, row.alignment);
        m_grid.setText(k, Shown, row.shown);
    }
    // The new grid carries no frame, so enterCell must not try to clear one.
    m_framedRow = -1;
}

// Everything but the row number is reset first, so a missing path or a failed read leaves an empty
// pane instead of the previous report's columns. The title box and the grid are refreshed in
// either case.
void frmPrint_BSet::LoadBSet()
{
    const int reportRow = m_design.reportRow;
    m_design = reports::ColumnDesign();
    m_design.reportRow = reportRow;
    const QString path = listPath();
    if (!path.isEmpty()) {
        try {
            reports::loadReportList(path, m_list);
            m_design = reports::LoadBSet(m_list, reportRow);
        } catch (const std::exception& e) {
            m_list = grid::GridModel();
            ui::Warning(errorDescription(e));
        }
    }
    barBSet->setText(kName, m_design.title);
    buildGrid();
}

QString frmPrint_BSet::title() const
{
    return barBSet->text(kName);
}

void frmPrint_BSet::setTitle(const QString& title)
{
    barBSet->setText(kName, title);
}

// Starts from the loaded design, which keeps what the grid does not give back, such as the outline
// levels, and lays the cell texts over it. Grid row k belongs to rows[k - 1]: with three columns,
// grid rows 1 to 3 fill entries 0 to 2.
reports::ColumnDesign frmPrint_BSet::design() const
{
    reports::ColumnDesign d = m_design;
    d.title = title();
    for (int k = 1; k <= int(d.rows.size()) && k < m_grid.rows(); ++k) {
        reports::ColumnDesignRow& row = d.rows[k - 1];
        row.caption = m_grid.text(k, Caption);
        row.width = m_grid.text(k, Width);
        row.alignment = m_grid.text(k, Align);
        row.shown = m_grid.text(k, Shown);
    }
    return d;
}

bool frmPrint_BSet::SaveBSet()
{
    if (m_design.reportRow < 0 || m_list.rows() == 0 || listPath().isEmpty())
        return false;
    if (vsgBSet->isEditing())
        vsgBSet->setFocus();  // the typed value goes in first
    const reports::ColumnDesign d = design();
    // The design goes into a copy, and m_list takes it over after the file is written. A failed
    // write thus leaves m_list as it was, and the edits stay in the grid for another try.
    grid::GridModel updated = m_list;
    reports::SaveBSet(updated, d);
    try {
        reports::saveReportList(listPath(), updated);
    } catch (const std::exception& e) {
        ui::Warning(errorDescription(e));
        return false;
    }
    m_list = std::move(updated);
    // The page that loaded the pane rebuilds the report; when it is gone the list is saved alone.
    if (reports::ReportsOwner* o = owner())
        o->designSaved(d.reportRow, d.title);
    return true;
}

// The alignment and shown cells refuse typing, so their words change here. The heading row and the
// other columns are ignored.
void frmPrint_BSet::cellDoubleClicked(int row, int col)
{
    if (row < 1 || row >= m_grid.rows())
        return;
    if (col == Align)
        m_grid.setText(row, col, reports::nextAlignmentWord(m_grid.text(row, col)));
    else if (col == Shown)
        m_grid.setText(row, col, reports::toggledShownWord(m_grid.text(row, col)));
}

// Moves the frame to the width cell just entered: the old frame goes first, and entering another
// column or the heading leaves none.
void frmPrint_BSet::enterCell(int row, int col)
{
    if (m_framedRow >= 0 && m_framedRow < m_grid.rows())
        m_grid.setBorders(grid::CellRange(m_framedRow, Width), grid::CellBorders{});
    m_framedRow = -1;
    if (row < 1 || col != Width)
        return;
    grid::CellBorders frame;
    frame.left = frame.top = frame.right = frame.bottom = 2;
    frame.color = kFrame;
    m_grid.setBorders(grid::CellRange(row, Width), frame);
    m_framedRow = row;
    // The width is typed at once.
    QMetaObject::invokeMethod(
        this,
        [this, row] {
            if (m_grid.row() == row && m_grid.col() == Width && !vsgBSet->isEditing())
                vsgBSet->editCell(row, Width);
        },
        Qt::QueuedConnection);
}
