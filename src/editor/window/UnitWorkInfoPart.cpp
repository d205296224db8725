// The editor window's unit-work information beyond the sheets: documents, region, norm system and
// fee-summary kind.
#include "editor/window/UnitWorkInfoPart.h"

#include "editor/window/frmEdit.h"

#include "editor/sheets/EditorEnvironment.h"
#include "editor/sheets/EditorGlobals.h"
#include "editor/sheets/InfoGrid.h"
#include "editor/sheets/SheetColumns.h"
#include "editor/sheets/UnitWorkDocuments.h"
#include "editor/sheets/UnitWorkPages.h"
#include "foundation/CheckedNumber.h"
#include "platform/grid/GridModel.h"
#include "platform/ui/MessageBox.h"

// Passes the window's own state to the shared editor functions: the slot record to open documents,
// and the information sheet, region record and main norm system to settle region and fee-summary
// kind. SetCoreInfo hands over m_region, whose CoreCode GetHZKind later reads, so a region change
// belongs before that query.
UnitWorkInfoPart::UnitWorkInfoPart(frmEdit& window) : m_window(window) {}

// ---- documents -------------------------------------------------------------------------------

void UnitWorkInfoPart::OpenJSBADoc()
{
    // Without a loaded unit work the command does nothing and shows no message.
    if (m_window.isLoaded())
        editor::OpenUnitWorkDocument(m_window.slotRecord(), editor::UnitWorkDocument::SettlementFiling);
}

void UnitWorkInfoPart::OpenJSBGDoc()
{
    if (m_window.isLoaded())
        editor::OpenUnitWorkDocument(m_window.slotRecord(), editor::UnitWorkDocument::SettlementTables);
}

void UnitWorkInfoPart::OpenBZSMDoc()
{
    if (m_window.isLoaded())
        editor::OpenUnitWorkDocument(m_window.slotRecord(), editor::UnitWorkDocument::CompilationNotes);
}

// ---- region, norm system and fee-summary kind --------------------------------------------------

int UnitWorkInfoPart::FindDEIndexBySystemCode(long systemCode) const
{
    return editor::normSystemPosition(systemCode);
}

void UnitWorkInfoPart::SetCoreInfo(const QString& regionCode)
{
    if (!m_window.m_pages)
        return;
    try {
        const grid::GridModel& info = m_window.m_pages->vsfEdit(EditorGrid::Info);
        // Both bounds are tested before the cell is read: with rows() equal to
        // InfoRows::NormSystem the last row lies one above it, so system is 0.
        const long system = info.rows() > InfoRows::NormSystem && info.cols() > InfoColumns::NormSystemNumber
                                ? checked::leadingIntegerOrRaise<long>(
                                      info.text(InfoRows::NormSystem, InfoColumns::NormSystemNumber),
                                      QStringLiteral("SetCoreInfo"))
                                : 0;
        editor::SetCoreInfo(editor::mainConnection(), system, regionCode, m_window.m_region);
    } catch (const std::exception&) {
        // A failed number conversion ends here too, so callers get only this warning and no
        // exception.
        ui::Warning(QStringLiteral("转换地区有误!"));
    }
}

int UnitWorkInfoPart::GetHZKind()
{
    // The opener is passed as a callable, so the norm database is opened only if the callee
    // invokes it. decideMarketDifferenceMode stores "1" for a result of 1 and "2" for any other.
    return editor::GetHZKind(m_window.mlMainSystemXH, m_window.m_region.CoreCode,
                             [this] { return editor::openNormSystem(m_window.mlMainSystemXH); });
}
