/*
 * Builds the window for pricing the collected materials and connects its buttons to the shared
 * price-grid functions, which work on the one model m_grid. InitCJDataVsf fills that grid from the
 * host's material list, edits and imports then change it in place, and cmdSure_Click hands the
 * same grid back through ImportPrice and hides the window. The host has to be set before
 * InitCJDataVsf, which otherwise returns false and leaves the grid as it was.
 */
#include "analysis/prices/frmCjCollectCJXXJ.h"

#include "analysis/prices/InfoPriceCommands.h"
#include "analysis/prices/InfoPriceGrid.h"
#include "analysis/prices/PriceCollectionWindows.h"
#include "foundation/CheckedNumber.h"
#include "platform/grid/GridWidget.h"
#include "platform/ui/MessageBox.h"

#include <QApplication>
#include <QCloseEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

using namespace analysis::prices;
namespace C = CJXXJGridColumns;

}  // namespace

frmCjCollectCJXXJ::frmCjCollectCJXXJ(QWidget* parent) : QWidget(parent, Qt::Window)
{
    setObjectName(kInfoPriceWindow);
    setWindowTitle(QStringLiteral("信息价设置"));
    auto* outer = new QVBoxLayout(this);
    Frame1 = new QWidget(this);
    auto* band = new QHBoxLayout(Frame1);
    band->setContentsMargins(0, 0, 0, 0);
    // The object name given here is the key that button(name) searches for later, so renaming one
    // breaks that lookup without a compile error. The buttons stand in the band in the order of
    // the calls below.
    const auto button = [&](const char* name, const QString& caption, const QString& tip, void (frmCjCollectCJXXJ::*slot)()) {
        auto* b = new QPushButton(caption, Frame1);
        b->setObjectName(QLatin1String(name));
        b->setToolTip(tip);
        b->setAutoDefault(false);
        connect(b, &QPushButton::clicked, this, slot);
        band->addWidget(b);
        return b;
    };
    QPushButton* view = button("cmdXXJView", QStringLiteral("查 看"), QString(), &frmCjCollectCJXXJ::cmdXXJView_Click);
    // Decided once, while the window is being built; nothing here enables the button later.
    view->setEnabled(windowThere(kLookupWindow));
    button("cmdGet", QStringLiteral("导入..."), QStringLiteral("按下Ctrl同时可选定多个文件，信息价平均值"), &frmCjCollectCJXXJ::cmdGet_Click);
    button("cmdMove", QStringLiteral("询价->信息价"), QStringLiteral("询价列移入信息价列中"), &frmCjCollectCJXXJ::cmdMove_Click);
    button("cmdChangeDW", QStringLiteral("预拌砂浆以t计算"), QString(), &frmCjCollectCJXXJ::cmdChangeDW_Click);
    button("cmdSave", QStringLiteral("另存..."), QStringLiteral("将当前信息价及市场询价另存"), &frmCjCollectCJXXJ::cmdSave_Click);
    button("cmdEXCEL", QStringLiteral("导出EXCEL"), QString(), &frmCjCollectCJXXJ::cmdEXCEL_Click);
    button("cmdSure", QStringLiteral("设置为市场价"), QStringLiteral("将当前显示价格设置为市场价"), &frmCjCollectCJXXJ::cmdSure_Click);
    band->addSpacing(12);
    band->addWidget(new QLabel(QStringLiteral("综合系数(%)"), Frame1));
    txtCoe = new QLineEdit(QStringLiteral("0"), Frame1);
    txtCoe->setObjectName(QStringLiteral("txtCoe"));
    txtCoe->setMaximumWidth(70);
    band->addWidget(txtCoe);
    cp = new QProgressBar(Frame1);
    // Minimum and maximum both 0 make Qt draw a busy bar without a percentage, so the export only
    // has to show and hide it.
    cp->setRange(0, 0);
    cp->setMaximumWidth(120);
    cp->hide();
    band->addWidget(cp);
    lbl = new QLabel(Frame1);
    band->addWidget(lbl);
    band->addStretch();
    outer->addWidget(Frame1);
    lbInfo = new QLabel(this);
    outer->addWidget(lbInfo);

    setupInfoPriceGrid(m_grid);
    m_grid.setEditable(true);
    vsfCJ = new grid::GridWidget(&m_grid, this);
    vsfCJ->setObjectName(QStringLiteral("vsfCJ"));
    outer->addWidget(vsfCJ, 1);
    wirePriceGridEditing(vsfCJ, m_grid, [this](int row, int col) { afterEdit(row, col); });
    resize(1000, 600);
}

frmCjCollectCJXXJ::~frmCjCollectCJXXJ() = default;

QPushButton* frmCjCollectCJXXJ::button(const QString& name) const
{
    // Null when no child button has that name.
    return findChild<QPushButton*>(name);
}

QString frmCjCollectCJXXJ::statusText() const
{
    return lbl->text();
}

bool frmCjCollectCJXXJ::InitCJDataVsf()
{
    if (!m_host)
        return false;
    fillFromCollectionList(m_grid, m_host->materialList());
    m_grid.setEditable(true);
    lbInfo->clear();
    fitPriceColumns();
    return true;
}

void frmCjCollectCJXXJ::fitPriceColumns()
{
    // Walks the column numbers from InfoPrice through NormPrice, both ends included, so a column
    // placed between them is fitted too.
    for (int c = C::InfoPrice; c <= C::NormPrice; ++c)
        vsfCJ->fitColumnWidth(c, 100);
}

void frmCjCollectCJXXJ::afterEdit(int row, int col)
{
    // The coefficient is read at the moment of the edit. Changing the box alone reprices nothing
    // here; the new value counts from the next edit or import.
    enterPrice(m_grid, row, col, coefficientOf(txtCoe->text()));
}

void frmCjCollectCJXXJ::cmdGet_Click()
{
    const QString source = importPriceFiles(m_grid, coefficientOf(txtCoe->text()));
    // An empty source leaves the caption of the previous import standing.
    if (source.isEmpty())
        return;
    m_grid.setEditable(true);
    lbInfo->setText(sourceCaption(source));
}

void frmCjCollectCJXXJ::cmdMove_Click()
{
    moveInquiryPricesAsked(m_grid);
}

void frmCjCollectCJXXJ::cmdChangeDW_Click()
{
    ChangeUnitToT(m_grid);
}

void frmCjCollectCJXXJ::cmdSave_Click()
{
    savePriceGridAs(m_grid);
}

void frmCjCollectCJXXJ::cmdEXCEL_Click()
{
    lbl->setText(QStringLiteral("正在导出EXCEL,请耐心等候..."));
    // Without a host the export still runs, with an empty project name. The callback switches the
    // busy bar while the export works.
    const bool written = exportPriceGrid(m_grid, m_host ? m_host->projectName() : QString(), [this](bool busy) { cp->setVisible(busy); });
    // Hidden again whatever the callback reported last, so the bar cannot stay behind after a
    // failed export.
    cp->hide();
    lbl->setText(written ? QStringLiteral("导出完毕!") : QString());
}

void frmCjCollectCJXXJ::cmdSure_Click()
{
    // The host receives the live grid by reference, not a copy. Without a host the window just
    // hides.
    if (m_host)
        m_host->ImportPrice(m_grid, 1);
    hide();
}

void frmCjCollectCJXXJ::cmdXXJView_Click()
{
    showStationLookup(this);
}

void frmCjCollectCJXXJ::closeEvent(QCloseEvent* event)
{
    // Closing only hides: the grid and its prices stay until the collection fills it again.
    event->ignore();
    hide();
}
