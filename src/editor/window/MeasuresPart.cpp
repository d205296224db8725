// The editor window's measure sheet from the measure-item library: the window supplies the unit
// work's values and its pricing steps; the fill itself is editor/measures.
#include "editor/window/MeasuresPart.h"

#include "editor/window/BorrowedNormsPart.h"
#include "editor/window/PricingPart.h"
#include "editor/window/TabToolsPart.h"
#include "editor/window/frmEdit.h"

#include "editor/commands/SheetOutline.h"
#include "editor/measures/MeasureFill.h"
#include "editor/measures/MeasureRates.h"
#include "editor/window/MeasureSteps.h"
#include "editor/window/OtherItemsPart.h"
#include "foundation/CheckedNumber.h"
#include "platform/ui/MessageBox.h"
#include "editor/pricing/SheetPricing.h"
#include "editor/sheets/EditorEnvironment.h"
#include "editor/sheets/SheetColumns.h"
#include "editor/sheets/UnitWorkPages.h"
#include "foundation/modFuction.h"
#include "platform/db/Connection.h"
#include "platform/ui/CommandBars.h"
#include "storage/PrjWindowInfo.h"

#include <QFileInfo>
#include <array>
#include <utility>

namespace {

measures::MeasureFillInput fillInput(frmEdit& w)
{
    PrjWindowInfo& slot = w.slotRecord();
    measures::MeasureFillInput in;
    in.specialties = w.pricing().specialtyTotals();
    in.subItemAmount = w.pricing().sheetTotals().FBAmount;
    in.ownSpecialty = slot.DWKind();
    in.projectClass = slot.InfoCode[InfoRows::ProjectClass];
    in.billSpec = static_cast<int>(w.pages().billSpec());
    in.measureKind = checked::leadingIntegerOr<long>(
        w.pages().vsfEdit(EditorGrid::Measures).colData(FBSettings::MeasureListVariantCol).toString(), 0);
    return in;
}

}  // namespace

MeasuresPart::MeasuresPart(frmEdit& window) : m_window(window) {}

measures::MeasureFillSteps MeasuresPart::measureFillSteps()
{
    measures::MeasureFillSteps steps;
    steps.priceRow = [this](grid::GridModel& sheet, int row) { m_window.parts().pricingPart().TotalCurrentPrice(sheet, row); };
    steps.finish = [this] {
        m_window.parts().borrowedNorms().InputAllXJ(EditorGrid::Measures);
        editor::RefreshXH(m_window.m_pages->vsfEdit(EditorGrid::Measures), m_window.slotRecord().PricingMode);
    };
    return steps;
}

void MeasuresPart::FillCStovsf(int SendLY)
{
    if (!m_window.isLoaded())
        return;
    measures::FillCStovsf(m_window.m_pages->vsfEdit(EditorGrid::Measures), editor::mainConnection(), fillInput(m_window),
                          SendLY, measureFillSteps());
}

void MeasuresPart::LoadJSCS()
{
    if (!m_window.isLoaded())
        return;
    measures::LoadJSCS(m_window.m_pages->vsfEdit(EditorGrid::Measures), editor::mainConnection(), fillInput(m_window),
                       measureFillSteps());
}

bool MeasuresPart::JudgeCS(const QString& SendCode)
{
    return m_window.isLoaded() && measures::JudgeCS(m_window.m_pages->vsfEdit(EditorGrid::Measures), SendCode);
}

namespace {

bool hasMeasureLibrary(frmEdit& w)
{
    // A library shipped without measure items has nothing to fill the sheet with.
    return editor::mainConnection().tableExists(measures::measureTable(static_cast<int>(w.pages().billSpec())));
}

bool hasWork(const pricing::SheetPricing& p)
{
    if (p.sheetTotals().FBAmount != 0)
        return true;
    for (const pricing::SpecialtyTotal& s : p.specialtyTotals().entries)
        if (s.Amount != 0)
            return true;
    return false;
}

void setUnseenFill(grid::GridModel& measures, bool unseen)
{
    measures.setColData(FBSettings::UnseenLibraryFillCol, unseen ? 1 : 0);
}

}  // namespace

