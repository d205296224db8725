/*
 * Checks how the cost of one unit work climbs from its pages to the project. The total and cost
 * list are read from the work folder, or from the open fee sheet during a save, and go into the
 * information grid, then into the file's tag. The information is copied to the unit work's row in
 * the project index, and from that index the summary pages DXFY for a single work and XMFY for the
 * project are built. The tests share a temporary folder tree, a window slot and an index file, and
 * many compare file bytes to prove that a failed or needless step wrote nothing.
 */
#include "editor/measures/CostRollUp.h"
#include "editor/sheets/SheetColumns.h"
#include "platform/grid/GridFile.h"
#include "platform/grid/GridModel.h"
#include "storage/PrjWindowInfo.h"
#include "storage/UnitWorkFile.h"

#include "common/TestFiles.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

namespace I = measures::IndexColumns;
namespace S = measures::SummaryColumns;

// With 42 columns the level is in column 37 and the path in column 41.
constexpr int kIndexCols = 42;

// A project index laid out as the project manager keeps it: one outline node per row, the level
// in the fifth column from the right and the path in the last.
class IndexBuilder {
public:
    IndexBuilder()
    {
        index.setCols(kIndexCols);
        index.setRows(1);
        index.setFixedRows(1);
    }
    // Appends a node and returns its row; the header is row 0, so the first node is row 1. Level
    // and outline are separate: the level says what the node is (1 project, 2 single work, 3 unit
    // work), the outline how deep it hangs. A unit work directly under the project has level 3 and
    // outline 1.
    int add(int level, int outline, const QString& name, const QString& path, const QString& cost = QString(),
            const QString& list = QString())
    {
        const int r = index.addItem();
        index.setText(r, I::Name, name);
        index.setText(r, I::Cost, cost);
        index.setText(r, I::CostList, list);
        index.setText(r, kIndexCols - 5, QString::number(level));
        index.setText(r, kIndexCols - 1, path);
        index.setNode(r, true);
        index.setOutlineLevel(r, outline);
        return r;
    }
    grid::GridModel index;
};

// Fills each value with the number of its row, "v1", "v2" and so on, so a copied cell shows where
// it came from. The title and the creation date get real values, as the code under test uses them
// as such.
grid::GridModel infoGrid()
{
    grid::GridModel info;
    info.setCols(InfoColumns::Count);
    info.setRows(InfoRows::Count);
    info.setFixedRows(1);
    for (int r = 1; r < InfoRows::Count; ++r)
        info.setText(r, InfoColumns::Value, QStringLiteral("v%1").arg(r));
    info.setText(InfoRows::UnitWorkTitle, InfoColumns::Value, QStringLiteral("土建"));
    // Month and day have one digit and a time follows, so a test can see that the index gets a
    // normalised date.
    info.setText(InfoRows::CreationDate, InfoColumns::Value, QStringLiteral("2016/3/5 08:30:00"));
    return info;
}

class CostRollUp : public ::testing::Test {
protected:
    // Builds the project tree and, apart from it, the work folder where the pages of the open unit
    // work lie. The fee pages and the index are not written here; each test adds those it needs.
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        root = dir.path() + QStringLiteral("/清单文件");
        project = root + QStringLiteral("/项目");
        single = project + QStringLiteral("/教学楼");
        ASSERT_TRUE(QDir().mkpath(single));
        ASSERT_TRUE(QDir().mkpath(dir.path() + QStringLiteral("/Prj/1/土建")));
        unitFile = single + QStringLiteral("/土建.ZQWJ");
        // The file exists but cannot be opened as a unit-work file, so an attempt to write its tag
        // fails. Tests that want no tag step remove it first.
        testfiles::writeFile(unitFile, "not a container");
        indexFile = dir.path() + QStringLiteral("/QDOpen.Buff");

