#include "ProjectsTestSupport.h"

#include "foundation/AppError.h"
#include "foundation/modFuction.h"
#include "platform/grid/GridFile.h"
#include "platform/grid/GridModel.h"
#include "projects/PrjTreeGrid.h"
#include "projects/PrjTreeSort.h"
#include "storage/ProjectDates.h"
#include "editor/sheets/InfoGrid.h"
#include "storage/UnitWorkFile.h"
#include "storage/modMDI.h"

#include <cmath>

#include <QColor>
#include <QDateTime>

#include <functional>

#include <sys/stat.h>
#include <utime.h>

namespace Col = PrjTreeColumns;

namespace {

// Sets a file's last-modified time, so that the tree's date order does not hang on the clock.
void touch(const QString& path, const QDateTime& when)
{
    struct utimbuf times;
    times.actime = times.modtime = static_cast<time_t>(when.toSecsSinceEpoch());
    ASSERT_EQ(::utime(QFile::encodeName(path).constData(), &times), 0) << path.toStdString();
}

class TreeGridTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(dir.isValid()); }
    QString at(const QString& rel) const { return dir.path() + QLatin1Char('/') + rel; }
    QString index() const { return at(QStringLiteral("index/QDOpen.Buff")); }

    // Name, level text and outline level of each row below the captions.
    static QStringList rows(const grid::GridModel& g)
    {
        QStringList out;
        for (int r = 1; r < g.rows(); ++r)
            out << QStringLiteral("%1 %2 %3").arg(g.text(r, Col::Name), g.text(r, Col::Level)).arg(g.outlineLevel(r));
        return out;
    }
    // The sample project: P holds S1 (u100 and u50) and its own u30; a unit work lies in the root.
    void makeSample()
    {
        pmtest::makeFolder(at("P"));
        pmtest::makeFolder(at("P/S1"));
        pmtest::makeUnitWork(at("P/S1/u100.ZQWJ"), QStringLiteral("100"));
        pmtest::makeUnitWork(at("P/S1/u50.ZQWJ"), QStringLiteral("50"));
        pmtest::makeUnitWork(at("P/u30.ZQWJ"), QStringLiteral("30"));
        pmtest::makeUnitWork(at("根.ZQWJ"), QStringLiteral("7"));
        pmtest::writeFile(at("P/MVPJ.tag"), pmtest::gb(QStringLiteral("\\P\\S1,2;\\P\\u30.ZQWJ,3;")));
        pmtest::writeFile(at("P/S1/MVPJ.tag"), pmtest::gb(QStringLiteral("\\P\\S1\\u100.ZQWJ,3;\\P\\S1\\u50.ZQWJ,3;")));
    }

    QTemporaryDir dir;
};

TEST_F(TreeGridTest, TheFilledTreeHoldsOneRowPerNodeWithItsOutlineAndColumns)
{
    makeSample();
    grid::GridModel g;
    PrjTree::FillOpenTree(g, dir.path(), 2);

    ASSERT_EQ(g.cols(), 42);
    ASSERT_EQ(g.fixedRows(), 1);
    // Walk order: the project (its record orders S1 before u30), then the root's own unit work.
    EXPECT_EQ(rows(g), (QStringList{"P 1 0", "S1 2 1", "u100 3 2", "u50 3 2", "u30 3 1", "根 3 0"}));
    EXPECT_EQ(g.text(1, Col::Path), at("P"));
    EXPECT_EQ(g.text(3, Col::Path), at("P/S1/u100.ZQWJ"));
    EXPECT_EQ(g.text(3, Col::Cost), QStringLiteral("100"));
    EXPECT_EQ(g.text(3, Col::Preparer), QStringLiteral("张工"));
    EXPECT_EQ(g.text(3, Col::Created), QStringLiteral("2016-05-04"));
    EXPECT_EQ(g.text(3, Col::Modified), projects::DateText(QFileInfo(at("P/S1/u100.ZQWJ")).lastModified().date()));
    EXPECT_EQ(g.text(1, Col::Modified), projects::DateText(QFileInfo(at("P/MVPJ.tag")).lastModified().date()));
    EXPECT_TRUE(g.cellBold(1, 0));
    EXPECT_TRUE(g.cellBold(2, 33));
    EXPECT_FALSE(g.cellBold(3, 0));
    EXPECT_TRUE(g.isCollapsed(1));
    EXPECT_TRUE(g.isCollapsed(2));
    for (int r = 1; r < g.rows(); ++r)
        EXPECT_TRUE(g.isNode(r));
    // The Open tab's columns.
    EXPECT_EQ(g.text(0, Col::Modified), QStringLiteral("访问日期"));
    EXPECT_EQ(g.text(0, Col::Cost), QStringLiteral("工程造价"));
    EXPECT_EQ(g.text(0, Col::Client), QStringLiteral("建设单位"));
    for (int col = 0; col < 42; ++col) {
        const bool shown = QList<int>{0, 7, 8, 9, 11, 15, 27, 33}.contains(col);
        EXPECT_EQ(g.isColHidden(col), !shown) << col;
    }
    EXPECT_EQ(g.colWidth(0), 2500);
    EXPECT_EQ(g.colWidth(9), 1000);
}

