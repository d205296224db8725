// The price-collection database: the reduced form of XMHZ.hz built from every unit work's
// materials page.
#include "SummaryFixture.h"

#include "summary/data/PriceCollectionDb.h"

namespace {

using namespace summarytest;
namespace M = CJGridColumns;

// A materials page with one row per entry: kind code, code, name, column 24, column 26, ID.
struct Line {
    const char16_t* kind;
    const char16_t* code;
    const char16_t* name;
    const char16_t* normBase;
    const char16_t* group;
    const char16_t* id;
};

grid::GridModel materials(const std::vector<Line>& lines, int cols = 30)
{
    grid::GridModel g;
    g.setCols(cols);
    g.setRows(1 + int(lines.size()));
    g.setFixedRows(1);
    int r = 1;
    for (const Line& l : lines) {
        g.setText(r, M::Sequence, QString::number(r));
        if (M::KindCode < cols)
            g.setText(r, M::KindCode, QString::fromUtf16(l.kind));
        g.setText(r, M::Code, QString::fromUtf16(l.code));
        g.setText(r, M::Name, QString::fromUtf16(l.name));
        g.setText(r, M::Unit, QStringLiteral("kg"));
        g.setText(r, M::Quantity, QStringLiteral("12.500"));
        g.setText(r, M::MarketPrice, QStringLiteral("4.76"));
        g.setText(r, M::BasePrice, QStringLiteral("4.50"));
        if (M::NormBase < cols)
            g.setText(r, M::NormBase, QString::fromUtf16(l.normBase));
        if (M::GroupKey < cols)
            g.setText(r, M::GroupKey, QString::fromUtf16(l.group));
        if (M::MaterialId < cols)
            g.setText(r, M::MaterialId, QString::fromUtf16(l.id));
        ++r;
    }
    return g;
}

class PriceCollectionDb : public SummaryFixture {
public:
    void SetUp() override
    {
        SummaryFixture::SetUp();
        if (IsSkipped())
            return;
        addRow(1, QStringLiteral("办公楼"), QString(), 0);
        single = project + QStringLiteral("/主楼");
        addRow(2, QStringLiteral("主楼"), project, 1);
        first = addRow(3, QStringLiteral("土建"), single, 2);
        damaged = addRow(3, QStringLiteral("装饰"), single, 2);
        last = addRow(3, QStringLiteral("安装"), single, 2);
        setPage(first, UnitWorkFiles::CJ,
                materials({{u"AA", u"00010010", u"综合工日", u"1", u"1", u"1"},
                           {u"AB", u"03010012", u"镀锌低碳钢丝 8#", u"3", u"7", u"61"},
                           {u"BA", u"81003", u"预拌砂浆", u"1", u"2", u"300"},
                           {u"ZC", u"主材", u"钢管", u"52", u"1", u"900"},
                           {u"AD", u"990101", u"履带式推土机", u"", u"", u"400"},
                           {u"TB", u"", u"（空行）", u"", u"", u""},
                           {u"", u"", u"小      计", u"", u"", u"-2"}}));
        setPage(last, UnitWorkFiles::CJ, materials({{u"AC", u"01010005", u"钢筋 HPB300", u"1", u"1", u"10"}}));
        // 装饰 has no pages: its file cannot be unpacked.
    }

    summary::BuildResult build(std::vector<summary::CollectFailure>* failures = nullptr)
    {
        return summary::BuildCollectionDb(source(first), failures);
    }

