/*
 * Runs the quotation window: it builds a table on request, keeps it, and shows one of three views
 * of it. cmdCreat_Click loads the source, builds into a local table and replaces m_table only on
 * success. ShowBJBTab then derives m_view, the model the grid widget displays, from m_table, and
 * each tab change goes through it again. Export writes m_view, so it follows the tab on screen.
 */
#include "analysis/quotation/frmEdit_CreatBJB.h"

#include "analysis/AnalysisEditor.h"
#include "analysis/AnalysisOutput.h"
#include "analysis/AnalysisSource.h"
#include "analysis/export/PuttoExcel.h"
#include "analysis/quotation/QuotationTable.h"
#include "editor/sheets/BusyPointer.h"
#include "editor/sheets/SheetColumns.h"
#include "platform/grid/GridWidget.h"
#include "platform/ui/MessageBox.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QTabBar>
#include <QVBoxLayout>

namespace Q = analysis::quotation;

frmEdit_CreatBJB::frmEdit_CreatBJB(analysis::AnalysisEditor* editor, QWidget* parent)
    : QDialog(parent), m_editor(editor)
{
    setObjectName(QStringLiteral("frmEdit_CreatBJB"));
    setWindowTitle(QStringLiteral("特殊报价表"));
    setWindowFlags(windowFlags() | Qt::WindowMaximizeButtonHint | Qt::WindowMinimizeButtonHint);
    setSizeGripEnabled(true);
    resize(1000, 680);
    setWindowState(windowState() | Qt::WindowMaximized);

    cmdCreat = new QPushButton(QStringLiteral("生成"), this);
    cmdExcel = new QPushButton(QStringLiteral("输出EXCEL"), this);
    // Keeps the Enter key from pressing one of these buttons, which a dialog otherwise makes
    // default candidates.
    for (QPushButton* b : {cmdCreat, cmdExcel})
        b->setAutoDefault(false);
    cmdExcel->setEnabled(false);  // nothing to write before a table is built
    TabSP = new QTabBar(this);
    TabSP->setObjectName(QStringLiteral("TabSP"));
    // The tab order must follow the View values, since index + 1 is cast to a View in ShowBJBTab
    // and PuttoExcel.
    for (Q::View v : {Q::View::Quotation1, Q::View::Quotation2, Q::View::BillPrices})
        TabSP->addTab(Q::viewCaption(v));
    vsfBJB = new grid::GridWidget(&m_view, this);
    vsfBJB->setObjectName(QStringLiteral("vsfBJB"));

    auto* top = new QHBoxLayout;
    top->addWidget(TabSP);
    top->addStretch();
    top->addWidget(cmdCreat);
    top->addWidget(cmdExcel);
    auto* main = new QVBoxLayout(this);
    main->addLayout(top);
    main->addWidget(vsfBJB, 1);

    connect(cmdCreat, &QPushButton::clicked, this, &frmEdit_CreatBJB::cmdCreat_Click);
    connect(cmdExcel, &QPushButton::clicked, this, &frmEdit_CreatBJB::PuttoExcel);
    // Connected after the tabs are added, so the change raised by adding the first one is not
    // handled.
    connect(TabSP, &QTabBar::currentChanged, this, [this](int index) { ShowBJBTab(index + 1); });
}

frmEdit_CreatBJB::~frmEdit_CreatBJB() = default;

void frmEdit_CreatBJB::cmdCreat_Click()
{
    if (!m_editor || !m_editor->alive()) {
        ui::Warning(QStringLiteral("单位工程的编辑窗口已经关闭，不能生成本表。"));
        return;
    }
    QString message;
    bool loaded = false;
    bool built = false;
    grid::GridModel table;
    {
        // The scope ends the busy pointer and drops the source before any message box opens.
        BusyPointer busy;
        analysis::AnalysisSource source;
        loaded = source.load(*m_editor, EditorGrid::SubItems, &message);
        // The build runs only after a successful load; the two flags then tell a load failure from
        // a sheet without ticked materials.
        built = loaded && Q::CreatBJBData(source, table);
    }
    if (!loaded) {
        ui::Warning(message);
        return;
    }
    if (!built) {
        ui::MsgBox(Q::noOwnerSuppliedText(), ui::Buttons::Ok, ui::Icon::Warning, ui::kProductTitle);
        return;
    }
    // Reached only on success, so a failed attempt leaves the earlier table and view in place.
    m_table = std::move(table);
    m_hasTable = true;
    cmdExcel->setEnabled(true);
    // The first view, whichever tab was current.
    {
        // With signals blocked the view is drawn once, by the call below. That call is needed
        // anyway, because setting an index that is already current emits nothing.
        const QSignalBlocker quiet(TabSP);
        TabSP->setCurrentIndex(0);
    }
    ShowBJBTab(1);
}

void frmEdit_CreatBJB::ShowBJBTab(int tab)
{
    // Tab clicks before the first build end here, as does index -1 of an empty tab bar, which
    // arrives as 0.
    if (!m_hasTable || tab < 1 || tab > 3)
        return;
    BusyPointer busy;
    // The qualifier selects the free function; the bare name would find this member. Assigning
    // into m_view keeps the model object that the grid widget points to.
    Q::ShowBJBTab(m_table, static_cast<Q::View>(tab), m_view);
}

void frmEdit_CreatBJB::PuttoExcel()
{
    const QString title = Q::viewCaption(static_cast<Q::View>(TabSP->currentIndex() + 1));
    analysis::exportWorkbook(title, [this](const QString& path) {
        return analysis::exporting::PuttoExcel(m_view, path, analysis::exporting::billCodeOptions());
    });
}
