// The Rizhao exchange files: names and folders by kind and tree shape, the rules of the writers,
// the rates of the fee templates, what a bid and a tender file hold, and what a failed run leaves.
#include "RizhaoFixture.h"

#include "editor/sheets/SheetColumns.h"
#include "platform/ui/RecordingResponder.h"

#include <QStandardPaths>

#include <QSet>

using namespace ebidtest;
using namespace rizhaotest;

namespace {

namespace S = SheetColumns;

// A unit work with a bill, a norm and a main material under it, a norm before the first bill, and
// the two fee templates of building and decoration works.
UnitWork pricedUnitWork(const QString& name)
{
    UnitWork uw = sampleUnitWork(name);
    // This norm has no bill above it, so it must come out with TreeId 0. Its row system 5 gives
    // deKind 2.
    uw.fb.insert(uw.fb.begin(), Cells{{S::RowSystem, QStringLiteral("5")}, {S::Code, QStringLiteral("9-1-1")},
                                      {S::Name, QStringLiteral("孤立定额")}, {S::Level, QStringLiteral("1")}});
    // Position 3 is right only after the insertion above: the orphan norm, the sample's bill and
    // its norm come first. The material has level 2, yet in the export it hangs on the bill's id
    // and not on the norm.
    uw.fb.insert(uw.fb.begin() + 3, Cells{{S::Code, QStringLiteral("主材-1")}, {S::Name, QStringLiteral("水泥")},
                                          {S::Quantity, QStringLiteral("2")}, {S::Level, QStringLiteral("2")}});
    // An empty level still makes a bill, the quantity \"abc\" is exported as 0, and the name
    // splits at the semicolon into 块料楼地面 and 800×800.
    uw.fb.push_back({{S::Code, QStringLiteral("020102003001")}, {S::Name, QStringLiteral("块料楼地面;800×800")},
                     {S::Unit, QStringLiteral("m2")}, {S::Quantity, QStringLiteral("abc")}, {S::Level, QString()}});
    // The bill's parts at province prices, beside its parts at the unit work's prices.
    uw.fb[1].push_back({S::BaseMaterialPrice, QStringLiteral("3.5")});
    // Index 1 is the sample's bill because the orphan norm was put in front of it. The two added
    // prices come out as SumC_P 3.5 and SumJ_P 1.25.
    uw.fb[1].push_back({S::BaseMachinePrice, QStringLiteral("1.25")});
    // Building has two rows of type 1, so the later 30% must win over 25.6%. Decoration has no row
    // of type 2, so its profit rate stays 0. The other three templates are left out.
    uw.pages = {feeTemplate(QStringLiteral("建筑工程"), {{QStringLiteral("25.6%"), QStringLiteral("1")},
                                                         {QStringLiteral("15%"), QStringLiteral("2")},
                                                         {QStringLiteral("30%"), QStringLiteral("1")}}),
                feeTemplate(QStringLiteral("装饰工程"), {{QStringLiteral("40%"), QStringLiteral("1")}})};
    return uw;
}

// Adds a project whose three unit works cover both places in a tree: two inside a single work and
// one directly under the project. Tests choose a starting point by its row number, counted from 1
// in the order of the list in officeTree.
class RizhaoExportTest : public RizhaoFixture {
protected:
    // 办公楼 / 主楼 / {土建, 安装}, and 室外 lying directly under the project after them.
    grid::GridModel officeTree()
    {
        // 土建 alone gets fee templates; the other two have none, which the rates test uses for the
        // zero rates and the note about missing files.
        uwA = pricedUnitWork(QStringLiteral("土建"));
        uwB = sampleUnitWork(QStringLiteral("安装"));
        uwC = sampleUnitWork(QStringLiteral("室外"));
        // Rows 1 to 5 are the project, 主楼, 土建, 安装 and 室外. 室外 has the same first number as the
        // other unit works, but its second number is 1 instead of 2, which hangs it on the
        // project.
        return outlinedTree(home.path(), QStringLiteral("办公楼"),
                            {{1, 0, QStringLiteral("办公楼")},
                             {2, 1, QStringLiteral("主楼")},
                             {3, 2, uwA.name, &uwA, QStringLiteral("主楼")},
                             {3, 2, uwB.name, &uwB, QStringLiteral("主楼")},
                             {3, 1, uwC.name, &uwC, QString()}});
    }
    // The listing is sorted by name, not in tree order, so callers compare it as a set or by its
    // size.
    QStringList filesIn(const QString& folder) { return QDir(at(folder)).entryList(QDir::Files, QDir::Name); }

