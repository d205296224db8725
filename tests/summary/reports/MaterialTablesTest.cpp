// The flagged material tables ("BC" key materials, "C2" owner-supplied) of the three builders in
// both displays: grouping and sums over the chosen works, the code order with its tie-break, the
// zero rules per display, totals of the shown amounts, name rows and numbering in separate display.
#include <gtest/gtest.h>

#include "summary/billreports/FillReportQD.h"
#include "summary/normreports/FillReportYS.h"

#include "ReportFixture.h"
#include "common/QStringPrinter.h"

namespace {

using reporttest::ReportFixture;
using summary::billreports::FillReportQD03;
using summary::billreports::FillReportQD13;
using summary::normreports::FillReportYS;

QStringList L(std::initializer_list<const char16_t*> rows)
{
    QStringList out;
    for (const char16_t* r : rows)
        out << QString::fromUtf16(r);
    return out;
}
QString U(const char16_t* s)
{
    return QString::fromUtf16(s);
}

class MaterialTables : public ReportFixture {
public:
    void material(int work, const QString& code, const QString& name, double quantity, double market, double region, int keyMark,
                  int ownerMark)
    {
        insert(QStringLiteral("h_Project_CLB"), {{"TreeID", work}, {"MaterialID", 1}, {"Code", code}, {"jcName", name}, {"jcUnit", U(u"t")},
                                                 {"Number_xh", quantity}, {"Price_S", market}, {"Price_C", region},
                                                 {"Price_SHJ", quantity * market}, {"Price_CHJ", quantity * region},
                                                 {"DQCE", quantity * (market - region)}, {"bZL", keyMark}, {"bJB", ownerMark}});
    }
};

TEST_F(MaterialTables, CollectedDisplayGroupsTheChosenWorksMaterials)
{
    material(3, QStringLiteral("10"), U(u"钢筋"), 2, 4000, 3900, -1, 0);
    material(6, QStringLiteral("10"), U(u"钢筋"), 1.5, 4000, 3900, -1, -1);
    material(6, QStringLiteral("10"), U(u"钢筋"), 1, 4100, 3900, -1, 0);  // another price: another row
    material(3, QStringLiteral("2"), U(u"水泥"), 0, 0, 0, 1, 0);           // a flag of 1 counts too
    material(3, QStringLiteral("A1"), U(u"砂子"), 0.004, 1, 1, -1, 0);      // not a number: ordered first
    material(3, QString(), U(u"无编码"), 1, 1, 1, -1, 0);                    // no code: left out
    material(4, QStringLiteral("3"), U(u"石子"), 1, 50, 50, 0, 0);           // not flagged
    for (const summary::ReportBuilder& builder : {summary::ReportBuilder(FillReportQD03), summary::ReportBuilder(FillReportQD13),
                                                  summary::ReportBuilder(FillReportYS)}) {
        EXPECT_EQ(run(builder, QStringLiteral("BC"), 10),
                  L({u"1|A1|砂子|t|0.004|1.00|1.00|0.00|0.00", u"2|2|水泥|t|0.00|0.00|0.00|0.00|0.00",
                     u"3|10|钢筋|t|3.50|4000.00|3900.00|14000.00|13650.00|350.00", u"4|10|钢筋|t|1.00|4100.00|3900.00|4100.00|3900.00|200.00",
                     u"||   合     计|||||18100.00"}));
        EXPECT_EQ(build->columnTypes(), (std::vector<int>{3, 8, 8, 8, 14, 14, 14, 14, 14, 14}));
        EXPECT_TRUE(build->nameRows().empty()) << "no name rows in the collected display";
        EXPECT_EQ(run(builder, QStringLiteral("C2"), 10),
                  L({u"1|10|钢筋|t|1.50|4000.00|3900.00|6000.00|5850.00|150.00", u"||   合     计|||||6000.00"}));
    }
}

TEST_F(MaterialTables, SeparateDisplayListsEachWorksRowsUnderItsNames)
{
    options.CollectCJ = false;
    material(3, QStringLiteral("10"), U(u"钢筋"), 2, 4000, 3900, -1, 0);
    material(3, QString(), U(u"无编码"), 1, 0.004, 0, -1, 0);
    material(4, QStringLiteral("3"), U(u"石子"), 1, 50, 50, 0, 0);
    material(6, QStringLiteral("2"), U(u"水泥"), 0, 0, 0, -1, 0);
    const QStringList expected = L({u"|| 办公楼", u"||  主楼", u"||   土建", u"1|10|钢筋|t|2.00|4000.00|3900.00|8000.00|7800.00|200.00",
                                    u"2||无编码|t|1.00|0.00||0.00||0.00", u"||   合     计|||||8000.00", u"||  附楼", u"||   安装", u"1|2|水泥|t",
                                    u"||   合     计|||||0.00"});
    EXPECT_EQ(run(FillReportQD13, QStringLiteral("BC"), 10), expected);
    EXPECT_EQ(run(FillReportYS, QStringLiteral("BC"), 10), expected);
    options.SequenceNum = true;
    EXPECT_EQ(run(FillReportQD03, QStringLiteral("BC"), 10).at(8), U(u"3|2|水泥|t"));
    EXPECT_EQ(run(FillReportQD03, QStringLiteral("C2"), 10), QStringList()) << "nothing owner-supplied: no rows at all";
}

}  // namespace
