// The older Rizhao bid-evaluation database: the rows of a run, the values of TB, FB and ZC, the
// failures that are told and leave the earlier file; its dialog offscreen and a road test from
// the project manager with keys, the real box of a missing period and the copy.
#include "ProjectManagerDriver.h"
#include "RizhaoFixture.h"

#include "common/RealBoxes.h"
#include "ebid/rizhao/RizhaoOldDb.h"
#include "ebid/rizhao/frmPBQDRZ.h"
#include "editor/sheets/SheetColumns.h"
#include "foundation/AdoConnectionClass.h"
#include "platform/ui/RecordingFileDialogResponder.h"
#include "platform/ui/RecordingResponder.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>

using namespace ebidtest;
using namespace rizhaotest;

namespace {

namespace S = SheetColumns;
namespace C = CJGridColumns;

// Builds one project of three unit works, runs the export on it and reads the written .mdb back
// with rowsOf. officeTree has to come before generate, because it fills the unit works and writes
// the files the tree rows point to. Row 0 of the tree is the fixed header, so 办公楼 is row 1, 主楼 2,
// 土建 3, 安装 4 and 室外 5; the tests select by these numbers.
class RizhaoOldDbTest : public RizhaoFixture {
protected:
    // 办公楼 / 主楼 / {土建 (装饰), 安装 (安装)}, and 室外 (市政) directly under the project.
    grid::GridModel officeTree()
    {
        tj = sampleUnitWork(QStringLiteral("土建"));
        tj.specialty = QStringLiteral("装饰");
        // The name is one character over the 200 that are kept whole, so it comes back 199 long.
        // Quantity, price and amount agree (8 × 20 = 160), and the columns left out here are read
        // back as 0 in GLF and LR.
        tj.fb.push_back({{S::Code, QStringLiteral("010101002001")}, {S::Name, QString(201, u'长')}, {S::Unit, QStringLiteral("m3")},
                         {S::Quantity, QStringLiteral("8")}, {S::UnitPrice, QStringLiteral("20")}, {S::Amount, QStringLiteral("160")},
                         {S::Level, QStringLiteral("0")}});
        // A row with a name but no material id, put second on purpose: it gets no ZC row yet still
        // uses up a number, so XH runs 1, 3, 4, 5.
        tj.cj.insert(tj.cj.begin() + 1, Cells{{C::Name, QStringLiteral("小计")}});
        // A code that is not a number and no prices: DH, SCDJ and DQDJ are expected as 0, while
        // the id 44 is kept.
        tj.cj.push_back({{C::Code, QStringLiteral("ZC001")}, {C::Name, QStringLiteral("主材")}, {C::MaterialId, QStringLiteral("44")}});
        az = sampleUnitWork(QStringLiteral("安装"));
        az.specialty = QStringLiteral("安装");
        // The sample row already has a name; this later cell for the same column replaces it. 200
        // characters is the longest name that is not cut.
        az.fb[0].push_back({S::Name, QString(200, u'短')});
        sw = sampleUnitWork(QStringLiteral("室外"));
        sw.specialty = QStringLiteral("市政");
        // The text after the number must not spoil the sum: 2001 for the two unit works of 主楼 plus
        // 99.5 gives the 2100.5 expected in ZBJ.
        sw.cost = QStringLiteral("99.5元");
        return outlinedTree(home.path(), QStringLiteral("办公楼"),
                            {{1, 0, QStringLiteral("办公楼")},
                             {2, 1, QStringLiteral("主楼")},
                             {3, 2, tj.name, &tj, QStringLiteral("主楼")},
                             {3, 2, az.name, &az, QStringLiteral("主楼")},
                             {3, 1, sw.name, &sw, QString()}});
    }
    // Runs the export with fixed bidder data, so that a test varies just the selected row and the
    // period. The default period carries a unit to show that GQ takes the number, 120.
    rizhao::OldDbResult generate(const grid::GridModel& tree, int row, const QString& period = QStringLiteral("120天"))
    {
        rizhao::OldDbRequest request;
        request.tree = &tree;
        request.selectedRow = row;
        request.programFolder = home.path();
        request.bidder = QStringLiteral("日照建工");
        request.organisation = QStringLiteral("编制所");
        request.compiler = QStringLiteral("张三");
        request.period = period;
        return rizhao::CreatPBData(request);
    }

