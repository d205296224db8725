/*
 * Lists the over-height norms read from the main database and puts the chosen one into the sheet,
 * or clears it, through the editor. The constructor reads the pricing mode from the editor's slot
 * record, because the captions of the insertion scopes and the visibility of the last one depend
 * on it. Both action buttons take their norm from chosenCode() and their scope from scope(), and
 * close the dialog afterwards whether or not anything was done. The explanation box is independent
 * of this and only folds in and out.
 */
#include "editor/dialogs/frmEdit_JX.h"

#include "editor/dialogs/BulkItemLists.h"
#include "editor/sheets/EditorEnvironment.h"
#include "editor/sheets/EditorGlobals.h"
#include "foundation/modFuction.h"
#include "platform/grid/GridWidget.h"
#include "storage/PrjWindowInfo.h"

#include <QApplication>
#include <QButtonGroup>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace {

constexpr int kColCode = 1;

// SuspendUndo set for the life of the guard and cleared again however the insertion ends.
struct UndoSuspension {
    UndoSuspension() { SuspendUndo = true; }
    // Sets the flag to false instead of restoring an earlier value, so guards must not be nested:
    // the inner one would end the suspension of the outer.
    ~UndoSuspension() { SuspendUndo = false; }
    // A copy would clear the flag at its own end, while the first guard is still alive.
    UndoSuspension(const UndoSuspension&) = delete;
    UndoSuspension& operator=(const UndoSuspension&) = delete;
};

}  // namespace

frmEdit_JX::frmEdit_JX(editor::BulkItemsEditor* editorWindow, QWidget* parent)
    : QDialog(parent), m_editor(editorWindow ? editorWindow : editor::ActiveBulkItemsEditor())
{
    setObjectName(QStringLiteral("frmEdit_JX"));
    setWindowTitle(QStringLiteral("建筑物超高人工、机械增加"));
    // Without an editor the dialog still opens, with the captions of mode 0.
    const int mode = m_editor ? m_editor->slotRecord().PricingMode : 0;

    list.setCols(4);
    list.setRows(1);
    list.setFixedRows(1);
    list.setFixedCols(0);
    list.setEditable(false);
    static const char* const captions[] = {"序号", "定额号", "定额名称", "DMID"};
    // A width of 0 hides the column: DMID is filled for each norm but not shown.
    static const int widths[] = {500, 1100, 4450, 0};
    for (int c = 0; c < 4; ++c) {
        list.setText(0, c, QString::fromUtf8(captions[c]));
        list.setColWidth(c, widths[c]);
        list.setColHidden(c, widths[c] == 0);
    }
    list.setColAlignment(0, grid::Alignment::CenterCenter);
    const std::vector<editor::OverHeightNorm> norms = editor::ReadOverHeightNorms(editor::mainConnection());
    // One row more than there are norms, for the header; an empty result leaves the header alone,
    // and chosenCode() has to cope with that.
    list.setRows(1 + static_cast<int>(norms.size()));
    for (int i = 0; i < static_cast<int>(norms.size()); ++i) {
        list.setText(i + 1, 0, QString::number(i + 1));
        list.setText(i + 1, 1, norms[static_cast<size_t>(i)].code);
        list.setText(i + 1, 2, norms[static_cast<size_t>(i)].name);
        list.setText(i + 1, 3, norms[static_cast<size_t>(i)].dmid);
    }
    if (list.rows() > 1)
        list.setCurrentCell(1, kColCode);
    vsfJX = new grid::GridWidget(&list, this);
    vsfJX->setObjectName(QStringLiteral("vsfJX"));

    auto* frame = new QGroupBox(QStringLiteral("插入位置"), this);
    auto* frameLayout = new QVBoxLayout(frame);
    auto* group = new QButtonGroup(this);
    // Four captions are needed in every mode, because the loop reads all of them even when the
    // fourth option is hidden below.
    const QStringList scopeCaptions = editor::OverHeightScopeCaptions(mode);
    for (int i = 0; i < 4; ++i) {
        auto* option = new QRadioButton(scopeCaptions.at(i), frame);
        option->setObjectName(QStringLiteral("optScope%1").arg(i));
        group->addButton(option, i);
        frameLayout->addWidget(option);
        optScope[static_cast<size_t>(i)] = option;
    }
    // The option is hidden, not left out, so optScope[3] stays a valid pointer for the loop in
    // scope().
    optScope[3]->setVisible(editor::OverHeightTitleScopeShown(mode));
    // The same index that scope() falls back to when no option is checked.
    optScope[1]->setChecked(true);

    cmdInsert = new QPushButton(QStringLiteral("插入(&S)"), this);
    cmdClear = new QPushButton(QStringLiteral("清除(&D)"), this);
    cmdClear->setToolTip(QStringLiteral("从编制区清除该项定额（整张表，不论插入位置）"));
    cmdExplain = new QPushButton(QStringLiteral("查阅相关解释(M)"), this);
    cmdClose = new QPushButton(QStringLiteral("关闭(&C)"), this);
    connect(cmdInsert, &QPushButton::clicked, this, &frmEdit_JX::cmdInsert_Click);
    connect(cmdClear, &QPushButton::clicked, this, &frmEdit_JX::cmdClear_Click);
    connect(cmdExplain, &QPushButton::clicked, this, &frmEdit_JX::cmdExplain_Click);
    connect(cmdClose, &QPushButton::clicked, this, &QDialog::reject);

    fraExplain = new QGroupBox(QStringLiteral("综合解释P24第12条"), this);
    auto* explainLayout = new QVBoxLayout(fraExplain);
    for (const char* text : {"(1)室内地坪(0.000以下)的地面垫层、基础、地下室等全部工程内容；",
                             "(2)0.000以上的构件制作(预制砼构件含：钢筋、砼搅拌和模板)及工程内容；",
                             "(3)垂直运输机械、脚手架、构件运输工程内容。"}) {
        auto* line = new QLabel(QString::fromUtf8(text), fraExplain);
        line->setWordWrap(true);
        explainLayout->addWidget(line);
    }
    auto* warning = new QLabel(
        QStringLiteral("*计算超高人工、机械增加时，应将(1)、(2)条工程内容与其他工程量分列；第(3)条在分析时系统会自动扣除。"),
        fraExplain);
    warning->setWordWrap(true);
    warning->setStyleSheet(QStringLiteral("color: #800000;"));
    explainLayout->addWidget(warning);
    fraExplain->setVisible(false);

    auto* side = new QVBoxLayout;
    side->addWidget(frame);
    side->addWidget(cmdInsert);
    side->addWidget(cmdClear);
    side->addWidget(cmdExplain);
    side->addWidget(cmdClose);
    side->addStretch(1);
    auto* top = new QHBoxLayout;
    top->addWidget(vsfJX, 1);
    top->addLayout(side);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top, 1);
    layout->addWidget(fraExplain);
    resize(640, 330);
}

