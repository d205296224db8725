// The editor window's borrowed norms and supplementary items, the first activation of a unit work
// made from a quantity file, and the norm-mode copy of a bill-mode unit work. The work is done by
// editor/entry (BorrowedNorms, SupplementaryItems) and editor/window (FirstActivation) and editor/sheets
// (NormModeCopy); the window picks the sheet, hands over the unit work's values and moves the
// code editor.
#include "editor/window/BorrowedNormsPart.h"

#include "editor/window/CodeEditorPart.h"
#include "editor/window/MeasuresPart.h"
#include "editor/window/OtherItemsPart.h"
#include "editor/window/frmEdit.h"

#include "editor/commands/CellEditHooks.h"
#include "editor/entry/BorrowedNorms.h"
#include "editor/entry/EntryCore.h"
#include "editor/entry/SupplementaryItems.h"
#include "editor/sheets/BusyPointer.h"
#include "editor/sheets/EditorEnvironment.h"
#include "editor/sheets/NormModeCopy.h"
#include "editor/sheets/SheetColumns.h"
#include "editor/sheets/UnitWorkPages.h"
#include "editor/window/FirstActivation.h"
#include "foundation/CheckedNumber.h"
#include "foundation/modFuction.h"
#include "platform/ui/CommandBars.h"
#include "platform/ui/FileDialog.h"
#include "platform/ui/MessageBox.h"
#include "storage/PrjWindowInfo.h"
#include "editor/window/PricingPart.h"

#include <QDir>
#include <QFileInfo>
#include <QFrame>
#include <QStackedWidget>

namespace {

// The takeoff program's output folder for estimates.
const QString kTakeoffOutputFolder = QStringLiteral("墨凡算量输出文件/套价");

}  // namespace

BorrowedNormsPart::BorrowedNormsPart(frmEdit& window) : PartUnitWork(window), m_window(window) {}

// The menu goes on the bars of the tab shown, and m_bars is indexed by the tab number, so the tab
// check has to come first. Tabs other than the sub-items and the measures get no borrowed menu.
void BorrowedNormsPart::AddmnuAddDE()
{
    const int tab = m_window.Tab();
    if (!m_window.isLoaded() || (tab != frmEdit::SubItemTab && tab != frmEdit::MeasureTab))
        return;
    editor::fillBorrowedMenu(*m_window.m_bars[static_cast<size_t>(tab)],
                             editor::AddmnuAddDE(editor::mainConnection(), m_window.mlMainSystemID));
}

// SendCode serves twice: its trimmed text makes the new row, and its leading integer becomes the
// norm system in which the next code is looked up. A negative answer from InsertBorrowedRow ends
// the procedure with the current system and the changed mark as they were.
void BorrowedNormsPart::AddSppendDE(const QString& SendCode)
{
    const int tab = m_window.Tab();
    if (!m_window.isLoaded() || (tab != frmEdit::SubItemTab && tab != frmEdit::MeasureTab))
        return;
    // Sheets are numbered one above their tabs, so tab 2 shows sheet 3. Passing the tab itself to
    // vsfEdit would pick the neighbouring sheet.
    const int index = tab + 1;
    try {
        if (editor::InsertBorrowedRow(*m_window.vsfEdit(index), SendCode.trimmed()) < 0)
            return;
        m_window.markChanged();
        m_window.parts().codeEditor().editCodeWithFocus(index);
        // Text with no leading integer gives 0. The code and its position are set as a pair, the
        // position being looked up from the code, because the entry code keeps both; changing one
        // alone would leave them pointing at different systems.
        const long code = checked::leadingIntegerOr<long>(SendCode.trimmed(), 0);
        m_window.m_entry->code.mlCurSystemID = code;
        m_window.m_entry->code.mlCurSystemXH = editor::normSystemPosition(code);
        // The price check only warns. The row inserted and the system chosen above stay in place,
        // so the user can still enter a norm that has no prices for this region.
        if (!editor::BorrowedSystemHasPrices(SendCode, m_window.m_region))
            ui::Warning(editor::kNoBorrowedPrices, ui::kProductTitle);
    } catch (const std::exception& e) {
        modFuction::ShowErrorBox(e);
    }
}