    // Filled by officeTree and kept as members so that a test can copy one, change it and write
    // its file again after the tree is built.
    UnitWork tj, az, sw;
};

TEST_F(RizhaoOldDbTest, TheRowsOfARunAndTheRules)
{
    const grid::GridModel tree = officeTree();
    struct Case {
        int row, start, end;
        const char* name;
    };
    // Selecting the project, a single works or a unit work directly under the project takes the
    // whole tree, rows 1 to 5. A unit work inside a single works narrows the run to that single
    // works, its own row included: row 3 gives 2 to 4.
    const std::vector<Case> cases = {{1, 1, 5, "办公楼"}, {2, 1, 5, "办公楼"}, {3, 2, 4, "主楼"}, {5, 1, 5, "办公楼"}};
    for (const Case& c : cases) {
        const rizhao::OldDbRows rows = rizhao::GetProjectRows(tree, c.row);
        EXPECT_EQ(rows.start, c.start) << c.row;
        EXPECT_EQ(rows.end, c.end) << c.row;
        EXPECT_EQ(rows.baseName, QString::fromUtf8(c.name)) << c.row;
    }
    // The specialty has to match as a whole: 装饰工程 is not taken for 装饰 and falls back to 1, as do
    // the empty text and 市政.
    for (const auto& [text, code] : std::vector<std::pair<const char*, int>>{
             {"建筑", 1}, {"装饰", 2}, {"安装", 3}, {"市政", 1}, {"", 1}, {"装饰工程", 1}})
        EXPECT_EQ(rizhao::specialtyCodeOf(QString::fromUtf8(text)), code) << text;
    // Both sides of the limit: 200 characters stay as they are, 201 are cut to 199 and not to 200.
    EXPECT_EQ(rizhao::oldBillName(QString(200, u'a')).size(), 200);
    EXPECT_EQ(rizhao::oldBillName(QString(201, u'a')).size(), 199);
}

TEST_F(RizhaoOldDbTest, TheDatabaseHoldsTheBidderTheBillsAndTheMaterialsOfEveryUnitWork)
{
    const grid::GridModel tree = officeTree();
    const rizhao::OldDbResult r = generate(tree, 1);
    ASSERT_TRUE(r.ok) << r.error.toStdString();
    EXPECT_EQ(r.path, at(QStringLiteral("PB/办公楼.mdb")));
    db::ExchangeDb x = open(r.path);
    db::Connection& c = x.connection();
    EXPECT_EQ(rowsOf(c, QStringLiteral("SELECT DWMC, BZDW, BZR, TBR, GQ, ZBJ FROM TB")),
              QStringList{QStringLiteral("日照建工|编制所|张三|日照建工|120|2100.5")});
    // Ordered by ID, the rows follow the tree: 土建, 安装, 室外. XH starts again at 1 in each unit work,
    // and SYSTEM is its specialty code, 2, 3 and 1. rowsOf prints doubles with 17 significant
    // digits, hence 0.8 as 0.80000000000000004.
    const QStringList fb = rowsOf(c, QStringLiteral("SELECT XH, XMBM, length(XMMC), DW, SL, ZHDJ, HJ, GLF, LR, SYSTEM FROM FB ORDER BY ID"));
    EXPECT_EQ(fb, (QStringList{QStringLiteral("1|010101001001|4|m2|100|12.5|0|1.2|0.80000000000000004|2"),
                               QStringLiteral("2|010101002001|199|m3|8|20|160|0|0|2"),
                               QStringLiteral("1|010101001001|200|m2|100|12.5|0|1.2|0.80000000000000004|3"),
                               QStringLiteral("1|010101001001|4|m2|100|12.5|0|1.2|0.80000000000000004|1")}));
    EXPECT_EQ(rowsOf(c, QStringLiteral("SELECT XH, DH, MC, SCDJ, DQDJ, CJID, SYSTEM FROM ZC WHERE SYSTEM = 2 ORDER BY ID")),
              (QStringList{QStringLiteral("1|1|综合工日|110|100|11|2"), QStringLiteral("3|4567|水泥|0.34999999999999998|0.34999999999999998|22|2"),
                           QStringLiteral("4|123456|机械台班|300|0|33|2"), QStringLiteral("5|0|主材|0|0|44|2")}));

    // A unit work inside the single works: that single works alone, named after it.
    const rizhao::OldDbResult single = generate(tree, 3, QStringLiteral("0"));
    ASSERT_TRUE(single.ok) << single.error.toStdString();
    EXPECT_EQ(single.path, at(QStringLiteral("PB/主楼.mdb")));
    db::ExchangeDb y = open(single.path);
    // A period of "0" is accepted, unlike an empty one, and the total leaves out the 99.5 of 室外,
    // which lies outside 主楼.
    EXPECT_EQ(rowsOf(y.connection(), QStringLiteral("SELECT GQ, ZBJ FROM TB")), QStringList{QStringLiteral("0|2001")});
    EXPECT_EQ(rowsOf(y.connection(), QStringLiteral("SELECT DISTINCT SYSTEM FROM FB ORDER BY SYSTEM")),
              (QStringList{QStringLiteral("2"), QStringLiteral("3")}));
}

// The failures build on one another: files are broken and restored in turn under the same tree,
// and the database of the first good run is compared once at the end, so a change made by any of
// the failed runs would show.
TEST_F(RizhaoOldDbTest, EveryFailureIsToldAndLeavesTheEarlierFile)
{
    const grid::GridModel tree = officeTree();
    ASSERT_TRUE(generate(tree, 1).ok);
    const QByteArray before = bytesOf(at(QStringLiteral("PB/办公楼.mdb")));
    // bytesOf gives an empty array for a file it can't open, so without this check the comparison
    // at the end would also hold for a file that was missing both times.
    ASSERT_FALSE(before.isEmpty());

    EXPECT_EQ(generate(tree, 1, QString()).error, rizhao::kBidderAndPeriod);
    // Row 4 is 安装. The message names it with its single works, 主楼/安装, whereas 室外 further down has
    // no folder to put in front.
    QFile::remove(tree.text(4, PrjTreeColumns::Path));
    const rizhao::OldDbResult missing = generate(tree, 1);
    EXPECT_FALSE(missing.ok);
    EXPECT_TRUE(missing.error.contains(QStringLiteral("单位工程“主楼/安装”的工程文件不存在"))) << missing.error.toStdString();
    // Saved without its resource analysis, its norms listed nowhere: the file would carry no ZC rows for it.
    UnitWork unanalysed = az;
    unanalysed.withGccj = false;
    unanalysed.cj.clear();
    makeUnitWorkFile(unanalysed, QStringLiteral("办公楼"), QStringLiteral("主楼"));
    const rizhao::OldDbResult noAnalysis = generate(tree, 1);
    EXPECT_FALSE(noAnalysis.ok);
    EXPECT_TRUE(noAnalysis.error.contains(QStringLiteral("单位工程“主楼/安装”没有工料分析"))) << noAnalysis.error.toStdString();
    // Puts 安装 back in order, so that the next failure can come from the damaged page of 室外 alone.
    makeUnitWorkFile(az, QStringLiteral("办公楼"), QStringLiteral("主楼"));
    UnitWork damaged = sw;
    damaged.damagedFb = "not a page";
    makeUnitWorkFile(damaged, QStringLiteral("办公楼"), QString());
    const rizhao::OldDbResult page = generate(tree, 1);
    EXPECT_FALSE(page.ok);
    EXPECT_TRUE(page.error.contains(QStringLiteral("单位工程“室外”的页面 FB 已损坏"))) << page.error.toStdString();
    // 室外 is still damaged here, yet the message has to name the template.
    QFile::remove(at(QStringLiteral("PBDWrz.mdb")));
    const rizhao::OldDbResult noTemplate = generate(tree, 1);
    EXPECT_TRUE(noTemplate.error.contains(QStringLiteral("PBDWrz.mdb"))) << noTemplate.error.toStdString();
    EXPECT_EQ(bytesOf(at(QStringLiteral("PB/办公楼.mdb"))), before);
    // Hidden files are listed too, so a half-written or temporary file left in PB by a failed run
    // would be found.
    EXPECT_EQ(QDir(at(QStringLiteral("PB"))).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("办公楼.mdb")});
}

