/*
 * Runs the two check windows over an editor and leads from a result row back to the place in the
 * editor. The base class owns the result grid, the buttons, the re-run, the locating and the
 * export; a derived class supplies run() and one extra widget. Because run() is virtual and may
 * read that widget, the derived constructors create it, call addButtons and start the first run
 * last. Work that needs the editor first checks that it is still alive and closes the window if
 * not.
 */
#include "analysis/checks/DataCheckWindows.h"

#include "analysis/AnalysisEditor.h"
#include "analysis/AnalysisOutput.h"
#include "analysis/export/PuttoExcel.h"
#include "editor/sheets/SheetColumns.h"
#include "platform/grid/GridWidget.h"
#include "platform/ui/MessageBox.h"
#include "storage/PrjWindowInfo.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace K = analysis::checks;

namespace {

bool selfCheck(K::CheckKind kind)
{
    return kind == K::CheckKind::SelfCheck;
}

QString caption(K::CheckKind kind)
{
    return selfCheck(kind) ? QStringLiteral("工程数据自检") : QStringLiteral("同类项单价对比");
}

QString rerunCaption(K::CheckKind kind)
{
    return selfCheck(kind) ? QStringLiteral("重新自检") : QStringLiteral("重新比对");
}

}  // namespace

DataCheckWindow::DataCheckWindow(K::CheckKind kind, analysis::AnalysisEditor* editor)
    : QWidget(nullptr, Qt::Window), m_editor(editor), m_kind(kind)
{
    setWindowTitle(caption(kind));
    // Closing also deletes the window, which is why the methods below return straight after
    // close().
    setAttribute(Qt::WA_DeleteOnClose);
    resize(900, 460);
    cmdCheck = new QPushButton(rerunCaption(kind), this);
    cmdExcel = new QPushButton(QStringLiteral("导出Excel"), this);
    cmdClose = new QPushButton(QStringLiteral("关闭"), this);
    Label1 = new QLabel(this);
    Label1->setWordWrap(true);
    K::InitVsfData(m_table, kind);
    vsfData = new grid::GridWidget(&m_table, this);
    // A double click is reserved for locating, so it must not open a cell for editing.
    vsfData->setEditTriggers(QAbstractItemView::NoEditTriggers);
    connect(cmdCheck, &QPushButton::clicked, this, &DataCheckWindow::Rerun);
    connect(cmdExcel, &QPushButton::clicked, this, &DataCheckWindow::PuttoExcel);
    connect(cmdClose, &QPushButton::clicked, this, &QWidget::close);
    // Goes by the grid's current row; the index sent with the signal is not used.
    connect(vsfData, &QAbstractItemView::doubleClicked, this, [this] { Locate(m_table.row()); });
    // Bound to its editor: gone with it, so that no later unit work in its slot is ever checked.
    if (QObject* w = m_editor ? m_editor->window() : nullptr)
        connect(w, &QObject::destroyed, this, &QWidget::close);
}

DataCheckWindow::~DataCheckWindow() = default;

