// The editor window's measure sheet from the measure-item library: the window supplies the unit
// work's values and its pricing steps; the fill itself is editor/measures.
#include "editor/shell/frmEdit.h"

#include "editor/commands/SheetOutline.h"
#include "editor/measures/MeasureFill.h"
#include "editor/pricing/SheetPricing.h"
#include "editor/shell/EditorEnvironment.h"
#include "editor/shell/SheetColumns.h"
#include "editor/shell/UnitWorkPages.h"
#include "foundation/modFuction.h"
#include "storage/PrjWindowInfo.h"

#include <QFileInfo>

namespace {

// Collects the values afresh on each call, so the fill works with the sub-item totals as they
// stand at that moment; totals that are out of date would go straight into the measures.
measures::MeasureFillInput fillInput(frmEdit& w)
{
    PrjWindowInfo& slot = w.slotRecord();
    measures::MeasureFillInput in;
    in.specialties = w.pricing().specialtyTotals();
    in.subItemAmount = w.pricing().sheetTotals().FBAmount;
    in.ownSpecialty = slot.DWKind();
    in.projectClass = slot.InfoCode[InfoRows::ProjectClass];
    in.billSpec = static_cast<int>(w.pages().mlQDType);
    // The variant is a setting of the measure sheet itself, kept as column data and read back as
    // text, from which the leading number is taken.
    in.measureKind = static_cast<long>(modFuction::LeadingNumber(
        w.pages().vsfEdit(EditorGrid::Measures).colData(FBSettings::MeasureListVariantCol).toString()));
    return in;
}

}  // namespace

// The steps hold this window's pointer, so they must not be kept beyond its lifetime. Here they
// are passed straight into the fill call.
measures::MeasureFillSteps frmEdit::measureFillSteps()
{
    measures::MeasureFillSteps steps;
    steps.priceRow = [this](grid::GridModel& sheet, int row) { TotalCurrentPrice(sheet, row); };
    steps.finish = [this] {
        // The whole sheet is priced first, then RefreshXH runs on the result.
        InputAllXJ(EditorGrid::Measures);
        editor::RefreshXH(m_pages->vsfEdit(EditorGrid::Measures), slotRecord().PricingMode);
    };
    return steps;
}

void frmEdit::FillCStovsf(int SendLY)
{
    if (!isLoaded())
        return;
    measures::FillCStovsf(m_pages->vsfEdit(EditorGrid::Measures), editor::mainConnection(), fillInput(*this),
                          SendLY, measureFillSteps());
}

void frmEdit::LoadJSCS()
{
    if (!isLoaded())
        return;
    measures::LoadJSCS(m_pages->vsfEdit(EditorGrid::Measures), editor::mainConnection(), fillInput(*this),
                       measureFillSteps());
}

bool frmEdit::JudgeCS(const QString& SendCode)
{
    // The load test comes first so that m_pages is not touched while the window is empty.
    return isLoaded() && measures::JudgeCS(m_pages->vsfEdit(EditorGrid::Measures), SendCode);
}

// A first visit in bill mode finds the measure sheet filled from the library.
void frmEdit::fillMissingMeasurePage()
{
    if (!isLoaded() || m_pages->isNormMode())
        return;
    // The test looks for the page file in the working folder, not at the rows in the grid. A
    // measure sheet with rows but no saved CS file therefore still counts as a first visit.
    if (!QFileInfo(slotRecord().WorkFolder + QLatin1Char('/') + UnitWorkFiles::CS).isFile())
        FillCStovsf(0);
}
