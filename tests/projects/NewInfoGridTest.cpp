#include "ProjectsTestSupport.h"

#include "foundation/AppError.h"
#include "platform/db/Connection.h"
#include "platform/grid/GridModel.h"
#include "platform/ui/RecordingResponder.h"
#include "editor/sheets/SheetColumns.h"
#include "storage/NewInfoGrid.h"
#include "storage/ProjectDates.h"

namespace {

class NewInfoGridTest : public pmtest::ProgramFolderTest {
protected:
    InfoGridSources sources() const
    {
        InfoGridSources s;
        s.mainConn = &const_cast<AdoConnectionClass&>(mainConn).Connection();
        s.sysDataPath = context.sysDataPath;
        s.unitDisplaySetting = unitDisplay;
        s.regionDQSetting = regionDQ;
        s.regionTDQSetting = regionTDQ;
        return s;
    }
    grid::GridModel freshGrid()
    {
        grid::GridModel g;
        modMDI::LoadNewInfoGrid(g, mainConn.Connection());
        modMDI::FillNewInfoDefaults(g, sources());
        return g;
    }
    // More norm systems: decoration systems of XH 3, 4 and 6, an installation system of XH 2
    // (regions of S_TDQ), and one whose database is missing.
    void addNormSystems()
    {
        const char* sql = "INSERT INTO DEIndex (XH, Name, SystemCode, DbName, PrintName, PID, Code, SLDEID) "
                          "VALUES (?, ?, ?, ?, ?, ?, ?, ?)";
        db::Connection& c = mainConn.Connection();
        c.execute(QLatin1String(sql), {3, QStringLiteral("装饰定额甲"), 3, QStringLiteral("HJ.mdb"), QStringLiteral("装饰"), 2, 1, 30});
        c.execute(QLatin1String(sql), {4, QStringLiteral("装饰定额乙"), 4, QStringLiteral("HJ.mdb"), QStringLiteral("装饰"), 2, 2, 40});
        c.execute(QLatin1String(sql), {6, QStringLiteral("装饰定额丙"), 6, QStringLiteral("HJ.mdb"), QStringLiteral("装饰"), 2, 3, 60});
        c.execute(QLatin1String(sql), {2, QStringLiteral("安装定额"), 2, QStringLiteral("HJ.mdb"), QStringLiteral("安装"), 3, 1, 20});
        c.execute(QLatin1String(sql), {9, QStringLiteral("缺库定额"), 9, QStringLiteral("missing.mdb"), QStringLiteral("园林"), 5, 1, 90});
    }
    static QString value(const grid::GridModel& g, int row) { return g.text(row, InfoColumns::Value); }
    static QString code(const grid::GridModel& g, int row) { return g.text(row, InfoColumns::Code); }

