// The editor window's borrowed norms and supplementary items, the first activation of a unit work
// made from a quantity file, and the norm-mode copy of a bill-mode unit work. The work is done by
// editor/entry (BorrowedNorms, SupplementaryItems) and editor/window (FirstActivation) and editor/sheets
// (NormModeCopy); the window picks the sheet, hands over the unit work's values and moves the
// code editor.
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

#include <QDir>
#include <QFileInfo>
#include <QFrame>
#include <QStackedWidget>

namespace {

// The takeoff program's output folder for estimates.
const QString kTakeoffOutputFolder = QStringLiteral("墨凡算量输出文件/套价");

}  // namespace

void frmEdit::AddmnuAddDE()
{
    // The test does more than pick the sheets with norms: m_bars has six entries and the reports
    // tab is number 6, so an unchecked tab could index past its end.
    const int tab = Tab();
    if (!isLoaded() || (tab != SubItemTab && tab != MeasureTab))
        return;
    editor::fillBorrowedMenu(*m_bars[static_cast<size_t>(tab)],
                             editor::AddmnuAddDE(editor::mainConnection(), mlMainSystemID));
}

void frmEdit::AddSppendDE(const QString& SendCode)
{
    const int tab = Tab();
    if (!isLoaded() || (tab != SubItemTab && tab != MeasureTab))
        return;
    // The grids are numbered one ahead of the tabs: SubItemTab is 1 and its sheet is grid 2,
    // MeasureTab is 2 and its sheet is grid 3.
    const int index = tab + 1;
    try {
        // A negative row means nothing was inserted, so the unit work is not marked changed and
        // the code editor stays where it is.
        if (editor::InsertBorrowedRow(*vsfEdit(index), SendCode.trimmed()) < 0)
            return;
        markChanged();
        editCodeWithFocus(index);
        // The current norm system of the entry core becomes the borrowed one, so what is typed in
        // the code box is entered under it and not under the main system. Text without a leading
        // number gives 0.
        const long code = checked::leadingIntegerOr<long>(SendCode.trimmed(), 0);
        m_entry->code.mlCurSystemID = code;
        m_entry->code.mlCurSystemXH = editor::normSystemPosition(code);
        // This is only a notice: the row is already in the sheet and stays there when the borrowed
        // system has no prices for the region.
        if (!editor::BorrowedSystemHasPrices(SendCode, m_region))
            ui::Warning(editor::kNoBorrowedPrices, ui::kProductTitle);
    } catch (const std::exception& e) {
        modFuction::ShowErrorBox(e);
    }
}

void frmEdit::PutBCtoEdit(const grid::GridModel& vsfNewBC, const grid::GridModel& vsfOldBC, bool newItemsTab)
{
    const int tab = Tab();
    if (!isLoaded() || (tab != SubItemTab && tab != MeasureTab))
        return;
    const int index = tab + 1;
    editor::SupplementaryContext ctx;
    ctx.pricingMode = slotRecord().PricingMode;
    ctx.mainSystemCode = slotRecord().MainSystem();
    // The item code prices its rows through this callback and so needs no knowledge of the window.
    // ctx lives only for this call.
    ctx.TotalCurrentPrice = [this](grid::GridModel& sheet, int row) { TotalCurrentPrice(sheet, row); };
    try {
        if (editor::PutBCtoEdit(*vsfEdit(index), vsfNewBC, vsfOldBC, newItemsTab, ctx) >= 0)
            editCodeWithFocus(index);
    } catch (const std::exception& e) {
        modFuction::ShowErrorBox(e);
    }
    // Runs after a failure too, so a sheet that was partly filled before an exception still counts
    // as changed and the closing question is asked.
    markChanged();
}

void frmEdit::PutBCtoQT(const grid::GridModel& vsfOldBC)
{
    const int tab = Tab();
    if (!isLoaded() || (tab != SubItemTab && tab != MeasureTab))
        return;
    const int index = tab + 1;
    // An other-items sheet never shown yet gets its default list first, as showing it would:
    // the detail lists write their totals into that list's rows, which must not be the items'.
    fillMissingOtherItems();
    // With no item moved, the method leaves before any numbering, pricing or change mark.
    if (editor::PutBCtoQT(*vsfEdit(index), *vsfEdit(EditorGrid::OtherItems), vsfOldBC) <= 0)
        return;
    // The sheet the items left is priced and numbered without them, and the other items are
    // totalled with them.
    editor::GetBCOrder(*vsfEdit(index));
    TotalPrice(index);
    m_cellHooks->TotalQTPrice();
    markChanged();
}

void frmEdit::GetBCOrder()
{
    // On the other tabs the call does nothing. The pointer is tested first because a tab may have
    // no grid to show.
    if (grid::GridModel* sheet = shownGrid(); sheet && (Tab() == SubItemTab || Tab() == MeasureTab))
        editor::GetBCOrder(*sheet);
}

void frmEdit::FillOneBCDE()
{
    if (grid::GridModel* sheet = shownGrid(); sheet && (Tab() == SubItemTab || Tab() == MeasureTab)) {
        editor::FillOneBCDE(*sheet);
        markChanged();
    }
}