void BorrowedNormsPart::PutBCtoEdit(const grid::GridModel& vsfNewBC, const grid::GridModel& vsfOldBC, bool newItemsTab)
{
    const int tab = m_window.Tab();
    if (!m_window.isLoaded() || (tab != frmEdit::SubItemTab && tab != frmEdit::MeasureTab))
        return;
    const int index = tab + 1;
    // The context carries what the entry code needs from the window: the slot's pricing mode, its
    // main system, and a callback that prices one row, so that editor::PutBCtoEdit can work on
    // bare grid models.
    editor::SupplementaryContext ctx;
    ctx.pricingMode = m_window.slotRecord().PricingMode;
    ctx.mainSystemCode = m_window.slotRecord().MainSystem();
    ctx.TotalCurrentPrice = [this](grid::GridModel& sheet, int row) { m_window.parts().pricingPart().TotalCurrentPrice(sheet, row); };
    try {
        // The code editor moves only for an answer of 0 or more. A negative answer leaves it where
        // it was.
        if (editor::PutBCtoEdit(*m_window.vsfEdit(index), vsfNewBC, vsfOldBC, newItemsTab, ctx) >= 0)
            m_window.parts().codeEditor().editCodeWithFocus(index);
    } catch (const std::exception& e) {
        modFuction::ShowErrorBox(e);
    }
    // Reached after a negative answer and after a caught exception as well, so once past the first
    // checks the unit work is marked as changed on every path.
    m_window.markChanged();
}

void BorrowedNormsPart::PutBCtoQT(const grid::GridModel& vsfOldBC)
{
    const int tab = m_window.Tab();
    if (!m_window.isLoaded() || (tab != frmEdit::SubItemTab && tab != frmEdit::MeasureTab))
        return;
    const int index = tab + 1;
    // An other-items sheet never shown yet gets its default list first, as showing it would:
    // the detail lists write their totals into that list's rows, which must not be the items'.
    m_window.parts().otherItems().fillMissingOtherItems();
    // The answer is used as a count: at 0 or less nothing left the sheet, and the numbering, both
    // totals and the changed mark are skipped.
    if (editor::PutBCtoQT(*m_window.vsfEdit(index), *m_window.vsfEdit(EditorGrid::OtherItems), vsfOldBC) <= 0)
        return;
    // The sheet the items left is priced and numbered without them, and the other items are
    // totalled with them.
    editor::GetBCOrder(*m_window.vsfEdit(index));
    m_window.parts().pricingPart().TotalPrice(index);
    // The other items' total is reached through the cell hooks, which CellEditPart::setUpCellEdits
    // creates, so that set-up must have run before items can be moved.
    m_window.m_cellHooks->TotalQTPrice();
    m_window.markChanged();
}

void BorrowedNormsPart::GetBCOrder()
{
    // shownGrid may be null, which the condition tests before the tab. The procedure only
    // renumbers; unlike FillOneBCDE it does not mark the unit work as changed itself.
    if (grid::GridModel* sheet = m_window.shownGrid(); sheet && (m_window.Tab() == frmEdit::SubItemTab || m_window.Tab() == frmEdit::MeasureTab))
        editor::GetBCOrder(*sheet);
}

void BorrowedNormsPart::FillOneBCDE()
{
    if (grid::GridModel* sheet = m_window.shownGrid(); sheet && (m_window.Tab() == frmEdit::SubItemTab || m_window.Tab() == frmEdit::MeasureTab)) {
        editor::FillOneBCDE(*sheet);
        m_window.markChanged();
    }
}

// Nothing is run here directly: the procedure fills a table of steps, each a callback into the
// window or the environment, and editor::LoadInProInfo chooses among them from the in-project
// information and the first-activation state it is handed.
void BorrowedNormsPart::LoadInProInfo()
{
    if (!m_window.isLoaded())
        return;
    editor::FirstActivationSteps steps;
    steps.currentTab = [this] { return m_window.Tab(); };
    steps.setTab = [this](int tab) { m_window.setTab(tab); };
    // The bill standard is kept in two places, the sub-item sheet's column data and the pages,
    // with the displayed settings refreshed between them. A change to this step must keep both
    // stores on the same value.
    steps.use2013Standard = [this] {
        m_window.m_pages->vsfEdit(EditorGrid::SubItems).setColData(FBSettings::BillSpecCol, static_cast<int>(BillSpec::Spec2013));
        m_window.showSheetSettings();
        m_window.m_pages->setBillSpec(static_cast<long>(BillSpec::Spec2013));
    };
    const editor::Environment& env = editor::environment();
    // The step is filled only when the environment supplies an import; otherwise it stays an empty
    // function, which the receiver has to test before calling.
    if (env.importQuantities)
        steps.importQuantities = [this, &env](const QString& path) { return env.importQuantities(&m_window, path); };
    // This goes through the part's own InputAllXJ, so an exception during pricing ends in a
    // warning there and does not break off the rest of the activation.
    steps.InputAllXJ = [this](int index) { InputAllXJ(index); };
    // The cover takes the stack's geometry at each call, so it fits a window resized since the
    // last time, and it is raised because a sibling widget could otherwise lie over it.
    steps.showCover = [this](bool shown) {
        m_window.fra->setGeometry(m_window.m_stack->geometry());
        m_window.fra->raise();
        m_window.fra->setVisible(shown);
    };
    // The measure list is filled by the measures' own procedure.
    steps.FillCStovsf = [this](int kind) {
        m_window.parts().measuresPart().FillCStovsf(kind);
    };
    // An environment without this function counts as no ready-mix entered.
    steps.readyMixEntered = [&env] { return env.importedReadyMix && env.importedReadyMix(); };
    steps.showMarketPrices = [this, &env] {
        if (env.showMarketPrices)
            env.showMarketPrices(&m_window);
    };
    steps.tell = [](const QString& text) { ui::Information(text, ui::kProductTitle); };
    steps.mainSystemCode = m_window.slotRecord().MainSystem();
    editor::LoadInProInfo(m_window.m_inProInfo, m_window.m_firstActivated, steps);
}

