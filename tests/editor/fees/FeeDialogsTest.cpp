// The fee settings, the item fee page and the user fee chooser without their windows, and the
// region pane's first selection.
#include "FeeTabTestSupport.h"
#include "FeeFileTestSupport.h"

#include <QFile>

#include "editor/fees/BillFeeTemplate.h"
#include "editor/fees/FeeSettings.h"
#include "editor/fees/ItemFeePage.h"
#include "editor/fees/UserFeeChooser.h"
#include "platform/ui/RecordingFileDialogResponder.h"
#include "platform/ui/RecordingResponder.h"

namespace {

using namespace feetabtest;

// ---- fee settings ----

class FeeSettingsTest : public FeeTabFixture {
protected:
    // In fy_k the ID picks the list (1 works kind, 2 class, 3 enterprise grade, 4 location) and
    // code is the item's number from 1. The works kinds are inserted as 2, 1, 3, so a list that
    // came out in insertion order instead of code order would fail.
    void SetUp() override
    {
        FeeTabFixture::SetUp();
        normConn.executeScript(QStringLiteral(
            "CREATE TABLE fy_k (ID INTEGER, code INTEGER, Name TEXT);"
            "INSERT INTO fy_k VALUES (1,2,'构筑物');"
            "INSERT INTO fy_k VALUES (1,1,'民用建筑');"
            "INSERT INTO fy_k VALUES (1,3,'桩基础');"
            "INSERT INTO fy_k VALUES (2,1,'I类');"
            "INSERT INTO fy_k VALUES (2,2,'II类');"
            "INSERT INTO fy_k VALUES (2,3,'III类');"
            "INSERT INTO fy_k VALUES (3,1,'一级');"
            "INSERT INTO fy_k VALUES (3,2,'二级');"
            "INSERT INTO fy_k VALUES (4,1,'市区');"
            "INSERT INTO fy_k VALUES (4,2,'县城');"));
        // Each row starts with the system and the fee kind. GetFYRow in the tests below is an
        // index into these four rows, so their order matters: row 2 is system 14 with fee kind 3,
        // row 3 is system 3 with fee kind 1.
        writeTotalFY({{1, 0, QStringLiteral("建筑"), {}}, {1, 2, QStringLiteral("装饰"), {}},
                      {14, 3, QStringLiteral("十四"), {}}, {3, 1, QStringLiteral("三"), {}}});
        in.workFolder = slot.WorkFolder;
        in.pricingMode = kNormPricing;
        in.mainSystem = 1;
        // These are codes counted from 1, while selected() counts from 0: works kind 3 preselects
        // index 2, and location 2 preselects index 1.
        in.worksKind = 3;
        in.projectClass = 3;
        in.enterpriseGrade = 2;
        in.location = 2;
        info.setRows(InfoRows::Count);
        info.setCols(8);
        // The old text and the code 9 match no entry of fy_k, so a cell that Accept left alone can
        // be told from one it wrote.
        for (int row = InfoRows::WorkType; row <= InfoRows::Location; ++row) {
            info.setText(row, 2, QStringLiteral("旧"));
            info.setText(row, 3, QStringLiteral("9"));
            record.InfoCode[size_t(row)] = 9;
        }
    }

    // Builds the settings from the present value of "in" and loads them, so a test must change
    // "in" before calling this. The services only record: systems gathers each system asked for
    // and calls each rate change as one comma-separated text. Both keep growing over repeated
    // loads until a test clears them.
    std::unique_ptr<fees::FeeSettings> load()
    {
        fees::FeeSettings::Services s;
        s.normDatabase = [this](long system) -> db::Connection* {
            systems << system;
            // The connection stays the fixture's own; the settings only borrow the pointer.
            return &normConn;
        };
        s.changeRates = [this](long system, long dw, long zy, long gc, long grade, long location) {
            calls << QStringLiteral("%1,%2,%3,%4,%5,%6").arg(system).arg(dw).arg(zy).arg(gc).arg(grade).arg(location);
        };
        auto f = std::make_unique<fees::FeeSettings>(in, s);
        f->Load();
        return f;
    }
    // Gives the four attribute rows in the order works kind, class, enterprise grade, location, so
    // index 2 of the result is the grade that may be hidden.
    QStringList infoColumn(int col) const
    {
        QStringList out;
        for (int row = InfoRows::WorkType; row <= InfoRows::Location; ++row)
            out << info.text(row, col);
        return out;
    }

