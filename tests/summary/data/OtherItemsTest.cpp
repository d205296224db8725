/*
 * Checks that the pages QT and QT_1 to QT_6 of a unit work land in the seven tables h_ProjectQT
 * and h_ProjectQT1 to h_ProjectQT6. The tests write small grids into a work folder, collect them
 * into a copy of the template database and read the same columns back from each table, which shows
 * what cell feeds what column. QT decides whether anything is collected at all; the other pages
 * may be absent, but one that is too narrow ends the collection with an error.
 */
#include "SummaryFixture.h"

#include "summary/data/OtherItems.h"

using namespace summarytest;

namespace {

class OtherItems : public SummaryFixture {
public:
    void SetUp() override
    {
        SummaryFixture::SetUp();
        if (IsSkipped())
            return;
        folder = dir.filePath(QStringLiteral("work"));
        QDir().mkpath(folder);
        const QString db = dir.filePath(QStringLiteral("XMHZ.hz"));
        ASSERT_TRUE(QFile::copy(summary::summaryTemplatePath(), db));
        QFile(db).setPermissions(QFile(db).permissions() | QFileDevice::WriteOwner);
        conn.open(db);
    }
    // A page of `cols` columns with the given rows (cells by column).
    void save(const QString& page, int cols, const std::vector<std::vector<const char16_t*>>& rows)
    {
        // A list starts at column 0 and may stop early, leaving the cells after it empty; the
        // width comes from `cols` alone, which the narrow page test relies on.
        grid::GridModel g;
        g.setCols(cols);
        g.setRows(1 + int(rows.size()));
        g.setFixedRows(1);
        for (size_t r = 0; r < rows.size(); ++r)
            for (size_t c = 0; c < rows[r].size(); ++c)
                g.setText(int(r) + 1, int(c), QString::fromUtf16(rows[r][c]));
        ASSERT_TRUE(grid::GridFile::save(g, folder + QLatin1Char('/') + page));
    }
    QStringList fields(const QString& table)
    {
        // One query serves all seven tables because they share these column names.
        return rowsOf(conn, QStringLiteral("SELECT dtTreeID, Code, CorpID, CorpCode, Title, Unit, strExpress, strRate, Number,"
                                           " dResult, strBZ, dExpress, dRate FROM %1 ORDER BY ID").arg(table));
    }

