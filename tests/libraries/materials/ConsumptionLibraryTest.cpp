// The consumption-norm library on the shipped reference set: the browsers' column choices and
// index groups as tables, the region columns, the compositions, the code index, and the two
// windows with their order, index, region view, where-used, explanation and a road test with
// real keys in the find box.
#include "libraries/materials/ConsumptionLibrary.h"
#include "libraries/materials/frmManagerCJ_JX.h"
#include "libraries/materials/frmManagerCJ_XHL.h"
#include "libraries/materials/frmManagerCJ_XHLSM.h"

#include "../../common/RefData.h"
#include "foundation/AdoConnectionClass.h"
#include "platform/grid/GridWidget.h"
#include "platform/ui/CommandBars.h"
#include "platform/ui/RecordingResponder.h"
#include "startup/AppFolders.h"
#include "startup/NormBase.h"
#include "startup/StartupState.h"

#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QTest>
#include <QToolBar>

#include <gtest/gtest.h>

namespace {

namespace X = matlib::xhl;
using X::BrowserKind;

std::string s(const QString& text) { return text.toStdString(); }

// Runs on the shipped databases; each test asks ready() first and leaves when it is false, before
// it touches mainConn. Expected lists are read with plain SQL from the same database, so no codes
// are written down here.
class ConsumptionLibrary : public testdata::ShippedDatabasesFixture {
protected:
    int count(const QString& sql) { return int(mainConn.query(sql).integer(0)); }

    // The codes (column 1) a query gives, bound into a list grid.
    QStringList codes(const matlib::ViewQuery& q)
    {
        grid::GridModel g;
        g.setCols(17);
        g.setRows(1);
        g.setFixedRows(1);
        X::BindRows(g, mainConn, q);
        QStringList out;
        for (int r = 1; r < g.rows(); ++r)
            out << g.text(r, 1);
        return out;
    }

