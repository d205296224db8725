// The norm-mode copy of a bill-mode unit work: the sheet rebuilt both ways over a table of sheets,
// and the file written under the norm project root (existing targets, Cancel, empty and hostile
// names, the scratch folder, the container's tag).
#include "editor/sheets/InfoGrid.h"
#include "editor/sheets/NormModeCopy.h"
#include "editor/sheets/SheetColumns.h"
#include "foundation/modFuction.h"
#include "platform/grid/GridFile.h"
#include "platform/grid/GridModel.h"
#include "platform/ui/RecordingResponder.h"
#include "storage/UnitWorkFile.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

namespace C = SheetColumns;

// A sheet with its header row only, which is why the first row that add() appends is row 1.
grid::GridModel emptySheet()
{
    grid::GridModel g;
    g.setCols(C::Count);
    g.setRows(1);
    g.setFixedRows(1);
    return g;
}

// Appends one row and returns its index. Each row gets a base labour amount of 7.50, so a test can
// recognise that value when the rebuild copies it into the FeeBase column. The marker goes into
// RecordId and tells titles, subtotals and totals apart.
int add(grid::GridModel& g, int level, const QString& code, const QString& name, const QString& kind,
        const QString& volume = QString(), const QString& amount = QString(), const QString& marker = QString())
{
    const int r = g.rows();
    g.setRows(r + 1);
    g.setText(r, C::Code, code);
    g.setText(r, C::Name, name);
    g.setText(r, C::RowKind, kind);
    g.setText(r, C::Volume, volume);
    g.setText(r, C::Amount, amount);
    g.setText(r, C::RecordId, marker);
    g.setText(r, C::BaseLabourAmount, QStringLiteral("7.50"));
    g.setNode(r, true);
    g.setOutlineLevel(r, level);
    return r;
}

// A bill-mode sheet: a title, a building bill (norms of volumes 4 and 9), a decoration bill
// (volumes 9 and 11), a subtotal, a total and empty rows; the measures: a title and a 0117 bill
// with norms of volumes 10 and 17.
struct Sheets {
    grid::GridModel fb = emptySheet();
    grid::GridModel cs = emptySheet();
    // Row numbers matter to the tests. In fb the title is row 1, the building bill row 2 with
    // norms in 3 and 4, the decoration bill row 5 with norms in 6 and 7, the subtotal row 8 and
    // the total row 9. In cs the title is row 1, the bill row 2 and the norms rows 3 and 4.
    Sheets()
    {
        add(fb, 0, {}, QStringLiteral("土建"), QStringLiteral("7"), {}, {}, QStringLiteral("-1"));
        add(fb, 0, QStringLiteral("010101001001"), QStringLiteral("平整场地"), QStringLiteral("0"), {}, QStringLiteral("30.00"));
        add(fb, 1, QStringLiteral("1-1-1"), QStringLiteral("四"), QStringLiteral("1"), QStringLiteral("4"), QStringLiteral("10.00"));
        add(fb, 1, QStringLiteral("9-1-1"), QStringLiteral("九"), QStringLiteral("1"), QStringLiteral("9"), QStringLiteral("20.00"));
        add(fb, 0, QStringLiteral("011101001001"), QStringLiteral("地面"), QStringLiteral("0"), {}, QStringLiteral("70.00"));
        add(fb, 1, QStringLiteral("9-2-1"), QStringLiteral("九装"), QStringLiteral("1"), QStringLiteral("9"), QStringLiteral("30.00"));
        add(fb, 1, QStringLiteral("11-1-1"), QStringLiteral("十一"), QStringLiteral("1"), QStringLiteral("11"), QStringLiteral("40.00"));
        add(fb, 0, {}, SubtotalName, QStringLiteral("8"), {}, QStringLiteral("100.00"), QStringLiteral("-2"));
        add(fb, 0, {}, TotalName, QStringLiteral("8"), {}, QStringLiteral("100.00"), QStringLiteral("-5"));
        // Trailing rows without kind or name, as an edited sheet has them. The rebuild must drop
        // them, or the ten empty rows expected at the end would become more.
        fb.setRows(fb.rows() + 3);
        add(cs, 0, {}, QStringLiteral("技术措施"), QStringLiteral("7"), {}, {}, QStringLiteral("-1"));
        add(cs, 0, QStringLiteral("011701001001"), QStringLiteral("脚手架"), QStringLiteral("0"));
        add(cs, 1, QStringLiteral("10-1-1"), QStringLiteral("十"), QStringLiteral("1"), QStringLiteral("10"), QStringLiteral("5.00"));
        add(cs, 1, QStringLiteral("17-1-1"), QStringLiteral("十七"), QStringLiteral("1"), QStringLiteral("17"), QStringLiteral("6.00"));
        cs.setRows(cs.rows() + 2);
    }
};

