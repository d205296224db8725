/*
 * Puts a region grid under a search box and turns a change of the current row into property writes
 * on a target window. Fill loads the grid and picks the current row while m_filling is set, which
 * keeps RowChanged silent. After that m_row holds the row last acted on, so a repeated signal for
 * it is dropped. RowChanged writes the row's three values to the target, reads the code back, and
 * moves the grid to the row the target reports if it kept another region.
 */
#include "libraries/materials/frmManagerCJ_ShowDQ.h"

#include <QHeaderView>
#include <QToolBar>
#include <QVBoxLayout>

#include "editor/lookup/LocateInGrid.h"
#include "libraries/data/NormList.h"
#include "platform/grid/GridWidget.h"
#include "platform/ui/CommandBars.h"

frmManagerCJ_ShowDQ::frmManagerCJ_ShowDQ(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("frmManagerCJ_ShowDQ"));
    m_dq.setCols(7);
    m_dq.setRows(0);
    m_bar = new ui::CommandBars(this);
    ui::ToolDef find;
    find.key = QStringLiteral("tool_FindTxt");
    find.kind = ui::ToolKind::TextBox;
    ui::ToolDef go;
    go.key = QStringLiteral("tool_Find");
    go.caption = QStringLiteral("快速定位");
    ui::BandDef top;
    top.name = QStringLiteral("band_Top");
    top.tools = {find, go};
    m_bar->build({top});
    connect(m_bar, &ui::CommandBars::toolClick, this, [this] { QuickFind(); });
    connect(m_bar, &ui::CommandBars::toolKeyPress, this, [this](const QString&, int key) {
        if (key == Qt::Key_Return || key == Qt::Key_Enter)
            QuickFind();
    });

    m_view = new grid::GridWidget(&m_dq, this);
    m_view->setObjectName(QStringLiteral("vsgDQ"));
    m_view->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_view->horizontalHeader()->hide();
    connect(m_view, &grid::GridWidget::rowColChange, this, [this](int row, int) { RowChanged(row); });

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(2, 2, 2, 2);
    layout->setSpacing(0);
    if (QWidget* bar = m_bar->bandWidget(QStringLiteral("band_Top")))
        layout->addWidget(bar);
    layout->addWidget(m_view, 1);
}

frmManagerCJ_ShowDQ::~frmManagerCJ_ShowDQ() = default;

void frmManagerCJ_ShowDQ::Fill(db::Connection& billMain, const QString& regionTable, const QString& currentCode)
{
    m_filling = true;
    // Clears m_filling on every way out of Fill, a throw from FillDQToVsg included. A flag left
    // set would make RowChanged ignore each later row.
    struct Done {
        bool& flag;
        ~Done() { flag = false; }
    } done{m_filling};
    normlib::FillDQToVsg(billMain, m_dq, regionTable);
    m_dq.setColWidth(1, 2400);
    // An unknown code falls back to row 0, and an empty grid gives -1, for which no cell is made
    // current.
    int current = m_dq.rows() > 0 ? 0 : -1;
    for (int r = 0; r < m_dq.rows(); ++r)
        if (m_dq.text(r, 2) == currentCode) {
            current = r;
            // Its group is opened so that it shows.
            for (int p = m_dq.outlineParent(r); p >= 0; p = m_dq.outlineParent(p))
                m_dq.setCollapsed(p, false);
            break;
        }
    if (current >= 0)
        m_dq.setCurrentCell(current, 1);
    // Recorded so that a later signal for this same row does not write to the target.
    m_row = current;
}

void frmManagerCJ_ShowDQ::QuickFind()
{
    const int row = modForDE::LocateInGrid(m_bar->text(QStringLiteral("tool_FindTxt")), m_dq, 1, 1, 0, m_dq.rows() - 1);
    if (row >= 0)
        m_view->setTopRow(row);
}

void frmManagerCJ_ShowDQ::RowChanged(int row)
{
    if (m_filling || row < 0 || row >= m_dq.rows() || row == m_row)
        return;
    m_row = row;
    if (!m_target)
        return;
    m_target->setProperty("GetSCoreName", m_dq.text(row, 1));
    m_target->setProperty("GetDJCode", m_dq.text(row, 5));
    // Written last, and the property read back below to learn whether the target took the switch.
    m_target->setProperty("GetScoreCode", m_dq.text(row, 2));
    // A switch the window refused leaves its region: the band shows that one again.
    const QString shown = m_target->property("GetScoreCode").toString();
    if (shown != m_dq.text(row, 2))
        for (int r = 0; r < m_dq.rows(); ++r)
            if (m_dq.text(r, 2) == shown) {
                // Moving the current cell can raise rowColChange again. The flag stops that from
                // writing the properties a second time, and m_row is then set by hand.
                m_filling = true;
                m_dq.setCurrentCell(r, 1);
                m_filling = false;
                m_row = r;
                break;
            }
}
