/*
 * Drives spreadsheet output through the shared hooks, from a request to a saved and opened
 * workbook. A table request reads print tables from the work folder and asks for a path in the
 * save dialog; a cover request fills a workbook template from the program folder and uses a fixed
 * name. Recorders answer the dialogs and boxes and catch the opened URLs, so their answers are
 * queued before a hook is called. SetUp installs the hooks and TearDown empties them. Tests that
 * need the shipped reference data are skipped where it is not built.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <QTemporaryDir>
#include <QUrl>

#include "platform/grid/GridFile.h"
#include "platform/grid/GridModel.h"
#include "platform/office/XlsxReader.h"
#include "platform/system/DesktopOpen.h"
#include "platform/ui/RecordingFileDialogResponder.h"
#include "platform/ui/RecordingResponder.h"
#include "reports/CoverFill.h"
#include "reports/PrintData.h"
#include "reports/PrintTable.h"
#include "reports/ReportInputs.h"
#include "reports/ReportsOwner.h"
#include "reports/export/CoverKeys.h"
#include "reports/export/OutputFile.h"
#include "reports/export/SpreadsheetOutputs.h"

using namespace reports;

namespace {

// The editor window as the outputs see it: folders, mode and the information values.
class FakeOwner : public ReportsOwner {
public:
    // The empty overrides merely satisfy the interface; the exports are checked through the values
    // returned below.
    void ChangeSaveBSet() override {}
    grid::GridModel& printData() override { return data; }
    grid::GridModel& coverGrid() override { return cover; }
    int currentReportRow() const override { return 1; }
    const ReportInputs& reportInputs() const override { return inputs; }
    void designSaved(int, const QString&) override {}
    void showDesigner(QWidget*) override {}
    // Returns a copy, so a test has to change source before it calls a hook.
    CoverSource coverSource() const override { return source; }

    grid::GridModel data, cover;
    ReportInputs inputs;
    CoverSource source;
};

// A print data table of two columns and one body row.
grid::GridModel table(const QString& title, const QString& value)
{
    grid::GridModel g;
    g.setCols(2);
    // The grid ends at the Metadata row, which in this table also carries the one body record.
    g.setRows(PrintRow::Metadata + 1);
    g.setText(PrintRow::Title, 0, title);
    g.setText(PrintRow::Title, 1, QStringLiteral("1"));
    for (int c = 0; c < 2; ++c) {
        g.setText(PrintRow::Header1, c, c == 0 ? QStringLiteral("名称") : QStringLiteral("金额"));
        // The second heading row repeats the first, which is how a heading of one row is stored
        // here.
        g.setText(PrintRow::Header2, c, g.text(PrintRow::Header1, c));
        g.setText(PrintRow::Alignment, c, QStringLiteral("1"));
        g.setColWidth(c, 1134);
    }
    g.setText(PrintRow::Metadata, 0, QStringLiteral("土方"));
    g.setText(PrintRow::Metadata, 1, value);
    return g;
}

class SpreadsheetOutputs : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        owner.inputs.programFolder = dir.path();
        // Print tables are read from the work folder, while the Excel output folder and the cover
        // templates lie under the program folder.
        owner.inputs.workFolder = QDir(dir.path()).filePath(QStringLiteral("work"));
        owner.inputs.pricingMode = 1;
        ASSERT_TRUE(QDir().mkpath(printDataFolder(owner.inputs.workFolder)));
        // Long enough for the highest row the tests set, 26. Row 4, the single work, stays empty,
        // so the header reads 甲工程土建 without a gap.
        owner.source.info = QStringList(32, QString());
        owner.source.info[3] = QStringLiteral("甲工程");
        owner.source.info[5] = QStringLiteral("土建");
        owner.source.info[11] = QStringLiteral("张三");
        save(3, table(QStringLiteral("单位工程费汇总表"), QStringLiteral("12.50")));
        // The slash in this title is there for the naming tests: it is valid neither in a file
        // name nor in a sheet name.
        save(5, table(QStringLiteral("措施/项目表"), QStringLiteral("7")));
        xlsx::installSpreadsheetHooks();
    }
    // The hooks are one object shared by the whole process; left installed, they would still be in
    // force for tests that run later.
    void TearDown() override { outputHooks() = {}; }
    void save(int number, const grid::GridModel& g)
    {
        ASSERT_TRUE(grid::GridFile::save(g, printTablePath(owner.inputs.workFolder, QString::number(number))));
    }
    // Called with an empty name it gives the Excel folder itself, which the tests use to create
    // and list it.
    QString excel(const QString& name) const { return QDir(dir.path()).filePath(QStringLiteral("Excel/") + name); }
    static office::XlsxReadSheet read(const QString& path, int index)
    {
        office::XlsxReadSheet sheet;
        QString error;
        EXPECT_TRUE(office::readXlsxSheet(path, index, sheet, &error)) << error.toStdString();
        return sheet;
    }
    // Leaves pageMode at its default, which makes this a table request; coverRequest sets it to
    // FM.
    static OutputRequest request(const QStringList& numbers, const QString& printKind = {})
    {
        OutputRequest r;
        r.reportNumbers = numbers;
        r.printKind = printKind;
        return r;
    }

    QTemporaryDir dir;
    FakeOwner owner;
    ui::RecordingResponder boxes;
    ui::RecordingFileDialogResponder dialogs;
    sys::RecordingUrlOpener opener;
};

}  // namespace

TEST(SpreadsheetOutputLists, TheListTextOfARequest)
{
    OutputRequest r;
    r.reportNumbers = {QStringLiteral("19")};
    // One report without a print kind has no semicolon. With a kind, each number ends in one,
    // including the last, since the export drops a number left after the final semicolon.
    EXPECT_EQ(xlsx::reportListText(r), QStringLiteral("19"));
    r.printKind = QStringLiteral("D");
    EXPECT_EQ(xlsx::reportListText(r), QStringLiteral("19;"));
    r.reportNumbers = {QStringLiteral("3"), QStringLiteral("5")};
    EXPECT_EQ(xlsx::reportListText(r), QStringLiteral("3;5;"));
}

TEST_F(SpreadsheetOutputs, TheShownTableGoesToExcelUnderItsTitleAndOpens)
{
    const QString path = excel(QStringLiteral("单位工程费汇总表.xlsx"));
    dialogs.queueAnswer(path);
    outputHooks().exportExcel(owner, request({QStringLiteral("3")}));
    ASSERT_EQ(dialogs.requests().size(), 1);
    // The proposal already equals the answer queued above, so the path comes from the table's
    // title and the Excel folder and not from the dialog.
    EXPECT_EQ(dialogs.lastRequest().start, path);
    ASSERT_EQ(office::xlsxSheetCount(path), 1);
    const office::XlsxReadSheet sheet = read(path, 0);
    EXPECT_EQ(sheet.name, QStringLiteral("1 单位工程费汇总表"));
    // Row 2 is the first body row, below the two heading rows.
    EXPECT_EQ(sheet.text(2, 0), QStringLiteral("土方"));
    // Norm mode with the footer off: the header names the project; no footer.
    EXPECT_TRUE(sheet.header.contains(QStringLiteral("甲工程土建"))) << sheet.header.toStdString();
    ASSERT_EQ(opener.urls().size(), 1);
    EXPECT_EQ(opener.urls().first().toLocalFile(), path);
    EXPECT_TRUE(boxes.texts().isEmpty()) << boxes.texts().join(QLatin1Char('|')).toStdString();
}

TEST_F(SpreadsheetOutputs, SeveralTablesGoToWpsInReverseOrderUnderTheFirstTitleMadeValid)
{
    // The WPS output is proposed under a name of its own beside the Excel one.
    const QString path = excel(QStringLiteral("措施_项目表(WPS).xlsx"));
    dialogs.queueAnswer(path);
    outputHooks().exportWps(owner, request({QStringLiteral("5"), QStringLiteral("3")}, QStringLiteral("D")));
    // The file takes its name from report 5, the first one requested, although the reversed order
    // puts the sheet of report 3 in front.
    EXPECT_EQ(dialogs.lastRequest().start, path);
    ASSERT_EQ(office::xlsxSheetCount(path), 2);
    EXPECT_EQ(read(path, 0).name, QStringLiteral("单位工程费汇总表"));
    EXPECT_EQ(read(path, 1).name, QStringLiteral("措施_项目表"));
    EXPECT_EQ(opener.urls().size(), 1);
}

TEST_F(SpreadsheetOutputs, CancelAndNoLeaveEverythingAsItWas)
{
    // The dialog cancelled: nothing written, nothing asked.
    outputHooks().exportExcel(owner, request({QStringLiteral("3")}));
    EXPECT_FALSE(QFileInfo::exists(excel(QStringLiteral("单位工程费汇总表.xlsx"))));
    EXPECT_TRUE(boxes.texts().isEmpty());
    // An existing file and No: its bytes stay.
    ASSERT_TRUE(QDir().mkpath(excel(QString())));
    const QString path = excel(QStringLiteral("单位工程费汇总表.xlsx"));
    {
        // The block closes the file, so "old" has been written out before the hook looks at the
        // path.
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("old");
    }
    dialogs.queueAnswer(path);
    boxes.queueAnswers({ui::Answer::No});
    outputHooks().exportExcel(owner, request({QStringLiteral("3")}));
    EXPECT_EQ(boxes.texts(), QStringList{QStringLiteral("输出文件已经存在，是否覆盖？")});
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), QByteArray("old"));
    EXPECT_TRUE(opener.urls().isEmpty());
}

TEST_F(SpreadsheetOutputs, AReportWithoutDataIsNamedAndTheOldFileKept)
{
    const QString path = excel(QStringLiteral("单位工程费汇总表.xlsx"));
    dialogs.queueAnswer(path);
    // The list becomes 3;9; and no table was saved for 9. The path has been chosen by then, so the
    // failure shows up during the export and nothing may appear at that path.
    outputHooks().exportExcel(owner, request({QStringLiteral("3"), QStringLiteral("9")}, QStringLiteral("D")));
    EXPECT_FALSE(QFileInfo::exists(path));
    ASSERT_EQ(boxes.requests().size(), 1);
    EXPECT_TRUE(boxes.lastText().contains(QStringLiteral("报表9没有数据"))) << boxes.lastText().toStdString();
    EXPECT_TRUE(opener.urls().isEmpty());
    // No temporary file is left in the folder.
    EXPECT_TRUE(QDir(excel(QString())).entryList(QDir::Files | QDir::Hidden).isEmpty());
}

TEST_F(SpreadsheetOutputs, AWorkbookInUseIsRefused)
{
    const QString path = excel(QStringLiteral("单位工程费汇总表.xlsx"));
    ASSERT_TRUE(QDir().mkpath(excel(QString())));
    QFile lock(excel(QStringLiteral(".~lock.单位工程费汇总表.xlsx#")));
    ASSERT_TRUE(lock.open(QIODevice::WriteOnly));
    lock.close();
    // Two answers, as both hooks open the dialog. WPS is pointed at the Excel path too, so one
    // lock file serves both and the messages differ by hook alone.
    dialogs.queueAnswers({path, path});
    outputHooks().exportExcel(owner, request({QStringLiteral("3")}));
    outputHooks().exportWps(owner, request({QStringLiteral("3")}));
    EXPECT_EQ(boxes.texts(), (QStringList{QStringLiteral("Excel文件已经打开，请关闭后重试"),
                                          QStringLiteral("WPS文件已经打开，请关闭后重试")}));
    EXPECT_FALSE(QFileInfo::exists(path));
}

namespace {

// The shipped cover workbook n copied into the test's program folder; false when the reference
// data is not built.
bool shipCover(const QString& programFolder, int number)
{
    const QString shipped = qEnvironmentVariable("MOFAN_REFDATA_DIR") + QStringLiteral("/SysFile/PrintSet/FM%1.xlsx").arg(number);
    const QString target = xlsx::coverWorkbookTemplate(programFolder, number);
    // The folder is made only once the shipped file is known to exist. A copy already in place
    // counts as success, because QFile::copy refuses to overwrite and would return false.
    return QFileInfo(shipped).isFile() && QDir().mkpath(QFileInfo(target).absolutePath())
        && (QFile::exists(target) || QFile::copy(shipped, target));
}

OutputRequest coverRequest(int number)
{
    OutputRequest r;
    r.reportNumbers = {QString::number(number)};
    // FM turns the number into that of a cover: number 5 here means FM5.xlsx and not the print
    // table 5 saved by SetUp.
    r.pageMode = QStringLiteral("FM");
    return r;
}

}  // namespace

// A shipped cover filled for Excel and for WPS: its fields take the unit work's values, every
// other cell stays as the template has it, and the filled workbook is the saved file.
TEST_F(SpreadsheetOutputs, ShippedCoversAreFilledAndSaved)
{
    if (!shipCover(dir.path(), 51) || !shipCover(dir.path(), 5))
        GTEST_SKIP() << "reference data not built (MOFAN_REFDATA_DIR)";
    owner.source.pricingMode = 1;
    owner.source.budgetKind = 2;
    // Becomes the leading part of the cover's title, written with a blank between the characters:
    // 建 筑 工 程 and then the kind of document.
    owner.source.info[26] = QStringLiteral("建筑");
    grid::GridModel fees;  // P_15 of norm pricing: column 2 of the last row
    fees.setCols(3);
    fees.setRows(2);
    fees.setText(1, 2, QStringLiteral("1000"));
    // Stored like any print table of the work folder; the amount on cover 5 is taken from it later
    // in the test.
    save(15, fees);

    const QString path = excel(QStringLiteral("FM51.xlsx"));
    outputHooks().exportExcel(owner, coverRequest(51));
    EXPECT_TRUE(dialogs.requests().isEmpty());  // a cover has its own name
    ASSERT_EQ(opener.urls().size(), 1);
    EXPECT_EQ(opener.urls().first().toLocalFile(), path);
    // The template is read in the same way as the result, so the two can be compared cell by cell.
    const office::XlsxReadSheet shipped = read(xlsx::coverWorkbookTemplate(dir.path(), 51), 0);
    office::XlsxReadSheet filled = read(path, 0);
    int fields = 0;
    for (auto it = shipped.cells.cbegin(); it != shipped.cells.cend(); ++it) {
        // A cell absent from the result reads as empty. That passes for a field whose value is
        // empty but fails for a fixed text that got lost.
        const QString now = filled.cells.value(it.key());
        if (it.value().startsWith(QLatin1Char('&'))) {
            ++fields;
            EXPECT_FALSE(now.contains(QLatin1Char('&'))) << now.toStdString();
        } else {
            EXPECT_EQ(now, it.value());
        }
    }
    // Guards the loop above: a template read without its fields would otherwise pass unnoticed.
    EXPECT_GT(fields, 3);
    EXPECT_EQ(filled.merges.size(), shipped.merges.size());
    EXPECT_TRUE(filled.cells.values().contains(QStringLiteral("建 筑 工 程 结 算 书")));
    EXPECT_TRUE(filled.cells.values().contains(QStringLiteral("张三")));

    // WPS writes 预 算 书 and fills the second amount of cover 5 too.
    outputHooks().exportWps(owner, coverRequest(51));
    filled = read(path, 0);
    EXPECT_TRUE(filled.cells.values().contains(QStringLiteral("建 筑 工 程 预 算 书")));
    // A cover has the same file name for both programs, so the WPS run finds the Excel result and
    // asks. No answer was queued, yet the file is replaced: the recorder's default lets the
    // overwrite go ahead.
    EXPECT_EQ(boxes.texts(), QStringList{QStringLiteral("输出文件已经存在，是否覆盖？")});
    outputHooks().exportWps(owner, coverRequest(5));
    filled = read(excel(QStringLiteral("FM5.xlsx")), 0);
    // The 1000 from table 15 appears with two decimals. The other amount has no source here and
    // comes out as 0.00, in words 零元整.
    EXPECT_TRUE(filled.cells.values().contains(QStringLiteral("1000.00")));
    EXPECT_TRUE(filled.cells.values().contains(QStringLiteral("0.00")));
    EXPECT_TRUE(filled.cells.values().contains(QStringLiteral("零元整")));
    // Three exports reached the opener: cover 51 twice and cover 5 once.
    EXPECT_EQ(opener.urls().size(), 3);
}

TEST_F(SpreadsheetOutputs, AMissingCoverTemplateIsNamedAndACoverInUseRefused)
{
    outputHooks().exportExcel(owner, coverRequest(99));
    ASSERT_EQ(boxes.requests().size(), 1);
    EXPECT_TRUE(boxes.lastText().contains(QStringLiteral("FM99.xlsx"))) << boxes.lastText().toStdString();
    EXPECT_FALSE(QFileInfo::exists(excel(QStringLiteral("FM99.xlsx"))));
    EXPECT_TRUE(opener.urls().isEmpty());

    // The part above needs no shipped data, so its checks have run even where the test is then
    // reported as skipped.
    if (!shipCover(dir.path(), 1))
        GTEST_SKIP() << "reference data not built (MOFAN_REFDATA_DIR)";
    boxes.clear();
    ASSERT_TRUE(QDir().mkpath(excel(QString())));
    QFile lock(excel(QStringLiteral("~$FM1.xlsx")));
    ASSERT_TRUE(lock.open(QIODevice::WriteOnly));
    lock.close();
    outputHooks().exportExcel(owner, coverRequest(1));
    outputHooks().exportWps(owner, coverRequest(1));
    EXPECT_EQ(boxes.texts(), (QStringList{QStringLiteral("Excel文件已经打开，请关闭后重试"),
                                          QStringLiteral("WPS文件已经打开，请关闭后重试")}));
    EXPECT_FALSE(QFileInfo::exists(excel(QStringLiteral("FM1.xlsx"))));
}

// Every cover the shipped report lists name has its workbook twin, whose field cells all hold
// one of the 23 keys, inside A1:J20 of its first sheet.
TEST(ShippedCoverWorkbooks, EveryListedCoverHasItsWorkbookWithKnownFields)
{
    const QString refdata = qEnvironmentVariable("MOFAN_REFDATA_DIR");
    // One list stands for the whole set: if it is there, the other two must load as well, or the
    // test fails instead of being skipped.
    if (!QFileInfo(refdata + QStringLiteral("/SysFile/PrintSet/QDBFn2")).isFile())
        GTEST_SKIP() << "reference data not built";
    QSet<QString> covers;
    for (const char* list : {"QDBFn", "QDBFn1", "QDBFn2"}) {
        grid::GridModel g;
        ASSERT_TRUE(grid::GridFile::load(refdata + QStringLiteral("/SysFile/PrintSet/") + QLatin1String(list), g));
        for (int r = 0; r < g.rows(); ++r)
            for (int c = 0; c < g.cols(); ++c)
                if (g.text(r, c) == QStringLiteral("FM") && c > 0 && !g.text(r, 1).isEmpty())
                    covers << g.text(r, 1);
    }
    // Keeps the loop below from passing on lists that were read but yielded few covers or none.
    ASSERT_GE(covers.size(), 13);
    // Left at its defaults, because the question is whether a key is known and not what value it
    // gets.
    const CoverSource source;
    for (const QString& number : covers) {
        SCOPED_TRACE(number.toStdString());
        const QString path = xlsx::coverWorkbookTemplate(refdata, number.toInt());
        office::XlsxReadSheet sheet;
        QString error;
        ASSERT_TRUE(office::readXlsxSheet(path, 0, sheet, &error)) << error.toStdString();
        int fields = 0;
        for (auto it = sheet.cells.cbegin(); it != sheet.cells.cend(); ++it) {
            // Looks for the ampersand anywhere in the cell, so a key with text before it is
            // checked as well.
            if (!it.value().contains(QLatin1Char('&')))
                continue;
            ++fields;
            // The key holds column and row from 0: below 10 is A to J, and below 20 is rows 1 to
            // 20.
            EXPECT_LT(it.key().x(), 10) << it.value().toStdString();
            EXPECT_LT(it.key().y(), 20) << it.value().toStdString();
            EXPECT_TRUE(covers::fieldValue(it.value(), covers::CoverTarget::Excel, source, {}))
                << it.value().toStdString();
        }
        EXPECT_GT(fields, 0);
    }
}
