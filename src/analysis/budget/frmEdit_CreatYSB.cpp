/*
 * Runs the budget table dialog: one button builds the table from the editor, the other exports the
 * table last built. Both work on m_table, which the grid widget displays through a pointer.
 * Building must succeed once before the export button is enabled, and a later failed build leaves
 * the earlier table in place and still exportable.
 */
#include "analysis/budget/frmEdit_CreatYSB.h"

#include "analysis/AnalysisEditor.h"
#include "analysis/AnalysisOutput.h"
#include "analysis/budget/BudgetTable.h"
#include "editor/sheets/BusyPointer.h"
#include "editor/sheets/SheetColumns.h"
#include "platform/grid/GridWidget.h"
#include "platform/ui/MessageBox.h"
#include "storage/PrjWindowInfo.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

namespace B = analysis::budget;

frmEdit_CreatYSB::frmEdit_CreatYSB(analysis::AnalysisEditor* editor, QWidget* parent) : QDialog(parent), m_editor(editor)
{
    setObjectName(QStringLiteral("frmEdit_CreatYSB"));
    setWindowTitle(QStringLiteral("生成工程预算表(显示市场价与地区价差额)"));
    setSizeGripEnabled(true);
    resize(960, 620);
    // The widget is given the address of m_table, so new contents are assigned into that object
    // and the object itself is not exchanged.
    vsfYSB = new grid::GridWidget(&m_table, this);
    vsfYSB->setObjectName(QStringLiteral("vsfYSB"));
    cmdCreat = new QPushButton(QStringLiteral("生成(&S)"), this);
    cmdExcel = new QPushButton(QStringLiteral("输出EXCEL"), this);
    cmdExcel->setEnabled(false);  // nothing to write before a table is built
    // Push buttons in a QDialog are auto-default unless told otherwise, and Enter would then press
    // one of them.
    for (QPushButton* b : {cmdCreat, cmdExcel})
        b->setAutoDefault(false);
    cp = new QProgressBar(this);
    cp->setRange(0, 100);
    cp->hide();
    lbl = new QLabel(this);
    auto* top = new QHBoxLayout;
    top->addWidget(cmdCreat);
    top->addWidget(cmdExcel);
    top->addWidget(lbl);
    top->addWidget(cp, 1);
    top->addStretch();
    auto* main = new QVBoxLayout(this);
    main->addLayout(top);
    main->addWidget(vsfYSB, 1);
    connect(cmdCreat, &QPushButton::clicked, this, &frmEdit_CreatYSB::cmdCreat_Click);
    connect(cmdExcel, &QPushButton::clicked, this, &frmEdit_CreatYSB::cmdExcel_Click);
}

frmEdit_CreatYSB::~frmEdit_CreatYSB() = default;

void frmEdit_CreatYSB::cmdCreat_Click()
{
    if (!m_editor || !m_editor->alive()) {
        ui::Warning(QStringLiteral("单位工程的编辑窗口已经关闭，不能生成本表。"));
        return;
    }
    QString message;
    bool built = false;
    grid::GridModel table;
    {
        BusyPointer busy;
        // A copy, taken before the repricing call, so the table is built from the sheet as it
        // stood at this point.
        const grid::GridModel sheet = m_editor->grid(EditorGrid::SubItems);
        grid::GridModel repriced;
        // CreatYSB runs only if the repricing succeeded; whichever step fails leaves its reason in
        // message. The block around it ends the busy pointer before a warning box opens.
        built = m_editor->regionalCopy(repriced, &message) && B::CreatYSB(sheet, repriced, table, &message);
    }
    if (!built) {
        ui::Warning(message);
        return;
    }
    m_table = std::move(table);
    cmdExcel->setEnabled(true);
}

void frmEdit_CreatYSB::cmdExcel_Click()
{
    // The export needs just the table held here, so it goes on after the editor has closed, with
    // an empty unit work name.
    const QString name = m_editor && m_editor->alive() ? m_editor->slotRecord().UnitWorkTitle() : QString();
    grid::GridModel temp;
    B::FillTempFromYSB(m_table, temp);
    cp->setValue(0);
    cp->show();
    lbl->setText(QStringLiteral("正在导出EXCEL排版,请耐心等候..."));
    bool written = false;
    {
        BusyPointer busy;
        written = analysis::exportTable(temp, QStringLiteral("工程预算表"), B::budgetSettings(name),
                                        [this](int percent) { cp->setValue(percent); });
    }
    cp->hide();
    // An export that returns false clears the waiting text and makes no claim of completion.
    lbl->setText(written ? QStringLiteral("导出完毕!") : QString());
}