    long unitDisplay = 1;
    QString regionDQ = QStringLiteral("JN");
    QString regionTDQ = QStringLiteral("Z");
};

TEST_F(NewInfoGridTest, TheLayoutComesFromDWinfo)
{
    grid::GridModel g;
    modMDI::LoadNewInfoGrid(g, mainConn.Connection());
    ASSERT_EQ(g.rows(), 41);
    ASSERT_EQ(g.cols(), 8);
    EXPECT_TRUE(g.rowHiddenFlag(0));
    EXPECT_TRUE(g.rowHiddenFlag(2));   // Visible1 is false
    EXPECT_FALSE(g.rowHiddenFlag(3));
    EXPECT_EQ(g.text(3, InfoColumns::ItemName), QStringLiteral("项目名称"));
    EXPECT_EQ(g.text(27, InfoColumns::InputKind), QStringLiteral("6"));
    EXPECT_EQ(g.text(27, InfoColumns::RecordId), QStringLiteral("27"));
    EXPECT_EQ(g.rowData(27).toLongLong(), 27);
    EXPECT_EQ(g.outlineLevel(1), 0);
    EXPECT_EQ(g.outlineLevel(3), 1);
    EXPECT_EQ(g.colWidth(1), 1500);
    EXPECT_EQ(g.colWidth(0), 0);
    EXPECT_EQ(g.colWidth(7), 0);
}

TEST_F(NewInfoGridTest, DefaultsOfANewUnitWork)
{
    const grid::GridModel g = freshGrid();
    const QString today = projects::DateText(QDate::currentDate());
    EXPECT_EQ(value(g, 7), today);
    EXPECT_EQ(value(g, 8), today);
    EXPECT_EQ(value(g, 25), QStringLiteral("定额单位"));
    EXPECT_EQ(code(g, 25), QStringLiteral("2"));
    EXPECT_EQ(value(g, 26), QStringLiteral("建筑工程"));
    EXPECT_EQ(code(g, 26), QStringLiteral("1"));
    EXPECT_EQ(value(g, 27), QStringLiteral("山东省建筑工程消耗量定额(2016)"));
    EXPECT_EQ(code(g, 27), QStringLiteral("1"));
    EXPECT_EQ(g.text(27, InfoColumns::NormSystemNumber), QStringLiteral("1"));
    EXPECT_EQ(g.text(27, InfoColumns::NormSystemDb), QStringLiteral("HJ.mdb"));
    EXPECT_EQ(value(g, 28), QStringLiteral("建筑工程"));
    EXPECT_EQ(value(g, 29), QStringLiteral("Ⅲ类"));
    EXPECT_EQ(code(g, 29), QStringLiteral("3"));
    EXPECT_EQ(value(g, 31), QStringLiteral("市区"));
    EXPECT_EQ(code(g, 31), QStringLiteral("1"));
    EXPECT_EQ(value(g, 32), QStringLiteral("济南市"));
    EXPECT_EQ(code(g, 32), QStringLiteral("JN"));
}

TEST_F(NewInfoGridTest, UnitDisplayAndRegionFollowTheSettings)
{
    unitDisplay = 0;
    regionDQ = QStringLiteral("XX");  // no such region: the base region of the refresh stays
    grid::GridModel g = freshGrid();
    EXPECT_EQ(value(g, 25), QStringLiteral("基本单位"));
    EXPECT_EQ(code(g, 25), QStringLiteral("1"));
    EXPECT_EQ(code(g, 32), QStringLiteral("Z8"));

    regionDQ.clear();
    g = freshGrid();
    EXPECT_EQ(code(g, 32), QStringLiteral("Z8"));
    EXPECT_EQ(value(g, 32), QStringLiteral("省价（定额15(76)）"));
}

TEST_F(NewInfoGridTest, ARegionChosenByTheUserSurvivesAChangeOfNormSystemABaseRegionDoesNot)
{
    addNormSystems();
    grid::GridModel g = freshGrid();
    ASSERT_EQ(code(g, 32), QStringLiteral("JN"));
    g.setText(26, InfoColumns::Code, QStringLiteral("3"));  // installation: a system of S_TDQ
    modMDI::RefreshNewInfoRow(g, 26, sources());
    EXPECT_EQ(value(g, 27), QStringLiteral("安装定额"));
    EXPECT_EQ(code(g, 32), QStringLiteral("JN"));

    for (const char* base : {"z3", "Z8", ""}) {
        g.setText(32, InfoColumns::Code, QLatin1String(base));
        modMDI::RefreshNewInfoRow(g, 27, sources());
        EXPECT_EQ(code(g, 32), QStringLiteral("Z")) << base;
        EXPECT_EQ(value(g, 32), QStringLiteral("省价（定额03）")) << base;
    }
}

TEST_F(NewInfoGridTest, DecorationWorkTypesFollowTheNormSystem)
{
    addNormSystems();
    grid::GridModel g = freshGrid();
    g.setText(26, InfoColumns::Value, QStringLiteral("装饰"));
    g.setText(26, InfoColumns::Code, QStringLiteral("2"));
    modMDI::RefreshNewInfoRow(g, 26, sources());
    EXPECT_EQ(value(g, 27), QStringLiteral("装饰定额甲"));
    EXPECT_EQ(value(g, 28), QStringLiteral("装饰工程"));  // the second entry of fee list 1
    EXPECT_EQ(code(g, 28), QStringLiteral("2"));

    const struct {
        int position;  // in the norm-system list of the specialty
        const char16_t* workType;
        const char* code;
    } picks[] = {{2, u"建筑工程", "1"}, {3, u"装饰工程", "2"}, {1, u"装饰工程", "2"}};
    for (const auto& p : picks) {
        g.setText(28, InfoColumns::Value, QString());
        InfoGrid::ApplyPick(g, 27, p.position, sources());
        EXPECT_EQ(value(g, 28), QString::fromUtf16(p.workType)) << p.position;
        EXPECT_EQ(code(g, 28), QLatin1String(p.code)) << p.position;
    }
    EXPECT_EQ(g.text(27, InfoColumns::NormSystemNumber), QStringLiteral("3"));
}

TEST_F(NewInfoGridTest, APickStoresItsPositionAsTheCode)
{
    grid::GridModel g = freshGrid();
    const grid::GridModel before = g;
    g.setText(29, InfoColumns::Value, QStringLiteral("Ⅰ类"));
    InfoGrid::ApplyPick(g, 29, 1, sources());
    EXPECT_EQ(code(g, 29), QStringLiteral("1"));
    for (int row = 0; row < g.rows(); ++row)
        if (row != 29)
            EXPECT_EQ(g.text(row, InfoColumns::Code), before.text(row, InfoColumns::Code)) << row;
    EXPECT_EQ(InfoGrid::FeeListNames(g, 2, sources()), (QStringList{"Ⅰ类", "Ⅱ类", "Ⅲ类"}));
    EXPECT_EQ(InfoGrid::NormSystemNames(mainConn.Connection(), 1), QStringList{"山东省建筑工程消耗量定额(2016)"});
}

TEST_F(NewInfoGridTest, AMissingNormDatabaseIsToldTwiceAndLeavesItsRows)
{
    mainConn.Connection().execute(QStringLiteral("UPDATE DEIndex SET DbName='missing.mdb'"));
    ui::RecordingResponder boxes;
    grid::GridModel g;
    modMDI::LoadNewInfoGrid(g, mainConn.Connection());
    modMDI::FillNewInfoDefaults(g, sources());
    ASSERT_EQ(boxes.requests().size(), 2);
    for (const ui::MessageRequest& r : boxes.requests()) {
        EXPECT_EQ(r.icon, ui::Icon::Critical);
        EXPECT_EQ(r.caption, ui::kProductTitle);
    }
    EXPECT_EQ(value(g, 27), QStringLiteral("山东省建筑工程消耗量定额(2016)"));
    EXPECT_TRUE(value(g, 28).isEmpty());
    EXPECT_TRUE(value(g, 31).isEmpty());
    EXPECT_TRUE(value(g, 32).isEmpty());
    EXPECT_EQ(value(g, 29), QStringLiteral("Ⅲ类"));  // written between the two failures
}

// The shipped set has norm systems for 建筑工程 only. A specialty without one is refused at its
// pick, told plainly, and leaves every row as it was, so no later list names an empty database.
TEST_F(NewInfoGridTest, ASpecialtyWithoutNormSystemsIsRefusedAndChangesNothing)
{
    const struct {
        int position;
        const char16_t* name;
    } picks[] = {{2, u"装饰工程"}, {3, u"安装工程"}, {5, u"园林工程"}};
    for (const auto& p : picks) {
        SCOPED_TRACE(QString::fromUtf16(p.name).toStdString());
        ui::RecordingResponder boxes;
        grid::GridModel g = freshGrid();
        const grid::GridModel before = g;
        g.setText(InfoRows::Specialty, InfoColumns::Value, QString::fromUtf16(p.name));  // the list's pick
        EXPECT_FALSE(InfoGrid::ApplyPick(g, InfoRows::Specialty, p.position, sources()));
        ASSERT_EQ(boxes.requests().size(), 1);
        const QString told = boxes.lastText();
        EXPECT_TRUE(told.contains(QString::fromUtf16(p.name))) << told.toStdString();
        EXPECT_TRUE(told.contains(QStringLiteral("专业仍为“建筑工程”"))) << told.toStdString();
        EXPECT_FALSE(told.contains(QStringLiteral("“”"))) << told.toStdString();
        for (int row = 0; row < g.rows(); ++row)
            for (int col = InfoColumns::Value; col < InfoColumns::Count; ++col)
                EXPECT_EQ(g.text(row, col), before.text(row, col)) << row << "," << col;
        EXPECT_EQ(InfoGrid::FeeListNames(g, 1, sources()).value(0), QStringLiteral("建筑工程"));
    }
    // A specialty that has norm systems is taken as before.
    addNormSystems();
    ui::RecordingResponder boxes;
    grid::GridModel g = freshGrid();
    g.setText(InfoRows::Specialty, InfoColumns::Value, QStringLiteral("装饰工程"));
    EXPECT_TRUE(InfoGrid::ApplyPick(g, InfoRows::Specialty, 2, sources()));
    EXPECT_EQ(code(g, InfoRows::Specialty), QStringLiteral("2"));
    EXPECT_EQ(value(g, InfoRows::NormSystem), QStringLiteral("装饰定额甲"));
    EXPECT_TRUE(boxes.texts().isEmpty()) << boxes.lastText().toStdString();
}

// Where rows 26 and 27 do not belong together (an older or imported information page), or no norm
// system is chosen at all, the message says what to choose and never names an empty file.
TEST_F(NewInfoGridTest, WithoutANormSystemTheMessagesSayWhatToChoose)
{
    grid::GridModel g = freshGrid();
    g.setText(InfoRows::Specialty, InfoColumns::Value, QStringLiteral("装饰工程"));
    g.setText(InfoRows::Specialty, InfoColumns::Code, QStringLiteral("2"));
    try {
        InfoGrid::FeeListNames(g, 1, sources());
        ADD_FAILURE() << "a fee list without a norm system of the specialty";
    } catch (const std::exception& e) {
        const QString text = errorDescription(e);
        EXPECT_TRUE(text.contains(QStringLiteral("装饰工程"))) << text.toStdString();
        EXPECT_TRUE(text.contains(QStringLiteral("定额"))) << text.toStdString();
        EXPECT_FALSE(text.contains(QStringLiteral("“”"))) << text.toStdString();
    }

    mainConn.Connection().execute(QStringLiteral("DELETE FROM DEIndex"));
    ui::RecordingResponder boxes;
    grid::GridModel empty;
    modMDI::LoadNewInfoGrid(empty, mainConn.Connection());
    modMDI::FillNewInfoDefaults(empty, sources());
    ASSERT_FALSE(boxes.texts().isEmpty());
    for (const QString& text : boxes.texts()) {
        EXPECT_EQ(text, InfoGrid::kNoNormSystemChosen);
        EXPECT_FALSE(text.contains(QStringLiteral("“”")));
    }
}

TEST_F(NewInfoGridTest, EditsAreTrimmedAndNamesMayNotBeginWithAPoint)
{
    grid::GridModel g = freshGrid();
    g.setText(5, InfoColumns::Value, QStringLiteral("  土建工程 "));
    InfoGrid::AfterValueEdit(g, 5);
    EXPECT_EQ(value(g, 5), QStringLiteral("土建工程"));
    EXPECT_EQ(value(g, 2), QStringLiteral("土建工程"));

    g.setText(5, InfoColumns::Value, QStringLiteral(" .隐藏"));
    InfoGrid::AfterValueEdit(g, 5);
    EXPECT_TRUE(value(g, 5).isEmpty());
    EXPECT_TRUE(value(g, 2).isEmpty());

    g.setText(9, InfoColumns::Value, QStringLiteral(".5"));
    InfoGrid::AfterValueEdit(g, 9);
    EXPECT_EQ(value(g, 9), QStringLiteral(".5"));
}

TEST_F(NewInfoGridTest, EnterSkipsHiddenRowsAndEndsOnOK)
{
    const grid::GridModel g = freshGrid();
    EXPECT_EQ(InfoGrid::NextVisibleRow(g, 1), 3);    // row 2 is hidden
    EXPECT_EQ(InfoGrid::NextVisibleRow(g, 12), 14);  // so is row 13
    EXPECT_EQ(InfoGrid::NextVisibleRow(g, 36), -1);  // only hidden rows follow: the OK button
    EXPECT_EQ(InfoGrid::NextVisibleRow(g, 40), 0);   // the last row: nothing
    EXPECT_EQ(InfoGrid::HandOverRow(g), 35);
    EXPECT_EQ(InfoGrid::OpenedAtRow(g), 38);
    EXPECT_EQ(InfoGrid::VersionRow(g), 39);
}

// The New tab fills the grid that the editor later reads as the unit work's information page: the
// two address its rows by the same names.
TEST_F(NewInfoGridTest, TheEditorReadsTheNewTabsGridByTheSameRowNames)
{
    grid::GridModel g = freshGrid();
    g.setText(InfoRows::UnitWorkTitle, InfoColumns::Value, QStringLiteral("土建工程"));
    InfoGrid::AfterValueEdit(g, InfoRows::UnitWorkTitle);
    EXPECT_EQ(g.text(InfoRows::UnitNameAgain, InfoColumns::Value), QStringLiteral("土建工程"));
    EXPECT_EQ(g.text(InfoRows::ProjectClass, InfoColumns::Value), QStringLiteral("Ⅲ类"));
    EXPECT_EQ(g.text(InfoRows::ProjectClass, InfoColumns::Code), QStringLiteral("3"));
    EXPECT_EQ(g.text(InfoRows::CreationDate, InfoColumns::Value), g.text(InfoRows::CompilationDate, InfoColumns::Value));
    EXPECT_FALSE(g.text(InfoRows::CreationDate, InfoColumns::Value).isEmpty());
}

}  // namespace
