// The converted rows written into the new unit work's sheet, in both modes, on a target that
// records what the writers ask of the editor; and the conversion's steps around them: the project
// manager asked, a second copy asked about, the editing state switched for the writes alone.
#include "imports/QuantityFixture.h"

#include "common/TestFiles.h"
#include "storage/PrjWindowInfo.h"

#include "editor/sheets/EditorGlobals.h"
#include "editor/sheets/SheetColumns.h"
#include "imports/oldedition/OldEditionConversion.h"
#include "imports/oldedition/OldEditionStaging.h"
#include "imports/oldedition/OldEditionWriters.h"
#include "platform/ui/RecordingResponder.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace imports::oldedition;
using qtest::FakeTarget;
namespace C = SheetColumns;

namespace {

// Staging layout A: code, name, unit, quantity, marker, norm system, price per row.
grid::GridModel layoutAGrid(const std::vector<std::array<const char*, 7>>& rows)
{
    grid::GridModel g;
    g.setCols(layoutA::Columns);
    g.setRows(int(rows.size()) + 1);
    for (size_t i = 0; i < rows.size(); ++i)
        for (int c = 0; c < 7; ++c)
            g.setText(int(i) + 1, c + 1, QString::fromUtf8(rows[i][size_t(c)]));
    return g;
}

// Staging layout B: level, code, name, unit, quantity, row type, check, norm class per row.
grid::GridModel layoutBGrid(const std::vector<std::array<const char*, 8>>& rows)
{
    grid::GridModel g;
    g.setCols(layoutB::NormClass + 1);
    g.setRows(int(rows.size()) + 1);
    const int cols[] = {layoutB::Level, layoutB::Code, layoutB::Name, layoutB::Unit, layoutB::Quantity,
                        layoutB::RowType, layoutB::Check, layoutB::NormClass};
    for (size_t i = 0; i < rows.size(); ++i)
        for (int c = 0; c < 8; ++c)
            g.setText(int(i) + 1, cols[c], QString::fromUtf8(rows[i][size_t(c)]));
    return g;
}

int rowOfCode(const grid::GridModel& g, const QString& code)
{
    for (int r = 1; r < g.rows(); ++r)
        if (g.text(r, C::Code) == code)
            return r;
    return -1;
}

class OldEditionWriters : public qtest::ImportStateTest {};

// The norm-mode writer: a title, norms of systems 1, 4 and 8 (the old code and name stand for
// systems below 5, the library's for the others), a supplementary item priced from its staged
// price, a subtotal; rows whose class code names no norm system, or whose system the program
// lacks, are listed, never entered.
TEST_F(OldEditionWriters, NormModeWritesTitlesNormsSupplementaryItemsAndSubtotals)
{
    FakeTarget t(kNormPricing, 1);
    t.missingSystems << 9;
    const grid::GridModel staging = layoutAGrid({
        {"", "土方工程  ", "", "", "-1", "", ""},
        {"1-1-1", " 挖土方 ", "10m3", "1.235", "", "1", ""},
        {"4-1-1", "找平", "10m2", "2.00", "", "4", ""},
        {"9-1-1", "市政", "m", "3.00", "", "8", ""},
        {"补1", "补充项", "项", "2.00", "", "", "12.5"},
        {"1-1-9", "没有体系", "m3", "1.00", "", "", ""},
        {"1-1-8", "养护", "m3", "1.00", "", "9", ""},
        {"", "", "", "", "", "", ""},
        {"", "小计", "", "", "-2", "", ""},
    });
    const OldWriteResult r = OutDEToMVPX(t, staging, 2);
    const grid::GridModel& g = t.subItems;

    EXPECT_EQ(g.text(1, C::Name), QStringLiteral("土方工程  "));  // a title as it was stored
    EXPECT_EQ(g.text(1, C::RowKind), QStringLiteral("7"));
    EXPECT_EQ(g.text(1, C::Level), QStringLiteral("1"));
    EXPECT_EQ(g.text(2, C::Code), QStringLiteral("1-1-1"));
    EXPECT_EQ(g.text(2, C::Name), QStringLiteral("挖土方"));
    EXPECT_EQ(g.text(3, C::Code), QStringLiteral("4-1-1"));
    EXPECT_EQ(g.text(3, C::Name), QStringLiteral("找平"));
    EXPECT_EQ(g.text(4, C::Name), QStringLiteral("库名"));  // system 8 keeps the library's
    ASSERT_EQ(t.calls.size(), 3u);
    EXPECT_EQ(t.calls[0].system, 1);
    EXPECT_DOUBLE_EQ(t.calls[0].quantity, 1.235);
    EXPECT_EQ(t.calls[1].system, 4);
    EXPECT_EQ(t.calls[2].system, 8);

    const int extra = rowOfCode(g, QStringLiteral("补1"));
    ASSERT_EQ(extra, 5);
    EXPECT_EQ(g.text(extra, C::BaseQuantity), QStringLiteral("2"));
    EXPECT_EQ(g.text(extra, C::Quantity), QStringLiteral("2"));
    EXPECT_EQ(g.text(extra, C::UnitPrice), QStringLiteral("12.5"));
    EXPECT_EQ(g.text(extra, C::BaseUnitPrice), QStringLiteral("12.5"));
    EXPECT_EQ(g.text(extra, C::Amount), QStringLiteral("25.00"));
    EXPECT_EQ(g.text(extra, C::BaseAmount), QStringLiteral("25.00"));
    EXPECT_EQ(g.text(extra, C::Unit), QStringLiteral("项"));
    EXPECT_EQ(g.text(extra, C::AuxText), QStringLiteral("项"));
    EXPECT_EQ(g.text(extra, C::RowKind), QStringLiteral("9"));
    EXPECT_EQ(g.text(extra, C::RowSystem), QStringLiteral("2"));
    EXPECT_EQ(g.text(6, C::Name), SubtotalName);
    EXPECT_EQ(g.text(6, C::RowKind), QStringLiteral("8"));
    EXPECT_EQ(g.text(6, C::RecordId), QStringLiteral("-2"));

    ASSERT_EQ(r.notConverted.size(), 2u);
    EXPECT_EQ(r.notConverted[0].code, QStringLiteral("1-1-9"));
    EXPECT_EQ(r.notConverted[0].stagedRow, 6);
    EXPECT_EQ(r.notConverted[1].code, QStringLiteral("1-1-8"));
    EXPECT_TRUE(r.notConverted[1].reason.contains(QStringLiteral("9")));
    EXPECT_EQ(rowOfCode(g, QStringLiteral("1-1-9")), -1);
    EXPECT_EQ(t.renumbered, 1);
    EXPECT_EQ(t.repriced, QList<int>{EditorGrid::SubItems});  // subtotals get their amounts
    EXPECT_TRUE(t.changed);
    const QString message = notConvertedMessage(r.notConverted);
    EXPECT_TRUE(message.contains(QStringLiteral("1-1-9")) && message.contains(QStringLiteral("没有转换")));
}

// A target whose norm entry brings a main material under the norm and leaves the cursor on it,
// as the editor does.
struct MainMaterialTarget : FakeTarget {
    using FakeTarget::FakeTarget;
    void fillDeInfo(const QString& code, qint32 systemCode, double quantity) override
    {
        FakeTarget::fillDeInfo(code, systemCode, quantity);
        grid::GridModel& g = shown();
        const int r = g.row() + 1;
        g.insertRows(r, 1);
        g.setNode(r, true);
        g.setOutlineLevel(r, 2);
        g.setText(r, C::Level, QStringLiteral("2"));
        g.setText(r, C::Code, QStringLiteral("主材-1"));
        g.setCurrentCell(r, C::Code);
    }
};

// The old code goes onto the norm's own row, never onto the main material the cursor was left on,
// and the next row is written after that main material.
TEST_F(OldEditionWriters, TheOldCodeGoesOntoTheNormAndTheNextRowAfterItsMainMaterial)
{
    MainMaterialTarget t(kNormPricing, 1);
    const grid::GridModel staging = layoutAGrid({{"1-1-1", "挖土", "m3", "1.00", "", "1", ""}, {"1-1-2", "运土", "m3", "2.00", "", "1", ""}});
    OutDEToMVPX(t, staging, 1);
    const grid::GridModel& g = t.subItems;
    EXPECT_EQ(g.text(1, C::Code), QStringLiteral("1-1-1"));
    EXPECT_EQ(g.text(2, C::Code), QStringLiteral("主材-1"));
    EXPECT_EQ(g.text(3, C::Code), QStringLiteral("1-1-2"));
    EXPECT_EQ(g.text(4, C::Code), QStringLiteral("主材-1"));
}

// The bill-mode writer: titles and subtotals at level 0, a bill found by its code's first nine
// characters with all twelve kept, its quantity evaluated by the cell-edit handler, norms of
// system 1 with the old code, name and mark, a norm of type 0 not converted, a supplementary norm
// written cell by cell, a row of another level passed over; then renumbered and repriced.
TEST_F(OldEditionWriters, BillModeWritesBillsTitlesNormsAndSupplementaryNorms)
{
    FakeTarget t(kBillPricing, 1);
    t.libraryBills << QStringLiteral("010101001");
    t.missingSystems << 5;
    const grid::GridModel staging = layoutBGrid({
        {"1", "", "土石方工程", "", "", "7", "", ""},
        {"1", "010101001001", "平整场地", "m2", "100", "0", "", ""},
        {"2", " 1-1-1", "旧名", "10m3", "2.5", "1", "1", "A"},
        {"2", "1-1-2", "不转", "10m3", "1", "0", "", "A"},
        {"2", "2-1-1", "安装", "m", "1", "2", "", "B"},
        {"2", "补1", "补充", "项", "3", "0", "", ""},
        {"3", "9-9-9", "别的层", "", "", "1", "", "A"},
        {"1", "", "本页小计", "", "", "8", "", ""},
    });
    const OldWriteResult r = OutToMVPX(t, staging, EditorGrid::SubItems);
    const grid::GridModel& g = t.subItems;

    EXPECT_EQ(g.text(1, C::Name), QStringLiteral("土石方工程"));
    EXPECT_EQ(g.text(1, C::RowKind), QStringLiteral("7"));
    EXPECT_EQ(g.text(1, C::Level), QStringLiteral("0"));
    ASSERT_GE(t.calls.size(), 2u);
    EXPECT_EQ(t.calls[0].what, QStringLiteral("bill"));
    EXPECT_EQ(t.calls[0].code, QStringLiteral("010101001"));
    EXPECT_EQ(g.text(2, C::Code), QStringLiteral("010101001001"));
    EXPECT_EQ(g.text(2, C::Name), QStringLiteral("平整场地"));
    EXPECT_EQ(g.text(2, C::BaseQuantity), QStringLiteral("100"));
    EXPECT_EQ(g.text(2, C::AuxText), QStringLiteral("m2"));
    EXPECT_TRUE(g.cellBold(2, C::Name));
    EXPECT_TRUE(t.edits.contains(QStringLiteral("2:2:7")));

    EXPECT_EQ(t.calls[1].code, QStringLiteral("1-1-1"));
    EXPECT_EQ(t.calls[1].system, 1);
    EXPECT_DOUBLE_EQ(t.calls[1].quantity, 2.5);
    EXPECT_EQ(g.text(3, C::Code), QStringLiteral("1-1-1"));
    EXPECT_EQ(g.text(3, C::Name), QStringLiteral("旧名"));
    EXPECT_EQ(g.text(3, C::Check), QStringLiteral("1"));
    EXPECT_EQ(rowOfCode(g, QStringLiteral("1-1-2")), -1);  // row type 0
    EXPECT_EQ(t.calls.size(), 2u);                           // system 5 is not there: not entered
    ASSERT_EQ(r.notConverted.size(), 1u);
    EXPECT_EQ(r.notConverted[0].code, QStringLiteral("2-1-1"));

    const int extra = rowOfCode(g, QStringLiteral("补1"));
    ASSERT_EQ(extra, 4);
    EXPECT_EQ(g.text(extra, C::RowKind), QStringLiteral("9"));
    EXPECT_EQ(g.text(extra, C::Level), QStringLiteral("1"));
    EXPECT_EQ(g.text(extra, C::Quantity), QStringLiteral("3"));
    EXPECT_EQ(g.text(extra, C::UnitPrice), QString());  // no price for it
    EXPECT_EQ(rowOfCode(g, QStringLiteral("9-9-9")), -1);
    EXPECT_EQ(g.text(5, C::Name), QStringLiteral("本页小计"));
    EXPECT_EQ(g.text(5, C::RowKind), QStringLiteral("8"));
    EXPECT_EQ(g.text(5, C::RecordId), QStringLiteral("-2"));
    EXPECT_EQ(t.repriced, QList<int>{EditorGrid::SubItems});
    EXPECT_EQ(t.renumbered, 1);
}

// Row 0 alone writes nothing: the sheet keeps its first row and five prepared ones; titles beyond
// the prepared rows make the sheet grow, each new row at the writer's level.
TEST_F(OldEditionWriters, AnEmptyStagingWritesNothingAndTitlesGrowTheSheet)
{
    for (const qint32 mode : {kNormPricing, kBillPricing}) {
        SCOPED_TRACE(mode);
        FakeTarget t(mode, 1);
        grid::GridModel empty;
        empty.setRows(1);
        empty.setCols(30);
        if (mode == kNormPricing)
            OutDEToMVPX(t, empty, 1);
        else
            OutToMVPX(t, empty, EditorGrid::SubItems);
        EXPECT_EQ(t.subItems.rows(), 6);
        EXPECT_EQ(t.renumbered, 1);
        EXPECT_EQ(t.repriced.size(), 1);
    }
    FakeTarget t(kNormPricing, 1);
    std::vector<std::array<const char*, 7>> titles(12, {"", "标题", "", "", "-1", "", ""});
    const grid::GridModel staging = layoutAGrid(titles);
    // The sheet prepared for 13 rows, then each title written; the last one adds a row.
    t.subItems.setRows(1);
    OutDEToMVPX(t, staging, 1);
    int written = 0;
    for (int r = 1; r < t.subItems.rows(); ++r)
        written += t.subItems.text(r, C::Name) == QStringLiteral("标题");
    EXPECT_EQ(written, 12);
}

// ---- the conversion's steps ----

// A project manager that makes the unit work as a file and hands over a target.
class OldEditionConversionTest : public qtest::ImportStateTest {
protected:
    void SetUp() override
    {
        ImportStateTest::SetUp();
        setProjectManagerHook({
            [this](const NewUnitWork& u) {
                made.push_back(u);
                if (refuse)
                    return 0;
                testfiles::writeFile(fileOf(u), QByteArray("unit work"));
                return 7;
            },
            [this](const NewUnitWork& u) { return fileOf(u); },
        });
    }
    void TearDown() override
    {
        setProjectManagerHook({});
        ImportStateTest::TearDown();
    }
    QString fileOf(const NewUnitWork& u) const
    {
        return dir.path() + QLatin1Char('/') + u.project + QLatin1Char('/') + u.singleWorks + QLatin1Char('/') + u.unitWork
            + QStringLiteral(".ZDWJ");
    }
    TargetOfSlot targetOf()
    {
        return [this](int slot) -> std::unique_ptr<imports::ImportTarget> {
            madeSlots << slot;
            auto t = std::make_unique<Recording>(kNormPricing, 0);
            t->owner = this;
            return t;
        };
    }
    struct Recording : FakeTarget {
        using FakeTarget::FakeTarget;
        OldEditionConversionTest* owner = nullptr;
        void fillDeInfo(const QString& code, qint32 system, double quantity) override
        {
            FakeTarget::fillDeInfo(code, system, quantity);
            owner->states << qMakePair(InteractiveEntry, SuspendUndo);
            if (code == QLatin1String("throw"))
                throw std::runtime_error("写入失败");
        }
        ~Recording() override { owner->tabs << tabsSet; }
    };

