// The regional price generator without its window: the decision rule, the order of the steps,
// the item range, each generator over the small system of GenerationFixture.h, a run stopped
// between items, skipped regions, and the log's workbook.
#include "GenerationFixture.h"

#include <QFile>
#include <deque>

#include "editor/pricing/modManagerDE.h"
#include "libraries/norm/PriceGeneration.h"
#include "platform/office/XlsxReader.h"
#include "platform/grid/GridModel.h"

namespace {

using normlib::PriceAction;
using normlib::PriceAnswer;
using normlib::ProduceStep;

std::string s(const QString& t)
{
    return t.toStdString();
}

TEST(PriceDecision, TheRuleAsATable)
{
    struct Case {
        std::optional<double> stored;
        double computed;
        bool clear;
        bool asking;
        bool compareAfterAll;
        PriceAction expected;
    };
    const Case cases[] = {
        // No stored price (no row, or an empty one), or a stored 0: written without a question.
        {std::nullopt, 12.34, false, true, true, PriceAction::Write},
        {0.0, 12.34, false, true, true, PriceAction::Write},
        // Within half a cent: kept, whether asking or not.
        {12.344, 12.34, false, true, true, PriceAction::Keep},
        {12.345, 12.34, false, true, true, PriceAction::Keep},
        {12.344, 12.34, false, false, true, PriceAction::Keep},
        // Beyond it: asked while asking, written after All.
        {12.33, 12.34, false, true, true, PriceAction::Ask},
        {10.01, 10.00, false, true, true, PriceAction::Ask},
        {12.33, 12.34, false, false, true, PriceAction::Write},
        // Conversion items after All: every one written, without comparing.
        {12.344, 12.34, false, false, false, PriceAction::Write},
        {12.344, 12.34, false, true, false, PriceAction::Keep},
        // 原价目表清零: everything written, nothing asked.
        {12.344, 12.34, true, true, true, PriceAction::Write},
        {99.0, 12.34, true, true, true, PriceAction::Write},
    };
    for (const Case& c : cases)
        EXPECT_EQ(normlib::DecidePrice(c.stored, c.computed, c.clear, c.asking, c.compareAfterAll), c.expected)
            << (c.stored ? *c.stored : -1) << " " << c.computed << " " << c.clear << c.asking << c.compareAfterAll;
}

TEST(PriceDecision, TheAnswersAndThePromptsTexts)
{
    EXPECT_EQ(normlib::PriceAnswerOf(QStringLiteral("Sure")), PriceAnswer::Sure);
    EXPECT_EQ(normlib::PriceAnswerOf(QStringLiteral("Skip")), PriceAnswer::Skip);
    EXPECT_EQ(normlib::PriceAnswerOf(QStringLiteral("All")), PriceAnswer::All);
    EXPECT_EQ(normlib::PriceAnswerOf(QStringLiteral("Cancel")), PriceAnswer::Cancel);
    EXPECT_EQ(normlib::PriceAnswerOf(QString()), PriceAnswer::Sure);
    EXPECT_EQ(normlib::PriceAnswerOf(QStringLiteral("whatever")), PriceAnswer::Sure);
    // Prices in general form: no grouping, no trailing zeros.
    EXPECT_EQ(s(normlib::PromptSourceText(QStringLiteral("定额 1-1-2 "), 1234.5)), "定额 1-1-2 的原价为：1234.5");
    EXPECT_EQ(s(normlib::PromptNewText(1240.12)), "现价为：1240.12 改动否？");
    EXPECT_EQ(s(normlib::PromptNewText(100)), "现价为：100 改动否？");
}

TEST(PriceGenerationSteps, TheReloadOrderOfTheOptionsAsATable)
{
    using S = ProduceStep;
    struct Case {
        bool mixes, machines, norms, conversions;
        int pbhs, fhcj;
        std::vector<S> steps;
    };
    const Case cases[] = {
        {false, false, false, false, 1, 1, {S::Load}},
        {true, false, false, false, 1, 1, {S::Load, S::Mixes, S::Load, S::Composites, S::Load, S::Composites}},
        // Without composite materials the mix step is followed by its two loadings alone.
        {true, false, false, false, 1, 0, {S::Load, S::Mixes, S::Load, S::Load}},
        // Without mixes the option does nothing.
        {true, false, true, false, 0, 1, {S::Load, S::Norms}},
        {false, true, false, false, 1, 1, {S::Load, S::Machines}},
        {false, true, false, true, 1, 1, {S::Load, S::Machines, S::Load, S::Conversions}},
        {false, true, true, true, 1, 1, {S::Load, S::Machines, S::Load, S::Norms, S::Conversions}},
        {false, false, true, true, 1, 1, {S::Load, S::Norms, S::Conversions}},
        {true, true, true, true, 1, 1,
         {S::Load, S::Mixes, S::Load, S::Composites, S::Load, S::Composites, S::Machines, S::Load, S::Norms, S::Conversions}},
    };
    for (const Case& c : cases) {
        normlib::GenerationOptions o;
        o.mixes = c.mixes;
        o.machines = c.machines;
        o.norms = c.norms;
        o.conversions = c.conversions;
        normlib::GenerationSettings settings;
        settings.pbhs = c.pbhs;
        settings.fhcj = c.fhcj;
        EXPECT_EQ(normlib::ProduceSteps(o, settings), c.steps) << c.mixes << c.machines << c.norms << c.conversions << c.pbhs << c.fhcj;
    }
}

TEST(PriceGenerationSteps, AnItemRangeIsTwoWholeNumbersInOrder)
{
    struct Case {
        const char* start;
        const char* end;
        bool ok;
        qint64 from, to;
    };
    const Case cases[] = {
        {"1", "12", true, 1, 12},   {" 3 ", "5", true, 3, 5}, {"5", "5", true, 5, 5}, {"0", "4", true, 0, 4},
        {"5", "3", false, 0, 0},    {"", "5", false, 0, 0},   {"3", "", false, 0, 0}, {"2.5", "5", false, 0, 0},
        {"-1", "5", false, 0, 0},   {"3a", "5", false, 0, 0}, {"3", "1e3", false, 0, 0},
        {"1", "99999999999", false, 0, 0},
    };
    for (const Case& c : cases) {
        const auto r = normlib::ParseItemRange(QString::fromUtf8(c.start), QString::fromUtf8(c.end));
        ASSERT_EQ(r.has_value(), c.ok) << c.start << "|" << c.end;
        if (r) {
            EXPECT_EQ(r->start, c.from);
            EXPECT_EQ(r->end, c.to);
        }
    }
}

// A generator over the fixture, answering the prompts from a queue (Sure once it is used up),
// with every row and item a stop point.
class Generator : public genfixture::GenerationTest {
protected:
    void SetUp() override
    {
        GenerationTest::SetUp();
        settings = normlib::LoadGenerationSettings(bill, system());
    }
    normlib::GenerationHooks hooks()
    {
        normlib::GenerationHooks h;
        h.ask = [this](const QString& first, const QString& second) {
            prompts << first + QLatin1Char('|') + second;
            if (answers.empty())
                return PriceAnswer::Sure;
            const PriceAnswer a = answers.front();
            answers.pop_front();
            return a;
        };
        h.log = [this](const QString& line) { log << line; };
        h.warn = [this](const QString& text) { warnings << text; };
        h.stop = [this] { return stopAfter >= 0 && ++stops > stopAfter; };
        return h;
    }
    std::unique_ptr<normlib::PriceGenerator> make(normlib::GenerationOptions options)
    {
        auto g = std::make_unique<normlib::PriceGenerator>(norm, settings, hooks());
        g->setStopInterval(0);
        g->setOptions(std::move(options));
        return g;
    }
    normlib::GenerationOptions normOptions(bool clear = false)
    {
        normlib::GenerationOptions o;
        o.clearMode = clear;
        o.norms = true;
        o.chapters = {{QStringLiteral("[1-1]  土方工程"), 1, 1}, {QStringLiteral("[1-2]  砌筑工程"), 1, 2}};
        return o;
    }
    const normlib::GenerationRegion jinan{QStringLiteral("济南"), QStringLiteral("01"), QStringLiteral("A")};
    const normlib::GenerationRegion qingdao{QStringLiteral("青岛"), QStringLiteral("02"), QStringLiteral("A")};
    const normlib::GenerationRegion yantai{QStringLiteral("烟台"), QStringLiteral("03"), QStringLiteral("Q")};

