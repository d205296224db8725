// The summary of chosen projects over a small project index: ticking as a table of cases (a
// project with single works, a single works, a unit work), collecting (everything ticked, projects
// only, a row already in the table), 序号 across totals and deletions, the totals and 平方造价 of
// figures that are empty, not numbers or zero, a missing or damaged tree file; then the window:
// real clicks and double clicks on the tree, the workbook's settings read back, a road test.
#include "AnalysisFixture.h"

#include "analysis/AnalysisOutput.h"
#include "analysis/multiproject/ProjectSummary.h"
#include "analysis/multiproject/frmHZ.h"
#include "platform/grid/GridFile.h"
#include "platform/grid/GridTableModel.h"
#include "platform/grid/GridWidget.h"
#include "platform/office/XlsxReader.h"
#include "platform/system/DesktopOpen.h"
#include "platform/ui/RecordingFileDialogResponder.h"
#include "platform/ui/RecordingResponder.h"
#include "startup/AppFolders.h"
#include "storage/PrjTreeColumns.h"

#include <QCheckBox>
#include <QPushButton>
#include <QTest>

using namespace antest;
namespace M = analysis::multiproject;
namespace H = analysis::multiproject::HZColumns;
namespace T = PrjTreeColumns;

namespace {

struct Node {
    int outline;
    const char* level;
    QString name;
    const char *cost, *area;
    QString preparer, client;
    const char* date;
};

// P1 with two single works and a unit work of its own, P2 with one unit work.
const Node kIndex[] = {
    {0, "1", QStringLiteral("甲项目"), "300000", "", "", "", "2024-01-01"},                                   // 1
    {1, "2", QStringLiteral("一号楼"), "200000", "", "", "", "2024-01-01"},                                   // 2
    {2, "3", QStringLiteral("土建"), "120000", "1000", QStringLiteral("张三"), QStringLiteral("甲公司"), "2024-01-02"},  // 3
    {2, "3", QStringLiteral("安装"), "80000", "", QStringLiteral("李四"), QStringLiteral("甲公司"), "2024-01-03"},     // 4
    {1, "2", QStringLiteral("二号楼"), "100000", "", "", "", "2024-01-01"},                                   // 5
    {2, "3", QStringLiteral("土建"), "100000", "abc", "", "", "2024-01-04"},                                 // 6
    {1, "3", QStringLiteral("室外"), "0", "50", "", "", "2024-01-05"},                                       // 7
    {0, "1", QStringLiteral("乙项目"), "5000", "", "", "", "2024-02-01"},                                     // 8
    {1, "3", QStringLiteral("围墙"), "5000", "0", "", "", "2024-02-02"},                                     // 9
};

grid::GridModel indexGrid()
{
    grid::GridModel g;
    g.setCols(T::Count);
    g.setRows(1);
    g.setFixedRows(1);
    g.setText(0, T::Name, QStringLiteral("工程名称"));
    for (const Node& n : kIndex) {
        const int r = g.rows();
        g.setRows(r + 1);
        g.setNode(r, true);
        g.setOutlineLevel(r, n.outline);
        g.setText(r, T::Name, n.name);
        g.setText(r, T::Level, n.level);
        g.setText(r, T::Cost, n.cost);
        g.setText(r, T::BuildingArea, n.area);
        g.setText(r, T::Preparer, n.preparer);
        g.setText(r, T::Client, n.client);
        g.setText(r, T::Created, n.date);
        g.setText(r, 1, QStringLiteral("其他"));
    }
    return g;
}

class ProjectSummaryTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        path = dir.filePath(QStringLiteral("gchz"));
        ASSERT_TRUE(grid::GridFile::save(indexGrid(), path));
        QString message;
        ASSERT_TRUE(s.LoadTree(path, &message)) << message.toStdString();
    }

    std::vector<int> ticked() const
    {
        std::vector<int> rows;
        for (int r = 1; r < s.tree().rows(); ++r)
            if (s.isTicked(r))
                rows.push_back(r);
        return rows;
    }
    // The summary rows as "序号|name|cost|area|per area|preparer|client|date".
    QStringList table() const
    {
        QStringList rows;
        for (int r = H::FirstRow; r < s.table().rows(); ++r) {
            QStringList cells;
            for (int c = H::Number; c < H::Count; ++c)
                cells << s.table().text(r, c);
            rows << cells.join(QLatin1Char('|'));
        }
        return rows;
    }

    QTemporaryDir dir;
    QString path;
    M::ProjectSummary s;
};

