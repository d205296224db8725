// A save brings what the sheets' figures give up to date, whichever tab the user visited: the fee
// sheets, the total in the information, the tag and the project index, the measures a unit work
// gets from the library; the reports tab makes the resource analysis and its pages it reads. The
// unit works are priced through the real editor on the shipped sample, and what a save wrote is
// read back from the unit-work file.
#include "PricedSampleFixture.h"
#include "storage/UnitWorkLabel.h"

#include "editor/materials/ProvisionalAnalysis.h"
#include "editor/window/TabToolsPart.h"
#include "platform/grid/GridTableModel.h"
#include "platform/ui/RecordingResponder.h"
#include "storage/ModMergeAndUnpick.h"

#include <QDateTime>
#include <QFileInfo>
#include <QTemporaryDir>

using namespace wintest;

namespace {

namespace C = SheetColumns;
namespace F = fees::FeeGridColumns;

constexpr int kTotalCostCol = 27;  // TotalFY: the class's total cost

class SaveRefreshTest : public PricedSampleFixture {
protected:
    // A bill-mode unit work of the 2013 standard priced on the sub-item tab only: 平整场地 with
    // its norm, a second bill with a quantity typed as an expression and its norm.
    frmEdit* pricedBillWork()
    {
        const int slot = prepareUnitWork();
        listInProjectIndex(PrjWindows[slot]);
        frmEdit* w = showWindow(slot);
        EXPECT_TRUE(w->isLoaded());
        w->parts().tabTools().switchBillStandard(2);
        grid::GridModel& items = *w->vsfEdit(EditorGrid::SubItems);
        enterItem(w, EditorGrid::SubItems, 2, QStringLiteral("1-1-1"), QString());
        enterItem(w, EditorGrid::SubItems, nextFreeRow(items), QStringLiteral("010101003"), QStringLiteral("12.5*2"));
        enterItem(w, EditorGrid::SubItems, nextFreeRow(items), QStringLiteral("1-2-2"), QString());
        return w;
    }

    frmEdit* pricedNormWork()
    {
        UnitWorkSetup setup;
        setup.mode = kNormPricing;
        frmEdit* w = showWindow(prepareUnitWork(setup));
        EXPECT_TRUE(w->isLoaded());
        grid::GridModel& items = *w->vsfEdit(EditorGrid::SubItems);
        enterItem(w, EditorGrid::SubItems, nextFreeRow(items), QStringLiteral("1-1-1"), QStringLiteral("12"));
        enterItem(w, EditorGrid::SubItems, nextFreeRow(items), QStringLiteral("1-2-2"), QStringLiteral("2.5*2"));
        return w;
    }

    static int rowOfCode(const grid::GridModel& sheet, const QString& code)
    {
        for (int r = 1; r < sheet.rows(); ++r)
            if (sheet.text(r, C::Code).startsWith(code))
                return r;
        return -1;
    }

    // A quantity typed into its cell, as the grid hands the edit over.
    static void typeQuantity(frmEdit* w, int row, const QString& quantity)
    {
        ASSERT_GT(row, 0);
        ASSERT_TRUE(w->gridView(EditorGrid::SubItems)->tableModel()->commitEdit(row, C::BaseQuantity, quantity));
        settle();
    }

    // The working folder of the unit-work file as a save left it, unpacked.
    QString savedFolder(const PrjWindowInfo& slot)
    {
        auto scratch = std::make_unique<QTemporaryDir>();
        EXPECT_TRUE(UnitWorkFile::unpack(slot.FilePath(), scratch->path()).ok());
        const QString folder = scratch->path() + QLatin1Char('/') + slot.UnitName;
        unpacked.push_back(std::move(scratch));
        return folder;
    }
    grid::GridModel savedPage(const PrjWindowInfo& slot, const QString& page)
    {
        return loadGrid(savedFolder(slot) + QLatin1Char('/') + page);
    }
    QString savedTotal(const PrjWindowInfo& slot)
    {
        return loadGrid(savedFolder(slot) + slot.InfoExt).text(InfoRows::TotalCost, InfoColumns::Value);
    }
    static QString tagTotal(const PrjWindowInfo& slot)
    {
        const QStringList tag = ModMergeAndUnpick::GetFileTag(slot.FilePath()).split(QLatin1Char(';'));
        return tag.size() > InfoRows::TotalCost ? tag[InfoRows::TotalCost] : QString();
    }

