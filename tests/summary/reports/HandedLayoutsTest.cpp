// The shipped report lists as 汇总输出 hands them to the summary window: for an offered unit-work
// report, the table the window then builds, under its name and in columns whose headings name
// what the builder writes into them.
#include <gtest/gtest.h>

#include "platform/grid/GridModel.h"
#include "reports/PrintTable.h"
#include "reports/ReportIndex.h"
#include "reports/ReportInputs.h"
#include "reports/ReportList.h"
#include "reports/ShowPrintTable.h"
#include "reports/export/SummaryOutput.h"
#include "summary/billreports/FillReportQD.h"
#include "summary/normreports/FillReportYS.h"
#include "ReportFixture.h"

#include <set>

namespace {

using reporttest::ReportFixture;
using reporttest::U;
using summary::billreports::FillReportQD03;
using summary::billreports::FillReportQD13;
using summary::normreports::FillReportYS;

// What the window is handed for a report: its code and name and the two templates.
struct Handed {
    QString offeredName;  // the report's name in the unit work's index
    QString code;
    QString name;
    grid::GridModel title;
    grid::GridModel body;
};

reports::ReportInputs inputsOf(int billSpec, bool norm, int budgetKind)
{
    reports::ReportInputs in;
    in.programFolder = testdata::refdata(QString());
    in.pricingMode = norm ? 1 : 2;
    in.billSpec = billSpec;
    in.budgetKind = budgetKind;
    return in;
}

// The unit work's report index of an edition, mode and stage, from the shipped list.
grid::GridModel shippedIndex(const reports::ReportInputs& in)
{
    grid::GridModel list, index;
    const QString path = reports::reportListPath(in.programFolder, in.billSpec);
    reports::loadReportList(path, list);
    reports::FillTableIndex(list, in.isNormMode() ? reports::kNormBlockRow : reports::kBillBlockRow, index, path);
    reports::HideIndexCols(index, in);
    return index;
}

// As 汇总输出 on the offered report of `code`: the summary window's own table where the list has
// one, else the report as the unit work shows it.
Handed handed(int billSpec, bool norm, const QString& code, int budgetKind = 3)
{
    const reports::ReportInputs in = inputsOf(billSpec, norm, budgetKind);
    const grid::GridModel index = shippedIndex(in);
    int row = -1;
    for (int r = 0; r < index.rows() && row < 0; ++r)
        if (reports::isOffered(index, r) && index.text(r, reports::IndexCol::TableCode) == code)
            row = r;
    Handed out;
    if (row < 0) {
        ADD_FAILURE() << "no offered report " << code.toStdString();
        return out;
    }
    out.offeredName = index.text(row, reports::IndexCol::Name);
    if (std::optional<reports::summary::SummaryTable> t = reports::summary::summaryTableOf(index, row, in)) {
        out.code = t->reportCode;
        out.name = t->reportName;
        out.title = t->title;
        out.body = t->body;
        return out;
    }
    grid::GridModel list, printData;
    reports::loadReportList(reports::reportListPath(in.programFolder, billSpec), list);
    QString title = index.text(row, reports::IndexCol::Title);
    const auto whole = [&](int col) { return index.text(row, col).toInt(); };
    reports::CreatTableCols(printData, list, title, whole(reports::IndexCol::FirstDefinition),
                            whole(reports::IndexCol::DefinitionCount), whole(reports::IndexCol::HeaderLevels),
                            index.text(row, reports::IndexCol::Scope), in);
    reports::ShowPrintTable(printData, out.title, out.body);
    out.code = code;
    out.name = out.offeredName;
    return out;
}

// The shown headings of a table of one heading row, by column ("" for a hidden column).
QStringList headings(const Handed& h)
{
    QStringList out;
    for (int c = 0; c < h.body.cols(); ++c)
        out << (h.body.colWidth(c) > 0 ? h.title.text(0, c) : QString());
    return out;
}

class HandedLayouts : public ReportFixture {
public:
    // Builds the handed table over the fixture with the window's grid laid out by its body
    // template; the cells of the first row whose column `key` holds `keyText`, by heading.
    std::map<QString, QString> rowByHeading(const summary::ReportBuilder& builder, const Handed& h, int billSpec,
                                            const QString& key, const QString& keyText)
    {
        run(builder, h.code, h.body.cols(), 2, QStringLiteral("h_ProjectOrg.ID not in(-2)"), billSpec);
        const QStringList heads = headings(h);
        const int keyCol = int(heads.indexOf(key));
        std::map<QString, QString> out;
        if (keyCol < 0) {
            ADD_FAILURE() << "no column " << key.toStdString();
            return out;
        }
        for (int r = 0; r < grid.rows() && out.empty(); ++r)
            if (grid.text(r, keyCol) == keyText)
                for (int c = 0; c < grid.cols(); ++c)
                    if (!heads[c].isEmpty())
                        out[heads[c]] = grid.text(r, c);
        if (out.empty())
            ADD_FAILURE() << "no row with " << keyText.toStdString() << " under " << key.toStdString();
        return out;
    }
};

// The fee detail table: the name, its base text, rate and amount under their own headings in
// every edition; the unit work's own table keeps its layout.
TEST_F(HandedLayouts, TheFeeDetailShowsEachValueUnderItsHeading)
{
    charge(3, 1, U(u"规费"), 0, U(u"分部分项工程费+措施项目费"), 300, QStringLiteral("G1"));
    charge(3, 6, U(u"社保"), 2, U(u"直接费"), 20, QStringLiteral("G1.1"));
    charge(3, 13, U(u"税金"), 3.41, U(u"税前造价"), 110.5, QStringLiteral("G2"));
    for (int billSpec : {0, 1, 2}) {
        SCOPED_TRACE(billSpec);
        const Handed h = handed(billSpec, false, QStringLiteral("B13"));
        EXPECT_EQ(h.code, QStringLiteral("B13"));
        EXPECT_EQ(h.name, U(u"规费、税金项目计价表"));
        EXPECT_EQ(headings(h), (QStringList{U(u"序号"), QString(), U(u"项目名称"), U(u"计算基础"), U(u"计算费率(%)"), U(u"金额(元)")}));
        const auto cells = rowByHeading(billSpec == 0 ? FillReportQD03 : FillReportQD13, h, billSpec, U(u"项目名称"), U(u"社保"));
        EXPECT_EQ(cells.at(U(u"计算基础")), U(u"直接费"));
        EXPECT_EQ(cells.at(U(u"计算费率(%)")), QStringLiteral("2.00%"));
        EXPECT_EQ(cells.at(U(u"金额(元)")), QStringLiteral("20.00"));
    }
}

// The labour, material and machine summary: 2008 and 2013 build their material summary "C11"
// with its provisional mark, 2003 its "C1", each in columns as wide as the table.
TEST_F(HandedLayouts, TheMaterialSummaryReachesTheTableOfTheEdition)
{
    insert(QStringLiteral("h_Project_CLB"), {{"TreeID", 3}, {"MaterialID", 7}, {"MaterialKind", 20}, {"Code", QStringLiteral("0401")},
                                             {"jcName", U(u"水泥")}, {"jcUnit", QStringLiteral("t")}, {"Number_xh", 2}, {"Price_S", 400},
                                             {"Price_C", 380}, {"Price_P", 350}, {"Price_SHJ", 800}, {"Price_CHJ", 760},
                                             {"Price_PHJ", 700}, {"DQCJ", 20}, {"DQCE", 40}, {"bZG", -1}});
    const struct {
        int billSpec;
        const char* code;
        int cols;
    } cases[] = {{0, "C1", 13}, {1, "C11", 14}, {2, "C11", 14}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.billSpec);
        const Handed h = handed(c.billSpec, false, QStringLiteral("C1"));
        EXPECT_EQ(h.offeredName, U(u"人工、材料、机械台班汇总表"));
        EXPECT_EQ(h.code, QString::fromLatin1(c.code));
        EXPECT_EQ(h.name, U(u"人工、材料、机械台班汇总表"));
        EXPECT_EQ(h.body.cols(), c.cols);
        options.CollectCJ = false;
        const auto cells = rowByHeading(c.billSpec == 0 ? FillReportQD03 : FillReportQD13, h, c.billSpec, U(u"编码"),
                                        QStringLiteral("0401"));
        EXPECT_EQ(cells.at(U(u"名称及规格")), U(u"水泥"));
        EXPECT_EQ(cells.at(U(u"定额价")), QStringLiteral("350.00"));
        EXPECT_EQ(cells.at(U(u"价差合计")), QStringLiteral("40.00"));
        if (c.cols == 14)
            EXPECT_EQ(cells.at(U(u"备注")), U(u"暂估价"));
    }
}