TEST_F(ProjectSummaryTest, TheTreeLoadsUntickedWithItsTickColumn)
{
    EXPECT_EQ(s.tree().rows(), 10);
    EXPECT_TRUE(ticked().empty());
    EXPECT_EQ(s.tree().text(3, M::kTickCol), QStringLiteral("0"));
    EXPECT_TRUE(s.tree().isColCheckBox(M::kTickCol));
    EXPECT_EQ(s.tree().colWidth(M::kTickCol), 400);
    EXPECT_FALSE(s.tree().isEditable());
    EXPECT_EQ(s.table().rows(), 2);
    EXPECT_TRUE(s.table().isRowHidden(0));
    EXPECT_EQ(s.table().text(1, H::CostPerArea), QStringLiteral("平方造价"));
}

TEST_F(ProjectSummaryTest, TickingTakesTheWholeSubtreeOncePerToggle)
{
    const struct {
        std::vector<int> toggles;
        std::vector<int> ticked;
    } cases[] = {
        {{1}, {1, 2, 3, 4, 5, 6, 7}},  // the children of its last single works too
        {{1, 1}, {}},
        {{2}, {2, 3, 4}},
        {{5}, {5, 6}},
        {{3}, {3}},
        {{3, 2}, {2, 3, 4}},  // the single works takes its own new state down
        {{8, 9}, {8}},
        {{0, 10, -1}, {}},    // no such rows
    };
    for (const auto& c : cases) {
        s.LoadTree(path, nullptr);
        for (int r : c.toggles)
            s.ToggleGCCheck(r);
        EXPECT_EQ(ticked(), c.ticked) << c.toggles.front();
    }
}

TEST_F(ProjectSummaryTest, CollectingTakesTheTickedRowsOnce)
{
    s.ToggleGCCheck(1);
    EXPECT_EQ(s.AddCheckedToHZ(false), 7);
    EXPECT_EQ(table(), (QStringList{
                           QStringLiteral("1|甲项目|300000|||||2024-01-01"),
                           QStringLiteral("2|  一号楼|200000|||||2024-01-01"),
                           QStringLiteral("3|    土建|120000|1000|120.00|张三|甲公司|2024-01-02"),
                           QStringLiteral("4|    安装|80000|||李四|甲公司|2024-01-03"),  // no area
                           QStringLiteral("5|  二号楼|100000|||||2024-01-01"),
                           QStringLiteral("6|    土建|100000|abc||||2024-01-04"),       // area not a number
                           QStringLiteral("7|  室外|0|50||||2024-01-05"),              // cost 0
                       }));
    EXPECT_EQ(s.table().rowData(2).toInt(), M::kProjectMark);
    EXPECT_FALSE(s.table().rowData(3).isValid());
    EXPECT_EQ(s.table().outlineLevel(4), 2);
    EXPECT_EQ(s.table().text(2, H::Index), QStringLiteral("2"));
    // collected rows are unticked and red in the tree
    EXPECT_TRUE(ticked().empty());
    EXPECT_EQ(s.tree().cellBackColor(3, 0), QColor(255, 0, 0));
    // ticked again: already there, not collected twice
    s.ToggleGCCheck(1);
    s.ToggleGCCheck(8);
    EXPECT_EQ(s.AddCheckedToHZ(false), 2);
    EXPECT_EQ(table().mid(7), (QStringList{QStringLiteral("8|乙项目|5000|||||2024-02-01"),
                                           QStringLiteral("9|  围墙|5000|0||||2024-02-02")}));  // area 0
    EXPECT_EQ(s.AddCheckedToHZ(false), 0);
}

TEST_F(ProjectSummaryTest, ProjectsOnlyLeavesTheOtherRowsTicked)
{
    s.ToggleGCCheck(1);
    s.ToggleGCCheck(9);
    EXPECT_EQ(s.AddCheckedToHZ(true), 1);
    EXPECT_EQ(table(), QStringList{QStringLiteral("1|甲项目|300000|||||2024-01-01")});
    EXPECT_EQ(ticked(), (std::vector<int>{2, 3, 4, 5, 6, 7, 9}));
}