    fees::FeeSettings::Inputs in;
    grid::GridModel info;
    PrjWindowInfo record;
    QStringList calls;
    QList<long> systems;
    ui::RecordingResponder boxes;
};

TEST_F(FeeSettingsTest, ListsArePreselectedFromTheSheetAndTheUnitWork)
{
    // The works kind comes from the sheet's fee kind for systems 1 and 14 (kind 2 gives index 1,
    // kind 3 gives index 2). Otherwise the unit work's own code counts: system 3 with fee kind 1
    // still selects index 2. A non-zero GetGCLB overrides the unit work's class, so 2 gives index
    // 1. A hidden grade reports -1.
    struct Case {
        long row, gclb, mainSystem;
        int works, cls, grade, location;
        bool gradeShown;
    } cases[] = {
        {0, 0, 1, 2, 2, -1, 1, false},  // works kind and class of the unit work; grade hidden
        {1, 0, 1, 1, 2, -1, 1, false},  // system 1, fee kind 2: the second works kind
        {2, 0, 14, 2, 2, 1, 1, true},   // system 14: works kind k - 1; main system 14 shows the grade
        {0, 2, 2, 2, 1, 1, 1, true},    // a class stored with the sheet
        {3, 0, 5, 2, 2, -1, 1, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.row * 100 + c.mainSystem);
        in.GetFYRow = c.row;
        in.GetGCLB = c.gclb;
        in.mainSystem = c.mainSystem;
        auto f = load();
        EXPECT_EQ(f->list(0), (QStringList{"民用建筑", "构筑物", "桩基础"}));
        EXPECT_EQ(f->list(2).size(), 2);  // filled even when hidden
        EXPECT_EQ(f->selected(0), c.works);
        EXPECT_EQ(f->selected(1), c.cls);
        EXPECT_EQ(f->selected(2), c.grade);
        EXPECT_EQ(f->selected(3), c.location);
        EXPECT_EQ(f->enterpriseGradeShown(), c.gradeShown);
    }
    // The database follows the system of the chosen sheet, not the main system: the fourth case
    // has main system 2 but asks for 1, and the last has 5 but asks for 3.
    EXPECT_EQ(systems, (QList<long>{1, 1, 14, 1, 3}));
    EXPECT_TRUE(boxes.texts().isEmpty());
}

TEST_F(FeeSettingsTest, OkRewritesNormModeRatesAndStoresTheMainSheetsAttributes)
{
    // The call text lists system, dw, zy, gc, grade and location. Choosing index 1 and index 2
    // below gives codes 2 and 3 in the third and fourth places. The second figure is 0 even for
    // row 1, whose fee kind is 2. Attributes are stored only when the sheet's system equals the
    // main system and its fee kind is 0.
    struct Case {
        qint32 mode;
        long row;
        long mainSystem;
        const char* call;  // "" none
        bool stored;
    } cases[] = {
        {kNormPricing, 0, 2, "1,0,2,3,2,2", false},  // another system than the main one: rates only
        {kNormPricing, 0, 1, "1,0,2,3,0,2", true},   // main sheet, grade hidden: 0 passed on
        {kNormPricing, 1, 1, "1,0,2,3,0,2", false},  // fee kind 2 is no main sheet
        {kBillPricing, 0, 1, "", true},              // bill mode never rewrites rates
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode * 100 + c.row * 10 + c.mainSystem);
        // Both targets are put back for each case, because a case that stores would otherwise
        // leave its values behind for the next one that expects the 9s.
        for (int row = InfoRows::WorkType; row <= InfoRows::Location; ++row) {
            info.setText(row, 2, QStringLiteral("旧"));
            info.setText(row, 3, QStringLiteral("9"));
            record.InfoCode[size_t(row)] = 9;
        }
        calls.clear();
        in.pricingMode = c.mode;
        in.GetFYRow = c.row;
        in.mainSystem = c.mainSystem;
        auto f = load();
        f->select(0, 1);
        f->select(1, 2);
        f->Accept(&info, &record);
        EXPECT_EQ(calls, c.call[0] ? QStringList{QString::fromLatin1(c.call)} : QStringList{});
        if (c.stored) {
            // The hidden enterprise grade (row 30) keeps what the unit work had.
            EXPECT_EQ(infoColumn(3), (QStringList{"2", "3", "9", "2"}));
            EXPECT_EQ(infoColumn(2), (QStringList{"构筑物", "III类", "旧", "县城"}));
            EXPECT_EQ(record.InfoCode[InfoRows::WorkType], 2);
            EXPECT_EQ(record.InfoCode[InfoRows::EnterpriseGrade], 9);
            EXPECT_EQ(record.InfoCode[InfoRows::Location], 2);
        } else {
            EXPECT_EQ(infoColumn(3), (QStringList{"9", "9", "9", "9"}));
            EXPECT_EQ(record.InfoCode[InfoRows::WorkType], 9);
        }
    }
}

