// The cost roll-up of the editor window: the unit work's own cost summaries, its total into the
// information grid and file tag, its row of the project index, and the summaries of its single
// works and project. The work itself is editor/measures'; here it meets the window's grids, slot
// record and boxes.
#include "editor/window/MeasuresPart.h"

#include "editor/window/frmEdit.h"

#include "editor/measures/CostRollUp.h"
#include "editor/measures/CostSummary.h"
#include "editor/pricing/SheetPricing.h"
#include "editor/sheets/EditorEnvironment.h"
#include "editor/sheets/SheetColumns.h"
#include "editor/sheets/UnitWorkPages.h"
#include "foundation/AppError.h"
#include "foundation/modFuction.h"
#include "platform/ui/MessageBox.h"
#include "storage/PrjWindowInfo.h"

namespace {

int billSpecOf(UnitWorkPages& pages)
{
    return pages.vsfEdit(EditorGrid::SubItems).colData(FBSettings::BillSpecCol).toInt();
}

}  // namespace

void MeasuresPart::CreatCSHZ(bool forSave)
{
    if (!m_window.isLoaded())
        return;
    measures::CostSummaryInput input;
    input.measures = &m_window.m_pages->vsfEdit(EditorGrid::Measures);
    input.subItems = &m_window.m_pages->vsfEdit(EditorGrid::SubItems);
    input.otherItems = &m_window.m_pages->vsfEdit(EditorGrid::OtherItems);
    input.fees = &m_window.m_pages->vsfEdit(EditorGrid::Fees);
    input.subItemProvisional = m_window.m_pricing->sheetTotals().FBProvisionalAmount;
    input.measureProvisional = m_window.m_pricing->sheetTotals().CSProvisionalAmount;
    input.billSpec = billSpecOf(*m_window.m_pages);
    input.budgetKind = m_window.m_pages->mlYSKind;
    input.amountFormat = modFuction::AmountFormat;
    input.feePageSavedNext = forSave;
    measures::CreatCSHZ(input, m_window.m_pages->vsfEdit(EditorGrid::Fees), m_window.slotRecord().WorkFolder);
}

void MeasuresPart::SaveDWTotal()
{
    storeTotal(false);
}

void MeasuresPart::storeTotal(bool forSave)
{
    if (!m_window.isLoaded())
        return;
    const PrjWindowInfo& slot = m_window.slotRecord();
    measures::SaveDWTotalSteps steps;
    steps.writeFileTag = !forSave;
    steps.forSave = forSave;
    if (forSave)
        steps.feeSheet = &m_window.m_pages->vsfEdit(EditorGrid::Fees);
    steps.creatCSHZ = [this, forSave] { CreatCSHZ(forSave); };
    steps.saveDWInfo = [this] {
        m_window.m_pages->SaveDWInfo();
        return m_window.m_pages->msFileTag;
    };
    // A save lists a unit work the index lacks once its file is written (ListInProjectIndex).
    if (!forSave)
        steps.rebuildIndex = [](qint32 mode) {
            if (const auto& rebuild = editor::environment().rebuildProjectIndex)
                rebuild(mode);
        };
    measures::SaveDWTotal(m_window.m_pages->vsfEdit(EditorGrid::Info), slot, billSpecOf(*m_window.m_pages),
                          editor::projectIndexFile(slot.PricingMode), steps);
}

void MeasuresPart::UpdateProIndexRow()
{
    if (!m_window.isLoaded())
        return;
    const PrjWindowInfo& slot = m_window.slotRecord();
    try {
        if (measures::UpdateProIndexRow(m_window.m_pages->vsfEdit(EditorGrid::Info), slot.FilePath(),
                                        editor::projectIndexFile(slot.PricingMode)))
            if (const auto& written = editor::environment().projectIndexWritten)
                written(slot.PricingMode, slot.FilePath());
    } catch (const std::exception& e) {
        ui::MsgBox(errorDescription(e), ui::Buttons::Ok, ui::Icon::Information);
    }
}

void MeasuresPart::ListInProjectIndex()
{
    if (!m_window.isLoaded())
        return;
    const PrjWindowInfo& slot = m_window.slotRecord();
    if (!measures::IndexLacksUnitWork(editor::projectIndexFile(slot.PricingMode), slot.FilePath()))
        return;
    if (const auto& rebuild = editor::environment().rebuildProjectIndex)
        rebuild(slot.PricingMode);
}

void MeasuresPart::FYHZ()
{
    if (!m_window.isLoaded())
        return;
    PrjWindowInfo& slot = m_window.slotRecord();
    try {
        // The summaries state the other unit works' saved totals: one open with changes is saved
        // first when the user agrees, else named.
        const QString indexFile = editor::projectIndexFile(slot.PricingMode);
        storage::ensureSavedWorks(measures::OtherUnitWorksOfProject(slot.FilePath(), indexFile), ui::kProductTitle,
                                  {storage::kAskSaveOpenWorksLastSaved, storage::kWorksAsLastSaved, false});
        const std::optional<measures::SummaryPaths> paths = measures::FYHZ(slot.FilePath(), indexFile);
        if (!paths)
            return;
        slot.DXFYPath = slot.FileFolder + QLatin1Char('/') + measures::kSingleWorksSummary;
        slot.XMFYPath = paths->project;
    } catch (const std::exception& e) {
        ui::Warning(errorDescription(e), QStringLiteral("FYHZ"));
    }
}