        slot.PricingMode = kBillPricing;
        slot.FileFolder = single;
        slot.UnitName = QStringLiteral("土建");
        slot.FileExt = QStringLiteral(".ZQWJ");
        slot.InfoExt = QStringLiteral(".MVQ");
        slot.WorkFolder = dir.path() + QStringLiteral("/Prj/1/土建");
    }

    void writeIndex(const grid::GridModel& index) { ASSERT_TRUE(grid::GridFile::save(index, indexFile)); }
    // Returns a value, so it cannot use ASSERT_TRUE, which needs a void function. After a failed
    // load the failure is recorded and the test goes on with the grid as it is.
    grid::GridModel readGrid(const QString& path)
    {
        grid::GridModel g;
        EXPECT_TRUE(grid::GridFile::load(path, g)) << path.toStdString();
        return g;
    }
    // Writes a fee page of three rows: the cost list in the header row, column 7, and the total in
    // the last row. The row between stays empty because the total is not a sum over the page.
    void writeFeePage(const QString& total, const QString& list)
    {
        grid::GridModel fy;
        fy.setCols(10);
        fy.setRows(3);
        fy.setText(0, 7, list);
        fy.setText(2, FeeColumns::Amount, total);
        ASSERT_TRUE(grid::GridFile::save(fy, slot.WorkFolder + QStringLiteral("/FY")));
    }

    QTemporaryDir dir;
    QString root, project, single, unitFile, indexFile;
    PrjWindowInfo slot;
};

// ---- the total of a unit work ----

TEST_F(CostRollUp, NormModeTotalFromTheFeeBasePage)
{
    grid::GridModel total;
    total.setCols(TotalFYColumns::Count);
    total.setRows(1);
    const QString path = slot.WorkFolder + QStringLiteral("/TotalFY");
    // This value in row 0 must not count: without rows below it the total is 0, not 999.
    total.setText(0, TotalFYColumns::TotalCost, QStringLiteral("999"));
    ASSERT_TRUE(grid::GridFile::save(total, path));
    EXPECT_EQ(measures::readUnitWorkTotal(slot.WorkFolder, true, 0).total, 0);  // row 0 alone

    total.setRows(3);
    total.setText(1, TotalFYColumns::TotalCost, QStringLiteral("100.10"));
    total.setText(2, TotalFYColumns::TotalCost, QStringLiteral("0.20"));
    ASSERT_TRUE(grid::GridFile::save(total, path));
    measures::UnitWorkTotal t = measures::readUnitWorkTotal(slot.WorkFolder, true, 2);
    // The rows below the header are added up: 100.10 + 0.20 = 100.30.
    EXPECT_DOUBLE_EQ(t.total, 100.3);
    EXPECT_TRUE(t.costList.isEmpty());

    // The mark on the column switches the source: the total is now the 999 of row 0, although the
    // two rows with 100.30 are still there.
    total.setColData(TotalFYColumns::TotalCost, 1);
    ASSERT_TRUE(grid::GridFile::save(total, path));
    EXPECT_DOUBLE_EQ(measures::readUnitWorkTotal(slot.WorkFolder, true, 2).total, 999);
}

TEST_F(CostRollUp, BillModeTotalAndListFromTheFeePage)
{
    // A page that does not exist yet is no error and counts as a total of 0.
    EXPECT_EQ(measures::readUnitWorkTotal(slot.WorkFolder, false, 2).total, 0);  // no FY
    writeFeePage(QStringLiteral("1705.50"), QStringLiteral("1,2,3,0,0,0,0,4,5,"));
    measures::UnitWorkTotal t = measures::readUnitWorkTotal(slot.WorkFolder, false, 2);
    EXPECT_DOUBLE_EQ(t.total, 1705.5);
    EXPECT_EQ(t.costList, QStringLiteral("1,2,3,0,0,0,0,4,5,"));
    // A list left on the fee page from an earlier standard is not carried under the 2003 one.
    t = measures::readUnitWorkTotal(slot.WorkFolder, false, 0);
    EXPECT_DOUBLE_EQ(t.total, 1705.5);
    EXPECT_TRUE(t.costList.isEmpty());
}

TEST_F(CostRollUp, ADamagedFeePageIsAnError)
{
    // Damage must not look like a missing page, or a total of 0 would replace the real one.
    testfiles::writeFile(slot.WorkFolder + QStringLiteral("/FY"), "garbage");
    EXPECT_THROW(measures::readUnitWorkTotal(slot.WorkFolder, false, 2), std::exception);
}

// ---- SaveDWTotal ----

