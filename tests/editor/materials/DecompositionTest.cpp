// The decomposition of norm rows: coefficients, variants, mixes and ready-mix rules, machine
// shifts, composite materials, percentage resources, "%" norms and conversion files.
#include "AnalysisFixture.h"

#include "editor/materials/InfoCJColumns.h"
#include "editor/materials/TempConversionFile.h"
#include "platform/grid/GridFile.h"

using namespace matest;
using materials::AnalysisIssueKind;

namespace {

// Each test builds small norms from the resources set up here, runs the analysis and compares the
// list of (resource ID, quantity) pairs written for a row. Quantities follow from row quantity,
// multiple, consumption and coefficients, so most expected values can be worked out by hand from
// the lines just above them.
class Decomposition : public AnalysisFixture {
protected:
    void SetUp() override
    {
        AnalysisFixture::SetUp();
        // Both systems get the same resources, so a difference between their results comes from
        // the rules of the system and not from its data.
        for (NormDb* d : {&db1(), &db2()}) {
            d->resource(1, 1, QStringLiteral("AA"));      // labour
            d->resource(2, 102, QStringLiteral("AC"));    // material
            d->resource(3, 903, QStringLiteral("AD"));    // machine shift
            d->resource(20, 201, QStringLiteral("AC"));   // cement
            d->resource(21, 202, QStringLiteral("AC"));   // sand
            d->resource(8001, 8001, QStringLiteral("BA"));
            d->resource(8002, 8002, QStringLiteral("BA"));
            d->resource(8003, 8003, QStringLiteral("BA"));
            d->resource(1850, 8050, QStringLiteral("BA"));  // a mix of the range kept whole
            // All four mixes have the same recipe: one unit takes 300 of cement (20) and 0.5 of
            // sand (21).
            for (long mix : {8001L, 8002L, 8003L, 1850L}) {
                d->mix(mix, 20, 300);
                d->mix(mix, 21, 0.5);
            }
            d->machine(3, 1, 2);     // per shift: 2 labour
            d->machine(3, 2, 10.5);  // and 10.5 of the material
        }
    }

