// The editor window's part of what follows a norm's quantity: the cell-edit handler's seams are
// filled with the headless procedures on the window's entry core.
#include "editor/commands/CellEditHooks.h"
#include "editor/entry/BulkItems.h"
#include "editor/sheets/EntryCells.h"
#include "editor/entry/EntryCore.h"
#include "editor/entry/NormFollowUps.h"
#include "editor/pricing/RegionRepricing.h"
#include "editor/sheets/EditorEnvironment.h"
#include "editor/sheets/EditorRegion.h"
#include "editor/sheets/SheetColumns.h"
#include "editor/sheets/UnitWorkPages.h"
#include "editor/window/NormFollowUpsPart.h"

#include "editor/window/CellEditPart.h"
#include "editor/window/RowEntryPart.h"
#include "editor/window/SheetCommandsPart.h"
#include "editor/window/SheetRowsPart.h"
#include "editor/window/frmEdit.h"
#include "foundation/CheckedNumber.h"
#include "foundation/modFuction.h"
#include "platform/db/Connection.h"
#include "platform/grid/GridModel.h"
#include "storage/PrjWindowInfo.h"

#include <QApplication>
#include <QTimer>
#include <QWidget>

NormFollowUpsPart::NormFollowUpsPart(frmEdit& window) : PartUnitWork(window), m_window(window) {}

void NormFollowUpsPart::setUpNormFollowUps()
{
    editor::CellEditHooks& h = *m_window.m_cellHooks;
    h.GetBSNum = [](const QString& code) { return pricing::GetBSNum(code); };
    h.AfterNormQuantity = [this](const editor::NormQuantityEdit& edit) {
        editor::OfferNormFollowUps(edit, m_window.m_entry ? m_window.m_entry->region().CoreName : QString());
        // A dialog offered here (倍数换算 and the like) hands the keyboard back to whatever the
        // main window had before, a guide's find box say: once the edit has gone through, the
        // keyboard is the sheet's again.
        QTimer::singleShot(0, &m_window, [this] {
            const QWidget* focus = QApplication::focusWidget();
            if (QApplication::activeModalWidget() || (focus && (focus == &m_window || m_window.isAncestorOf(focus))))
                return;
            if (m_window.isLoaded() && m_window.isVisible())
                m_window.focusSheet();
        });
    };
    h.ModifyZC = [this](qint64 id, double work, int kind) { editor::ModifyZC(*m_window.m_entry, id, work, kind); };
    h.CallZCFromDSorHS = [this](qint64 id, double work, int kind) {
        editor::CallZCFromDSorHS(*m_window.m_entry, id, work, kind, [this](int index) { m_window.parts().sheetRows().openCodeEditor(index); });
    };
}

void NormFollowUpsPart::SetBJX(int kind)
{
    if (m_window.m_entry)
        editor::SetBJX(m_window.m_entry->currentGrid(), kind);
}

// ---- multiples, associated norms, sand-screening labour ---------------------------------------

namespace {

db::Connection* currentSystemConnection(editor::EntryCore& core)
{
    try {
        return editor::openNormSystem(static_cast<int>(core.code.mlCurSystemXH));
    } catch (const std::exception&) {
        return nullptr;
    }
}

// The norm system the main-material lookups read: the current one, the main one when none is.
bool mainMaterialSystem(editor::EntryCore& core)
{
    if (core.code.mlCurSystemXH == 0)
        core.code.mlCurSystemXH = core.mlMainSystemXH;
    return editor::normSystem(static_cast<int>(core.code.mlCurSystemXH)).ZC == 1;
}

QVariantList asList(const std::vector<QVariantMap>& rows)
{
    QVariantList list;
    list.reserve(static_cast<qsizetype>(rows.size()));
    for (const QVariantMap& row : rows)
        list.push_back(row);
    return list;
}

}  // namespace

bool NormFollowUpsPart::GetBSDM(qlonglong normId)
{
    return m_window.m_entry && editor::GetBSDM(currentSystemConnection(*m_window.m_entry), normId);
}

bool NormFollowUpsPart::GetCSGL(qlonglong normId)
{
    return m_window.m_entry && editor::GetCSGL(currentSystemConnection(*m_window.m_entry), normId);
}

void NormFollowUpsPart::GetWithDM(qlonglong normId, double quantity)
{
    if (m_window.m_entry)
        editor::GetWithDM(currentSystemConnection(*m_window.m_entry), normId, quantity);
}

// Kept for callers of the interface; associated norms are offered by GetWithDM.
void NormFollowUpsPart::CallWithDM(qlonglong, double) {}