    QString single, first, damaged, last;
};

TEST_F(PriceCollectionDb, RowsPerLevelTheCollectionsFieldsAndTheSnapshot)
{
    ASSERT_EQ(build(), summary::BuildResult::Built);
    // Of each unit work only its materials page comes out of its file: all the build reads.
    EXPECT_EQ(pagesAsked, QStringList{UnitWorkFiles::CJ});
    db::Connection conn;
    conn.open(summary::summaryDbPath(project));
    EXPECT_EQ(rowsOf(conn, QStringLiteral("SELECT Ver FROM Version")), QStringList{QStringLiteral("CJ")});
    // One row per index row, IDs by position; Kind left at the template's default.
    EXPECT_EQ(rowsOf(conn, QStringLiteral("SELECT ID, TreeID, bStatus, OppPath, Kind, Title FROM h_ProjectOrg ORDER BY ID")),
              (QStringList{QStringLiteral("1|-1|0|\\\\|0|办公楼"), QStringLiteral("2|1|1|\\\\主楼|0|主楼"),
                           QStringLiteral("3|2|2|\\\\主楼\\土建.ZQWJ|0|土建"), QStringLiteral("4|2|2|\\\\主楼\\装饰.ZQWJ|0|装饰"),
                           QStringLiteral("5|2|2|\\\\主楼\\安装.ZQWJ|0|安装")}));
    // Every row with a material ID, the subtotal row too; BA apart as 50; DeKind column 24,
    // nIndex column 26.
    EXPECT_EQ(rowsOf(conn, QStringLiteral("SELECT TreeID, MaterialKind, MaterialID, DeKind, nIndex, Code FROM h_Project_CLB ORDER BY ID")),
              (QStringList{QStringLiteral("3|10|1|1|1|00010010"), QStringLiteral("3|20|61|3|7|03010012"),
                           QStringLiteral("3|50|300|1|2|81003"), QStringLiteral("3|40|900|52|1|主材"),
                           QStringLiteral("3|30|400|0|0|990101"), QStringLiteral("3|20|-2|0|0|"),
                           QStringLiteral("5|20|10|1|1|01010005")}));
    EXPECT_EQ(rowsOf(conn, QStringLiteral("SELECT COUNT(*) FROM h_Project_CLB_A")), QStringList{QStringLiteral("7")});
    EXPECT_EQ(rowsOf(conn, QStringLiteral("SELECT COUNT(*) FROM (SELECT * FROM h_Project_CLB EXCEPT SELECT * FROM h_Project_CLB_A)")),
              QStringList{QStringLiteral("0")});
    // Nothing else is collected.
    EXPECT_EQ(rowsOf(conn, QStringLiteral("SELECT (SELECT COUNT(*) FROM h_ProjectQD) + (SELECT COUNT(*) FROM h_Project_XXJ)")),
              QStringList{QStringLiteral("0")});
    // The damaged work was told, after which the walk went on.
    EXPECT_EQ(boxes.texts(), QStringList{summary::kDamagedWork + QLatin1Char('\n') + QDir::toNativeSeparators(damaged)});
    // The summary output rebuilds its own database over it.
    EXPECT_TRUE(summary::CheckSummaryDb(project));
}

TEST_F(PriceCollectionDb, AWorkWhoseMaterialsFailIsNamedAndTheOthersAreCollected)
{
    setPage(first, UnitWorkFiles::CJ, materials({{u"AB", u"03010012", u"圆钉", u"1", u"1", u"62"}}, 20));
    std::vector<summary::CollectFailure> failures;
    ASSERT_EQ(build(&failures), summary::BuildResult::Built);
    ASSERT_EQ(failures.size(), 1u);
    EXPECT_EQ(failures[0].work, QStringLiteral("土建"));
    EXPECT_EQ(failures[0].page, UnitWorkFiles::CJ);
    EXPECT_TRUE(boxes.lastText().startsWith(summary::kMaterialsFailed)) << boxes.lastText().toStdString();
    db::Connection conn;
    conn.open(summary::summaryDbPath(project));
    EXPECT_EQ(rowsOf(conn, QStringLiteral("SELECT TreeID FROM h_Project_CLB")), QStringList{QStringLiteral("5")});
    EXPECT_EQ(rowsOf(conn, QStringLiteral("SELECT COUNT(*) FROM h_ProjectOrg")), QStringList{QStringLiteral("5")});
}

// A unit work an older version saved without its analysis lists no materials on its page: it is
// named (with its single works) among those whose materials were not collected, so the user knows
// its prices are not unified; one whose sheets hold nothing the analysis counts is no failure.
TEST_F(PriceCollectionDb, AUnitWorkSavedWithoutItsAnalysisIsNamed)
{
    namespace S = SheetColumns;
    grid::GridModel sheet;
    sheet.setCols(S::Count);
    sheet.setRows(3);
    sheet.setText(1, S::Code, QStringLiteral("010101001001"));
    sheet.setText(1, S::RowKind, QString::number(static_cast<int>(SheetRowKind::BillItem)));
    sheet.setText(2, S::Code, QStringLiteral("1-1-1"));
    sheet.setText(2, S::RowKind, QString::number(static_cast<int>(SheetRowKind::Norm)));
    setPage(last, UnitWorkFiles::CJ, materials({}));
    setPage(last, UnitWorkFiles::FB, sheet);
    withoutAnalysis(last);
    std::vector<summary::CollectFailure> failures;
    ASSERT_EQ(build(&failures), summary::BuildResult::Built);
    ASSERT_EQ(failures.size(), 1u);
    EXPECT_EQ(failures[0].work, QStringLiteral("安装"));
    EXPECT_EQ(failures[0].page, UnitWorkFiles::GCCJ);
    EXPECT_TRUE(failures[0].reason.contains(QStringLiteral("单位工程“主楼/安装”没有工料分析"))) << failures[0].reason.toStdString();
    EXPECT_TRUE(boxes.lastText().startsWith(summary::kMaterialsFailed)) << boxes.lastText().toStdString();

    // The same unit work with bills only: nothing to list, nothing told.
    sheet.setRows(2);
    setPage(last, UnitWorkFiles::FB, sheet);
    withoutAnalysis(last);
    failures.clear();
    ASSERT_EQ(build(&failures), summary::BuildResult::Built);
    EXPECT_TRUE(failures.empty()) << failures.front().reason.toStdString();
}

TEST_F(PriceCollectionDb, AMissingTemplateOrAnInterruptedBuildLeavesThePreviousFile)
{
    // A database from before.
    ASSERT_EQ(build(), summary::BuildResult::Built);
    const QString file = summary::summaryDbPath(project);
    {
        db::Connection conn;
        conn.open(file);
        conn.execute(QStringLiteral("UPDATE Version SET Ver='before'"));
    }
    const auto version = [&] {
        db::Connection conn;
        conn.open(file);
        return rowsOf(conn, QStringLiteral("SELECT Ver FROM Version"));
    };
    // Interrupted half way (here by a failure in its progress).
    boxes.clear();
    progressHook = [](int value) {
        if (value == 3)
            throw std::runtime_error("中断");
    };
    EXPECT_EQ(build(), summary::BuildResult::Failed);
    progressHook = nullptr;
    EXPECT_EQ(version(), QStringList{QStringLiteral("before")});
    EXPECT_EQ(boxes.lastText(), QStringLiteral("'CreatProjectOrg' 0中断"));
    EXPECT_FALSE(QFileInfo::exists(file + QStringLiteral(".new")));

    ASSERT_TRUE(QFile::remove(summary::summaryTemplatePath()));
    boxes.clear();
    EXPECT_EQ(build(), summary::BuildResult::MissingTemplate);
    EXPECT_EQ(boxes.texts(), QStringList{summary::kTemplateLost + QLatin1Char('\n')
                                         + QDir::toNativeSeparators(summary::summaryTemplatePath())});
    EXPECT_EQ(version(), QStringList{QStringLiteral("before")});
}

TEST(PriceCollectionKinds, ByKindCodeExactly)
{
    const std::pair<const char*, int> cases[] = {{"AA", 10}, {"AD", 30}, {"ZC", 40}, {"BA", 50}, {"AB", 20},
                                                 {"AC", 20}, {"CA", 20}, {"TB", 20}, {"ba", 20}, {"", 20}};
    for (const auto& [code, kind] : cases)
        EXPECT_EQ(summary::collectionKindOfCode(QString::fromLatin1(code)), kind) << code;
}

}  // namespace
