// The pane's edits on screen: the resource grid's cells and keys, the coefficient boxes and the
// toolbar's commands, each handed to ResourcePane.
#include "editor/iteminfo/frmEdit_info.h"
#include "editor/iteminfo/PaneHooks.h"

#include "editor/materials/InfoCJColumns.h"
#include "editor/sheets/EditorEnvironment.h"
#include "editor/sheets/SheetColumns.h"
#include "editor/sheets/UnitWorkPages.h"
#include "foundation/modFuction.h"
#include "platform/grid/GridWidget.h"
#include "platform/ui/CommandBars.h"
#include "platform/ui/MessageBox.h"

#include <QApplication>
#include <QCheckBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTimer>
#include <QVariantMap>

namespace {
namespace CJ = InfoCJColumns;
namespace S = SheetColumns;
}  // namespace

// Wires the resource grid's edit signals in the order an edit passes through them: beforeEdit
// admits the cell, validateEdit checks the typed text, afterEdit hands the result to ResourcePane.
// The two key handlers add movement by Enter and row commands by "+" and "-".
void frmEdit_info::connectResourceEdits()
{
    connect(vsfCJ, &grid::GridWidget::beforeEdit, this, [this](grid::EditEvent* e) {
        const grid::GridModel& cj = m_pane.vsfCJ();
        if (m_pane.GetShowKind == 3) {
            // The main-material view: its code, actual quantity and price only.
            e->cancel = !m_pane.canEditMainMaterialCell(e->row, e->col);
            return;
        }
        if (m_pane.isTotalRow(e->row) || !iteminfo::ResourcePane::CanEditCell(cj, e->row, e->col)) {
            e->cancel = true;
            return;
        }
        // The old quantity is noted while the cell still holds it; by afterEdit the new text is in
        // place, and AfterEdit needs the earlier value as well.
        if (e->col == CJ::Quantity)
            m_quantityBefore = modFuction::LeadingNumber(cj.text(e->row, CJ::Quantity));
    });
    // A number out of range is refused as it is typed, as on the sheets: the cell keeps its value.
    connect(vsfCJ, &grid::GridWidget::validateEdit, this, [this](grid::EditEvent* e) {
        // An edit already cancelled is not checked, so no second message appears for it.
        if (e->cancel)
            return;
        const QString refused = m_pane.RefusedCellText(e->row, e->col, e->text);
        if (refused.isEmpty())
            return;
        ui::Warning(refused);
        e->cancel = true;
    });
    connect(vsfCJ, &grid::GridWidget::afterEdit, this, [this](int row, int col) {
        m_pane.AfterEdit(row, col, m_quantityBefore);
        afterPaneEdit();
    });
    // Enter in the name goes on to the quantity; in the quantity or the price, down one row.
    connect(vsfCJ, &grid::GridWidget::keyDownEdit, this, [this](grid::KeyDownEvent* e) {
        if (e->keyCode != 13)
            return;
        const int row = e->row;
        const int col = e->col;
        // The move waits until the edit has been taken, because the cursor would otherwise leave
        // the cell before its value is stored.
        vsfCJ->afterEditTaken([this, row, col] {
            grid::GridModel& cj = m_pane.vsfCJ();
            // Taking the edit may have changed the number of rows, so the remembered row is
            // checked again. With 5 rows, Enter in the price of row 3 goes to row 4, while in row
            // 4 the cursor stays.
            if (row >= cj.rows())
                return;
            if (col == CJ::Name)
                cj.setCurrentCell(row, CJ::Quantity);
            else if ((col == CJ::Quantity || col == CJ::Price) && row + 1 < cj.rows())
                cj.setCurrentCell(row + 1, col);
        });
    });
    // "+" and "-" typed in the code insert or remove the resource row; the character is dropped.
    connect(vsfCJ, &grid::GridWidget::keyPressEdit, this, [this](grid::KeyPressEvent* e) {
        if (e->col != CJ::Code || e->row < 1 || (e->ch != QLatin1Char('+') && e->ch != QLatin1Char('-')))
            return;
        const bool add = e->ch == QLatin1Char('+');
        const int row = e->row;
        e->ch = QChar();
        // Deferred to the next pass of the event loop, so that the cell editor is not closed and
        // rows are not moved while its own key press is being handled. Passing this as context
        // drops the call if the pane is destroyed first.
        QTimer::singleShot(0, this, [this, add, row] {
            // The code's editor is left unchanged, so no code is looked up for it.
            if (vsfCJ->isEditing())
                if (QWidget* editor = QApplication::focusWidget()) {
                    QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
                    QApplication::sendEvent(editor, &escape);
                }
            if (add)
                m_pane.AddOneCJ(row);
            else
                m_pane.DelOneCJ(row);
            afterPaneEdit();
        });
    });
}

void frmEdit_info::afterPaneEdit()
{
    // The boxes are rewritten from the pane, so they show the values it holds and not merely the
    // text typed.
    syncBoxes();
}

// Passes the three boxes and the check box together. Ticking chkMC triggers nothing by itself; its
// state counts at the next commit.
void frmEdit_info::commitCoefficients()
{
    m_pane.applyCoefficients(txtMan->text(), txtMate->text(), txtMach->text(), chkMC->isChecked());
    afterPaneEdit();
}

