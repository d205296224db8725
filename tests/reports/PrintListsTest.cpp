// The print settings' strings and files, the column designer's view of a report list, the width
// write-back of the preview, the report-number lists and the multi-table choice.
#include "reports/PreviewInputs.h"
#include "reports/PrintSettings.h"
#include "reports/ReportChoice.h"
#include "reports/ReportList.h"
#include "reports/ReportTestSupport.h"

#include "common/TestFiles.h"
#include "foundation/AppError.h"
#include "platform/ui/RecordingResponder.h"

#include <QFileInfo>

#include <functional>

using namespace reports;
using namespace reporttest;

namespace {

QStringList values(std::initializer_list<const char*> texts)
{
    QStringList out;
    for (const char* t : texts)
        out << QString::fromUtf8(t);
    return out;
}

// A string whose value at `position` (from 1) is `text`, the others empty.
QString stringWith(int position, const QString& text)
{
    QStringList v;
    for (int k = 1; k <= kSettingRows; ++k)
        v << (k == position ? text : QString());
    return settingString(v);
}

}  // namespace

// ---- the conversions of a settings string ----

// One table of texts and what each field kind makes of them: numbers round halves to even and
// read their leading number (signs, units), yes/no is "是" alone, grid lines by their words.
TEST(PrintSettingConversions, NumbersYesNoAndGridLineWords)
{
    struct Case {
        const char* text;
        int whole;        // a numeric field (上边距, 最小行高, 页脚样式)
        bool yes;         // a yes/no field
        int gridLines;    // 表格线
    };
    const Case cases[] = {
        {"12.5", 12, false, 0},  {"13.5", 14, false, 0},   {"14.5", 14, false, 0},  {"-2.5", -2, false, 0},
        {"-3.5", -4, false, 0},  {"+7", 7, false, 0},      {" 25", 25, false, 0},   {"297mm", 297, false, 0},
        {"6毫米", 6, false, 0},   {"abc", 0, false, 0},     {"", 0, false, 0},       {"99999999999", 0, false, 0},
        {"是", 0, true, 0},       {"否", 0, false, 0},       {"是 ", 0, false, 0},    {"yes", 0, false, 0},
        {"标准", 0, false, 3},    {"仅横格", 0, false, 1},   {"仅竖格", 0, false, 2}, {"无格", 0, false, 0},
        {"标准 ", 0, false, 0},
    };
    for (const Case& c : cases) {
        const QString text = QString::fromUtf8(c.text);
        PrintSettingStrings s;
        s.page = stringWith(8, text);
        const PrintSettings margin = LoadPrintSet(s);
        EXPECT_EQ(margin.page.marginTop, c.whole) << c.text;
        s.page = stringWith(6, text);
        EXPECT_EQ(LoadPrintSet(s).page.flip, c.yes) << c.text;
        s.table = stringWith(5, text);
        EXPECT_EQ(LoadPrintSet(s).table.minRowHeight, c.whole) << c.text;  // twips, as typed
        s.table = stringWith(10, text);
        EXPECT_EQ(LoadPrintSet(s).table.footerStyle, c.whole) << c.text;
        s.table = stringWith(18, text);
        EXPECT_EQ(LoadPrintSet(s).table.wordWrap, c.yes) << c.text;
        s.table = stringWith(4, text);
        EXPECT_EQ(LoadPrintSet(s).table.gridLines, c.gridLines) << c.text;
    }
}