TEST_F(ProjectSummaryTest, NumbersRunOverTotalsAndDeletionsAndTotalsSumTheProjects)
{
    // 合计 on a table without project rows gives 0
    EXPECT_TRUE(s.AddTotal());
    EXPECT_EQ(table(), QStringList{QStringLiteral("|  合    计|0|||||")});
    s.LoadTree(path, nullptr);
    for (int r : {1, 2, 5, 7})  // the project alone ticked
        s.ToggleGCCheck(r);
    s.AddCheckedToHZ(true);
    EXPECT_TRUE(s.AddTotal());
    EXPECT_FALSE(s.AddTotal());  // twice in a row: one total row
    s.ToggleGCCheck(8);
    s.ToggleGCCheck(3);
    s.AddCheckedToHZ(false);
    EXPECT_TRUE(s.AddTotal());   // again after more rows: all project rows
    EXPECT_EQ(table(), (QStringList{QStringLiteral("1|甲项目|300000|||||2024-01-01"), QStringLiteral("|  合    计|300000|||||"),
                                    QStringLiteral("2|    土建|120000|1000|120.00|张三|甲公司|2024-01-02"),
                                    QStringLiteral("3|乙项目|5000|||||2024-02-01"),
                                    QStringLiteral("4|  围墙|5000|0||||2024-02-02"),
                                    QStringLiteral("|  合    计|305000|||||")}));
    EXPECT_EQ(s.table().rowData(3).toInt(), M::kTotalMark);
    // a deletion: the rows below run on from 1
    EXPECT_TRUE(s.DeleteRow(2));
    EXPECT_FALSE(s.DeleteRow(1));
    EXPECT_FALSE(s.DeleteRow(99));
    EXPECT_EQ(table().first(), QStringLiteral("|  合    计|300000|||||"));
    EXPECT_EQ(table().at(1), QStringLiteral("1|    土建|120000|1000|120.00|张三|甲公司|2024-01-02"));
    EXPECT_EQ(s.table().text(3, H::Index), QStringLiteral("3"));
    // the deleted project can be collected again; 全部清除 empties the table and frees every row
    EXPECT_EQ(s.tree().cellBackColor(1, 0), QColor());
    s.ToggleGCCheck(1);
    EXPECT_EQ(s.AddCheckedToHZ(true), 1);
    s.DeleteAll();
    EXPECT_EQ(s.table().rows(), 2);
    EXPECT_EQ(s.tree().cellBackColor(3, 0), QColor());
    EXPECT_EQ(s.AddCheckedToHZ(false), 6);  // 2 to 7, left ticked, 3 among them
}

TEST_F(ProjectSummaryTest, AMissingOrDamagedTreeFileIsToldAndLeavesTheTreeEmpty)
{
    QString message;
    EXPECT_FALSE(s.LoadTree(dir.filePath(QStringLiteral("none")), &message));
    EXPECT_TRUE(message.contains(QStringLiteral("没有找到")));
    EXPECT_EQ(s.tree().rows(), 1);
    {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("not a grid");
    }
    EXPECT_FALSE(s.LoadTree(path, &message));
    EXPECT_TRUE(message.contains(QStringLiteral("已损坏")));
    // a grid file that is no project index
    grid::GridModel other;
    other.setCols(5);
    other.setRows(3);
    ASSERT_TRUE(grid::GridFile::save(other, path));
    EXPECT_FALSE(s.LoadTree(path, &message));
    EXPECT_TRUE(message.contains(QStringLiteral("已损坏")));
    EXPECT_EQ(s.AddCheckedToHZ(false), 0);
}

class SummaryWindow : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        saved = modStart::AppFolders;
        modStart::AppFolders.AppPath = dir.path();
        modStart::AppFolders.Excel = dir.filePath(QStringLiteral("Excel"));
        QDir().mkpath(modStart::AppFolders.Excel);
        ASSERT_TRUE(grid::GridFile::save(indexGrid(), M::treeFilePath()));
    }
    void TearDown() override { modStart::AppFolders = saved; }

    static QPoint cellCentre(grid::GridWidget* view, int row, int col)
    {
        const QModelIndex index = view->tableModel()->indexOf(row, col);
        return view->visualRect(index).center();
    }

    QTemporaryDir dir;
    modStart::AppFolderSet saved;
    ui::RecordingResponder boxes;
    ui::RecordingFileDialogResponder files;
    sys::RecordingUrlOpener opened;
};

