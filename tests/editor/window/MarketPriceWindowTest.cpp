// The resource analysis started from the editor (the tab change, the analysis dialog, the
// market-price entry) and the price dialogs of the materials tab in their windows.
#include <QDir>
#include <QFile>
#include "WindowTestSupport.h"

#include "editor/materials/MaterialsGrid.h"
#include "editor/materials/frmConcret.h"
#include "editor/materials/frmEditYS_Analyz.h"
#include "editor/materials/frmEdit_ModifyZC.h"
#include "editor/materials/frmEdit_SH.h"
#include "editor/materials/frmEdit_SJCoe.h"
#include "editor/materials/frmEdit_SetSJ.h"
#include "editor/window/MaterialsTabPart.h"
#include "platform/grid/GridTableModel.h"
#include "platform/grid/GridWidget.h"
#include "platform/ui/RecordingResponder.h"

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabBar>
#include <QTimer>

using namespace wintest;

namespace {

namespace G = CJGridColumns;
namespace C = SheetColumns;

// Each test opens a unit work with both analysis flags raised and then lets a tab change, a direct
// start or a dialog bring it up to date. Tests that need priced materials append them with line()
// only after a run, so that the run cannot disturb the rows they index.
class MarketPriceWindowTest : public WindowFixture {
protected:
    // The tab is set to the sub-items first and the flags are raised after that, so the next tab
    // change or start made by the test is the one that finds the work out of date.
    frmEdit* changedUnitWork(qint32 mode = kBillPricing)
    {
        UnitWorkSetup setup;
        setup.mode = mode;
        frmEdit* w = openUnitWork(setup);
        w->setTab(frmEdit::SubItemTab);
        // A raised flag is -1 and a cleared one 0; the tests compare with exactly these values.
        w->slotRecord().NeedAnalyse = -1;
        w->slotRecord().NeedAnalyseSJ = -1;
        return w;
    }
    QString database(frmEdit* w) { return w->slotRecord().WorkFolder + QStringLiteral("/GCCJ.mdb"); }
    // A norm row of a norm system the table does not know: the analysis reports it once per run.
    void unknownNormRow(frmEdit* w)
    {
        // The texts go straight into the model instead of through the code entry, so row 1 carries
        // the system number 77 exactly as written here.
        grid::GridModel& fb = *w->vsfEdit(EditorGrid::SubItems);
        fb.setText(1, C::RowSystem, QStringLiteral("77"));
        fb.setText(1, C::RowKind, QStringLiteral("1"));
        fb.setText(1, C::Code, QStringLiteral("1-1-1"));
    }
    // Lines of the materials grid as a fill leaves them.
    int line(frmEdit* w, const QString& code, const QString& name, const QString& kind, const QString& price,
             const QString& quantity = QStringLiteral("2"))
    {
        grid::GridModel& g = *w->vsfEdit(EditorGrid::Materials);
        // 30 columns is only a lower limit that makes room for the columns written below; a grid
        // that is already wider keeps its width.
        if (g.cols() < 30)
            g.setCols(30);
        // The old row count is the index of the appended row: with only the header present, rows()
        // is 1 and the new line becomes row 1. Callers keep the returned index, so it holds only
        // until a refill of the grid.
        const int r = g.rows();
        g.setRows(r + 1);
        g.setText(r, G::Code, code);
        g.setText(r, G::Name, name);
        g.setText(r, G::KindCode, kind);
        g.setText(r, G::Quantity, quantity);
        g.setText(r, G::MarketPrice, price);
        // All three prices start equal and the tax rate is zero, so a price with tax and one
        // without must stay equal after a change, which lets the tests expect the same figure in
        // both.
        g.setText(r, G::RegionPrice, price);
        g.setText(r, G::TaxIncludedPrice, price);
        g.setText(r, G::TaxRate, QStringLiteral("0"));
        return r;
    }
    template <class Dialog>
    static Dialog* shown()
    {
        // Only a visible dialog counts, so one that was closed but not yet destroyed is not taken
        // for an open one. The first match is returned, and null means that none of this type is
        // on screen.
        for (QWidget* top : QApplication::topLevelWidgets())
            if (auto* d = qobject_cast<Dialog*>(top); d && d->isVisible())
                return d;
        return nullptr;
    }
};

// The report box serves as the counter of runs: the unknown norm row makes each run report once,
// so exactly one recorded text means exactly one run. A second run started by the switch to the
// tab would show up as a second text.
TEST_F(MarketPriceWindowTest, EnteringTheMaterialsTabOfAChangedUnitWorkRunsTheAnalysisOnce)
{
    frmEdit* w = changedUnitWork();
    unknownNormRow(w);
    ui::RecordingResponder boxes;
    w->setTab(frmEdit::MaterialsTab);
    // One run: its report once, though the switch of the run found the grid still empty.
    ASSERT_EQ(boxes.texts().size(), 1);
    EXPECT_TRUE(boxes.texts().first().startsWith(QStringLiteral("材机分析中以下各行未能完整分析")));
    EXPECT_EQ(w->Tab(), frmEdit::MaterialsTab);
    EXPECT_TRUE(QFileInfo::exists(database(w)));
    // Both flags must fall together; one left at -1 would make a later tab change or price entry
    // analyse again.
    EXPECT_EQ(w->slotRecord().NeedAnalyse, 0);
    EXPECT_EQ(w->slotRecord().NeedAnalyseSJ, 0);
    EXPECT_FALSE(w->parts().materialsTab().analysisRunning());
    EXPECT_TRUE(w->stEdit()->isEnabled());
    EXPECT_EQ(shown<frmEditYS_Analyz>(), nullptr);
}

TEST_F(MarketPriceWindowTest, AStartedRunSwitchesToTheMaterialsTabButOneFromTheFeeTabStaysThere)
{
    frmEdit* w = changedUnitWork();
    // Here the run is started directly from the sub-item tab, so the switch to the materials tab
    // is made by the run and not by the test.
    EXPECT_TRUE(w->parts().materialsTab().startAnalysis(materials::ShowMaterials));
    EXPECT_EQ(w->Tab(), frmEdit::MaterialsTab);

    w->setTab(frmEdit::SubItemTab);
    // Only this one flag is raised again, and it alone must be enough for entering the fee tab to
    // run the analysis; the 0 expected below shows that the run took place.
    w->slotRecord().NeedAnalyse = -1;
    w->setTab(frmEdit::FeeTab);
    EXPECT_EQ(w->Tab(), frmEdit::FeeTab);
    EXPECT_EQ(w->slotRecord().NeedAnalyse, 0);
}

TEST_F(MarketPriceWindowTest, WhileTheMeterRunsNeitherASecondRunNorATabSwitchCanStart)
{
    frmEdit* w = changedUnitWork();
    unknownNormRow(w);
    // The checks sit in a callback, and without this flag the test would pass unnoticed if no box
    // ever came.
    bool checked = false;
    // The report box comes while the run is still on its way.
    CallbackResponder during([&](const ui::MessageRequest&) {
        EXPECT_TRUE(w->parts().materialsTab().analysisRunning());
        EXPECT_FALSE(w->stEdit()->isEnabled());
        // A start during a run is refused by returning false, not queued; the single request
        // counted at the end confirms that no second report followed.
        EXPECT_FALSE(w->parts().materialsTab().startAnalysis(materials::ShowMaterials));
        EXPECT_FALSE(w->parts().materialsTab().analysisToolReady(frmEdit::MaterialsTab, QStringLiteral("CJCoe")));
        checked = true;
        return ui::Answer::Ok;
    });
    w->setTab(frmEdit::MaterialsTab);
    EXPECT_TRUE(checked);
    EXPECT_EQ(during.m_requests.size(), 1);
}

TEST_F(MarketPriceWindowTest, TheMaterialsToolsAreEnabledWhenARunHasShownTheMaterialsTab)
{
    // The run's own switch to the materials tab comes while the run is on its way; the tools of
    // that tab must not stay disabled once it is done.
    frmEdit* w = changedUnitWork();
    // While a run is on its way analysisToolReady() answers false, so a toolbar refreshed by the
    // run's own tab switch gets disabled tools. The checks below read the bar itself, because only
    // that shows whether it was refreshed again after the end of the run.
    ASSERT_TRUE(w->parts().materialsTab().startAnalysis(materials::ShowMaterials));
    ASSERT_EQ(w->Tab(), frmEdit::MaterialsTab);
    EXPECT_TRUE(w->barEdit(frmEdit::MaterialsTab)->isEnabled(QStringLiteral("CJCoe")));
    EXPECT_TRUE(w->barEdit(frmEdit::MaterialsTab)->isEnabled(QStringLiteral("CJModifyZC")));
}

TEST_F(MarketPriceWindowTest, AFailedRunKeepsTheDatabaseAndFlagsAndLeavesNoDialogOrBusyPointer)
{
    frmEdit* w = changedUnitWork();
    // A first successful run leaves a database whose bytes can be compared later. It also clears
    // the flags, which is why they are raised again below.
    ASSERT_TRUE(w->parts().materialsTab().startAnalysis(materials::StayOnTab));
    const QByteArray previous = readFile(database(w));
    w->slotRecord().NeedAnalyse = -1;
    w->slotRecord().NeedAnalyseSJ = -1;
    // Taking this file away is what makes the next run fail; the message expected below names it.
    QFile::remove(path(QStringLiteral("UserData/GCCJ.mdb")));

    ui::RecordingResponder boxes;
    w->setTab(frmEdit::MaterialsTab);
    ASSERT_EQ(boxes.texts().size(), 1);
    EXPECT_TRUE(boxes.texts().first().contains(QStringLiteral("GCCJ.mdb")));
    // The earlier result must survive byte for byte, and the flags must stay at -1 so that the
    // work still counts as not analysed.
    EXPECT_EQ(readFile(database(w)), previous);
    EXPECT_EQ(w->slotRecord().NeedAnalyse, -1);
    EXPECT_EQ(w->slotRecord().NeedAnalyseSJ, -1);
    EXPECT_EQ(shown<frmEditYS_Analyz>(), nullptr);
    // Qt keeps override cursors on a stack, so null here means that each busy pointer set during
    // the failed run was also restored.
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    EXPECT_TRUE(w->stEdit()->isEnabled());
}

TEST_F(MarketPriceWindowTest, TheAnalysisDialogShowsTheStoredOptionsAndOnlyARunClearsThePriceEntryFlag)
{
    frmEdit* w = changedUnitWork(kNormPricing);
    grid::GridModel& fb = *w->vsfEdit(EditorGrid::SubItems);
    // The options of the analysis are kept as column data of the sub-item sheet, and the dialog
    // reads its check boxes from there.
    fb.setColData(FBSettings::AnalyseMarkedOnlyCol, 1);
    fb.setColData(FBSettings::CompositeFeeCol, 1);
    {
        frmEditYS_Analyz dialog(&w->parts().materialsTab());
        EXPECT_EQ(dialog.windowTitle(), QStringLiteral("材机分析"));
        EXPECT_TRUE(dialog.chkTag->isChecked());
        EXPECT_TRUE(dialog.chkSeprate->isChecked());
        EXPECT_FALSE(dialog.chkJX->isChecked());
        // The dialog has not been shown, so isVisible() would be false for every child; isHidden()
        // tells the box that was hidden on purpose from the others.
        EXPECT_TRUE(dialog.chkJSJ->isHidden());
        dialog.reject();  // closed without a run
    }
    EXPECT_EQ(w->slotRecord().NeedAnalyseSJ, -1);

    frmEditYS_Analyz dialog(&w->parts().materialsTab());
    dialog.chkTag->setChecked(false);
    dialog.chkJX->setChecked(true);
    dialog.setGetShowKind(materials::ShowMaterials);
    EXPECT_TRUE(dialog.cmdSure_Click());
    // The run writes the boxes back to the column data: the marked-only option goes from 1 to 0,
    // the machine option from unset to 1, and the untouched composite fee stays 1 and also reaches
    // the slot record as CombinedFee.
    EXPECT_EQ(fb.colData(FBSettings::AnalyseMarkedOnlyCol).toInt(), 0);
    EXPECT_EQ(fb.colData(FBSettings::MachineSecondAnalysisCol).toInt(), 1);
    EXPECT_EQ(fb.colData(FBSettings::CompositeFeeCol).toInt(), 1);
    EXPECT_EQ(w->slotRecord().CombinedFee, 1);
    EXPECT_EQ(w->slotRecord().NeedAnalyseSJ, 0);
    EXPECT_EQ(w->Tab(), frmEdit::MaterialsTab);
    EXPECT_FALSE(dialog.isVisible());
}

TEST_F(MarketPriceWindowTest, TheToolsOfTheDialogsAreEnabledOnTheirTabs)
{
    frmEdit* w = changedUnitWork();
    EXPECT_TRUE(w->barEdit(frmEdit::SubItemTab)->isEnabled(QStringLiteral("FBSetSJ")));
    EXPECT_TRUE(w->barEdit(frmEdit::MaterialsTab)->isEnabled(QStringLiteral("CJCoe")));
    EXPECT_TRUE(w->barEdit(frmEdit::MaterialsTab)->isEnabled(QStringLiteral("CJModifyZC")));
    // Readiness depends on the pair of tab and tool: the same key that is accepted on its own tab
    // is refused on the other one.
    EXPECT_TRUE(w->parts().materialsTab().analysisToolReady(frmEdit::SubItemTab, QStringLiteral("FBSetSJ")));
    EXPECT_FALSE(w->parts().materialsTab().analysisToolReady(frmEdit::MaterialsTab, QStringLiteral("FBSetSJ")));
    EXPECT_FALSE(w->parts().materialsTab().analysisToolReady(frmEdit::SubItemTab, QStringLiteral("CJCoe")));
    EXPECT_TRUE(w->parts().materialsTab().analysisToolReady(frmEdit::MaterialsTab, QStringLiteral("CJModifyZC")));
}

TEST_F(MarketPriceWindowTest, TheCoefficientToolMultipliesTheLabourPrices)
{
    frmEdit* w = changedUnitWork();
    // The analysis runs on entering the tab, before the two lines are appended, and is not due
    // again when the tool is triggered.
    w->setTab(frmEdit::MaterialsTab);
    const int labour = line(w, QStringLiteral("1"), QStringLiteral("综合工日"), CJKind::Labour, QStringLiteral("100.00"));
    const int steel = line(w, QStringLiteral("2001"), QStringLiteral("钢筋"), CJKind::MaterialAC, QStringLiteral("10.00"));
    // Reset here so that the -1 expected at the end can only come from applying the coefficient.
    w->slotRecord().NeedSave = 0;
    // The trigger below does not return while the dialog is open, so the work on the dialog is
    // queued first and runs inside the dialog's own event loop.
    QTimer::singleShot(0, [] {
        frmEdit_SJCoe* d = shown<frmEdit_SJCoe>();
        ASSERT_NE(d, nullptr);
        // The box keeps only digits and the decimal point, so "-1.1a" becomes "1.1". Entering a
        // coefficient also ticks its line, and that tick decides which prices are multiplied.
        d->txtCoe[materials::LabourLine]->setText(QStringLiteral("-1.1a"));
        EXPECT_EQ(d->txtCoe[materials::LabourLine]->text(), QStringLiteral("1.1"));
        EXPECT_TRUE(d->chkSelect[materials::LabourLine]->isChecked());
        d->cmdSure->click();
    });
    w->barEdit(frmEdit::MaterialsTab)->action(QStringLiteral("CJCoe"))->trigger();
    const grid::GridModel& g = *w->vsfEdit(EditorGrid::Materials);
    // 100.00 times 1.1 gives 110.00, and with a tax rate of 0 the price with tax is the same. The
    // steel line belongs to a kind whose box was not ticked and stays at 10.00.
    EXPECT_EQ(g.text(labour, G::MarketPrice), QStringLiteral("110.00"));
    EXPECT_EQ(g.text(labour, G::TaxIncludedPrice), QStringLiteral("110.00"));
    EXPECT_EQ(g.text(steel, G::MarketPrice), QStringLiteral("10.00"));
    EXPECT_EQ(w->slotRecord().NeedSave, -1);
}

TEST_F(MarketPriceWindowTest, ADoubleClickOnTheMarketPriceOfAMainMaterialOpensItsPriceListAndOKChangesTheSheet)
{
    frmEdit* w = changedUnitWork();
    grid::GridModel& fb = *w->vsfEdit(EditorGrid::SubItems);
    fb.setText(1, C::RowKind, QStringLiteral("5"));
    fb.setText(1, C::RecordId, QStringLiteral("702"));
    fb.setText(1, C::Name, QStringLiteral("瓷砖"));
    fb.setText(1, C::UnitPrice, QStringLiteral("50.00"));
    {
        ui::RecordingResponder report;  // the row names no norm system of the table
        w->setTab(frmEdit::MaterialsTab);
    }
    const int tile = line(w, QStringLiteral("2"), QStringLiteral("瓷砖"), CJKind::MainMaterial, QStringLiteral("50.00"));
    grid::GridModel& g = *w->vsfEdit(EditorGrid::Materials);
    // The id 702 ties this material line to the sheet row prepared above; through it the new price
    // finds its way back to that row's unit price.
    g.setText(tile, G::MaterialId, QStringLiteral("702"));
    QTimer::singleShot(0, [] {
        frmEdit_ModifyZC* d = shown<frmEdit_ModifyZC>();
        ASSERT_NE(d, nullptr);
        // Two rows are the header and the single sheet row that uses this material.
        EXPECT_EQ(d->vsfZC().rows(), 2);
        d->vsfZC().setText(1, materials::ZCList::Price, QStringLiteral("55"));
        d->cmdSure->click();
    });
    grid::GridWidget* view = w->gridView(EditorGrid::Materials);
    // The signal is emitted directly instead of clicking the mouse. Its handler runs the dialog to
    // the end before emit returns, so the results can be checked on the next line.
    emit view->doubleClicked(view->tableModel()->indexOf(tile, G::MarketPrice));
    EXPECT_EQ(g.text(tile, G::MarketPrice), QStringLiteral("55.00"));
    EXPECT_EQ(fb.text(1, C::UnitPrice), QStringLiteral("55.00"));
}

TEST_F(MarketPriceWindowTest, CommercialMortarIsSetAndCancelledOnTheCurrentRow)
{
    frmEdit* w = changedUnitWork();
    grid::GridModel& fb = *w->vsfEdit(EditorGrid::SubItems);
    fb.setText(1, C::Name, QStringLiteral("M5混合砂浆砌砖"));
    fb.setText(1, C::Level, QStringLiteral("1"));
    fb.setText(1, C::Check, QStringLiteral("0"));
    fb.setCurrentCell(1, C::Code);
    {
        frmConcret dialog(&w->parts().materialsTab());
        // The kind picks the material the dialog works on: 2 is mortar and 1 is concrete, as the
        // two window titles show.
        dialog.setGetSetKind(2);
        EXPECT_EQ(dialog.windowTitle(), QStringLiteral("商品砂浆设置"));
        EXPECT_TRUE(dialog.optOne->isChecked());
        dialog.cmdSure->click();
    }
    // Setting mortar writes the kind 2 into the check column and appends the mark to the name;
    // cancelling must undo both, returning the column to 0 and the name to its exact earlier text.
    EXPECT_EQ(fb.text(1, C::Check), QStringLiteral("2"));
    EXPECT_EQ(fb.text(1, C::Name), QStringLiteral("M5混合砂浆砌砖[商浆]"));
    {
        frmConcret dialog(&w->parts().materialsTab());
        dialog.setGetSetKind(2);
        dialog.cmdCacel->click();
    }
    EXPECT_EQ(fb.text(1, C::Check), QStringLiteral("0"));
    EXPECT_EQ(fb.text(1, C::Name), QStringLiteral("M5混合砂浆砌砖"));
    frmConcret concrete(&w->parts().materialsTab());
    concrete.setGetSetKind(1);
    EXPECT_EQ(concrete.windowTitle(), QStringLiteral("商品砼设置"));
}

TEST_F(MarketPriceWindowTest, TheMarketPriceEntryBringsTheAnalysisUpToDateProposesPricesAndAppliesThem)
{
    mainConn.executeScript(QStringLiteral(
        "CREATE TABLE D_SHPrice (ID INTEGER PRIMARY KEY AUTOINCREMENT, Code INTEGER, Name TEXT, Unit TEXT,"
        " Kind INTEGER, BasePrice REAL, CorePrice REAL, CoreCode TEXT);"
        "INSERT INTO D_SHPrice (Code, Name, Unit, Kind, BasePrice, CorePrice, CoreCode) VALUES (1, 'C15-C20', 'm3', 2, 350, 0, 'Z3');"
        "INSERT INTO D_SHPrice (Code, Name, Unit, Kind, BasePrice, CorePrice, CoreCode) VALUES (2, 'C25', 'm3', 2, 370, 0, 'Z3');"));
    frmEdit* w = changedUnitWork();
    {
        // The constructor itself brings the analysis up to date, so the flag and the tab can be
        // checked before the dialog is ever shown.
        frmEdit_SetSJ entry(&w->parts().materialsTab());
        // The unit work changed: the analysis ran first and ended on the materials tab.
        EXPECT_EQ(w->slotRecord().NeedAnalyseSJ, 0);
        EXPECT_EQ(w->Tab(), frmEdit::MaterialsTab);
        EXPECT_EQ(entry.lbl->text(), QStringLiteral("装载完毕！"));
        EXPECT_TRUE(entry.chkZG->isChecked());
        entry.reject();
    }
    // Commercial concrete set on a row flags the analysis only; the entry runs it all the same.
    w->setTab(frmEdit::SubItemTab);
    w->slotRecord().NeedAnalyse = -1;
    {
        frmEdit_SetSJ entry(&w->parts().materialsTab());
        EXPECT_EQ(w->slotRecord().NeedAnalyse, 0);
        EXPECT_EQ(w->Tab(), frmEdit::MaterialsTab);
        entry.reject();
    }
    // The price of 0.00 matters: a mix without a price gets a proposal, while one that already has
    // a price keeps it when the entry opens.
    const int mixRow = line(w, QStringLiteral("8001"), QStringLiteral("C20混凝土"), CJKind::Mix, QStringLiteral("0.00"));
    const int steel = line(w, QStringLiteral("2001"), QStringLiteral("钢筋"), CJKind::MaterialAC, QStringLiteral("10.00"));
    frmEdit_SetSJ entry(&w->parts().materialsTab());
    // The entry has the same rows as the materials grid and hides those that do not concern it
    // instead of leaving them out, so one row index is valid in both grids.
    EXPECT_EQ(entry.vsfSJ().rows(), w->vsfEdit(EditorGrid::Materials)->rows());
    EXPECT_TRUE(entry.vsfSJ().isRowHidden(steel));
    // C20 falls within the listed range C15-C20, so 350 is proposed and not the 370 of C25. The
    // proposal is the plain number; applying it writes it with two decimals.
    EXPECT_EQ(entry.vsfSJ().text(mixRow, G::TaxIncludedPrice), QStringLiteral("350"));
    // The prices applied are kept with the unit work (its market-price pages written anew).
    const QDir work(w->slotRecord().WorkFolder);
    // Both files are deleted first, so finding them afterwards proves that applying the prices
    // wrote them.
    QFile::remove(work.filePath(UnitWorkFiles::SC));
    QFile::remove(work.filePath(UnitWorkFiles::ZL));
    entry.cmdSure_Click();
    const grid::GridModel& g = *w->vsfEdit(EditorGrid::Materials);
    EXPECT_EQ(g.text(mixRow, G::TaxIncludedPrice), QStringLiteral("350.00"));
    EXPECT_EQ(g.text(mixRow, G::MarketPrice), QStringLiteral("350.00"));
    // Applying marks the mix as provisional; the hidden steel line gets no mark at all.
    EXPECT_EQ(g.text(mixRow, G::Provisional), QStringLiteral("1"));
    EXPECT_EQ(g.text(steel, G::Provisional), QString());
    EXPECT_TRUE(QFile::exists(work.filePath(UnitWorkFiles::SC)));
    EXPECT_TRUE(QFile::exists(work.filePath(UnitWorkFiles::ZL)));
    EXPECT_EQ(entry.lbl->text(), QStringLiteral("分析完毕！"));
}

TEST_F(MarketPriceWindowTest, TheReadyMixListShowsPumpedFirstStoresTheListShownAndOverwritesEveryMix)
{
    // Kind 1 is the non-pumped list and kind 2 the pumped one. The ids are given in the order of
    // insertion, so C20 is id 1 at 320 non-pumped and id 2 at 345 pumped, which the queries at the
    // end rely on.
    mainConn.executeScript(QStringLiteral(
        "CREATE TABLE D_SHPrice (ID INTEGER PRIMARY KEY AUTOINCREMENT, Code INTEGER, Name TEXT, Unit TEXT,"
        " Kind INTEGER, BasePrice REAL, CorePrice REAL, CoreCode TEXT);"
        "INSERT INTO D_SHPrice (Code, Name, Unit, Kind, BasePrice, CorePrice, CoreCode) VALUES (1, 'C20', 'm3', 1, 320, 0, 'Z3');"
        "INSERT INTO D_SHPrice (Code, Name, Unit, Kind, BasePrice, CorePrice, CoreCode) VALUES (1, 'C20', 'm3', 2, 345, 0, 'Z3');"
        "INSERT INTO D_SHPrice (Code, Name, Unit, Kind, BasePrice, CorePrice, CoreCode) VALUES (3, 'C30', 'm3', 2, 375, 0, 'Z3');"));
    frmEdit* w = changedUnitWork();
    w->parts().materialsTab().startAnalysis(materials::ShowMaterials);
    // One mix has a price and the other has none, to tell the two cases apart: on opening, the
    // first keeps 300.00 and the second is offered the pumped C30 price of 375.
    const int priced = line(w, QStringLiteral("8001"), QStringLiteral("C20混凝土"), CJKind::Mix, QStringLiteral("300.00"));
    const int other = line(w, QStringLiteral("8002"), QStringLiteral("C30混凝土"), CJKind::Mix, QStringLiteral("0.00"));
    frmEdit_SetSJ entry(&w->parts().materialsTab());
    EXPECT_EQ(entry.vsfSJ().text(priced, G::TaxIncludedPrice), QStringLiteral("300.00"));
    EXPECT_EQ(entry.vsfSJ().text(other, G::TaxIncludedPrice), QStringLiteral("375"));

    frmEdit_SH list(&entry);
    EXPECT_EQ(list.windowTitle(), QStringLiteral("商砼价格维护"));
    EXPECT_TRUE(list.optSH2->isChecked());
    // The header and the two pumped entries make three rows; the non-pumped list below has the
    // header and one entry.
    ASSERT_EQ(list.vsfSH().rows(), 3);
    // Edits of the non-pumped list are dropped by switching back.
    list.optSH1->click();
    ASSERT_EQ(list.vsfSH().rows(), 2);
    // Column 4 holds the base price. This 999 must never reach the table, because switching lists
    // reloads the rows and only the list on screen is stored.
    list.vsfSH().setText(1, 4, QStringLiteral("999"));
    list.optSH2->click();
    list.vsfSH().setText(1, 4, QStringLiteral("350"));
    list.cmdSure->click();
    EXPECT_EQ(mainConn.query(QStringLiteral("select BasePrice from D_SHPrice where ID=1")).number(0), 320);
    EXPECT_EQ(mainConn.query(QStringLiteral("select BasePrice from D_SHPrice where ID=2")).number(0), 350);
    // Accepting the list proposes prices anew for every mix, even those that had one: 300.00 gives
    // way to the edited 350, while C30 gets its unchanged 375 again.
    EXPECT_EQ(entry.vsfSJ().text(priced, G::TaxIncludedPrice), QStringLiteral("350"));
    EXPECT_EQ(entry.vsfSJ().text(other, G::TaxIncludedPrice), QStringLiteral("375"));
}

}  // namespace