// The 18 values of both strings go out joined by carriage returns and come back as they were;
// every field reads its row, the six no layout reads included.
TEST(PrintSettingStringsTest, ValuesRoundTripThroughTheirStrings)
{
    const QStringList page = values({"", "B5", "250", "176", "横向", "是", "", "10", "12", "15", "16", "", "黑体",
                                     "18", "楷体", "11", "宋体", "9"});
    const QStringList table = values({"", "3", "1", "仅横格", "300", "", "否", "是", "是", "2", "", "是", "否", "是",
                                      "", "是", "/图标/logo.png", "否"});
    const QString pageString = settingString(page);
    EXPECT_EQ(pageString.count(QLatin1Char('\r')), 17);
    EXPECT_FALSE(pageString.endsWith(QLatin1Char('\r')));
    EXPECT_FALSE(pageString.contains(QLatin1Char('\n')));
    EXPECT_EQ(settingValues(pageString), page);
    EXPECT_EQ(settingValues(settingString(table)), table);

    const PrintSettings p = LoadPrintSet({pageString, settingString(table)});
    EXPECT_EQ(p.page.paperType, QStringLiteral("B5"));
    EXPECT_EQ(p.page.paperHeight, 250);
    EXPECT_EQ(p.page.paperWidth, 176);
    EXPECT_EQ(p.page.orientation, QStringLiteral("横向"));
    EXPECT_TRUE(p.page.flip);
    EXPECT_EQ(p.page.marginTop, 10);
    EXPECT_EQ(p.page.marginBottom, 12);
    EXPECT_EQ(p.page.marginLeft, 15);
    EXPECT_EQ(p.page.marginRight, 16);
    EXPECT_EQ(p.page.titleFont, QStringLiteral("黑体"));
    EXPECT_EQ(p.page.titleSize, 18);
    EXPECT_EQ(p.page.headingFont, QStringLiteral("楷体"));
    EXPECT_EQ(p.page.headingSize, 11);
    EXPECT_EQ(p.page.bodyFont, QStringLiteral("宋体"));
    EXPECT_EQ(p.page.bodySize, 9);
    EXPECT_EQ(p.table.borderWidth, 3);
    EXPECT_EQ(p.table.innerWidth, 1);
    EXPECT_EQ(p.table.gridLines, 1);
    EXPECT_EQ(p.table.minRowHeight, 300);
    EXPECT_FALSE(p.table.titleThroughRow);
    EXPECT_TRUE(p.table.boldTitles);
    EXPECT_TRUE(p.table.fillLastPage);
    EXPECT_EQ(p.table.footerStyle, 2);
    EXPECT_TRUE(p.table.pageSubtotals);
    EXPECT_FALSE(p.table.itemFeatureFormatting);
    EXPECT_TRUE(p.table.showFooter);
    EXPECT_TRUE(p.table.showIcon);
    EXPECT_EQ(p.table.iconFile, QStringLiteral("/图标/logo.png"));
    EXPECT_FALSE(p.table.wordWrap);

    // Short lists fill with empty values; a separator inside a value cannot split it.
    EXPECT_EQ(settingValues(settingString(values({"", "A4"}))).value(1), QStringLiteral("A4"));
    EXPECT_EQ(settingValues(settingString(values({"", "A\r4\tx"}))).value(1), QStringLiteral("A 4 x"));
    // Older copies separate by line feeds or CR LF.
    EXPECT_EQ(settingValues(QStringLiteral("\nA3\r\n420")).mid(0, 3), values({"", "A3", "420"}));
}

namespace {

class PrintSettingFilesTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(dir.isValid()); }
    QString folder() const { return dir.path(); }
    void writeString(const SettingFile& file, const QString& string)
    {
        grid::GridModel g;
        g.setCols(3);
        g.setRows(3);
        g.setText(file.row, file.col, string);
        g.setText(2, 0, QStringLiteral("其他内容"));
        QDir().mkpath(QFileInfo(file.path).path());
        savePage(g, file.path);
    }
    void writeFactory(const QString& paper, const QString& grid)
    {
        writeString(factoryPageFile(folder()), stringWith(2, paper));
        writeString(factoryTableFile(folder()), stringWith(4, grid));
    }
    void writeUser(const QString& paper, const QString& grid)
    {
        writeString(userPageFile(folder()), stringWith(2, paper));
        writeString(userTableFile(folder()), stringWith(4, grid));
    }
    QTemporaryDir dir;
    ui::RecordingResponder boxes;
};

}  // namespace

TEST_F(PrintSettingFilesTest, TheUsersCopiesAreReadWithoutAWord)
{
    writeFactory(QStringLiteral("A4"), QStringLiteral("标准"));
    writeUser(QStringLiteral("B5"), QStringLiteral("仅竖格"));
    PrintSettingsStore store;
    EXPECT_TRUE(store.load(folder()));
    EXPECT_EQ(store.settings().page.paperType, QStringLiteral("B5"));
    EXPECT_EQ(store.settings().table.gridLines, 2);
    EXPECT_TRUE(boxes.requests().isEmpty());
}