    normlib::GenerationSettings settings;
    std::deque<PriceAnswer> answers;
    QStringList prompts, log, warnings;
    int stopAfter = -1;
    int stops = 0;
};

TEST_F(Generator, TheRegionsResourcePricesAreLoadedByID)
{
    auto g = make({});
    g->InitCJDJ(jinan);
    const normlib::RegionPriceTable& t = g->priceTable();
    EXPECT_EQ(t.size(), 18);
    ASSERT_NE(t.find(2), nullptr);
    EXPECT_DOUBLE_EQ(t.find(2)->price, 350);
    EXPECT_DOUBLE_EQ(t.find(2)->corePrice, 400);
    EXPECT_EQ(s(t.find(2)->kind), "AC");
    // A resource without a price of the region: its base price, a regional price of 0.
    EXPECT_DOUBLE_EQ(t.find(5)->corePrice, 0);
    EXPECT_DOUBLE_EQ(t.find(5)->price, 210);
    EXPECT_EQ(t.find(19), nullptr);
    EXPECT_EQ(t.find(0), nullptr);
    EXPECT_EQ(t.find(-1), nullptr);
    g->InitCJDJ(qingdao);
    EXPECT_DOUBLE_EQ(g->priceTable().find(1)->corePrice, 110);
    EXPECT_DOUBLE_EQ(g->priceTable().find(3)->corePrice, 0);
}

TEST_F(Generator, NormPricesAreDecidedItemByItemAndTheChaptersTotalled)
{
    answers = {PriceAnswer::Sure, PriceAnswer::Skip};
    auto g = make(normOptions());
    g->InitCJDJ(jinan);
    g->ProduceDEDJ(jinan);
    // 1-1-1 within half a cent and 1-1-3 without a row ask nothing; 1-1-2 and 1-1-5 ask.
    ASSERT_EQ(prompts.size(), 2);
    EXPECT_EQ(s(prompts[0]), "定额 1-1-2 的原价为：95|现价为：100 改动否？");
    EXPECT_EQ(s(prompts[1]), "定额 1-1-5 的原价为：300|现价为：210 改动否？");
    EXPECT_DOUBLE_EQ(normPrice(1), 90.004);           // kept
    EXPECT_DOUBLE_EQ(normPrice(2), 100);              // Sure
    EXPECT_DOUBLE_EQ(normPrice(2, "01", "ManPrice"), 100);
    EXPECT_DOUBLE_EQ(normPrice(3), 70);               // a new row
    EXPECT_DOUBLE_EQ(normPrice(3, "01", "MatePrice"), 70);
    EXPECT_DOUBLE_EQ(normPrice(4), 20);               // stored 0
    EXPECT_DOUBLE_EQ(normPrice(5), 300);              // Skip: the parts stay too
    EXPECT_DOUBLE_EQ(normPrice(5, "01", "MatePrice"), 200);
    EXPECT_DOUBLE_EQ(normPrice(10), 5);               // eleven percentage lines: not written
    EXPECT_EQ(normPrice(6), 115);                     // conversions are the other generator's
    // With the system's fee basis (JF 1): 1-1-2's flag 2 is half its labour.
    EXPECT_DOUBLE_EQ(normPrice(2, "01", "JFPrice"), 50);
    EXPECT_DOUBLE_EQ(normPrice(3, "01", "JFPrice"), 0);
    const QStringList expected{
        "[ 济南 ] 定额 1-1-6：百分比材机超过10项，价格未生成",
        "[1-1]  土方工程  定额合计：585.00",
        "[1-2]  砌筑工程  定额合计：100.00",
        "",
        "[ 济南 ] 所选章节定额合计：685.00",
        "",
    };
    EXPECT_EQ(log, expected);
    EXPECT_EQ(g->written(), 3);
}

TEST_F(Generator, AllWritesTheRestWithoutAskingAndClearingWritesEverything)
{
    answers = {PriceAnswer::All};
    {
        auto g = make(normOptions());
        g->InitCJDJ(jinan);
        g->ProduceDEDJ(jinan);
    }
    ASSERT_EQ(prompts.size(), 1);
    EXPECT_DOUBLE_EQ(normPrice(5), 210);
    EXPECT_DOUBLE_EQ(normPrice(5, "01", "MatePrice"), 200);
    EXPECT_DOUBLE_EQ(normPrice(1), 90.004);  // within half a cent: still kept after All
    // The conversion generator asks again; after All it writes every item, compared or not.
    prompts.clear();
    norm.execute(QStringLiteral("UPDATE D_DMDJA SET CorePrice=120 WHERE DMID=6"));
    answers = {PriceAnswer::All};
    {
        normlib::GenerationOptions o = normOptions();
        o.conversions = true;
        auto g = make(o);
        g->InitCJDJ(jinan);
        g->ProduceHSDJ(jinan);
        EXPECT_EQ(g->written(), 2);
    }
    EXPECT_EQ(prompts.size(), 1);

    // 原价目表清零: no question, every norm written; the totals are the new prices'.
    prompts.clear();
    log.clear();
    auto g = make(normOptions(true));
    g->InitCJDJ(jinan);
    g->ProduceDEDJ(jinan);
    EXPECT_TRUE(prompts.isEmpty());
    EXPECT_DOUBLE_EQ(normPrice(1), 90);
    EXPECT_DOUBLE_EQ(normPrice(9), 1);  // book 2 is not among the chapters
    ASSERT_GE(log.size(), 3);
    EXPECT_EQ(s(log[1]), "[1-1]  土方工程  定额合计：495.00");  // 90 + 100 + 70 + 20 + 210 + the kept 5
}

TEST_F(Generator, CancelEndsOnlyThisGeneratorAndTheConversionsStillRunAndAsk)
{
    answers = {PriceAnswer::Cancel, PriceAnswer::Sure};
    norm.execute(QStringLiteral("UPDATE D_DMDJA SET CorePrice=60 WHERE DMID=7"));
    normlib::GenerationOptions o = normOptions();
    o.conversions = true;
    auto g = make(o);
    g->InitCJDJ(jinan);
    g->ProduceDEDJ(jinan);
    EXPECT_TRUE(log.isEmpty());
    EXPECT_DOUBLE_EQ(normPrice(2), 95);
    EXPECT_DOUBLE_EQ(normPrice(3), -1);  // after the cancel nothing more
    EXPECT_FALSE(g->stopRequested());
    g->ProduceHSDJ(jinan);
    ASSERT_EQ(prompts.size(), 2);
    EXPECT_EQ(s(prompts[1]), "换算 1-1-1-2 的原价为：60|现价为：50 改动否？");
    EXPECT_EQ(s(log.value(0)), "[1-1]  土方工程  换算项合计：165.00");
    EXPECT_EQ(s(log.value(1)), "[1-2]  砌筑工程  换算项合计：0.00");
    EXPECT_EQ(s(log.value(3)), "[ 济南 ] 所选章节换算项合计：165.00");
}

TEST_F(Generator, AConversionIsPricedAsTheConversionWizardPricesItItsCoefficientOfZeroIncluded)
{
    // The wizard's price of a conversion by coefficients: its base norm's lines scaled by its
    // coefficient lines (TotalHSPrice), the stored copies of the base lines not replacing them.
    auto g = make(normOptions());
    g->InitCJDJ(jinan);
    const auto line = [&](qint32 id, double number) {
        modManagerDE::DSLine l;
        l.MateID = id;
        l.Number = number;
        if (const normlib::RegionPriceEntry* e = g->priceTable().find(id)) {
            l.RegionPrice = e->corePrice;
            l.BasePrice = e->price;
            l.Kind = e->kind;
        }
        return l;
    };
    const std::vector<modManagerDE::DSLine> base{line(1, 0.5), line(2, 0.1)};
    struct Case {
        qint64 id;
        qint32 coefficient;
        double value;
        double price;
    };
    for (const Case& c : {Case{6, -1, 1.5, 115}, Case{7, -2, 0, 50}}) {
        std::vector<modManagerDE::DSLine> own{line(c.coefficient, c.value)};
        own.back().Kind.clear();
        modManagerDE::DEPriceTotals wizard;
        modManagerDE::TotalHSPrice(wizard, base, own, 1, 2, 1, QString(), 0);
        EXPECT_DOUBLE_EQ(wizard.RegionalTotal, c.price) << c.id;
    }
    // Stored at the wizard's prices, the generator changes nothing and asks nothing.
    g->ProduceHSDJ(jinan);
    EXPECT_TRUE(prompts.isEmpty()) << s(prompts.join(u'\n'));
    EXPECT_EQ(g->written(), 0);
    EXPECT_EQ(s(log.value(0)), "[1-1]  土方工程  换算项合计：165.00");
    // Priced afresh (clearing), each gets the wizard's parts and its base norm's fee basis.
    auto clear = make(normOptions(true));
    clear->InitCJDJ(jinan);
    clear->ProduceHSDJ(jinan);
    EXPECT_DOUBLE_EQ(normPrice(7), 50);
    EXPECT_DOUBLE_EQ(normPrice(7, "01", "MatePrice"), 0);
    EXPECT_DOUBLE_EQ(normPrice(6, "01", "ManPrice"), 75);
    EXPECT_DOUBLE_EQ(normPrice(6, "01", "JFPrice"), 115);
}

// A mix conversion stores its whole consumption with the M10 mortar in place of its base norm's
// M5: its price is its own lines' price, the base norm's mortar not added beside it.
TEST_F(Generator, AMixConversionIsPricedByItsOwnLinesAlone)
{
    norm.execute(QStringLiteral("INSERT INTO D_DS VALUES (8, 4, 3, 0.2)"));  // 1-2-1: labour and 0.2 of M5
    norm.execute(QStringLiteral("INSERT INTO D_DM VALUES (11,'1-2-1-1','砌砖 M10','m3',1,2,1,1,8,201,0,0,0,'0102')"));
    norm.execute(QStringLiteral("INSERT INTO D_DS VALUES (11, 1, 1, 1)"));
    norm.execute(QStringLiteral("INSERT INTO D_DS VALUES (11, 5, 3, 0.2)"));  // 0.2 of M10 in place of the M5
    norm.execute(QStringLiteral("INSERT INTO D_CJDJA VALUES (5,'01',250)"));
    norm.execute(QStringLiteral("INSERT INTO D_DMDJA VALUES (11,'01',150,100,50,0,0)"));
    normlib::GenerationOptions o;
    o.conversions = true;
    o.chapters = {{QStringLiteral("[1-2]  砌筑工程"), 1, 2}};
    {
        auto g = make(o);
        g->InitCJDJ(jinan);
        g->ProduceHSDJ(jinan);
        EXPECT_TRUE(prompts.isEmpty()) << s(prompts.join(u'\n'));  // 100 + 0.2 x 250, as stored
        EXPECT_EQ(g->written(), 0);
        EXPECT_EQ(s(log.value(0)), "[1-2]  砌筑工程  换算项合计：150.00");
    }
    // A changed mortar price is put to the user with the conversion's own price.
    norm.execute(QStringLiteral("UPDATE D_CJDJA SET CorePrice=300 WHERE MateID=5 AND CoreCode='01'"));
    auto g = make(o);
    g->InitCJDJ(jinan);
    g->ProduceHSDJ(jinan);
    ASSERT_EQ(prompts.size(), 1);
    EXPECT_EQ(s(prompts[0]), "换算 1-2-1-1 的原价为：150|现价为：160 改动否？");
    EXPECT_DOUBLE_EQ(normPrice(11), 160);
    EXPECT_DOUBLE_EQ(normPrice(11, "01", "MatePrice"), 60);
}

TEST_F(Generator, TheItemRangeOfOneChapterAndWholeChaptersOfTwo)
{
    normlib::GenerationOptions o;
    o.norms = true;
    o.clearMode = true;
    o.chapters = {{QStringLiteral("[1-1]  土方工程"), 1, 1}};
    o.range = normlib::ItemRange{3, 5};
    auto g = make(o);
    g->InitCJDJ(jinan);
    g->ProduceDEDJ(jinan);
    EXPECT_EQ(g->written(), 3);  // 1-1-3, 1-1-4, 1-1-5
    EXPECT_DOUBLE_EQ(normPrice(2), 95);
    EXPECT_DOUBLE_EQ(normPrice(5), 210);
    EXPECT_DOUBLE_EQ(normPrice(10), 5);
    // Two chapters: the range takes no part; a chapter 0 of a book is the whole book.
    o.chapters.push_back({QStringLiteral("[2-0]  安装工程"), 2, 0});
    o.range.reset();
    auto two = make(o);
    two->InitCJDJ(jinan);
    two->ProduceDEDJ(jinan);
    EXPECT_EQ(two->written(), 6);  // 1-1-1 to 1-1-5 and 2-1; 1-1-6 has no price
    EXPECT_DOUBLE_EQ(normPrice(9), 400);
    EXPECT_EQ(normlib::CountChapterNorms(norm, 1, 1), 6);
    EXPECT_EQ(normlib::CountChapterNorms(norm, 2, 0), 1);
}

TEST_F(Generator, MixesAskRelatedResourcesFollowAndCompositesArePricedFromTheirNorm)
{
    normlib::GenerationOptions o;
    auto g = make(o);
    g->InitCJDJ(jinan);
    g->ProducePBDJ(jinan);
    ASSERT_EQ(prompts.size(), 1);
    EXPECT_EQ(s(prompts[0]), "80001 砂浆M5的原价为：200|现价为：197 改动否？");
    EXPECT_DOUBLE_EQ(resourcePrice(4), 197);
    EXPECT_DOUBLE_EQ(resourcePrice(5), 230);    // no row: added without a question
    EXPECT_DOUBLE_EQ(resourcePrice(10), 20);    // 400 / 20
    EXPECT_DOUBLE_EQ(resourcePrice(16), 4.94);  // 12.35 / 2.5
    EXPECT_DOUBLE_EQ(resourcePrice(18), 0);     // its source has no price: 0, the row made
    EXPECT_DOUBLE_EQ(resourcePrice(11), -1);    // a divisor of 0: nothing written
    const QStringList expected{"[ 济南价目表 ] 20002 砂：关联材料的折算基数为0，未生成价格",
                               "[ 济南价目表 ] 配比材料合计：427.00"};
    EXPECT_EQ(log, expected);

    log.clear();
    g->InitCJDJ(jinan);
    g->ProduceFHDJ(jinan);
    EXPECT_DOUBLE_EQ(resourcePrice(12), 9);  // (50 + 40) / 10
    EXPECT_DOUBLE_EQ(resourcePrice(13), -1);
    EXPECT_EQ(log, QStringList{"[ 济南价目表 ] 复合材料 40002 复合块：单位基数为0，未生成价格"});
    // Skip keeps the stored price and counts it; Cancel ends the step without its total.
    prompts.clear();
    log.clear();
    norm.execute(QStringLiteral("UPDATE D_CJDJA SET CorePrice=200 WHERE MateID=4"));
    norm.execute(QStringLiteral("UPDATE D_CJDJA SET CorePrice=231 WHERE MateID=5"));
    answers = {PriceAnswer::Skip, PriceAnswer::Cancel};
    g->InitCJDJ(jinan);
    g->ProducePBDJ(jinan);
    EXPECT_EQ(prompts.size(), 2);
    EXPECT_DOUBLE_EQ(resourcePrice(4), 200);
    EXPECT_TRUE(log.isEmpty());
}

TEST_F(Generator, MachineShiftsFollowTheLibrarysRuleAndALabourLineWithoutWorkingShiftsKeepsThePrice)
{
    auto g = make({});
    g->InitCJDJ(jinan);
    g->ProduceJXDJ(jinan);
    ASSERT_EQ(prompts.size(), 1);
    EXPECT_EQ(s(prompts[0]), "90001 挖掘机的原价为：340|现价为：345 改动否？");
    EXPECT_DOUBLE_EQ(resourcePrice(8), 345);  // 1.25 x 200 + 60 + 35
    EXPECT_DOUBLE_EQ(resourcePrice(9), 150);
    const QStringList expected{"[ 济南价目表 ] 90002 搅拌机：有人工而无年工作台班，保留原价",
                               "[ 济南价目表 ] 机械台班合计：495.00"};
    EXPECT_EQ(log, expected);
}

TEST_F(Generator, ARunStoppedBetweenItemsLeavesEachPriceOldOrNewAndWhatWasWrittenStays)
{
    normlib::GenerationOptions o = normOptions(true);
    auto g = make(o);
    g->InitCJDJ(jinan);
    // Two more stop points, then the window is closed.
    stopAfter = 2;
    g->ProduceDEDJ(jinan);
    EXPECT_TRUE(g->stopRequested());
    EXPECT_TRUE(log.isEmpty());
    // Read through a connection of its own: the first two items are written and committed.
    db::Connection other;
    other.open(dir.filePath(QStringLiteral("G.mdb")));
    const auto row = [&](qint64 id) {
        db::Recordset rs = other.query(QStringLiteral("SELECT CorePrice, ManPrice, MatePrice, MachPrice FROM D_DMDJA WHERE DMID=? AND CoreCode='01'"), {id});
        return rs.eof() ? QStringList{} : QStringList{rs.text(0), rs.text(1), rs.text(2), rs.text(3)};
    };
    EXPECT_EQ(row(1), (QStringList{"90", "50", "40", "0"}));
    EXPECT_EQ(row(2), (QStringList{"100", "100", "0", "0"}));
    EXPECT_EQ(row(3), QStringList{});
    EXPECT_EQ(row(5), (QStringList{"300", "100", "200", "0"}));
    g.reset();
    EXPECT_EQ(other.query(QStringLiteral("SELECT COUNT(*) FROM D_DMDJA WHERE DMID=3")).integer(0), 0);

    // The driver: the run ends; the second region is not touched.
    stops = 0;
    stopAfter = 5;
    auto run = make({});
    EXPECT_FALSE(run->Run({jinan, qingdao}, normOptions(true)));
    EXPECT_EQ(other.query(QStringLiteral("SELECT COUNT(*) FROM D_DMDJA WHERE CoreCode='02'")).integer(0), 0);
}

TEST_F(Generator, ARegionWithoutPriceTablesIsNamedAndSkippedAndTheOthersRun)
{
    auto g = make({});
    std::vector<ProduceStep> done;
    normlib::GenerationHooks h = hooks();
    h.stepDone = [&](ProduceStep step) { done.push_back(step); };
    normlib::PriceGenerator run(norm, settings, std::move(h));
    run.setStopInterval(0);
    normlib::GenerationOptions o = normOptions(true);
    o.machines = true;
    EXPECT_TRUE(run.Run({yantai, qingdao}, o));
    ASSERT_EQ(warnings.size(), 1);
    EXPECT_EQ(s(warnings[0]), "以下地区没有价目表，未生成：\n烟台（缺少价目表 D_CJDJQ）");
    EXPECT_EQ(s(log.value(0)), "[ 烟台（缺少价目表 D_CJDJQ） ] 已跳过");
    EXPECT_EQ(done, (std::vector<ProduceStep>{ProduceStep::Machines, ProduceStep::Norms}));
    // 青岛: 0.5 x 110 + 0.1 x 380 = 93, in a row of its own.
    EXPECT_DOUBLE_EQ(normPrice(1, "02"), 93);
    EXPECT_DOUBLE_EQ(normPrice(1), 90.004);
    // A price-table suffix that is not plain is named as missing, never put into SQL.
    EXPECT_EQ(s(normlib::MissingRegionTable(norm, {QStringLiteral("x"), QStringLiteral("04"), QStringLiteral("A;--")}, o)),
              "D_CJDJA;--");
    norm.execute(QStringLiteral("DROP TABLE D_DMDJA"));
    EXPECT_EQ(s(normlib::MissingRegionTable(norm, jinan, o)), "D_DMDJA");
    o.norms = false;
    EXPECT_EQ(s(normlib::MissingRegionTable(norm, jinan, o)), "");
}

TEST_F(Generator, AFailedWriteEndsTheRunWithItsReasonAndKeepsWhatWasCommitted)
{
    norm.execute(QStringLiteral("CREATE TRIGGER refuse BEFORE INSERT ON D_DMDJA BEGIN SELECT RAISE(ABORT, '只读'); END"));
    normlib::GenerationOptions o = normOptions(true);
    normlib::PriceGenerator run(norm, settings, hooks());
    run.setStopInterval(0);
    EXPECT_FALSE(run.Run({jinan}, o));
    ASSERT_EQ(warnings.size(), 1);
    EXPECT_TRUE(warnings[0].startsWith(QStringLiteral("价目表生成未完成，已生成的价格保留："))) << s(warnings[0]);
    EXPECT_TRUE(warnings[0].contains(QStringLiteral("只读")));
    // 1-1-1 and 1-1-2 were updated before 1-1-3's row was refused.
    EXPECT_DOUBLE_EQ(normPrice(1), 90);
    EXPECT_DOUBLE_EQ(normPrice(2), 100);
    EXPECT_EQ(norm.transactionLevel(), 0);
}

TEST_F(Generator, TheLogIsAWorkbookOfNumberedLines)
{
    const QString path = dir.filePath(QStringLiteral("log.xlsx"));
    QString error;
    ASSERT_TRUE(normlib::WritePriceLog(path, {QStringLiteral("[1-1]  土方工程  定额合计：585.00"), QString(), QStringLiteral("b")},
                                       &error))
        << s(error);
    ASSERT_EQ(office::xlsxSheetCount(path), 1);
    office::XlsxReadSheet sheet;
    ASSERT_TRUE(office::readXlsxSheet(path, 0, sheet, &error)) << s(error);
    EXPECT_EQ(s(sheet.text(0, 0)), "1");
    EXPECT_EQ(s(sheet.text(0, 1)), "[1-1]  土方工程  定额合计：585.00");
    EXPECT_EQ(s(sheet.text(2, 0)), "3");
    EXPECT_EQ(s(sheet.text(2, 1)), "b");
    // An empty log: a workbook with an empty sheet.
    ASSERT_TRUE(normlib::WritePriceLog(path, {}, &error)) << s(error);
    EXPECT_EQ(office::xlsxSheetCount(path), 1);
    ASSERT_TRUE(office::readXlsxSheet(path, 0, sheet, &error));
    EXPECT_TRUE(sheet.cells.isEmpty());
    // A folder that does not exist: told, nothing written.
    EXPECT_FALSE(normlib::WritePriceLog(dir.filePath(QStringLiteral("none/log.xlsx")), {QStringLiteral("a")}, &error));
    EXPECT_FALSE(error.isEmpty());
}

}  // namespace