TEST_F(FeeSettingsTest, AShownGradeIsStoredLikeTheOthers)
{
    in.mainSystem = 1;
    in.GetFYRow = 0;
    // The single row makes the sheet one of system 2, which then equals the main system. That
    // joins the two conditions needed here: the grade is shown and the attributes are stored.
    writeTotalFY({{2, 0, QStringLiteral("二"), {}}});
    in.mainSystem = 2;
    auto f = load();
    ASSERT_TRUE(f->enterpriseGradeShown());
    EXPECT_EQ(f->selected(2), 1);
    // Index 0 is code 1, so "1" and "一级" replace the unit work's grade 2 that was preselected.
    f->select(2, 0);
    f->Accept(&info, &record);
    EXPECT_EQ(info.text(InfoRows::EnterpriseGrade, 3), QStringLiteral("1"));
    EXPECT_EQ(info.text(InfoRows::EnterpriseGrade, 2), QStringLiteral("一级"));
    EXPECT_EQ(record.InfoCode[InfoRows::EnterpriseGrade], 1);
}

TEST_F(FeeSettingsTest, WithoutTotalFYTheListsStayEmptyAndOkChangesNothing)
{
    // With no fee sheet there is no system to look up. Accept must then leave rates and attributes
    // alone even in norm mode, and no message appears, unlike a norm database that fails to open.
    QFile::remove(page(UnitWorkFiles::TotalFY));
    auto f = load();
    for (int i = 0; i < 4; ++i)
        EXPECT_TRUE(f->list(i).isEmpty());
    f->Accept(&info, &record);
    EXPECT_TRUE(calls.isEmpty());
    EXPECT_EQ(infoColumn(3), (QStringList{"9", "9", "9", "9"}));
    EXPECT_TRUE(boxes.texts().isEmpty());
}

TEST_F(FeeSettingsTest, ANormDatabaseThatWillNotOpenIsReported)
{
    fees::FeeSettings::Services s;
    // The exception must not leave Load: it becomes a single message box and the lists stay empty.
    s.normDatabase = [](long) -> db::Connection* { throw std::runtime_error("找不到文件"); };
    fees::FeeSettings f(in, s);
    f.Load();
    ASSERT_EQ(boxes.requests().size(), 1);
    EXPECT_EQ(boxes.requests()[0].text, fees::kFeeSettingsFailedText);
    EXPECT_EQ(boxes.requests()[0].caption, QStringLiteral("费用设置"));
    EXPECT_TRUE(f.list(0).isEmpty());
}

// ---- the item fee page ----