TEST_F(SummaryWindow, ClicksTickTheTreeAndTheTableGoesToAWorkbook)
{
    frmHZ w;
    w.resize(1000, 700);
    w.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
    EXPECT_EQ(w.windowTitle(), QStringLiteral("项目汇总输出"));
    EXPECT_TRUE(boxes.texts().isEmpty());
    const grid::GridModel& tree = w.summary().tree();
    // a click on the tick of 一号楼: it and its unit works
    QTest::mouseClick(w.vsfGC->viewport(), Qt::LeftButton, {}, cellCentre(w.vsfGC, 2, M::kTickCol));
    EXPECT_TRUE(w.summary().isTicked(2));
    EXPECT_TRUE(w.summary().isTicked(4));
    // a click on a name does nothing; a double click on it ticks the row
    QTest::mouseClick(w.vsfGC->viewport(), Qt::LeftButton, {}, cellCentre(w.vsfGC, 8, T::Name));
    EXPECT_FALSE(w.summary().isTicked(8));
    QTest::mouseDClick(w.vsfGC->viewport(), Qt::LeftButton, {}, cellCentre(w.vsfGC, 8, T::Name));
    EXPECT_TRUE(w.summary().isTicked(9));
    // a double click on a tick is one toggle, not two
    QTest::mouseDClick(w.vsfGC->viewport(), Qt::LeftButton, {}, cellCentre(w.vsfGC, 7, M::kTickCol));
    EXPECT_EQ(tree.text(7, M::kTickCol), CheckValue::Checked);
    QTest::mouseClick(w.cmdSure, Qt::LeftButton);
    EXPECT_EQ(w.summary().table().rows(), 2 + 6);
    QTest::mouseClick(w.cmdHJ, Qt::LeftButton);
    EXPECT_EQ(w.summary().table().text(8, H::Cost), QStringLiteral("5000"));

    const QString proposal = QDir(modStart::AppFolders.Excel).filePath(QStringLiteral("工程项目汇总表.xlsx"));
    files.queueAnswer(proposal);
    QTest::mouseClick(w.cmdExcel, Qt::LeftButton);
    EXPECT_EQ(files.lastRequest().start, proposal);
    office::XlsxReadSheet sheet;
    ASSERT_TRUE(office::readXlsxSheet(proposal, 0, sheet));
    EXPECT_EQ(sheet.orientation, QStringLiteral("portrait"));
    EXPECT_TRUE(sheet.header.contains(QStringLiteral("工程项目汇总表")));
    EXPECT_TRUE(sheet.header.contains(QStringLiteral("第&P页共&N页")));
    EXPECT_EQ(sheet.text(0, 0), QStringLiteral("序号"));  // the hidden row and the index column left out
    EXPECT_EQ(sheet.text(1, 1), QStringLiteral("  一号楼"));
    EXPECT_EQ(sheet.text(7, 1), QStringLiteral("  合    计"));
    EXPECT_TRUE(boxes.texts().isEmpty()) << boxes.lastText().toStdString();

    // The window closes with a button of its own.
    QPushButton* close = nullptr;
    for (QPushButton* b : w.findChildren<QPushButton*>())
        if (b->text() == QStringLiteral("关闭") && b->isVisible())
            close = b;
    ASSERT_NE(close, nullptr) << "no 关闭 button of its own";
    QTest::mouseClick(close, Qt::LeftButton);
    EXPECT_FALSE(w.isVisible());
}

TEST_F(SummaryWindow, AMissingTreeFileIsToldWhenTheWindowOpens)
{
    QFile::remove(M::treeFilePath());
    frmHZ w;
    ASSERT_EQ(boxes.texts().size(), 1);
    EXPECT_TRUE(boxes.lastText().contains(QStringLiteral("没有找到")));
    EXPECT_EQ(w.summary().tree().rows(), 1);
    EXPECT_EQ(w.summary().table().rows(), 2);
}

// Road test: the window run modally; ticks by real clicks, 只汇总项目级别 by the space key, 汇入, 合计
// and 删行 by the space key, 全部清除 by the space key, closed by Escape.
TEST_F(SummaryWindow, RoadTestCollectProjectsOnlyByKeys)
{
    frmHZ w;
    bool ran = false;
    std::vector<int> rows;
    QTimer::singleShot(0, &w, [&] {
        QTest::mouseClick(w.vsfGC->viewport(), Qt::LeftButton, {}, cellCentre(w.vsfGC, 1, M::kTickCol));
        QTest::mouseClick(w.vsfGC->viewport(), Qt::LeftButton, {}, cellCentre(w.vsfGC, 8, M::kTickCol));
        pressSpace(w.chkxm);
        for (QPushButton* b : {w.cmdSure, w.cmdHJ}) {
            pressSpace(b);
        }
        rows.push_back(w.summary().table().rows());
        w.summary().vsfHZ().setCurrentCell(2, 2);
        pressSpace(w.cmdDel);
        rows.push_back(w.summary().table().rows());
        pressSpace(w.cmdDelall);
        rows.push_back(w.summary().table().rows());
        ran = true;
        QTest::keyClick(&w, Qt::Key_Escape);
    });
    EXPECT_EQ(w.exec(), QDialog::Rejected);
    ASSERT_TRUE(ran);
    EXPECT_EQ(rows, (std::vector<int>{2 + 3, 2 + 2, 2}));  // two projects and the total; one deleted
    EXPECT_TRUE(w.summary().isTicked(2));                  // not a project: left ticked
    EXPECT_TRUE(boxes.texts().isEmpty());
}

}  // namespace