// The owner-supplied materials: the window's table is named for what it lists, in bill and
// norm mode alike, and the unit work's own table of that code is named for its provisional
// materials.
TEST_F(HandedLayouts, TheOwnerSuppliedMaterialsAreNamedForWhatTheyList)
{
    const auto material = [&](int id, const QString& code, const QString& name, int owner) {
        insert(QStringLiteral("h_Project_CLB"), {{"TreeID", 3}, {"MaterialID", id}, {"MaterialKind", 20}, {"Code", code}, {"jcName", name},
                                                 {"jcUnit", QStringLiteral("t")}, {"Number_xh", 2}, {"Price_S", 400}, {"Price_C", 380},
                                                 {"Price_SHJ", 800}, {"Price_CHJ", 760}, {"DQCE", 40}, {"bJB", owner}, {"bZG", -1 - owner}});
    };
    material(7, QStringLiteral("0401"), U(u"水泥"), -1);
    material(8, QStringLiteral("0402"), U(u"砂子"), 0);
    const struct {
        int billSpec;
        bool norm;
    } cases[] = {{0, false}, {1, false}, {2, false}, {1, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.billSpec * 10 + c.norm);
        const Handed h = handed(c.billSpec, c.norm, QStringLiteral("C2"));
        EXPECT_EQ(h.offeredName, U(u"暂估价材料表"));
        EXPECT_EQ(h.code, QStringLiteral("C2"));
        EXPECT_EQ(h.name, U(u"甲供材料表"));
        EXPECT_EQ(h.title.text(0, 0).isEmpty(), false);
        const summary::ReportBuilder& builder = c.norm ? FillReportYS : c.billSpec == 0 ? FillReportQD03 : FillReportQD13;
        const auto cells = rowByHeading(builder, h, c.billSpec, U(u"编码"), QStringLiteral("0401"));
        EXPECT_EQ(cells.at(U(u"名称及规格")), U(u"水泥"));
        EXPECT_EQ(cells.at(U(u"市场价合价(元)")), QStringLiteral("800.00"));
        for (int r = 0; r < grid.rows(); ++r)
            for (int col = 0; col < grid.cols(); ++col)
                EXPECT_NE(grid.text(r, col), U(u"砂子")) << "not owner-supplied";
    }
}