void NormFollowUpsPart::PutBSDM(qlonglong linkedId, double quantity, const QString& /*linkedCode*/, double multiple,
                      const QString& mixSuffix, qlonglong mixCode)
{
    if (m_window.m_entry && editor::PutBSDM(*m_window.m_entry, linkedId, quantity, multiple, mixSuffix, static_cast<long>(mixCode)))
        m_window.markChanged();
}

// A rule without a value to type leaves the sheet as it is.
void NormFollowUpsPart::PutBSNum(qlonglong, double, const QString&, double) {}

double NormFollowUpsPart::GetBSNum(const QString& code)
{
    return pricing::GetBSNum(code);
}

void NormFollowUpsPart::GetSSYG()
{
    if (!m_window.m_entry)
        return;
    // The mortars' sand is known to the norm systems coded 1 and 3, wherever they stand in the table.
    try {
        const long mainCode = editor::normSystem(static_cast<int>(m_window.m_entry->mlMainSystemXH)).SystemCode;
        if (mainCode != 1 && mainCode != 3)
            return;
    } catch (const std::exception&) {
        return;
    }
    editor::showWithInputs(QStringLiteral("frmEdit_SSYG"),
                           {{"GetTabindex", m_window.Tab() + 1},
                            {"GetRow", m_window.m_entry->currentGrid().row()},
                            {"GetJLDW", static_cast<int>(m_window.slotRecord().UnitDisplay())}});
}

// Sand-screening labour is removed through ClearJXDE with its code.
void NormFollowUpsPart::DelSSYG() {}

// ---- over-height and explanation items ------------------------------------------------------------

void NormFollowUpsPart::PutJXDE(qlonglong SendKind, const QString& SendCode)
{
    if (!m_window.m_entry)
        return;
    editor::PutJXDE(*m_window.m_entry, static_cast<long>(SendKind), SendCode);
    m_window.markChanged();
}

void NormFollowUpsPart::PutSMXS(qlonglong SendKind, qlonglong SendCode)
{
    if (!m_window.m_entry)
        return;
    editor::PutSMXS(*m_window.m_entry, static_cast<long>(SendKind), static_cast<long>(SendCode));
    m_window.markChanged();
}

void NormFollowUpsPart::ClearJXDE(qlonglong, const QString& SendCode)
{
    if (!m_window.m_entry)
        return;
    editor::ClearJXDE(*m_window.m_entry, SendCode);
    m_window.markChanged();
}

void NormFollowUpsPart::ClearSMXS(qlonglong, const QString& SendCode)
{
    if (!m_window.m_entry)
        return;
    editor::ClearSMXS(*m_window.m_entry, SendCode);
    m_window.markChanged();
}

void NormFollowUpsPart::AddSMXS()
{
    if (!m_window.m_entry)
        return;
    if (m_window.m_entry->mlMainSystemXH == 0)
        m_window.m_entry->mlMainSystemXH = 1;
    try {
        const int main = static_cast<int>(m_window.m_entry->mlMainSystemXH);
        if (editor::normSystem(main).ZC != 1 || !editor::openNormSystem(main))
            return;
        // The dialog reaches the main norm system's connection by its position.
        editor::showWithInputs(QStringLiteral("frmEdit_SMXS"), {{"GetJJKind", 2}, {"GetSystemXH", main}});
    } catch (const std::exception&) {
        // A norm system that cannot be opened offers nothing.
    }
}

// The main window opens the over-height dialog itself.
void NormFollowUpsPart::AddJXDE() {}

// ---- the main-material lookups -----------------------------------------------------------------------

void NormFollowUpsPart::ShowZCFind()
{
    // Opened on demand: a registered lookup that is not loaded yet is loaded now.
    if (!m_window.m_entry || !editor::hasWindow(QStringLiteral("frmEdit_ZCFind")))
        return;
    try {
        const QString start = editor::finderStartCode(m_window.m_pages->vsfEdit(EditorGrid::SubItems));
        if (!mainMaterialSystem(*m_window.m_entry))
            return;
        db::Connection* conn = editor::openNormSystem(static_cast<int>(m_window.m_entry->code.mlCurSystemXH));
        if (!conn)
            return;
        const QVariantList rows = asList(editor::mainMaterialsPricedFor(*conn, m_window.m_region.DJCode, m_window.m_region.CoreCode));
        const int position = static_cast<int>(m_window.m_entry->code.mlCurSystemXH);
        editor::showWithInputs(QStringLiteral("frmEdit_ZCFind"),
                               {{"GetCoreName", m_window.m_region.CoreName},
                                {"GetCoreCode", m_window.m_region.CoreCode},
                                {"GetDJCode", m_window.m_region.DJCode},
                                {"GetSystemXH", position},
                                {"GetCurrentCJCode", start},
                                {"GetFillRecord", rows}},
                               false);
        if (QWidget* finder = editor::loadedWindow(QStringLiteral("frmEdit_ZCFind")))
            modFuction::SetFormTopmost(finder);
    } catch (const std::exception&) {
        // The lookup ends silently.
    }
}