    // A norm row with its quantity and mix mark.
    int normRow(long dmid, const QString& quantity, const QString& code = QStringLiteral("1-1-1"))
    {
        return addNorm(dmid, quantity, code);
    }
};

TEST_F(Decomposition, LineQuantityIsRowQuantityTimesMultipleTimesConsumption)
{
    db1().line(10, 1, 0.5);
    db1().line(10, 2, 0.5);
    db1().line(10, 3, 0.5);
    db1().line(10, 44, 9, 4);  // a main material: not part of the analysis
    db1().line(10, 2, 7, 3);   // MateType 3 is analysed like any resource line
    // With quantity 10 and multiple 2, a consumption of 0.5 gives 10 and a consumption of 7 gives
    // 140.
    const int row = normRow(10, QStringLiteral("10"), QStringLiteral("1-1-1*2"));
    ASSERT_TRUE(run().ok);
    // Resource 2 stands on two lines and keeps two records, in the order of the lines; they are
    // not added up here. Resource 44 has none.
    EXPECT_TRUE(sameContributions(contributions(row), {{1, 10}, {2, 10}, {3, 10}, {2, 140}}));
}

TEST_F(Decomposition, Class34MaterialsVariantRaisesLabourAndMachine)
{
    db1().line(10, 1, 0.5);
    db1().line(10, 2, 0.5);
    db1().line(10, 3, 0.5);
    struct Case {
        const char* name;
        double labourAndMachine;
    };
    // The variant's coefficient depends on the name: 1.35 for installing (安装), 1.3 for making (制作)
    // and none otherwise. From 10 * 2 * 0.5 = 10 this gives 13.5, 13 and 10, while the material
    // stays at 10 in all three.
    const Case cases[] = {{"木门窗安装[3-4类材]", 13.5}, {"木门窗制作[3-4类材]", 13}, {"木门窗[3-4类材]", 10}};
    std::vector<int> rows;
    for (const Case& c : cases) {
        const int row = normRow(10, QStringLiteral("10"), QStringLiteral("1-1-1*2"));
        fb.setText(row, C::Name, QString::fromUtf8(c.name));
        // The adjustment -2 marks the variant. The third case carries it too, but its name holds
        // neither word, so nothing is raised.
        fb.setText(row, C::Adjustment, QStringLiteral("-2"));
        rows.push_back(row);
    }
    ASSERT_TRUE(run().ok);
    for (size_t i = 0; i < rows.size(); ++i)
        EXPECT_TRUE(sameContributions(contributions(rows[i]),
                                      {{1, cases[i].labourAndMachine}, {2, 10}, {3, cases[i].labourAndMachine}}))
            << cases[i].name;
}

TEST_F(Decomposition, ConversionVariantTakesItsCoefficientLines)
{
    // A line with ID -1 holds the labour coefficient and one with -3 the machine coefficient. The
    // machine one stands after the machine line it applies to, so the coefficients have to be
    // known before quantities are worked out.
    db1().line(11, -1, 1.1);
    db1().line(11, 1, 0.5);
    db1().line(11, 2, 0.5);
    db1().line(11, 3, 0.5);
    db1().line(11, -3, 2);
    const int variant = addRow(fb, SheetRowKind::ConversionVariant, 1, 11, QStringLiteral("10"));
    // A coefficient line replaces the variant's own coefficient: labour 1.1, machine 2, not 1.35.
    const int installed = addRow(fb, SheetRowKind::ConversionVariant, 1, 11, QStringLiteral("10"));
    fb.setText(installed, C::Name, QStringLiteral("安装"));
    fb.setText(installed, C::Adjustment, QStringLiteral("-2"));
    // A book norm does not read coefficient lines.
    const int book = normRow(11, QStringLiteral("10"));
    ASSERT_TRUE(run().ok);
    // Labour is 10 * 0.5 * 1.1 = 5.5 and machine 10 * 0.5 * 2 = 10; the material has no
    // coefficient line and stays at 5.
    EXPECT_TRUE(sameContributions(contributions(variant), {{1, 5.5}, {2, 5}, {3, 10}}));
    EXPECT_TRUE(sameContributions(contributions(installed), {{1, 5.5}, {2, 5}, {3, 10}}));
    EXPECT_TRUE(sameContributions(contributions(book), {{1, 5}, {2, 5}, {3, 5}}));
}

TEST_F(Decomposition, PlywoodVariantWritesNoPlywood)
{
    db1().resource(1357, 1357, QStringLiteral("AC"));
    db1().line(10, 1357, 0.3);
    db1().line(10, 2, 0.5);
    const int row = normRow(10, QStringLiteral("10"));
    // The adjustment -1 marks the variant without plywood, which is resource 1357.
    fb.setText(row, C::Adjustment, QStringLiteral("-1"));
    ASSERT_TRUE(run().ok);
    // The plywood keeps a record with quantity 0 instead of 10 * 0.3 = 3, and the other material
    // is not affected.
    EXPECT_TRUE(sameContributions(contributions(row), {{1357, 0}, {2, 5}}));
}

TEST_F(Decomposition, ChosenMixReplacesOnlyTheFirstMixLine)
{
    db1().line(10, 8001, 1);
    db1().line(10, 8002, 2);
    const int row = normRow(10, QStringLiteral("2"));
    // Here the adjustment holds the ID of the mix chosen in place of the one in the norm.
    fb.setText(row, C::Adjustment, QStringLiteral("8003"));
    const int plain = normRow(10, QStringLiteral("2"));
    ASSERT_TRUE(run().ok);
    // Without the ready-mix mark every mix is decomposed and never appears itself.
    EXPECT_TRUE(sameContributions(contributions(row), {{20, 600}, {21, 1}, {20, 1200}, {21, 2}}));
    EXPECT_TRUE(sameContributions(contributions(plain), {{20, 600}, {21, 1}, {20, 1200}, {21, 2}}));
    const auto records = dmcj(QStringLiteral("DMXH=%1").arg(row));
    // The record carries the code of the component, 201 for cement, and not that of the mix it
    // came from.
    EXPECT_EQ(records[0].sysCode, 201);
}

TEST_F(Decomposition, ReadyMixKeepsTheFirstMixWholeInOtherSystems)
{
    db2().line(10, 8001, 1);
    db2().line(10, 8002, 2);
    const int row = addRow(fb, SheetRowKind::Norm, 2, 10, QStringLiteral("2"));
    // The check column marks the row as using ready-mix.
    fb.setText(row, C::Check, QStringLiteral("1"));
    ASSERT_TRUE(run().ok);
    // The first mix is written as itself, 2 * 1 = 2. The second is decomposed into 2 * 2 * 300 =
    // 1200 of cement and 2 * 2 * 0.5 = 2 of sand.
    EXPECT_TRUE(sameContributions(contributions(row), {{8001, 2}, {20, 1200}, {21, 2}}));
}

TEST_F(Decomposition, ReadyMixOfSystemsOneAndThreeKeepsMixesWholeUntilOneOfTheRange)
{
    db1().line(10, 8001, 1);
    db1().line(10, 8002, 2);
    // Mix 1850 belongs to the range that ends the rule: it is kept whole itself, but the mixes
    // after it in the row are decomposed.
    db1().line(11, 1850, 1);
    db1().line(11, 8002, 2);
    const int both = normRow(10, QStringLiteral("2"));
    fb.setText(both, C::Check, QStringLiteral("1"));
    const int ranged = normRow(11, QStringLiteral("2"));
    // The mark 2 turns ready-mix on just as 1 does.
    fb.setText(ranged, C::Check, QStringLiteral("2"));
    ASSERT_TRUE(run().ok);
    // Without a mix of the range both stay whole, 2 and 4, where another system would decompose
    // the second.
    EXPECT_TRUE(sameContributions(contributions(both), {{8001, 2}, {8002, 4}}));
    EXPECT_TRUE(sameContributions(contributions(ranged), {{1850, 2}, {20, 1200}, {21, 2}}));
}

TEST_F(Decomposition, ReadyMixSecondAnalysisWritesTheWholeMixWithItsComponents)
{
    db2().line(10, 8001, 1);
    const int row = addRow(fb, SheetRowKind::Norm, 2, 10, QStringLiteral("2"));
    fb.setText(row, C::Check, QStringLiteral("1"));
    // With this option a mix kept whole is followed by its components, here 2 * 300 = 600 and 2 *
    // 0.5 = 1, so both levels appear in the records.
    in.options.readyMixSecondAnalysis = true;
    ASSERT_TRUE(run().ok);
    EXPECT_TRUE(sameContributions(contributions(row), {{8001, 2}, {20, 600}, {21, 1}}));
}

TEST_F(Decomposition, MachineShiftIsDecomposedOnlyWhenItsSystemAndTheOptionAllow)
{
    db1().line(10, 3, 0.5);
    db2().line(10, 3, 0.5);
    const int one = normRow(10, QStringLiteral("4"));
    const int two = addRow(fb, SheetRowKind::Norm, 2, 10, QStringLiteral("4"));
    // A zero here forbids the decomposition of machine shifts for system 2; the option alone must
    // not override it.
    jx[2] = 0;
    ASSERT_TRUE(run().ok);
    // With the option off the shifts are written as such, 4 * 0.5 = 2, even in system 1, which
    // allows decomposing them.
    EXPECT_TRUE(sameContributions(contributions(one), {{3, 2}}));
    in.options.machineSecondAnalysis = true;
    ASSERT_TRUE(run().ok);
    // The 2 shifts stay and their parts are added: 2 * 2 = 4 of labour and 2 * 10.5 = 21 of the
    // material.
    EXPECT_TRUE(sameContributions(contributions(one), {{3, 2}, {1, 4}, {2, 21}}));
    EXPECT_TRUE(sameContributions(contributions(two), {{3, 2}}));
}

TEST_F(Decomposition, CompositeMaterialIsDecomposedThroughItsNorm)
{
    db1().resource(30, 3000, QStringLiteral("CA"));
    db1().resource(31, 3100, QStringLiteral("CA"));
    // Composite 30 is defined by norm 300, whose quantities are for 10 units, so an amount of the
    // composite is divided by 10 before the lines of the norm apply.
    db1().composite(30, 300, 10);
    db1().line(300, 2, 2);
    db1().line(300, -1, 1.5);    // a coefficient line is no resource
    db1().line(300, 8001, 0.1);  // a mix inside is decomposed, with no ready-mix rule
    db1().line(300, 31, 1);      // a composite inside is decomposed too
    db1().composite(31, 310, 4);
    db1().line(310, 21, 8);
    db1().line(10, 30, 1);
    const int row = normRow(10, QStringLiteral("5"));
    // The ready-mix mark is set on purpose: the mix inside the composite must be decomposed in
    // spite of it.
    fb.setText(row, C::Check, QStringLiteral("1"));
    // The 0.05 of the mix gives 15 of cement and 0.025 of sand, and 0.125 of norm 310 gives 0.125
    // * 8 = 1 of sand. The two composites themselves get no record.
    ASSERT_TRUE(run().ok);
    // 5 of the composite = 0.5 of its norm: 1 of the material, 0.05 of the mix, 0.5 of composite
    // 31 = 0.125 of its norm.
    EXPECT_TRUE(sameContributions(contributions(row), {{2, 1}, {20, 15}, {21, 0.025}, {21, 1}}));
}

TEST_F(Decomposition, CompositeThatContainsItselfIsStoppedAndReported)
{
    db1().resource(30, 3000, QStringLiteral("CA"));
    db1().resource(31, 3100, QStringLiteral("CA"));
    db1().composite(30, 300, 1);
    db1().composite(31, 310, 1);
    db1().line(300, 2, 1);
    db1().line(300, 31, 1);
    db1().line(310, 30, 1);  // 30 -> 31 -> 30
    // This line follows the one that closes the circle, so its quantity shows that only the
    // repeated composite is skipped and the rest of the norm is still written.
    db1().line(310, 21, 3);
    db1().line(10, 30, 1);
    const int row = normRow(10, QStringLiteral("2"));
    const int next = normRow(10, QStringLiteral("1"));
    ui::RecordingResponder boxes;
    const auto result = run();
    ASSERT_TRUE(result.ok);
    EXPECT_TRUE(boxes.texts().isEmpty());
    // Quantity 2 passes through both composites once: 2 * 1 of resource 2 and 2 * 3 = 6 of
    // resource 21.
    EXPECT_TRUE(sameContributions(contributions(row), {{2, 2}, {21, 6}}));
    // The second row goes through the same composites in full, so the trace of those already
    // entered must not survive from one row to the next.
    EXPECT_TRUE(sameContributions(contributions(next), {{2, 1}, {21, 3}}));
    const auto cycles = result.report.ofKind(AnalysisIssueKind::CompositeCycle);
    // One issue for each of the two rows, which share a reason and so make a single problem.
    ASSERT_EQ(cycles.size(), 2);
    EXPECT_EQ(cycles[0].row, row);
    EXPECT_EQ(result.report.problems().size(), 1);
}

TEST_F(Decomposition, CompositeWithUnitBaseZeroFailsTheRow)
{
    db1().resource(30, 3000, QStringLiteral("CA"));
    // The unit base is a divisor, so with 0 there is no usable quantity and the row fails as a row
    // error, with a box.
    db1().composite(30, 300, 0);
    db1().line(300, 2, 2);
    db1().line(10, 2, 1);
    db1().line(10, 30, 1);
    const int row = normRow(10, QStringLiteral("5"));
    ui::RecordingResponder boxes;
    const auto result = run();
    ASSERT_TRUE(result.ok);
    EXPECT_EQ(boxes.texts(), QStringList{QStringLiteral("第%1行数据有误！").arg(row)});
    // The line before the composite was already written, 5 * 1 = 5, and it stays.
    EXPECT_TRUE(sameContributions(contributions(row), {{2, 5}}));
}

TEST_F(Decomposition, ResourcesMissingFromTheResourceTableAreReportedNotGuessed)
{
    db1().line(10, 2, 1);
    db1().line(10, 77, 1);     // not in D_CJ
    db1().line(10, 8001, 1);
    db1().line(10, 1, 1);
    // This adds a third component to mix 8001, after the cement and sand it already has.
    db1().mix(8001, 78, 4);    // a component not in D_CJ
    const int row = normRow(10, QStringLiteral("2"));
    ui::RecordingResponder boxes;
    const auto result = run();
    ASSERT_TRUE(result.ok);
    EXPECT_TRUE(boxes.texts().isEmpty());
    // The rest of the row is written; the missing ones get no record, so no neighbour's code.
    EXPECT_TRUE(sameContributions(contributions(row), {{2, 2}, {20, 600}, {21, 1}, {1, 2}}));
    const auto missing = result.report.ofKind(AnalysisIssueKind::MissingResource);
    // A missing resource on a line and one inside a mix are reported in the same way, in the order
    // the row meets them: first 77, then 78.
    ASSERT_EQ(missing.size(), 2);
    EXPECT_TRUE(missing[0].reason.contains(QStringLiteral("77")));
    EXPECT_TRUE(missing[1].reason.contains(QStringLiteral("78")));
}

TEST_F(Decomposition, EmptyKindCountsAsMaterial)
{
    db1().resource(40, 4000, QStringLiteral(""));
    // The text <null> is treated like an empty kind.
    db1().resource(41, 4100, QStringLiteral("<null>"));
    db1().line(10, 40, 0.5);
    db1().line(10, 41, 0.25);
    const int row = normRow(10, QStringLiteral("4"));
    // The installing variant raises labour and machine by 1.35, so resource 40 would give 2.7 if
    // its empty kind counted as one of these. The expected 4 * 0.5 = 2 shows it is taken as
    // material.
    fb.setText(row, C::Adjustment, QStringLiteral("-2"));
    fb.setText(row, C::Name, QStringLiteral("安装"));
    ASSERT_TRUE(run().ok);
    EXPECT_TRUE(sameContributions(contributions(row), {{40, 2}, {41, 1}}));
}

TEST_F(Decomposition, PercentageResourcesAreAmountsOfTheRowsPrices)
{
    struct Case {
        const char* kind;
        double expected;  // for a rate of 4
    };
    // Quantity 100, prices: unit 100.00, labour 30.00, material 52.00, machine 18.00.
    const Case cases[] = {
        {"CR", 120},    {"CC", 200},    {"CJ", 72},  {"JJ", 69.23}, {"CZ", 384.62}, {"JZ", 384.62},
        {"RR", 115.38}, {"RC", 208},    {"RJ", 72},  {"JC", 208},   {"JR", 120},
    };
    long id = 60;
    for (const Case& c : cases) {
        db1().resource(id, id + 1000, QString::fromUtf8(c.kind));
        db1().line(10, id, 4);
        ++id;
    }
    // Quantity 50 with multiple 2 makes the 100 that the amounts are based on.
    const int row = normRow(10, QStringLiteral("50"), QStringLiteral("1-1-1*2"));
    fb.setText(row, C::UnitPrice, QStringLiteral("100.00"));
    fb.setText(row, C::LabourPrice, QStringLiteral("30.00"));
    fb.setText(row, C::MaterialPrice, QStringLiteral("52.00"));
    fb.setText(row, C::MachinePrice, QStringLiteral("18.00"));
    // The row's coefficients do not touch percentage amounts.
    fb.setText(row, C::Adjustment, QStringLiteral("-2"));
    fb.setText(row, C::Name, QStringLiteral("安装"));
    ASSERT_TRUE(run().ok);
    const auto records = dmcj(QStringLiteral("DMXH=%1").arg(row));
    // Each percentage line writes one record, in line order, which lets the loop pair records with
    // cases.
    ASSERT_EQ(records.size(), std::size(cases));
    for (size_t i = 0; i < records.size(); ++i) {
        EXPECT_EQ(records[i].cjid, 60 + long(i));
        EXPECT_EQ(records[i].sysCode, 1060 + long(i));
        EXPECT_DOUBLE_EQ(records[i].number, cases[i].expected) << cases[i].kind;
    }
}

TEST_F(Decomposition, PercentUnitNormSpreadsLabourAndMachineAmounts)
{
    // The consumptions 10 and 5 must not show in the result, because a norm in % takes its
    // quantities from the row's amounts.
    db1().line(12, 1592, 10);
    db1().line(12, 3, 5);
    db1().line(12, -1, 1.2);  // coefficient lines write nothing
    db1().line(12, 44, 1, 4);
    // The multiple 3 is there to show that it is not applied: the labour amount comes out as
    // 123.45 and not three times that.
    const int row = normRow(12, QStringLiteral("1"), QStringLiteral("1-1-1*3"));
    fb.setText(row, C::Unit, QStringLiteral("%"));
    fb.setText(row, C::LabourAmount, QStringLiteral("123.45"));
    fb.setText(row, C::MachineAmount, QStringLiteral("67.80"));
    ASSERT_TRUE(run().ok);
    // Resource 1592 receives the labour amount and each other resource line the machine amount.
    // That includes the main material 44, which an ordinary norm leaves out.
    EXPECT_TRUE(sameContributions(contributions(row), {{1592, 123.45}, {3, 67.8}, {44, 67.8}}));
    const auto records = dmcj(QStringLiteral("DMXH=%1").arg(row));
    // The ID itself is written as the system code of the labour line.
    EXPECT_EQ(records[0].sysCode, 1592);
}

// ---- norms with their own conversion file ----

class ConversionFileDecomposition : public Decomposition {
protected:
    // A conversion file <number>.hs: the header with the coefficients, then one row per line
    // (code, quantity in use, ID, temporary-material number, kind) and a total row.
    void writeConversion(long number, const QString& coefficients,
                         const std::vector<std::tuple<long, double, long, long, QString>>& lines)
    {
        namespace I = InfoCJColumns;
        grid::GridModel g;
        g.setCols(I::Count);
        // Starts with the header alone; each line then adds one row below it.
        g.setRows(1);
        g.setFixedRows(1);
        const QStringList captions = I::headerCaptions();
        for (int c = 0; c < I::Count; ++c)
            g.setText(0, c, captions.at(c));
        // The coefficients are stored in the header cell of the kind column. This must come after
        // the loop above, which would otherwise overwrite them with the caption.
        g.setText(0, I::Kind, coefficients);
        for (const auto& [code, quantity, id, temp, kind] : lines) {
            // The row count before growing is the index of the new row.
            const int r = g.rows();
            g.setRows(r + 1);
            g.setText(r, I::Code, QString::number(code));
            g.setText(r, I::Quantity, QString::number(quantity));
            g.setText(r, I::ResourceId, QString::number(id));
            // A temporary number of 0 becomes an empty cell, which stands for an ordinary library
            // line.
            g.setText(r, I::TempNumber, temp ? QString::number(temp) : QString());
            g.setText(r, I::Kind, kind);
            g.setRowData(r, qlonglong(id));
        }
        // The total row carries an ID and an amount like a resource, so it checks that the reader
        // does not take it for one.
        const int total = g.rows();
        g.setRows(total + 1);
        g.setText(total, I::Name, I::TotalRowName);
        g.setText(total, I::ResourceId, QStringLiteral("-2"));
        g.setText(total, I::Amount, QStringLiteral("99.00"));
        // ASSERT_TRUE returns from the function it stands in, so this helper has to return void. A
        // failed save marks the test as failed but does not stop the test that called it.
        ASSERT_TRUE(grid::GridFile::save(g, materials::TempConversionFile::path(workFolder, number)));
    }

