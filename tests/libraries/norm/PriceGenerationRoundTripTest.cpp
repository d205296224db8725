// What the generator writes is what the editor prices with: 济南's labour price raised in the
// shipped system, the first chapter's norms regenerated for 济南, and 1-1-1 typed by its code into
// a unit work of 济南 enters at its new price.
#include "../../editor/entry/EntryTestSupport.h"

#include "libraries/data/NormSystems.h"
#include "libraries/norm/PriceGeneration.h"

namespace {

using namespace entrytest;

class GenerationRoundTrip : public EntryFixture {
protected:
    QString enteredPrice(const QString& code)
    {
        if (sheet().rows() < 6)
            sheet().setRows(6);
        putBill(1, QStringLiteral("010101001001"), QStringLiteral("10"));
        for (int r = 2; r < sheet().rows(); ++r)
            for (int c = 0; c < sheet().cols(); ++c)
                sheet().setText(r, c, QString());
        select(1);
        double number = 0;
        if (!core->FillDeInfo(code, 1, number))
            return QStringLiteral("not entered");
        return cell(sheet().row(), C::UnitPrice);
    }
};

TEST_F(GenerationRoundTrip, ARepricedNormEntersAUnitWorkOfItsRegionAtItsNewPrice)
{
    if (!ready())
        return;
    db::Connection norm;
    norm.open(path(QStringLiteral("SysData/HJ.mdb")));
    const QString before = enteredPrice(QStringLiteral("1-1-1"));
    const double stored = norm.query(QStringLiteral("SELECT CorePrice FROM D_DMDJSD D JOIN D_DM M ON D.DMID=M.ID "
                                                    "WHERE M.DECode='1-1-1' AND D.CoreCode='JN'"))
                              .number(0);
    ASSERT_DOUBLE_EQ(before.toDouble(), stored);
    // 综合工日（土建） in 济南 from its price to 200.
    norm.execute(QStringLiteral("UPDATE D_CJDJSD SET CorePrice=200 WHERE MateID=1 AND CoreCode='JN'"));

    const normlib::SystemList systems = normlib::LoadSystemList(mainConn, path(QStringLiteral("SysData")));
    ASSERT_FALSE(systems.isEmpty());
    QStringList prompts, log;
    normlib::GenerationHooks hooks;
    hooks.ask = [&](const QString& first, const QString&) {
        prompts << first;
        return normlib::PriceAnswer::All;
    };
    hooks.log = [&](const QString& line) { log << line; };
    normlib::PriceGenerator generator(norm, normlib::LoadGenerationSettings(mainConn, systems.front()), hooks);
    normlib::GenerationOptions options;
    options.norms = true;
    options.chapters = {{QStringLiteral("[1-1]"), 1, 1}};
    ASSERT_TRUE(generator.Run({{QStringLiteral("济南市"), QStringLiteral("JN"), QStringLiteral("SD")}}, options));
    ASSERT_FALSE(prompts.isEmpty());
    EXPECT_TRUE(prompts.front().startsWith(QStringLiteral("定额 1-1-1 的原价为："))) << prompts.front().toStdString();

    const double repriced = norm.query(QStringLiteral("SELECT CorePrice FROM D_DMDJSD D JOIN D_DM M ON D.DMID=M.ID "
                                                      "WHERE M.DECode='1-1-1' AND D.CoreCode='JN'"))
                                .number(0);
    EXPECT_GT(repriced, stored);
    const QString after = enteredPrice(QStringLiteral("1-1-1"));
    EXPECT_DOUBLE_EQ(after.toDouble(), repriced) << after.toStdString();
    // 青岛, whose prices were not regenerated, keeps them.
    EXPECT_EQ(norm.query(QStringLiteral("SELECT COUNT(*) FROM D_CJDJSD WHERE CoreCode='QD' AND MateID=1 AND CorePrice=200")).integer(0), 0);
}

// The shipped sample is priced by the one rule every place uses: regenerating the mixes, the norms
// and the stored conversions of both regions from the resources' prices finds every stored price
// as it is (no question, nothing written). So a norm or a mix at unchanged prices keeps the library's price
// wherever it is rolled up again: the sheet, the materials tab's repricing, the item pane.
TEST_F(GenerationRoundTrip, TheShippedPricesAreThoseOfTheOneRule)
{
    if (!ready())
        return;
    db::Connection norm;
    norm.open(path(QStringLiteral("SysData/HJ.mdb")));
    const auto prices = [&norm] {
        QStringList all;
        for (const char* table : {"D_CJDJSD", "D_DMDJSD"})
            for (db::Recordset rs = norm.query(QStringLiteral("SELECT * FROM %1 ORDER BY 1, 2").arg(QLatin1String(table)));
                 !rs.eof(); rs.moveNext()) {
                QStringList row;
                for (int f = 0; f < rs.fieldCount(); ++f)
                    row << rs.text(f);
                all << row.join(QLatin1Char('|'));
            }
        return all;
    };
    const QStringList before = prices();
    const normlib::SystemList systems = normlib::LoadSystemList(mainConn, path(QStringLiteral("SysData")));
    ASSERT_FALSE(systems.isEmpty());
    QStringList prompts;
    normlib::GenerationHooks hooks;
    hooks.ask = [&](const QString& first, const QString& second) {
        prompts << first + second;
        return normlib::PriceAnswer::Skip;
    };
    normlib::PriceGenerator generator(norm, normlib::LoadGenerationSettings(mainConn, systems.front()), hooks);
    normlib::GenerationOptions options;
    options.mixes = true;
    options.norms = true;
    options.conversions = true;
    for (db::Recordset rs = norm.query(QStringLiteral("SELECT DISTINCT TomeCode, ChartCode FROM D_DM ORDER BY 1, 2")); !rs.eof();
         rs.moveNext())
        options.chapters.push_back({QStringLiteral("[%1-%2]").arg(rs.integer(0)).arg(rs.integer(1)), int(rs.integer(0)),
                                    int(rs.integer(1))});
    ASSERT_TRUE(generator.Run({{QStringLiteral("济南市"), QStringLiteral("JN"), QStringLiteral("SD")},
                               {QStringLiteral("青岛市"), QStringLiteral("QD"), QStringLiteral("SD")}},
                              options));
    EXPECT_TRUE(prompts.isEmpty()) << prompts.join(QLatin1Char('\n')).toStdString();
    EXPECT_TRUE(prices() == before) << "a stored price was rewritten";
}

}  // namespace
