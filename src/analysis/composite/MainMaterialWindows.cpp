/*
 * Runs both main-material analyses in one dialog class, with Kind choosing the headings, the
 * builder and the workbook form. The window owns the grid model: Creat fills it, the grid widget
 * shows it and ExportExcel writes it out as it stands. The two classes at the end just fix the
 * Kind and set an object name.
 */
#include "analysis/composite/MainMaterialWindows.h"

#include "analysis/AnalysisEditor.h"
#include "analysis/AnalysisOutput.h"
#include "analysis/AnalysisSource.h"
#include "analysis/composite/MainMaterialTables.h"
#include "analysis/composite/TenderWorkbook.h"
#include "editor/sheets/SheetColumns.h"
#include "platform/grid/GridWidget.h"
#include "platform/ui/MessageBox.h"
#include "storage/PrjWindowInfo.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

namespace CT = analysis::composite;

namespace {

// Qt stacks override cursors, so each set needs one restore; the destructor gives it on every way
// out of the scope.
class WaitCursor {
public:
    WaitCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~WaitCursor() { QApplication::restoreOverrideCursor(); }
};

}  // namespace

MainMaterialAnalysisWindow::MainMaterialAnalysisWindow(Kind kind, analysis::AnalysisEditor* editor, QWidget* parent)
    : QDialog(parent), m_kind(kind), m_editor(editor)
{
    setWindowTitle(kind == Kind::Consumption ? QStringLiteral("工程量清单综合单价分析表(带主材消耗)")
                                             : QStringLiteral("工程量清单综合单价分析表(主材分列)"));
    resize(924, 652);
    cmdCreat = new QPushButton(QStringLiteral("生成"), this);
    cmdExcel = new QPushButton(QStringLiteral("导出Excel"), this);
    cmdCancel = new QPushButton(QStringLiteral("关闭"), this);
    auto* top = new QHBoxLayout;
    for (QPushButton* b : {cmdCreat, cmdExcel, cmdCancel}) {
        // Push buttons in a QDialog are auto-default, so Enter could otherwise press one of them.
        b->setAutoDefault(false);
        top->addWidget(b);
    }
    top->addStretch();
    // The window opens with headings alone; rows come with the first 生成.
    if (kind == Kind::Consumption)
        CT::resetConsumptionTable(m_table);
    else
        CT::resetSeparateTable(m_table);
    vsfFxb = new grid::GridWidget(&m_table, this);
    auto* main = new QVBoxLayout(this);
    main->addLayout(top);
    main->addWidget(vsfFxb, 1);
    connect(cmdCreat, &QPushButton::clicked, this, &MainMaterialAnalysisWindow::Creat);
    connect(cmdExcel, &QPushButton::clicked, this, &MainMaterialAnalysisWindow::ExportExcel);
    connect(cmdCancel, &QPushButton::clicked, this, &QDialog::reject);
    // The tab is noted once, at opening, so switching tabs in the editor later does not change
    // which sheet Creat reads.
    if (m_editor && m_editor->alive())
        m_tab = m_editor->currentTab();
}

MainMaterialAnalysisWindow::~MainMaterialAnalysisWindow() = default;

void MainMaterialAnalysisWindow::Creat()
{
    if (!m_editor || !m_editor->alive()) {
        ui::Warning(QStringLiteral("单位工程的编辑窗口已经关闭，不能生成本表。"));
        return;
    }
    const int sheet = analysis::AnalysisSource::sheetForTab(m_tab);
    QString message;
    {
        // The block ends before the message is shown, so the warning does not appear under the
        // wait cursor.
        WaitCursor wait;
        if (m_kind == Kind::Separate) {
            // From the sheet alone, as shown.
            CT::buildSeparateTable(m_editor->grid(sheet), m_table);
        } else {
            analysis::AnalysisSource source;
            // A failed load resets the table, so no rows of an earlier run stay on view.
            if (source.load(*m_editor, sheet, &message))
                CT::buildConsumptionTable(source, m_table);
            else
                CT::resetConsumptionTable(m_table);
        }
    }
    if (!message.isEmpty())
        ui::Warning(message);
}

void MainMaterialAnalysisWindow::ExportExcel()
{
    // A closed editor does not stop the export, as the rows are in m_table; the form just gets an
    // empty name.
    const QString name = m_editor && m_editor->alive() ? m_editor->slotRecord().UnitWorkTitle() : QString();
    const CT::TenderForm form = m_kind == Kind::Consumption ? CT::consumptionForm(name) : CT::separateForm(name);
    analysis::exportWorkbook(windowTitle(),
                             [&](const QString& path) { return CT::writeTenderWorkbook(m_table, path, form); });
}

frmEdit_CreatFXB2::frmEdit_CreatFXB2(analysis::AnalysisEditor* editor, QWidget* parent)
    : MainMaterialAnalysisWindow(Kind::Consumption, editor, parent)
{
    setObjectName(QStringLiteral("frmEdit_CreatFXB2"));
}

frmEdit_CreatFXB4::frmEdit_CreatFXB4(analysis::AnalysisEditor* editor, QWidget* parent)
    : MainMaterialAnalysisWindow(Kind::Separate, editor, parent)
{
    setObjectName(QStringLiteral("frmEdit_CreatFXB4"));
}
