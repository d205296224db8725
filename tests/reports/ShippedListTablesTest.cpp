// The shipped report lists over a unit work of a project of two single works: entering the tab
// with the program's dispatch builds every offered material, other-item, fee and summary table of
// every mode, edition and budget kind without a failure, and their bodies hold the page's rows.
#include "ListTablesSupport.h"

#include "reports/PrintData.h"
#include "reports/ReportIndex.h"

#include "editor/sheets/SheetColumns.h"
#include "platform/ui/RecordingResponder.h"

#include <QFile>

using namespace reporttest;
using namespace reports;

namespace {

// Fixture that writes one small set of linked pages into a temporary work folder, so that every
// mode, edition and budget kind is built from the same data. The figures agree across pages: the
// fee page's 1106 comes back in the class totals, in the single work's page and in the first row
// of the project page. Change them together.
class ShippedListTablesTest : public ListTableTest {
protected:
    void SetUp() override
    {
        // The base class sets up first, as the inherited folder, file paths and inputs are used
        // from here on.
        ListTableTest::SetUp();
        // GTEST_SKIP returns from SetUp at once, so no page is written and the test body does not
        // run.
        if (!reporttest::copyShippedReportLists(dir.path()))
            GTEST_SKIP() << "reference data not built";
        // A fatal assertion inside a helper leaves only that helper, so the failure has to be
        // looked for here before going on.
        if (HasFailure())
            return;
        namespace G = CJGridColumns;
        // The material rows carry a kind code and the closing rows a negative material id instead.
        // Each flag is set on one material only: the main material list on the first, provisional
        // on the second, the separate base on the third, none on the fourth. The subtotal's
        // difference of 5 is the first row's, the only material with one.
        savePage(cellPage(30, {
                                  {{G::Name, QStringLiteral("综合工日")}, {G::KindCode, QStringLiteral("AA")},
                                   {G::MarketAmount, QStringLiteral("100")}, {G::MainMaterialList, QStringLiteral("1")},
                                   {G::DifferenceAmount, QStringLiteral("5")}},
                                  {{G::Name, QStringLiteral("水泥")}, {G::KindCode, QStringLiteral("AB")},
                                   {G::MarketAmount, QStringLiteral("50")}, {G::Provisional, QStringLiteral("1")}},
                                  {{G::Name, QStringLiteral("砂子")}, {G::KindCode, QStringLiteral("AC")},
                                   {G::MarketAmount, QStringLiteral("30")}, {G::SeparateBaseFlag, QStringLiteral("1")}},
                                  {{G::Name, QStringLiteral("钢筋")}, {G::KindCode, QStringLiteral("ZC")},
                                   {G::MarketAmount, QStringLiteral("200")}},
                                  {{G::Name, QStringLiteral("小      计")}, {G::MaterialId, QStringLiteral("-2")},
                                   {G::DifferenceAmount, QStringLiteral("5")}},
                                  {{G::Name, QStringLiteral("合计")}, {G::MaterialId, QStringLiteral("-10")}},
                                  {{G::Name, QStringLiteral("其中：人工费合计")}, {G::MaterialId, QStringLiteral("-5")}},
                                  {{G::Name, QStringLiteral("      材料费合计")}, {G::MaterialId, QStringLiteral("-6")}},
                              }),
                 workFile(QStringLiteral("CJ")));
        // The second material page is a plain copy, so it must follow the save above. QFile::copy
        // does not overwrite an existing target.
        QFile::copy(workFile(QStringLiteral("CJ")), workFile(QStringLiteral("CJXXJ")));
        // The total row has a name but no number, and its 150 is 100 + 50.
        savePage(cellPage(8, {{{1, QStringLiteral("1")}, {2, QStringLiteral("暂列金额")}, {6, QStringLiteral("100")}},
                              {{1, QStringLiteral("2")}, {2, QStringLiteral("特殊项目费用")}, {6, QStringLiteral("50")}},
                              {{2, QStringLiteral("  合    计")}, {6, QStringLiteral("150")}}}),
                 workFile(QStringLiteral("QT")));
        // The detail pages start at column 0, one column to the left of the page above: number in
        // 0, name in 1, amount in 5.
        for (const char* detail : {"QT_1", "QT_2", "QT_3", "QT_4", "QT_5", "QT_6"})
            savePage(cellPage(8, {{{0, QStringLiteral("1")}, {1, QStringLiteral("明细")}, {5, QStringLiteral("10")}}}),
                     workFile(QString::fromLatin1(detail)));
        savePage(cellPage(8, {{{2, QStringLiteral("水泵")}, {6, QStringLiteral("10")}}}), workFile(QStringLiteral("SB")));
        savePage(cellPage(8, {{{1, QStringLiteral("单价措施项目费")}, {2, QStringLiteral("10")}}}),
                 workFile(QStringLiteral("CS_HZ")));
        // The amounts follow one another: 1.5% of 1000 is 15, 9% of 1015 is 91.35, entered as 91,
        // and 1000 + 15 + 91 = 1106.
        const grid::GridModel fees = cellPage(9, {
            {{1, QStringLiteral("1")}, {2, QStringLiteral("直接费")}, {5, QStringLiteral("1000")}},
            {{1, QStringLiteral("2")}, {2, QStringLiteral("社会保险费")}, {3, QStringLiteral("1.5%")},
             {4, QStringLiteral("直接费")}, {5, QStringLiteral("15")}, {8, QStringLiteral("G1")}},
            {{1, QStringLiteral("3")}, {2, QStringLiteral("税金")}, {3, QStringLiteral("9%")}, {5, QStringLiteral("91")},
             {8, QStringLiteral("G2")}},
            {{1, QStringLiteral("4")}, {2, QStringLiteral("工程造价")}, {5, QStringLiteral("1106")}},
        });
        for (const char* page : {"FY", "FY0", "FY1", "FY2"})
            savePage(fees, workFile(QString::fromLatin1(page)));
        // The fee summary page: number, name, amount, provisional amount.
        savePage(cellPage(5, {{{1, QStringLiteral("一")}, {2, QStringLiteral("分部分项工程费")}, {3, QStringLiteral("1000")}},
                              {{1, QStringLiteral("二")}, {2, QStringLiteral("暂估价")}, {3, QStringLiteral("50")}, {4, QStringLiteral("50")}}}),
                 workFile(QStringLiteral("FY_HZ")));
        // The two classes split the fee page's figures: direct cost 700 + 300 = 1000, total cost
        // 706 + 400 = 1106.
        grid::GridModel classes = cellPage(TotalFYColumns::Count, {{{TotalFYColumns::ClassName, QStringLiteral("装饰工程")},
                                                                   {TotalFYColumns::DirectCost, QStringLiteral("300")},
                                                                   {TotalFYColumns::TotalCost, QStringLiteral("400")}}});
        // On this page row 0 holds data as well, so the first class is written there directly.
        classes.setText(0, TotalFYColumns::ClassName, QStringLiteral("建筑工程"));
        classes.setText(0, TotalFYColumns::DirectCost, QStringLiteral("700"));
        classes.setText(0, TotalFYColumns::TotalCost, QStringLiteral("706"));
        savePage(classes, workFile(QStringLiteral("TotalFY")));
        // The project of two single works, the unit work in the first.
        const QString projectFolder = dir.filePath(QStringLiteral("项目"));
        // mkpath creates the project folder along with the single work's, so both saves below find
        // their directory.
        QDir().mkpath(projectFolder + QStringLiteral("/一号楼"));
        grid::GridModel project = cellPage(15, {{{1, QStringLiteral("一号楼")}, {2, QStringLiteral("1106")}},
                                               {{1, QStringLiteral("二号楼")}, {2, QStringLiteral("900")}}});
        grid::GridModel single = cellPage(15, {{{1, QStringLiteral("土建")}, {2, QStringLiteral("1106")}}});
        savePage(project, projectFolder + QStringLiteral("/XMFY"));
        savePage(single, projectFolder + QStringLiteral("/一号楼/DXFY"));
        // The folder of the single work's page bears the name in the project page's first row.
        inputs.projectSummaryPath = projectFolder + QStringLiteral("/XMFY");
        inputs.singleWorksSummaryPath = projectFolder + QStringLiteral("/一号楼/DXFY");
        inputs.buildingArea = 100;
    }
    // Records the message boxes raised during a test. It is not emptied between combinations, so
    // one message also fails the check in every later round.
    ui::RecordingResponder boxes;
};

}  // namespace