TEST_F(TreeGridTest, EmptyFoldersAndAProjectWithoutUnitWorksAreNotShown)
{
    pmtest::makeFolder(at("Empty"));
    pmtest::makeFolder(at("P"));
    pmtest::makeFolder(at("P/S"));  // a single works without unit works
    pmtest::makeUnitWork(at("root.ZQWJ"));
    grid::GridModel g;
    PrjTree::FillOpenTree(g, dir.path(), 2);
    EXPECT_EQ(rows(g), QStringList{"root 3 0"});
}

TEST_F(TreeGridTest, AnEmptyRootGivesTheCaptionRowAlone)
{
    grid::GridModel g;
    PrjTree::LoadOrWalkTree(g, dir.path(), index(), 2);
    EXPECT_EQ(g.rows(), 1);
    grid::GridModel saved;
    ASSERT_TRUE(grid::GridFile::load(index(), saved));
    EXPECT_EQ(saved.rows(), 1);
    EXPECT_EQ(saved.cols(), 42);
}

TEST_F(TreeGridTest, TotalsSumUnitWorksIntoSingleWorksAndProjects)
{
    makeSample();
    grid::GridModel g;
    PrjTree::FillOpenTree(g, dir.path(), 2);
    PrjTree::TotalXMHJ(g);
    EXPECT_EQ(g.text(1, Col::Cost), QStringLiteral("180.00"));  // P
    EXPECT_EQ(g.text(2, Col::Cost), QStringLiteral("150.00"));  // S1
    EXPECT_EQ(g.text(6, Col::Cost), QStringLiteral("7.00"));    // the root's own unit work is in no total
}

// Costs and totals are money in the amount format, rounded as every amount is (0.1 + 0.2 is 0.30,
// never 0.30000000000000004); an old unit work's plain cost ("246559.9") shows its cents too, a
// cost that is no number stays as it is and counts 0.
TEST_F(TreeGridTest, TotalsAndCostsShowAsMoneyAndCountTextAsZero)
{
    grid::GridModel g;
    modMDI::InitPrjIndexGrid(g);
    const auto add = [&](const QString& level, int outline, const QString& cost) {
        const int r = g.rows();
        g.setRows(r + 1);
        g.setNode(r, true);
        g.setOutlineLevel(r, outline);
        g.setText(r, Col::Level, level);
        g.setText(r, Col::Cost, cost);
    };
    add("1", 0, "");
    add("2", 1, "");
    add("3", 2, "0.1");
    add("3", 2, "0.2");
    add("3", 2, "待定");
    add("2", 1, "");
    add("1", 0, "999");
    add("1", 0, "");
    add("3", 1, "246559.9");
    add("3", 1, "");
    PrjTree::TotalXMHJ(g);
    EXPECT_EQ(g.text(2, Col::Cost), QStringLiteral("0.30"));
    EXPECT_EQ(g.text(1, Col::Cost), QStringLiteral("0.30"));
    EXPECT_EQ(g.text(3, Col::Cost), QStringLiteral("0.10"));
    EXPECT_EQ(g.text(5, Col::Cost), QStringLiteral("待定"));
    EXPECT_EQ(g.text(6, Col::Cost), QStringLiteral("0.00"));
    EXPECT_EQ(g.text(7, Col::Cost), QStringLiteral("0.00"));  // a project's own old total is no cost
    EXPECT_EQ(g.text(8, Col::Cost), QStringLiteral("246559.90"));
    EXPECT_EQ(g.text(9, Col::Cost), QStringLiteral("246559.90"));
    EXPECT_EQ(g.text(10, Col::Cost), QString());

    const struct {
        double value;
        const char* format;
        const char* text;
    } cases[] = {
        {1234567.891, "0.00", "1234567.89"}, {163002.5, "0.00", "163002.50"}, {0.005, "0.00", "0.01"},
        {1e16, "0.00", "10000000000000000.00"}, {12345.5, "0", "12346"}, {std::nan(""), "0.00", "0.00"},
    };
    const QString kept = modFuction::AmountFormat;
    for (const auto& c : cases) {
        modFuction::AmountFormat = QString::fromLatin1(c.format);
        EXPECT_EQ(PrjTree::TotalText(c.value), QString::fromLatin1(c.text)) << c.value;
    }
    modFuction::AmountFormat = kept;
}