void frmEdit::LoadInProInfo()
{
    if (!isLoaded())
        return;
    // The first activation is run by editor::LoadInProInfo, which reaches the window only through
    // these callbacks. A step whose service the environment lacks is left unset or does nothing.
    editor::FirstActivationSteps steps;
    steps.currentTab = [this] { return Tab(); };
    steps.setTab = [this](int tab) { setTab(tab); };
    // The bill standard is kept in two places, the column data of the sub-item grid and mlQDType
    // of the pages. Both are set together, because setting one alone would leave the sheet and the
    // pages on different standards.
    steps.use2013Standard = [this] {
        m_pages->vsfEdit(EditorGrid::SubItems).setColData(FBSettings::BillSpecCol, static_cast<int>(BillSpec::Spec2013));
        showSheetSettings();
        m_pages->mlQDType = static_cast<long>(BillSpec::Spec2013);
    };
    const editor::Environment& env = editor::environment();
    if (env.importQuantities)
        steps.importQuantities = [this, &env](const QString& path) { return env.importQuantities(this, path); };
    steps.InputAllXJ = [this](int index) { InputAllXJ(index); };
    // The cover takes the current rectangle of the page stack at each call, so it still fits after
    // the window was resized. It is raised because it would otherwise lie behind the stack it has
    // to hide.
    steps.showCover = [this](bool shown) {
        fra->setGeometry(m_stack->geometry());
        fra->raise();
        fra->setVisible(shown);
    };
    // The measure list is filled by the measures' own procedure once it exists.
    steps.FillCStovsf = [this](int kind) {
        // The lookup needs the exact signature: a slot of that name with other parameters is not
        // found. When there is none the step is skipped without a warning from Qt.
        if (metaObject()->indexOfMethod("FillCStovsf(int)") >= 0)
            QMetaObject::invokeMethod(this, "FillCStovsf", Q_ARG(int, kind));
    };
    steps.readyMixEntered = [&env] { return env.importedReadyMix && env.importedReadyMix(); };
    steps.showMarketPrices = [this, &env] {
        if (env.showMarketPrices)
            env.showMarketPrices(this);
    };
    steps.tell = [](const QString& text) { ui::Information(text, ui::kProductTitle); };
    steps.mainSystemCode = slotRecord().MainSystem();
    editor::LoadInProInfo(m_inProInfo, m_firstActivated, steps);
}

// SendIndex is a grid index, not a tab number; grids other than the sub-item and measure sheets
// are ignored.
void frmEdit::InputAllXJ(int SendIndex)
{
    if (!isLoaded() || (SendIndex != EditorGrid::SubItems && SendIndex != EditorGrid::Measures))
        return;
    try {
        editor::InputAllXJ(*vsfEdit(SendIndex), SendIndex, sheetContext());
    } catch (const std::exception& e) {
        // The batch flag belongs to the state all sheet commands share. An exception can leave the
        // batch before it clears the flag, and the commands that follow would then still run as
        // part of a batch.
        sheetContext().batchXJ = false;
        ui::Warning(QString::fromUtf8(e.what()), ui::kProductTitle);
    }
}

void frmEdit::OpenGCLFile()
{
    if (!isLoaded())
        return;
    const bool normMode = m_pages->isNormMode();
    const QString filter = normMode ? QStringLiteral("定额工程量(*.ys)|*.ys") : QStringLiteral("标底工程量(*.bs)|*.bs");
    const QString output = QDir::homePath() + QLatin1Char('/') + kTakeoffOutputFolder;
    // With the takeoff folder present the dialog starts at 墨凡算量输出文件/套价/工程量汇总文件 under the home
    // folder. Without it only the bare file name is proposed, with no folder before it.
    const QString start = (QFileInfo(output).isDir() ? output + QLatin1Char('/') : QString()) + QStringLiteral("工程量汇总文件");
    const QString chosen = ui::getOpenFileName(QStringLiteral("打开..."), start, filter);
    if (chosen.isEmpty())
        return;  // cancelled
    // QFileInfo gives an empty file name for a path that ends in a slash, so this catches a folder
    // given in place of a file.
    if (QFileInfo(chosen).fileName().isEmpty()) {
        ui::Warning(QStringLiteral("文件名不能为空！"), ui::kShortTitle);
        return;
    }
    if (const auto& show = editor::environment().showQuantityImport)
        show(this, chosen);
}

void frmEdit::CreatQDToDE()
{
    deriveNormMode(false);
}

void frmEdit::CreatQDToDEAsQDKind()
{
    deriveNormMode(true);
}

// Both norm-mode commands end here and differ only in byBillItem. The request is filled from the
// slot record, except for the bill standard, which comes from the loaded pages.
void frmEdit::deriveNormMode(bool byBillItem)
{
    if (!isLoaded())
        return;
    BusyPointer busy;
    const PrjWindowInfo& slot = slotRecord();
    editor::NormModeCopyRequest request;
    request.byBillItem = byBillItem;
    request.workFolder = slot.WorkFolder;
    request.infoFile = slot.InfoFilePath();
    request.projectName = slot.InfoText[InfoRows::ProjectName];
    request.singleWorksName = slot.InfoText[InfoRows::SingleWorksName];
    request.unitWorkName = slot.InfoText[InfoRows::UnitWorkTitle];
    request.fileName = slot.UnitName;
    request.billSpec = m_pages->mlQDType;
    request.specialty = slot.InfoCode[InfoRows::Specialty];
    request.normRoot = editor::projectRoots().norm;
    // absolutePath gives the folder that holds the slot folder: for /work/slot3 it is /work, so
    // the scratch files lie beside the slot folder and not inside it. This holds only while
    // SlotFolder has no trailing slash, since /work/slot3/ would give /work/slot3.
    request.scratchParent = QFileInfo(slot.SlotFolder).absolutePath();
    request.owner = this;
    const auto& openPro = editor::environment().openPro;
    editor::DeriveNormModeUnitWork(request, [&busy, &openPro](const QString& path) -> qint32 {
        // The normal pointer returns before the derived unit work is opened, so any window shown
        // while opening does not appear under the busy pointer.
        busy.restore();
        return openPro ? openPro(path) : 2;
    });
}
