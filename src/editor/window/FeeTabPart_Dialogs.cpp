// The editor window's fee dialogs: the bill fee templates (FBFY on the sub-item bar), the fee
// settings, the user fee files, the base-bound fee rows, the building area and the fee
// description of the fee tab's bar, and the fee classes the information grid applies.
#include "editor/window/FeeTabPart.h"

#include "editor/window/frmEdit.h"

#include <QDir>
#include <QFileInfo>

#include "editor/commands/InfoGridEdits.h"
#include "editor/fees/FeeClassChoice.h"
#include "editor/fees/FeeDialogRunner.h"
#include "editor/fees/FeeTab.h"
#include "editor/fees/frmEdit_BillFY.h"
#include "editor/fees/frmFYSet.h"
#include "editor/fees/frmSelectUserFY.h"
#include "editor/sheets/EditorEnvironment.h"
#include "editor/sheets/SheetColumns.h"
#include "editor/sheets/UnitWorkPages.h"
#include "foundation/CheckedNumber.h"
#include "foundation/modFuction.h"
#include "platform/system/DesktopOpen.h"
#include "platform/ui/CommandBars.h"
#include "startup/AppFolders.h"
#include "storage/PrjWindowInfo.h"
#include "storage/StorageFolders.h"

namespace {

// The one key taken from the sub-item bar; the functions below that take a tab test it together
// with the tab.
const QString kFBFY = QStringLiteral("FBFY");

// The keys of the fee tab's bar that the editor runs.
const QStringList& feeBarKeys()
{
    // feeToolCanRun reads this list, while the dispatch by key is separate: a key added to
    // runFeeDialogTool but not here is reported as unable to run.
    static const QStringList keys{QStringLiteral("FYAddRow"), QStringLiteral("FYDelRow"), QStringLiteral("FYMR"),
                                  QStringLiteral("FYSaveAs"), QStringLiteral("FYGet"),    QStringLiteral("FYSet"),
                                  QStringLiteral("FYFYK"),    QStringLiteral("FYFind"),   QStringLiteral("FYMJ"),
                                  QStringLiteral("BaseJB"),   QStringLiteral("BaseSH"),   QStringLiteral("BaseYG")};
    return keys;
}

// The description's path under the system folder that start-up set, or under SysFile in the
// program folder when that setting is empty. Nothing here checks that the file exists;
// OpenFeeDescription does.
QString feeDescriptionFile()
{
    const QString sysFile = !modStart::AppFolders.SysFile.isEmpty()
                                ? modStart::AppFolders.SysFile
                                : QDir(storage::AppPath()).filePath(QStringLiteral("SysFile"));
    return QDir(sysFile).filePath(QStringLiteral("HelpSM/费用说明.CHM"));
}

}  // namespace

// On the fee tab every key is claimed, known or not; on the sub-item bar only FBFY is. False
// therefore means that the caller may offer the key elsewhere.
bool FeeTabPart::onFeeDialogTool(int tab, const QString& key)
{
    if (!(tab == frmEdit::SubItemTab && key == kFBFY) && tab != frmEdit::FeeTab)
        return false;
    try {
        if (tab == frmEdit::SubItemTab)
            OpenBillFeeTemplates();
        else
            onFeeToolClick(key);
    } catch (const std::exception& e) {
        // A failing tool ends in a message box here and the key still counts as handled, so no
        // standard exception reaches the caller.
        modFuction::ShowErrorBox(e);
    }
    return true;
}

bool FeeTabPart::feeToolCanRun(int tab, const QString& key) const
{
    // This test has to come first, because the FBFY answer below reads the window's pages.
    if (!m_window.isLoaded())
        return false;
    if (tab == frmEdit::SubItemTab && key == kFBFY)
        return m_window.m_pages->isNormMode() == false;
    return tab == frmEdit::FeeTab && m_feeTab && feeBarKeys().contains(key);
}

// Installs the hook through which the information grid applies fee classes. The hook keeps a
// pointer to this part, so it must not be called once the part is gone.
void FeeTabPart::setUpFeeDialogs()
{
    m_window.m_infoHooks->ApplyFeeClasses = [this](long dwKind, long zyKind, long gcKind) {
        // The slot, the grid and the main bars are looked up at each call, not when the hook is
        // installed, so the hook follows their present state.
        const int slot = m_window.m_slot;
        fees::FeeClassTargets targets;
        targets.infoGrid = &m_window.m_pages->vsfEdit(EditorGrid::Info);
        targets.showStatus = [](const QString& text) {
            if (ui::CommandBars* bars = editor::environment().mainBars)
                bars->setCaption(QStringLiteral("miStatusType"), text);
        };
        fees::ApplyFeeClassesSilently(fees::BillFeeUnitWorkOfSlot(slot), fees::BillFeeServicesOfSlot(slot),
                                      {dwKind, zyKind, gcKind}, targets);
    };
}

