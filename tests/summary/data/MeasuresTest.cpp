/*
 * Checks how the measure pages of one unit work become rows of the summary database. Each fixture
 * test writes grid pages into a work folder, runs a collector against a writable copy of the
 * template database and compares the rows read back, their fields joined by bars, so the expected
 * strings also pin number formatting and empty cells. A test without a database pins the rule from
 * code to category and fee base, and the fee base shows up again in the collected item rows.
 */
#include "SummaryFixture.h"

#include "summary/data/Measures.h"

using namespace summarytest;
namespace C = SheetColumns;

namespace {

class Measures : public SummaryFixture {
public:
    void SetUp() override
    {
        SummaryFixture::SetUp();
        // A skip raised in the base SetUp returns only from that function, so this one has to stop
        // by itself before it touches the template.
        if (IsSkipped())
            return;
        folder = dir.filePath(QStringLiteral("work"));
        QDir().mkpath(folder);
        const QString db = dir.filePath(QStringLiteral("XMHZ.hz"));
        ASSERT_TRUE(QFile::copy(summary::summaryTemplatePath(), db));
        // QFile::copy carries the permissions over, so the copy of a read-only template could not
        // be written.
        QFile(db).setPermissions(QFile(db).permissions() | QFileDevice::WriteOwner);
        conn.open(db);
    }
    // ASSERT_TRUE leaves only this helper: after a failed save the calling test still runs on.
    void save(const QString& page, const grid::GridModel& g) { ASSERT_TRUE(grid::GridFile::save(g, folder + QLatin1Char('/') + page)); }