// The shipped lists give every table the print columns its totals and inserted lines are written
// into: entering the reports tab never stops on a shipped layout.
TEST_F(ShippedListTablesTest, EveryOfferedListTableIsBuiltInEveryModeEditionAndKind)
{
    const int kinds[] = {0, 1, 2, 3, 4};
    for (int mode : {1, 2})
        for (int edition : {0, 1, 2})
            for (int kind : kinds) {
                // Mode 1 runs kinds 1 to 3 and mode 2 kinds 1 to 4; over three editions that makes
                // 9 + 12 = 21 combinations.
                if (kind == 0 || (mode == 1 && kind > 3))
                    continue;
                SCOPED_TRACE(testing::Message() << "mode " << mode << " edition " << edition << " kind " << kind);
                inputs.pricingMode = mode;
                inputs.billSpec = edition;
                inputs.budgetKind = kind;
                // The tab and the rates start fresh in each round, while the inputs and the work
                // folder carry over.
                ReportTab tab;
                KindFeeRates rates;
                InitPrintTab(tab, inputs, rates, ReportDispatch::standard());
                EXPECT_TRUE(boxes.requests().isEmpty()) << boxes.lastText().toStdString();
                // An incomplete build ends the whole test, since the index read below would not be
                // worth checking; a message alone lets the loop go on.
                ASSERT_TRUE(tab.outcome.complete);
                // Every built table of these fillers whose page exists has body rows.
                for (int r = 0; r < tab.index.rows(); ++r) {
                    if (!isBuilt(tab.index, r))
                        continue;
                    const QString code = tab.index.text(r, IndexCol::TableCode);
                    const QString kindText = tab.index.text(r, IndexCol::DataKind);
                    // Table code and data kind together select the filler. Rows without one are
                    // passed over, and so are measure items and composite analysis, which
                    // ShippedAnalysisTablesTest covers with bill pages of its own.
                    const std::optional<Filler> filler = fillerFor(code, kindText);
                    if (!filler || *filler == Filler::MeasureItems || *filler == Filler::CompositeAnalysis)
                        continue;
                    // The print file is named after the report's number, not its table code.
                    const grid::GridModel t =
                        loadGrid(printFile(QStringLiteral("P_") + tab.index.text(r, IndexCol::Number)));
                    EXPECT_GT(bodyRows(t), 0) << code.toStdString() << "/" << kindText.toStdString();
                }
            }
}