// A missing or damaged user file gives way to its factory file, and the user hears it once.
TEST_F(PrintSettingFilesTest, AMissingOrDamagedUserFileFallsBackToTheDefaultsSaidOnce)
{
    writeFactory(QStringLiteral("A4"), QStringLiteral("标准"));
    writeUser(QStringLiteral("B5"), QStringLiteral("仅竖格"));
    ASSERT_TRUE(QFile::remove(userPageFile(folder()).path));
    testfiles::writeFile(userTableFile(folder()).path, QByteArray("damaged"));
    PrintSettingsStore store;
    EXPECT_TRUE(store.load(folder()));
    EXPECT_EQ(store.settings().page.paperType, QStringLiteral("A4"));
    EXPECT_EQ(store.settings().table.gridLines, 3);
    ASSERT_EQ(boxes.requests().size(), 1);
    EXPECT_TRUE(boxes.lastText().contains(QStringLiteral("UserSetP"))) << boxes.lastText().toStdString();
    EXPECT_TRUE(boxes.lastText().contains(QStringLiteral("UserSetT"))) << boxes.lastText().toStdString();
    EXPECT_EQ(boxes.requests().first().icon, ui::Icon::Warning);
    EXPECT_TRUE(store.load(folder()));
    EXPECT_EQ(boxes.requests().size(), 1);  // said once
    // Nothing was written in their place: the user files change only when the user saves.
    EXPECT_FALSE(QFileInfo::exists(userPageFile(folder()).path));
}

// A damaged factory file behind a missing user file: the box names it and the record stays.
TEST_F(PrintSettingFilesTest, ADamagedFactoryFileIsNamedAndTheSettingsStay)
{
    writeFactory(QStringLiteral("A4"), QStringLiteral("标准"));
    writeUser(QStringLiteral("B5"), QStringLiteral("仅竖格"));
    PrintSettingsStore store;
    ASSERT_TRUE(store.load(folder()));
    ASSERT_TRUE(QFile::remove(userTableFile(folder()).path));
    testfiles::writeFile(factoryTableFile(folder()).path, QByteArray("damaged"));
    writeString(userPageFile(folder()), stringWith(2, QStringLiteral("16开")));
    EXPECT_FALSE(store.load(folder()));
    ASSERT_EQ(boxes.requests().size(), 1);
    EXPECT_TRUE(boxes.lastText().contains(QStringLiteral("TSet"))) << boxes.lastText().toStdString();
    EXPECT_EQ(store.settings().page.paperType, QStringLiteral("B5"));
    EXPECT_EQ(store.settings().table.gridLines, 2);
}

// Saving writes each string into its cell and keeps whatever else the file's grid held.
TEST_F(PrintSettingFilesTest, SavingTheUserFilesKeepsTheirOtherCells)
{
    writeUser(QStringLiteral("B5"), QStringLiteral("仅竖格"));
    const PrintSettingStrings strings{stringWith(2, QStringLiteral("A3")), stringWith(4, QStringLiteral("无格"))};
    saveUserPrintSettings(folder(), strings);
    EXPECT_EQ(loadUserPrintSettings(folder()).page, strings.page);
    EXPECT_EQ(loadUserPrintSettings(folder()).table, strings.table);
    EXPECT_EQ(loadGrid(userPageFile(folder()).path).text(2, 0), QStringLiteral("其他内容"));
    // A file that does not exist yet is made.
    ASSERT_TRUE(QFile::remove(userTableFile(folder()).path));
    saveUserPrintSettings(folder(), strings);
    EXPECT_EQ(loadUserPrintSettings(folder()).table, strings.table);
}

// The shipped defaults are complete strings of 18 values joined by carriage returns.
TEST(PrintSettingStringsTest, TheShippedStringsHoldEighteenValues)
{
    const QString refdata = qEnvironmentVariable("MOFAN_REFDATA_DIR");
    if (!QFileInfo(refdata + QStringLiteral("/SysFile/PrintSet/PSet")).isFile())
        GTEST_SKIP() << "reference data not built";
    for (const SettingFile& file : {factoryPageFile(refdata), factoryTableFile(refdata), userPageFile(refdata),
                                    userTableFile(refdata)}) {
        const QString string = loadGrid(file.path).text(file.row, file.col);
        EXPECT_EQ(string.count(QLatin1Char('\r')), kSettingRows - 1) << file.path.toStdString();
        EXPECT_FALSE(string.contains(QLatin1Char('\n'))) << file.path.toStdString();
        EXPECT_EQ(settingString(settingValues(string)), string);
    }
}