    QStringList ordered(const QString& sql)
    {
        QStringList out;
        for (db::Recordset rs = mainConn.query(sql); !rs.eof(); rs.moveNext())
            out << rs.text(0);
        return out;
    }
};

// A column that stands for a book lists the resources with a number above 0 in that book, in the
// order of those numbers; one without a list gives no query at all. For the materials the flag
// true keeps the book's filter and changes the order to the code's, as the two 市政 cases show.
TEST_F(ConsumptionLibrary, EachChosenColumnHasItsListOrNone)
{
    if (!ready())
        return;
    struct Case {
        const char* name;
        std::optional<matlib::ViewQuery> query;
        const char* expected;  // the codes in order, as a plain query gives them; empty: no view
    };
    const Case cases[] = {
        {"machine shifts by code", X::MachineListQuery(BrowserKind::MachineShifts, 1),
         "SELECT FiveCode FROM D_CJ WHERE Kind='AD' ORDER BY FiveCode"},
        {"mixes by code", X::MachineListQuery(BrowserKind::Mixes, 1), "SELECT FiveCode FROM D_CJ WHERE Kind='BA' ORDER BY FiveCode"},
        {"machine shifts of 安装上", X::MachineListQuery(BrowserKind::MachineShifts, 8),
         "SELECT FiveCode FROM D_CJ WHERE Kind='AD' AND AZ1>0 ORDER BY AZ1"},
        {"mixes of 市政", X::MachineListQuery(BrowserKind::Mixes, 10), "SELECT FiveCode FROM D_CJ WHERE Kind='BA' AND SD>0 ORDER BY SD"},
        {"machine shifts of 定额08仿古 price", X::MachineListQuery(BrowserKind::MachineShifts, 5), ""},
        {"machine shifts of the name", X::MachineListQuery(BrowserKind::MachineShifts, 2), ""},
        {"every resource", X::MaterialListQuery(4, false), "SELECT FiveCode FROM D_CJ ORDER BY FiveCode"},
        {"建筑 in the book's order", X::MaterialListQuery(7, false), "SELECT FiveCode FROM D_CJ WHERE JZ>0 ORDER BY JZ"},
        {"市政 in the book's order", X::MaterialListQuery(10, false), "SELECT FiveCode FROM D_CJ WHERE SD>0 ORDER BY SD"},
        {"市政 by code", X::MaterialListQuery(10, true), "SELECT FiveCode FROM D_CJ WHERE SD>0 ORDER BY FiveCode"},
        {"08修缮 book", X::MaterialListQuery(13, false), "SELECT FiveCode FROM D_CJ WHERE [08XS]>0 ORDER BY [08XS]"},
        {"定额08仿古 price", X::MaterialListQuery(5, true), ""},
        {"定额08修缮 price", X::MaterialListQuery(6, false), ""},
    };
    for (const Case& c : cases) {
        // An empty expectation means no query, and the case ends here because the lines below read
        // the query and run the expected statement.
        if (QByteArray(c.expected).isEmpty()) {
            EXPECT_FALSE(c.query.has_value()) << c.name;
            continue;
        }
        ASSERT_TRUE(c.query.has_value()) << c.name;
        const QStringList want = ordered(QString::fromUtf8(c.expected));
        // Two empty lists would be equal too, so a comparison counts only when the reference set
        // has rows for it.
        EXPECT_FALSE(want.isEmpty()) << c.name;
        EXPECT_EQ(codes(*c.query), want) << c.name;
    }
    // The 市政 book numbers its resources from the last code: its order is not the code's.
    EXPECT_NE(codes(*X::MaterialListQuery(10, false)), codes(*X::MaterialListQuery(10, true)));
}

// Level 0 rows choose by Kind, level 1 rows by the first characters of the code. At level 0, 00 is
// the labour, 01 everything but labour and machine shifts, and both 99 and 7 lead to the machine
// shifts.
TEST_F(ConsumptionLibrary, AnIndexRowListsItsGroupsResources)
{
    if (!ready())
        return;
    struct Case {
        int level;
        const char* code;
        const char* expected;
    };
    for (const Case& c : {Case{0, "00", "SELECT FiveCode FROM D_CJ WHERE Kind='AA' ORDER BY FiveCode"},
                          Case{0, "01", "SELECT FiveCode FROM D_CJ WHERE Kind<>'AD' AND Kind<>'AA' ORDER BY FiveCode"},
                          Case{0, "99", "SELECT FiveCode FROM D_CJ WHERE Kind='AD' ORDER BY FiveCode"},
                          Case{0, "7", "SELECT FiveCode FROM D_CJ WHERE Kind='AD' ORDER BY FiveCode"},
                          Case{1, "80", "SELECT FiveCode FROM D_CJ WHERE FiveCode LIKE '80%' ORDER BY FiveCode"},
                          Case{1, "03", "SELECT FiveCode FROM D_CJ WHERE FiveCode LIKE '03%' ORDER BY FiveCode"}}) {
        const QStringList want = ordered(QString::fromUtf8(c.expected));
        EXPECT_FALSE(want.isEmpty()) << c.code;
        EXPECT_EQ(codes(X::IndexListQuery(c.level, QString::fromLatin1(c.code))), want) << c.code;
    }
    // A code with a quote matches itself, nothing else.
    EXPECT_TRUE(codes(X::IndexListQuery(1, QStringLiteral("0'"))).isEmpty());

    grid::GridModel index;
    X::FillCJIndex(mainConn, index);
    ASSERT_GT(index.rows(), 10);
    // The index has no heading row, so its first group already stands in row 0. Column 1 holds the
    // caption, column 3 the code the group is found by.
    EXPECT_EQ(s(index.text(0, 1)), "人工");
    EXPECT_EQ(index.outlineLevel(0), 0);
    EXPECT_EQ(index.cellBackColor(0, 1), QColor(214, 226, 226));
    int steel = -1;
    // Code and level are both needed: 01 is also the code of a level 0 group, the one the table
    // above lists by Kind.
    for (int r = 0; r < index.rows(); ++r)
        if (index.text(r, 3) == QLatin1String("01") && index.outlineLevel(r) == 1)
            steel = r;
    ASSERT_GE(steel, 0);
    EXPECT_EQ(s(index.text(steel, 1)), "[01] 黑色及有色金属");
}

TEST_F(ConsumptionLibrary, TheRegionViewsCarryTheChosenRegionsPrices)
{
    if (!ready())
        return;
    const std::vector<matlib::ChosenRegion> jinan{{QStringLiteral("JN"), QStringLiteral("济南市"), QStringLiteral("SD")}};
    grid::GridModel g;
    g.setCols(10);
    g.setRows(1);
    g.setFixedRows(1);
    X::BindRows(g, mainConn, X::MachineRegionQuery(BrowserKind::MachineShifts, jinan));
    X::LayOutMachineRegions(g, jinan);
    // A machine shift without a price in 济南 must keep its row and none may appear twice, so the
    // view has as many rows as D_CJ has machine shifts.
    ASSERT_EQ(g.rows() - 1, count(QStringLiteral("SELECT COUNT(*) FROM D_CJ WHERE Kind='AD'")));
    EXPECT_EQ(s(g.text(0, 6)), "济南市 价");
    EXPECT_EQ(g.colWidth(7), 0);
    const QString code = g.text(1, 1);
    // The price is looked up again by the code in the row, with the region in the join's
    // condition: in the WHERE clause it would drop a resource without a price instead of giving an
    // empty one.
    db::Recordset price = mainConn.query(QStringLiteral("SELECT P.CorePrice FROM D_CJ LEFT JOIN D_CJDJSD AS P ON P.MateID=D_CJ.ID AND "
                                                        "P.CoreCode='JN' WHERE FiveCode=?"),
                                         {code});
    EXPECT_EQ(s(g.text(1, 6)), s(price.text(0)));
    price.close();
    // The material library's, by index and not: headers and widths of their own.
    grid::GridModel m;
    m.setCols(17);
    m.setRows(1);
    m.setFixedRows(1);
    X::BindRows(m, mainConn, X::MaterialRegionQuery(7, false, {}));
    X::LayOutMaterialRegions(m, {}, false);
    EXPECT_EQ(m.rows() - 1, count(QStringLiteral("SELECT COUNT(*) FROM D_CJ WHERE JZ>0")));
    EXPECT_EQ(s(m.text(0, 5)), "安上");
    EXPECT_EQ(m.colWidth(12), 0);
    // The same filled grid is laid out again without binding: the region list and the last
    // argument change headings and widths alone. True gives the long headings and a price column
    // of 1320, false the short ones and 1000.
    X::LayOutMaterialRegions(m, jinan, true);
    EXPECT_EQ(s(m.text(0, 5) + "|" + m.text(0, 12)), "安装上|济南市 价");
    EXPECT_EQ(m.colWidth(12), 1320);
    X::LayOutMaterialRegions(m, jinan, false);
    EXPECT_EQ(s(m.text(0, 12)), "济南市价");
    EXPECT_EQ(m.colWidth(12), 1000);
}

TEST_F(ConsumptionLibrary, ACompositionNamesItsComponentsAndAMissingOne)
{
    if (!ready())
        return;
    const long long mix = mainConn.query(QStringLiteral("SELECT MixMateID FROM D_CJPB LIMIT 1")).integer(0);
    // No resource has the ID 99999, so this component cannot be named. It is inserted last and
    // expected in the last line, where the count, taken after the insert, points.
    mainConn.execute(QStringLiteral("INSERT INTO D_CJPB VALUES (?, 99999, 1.5)"), {mix});
    grid::GridModel ds;
    grid::GridModel list;
    // The list is laid out first because the composition takes column widths from it: its column 6
    // gets the width of the list's column 5.
    X::LayOutMachineList(list, 12000);
    X::LayOutComposition(ds, list);
    X::LoadDS(mainConn, ds, BrowserKind::Mixes, mix);
    const int lines = count(QStringLiteral("SELECT COUNT(*) FROM D_CJPB WHERE MixMateID=%1").arg(mix));
    ASSERT_GE(lines, 2);
    EXPECT_EQ(ds.rows(), 50);
    EXPECT_EQ(s(ds.text(lines, 2)), "无此项材机");
    EXPECT_FALSE(ds.text(1, 2).isEmpty());
    EXPECT_TRUE(ds.text(1, 4).contains(QLatin1Char('.')));
    EXPECT_EQ(ds.text(1, 4), ds.text(1, 5));
    EXPECT_EQ(s(ds.text(0, 6)), "单价");
    EXPECT_EQ(ds.colWidth(6), list.colWidth(5));
    // A machine shift without components leaves the body empty.
    X::LoadDS(mainConn, ds, BrowserKind::MachineShifts, 1);
    // The same grid held the mix's lines a moment ago, so the load has to empty the old rows even
    // when it finds nothing to put in.
    EXPECT_TRUE(ds.text(1, 2).isEmpty());
}

// The windows also rely on the start-up state in modStart, which outlives a test; SetUp fills it
// and TearDown shuts it down so that no test starts with the state of another.
class ConsumptionWindows : public ConsumptionLibrary {
protected:
    void SetUp() override
    {
        ConsumptionLibrary::SetUp();
        if (!ready())
            return;
        QDir().mkpath(path(QStringLiteral("SysFile/Help")));
        QFile::copy(testdata::refdata(QStringLiteral("SysFile/Help/JMB_SM")), path(QStringLiteral("SysFile/Help/JMB_SM")));
        modStart::RecordAppFolders(dir.path());
        // The order counts: NormBaseInfo reads through MainConn, which has to be open by then.
        modStart::MainConn.OpenAccess(path(QStringLiteral("SysData/BillMain.mdb")), modStart::DatabasePassword);
        modStart::NormBaseInfo.Load(modStart::MainConn.Connection());
    }
    void TearDown() override { modStart::Shutdown(); }