// Meant to be called once, from a derived constructor, after extra exists: it installs the
// window's layout, with extra between the label and the grid.
void DataCheckWindow::addButtons(QWidget* extra)
{
    auto* main = new QVBoxLayout(this);
    main->addWidget(Label1);
    if (extra)
        main->addWidget(extra);
    main->addWidget(vsfData, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    for (QPushButton* b : {cmdCheck, cmdExcel, cmdClose}) {
        b->setAutoDefault(false);
        buttons->addWidget(b);
    }
    main->addLayout(buttons);
    // Opened wide enough for the findings' columns.
    grid::widenToShowColumns(*this, *vsfData);
}

// The gate in front of run(): the implementations use m_editor without testing it, so they depend
// on the check made here.
void DataCheckWindow::runTold()
{
    if (!m_editor || !m_editor->alive()) {
        close();
        return;
    }
    try {
        run();
    } catch (const std::exception& e) {
        const analysis::BoxesOver over(this);
        // Both values go into one arg call, so a percent sign followed by a digit inside the error
        // text is not taken for a placeholder.
        ui::Warning(QStringLiteral("%1没有完成，已列出的行保留：\n%2").arg(caption(m_kind), QString::fromUtf8(e.what())));
    }
}

// The header must be rebuilt first, because the checks append below whatever rows the table holds.
void DataCheckWindow::Rerun()
{
    K::InitVsfData(m_table, m_kind);
    runTold();
}

void DataCheckWindow::Locate(int row)
{
    // The header, group captions and rows without a usable page yield nothing here, and a double
    // click on them has no effect.
    const std::optional<K::Location> at = K::findingLocation(m_table, row);
    if (!at)
        return;
    if (!m_editor || !m_editor->alive()) {
        close();
        return;
    }
    // The tab is brought forward before the cell is made current. A result of false from
    // makeCurrent is taken to mean that the stored row number no longer exists.
    m_editor->showTab(at->tab);
    if (m_editor->makeCurrent(at->gridIndex, at->row, at->col))
        return;
    // Rows were deleted since the run: the editor stays on its tab and row.
    const QString text = QStringLiteral("列表已经过时：第%1行已不存在。\n是否%2？").arg(at->row).arg(rerunCaption(m_kind));
    bool again = false;
    {
        const analysis::BoxesOver over(this);
        again = ui::AskYesNo(text);
    }
    // Asked and answered in a closed scope, so the BoxesOver guard is gone before the new run. The
    // editor may have closed while the box was open; Rerun goes through runTold, which checks
    // again.
    if (again)
        Rerun();
}

void DataCheckWindow::PuttoExcel()
{
    const analysis::BoxesOver over(this);
    analysis::exportWorkbook(caption(m_kind), [this](const QString& path) {
        return analysis::exporting::PuttoExcel(m_table, path, analysis::exporting::dataCheckOptions());
    });
}

frmEdit_GCCheck::frmEdit_GCCheck(analysis::AnalysisEditor* editor) : DataCheckWindow(K::CheckKind::SelfCheck, editor)
{
    setObjectName(QStringLiteral("frmEdit_GCCheck"));
    Label1->setText(QStringLiteral("1.检测分部、措施、材机汇总中数量或单价为0的项目。"));
    Label2 = new QLabel(QStringLiteral("2.双击问题项可直接定位到数据所在位置。"), this);
    addButtons(Label2);
    runTold();
}

// Passes the addresses of the editor's own grids, so the check reads their present contents and
// makes no copies.
void frmEdit_GCCheck::run()
{
    K::CheckPages pages;
    pages.subItems = &m_editor->grid(EditorGrid::SubItems);
    pages.measures = &m_editor->grid(EditorGrid::Measures);
    pages.materials = &m_editor->grid(EditorGrid::Materials);
    K::CheckGCData(pages, m_table);
}

frmEdit_GCDJBD::frmEdit_GCDJBD(analysis::AnalysisEditor* editor) : DataCheckWindow(K::CheckKind::Comparison, editor)
{
    setObjectName(QStringLiteral("frmEdit_GCDJBD"));
    Label1->setText(QStringLiteral("对比编码相同的同类项目单价是否一致,不一致时红色显示,双击可定位所在行."));
    chkMC = new QCheckBox(QStringLiteral("是否名称完全匹配"), this);
    addButtons(chkMC);
    runTold();
}

void frmEdit_GCDJBD::run()
{
    K::CompareRequest q;
    q.tab = m_editor->currentTab();
    // Grid indexes run one ahead of tabs: tab 1 shows grid 2, the sub-items.
    const int index = q.tab + 1;
    // The reports tab has no sheet grid.
    q.sheet = index >= EditorGrid::Info && index < EditorGrid::Count ? &m_editor->grid(index) : nullptr;
    q.currentRow = q.sheet ? q.sheet->row() : -1;
    q.pricingMode = m_editor->slotRecord().PricingMode;
    // The box is read at run time, so ticking it changes nothing until the next re-run.
    q.sameName = chkMC->isChecked();
    K::CompareDJ(q, m_table);
}
