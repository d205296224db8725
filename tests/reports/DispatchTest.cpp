/*
 * Checks how a report table gets its body, given a table code and a data kind. fillerFor picks a
 * filler from the two; without one the table takes the generic sheet-copy path, where a code may
 * have a body of its own. The fill tests start from a table of 20 metadata rows and watch whether
 * rows are added behind them. They register fillers and bodies on a local ReportDispatch, while
 * the last tests check that the program's standard one is complete.
 */
#include "ReportTestSupport.h"

#include "reports/FillPrintData.h"
#include "reports/PageLoading.h"
#include "reports/PrintTable.h"
#include "reports/SheetCopy.h"

using namespace reports;
using namespace reporttest;

// The dispatch's order: the data-kind tests come before the table-code tests.
TEST(ReportDispatch, TheFirstTestThatHoldsChoosesTheFiller)
{
    struct Case {
        const char* code;
        const char* kind;
        std::optional<Filler> filler;
    };
    // The kind can outweigh the code: B112 goes to OtherItems, Equipment or MeasureItems depending
    // on it. Kinds are not matched by a plain prefix, as CJ and CJXXJ give Materials but CJX gives
    // nothing, and lower case does not match. nullopt sends the table down the generic path.
    const Case cases[] = {
        {"C1", "CJ", Filler::Materials},
        {"C9", "CJXXJ", Filler::Materials},
        {"C1", "CJX", std::nullopt},
        {"B6", "QT_3", Filler::OtherItems},
        {"B112", "QT", Filler::OtherItems},
        {"B1", "CS_HZ", Filler::MeasureSummary},
        {"B112", "SB", Filler::Equipment},
        {"B112", "CS", Filler::MeasureItems},
        {"B114", "FY", Filler::MeasureItems},
        {"B61", "FY", Filler::CompositeAnalysis},
        {"B66", "FBCS_FX", Filler::CompositeAnalysis},
        {"B6", "FY", Filler::Fees},
        {"B6", "FBCS", std::nullopt},
        {"FY_T", "X", Filler::Fees},
        {"B3", "FY3", Filler::Fees},
        {"b61", "FB", std::nullopt},
        {"B2", "fy", std::nullopt},
        {"BE", "FB", std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(fillerFor(QString::fromUtf8(c.code), QString::fromUtf8(c.kind)), c.filler) << c.code << "/" << c.kind;
}

class DispatchFillTest : public WorkFolderTest {
protected:
    grid::GridModel table()
    {
        // The finished table has rows 0 to 19, so the first body row of every fill is row 20.
        grid::GridModel list = emptyList(20);
        for (int r = 1; r <= 3; ++r)
            putDefinition(list, r, {QStringLiteral("列%1").arg(r), 20, 1, 1, 0, QString::number(r + 2)});
        QString title = QStringLiteral("表");
        grid::GridModel t;
        CreatTableCols(t, list, title, 1, 3, 1, QStringLiteral("DW"), inputs);
        return t;
    }
    void run(const ReportDispatch& dispatch, grid::GridModel& t, const QString& code, const QString& kind)
    {
        // Page cache and rates are new for each run, so a run sees the pages in the work folder
        // and nothing kept from an earlier one. The context refers to t, and the caller's table is
        // filled in place.
        PageCache pages(work, inputs.amountFormat);
        KindFeeRates rates;
        FillContext context{inputs, t, pages, rates};
        dispatch.FillPrintData(context, code, kind);
    }
};

TEST_F(DispatchFillTest, ARegisteredFillerWritesTheBodyAndAnUnregisteredOneLeavesTheMetadata)
{
    // The page exists, so the 20 rows after the first run are due to the missing filler and not to
    // missing data.
    savePage(sheetPage({{0, QStringLiteral("A"), QStringLiteral("甲")}}), workFile(QStringLiteral("CJ")));
    ReportDispatch dispatch;
    grid::GridModel t = table();
    run(dispatch, t, QStringLiteral("C1"), QStringLiteral("CJ"));
    EXPECT_EQ(t.rows(), 20);

    QStringList calls;
    dispatch.setFiller(Filler::Materials, [&](FillContext& context, const QString& code, const QString& kind) {
        calls << code + QLatin1Char('/') + kind;
        // A filler has to enlarge the table itself before it writes row 20.
        context.printData.setRows(21);
        context.printData.setText(20, 0, QStringLiteral("材料"));
    });
    EXPECT_TRUE(dispatch.hasFiller(Filler::Materials));
    run(dispatch, t, QStringLiteral("C1"), QStringLiteral("CJ"));
    EXPECT_EQ(calls, QStringList{QStringLiteral("C1/CJ")});
    EXPECT_EQ(t.text(20, 0), QStringLiteral("材料"));
}

// A table code of the generic path with a body of its own waits for it: metadata rows only; once
// registered, it runs in the sheet-copy frame.
TEST_F(DispatchFillTest, OwnBodiesRegisterIntoTheGenericPath)
{
    savePage(sheetPage({{0, QStringLiteral("A"), QStringLiteral("甲")}, {1, QStringLiteral("B"), QStringLiteral("乙")}}),
             workFile(QStringLiteral("FB")));
    ReportDispatch dispatch;
    EXPECT_TRUE(hasOwnBody(QStringLiteral("B81")));
    EXPECT_FALSE(hasOwnBody(QStringLiteral("B2")));
    grid::GridModel t = table();
    // An own body that is not registered does not fall back to the default one: the page has two
    // entries, yet no row is added.
    run(dispatch, t, QStringLiteral("B81"), QStringLiteral("FB"));
    EXPECT_EQ(t.rows(), 20);
    dispatch.setBody(QStringLiteral("B81"), [](SheetCopy& copy) {
        EXPECT_EQ(copy.out().rows(), 20 + copy.pageRows());  // sized once for every page row and a closing row
        // Only rows that are taken remain after the frame has finished: one call gives 20 + 1 = 21
        // rows, whatever size was set aside.
        copy.takeRow();
        // Page row 0 is not an entry, so row 2 is the second one, 乙.
        copy.put(1, copy.pageText(2, SheetColumns::Name));
    });
    run(dispatch, t, QStringLiteral("B81"), QStringLiteral("FB"));
    ASSERT_EQ(t.rows(), 21);
    EXPECT_EQ(t.text(20, 1), QStringLiteral("乙"));
    // The default body for any other code.
    t = table();
    run(dispatch, t, QStringLiteral("B2"), QStringLiteral("FB"));
    EXPECT_EQ(t.rows(), 22);
}

TEST_F(DispatchFillTest, AMissingPageLeavesTheMetadataRowsOnly)
{
    ReportDispatch dispatch;
    // No page is saved in this test. Each kind still has to end without a failure and keep the
    // title in place.
    for (const char* kind : {"FB", "FBCS", "FBCS_FX", "FB_FX"}) {
        grid::GridModel t = table();
        run(dispatch, t, QStringLiteral("B2"), QString::fromUtf8(kind));
        EXPECT_EQ(t.rows(), 20) << kind;
        EXPECT_EQ(t.text(0, 0), QStringLiteral("表"));
    }
}

TEST(ReportDispatch, TheProgramsDispatchHoldsTheSheetCopyBodiesAndTheListFillers)
{
    const ReportDispatch& standard = ReportDispatch::standard();
    EXPECT_TRUE(standard.hasBody(QStringLiteral("BE")));
    // The list names each filler that the case table expects. It is written by hand, so a new
    // filler has to be added here too.
    for (Filler f : {Filler::Materials, Filler::OtherItems, Filler::MeasureSummary, Filler::Equipment, Filler::Fees,
                     Filler::MeasureItems, Filler::CompositeAnalysis})
        EXPECT_TRUE(standard.hasFiller(f)) << int(f);
}

// Every table code with a body of its own has it registered in the program's dispatch.
TEST(SheetTablesDispatch, TheProgramsDispatchHoldsEveryOwnBody)
{
    const ReportDispatch& standard = ReportDispatch::standard();
    // The code alone does not lead to its body: B6 reaches it with kind FBCS, for which no filler
    // is chosen, but goes to Fees with FY. A code known to hasOwnBody without a registered body
    // would print its metadata rows only.
    for (const char* code : {"B81", "B82", "B83", "B84", "B91", "B92", "B101", "B102", "B129", "B130", "YS", "B6", "B9",
                             "A3", "A4", "BE"}) {
        EXPECT_TRUE(hasOwnBody(QString::fromLatin1(code))) << code;
        EXPECT_TRUE(standard.hasBody(QString::fromLatin1(code))) << code;
    }
}