// Lists the names from row 1 down, with an empty string for an empty row, so comparing two lists
// also checks the number of empty rows at the end.
QStringList names(const grid::GridModel& g)
{
    QStringList list;
    for (int r = 1; r < g.rows(); ++r)
        list << g.text(r, C::Name);
    return list;
}

TEST(NormModeRebuild, ByNormKeepsOnlyNormsThenTenEmptyRows)
{
    Sheets s;
    // Titles, bills, subtotal and total go, and the norms of both sheets end up in fb in their old
    // order, those of the measures last. Six norms and ten empty rows make rows 1 to 16.
    editor::RebuildSheetByNorm(s.fb, &s.cs);
    QStringList expected{QStringLiteral("四"), QStringLiteral("九"), QStringLiteral("九装"), QStringLiteral("十一"),
                         QStringLiteral("十"), QStringLiteral("十七")};
    for (int i = 0; i < 10; ++i)
        expected << QString();
    EXPECT_EQ(names(s.fb), expected);
    // Row 5 is the first norm that came from the measures sheet. The flag is all that still tells
    // it from the norms of fb, once both share one sheet.
    EXPECT_EQ(s.fb.text(5, C::MeasureFlag), QStringLiteral("1"));
    EXPECT_TRUE(s.fb.text(1, C::MeasureFlag).isEmpty());
    for (int r = 1; r < s.fb.rows(); ++r) {
        // The empty rows at the end have to be nodes at level 1 as well, not only the norms.
        EXPECT_TRUE(s.fb.isNode(r));
        EXPECT_EQ(s.fb.outlineLevel(r), 1);
    }

    // Bills only: ten empty rows.
    grid::GridModel bills = emptySheet();
    add(bills, 0, QStringLiteral("010101001001"), QStringLiteral("平整场地"), QStringLiteral("0"));
    add(bills, 0, {}, SubtotalName, QStringLiteral("8"), {}, QStringLiteral("0"), QStringLiteral("-2"));
    editor::RebuildSheetByNorm(bills, nullptr);
    // The header and ten empty rows. A null measures sheet is allowed and adds nothing.
    EXPECT_EQ(bills.rows(), 11);
    EXPECT_TRUE(bills.text(1, C::Name).isEmpty());
}