// Commits and moves between the coefficient boxes. Down and Enter go from txtMan to txtMate to
// txtMach, Up goes back. At either end there is no target, so the value is committed, the focus
// stays and the key is still consumed. Other keys return false and reach the box as usual.
bool frmEdit_info::coefficientKey(QObject* watched, QEvent* event)
{
    if (event->type() != QEvent::KeyPress || (watched != txtMan && watched != txtMate && watched != txtMach))
        return false;
    const int key = static_cast<QKeyEvent*>(event)->key();
    QLineEdit* target = nullptr;
    if (key == Qt::Key_Down || key == Qt::Key_Return || key == Qt::Key_Enter) {
        commitCoefficients();
        target = watched == txtMan ? txtMate : watched == txtMate ? txtMach : nullptr;
    } else if (key == Qt::Key_Up) {
        commitCoefficients();
        target = watched == txtMach ? txtMate : watched == txtMate ? txtMan : nullptr;
    } else {
        return false;
    }
    if (target) {
        target->setFocus(Qt::TabFocusReason);
        target->selectAll();
    }
    return true;
}

// Dispatches a tool key to the pane. Exceptions are left to onToolClick, which also refreshes the
// widgets afterwards. An unknown key does nothing.
void frmEdit_info::runTool(const QString& key)
{
    const int row = m_pane.vsfCJ().row();
    if (m_pane.GetShowKind == 3) {
        // A main-material row is never turned into a converted norm row: the view offers its own
        // rows' insertion and removal and 汇总, nothing that converts the editor row.
        if (key == QLatin1String("AddOneCJ"))
            m_pane.AddOneCJ(row);
        else if (key == QLatin1String("DelOneCJ"))
            m_pane.DelOneCJ(row);
        else if (key == QLatin1String("TotalPrice"))
            m_pane.TotalPriceZC();
        return;
    }
    if (key == QLatin1String("AddOneCJ")) {
        m_pane.AddOneCJ(row);
    } else if (key == QLatin1String("DelOneCJ")) {
        m_pane.DelOneCJ(row);
    } else if (key == QLatin1String("PBFind")) {
        showMixProportions();
    } else if (key == QLatin1String("TotalPrice")) {
        m_pane.TotalDMPrice();
        m_pane.CaleHJ();
    } else if (key == QLatin1String("SaveToDB")) {
        m_pane.SaveToDB();
    } else if (key == QLatin1String("CJYB1") || key == QLatin1String("CJYB2") || key == QLatin1String("CJYB3")) {
        // The last digit of the key selects the variant: "CJYB2" calls MakeYBSJ(2).
        m_pane.MakeYBSJ(key.right(1).toInt());
    } else if (key == QLatin1String("CJYB4")) {
        m_pane.MakeSZST();
    } else if (key == QLatin1String("CJPrint")) {
        ShowPrintHS();
    } else if (key == QLatin1String("UndoHS")) {
        m_pane.UndoHS();
    } else if (key == QLatin1String("CJModify")) {
        editor::showWindow(QStringLiteral("frmEdit_TempHSInfo"), true, this);
    } else if (key == QLatin1String("FindCJ") && iteminfo::ResourceFinderHook()) {
        iteminfo::ResourceFinderHook()(*this);
    }
}

// Packs the codes into a small grid in the layout handed to PutOneCJ: row 0 is left empty as a
// header and the codes stand in column 1. Codes 101 and 205 make three rows, with "101" in row 1
// and "205" in row 2.
void frmEdit_info::putPickedResources(const QList<long>& codes)
{
    if (codes.isEmpty())
        return;
    grid::GridModel picked;
    picked.setCols(2);
    picked.setRows(static_cast<int>(codes.size()) + 1);
    for (int i = 0; i < codes.size(); ++i)
        picked.setText(i + 1, 1, QString::number(codes[i]));
    m_pane.PutOneCJ(picked);
    syncBoxes();
}

const grid::GridModel* frmEdit_info::editorSheetRow(int& row) const
{
    iteminfo::ItemPaneEditor* editor = m_pane.editor();
    if (!editor || !editor->isLoaded())
        return nullptr;
    const int tab = editor->Tab();
    if (tab != 1 && tab != 2)
        return nullptr;
    const grid::GridModel& sheet = editor->pages().vsfEdit(tab + 1);
    // Written before the range check, so the caller may use row only when the returned sheet is
    // not null.
    row = sheet.row();
    if (row < S::FirstDataRow || row >= sheet.rows())
        return nullptr;
    return &sheet;
}

// Opens the print window for the editor's current row, passing its texts and prices as named
// properties. Prices are sent as numbers, taken from the leading part of each cell's text. Without
// a usable row no window opens.
void frmEdit_info::ShowPrintHS()
{
    int r = 0;
    const grid::GridModel* shown = editorSheetRow(r);
    if (!shown)
        return;
    const grid::GridModel& sheet = *shown;
    const auto number = [&](int col) { return modFuction::LeadingNumber(sheet.text(r, col)); };
    QVariantMap properties;
    properties.insert(QStringLiteral("GetDEH"), sheet.text(r, S::Code));
    properties.insert(QStringLiteral("GetDEName"), sheet.text(r, S::Name));
    properties.insert(QStringLiteral("GetDEDW"), sheet.text(r, S::Unit));
    properties.insert(QStringLiteral("GetDJ"), number(S::UnitPrice));
    properties.insert(QStringLiteral("GetRDDJ"), number(S::LabourPrice));
    properties.insert(QStringLiteral("GetCLDJ"), number(S::MaterialPrice));
    properties.insert(QStringLiteral("GetJXDJ"), number(S::MachinePrice));
    editor::showWindow(QStringLiteral("frmEdit_PrintHS"), true, this, properties);
}