    QString folder;
    db::Connection conn;
};

TEST(MeasureCodes, CategoryAndFeeBase)
{
    // The digit after CS is the category for CS4.2, CS2.1 and CS5.1, but CS7.1 falls back to 1
    // like a bare CS or an empty code. Of the two long codes 010303001001 gives 3 and 011703001001
    // gives 1.
    const struct {
        const char16_t* code;
        int category;
        const char16_t* feeBase;
    } cases[] = {{u"CS4.2", 4, u"人机费"}, {u"CS2.1", 2, u"人工费"}, {u"CS7.1", 1, u"直接费"}, {u"CS", 1, u"直接费"},
                 {u"011703001001", 1, u"直接费"}, {u"010303001001", 3, u"人工费"}, {u"CS5.1", 5, u"人工费"}, {u"", 1, u"直接费"}};
    for (const auto& c : cases) {
        const QString code = QString::fromUtf16(c.code);
        EXPECT_EQ(summary::measureCategory(code), c.category) << code.toStdString();
        EXPECT_EQ(summary::measureFeeBase(summary::measureCategory(code)), QString::fromUtf16(c.feeBase)) << code.toStdString();
    }
}

TEST_F(Measures, ItemsTitlesSubtotalsAndTheRowsBelowThem)
{
    save(UnitWorkFiles::CS, sheetPage({
        {{C::Code, u"1-1"}, {C::Name, u"前置"}, {C::Level, u"1"}},                                    // before any item
        {{C::Code, u"CS4.2"}, {C::Name, u"大型机械进出场"}, {C::Level, u"0"}, {C::RowKind, u"0"}, {C::Unit, u"项"},
         {C::RecordId, u"12"}, {C::MainMaterialPrice, u"1"}, {C::UnitPrice, u"12.5元"}, {C::ManagementFee, u"1.5"},
         {C::Profit, u"0.25"}, {C::Features, u"3.5"}},
        {{C::Code, u"10-1-1-ABCDEFG"}, {C::Name, u"机械进场"}, {C::Level, u"1"}, {C::RowKind, u"1"}, {C::ManagementFee, u"2"}, {C::Profit, u"1"}},
        {{C::Name, u"脚手架"}, {C::Level, u"0"}, {C::RowKind, u"7"}, {C::RecordId, u"-1"}},      // title
        {{C::Code, u"CS2.1"}, {C::Name, u"脚手架费"}, {C::MainMaterialPrice, u"-1"}},              // empty kind and level: an item
        {{C::Code, u"x"}, {C::Name, u""}, {C::Level, u"0"}, {C::UnitPrice, u"5"}},                 // no name
        {{C::Name, u"  小    计"}, {C::Level, u"0"}, {C::RowKind, u"8"}, {C::RecordId, u"-2"}, {C::Code, u"CS4.2"}},
    }));
    // Order on the page decides the parent: 1-1 stands before any item and gets TreeID 0, while
    // 10-1-1-ABCDEFG follows CS4.2, stored with ID 1, and gets 1. CorpCode counts items only, so
    // CS2.1 is 2 although a title stands between.
    summary::CollectMeasures(folder, 7, conn, summary::CollectMode::Bill);
    // For CS4.2 the price 12.5元 is read as 12.5 and ChargeM&L is 1.5 + 0.25 = 1.75. The subtotal
    // has the same code but gets no fee base.
    EXPECT_EQ(rowsOf(conn, QStringLiteral("SELECT ID, dtTreeID, TreeID, CorpCode, JFJC, Type, Title, Unit, Code, Price, RatePrice,"
                                          " HaveDE, [ChargeM&L], qdKind FROM h_ProjectCS ORDER BY ID")),
              (QStringList{QStringLiteral("1|7|-1|1|人机费|0|大型机械进出场|项|CS4.2|12.5|3.5|0|1.75|3"),
                           QStringLiteral("2|7|-1|0||7|脚手架|||0|0|-1|0|0"),
                           QStringLiteral("3|7|-1|2|人工费|0|脚手架费||CS2.1|0|0|-1|0|1"),
                           QStringLiteral("4|7|-1|0||8|  小    计||CS4.2|0|0|-1|0|0")}));
    // The long code is stored with its first ten characters, and DEG&L is 2 + 1 = 3.
    EXPECT_EQ(rowsOf(conn, QStringLiteral("SELECT TreeID, bFlag, Code, Name, DELX, [DEG&L] FROM h_ProjectCSDE ORDER BY ID")),
              (QStringList{QStringLiteral("0|3|1-1|前置|0|0"), QStringLiteral("1|3|10-1-1-ABC|机械进场|1|3")}));
    EXPECT_EQ(rowsOf(conn, QStringLiteral("SELECT COUNT(*) FROM h_ProjectCS WHERE JFJC IS NULL OR Unit IS NULL OR Code IS NULL")),
              QStringList{QStringLiteral("0")});
}

TEST_F(Measures, TheAnalysedCopyWinsAndNothingWithoutTheSheet)
{
    save(UnitWorkFiles::CS_FX, sheetPage({{{C::Name, u"分析后"}, {C::Level, u"0"}},
                                          {{C::Name, u"材料费中：暂估价合计"}, {C::Level, u"1"}, {C::RowKind, u"4"}}}));
    summary::CollectMeasures(folder, 7, conn, summary::CollectMode::Bill);
    // CS decides whether anything is collected, even when CS_FX is there; once both exist the rows
    // come from CS_FX.
    EXPECT_EQ(rowsOf(conn, QStringLiteral("SELECT COUNT(*) FROM h_ProjectCS")), QStringList{QStringLiteral("0")});
    save(UnitWorkFiles::CS, sheetPage({{{C::Name, u"原表"}, {C::Level, u"0"}}}));
    summary::CollectMeasures(folder, 7, conn, summary::CollectMode::Bill);
    EXPECT_EQ(rowsOf(conn, QStringLiteral("SELECT Title FROM h_ProjectCS")), QStringList{QStringLiteral("分析后")});
    EXPECT_EQ(rowsOf(conn, QStringLiteral("SELECT Name, DELX FROM h_ProjectCSDE")), QStringList{QStringLiteral("材料费中：暂估价合计|4")});
}

TEST_F(Measures, TheSummaryPageRowByRowWithItsTotalMarked)
{
    grid::GridModel hz;
    hz.setCols(4);
    hz.setRows(4);
    hz.setFixedRows(1);
    const char16_t* rows[3][3] = {{u"1", u"措施项目一", u"100.5"}, {u"2", u"措施项目二", u"abc"}, {u"", u"  合    计", u"100.5"}};
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c)
            hz.setText(r + 1, c + 1, QString::fromUtf16(rows[r][c]));
    save(UnitWorkFiles::CS_HZ, hz);
    summary::CollectMeasureSummary(folder, 7, conn, summary::CollectMode::Norm);
    // The amount abc becomes 0, and the row named 合计 gets lType 1 with the spaces in its name
    // kept.
    EXPECT_EQ(rowsOf(conn, QStringLiteral("SELECT lType, dtTreeID, strTitle, dblPrice FROM h_ProjectCSHZ ORDER BY ID")),
              (QStringList{QStringLiteral("0|7|措施项目一|100.5"), QStringLiteral("0|7|措施项目二|0"), QStringLiteral("1|7|  合    计|100.5")}));
    // No page, nothing.
    QFile::remove(folder + QStringLiteral("/CS_HZ"));
    summary::CollectMeasureSummary(folder, 8, conn, summary::CollectMode::Norm);
    EXPECT_EQ(rowsOf(conn, QStringLiteral("SELECT COUNT(*) FROM h_ProjectCSHZ")), QStringList{QStringLiteral("3")});
}

}  // namespace