    // Each fee line of a saved fee page as the fee tab shows it.
    static void expectSameFeeLines(const grid::GridModel& saved, const grid::GridModel& shown)
    {
        ASSERT_EQ(saved.rows(), shown.rows());
        for (int r = 1; r < shown.rows(); ++r) {
            SCOPED_TRACE(shown.text(r, F::Name).toStdString());
            EXPECT_EQ(saved.text(r, F::Name), shown.text(r, F::Name));
            EXPECT_EQ(saved.text(r, F::Amount), shown.text(r, F::Amount));
        }
    }

    static QStringList texts(const grid::GridModel& g)
    {
        QStringList out;
        for (int r = 0; r < g.rows(); ++r) {
            QStringList row;
            for (int c = 0; c < g.cols(); ++c)
                row << g.text(r, c);
            out << row.join(QLatin1Char('|'));
        }
        return out;
    }
    // The cells of the sheets, other items and fees as they stand.
    static QList<QStringList> cells(frmEdit* w)
    {
        QList<QStringList> out;
        for (int index : {EditorGrid::SubItems, EditorGrid::Measures, EditorGrid::OtherItems, EditorGrid::Fees})
            out << texts(*w->vsfEdit(index));
        return out;
    }
    static void expectSameCells(const QList<QStringList>& before, const QList<QStringList>& after)
    {
        ASSERT_EQ(before.size(), after.size());
        const char* names[] = {"sub-items", "measures", "other items", "fees"};
        for (int i = 0; i < before.size(); ++i) {
            SCOPED_TRACE(names[i]);
            ASSERT_EQ(before[i].size(), after[i].size());
            for (int r = 0; r < before[i].size(); ++r)
                EXPECT_EQ(before[i][r].toStdString(), after[i][r].toStdString()) << "row " << r;
        }
    }

    // The materials lines of a materials page: code, name and quantity of each.
    static QStringList materialLines(const grid::GridModel& lines)
    {
        namespace G = CJGridColumns;
        QStringList out;
        for (int r = G::FirstDataRow; r < lines.rows(); ++r)
            if (!lines.text(r, G::Code).isEmpty())
                out << lines.text(r, G::Code) + u'|' + lines.text(r, G::Name) + u'|' + lines.text(r, G::Quantity);
        return out;
    }
    // The materials tab visited (which analyses the unit work) and the unit work saved: the
    // materials lines of the saved page.
    QStringList analysedAndSaved(frmEdit* w)
    {
        w->setTab(frmEdit::MaterialsTab);
        settle();
        w->setTab(frmEdit::SubItemTab);
        settle();
        EXPECT_TRUE(w->BakPro(true, false, true));
        const QStringList lines = materialLines(savedPage(w->slotRecord(), UnitWorkFiles::CJ));
        EXPECT_FALSE(lines.isEmpty());
        return lines;
    }

