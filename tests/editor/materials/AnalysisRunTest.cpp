// One run of the resource analysis as the analysis dialog starts it: the options into the sheet's
// slots, the re-total of the pricing mode, the flags, the tab switch and the fill, in this order;
// a failed run keeps everything as it was.
#include "editor/materials/AnalysisRun.h"
#include "editor/sheets/EditorTestSupport.h"
#include "editor/sheets/SheetColumns.h"
#include "foundation/AppError.h"
#include "platform/grid/GridModel.h"
#include "platform/ui/RecordingResponder.h"
#include "startup/AppFolders.h"
#include "storage/PrjWindowInfo.h"

#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

namespace {

// Runs against the base fixture's slot and pages, with a private copy of the template that a test
// can remove. The steps passed to a run only write to `log`, so the order of calls can be compared
// as a list of strings.
class AnalysisRunTest : public edtest::EditorFixture {
protected:
    void SetUp() override
    {
        edtest::EditorFixture::SetUp();
        QDir().mkpath(path(QStringLiteral("UserData")));
        ASSERT_TRUE(QFile::copy(qEnvironmentVariable("MOFAN_REFDATA_DIR") + QStringLiteral("/UserData/GCCJ.mdb"),
                                templatePath()));
        // QFile::copy takes over the permissions of the source, so a copy of a read-only template
        // would be read-only too; owner write access lets a test delete it on every platform.
        QFile::setPermissions(templatePath(), QFile::ReadOwner | QFile::WriteOwner);
        // RunAnalysis gets no template path as an argument; the folder recorded here leads it to
        // the copy, which is why removing that copy makes a run fail.
        modStart::RecordAppFolders(dir.path());
        useMode(kNormPricing);
    }
    QString templatePath() const { return path(QStringLiteral("UserData/GCCJ.mdb")); }
    // Can be called again within a test to start the next case. The flags get the opposite of what
    // a successful run leaves: both analysis flags go from -1 to 0 and NeedSave from 0 to -1, so a
    // run that touches none of them is noticed.
    void useMode(qint32 mode, long mainSystem = 1)
    {
        prepareSlot(mode);
        slot.InfoCode[27] = static_cast<qint32>(mainSystem);
        pages->SetColLayout();
        pages->InitEmptyPage(EditorGrid::SubItems);
        pages->InitEmptyPage(EditorGrid::Measures);
        slot.NeedAnalyse = -1;
        slot.NeedAnalyseSJ = -1;
        slot.NeedSave = 0;
    }
    // Steps that write what they are called with into the log.
    materials::AnalysisRunSteps recordingSteps()
    {
        // The lambdas capture the fixture and append to its log, so the returned steps must not
        // outlive the test.
        materials::AnalysisRunSteps s;
        s.TotalQTPrice = [this] { log << QStringLiteral("TotalQTPrice"); };
        s.TotalSBPrice = [this] { log << QStringLiteral("TotalSBPrice"); };
        s.TotalPrice = [this](int grid) { log << QStringLiteral("TotalPrice(%1)").arg(grid); };
        s.TotalDEFY = [this](qint16 k) { log << QStringLiteral("TotalDEFY(%1)").arg(k); };
        s.setTab = [this](int tab) { log << QStringLiteral("setTab(%1)").arg(tab); };
        s.FillCJHZ = [this] { log << QStringLiteral("FillCJHZ"); };
        return s;
    }
    // Returned as a QVariant so that a test can tell a slot that holds 0 from one that holds
    // nothing.
    QVariant slotValue(int col) { return pages->vsfEdit(EditorGrid::SubItems).colData(col); }
    QString database() const { return slot.WorkFolder + QStringLiteral("/GCCJ.mdb"); }