// The position of the checked option is the scope number handed to the editor.
int frmEdit_JX::scope() const
{
    for (int i = 0; i < 4; ++i)
        if (optScope[static_cast<size_t>(i)]->isChecked())
            return i;
    return 1;
}

// ChosenListRow settles which row counts, given the current row and the row count; without one the
// code is empty and both buttons skip the editor. Trailing blanks are trimmed from the code.
QString frmEdit_JX::chosenCode() const
{
    const std::optional<int> row = editor::ChosenListRow(list.row(), list.rows());
    return row ? modFuction::TrimTrailing(list.text(*row, kColCode)) : QString();
}

void frmEdit_JX::cmdInsert_Click()
{
    const QString code = chosenCode();
    if (!code.isEmpty() && m_editor) {
        // The inner block ends the undo suspension before the cursor is restored, and since the
        // exception is caught inside it, the wait cursor does not outlive a failed insertion.
        QApplication::setOverrideCursor(Qt::WaitCursor);
        {
            UndoSuspension noSnapshots;
            try {
                m_editor->putOverHeightNorms(scope(), code);
            } catch (const std::exception&) {
                // The editor ends a failed insertion silently; the dialog closes all the same.
            }
        }
        QApplication::restoreOverrideCursor();
    }
    accept();
}

// Unlike the insertion, this runs without UndoSuspension, so SuspendUndo is left as it is.
void frmEdit_JX::cmdClear_Click()
{
    const QString code = chosenCode();
    if (!code.isEmpty() && m_editor) {
        try {
            m_editor->clearOverHeightNorms(scope(), code);
        } catch (const std::exception&) {
        }
    }
    accept();
}

// isHidden() tells the box's own state even while the dialog is not on screen, where isVisible()
// would be false in either case.
void frmEdit_JX::cmdExplain_Click()
{
    // Each click shows or hides the explanation below the buttons.
    fraExplain->setVisible(fraExplain->isHidden());
    // Fits the dialog to the box that has just appeared or gone.
    adjustSize();
}