TEST(NormModeRebuild, ByBillItemClassifiesNormsAndKeepsTitlesAndSubtotals)
{
    // These three checks hold the premise of the test: the first bill is classed 1 (building), the
    // other two 2 (decoration). If the classing changes, the test stops here and not at a puzzling
    // list of names.
    ASSERT_EQ(modFuction::GetCodeClass(QStringLiteral("010101001001"), 2, 2), 1);
    ASSERT_EQ(modFuction::GetCodeClass(QStringLiteral("011101001001"), 2, 2), 2);
    ASSERT_EQ(modFuction::GetCodeClass(QStringLiteral("011701001001"), 2, 2), 2);
    Sheets s;
    s.fb.setText(3, C::MeasureFlag, QStringLiteral("1"));  // a stray measure flag is cleared first
    editor::RebuildSheetByBillItem(s.fb, &s.cs, 2, 2);
    // The bills disappear, but their class decides the mark on the norms below them. Volume 9 is
    // marked under the building bill and left plain under the decoration bill, volume 4 under the
    // building bill stays plain, and volume 11 is marked even under a decoration bill. The total
    // row goes while the subtotal stays, and the measures title gets a prefix.
    QStringList expected{QStringLiteral("土建"),           QStringLiteral("四"),
                         QStringLiteral("九<建筑>"),       QStringLiteral("九装"),
                         QStringLiteral("十一<装饰>"),     SubtotalName,
                         QStringLiteral("措施项目(技术措施)"), QStringLiteral("十<装饰>"),
                         QStringLiteral("十七<装饰>")};
    for (int i = 0; i < 10; ++i)
        expected << QString();
    ASSERT_EQ(names(s.fb), expected);
    const grid::GridModel& fb = s.fb;
    EXPECT_TRUE(fb.text(2, C::FeeType).isEmpty());  // volume 4 under a building bill: unchanged
    // This is the norm that had the stray flag: row 3 moved up to row 2 when the bill above it was
    // removed.
    EXPECT_TRUE(fb.text(2, C::MeasureFlag).isEmpty());
    // A norm marked as building gets fee type 1 and no fee base. The two norms after it show the
    // other outcomes: no fee type but a base of 7.50, and fee type 2 with the same base.
    EXPECT_EQ(fb.text(3, C::FeeType), QStringLiteral("1"));
    EXPECT_TRUE(fb.text(3, C::FeeBase).isEmpty());
    EXPECT_TRUE(fb.text(4, C::FeeType).isEmpty());  // volume 9 under a decoration bill: no mark
    EXPECT_EQ(fb.text(4, C::FeeBase), QStringLiteral("7.50"));
    EXPECT_EQ(fb.text(5, C::FeeType), QStringLiteral("2"));
    EXPECT_EQ(fb.text(5, C::FeeBase), QStringLiteral("7.50"));
    EXPECT_EQ(fb.text(6, C::Amount), QStringLiteral("100.00"));  // 10 + 20 + 30 + 40
    // The measure norm of volume 10 keeps its fee type and is marked in column 46.
    EXPECT_TRUE(fb.text(8, C::FeeType).isEmpty());
    EXPECT_EQ(fb.text(8, C::MeasureFlag), QStringLiteral("2"));
    // Under the same bill, volume 17 gets fee type 2 and flag 1, where volume 10 got no fee type
    // and flag 2.
    EXPECT_EQ(fb.text(9, C::FeeType), QStringLiteral("2"));
    EXPECT_EQ(fb.text(9, C::MeasureFlag), QStringLiteral("1"));
    // This setting of the whole sheet is kept in a cell of the header row, so it travels with the
    // page.
    EXPECT_EQ(fb.text(C::HeaderRow, C::MarketDifferenceModeCol), QStringLiteral("1"));

    // Bills only: the titles and subtotals stay, the subtotal at 0.00.
    grid::GridModel bills = emptySheet();
    add(bills, 0, {}, QStringLiteral("标题"), QStringLiteral("7"), {}, {}, QStringLiteral("-1"));
    add(bills, 0, QStringLiteral("010101001001"), QStringLiteral("平整场地"), QStringLiteral("0"), {}, QStringLiteral("9.00"));
    add(bills, 0, {}, SubtotalName, QStringLiteral("8"), {}, QStringLiteral("9.00"), QStringLiteral("-2"));
    editor::RebuildSheetByBillItem(bills, nullptr, 2, 1);
    // Header, title, subtotal and ten empty rows make 13. The subtotal moves from row 3 to row 2
    // because the bill between is gone.
    EXPECT_EQ(bills.rows(), 13);
    EXPECT_EQ(bills.text(2, C::Name), SubtotalName);
    // It held 9.00 before. The sum is taken again from the norms that remain, and here there are
    // none.
    EXPECT_EQ(bills.text(2, C::Amount), QStringLiteral("0.00"));
}

// ---- the file ------------------------------------------------------------------------------------

class NormModeCopyFile : public ::testing::Test {
protected:
    // Builds the saved unit work that a copy starts from: six pages in the working folder and the
    // information file beside it. FY, QT and QFJ get the measures grid only so that they exist;
    // the copy has to leave them out, which can be seen only if they were there.
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        work = path(QStringLiteral("Prj/1/土建"));
        QDir().mkpath(work);
        Sheets s;
        for (const auto& [page, grid] : {std::pair{UnitWorkFiles::FB, &s.fb}, std::pair{UnitWorkFiles::CS, &s.cs},
                                         std::pair{UnitWorkFiles::FY, &s.cs}, std::pair{UnitWorkFiles::QT, &s.cs},
                                         std::pair{UnitWorkFiles::QFJ, &s.cs}, std::pair{UnitWorkFiles::CJ, &s.cs}})
            ASSERT_TRUE(grid::GridFile::save(*grid, work + QLatin1Char('/') + page));
        grid::GridModel info;
        // Only the title row has a value, so the other pieces of the tag come from empty cells.
        info.setCols(InfoColumns::Count);
        info.setRows(InfoRows::Count);
        info.setText(InfoRows::UnitWorkTitle, InfoColumns::Value, QStringLiteral("土建"));
        ASSERT_TRUE(grid::GridFile::save(info, work + QStringLiteral(".MVQ")));