TEST_F(RizhaoOldDbTest, TheDialogAsksForBidderAndPeriodGeneratesAndCopies)
{
    const grid::GridModel tree = officeTree();
    // The dialog is given the path of a saved tree, not the grid itself, so the file must exist
    // before GetTreeFile is used.
    ASSERT_TRUE(grid::GridFile::save(tree, at(QStringLiteral("gctree"))).ok);
    frmPBQDRZ w;
    w.setProgramFolder(home.path());
    w.setProperty("GetJJKind", 2);
    w.setProperty("GetGCRow", 1);
    w.setProperty("GetTreeFile", at(QStringLiteral("gctree")));
    const auto text = [&](int i) { return w.findChild<QLineEdit*>(QStringLiteral("Text1_%1").arg(i)); };
    const auto caption = [&] { return w.findChild<QLabel*>(QStringLiteral("lblCaption"))->text(); };
    auto* copy = w.findChild<QPushButton*>(QStringLiteral("cmdCopy"));
    EXPECT_EQ(w.windowTitle(), QStringLiteral("生成日照评标文件"));
    EXPECT_FALSE(copy->isEnabled());
    EXPECT_EQ(caption(), QStringLiteral("数据生成"));

    // Has to be in place before the first click, which is meant to raise a message box.
    ui::RecordingResponder boxes;
    text(1)->setText(QStringLiteral("日照建工"));
    w.cmdSure_Click();
    EXPECT_EQ(boxes.texts(), QStringList{rizhao::kBidderAndPeriod});
    EXPECT_EQ(boxes.requests().last().icon, ui::Icon::Warning);
    EXPECT_FALSE(QFileInfo::exists(at(QStringLiteral("PB/办公楼.mdb"))));

    text(4)->setText(QStringLiteral("90"));
    w.cmdSure_Click();
    EXPECT_EQ(caption(), QStringLiteral("生成完毕！"));
    EXPECT_EQ(w.findChild<QLabel*>(QStringLiteral("lblFilename"))->text(), QDir::toNativeSeparators(at(QStringLiteral("PB/办公楼.mdb"))));
    ASSERT_TRUE(copy->isEnabled());

    ui::RecordingFileDialogResponder files;
    files.queueAnswer(QString());                                      // cancelled: nothing copied
    files.queueAnswer(at(QStringLiteral("ztb.mdb/不能.mdb")));         // inside a file: fails, told
    files.queueAnswer(at(QStringLiteral("别处/评标.mdb")));            // copied, the dialog closes
    // Shown without exec, so that isVisible can tell whether a copy closed the dialog while the
    // test goes on calling its slots directly.
    w.show();
    w.cmdCopy_Click();
    EXPECT_TRUE(w.isVisible());
    EXPECT_EQ(files.lastRequest().caption, QStringLiteral("复制到..."));
    EXPECT_EQ(files.lastRequest().filter, QStringLiteral("评标文件(*.mdb)|*.mdb"));
    // Drops the message about the missing period; the single text expected next is then the one of
    // the failed copy.
    boxes.clear();
    w.cmdCopy_Click();
    ASSERT_EQ(boxes.texts().size(), 1);
    EXPECT_TRUE(boxes.lastText().startsWith(QStringLiteral("复制评标文件失败")));
    EXPECT_TRUE(w.isVisible());
    w.cmdCopy_Click();
    EXPECT_FALSE(w.isVisible());
    EXPECT_EQ(w.result(), QDialog::Accepted);
    EXPECT_EQ(bytesOf(at(QStringLiteral("别处/评标.mdb"))), bytesOf(at(QStringLiteral("PB/办公楼.mdb"))));
}