// The total is money as the information page, the tag and the project tree show it: a fee page
// whose last amount reads "88.8" gives 88.80.
TEST_F(CostRollUp, SaveDWTotalStoresTheTotalAndRunsTheSteps)
{
    writeFeePage(QStringLiteral("88.8"), QStringLiteral("1,2,"));
    grid::GridModel info = infoGrid();
    QStringList steps;
    measures::SaveDWTotalSteps s;
    s.creatCSHZ = [&] { steps << QStringLiteral("CreatCSHZ"); };
    // Records the total found in the grid at the moment of the call, which proves that it is
    // stored before this step runs. The returned text is the tag for the file.
    s.saveDWInfo = [&] {
        steps << QStringLiteral("SaveDWInfo:") + info.text(InfoRows::TotalCost, InfoColumns::Value);
        return QString();
    };
    s.rebuildIndex = [&](qint32) { steps << QStringLiteral("rebuild"); };
    // The unit-work file is not a container: its tag cannot be written, which is told.
    EXPECT_THROW(measures::SaveDWTotal(info, slot, 2, indexFile, s), std::exception);
    // The failure comes after both steps, so their work and the new total in the grid are kept.
    // There is no index yet, and no rebuild is asked for.
    EXPECT_EQ(steps, (QStringList{"CreatCSHZ", "SaveDWInfo:88.80"}));
    EXPECT_EQ(info.text(InfoRows::FeeText, InfoColumns::Value), QStringLiteral("1,2,"));

    // Without a file yet the tag comes with the file's first save; no index: nothing more.
    QFile::remove(unitFile);
    steps.clear();
    measures::SaveDWTotal(info, slot, 2, indexFile, s);
    EXPECT_EQ(steps, (QStringList{"CreatCSHZ", "SaveDWInfo:88.80"}));
    // The copy of the information goes to the work folder, named after the unit work with the
    // information extension.
    const grid::GridModel copy = readGrid(slot.WorkFolder + QStringLiteral("/土建.MVQ"));
    EXPECT_EQ(copy.text(InfoRows::TotalCost, InfoColumns::Value), QStringLiteral("88.80"));

    // Norm mode: no cost summaries, an empty list.
    slot.PricingMode = kNormPricing;
    steps.clear();
    measures::SaveDWTotal(info, slot, 2, indexFile, s);
    // The folder has no TotalFY page, so the total is 0.00; the 88.8 of the fee page is not used
    // in this mode. The list of the call before is cleared as well.
    EXPECT_EQ(steps, (QStringList{"SaveDWInfo:0.00"}));
    EXPECT_TRUE(info.text(InfoRows::FeeText, InfoColumns::Value).isEmpty());
}

// Leaving the fee tab puts the total into the file's tag; a file whose tag states that total and
// list already is not written again (a look at the tab writes no file), one that states another
// total is.
TEST_F(CostRollUp, TheFileTagIsRewrittenOnlyForATotalItDoesNotStateYet)
{
    writeFeePage(QStringLiteral("88.8"), QStringLiteral("1,2,"));
    grid::GridModel info = infoGrid();
    // Joins the values by row with a semicolon after each, so piece n of the tag is the value of
    // row n. The last check relies on this when it splits the tag.
    const auto tagOf = [](const grid::GridModel& g) {
        QString tag;
        for (int r = 0; r < g.rows(); ++r)
            tag += g.text(r, InfoColumns::Value) + QLatin1Char(';');
        return tag;
    };
    // Steps left unset are skipped; just the one that supplies the tag is needed here.
    measures::SaveDWTotalSteps s;
    s.saveDWInfo = [&] { return tagOf(info); };
    // The file as the last save packed it, with this total; the information opened again since
    // (its opening date differs).
    info.setText(InfoRows::TotalCost, InfoColumns::Value, QStringLiteral("88.80"));
    info.setText(InfoRows::FeeText, InfoColumns::Value, QStringLiteral("1,2,"));
    ASSERT_TRUE(UnitWorkFile::pack({slot.WorkFolder}, unitFile, tagOf(info)).ok());
    // The bytes are kept because a rewrite with the same tag would show in no other way.
    const QByteArray packed = testfiles::readFile(unitFile);
    // The tag text as a whole now differs from the one in the file. Comparing whole tags would
    // rewrite it, so only the total and the list may decide.
    info.setText(InfoRows::CreationDate, InfoColumns::Value, QStringLiteral("2024/1/31 09:00:00"));
    measures::SaveDWTotal(info, slot, 2, indexFile, s);
    EXPECT_EQ(testfiles::readFile(unitFile), packed);

    writeFeePage(QStringLiteral("99.9"), QStringLiteral("1,2,"));
    measures::SaveDWTotal(info, slot, 2, indexFile, s);
    QString tag;
    ASSERT_TRUE(UnitWorkFile::readTag(unitFile, &tag).ok());
    // 99.9 from the page arrives in the tag as money with two decimals.
    EXPECT_EQ(tag.split(QLatin1Char(';')).value(InfoRows::TotalCost), QStringLiteral("99.90"));
}