class ItemFeePageTest : public FeeTabFixture {
protected:
    // Row 1 is the bill item and row 2 the norm item under it, which holds the current cell. The
    // page takes its amounts from row 2 but the code and the quantity from the parent. Columns 23,
    // 24 and 26 are later divided by the quantity 4; the other columns are shown as they are.
    void SetUp() override
    {
        FeeTabFixture::SetUp();
        sheet.setRows(4);
        sheet.setCols(SheetColumns::Count);
        sheet.setNode(1, true);
        sheet.setOutlineLevel(1, 0);
        sheet.setOutlineLevel(2, 1);
        sheet.setText(1, SheetColumns::Code, QStringLiteral("010101001001"));
        sheet.setText(1, SheetColumns::Quantity, QStringLiteral("4"));
        const std::pair<int, const char*> cells[] = {{23, "10"}, {24, "20"}, {26, "30"}, {27, "1.5"}, {28, "2.5"},
                                                     {29, "3.5"}, {30, "4.5"}, {31, "5.5"}, {35, "6.5"}};
        for (const auto& [c, v] : cells)
            sheet.setText(2, c, QString::fromLatin1(v));
        sheet.setCurrentCell(2, SheetColumns::Name);
        writeTemplate(fees::BillFeeTemplateName::Building, QStringLiteral("建筑"));
        in.pricingMode = kBillPricing;
        in.tab = 1;
        in.sheet = &sheet;
        in.workFolder = slot.WorkFolder;
        in.billSpec = 2;
    }
    // Writes eleven template rows under a blank heading. The marker in column 2 tells which
    // template was loaded, and "原" in column 5 shows which amounts the page left untouched. The
    // ASSERT only ends this helper; the calling test would run on after a failed save.
    void writeTemplate(const QString& name, const QString& marker)
    {
        grid::GridModel t;
        t.setRows(12);
        t.setCols(8);
        const char* bases[] = {"R+J", "C", "J", "B", "M", "N", "1+2", "1+2", "A", "1+2", "r"};
        const char* kinds[] = {"0", "0", "0", "0", "0", "0", "1", "2", "4", "3", "0"};
        for (int i = 1; i < 12; ++i) {
            t.setText(i, 1, QString::number(i));
            t.setText(i, 2, marker);
            t.setText(i, 5, QStringLiteral("原"));
            t.setText(i, 6, QString::fromLatin1(bases[i - 1]));
            t.setText(i, 7, QString::fromLatin1(kinds[i - 1]));
        }
        ASSERT_TRUE(grid::GridFile::save(t, fees::BillFeeTemplatePath(slot.WorkFolder, name), grid::FileContent::CellTexts));
    }
    // Starts at row 1 because row 0 holds the headings.
    static QStringList amounts(const grid::GridModel& g)
    {
        QStringList out;
        for (int i = 1; i < g.rows(); ++i)
            out << g.text(i, 5);
        return out;
    }

    grid::GridModel sheet;
    grid::GridModel pageGrid;
    fees::ItemFeeInputs in;
    ui::RecordingResponder boxes;
};

TEST_F(ItemFeePageTest, AmountsFollowTheBaseLetterElseTheRateKind)
{
    ASSERT_TRUE(fees::FillItemFeePage(pageGrid, in));
    // R+J, C and J come straight from columns 27 to 29. B, M and N are divided by the bill
    // quantity: 10 / 4 = 2.50, 20 / 4 = 5.00, 30 / 4 = 7.50. Rows with base 1+2 go by kind: 1
    // gives 4.50 and 2 gives 5.50, while kind 4 gives 6.50. Kind 3 and the small "r" match nothing
    // and keep the template's text.
    EXPECT_EQ(amounts(pageGrid), (QStringList{"1.50", "2.50", "3.50", "2.50", "5.00", "7.50", "4.50", "5.50", "6.50", "原", "原"}));
    EXPECT_EQ(pageGrid.text(0, 5), QStringLiteral("金额"));
    EXPECT_EQ(pageGrid.text(0, 7), QStringLiteral("特征值"));
    EXPECT_EQ(pageGrid.text(1, 2), QStringLiteral("建筑"));

    // A bill item of quantity 0: B, M and N show 0.00.
    sheet.setText(1, SheetColumns::Quantity, QStringLiteral("0"));
    ASSERT_TRUE(fees::FillItemFeePage(pageGrid, in));
    // Skips the first three amounts and takes those of B, M and N, where a zero quantity would
    // otherwise be a divisor.
    EXPECT_EQ(amounts(pageGrid).mid(3, 3), (QStringList{"0.00", "0.00", "0.00"}));
    EXPECT_TRUE(boxes.texts().isEmpty());
}

