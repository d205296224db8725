/*
 * Lets the user edit the main-material prices in a list of its own and writes them back on OK. The
 * constructor fills m_list from the materials grid; cell edits and the common coefficient then
 * change only this list, so cancelling leaves the sheets untouched. Each edit passes three signals
 * in order: beforeEdit limits the columns, validateEdit refuses bad values, afterEdit lets
 * AfterZCEdit update the row. cmdSure_Click hands the list to SaveZCPrice, which works on the
 * materials grid and the sub-item sheet together.
 */
#include "editor/materials/frmEdit_ModifyZC.h"

#include "editor/materials/MaterialsGrid.h"
#include "editor/materials/PriceDialogRules.h"
#include "editor/sheets/SheetColumns.h"
#include "editor/sheets/UnitWorkPages.h"
#include "editor/commands/CellEdit.h"
#include "foundation/AppError.h"
#include "foundation/CheckedNumber.h"
#include "foundation/modFuction.h"
#include "platform/grid/GridEvents.h"
#include "platform/grid/GridWidget.h"
#include "platform/ui/MessageBox.h"
#include "storage/PrjWindowInfo.h"
#include "storage/modMDI.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace Z = materials::ZCList;

frmEdit_ModifyZC::frmEdit_ModifyZC(materials::MaterialsEditor* editor, QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmEdit_ModifyZC"));
    setWindowTitle(QStringLiteral("统一修改主材价"));
    setWindowFlags(Qt::Tool | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    m_view = new grid::GridWidget(&m_list, this);
    m_view->setObjectName(QStringLiteral("vsfZC"));
    auto* label = new QLabel(QStringLiteral("单价乘系数:"), this);
    txtCoe = new QLineEdit(QStringLiteral("1"), this);
    txtCoe->setObjectName(QStringLiteral("txtCoe"));
    cmdCoe = new QPushButton(QStringLiteral("="), this);
    cmdCoe->setObjectName(QStringLiteral("cmdCoe"));
    // Enter in the coefficient field already reaches cmdCoe_Click through returnPressed; as an
    // auto-default button this one could be clicked by the same key press.
    cmdCoe->setAutoDefault(false);
    cmdSure = new QPushButton(QStringLiteral("确定(&S)"), this);
    cmdSure->setObjectName(QStringLiteral("cmdSure"));
    cmdCancel = new QPushButton(QStringLiteral("取消(&C)"), this);
    cmdCancel->setObjectName(QStringLiteral("cmdCancel"));
    auto* bottom = new QHBoxLayout;
    bottom->addWidget(label);
    bottom->addWidget(txtCoe);
    bottom->addWidget(cmdCoe);
    bottom->addStretch();
    bottom->addWidget(cmdSure);
    bottom->addWidget(cmdCancel);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_view, 1);
    layout->addLayout(bottom);
    resize(720, 460);

    connect(txtCoe, &QLineEdit::textChanged, this, [this](const QString& text) {
        const QString digits = modFuction::DigitsOnly(text);
        // setText raises textChanged again. The nested call finds nothing left to filter and
        // stops, so the handler depends on DigitsOnly leaving its own result unchanged.
        if (digits != text)
            txtCoe->setText(digits);
    });
    connect(txtCoe, &QLineEdit::returnPressed, this, &frmEdit_ModifyZC::cmdCoe_Click);
    connect(cmdCoe, &QPushButton::clicked, this, &frmEdit_ModifyZC::cmdCoe_Click);
    connect(cmdSure, &QPushButton::clicked, this, &frmEdit_ModifyZC::cmdSure_Click);
    connect(cmdCancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_view, &grid::GridWidget::beforeEdit, this, [](grid::EditEvent* e) {
        if (e->col != Z::Name && e->col != Z::Price && e->col != Z::TaxIncluded && e->col != Z::TaxRate)
            e->cancel = true;
    });
    // A price or rate out of range is refused as typed: the cell keeps its value.
    connect(m_view, &grid::GridWidget::validateEdit, this, [this](grid::EditEvent* e) {
        // An edit already cancelled needs no second refusal, and so no warning either.
        if (e->cancel)
            return;
        if (const QString refused = materials::RefusedZCText(m_list, e->row, e->col, e->text); !refused.isEmpty()) {
            ui::Warning(refused);
            e->cancel = true;
        }
    });
    connect(m_view, &grid::GridWidget::afterEdit, this,
            [this](int row, int col) { materials::AfterZCEdit(m_list, row, col); });
    connect(m_view, &grid::GridWidget::keyDownEdit, this, [this](grid::KeyDownEvent* e) {
        // Key code 13 is Enter: in the two price columns it moves down one row in the same column,
        // so a whole column can be typed without the mouse. On the last row the cell stays where
        // it is.
        if (e->keyCode == 13 && (e->col == Z::Price || e->col == Z::TaxIncluded) && e->row + 1 < m_list.rows())
            m_list.setCurrentCell(e->row + 1, e->col);
    });

    m_editor = editor;
    if (!m_editor) {
        const int slot = modMDI::activeEditorSlot();
        if (slot > 0)
            m_editor = editor::AreaEditor<materials::MaterialsEditor>(dynamic_cast<editor::UnitWorkEditor*>(EditWindows.find(slot)));
    }
    // The columns are set up before the rows are filled in. Without a loaded editor the list stays
    // as InitZCGrid leaves it, and the dialog can still be opened and closed.
    materials::InitZCGrid(m_list);
    if (m_editor && m_editor->isLoaded())
        materials::FillZCGrid(m_list, m_editor->pages().vsfEdit(EditorGrid::Materials));
    // Row 0 is the header, so there is a price to select only from two rows up.
    if (m_list.rows() > 1)
        m_list.setCurrentCell(1, Z::Price);
}