// ---- the report list files and the column designer ----

TEST(ReportListFiles, OneFileForEachBillSpec)
{
    for (const auto& [spec, name] : {std::pair{0, "QDBFn"}, {1, "QDBFn1"}, {2, "QDBFn2"}, {3, "QDBFn1"},
                                     {-1, "QDBFn1"}, {7, "QDBFn1"}})
        EXPECT_EQ(reportListPath(QStringLiteral("/程序"), spec),
                  QStringLiteral("/程序/SysFile/PrintSet/") + QString::fromLatin1(name))
            << spec;
}

namespace {

// A list whose report row 5 has its columns from row 100: a plain column, a group heading with
// two members, and a last plain column.
grid::GridModel designList()
{
    grid::GridModel list = emptyList(200);
    list.setText(5, IndexCol::Number + 1, QStringLiteral("3"));
    list.setText(5, IndexCol::Title + 1, QStringLiteral("S分部分项工程量清单"));
    list.setText(5, IndexCol::FirstDefinition + 1, QStringLiteral("100"));
    list.setText(5, IndexCol::DefinitionCount + 1, QStringLiteral("5"));
    putDefinition(list, 100, {QStringLiteral("序号"), 10, 4, 1, 0});
    putDefinition(list, 101, {QStringLiteral("金额"), 40, 4, 2, 1});
    putDefinition(list, 102, {QStringLiteral("合价"), 20.5, 7, 0, 2});
    putDefinition(list, 103, {QStringLiteral("暂估价"), 19.5, 1, 1, 2});
    putDefinition(list, 104, {QStringLiteral("备注"), 15, 0, 1, 0});
    return list;
}

}  // namespace

// What the designer shows of each stored value, as one table.
TEST(ColumnDesignerMapping, LoadingShowsWordsLevelsAndWidths)
{
    struct Case {
        const char* stored;
        const char* alignment;
        const char* shown;
    };
    const Case cases[] = {{"4", "居中", "是"}, {"7", "居右", "是"},  {"1", "居左", "是"}, {"0", "居左", "否"},
                          {"", "居左", "否"},  {"x", "居左", "否"},  {"2", "居左", "是"}, {"-1", "居左", "是"},
                          {"7.0", "居右", "是"}, {"4abc", "居中", "是"}};
    for (const Case& c : cases) {
        EXPECT_EQ(alignmentWord(QString::fromUtf8(c.stored)), QString::fromUtf8(c.alignment)) << c.stored;
        EXPECT_EQ(shownWord(QString::fromUtf8(c.stored)), QString::fromUtf8(c.shown)) << c.stored;
    }

    const ColumnDesign d = LoadBSet(designList(), 5);
    EXPECT_EQ(d.title, QStringLiteral("S分部分项工程量清单"));
    ASSERT_EQ(d.rows.size(), 5);
    const int levels[] = {0, 0, 1, 1, 0};
    const char* shown[] = {"是", "是", "否", "是", "是"};
    for (int k = 0; k < 5; ++k) {
        EXPECT_EQ(d.rows[k].listRow, 100 + k);
        EXPECT_EQ(d.rows[k].outlineLevel, levels[k]) << k;
        EXPECT_EQ(d.rows[k].shown, QString::fromUtf8(shown[k])) << k;
    }
    EXPECT_EQ(d.rows[1].caption, QStringLiteral("金额"));  // a group heading is a row of its own
    EXPECT_EQ(d.rows[2].width, QStringLiteral("20.5"));
    EXPECT_EQ(d.rows[2].alignment, QStringLiteral("居右"));
    EXPECT_EQ(d.rows[4].alignment, QStringLiteral("居左"));

    // No columns: a count of 0 or not a number, or a report row outside the list.
    grid::GridModel list = designList();
    for (const char* count : {"0", "", "abc", "-3"}) {
        list.setText(5, IndexCol::DefinitionCount + 1, QString::fromLatin1(count));
        const ColumnDesign none = LoadBSet(list, 5);
        EXPECT_TRUE(none.rows.isEmpty()) << count;
        EXPECT_EQ(none.title, QStringLiteral("S分部分项工程量清单"));
    }
    EXPECT_TRUE(LoadBSet(list, 500).rows.isEmpty());
    // The definitions up to the list's last row.
    list.setText(5, IndexCol::FirstDefinition + 1, QStringLiteral("198"));
    list.setText(5, IndexCol::DefinitionCount + 1, QStringLiteral("2"));
    EXPECT_EQ(LoadBSet(list, 5).rows.size(), 2);
}