TEST_F(ItemFeePageTest, TheBillItemsCodeChoosesTheTemplate)
{
    writeTemplate(fees::BillFeeTemplateName::Installation, QStringLiteral("安装"));
    const QString installation = QStringLiteral("030101001001");
    // Checks the premise first: if this code were no longer class 3, the test would stop here
    // instead of blaming the choice of template.
    ASSERT_EQ(modFuction::GetCodeClass(installation, 2, 1), 3);
    sheet.setText(1, SheetColumns::Code, installation);
    ASSERT_TRUE(fees::FillItemFeePage(pageGrid, in));
    EXPECT_EQ(pageGrid.text(1, 2), QStringLiteral("安装"));
    // A supplementary item, of no specialty, takes the building template.
    sheet.setText(1, SheetColumns::Code, QStringLiteral("补001"));
    const long supplementary = modFuction::GetCodeClass(QStringLiteral("补001"), 2, 1);
    // Classes 2 to 5 lie outside the fallback, so the case proves something only while the code
    // falls outside that range.
    ASSERT_TRUE(supplementary < 2 || supplementary > 5) << supplementary;
    ASSERT_TRUE(fees::FillItemFeePage(pageGrid, in));
    EXPECT_EQ(pageGrid.text(1, 2), QStringLiteral("建筑"));
}

