/*
 * Shows the bill total-price table of one unit work and exports it to a workbook. The constructor
 * attaches the grid widget to m_table and then fills that model from the editor's sub-item sheet,
 * so the table is built before the dialog is shown.
 */
#include "analysis/tables/frmEdit_CreatQDHJB.h"

#include "analysis/AnalysisEditor.h"
#include "analysis/AnalysisOutput.h"
#include "analysis/export/PuttoExcel.h"
#include "analysis/tables/BillTotalTable.h"
#include "editor/sheets/SheetColumns.h"
#include "platform/grid/GridWidget.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

// Takes ownership of the editor adapter, which may be null; the table is then left unfilled.
frmEdit_CreatQDHJB::frmEdit_CreatQDHJB(analysis::AnalysisEditor* editor, QWidget* parent)
    : QDialog(parent), m_editor(editor)
{
    setObjectName(QStringLiteral("frmEdit_CreatQDHJB"));
    setWindowTitle(QStringLiteral("生成清单合价表"));
    resize(900, 600);
    cmdExcel = new QPushButton(QStringLiteral("导出Excel"), this);
    cmdClose = new QPushButton(QStringLiteral("关闭"), this);
    auto* top = new QHBoxLayout;
    for (QPushButton* b : {cmdExcel, cmdClose}) {
        b->setAutoDefault(false);
        top->addWidget(b);
    }
    top->addStretch();
    vsfQDHJB = new grid::GridWidget(&m_table, this);
    auto* main = new QVBoxLayout(this);
    main->addLayout(top);
    main->addWidget(vsfQDHJB, 1);
    connect(cmdExcel, &QPushButton::clicked, this, &frmEdit_CreatQDHJB::PuttoExcel);
    connect(cmdClose, &QPushButton::clicked, this, &QDialog::reject);
    CreatQDHJB();
}

frmEdit_CreatQDHJB::~frmEdit_CreatQDHJB() = default;

void frmEdit_CreatQDHJB::CreatQDHJB()
{
    if (!m_editor || !m_editor->alive())
        return;
    // The qualified name is needed: a plain CreatQDHJB would find this member, which hides the
    // free function.
    analysis::tables::CreatQDHJB(m_editor->grid(EditorGrid::SubItems), m_table);
}

void frmEdit_CreatQDHJB::PuttoExcel()
{
    // exportWorkbook supplies the path, and the lambda writes m_table there as it stands, without
    // rebuilding it.
    analysis::exportWorkbook(QStringLiteral("清单合价表"), [this](const QString& path) {
        return analysis::exporting::PuttoExcel(m_table, path, analysis::exporting::billCodeOptions());
    });
}
