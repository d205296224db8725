// The norm library window's prices and deletions offscreen: prices typed into the list with 浏览
// marked, the price-table files of 调用 with their questions and refusals, another region's
// prices copied in, norms and conversions deleted with the list following; road tests with real
// keys and real modal boxes; and the shipped reference tree never written.
#include "common/RealBoxes.h"
#include "libraries/norm/frmManagerDE.h"

#include "NormWindowSupport.h"
#include "common/RefData.h"
#include "foundation/modSQL.h"
#include "libraries/data/NormList.h"
#include "libraries/data/NormPrices.h"
#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"
#include "platform/grid/GridWidget.h"
#include "platform/ui/CommandBars.h"
#include "platform/ui/RecordingFileDialogResponder.h"
#include "platform/ui/RecordingResponder.h"

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QListWidget>
#include <QMenu>
#include <QMessageBox>
#include <QPointer>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolBar>
#include <gtest/gtest.h>

using testsupport::RealBoxes;

namespace {

namespace C = normlib::DMGridColumns;

std::string s(const QString& text) { return text.toStdString(); }


using normwindowtest::typeIntoCell;

class PricesWindow : public normwindowtest::Fixture {
protected:
    void SetUp() override
    {
        normwindowtest::Fixture::SetUp();
        // A user norm 5-1 (ID 10) with two user conversions (11, 12), and other content (20).
        db::Connection norm = openNorm();
        norm.executeScript(QStringLiteral(R"(
INSERT INTO D_DM VALUES (10,'5-1','用户定额','m2',5,0,1,0,2,1,0,'05',0);
INSERT INTO D_DM VALUES (11,'5-1-1','用户换算一','m2',5,0,1,1,202,0,10,'05',0);
INSERT INTO D_DM VALUES (12,'5-1-2','用户换算二','m2',5,0,1,2,202,0,10,'05',0);
INSERT INTO D_DM VALUES (13,'5-1-3','用户换算三','m2',5,0,1,3,202,0,10,'05',0);
INSERT INTO D_DM VALUES (20,'6-1','其他内容','m2',6,0,1,0,401,0,0,'06',0);
INSERT INTO D_DMDJA VALUES (10,'01',50,40,10,0,40);
INSERT INTO D_DMDJA VALUES (11,'01',51,41,10,0,41);
INSERT INTO D_DMDJA VALUES (12,'01',52,42,10,0,42);
INSERT INTO D_DMDJA VALUES (13,'01',53,43,10,0,43);
INSERT INTO D_DS VALUES (10,1,1,1);
INSERT INTO D_DS VALUES (11,1,1,1);
)"));
    }

    // The first system in region 01 unless asked otherwise.
    frmManagerDE::Inputs at(const QString& region = QStringLiteral("01")) const { return inputs(1, region); }
    static int rowOf(const grid::GridModel& list, const char* code)
    {
        for (int r = 1; r < list.rows(); ++r)
            if (list.text(r, C::DECode) == QLatin1String(code))
                return r;
        return -1;
    }
    // The norm's price as the editor's entry reads it in the region.
    QString editorPrice(const char* region, const char* deCode)
    {
        db::Connection bill;
        bill.open(QDir(dataFolder()).filePath(QStringLiteral("BillMain.mdb")));
        const normlib::RegionRecord r = *normlib::LookUpCore(bill, QStringLiteral("S_DQ"), QString::fromLatin1(region));
        db::Connection norm = openNorm();
        const modSQL::Query q = modSQL::SQLDMByDECode(r.coreCode, r.baseCode, r.djCode, QString::fromLatin1(deCode));
        db::Recordset rs = norm.query(q.sql, q.params);
        return rs.eof() ? QStringLiteral("none") : rs.text(QStringLiteral("CorePrice"));
    }

};

TEST_F(PricesWindow, RoadAPriceTypedWithBrowsingMarkedIsStoredAndStaysAfterReopening)
{
    ui::RecordingResponder boxes;
    {
        frmManagerDE w(at());
        ASSERT_TRUE(w.load());
        w.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
        auto* list = w.findChild<grid::GridWidget*>(QStringLiteral("mshgDM"));
        ASSERT_NE(list, nullptr);
        grid::GridModel& m = w.normList();
        const int row = rowOf(m, "1-1-1");
        list->setFocus();

        // Without 浏览 a key types nothing.
        m.setCurrentCell(row, C::CorePrice);
        QTest::keyClick(list, '7');
        EXPECT_FALSE(list->isEditing());
        EXPECT_EQ(s(m.text(row, C::CorePrice)), "120.5");

        // 浏览 clicked on the toolbar: the price is typed and stored.
        auto* bar = qobject_cast<QToolBar*>(w.barDE().bandWidget(QStringLiteral("mnuManagerDE")));
        QTest::mouseClick(bar->widgetForAction(w.barDE().action(QStringLiteral("DJ_BrowDJ"))), Qt::LeftButton);
        EXPECT_TRUE(w.priceBrowsing());
        list->setFocus();
        m.setCurrentCell(row, C::CorePrice);
        typeIntoCell(list, QStringLiteral("125.75"));
        EXPECT_EQ(s(m.text(row, C::CorePrice)), "125.75");
        EXPECT_EQ(s(w.priceGrid().text(0, 1)), "125.75");
        // Text is refused and the cell shows the stored price again.
        m.setCurrentCell(row, C::ManPrice);
        typeIntoCell(list, QStringLiteral("abc"));
        EXPECT_EQ(boxes.texts(), QStringList{QStringLiteral("“abc”不是有效的价格。")});
        EXPECT_EQ(s(m.text(row, C::ManPrice)), "100");
        // A norm without a price row in the region gets one; its other prices show as stored.
        const int unpriced = rowOf(m, "1-1-2");
        m.setCurrentCell(unpriced, C::CorePrice);
        typeIntoCell(list, QStringLiteral("88"));
        EXPECT_EQ(s(m.text(unpriced, C::CorePrice)), "88");
        EXPECT_EQ(s(m.text(unpriced, C::ManPrice)), "0");
        // A conversion is priced by its own ID.
        const int conversion = rowOf(m, "1-1-1-1");
        m.setCurrentCell(conversion, C::MachPrice);
        typeIntoCell(list, QStringLiteral("3.5"));
        EXPECT_EQ(s(m.text(conversion, C::MachPrice)), "3.5");
        // Names and other content cannot be typed.
        m.setCurrentCell(row, C::Name);
        QTest::keyClick(list, 'x');
        EXPECT_FALSE(list->isEditing());
        m.setCurrentCell(rowOf(m, "6-1"), C::CorePrice);
        QTest::keyClick(list, '1');
        EXPECT_FALSE(list->isEditing());
        w.close();
    }
    // Reopened: the prices are there, and they are what a unit work of region 01 gets.
    frmManagerDE again(at());
    ASSERT_TRUE(again.load());
    EXPECT_EQ(s(again.normList().text(rowOf(again.normList(), "1-1-1"), C::CorePrice)), "125.75");
    EXPECT_EQ(s(editorPrice("01", "1-1-1")), "125.75");
    EXPECT_EQ(s(editorPrice("01", "1-1-2")), "88");
    EXPECT_EQ(s(editorPrice("02", "1-1-1")), "999");  // the neighbour of the same table keeps its own
    EXPECT_EQ(boxes.texts().size(), 1);
}

TEST_F(PricesWindow, ARefusedPriceWriteIsToldAndTheCellShowsWhatIsStored)
{
    ui::RecordingResponder boxes;
    frmManagerDE w(at());
    ASSERT_TRUE(w.load());
    {
        db::Connection norm = openNorm();
        norm.execute(QStringLiteral("CREATE TRIGGER refuse BEFORE UPDATE ON D_DMDJA BEGIN SELECT RAISE(ABORT, '只读'); END"));
    }
    const int row = rowOf(w.normList(), "1-1-1");
    w.normList().setText(row, C::CorePrice, QStringLiteral("1"));
    w.SaveDMPrice(row);
    ASSERT_EQ(boxes.texts().size(), 1);
    EXPECT_NE(boxes.lastText().indexOf(QStringLiteral("只读")), -1) << s(boxes.lastText());
    EXPECT_EQ(s(w.normList().text(row, C::CorePrice)), "120.5");
}

TEST_F(PricesWindow, PriceTableFilesAreSavedAndLoadedThroughTheMenuWithTheirQuestions)
{
    ui::RecordingResponder boxes;
    ui::RecordingFileDialogResponder files;
    frmManagerDE w(at());
    ASSERT_TRUE(w.load());
    ASSERT_TRUE(w.barDE().hasTool(QStringLiteral("popmnuDJ"), QStringLiteral("DJ_SaveDJ")));

    // Saved: the proposed name in 价目表文件, the dialog's title and the file's prices.
    const QString path = dir.filePath(QStringLiteral("济南.DJ"));
    files.queueAnswer(path);
    w.barDE().action(QStringLiteral("DJ_SaveDJ"))->trigger();
    ASSERT_EQ(files.requests().size(), 1);
    EXPECT_EQ(s(files.lastRequest().caption), "价目表文件另存");
    EXPECT_TRUE(files.lastRequest().start.endsWith(QStringLiteral("价目表文件/建筑-济南.DJ"))) << s(files.lastRequest().start);
    QVector<double> prices;
    ASSERT_EQ(normlib::ReadDJFile(path, &prices), normlib::DJRead::Ok);
    ASSERT_EQ(prices.size(), 13);
    EXPECT_DOUBLE_EQ(prices[0], 120.5);
    EXPECT_DOUBLE_EQ(prices[2], 0);
    EXPECT_TRUE(boxes.requests().isEmpty());
    // An existing file: No keeps it as it was.
    QFile::resize(path, 16);
    boxes.queueAnswers({ui::Answer::No});
    w.SaveDJ(path);
    EXPECT_EQ(boxes.texts(), QStringList{QStringLiteral("文件已存在，是否覆盖？")});
    EXPECT_EQ(QFileInfo(path).size(), 16);
    boxes.queueAnswers({ui::Answer::Yes});
    w.SaveDJ(path);
    EXPECT_EQ(QFileInfo(path).size(), 15 * 8);
    // The other kind of file gets the other title; a cancel is an empty path.
    EXPECT_TRUE(w.GetSaveDig(QStringLiteral("x"), QStringLiteral("DE")).isEmpty());
    EXPECT_EQ(s(files.lastRequest().caption), "定额文件另存");

    // Loaded into region 02: No changes nothing, Yes puts the prices in and refills the list.
    w.setCoreCode(QStringLiteral("02"));
    ASSERT_EQ(s(w.coreCode()), "02");
    boxes.clear();
    boxes.queueAnswers({ui::Answer::No});
    files.queueAnswer(path);
    w.barDE().action(QStringLiteral("DJ_LoadDJ"))->trigger();
    EXPECT_EQ(boxes.texts(), QStringList{QStringLiteral("是否要覆盖现有地区价目表？")});
    EXPECT_EQ(s(w.normList().text(rowOf(w.normList(), "1-1-1"), C::CorePrice)), "999");
    boxes.queueAnswers({ui::Answer::Yes});
    w.LoadDJ(path);
    EXPECT_EQ(s(w.normList().text(rowOf(w.normList(), "1-1-1"), C::CorePrice)), "120.5");
    EXPECT_EQ(s(w.normList().text(rowOf(w.normList(), "1-1-1"), C::ManPrice)), "1");  // kept
    EXPECT_EQ(s(w.normList().text(rowOf(w.normList(), "5-1-2"), C::CorePrice)), "52");
    EXPECT_TRUE(w.normList().text(rowOf(w.normList(), "1-1-2"), C::CorePrice).isEmpty());
    EXPECT_EQ(s(editorPrice("02", "5-1")), "50");

    // Bad files: each told, nothing changed; a path with nothing there is silent.
    QFile other(dir.filePath(QStringLiteral("other.DJ")));
    ASSERT_TRUE(other.open(QIODevice::WriteOnly));
    other.write(QByteArray(24, 'x'));
    other.close();
    ASSERT_TRUE(QDir(dir.path()).mkpath(QStringLiteral("folder.DJ")));
    struct Case {
        const char* name;
        const char* message;
    };
    for (const Case c : {Case{"other.DJ", "非价目表文件!"}, Case{"folder.DJ", "不是价目表文件"}}) {
        boxes.clear();
        boxes.queueAnswers({ui::Answer::Yes});
        w.LoadDJ(dir.filePath(QString::fromLatin1(c.name)));
        ASSERT_EQ(boxes.texts().size(), 2) << c.name;
        EXPECT_NE(boxes.texts()[1].indexOf(QString::fromUtf8(c.message)), -1) << s(boxes.texts()[1]);
        EXPECT_EQ(s(editorPrice("02", "5-1")), "50") << c.name;
    }
    boxes.clear();
    w.LoadDJ(dir.filePath(QStringLiteral("none.DJ")));
    EXPECT_TRUE(boxes.requests().isEmpty());
}

TEST_F(PricesWindow, AnotherRegionsPricesAreCopiedAfterTheQuestionAndAnEmptyRegionIsRefused)
{
    ui::RecordingResponder boxes;
    frmManagerDE w(at());
    ASSERT_TRUE(w.load());
    // The regions with prices, without the current one.
    const auto regions = w.copySourceRegions();
    ASSERT_EQ(regions.size(), 2);
    EXPECT_EQ(s(regions[0].first), "Z8");
    EXPECT_EQ(s(regions[1].first), "02");

    w.CallDJ(QStringLiteral("0101"));
    EXPECT_EQ(boxes.texts(), QStringList{QStringLiteral("调用地区价目表为空！")});
    boxes.clear();
    boxes.queueAnswers({ui::Answer::No});
    w.CallDJ(QStringLiteral("02"));
    EXPECT_EQ(boxes.texts(), QStringList{QStringLiteral("是否覆盖现有价目表？")});
    EXPECT_EQ(s(w.normList().text(rowOf(w.normList(), "1-1-1"), C::CorePrice)), "120.5");
    boxes.queueAnswers({ui::Answer::Yes});
    w.CallDJ(QStringLiteral("02"));
    EXPECT_EQ(s(w.normList().text(rowOf(w.normList(), "1-1-1"), C::CorePrice)), "999");
    EXPECT_TRUE(w.normList().text(rowOf(w.normList(), "2-1"), C::CorePrice).isEmpty());
    EXPECT_EQ(s(editorPrice("01", "1-1-1")), "999");
    EXPECT_EQ(s(editorPrice("01", "2-1")), "");
}

TEST_F(PricesWindow, DeletionAsksItsQuestionsAndTheListFollows)
{
    ui::RecordingResponder boxes;
    frmManagerDE w(at());
    ASSERT_TRUE(w.load());
    grid::GridModel& m = w.normList();

    // System content: refused.
    m.setCurrentCell(rowOf(m, "1-1-1"), 1);
    w.DelDE();
    EXPECT_EQ(boxes.texts(), QStringList{QStringLiteral("系统内容无法删除！")});
    // A conversion in the middle: asked once, the later ones renumbered in the list.
    boxes.clear();
    const int second = rowOf(m, "5-1-2");
    m.setCurrentCell(second, 1);
    boxes.queueAnswers({ui::Answer::Yes});
    w.DelDE();
    EXPECT_EQ(boxes.texts(), QStringList{QStringLiteral("确信删除此项目？")});
    EXPECT_EQ(rowOf(m, "5-1-3"), -1);
    const int renumbered = rowOf(m, "5-1-2");
    ASSERT_NE(renumbered, -1);
    EXPECT_EQ(s(m.text(renumbered, C::Id)), "13");
    EXPECT_EQ(s(m.text(renumbered, C::HSCode)), "2");
    EXPECT_EQ(m.row(), second - 1);
    EXPECT_EQ(s(editorPrice("01", "5-1-2")), "53");
    // The user norm: No at either question keeps everything.
    const int user = rowOf(m, "5-1");
    for (const auto& answers : {std::vector{ui::Answer::No}, std::vector{ui::Answer::Yes, ui::Answer::No}}) {
        boxes.clear();
        m.setCurrentCell(user, 1);
        for (const ui::Answer a : answers)
            boxes.queueAnswers({a});
        w.DelDE();
        EXPECT_EQ(boxes.texts().size(), static_cast<qsizetype>(answers.size()));
        EXPECT_EQ(rowOf(m, "5-1"), user);
    }
    EXPECT_EQ(s(boxes.lastText()), "删除该定额会将其带有的换算项一并删除，确信删除吗？");
    // Yes and Yes: the norm and its conversions go from the list and the library.
    const int rows = m.rows();
    m.setCurrentCell(user, 1);
    boxes.queueAnswers({ui::Answer::Yes, ui::Answer::Yes});
    w.DelDE();
    EXPECT_EQ(m.rows(), rows - 3);
    EXPECT_EQ(rowOf(m, "5-1"), -1);
    EXPECT_EQ(rowOf(m, "5-1-1"), -1);
    EXPECT_EQ(rowOf(m, "5-1-2"), -1);
    EXPECT_EQ(s(editorPrice("01", "5-1")), "none");
    EXPECT_EQ(s(editorPrice("01", "5-1-1")), "none");
    EXPECT_EQ(m.row(), user - 1);
}

TEST_F(PricesWindow, RoadDeleteWithTheToolAndRealBoxes)
{
    frmManagerDE w(at());
    ASSERT_TRUE(w.load());
    w.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
    grid::GridModel& m = w.normList();
    m.setCurrentCell(rowOf(m, "5-1"), 1);
    RealBoxes boxes;
    auto* bar = qobject_cast<QToolBar*>(w.barDE().bandWidget(QStringLiteral("mnuManagerDE")));
    QTest::mouseClick(bar->widgetForAction(w.barDE().action(QStringLiteral("DE_Del"))), Qt::LeftButton);
    EXPECT_EQ(boxes.texts, (QStringList{QStringLiteral("确信删除此项目？"), QStringLiteral("删除该定额会将其带有的换算项一并删除，确信删除吗？")}));
    EXPECT_EQ(rowOf(m, "5-1"), -1);
    EXPECT_EQ(rowOf(m, "5-1-3"), -1);
    EXPECT_EQ(s(editorPrice("01", "5-1-3")), "none");
}

TEST_F(PricesWindow, RoadCopyARegionsPricesThroughTheMenuTheChooserAndARealQuestion)
{
    frmManagerDE w(at());
    ASSERT_TRUE(w.load());
    w.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
    bool chosen = false;
    // The chooser: Down to the second region (02), Enter; then the real question, Enter (Yes).
    QTimer::singleShot(0, &w, [&] {
        auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        if (!dialog || dialog->objectName() != QLatin1String("CopyRegionPrices"))
            return;
        auto* list = dialog->findChild<QListWidget*>(QStringLiteral("regions"));
        list->setFocus();
        QTest::keyClick(list, Qt::Key_Down);
        chosen = list->currentItem()->data(Qt::UserRole).toString() == QLatin1String("02");
        QTest::keyClick(list, Qt::Key_Return);
    });
    RealBoxes boxes;
    w.barDE().action(QStringLiteral("DJ_CopyDJ"))->trigger();
    EXPECT_TRUE(chosen);
    EXPECT_EQ(boxes.texts, QStringList{QStringLiteral("是否覆盖现有价目表？")});
    EXPECT_EQ(s(w.normList().text(rowOf(w.normList(), "1-1-1"), C::CorePrice)), "999");
}

// The program folder's copy is written; the shipped reference tree never is.
class ShippedPrices : public testdata::ShippedDatabasesFixture {};

TEST_F(ShippedPrices, WritesGoIntoTheProgramFoldersSysDataNeverTheShippedTree)
{
    const QString shipped = testdata::refdata(QStringLiteral("SysData/HJ.mdb"));
    const auto bytes = [](const QString& p) {
        QFile f(p);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    };
    const QByteArray before = bytes(shipped);
    const QString copy = path(QStringLiteral("SysData/HJ.mdb"));
    QFile(copy).setPermissions(QFile::ReadOwner | QFile::WriteOwner);
    const QByteArray copyBefore = bytes(copy);
    ui::RecordingResponder boxes;
    {
        frmManagerDE w({dir.path(), path(QStringLiteral("SysData")), {}, 1, QStringLiteral("JN")});
        ASSERT_TRUE(w.load());
        w.normList().setText(1, C::CorePrice, QStringLiteral("1.23"));
        w.SaveDMPrice(1);
        EXPECT_EQ(s(w.normList().text(1, C::CorePrice)), "1.23");
    }
    EXPECT_TRUE(boxes.requests().isEmpty()) << s(boxes.lastText());
    EXPECT_EQ(bytes(shipped), before);
    EXPECT_NE(bytes(copy), copyBefore);
}

}  // namespace