// In a save the total comes from the fee sheet about to be written, not from the fee page of the
// folder, and only the information grid takes it: the save writes the pages next.
TEST_F(CostRollUp, InASaveTheTotalComesFromTheFeeSheetAndNothingIsWritten)
{
    writeFeePage(QStringLiteral("10.00"), QStringLiteral("9,"));  // the page of the last save
    grid::GridModel fees;
    fees.setCols(10);
    // The open sheet has one row more than the page on disk; its total is again taken from the
    // last row.
    fees.setRows(4);
    fees.setText(0, 7, QStringLiteral("1,2,3,"));
    fees.setText(3, FeeColumns::Amount, QStringLiteral("1234.56"));
    grid::GridModel info = infoGrid();
    QStringList steps;
    measures::SaveDWTotalSteps s;
    s.forSave = true;
    // The tag is left to the save itself. The unit-work file of SetUp() could not take one, so
    // without this the call would throw.
    s.writeFileTag = false;
    s.feeSheet = &fees;
    s.creatCSHZ = [&] { steps << QStringLiteral("CreatCSHZ"); };
    s.saveDWInfo = [&] {
        steps << QStringLiteral("SaveDWInfo");
        return QString();
    };
    measures::SaveDWTotal(info, slot, 2, indexFile, s);
    // The information step is set but must not run: the cost summaries are the one step wanted
    // before the pages are written.
    EXPECT_EQ(steps, QStringList{QStringLiteral("CreatCSHZ")});
    EXPECT_EQ(info.text(InfoRows::TotalCost, InfoColumns::Value), QStringLiteral("1234.56"));
    EXPECT_EQ(info.text(InfoRows::FeeText, InfoColumns::Value), QStringLiteral("1,2,3,"));
    EXPECT_FALSE(QFileInfo::exists(slot.WorkFolder + QStringLiteral("/土建.MVQ")));
    // The page on disk still has the old total, so the 1234.56 can have come from the open sheet
    // alone.
    EXPECT_EQ(readGrid(slot.WorkFolder + QStringLiteral("/FY")).text(2, FeeColumns::Amount), QStringLiteral("10.00"));
    // Norm mode reads its fee pages still.
    slot.PricingMode = kNormPricing;
    measures::SaveDWTotal(info, slot, 2, indexFile, s);
    // The fee sheet is still set but ignored in this mode, and without a TotalFY page the total is
    // 0.00.
    EXPECT_EQ(info.text(InfoRows::TotalCost, InfoColumns::Value), QStringLiteral("0.00"));
}

TEST_F(CostRollUp, OnlyATrulyMissingRowRebuildsTheIndex)
{
    // Without the file there is no tag to write, and the calls below reach the index check instead
    // of failing earlier.
    QFile::remove(unitFile);
    grid::GridModel info = infoGrid();
    int rebuilt = 0;
    measures::SaveDWTotalSteps s;
    s.rebuildIndex = [&](qint32 mode) {
        EXPECT_EQ(mode, kBillPricing);
        ++rebuilt;
    };
    IndexBuilder b;
    b.add(1, 0, QStringLiteral("项目"), project);
    b.add(2, 1, QStringLiteral("教学楼"), single);
    // The extension differs from the slot's ".ZQWJ" in letter case. Such a row counts as present,
    // otherwise each call would start a needless rebuild.
    b.add(3, 2, QStringLiteral("土建"), single + QStringLiteral("/土建.zqwj"));  // other letter case
    writeIndex(b.index);
    const QByteArray before = testfiles::readFile(indexFile);
    measures::SaveDWTotal(info, slot, 2, indexFile, s);
    EXPECT_EQ(rebuilt, 0);
    EXPECT_EQ(testfiles::readFile(indexFile), before);  // never deleted or touched here

    // Row 3 now names another unit work, so the one in the slot has no row and the rebuild is
    // asked for once.
    b.index.setText(3, kIndexCols - 1, single + QStringLiteral("/安装.ZQWJ"));
    writeIndex(b.index);
    measures::SaveDWTotal(info, slot, 2, indexFile, s);
    EXPECT_EQ(rebuilt, 1);

    // An index that cannot be read is treated like one without the row: it is rebuilt, and the
    // call does not throw.
    testfiles::writeFile(indexFile, "damaged");
    measures::SaveDWTotal(info, slot, 2, indexFile, s);
    EXPECT_EQ(rebuilt, 2);

    // A missing index asks for nothing, so the count stays at 2.
    QFile::remove(indexFile);
    measures::SaveDWTotal(info, slot, 2, indexFile, s);
    EXPECT_EQ(rebuilt, 2);
}