    ConsumptionBrowser::Inputs inputs() const { return {path(QStringLiteral("SysData")), {}}; }
};

TEST_F(ConsumptionWindows, TheMaterialLibraryOrdersByCodeOrBookFollowsItsIndexAndFindsTheNormsOfAResource)
{
    if (!ready())
        return;
    ui::RecordingResponder boxes;
    frmManagerCJ_XHL w(inputs(), {dir.path()});
    ASSERT_TRUE(w.load());
    EXPECT_EQ(s(w.windowTitle()), "消耗量定额材料库维护");
    grid::GridModel& list = w.list();
    EXPECT_EQ(list.rows() - 1, count(QStringLiteral("SELECT COUNT(*) FROM D_CJ")));
    EXPECT_EQ(s(list.text(0, 4)), "√定额06");
    EXPECT_EQ(s(list.text(0, 11)), "06园林");
    EXPECT_GT(w.codeIndex().rows(), 10);
    // 建筑 chosen by the cursor, then a double-click in it: the book's order; in 编码: the code's.
    list.setCurrentCell(1, 7);
    EXPECT_EQ(w.chosenColumn(), 7);
    EXPECT_EQ(s(list.text(0, 7)), "√建筑");
    EXPECT_EQ(s(list.text(0, 4)), "定额06");
    w.DoubleClick();
    EXPECT_FALSE(w.codeOrder());
    EXPECT_EQ(s(list.text(1, 1)), s(ordered(QStringLiteral("SELECT FiveCode FROM D_CJ WHERE JZ>0 ORDER BY JZ")).first()));
    list.setCurrentCell(1, 1);  // no tick there, 建筑 stays chosen
    EXPECT_EQ(w.chosenColumn(), 7);
    // The code column is not a book: the cursor there takes the tick off the heading while
    // chosenColumn() stays 7, so the double-click keeps 建筑 and changes to the order of codes.
    EXPECT_FALSE(list.text(0, 7).startsWith(QStringLiteral("√")));
    w.DoubleClick();
    EXPECT_TRUE(w.codeOrder());
    EXPECT_EQ(s(list.text(0, 7)), "√建筑");
    // An index row lists its group.
    int labour = -1;
    for (int r = 0; r < w.codeIndex().rows(); ++r)
        if (w.codeIndex().text(r, 3) == QLatin1String("00") && w.codeIndex().outlineLevel(r) == 0)
            labour = r;
    ASSERT_GE(labour, 0);
    // The group is taken from all resources: the count compared has no JZ condition, although 建筑
    // was the chosen column.
    w.IndexRowChanged(labour);
    EXPECT_EQ(list.rows() - 1, count(QStringLiteral("SELECT COUNT(*) FROM D_CJ WHERE Kind='AA'")));
    // 反查定额 by the resource's ID in the building norms (system 1), told where a system is missing.
    const int cement = [&] {
        // The list still shows the labour group, so the resource with ID 1 is found among the
        // labour rows, whatever the variable is called. The lambda gives its row, or -1, which the
        // assertion below stops.
        for (int r = 1; r < list.rows(); ++r)
            if (list.text(r, X::kIdCol) == QLatin1String("1"))
                return r;
        return -1;
    }();
    ASSERT_GE(cement, 1);
    list.setCurrentCell(cement, 2);
    w.show();
    ASSERT_TRUE(w.FindDEUse(1));
    EXPECT_TRUE(w.whereUsedShown());
    db::Connection norms;
    norms.open(path(QStringLiteral("SysData/HJ.mdb")));
    // The window's rows, less the heading, must match a count made directly in the norms'
    // database; lines with MateType 4 are left out of both.
    EXPECT_EQ(w.whereUsed().rows() - 1,
              norms.query(QStringLiteral("SELECT COUNT(*) FROM D_DS WHERE MateID=1 AND MateType<>4")).integer(0));
    EXPECT_TRUE(boxes.requests().isEmpty()) << s(boxes.lastText());
    EXPECT_FALSE(w.FindDEUse(5));
    EXPECT_EQ(boxes.requests().size(), 1);
    // The region view at once, without regions; the explanation band.
    w.barCJ().action(QStringLiteral("Edit_DJ"))->trigger();
    EXPECT_TRUE(w.regionViewShown());
    EXPECT_EQ(w.regionView().colWidth(12), 0);
    EXPECT_GT(w.regionView().rows(), 1);
    w.barCJ().action(QStringLiteral("Edit_Help"))->trigger();
    ASSERT_NE(w.explanation(), nullptr);
    EXPECT_TRUE(w.explanation()->loaded());
    EXPECT_TRUE(w.barCJ().isBandVisible(QStringLiteral("bandSM")));
    w.hide();
}

TEST_F(ConsumptionWindows, TheMachineShiftLibraryShowsABooksViewAndTheCurrentComposition)
{
    if (!ready())
        return;
    ui::RecordingResponder boxes;
    frmManagerCJ_JX w(inputs());
    // The title follows the property at once, before load(); the kind set last, machine shifts, is
    // the one loaded.
    w.setProperty("GetFormKind", QStringLiteral("D_PB"));
    EXPECT_EQ(s(w.windowTitle()), "消耗量定额配比数据库");
    w.setProperty("GetFormKind", QStringLiteral("D_JX"));
    ASSERT_TRUE(w.load());
    EXPECT_EQ(s(w.windowTitle()), "消耗量定额机械台班库");
    grid::GridModel& list = w.list();
    const int machines = count(QStringLiteral("SELECT COUNT(*) FROM D_CJ WHERE Kind='AD'"));
    EXPECT_EQ(list.rows() - 1, machines);
    EXPECT_EQ(s(list.text(0, 1)), "√编码");
    // 组成: the pane of the current machine shift.
    w.barCJ().action(QStringLiteral("Edit_DS"))->trigger();
    w.show();
    EXPECT_TRUE(w.compositionShown());
    // Which machine shifts have components depends on the reference set, so the first such row is
    // looked up instead of fixed. -1 stops the test before the cursor is sent to a row that is not
    // there.
    const int withParts = [&] {
        for (int r = 1; r < list.rows(); ++r)
            if (count(QStringLiteral("SELECT COUNT(*) FROM D_CJJX WHERE MixMateID=%1").arg(list.text(r, X::kIdCol))) > 0)
                return r;
        return -1;
    }();
    ASSERT_GE(withParts, 1);
    list.setCurrentCell(withParts, 2);
    QApplication::processEvents();
    EXPECT_FALSE(w.composition().text(1, 2).isEmpty());
    // 定额08仿古 has no view: 排序 changes nothing; 安装上 lists its book.
    list.setCurrentCell(1, 5);
    w.barCJ().action(QStringLiteral("Edit_Order"))->trigger();
    // Column 5 gives no query, so the list keeps all machine shifts, while the tick still moves to
    // the column. No box comes up either, as the last check shows.
    EXPECT_EQ(list.rows() - 1, machines);
    EXPECT_EQ(s(list.text(0, 5)), "√定额08仿古");
    list.setCurrentCell(1, 8);
    w.barCJ().action(QStringLiteral("Edit_Order"))->trigger();
    EXPECT_EQ(list.rows() - 1, count(QStringLiteral("SELECT COUNT(*) FROM D_CJ WHERE Kind='AD' AND AZ1>0")));
    EXPECT_EQ(s(list.text(0, 8)), "√安装上");
    EXPECT_TRUE(boxes.requests().isEmpty()) << s(boxes.lastText());
    w.hide();
}

TEST_F(ConsumptionWindows, RoadTheFindBoxLocatesAsTheUserTypes)
{
    if (!ready())
        return;
    ui::RecordingResponder boxes;
    frmManagerCJ_JX w(inputs());
    ASSERT_TRUE(w.load());
    w.show();
    w.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
    grid::GridModel& list = w.list();
    list.setCurrentCell(1, 2);  // the name column is chosen
    auto* bar = qobject_cast<QToolBar*>(w.barCJ().bandWidget(QStringLiteral("mnuMain")));
    ASSERT_NE(bar, nullptr);
    auto* box = qobject_cast<QLineEdit*>(bar->widgetForAction(w.barCJ().action(QStringLiteral("Edit_FindTxt"))));
    ASSERT_NE(box, nullptr);
    box->setFocus();
    // A part of a name after Enter: the first machine whose name holds it.
    const QString name = list.text(list.rows() - 1, 2);
    // An earlier machine may hold the same two characters, so the check below asks that the found
    // name contains them, not that it is the last row.
    const QString part = name.left(2);
    box->setText(part);
    QTest::keyClick(box, Qt::Key_Return);
    QApplication::processEvents();
    ASSERT_GE(list.row(), 1);
    EXPECT_TRUE(QString(list.text(list.row(), 2)).remove(QLatin1Char(' ')).contains(part));
    // Typed keys: a name that begins with the text.
    list.setCurrentCell(1, 1);
    box->clear();
    const QString code = list.text(list.rows() - 1, 1);
    // Column 1 is now the chosen one, so the keys are looked up as a code. The search follows the
    // typing without Enter, and with the whole code typed it must stand on the last row.
    QTest::keyClicks(box, code);
    QApplication::processEvents();
    EXPECT_EQ(list.row(), list.rows() - 1);
    EXPECT_TRUE(boxes.requests().isEmpty()) << s(boxes.lastText());
    QTest::keyClick(&w, Qt::Key_Escape);
    EXPECT_FALSE(w.isVisible());
}

}  // namespace
