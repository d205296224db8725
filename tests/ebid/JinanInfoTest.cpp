// 填表信息: the grids of a package's single-item database, the completeness check, the 2014
// layout of the rates, the save by key and id, the bid-opening sheet in both layouts; the window
// with its templates, its close box and its save.
#include "JinanFixture.h"

#include "ebid/jinan/JinanInfo.h"
#include "ebid/jinan/frmPBQD_JNinfo.h"
#include "platform/grid/GridWidget.h"
#include "platform/ui/RecordingFileDialogResponder.h"
#include "platform/ui/RecordingResponder.h"

#include <QApplication>
#include <QKeyEvent>
#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <QTimer>

using namespace ebidtest;
namespace I = jinan::InfoGridColumns;
namespace R = jinan::RateGridColumns;

namespace {

// The back colour CheckRequired gives a cell it refuses; the tests compare cell colours with it
// exactly.
const QColor kRed(255, 0, 0);

// Works on a real exported package instead of hand-made tables: SetUp exports a small bid, opens
// its single-item database and loads both grids from it. The row numbers used in the tests are
// grid rows, where row 0 is the heading and data starts at 1.
class JinanInfoTest : public JinanFixture {
protected:
    void SetUp() override
    {
        // A skip or a failed assertion in the base SetUp only returns from that function, so the
        // skip has to be asked for again before anything is exported.
        JinanFixture::SetUp();
        if (IsSkipped())
            return;
        // The names and the fee sheet given here come back in later expectations: 办公楼 as the
        // project name, the total 1,000.50 as 1000.5 and in capital figures, row 2's 200.00 as
        // 200元.
        const grid::GridModel tree =
            makeTree(QStringLiteral("办公楼"), {{QStringLiteral("主楼"), {jinanUnitWork(QStringLiteral("土建"))}}});
        const jinan::ExportResult r = exportProject(tree, jinan::ExportKind::Bid);
        // A failed export must stop here, since the path taken next would name no usable database.
        ASSERT_TRUE(r.ok) << r.error.toStdString();
        single = r.singleItemPath;
        database = openDb(single);
        // Sets up the columns and headings first; LoadInfoGrids then fills the grids from the
        // database.
        jinan::InitInfoGrids(info, rates);
        jinan::LoadInfoGrids(database->connection(), info, rates);
    }
    // Valid only while `database` holds a connection. The window tests reset it, and after that
    // this must not be called.
    db::Connection& c() { return database->connection(); }
    // Fills every information value and every rate.
    void fillAll()
    {
        // The value carries its row number, so a text found later in the database or on a page
        // tells where it came from: 值6 is GQ, 值9 is TBDW, 值17 is TBRT.
        for (int r = 1; r < info.rows(); ++r)
            info.setText(r, I::Value, QStringLiteral("值%1").arg(r));
        for (int r = 1; r < rates.rows(); ++r)
            rates.setText(r, R::Rate, QStringLiteral("5"));
    }
    // Finds a rate by its id because the grid is not sorted by id: 16 stands in row 6 and 11 in
    // row 7. Gives -1 when no row has the id.
    int rateRowOfId(int id) const
    {
        for (int r = 1; r < rates.rows(); ++r)
            if (rates.text(r, R::Id) == QString::number(id))
                return r;
        return -1;
    }
    // The whole file as it is on disk, for comparing before and after; empty if it cannot be
    // opened.
    QByteArray bytes() const
    {
        QFile f(single);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

    // Path of the exported single-item database. The window tests hand this path over, so the file
    // is used again after `database` is closed.
    QString single;
    // The fixture's own connection, null once a window test has released the file.
    std::unique_ptr<db::ExchangeDb> database;
    grid::GridModel info, rates;
};

TEST_F(JinanInfoTest, GridsFromTheDatabase)
{
    // 19 information rows and the heading.
    ASSERT_EQ(info.rows(), 20);
    QStringList keys;
    for (int r = 1; r < info.rows(); ++r)
        keys << info.text(r, I::Key);
    // The order counts as much as the keys, since other tests address rows by number: 6 is GQ, 11
    // is XMJL, 16 is JSCS, 19 is ZSBC.
    EXPECT_EQ(keys, (QStringList{"XMBH", "GCLB", "GCYT", "JSDW", "JSGC", "GQ", "KGRQ", "JGRQ", "TBDW", "STBD", "XMJL", "XMJLJB",
                                 "XMJLBH", "ZLCN", "ZLYQ", "JSCS", "TBRT", "QRQZ", "ZSBC"}));
    EXPECT_EQ(info.text(6, I::Name), QStringLiteral("工期（日历天）"));
    // The user does not see the keys, but the save finds its database rows by them.
    EXPECT_TRUE(info.isColHidden(I::Key));
    // The rates by type and specialty, as the query orders them.
    QStringList ids;
    for (int r = 1; r < rates.rows(); ++r)
        ids << rates.text(r, R::Id) + u':' + rates.text(r, R::Rate);
    // Each entry is "id:rate" in grid order, which puts 8 before 7 and 16 before 11.
    EXPECT_EQ(ids, (QStringList{"6:25.6", "8:32.2", "7:15", "9:17.3", "10:2.55", "16:120", "11:118", "12:128", "23:3"}));
    EXPECT_TRUE(rates.isColCheckBox(R::Deleted));
}

// The labour prices a bid starts from (综合工日单价 of building and decoration works, the rows the
// user confirms before the bid-opening sheet prints them) are the shipped Jinan region's prices
// of the two labour kinds, those the unit works are priced with.
TEST_F(JinanInfoTest, TheLabourPricesStartFromTheShippedRegionsPrices)
{
    db::Connection library;
    library.open(testdata::refdata(QStringLiteral("SysData/HJ.mdb")));
    // Gives -1 for a name without a JN price, a value no real price has, so the assertions below
    // stop at a missing library row instead of comparing with it.
    const auto regionPrice = [&](const QString& name) {
        db::Recordset rs = library.query(QStringLiteral("SELECT p.CorePrice FROM D_CJ c JOIN D_CJDJSD p ON p.MateID=c.ID"
                                                        " WHERE c.Name=? AND p.CoreCode='JN'"), {name});
        return rs.eof() ? -1.0 : rs.number(0);
    };
    const double building = regionPrice(QStringLiteral("综合工日（土建）"));
    const double decoration = regionPrice(QStringLiteral("综合工日（装饰）"));
    ASSERT_GT(building, 0);
    ASSERT_GT(decoration, 0);
    // Compared as numbers, so that the way the grid writes a price, with or without decimals, does
    // not matter.
    EXPECT_EQ(rates.text(rateRowOfId(11), R::Rate).toDouble(), building);
    EXPECT_EQ(rates.text(rateRowOfId(12), R::Rate).toDouble(), decoration);
    EXPECT_EQ(rates.text(rateRowOfId(11), R::Specialty), QStringLiteral("建筑"));
    EXPECT_EQ(rates.text(rateRowOfId(12), R::Specialty), QStringLiteral("装饰"));
}

TEST_F(JinanInfoTest, RateLayoutSwitch)
{
    // Set before the switch to show that ticking the layout leaves a flag on a visible row alone:
    // id 7 stays shown and stays at -1.
    rates.setText(rateRowOfId(7), R::Deleted, QStringLiteral("-1"));  // ticked by the user
    jinan::ApplyRateLayout(rates, true);
    const struct {
        int id;
        bool hidden;
        // The text of the Deleted column: "-1" is ticked, "0" is not.
        const char* flag;
    } shown[] = {{6, false, "0"}, {7, false, "-1"}, {8, true, "-1"}, {9, true, "-1"}, {10, true, "-1"},
                 {11, false, "0"}, {12, true, "-1"}, {16, false, "0"}, {23, false, "0"}};
    // Hiding and flagging go together for ids 8, 9, 10 and 12, so a rate outside the layout also
    // counts as deleted. The loop looks rows up by id, as their order differs.
    for (const auto& s : shown) {
        const int r = rateRowOfId(s.id);
        EXPECT_EQ(rates.isRowHidden(r), s.hidden) << s.id;
        EXPECT_EQ(rates.text(r, R::Deleted), QString::fromLatin1(s.flag)) << s.id;
    }
    // Unticked: every row shown and every flag cleared, the user's too.
    jinan::ApplyRateLayout(rates, false);
    for (int r = 1; r < rates.rows(); ++r) {
        EXPECT_FALSE(rates.isRowHidden(r));
        EXPECT_EQ(rates.text(r, R::Deleted), QStringLiteral("0"));
    }
}

// What is required depends on the kind: 1 is a bid, 0 a tender, 2 a control price. Each case
// empties chosen cells of an otherwise full form and compares both the answer and the cells
// marked.
TEST_F(JinanInfoTest, CompletenessCheckByKind)
{
    struct Case {
        const char* what;
        int kind;
        std::vector<int> emptyInfo;  // data rows left empty
        int zeroRateId;              // a rate row left at 0 (0: none)
        bool deleted;                // and flagged deleted
        // The expected return value of CheckRequired, where true means that something is missing.
        bool refused;
        std::vector<int> red;        // information rows marked
    };
    // The pairs show where the rule changes. A bid passes without row 1 but not without row 5, and
    // a zero rate stops it unless the rate is flagged deleted. A tender passes with eleven empty
    // rows and a zero rate, yet not without row 16.
    const std::vector<Case> cases = {
        {"a bid with all filled", 1, {}, 0, false, false, {}},
        {"a bid missing row 5", 1, {5}, 0, false, true, {5}},
        {"a bid missing only row 1", 1, {1}, 0, false, false, {}},
        {"a bid with a zero rate", 1, {}, 8, false, true, {}},
        {"a bid with a zero rate flagged deleted", 1, {}, 8, true, false, {}},
        {"a tender missing rows outside 6-12 and 16", 0, {1, 2, 3, 4, 5, 13, 14, 15, 17, 18, 19}, 8, false, false, {}},
        {"a tender missing row 16", 0, {16}, 0, false, true, {16}},
        {"a control price missing row 9", 2, {9}, 0, false, true, {9}},
    };
    for (const Case& c : cases) {
        // Each case starts from freshly loaded grids, so an emptied row, a zero rate or a red mark
        // of the case before cannot decide this one.
        jinan::InitInfoGrids(info, rates);
        // The loop variable hides the fixture's c(), hence the explicit this.
        jinan::LoadInfoGrids(this->c(), info, rates);
        fillAll();
        for (int r : c.emptyInfo)
            info.setText(r, I::Value, QString());
        if (c.zeroRateId) {
            // Must come after fillAll, which sets every rate to 5.
            rates.setText(rateRowOfId(c.zeroRateId), R::Rate, QStringLiteral("0"));
            rates.setText(rateRowOfId(c.zeroRateId), R::Deleted, c.deleted ? QStringLiteral("-1") : QStringLiteral("0"));
        }
        EXPECT_EQ(jinan::CheckRequired(info, rates, c.kind), c.refused) << c.what;
        std::vector<int> red;
        // Collects all marked rows, so that one marked too many fails the case just like one left
        // out.
        for (int r = 1; r < info.rows(); ++r)
            if (info.cellBackColor(r, I::Value) == kRed)
                red.push_back(r);
        EXPECT_EQ(red, c.red) << c.what;
        // Looked at for bids only: the tender case has a zero rate too, but there it is accepted.
        if (c.zeroRateId && !c.deleted && c.kind == 1)
            EXPECT_EQ(rates.cellBackColor(rateRowOfId(c.zeroRateId), R::Rate), kRed) << c.what;
    }
}

TEST_F(JinanInfoTest, SaveByKeyAndId)
{
    fillAll();
    // Only id 23 departs from the 5 and the cleared flag of the other rates, so a save into the
    // wrong row would show in id 23 or in id 6 below.
    rates.setText(rateRowOfId(23), R::Rate, QStringLiteral("2.5"));
    rates.setText(rateRowOfId(23), R::Deleted, QStringLiteral("-1"));
    // A grid row without a database row is dropped; a key in another case is not the same key.
    info.setRows(info.rows() + 1);
    info.setText(info.rows() - 1, I::Key, QStringLiteral("NOSUCH"));
    info.setText(info.rows() - 1, I::Value, QStringLiteral("x"));
    // Row 1 holds 值1 under a key that now differs from XMBH in case alone.
    info.setText(1, I::Key, QStringLiteral("xmbh"));
    jinan::SaveInfoGrids(c(), info, rates);
    EXPECT_EQ(valueOf(c(), QStringLiteral("dxgcxx"), QStringLiteral("GQ")), QStringLiteral("值6"));
    EXPECT_EQ(valueOf(c(), QStringLiteral("dxgcxx"), QStringLiteral("XMBH")), QString());
    // Keys the grid does not show keep what the export wrote.
    EXPECT_EQ(valueOf(c(), QStringLiteral("dxgcxx"), QStringLiteral("XMMC")), QStringLiteral("办公楼"));
    // The save updates existing rows and inserts none.
    EXPECT_EQ(c().query(QStringLiteral("SELECT Count(*) FROM dxgcxx WHERE gcxxbh='NOSUCH'")).integer(0), 0);
    EXPECT_EQ(rowsOf(c(), QStringLiteral("SELECT fl, isdel FROM fl WHERE id=23")), QStringList{QStringLiteral("2.5|-1")});
    EXPECT_EQ(rowsOf(c(), QStringLiteral("SELECT fl, isdel FROM fl WHERE id=6")), QStringList{QStringLiteral("5|0")});
}

// The sheet in both layouts, with a fixed date; typed markup stays text.
TEST_F(JinanInfoTest, BidOpeningSheetInBothLayouts)
{
    fillAll();
    // Changes the grid only. The sheets are built from the database, so SaveInfoGrids has to
    // follow before a page can show the value.
    const auto set = [&](const char* key, const QString& v) {
        for (int r = 1; r < info.rows(); ++r)
            if (info.text(r, I::Key) == QLatin1String(key))
                info.setText(r, I::Value, v);
    };
    set("XMJL", QStringLiteral("张<b>三</b> & 李"));
    set("ZSBC", QString());
    set("GQ", QStringLiteral("365"));
    jinan::SaveInfoGrids(c(), info, rates);
    // Written past the grid so that one rate differs from the 5 of all others: a 12.5 on either
    // page can only come from id 11. The later save puts the grid's 5 back.
    c().execute(QStringLiteral("UPDATE fl SET fl=12.5 WHERE id=11"));
    const jinan::SheetDate date{QDate(2024, 5, 6), QStringLiteral("yyyy-M-d")};

    const QString page = jinan::CreatCBDNew(c(), date);
    // The page is both returned and stored in cbd, and the two must be the same text.
    EXPECT_EQ(c().query(QStringLiteral("SELECT cbddata FROM cbd")).text(0), page);
    EXPECT_TRUE(page.startsWith(QStringLiteral("<!DOCTYPE html PUBLIC \"-//W3C//DTD XHTML 1.0 Transitional//EN\" "
                                               "\"http://www.w3.org/TR/xhtml1/DTD/xhtml1-transitional.dtd\"><html xmlns=\"http://www.w3.org/1999/xhtml\"><head>")));
    // Pieces of the page rather than all of it. They trace values from their source: 值9 from row
    // 9, 1000.5 from the fee total 1,000.50, the manager's name with its markup escaped, and the
    // date without leading zeros as the format yyyy-M-d asks.
    const QStringList newPieces = {
        "<title>工程唱标单</title></head><br><br><br><body><p align=\"center\">工程唱标单</p>",
        "<tr><td colspan=6>投标人：值9<br /></td></tr><tr><td colspan=6>工程名称：办公楼<br /></td></tr>",
        "<tr><td colspan=6>投标总价1：<u>大写：壹仟元伍角整 元；(小写：1000.5 )</u><br /></td></tr>",
        "<tr><td>人工单价<br />(元/工日)</td><td colspan=5> 建筑：12.5<br />装饰：5<br />安装：<br /></td></tr>",
        "<tr><td colspan=6>总包管理费费率：<u>5</u>%<br /></td></tr>",
        "日历天数：365<br /></td></tr><tr><td>项目经理</td><td>张&lt;b&gt;三&lt;/b&gt; &amp; 李</td>",
        "<tr><td colspan=6>值17<br /></td></tr><tr><td colspan=6>投标人现场确认（签字）：<br /></td></tr>",
        "<tr><td align=right><font size=3>2024-5-6</font></td></tr></table></body></html>",
    };
    for (const QString& piece : newPieces)
        EXPECT_TRUE(page.contains(piece)) << piece.toStdString();
    // This layout has no line for the measures fee, while the older one prints it as 200元.
    EXPECT_FALSE(page.contains(QStringLiteral("措施项目费")));
    EXPECT_FALSE(page.contains(QStringLiteral("<b>")));

    const QString older = jinan::CreatCBD(c(), date);
    EXPECT_EQ(c().query(QStringLiteral("SELECT cbddata FROM cbd")).text(0), older);  // replaces the earlier page
    // The same data in the older layout. Here the building trade appears twice, with 5 among the
    // first prices and with 12.5 below the day-work labour, so mixing up the two rates would be
    // noticed.
    const QStringList olderPieces = {
        "<title>无标题文档</title></head><br><br><br><body><p align=\"center\"><font size=4>唱       标       单</font></p>",
        "<tr><td><div align=\"left\">投标人：</div></td><td colspan=\"5\">值9</td></tr>",
        "<tr><td><div align=\"left\">措施项目费：</div></td><td colspan=\"5\">200元</td></tr>",
        "<tr><td><table cellspacing=\"0\" style=\"border-collapse:collapse; width:100%; border-spacing:3; font-size:14px\"><tr><td>建筑:&nbsp;5</td></tr><tr><td>装饰:&nbsp;5</td></tr><tr><td>安装:&nbsp;</td></tr></table></td><td>",
        "<tr><td>计日工人工费:&nbsp;5</td></tr><tr><td>建筑:&nbsp;12.5</td></tr>",
        "<tr><td colspan=6>总包管理费费率:&nbsp;5 %</td></tr>",
        "<td><div align=\"left\">项目经理：</div></td><td>张&lt;b&gt;三&lt;/b&gt; &amp; 李</td>",
        "值17</td></tr><tr><td colspan=\"6\" align=\"left\">投标人现场确认（签字）：</td></tr>",
    };
    for (const QString& piece : olderPieces)
        EXPECT_TRUE(older.contains(piece)) << piece.toStdString();
    // Four text rows without 招标文件补充, five with it.
    EXPECT_EQ(older.count(QStringLiteral("<tr><td colspan=\"6\" align=\"left\">")), 5);
    set("ZSBC", QStringLiteral("补充"));
    // The counted markup also opens the signature row, so four text rows give 5 matches, and the
    // filled ZSBC raises that to 6.
    jinan::SaveInfoGrids(c(), info, rates);
    EXPECT_EQ(jinan::CreatCBD(c(), date).count(QStringLiteral("<tr><td colspan=\"6\" align=\"left\">")), 6);
    // The newer layout leaves ZSBC out even when it is filled.
    EXPECT_FALSE(jinan::CreatCBDNew(c(), date).contains(QStringLiteral("补充")));

    // No row in cbd: nothing stored, nothing said.
    c().execute(QStringLiteral("DELETE FROM cbd"));
    // The page only replaces the text of an existing cbd row. This comes last because the earlier
    // checks need that row.
    jinan::CreatCBDNew(c(), date);
    EXPECT_EQ(c().query(QStringLiteral("SELECT Count(*) FROM cbd")).integer(0), 0);
}

// ---- the window ---------------------------------------------------------------------------------

class frmPBQD_JNinfoTest : public JinanInfoTest {
protected:
    // Gives a loaded window that is not yet shown. Kind, path and date are set before Form_Load,
    // which reads the database. The fixture's connection is gone afterwards, so c() cannot be used
    // in a test that calls this.
    std::unique_ptr<frmPBQD_JNinfo> open(int kind = 1)
    {
        auto w = std::make_unique<frmPBQD_JNinfo>();
        w->setPBKind(kind);
        w->setSysdataPath(single);
        w->setSheetDate({QDate(2024, 5, 6), QStringLiteral("yyyy-M-d")});
        database.reset();  // the window reads the file itself
        w->Form_Load();
        return w;
    }
};

TEST_F(frmPBQD_JNinfoTest, OpensWithBothBoxesTicked)
{
    auto w = open();
    EXPECT_EQ(w->windowTitle(), QStringLiteral("填表信息"));
    // This box stands for the 2014 layout, which is why row 2 of the rates is expected hidden
    // right after loading.
    EXPECT_TRUE(w->findChild<QCheckBox*>(QStringLiteral("chkNew"))->isChecked());
    EXPECT_TRUE(w->findChild<QCheckBox*>(QStringLiteral("chkCheck"))->isChecked());
    EXPECT_EQ(w->infoGrid().rows(), 20);
    EXPECT_TRUE(w->rateGrid().isRowHidden(2));  // id 8, outside the 2014 layout

    // Catches the message boxes from here on, so that none waits for a user.
    ui::RecordingResponder boxes;
    frmPBQD_JNinfo missing;
    missing.setSysdataPath(at(QStringLiteral("济南接口/办公楼/无.单项投标")));
    missing.Form_Load();
    EXPECT_EQ(boxes.texts(), QStringList{QStringLiteral("项目文件不存在!")});
    // Only the heading is left when the file does not exist.
    EXPECT_EQ(missing.infoGrid().rows(), 1);
    // Saving without a database brings up a second message instead of writing.
    missing.cmdSure_Click();
    EXPECT_EQ(boxes.texts().size(), 2);
}

// Closing, and cancelled template dialogs, leave the database byte for byte.
TEST_F(frmPBQD_JNinfoTest, CloseAndCancelChangeNothing)
{
    // Read before the window opens, so that anything opening or loading might write would show
    // too.
    const QByteArray before = bytes();
    ui::RecordingFileDialogResponder files;
    // An empty path is a cancelled dialog: the first answer goes to cmdLoad, the second to
    // cmdSave.
    files.queueAnswers({QString(), QString()});
    {
        auto w = open();
        // An unsaved change, so that a save on closing would have something to write and alter the
        // file.
        w->infoGrid().setText(11, I::Value, QStringLiteral("改过"));
        w->cmdLoad_Click();
        w->cmdSave_Click();
        w->show();
        w->close();
        EXPECT_EQ(w->result(), QDialog::Rejected);
    }
    EXPECT_EQ(files.requests().size(), 2);
    EXPECT_EQ(files.requests()[0].caption, QStringLiteral("调用..."));
    EXPECT_EQ(files.requests()[1].caption, QStringLiteral("另存为..."));
    // Compared after the window has been destroyed, so that its destruction is covered as well.
    EXPECT_EQ(bytes(), before);
}

TEST_F(frmPBQD_JNinfoTest, TemplatesSavedLoadedAndRefused)
{
    ui::RecordingResponder boxes;
    ui::RecordingFileDialogResponder files;
    const QString gcxx = at(QStringLiteral("模板.gcxx"));
    auto w = open();
    w->infoGrid().setText(11, I::Value, QStringLiteral("张三"));
    files.queueAnswer(gcxx);
    w->cmdSave_Click();
    EXPECT_EQ(files.lastRequest().filter, QStringLiteral("工程信息(*.gcxx)|*.gcxx"));
    ASSERT_TRUE(QFileInfo(gcxx).isFile());

    // A second window on the same database. 张三 went into the template only, so row 11 is empty
    // here and the name can later come from nowhere but the template.
    auto other = open();
    // A file that is no template: the message must name it, and the grid must keep its values.
    writeBytes(at(QStringLiteral("坏.gcxx")), "damaged");
    files.queueAnswer(at(QStringLiteral("坏.gcxx")));
    other->cmdLoad_Click();
    EXPECT_TRUE(boxes.lastText().contains(QStringLiteral("坏.gcxx")));
    EXPECT_EQ(other->infoGrid().text(11, I::Value), QString());  // the values it had
    files.queueAnswer(gcxx);
    other->cmdLoad_Click();
    EXPECT_EQ(other->infoGrid().text(11, I::Value), QStringLiteral("张三"));

    // The rate tab takes the rate templates.
    other->findChild<QTabWidget*>(QStringLiteral("stb"))->setCurrentIndex(1);
    // Cancelled at once, since only the filter the dialog was asked for matters here.
    files.queueAnswer(QString());
    other->cmdLoad_Click();
    EXPECT_EQ(files.lastRequest().filter, QStringLiteral("清单外费率(*.qdwfl)|*.qdwfl"));
}

// Road test: the modal window driven with keys; the check refuses, the value is typed, the save
// writes the values and the sheet and closes the window.
TEST_F(frmPBQD_JNinfoTest, RoadCheckRefusedThenSaved)
{
    ui::RecordingResponder boxes;
    // Form_Load is not called by hand: the window has to have filled its grids by the time exec
    // runs the timer below.
    frmPBQD_JNinfo w;
    w.setPBKind(1);
    w.setSysdataPath(single);
    w.setSheetDate({QDate(2024, 5, 6), QStringLiteral("yyyy-M-d")});
    database.reset();
    QStringList seen;
    // The timer's context object. It is destroyed before the locals the callback refers to, so the
    // callback cannot run after them.
    QObject guard;
    // exec blocks, so the steps are queued first and run inside the window's own event loop.
    QTimer::singleShot(0, &guard, [&] {
        // Ends the window after five seconds if a step fails to close it, so the test fails with
        // Rejected instead of hanging.
        QTimer::singleShot(5000, &w, [&w] { w.reject(); });
        // Everything filled but the calendar days (row 6) and the rates of the 2014 layout.
        grid::GridModel& g = w.infoGrid();
        for (int r = 1; r < g.rows(); ++r)
            if (r != 6)
                g.setText(r, I::Value, QStringLiteral("值%1").arg(r));
        // First attempt: row 6 alone is empty and the loaded rates are all above zero, so the
        // refusal can only be about the days.
        QTest::mouseClick(w.findChild<QPushButton*>(QStringLiteral("cmdSure")), Qt::LeftButton);
        seen << boxes.lastText();
        seen << (g.cellBackColor(6, I::Value) == kRed ? QStringLiteral("red") : QStringLiteral("plain"));
        // Type the days: the letter falls out, Enter goes on to the next row's value.
        auto* view = w.findChild<grid::GridWidget*>(QStringLiteral("vsfGC0"));
        view->setFocus();
        g.setCurrentCell(6, I::Value);
        // If no edit starts, the callback leaves early and the five-second timer closes the
        // window; the note in `seen` says how far it got.
        if (!view->editCell(6, I::Value)) {
            seen << QStringLiteral("no edit");
            return;
        }
        QLineEdit* editor = view->viewport()->findChild<QLineEdit*>();
        if (!editor) {
            seen << QStringLiteral("no editor");
            return;
        }
        // The field takes digits only, so 3a65 becomes 365.
        QTest::keyClicks(editor, QStringLiteral("3a65"));
        QTest::keyClick(editor, Qt::Key_Return);
        // Two rounds, so that work queued while handling the Enter key also runs before the grid
        // is read.
        QCoreApplication::processEvents();
        QCoreApplication::processEvents();
        // Row 7 shows that Enter moved on from row 6.
        seen << g.text(6, I::Value) << QString::number(g.row());
        // The red mark must go once the value is entered, before the check runs again.
        seen << (g.cellBackColor(6, I::Value) == kRed ? QStringLiteral("red") : QStringLiteral("plain"));
        // Second attempt: nothing is missing now, so this click saves and closes the window, which
        // lets exec return.
        QTest::mouseClick(w.findChild<QPushButton*>(QStringLiteral("cmdSure")), Qt::LeftButton);
    });
    const int result = w.exec();
    EXPECT_EQ(seen, (QStringList{"数据不能为空，请红色背景部分填写完整！", "red", "365", "7", "plain"})) << seen.join(u'|').toStdString();
    EXPECT_EQ(result, QDialog::Accepted);
    // Opened anew, because the fixture's connection was released; this reads what really reached
    // the file.
    auto saved = openDb(single);
    EXPECT_EQ(valueOf(saved->connection(), QStringLiteral("dxgcxx"), QStringLiteral("GQ")), QStringLiteral("365"));
    const QString page = saved->connection().query(QStringLiteral("SELECT cbddata FROM cbd")).text(0);
    EXPECT_TRUE(page.contains(QStringLiteral("日历天数：365<br />"))) << page.toStdString();
    EXPECT_TRUE(page.contains(QStringLiteral("2024-5-6")));
}

// Road test: values typed one after the other, each ended with Enter, land each in its own row:
// typing on the selected value cell starts its edit, and Enter goes on to the next row's value.
TEST_F(frmPBQD_JNinfoTest, RoadEnterGoesOnToTheNextRowsValue)
{
    ui::RecordingResponder boxes;
    auto window = open();
    frmPBQD_JNinfo& w = *window;
    QStringList seen;
    QObject guard;
    QTimer::singleShot(0, &guard, [&] {
        QTimer::singleShot(5000, &w, [&w] { w.reject(); });
        grid::GridModel& g = w.infoGrid();
        auto* view = w.findChild<grid::GridWidget*>(QStringLiteral("vsfGC0"));
        view->setFocus();
        // The only time a cell is chosen. From here on Enter alone must lead to the next value.
        g.setCurrentCell(1, I::Value);
        QCoreApplication::processEvents();
        for (const QString& value : {QStringLiteral("XM-01"), QStringLiteral("一类"), QStringLiteral("办公")}) {
            for (const QChar ch : value) {  // each key to where the keyboard is: the grid, then its editor
                // The characters have no key code of their own, so the event carries them as text
                // and the grid must start the edit from that text.
                QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(ch));
                // The focus widget is asked for anew with each event, since the first character
                // moves the focus from the grid to its editor.
                QApplication::sendEvent(QApplication::focusWidget(), &press);
                QKeyEvent release(QEvent::KeyRelease, Qt::Key_unknown, Qt::NoModifier, QString(ch));
                QApplication::sendEvent(QApplication::focusWidget(), &release);
                QCoreApplication::processEvents();
            }
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
            QCoreApplication::processEvents();
            QCoreApplication::processEvents();
        }
        // Three values from row 1 on leave the current row at 4. A lost first character or a
        // skipped row would show in the texts.
        seen << g.text(1, I::Value) << g.text(2, I::Value) << g.text(3, I::Value) << QString::number(g.row());
        // Leaves exec without saving; only the grid is of interest here.
        w.reject();
    });
    w.exec();
    EXPECT_EQ(seen, (QStringList{"XM-01", "一类", "办公", "4"})) << seen.join(u'|').toStdString();
}

}  // namespace