// ---- the index row ----

TEST_F(CostRollUp, LookupsPreferTheExactPathThenIgnoreLetterCase)
{
    IndexBuilder b;
    b.add(1, 0, QStringLiteral("P"), project);
    const int upper = b.add(3, 1, QStringLiteral("a"), project + QStringLiteral("/A.ZQWJ"));
    const int lower = b.add(3, 1, QStringLiteral("a"), project + QStringLiteral("/a.ZQWJ"));
    b.add(2, 1, QStringLiteral("folder"), project + QStringLiteral("/b.ZQWJ"));  // not a unit-work row
    // Ignoring letter case, the row of "A.ZQWJ" comes first and would win; the exact match has to
    // be looked for before that.
    EXPECT_EQ(measures::findUnitWorkRow(b.index, project + QStringLiteral("/a.ZQWJ")), lower);
    // No path matches exactly here, and both rows match without regard to case, so the first one
    // is taken.
    EXPECT_EQ(measures::findUnitWorkRow(b.index, project + QStringLiteral("/A.zqwj")), upper);
    // The doubled slash is cleaned up before the comparison.
    EXPECT_EQ(measures::findUnitWorkRow(b.index, project + QStringLiteral("//A.ZQWJ")), upper);
    // The path is there, but on a row of level 2, and the search accepts level 3 alone.
    EXPECT_EQ(measures::findUnitWorkRow(b.index, project + QStringLiteral("/b.ZQWJ")), -1);
    // An empty path finds nothing, not even a row whose own path is empty.
    EXPECT_EQ(measures::findUnitWorkRow(b.index, QString()), -1);
}

TEST_F(CostRollUp, UpdateProIndexRowCopiesTheInformation)
{
    IndexBuilder b;
    b.add(1, 0, QStringLiteral("项目"), project);
    b.add(2, 1, QStringLiteral("教学楼"), single);
    // The name and the extension's letter case differ from the unit work on purpose: the name has
    // to be replaced, the path has to stay.
    const int row = b.add(3, 2, QStringLiteral("old"), single + QStringLiteral("/土建.zqwj"));
    writeIndex(b.index);
    grid::GridModel info = infoGrid();
    info.setText(InfoRows::TotalCost, InfoColumns::Value, QStringLiteral("1705.5"));
    ASSERT_TRUE(measures::UpdateProIndexRow(info, unitFile, indexFile));
    const grid::GridModel saved = readGrid(indexFile);
    EXPECT_EQ(saved.text(row, I::Name), QStringLiteral("土建"));
    EXPECT_EQ(saved.text(row, 1), QStringLiteral("v1"));
    // Row n of the information goes to column n of the index. The copy has to end at column 36, as
    // column 37 holds the level and overwriting it would break the tree.
    EXPECT_EQ(saved.text(row, 36), QStringLiteral("v36"));
    // The total is copied as text, without being formatted again.
    EXPECT_EQ(saved.text(row, I::Cost), QStringLiteral("1705.5"));
    EXPECT_EQ(saved.text(row, I::Created), QStringLiteral("2016-03-05"));
    // This date is that of the unit-work file on disk, not a value of the information grid.
    EXPECT_EQ(saved.text(row, I::Modified), QFileInfo(unitFile).lastModified().date().toString(Qt::ISODate));
    EXPECT_EQ(saved.text(row, kIndexCols - 5), QStringLiteral("3"));  // level and path stay
    EXPECT_EQ(saved.text(row, kIndexCols - 1), single + QStringLiteral("/土建.zqwj"));
}