    QString folder;
    db::Connection conn;
};

TEST_F(OtherItems, EveryPageByItsRules)
{
    // The result 1000.5 comes from the seventh cell, not from the 1000 before it. The total row is
    // kept, but without a CorpCode.
    save(QStringLiteral("QT"), 8, {{u"", u"1", u"暂列金额", u"项", u"1", u"1000", u"1000.50", u"明细详见表-12"},
                                   {u"", u"1.1", u"", u"", u"", u"", u"5", u""},  // no name: skipped
                                   {u"", u"", u"  合    计", u"", u"", u"", u"1000.50", u""}});
    // The result is taken from the page, not worked out: 2000 at 5 percent would be 100, yet 123
    // is stored.
    save(QStringLiteral("QT_1"), 7, {{u"1", u"暂列一", u"", u"2000", u"5", u"123", u"改"}});
    // Here the code decides, not the name: C001 is kept without a name, and 无编码 is dropped for
    // want of a code.
    save(QStringLiteral("QT_2"), 8, {{u"", u"C001", u"", u"t", u"2.5", u"300", u"750", u"甲供"},
                                     {u"", u"", u"无编码", u"t", u"1", u"1", u"1", u""}});
    // 另计 is no number and goes to strRate as text, so dRate stays 0.
    save(QStringLiteral("QT_3"), 7, {{u"1", u"专业工程", u"说明", u"", u"另计", u"5000", u"备"}});
    // The blank row uses up no number: 人工, 普工 and 小计 get CorpCode 1, 2 and 3.
    save(QStringLiteral("QT_4"), 8, {{u"一", u"", u"", u"人工"},
                                     {u"", u"R001", u"工日", u"普工", u"工日", u"10", u"80", u"800"},
                                     {u"", u"", u"", u""},
                                     {u"", u"", u"", u"  小    计", u"", u"", u"", u"800"}});
    save(QStringLiteral("QT_5"), 6, {{u"1", u"专业工程总承包服务费", u"10000", u"项目价值", u"1.5", u"150"}});
    save(QStringLiteral("QT_6"), 7, {{u"", u"签证一", u"", u"3", u"10", u"30", u"依据"}});
    summary::CollectOtherItems(folder, 4, conn, summary::CollectMode::Bill);
    // Spaces between the bars count: a lone space is a stored space, and 项 is stored with one
    // after it.
    const struct {
        const char* table;
        QStringList rows;
    } cases[] = {
        {"h_ProjectQT", {QStringLiteral("4|0|-1|1|暂列金额|项 | | |1|1000.5|明细详见表-12|0|0"),
                         QStringLiteral("4|0|-1||  合    计| | | |0|1000.5||0|0")}},
        {"h_ProjectQT1", {QStringLiteral("4|0|-1|1|暂列一| | | |1|123|改|2000|5")}},
        {"h_ProjectQT2", {QStringLiteral("4|C001|-1|1||t | | |2.5|750|甲供|300|0")}},
        {"h_ProjectQT3", {QStringLiteral("4|0|-1|1|专业工程||说明|另计|0|5000|备|0|0")}},
        {"h_ProjectQT4", {QStringLiteral("4|||1|人工| | | |0|0||0|0"), QStringLiteral("4|R001|工日|2|普工|工日 | | |10|800||80|0"),
                          QStringLiteral("4|||3|  小    计| | | |0|800||0|0")}},
        {"h_ProjectQT5", {QStringLiteral("4|0|-1|1|专业工程总承包服务费| |项目价值| |0|150||10000|1.5")}},
        {"h_ProjectQT6", {QStringLiteral("4|0|-1|1|签证一| |依据| |3|30||10|0")}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(fields(QString::fromLatin1(c.table)), c.rows) << c.table;
    // Asked in SQL because the joined rows show nothing between the bars for an empty text.
    EXPECT_EQ(rowsOf(conn, QStringLiteral("SELECT COUNT(*) FROM h_ProjectQT4 WHERE strBZ IS NULL OR Code IS NULL")),
              QStringList{QStringLiteral("0")});
}

TEST_F(OtherItems, NothingWithoutTheOtherItemsPageAndMissingListsArePassedOver)
{
    save(QStringLiteral("QT_4"), 8, {{u"一", u"", u"", u"人工"}});
    summary::CollectOtherItems(folder, 4, conn, summary::CollectMode::Bill);
    EXPECT_TRUE(fields(QStringLiteral("h_ProjectQT4")).isEmpty());
    save(QStringLiteral("QT"), 8, {{u"", u"1", u"暂列金额"}});
    summary::CollectOtherItems(folder, 4, conn, summary::CollectMode::Bill);
    EXPECT_EQ(fields(QStringLiteral("h_ProjectQT")).size(), 1);
    // The QT_4 page saved before is collected now that QT exists, and the absent QT_1 is no error.
    EXPECT_EQ(fields(QStringLiteral("h_ProjectQT4")).size(), 1);
    EXPECT_TRUE(fields(QStringLiteral("h_ProjectQT1")).isEmpty());
}

TEST_F(OtherItems, ANarrowPageIsAPageError)
{
    // QT itself is wide enough, so the error can only come from QT_2.
    save(QStringLiteral("QT"), 8, {{u"", u"1", u"暂列金额"}});
    save(QStringLiteral("QT_2"), 5, {{u"", u"C001", u"名"}});
    try {
        summary::CollectOtherItems(folder, 4, conn, summary::CollectMode::Bill);
        // Without this line a collection that throws nothing would pass the test.
        ADD_FAILURE() << "no error";
    } catch (const summary::PageError& e) {
        EXPECT_EQ(e.page(), QStringLiteral("QT_2"));
    }
    EXPECT_TRUE(fields(QStringLiteral("h_ProjectQT2")).isEmpty());
}

}  // namespace