void NormFollowUpsPart::ShowDEZCEdit()
{
    if (!m_window.m_entry || !editor::hasWindow(QStringLiteral("frmEdit_DEZC")))
        return;
    try {
        if (!mainMaterialSystem(*m_window.m_entry))
            return;
        if (QWidget* finder = editor::loadedWindow(QStringLiteral("frmEdit_ZCFind")); finder && finder->isVisible())
            finder->close();
        grid::GridModel& sheet = m_window.m_pages->vsfEdit(EditorGrid::SubItems);
        const int r = sheet.row();
        if (r < SheetColumns::FirstDataRow || r >= sheet.rows())
            return;
        const int kind = editor::cells::whole<int>(sheet, r, SheetColumns::RowKind);
        if (kind != static_cast<int>(SheetRowKind::Norm) && kind != static_cast<int>(SheetRowKind::ConversionVariant))
            return;
        const qlonglong id = static_cast<qlonglong>(editor::cells::number(sheet, r, SheetColumns::RecordId));
        db::Connection* conn = editor::openNormSystem(static_cast<int>(m_window.m_entry->code.mlCurSystemXH));
        if (!conn)
            return;
        const QVariantList rows = asList(editor::mainMaterialsPricedFor(*conn, m_window.m_region.DJCode, m_window.m_region.CoreCode));
        editor::showWithInputs(QStringLiteral("frmEdit_DEZC"),
                               {{"GetSystemXH", static_cast<int>(m_window.m_entry->code.mlCurSystemXH)},
                                {"GetCoreName", m_window.m_region.CoreName},
                                {"GetCoreCode", m_window.m_region.CoreCode},
                                {"GetDJCode", m_window.m_region.DJCode},
                                {"GetCurrentCJCode", QStringLiteral("301")},
                                {"GetDECode", sheet.text(r, SheetColumns::Code)},
                                {"GetDEName", sheet.text(r, SheetColumns::Name)},
                                {"GetDEID", id},
                                {"GetFillRecord", rows}});
    } catch (const std::exception&) {
        // The dialog is not offered.
    }
}

// ---- the item pane's and the follow-up dialogs' entries (iteminfo::NormDialogsEditor) -------------

void NormFollowUpsPart::reenterNormQuantity(int gridIndex, int row)
{
    if (!m_window.isLoaded() || (gridIndex != EditorGrid::SubItems && gridIndex != EditorGrid::Measures))
        return;
    grid::GridModel& sheet = m_window.m_pages->vsfEdit(gridIndex);
    if (row < SheetColumns::FirstDataRow || row >= sheet.rows())
        return;
    sheet.setCurrentCell(row, SheetColumns::BaseQuantity);
    m_window.parts().cellEdits().vsfEdit_AfterEdit(gridIndex, row, SheetColumns::BaseQuantity);
    m_window.markChanged();
}

bool NormFollowUpsPart::putMultipleNorm(qint64 linkedId, double quantity, double multiple, const QString& mixSuffix,
                                        qint64 mixCode)
{
    if (!m_window.m_entry
        || !editor::PutBSDM(*m_window.m_entry, linkedId, quantity, multiple, mixSuffix, static_cast<long>(mixCode)))
        return false;
    m_window.markChanged();
    return true;
}

int NormFollowUpsPart::insertAssociatedNorms(const QStringList& codes, double quantity)
{
    // The norms go into the sheet the entered norm is in: the one shown.
    if (!m_window.isLoaded() || !m_window.m_entry || (m_window.Tab() != frmEdit::SubItemTab && m_window.Tab() != frmEdit::MeasureTab))
        return 0;
    grid::GridModel& sheet = m_window.m_entry->currentGrid();
    int entered = 0;
    for (const QString& code : codes) {
        const int r = sheet.row();
        if (r < SheetColumns::FirstDataRow || r >= sheet.rows())
            break;
        sheet.insertRows(r + 1);
        sheet.setCurrentCell(r + 1, SheetColumns::Code);
        double number = quantity;
        if (!m_window.parts().rowEntry().FillDeInfo(code, 1, number)) {
            // A norm that would not go in leaves no empty row behind.
            sheet.removeRows(r + 1);
            sheet.setCurrentCell(r, SheetColumns::Code);
            break;
        }
        sheet.setCurrentCell(sheet.row(), SheetColumns::Code);
        ++entered;
    }
    if (entered > 0) {
        m_window.parts().sheetCommands().RefreshXH();
        m_window.markChanged();
    }
    return entered;
}