// The designer counts a damaged report row's columns by the list's own rows: a count that reaches
// past the list's end (2^31-1, 20 million, or one row too many), which would show the columns of
// the reports after it, and a first row outside the list (or one that would overflow) are refused
// with a message naming the report, instead of looping on.
TEST(ColumnDesignerMapping, ADamagedFirstRowOrCountIsBoundedByTheListOrRefused)
{
    struct Case {
        const char* first;
        const char* count;
        int rows;  // -1: refused
    };
    const Case cases[] = {{"100", "2147483647", -1}, {"100", "20000000", -1}, {"198", "5", -1}, {"198", "3", -1},
                          {"198", "2", 2}, {"100", "100", 100}, {"100", "101", -1},
                          {"2147483647", "5", -1}, {"-2147483648", "2", -1}, {"200", "1", -1},
                          {"-1", "3", -1}, {"0", "3", 0}, {"2147483647", "0", 0}};
    for (const Case& c : cases) {
        grid::GridModel list = designList();
        list.setText(5, IndexCol::FirstDefinition + 1, QString::fromLatin1(c.first));
        list.setText(5, IndexCol::DefinitionCount + 1, QString::fromLatin1(c.count));
        if (c.rows < 0) {
            try {
                LoadBSet(list, 5);
                ADD_FAILURE() << c.first << "," << c.count << " was loaded";
            } catch (const AppError& e) {
                EXPECT_TRUE(e.description().contains(QStringLiteral("S分部分项工程量清单"))) << e.description().toStdString();
            }
            continue;
        }
        EXPECT_EQ(LoadBSet(list, 5).rows.size(), c.rows) << c.first << "," << c.count;
    }
}

