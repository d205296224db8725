/*
 * Edits rates in a grid of the dialog's own and hands them to the measure sheet when cmdSure is
 * pressed. The constructor fills vsfCSFLModel from that sheet and hooks two edit events, which
 * guard what can be typed. cmdSure_Click then passes the same model back, so the edits reach the
 * sheet only through it.
 */
#include "editor/dialogs/frmEdit_modifyCs.h"

#include "editor/dialogs/MeasureRateTable.h"
#include "editor/sheets/SheetColumns.h"
#include "editor/sheets/UnitWorkPages.h"
#include "platform/grid/GridEvents.h"
#include "platform/grid/GridWidget.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/SureCancelRow.h"

#include <QPushButton>

namespace C = editor::RateColumns;

frmEdit_modifyCs::frmEdit_modifyCs(editor::AuxDialogsEditor* editorWindow, QWidget* parent)
    : QDialog(parent), m_editor(editorWindow ? editorWindow : editor::ActiveAuxDialogsEditor())
{
    setObjectName(QStringLiteral("frmEdit_modifyCs"));
    setWindowTitle(QStringLiteral("修改措施费率"));
    vsfCSFL = new grid::GridWidget(&vsfCSFLModel, this);
    vsfCSFL->setObjectName(QStringLiteral("vsfCSFL"));
    const ui::SureCancelRow row = ui::LayOutWithSureCancel(this, vsfCSFL, 1);
    cmdSure = row.sure;
    cmdCancel = row.cancel;
    connect(cmdSure, &QPushButton::clicked, this, &frmEdit_modifyCs::cmdSure_Click);
    resize(760, 380);

    // Only the rate is read back: the other columns are not edited.
    connect(vsfCSFL, &grid::GridWidget::beforeEdit, this, [](grid::EditEvent* e) {
        if (e->col != C::Rate)
            e->cancel = true;
    });
    connect(vsfCSFL, &grid::GridWidget::validateEdit, this, [](grid::EditEvent* e) {
        if (e->col != C::Rate)
            return;
        // RefusedRate gives the message to show, or an empty string for a rate that passes.
        const QString refused = editor::RefusedRate(e->text);
        if (!refused.isEmpty()) {
            ui::Warning(refused);
            e->cancel = true;
        }
    });

    try {
        // With no editor the table is filled from this empty grid, so the dialog still opens.
        grid::GridModel empty;
        editor::FillRateGrid(vsfCSFLModel, m_editor ? m_editor->pages().vsfEdit(EditorGrid::Measures) : empty);
    } catch (const std::exception&) {
        ui::Warning(editor::kRatesNotLoaded);
    }
}

void frmEdit_modifyCs::cmdSure_Click()
{
    if (m_editor) {
        try {
            // Only a result above zero goes on: confirming without a changed rate neither
            // recomputes the sheet nor marks the unit work as changed.
            if (editor::WriteChangedRates(vsfCSFLModel, m_editor->pages().vsfEdit(EditorGrid::Measures)) > 0) {
                m_editor->refreshRateItems();
                m_editor->retotalSheet(EditorGrid::Measures);
                m_editor->markUnitWorkChanged();
            }
        } catch (const std::exception&) {
            ui::Warning(editor::kRatesNotChanged);
        }
    }
    // Reached after a failure too, so the dialog closes once the warning has been shown.
    accept();
}
