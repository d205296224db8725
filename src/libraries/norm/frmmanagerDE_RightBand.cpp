/*
 * Shows regions, chapters, norm systems and resources on four tabs and passes the user's choices
 * to the norm library window, m_window, which does the switching. After a choice of region or
 * system the band reads back what the window now holds and moves its list there if they differ.
 * The counter m_filling is raised while code moves a current cell or fills a list, and the
 * userChose handlers return while it is not zero, so such moves are not taken for choices.
 * Resources arrive through GetFillRecord, chapters through InittreChartIndex, which needs an open
 * m_norm.
 */
#include "libraries/norm/frmmanagerDE_RightBand.h"

#include <QAction>
#include <QFrame>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QScrollBar>
#include <QTabWidget>
#include <QToolBar>
#include <QVBoxLayout>
#include <algorithm>

#include "editor/lookup/LocateInGrid.h"
#include "foundation/CheckedNumber.h"
#include "libraries/data/NormConsumption.h"
#include "libraries/norm/frmManagerDE.h"
#include "platform/grid/GridTableModel.h"
#include "platform/grid/GridWidget.h"

namespace B = normlib::CJBandColumns;

namespace {

constexpr int kTwipsPerPixel = 15;
// The fraction is dropped; the popup's 3975 by 1815 becomes 265 by 121.
int px(int twips) { return twips / kTwipsPerPixel; }

grid::GridWidget* readOnlyView(grid::GridModel* model, const QString& name, QWidget* parent)
{
    auto* view = new grid::GridWidget(model, parent);
    view->setObjectName(name);
    view->setEditTriggers(QAbstractItemView::NoEditTriggers);
    view->setSelectionBehavior(QAbstractItemView::SelectRows);
    return view;
}

}  // namespace