TEST_F(CostRollUp, UpdateProIndexRowLeavesTheIndexWithoutItsRowOrWithABadDate)
{
    IndexBuilder b;
    b.add(1, 0, QStringLiteral("项目"), project);
    b.add(3, 1, QStringLiteral("安装"), project + QStringLiteral("/安装.ZQWJ"));
    writeIndex(b.index);
    // The bytes show that an index without the row is not even saved again.
    const QByteArray before = testfiles::readFile(indexFile);
    grid::GridModel info = infoGrid();
    EXPECT_FALSE(measures::UpdateProIndexRow(info, unitFile, indexFile));
    EXPECT_EQ(testfiles::readFile(indexFile), before);

    b.add(3, 1, QStringLiteral("土建"), unitFile);
    writeIndex(b.index);
    const QByteArray withRow = testfiles::readFile(indexFile);
    info.setText(InfoRows::CreationDate, InfoColumns::Value, QStringLiteral("not a date"));
    // The date is checked before anything is saved, so the index does not end up with half of the
    // new values.
    EXPECT_THROW(measures::UpdateProIndexRow(info, unitFile, indexFile), std::exception);
    EXPECT_EQ(testfiles::readFile(indexFile), withRow);

    QFile::remove(indexFile);
    // A missing index is reported like a missing row, and no new one is created.
    EXPECT_FALSE(measures::UpdateProIndexRow(info, unitFile, indexFile));
    EXPECT_FALSE(QFileInfo::exists(indexFile));
}

// ---- the summaries of the single works and the project ----

class Summaries : public CostRollUp {
protected:
    // Builds an index of eight nodes; later tests change them by row number. Row 1 is the project,
    // 2 and 3 its single works, 4 to 6 the unit works of the second one, 7 a unit work directly
    // under the project, and 8 the start of another project. The base SetUp() goes first because
    // the paths come from it.
    void SetUp() override
    {
        CostRollUp::SetUp();
        empty = project + QStringLiteral("/宿舍楼");
        ASSERT_TRUE(QDir().mkpath(empty));
        b.add(1, 0, QStringLiteral("项目"), project);
        b.add(2, 1, QStringLiteral("宿舍楼"), empty, QStringLiteral("7"), QStringLiteral("1,2"));
        b.add(2, 1, QStringLiteral("教学楼"), single);
        // The list ends with a comma, so it splits into ten pieces, the last one empty.
        b.add(3, 2, QStringLiteral("土建"), unitFile, QStringLiteral("100.5"), QStringLiteral("10,20,5,0,0,0,0,3,9,"));
        b.add(3, 2, QStringLiteral("土建"), single + QStringLiteral("/土建2.ZQWJ"), QStringLiteral("50"),
              QStringLiteral("1,2,3,0,0,0,0,4,5,"));
        b.add(3, 2, QStringLiteral("安装"), single + QStringLiteral("/安装.ZDWJ"), QString(), QString());
        b.add(3, 1, QStringLiteral("loose"), project + QStringLiteral("/loose.ZQWJ"), QStringLiteral("1"));
        b.add(1, 0, QStringLiteral("other"), root + QStringLiteral("/other"));
    }
    IndexBuilder b;
    QString empty;
};