// Opens the dialog the way the project manager does: the tree tool calls the context's callback,
// which sets the properties it is handed on a new dialog and runs it modally. The outcome is left
// in result.
class RizhaoOldDbRoadTest : public RizhaoFixture {
protected:
    void SetUp() override
    {
        RizhaoFixture::SetUp();
        // A skip in the base SetUp returns from that function alone, so it has to be asked for
        // again before the project is written.
        if (IsSkipped())
            return;
        context = roadContext(home.path(), mainConn, QStringLiteral("frmPBQDRZ"), [this](const QVariantMap& properties) {
            frmPBQDRZ dialog;
            dialog.setProgramFolder(home.path());
            for (auto it = properties.begin(); it != properties.end(); ++it)
                dialog.setProperty(it.key().toLatin1().constData(), it.value());
            result = dialog.exec();
        });
        writeListedProject(home.path(), sampleUnitWork(QStringLiteral("土建")), QStringLiteral("办公楼"), QStringLiteral("主楼"));
    }
    void TearDown() override
    {
        // Closed first, while the fixture its context refers to is still set up. Google Test calls
        // TearDown after a skipped SetUp as well, so this also runs when no manager was opened.
        closeProjectManager();
        RizhaoFixture::TearDown();
    }

    // Declared before context, which is built from it, and so destroyed after it.
    AdoConnectionClass mainConn;
    projects::ProjectManagerContext context;
    // Neither Rejected (0) nor Accepted (1), so a dialog that was never run can't pass for either.
    int result = -1;
};