    std::vector<std::unique_ptr<QTemporaryDir>> unpacked;
};

// Bill mode: a quantity changed and saved at once, the fee tab never shown: the file holds the fee
// lines and the total that the fee tab then shows, and so do the tag and the project index.
TEST_F(SaveRefreshTest, ASaveRightAfterAQuantityEditWritesTheNewFeeLinesAndTotal)
{
    frmEdit* w = pricedBillWork();
    ui::RecordingResponder boxes;
    PrjWindowInfo& slot = w->slotRecord();
    ASSERT_TRUE(w->BakPro(true, false, true));
    const grid::GridModel first = savedPage(slot, UnitWorkFiles::FY);
    ASSERT_GT(first.rows(), 1);
    const int subItems = feeRow(first, QStringLiteral("分部分项工程费"));
    ASSERT_GT(subItems, 0);
    EXPECT_GT(number(first.text(subItems, F::Amount)), 0);

    typeQuantity(w, rowOfCode(*w->vsfEdit(EditorGrid::SubItems), QStringLiteral("1-2-2")), QStringLiteral("40"));
    ASSERT_TRUE(w->BakPro(true, false, true));
    const grid::GridModel saved = savedPage(slot, UnitWorkFiles::FY);
    EXPECT_NE(saved.text(subItems, F::Amount), first.text(subItems, F::Amount));
    const QString total = saved.text(saved.rows() - 1, F::Amount);
    EXPECT_EQ(number(savedTotal(slot)), number(total));
    EXPECT_EQ(number(tagTotal(slot)), number(total));
    EXPECT_EQ(number(loadGrid(path(QStringLiteral("SysData/QDOpen.Buff"))).text(3, measures::IndexColumns::Cost)),
              number(total));

    w->setTab(frmEdit::FeeTab);
    settle();
    expectSameFeeLines(saved, *w->vsfEdit(EditorGrid::Fees));
    EXPECT_TRUE(boxes.requests().isEmpty()) << boxes.lastText().toStdString();
}

// Norm mode: the fee classes and each class's fee sheet follow the edit in the file.
TEST_F(SaveRefreshTest, NormModeASaveRightAfterAQuantityEditWritesTheNewFeeSheets)
{
    frmEdit* w = pricedNormWork();
    ui::RecordingResponder boxes;
    PrjWindowInfo& slot = w->slotRecord();
    ASSERT_TRUE(w->BakPro(true, false, true));
    const grid::GridModel firstTotals = savedPage(slot, UnitWorkFiles::TotalFY);
    ASSERT_GT(firstTotals.rows(), 1);

    typeQuantity(w, rowOfCode(*w->vsfEdit(EditorGrid::SubItems), QStringLiteral("1-1-1")), QStringLiteral("20"));
    ASSERT_TRUE(w->BakPro(true, false, true));
    const grid::GridModel totals = savedPage(slot, UnitWorkFiles::TotalFY);
    const QString total = savedTotal(slot);
    EXPECT_GT(number(total), 0);
    double sum = 0;
    for (int r = 1; r < totals.rows(); ++r)
        sum += number(totals.text(r, kTotalCostCol));
    EXPECT_EQ(money(sum), money(number(total)));
    EXPECT_EQ(number(tagTotal(slot)), number(total));

    // The fee tab shows the classes as the file has them, and each class's sheet as saved.
    w->setTab(frmEdit::FeeTab);
    settle();
    const grid::GridModel shownTotals = loadGrid(slot.WorkFolder + QLatin1Char('/') + UnitWorkFiles::TotalFY);
    ASSERT_EQ(shownTotals.rows(), totals.rows());
    bool changed = false;
    for (int r = 1; r < totals.rows(); ++r) {
        EXPECT_EQ(totals.text(r, kTotalCostCol), shownTotals.text(r, kTotalCostCol)) << r;
        changed = changed || totals.text(r, kTotalCostCol) != firstTotals.text(r, kTotalCostCol);
        const QString page = UnitWorkFiles::FYn(r);
        if (QFileInfo::exists(slot.WorkFolder + QLatin1Char('/') + page))
            expectSameFeeLines(savedPage(slot, page), loadGrid(slot.WorkFolder + QLatin1Char('/') + page));
    }
    EXPECT_TRUE(changed);
    EXPECT_TRUE(boxes.requests().isEmpty()) << boxes.lastText().toStdString();
}

// The measures tab never shown: the save fills the measure sheet from the library, by the
// specialty of the work (建筑工程), once; the tab then shows the same, and a save after it
// fills nothing more.
TEST_F(SaveRefreshTest, ANeverShownMeasuresTabIsSavedWithTheLibrarysMeasuresOnce)
{
    frmEdit* w = pricedBillWork();
    ui::RecordingResponder boxes;
    PrjWindowInfo& slot = w->slotRecord();
    ASSERT_TRUE(w->BakPro(true, false, true));
    const grid::GridModel cs = savedPage(slot, UnitWorkFiles::CS);
    QStringList items;
    for (int r = 1; r < cs.rows(); ++r)
        if (cs.text(r, C::Level) == QStringLiteral("0") && !cs.text(r, C::Code).isEmpty())
            items << cs.text(r, C::Code);
    EXPECT_EQ(items, (QStringList{"011707002001", "011707004001", "011707005001", "011707007001"}));
    const grid::GridModel fees = savedPage(slot, UnitWorkFiles::FY);
    EXPECT_GT(number(fees.text(feeRow(fees, QStringLiteral("措施项目费")), F::Amount)), 0);

    const QStringList saved = texts(*w->vsfEdit(EditorGrid::Measures));
    w->setTab(frmEdit::MeasureTab);
    settle();
    EXPECT_EQ(texts(*w->vsfEdit(EditorGrid::Measures)), saved);
    w->setTab(frmEdit::SubItemTab);
    typeQuantity(w, rowOfCode(*w->vsfEdit(EditorGrid::SubItems), QStringLiteral("1-2-2")), QStringLiteral("30"));
    ASSERT_TRUE(w->BakPro(true, false, true));
    QStringList again;
    const grid::GridModel cs2 = savedPage(slot, UnitWorkFiles::CS);
    for (int r = 1; r < cs2.rows(); ++r)
        if (cs2.text(r, C::Level) == QStringLiteral("0") && !cs2.text(r, C::Code).isEmpty())
            again << cs2.text(r, C::Code);
    EXPECT_EQ(again, items);
    EXPECT_TRUE(boxes.requests().isEmpty()) << boxes.lastText().toStdString();
}

// "是否保存所做的修改！" whenever something is unsaved: an edit is, what only the save refreshes is
// not. Yes saves the new figures, which the unit work shows again when it is opened.
TEST_F(SaveRefreshTest, ClosingAsksWhileAnEditIsUnsavedAndItsYesSavesTheNewFigures)
{
    frmEdit* w = pricedBillWork();
    PrjWindowInfo& slot = w->slotRecord();
    ASSERT_TRUE(w->BakPro(true, false, true));
    EXPECT_EQ(slot.NeedSave, 0);
    const int backups = backupRows(slot.FilePath());
    const QString question = frmEdit::SaveQuestion(storage::UnitWorkLabel(slot));
    // A save with nothing changed is no change: no backup row, nothing left to ask about.
    ASSERT_TRUE(w->BakPro(true, false, true));
    EXPECT_EQ(slot.NeedSave, 0);
    EXPECT_EQ(backupRows(slot.FilePath()), backups);

    typeQuantity(w, rowOfCode(*w->vsfEdit(EditorGrid::SubItems), QStringLiteral("1-2-2")), QStringLiteral("40"));
    {
        ui::RecordingResponder boxes;
        boxes.queueAnswers({ui::Answer::Cancel});
        EXPECT_FALSE(w->Form_Unload());
        EXPECT_EQ(boxes.texts(), QStringList{question});
    }
    const PrjWindowInfo closed = slot;
    {
        ui::RecordingResponder boxes;
        boxes.queueAnswers({ui::Answer::Yes});
        ASSERT_TRUE(w->Form_Unload());
        EXPECT_EQ(boxes.texts(), QStringList{question});
    }
    const grid::GridModel saved = savedPage(closed, UnitWorkFiles::FY);
    const int again = reopenSlot(closed);
    ASSERT_GT(again, 0);
    frmEdit* reopened = showWindow(again);
    ui::RecordingResponder boxes;
    reopened->setTab(frmEdit::FeeTab);
    settle();
    expectSameFeeLines(saved, *reopened->vsfEdit(EditorGrid::Fees));
    // Seeing the fee tab changed nothing of the user's.
    reopened->setTab(frmEdit::SubItemTab);
    EXPECT_TRUE(reopened->Form_Unload());
    EXPECT_TRUE(boxes.requests().isEmpty()) << boxes.lastText().toStdString();
}

// The reports tab of a unit work whose materials tab was never shown: the composite unit-price
// analysis tables (B64, B65, B66) have their blocks; the materials tab and back with nothing
// edited tells nothing.
TEST_F(SaveRefreshTest, TheCompositeAnalysisTablesAreFilledWithoutAVisitToTheMaterialsTab)
{
    frmEdit* w = pricedBillWork();
    ui::RecordingResponder boxes;
    w->setTab(frmEdit::FeeTab);
    settle();
    w->setTab(frmEdit::ReportsTab);
    settle();
    ASSERT_NE(w->reportTab(), nullptr);
    ASSERT_TRUE(w->reportTab()->outcome.complete) << w->reportTab()->outcome.message.toStdString();
    for (const char* number : {"21", "66", "67"}) {
        SCOPED_TRACE(number);
        const grid::GridModel t = table(w, QString::fromLatin1(number));
        EXPECT_GE(bodyColumn(t, 2).count(QStringLiteral("合计")), 2);
    }
    EXPECT_TRUE(boxes.requests().isEmpty()) << boxes.lastText().toStdString();

    w->setTab(frmEdit::MaterialsTab);
    settle();
    w->setTab(frmEdit::ReportsTab);
    settle();
    EXPECT_TRUE(boxes.requests().isEmpty()) << boxes.lastText().toStdString();
}

// The box about an out-of-date analysis comes only when it is: a bill code changed behind the
// analysis' back (no edit flags the analysis) makes the materials tab's repricing say so once; the
// reports then make the analysis again and tell nothing more.
TEST_F(SaveRefreshTest, TheOutOfDateBoxComesOnlyWhenTheAnalysisIsOutOfDate)
{
    frmEdit* w = pricedBillWork();
    ui::RecordingResponder boxes;
    w->setTab(frmEdit::MaterialsTab);
    settle();
    w->setTab(frmEdit::SubItemTab);
    settle();
    w->setTab(frmEdit::ReportsTab);
    settle();
    EXPECT_TRUE(boxes.requests().isEmpty()) << boxes.lastText().toStdString();

    w->setTab(frmEdit::MaterialsTab);
    settle();
    grid::GridModel& items = *w->vsfEdit(EditorGrid::SubItems);
    const int bill = rowOfCode(items, QStringLiteral("010101003"));
    ASSERT_GT(bill, 0);
    items.setText(bill, C::Code, QStringLiteral("010101003009"));
    w->setTab(frmEdit::ReportsTab);
    settle();
    EXPECT_EQ(boxes.texts(), QStringList{materials::provisionalOutOfDateText()});
    for (const char* number : {"21", "66", "67"}) {
        SCOPED_TRACE(number);
        EXPECT_GE(bodyColumn(table(w, QString::fromLatin1(number)), 2).count(QStringLiteral("合计")), 2);
    }
}

// A unit work with an analysis: a norm's quantity changed and saved at once, the materials tab
// not visited. The save analyses it again, so the file holds current materials, GCCJ.mdb and
// analysis pages, not pages marked out of date; the materials tab then shows what was saved,
// without a new run.
TEST_F(SaveRefreshTest, ASaveAfterANormQuantityEditAnalysesTheUnitWorkAgain)
{
    for (const bool normMode : {false, true}) {
        SCOPED_TRACE(normMode ? "norm mode" : "bill mode");
        frmEdit* w = normMode ? pricedNormWork() : pricedBillWork();
        ui::RecordingResponder boxes;
        PrjWindowInfo& slot = w->slotRecord();
        const QStringList first = analysedAndSaved(w);

        typeQuantity(w, rowOfCode(*w->vsfEdit(EditorGrid::SubItems), QStringLiteral("1-2-2")), QStringLiteral("40"));
        ASSERT_EQ(slot.NeedAnalyse, -1);
        ASSERT_TRUE(w->BakPro(true, false, true));
        EXPECT_EQ(slot.NeedAnalyse, 0);
        EXPECT_EQ(slot.NeedSave, 0);
        const QString folder = savedFolder(slot);
        const grid::GridModel saved = loadGrid(folder + QLatin1Char('/') + UnitWorkFiles::CJ);
        EXPECT_FALSE(CJGridColumns::isOutOfDate(saved));
        EXPECT_NE(materialLines(saved), first);
        EXPECT_TRUE(QFileInfo::exists(folder + QLatin1Char('/') + UnitWorkFiles::GCCJ));
        if (!normMode) {
            EXPECT_TRUE(QFileInfo::exists(folder + QLatin1Char('/') + UnitWorkFiles::FB_FX));
            EXPECT_TRUE(QFileInfo::exists(folder + QLatin1Char('/') + UnitWorkFiles::CS_FX));
        }
        w->setTab(frmEdit::MaterialsTab);
        settle();
        EXPECT_EQ(materialLines(*w->vsfEdit(EditorGrid::Materials)), materialLines(saved));
        EXPECT_TRUE(boxes.requests().isEmpty()) << boxes.lastText().toStdString();
        w->setTab(frmEdit::SubItemTab);
        ASSERT_TRUE(w->Form_Unload());
        delete w;
        windows.clear();
    }
}

// What the analysis does not count: a bill's own quantity (反算 keeps its norms' quantities)
// leaves the analysis current. The save runs no analysis and writes the same materials, not
// marked out of date, with the analysis pages rebuilt for the new bill quantity.
TEST_F(SaveRefreshTest, ABillQuantityAloneLeavesTheAnalysisCurrent)
{
    frmEdit* w = pricedBillWork();
    ui::RecordingResponder boxes;
    PrjWindowInfo& slot = w->slotRecord();
    const QStringList first = analysedAndSaved(w);
    const QString database = slot.WorkFolder + QLatin1Char('/') + UnitWorkFiles::GCCJ;
    const QDateTime analysed = QFileInfo(database).lastModified();
    const QString norm = texts(*w->vsfEdit(EditorGrid::SubItems)).filter(QStringLiteral("1-2-2")).value(0);

    grid::GridModel& items = *w->vsfEdit(EditorGrid::SubItems);
    typeQuantity(w, rowOfCode(items, QStringLiteral("010101003")), QStringLiteral("30"));
    EXPECT_EQ(slot.NeedAnalyse, 0);
    EXPECT_EQ(slot.NeedSave, -1);
    ASSERT_TRUE(w->BakPro(true, false, true));
    EXPECT_EQ(QFileInfo(database).lastModified(), analysed) << "the analysis ran again";
    const QString folder = savedFolder(slot);
    const grid::GridModel saved = loadGrid(folder + QLatin1Char('/') + UnitWorkFiles::CJ);
    EXPECT_FALSE(CJGridColumns::isOutOfDate(saved));
    EXPECT_EQ(materialLines(saved), first);
    EXPECT_TRUE(QFileInfo::exists(folder + QLatin1Char('/') + UnitWorkFiles::FB_FX));
    EXPECT_TRUE(boxes.requests().isEmpty()) << boxes.lastText().toStdString();
    // The norm under the bill kept its quantity; only its content ratio follows the bill.
    const QStringList after = texts(items).filter(QStringLiteral("1-2-2"));
    ASSERT_EQ(after.size(), 1);
    EXPECT_EQ(after.first().split(u'|').value(C::Quantity), norm.split(u'|').value(C::Quantity));
}

// Entering a tab and going back changes no cell of the sheets, the other items or the fees, once
// a save brought them up to date (and the reports once they have made their analysis).
TEST_F(SaveRefreshTest, EnteringATabAndGoingBackChangesNoCell)
{
    for (const bool normMode : {false, true}) {
        SCOPED_TRACE(normMode ? "norm mode" : "bill mode");
        frmEdit* w = normMode ? pricedNormWork() : pricedBillWork();
        ui::RecordingResponder boxes;
        ASSERT_TRUE(w->BakPro(true, false, true));
        const QList<QStringList> saved = cells(w);
        for (const int tab : {frmEdit::FeeTab, frmEdit::MeasureTab, frmEdit::OtherItemsTab}) {
            SCOPED_TRACE(tab);
            if (normMode && tab == frmEdit::MeasureTab)
                continue;
            w->setTab(tab);
            settle();
            w->setTab(frmEdit::SubItemTab);
            settle();
            expectSameCells(saved, cells(w));
        }
        w->setTab(frmEdit::ReportsTab);
        settle();
        w->setTab(frmEdit::SubItemTab);
        const QList<QStringList> reported = cells(w);
        w->setTab(frmEdit::ReportsTab);
        settle();
        w->setTab(frmEdit::SubItemTab);
        settle();
        expectSameCells(reported, cells(w));
        EXPECT_TRUE(boxes.requests().isEmpty()) << boxes.lastText().toStdString();
        ASSERT_TRUE(w->Form_Unload());
        delete w;
        windows.clear();
    }
}

}  // namespace