TEST_F(Summaries, PagesOfTheSingleWorksAndTheProject)
{
    writeIndex(b.index);
    const std::optional<measures::SummaryPaths> paths = measures::FYHZ(unitFile, indexFile);
    ASSERT_TRUE(paths);
    EXPECT_EQ(paths->singleWorks, single + QStringLiteral("/DXFY"));
    EXPECT_EQ(paths->project, project + QStringLiteral("/XMFY"));
    // Just the single work that holds the given unit work gets a new page; the other one is left
    // alone.
    EXPECT_FALSE(QFileInfo::exists(empty + QStringLiteral("/DXFY")));

    const grid::GridModel dxfy = readGrid(single + QStringLiteral("/DXFY"));
    ASSERT_EQ(dxfy.rows(), 4);
    EXPECT_EQ(dxfy.cols(), 15);
    EXPECT_EQ(dxfy.text(0, 1), QStringLiteral("单项工程"));
    // The number of unit works is repeated in each row, not stated once for the page.
    for (int r = 1; r <= 3; ++r)
        EXPECT_EQ(dxfy.text(r, S::Count), QStringLiteral("3"));
    EXPECT_EQ(dxfy.text(1, S::Name), QStringLiteral("土建"));
    EXPECT_EQ(dxfy.text(2, S::Name), QStringLiteral("土建"));  // the same name twice, each its row
    EXPECT_EQ(dxfy.text(1, S::Amount), QStringLiteral("100.50"));  // money, as the reports print it
    EXPECT_EQ(dxfy.text(1, S::Path), unitFile);
    // The list starts at column 4, one piece per column: 10 is in column 4 and the ninth piece, 9,
    // in column 12.
    EXPECT_EQ(dxfy.text(1, 4), QStringLiteral("10.00"));
    EXPECT_EQ(dxfy.text(1, 12), QStringLiteral("9.00"));
    EXPECT_EQ(dxfy.text(1, 13), QStringLiteral("0.00"));  // the empty piece after the last comma
    EXPECT_TRUE(dxfy.text(1, 14).isEmpty());
    for (int c = 4; c < 15; ++c)
        EXPECT_TRUE(dxfy.text(3, c).isEmpty()) << c;  // a norm-mode unit work has no list

    const grid::GridModel xmfy = readGrid(project + QStringLiteral("/XMFY"));
    // A header and the two single works. The unit work directly under the project and the other
    // project are left out.
    ASSERT_EQ(xmfy.rows(), 3);
    EXPECT_EQ(xmfy.text(1, S::Count), QStringLiteral("2"));
    EXPECT_EQ(xmfy.text(1, S::Name), QStringLiteral("宿舍楼"));
    // This single work has no unit works to add up, so the amount is taken from its index row as
    // the text it is there, "7" and not "7.00".
    EXPECT_EQ(xmfy.text(1, S::Amount), QStringLiteral("7"));
    EXPECT_EQ(xmfy.text(1, S::Path), empty);
    EXPECT_EQ(xmfy.text(1, 4), QStringLiteral("1.00"));
    EXPECT_EQ(xmfy.text(1, 5), QStringLiteral("2.00"));
    // "1,2" has no comma at its end, so there are two pieces and no 0.00 after them.
    EXPECT_TRUE(xmfy.text(1, 6).isEmpty());
    EXPECT_EQ(xmfy.text(2, S::Name), QStringLiteral("教学楼"));
    // The index row of this single work has no amount; the value is the sum of its unit works,
    // 100.5 + 50, where the empty cost of the third counts as 0.
    EXPECT_EQ(xmfy.text(2, S::Amount), QStringLiteral("150.50"));
    // A single work with a page of its own is listed with the path of that page, the other one
    // with its folder.
    EXPECT_EQ(xmfy.text(2, S::Path), single + QStringLiteral("/DXFY"));
    // The sums run over the longest list, though the last unit work has none.
    EXPECT_EQ(xmfy.text(2, 4), QStringLiteral("11.00"));
    // Columns are added piece by piece: 9 + 5 here, and 10 + 1 in column 4.
    EXPECT_EQ(xmfy.text(2, 12), QStringLiteral("14.00"));
    EXPECT_EQ(xmfy.text(2, 13), QStringLiteral("0.00"));
}

TEST_F(Summaries, ANonNumericAmountWritesNothing)
{
    // The bad amount is in the second unit work, after a valid one. Everything has to be
    // calculated before the first page is written, or a partial DXFY would be left.
    b.index.setText(5, I::Cost, QStringLiteral("50元"));
    writeIndex(b.index);
    EXPECT_THROW(measures::FYHZ(unitFile, indexFile), std::exception);
    EXPECT_FALSE(QFileInfo::exists(single + QStringLiteral("/DXFY")));
    EXPECT_FALSE(QFileInfo::exists(project + QStringLiteral("/XMFY")));
}

TEST_F(Summaries, AListLongerThanThePageIsAnError)
{
    // Eleven numbers and the empty piece after the last comma make twelve pieces, but the page has
    // room for eleven, in columns 4 to 14. Cutting the list short would drop a cost unnoticed.
    b.index.setText(4, I::CostList, QStringLiteral("1,2,3,4,5,6,7,8,9,10,11,"));
    writeIndex(b.index);
    EXPECT_THROW(measures::FYHZ(unitFile, indexFile), std::exception);
    EXPECT_FALSE(QFileInfo::exists(project + QStringLiteral("/XMFY")));
}