void BorrowedNormsPart::InputAllXJ(int SendIndex)
{
    if (!m_window.isLoaded() || (SendIndex != EditorGrid::SubItems && SendIndex != EditorGrid::Measures))
        return;
    try {
        editor::InputAllXJ(*m_window.vsfEdit(SendIndex), SendIndex, m_window.sheetContext());
    } catch (const std::exception& e) {
        // sheetContext hands out the window's lasting context, not a copy, so a batch flag left on
        // by an exception would still be on for later price work. It is cleared before the
        // warning, which waits for the user.
        m_window.sheetContext().batchXJ = false;
        ui::Warning(QString::fromUtf8(e.what()), ui::kProductTitle);
    }
}

// The mode of the unit work decides the file type offered: *.ys in norm mode, *.bs in bill mode.
// The chosen path is only passed on; reading the file is left to the import window.
void BorrowedNormsPart::OpenGCLFile()
{
    if (!m_window.isLoaded())
        return;
    const bool normMode = m_window.m_pages->isNormMode();
    const QString filter = normMode ? QStringLiteral("定额工程量(*.ys)|*.ys") : QStringLiteral("标底工程量(*.bs)|*.bs");
    const QString output = QDir::homePath() + QLatin1Char('/') + kTakeoffOutputFolder;
    // With the takeoff folder present, the dialog starts in it with the file name filled in.
    // Without it the start is the bare name, so the dialog picks its own folder and is not sent to
    // a missing one.
    const QString start = (QFileInfo(output).isDir() ? output + QLatin1Char('/') : QString()) + QStringLiteral("工程量汇总文件");
    const QString chosen = ui::getOpenFileName(QStringLiteral("打开..."), start, filter);
    if (chosen.isEmpty())
        return;  // cancelled
    if (QFileInfo(chosen).fileName().isEmpty()) {
        ui::Warning(QStringLiteral("文件名不能为空！"), ui::kShortTitle);
        return;
    }
    // Without an import window in the environment the choice has no effect.
    if (const auto& show = editor::environment().showQuantityImport)
        show(&m_window, chosen);
}

void BorrowedNormsPart::CreatQDToDE()
{
    deriveNormMode(false);
}

void BorrowedNormsPart::CreatQDToDEAsQDKind()
{
    deriveNormMode(true);
}

// Both public copy slots end here and differ only in byBillItem. The request gathers everything
// from the slot's record and the pages first, so the copying code needs the window only as an
// owner for its dialogs.
void BorrowedNormsPart::deriveNormMode(bool byBillItem)
{
    if (!m_window.isLoaded())
        return;
    BusyPointer busy;
    const PrjWindowInfo& slot = m_window.slotRecord();
    editor::NormModeCopyRequest request;
    request.byBillItem = byBillItem;
    request.workFolder = slot.WorkFolder;
    request.infoFile = slot.InfoFilePath();
    request.projectName = slot.InfoText[InfoRows::ProjectName];
    request.singleWorksName = slot.InfoText[InfoRows::SingleWorksName];
    request.unitWorkName = slot.InfoText[InfoRows::UnitWorkTitle];
    request.fileName = slot.UnitName;
    request.billSpec = m_window.m_pages->billSpec();
    request.specialty = slot.InfoCode[InfoRows::Specialty];
    request.normRoot = editor::projectRoots().norm;
    // absolutePath drops the last path element, so a slot folder "/work/3" gives "/work" and the
    // scratch folder is made beside the slot, not inside it. A trailing separator would change
    // this: "/work/3/" gives "/work/3".
    request.scratchParent = QFileInfo(slot.SlotFolder).absolutePath();
    request.owner = &m_window;
    const auto& openPro = editor::environment().openPro;
    editor::DeriveNormModeUnitWork(request, [&busy, &openPro](const QString& path) -> qint32 {
        // The busy pointer would otherwise last until this method returns, and so stay on while
        // the finished copy is being opened. With no openPro in the environment the callback
        // answers 2 and opens nothing.
        busy.restore();
        return openPro ? openPro(path) : 2;
    });
}