    QStringList log;
};

// The composite fee is on in each case, yet it shows only in norm pricing, as the 1 in
// TotalDEFY(1); bill pricing goes through its four totals instead. StayOnTab drops setTab(4) and
// nothing else, so the fill still comes last.
TEST_F(AnalysisRunTest, EachPricingModeReTotalsItsWayThenSwitchesAndFills)
{
    struct Case {
        qint32 mode;
        int showKind;
        QStringList order;
    } cases[] = {
        {kNormPricing, materials::ShowMaterials, {"TotalDEFY(1)", "setTab(4)", "FillCJHZ"}},
        {kNormPricing, materials::StayOnTab, {"TotalDEFY(1)", "FillCJHZ"}},
        {kBillPricing, materials::ShowMaterials,
         {"TotalQTPrice", "TotalSBPrice", "TotalPrice(2)", "TotalPrice(3)", "setTab(4)", "FillCJHZ"}},
        {kBillPricing, materials::StayOnTab, {"TotalQTPrice", "TotalSBPrice", "TotalPrice(2)", "TotalPrice(3)", "FillCJHZ"}},
    };
    for (const Case& c : cases) {
        useMode(c.mode);
        // useMode leaves the log alone, so without this the entries of the previous case would
        // precede those of this one.
        log.clear();
        materials::AnalysisOptions o;
        o.compositeFee = true;
        const materials::AnalysisRunOutcome out = materials::RunAnalysis(*pages, o, c.showKind, recordingSteps());
        EXPECT_TRUE(out.ok) << out.error.toStdString();
        EXPECT_EQ(log, c.order) << c.mode << " " << c.showKind;
        EXPECT_EQ(slot.NeedAnalyse, 0);
        EXPECT_EQ(slot.NeedAnalyseSJ, 0);
        EXPECT_EQ(slot.NeedSave, -1);
        EXPECT_TRUE(QFileInfo::exists(database()));
    }
}

TEST_F(AnalysisRunTest, EveryRunWritesAllTheOptionSlotsAndTheCompositeFeeFlag)
{
    materials::AnalysisOptions on;
    on.readyMixSecondAnalysis = on.noAutoScaffolding = on.markedOnly = on.machineSecondAnalysis = on.compositeFee = true;
    // The last argument is a set of steps with none assigned: a run must succeed without them and
    // still write the slots.
    ASSERT_TRUE(materials::RunAnalysis(*pages, on, materials::StayOnTab, {}).ok);
    for (int col : {FBSettings::ReadyMixSecondAnalysisCol, FBSettings::NoAutoScaffoldingCol,
                    FBSettings::AnalyseMarkedOnlyCol, FBSettings::MachineSecondAnalysisCol, FBSettings::CompositeFeeCol})
        EXPECT_EQ(slotValue(col).toInt(), 1) << col;
    EXPECT_EQ(slot.CombinedFee, 1);

    // Default options after a run with everything on: each slot must go back from 1 to 0, which a
    // run that wrote only the ticked options would miss.
    ASSERT_TRUE(materials::RunAnalysis(*pages, {}, materials::StayOnTab, {}).ok);
    for (int col : {FBSettings::ReadyMixSecondAnalysisCol, FBSettings::NoAutoScaffoldingCol,
                    FBSettings::AnalyseMarkedOnlyCol, FBSettings::MachineSecondAnalysisCol, FBSettings::CompositeFeeCol}) {
        // toInt() also gives 0 for an invalid QVariant, so this check is what proves that a 0 was
        // stored and the slot not merely emptied.
        EXPECT_TRUE(slotValue(col).isValid()) << col;
        EXPECT_EQ(slotValue(col).toInt(), 0) << col;
    }
    EXPECT_EQ(slot.CombinedFee, 0);
}

// The composite fee box depends on the pricing mode alone. The scaffolding box needs main system
// 5, and in bill pricing also a stored 1: {kBillPricing, 5, false} hides it, {kBillPricing, 5,
// true} shows it, and {kBillPricing, 2, true} hides it despite the stored 1.
TEST_F(AnalysisRunTest, TheDialogShowsTheOptionsOfThePricingModeAndMainNormSystem)
{
    struct Case {
        qint32 mode;
        long mainSystem;
        bool scaffoldingStored;
        bool showComposite, showScaffolding;
    } cases[] = {
        {kNormPricing, 1, true, true, false},  {kNormPricing, 5, false, true, true},
        {kNormPricing, 5, true, true, true},   {kBillPricing, 5, false, false, false},
        {kBillPricing, 5, true, false, true},  {kBillPricing, 2, true, false, false},
    };
    for (const Case& c : cases) {
        useMode(c.mode, c.mainSystem);
        grid::GridModel& fb = pages->vsfEdit(EditorGrid::SubItems);
        // The slots are written after useMode, which sets up the pages anew. The composite fee is
        // stored as 1 in every case, so where its box is hidden the option must read false against
        // the slot.
        fb.setColData(FBSettings::NoAutoScaffoldingCol, c.scaffoldingStored ? 1 : 0);
        fb.setColData(FBSettings::CompositeFeeCol, 1);
        fb.setColData(FBSettings::AnalyseMarkedOnlyCol, 1);
        const materials::AnalysisDialogState s = materials::AnalysisDialogStateFor(*pages);
        EXPECT_EQ(s.showCompositeFee, c.showComposite) << c.mode << " " << c.mainSystem;
        EXPECT_EQ(s.showNoScaffolding, c.showScaffolding) << c.mode << " " << c.mainSystem;
        EXPECT_EQ(s.options.compositeFee, c.showComposite);
        EXPECT_EQ(s.options.noAutoScaffolding, c.showScaffolding && c.scaffoldingStored);
        EXPECT_TRUE(s.options.markedOnly);
        // A box that is not shown stores 0, whatever it holds.
        materials::AnalysisOptions boxes;
        boxes.noAutoScaffolding = boxes.compositeFee = true;
        const materials::AnalysisOptions stored = materials::OptionsToStore(boxes, s);
        EXPECT_EQ(stored.noAutoScaffolding, c.showScaffolding);
        EXPECT_EQ(stored.compositeFee, c.showComposite);
    }
}

TEST_F(AnalysisRunTest, AFailedRunKeepsThePreviousDatabaseTheFlagsAndTheGrid)
{
    ASSERT_TRUE(materials::RunAnalysis(*pages, {}, materials::ShowMaterials, {}).ok);
    // The whole file is kept as bytes, so the later comparisons notice a rewritten database even
    // if its records were the same.
    const QByteArray previous = edtest::readFile(database());
    slot.NeedAnalyse = -1;
    slot.NeedAnalyseSJ = -1;

    // The template is missing.
    QFile::remove(templatePath());
    {
        // The block ends this responder before the second failure creates its own, so each one
        // counts only the boxes of its own run.
        ui::RecordingResponder boxes;
        const materials::AnalysisRunOutcome out = materials::RunAnalysis(*pages, {}, materials::ShowMaterials, recordingSteps());
        EXPECT_FALSE(out.ok);
        EXPECT_FALSE(out.error.isEmpty());
        EXPECT_EQ(boxes.texts().size(), 1);
        EXPECT_TRUE(boxes.texts().value(0).contains(out.error));
    }
    // The re-total comes before the database is built, so it is logged even though the run fails;
    // the tab switch and the fill are not reached. The 0 comes from the default options, which
    // have the composite fee off.
    EXPECT_EQ(log, QStringList{QStringLiteral("TotalDEFY(0)")});
    EXPECT_EQ(edtest::readFile(database()), previous);
    EXPECT_EQ(slot.NeedAnalyse, -1);
    EXPECT_EQ(slot.NeedAnalyseSJ, -1);

    // The re-total fails: the run ends before the database.
    ASSERT_TRUE(QFile::copy(qEnvironmentVariable("MOFAN_REFDATA_DIR") + QStringLiteral("/UserData/GCCJ.mdb"), templatePath()));
    // With the template back in place, only the re-total can fail. The log still holds
    // TotalDEFY(0) from the run before and has to be emptied for the check below.
    log.clear();
    materials::AnalysisRunSteps steps = recordingSteps();
    // The replacement throws without logging, so an empty log afterwards means that no later step
    // was called. The run has to catch the error itself and return it as a failed outcome with one
    // message box.
    steps.TotalDEFY = [](qint16) { throw AppError(11, QStringLiteral("TotalDEFY"), QStringLiteral("除数为零")); };
    ui::RecordingResponder boxes;
    EXPECT_FALSE(materials::RunAnalysis(*pages, {}, materials::ShowMaterials, steps).ok);
    EXPECT_EQ(boxes.texts().size(), 1);
    EXPECT_TRUE(log.isEmpty());
    EXPECT_EQ(edtest::readFile(database()), previous);
    // The flag still asks for an analysis, because a failed run has not brought the results up to
    // date.
    EXPECT_EQ(slot.NeedAnalyse, -1);
}

}  // namespace