// A first visit in bill mode finds the measure sheet filled from the library.
void MeasuresPart::fillMissingMeasurePage()
{
    if (!m_window.isLoaded() || m_window.m_pages->isNormMode())
        return;
    if (!editor::hasMeasurePage(m_window) && hasMeasureLibrary(m_window)) {
        FillCStovsf(0);
        setUnseenFill(m_window.m_pages->vsfEdit(EditorGrid::Measures), true);
    }
}

bool MeasuresPart::fillMeasuresForSave()
{
    if (!m_window.isLoaded() || m_window.m_pages->isNormMode())
        return false;
    grid::GridModel& sheet = m_window.m_pages->vsfEdit(EditorGrid::Measures);
    const bool unseen = sheet.colData(FBSettings::UnseenLibraryFillCol).toInt() == 1;
    // Without work the rates have nothing to stand on and no specialty to choose the items by:
    // the sheet waits for the work, or for the user on its tab.
    if ((editor::hasMeasurePage(m_window) && !unseen) || !hasWork(m_window.pricing()) || !hasMeasureLibrary(m_window))
        return false;
    FillCStovsf(0);
    setUnseenFill(sheet, true);
    return true;
}

void MeasuresPart::markMeasuresSeen()
{
    if (m_window.isLoaded())
        setUnseenFill(m_window.m_pages->vsfEdit(EditorGrid::Measures), false);
}

bool editor::hasMeasurePage(frmEdit& w)
{
    // A sheet filled since the pages were last written has its page as soon as they are.
    return QFileInfo(w.slotRecord().WorkFolder + QLatin1Char('/') + UnitWorkFiles::CS).isFile()
           || !w.pages().vsfEdit(EditorGrid::Measures).text(SheetColumns::FirstItemRow, SheetColumns::Name).isEmpty();
}

void editor::RefreshJSCS(frmEdit& w)
{
    if (!w.isLoaded()
        || !editor::mainConnection().tableExists(measures::measureTable(static_cast<int>(w.pages().billSpec()))))
        return;  // no measure library: no rate rows to refresh
    PrjWindowInfo& slot = w.slotRecord();
    const pricing::SheetPricing& p = w.pricing();
    measures::RateRefreshInput in;
    in.specialties = p.specialtyTotals();
    const pricing::SheetTotals& t = p.sheetTotals();
    in.subItems.Amount = t.FBAmount;
    in.subItems.LabourAmount = t.FBLabourAmount;
    // The sheet totals keep no current machine sum: the specialties' sums stand for it.
    for (const pricing::SpecialtyTotal& s : in.specialties.entries)
        in.subItems.MachineAmount += s.MachineAmount;
    in.subItems.BaseAmount = t.FBBaseAmount;
    in.subItems.BaseLabourAmount = t.FBBaseLabourAmount;
    in.subItems.BaseMachineAmount = t.FBBaseMachineAmount;
    in.specialty = slot.DWKind();
    in.projectClass = slot.InfoCode[InfoRows::ProjectClass];
    in.municipalSubKind = slot.InfoCode[InfoRows::WorkType];
    in.feeSetting = slot.InfoCode[InfoRows::Location];
    in.billSpec = static_cast<int>(w.pages().billSpec());
    grid::GridModel& sheet = w.pages().vsfEdit(EditorGrid::Measures);
    in.measureKind = checked::leadingIntegerOr<long>(sheet.colData(FBSettings::MeasureListVariantCol).toString(), 0);
    const QString baseCode = w.region().BaseCode;
    in.currentPriceBases = baseCode == QStringLiteral("Z") || baseCode == QStringLiteral("Z1");
    in.amountFormat = p.settings().amountFormat;
    in.billMode = !w.pages().isNormMode();
    measures::RateRefreshSteps steps;
    if (w.Get_mlMainSystemID() == 5)
        steps.installationItems = [&w] { w.parts().pricingPart().TotalJSJ(2); };
    steps.priceRow = [&w](grid::GridModel& g, int row) { w.parts().pricingPart().TotalCurrentPrice(g, row); };
    // Only a sheet with no item gets the list: a blanked first name is no reason to lose the rest.
    steps.loadOtherItemsDefault = [&w] { w.parts().otherItems().LoadQTDefault(); };
    const QString failure = measures::RefreshJSCS(sheet, w.pages().vsfEdit(EditorGrid::OtherItems),
                                                  editor::mainConnection(), in, steps);
    if (!failure.isEmpty())
        ui::Warning(QStringLiteral("措施费率计算已停止：") + failure);
}