    StagedWork work(const char* code = "1-1-1") const
    {
        StagedWork w;
        w.edition = Edition::MVPX03;
        w.normSystem = 1;
        w.staging = layoutAGrid({{code, "挖土", "m3", "1.00", "", "1", ""}});
        return w;
    }
    NewUnitWork names() const
    {
        NewUnitWork u;
        u.pricingMode = kNormPricing;
        u.normSystem = 1;
        u.project = QStringLiteral("教学楼");
        u.singleWorks = QStringLiteral("单项工程");
        u.unitWork = QStringLiteral("建筑工程");
        return u;
    }

    QTemporaryDir dir;
    std::vector<NewUnitWork> made;
    bool refuse = false;
    QList<int> madeSlots;
    QList<QList<int>> tabs;
    QList<QPair<bool, bool>> states;
};

// The writer runs on the sub-item tab of the unit work the project manager made, with the
// editing state switched only while it writes, however it ends.
TEST_F(OldEditionConversionTest, TheWriterRunsOnTheNewUnitWorkWithTheStateSwitchedForItAlone)
{
    ui::RecordingResponder boxes;
    ConversionResult r = convertStagedWork(work(), names(), targetOf());
    EXPECT_EQ(r.outcome, ConversionOutcome::Converted);
    EXPECT_EQ(r.slot, 7);
    EXPECT_EQ(madeSlots, QList<int>{7});
    ASSERT_EQ(tabs.size(), 1);
    EXPECT_EQ(tabs[0], QList<int>{1});
    ASSERT_EQ(states.size(), 1);
    EXPECT_FALSE(states[0].first);
    EXPECT_TRUE(states[0].second);
    EXPECT_TRUE(InteractiveEntry);
    EXPECT_FALSE(SuspendUndo);

    r = convertStagedWork(work("throw"), [this] { NewUnitWork u = names(); u.project = QStringLiteral("另一个"); return u; }(),
                          targetOf());
    EXPECT_EQ(r.outcome, ConversionOutcome::Failed);
    EXPECT_TRUE(boxes.lastText().contains(QStringLiteral("写入失败")));
    EXPECT_TRUE(InteractiveEntry);
    EXPECT_FALSE(SuspendUndo);
}

// Converting the same unit work again asks first: No makes nothing, Yes a second copy "(2)",
// then "(3)".
TEST_F(OldEditionConversionTest, ASecondCopyIsMadeOnlyAfterTheQuestion)
{
    ui::RecordingResponder boxes;
    ASSERT_EQ(convertStagedWork(work(), names(), targetOf()).outcome, ConversionOutcome::Converted);
    EXPECT_TRUE(boxes.texts().isEmpty());
    boxes.queueAnswers({ui::Answer::No});
    EXPECT_EQ(convertStagedWork(work(), names(), targetOf()).outcome, ConversionOutcome::Declined);
    EXPECT_EQ(made.size(), 1u);
    ASSERT_EQ(boxes.requests().size(), 1);
    EXPECT_TRUE(boxes.lastText().contains(QStringLiteral("建筑工程(2)")));
    boxes.queueAnswers({ui::Answer::Yes, ui::Answer::Yes});
    ASSERT_EQ(convertStagedWork(work(), names(), targetOf()).outcome, ConversionOutcome::Converted);
    ASSERT_EQ(convertStagedWork(work(), names(), targetOf()).outcome, ConversionOutcome::Converted);
    ASSERT_EQ(made.size(), 3u);
    EXPECT_EQ(made[1].unitWork, QStringLiteral("建筑工程(2)"));
    EXPECT_EQ(made[2].unitWork, QStringLiteral("建筑工程(3)"));
}

// A unit work the project manager does not make gets no writer.
TEST_F(OldEditionConversionTest, NothingIsWrittenWhenTheProjectManagerMakesNothing)
{
    refuse = true;
    EXPECT_EQ(convertStagedWork(work(), names(), targetOf()).outcome, ConversionOutcome::NotCreated);
    EXPECT_TRUE(madeSlots.isEmpty());
    EXPECT_TRUE(states.isEmpty());
}

}  // namespace