    int convertedRow(long number, const QString& quantity, const QString& code)
    {
        // The row still names norm 10, but these tests give that norm no lines, so what is written
        // for it comes from the conversion file.
        const int row = addRow(fb, SheetRowKind::OwnConversions, 1, 10, quantity, code);
        // This number ties the row to its file, for example 4 to 4.hs.
        fb.setText(row, C::ConversionFile, QString::number(number));
        return row;
    }
};

TEST_F(ConversionFileDecomposition, LinesOfTheFileWithItsCoefficients)
{
    // The first coefficient applies to labour and the third to machine.
    writeConversion(4, QStringLiteral("1.35;1;1.35;"),
                    {{1, 0.5, 1, 0, QStringLiteral("AA")},
                     {102, 2, 2, 0, QStringLiteral("AC")},
                     {102, 1, 2, 3, QStringLiteral("AC")},   // a temporary material, number 3
                     {903, 0.25, 3, 0, QStringLiteral("AD")}});
    // Quantity 10 with multiple 2 makes 20; the H after the multiple is ignored. Labour is 20 *
    // 0.5 * 1.35 = 13.5, the materials are 40 and 20, and machine is 20 * 0.25 * 1.35 = 6.75.
    const int row = convertedRow(4, QStringLiteral("10"), QStringLiteral("1-1-1*2H"));
    ASSERT_TRUE(run().ok);
    EXPECT_TRUE(sameContributions(contributions(row), {{1, 13.5}, {2, 40}, {2, 20}, {3, 6.75}}));
    const auto records = dmcj(QStringLiteral("DMXH=%1").arg(row));
    // Two lines share resource 2 and code 102, and the temporary number in hsCode is what tells
    // them apart.
    EXPECT_EQ(records[2].hsCode, 3);
    EXPECT_EQ(records[2].sysCode, 102);
    EXPECT_EQ(records[0].hsCode, 0);
}

TEST_F(ConversionFileDecomposition, MixRulesApplyToLibraryLinesButNotToTemporaryMaterials)
{
    writeConversion(5, QStringLiteral("1;1;1;"),
                    {{8001, 1, 8001, 0, QStringLiteral("BA")},    // kept whole (ready-mix, system 1)
                     {81020, 1, 8002, 2, QStringLiteral("BA")},   // temporary ready-mix: ends the keeping whole
                     {8003, 1, 8003, 0, QStringLiteral("BA")}});  // decomposed
    // With quantity 2 and the ready-mix mark, 8001 and the temporary 8002 each stay whole as 2,
    // and 8003 becomes 600 of cement and 1 of sand.
    const int row = convertedRow(5, QStringLiteral("2"), QStringLiteral("1-1-1H"));
    fb.setText(row, C::Check, QStringLiteral("1"));
    ASSERT_TRUE(run().ok);
    EXPECT_TRUE(sameContributions(contributions(row), {{8001, 2}, {8002, 2}, {20, 600}, {21, 1}}));
    // Now each mix kept whole is followed by its components, the temporary one included, while
    // 8003 still appears only through its parts.
    in.options.readyMixSecondAnalysis = true;
    ASSERT_TRUE(run().ok);
    EXPECT_TRUE(sameContributions(contributions(row), {{8001, 2}, {20, 600}, {21, 1}, {8002, 2}, {20, 600}, {21, 1},
                                                       {20, 600}, {21, 1}}));
}

TEST_F(ConversionFileDecomposition, MissingFileIsReportedAndTheRowLeftOut)
{
    // File 9.hs is never written. The row must then stay empty rather than fall back on the norm
    // it names.
    const int row = convertedRow(9, QStringLiteral("2"), QStringLiteral("1-1-1H"));
    ui::RecordingResponder boxes;
    const auto result = run();
    ASSERT_TRUE(result.ok);
    // A missing file is recorded in the report and, unlike a row error, shows no box.
    EXPECT_TRUE(boxes.texts().isEmpty());
    EXPECT_TRUE(contributions(row).empty());
    const auto issues = result.report.ofKind(AnalysisIssueKind::MissingConversionFile);
    ASSERT_EQ(issues.size(), 1);
    EXPECT_TRUE(issues[0].reason.contains(QStringLiteral("9.hs")));
}

}  // namespace