// Runs the keys that open a dialog or file or fill in a fee row. The rest of feeBarKeys (FYAddRow,
// FYDelRow, FYMR, FYSaveAs) gives false and is left to the caller.
bool FeeTabPart::runFeeDialogTool(const QString& key)
{
    if (key == QLatin1String("FYFYK"))
        OpenFeeManager();
    else if (key == QLatin1String("FYSet"))
        OpenFeeSettings();
    else if (key == QLatin1String("FYGet"))
        GetUserFeeFile();
    else if (key == QLatin1String("BaseJB") || key == QLatin1String("BaseSH") || key == QLatin1String("BaseYG"))
        AddBaseFeeRow(key);
    else if (key == QLatin1String("FYMJ"))
        TakeBuildingArea();
    else if (key == QLatin1String("FYFind"))
        OpenFeeDescription();
    else
        return false;
    return true;
}

// Bill mode only, the same condition as in feeToolCanRun, tested again because a call need not
// have asked there first. The slot is handed over before Form_Load, and the dialog runs after it.
void FeeTabPart::OpenBillFeeTemplates()
{
    if (!m_window.isLoaded() || m_window.m_pages->isNormMode())
        return;
    frmEdit_BillFY dialog(&m_window);
    dialog.setSlot(m_window.m_slot);
    dialog.Form_Load();
    fees::runDialog(dialog);
}

void FeeTabPart::OpenFeeSettings()
{
    if (!m_feeTab)
        return;
    frmFYSet dialog(&m_window);
    dialog.setSlot(m_window.m_slot);
    // The class number comes from the data kept with column 0 of the fee grid; 0 is passed when
    // that data does not begin with a number.
    dialog.setGetGCLB(checked::leadingIntegerOr<qint32>(m_window.m_pages->vsfEdit(EditorGrid::Fees).colData(0).toString(), 0));
    dialog.setGetFYRow(static_cast<qint32>(m_window.m_pages->mlFYIndex));
    dialog.Form_Load();
    fees::runDialog(dialog);
}

void FeeTabPart::GetUserFeeFile()
{
    if (!m_feeTab)
        return;
    frmSelectUserFY dialog(&m_window, storage::AppPath() + QStringLiteral("/用户费用"));
    fees::runDialog(dialog);
    // Any other closing state leaves the fee sheet as it was.
    if (dialog.getFormState() == QLatin1String("Sure"))
        RefreshUserfy(dialog.getFYFileName());
}

// Adds a fee row through AddOneRowFY, then fills its name from the tool's caption and its formula
// from the tool's text, and recalculates the sheet.
void FeeTabPart::AddBaseFeeRow(const QString& key)
{
    if (!m_feeTab)
        return;
    grid::GridModel& fees = m_window.m_pages->vsfEdit(EditorGrid::Fees);
    const int rows = fees.rows();
    // The row number is taken before the add, and the texts go to that number wherever the add
    // leaves the current cell. With row 5 current, row 5 is filled.
    const int r = fees.row();
    AddOneRowFY();
    if (fees.rows() == rows)
        return;  // refused, and said so
    ui::CommandBars* bar = m_window.m_bars[frmEdit::FeeTab];
    fees.setText(r, fees::FeeGridColumns::Name, bar->caption(key));
    fees.setText(r, fees::FeeGridColumns::Formula, bar->text(key));
    RefreshFY();
}

// Writes the unit work's building area as the rate of the current fee row and recalculates. Rows 0
// and 1 are never written.
void FeeTabPart::TakeBuildingArea()
{
    if (!m_feeTab)
        return;
    grid::GridModel& fees = m_window.m_pages->vsfEdit(EditorGrid::Fees);
    const int r = fees.row();
    if (r <= 1 || r >= fees.rows())
        return;
    const QString formula = fees.text(r, fees::FeeGridColumns::Formula);
    // A row with a formula of its own is left alone; an empty formula, or one starting with a
    // space, lets the area in.
    if (!formula.isEmpty() && !formula.startsWith(QLatin1Char(' ')))
        return;
    fees.setText(r, fees::FeeGridColumns::Rate, fees::PlainNumber(m_window.slotRecord().BuildingArea));
    RefreshFY();
}

// Without the file the tool does nothing and shows no message.
void FeeTabPart::OpenFeeDescription()
{
    const QString file = feeDescriptionFile();
    if (QFileInfo(file).isFile())
        sys::openFile(file);
}