frmmanagerDE_RightBand::frmmanagerDE_RightBand(frmManagerDE& window, QWidget* parent) : QWidget(parent), m_window(window)
{
    setObjectName(QStringLiteral("frmmanagerDE_RightBand"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    m_tabs = new QTabWidget(this);
    m_tabs->setObjectName(QStringLiteral("tabDEIndex"));
    layout->addWidget(m_tabs);

    // 地区: the regions, with a box that finds a name.
    vsgDQ = readOnlyView(&m_regions, QStringLiteral("vsgDQ"), this);
    auto* barMain = new QToolBar(this);
    barMain->setObjectName(QStringLiteral("barMain"));
    QAction* find = barMain->addAction(QStringLiteral("定位"));
    find->setObjectName(QStringLiteral("tool_Find"));
    tool_FindTxt = new QLineEdit(barMain);
    tool_FindTxt->setObjectName(QStringLiteral("tool_FindTxt"));
    barMain->addWidget(tool_FindTxt);
    connect(find, &QAction::triggered, this, [this] { locateRegion(tool_FindTxt->text()); });
    connect(tool_FindTxt, &QLineEdit::returnPressed, this, [this] { locateRegion(tool_FindTxt->text()); });
    m_tabs->addTab(page(QStringLiteral("picDQ"), barMain, vsgDQ), QStringLiteral("地区"));

    // 章节: the chapter outline.
    vsgDMSY = readOnlyView(&m_chapters, QStringLiteral("vsgDMSY"), this);
    m_tabs->addTab(page(QStringLiteral("picZJ"), nullptr, vsgDMSY), QStringLiteral("章节"));

    // 专业: the norm systems.
    vsgDE = readOnlyView(&m_systems, QStringLiteral("vsgDE"), this);
    m_systems.setCols(2);
    m_systems.setColWidth(0, 1000);
    // Column 1 keeps the number that userChoseSystem reads, out of sight at width 0; a stretched
    // last section would widen it into view, so stretching is turned off next.
    m_systems.setColWidth(1, 0);
    vsgDE->horizontalHeader()->setStretchLastSection(false);
    m_tabs->addTab(page(QStringLiteral("picZY"), nullptr, vsgDE), QStringLiteral("专业"));

    // 材机: the resources with the region's prices, a search box and the where-used popup.
    vsgCJ = readOnlyView(&m_materials, QStringLiteral("vsgCJ"), this);
    // Single cells, as the column of the current cell chooses the column to search.
    vsgCJ->setSelectionBehavior(QAbstractItemView::SelectItems);
    auto* barFindCJ = new QToolBar(this);
    barFindCJ->setObjectName(QStringLiteral("barFindCJ"));
    barFindCJ->addWidget(new QLabel(QStringLiteral("定位"), barFindCJ));
    txt_Find = new QLineEdit(barFindCJ);
    txt_Find->setObjectName(QStringLiteral("txt_Find"));
    barFindCJ->addWidget(txt_Find);
    QAction* findDE = barFindCJ->addAction(QStringLiteral("反查定额"));
    findDE->setObjectName(QStringLiteral("tool_FindDE"));
    // textEdited comes from typing and not from setText, so a text set by code starts no search.
    connect(txt_Find, &QLineEdit::textEdited, this, [this](const QString& text) { findMaterial(text, false); });
    connect(txt_Find, &QLineEdit::returnPressed, this, [this] { findMaterial(txt_Find->text(), true); });
    connect(findDE, &QAction::triggered, this, [this] { FindDE(); });
    m_tabs->addTab(page(QStringLiteral("picCJ"), barFindCJ, vsgCJ), QStringLiteral("材机"));
    // A child of the grid, so it lies over the rows and disappears with their tab.
    picBelongDE = new QFrame(vsgCJ);
    picBelongDE->setObjectName(QStringLiteral("picBelongDE"));
    picBelongDE->setStyleSheet(QStringLiteral("QFrame#picBelongDE { border: 2px solid rgb(0, 0, 128); }"));
    vsgCJBelongDE = readOnlyView(&m_whereUsed, QStringLiteral("vsgCJBelongDE"), picBelongDE);
    auto* belong = new QVBoxLayout(picBelongDE);
    belong->setContentsMargins(2, 2, 2, 2);
    belong->addWidget(vsgCJBelongDE);
    picBelongDE->resize(px(3975), px(1815));
    picBelongDE->hide();
    normlib::LayOutWhereUsed(m_whereUsed);
    m_whereUsed.setColWidth(0, 0);
    normlib::FillMaterialGrid(m_materials, {}, m_searchCol);

    // Connected after the lists are first laid out, so that work reaches none of these handlers.
    connect(vsgDQ, &grid::GridWidget::rowColChange, this, [this](int row, int) { userChoseRegion(row); });
    connect(vsgDE, &grid::GridWidget::rowColChange, this, [this](int row, int) { userChoseSystem(row); });
    connect(vsgDMSY, &grid::GridWidget::rowColChange, this, [this](int row, int) { userChoseChapter(row); });
    connect(vsgCJ, &grid::GridWidget::rowColChange, this, [this](int, int col) {
        // The popup belongs to the row it was opened for, so a move puts it away. A column past
        // Price leaves the search column as it was.
        picBelongDE->hide();
        if (col >= 0 && col <= B::Price && col != m_searchCol)
            setSearchColumn(col);
    });
}

frmmanagerDE_RightBand::~frmmanagerDE_RightBand() = default;

QWidget* frmmanagerDE_RightBand::page(const QString& name, QWidget* bar, grid::GridWidget* view)
{
    auto* p = new QWidget(this);
    p->setObjectName(name);
    auto* layout = new QVBoxLayout(p);
    layout->setContentsMargins(1, 1, 1, 1);
    layout->setSpacing(1);
    if (bar)
        layout->addWidget(bar);
    layout->addWidget(view, 1);
    return p;
}

void frmmanagerDE_RightBand::GetFillRecord(const std::vector<normlib::MaterialRow>& rows)
{
    ++m_filling;
    normlib::FillMaterialGrid(m_materials, rows, m_searchCol);
    --m_filling;
    // Wide enough for the resources' code, name, unit and price.
    setMinimumWidth(std::max(minimumWidth(), vsgCJ->verticalHeader()->width() + vsgCJ->horizontalHeader()->length() +
                                                 vsgCJ->verticalScrollBar()->sizeHint().width() + 2 * vsgCJ->frameWidth() + 8));
}

void frmmanagerDE_RightBand::InittreChartIndex()
{
    if (!m_norm || !m_norm->isOpen())
        return;
    // Lowered again after the catch block, so a failed read does not leave the handlers shut off.
    ++m_filling;
    try {
        normlib::FillChartIndex(*m_norm, m_chapters);
    } catch (const std::exception&) {
        // Quietly: the rows read so far stay.
    }
    --m_filling;
}

// Makes the first row with this code in column 2 current, without passing it to the window as a
// choice; returns -1 and keeps the current row when there is none.
int frmmanagerDE_RightBand::selectRegion(const QString& code)
{
    for (int r = 0; r < m_regions.rows(); ++r)
        if (m_regions.text(r, 2) == code) {
            ++m_filling;
            m_regions.setCurrentCell(r, 1);
            --m_filling;
            return r;
        }
    return -1;
}

void frmmanagerDE_RightBand::setSearchColumn(int col)
{
    // A column out of range is pulled in: -1 becomes 0, one past Price becomes Price.
    m_searchCol = std::clamp(col, 0, static_cast<int>(B::Price));
    normlib::MarkSearchColumn(m_materials, m_searchCol);
}

void frmmanagerDE_RightBand::findMaterial(const QString& text, bool enter)
{
    if (text.isEmpty() || m_materials.rows() < 2)
        return;
    // Row 0 is left out, so 5 rows are searched from 1 to 4, and a grid of fewer than 2 has
    // nothing to search. Typing and Enter differ in the mode passed.
    const int row = modForDE::LocateInGrid(text, m_materials, m_searchCol, enter ? 1 : 2, 1, m_materials.rows() - 1);
    if (row >= 1)
        vsgCJ->setTopRow(row);
}

void frmmanagerDE_RightBand::locateRegion(const QString& text)
{
    // Here row 0 is an ordinary region, so the search starts there and 0 counts as a hit.
    const int row = modForDE::LocateInGrid(text, m_regions, 1, 1, 0, m_regions.rows() - 1);
    if (row >= 0)
        vsgDQ->setTopRow(row);
}

void frmmanagerDE_RightBand::FindDE()
{
    const int r = m_materials.row();
    if (r < 1 || r >= m_materials.rows())
        return;
    // Above the row when it is among the last seven shown, over it otherwise.
    const QRect cell = vsgCJ->visualRect(vsgCJ->tableModel()->indexOf(r, 0));
    const QModelIndex bottom = vsgCJ->indexAt(QPoint(1, vsgCJ->viewport()->height() - 1));
    // indexAt gives an invalid index when the rows end above the lower edge; the grid's last row
    // then counts as the last visible one.
    const int lastVisible = bottom.isValid() ? vsgCJ->tableModel()->gridRow(bottom) : m_materials.rows() - 1;
    // Positions go in as twips and the result comes back through px: a cell top of 100 pixels goes
    // in as 1500. A negative result is raised to 0 so the popup stays inside the grid.
    const int top = normlib::WhereUsedPopupTop(vsgCJ->viewport()->y() * kTwipsPerPixel, cell.top() * kTwipsPerPixel, r,
                                               lastVisible);
    picBelongDE->move(0, std::max(px(top), 0));
    picBelongDE->show();
    picBelongDE->raise();
    m_window.FindCJWinShowBelongDE(checked::leadingIntegerOr<qint32>(m_materials.text(r, B::Id), 0));
}

bool frmmanagerDE_RightBand::whereUsedShown() const
{
    // isVisible() would also be false while another tab is in front; isHidden() tells whether the
    // popup itself was put away.
    return !picBelongDE->isHidden();
}

void frmmanagerDE_RightBand::userChoseRegion(int row)
{
    if (m_filling || row < 0 || row >= m_regions.rows())
        return;
    m_window.setCoreCode(m_regions.text(row, 2));
    // A switch the window refused leaves its region: the list shows that one again.
    if (m_window.coreCode() != m_regions.text(row, 2))
        selectRegion(m_window.coreCode());
}

void frmmanagerDE_RightBand::userChoseSystem(int row)
{
    if (m_filling || row < 0 || row >= m_systems.rows())
        return;
    m_window.setSystemSysCode(checked::leadingIntegerOr<int>(m_systems.text(row, 1), 0));
    // When the window holds another system, its row is found by the number in column 1 and made
    // current with m_filling raised, or the move would come back here as a new choice.
    if (m_window.systemPosition() != checked::leadingIntegerOr<int>(m_systems.text(row, 1), 0))
        for (int r = 0; r < m_systems.rows(); ++r)
            if (checked::leadingIntegerOr<int>(m_systems.text(r, 1), 0) == m_window.systemPosition()) {
                ++m_filling;
                m_systems.setCurrentCell(r, 0);
                --m_filling;
            }
}

void frmmanagerDE_RightBand::userChoseChapter(int row)
{
    if (m_filling || row < 0 || row >= m_chapters.rows())
        return;
    // Column 5 identifies the chapter to the window; unlike region and system, nothing is read
    // back afterwards.
    m_window.locateChapter(m_chapters.text(row, 5));
}