// Checks everything before asking, and asks before changing: the number itself, then the resulting
// prices, then the user's consent. The new prices stay in the list until OK.
void frmEdit_ModifyZC::cmdCoe_Click()
{
    // The dialog's own bound: a coefficient makes prices of at most a million times their value.
    const std::optional<double> typed = checked::typedNumberWithin(txtCoe->text(), -1e6, 1e6);
    // The typed value alone is not enough: a coefficient within its bound can still push a high
    // price out of range. Testing all products first means that the list is multiplied completely
    // or not at all.
    if (!typed || !materials::ZCPricesInRange(m_list, *typed)) {
        ui::Warning(editor::kValueOutOfRangeText);
        return;
    }
    const double k = *typed;
    // Neither value leads to a question: 1 would change nothing and 0 would wipe out every price.
    // With 1.05 the method goes on, and a price of 200 becomes 210.
    if (k == 0 || k == 1)
        return;
    if (ui::MsgBox(QStringLiteral("主材单价统一乘系数") + QString::number(k, 'g', 15), ui::Buttons::YesNo,
                   ui::Icon::None, ui::kProductTitle)
        != ui::Answer::Yes)
        return;
    materials::MultiplyZCPrices(m_list, k);
}

// Without a loaded editor there is nothing to write to, and the dialog just closes.
void frmEdit_ModifyZC::cmdSure_Click()
{
    if (m_editor && m_editor->isLoaded()) {
        try {
            grid::GridModel& fb = m_editor->pages().vsfEdit(EditorGrid::SubItems);
            materials::MaterialsEditor* e = m_editor;
            // The callback lets SaveZCPrice have a sub-item row totalled again by the editor after
            // its price has changed. Both grids are passed by reference and changed in place.
            if (materials::SaveZCPrice(m_list, *e->materialsGrid(), fb,
                                       [e, &fb](int row) { e->TotalCurrentPrice(fb, row); })
                > 0)
                e->slotRecord().NeedSave = -1;
        } catch (const std::exception& ex) {
            ui::MsgBox(errorDescription(ex), ui::Buttons::Ok, ui::Icon::Warning, ui::kProductTitle);
            // Returns without accept, so after the message the dialog stays open with the typed
            // prices still in the list.
            return;
        }
    }
    accept();
}
