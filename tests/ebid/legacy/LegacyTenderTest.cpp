// The earlier writers' tender packages (招标格式, 1 招标编制): every unit work's bills, measure items
// and other items without prices, the same in both variants.
#include "LegacyFixture.h"

#include "editor/measures/OtherItems.h"

using namespace legacytest;

namespace {

namespace S = SheetColumns;
namespace Q = measures::OtherItemsColumns;

class LegacyTenderTest : public LegacyFixture {
protected:
    grid::GridModel oneUnitWork(const UnitWork& uw) { return makeTree(QStringLiteral("项目"), {{QStringLiteral("单项"), {uw}}}); }
    Package tender(const grid::GridModel& tree, bool laiwu) { return run(tree, variantOf(laiwu), legacybid::kTenderKind); }

    static Cells priced(const char* code, const char* level, const char* unit = "m3")
    {
        Cells cells = {{S::Code, QString::fromUtf8(code)}, {S::Name, QStringLiteral("名称 ") + QString::fromUtf8(code)},
                       {S::Unit, QString::fromUtf8(unit)}, {S::Quantity, QStringLiteral("12.50")},
                       {S::Level, QString::fromUtf8(level)}, {S::ProvisionalPrice, QStringLiteral("40")}};
        for (int col : {S::UnitPrice, S::LabourPrice, S::CompositeLabour, S::CompositeMaterial, S::CompositeMachine,
                        S::ManagementFee, S::Profit, S::BaseLabourPrice, S::BaseMaterialPrice, S::BaseMachinePrice})
            cells.push_back({col, QStringLiteral("99.9")});
        return cells;
    }
};

// Bills with norms under them give the bills only: code, title, unit with a blank, quantity;
// every price 0, bFlag and Sum_zg the template's; qdKind the class less 1 in both variants
// (-1 for a code without one, as the format has it); no quota rows, no resources.
TEST_F(LegacyTenderTest, BillsWithoutPricesOrQuotas)
{
    UnitWork uw = sampleUnitWork(QStringLiteral("土建"));
    uw.fb = {priced("010101001001", "0"), priced("1-1-1", "1"), priced("1-1-2", "1"), priced("00012", "2"),
             priced("040101001001", ""), priced("060101001001", "0", ""), priced("EB001", "0"), priced("补0201", "0"),
             priced("X001", "0"), priced("", "0"), priced("  ", "0"), priced("AB001", "1")};
    uw.withGccj = false;
    const grid::GridModel tree = oneUnitWork(uw);
    for (bool laiwu : {false, true}) {
        Package p = tender(tree, laiwu);
        ASSERT_TRUE(p.result.ok) << p.result.error.toStdString();
        EXPECT_EQ(column(p.c(), "SELECT Code || ':' || Title || ':[' || Unit || ']:' || printf('%g', gclNumber) || ':' || qdKind || ':'"
                                " || bFlag || ':' || printf('%g', Sum_zg) || ':' || printf('%g', Price + SumR + SumC + SumJ + SumR_P"
                                " + SumC_P + SumJ_P + ChargeManager + ChargeLR) FROM h_ProjectQD ORDER BY ID"),
                  (QStringList{QStringLiteral("010101001001:名称 010101001001:[m3 ]:12.5:0:0:0:0"),
                               QStringLiteral("040101001001:名称 040101001001:[m3 ]:12.5:3:0:0:0"),
                               QStringLiteral("060101001001:名称 060101001001:[ ]:12.5:5:0:0:0"),
                               QStringLiteral("EB001:名称 EB001:[m3 ]:12.5:4:0:0:0"),
                               QStringLiteral("补0201:名称 补0201:[m3 ]:12.5:1:0:0:0"),
                               QStringLiteral("X001:名称 X001:[m3 ]:12.5:-1:0:0:0"),
                               QStringLiteral("  :名称   :[m3 ]:12.5:-1:0:0:0")}))
            << laiwu;
        for (const char* table : {"h_ProjectQuota", "h_Project_CLB", "h_ProjectCharge"})
            EXPECT_EQ(field(p.c(), (QByteArray("SELECT COUNT(*) FROM ") + table).constData()), QStringLiteral("0")) << table;
    }
}

// Measure items: every coded row at level 0, its title and quantity, Code 0, TreeID -1, qdKind the
// measure class less 1 in both variants; no prices, no unit, no quotas.
TEST_F(LegacyTenderTest, MeasureItemsWithoutPrices)
{
    UnitWork uw = sampleUnitWork(QStringLiteral("土建"));
    uw.cs = {priced("CS01", "0", "项"), priced("1-1-1", "1"), priced("CS03", ""), priced("CS05001", "0"), priced("CS00", "0"),
             priced("CS06", "0"), priced("CS17", "0"), priced("CSab", "0"), priced("C", "0"), priced("", "0"), priced("CS02", "1")};
    const grid::GridModel tree = oneUnitWork(uw);
    for (bool laiwu : {false, true}) {
        Package p = tender(tree, laiwu);
        ASSERT_TRUE(p.result.ok) << p.result.error.toStdString();
        EXPECT_EQ(column(p.c(), "SELECT Title || ':' || qdKind || ':' || Code || ':' || TreeID || ':' || printf('%g', gclNumber)"
                                " || ':' || printf('%g', dRate + dExpress + Price + RateRG + SumR + SumC + SumJ + SumR_P + SumC_P"
                                " + SumJ_P + ChargeManager + ChargeLR) FROM h_ProjectCS ORDER BY ID"),
                  (QStringList{QStringLiteral("名称 CS01:0:0:-1:12.5:0"), QStringLiteral("名称 CS03:2:0:-1:12.5:0"),
                               QStringLiteral("名称 CS05001:4:0:-1:12.5:0"), QStringLiteral("名称 CS00:0:0:-1:12.5:0"),
                               QStringLiteral("名称 CS06:0:0:-1:12.5:0"), QStringLiteral("名称 CS17:0:0:-1:12.5:0"),
                               QStringLiteral("名称 CSab:0:0:-1:12.5:0"), QStringLiteral("名称 C:0:0:-1:12.5:0")}))
            << laiwu;
        EXPECT_EQ(field(p.c(), "SELECT COUNT(*) FROM h_ProjectQuota"), QStringLiteral("0"));
    }
}

// Other items as the priced writer takes them, dResult 0; the row numbered exactly "2.1" gets the
// bare title of the general-contracting service fee, whatever its name shows.
TEST_F(LegacyTenderTest, OtherItemsAndTheServiceFeeRow)
{
    const auto item = [](const char* number, const char* name, const char* quantity = "1", const char* unit = "项") {
        return Cells{{Q::Number, QString::fromUtf8(number)}, {Q::Name, QString::fromUtf8(name)}, {Q::Unit, QString::fromUtf8(unit)},
                     {Q::Quantity, QString::fromUtf8(quantity)}, {Q::UnitPrice, QStringLiteral("80")}, {Q::Amount, QStringLiteral("80")}};
    };
    UnitWork uw = sampleUnitWork(QStringLiteral("土建"));
    uw.qt = {
        item("2.1", "(4)总承包服务费(分包工程造价*3%)"),  // the bare title
        item("2.10", "二点十"),                          // near-misses keep their names
        item(" 2.1", "前有空格"),
        item("2.1 ", "后有空格"),
        item("2.2", "二点二", "", ""),
        item("2.1", ""),                                 // no name: skipped before the title rule
        item("", "  合    计", ""),
    };
    const grid::GridModel tree = oneUnitWork(uw);
    for (bool laiwu : {false, true}) {
        Package p = tender(tree, laiwu);
        ASSERT_TRUE(p.result.ok) << p.result.error.toStdString();
        EXPECT_EQ(column(p.c(), "SELECT Title || ':[' || Unit || ']:' || printf('%g', Number) || ':' || printf('%g', dResult) || ':'"
                                " || Code || ':' || strExpress || strRate FROM h_ProjectQT ORDER BY ID"),
                  (QStringList{QStringLiteral("(4)总承包服务费:[项 ]:1:0:0:  "), QStringLiteral("二点十:[项 ]:1:0:0:  "),
                               QStringLiteral("前有空格:[项 ]:1:0:0:  "), QStringLiteral("后有空格:[项 ]:1:0:0:  "),
                               QStringLiteral("二点二:[ ]:0:0:0:  "), QStringLiteral("  合    计:[项 ]:0:0:0:  ")}))
            << laiwu;
    }
    // The priced run keeps the name and the amount.
    Package priced = run(tree, legacybid::pbqdVariant());
    ASSERT_TRUE(priced.result.ok);
    EXPECT_EQ(field(priced.c(), "SELECT Title || ':' || printf('%g', dResult) FROM h_ProjectQT ORDER BY ID"),
              QStringLiteral("(4)总承包服务费(分包工程造价*3%):80"));
}

// A damaged FB, CS or QT page fails the tender run with the unit work and the page named, and
// no package is written; the previous one stays.
TEST_F(LegacyTenderTest, DamagedPagesMakeNoPackage)
{
    const grid::GridModel good = oneUnitWork(sampleUnitWork(QStringLiteral("土建")));
    ASSERT_TRUE(tender(good, true).result.ok);
    const QByteArray before = packageBytes(QStringLiteral("项目"));
    for (const char* page : {"FB", "CS", "QT"}) {
        UnitWork uw = sampleUnitWork(QStringLiteral("安装"));
        const QByteArray junk(200, 'z');
        (QLatin1String(page) == QLatin1String("FB") ? uw.damagedFb : QLatin1String(page) == QLatin1String("QT") ? uw.damagedQt : uw.damagedCs) = junk;
        const grid::GridModel tree = oneUnitWork(uw);
        for (bool laiwu : {false, true}) {
            const bideval::PackageResult r = tender(tree, laiwu).result;
            EXPECT_FALSE(r.ok) << page;
            EXPECT_TRUE(r.error.contains(QStringLiteral("“单项/安装”")) && r.error.contains(QLatin1String(page))) << r.error.toStdString();
            EXPECT_EQ(packageBytes(QStringLiteral("项目")), before) << page;
        }
    }
}

}  // namespace
