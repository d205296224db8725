#include "editor/entry/CodeEntryTestSupport.h"
#include "editor/entry/ReadyMix.h"

using namespace entrytest;

namespace {

// Commercial concrete and mortar on norm rows, and which norms may carry the mark.
class ReadyMixTest : public CodeEntryFixture {
protected:
    void SetUp() override
    {
        CodeEntryFixture::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        addSystem(3, 3, 1, kThreeLevelSystem);
        addSystem(kConversionPosition + 2, kConversionPosition + 2, 1, kConversionSystem);
    }

    // A norm row as a fill leaves it: level 1, flag 0, record ID and system.
    void putNormRow(int row, const QString& code, const QString& name, long system = 0, long id = 0)
    {
        putNorm(row, code);
        sheet().setText(row, C::Name, name);
        sheet().setText(row, C::Check, ReadyMix::None);
        sheet().setText(row, C::Mark, CheckValue::Unchecked);
        if (system != 0)
            sheet().setText(row, C::RowSystem, QString::number(system));
        sheet().setText(row, C::RecordId, QString::number(id));
    }

    void concrete(int kind, int scope, int row = 1)
    {
        sheet().setCurrentCell(row, C::Name);
        entry->Makeconcret(kind, scope);
    }
};

TEST_F(ReadyMixTest, ConcreteIsSetAndCancelledPerScope)
{
    struct Case {
        const char* name;
        QString rowName;
        bool marked;
        int scope;
        bool set;          // the row is set
        QString setName;   // its name once set
    };
    const Case cases[] = {
        {"cast in place, current row", QStringLiteral("现浇混凝土 C20 基础"), false, 1, true, QStringLiteral("商品混凝土 C20 基础")},
        {"cast in place, all rows", QStringLiteral("现浇混凝土 C20 基础"), false, 3, true, QStringLiteral("商品混凝土 C20 基础")},
        {"fine aggregate, all rows", QStringLiteral("细石混凝土 找平层"), false, 3, true, QStringLiteral("商品混凝土 找平层")},
        {"grade only, current row", QStringLiteral("C15 垫层"), false, 1, true, QStringLiteral("C15 垫层[商砼]")},
        {"grade only, marked row", QStringLiteral("C15 垫层"), true, 2, true, QStringLiteral("C15 垫层[商砼]")},
        {"grade only, unmarked row", QStringLiteral("C15 垫层"), false, 2, false, QString()},
        {"grade only, all rows", QStringLiteral("C15 垫层"), false, 3, false, QString()},
        {"mortar grade, current row", QStringLiteral("M5 砌砖"), false, 1, true, QStringLiteral("M5 砌砖[商砼]")},
        {"mortar grade, marked row", QStringLiteral("M5 砌砖"), true, 2, false, QString()},
        {"nothing concrete", QStringLiteral("人工挖土方"), false, 1, false, QString()},
        {"no scope", QStringLiteral("现浇混凝土 C20 基础"), false, 4, false, QString()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        prepareEntry(kBillPricing);
        // The row's norm in the conversion system: its own name has the word a cancel gives back.
        const long id = c.rowName.startsWith(QStringLiteral("现浇")) ? 1 : c.rowName.startsWith(QStringLiteral("细石")) ? 4 : 5;
        putNormRow(1, QStringLiteral("4-2-1"), c.rowName, kConversionPosition + 2, id);
        if (c.marked)
            sheet().setText(1, C::Mark, CheckValue::Checked);
        slot.NeedAnalyse = slot.NeedCollect = slot.NeedSave = 0;
        concrete(1, c.scope);
        EXPECT_EQ(slot.NeedAnalyse, -1);
        EXPECT_EQ(slot.NeedCollect, -1);
        EXPECT_EQ(slot.NeedSave, -1);
        EXPECT_EQ(cell(1, C::Check), c.set ? ReadyMix::Concrete : ReadyMix::None);
        EXPECT_EQ(cell(1, C::Name), c.set ? c.setName : c.rowName);
        EXPECT_EQ(cell(1, C::Code), c.set ? QStringLiteral("4-2-1'") : QStringLiteral("4-2-1"));
        // Set twice: no change, one mark.
        concrete(1, c.scope);
        EXPECT_EQ(cell(1, C::Code), c.set ? QStringLiteral("4-2-1'") : QStringLiteral("4-2-1"));
        // Cancelled: as it was.
        concrete(0, c.scope == 4 ? 1 : c.scope);
        EXPECT_EQ(cell(1, C::Check), ReadyMix::None);
        EXPECT_EQ(cell(1, C::Name), c.rowName);
        EXPECT_EQ(cell(1, C::Code), QStringLiteral("4-2-1"));
    }
}

TEST_F(ReadyMixTest, CancellingGivesTheNameBackItsOwnWord)
{
    // The norm's own name tells which word "商品" replaced.
    const int system = kConversionPosition + 2;
    putNormRow(1, QStringLiteral("6-1-2"), QStringLiteral("细石混凝土 找平层"), system, 4);
    putNormRow(2, QStringLiteral("6-1-1"), QStringLiteral("现浇混凝土 C20 基础"), system, 1);
    // A name whose own "商品" was there before: only the appended mark goes.
    putNormRow(3, QStringLiteral("6-1-4"), QStringLiteral("C15 商品垫层"), system, 6);
    for (int r = 1; r <= 3; ++r)
        concrete(1, 1, r);
    EXPECT_EQ(cell(1, C::Name), QStringLiteral("商品混凝土 找平层"));
    EXPECT_EQ(cell(3, C::Name), QStringLiteral("C15 商品垫层[商砼]"));
    entry->Makeconcret(0, 3);
    EXPECT_EQ(cell(1, C::Name), QStringLiteral("细石混凝土 找平层"));
    EXPECT_EQ(cell(2, C::Name), QStringLiteral("现浇混凝土 C20 基础"));
    EXPECT_EQ(cell(3, C::Name), QStringLiteral("C15 商品垫层"));
    // A row whose norm cannot be read takes "现浇".
    putNormRow(4, QStringLiteral("9-9-9"), QStringLiteral("细石混凝土"), 77, 1);
    concrete(1, 1, 4);
    concrete(0, 1, 4);
    EXPECT_EQ(cell(4, C::Name), QStringLiteral("现浇混凝土"));
}

TEST_F(ReadyMixTest, OnlyNormRowsOfTheSheetTabsAreTouched)
{
    putNormRow(1, QStringLiteral("4-2-1"), QStringLiteral("现浇混凝土 C20"));
    putNormRow(2, QStringLiteral("4-2-2"), QStringLiteral("现浇混凝土 C25"));
    sheet().setText(2, C::Level, QStringLiteral("2"));
    entry->Makeconcret(1, 3);
    EXPECT_EQ(cell(1, C::Check), ReadyMix::Concrete);
    EXPECT_EQ(cell(2, C::Check), ReadyMix::None);
    // Concrete and mortar do not cancel each other.
    entry->MakeSPSJ(0, 3);
    EXPECT_EQ(cell(1, C::Check), ReadyMix::Concrete);

    // Another tab: nothing, not even the flags.
    const QStringList before = rowTexts(1);
    slot.NeedSave = 0;
    gridIndex = EditorGrid::Materials;
    entry->Makeconcret(0, 3);
    entry->MakeSPSJ(1, 3);
    EXPECT_EQ(slot.NeedSave, 0);
    gridIndex = EditorGrid::SubItems;
    EXPECT_EQ(rowTexts(1), before);
}

TEST_F(ReadyMixTest, MortarIsMarkedByItsName)
{
    putNormRow(1, QStringLiteral("4-1-1"), QStringLiteral("M5 混合砂浆砌砖"));
    putNormRow(2, QStringLiteral("4-1-2"), QStringLiteral("砖基础"));
    sheet().setText(2, C::Mark, CheckValue::Checked);
    entry->MakeSPSJ(1, 3);
    EXPECT_EQ(cell(1, C::Check), ReadyMix::Mortar);
    EXPECT_EQ(cell(1, C::Name), QStringLiteral("M5 混合砂浆砌砖[商浆]"));
    EXPECT_EQ(cell(1, C::Code), QStringLiteral("4-1-1"));
    EXPECT_EQ(cell(2, C::Check), ReadyMix::None);
    // Concrete is not cancelled on a mortar row.
    entry->Makeconcret(0, 3);
    EXPECT_EQ(cell(1, C::Name), QStringLiteral("M5 混合砂浆砌砖[商浆]"));
    entry->MakeSPSJ(0, 2);  // the row is not marked
    EXPECT_EQ(cell(1, C::Check), ReadyMix::Mortar);
    entry->MakeSPSJ(0, 3);
    EXPECT_EQ(cell(1, C::Check), ReadyMix::None);
    EXPECT_EQ(cell(1, C::Name), QStringLiteral("M5 混合砂浆砌砖"));
}

TEST_F(ReadyMixTest, EligibilityOfTheMark)
{
    struct Case {
        const char* name;
        QString typed;
        QString rowSystem;
        bool eligible;
    };
    const Case cases[] = {
        {"mortar grade is no concrete", QStringLiteral("4-1-1'"), QString(), false},
        {"plywood formwork", QStringLiteral("10-4-12'"), QString(), true},
        {"fabrication", QStringLiteral("5-1-7'"), QString(), true},
        {"installation", QStringLiteral("5-2-3'"), QString(), true},
        {"nothing of the kind", QStringLiteral("5-3-1'"), QString(), false},
        {"multiple and mark", QStringLiteral("10-4-12*2'"), QString(), true},
        {"letter after the item", QStringLiteral("10-4-12H'"), QString(), true},
        {"no dash", QStringLiteral("10412'"), QString(), false},
        {"system 10", QStringLiteral("10-4-12'"), QStringLiteral("10"), false},
        {"missing norm", QStringLiteral("10-4-99'"), QString(), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        sheet().setText(1, C::RowSystem, c.rowSystem);
        core->code.mlCurSystemID = 3;
        st().text = c.typed;
        EXPECT_EQ(entry->CheckSpecialDE(EditorGrid::SubItems, 1), c.eligible);
    }
    EXPECT_TRUE(editor::bareNormCode(QStringLiteral("1-2-3*4'")) == QStringLiteral("1-2-3"));
    EXPECT_EQ(editor::bareNormCode(QStringLiteral("*12")), QStringLiteral("*12"));
    EXPECT_EQ(editor::bareNormCode(QStringLiteral("4-2-3-1.45'")), QStringLiteral("4-2-3-1"));

    core->code.mlCurSystemID = kConversionPosition + 2;
    // A name beginning with "C", or holding "细石".
    st().text = QStringLiteral("6-1-4'");  // C15 垫层
    sheet().setText(1, C::RowSystem, QString());
    EXPECT_TRUE(entry->CheckSpecialDE(EditorGrid::SubItems, 1));
    st().text = QStringLiteral("6-1-2'");  // 细石混凝土
    EXPECT_TRUE(entry->CheckSpecialDE(EditorGrid::SubItems, 1));
    st().text = QStringLiteral("6-1-3'");  // 砌块墙
    EXPECT_FALSE(entry->CheckSpecialDE(EditorGrid::SubItems, 1));
    // A row outside the sheet.
    EXPECT_FALSE(entry->CheckSpecialDE(EditorGrid::SubItems, 0));
    EXPECT_FALSE(entry->CheckSpecialDE(EditorGrid::SubItems, sheet().rows()));
}

TEST_F(ReadyMixTest, AnUnreadableNormSystemIsShownAndRefusesTheMark)
{
    core->code.mlCurSystemID = 3;
    sheet().setText(1, C::RowSystem, QStringLiteral("66"));
    st().text = QStringLiteral("1-1-1'");
    ui::RecordingResponder boxes;
    EXPECT_FALSE(entry->CheckSpecialDE(EditorGrid::SubItems, 1));
    ASSERT_EQ(boxes.requests().size(), 1);
    EXPECT_EQ(boxes.requests().front().icon, ui::Icon::Critical);
}

}  // namespace
