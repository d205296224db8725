// The sheet walk: which rows are analysed, the multiple of a code, the fee class, both sheets,
// and what is reported when a row cannot be analysed.
#include "AnalysisFixture.h"

#include "platform/grid/GridFile.h"

#include <QFileInfo>

using namespace matest;
using materials::AnalysisIssueKind;

namespace {

// Each test fills the sub-item sheet fb, and sometimes the measures sheet cs, with rows, runs the
// walk once or twice, and then reads back the rows it wrote to the result tables and the issues in
// its report. Row numbers returned by addNorm and addRow tie a sheet row to its records.
class AnalysisWalk : public AnalysisFixture {
protected:
    void SetUp() override
    {
        // This override replaces the fixture's own set-up, so without the explicit call none of
        // that would run.
        AnalysisFixture::SetUp();
        db1().resource(1, 101, QStringLiteral("AC"));  // a material
        // Norm 10 uses 0.5 of resource 1, which is why a row of quantity 10 is expected to give 5
        // throughout these tests.
        db1().line(10, 1, 0.5);
    }
};

TEST_F(AnalysisWalk, MultipleOfACodeScalesEveryQuantityOfItsRow)
{
    struct Case {
        const char* code;
        double multiple;
    };
    // The multiple is the number after the star, read without its sign and without trailing text
    // such as H or '. A star with nothing before it does not count, so "*2" gives 1, while a star
    // with nothing after it gives 0.
    const Case cases[] = {
        {"1-2-3", 1},    {"1-2-3*2.5", 2.5}, {"1-2-3*-2", 2}, {"*2", 1},
        {"1-2-3*", 0},   {"1-2-3*0", 0},     {"1-2-3*2H", 2}, {"1-2-3.5*3'", 3},
    };
    std::vector<int> rows;
    // All codes go through a single run, so a multiple that leaked from one row into the next
    // would show as a wrong quantity.
    for (const Case& c : cases)
        rows.push_back(addNorm(10, QStringLiteral("10"), QString::fromUtf8(c.code)));
    ui::RecordingResponder boxes;
    ASSERT_TRUE(run().ok);
    // rows[i] belongs to cases[i]. For "1-2-3*2.5" the expected quantity is 10 * 2.5 * 0.5 = 12.5.
    for (size_t i = 0; i < rows.size(); ++i)
        EXPECT_TRUE(sameContributions(contributions(rows[i]), {{1, 5 * cases[i].multiple}})) << cases[i].code;
    // Two of the cases have a multiple of 0, and even these must not interrupt the user with a
    // message box.
    EXPECT_TRUE(boxes.texts().isEmpty());
}

TEST_F(AnalysisWalk, ZeroMultipleIsKeptAndReported)
{
    // An ordinary row stands beside the zero one, so the count of one issue below also shows that
    // a multiple of 1 is not reported.
    addNorm(10, QStringLiteral("10"));
    const int zero = addNorm(10, QStringLiteral("10"), QStringLiteral("1-2-3*"));
    const auto result = run();
    ASSERT_TRUE(result.ok);
    // The record is still written, with 10 * 0 * 0.5 = 0, instead of being dropped.
    EXPECT_TRUE(sameContributions(contributions(zero), {{1, 0}}));
    const auto issues = result.report.ofKind(AnalysisIssueKind::ZeroMultiple);
    ASSERT_EQ(issues.size(), 1);
    EXPECT_EQ(issues[0].row, zero);
    // Sheets are numbered as in the tabXH field of the records: 2 is the sub-item sheet and 3 the
    // measures sheet.
    EXPECT_EQ(issues[0].sheet, 2);
}

TEST_F(AnalysisWalk, MaterialAndMainMaterialRowsAreWrittenWithoutTheMultiple)
{
    // Both codes end in *2, yet the quantities must come out as entered: 7.5 and not 15 here, 3
    // and not 6 for the main material.
    const int material = addRow(fb, SheetRowKind::Material, 1, 1, QStringLiteral("7.5"), QStringLiteral("材机-3*2"));
    addRow(fb, SheetRowKind::MainMaterial, 1, 44, QStringLiteral("3"), QStringLiteral("主材-4*2"));
    ASSERT_TRUE(run().ok);
    const auto records = dmcj();
    // One record and not two, because the main material goes to its own table, ZCB.
    ASSERT_EQ(records.size(), 1u);
    EXPECT_EQ(records[0].cjid, 1);
    EXPECT_EQ(records[0].sysCode, 1);  // a material row writes its ID as its system code
    EXPECT_DOUBLE_EQ(records[0].number, 7.5);
    // DMXH holds the number of the sheet row, which is the key for finding the records of a row.
    EXPECT_EQ(records[0].dmxh, material);
    db::Connection c;
    c.open(gccj());
    db::Recordset z = c.query(QStringLiteral("SELECT ZCNum FROM ZCB"));
    ASSERT_FALSE(z.eof());
    EXPECT_DOUBLE_EQ(z.number(0), 3);
}

TEST_F(AnalysisWalk, RowsWithoutAnalysisAreLeftAlone)
{
    for (SheetRowKind kind : {SheetRowKind::BillItem, SheetRowKind::Explanation, SheetRowKind::Title,
                              SheetRowKind::Subtotal, SheetRowKind::SupplementaryBeforeTax})
        addRow(fb, kind, 1, 10, QStringLiteral("10"));
    // Their system codes are not even looked at.
    addRow(fb, SheetRowKind::BillItem, 99, 10, QStringLiteral("10"));
    const auto result = run();
    ASSERT_TRUE(result.ok);
    EXPECT_TRUE(dmcj().empty());
    // Looking up system 99 would have left an issue here, as system 9 does in the test of the
    // unknown norm system.
    EXPECT_TRUE(result.report.isEmpty());
}

// A supplementary item (补-n) has no norm to decompose: its labour, material and machine parts,
// each with the item's quantity and its own price and base price, are its resources. Neither an
// after-tax item nor a rate row (a before-tax row of another code) is one.
TEST_F(AnalysisWalk, ASupplementaryItemsPartsAreItsResources)
{
    const int item = addRow(fb, SheetRowKind::SupplementaryBeforeTax, 1, 1, QStringLiteral("2.00"), QStringLiteral("补-1"));
    // The machine price is 0 while its base price is 40, so the expected machine part shows that a
    // zero price does not suppress a part.
    const std::pair<int, const char*> prices[] = {{C::LabourPrice, "300.00"}, {C::MaterialPrice, "150.00"},
                                                  {C::MachinePrice, "0.00"},  {C::BaseLabourPrice, "280.00"},
                                                  {C::BaseMaterialPrice, "150.00"}, {C::BaseMachinePrice, "40.00"}};
    for (const auto& [col, text] : prices)
        fb.setText(item, col, QString::fromLatin1(text));
    fb.setText(item, C::Name, QStringLiteral("成品栏杆"));
    fb.setText(item, C::Unit, QStringLiteral("m"));
    const int afterTax = addRow(fb, SheetRowKind::SupplementaryAfterTax, 1, 2, QStringLiteral("1"), QStringLiteral("补-2"));
    const int rate = addRow(fb, SheetRowKind::SupplementaryBeforeTax, 1, 0, QStringLiteral("1"), QStringLiteral("CS1.1"));
    // Both rows get a labour price, so either of them would add a part to the list below if it
    // were taken for a supplementary item.
    for (int row : {afterTax, rate})
        fb.setText(row, C::LabourPrice, QStringLiteral("99"));
    ui::RecordingResponder boxes;
    ASSERT_TRUE(run().ok);
    EXPECT_TRUE(boxes.texts().isEmpty()) << boxes.lastText().toStdString();
    // The parts are written to BCB, and nothing of the item may appear among the norm resources in
    // DMCJ.
    EXPECT_TRUE(dmcj().empty());
    db::Connection c;
    c.open(gccj());
    QStringList parts;
    // Ordering by ID returns the parts in the order they were written, which the comparison relies
    // on: labour, material, machine. DJ is the item's own price and DEDJ its base price.
    for (db::Recordset rs = c.query(QStringLiteral("SELECT Code, Name, DW, Kind, DJ, DEDJ, Number, DMXH, TabXH FROM BCB ORDER BY ID"));
         !rs.eof(); rs.moveNext())
        parts << QStringLiteral("%1|%2|%3|%4|%5|%6|%7|%8|%9")
                     .arg(rs.text(0), rs.text(1), rs.text(2), rs.text(3))
                     .arg(rs.number(4))
                     .arg(rs.number(5))
                     .arg(rs.number(6))
                     .arg(rs.number(7))
                     .arg(rs.number(8));
    const QString r = QString::number(item);
    // The name is the item's name plus the part in full-width brackets. Labour has kind AA and
    // machine AD, while the material part has an empty kind. The last two fields are the sheet row
    // and the sheet number 2.
    EXPECT_EQ(parts, (QStringList{QStringLiteral("补-1|成品栏杆（人工费）|m|AA|300|280|2|") + r + QStringLiteral("|2"),
                                  QStringLiteral("补-1|成品栏杆（材料费）|m||150|150|2|") + r + QStringLiteral("|2"),
                                  QStringLiteral("补-1|成品栏杆（机械费）|m|AD|0|40|2|") + r + QStringLiteral("|2")}));
}

TEST_F(AnalysisWalk, MarkedOnlyRunLeavesNoTraceOfUnmarkedRows)
{
    const int marked = addNorm(10, QStringLiteral("10"));
    // Only this row carries the mark. The unmarked rows below cover a norm, a material and a main
    // material, as each kind is written in its own way.
    fb.setText(marked, C::Mark, QStringLiteral("-1"));
    addNorm(10, QStringLiteral("10"));
    addRow(fb, SheetRowKind::Material, 1, 1, QStringLiteral("2"));
    addRow(fb, SheetRowKind::MainMaterial, 1, 44, QStringLiteral("3"), QStringLiteral("主材-4"));
    in.options.markedOnly = true;
    ASSERT_TRUE(run().ok);
    const auto records = dmcj();
    ASSERT_EQ(records.size(), 1u);
    EXPECT_EQ(records[0].dmxh, marked);
    db::Connection c;
    c.open(gccj());
    // Main materials have a table of their own, so a check of DMCJ alone would not show that the
    // mark was ignored for them.
    EXPECT_TRUE(c.query(QStringLiteral("SELECT * FROM ZCB")).eof());
}

TEST_F(AnalysisWalk, RunWritesItsOptionsIntoTheSubItemSheet)
{
    // Setting the columns first means the run has to clear them actively; untouched sheets would
    // fail the check for 0.
    fb.setColData(FBSettings::ReadyMixSecondAnalysisCol, 1);
    fb.setColData(FBSettings::MachineSecondAnalysisCol, 1);
    fb.setColData(FBSettings::CompositeFeeCol, 1);
    in.options = materials::AnalysisOptions{};  // every box unchecked
    ASSERT_TRUE(run().ok);
    // The options live in the column data of the sheet, one slot each, and an unchecked box is
    // stored as 0 rather than left as it was.
    for (int slot : {47, 49, 50, 51, 52})
        EXPECT_EQ(fb.colData(slot).toInt(), 0) << slot;
    in.options.markedOnly = true;
    in.options.machineSecondAnalysis = true;
    ASSERT_TRUE(run().ok);
    // Reading back through fromSheet checks that writer and reader agree on the slots. The options
    // left unchecked must stay false next to the two that are set.
    const auto back = materials::AnalysisOptions::fromSheet(fb);
    EXPECT_TRUE(back.markedOnly);
    EXPECT_TRUE(back.machineSecondAnalysis);
    EXPECT_FALSE(back.readyMixSecondAnalysis);
    EXPECT_FALSE(back.compositeFee);
}

TEST_F(AnalysisWalk, NormModeWalksTheSubItemSheetOnlyAndBillModeBoth)
{
    addNorm(10, QStringLiteral("10"));
    // The same norm in the measures sheet with quantity 4, so its record can be told from the
    // other by 4 * 0.5 = 2.
    addRow(cs, SheetRowKind::Norm, 1, 10, QStringLiteral("4"));
    std::vector<materials::RetotalStage> stages;
    // The callback appends to a local vector by reference, which is fine because both runs finish
    // inside this test.
    in.retotal = [&](materials::RetotalStage s) { stages.push_back(s); };
    ASSERT_TRUE(run().ok);
    EXPECT_EQ(dmcj().size(), 1u);
    // In norm mode the totals are asked for exactly once, before the rows are read.
    EXPECT_EQ(stages, std::vector<materials::RetotalStage>{materials::RetotalStage::BeforeWalk});

    // Pricing mode 2 is the bill mode. The second run reuses the same sheets and the same result
    // database.
    in.pricingMode = 2;
    ASSERT_TRUE(run().ok);
    const auto records = dmcj();
    // Two records and not three: a run replaces what the previous one wrote. The sub-item sheet is
    // walked before the measures sheet, hence tabXH 2 and then 3.
    ASSERT_EQ(records.size(), 2u);
    EXPECT_EQ(records[0].tabXH, 2);
    EXPECT_EQ(records[1].tabXH, 3);
    EXPECT_DOUBLE_EQ(records[1].number, 2);
    EXPECT_EQ(records[1].bak1, QStringLiteral("1"));  // bill mode: the system's position
}

TEST_F(AnalysisWalk, EmptyUnitWorkGivesEmptyTables)
{
    // No row was added to either sheet. The run must still succeed and leave tables that can be
    // queried.
    ASSERT_TRUE(run().ok);
    db::Connection c;
    c.open(gccj());
    for (const char* table : {"DMCJ", "ZCB", "CJHZ"})
        EXPECT_TRUE(c.query(QStringLiteral("SELECT * FROM %1").arg(QLatin1String(table))).eof()) << table;
}

TEST_F(AnalysisWalk, FeeClassOfANormRowInNormMode)
{
    // The fee-class template: rows of (system, class).
    grid::GridModel qf;
    // Row 0 is the header, so the items added below become rows 1 to 11, and these row numbers are
    // the fee classes expected later. The last item repeats (1, 2), and row 2 is still expected,
    // so the first match counts.
    qf.setCols(3);
    qf.setRows(1);
    const std::pair<const char*, const char*> templateRows[] = {
        {"1", "1"}, {"1", "2"}, {"14", "1"}, {"14", "2"}, {"14", "3"}, {"14", "4"}, {"15", "1"}, {"15", "2"},
        {"15", "3"}, {"2", "0"}, {"1", "2"}};
    // The leading tab leaves column 0 empty and puts system and class in columns 1 and 2.
    for (const auto& [system, cls] : templateRows)
        qf.addItem(QStringLiteral("\t%1\t%2").arg(QLatin1String(system), QLatin1String(cls)));
    in.feeClassTemplate = dir.filePath(QStringLiteral("UserData/qf"));
    // The folder has to exist before the template can be saved into it.
    QDir().mkpath(dir.filePath(QStringLiteral("UserData")));
    ASSERT_TRUE(grid::GridFile::save(qf, in.feeClassTemplate));
    // Rows of a system without a norm database are left out of the analysis, so each further
    // system used in the cases needs one.
    for (long code : {3L, 14L, 15L, 7L}) {
        codes[int(code)] = code;
        norm[int(code)] = std::make_unique<NormDb>();
        norm[int(code)]->create(dir.filePath(QStringLiteral("SysData/S%1.mdb").arg(code)));
    }

    struct Case {
        long system, volume, chapter, item, js;
        const char* feeType;
        long expected;  // template row
    };
    // System 14 shows most rules: in volume 1 item 1708 gives class 1 (row 3) and item 1709 class
    // 2 (row 4), volumes 2 and 3 give rows 5 and 6, and volume 7 falls back to row 3. In system 15
    // volume 1 divides between chapters 9 and 10. A fee type on the row overrides its volume.
    // System 3 uses the rows of system 1, and system 7, which has none, gets 0.
    const Case cases[] = {
        {1, 1, 1, 1, 0, "", 1},   {1, 9, 1, 1, 0, "", 2},    {3, 1, 1, 1, 2, "", 2},  {1, 9, 1, 1, 0, "1", 1},
        {1, 1, 1, 1, 0, "2", 2},  {14, 1, 1, 1708, 0, "", 3}, {14, 1, 1, 1709, 0, "", 4}, {14, 2, 1, 1, 0, "", 5},
        {14, 3, 1, 1, 0, "", 6},  {14, 7, 1, 1, 0, "", 3},   {15, 1, 9, 1, 0, "", 7}, {15, 1, 10, 1, 0, "", 8},
        {15, 2, 1, 1, 0, "", 9},  {15, 5, 1, 1, 0, "", 7},   {2, 1, 1, 1, 0, "", 10}, {7, 1, 1, 1, 0, "", 0},
    };
    std::vector<int> rows;
    for (const Case& c : cases) {
        // Material rows are used because each writes exactly one record, so records[i] can be
        // compared with cases[i].
        const int row = addRow(fb, SheetRowKind::Material, c.system, 1, QStringLiteral("1"));
        fb.setText(row, C::Volume, QString::number(c.volume));
        fb.setText(row, C::Chapter, QString::number(c.chapter));
        fb.setText(row, C::Item, QString::number(c.item));
        fb.setText(row, C::MeasureFlag, QString::number(c.js));
        fb.setText(row, C::FeeType, QString::fromUtf8(c.feeType));
        rows.push_back(row);
    }
    ASSERT_TRUE(run().ok);
    const auto records = dmcj();
    // The sizes must agree before the loop, which indexes both lists with the same i.
    ASSERT_EQ(records.size(), std::size(cases));
    for (size_t i = 0; i < records.size(); ++i)
        EXPECT_EQ(records[i].bak1, QString::number(cases[i].expected))
            << "system " << cases[i].system << " volume " << cases[i].volume << " row " << rows[i];
}

TEST_F(AnalysisWalk, WithoutFeeClassTemplateEveryNormModeRowHasClassZero)
{
    in.feeClassTemplate = dir.filePath(QStringLiteral("UserData/qf"));  // not there
    addNorm(10, QStringLiteral("10"));
    ASSERT_TRUE(run().ok);
    // Class 0 is also what a system without a row in the template gets, so a missing template is
    // not an error.
    EXPECT_EQ(dmcj().at(0).bak1, QStringLiteral("0"));
}

TEST_F(AnalysisWalk, UnknownNormSystemIsReportedOnceAndItsRowsLeftOut)
{
    // A norm and a material of the same unknown system check that both kinds of row are left out.
    // The good row after them shows that the walk continues.
    const int a = addRow(fb, SheetRowKind::Norm, 9, 10, QStringLiteral("10"));
    const int b = addRow(fb, SheetRowKind::Material, 9, 1, QStringLiteral("1"));
    const int fine = addNorm(10, QStringLiteral("10"));
    ui::RecordingResponder boxes;
    const auto result = run();
    ASSERT_TRUE(result.ok);
    EXPECT_TRUE(boxes.texts().isEmpty());
    EXPECT_TRUE(contributions(a).empty());
    EXPECT_TRUE(contributions(b).empty());
    EXPECT_EQ(contributions(fine).size(), 1u);
    const QStringList problems = result.report.problems();
    // Both rows fail for the same reason, so the report joins them into one problem that lists
    // both row numbers.
    ASSERT_EQ(problems.size(), 1);
    EXPECT_TRUE(problems[0].startsWith(QStringLiteral("分部分项第%1、%2行：").arg(a).arg(b))) << problems[0].toStdString();
    EXPECT_TRUE(problems[0].contains(QStringLiteral("9"))) << problems[0].toStdString();
}

TEST_F(AnalysisWalk, NormDatabaseThatWillNotOpenIsTriedOnceAndReportedOnce)
{
    // Makes opening the database of system 2 fail, though the system itself is known.
    broken.insert(2);
    const int a = addRow(fb, SheetRowKind::Norm, 2, 10, QStringLiteral("10"));
    const int b = addRow(fb, SheetRowKind::Norm, 2, 10, QStringLiteral("10"));
    const int fine = addNorm(10, QStringLiteral("10"));
    ui::RecordingResponder boxes;
    const auto result = run();
    ASSERT_TRUE(result.ok);
    EXPECT_TRUE(boxes.texts().isEmpty());
    // The failure is remembered: the second row of the system must not try to open the file again.
    EXPECT_EQ(opens[2], 1);
    // There is still one issue for each row; they are joined only when problems() builds the text.
    EXPECT_EQ(result.report.ofKind(AnalysisIssueKind::NormDatabaseUnavailable).size(), 2);
    const QStringList problems = result.report.problems();
    ASSERT_EQ(problems.size(), 1);
    EXPECT_TRUE(problems[0].startsWith(QStringLiteral("分部分项第%1、%2行：").arg(a).arg(b)));
    EXPECT_TRUE(problems[0].contains(QStringLiteral("N2.mdb")));
    EXPECT_EQ(contributions(fine).size(), 1u);
}

TEST_F(AnalysisWalk, BadRowIsBoxedAndReportedAndTheWalkGoesOn)
{
    db1().resource(5, 500, QStringLiteral("CA"));  // a composite without its definition
    db1().line(20, 1, 1);
    // The failing line stands between two good ones, so the result shows where the row stopped:
    // the line before it gives 1, and the 2 of the line after it is missing.
    db1().line(20, 5, 1);
    db1().line(20, 1, 2);
    const int bad = addNorm(20, QStringLiteral("1"));
    const int next = addNorm(10, QStringLiteral("10"));
    ui::RecordingResponder boxes;
    const auto result = run();
    ASSERT_TRUE(result.ok);
    // One box for the one bad row. Unlike a missing database or resource, a row error is shown at
    // once as well as reported.
    ASSERT_EQ(boxes.requests().size(), 1);
    EXPECT_EQ(boxes.requests()[0].text, QStringLiteral("第%1行数据有误！").arg(bad));
    EXPECT_EQ(boxes.requests()[0].caption, QStringLiteral("墨凡套价"));
    EXPECT_EQ(boxes.requests()[0].icon, ui::Icon::Warning);
    // What the row wrote before the failure stays; the rest of the row is left out.
    EXPECT_TRUE(sameContributions(contributions(bad), {{1, 1}}));
    // The next row gets its full 10 * 0.5 = 5, so nothing of the failed row carries over.
    EXPECT_TRUE(sameContributions(contributions(next), {{1, 5}}));
    const auto issues = result.report.ofKind(AnalysisIssueKind::RowError);
    ASSERT_EQ(issues.size(), 1);
    EXPECT_EQ(issues[0].row, bad);
}

TEST_F(AnalysisWalk, ReportTextNamesSheetsAndRows)
{
    materials::AnalysisReport report;
    // Three issues share a reason over two sheets, and the fourth has another reason on a row
    // already named.
    report.issues = {{AnalysisIssueKind::MissingResource, 2, 3, QStringLiteral("甲")},
                     {AnalysisIssueKind::MissingResource, 2, 7, QStringLiteral("甲")},
                     {AnalysisIssueKind::MissingResource, 3, 2, QStringLiteral("甲")},
                     {AnalysisIssueKind::ZeroMultiple, 2, 3, QStringLiteral("乙")}};
    // Issues are grouped by reason in order of first appearance. Within a group the rows of one
    // sheet are joined by 、 and the sheets by ；, so row 3 appears in both problems.
    EXPECT_EQ(report.problems(),
              QStringList({QStringLiteral("分部分项第3、7行；措施项目第2行：甲"), QStringLiteral("分部分项第3行：乙")}));
    // The text ends with the last problem, with no line break after it, and an empty report gives
    // an empty text rather than a heading.
    EXPECT_TRUE(report.text().endsWith(QStringLiteral("分部分项第3行：乙")));
    EXPECT_TRUE(materials::AnalysisReport().text().isEmpty());
}

TEST_F(AnalysisWalk, ProgressCountsEveryRowOfEachSheet)
{
    addNorm(10, QStringLiteral("10"));
    addNorm(10, QStringLiteral("10"));
    std::vector<std::tuple<int, int, int>> steps;
    in.progress = [&](int sheet, int row, int last) { steps.emplace_back(sheet, row, last); };
    ASSERT_TRUE(run().ok);
    // Each step holds the sheet, the row counted from 1, and the last row of that sheet. Sheet 3
    // is missing because the run is in norm mode.
    EXPECT_EQ(steps, (std::vector<std::tuple<int, int, int>>{{2, 1, 2}, {2, 2, 2}}));
}

}  // namespace