        request.workFolder = work;
        request.infoFile = work + QStringLiteral(".MVQ");
        request.projectName = QStringLiteral("办公楼");
        request.singleWorksName = QStringLiteral("主楼");
        request.unitWorkName = QStringLiteral("土建");
        request.fileName = QStringLiteral("土建");
        request.billSpec = 2;
        request.specialty = 1;
        // The copy is written below normRoot, while the scratch folder is made in scratchParent,
        // beside the slot folder 1. prjEntries looks there for leftovers.
        request.normRoot = path(QStringLiteral("定额文件"));
        request.scratchParent = path(QStringLiteral("Prj"));
    }

    QString path(const QString& rel) const { return dir.path() + QLatin1Char('/') + rel; }

    // Runs the copy with an opener that only notes the path it is given and returns 0, so no
    // second unit work is really opened. A null target is allowed for callers that do not need the
    // path.
    editor::NormModeCopyResult run(QString* target)
    {
        return editor::DeriveNormModeUnitWork(request, [this](const QString& p) {
            opened << p;
            return 0;
        }, target);
    }

    // Nothing of a scratch folder is left beside the slot folders.
    QStringList prjEntries() const { return QDir(path(QStringLiteral("Prj"))).entryList(QDir::AllEntries | QDir::NoDotAndDotDot); }

    QTemporaryDir dir;
    QString work;
    editor::NormModeCopyRequest request;
    QStringList opened;
    ui::RecordingResponder boxes;
};

TEST_F(NormModeCopyFile, WritesTheContainerWithItsTagAndOpensIt)
{
    QString target;
    ASSERT_EQ(run(&target), editor::NormModeCopyResult::Written);
    EXPECT_EQ(target, path(QStringLiteral("定额文件/办公楼/主楼/土建.ZDWJ")));
    EXPECT_EQ(opened, QStringList{target});
    // Only the slot folder is left, so the scratch folder was removed after the container was
    // written.
    EXPECT_EQ(prjEntries(), QStringList{QStringLiteral("1")});
    EXPECT_TRUE(boxes.requests().isEmpty()) << boxes.lastText().toStdString();

    QString tag;
    ASSERT_TRUE(UnitWorkFile::readTag(target, &tag).ok());
    const QStringList pieces = UnitWorkFile::splitTag(tag);
    EXPECT_EQ(pieces.size(), 42);
    EXPECT_EQ(pieces.value(InfoRows::UnitWorkTitle), QStringLiteral("土建"));

    const QString out = path(QStringLiteral("out"));
    ASSERT_TRUE(UnitWorkFile::unpack(target, out).ok());
    EXPECT_TRUE(QFileInfo(out + QStringLiteral("/土建/CJ")).isFile());
    EXPECT_TRUE(QFileInfo(out + QStringLiteral("/土建/CS")).isFile());
    for (const QString& gone : {UnitWorkFiles::FY, UnitWorkFiles::QT, UnitWorkFiles::QFJ})
        EXPECT_FALSE(QFileInfo(out + QStringLiteral("/土建/") + gone).exists()) << gone.toStdString();
    grid::GridModel fb;
    ASSERT_TRUE(grid::GridFile::load(out + QStringLiteral("/土建/FB"), fb));
    // The fixture leaves byBillItem at its default, and the kept title shows that this default is
    // the rebuild by bill item.
    EXPECT_EQ(fb.text(1, C::Name), QStringLiteral("土建"));  // by bill item: the title stays
    // The open unit work is as it was.
    grid::GridModel source;
    ASSERT_TRUE(grid::GridFile::load(work + QStringLiteral("/FB"), source));
    EXPECT_EQ(source.text(2, C::Code), QStringLiteral("010101001001"));
    EXPECT_TRUE(QFileInfo(work + QStringLiteral("/FY")).isFile());
}