TEST_F(RizhaoOldDbRoadTest, TreeToolTypedFieldsGenerateAndCopy)
{
    testsupport::RealBoxes boxes;
    ui::RecordingFileDialogResponder files;
    files.queueAnswer(at(QStringLiteral("别处/办公楼.mdb")));
    QDir().mkpath(at(QStringLiteral("别处")));
    QStringList seen;
    // Declared after the objects the timer's lambda captures by reference, so it is destroyed
    // before them and a timer that has not fired yet is cancelled with it.
    QObject guard;
    // Queued before the tool runs, because exec blocks: the lambda is run by the event loop and
    // works the dialog from inside it.
    QTimer::singleShot(0, &guard, [&] {
        auto* dialog = qobject_cast<frmPBQDRZ*>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        // Ends exec if a step below gets stuck, so the test fails instead of hanging. With the
        // dialog as its context, the timer is dropped when the dialog goes first.
        QTimer::singleShot(10000, dialog, [dialog] { dialog->reject(); });  // a safety net
        auto* bidder = dialog->findChild<QLineEdit*>(QStringLiteral("Text1_1"));
        bidder->setFocus();
        QTest::keyClicks(bidder, QStringLiteral("RZJG"));
        auto* sure = dialog->findChild<QPushButton*>(QStringLiteral("cmdSure"));
        QTest::mouseClick(sure, Qt::LeftButton);  // no period: the real box, closed by the timer
        auto* period = dialog->findChild<QLineEdit*>(QStringLiteral("Text1_4"));
        period->setFocus();
        QTest::keyClicks(period, QStringLiteral("150"));
        QTest::mouseClick(sure, Qt::LeftButton);
        // Read here because the dialog is a local of the callback and is gone once runTreeTool
        // returns.
        seen << dialog->findChild<QLabel*>(QStringLiteral("lblCaption"))->text();
        // A successful copy accepts the dialog, which ends exec and lets runTreeTool return.
        QTest::mouseClick(dialog->findChild<QPushButton*>(QStringLiteral("cmdCopy")), Qt::LeftButton);
    });
    ASSERT_TRUE(runTreeTool(context, QStringLiteral("土建"), QStringLiteral("CreatPBData_RZ"))) << "the tree lists the unit work";

    EXPECT_EQ(result, QDialog::Accepted);
    EXPECT_EQ(seen, QStringList{QStringLiteral("生成完毕！")});
    EXPECT_EQ(boxes.texts, QStringList{rizhao::kBidderAndPeriod});
    // A unit work inside a single works: the database is the single works'.
    const QString file = at(QStringLiteral("PB/主楼.mdb"));
    ASSERT_TRUE(QFileInfo(file).isFile());
    EXPECT_EQ(bytesOf(at(QStringLiteral("别处/办公楼.mdb"))), bytesOf(file));
    db::ExchangeDb x = open(file);
    // The typed bidder is expected in both DWMC and TBR, and the typed period as the number 150.
    EXPECT_EQ(rowsOf(x.connection(), QStringLiteral("SELECT DWMC, TBR, GQ FROM TB")), QStringList{QStringLiteral("RZJG|RZJG|150")});
    EXPECT_EQ(rowsOf(x.connection(), QStringLiteral("SELECT XMBM FROM FB")), QStringList{QStringLiteral("010101001001")});
}

}  // namespace
