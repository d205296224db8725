/*
 * Builds a frameless band of three tabs and passes the user's row choices in the specialty and
 * chapter grids on to the norm library window. The first show that the program itself causes runs
 * load(), which has the chapter outline read through the connection handed in beforehand. From
 * then on a row change in either grid reaches its handler, which drops repeats and rows outside
 * the model before it calls the library window. The remembered rows and the m_filling counter are
 * shared between the fill and the handlers, so that filling a list is not taken for a choice.
 */
#include "legacy/library/frmManagerDE_ChartIndex.h"

#include <QShowEvent>
#include <QTabWidget>

#include "legacy/Twips.h"
#include "foundation/AppError.h"
#include "foundation/CheckedNumber.h"
#include "legacy/library/NormLibraryBands.h"
#include "libraries/data/NormBand.h"
#include "libraries/norm/frmManagerDE.h"
#include "platform/db/Connection.h"
#include "platform/grid/GridWidget.h"
#include "platform/ui/MessageBox.h"

using legacy::kTwipsPerPixel;

namespace {

grid::GridWidget* listView(grid::GridModel* grid, const QString& name, QWidget* parent)
{
    auto* view = new grid::GridWidget(grid, parent);
    view->setObjectName(name);
    view->setEditTriggers(QAbstractItemView::NoEditTriggers);
    view->setSelectionBehavior(QAbstractItemView::SelectRows);
    return view;
}
}  // namespace

frmManagerDE_ChartIndex::frmManagerDE_ChartIndex(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("frmManagerDE_ChartIndex"));
    setWindowTitle(QStringLiteral("Form1"));
    setWindowFlags(Qt::Tool | Qt::FramelessWindowHint);
    tabDEIndex = new QTabWidget(this);
    tabDEIndex->setObjectName(QStringLiteral("tabDEIndex"));
    m_regionPane = new legacy::RegionListPane;
    m_regionPane->setObjectName(QStringLiteral("picDQ"));
    tabDEIndex->addTab(m_regionPane, QStringLiteral("地区"));

    m_systems.setCols(10);
    m_systems.setFixedRows(0);
    m_systems.setFixedCols(0);
    // Created without a parent because addTab hands the page over to the tab widget, which then
    // owns it; the region pane above is treated alike.
    vsgDE = listView(&m_systems, QStringLiteral("vsgDE"), nullptr);
    tabDEIndex->addTab(vsgDE, QStringLiteral("专业"));
    m_chapters.setCols(10);
    m_chapters.setFixedRows(0);
    m_chapters.setFixedCols(0);
    vsgDMSY = listView(&m_chapters, QStringLiteral("vsgDMSY"), nullptr);
    tabDEIndex->addTab(vsgDMSY, QStringLiteral("章节"));
    tabDEIndex->setCurrentIndex(2);
    connect(vsgDE, &grid::GridWidget::rowColChange, this, [this](int row, int) { systemChanged(row); });
    connect(vsgDMSY, &grid::GridWidget::rowColChange, this, [this](int row, int) { chapterChanged(row); });
    resize(7770 / kTwipsPerPixel, 5565 / kTwipsPerPixel);
}

frmManagerDE_ChartIndex::~frmManagerDE_ChartIndex() = default;

grid::GridModel& frmManagerDE_ChartIndex::regions()
{
    return m_regionPane->regions();
}

void frmManagerDE_ChartIndex::load()
{
    // Set before the outline is read, so that another show event arriving while the warning box is
    // open does not start a second load.
    m_loaded = true;
    m_regionPane->resetCurrentRow();
    InittreChartIndex();
    // Gives width to column 0 alone. The other columns still carry data: systemChanged reads the
    // system's number from column 1.
    m_systems.setColWidth(0, 1000);
    for (int c = 1; c < m_systems.cols(); ++c)
        m_systems.setColWidth(c, 0);
}

void frmManagerDE_ChartIndex::InittreChartIndex()
{
    // While the counter is above zero both row handlers return at once, so rows moving during the
    // fill do not drive the library window. The catch below does not rethrow, which lets the
    // decrement at the end run after a failed query too.
    ++m_filling;
    try {
        if (!m_norm || !m_norm->isOpen())
            throw AppError(5, QStringLiteral("frmManagerDE_ChartIndex"), QStringLiteral("没有打开定额库。"));
        normlib::FillChartIndex(*m_norm, m_chapters);
    } catch (const std::exception& e) {
        ui::Warning(QStringLiteral("章节目录无法读出：") + errorDescription(e), ui::kShortTitle);
    }
    // Takes the row the fill ended on as already handled: if that is row 0, a later change to row
    // 3 is passed on, but one reporting row 0 first is not.
    m_chapterRow = m_chapters.row();
    --m_filling;
}

void frmManagerDE_ChartIndex::chapterChanged(int row)
{
    if (m_filling || row == m_chapterRow || row < 0 || row >= m_chapters.rows())
        return;
    // Remembered before the call, so a change to the same row raised from inside it ends at the
    // guard above.
    m_chapterRow = row;
    if (frmManagerDE* library = legacy::normLibrary())
        library->locateChapter(m_chapters.text(row, 5));
}

void frmManagerDE_ChartIndex::systemChanged(int row)
{
    // m_systemRow starts at -1 and no fill here moves it, so the first valid row reported, even
    // row 0, goes through.
    if (m_filling || row == m_systemRow || row < 0 || row >= m_systems.rows())
        return;
    m_systemRow = row;
    if (frmManagerDE* library = legacy::normLibrary())
        library->setSystemSysCode(checked::leadingIntegerOr<int>(m_systems.text(row, 1), 0));
}

void frmManagerDE_ChartIndex::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // Spontaneous show events come from the window system, for instance when a minimized window is
    // restored, and must not trigger the load.
    if (!m_loaded && !event->spontaneous())
        load();
}

void frmManagerDE_ChartIndex::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    tabDEIndex->setGeometry(0, 0, width(), height());
}