// The other items: each table once in the unit work's index, and 汇总输出 on it builds the
// project-wide table in the layout of the edition.
TEST_F(HandedLayouts, EachOtherItemTableIsOfferedOnceAndReachesItsProjectWideTable)
{
    for (int billSpec : {0, 1, 2})
        for (int kind = 1; kind <= 4; ++kind) {
            SCOPED_TRACE(billSpec * 10 + kind);
            const grid::GridModel index = shippedIndex(inputsOf(billSpec, false, kind));
            std::set<QString> names;
            for (int r = 0; r < index.rows(); ++r)
                if (reports::isOffered(index, r) && index.text(r, reports::IndexCol::DataKind).startsWith(QStringLiteral("QT")))
                    EXPECT_TRUE(names.insert(index.text(r, reports::IndexCol::Name)).second)
                        << index.text(r, reports::IndexCol::Name).toStdString();
        }
    insert(QStringLiteral("h_ProjectQT"), {{"dtTreeID", 3}, {"CorpCode", QStringLiteral("1")}, {"Title", U(u"暂列金额")},
                                           {"Unit", U(u"项 ")}, {"Number", 1}, {"dResult", 5000}, {"strBZ", QString()}});
    const struct {
        int billSpec;
        const char* offered;
        const char* code;
        int cols;
    } cases[] = {{0, "BA1", "BA", 3}, {2, "BA1", "BA", 7}, {1, "B71", "B121", 7}, {2, "B75", "B125", 6}, {2, "B126", "B126", 7}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.offered);
        const Handed h = handed(c.billSpec, false, QString::fromLatin1(c.offered));
        EXPECT_EQ(h.code, QString::fromLatin1(c.code));
        EXPECT_EQ(h.name, h.offeredName);
        EXPECT_EQ(h.body.cols(), c.cols);
    }
    const Handed ba = handed(2, false, QStringLiteral("BA1"));
    const auto cells = rowByHeading(FillReportQD13, ba, 2, U(u"项目名称"), U(u"暂列金额"));
    EXPECT_EQ(cells.at(U(u"金额(元)")), QStringLiteral("5000.00"));
}

}  // namespace