// What the designer writes back: typed captions and widths, codes for the words, and the shown
// value kept unless its word was toggled (a 2 stays shown).
TEST(ColumnDesignerMapping, SavingWritesCodesWidthsAndKeepsUntoggledShownValues)
{
    struct Width {
        const char* typed;
        const char* stored;
    };
    for (const Width& w : {Width{"12.5mm", "12.5"}, {"abc", "0"}, {"", "0"}, {" 7", "7"}, {"020", "20"},
                           {"-3", "-3"}, {"1e1", "10"}, {"33.333", "33.333"}})
        EXPECT_EQ(storedWidth(QString::fromLatin1(w.typed)), QString::fromLatin1(w.stored)) << w.typed;
    for (const auto& [word, code] : {std::pair{"居左", "1"}, {"居中", "4"}, {"居右", "7"}, {"", "1"}, {"左", "1"}})
        EXPECT_EQ(alignmentCode(QString::fromUtf8(word)), QString::fromLatin1(code)) << word;
    for (const auto& [word, next] : {std::pair{"居左", "居中"}, {"居中", "居右"}, {"居右", "居左"}, {"", "居右"}})
        EXPECT_EQ(nextAlignmentWord(QString::fromUtf8(word)), QString::fromUtf8(next)) << word;
    for (const auto& [word, next] : {std::pair{"是", "否"}, {"否", "是"}, {"", "是"}})
        EXPECT_EQ(toggledShownWord(QString::fromUtf8(word)), QString::fromUtf8(next)) << word;

    grid::GridModel list = designList();
    ColumnDesign d = LoadBSet(list, 5);
    d.title = QStringLiteral("分部分项工程量清单与计价表");
    d.rows[0].caption = QStringLiteral("编号");
    d.rows[0].width = QStringLiteral("12.5mm");
    d.rows[1].alignment = QStringLiteral("居右");  // the 2 keeps its value: not toggled
    d.rows[2].shown = QStringLiteral("是");        // toggled on
    d.rows[3].shown = QStringLiteral("否");        // toggled off
    d.rows[3].width = QStringLiteral("abc");
    d.rows[4].caption = QString();                 // a caption may be empty
    SaveBSet(list, d);
    EXPECT_EQ(list.text(5, IndexCol::Title + 1), QStringLiteral("分部分项工程量清单与计价表"));
    EXPECT_EQ(list.text(100, DefinitionCol::Caption), QStringLiteral("编号"));
    EXPECT_EQ(list.text(100, DefinitionCol::Width), QStringLiteral("12.5"));
    EXPECT_EQ(list.text(100, DefinitionCol::Alignment), QStringLiteral("4"));
    EXPECT_EQ(list.text(101, DefinitionCol::Alignment), QStringLiteral("7"));
    EXPECT_EQ(list.text(101, DefinitionCol::Shown), QStringLiteral("2"));
    EXPECT_EQ(list.text(102, DefinitionCol::Shown), QStringLiteral("1"));
    EXPECT_EQ(list.text(103, DefinitionCol::Shown), QStringLiteral("0"));
    EXPECT_EQ(list.text(103, DefinitionCol::Width), QStringLiteral("0"));
    EXPECT_EQ(list.text(104, DefinitionCol::Caption), QString());
    EXPECT_EQ(list.text(104, DefinitionCol::Alignment), QStringLiteral("1"));  // 0 was shown as 居左
    // What the designer cannot change stays: levels, sources, flags.
    const grid::GridModel before = designList();
    for (int r = 100; r <= 104; ++r)
        for (const int col : {DefinitionCol::Carried, DefinitionCol::Level, DefinitionCol::Source,
                              DefinitionCol::Merge, DefinitionCol::BlankZero})
            EXPECT_EQ(list.text(r, col), before.text(r, col)) << r << "," << col;

    // A report without columns changes only its title.
    grid::GridModel none = designList();
    none.setText(5, IndexCol::DefinitionCount + 1, QStringLiteral("0"));
    ColumnDesign title = LoadBSet(none, 5);
    title.title = QStringLiteral("新表名");
    grid::GridModel expected = none;
    expected.setText(5, IndexCol::Title + 1, QStringLiteral("新表名"));
    SaveBSet(none, title);
    EXPECT_TRUE(none == expected);
}

// A save that cannot be written names the file and leaves the old list whole.
TEST(ColumnDesignerMapping, AFailedSaveKeepsTheOldList)
{
    QTemporaryDir dir;
    const QString path = reportListPath(dir.path(), 2);
    QDir().mkpath(QFileInfo(path).path());
    grid::GridModel list = designList();
    saveReportList(path, list);
    const QByteArray before = testfiles::readFile(path);
    list.setRows(4000);
    for (int r = 200; r < 4000; ++r)
        list.setText(r, 3, QStringLiteral("很长的列名称很长的列名称很长的列名称%1").arg(r));
    QString error;
    testfiles::withFileSizeLimit(rlim_t(before.size()) + 1024, [&] {
        try {
            saveReportList(path, list);
        } catch (const AppError& e) {
            error = e.description();
        }
    });
    EXPECT_TRUE(error.contains(QStringLiteral("QDBFn2"))) << error.toStdString();
    EXPECT_EQ(testfiles::readFile(path), before);
    for (const QString& left : QDir(QFileInfo(path).path()).entryList(QDir::Files | QDir::Hidden))
        EXPECT_EQ(left, QStringLiteral("QDBFn2"));  // no temporary left behind
}

// "保存列宽": the shown columns' widths in millimetres go to the rows that print-data row 10 names.
TEST(ColumnWidthWriteBack, ShownColumnsWriteTheirWidthsToTheirListRows)
{
    grid::GridModel list = designList();
    grid::GridModel printData;
    printData.setCols(5);
    printData.setRows(21);
    const struct {
        const char* listRow;
        int twips;
    } cols[] = {{"100", 1134}, {"102", 0}, {"103", 850}, {"0", 567}, {"999", 567}};
    for (int c = 0; c < 5; ++c) {
        printData.setText(10, c, QString::fromLatin1(cols[c].listRow));
        printData.setColWidth(c, cols[c].twips);
    }
    writeBackColumnWidths(list, printData);
    EXPECT_EQ(list.text(100, DefinitionCol::Width), QStringLiteral("20"));
    EXPECT_EQ(list.text(102, DefinitionCol::Width), QStringLiteral("20.5"));  // hidden: kept
    EXPECT_EQ(list.text(103, DefinitionCol::Width), QStringLiteral("14.99"));
    EXPECT_EQ(list.text(0, DefinitionCol::Width), QString());  // the locator row is never written
}

