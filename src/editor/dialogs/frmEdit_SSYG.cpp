/*
 * Adds sand-screening labour rows to an editor sheet in two stages: PlanSandScreening works out
 * rows and quantities from the sheet, then the editor inserts them in one call. The option buttons
 * choose the mode, and the sheet, row and unit come from GetTabindex, GetRow and GetJLDW, which
 * must be set before the dialog is confirmed.
 */
#include "editor/dialogs/frmEdit_SSYG.h"

#include "editor/sheets/EditorEnvironment.h"
#include "editor/sheets/UnitWorkPages.h"
#include "platform/ui/MessageBox.h"
#include "storage/PrjWindowInfo.h"

#include <QApplication>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

frmEdit_SSYG::frmEdit_SSYG(editor::BulkItemsEditor* editorWindow, QWidget* parent)
    : QDialog(parent), m_editor(editorWindow ? editorWindow : editor::ActiveBulkItemsEditor())
{
    setObjectName(QStringLiteral("frmEdit_SSYG"));
    setWindowTitle(QStringLiteral("调用筛砂用工"));
    // Turns a norm system code into an open connection for the planning step. The code is first
    // mapped to a position; a position of 0 or less yields nullptr instead of a connection.
    normSystems = [](long systemCode) -> db::Connection* {
        const int position = editor::normSystemPosition(systemCode);
        return position > 0 ? editor::openNormSystem(position) : nullptr;
    };
    auto* frame1 = new QGroupBox(QStringLiteral("砂浆筛砂用工"), this);
    auto* options = new QVBoxLayout(frame1);
    optZSL = new QRadioButton(QStringLiteral("总筛砂用工   (插入到当前行)"), frame1);
    optFBSL = new QRadioButton(QStringLiteral("分项筛砂用工 (插入相应定额后)"), frame1);
    optBXSL = new QRadioButton(QStringLiteral("本项筛砂用工 (插入本项定额后)"), frame1);
    optZSL->setObjectName(QStringLiteral("optZSL"));
    optFBSL->setObjectName(QStringLiteral("optFBSL"));
    optBXSL->setObjectName(QStringLiteral("optBXSL"));
    options->addWidget(optZSL);
    options->addWidget(optFBSL);
    options->addWidget(optBXSL);
    optZSL->setChecked(true);
    cmdSure = new QPushButton(QStringLiteral("确定(&Y)"), this);
    cmdCancel = new QPushButton(QStringLiteral("取消(&N)"), this);
    connect(cmdSure, &QPushButton::clicked, this, &frmEdit_SSYG::cmdSure_Click);
    connect(cmdCancel, &QPushButton::clicked, this, &QDialog::reject);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(cmdSure);
    buttons->addWidget(cmdCancel);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(frame1);
    layout->addLayout(buttons);
}

// Total is both the initial choice and the fallback when neither of the other two buttons is
// checked.
editor::SandMode frmEdit_SSYG::mode() const
{
    if (optFBSL->isChecked())
        return editor::SandMode::PerItem;
    if (optBXSL->isChecked())
        return editor::SandMode::ThisItem;
    return editor::SandMode::Total;
}

void frmEdit_SSYG::cmdSure_Click()
{
    // Qt stacks override cursors, so this call needs the matching restore below. The dialog is
    // then accepted whether or not rows were inserted.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    AnalyzSSYG();
    QApplication::restoreOverrideCursor();
    accept();
}

void frmEdit_SSYG::AnalyzSSYG()
{
    if (!m_editor)
        return;
    // Taken as const: planning only reads the sheet, so both warnings below leave it unchanged.
    const grid::GridModel& sheet = m_editor->pages().vsfEdit(GetTabindex);
    const editor::SandPlan plan = editor::PlanSandScreening(sheet, mode(), GetRow, GetJLDW,
                                                            m_editor->slotRecord().WorkFolder, normSystems);
    if (!plan.ok) {
        ui::Warning(plan.error);
        return;
    }
    // A plan can succeed and still find no mortar to screen sand for; that gets its own message
    // and inserts nothing.
    if (plan.total == 0) {
        ui::Warning(QStringLiteral("未找到相对应砂浆!"));
        return;
    }
    // Each insertion supplies its own row and quantity, while the norm code and system code are
    // the same for all.
    std::vector<editor::NormRowInsertion> rows;
    for (const editor::SandInsertion& insertion : plan.insertions)
        rows.push_back({insertion.row, QString::fromLatin1(editor::kSandScreeningCode),
                        editor::kSandScreeningSystemCode, insertion.quantity});
    // The row numbers refer to the sheet as it was planned, so they are handed over together;
    // inserting them one by one from here would shift the later ones.
    m_editor->insertNormRows(GetTabindex, rows);
}