TEST_F(TreeGridTest, AUnitWorkWhoseFileIsGoneIsRedAndStillCounts)
{
    makeSample();
    grid::GridModel g;
    PrjTree::FillOpenTree(g, dir.path(), 2);
    ASSERT_TRUE(QFile::remove(at("P/u30.ZQWJ")));
    PrjTree::StyleOpenRows(g);
    PrjTree::TotalXMHJ(g);
    EXPECT_EQ(g.cellForeColor(5, 0), QColor(255, 0, 0));
    EXPECT_EQ(g.cellForeColor(5, 41), QColor(255, 0, 0));
    EXPECT_FALSE(g.cellForeColor(3, 0).isValid());
    EXPECT_EQ(g.text(1, Col::Cost), QStringLiteral("180.00"));
}

TEST_F(TreeGridTest, TheIndexIsACacheUntilTheTreeIsRebuilt)
{
    makeSample();
    grid::GridModel g;
    PrjTree::LoadOrWalkTree(g, dir.path(), index(), 2);
    ASSERT_TRUE(QFileInfo::exists(index()));
    const int before = g.rows();

    // Folders made outside the program appear only after the rebuild, which also marks them.
    QDir().mkpath(at("New"));
    pmtest::makeUnitWork(at("New/n.ZQWJ"));
    grid::GridModel again;
    PrjTree::LoadOrWalkTree(again, dir.path(), index(), 2);
    EXPECT_EQ(again.rows(), before);

    PrjTree::RebuildTree(again, dir.path(), index(), 2);
    EXPECT_EQ(again.rows(), before + 2);
    EXPECT_TRUE(QFileInfo::exists(at("New/MVPJ.tag")));
    grid::GridModel saved;
    ASSERT_TRUE(grid::GridFile::load(index(), saved));
    EXPECT_TRUE(saved == again);
}

TEST_F(TreeGridTest, ADamagedIndexIsWalkedAgain)
{
    makeSample();
    pmtest::writeFile(index(), "not a grid file");
    grid::GridModel g;
    PrjTree::LoadOrWalkTree(g, dir.path(), index(), 2);
    EXPECT_EQ(g.rows(), 7);
    grid::GridModel saved;
    EXPECT_TRUE(grid::GridFile::load(index(), saved));
}

// An index without the index's columns (or with a level no number holds) is no index of ours:
// it is walked again like a damaged one, never read column by column from its right end.
TEST_F(TreeGridTest, AnIndexLaidOutOtherwiseIsWalkedAgain)
{
    makeSample();
    const auto withoutColumns = [] {
        grid::GridModel g;
        g.setRows(3);
        g.setCols(0);
        return g;
    };
    const auto fewerColumns = [] {
        grid::GridModel g;
        modMDI::InitPrjIndexGrid(g);
        g.setCols(20);
        g.setRows(2);
        return g;
    };
    const auto levelOutOfRange = [] {
        grid::GridModel g;
        modMDI::InitPrjIndexGrid(g);
        g.setRows(2);
        g.setText(1, Col::Name, QStringLiteral("P"));
        g.setText(1, Col::Level, QStringLiteral("1e300"));
        return g;
    };
    for (const auto& make : {std::function<grid::GridModel()>(withoutColumns), std::function<grid::GridModel()>(fewerColumns),
                             std::function<grid::GridModel()>(levelOutOfRange)}) {
        const grid::GridModel bad = make();
        EXPECT_FALSE(PrjTree::IsUsableIndex(bad));
        QDir().mkpath(at("index"));
        ASSERT_TRUE(grid::GridFile::save(bad, index()));
        grid::GridModel g;
        PrjTree::LoadOrWalkTree(g, dir.path(), index(), 2);
        EXPECT_EQ(g.cols(), 42);
        QStringList walked = rows(g);
        walked.sort();
        EXPECT_EQ(walked, (QStringList{"P 1 0", "S1 2 1", "u100 3 2", "u30 3 1", "u50 3 2", "根 3 0"}));
        PrjTree::TotalXMHJ(g);
        grid::GridModel saved;
        ASSERT_TRUE(grid::GridFile::load(index(), saved));
        EXPECT_TRUE(PrjTree::IsUsableIndex(saved));
    }
}