TEST_F(NormModeCopyFile, ExistingTargetNoTwiceCancelAndYes)
{
    QString first;
    ASSERT_EQ(run(&first), editor::NormModeCopyResult::Written);
    // Each No takes the next free number. The first finds 土建 in use and writes 土建1, the second
    // finds 土建1 in use too and writes 土建2. The title inside the tag has to follow the new file
    // name.
    for (int n = 1; n <= 2; ++n) {
        boxes.queueAnswers({ui::Answer::No});
        QString target;
        ASSERT_EQ(run(&target), editor::NormModeCopyResult::Written);
        EXPECT_EQ(boxes.lastText(), QStringLiteral("土建已存在,是否覆盖?"));
        EXPECT_EQ(QFileInfo(target).fileName(), QStringLiteral("土建%1.ZDWJ").arg(n));
        QString tag;
        ASSERT_TRUE(UnitWorkFile::readTag(target, &tag).ok());
        EXPECT_EQ(UnitWorkFile::splitTag(tag).value(InfoRows::UnitWorkTitle), QStringLiteral("土建%1").arg(n));
    }
    boxes.queueAnswers({ui::Answer::Cancel});
    // opened collects the paths of the earlier runs, so it is emptied to show that Cancel opens
    // nothing.
    opened.clear();
    EXPECT_EQ(run(nullptr), editor::NormModeCopyResult::Cancelled);
    EXPECT_TRUE(opened.isEmpty());
    EXPECT_EQ(prjEntries(), QStringList{QStringLiteral("1")});
    EXPECT_FALSE(QFileInfo(path(QStringLiteral("定额文件/办公楼/主楼/土建3.ZDWJ"))).exists());

    // Yes writes over the first file and gives back its path without a number. Switching
    // byBillItem off takes this run through the rebuild by norm as well.
    boxes.queueAnswers({ui::Answer::Yes});
    request.byBillItem = false;
    QString target;
    ASSERT_EQ(run(&target), editor::NormModeCopyResult::Written);
    EXPECT_EQ(target, first);
}

TEST_F(NormModeCopyFile, EmptyAndHostileNamesStayUnderTheRoot)
{
    // An empty or ".." folder name drops that level, and an empty or ".." unit name falls back to
    // the file's name. Inside longer names slashes, backslashes and colons become "_", so
    // "../../外" turns into the single folder ".._.._外" and "C:\" into "C__", and neither can climb
    // out of the root.
    struct Case {
        const char* project;
        const char* single;
        const char* unit;
        const char* expected;
    } cases[] = {
        {"", "", "土建", "定额文件/土建.ZDWJ"},
        {"", "主楼", "土建", "定额文件/主楼/土建.ZDWJ"},
        {"..", "..", "土建", "定额文件/土建.ZDWJ"},
        {"../../外", "a\\..\\b", "../x", "定额文件/.._.._外/a_.._b/.._x.ZDWJ"},
        {"办公楼", "", "", "定额文件/办公楼/土建.ZDWJ"},  // no typed name: the file's name
        {"/etc", "C:\\", "..", "定额文件/_etc/C__/土建.ZDWJ"},
    };
    for (const Case& c : cases) {
        request.projectName = QString::fromUtf8(c.project);
        request.singleWorksName = QString::fromUtf8(c.single);
        request.unitWorkName = QString::fromUtf8(c.unit);
        QString target;
        SCOPED_TRACE(c.expected);
        // The third case ends at the same path as the first, whose file exists by then. No answer
        // is queued, and the expected path has no number, so the file has to be replaced there.
        ASSERT_EQ(run(&target), editor::NormModeCopyResult::Written);
        EXPECT_EQ(target, path(QString::fromUtf8(c.expected)));
        EXPECT_TRUE(QFileInfo(target).isFile());
    }
    EXPECT_EQ(prjEntries(), QStringList{QStringLiteral("1")});
}

TEST_F(NormModeCopyFile, FailureSaysSoAndLeavesNothing)
{
    // The working folder does not exist, so there are no pages to copy, while the information file
    // path is a usable one.
    request.workFolder = path(QStringLiteral("Prj/1/missing"));
    request.infoFile = path(QStringLiteral("Prj/1/土建.MVQ"));
    QFile::rename(work + QStringLiteral(".MVQ"), request.infoFile);
    EXPECT_EQ(run(nullptr), editor::NormModeCopyResult::Failed);
    EXPECT_FALSE(boxes.requests().isEmpty());
    EXPECT_TRUE(opened.isEmpty());
    EXPECT_FALSE(QFileInfo(path(QStringLiteral("定额文件/办公楼/主楼/土建.ZDWJ"))).exists());
    // The slot folder belongs here and is taken out of the list; any name that remains would be a
    // scratch folder left by the failed run.
    QStringList left = prjEntries();
    left.removeAll(QStringLiteral("1"));
    EXPECT_TRUE(left.isEmpty()) << left.join(QLatin1Char(' ')).toStdString();
}

}  // namespace