TEST_F(Summaries, MissingInputsEndTheStepWithNothingWritten)
{
    // No index.
    EXPECT_FALSE(measures::FYHZ(unitFile, indexFile));
    // A summary folder that is gone.
    b.index.setText(3, kIndexCols - 1, project + QStringLiteral("/gone"));
    writeIndex(b.index);
    // The summary folder is not created when it is missing; the step ends without a result.
    EXPECT_FALSE(measures::FYHZ(unitFile, indexFile));
    EXPECT_FALSE(QFileInfo::exists(single + QStringLiteral("/DXFY")));
    // No unit-work file.
    QFile::remove(unitFile);
    EXPECT_FALSE(measures::FYHZ(unitFile, indexFile));
    // A damaged index is told.
    testfiles::writeFile(unitFile, "x");
    // The unit-work file is back in place, so the call gets as far as reading the index, where
    // damage throws and does not end quietly.
    testfiles::writeFile(indexFile, "damaged");
    EXPECT_THROW(measures::FYHZ(unitFile, indexFile), std::exception);
}

TEST_F(Summaries, OnlyTheProjectsOwnFoldersAreWritten)
{
    // Another project beside this one, with summaries of its own.
    const QString other = root + QStringLiteral("/别的项目");
    const QString otherSingle = other + QStringLiteral("/办公楼");
    ASSERT_TRUE(QDir().mkpath(otherSingle));
    // These texts mark the other project's pages; any write to them would show in the comparison
    // below.
    testfiles::writeFile(otherSingle + QStringLiteral("/DXFY"), "theirs");
    testfiles::writeFile(other + QStringLiteral("/XMFY"), "theirs");
    const int path = kIndexCols - 1;
    // This folder exists and lies within the project, yet it is not the place of a single work.
    // Being somewhere below the project is not enough to be written to.
    const QString deeper = single + QStringLiteral("/下层");
    ASSERT_TRUE(QDir().mkpath(deeper));
    // Row 3 is the single work and row 1 the project. The paths with dots resolve to the other
    // project: two steps up from the single work is the folder that holds both projects, so a
    // comparison of the plain text beginnings would accept them.
    const struct {
        const char* name;
        int row;
        QString folder;
    } cases[] = {
        {"single works, absolute", 3, otherSingle},
        {"single works, dots", 3, single + QStringLiteral("/../../别的项目/办公楼")},
        {"single works deeper in the project", 3, deeper},
        {"project, absolute", 1, other},
        {"project, the folder above", 1, root},
        {"project, dots", 1, project + QStringLiteral("/../别的项目")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Works on a copy, so the path changed for one case does not carry over to the next.
        IndexBuilder index = b;
        index.index.setText(c.row, path, c.folder);
        writeIndex(index.index);
        EXPECT_FALSE(measures::FYHZ(unitFile, indexFile));
        EXPECT_EQ(testfiles::readFile(otherSingle + QStringLiteral("/DXFY")), QByteArray("theirs"));
        EXPECT_EQ(testfiles::readFile(other + QStringLiteral("/XMFY")), QByteArray("theirs"));
        EXPECT_FALSE(QFileInfo::exists(root + QStringLiteral("/XMFY")));
        EXPECT_FALSE(QFileInfo::exists(deeper + QStringLiteral("/DXFY")));
        // Both folders are checked before either page is written: a refused single work also stops
        // the project page, although the project's own path is good.
        EXPECT_FALSE(QFileInfo::exists(project + QStringLiteral("/XMFY")));
    }
    // The index as the project manager writes it still gets its summaries.
    writeIndex(b.index);
    // The same tree with its own paths succeeds, so the refusals above come from the changed
    // folder and from nothing else in the setup.
    EXPECT_TRUE(measures::FYHZ(unitFile, indexFile));
}

TEST_F(Summaries, AProjectWithoutSingleWorksGetsNoSummary)
{
    // The unit work hangs directly under the project, with no level 2 row between. Without a
    // single work there is no row for either page, so the call gives no paths.
    IndexBuilder only;
    only.add(1, 0, QStringLiteral("项目"), project);
    only.add(3, 1, QStringLiteral("土建"), unitFile, QStringLiteral("1"));
    writeIndex(only.index);
    EXPECT_FALSE(measures::FYHZ(unitFile, indexFile));
    EXPECT_FALSE(QFileInfo::exists(project + QStringLiteral("/XMFY")));
}

}  // namespace
