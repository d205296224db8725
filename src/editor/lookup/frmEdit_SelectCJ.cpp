/*
 * Lets the user pick one of four criteria, reads its value and has the materials grid tick the
 * rows that meet it. The radio buttons, the boxes and the kinds in selectedOption share one index
 * from 0 to 3, so their orders must stay the same. The event filter on the boxes handles keyboard
 * and mouse movement between criteria, and cmdSure_Click does the reading, marking and reporting.
 */
#include "editor/lookup/frmEdit_SelectCJ.h"

#include "editor/materials/MaterialsGrid.h"
#include "editor/sheets/SheetColumns.h"
#include "platform/grid/GridModel.h"
#include "platform/ui/MessageBox.h"
#include "storage/PrjWindowInfo.h"
#include "storage/modMDI.h"

#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace {

// Counts the ticked data rows, leaving out the heading rows. cmdSure_Click calls it before and
// after marking to learn whether anything changed.
int markedCount(const grid::GridModel& g)
{
    int n = 0;
    for (int r = CJGridColumns::FirstDataRow; r < g.rows(); ++r)
        n += materials::isTicked(g.text(r, CJGridColumns::MainMaterialList)) ? 1 : 0;
    return n;
}

}  // namespace

frmEdit_SelectCJ::frmEdit_SelectCJ(materials::MaterialsEditor* editor, QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmEdit_SelectCJ"));
    setWindowTitle(QStringLiteral("筛选主要材料"));
    setWindowFlags(Qt::Tool | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    auto* frame = new QGroupBox(QStringLiteral("条件"), this);
    auto* lines = new QGridLayout(frame);
    const char* names[] = {"HJ", "SL", "BL", "XH"};
    const char* captions[] = {"合价   ≥", "数量   ≥", "权重   ≥%", "序号 "};
    for (int i = 0; i < 4; ++i) {
        options[i] = new QRadioButton(QString::fromUtf8(captions[i]), frame);
        options[i]->setObjectName(QStringLiteral("opt") + QLatin1String(names[i]));
        boxes[i] = new QLineEdit(frame);
        boxes[i]->setObjectName(QStringLiteral("txt") + QLatin1String(names[i]));
        boxes[i]->installEventFilter(this);
        lines->addWidget(options[i], i, 0);
        lines->addWidget(boxes[i], i, 1);
        // The signal also fires for the button being switched off, so only the newly chosen one
        // moves the focus. The index is captured by value because the loop variable is gone when
        // the signal arrives.
        connect(options[i], &QRadioButton::toggled, this, [this, i](bool on) {
            if (on) {
                boxes[i]->setFocus();
                boxes[i]->selectAll();
            }
        });
    }
    lblHint = new QLabel(QStringLiteral("[如输入1-5可连续选择1到5项材料]"), frame);
    lines->addWidget(lblHint, 4, 0, 1, 2);
    cmdSure = new QPushButton(QStringLiteral("确定(&Y)"), this);
    cmdSure->setObjectName(QStringLiteral("cmdSure"));
    cmdCancel = new QPushButton(QStringLiteral("取消(&N)"), this);
    cmdCancel->setObjectName(QStringLiteral("cmdCancel"));
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(cmdSure);
    buttons->addWidget(cmdCancel);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(frame);
    layout->addLayout(buttons);
    connect(cmdSure, &QPushButton::clicked, this, &frmEdit_SelectCJ::cmdSure_Click);
    connect(cmdCancel, &QPushButton::clicked, this, &QDialog::reject);

    m_editor = editor;
    if (!m_editor) {
        // Without a given editor the active window is used. A slot of 0 or less means there is
        // none, and m_editor then stays null, which later uses check for.
        const int slot = modMDI::activeEditorSlot();
        if (slot > 0)
            m_editor = editor::AreaEditor<materials::MaterialsEditor>(dynamic_cast<editor::UnitWorkEditor*>(EditWindows.find(slot)));
    }
    // The hint says which rows a range can reach on this unit work's materials page.
    if (m_editor && m_editor->isLoaded() && m_editor->materialsGrid())
        lblHint->setText(lookup::rowRangeHint(m_editor->materialsGrid()->grid().rows()));
}

// Gives None while no button is checked, the state in which the dialog opens.
lookup::CriterionOption frmEdit_SelectCJ::selectedOption() const
{
    const lookup::CriterionOption kinds[] = {lookup::CriterionOption::Amount, lookup::CriterionOption::Quantity,
                                             lookup::CriterionOption::Weight, lookup::CriterionOption::RowRange};
    for (int i = 0; i < 4; ++i)
        if (options[i]->isChecked())
            return kinds[i];
    return lookup::CriterionOption::None;
}

// Focus and selection are set here as well as in the toggled handler, because checking a button
// that is already checked emits no signal.
void frmEdit_SelectCJ::selectBox(int index)
{
    options[index]->setChecked(true);
    boxes[index]->setFocus();
    boxes[index]->selectAll();
}

bool frmEdit_SelectCJ::eventFilter(QObject* watched, QEvent* event)
{
    for (int i = 0; i < 4; ++i) {
        if (watched != boxes[i])
            continue;
        // The press is not consumed: it goes on to the line edit, which still places its cursor.
        if (event->type() == QEvent::MouseButtonPress)
            options[i]->setChecked(true);
        if (event->type() == QEvent::KeyPress) {
            const int key = static_cast<QKeyEvent*>(event)->key();
            // Return only moves the focus to the confirm button, so a second key press is needed
            // to run it. Consuming the key keeps the dialog from clicking its default button at
            // once.
            if (key == Qt::Key_Return || key == Qt::Key_Enter) {
                cmdSure->setFocus();
                return true;
            }
            // The movement stops at the ends: from box 1, Up goes to 0, while a further Up is left
            // to the default handling.
            if (key == Qt::Key_Up && i > 0) {
                selectBox(i - 1);
                return true;
            }
            if (key == Qt::Key_Down && i < 3) {
                selectBox(i + 1);
                return true;
            }
        }
    }
    return QDialog::eventFilter(watched, event);
}

void frmEdit_SelectCJ::cmdSure_Click()
{
    const lookup::CriterionOption option = selectedOption();
    // Stays 0 when nothing is checked; the text of the first box is then passed together with the
    // option None.
    int index = 0;
    for (int i = 0; i < 4; ++i)
        if (options[i]->isChecked())
            index = i;
    const lookup::CriterionOutcome out = lookup::readCriterion(option, boxes[index]->text());
    // Stay and Refused both leave the dialog open for another try, the first silently and the
    // second with a message.
    if (out.result == lookup::CriterionOutcome::Result::Stay)
        return;
    if (out.result == lookup::CriterionOutcome::Result::Refused) {
        ui::MsgBox(lookup::kCriterionRefused, ui::Buttons::Ok, ui::Icon::Warning, ui::kShortTitle);
        return;
    }
    if (out.criterion.mark && m_editor && m_editor->isLoaded() && m_editor->materialsGrid()) {
        materials::MaterialsGrid& m = *m_editor->materialsGrid();
        const int before = markedCount(m.grid());
        const lookup::MaterialCriterion& c = out.criterion;
        m.SelectCJasZL(c.kind, c.value, c.first, c.last);
        // Success is judged by the number of ticks: 3 before and 5 after marks the unit work for
        // saving, while 3 and 3 gives the message and leaves its save state alone. The dialog
        // closes in both cases.
        if (markedCount(m.grid()) == before)
            ui::MsgBox(kNothingMarked, ui::Buttons::Ok, ui::Icon::Information, ui::kShortTitle);
        else
            m_editor->slotRecord().NeedSave = -1;
    }
    accept();
}