// A ";" typed into any information value stays inside that value: the unit work is still listed,
// with the value as it was typed.
TEST_F(TreeGridTest, ASemicolonInAnyInformationValueKeepsTheUnitWorkListed)
{
    pmtest::makeFolder(at("P"));
    const int infoRows = 41;
    const auto packWith = [this](const QString& name, const std::function<QString(int)>& valueOf) {
        QTemporaryDir scratch;
        const QString work = scratch.path() + QLatin1Char('/') + name;
        QDir().mkpath(work);
        grid::GridModel info;
        info.setRows(infoRows);
        info.setCols(7);
        for (int row = 0; row < infoRows; ++row)
            info.setText(row, 2, valueOf(row));
        ASSERT_TRUE(grid::GridFile::save(info, work + QStringLiteral(".MVQ")));
        ASSERT_TRUE(UnitWorkFile::pack({work, work + QStringLiteral(".MVQ")}, at("P/" + name + ".ZQWJ"), UnitWorkTag(info)).ok());
    };
    // Columns the tree fills itself: the name, the change date, the level.
    const QList<int> ownColumns = {Col::Name, Col::Modified, Col::Level};
    for (int row = 0; row < infoRows; ++row) {
        SCOPED_TRACE(row);
        QDir(at("P")).removeRecursively();
        pmtest::makeFolder(at("P"));
        packWith(QStringLiteral("u"), [row](int r) { return r == row ? QStringLiteral("甲;乙;") : QStringLiteral("v%1").arg(r); });
        grid::GridModel g;
        PrjTree::FillOpenTree(g, dir.path(), 2);
        ASSERT_EQ(rows(g), (QStringList{"P 1 0", "u 3 1"}));
        if (!ownColumns.contains(row))
            EXPECT_EQ(g.text(2, row), QStringLiteral("甲;乙;"));
    }
    // Every value at once.
    QDir(at("P")).removeRecursively();
    pmtest::makeFolder(at("P"));
    packWith(QStringLiteral("all"), [](int r) { return QStringLiteral(";%1;").arg(r); });
    grid::GridModel g;
    PrjTree::FillOpenTree(g, dir.path(), 2);
    ASSERT_EQ(rows(g), (QStringList{"P 1 0", "all 3 1"}));
    for (int col = 0; col < infoRows; ++col)
        if (!ownColumns.contains(col))
            EXPECT_EQ(g.text(2, col), QStringLiteral(";%1;").arg(col)) << col;
}

TEST_F(TreeGridTest, AnIndexThatCannotBeWrittenFailsTheFill)
{
    makeSample();
    pmtest::writeFile(at("plain"), "a file where the index's folder should be");
    grid::GridModel g;
    EXPECT_THROW(PrjTree::LoadOrWalkTree(g, dir.path(), at("plain/QDOpen.Buff"), 2), AppError);
    EXPECT_EQ(g.rows(), 7);  // the tree is there all the same
}

TEST_F(TreeGridTest, AfterAWalkTheNewestProjectsComeFirstAndEqualDatesReverseWalkOrder)
{
    for (const char* name : {"A", "B", "C"}) {
        pmtest::makeFolder(at(name));
        pmtest::makeUnitWork(at(QStringLiteral("%1/u.ZQWJ").arg(QLatin1String(name))));
    }
    const QDateTime day(QDate(2020, 3, 1), QTime(9, 0));
    touch(at("A/MVPJ.tag"), day);
    touch(at("B/MVPJ.tag"), day.addSecs(3600));  // the same day
    touch(at("C/MVPJ.tag"), day.addDays(5));

    PrjTree::PrjTreeList walked;
    PrjTree::WalkPrjFolder(dir.path(), "ZQWJ", "MVPJ.tag", walked, 1, 1);
    QStringList walkOrder;
    for (const auto& e : walked)
        if (e.level == 1)
            walkOrder << QFileInfo(e.path).fileName();
    walkOrder.removeAll(QStringLiteral("C"));
    ASSERT_EQ(walkOrder.size(), 2);

    grid::GridModel g;
    PrjTree::LoadOrWalkTree(g, dir.path(), index(), 2);
    QStringList projects;
    for (int r = 1; r < g.rows(); ++r)
        if (g.text(r, Col::Level) == QLatin1String("1"))
            projects << g.text(r, Col::Name);
    EXPECT_EQ(projects, (QStringList{"C", walkOrder[1], walkOrder[0]}));
    EXPECT_EQ(PrjTree::SortFlag(g, Col::Modified), 1);
}

}  // namespace