    // These are members so that a test can write a unit-work file again after the tree was built,
    // as the failed-run test does. They are empty until officeTree has run.
    UnitWork uwA, uwB, uwC;
};

TEST_F(RizhaoExportTest, FileNamesAndFoldersFollowTheKindAndTheTreeShape)
{
    // One tree serves all the cases, so files from earlier runs are still on disk when the later
    // ones are checked.
    const grid::GridModel tree = officeTree();
    struct Case {
        int row;
        rizhao::DocKind kind;
        const char* folder;
        QStringList files;
    };
    // A file name is the single work's name followed directly by the unit work's. 室外 has no single
    // work and keeps its bare name.
    const QStringList bid = {QStringLiteral("主楼土建.rzt"), QStringLiteral("主楼安装.rzt"), QStringLiteral("室外.rzt")};
    const QStringList tender = {QStringLiteral("主楼土建.rzz"), QStringLiteral("主楼安装.rzz"), QStringLiteral("室外.rzz")};
    // Whichever row the export starts from, it covers the whole project: row 4 is 安装 alone, yet
    // three files are expected.
    const std::vector<Case> cases = {
        {1, rizhao::DocKind::Bid, "日照接口/办公楼", bid},        // the project row
        {2, rizhao::DocKind::Bid, "日照接口/办公楼", bid},        // its single works
        {4, rizhao::DocKind::Tender, "日照接口/办公楼招标", tender},  // a unit work in the single works
        {5, rizhao::DocKind::Tender, "日照接口/办公楼招标", tender},  // the unit work under the project
    };
    for (const Case& c : cases) {
        const rizhao::ExportResult r = run(tree, c.row, c.kind);
        ASSERT_TRUE(r.ok) << r.error.toStdString();
        EXPECT_EQ(r.outputFolder, at(QString::fromUtf8(c.folder))) << c.row;
        QStringList names;
        for (const QString& f : r.files)
            names << QFileInfo(f).fileName();
        // A list comparison also checks the order. The check on disk below uses sets, since the
        // directory listing is sorted differently.
        EXPECT_EQ(names, c.files) << c.row;  // in tree order
        const QStringList onDisk = filesIn(QString::fromUtf8(c.folder));
        EXPECT_EQ(QSet<QString>(c.files.begin(), c.files.end()), QSet<QString>(onDisk.begin(), onDisk.end()));
    }
    // Each kind has its own folder: the tender runs left the bid files alone.
    EXPECT_EQ(filesIn(QStringLiteral("日照接口/办公楼")).size(), 3);
    // Every file is an Access database whose header names its own unit work.
    db::ExchangeDb x = open(at(QStringLiteral("日照接口/办公楼/室外.rzt")));
    // The header carries the unit work's own name, without the single work's name that is put in
    // front in file names.
    EXPECT_EQ(rowsOf(x.connection(), QStringLiteral("SELECT Project_NM FROM Project_XX")), QStringList{QStringLiteral("室外")});

    // A tree copy without its outline: the project by the level column.
    const grid::GridModel flat = makeTree(QStringLiteral("仓库"), {{QStringLiteral("库房"), {sampleUnitWork(QStringLiteral("甲"))}}});
    // Row 3 is the unit work 甲, below 仓库 and 库房, so the export has to climb two levels to find the
    // project that names the folder.
    const rizhao::ExportResult r = run(flat, 3, rizhao::DocKind::Bid);
    ASSERT_TRUE(r.ok) << r.error.toStdString();
    EXPECT_EQ(r.files, QStringList{at(QStringLiteral("日照接口/仓库/库房甲.rzt"))});
}

TEST_F(RizhaoExportTest, NamesAreSplitIntoTitleAndCharacteristics)
{
    // hasAttr is separate from an empty attr because the export stores NULL, not empty text, for a
    // name that has no second part.
    struct Case {
        const char* name;
        const char* title;
        const char* attr;
        bool hasAttr;
    };
    // A carriage return with line feed is looked for first, then the first semicolon. So 甲;乙\r\n丙
    // gives the title 甲;乙, and 块料;800×800;白色 keeps its second semicolon in the attribute. A lone
    // line feed does not split.
    const std::vector<Case> cases = {
        {"平整场地", "平整场地", "", false},
        {"平整场地\r\n1.土壤类别\r\n2.运距", "平整场地", "1.土壤类别\r\n2.运距", true},
        {"块料;800×800;白色", "块料", "800×800;白色", true},
        {"甲;乙\r\n丙", "甲;乙", "丙", true},  // the line break comes first
        {"\r\n只有特征", "", "只有特征", true},
        {"行\n单换行", "行\n单换行", "", false},
    };
    for (const Case& c : cases) {
        const rizhao::SplitName s = rizhao::splitName(QString::fromUtf8(c.name));
        EXPECT_EQ(s.title, QString::fromUtf8(c.title)) << c.name;
        EXPECT_EQ(s.attr, QString::fromUtf8(c.attr)) << c.name;
        EXPECT_EQ(s.hasAttr, c.hasAttr) << c.name;
    }
}

TEST_F(RizhaoExportTest, KindsAndFeeBasesFollowTheirTables)
{
    // Letter case does not matter here: cs0401 gives 4 just as CS02007 gives 2. A single digit
    // after CS, as in CS4 or CS5, gives 1, and codes with nothing usable give 0, not an error.
    const std::vector<std::pair<const char*, int>> qdKinds = {
        {"010101001001", 1}, {"020102003", 2}, {"050301001", 5}, {"AB001", 1}, {"bB12", 2}, {"XB", 10},
        {"补A01", 10}, {"补001", 0}, {"补012", 1}, {"B012", 1}, {"CS02007", 2}, {"cs0401", 4}, {"CS4", 1}, {"CS5", 1}, {"CSX", 0}, {"", 0},
    };
    for (const auto& [code, kind] : qdKinds)
        EXPECT_EQ(rizhao::qdKindOf(QString::fromUtf8(code)), kind) << code;
    // Systems outside the table, such as 0, 2 or 51, fall to 4, which is also the result for 11.
    const std::vector<std::pair<double, int>> deKinds = {{1, 1}, {3, 1}, {5, 2}, {8, 3}, {11, 4}, {0, 4}, {2, 4}, {51, 4}};
    for (const auto& [system, kind] : deKinds)
        EXPECT_EQ(rizhao::deKindOf(system), kind) << system;
    // Unlike the kinds above, this lookup depends on letter case: CS02007 gives 直接费 but cs02007
    // gives 人工费, and for 0201008001 it is the other way round. Converting codes to one case first
    // would break these rows. Codes without an entry fall back to 人工费.
    const std::vector<std::pair<const char*, const char*>> bases = {
        {"CS01001", "直接费"}, {"CS04002", "人工费+机械费"}, {"CS02001", "人工费"}, {"CS02007", "直接费"},
        {"cs02007", "人工费"}, {"cs0201008001", "直接费"}, {"CS0201008001", "人工费"}, {"CS4", "人工费"},
        {"CS", "人工费"}, {"011701001001", "人工费"},
    };
    for (const auto& [code, base] : bases)
        EXPECT_EQ(rizhao::jfBaseOf(QString::fromUtf8(code)), QString::fromUtf8(base)) << code;
}

TEST_F(RizhaoExportTest, RatesComeFromTheFeeTemplatesALaterRowWinning)
{
    QTemporaryDir folder;
    // Writes a page as a grid file the way a unit work's folder holds it. Row 0 is left for the
    // heading, so page.rows[0] becomes sheet row 1.
    const auto save = [&](const ExtraPage& page) {
        grid::GridModel g;
        g.setCols(page.cols);
        g.setRows(1 + int(page.rows.size()));
        for (int r = 0; r < int(page.rows.size()); ++r)
            for (const auto& [col, text] : page.rows[size_t(r)])
                g.setText(r + 1, col, text);
        // A failed ASSERT leaves just the lambda, not the test; the wrong rates further down would
        // then be the second sign.
        ASSERT_TRUE(grid::GridFile::save(g, folder.path() + QLatin1Char('/') + page.name).ok);
    };
    // Type 1 feeds the management rate and type 2 the profit rate. Type 3 feeds neither, so its 9%
    // must not appear anywhere.
    save(feeTemplate(QStringLiteral("建筑工程"), {{QStringLiteral("25.6%"), QStringLiteral("1")},
                                                  {QStringLiteral("15%"), QStringLiteral("2")},
                                                  {QStringLiteral("30%"), QStringLiteral("1")},
                                                  {QStringLiteral("9%"), QStringLiteral("3")}}));
    // A number without a percent sign is taken as the fraction itself, so 0.47 stays 0.47, and
    // text that is no number gives 0.
    save(feeTemplate(QStringLiteral("安装工程"), {{QStringLiteral("0.47"), QStringLiteral("1")},
                                                  {QStringLiteral("abc"), QStringLiteral("2")}}));
    const rizhao::RatesRead read = rizhao::LoadQFRate(folder.path());
    // The places are building, decoration, installation, municipal and garden works. Building is
    // at index 0 with 0.3 and installation at index 2 with 0.47. A missing file leaves 0 and does
    // not stop the loading.
    EXPECT_EQ(read.rates.management, (std::array<double, 5>{0.3, 0, 0.47, 0, 0}));
    EXPECT_EQ(read.rates.profit, (std::array<double, 5>{0.15, 0, 0, 0, 0}));
    EXPECT_EQ(read.missing, (QStringList{QStringLiteral("装饰工程.qf"), QStringLiteral("市政工程.qf"), QStringLiteral("园林工程.qf")}));

    // A damaged template ends the loading: the classes after it stay 0.
    writeBytes(folder.path() + QStringLiteral("/装饰工程.qf"), "not a grid");
    const rizhao::RatesRead damaged = rizhao::LoadQFRate(folder.path());
    // Decoration comes second, so building at index 0 keeps its 0.3, while installation falls from
    // 0.47 to 0 although its own file is sound.
    EXPECT_EQ(damaged.rates.management, (std::array<double, 5>{0.3, 0, 0, 0, 0}));
    EXPECT_EQ(damaged.damaged, QStringList{QStringLiteral("装饰工程.qf")});

    // In the export the bill of class 1 takes the building rates, the decoration bill its own, and
    // a unit work without templates gets 0 and is named.
    const grid::GridModel tree = officeTree();
    const rizhao::ExportResult r = run(tree, 1, rizhao::DocKind::Bid);
    ASSERT_TRUE(r.ok) << r.error.toStdString();
    db::ExchangeDb x = open(at(QStringLiteral("日照接口/办公楼/主楼土建.rzt")));
    // 0.3 and 0.15 appear with 17 digits because they have no exact binary form. The first bill is
    // of class 1 and takes building's rates; the second is of class 2 and takes decoration's 0.4
    // with no profit rate.
    EXPECT_EQ(rowsOf(x.connection(), QStringLiteral("SELECT Code, qdKind, RateGLF, RateLR FROM Project_QD ORDER BY id")),
              (QStringList{QStringLiteral("010101001001|1|0.29999999999999999|0.14999999999999999"),
                           QStringLiteral("020102003001|2|0.40000000000000002|0")}));
    db::ExchangeDb y = open(at(QStringLiteral("日照接口/办公楼/室外.rzt")));
    EXPECT_EQ(rowsOf(y.connection(), QStringLiteral("SELECT RateGLF, RateLR FROM Project_QD")), QStringList{QStringLiteral("0|0")});
    // A missing template is a note on a successful run, not an error. 土建 has its building
    // template, so the same note must not appear for it.
    EXPECT_TRUE(r.notes.join(u'\n').contains(QStringLiteral("室外：缺少费率文件 建筑工程.qf"))) << r.notes.join(u'\n').toStdString();
    EXPECT_FALSE(r.notes.join(u'\n').contains(QStringLiteral("土建：缺少费率文件 建筑工程.qf")));
}

// RateGLF and RateLR state the rates the item's fees were charged at: those of the fee template
// its specialty priced it with. A 2013 bill under 01 is building or decoration work by its section
// (块料楼地面, 0111, is decoration); a measure item of 0117 built for one specialty of the measure
// library (its row system) is that specialty's, and without a system the unit work's.
TEST_F(RizhaoExportTest, RatesAreThoseOfTheFeeTemplateThatPricedTheItem)
{
    // The items differ in code, unit and row system and are otherwise alike, so a difference in
    // rates can come from nothing else but these and the unit work.
    const auto item = [](const char* code, const char* unit, const char* system) {
        return Cells{{S::RowSystem, QString::fromLatin1(system)}, {S::Code, QString::fromUtf8(code)},
                     {S::Name, QStringLiteral("项目")}, {S::Unit, QString::fromUtf8(unit)}, {S::Quantity, QStringLiteral("1")},
                     {S::Level, QStringLiteral("0")}};
    };
    // The two templates share no rate, so each result shows which template it came from: 256 and
    // 150 for building, 322 and 173 for decoration.
    const auto withTemplates = [](UnitWork uw, const char* specialtyCode) {
        uw.pages = {feeTemplate(QStringLiteral("建筑工程"), {{QStringLiteral("25.6%"), QStringLiteral("1")},
                                                             {QStringLiteral("15%"), QStringLiteral("2")}}),
                    feeTemplate(QStringLiteral("装饰工程"), {{QStringLiteral("32.2%"), QStringLiteral("1")},
                                                             {QStringLiteral("17.3%"), QStringLiteral("2")}})};
        // The information page: row 26 holds the unit work's specialty code.
        ExtraPage info{QStringLiteral("DWInfo"), 8, std::vector<Cells>(26), {}, 1};
        // Index 25 is sheet row 26, since the rows start below the heading.
        info.rows[25] = {{2, QStringLiteral("专业")}, {3, QString::fromLatin1(specialtyCode)}};
        uw.pages.push_back(info);
        return uw;
    };
    UnitWork building = withTemplates(sampleUnitWork(QStringLiteral("土建")), "1");
    // 011102003001 must take decoration's rates inside a building unit work although its qdKind
    // stays 1: the kind alone does not choose the template. 补A01 has kind 10, for which no
    // template exists, so both its rates are 0.
    building.fb = {item("010101001001", "m2", ""), item("011102003001", "m2", ""), item("011707002001", "项", ""),
                   item("补A01", "m2", "")};
    // The first two items have the same code and differ in row system alone, 1 against 2, which
    // must be enough to switch templates. The third has no system and follows the unit work.
    building.cs = {item("011707002001", "项", "1"), item("011707002001", "项", "2"), item("011701001001", "m2", "")};
    UnitWork decoration = withTemplates(sampleUnitWork(QStringLiteral("装饰")), "2");
    decoration.fb = {item("011102003001", "m2", "")};
    // The same code without a system takes decoration's rates here, because this unit work's
    // specialty is 2. In the building unit work the bill of that code takes building's.
    decoration.cs = {item("011707002001", "项", "")};
    const grid::GridModel tree = makeTree(QStringLiteral("工程"), {{QStringLiteral("一号楼"), {building, decoration}}});
    const rizhao::ExportResult r = run(tree, 1, rizhao::DocKind::Bid);
    ASSERT_TRUE(r.ok) << r.error.toStdString();
    // Rounding to thousandths keeps the expected text clear of binary fractions: 0.256 reads as
    // 256 and 0.173 as 173.
    const QString rates = QStringLiteral("SELECT Code, qdKind, Round(RateGLF * 1000), Round(RateLR * 1000) FROM %1 ORDER BY id");
    db::ExchangeDb x = open(at(QStringLiteral("日照接口/工程/一号楼土建.rzt")));
    EXPECT_EQ(rowsOf(x.connection(), rates.arg(QStringLiteral("Project_QD"))),
              (QStringList{QStringLiteral("010101001001|1|256|150"), QStringLiteral("011102003001|1|322|173"),
                           QStringLiteral("011707002001|1|256|150"), QStringLiteral("补A01|10|0|0")}));
    // Both rows of 011707002001 must survive, in sheet order; merging items by code would lose one
    // of the two rates.
    EXPECT_EQ(rowsOf(x.connection(), rates.arg(QStringLiteral("Project_CS"))),
              (QStringList{QStringLiteral("011707002001|1|256|150"), QStringLiteral("011707002001|1|322|173"),
                           QStringLiteral("011701001001|1|256|150")}));
    db::ExchangeDb y = open(at(QStringLiteral("日照接口/工程/一号楼装饰.rzt")));
    EXPECT_EQ(rowsOf(y.connection(), rates.arg(QStringLiteral("Project_QD"))), QStringList{QStringLiteral("011102003001|1|322|173")});
    EXPECT_EQ(rowsOf(y.connection(), rates.arg(QStringLiteral("Project_CS"))), QStringList{QStringLiteral("011707002001|1|322|173")});
}

TEST_F(RizhaoExportTest, ABidFileCarriesTheHeaderThePricedBillsAndTheirNormLevelRows)
{
    const grid::GridModel tree = officeTree();
    // Row 3 is 土建, the unit work with the orphan norm, the main material and the second bill.
    const rizhao::ExportResult r = run(tree, 3, rizhao::DocKind::Bid);
    ASSERT_TRUE(r.ok) << r.error.toStdString();
    db::ExchangeDb x = open(at(QStringLiteral("日照接口/办公楼/主楼土建.rzt")));
    db::Connection& c = x.connection();
    // rowsOf prints a null as the word NULL, so the two empty places at the end are empty texts
    // and not nulls.
    EXPECT_EQ(rowsOf(c, QStringLiteral("SELECT Type, Author, Project_NM, Project_PRC, Project_AREA, CL_Area, CL_Date FROM Project_XX")),
              QStringList{QStringLiteral("1|墨凡软件|土建|1000.5|120||")});
    // The check is that FileDate is filled, with no particular value expected.
    EXPECT_EQ(c.query(QStringLiteral("SELECT count(*) FROM Project_XX WHERE FileDate IS NOT NULL")).integer(0), 1);
    // Ids count bills alone: the norm before the first bill takes no number, so that bill is 1.
    // The second bill has no prices and an unreadable quantity, and each of its amounts must be 0,
    // not NULL.
    EXPECT_EQ(rowsOf(c, QStringLiteral("SELECT id, Code, Title, Attr, Unit, gclNumber, SumR_P, SumR, SumC_P, SumC, SumJ_P, SumJ,"
                                       " ChargeManager, ChargeLR, Price, Addup, TmpPrice FROM Project_QD ORDER BY id")),
              (QStringList{QStringLiteral("1|010101001001|平整场地|NULL|m2|100|4.5|5|3.5|4|1.25|1.5|1.2|0.80000000000000004|12.5|0|50"),
                           QStringLiteral("2|020102003001|块料楼地面|800×800|m2|0|0|0|0|0|0|0|0|0|0|0|0")}));
    // The norm before the first bill hangs on nothing; the norm and the main material under the bill
    // on its id.
    EXPECT_EQ(rowsOf(c, QStringLiteral("SELECT TypeId, TreeId, Code, Title, Unit, gclNumber, SumR_P, SumR, SumC, SumJ, Price,"
                                       " AdjustR, AdjustC, AdjustJ, deKind FROM Project_DE ORDER BY ID")),
              (QStringList{QStringLiteral("1|0|9-1-1|孤立定额||0|0|0|0|0|0|1|1|1|2"),
                           QStringLiteral("1|1|1-4-1|人工场地平整|10m2|10|0|50|40|15|125|1|1|1|1"),
                           QStringLiteral("1|1|主材-1|水泥||2|0|0|0|0|0|1|1|1|4")}));

    // Without norm details the bills alone.
    ASSERT_TRUE(run(tree, 3, rizhao::DocKind::Bid, false).ok);
    // The run just before wrote this path again, so the file is opened anew instead of being read
    // through x.
    db::ExchangeDb y = open(at(QStringLiteral("日照接口/办公楼/主楼土建.rzt")));
    EXPECT_EQ(y.connection().query(QStringLiteral("SELECT count(*) FROM Project_DE")).integer(0), 0);
    EXPECT_EQ(y.connection().query(QStringLiteral("SELECT count(*) FROM Project_QD")).integer(0), 2);
}

TEST_F(RizhaoExportTest, MeasureItemsCarryTheirFeeBasesRatesAndNorms)
{
    UnitWork uw = sampleUnitWork(QStringLiteral("措施"));
    // Features holds the rate of a measure item. The list has a norm before any item, a line
    // without a code, codes in both letter cases, a rate below zero and a rate of zero.
    uw.cs = {
        {{S::Code, QStringLiteral("1-1-1")}, {S::Level, QStringLiteral("1")}},  // before any item
        {{S::Code, QStringLiteral("CS02007")}, {S::Name, QStringLiteral("夜间施工费")}, {S::Unit, QStringLiteral("项")},
         {S::Quantity, QStringLiteral("1")}, {S::Features, QStringLiteral("2.5")}, {S::UnitPrice, QStringLiteral("30")},
         {S::Amount, QStringLiteral("30")}, {S::CompositeLabour, QStringLiteral("7.5")}, {S::BaseLabourPrice, QStringLiteral("6")},
         {S::Level, QStringLiteral("0")}},
        {{S::Name, QStringLiteral("计费基础")}, {S::Level, QStringLiteral("1")}},  // its rate line: no code
        {{S::Code, QStringLiteral("cs02007")}, {S::Name, QStringLiteral("二次搬运")}, {S::Features, QStringLiteral("-1")},
         {S::Level, QStringLiteral("0")}},
        {{S::Code, QStringLiteral("CS4")}, {S::Name, QStringLiteral("脚手架\r\n双排")}, {S::Features, QStringLiteral("3")},
         {S::Level, QStringLiteral("0")}},
        {{S::Code, QStringLiteral("011702001001")}, {S::Name, QStringLiteral("模板")}, {S::Unit, QStringLiteral("m2")},
         {S::Quantity, QStringLiteral("20")}, {S::Features, QStringLiteral("0")}, {S::Level, QStringLiteral("0")}},
        {{S::RowSystem, QStringLiteral("1")}, {S::Code, QStringLiteral("10-4-1")}, {S::Name, QStringLiteral("模板定额")},
         {S::Quantity, QStringLiteral("2")}, {S::Level, QStringLiteral("1")}},
    };
    // With an empty single-work name the file is called just 措施.rzt.
    const grid::GridModel tree = makeTree(QStringLiteral("工程"), {{QString(), {uw}}});
    ASSERT_TRUE(run(tree, 1, rizhao::DocKind::Bid).ok);
    db::ExchangeDb x = open(at(QStringLiteral("日照接口/工程/措施.rzt")));
    db::Connection& c = x.connection();
    // Four of the seven rows become items. CS02007 and cs02007 share kind 2 but differ in base, as
    // jfBaseOf is case-sensitive. The CS codes get jfFlag 3, even with the rate -1, while
    // 011702001001, with rate 0, gets flag 1 and a NULL base.
    EXPECT_EQ(rowsOf(c, QStringLiteral("SELECT id, Code, Title, Attr, qdKind, jfBase, jfRate, jfFlag, Price, Addup, SumR, SumR_P"
                                       " FROM Project_CS ORDER BY id")),
              (QStringList{QStringLiteral("1|CS02007|夜间施工费|NULL|2|直接费|2.5|3|30|30|7.5|6"),
                           QStringLiteral("2|cs02007|二次搬运|NULL|2|人工费|-1|3|0|0|0|0"),
                           QStringLiteral("3|CS4|脚手架|双排|1|人工费|3|3|0|0|0|0"),
                           QStringLiteral("4|011702001001|模板|NULL|1|NULL|0|1|0|0|0|0")}));
    // The norm before the first item gets TreeId 0, and 10-4-1 hangs on item 4. The line 计费基础 has
    // no code and leaves no row, so it must not turn up here as a norm.
    EXPECT_EQ(rowsOf(c, QStringLiteral("SELECT TypeId, TreeId, Code FROM Project_DE WHERE TypeId = 2 ORDER BY ID")),
              (QStringList{QStringLiteral("2|0|1-1-1"), QStringLiteral("2|4|10-4-1")}));
}

TEST_F(RizhaoExportTest, TheFeeSheetAndItsFeeAndTaxRows)
{
    // Each call works on a fresh run holding nothing but the fee sheet, so rows of one case cannot
    // leak into the next. Every query gives one string, its rows joined by semicolons.
    const auto write = [&](const std::vector<Cells>& rows, const QStringList& query) {
        WriterRun run(templatePath(), {ExtraPage{QStringLiteral("FY"), 8, rows, {}, 1}});
        rizhao::WriteProjectFY(run.uw);
        QStringList out;
        for (const QString& sql : query)
            out << run.rows(sql).join(u';');
        return out;
    };
    struct Case {
        const char* what;
        std::vector<const char*> names;  // the fee sheet's rows
        const char* gfsj;                // titles of Project_GFSJ
    };
    // The copy starts at the later of the two 规费 rows and stops before the last row of the sheet,
    // so the total 合计 stays out. A 规费 in row 1 does not count as a start, and one in the last row
    // leaves nothing to copy.
    const std::vector<Case> cases = {
        {"two 规费 rows: from the second", {"分部分项", "规费一", "安全文明施工费", "规费二", "税金", "合计"}, "规费二;税金"},
        {"no 规费", {"分部分项", "税金", "合计"}, ""},
        {"only row 1", {"规费", "税金", "合计"}, ""},
        {"the last row names 规费", {"分部分项", "规费合计"}, ""},
        {"header only", {}, ""},
    };
    for (const Case& c : cases) {
        std::vector<Cells> rows;
        // Column 2 is the title, 3 the rate and 5 the amount.
        for (const char* name : c.names)
            rows.push_back({{2, QString::fromUtf8(name)}, {3, QStringLiteral("3.5%")}, {5, QStringLiteral("100.25")}});
        const QStringList out = write(rows, {QStringLiteral("SELECT count(*) FROM Project_FY"),
                                             QStringLiteral("SELECT Title FROM Project_GFSJ ORDER BY ID")});
        // Project_FY takes every row, the total included. With no rows at all, both tables stay
        // empty and the joined titles are an empty string.
        EXPECT_EQ(out, (QStringList{QString::number(c.names.size()), QString::fromUtf8(c.gfsj)})) << c.what;
    }
    // Rates in percent whatever the cell's form; amounts by the leading-number rule.
    const QStringList out = write({{{2, QStringLiteral("甲")}, {3, QStringLiteral("3.5%")}, {4, QStringLiteral("直接费")}, {5, QStringLiteral("1,234")}},
                                   {{2, QStringLiteral("规费")}, {3, QStringLiteral("0.035")}, {5, QStringLiteral("12.5")}},
                                   {{2, QStringLiteral("税金")}, {3, QString()}, {5, QStringLiteral("x")}},
                                   {{2, QStringLiteral("合计")}, {5, QStringLiteral("99")}}},
                                  {QStringLiteral("SELECT Title, CalcExpress, Rate, Price FROM Project_FY ORDER BY ID"),
                                   QStringLiteral("SELECT Title, Base, Rate, Price FROM Project_GFSJ ORDER BY ID")});
    // 3.5% and 0.035 both become 3.5, and an empty rate becomes 0. An amount is read up to the
    // first character that does not belong to a number: 1,234 gives 1 and x gives 0. 规费 stands in
    // row 2 here, so it does start the second table.
    EXPECT_EQ(out, (QStringList{QStringLiteral("甲|直接费|3.5|1;规费||3.5|12.5;税金||0|0;合计||0|99"),
                                QStringLiteral("规费||3.5|12.5;税金||0|0")}));
}

TEST_F(RizhaoExportTest, ATenderCarriesNoPricesNormsMaterialsOrFees)
{
    // The unit work has prices, norms and fee templates, so the zeros and empty tables below
    // result from the kind of file and not from missing input.
    UnitWork uw = pricedUnitWork(QStringLiteral("土建"));
    uw.cs = {{{S::Code, QStringLiteral("CS01001")}, {S::Name, QStringLiteral("安全施工")}, {S::Features, QStringLiteral("2")},
              {S::UnitPrice, QStringLiteral("30")}, {S::Level, QStringLiteral("0")}},
             {{S::Code, QStringLiteral("1-1-1")}, {S::Level, QStringLiteral("1")}}};
    const grid::GridModel tree = makeTree(QStringLiteral("招标"), {{QStringLiteral("主楼"), {uw}}});
    // Norm details are asked for explicitly, and a tender must still leave them out.
    const rizhao::ExportResult r = run(tree, 1, rizhao::DocKind::Tender, true);
    ASSERT_TRUE(r.ok) << r.error.toStdString();
    // The project itself is called 招标 and a tender folder adds the same word to the name, hence
    // the doubled 招标招标.
    db::ExchangeDb x = open(at(QStringLiteral("日照接口/招标招标/主楼土建.rzz")));
    db::Connection& c = x.connection();
    EXPECT_EQ(c.query(QStringLiteral("SELECT count(*) FROM Project_XX")).integer(0), 1);
    // Code, title, quantity and kind stay, as they describe the work. RateGLF is 0 although the
    // templates would supply 0.3 and 0.4.
    EXPECT_EQ(rowsOf(c, QStringLiteral("SELECT Code, Title, Attr, Unit, gclNumber, qdKind, SumR, Price, Addup, TmpPrice, RateGLF"
                                       " FROM Project_QD ORDER BY id")),
              (QStringList{QStringLiteral("010101001001|平整场地|NULL|m2|100|1|0|0|0|0|0"),
                           QStringLiteral("020102003001|块料楼地面|800×800|m2|0|2|0|0|0|0|0")}));
    // The base 直接费 and the rate 2 are kept, while the unit price of 30 is exported as 0.
    EXPECT_EQ(rowsOf(c, QStringLiteral("SELECT Code, jfBase, jfRate, jfFlag, Price FROM Project_CS")),
              QStringList{QStringLiteral("CS01001|直接费|2|3|0")});
    // Project_DE must be empty for the measure sheet too, whose norm 1-1-1 would otherwise give a
    // row.
    for (const char* table : {"Project_DE", "Project_CLB", "Project_FY", "Project_GFSJ"})
        EXPECT_EQ(c.query(QStringLiteral("SELECT count(*) FROM %1").arg(QLatin1String(table))).integer(0), 0) << table;
}

TEST_F(RizhaoExportTest, AFailedRunLeavesThePreviousFilesAndASoundOneOnlyItsOwn)
{
    const grid::GridModel tree = officeTree();
    // Both kinds are exported first, so that the end of the test can show that bid runs leave the
    // tender folder alone.
    ASSERT_TRUE(run(tree, 1, rizhao::DocKind::Bid).ok);
    ASSERT_TRUE(run(tree, 1, rizhao::DocKind::Tender).ok);
    const QString folder = at(QStringLiteral("日照接口/办公楼"));
    // Four extra files stand for four origins. Only the last two, an .rzt no longer in the tree
    // and an .mdb named like one of the outputs, may go when a later run succeeds; 别的.mdb shares
    // the extension but matches no output.
    writeBytes(folder + QStringLiteral("/说明.txt"), "the user's");
    writeBytes(folder + QStringLiteral("/别的.mdb"), "the user's");
    writeBytes(folder + QStringLiteral("/主楼旧楼.rzt"), "an earlier run's");
    writeBytes(folder + QStringLiteral("/主楼土建.mdb"), "an earlier work file");
    // The snapshot holds three exported files and the four added ones, with their content.
    std::map<QString, QByteArray> before;
    for (const QString& f : filesIn(QStringLiteral("日照接口/办公楼")))
        before[f] = bytesOf(folder + QLatin1Char('/') + f);

    // 安装 can no longer be read: the run names it with the writer's tag and publishes nothing.
    UnitWork damaged = uwB;
    // 土建 comes before 安装 in the tree, so the failure strikes when one unit work has already been
    // dealt with.
    damaged.damagedFb = "not a grid file";
    makeUnitWorkFile(damaged, QStringLiteral("办公楼"), QStringLiteral("主楼"));
    // Records message boxes from here on. The last line of the test expects none: failures are
    // reported through the result alone.
    ui::RecordingResponder boxes;
    const rizhao::ExportResult failed = run(tree, 1, rizhao::DocKind::Bid);
    EXPECT_FALSE(failed.ok);
    EXPECT_TRUE(failed.error.contains(QStringLiteral("单位工程“主楼/安装”"))) << failed.error.toStdString();
    EXPECT_TRUE(failed.error.endsWith(QStringLiteral("[-qd]"))) << failed.error.toStdString();
    // Content and number are both checked: the loop finds a file replaced or removed, the count
    // finds one left behind by the failed run.
    for (const auto& [name, bytes] : before)
        EXPECT_EQ(bytesOf(folder + QLatin1Char('/') + name), bytes) << name.toStdString();
    EXPECT_EQ(filesIn(QStringLiteral("日照接口/办公楼")).size(), int(before.size()));

    // A missing unit-work file is named too.
    makeUnitWorkFile(uwB, QStringLiteral("办公楼"), QStringLiteral("主楼"));
    // Row 5 is 室外. 安装 was made sound again just before, so the missing file is the sole cause of
    // the next failure.
    QFile::remove(tree.text(5, PrjTreeColumns::Path));
    const rizhao::ExportResult missing = run(tree, 1, rizhao::DocKind::Bid);
    EXPECT_FALSE(missing.ok);
    // 室外 has no single work, so the message gives its name alone, unlike 主楼/安装 above.
    EXPECT_TRUE(missing.error.contains(QStringLiteral("单位工程“室外”的工程文件不存在"))) << missing.error.toStdString();

    // Sound again: the new set replaces the earlier run's files of this kind, the user's stay.
    makeUnitWorkFile(uwC, QStringLiteral("办公楼"), QString());
    const rizhao::ExportResult again = run(tree, 1, rizhao::DocKind::Bid);
    ASSERT_TRUE(again.ok) << again.error.toStdString();
    const QStringList left = filesIn(QStringLiteral("日照接口/办公楼"));
    // 主楼旧楼.rzt and 主楼土建.mdb are gone, while 说明.txt and 别的.mdb remain. Deleting by extension alone
    // would have taken 别的.mdb as well.
    EXPECT_EQ(QSet<QString>(left.begin(), left.end()),
              (QSet<QString>{QStringLiteral("主楼土建.rzt"), QStringLiteral("主楼安装.rzt"), QStringLiteral("别的.mdb"),
                             QStringLiteral("说明.txt"), QStringLiteral("室外.rzt")}));
    EXPECT_EQ(filesIn(QStringLiteral("日照接口/办公楼招标")).size(), 3);
    EXPECT_TRUE(boxes.texts().isEmpty());
}

// A unit work saved without its resource analysis (by an older version, never saved since) whose
// norms its materials page does not list: a bid file would carry no Project_CLB rows for it and is
// refused by the unit work's single work and name; a tender carries no materials and goes out, and
// a materials page that lists them, or sheets with nothing to list, need no analysis.
TEST_F(RizhaoExportTest, AUnitWorkWithoutItsAnalysisIsRefusedByNameByABid)
{
    UnitWork unanalysed = sampleUnitWork(QStringLiteral("安装"));
    // Both steps are needed for the refusal: the analysis is left out and the materials page is
    // emptied. `listed` drops just the analysis and must be accepted.
    unanalysed.withGccj = false;
    unanalysed.cj.clear();
    UnitWork listed = sampleUnitWork(QStringLiteral("安装"));
    listed.withGccj = false;
    UnitWork billsOnly = unanalysed;
    // The first row is the bill. Without its norm there is nothing that a materials page could
    // fail to list, so the missing analysis does no harm.
    billsOnly.fb = {billsOnly.fb.front()};
    const UnitWork first = sampleUnitWork(QStringLiteral("安装"));
    // Both unit works are called 安装, so the error is of use only if it names the single work as
    // well. Each call writes the second one's file afresh.
    const auto tree = [&](const UnitWork& second) {
        return outlinedTree(home.path(), QStringLiteral("办公楼"),
                            {{1, 0, QStringLiteral("办公楼")},
                             {2, 1, QStringLiteral("主楼")},
                             {3, 2, first.name, &first, QStringLiteral("主楼")},
                             {2, 1, QStringLiteral("附楼")},
                             {3, 2, second.name, &second, QStringLiteral("附楼")}});
    };
    const rizhao::ExportResult r = run(tree(unanalysed), 1, rizhao::DocKind::Bid);
    EXPECT_FALSE(r.ok);
    EXPECT_TRUE(r.error.contains(QStringLiteral("单位工程“附楼/安装”没有工料分析"))) << r.error.toStdString();
    // The sound unit work under 主楼 must not be blamed.
    EXPECT_FALSE(r.error.contains(QStringLiteral("主楼/"))) << r.error.toStdString();
    // The refusal comes before the output folder is made, so not even an empty one is left.
    EXPECT_FALSE(QFileInfo::exists(at(QStringLiteral("日照接口/办公楼"))));
    const rizhao::ExportResult tender = run(tree(unanalysed), 1, rizhao::DocKind::Tender);
    EXPECT_TRUE(tender.ok) << tender.error.toStdString();
    // Each of the two lacks the analysis, and each is accepted for a different reason: one lists
    // its materials, the other has no norms.
    for (const UnitWork* sound : {&listed, &billsOnly}) {
        const rizhao::ExportResult ok = run(tree(*sound), 1, rizhao::DocKind::Bid);
        EXPECT_TRUE(ok.ok) << ok.error.toStdString();
    }
}

TEST_F(RizhaoExportTest, CollidingNamesAndAMissingTemplateAreRefusedBeforeAnythingIsWritten)
{
    // S with AB and SA with B both give the file name SAB, since the two names are joined without
    // a separator. The second file would overwrite the first.
    const UnitWork a = sampleUnitWork(QStringLiteral("AB")), b = sampleUnitWork(QStringLiteral("B"));
    const grid::GridModel tree = outlinedTree(home.path(), QStringLiteral("重名"),
                                              {{1, 0, QStringLiteral("重名")},
                                               {2, 1, QStringLiteral("S")},
                                               {3, 2, a.name, &a, QStringLiteral("S")},
                                               {2, 1, QStringLiteral("SA")},
                                               {3, 2, b.name, &b, QStringLiteral("SA")}});
    const rizhao::ExportResult r = run(tree, 1, rizhao::DocKind::Bid);
    EXPECT_FALSE(r.ok);
    // The message must name both pairs, single work and unit work; the shared file name alone
    // would not tell the user which rows to rename.
    for (const char* part : {"“S”", "“AB”", "“SA”", "“B”"})
        EXPECT_TRUE(r.error.contains(QString::fromUtf8(part))) << r.error.toStdString();
    EXPECT_FALSE(QFileInfo::exists(at(QStringLiteral("日照接口/重名"))));

    // The template is removed after the collision check has run, so each refusal has one cause.
    QFile::remove(at(QStringLiteral("DataExchange_RiZhao.mdb")));
    const rizhao::ExportResult noTemplate = run(officeTree(), 1, rizhao::DocKind::Bid);
    EXPECT_FALSE(noTemplate.ok);
    EXPECT_TRUE(noTemplate.error.contains(QStringLiteral("DataExchange_RiZhao.mdb"))) << noTemplate.error.toStdString();
    EXPECT_FALSE(QFileInfo::exists(at(QStringLiteral("日照接口/办公楼"))));
}

TEST_F(RizhaoExportTest, MdbtoolsReadWhatIsWritten)
{
    // Without the external tools the test is skipped, not failed, so a machine that lacks them
    // still gets a usable result.
    if (QStandardPaths::findExecutable(QStringLiteral("mdb-export")).isEmpty())
        GTEST_SKIP() << "mdbtools is not installed";
    const grid::GridModel tree = officeTree();
    ASSERT_TRUE(run(tree, 3, rizhao::DocKind::Bid).ok);
    const QString file = at(QStringLiteral("日照接口/办公楼/主楼土建.rzt"));
    // The option -1 prints one table per line, which the split below relies on; a plain search
    // would also match a table name inside a longer one.
    const QString tables = mdb({QStringLiteral("mdb-tables"), QStringLiteral("-1"), file});
    for (const char* t : {"Project_XX", "Project_QD", "Project_DE", "Project_CS", "Project_QT", "Project_ZL", "Project_ZYZG",
                          "Project_JRG", "Project_ZCB", "Project_CLB", "Project_FY", "Project_GFSJ"})
        EXPECT_TRUE(tables.split(u'\n').contains(QLatin1String(t))) << t;
    const QString qd = mdb({QStringLiteral("mdb-export"), file, QStringLiteral("Project_QD")});
    EXPECT_TRUE(qd.contains(QStringLiteral("\"010101001001\",\"平整场地\""))) << qd.toStdString();
    EXPECT_TRUE(qd.contains(QStringLiteral("\"800×800\""))) << qd.toStdString();
    const QString de = mdb({QStringLiteral("mdb-export"), file, QStringLiteral("Project_DE")});
    // Four lines are the heading and the three norm rows. None of these values contains a line
    // break, which would raise the count.
    EXPECT_EQ(de.trimmed().split(u'\n').size(), 4) << de.toStdString();
    EXPECT_TRUE(de.contains(QStringLiteral("\"1-4-1\",\"人工场地平整\""))) << de.toStdString();
    const QString xx = mdb({QStringLiteral("mdb-export"), file, QStringLiteral("Project_XX")});
    // Reading Chinese text back through a second reader shows that it is stored as Access expects,
    // and not merely in a form that the program itself can read.
    EXPECT_TRUE(xx.contains(QStringLiteral("\"墨凡软件\",\"土建\""))) << xx.toStdString();
}

}  // namespace