// ---- report-number lists and the preview's inputs ----

TEST(SplitReportListTest, PiecesEndedBySemicolons)
{
    const struct {
        const char* text;
        QList<int> numbers;
    } cases[] = {
        {"12;3;", {12, 3}},   {"12;3", {12}},        {"12;;3;", {12, 0, 3}}, {"", {}},
        {"7", {7}},           {"abc", {0}},          {"2.5;3.5;", {2, 4}},   {" 5;x;", {5, 0}},
        {";", {0}},           {"99999999999;4;", {0, 4}}, {"5;2;9;", {5, 2, 9}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(SplitReportList(QString::fromLatin1(c.text)), c.numbers) << c.text;
    EXPECT_EQ(JoinReportList({5, 2, 9}), QStringLiteral("5;2;9;"));
}

TEST(PreviewInputsTest, ListModeSplitsSingleTableIsOneReport)
{
    PreviewInputs in;
    in.setTableCode(QStringLiteral("17"));
    PreviewState single = previewStateFor(in);
    EXPECT_EQ(single.reportCount, 1);
    EXPECT_EQ(single.reportPageCounts, QList<int>{0});
    EXPECT_EQ(single.reportAt(1, in), 17);
    in.tableList = QStringLiteral("12;;3;");
    const PreviewState list = previewStateFor(in);
    EXPECT_EQ(list.reportCount, 3);
    EXPECT_EQ(list.reportNumbers, (QList<int>{12, 0, 3}));
    EXPECT_EQ(list.reportPageCounts.size(), 3);
    EXPECT_EQ(list.reportAt(3, in), 3);
    EXPECT_FALSE(list.pageTotalsKnown);
    in.tableState = QStringLiteral("QT");
    EXPECT_FALSE(in.isCover());
    in.tableState = QStringLiteral("FM");
    EXPECT_TRUE(in.isCover());
    for (const auto& [kind, subtotals] : {std::pair{3, true}, {17, true}, {0, false}, {5, false}}) {
        in.pageKind = kind;
        EXPECT_EQ(in.hasPageSubtotals(), subtotals) << kind;
    }
    EXPECT_THROW(in.setTableCode(QStringLiteral("40000")), AppError);
    in.setTableCode(QStringLiteral("2.5"));
    EXPECT_EQ(in.tableCode, 2);
    EXPECT_EQ(printDataPathOf(QStringLiteral("/w"), 12), QStringLiteral("/w/PrintData/P_12"));
}

// ---- the multi-table choice ----

namespace {

QList<ChoiceEntry> entries(int count)
{
    QList<ChoiceEntry> out;
    for (int n = 1; n <= count; ++n)
        out << ChoiceEntry{QString::number(n), QStringLiteral("表%1").arg(n)};
    return out;
}

QList<int> targets(const ReportChoice& c)
{
    QList<int> out;
    for (int t = 0; t < c.targetCount(); ++t)
        out << c.target(t).number.toInt();
    return out;
}

}  // namespace

TEST(ReportChoiceTest, MovesKeepTheChosenOrderAndTheSourcePlaces)
{
    ReportChoice c(entries(10));
    EXPECT_FALSE(c.canMoveBack());
    c.moveOne(4);  // report 5
    c.moveOne(1);  // 2
    c.moveOne(8);  // 9
    EXPECT_EQ(c.codeArray(), QStringLiteral("5;2;9;"));
    EXPECT_FALSE(c.isShown(4));
    EXPECT_TRUE(c.canMoveBack());
    c.moveOne(4);  // already moved: nothing
    EXPECT_EQ(targets(c), (QList<int>{5, 2, 9}));
    // A selection dragged upwards over moved rows moves only the others, top to bottom.
    c.moveSelection(5, 0);
    EXPECT_EQ(targets(c), (QList<int>{5, 2, 9, 1, 3, 4, 6}));
    // Back: the report shows again at its old place.
    c.moveBack(1);
    EXPECT_TRUE(c.isShown(1));
    EXPECT_EQ(targets(c), (QList<int>{5, 9, 1, 3, 4, 6}));
    c.moveAll();
    EXPECT_EQ(targets(c), (QList<int>{5, 9, 1, 3, 4, 6, 2, 7, 8, 10}));
    c.moveAllBack();
    EXPECT_EQ(c.targetCount(), 0);
    for (int s = 0; s < 10; ++s)
        EXPECT_TRUE(c.isShown(s));
    // Rows outside the lists do nothing.
    c.moveSelection(-1, 3);
    c.moveBack(0);
    c.moveOne(10);
    EXPECT_EQ(c.targetCount(), 0);
    c.moveSelection(8, 40);
    EXPECT_EQ(targets(c), (QList<int>{9, 10}));
}

TEST(ReportChoiceTest, ClosingGivesStateNumbersAndMode)
{
    ReportChoice c(entries(4));
    using F = ReportChoice::Finish;
    EXPECT_FALSE(c.finish(F::Preview, false));  // "请选择打印的报表！"
    EXPECT_FALSE(c.finish(F::Excel, true));
    const auto cancel = c.finish(F::Cancel, true);
    ASSERT_TRUE(cancel);
    EXPECT_EQ(cancel->state, QStringLiteral("Cancel"));
    EXPECT_EQ(cancel->printKind, QStringLiteral("D"));
    c.moveOne(2);
    c.moveOne(0);
    const auto pre = c.finish(F::Preview, true);
    ASSERT_TRUE(pre);
    EXPECT_EQ(pre->state, QStringLiteral("Pre"));
    EXPECT_EQ(pre->codeArray, QStringLiteral("3;1;"));
    EXPECT_EQ(pre->printKind, QStringLiteral("L"));
    EXPECT_EQ(c.finish(F::Preview, false)->printKind, QStringLiteral("D"));
    const auto excel = c.finish(F::Excel, true);
    EXPECT_EQ(excel->state, QStringLiteral("Excel"));
    EXPECT_EQ(excel->printKind, QStringLiteral("D"));  // continuous only for the preview
    EXPECT_EQ(c.finish(F::Wps, false)->state, QStringLiteral("Wps"));
    // Numbers are written as plain numbers.
    ReportChoice odd({{QStringLiteral(" 07"), QStringLiteral("甲")}, {QStringLiteral("x"), QStringLiteral("乙")}});
    odd.moveAll();
    EXPECT_EQ(odd.codeArray(), QStringLiteral("7;0;"));
}

TEST_F(WorkFolderTest, OnlyReportsWithPrintDataAreOfferedAndABadIndexIsNamed)
{
    EXPECT_THROW(offeredReports(work), AppError);
    try {
        offeredReports(work);
    } catch (const AppError& e) {
        EXPECT_TRUE(e.description().contains(QStringLiteral("DBIndex"))) << e.description().toStdString();
    }
    grid::GridModel index;
    index.setCols(3);
    index.setRows(5);
    const char* rows[][2] = {{"3", "分部分项"}, {"12", "措施项目"}, {"5", "封面"}, {"", "说明"}};
    for (int r = 0; r < 4; ++r) {
        index.setText(r + 1, 0, QString::fromLatin1(rows[r][0]));
        index.setText(r + 1, 2, QString::fromUtf8(rows[r][1]));
    }
    savePage(index, printFile(QStringLiteral("DBIndex")));
    testfiles::writeFile(printFile(QStringLiteral("P_3")), "x");
    testfiles::writeFile(printFile(QStringLiteral("P_12")), "x");
    const QList<ChoiceEntry> offered = offeredReports(work);
    ASSERT_EQ(offered.size(), 2);
    EXPECT_EQ(offered[0].number, QStringLiteral("3"));
    EXPECT_EQ(offered[0].name, QStringLiteral("分部分项"));
    EXPECT_EQ(offered[1].number, QStringLiteral("12"));
    testfiles::writeFile(printFile(QStringLiteral("DBIndex")), "damaged");
    EXPECT_THROW(offeredReports(work), AppError);
}