// ---- the tab tools of the measures and other items ------------------------------------------

namespace {

const QString kInvalidTool = QStringLiteral("按钮无效！");
const QString kSpec2003 = QStringLiteral("03QD");
const QString kSpec2008 = QStringLiteral("08QD");
const QString kSpec2013 = QStringLiteral("13QD");

// The keys of each bar that onMeasuresTool handles.
const std::array<std::pair<int, const char*>, 7> kMeasureTools{{{frmEdit::SubItemTab, "03QD"},
                                                                  {frmEdit::SubItemTab, "08QD"},
                                                                  {frmEdit::MeasureTab, "CSGet"},
                                                                  {frmEdit::MeasureTab, "CSGetLY"},
                                                                  {frmEdit::MeasureTab, "CSKind1"},
                                                                  {frmEdit::MeasureTab, "CSKind2"},
                                                                  {frmEdit::OtherItemsTab, "QTGet"}}};

bool isMeasureTool(int tab, const QString& key)
{
    for (const auto& [bar, name] : kMeasureTools)
        if (bar == tab && key == QLatin1String(name))
            return true;
    return false;
}

}  // namespace

bool MeasuresPart::measuresToolCanRun(int tab, const QString& key)
{
    if (!m_window.isLoaded() || !isMeasureTool(tab, key))
        return false;
    if (tab == frmEdit::OtherItemsTab)
        return true;
    if (m_window.m_pages->isNormMode())
        return false;  // bill standards and measure items belong to bill pricing
    if (tab == frmEdit::SubItemTab)
        return true;
    try {
        return editor::mainConnection().tableExists(measures::measureTable(static_cast<int>(m_window.m_pages->billSpec())));
    } catch (const std::exception&) {
        return false;
    }
}

bool MeasuresPart::onMeasuresTool(int tab, const QString& key)
{
    if (!isMeasureTool(tab, key))
        return false;
    if (!measuresToolCanRun(tab, key))
        return true;
    try {
        if (key == QLatin1String("CSGet") || key == QLatin1String("CSGetLY")) {
            FillCStovsf(key == QLatin1String("CSGet") ? 0 : 1);
            editor::RefreshJSCS(m_window);
            m_window.markChanged();
        } else if (key == QLatin1String("CSKind1") || key == QLatin1String("CSKind2")) {
            chooseMeasureKind(key == QLatin1String("CSKind1") ? 0 : FBSettings::SecondMeasureVariant);
        } else if (key == QLatin1String("QTGet")) {
            m_window.parts().otherItems().LoadQTDefaultAsked();
        } else if (key == kSpec2003 || key == kSpec2008) {
            chooseBillSpec(static_cast<long>(key == kSpec2003 ? BillSpec::Spec2003 : BillSpec::Spec2008));
        }
    } catch (const std::exception&) {
        ui::Warning(kInvalidTool);
    }
    return true;
}

// CSKind1 / CSKind2: the measure list of every specialty with work (0) or of the unit work's own
// specialty (1), kept in the measure sheet's column data, and the sheet filled and priced anew.
void MeasuresPart::chooseMeasureKind(long kind)
{
    m_window.m_pages->vsfEdit(EditorGrid::Measures).setColData(FBSettings::MeasureListVariantCol, static_cast<int>(kind));
    ui::CommandBars* bar = m_window.m_bars[frmEdit::MeasureTab];
    bar->setChecked(QStringLiteral("CSKind1"), kind == 0);
    bar->setChecked(QStringLiteral("CSKind2"), kind != 0);
    m_window.markChanged();
    FillCStovsf(0);
    editor::RefreshJSCS(m_window);
}

// 03QD / 08QD: the bill standard on the sheet bar, in the sub-item sheet's column data and in the
// editor, then the other items' list of that standard. The standard in force changes nothing, so
// a second click never replaces what was typed since.
void MeasuresPart::chooseBillSpec(long spec)
{
    if (m_window.m_pages->billSpec() == spec)
        return;
    m_window.parts().tabTools().switchBillStandard(static_cast<int>(spec));
    m_window.refreshToolStates(frmEdit::MeasureTab);  // the measure library follows the standard
    m_window.parts().otherItems().LoadQTDefaultAsked();
}