TEST_F(ItemFeePageTest, ThePageStaysAsItWasWhereItHasNothingToShow)
{
    pageGrid.setRows(2);
    pageGrid.setCols(8);
    pageGrid.setText(1, 2, QStringLiteral("之前"));
    const grid::GridModel before = pageGrid;
    // The case that removes the template has to stay last. The loop does not put the file back,
    // and any case after it would return false for that reason alone.
    struct Case {
        const char* what;
        std::function<void()> change;
    } cases[] = {
        {"norm mode", [&] { in.pricingMode = kNormPricing; }},
        {"materials tab", [&] { in.tab = 4; }},
        {"no parent", [&] { sheet.setCurrentCell(1, SheetColumns::Name); }},
        {"no current row", [&] { sheet.setCurrentCell(0, SheetColumns::Name); }},
        {"no template", [&] { QFile::remove(fees::BillFeeTemplatePath(slot.WorkFolder, fees::BillFeeTemplateName::Building)); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Restoring this copy brings back the mode and the tab but not the current cell: "in"
        // holds only a pointer to the sheet, so the cell is reset separately.
        const fees::ItemFeeInputs saved = in;
        c.change();
        EXPECT_FALSE(fees::FillItemFeePage(pageGrid, in));
        EXPECT_TRUE(pageGrid == before);
        in = saved;
        sheet.setCurrentCell(2, SheetColumns::Name);
    }
    // A template that cannot be read is reported.
    writeTemplate(fees::BillFeeTemplateName::Building, QStringLiteral("建筑"));
    QFile f(fees::BillFeeTemplatePath(slot.WorkFolder, fees::BillFeeTemplateName::Building));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write("broken");
    f.close();
    EXPECT_FALSE(fees::FillItemFeePage(pageGrid, in));
    EXPECT_TRUE(pageGrid == before);
    // The list covers the whole test, so this also shows that none of the five cases above raised
    // a message, not even the missing template.
    EXPECT_EQ(boxes.texts(), QStringList{fees::kItemFeeLoadFailedText});
}

// ---- the user fee chooser ----

TEST(UserFeeChooser, ListsTheUserFeeFilesAndReturnsTheOneChosen)
{
    QTemporaryDir dir;
    ui::RecordingResponder boxes;
    for (const char* name : {"x.fy", "a.b.fy", "notes.txt"}) {
        QFile f(dir.filePath(QString::fromUtf8(name)));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    fees::UserFeeChooser chooser(dir.path());
    // Names are sorted and lose only the final ".fy", so "a.b.fy" becomes "a.b"; files with
    // another ending are left out.
    EXPECT_EQ(chooser.names(), (QStringList{"a.b", "x"}));
    EXPECT_EQ(chooser.GetFormState(), QStringLiteral("Cancel"));
    // A refused choice gives a message and leaves the state at Cancel, so a caller that reads the
    // state alone still sees no choice. Only a valid index turns it to Sure.
    EXPECT_FALSE(chooser.Accept(-1));
    ASSERT_EQ(boxes.requests().size(), 1);
    EXPECT_EQ(boxes.requests()[0].text, QStringLiteral("请选择费用文件！"));
    EXPECT_EQ(boxes.requests()[0].caption, QStringLiteral("MVPX03"));
    EXPECT_EQ(chooser.GetFormState(), QStringLiteral("Cancel"));
    ASSERT_TRUE(chooser.Accept(0));
    EXPECT_EQ(chooser.GetFormState(), QStringLiteral("Sure"));
    EXPECT_EQ(chooser.GetFYFileName(), dir.filePath(QStringLiteral("a.b.fy")));
}

TEST(UserFeeChooser, AnEmptyFolderLeavesOnlyBrowsingAndCancellingTheBrowseReturnsToTheList)
{
    QTemporaryDir dir;
    ui::RecordingResponder boxes;
    ui::RecordingFileDialogResponder files;
    fees::UserFeeChooser chooser(dir.path());
    EXPECT_TRUE(chooser.names().isEmpty());
    // Index 0 is out of range for an empty list and is refused with the same message as no
    // selection.
    EXPECT_FALSE(chooser.Accept(0));
    EXPECT_EQ(boxes.texts(), QStringList{"请选择费用文件！"});

    // An empty path is how the recorded file dialog reports a cancel.
    files.queueAnswer(QString());
    EXPECT_FALSE(chooser.BrowseOther());
    EXPECT_EQ(boxes.texts().size(), 1);  // no message for a cancel
    EXPECT_EQ(files.lastRequest().caption, QStringLiteral("打开用户费用文件..."));
    EXPECT_EQ(chooser.GetFormState(), QStringLiteral("Cancel"));

    // A browsed file is returned by its full path and need not end in ".fy".
    const QString other = dir.filePath(QStringLiteral("别处.qf"));
    QFile f(other);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.close();
    files.queueAnswer(other);
    ASSERT_TRUE(chooser.BrowseOther());
    EXPECT_EQ(chooser.GetFormState(), QStringLiteral("Sure"));
    EXPECT_EQ(chooser.GetFYFileName(), other);
}

// ---- the region pane's first selection ----

class RegionPaneTest : public feefiletest::FeeFileFixture {};

TEST_F(RegionPaneTest, AnEmptyRegionSelectsZAndAnUnknownOneNothing)
{
    auto m = open(QStringLiteral("JN"));
    m->SetDQPos(QString());
    // Must hold before the index below: a selection of -1 cast to size_t would read far outside
    // the nodes.
    ASSERT_GE(m->selectedNode(), 0);
    EXPECT_EQ(m->tree().nodes[size_t(m->selectedNode())].code, QStringLiteral("Z"));
    EXPECT_EQ(m->statusText(), QStringLiteral("省价（定额03）费用"));
    const int before = m->selectedNode();
    // An unknown code leaves both the selection and the status text as they were, so the pane goes
    // on showing Z.
    m->SetDQPos(QStringLiteral("XX"));
    EXPECT_EQ(m->selectedNode(), before);
    EXPECT_EQ(m->statusText(), QStringLiteral("省价（定额03）费用"));
}

}  // namespace
