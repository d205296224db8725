// The spreadsheet and Word table import: the source read into the preview, the code and name
// tools, the classification of rows in both modes, the writers and their one call.
#include "imports/QuantityFixture.h"
#include "imports/SheetSource.h"
#include "imports/core/SpreadsheetWriters.h"
#include "platform/office/DocxWriter.h"
#include "platform/office/XlsxWriter.h"
#include "platform/ui/RecordingResponder.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace qtest;
using imports::SpreadsheetRowKind;
namespace SC = SheetColumns;

namespace {

// A preview as the dialog shows it: row 0 the column numbers, column 0 the row numbers.
grid::GridModel preview(const std::vector<QStringList>& rows, int cols = 6)
{
    grid::GridModel g;
    g.setRows(static_cast<int>(rows.size()) + 1);
    // One column more than the data, for the row numbers in column 0. Data columns therefore count
    // from 1, the same numbers that SpreadsheetColumns takes. cols must be at least the length of
    // the longest row; shorter rows leave their last cells empty.
    g.setCols(cols + 1);
    g.setFixedRows(1);
    for (int c = 1; c <= cols; ++c)
        g.setText(0, c, QString::number(c));
    for (int r = 0; r < static_cast<int>(rows.size()); ++r) {
        g.setText(r + 1, 0, QString::number(r + 1));
        for (int c = 0; c < rows[size_t(r)].size(); ++c)
            g.setText(r + 1, c + 1, rows[size_t(r)][c]);
    }
    return g;
}

TEST(SpreadsheetRows, BillModeClassification)
{
    using K = SpreadsheetRowKind;
    // Each case is code, name, quantity and the kind expected. A title is a name with neither code
    // nor quantity; a quantity of 1 is enough to have the row skipped. Twelve digits make a bill,
    // nine don't. The hyphen decides between 补001, a supplementary bill, and 补-1, a supplementary
    // norm. Letter case counts: CS001 is a bill but cs-1 a norm.
    const std::vector<std::tuple<const char*, const char*, const char*, K>> cases = {
        {"", "土方工程", "", K::Title},
        {"", "土方工程", "1", K::Skipped},
        {"", "", "", K::Skipped},
        {"CS001", "脚手架", "1", K::Bill},
        {"010101001001", "平整场地", "1", K::Bill},
        {"01B001", "补充清单", "1", K::SupplementaryBill},
        {"补001", "补充清单", "1", K::SupplementaryBill},
        {"项目编码", "项目名称", "", K::Skipped},
        {"010101001", "九位", "1", K::Skipped},
        {"补-1", "补充定额", "1", K::SupplementaryNorm},
        {"主材-12", "钢管", "1", K::MainMaterial},
        {"说明-7", "说明", "1", K::MainMaterial},
        {"1-1-1", "人工挖土方", "1", K::Norm},
        {"cs-1", "小写", "1", K::Norm},
    };
    for (const auto& [code, name, q, kind] : cases) {
        SCOPED_TRACE(code);
        EXPECT_EQ(imports::classifyBillRow(QString::fromUtf8(code), QString::fromUtf8(name), QString::fromUtf8(q)), kind);
    }
    // Norm mode looks at the code alone and has no bills: twelve digits are skipped, and 补1 is a
    // supplementary norm although it has no hyphen. 主材 is still a main material, but 说明 is an
    // ordinary norm here, unlike in bill mode.
    EXPECT_EQ(imports::classifyNormRow(QStringLiteral("010101001001")), SpreadsheetRowKind::Skipped);
    EXPECT_EQ(imports::classifyNormRow(QStringLiteral("补1")), SpreadsheetRowKind::SupplementaryNorm);
    EXPECT_EQ(imports::classifyNormRow(QStringLiteral("主材-3")), SpreadsheetRowKind::MainMaterial);
    EXPECT_EQ(imports::classifyNormRow(QStringLiteral("说明-3")), SpreadsheetRowKind::Norm);
}

TEST(SpreadsheetRows, CodeAndNameTools)
{
    // A zero is put before codes of 10 or 11 digits that begin with 1, as when a spreadsheet has
    // stored the code as a number and lost the zero. Codes that already begin with 0, and the one
    // that begins with a letter, stay as they are.
    const std::vector<std::pair<const char*, const char*>> pad = {
        {"10101001001", "010101001001"}, {"1010100100", "01010100100"}, {"010101001001", "010101001001"},
        {"010101001", "010101001"}, {"01010100100", "01010100100"}, {"A101010010", "A101010010"}};
    for (const auto& [before, after] : pad) {
        grid::GridModel g = preview({{QString::fromUtf8(before)}});
        imports::PadCodes(g, 1);
        EXPECT_EQ(g.text(1, 1), QString::fromUtf8(after)) << before;
        // The 10-digit code is the one at risk here: after one press it has 11 characters, a
        // length that is padded too, and only its leading 0 keeps it from growing again.
        imports::PadCodes(g, 1);
        EXPECT_EQ(g.text(1, 1), QString::fromUtf8(after)) << before;  // a second press changes nothing more
    }
    // One zero goes per call, so 001-2 becomes 01-2 and not 1-2. 0102 has no hyphen and stays, and
    // so does 1-01, whose zero isn't at the start.
    grid::GridModel z = preview({{QStringLiteral("001-2")}, {QStringLiteral("0102")}, {QStringLiteral("1-01")}});
    imports::StripCodeZero(z, 1);
    EXPECT_EQ(z.text(1, 1), QStringLiteral("01-2"));
    EXPECT_EQ(z.text(2, 1), QStringLiteral("0102"));
    EXPECT_EQ(z.text(3, 1), QStringLiteral("1-01"));

    grid::GridModel n = preview({{QStringLiteral("前行"), QStringLiteral("丢弃")},
                                 {QStringLiteral("010101001001"), QStringLiteral("平整场地")},
                                 {QString(), QStringLiteral("第二行")},
                                 {QString(), QStringLiteral("第三行")},
                                 {QStringLiteral("010101002001"), QStringLiteral("挖土方")}});
    // With its code emptied, the first row is a name line with no coded row above it to join, so
    // it is dropped.
    n.setText(1, 1, QString());
    imports::JoinNameLines(n, 1, 2);
    // Five rows shrink to two plus the headings: the first is dropped and the two continuation
    // lines are merged into the row with the code above them.
    ASSERT_EQ(n.rows(), 3);
    // Each joined line ends in CR LF, the last one included; a name of a single line gets one as
    // well.
    EXPECT_EQ(n.text(1, 2), QStringLiteral("平整场地\r\n第二行\r\n第三行\r\n"));
    EXPECT_EQ(n.text(2, 2), QStringLiteral("挖土方\r\n"));
}

TEST(SpreadsheetRows, WordCellsLoseTheirMarksAndTrailingBreakNotTheirBlanks)
{
    // Word ends the text of a table cell with a carriage return and the character U+0007; neither
    // belongs to the content.
    EXPECT_EQ(imports::cleanWordCell(QStringLiteral("人工 挖土方\r\u0007")), QStringLiteral("人工 挖土方"));
    // U+000B is Word's manual line break. Each kind of break becomes CR LF, and an existing CR LF
    // counts as one break, so it isn't doubled. Breaks at the end are dropped however many there
    // are, while blanks at either end stay.
    const std::vector<std::pair<QString, QString>> cases = {
        {QStringLiteral("人工 挖土方\r\u0007"), QStringLiteral("人工 挖土方")},
        {QStringLiteral("a\u000Bb\n"), QStringLiteral("a\r\nb")},
        {QStringLiteral("第一段\n第二段\n\n"), QStringLiteral("第一段\r\n第二段")},
        {QStringLiteral("a\r\nb\rc"), QStringLiteral("a\r\nb\r\nc")},
        {QStringLiteral(" 前后空格 "), QStringLiteral(" 前后空格 ")},
    };
    for (const auto& [raw, kept] : cases)
        EXPECT_EQ(imports::cleanWordCell(raw), kept) << raw.toStdString();
}

TEST(SpreadsheetRows, EnDashesAreReplacedWhereverTheyStand)
{
    // The first character of the code decides: the code beginning with 1 has its en dash replaced,
    // while those beginning with A or 0 keep theirs.
    grid::GridModel g = preview({{QStringLiteral("1\u20131-1")}, {QStringLiteral("A1\u20132")}, {QStringLiteral("0\u20131")}});
    imports::replaceEnDashes(g, 1);
    EXPECT_EQ(g.text(1, 1), QStringLiteral("1-1-1"));
    EXPECT_EQ(g.text(2, 1), QStringLiteral("A1\u20132"));
    EXPECT_EQ(g.text(3, 1), QStringLiteral("0\u20131"));
}

class SpreadsheetSource : public ::testing::Test {
protected:
    QTemporaryDir dir;
    // Only builds the path and creates nothing, which lets a test name a file that doesn't exist.
    QString file(const char* name) const { return dir.filePath(QString::fromUtf8(name)); }
};

TEST_F(SpreadsheetSource, AnOffsetSheetIsPreviewedWholeFromA1)
{
    office::XlsxSheet sheet;
    sheet.name = QStringLiteral("清单");
    sheet.resize(4, 4);
    // The cells of the sheet count from 0 and row 0 and column 0 of the preview are headings, so
    // cell (2, 1) appears at (3, 2).
    sheet.cell(2, 1).text = QStringLiteral("010101001001");
    sheet.cell(2, 2).text = QStringLiteral("平整场地");
    sheet.cell(3, 3).text = QStringLiteral("m2");
    // The extension is in capitals to show that the kind of source is found whatever the letter
    // case.
    const QString path = file("表.XLSX");
    ASSERT_TRUE(office::writeXlsx(path, {sheet}));
    EXPECT_EQ(imports::sourceKindOf(path), imports::SourceKind::Xlsx);
    EXPECT_EQ(imports::sourceSheets(path, nullptr), QStringList{QStringLiteral("清单")});
    grid::GridModel g;
    // loadSource returns the error text, so an empty string means success.
    ASSERT_TRUE(imports::loadSource(path, 0, g).isEmpty());
    // Four rows and four columns plus the headings. The blank rows and columns before the first
    // used cell are kept, so the preview's numbers match those of the spreadsheet.
    EXPECT_EQ(g.rows(), 5);
    EXPECT_EQ(g.cols(), 5);
    EXPECT_EQ(g.text(3, 2), QStringLiteral("010101001001"));
    EXPECT_EQ(g.text(4, 4), QStringLiteral("m2"));
    EXPECT_EQ(g.text(0, 4), QStringLiteral("4"));
    EXPECT_EQ(g.text(3, 0), QStringLiteral("3"));
}

TEST_F(SpreadsheetSource, TheFirstWordTableIsPreviewedAndOldDocumentsAreRefused)
{
    office::DocxDocument doc;
    doc.table.resize(2, 3);
    doc.table.cell(0, 0).text = QStringLiteral("1-1-1");
    doc.table.cell(0, 1).text = QStringLiteral("人工 挖土方");
    doc.table.cell(1, 2).text = QStringLiteral("10");
    doc.table.widths = {1000, 2000, 1000};
    const QString path = file("表.docx");
    ASSERT_TRUE(office::writeDocx(path, doc));
    grid::GridModel g;
    ASSERT_TRUE(imports::loadSource(path, 0, g).isEmpty());
    EXPECT_EQ(g.text(1, 2), QStringLiteral("人工 挖土方"));
    EXPECT_EQ(g.text(2, 3), QStringLiteral("10"));
    // A Word table gets no row numbers in column 0, unlike a spreadsheet.
    EXPECT_TRUE(g.text(1, 0).isEmpty());

    // A Word 97-2003 document, and files that are neither: named, the preview unchanged.
    const grid::GridModel before = g;
    QFile old(file("旧.DOC"));
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    old.write(QByteArray("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8) + QByteArray(504, '\0'));
    // Closed explicitly because the object lives on to the end of the test, and buffered bytes
    // might not be on disk when loadSource opens the file.
    old.close();
    QFile text(file("文本.xlsx"));
    ASSERT_TRUE(text.open(QIODevice::WriteOnly));
    text.write("not a workbook");
    text.close();
    // A workbook without a used cell, and a password-protected one (an encrypted package is a
    // compound file whatever its name says).
    office::XlsxSheet blank;
    blank.name = QStringLiteral("空");
    ASSERT_TRUE(office::writeXlsx(file("空.xlsx"), {blank}));
    QFile locked(file("加密.xlsx"));
    ASSERT_TRUE(locked.open(QIODevice::WriteOnly));
    locked.write(QByteArray("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8) + QByteArray(1024, '\0'));
    locked.close();
    // 无.xlsx is never created and covers the missing file.
    for (const char* name : {"旧.DOC", "文本.xlsx", "无.xlsx", "空.xlsx", "加密.xlsx"}) {
        const QString error = imports::loadSource(file(name), 0, g);
        EXPECT_TRUE(error.contains(QString::fromUtf8(name))) << error.toStdString();
        // A failed load leaves the earlier preview untouched, whereas the rebar readers clear
        // theirs.
        EXPECT_TRUE(g == before);
    }
    // For the old Word format the message also mentions .docx, the format that can be read.
    EXPECT_TRUE(imports::loadSource(file("旧.DOC"), 0, g).contains(QStringLiteral(".docx")));
}

class SpreadsheetWriters : public qtest::ImportStateTest {};

TEST_F(SpreadsheetWriters, BillModeWritesBillsFeaturesPricesNormsAndTitles)
{
    FakeTarget t(2, 1);
    // A bill is looked up by the first nine digits of its code, so 010101001001 needs 010101001 in
    // the library.
    t.libraryBills << QStringLiteral("010101001");
    // One row of each kind: a title, a library bill, a norm, a repeated heading and a
    // supplementary bill. Five preview rows give four rows in the sheet.
    grid::GridModel p = preview({
        {QString(), QStringLiteral("土方工程")},
        {QStringLiteral("010101001001"), QStringLiteral("平整场地"), QStringLiteral("m2"), QStringLiteral("100"),
         QStringLiteral("土质:普通"), QStringLiteral("7.5")},
        {QStringLiteral("1-1-1"), QStringLiteral("人工挖土方"), QStringLiteral("10m3"), QStringLiteral("10")},
        {QStringLiteral("项目编码"), QStringLiteral("项目名称")},
        {QStringLiteral("01B001"), QStringLiteral("补充清单"), QStringLiteral("项"), QStringLiteral("1"),
         QStringLiteral("\n说明"), QStringLiteral("3")},
    });
    imports::SpreadsheetColumns c;
    c.code = 1, c.name = 2, c.unit = 3, c.quantity = 4, c.features = 5, c.price = 6;  // the last column is read
    // Has to exist before the import runs, so that it answers and records the message boxes.
    ui::RecordingResponder boxes;
    ASSERT_EQ(imports::PutSpreadsheet(t, p, c), imports::SpreadsheetOutcome::Written);
    // The sheet is empty, so the question about overwriting isn't asked.
    EXPECT_TRUE(boxes.texts().isEmpty());
    const grid::GridModel& g = t.subItems;
    EXPECT_EQ(g.text(1, SC::Name), QStringLiteral("土方工程"));
    // A title is marked by the record id -1.
    EXPECT_EQ(g.text(1, SC::RecordId), QStringLiteral("-1"));
    EXPECT_EQ(g.text(2, SC::Code), QStringLiteral("010101001001"));
    // The features don't have a cell of their own here; they follow the name after a CR LF.
    EXPECT_EQ(g.text(2, SC::Name), QStringLiteral("平整场地\r\n土质:普通"));
    // Prices and amounts are written with two decimals: 7.5 becomes 7.50, and 100 times 7.5 gives
    // 750.00.
    EXPECT_EQ(g.text(2, SC::UnitPrice), QStringLiteral("7.50"));
    EXPECT_EQ(g.text(2, SC::Amount), QStringLiteral("750.00"));
    EXPECT_EQ(g.text(2, SC::CompositeAmount), QStringLiteral("750.00"));
    EXPECT_EQ(g.text(3, SC::Code), QStringLiteral("1-1-1"));
    EXPECT_EQ(t.calls[1].system, 1);
    // The heading row took no row; the supplementary bill follows the norm.
    EXPECT_EQ(g.text(4, SC::Code), QStringLiteral("01B001"));
    EXPECT_EQ(g.text(4, SC::Name), QStringLiteral("补充清单\r\n说明"));
    EXPECT_TRUE(g.cellBold(4, SC::Unit));
    EXPECT_EQ(t.renumbered, 1);
}

// The features are trimmed of blanks only: a cell that begins with a line feed keeps it between
// the name and the features (no CR LF added), any other cell follows a CR LF.
TEST_F(SpreadsheetWriters, FeaturesBeginningWithALineFeedKeepItBetweenNameAndFeatures)
{
    // Whether the cell begins with a line feed is decided before trimming. In the second case a
    // blank comes first, so a CR LF is added and the line feed, now at the front, follows it. The
    // tab in the third case stays because only blanks are trimmed. An empty cell still leaves the
    // CR LF after the name.
    const struct {
        const char* features;
        const char* name;
    } cases[] = {
        {"\n二类土", "挖土方\n二类土"},
        {"  \n二类土 ", "挖土方\r\n\n二类土"},
        {" 二类土\t", "挖土方\r\n二类土\t"},
        {"\n\n二类土\n", "挖土方\n\n二类土\n"},
        {"", "挖土方\r\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.features);
        FakeTarget t(2, 1);
        t.libraryBills << QStringLiteral("010101002");
        // The name has blanks on both sides, and the names expected above show that they are
        // trimmed.
        grid::GridModel p = preview({{QStringLiteral("010101002001"), QStringLiteral(" 挖土方 "), QStringLiteral("m3"),
                                      QStringLiteral("10"), QString::fromUtf8(c.features)}});
        imports::SpreadsheetColumns columns;
        columns.code = 1, columns.name = 2, columns.unit = 3, columns.quantity = 4, columns.features = 5;
        ASSERT_EQ(imports::PutSpreadsheet(t, p, columns), imports::SpreadsheetOutcome::Written);
        EXPECT_EQ(t.subItems.text(1, SC::Name), QString::fromUtf8(c.name));
    }
}

// A supplementary bill always takes a CR LF of its own before its features, also when the cell
// begins with a line feed and also when its code is as long as a bill's (a library bill never has
// a B in its code).
TEST_F(SpreadsheetWriters, ASupplementaryBillAlwaysTakesACrLfBeforeItsFeatures)
{
    // The codes have 6, 9, 12, 12 and 4 characters, so length alone can't tell them from library
    // bills. The target has no library bills set, so the row has to be recognised by the B or the
    // 补 in its code.
    for (const char* code : {"01B001", "01B001001", "010101001B01", "B01001001001", "补001"}) {
        SCOPED_TRACE(code);
        FakeTarget t(2, 1);
        grid::GridModel p = preview({{QString::fromUtf8(code), QStringLiteral("补充项"), QStringLiteral("项"), QStringLiteral("1"),
                                      QStringLiteral("\n特征描述")}});
        imports::SpreadsheetColumns columns;
        columns.code = 1, columns.name = 2, columns.unit = 3, columns.quantity = 4, columns.features = 5;
        ASSERT_EQ(imports::PutSpreadsheet(t, p, columns), imports::SpreadsheetOutcome::Written);
        EXPECT_EQ(t.subItems.text(1, SC::Code), QString::fromUtf8(code));
        // The cell's own line feed is gone and the CR LF stands in its place; keeping both would
        // leave an empty line between name and features.
        EXPECT_EQ(t.subItems.text(1, SC::Name), QStringLiteral("补充项\r\n特征描述"));
    }
}

TEST_F(SpreadsheetWriters, NormModeKeepsTheFilesCodesUnderSystemsOneThreeAndFourteen)
{
    for (long system : {1L, 5L}) {
        SCOPED_TRACE(system);
        FakeTarget t(1, 2);
        t.system = system;
        // The row with the bill code is skipped in norm mode, so the rows after it land one row
        // higher in the sheet than in the preview: 补1 is third here and second there.
        grid::GridModel p = preview({
            {QStringLiteral("1\u20131-1"), QStringLiteral("C30商品砼'"), QStringLiteral("10m3"), QStringLiteral("2")},
            {QStringLiteral("010101001001"), QStringLiteral("清单"), QStringLiteral("m2"), QStringLiteral("1")},
            {QStringLiteral("补1"), QStringLiteral("补充"), QStringLiteral("项"), QStringLiteral("3"), QString(), QStringLiteral("2.5")},
            {QStringLiteral("4-2-1'"), QStringLiteral("C20混凝土"), QStringLiteral("10m3"), QStringLiteral("1")},
            {QStringLiteral("2\u20131"), QStringLiteral("砌筑"), QStringLiteral("10m3"), QStringLiteral("1")},
            {QStringLiteral("3-1-1"), QStringLiteral("砖"), QStringLiteral("10m3"), QStringLiteral("1")},
        });
        imports::SpreadsheetColumns c;
        // The features column isn't assigned, and the price column is filled only for 补1.
        c.code = 1, c.name = 2, c.unit = 3, c.quantity = 4, c.price = 6;
        ASSERT_EQ(imports::PutSpreadsheet(t, p, c), imports::SpreadsheetOutcome::Written);
        EXPECT_EQ(t.tabsSet, QList<int>{1});
        // Stops the test if the calls are missing, because the lines below index into them.
        ASSERT_GE(t.calls.size(), 2u);
        EXPECT_EQ(t.calls[0].code, QStringLiteral("1-1-1"));  // the en dashes cleaned
        EXPECT_EQ(t.calls[0].system, system);
        const grid::GridModel& g = t.subItems;
        EXPECT_EQ(g.text(2, SC::Code), QStringLiteral("补1"));
        // The quantity 3 times the price 2.5.
        EXPECT_EQ(g.text(2, SC::Amount), QStringLiteral("7.50"));
        EXPECT_EQ(g.text(3, SC::Check), system == 1 ? QStringLiteral("1") : QString());
        // 库名 stands nowhere in the preview, so under system 5 the name comes from the target and
        // replaces the file's; under system 1 the file's name is kept.
        EXPECT_EQ(g.text(3, SC::Name), system == 1 ? QStringLiteral("C20混凝土") : QStringLiteral("库名"));
    }
}

TEST_F(SpreadsheetWriters, OverwriteAnswersColumnsBeyondThePreviewAndNothingToImport)
{
    const grid::GridModel source = preview({{QStringLiteral("1-1-1"), QStringLiteral("挖土方"), QStringLiteral("10m3"), QStringLiteral("1")}});
    imports::SpreadsheetColumns c;
    c.code = 1, c.name = 2, c.unit = 3, c.quantity = 4;
    for (ui::Answer answer : {ui::Answer::Yes, ui::Answer::No}) {
        FakeTarget t(1, 1);
        for (int r = 1; r <= 3; ++r)
            t.subItems.setText(r, SC::Name, QStringLiteral("原有"));
        // Each pass imports a fresh copy, so nothing done to the preview in the first pass can
        // affect the second.
        grid::GridModel p = source;
        ui::RecordingResponder boxes;
        boxes.setDefaultAnswer(answer);
        ASSERT_EQ(imports::PutSpreadsheet(t, p, c), imports::SpreadsheetOutcome::Written);
        EXPECT_EQ(boxes.texts(), QStringList{QStringLiteral("是否覆盖原有记录？")});
        // Yes starts again at row 1. No keeps the three existing rows and appends at row 4.
        EXPECT_EQ(t.calls[0].row, answer == ui::Answer::Yes ? 1 : 4);
    }
    {
        FakeTarget t(1, 1);
        t.subItems.setText(1, SC::Name, QStringLiteral("原有"));
        // Compared only at the end, so it covers both the refused import and the one with nothing
        // to import.
        const grid::GridModel before = t.subItems;
        grid::GridModel p = source;
        imports::SpreadsheetColumns beyond = c;
        // The preview has six data columns, so column 9 doesn't exist.
        beyond.price = 9;
        ui::RecordingResponder boxes;
        EXPECT_EQ(imports::PutSpreadsheet(t, p, beyond), imports::SpreadsheetOutcome::Refused);
        // The only box is the one naming the column: the columns are checked before the question
        // about overwriting, so a refusal can't cost the user any rows.
        ASSERT_EQ(boxes.texts().size(), 1);
        EXPECT_TRUE(boxes.texts()[0].contains(QStringLiteral("第9列")));
        // Yes to the question with nothing to import: nothing changes.
        grid::GridModel headings = preview({{QStringLiteral("编码"), QStringLiteral("名称")}});
        boxes.setDefaultAnswer(ui::Answer::Yes);
        EXPECT_EQ(imports::PutSpreadsheet(t, headings, c), imports::SpreadsheetOutcome::Nothing);
        // Yes allows the old rows to be overwritten, so the import must know that it has something
        // to write before it removes them.
        EXPECT_TRUE(t.subItems == before);
        EXPECT_TRUE(t.calls.empty());
        // The entry flags must also be at their normal values after an import that wrote nothing,
        // not just after a successful one.
        EXPECT_TRUE(InteractiveEntry);
        EXPECT_FALSE(SuspendUndo);
    }
}

}  // namespace
