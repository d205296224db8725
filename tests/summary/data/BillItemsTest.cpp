/*
 * Checks what summary::CollectBillItems writes to h_ProjectQD and h_ProjectQDDE for a single work
 * folder. A test saves grid pages into the folder with save(), runs collect() and reads the tables
 * back through rowsOf(), which gives one text per row with the fields joined by "|". The folder
 * and the open database live as long as one test, so a second collection in the same test meets
 * the pages and rows the first one left.
 */
#include "SummaryFixture.h"

#include "summary/data/BillItems.h"

using namespace summarytest;
namespace C = SheetColumns;

namespace {

// The bill-item collector on one folder, into a fresh copy of the template.
class BillItems : public SummaryFixture {
public:
    void SetUp() override
    {
        SummaryFixture::SetUp();
        // A skip in the base SetUp only returns from the base function, so it has to be asked for
        // here before any files are made.
        if (IsSkipped())
            return;
        folder = dir.filePath(QStringLiteral("work"));
        QDir().mkpath(folder);
        const QString db = dir.filePath(QStringLiteral("XMHZ.hz"));
        ASSERT_TRUE(QFile::copy(summary::summaryTemplatePath(), db));
        // QFile::copy carries the template's permissions over, so a read-only template would give
        // a database that cannot be written. This must come before open().
        QFile(db).setPermissions(QFile(db).permissions() | QFileDevice::WriteOwner);
        conn.open(db);
    }
    void save(const QString& page, const grid::GridModel& g)
    {
        // A failed assertion leaves only save(), not the test that called it: the test is marked
        // failed and runs on.
        ASSERT_TRUE(grid::GridFile::save(g, folder + QLatin1Char('/') + page));
    }
    // The id is what the rows carry as TreeID: bill rows in bill mode, norm rows in norm mode.
    void collect(summary::CollectMode mode, qint32 id = 9) { summary::CollectBillItems(folder, id, conn, mode); }

    QString folder;
    db::Connection conn;
};

// Level 0 or an empty level makes a row of h_ProjectQD; levels 1 and 2 go to h_ProjectQDDE with
// the ID of the last bill row above them as TreeID. 人工挖土 and 主材 both get 2, the ID of 挖土方, and the
// row before any bill row gets 0.
TEST_F(BillItems, BillModeRowsOfTheBillLevelAndTheRowsUnderThem)
{
    save(UnitWorkFiles::FB,
         sheetPage({
             {{C::Code, u"1-1-1"}, {C::Name, u"前置定额"}, {C::Level, u"1"}},                  // before any bill row
             {{C::Code, u""}, {C::Name, u"土石方工程"}, {C::Level, u"0"}, {C::RowKind, u"7"}},  // title
             {{C::Code, u"010101001001"}, {C::Name, u"挖土方"}, {C::Level, u"0"}, {C::RowKind, u"0"}, {C::Unit, u"m3"},
              {C::ManagementFee, u"12.5"}, {C::Profit, u"3.25"}, {C::ProvisionalPrice, u"7"}},
             {{C::Code, u"1-2-3-ABCDEFGH"}, {C::Name, u"人工挖土"}, {C::Level, u"1"}, {C::Unit, u"m3"}, {C::BaseQuantity, u"2*3"}},
             {{C::Code, u"主材"}, {C::Name, u"钢筋"}, {C::Level, u"2"}},
             {{C::Code, u"x"}, {C::Name, u""}, {C::Level, u"0"}},                               // no name: no item
             {{C::Code, u"CB001"}, {C::Name, u"  "}, {C::Level, u""}, {C::RowKind, u""}},         // blanks are a name; empty kind: bill item
             {{C::Name, u"  小    计"}, {C::Level, u"0"}, {C::RowKind, u"8"}},                       // subtotal
         }));
    collect(summary::CollectMode::Bill);
    const QStringList bills = rowsOf(conn, QStringLiteral("SELECT ID, TreeID, Type, Code, CorpCode, Title, Unit, [ChargeM&L], ZgPrice, qdKind"
                                                          " FROM h_ProjectQD ORDER BY ID"));
    // CorpCode counts only the rows of kind 0: 1 and 2 for the two bill items, 0 for title and
    // subtotal. [ChargeM&L] is management fee plus profit, 12.5 + 3.25 = 15.75. The nameless row
    // uses up no ID.
    EXPECT_EQ(bills, (QStringList{QStringLiteral("1|9|7||0|土石方工程| |0|0|0"),
                                  QStringLiteral("2|9|0|010101001001|1|挖土方|m3 |15.75|7|0"),
                                  QStringLiteral("3|9|0|CB001|2|  | |0|0|2"),
                                  QStringLiteral("4|9|8||0|  小    计| |0|0|0")}));
    // The norm code is cut to ten characters, 1-2-3-ABCDEFGH to 1-2-3-ABCD. The base quantity 2*3
    // is not taken over in bill mode: YSL stays empty.
    EXPECT_EQ(rowsOf(conn, QStringLiteral("SELECT TreeID, bFlag, Code, Name, Unit, YSL, ClassID FROM h_ProjectQDDE ORDER BY ID")),
              (QStringList{QStringLiteral("0|2|1-1-1|前置定额| ||-1"), QStringLiteral("2|2|1-2-3-ABCD|人工挖土|m3||-1"),
                           QStringLiteral("2|2|主材|钢筋| ||-1")}));
    // The empty fields above must be stored as empty texts, not as NULL.
    EXPECT_EQ(rowsOf(conn, QStringLiteral("SELECT COUNT(*) FROM h_ProjectQDDE WHERE YSL IS NULL OR Code IS NULL OR Name IS NULL")),
              QStringList{QStringLiteral("0")});
}

// A number is read from the start of the cell, past leading blanks and up to the first character
// that does not fit: "  33.3元" gives 33.3. Text without a number gives 0, and so does 1e999, which
// is too large for a double.
TEST_F(BillItems, NumbersAreTheCellsLeadingNumbersUnrounded)
{
    save(UnitWorkFiles::FB, sheetPage({{{C::Code, u"010101001001"}, {C::Name, u"挖土方"}, {C::Level, u"0"},
                                        {C::Quantity, u"12.345678"}, {C::Amount, u"1e999"}, {C::UnitPrice, u"abc"},
                                        {C::FeeBase, u"  33.3元"}, {C::CompositeLabour, u"-0.005"}}}));
    collect(summary::CollectMode::Bill);
    EXPECT_EQ(rowsOf(conn, QStringLiteral("SELECT gclNumber, Total, Price, JFPrice, SumR FROM h_ProjectQD")),
              QStringList{QStringLiteral("12.345678|0|0|33.3|-0.005")});
}

// Setting "1" keeps the rows whose mark is -1, and also the 合计 row, which has no mark but the
// record ID -10. A row without a name is dropped under both settings, marked or not. Here the base
// quantity 10*2 does reach YSL, as text.
TEST_F(BillItems, NormModeTakesEveryNamedRowOrOnlyTheMarkedOnes)
{
    grid::GridModel page = sheetPage({
        {{C::Code, u"1-1-1"}, {C::Name, u"定额一"}, {C::Mark, u"-1"}, {C::BaseQuantity, u"10*2"}},
        {{C::Code, u"1-1-2"}, {C::Name, u"定额二"}, {C::Mark, u"0"}},
        {{C::Name, u"  合    计"}, {C::RecordId, u"-10"}},
        {{C::Code, u"1-1-3"}, {C::Name, u""}, {C::Mark, u"-1"}},
    });
    const struct {
        const char* settings;
        QStringList names;
    } cases[] = {
        {"0", {QStringLiteral("定额一|20|9|4|10*2"), QStringLiteral("定额二|20|9|4|"), QStringLiteral("  合    计|20|9|4|")}},
        {"1", {QStringLiteral("定额一|20|9|4|10*2"), QStringLiteral("  合    计|20|9|4|")}},
    };
    for (const auto& c : cases) {
        // Collecting adds to what is there, so the rows of the case before have to go first.
        conn.execute(QStringLiteral("DELETE FROM h_ProjectQDDE"));
        for (int row = 1; row < page.rows(); ++row)
            page.setText(row, C::Amount, QStringLiteral("20"));
        // The setting travels in the page itself, as the data of one column, so the page is saved
        // again for each case.
        page.setColData(FBSettings::AnalyseMarkedOnlyCol, QString::fromLatin1(c.settings));
        save(UnitWorkFiles::FB, page);
        collect(summary::CollectMode::Norm);
        EXPECT_EQ(rowsOf(conn, QStringLiteral("SELECT Name, HJ, TreeID, bFlag, YSL FROM h_ProjectQDDE ORDER BY ID")), c.names) << c.settings;
        EXPECT_EQ(rowsOf(conn, QStringLiteral("SELECT COUNT(*) FROM h_ProjectQD")), QStringList{QStringLiteral("0")});
    }
}

// FB decides whether anything is collected, FB_FX which rows: the analysed copy alone gives
// nothing, and with both present its rows are taken and those of FB are not.
TEST_F(BillItems, TheAnalysedCopyIsReadWhenThereAndNothingWithoutTheSheet)
{
    save(UnitWorkFiles::FB_FX, sheetPage({{{C::Name, u"分析后"}, {C::Level, u"0"}}}));
    collect(summary::CollectMode::Bill);
    EXPECT_EQ(rowsOf(conn, QStringLiteral("SELECT COUNT(*) FROM h_ProjectQD")), QStringList{QStringLiteral("0")}) << "no FB";
    save(UnitWorkFiles::FB, sheetPage({{{C::Name, u"原表"}, {C::Level, u"0"}}}));
    collect(summary::CollectMode::Bill);
    EXPECT_EQ(rowsOf(conn, QStringLiteral("SELECT Title FROM h_ProjectQD")), QStringList{QStringLiteral("分析后")});
}

TEST_F(BillItems, APageThatCannotBeReadIsAPageErrorAndAddsNothing)
{
    const struct {
        const char* name;
        std::function<void(BillItems&)> write;
        const char* page;
    } cases[] = {
        {"not a grid file", [](BillItems& t) {
             QFile f(t.folder + QStringLiteral("/FB"));
             ASSERT_TRUE(f.open(QIODevice::WriteOnly));
             f.write("junk");
         }, "FB"},
        {"too few columns", [](BillItems& t) { t.save(UnitWorkFiles::FB, sheetPage({{{C::Name, u"x"}}, {{C::Name, u"y"}}}, 20)); }, "FB"},
    };
    for (const auto& c : cases) {
        // Both cases write to FB, so the second replaces the junk of the first.
        c.write(*this);
        try {
            collect(summary::CollectMode::Bill);
            // Reached only if nothing was thrown. It records the failure without ending the test,
            // so the other case still runs.
            ADD_FAILURE() << c.name;
        } catch (const summary::PageError& e) {
            EXPECT_EQ(e.page(), QString::fromLatin1(c.page)) << c.name;
            EXPECT_FALSE(e.reason().isEmpty()) << c.name;
        }
        EXPECT_EQ(rowsOf(conn, QStringLiteral("SELECT COUNT(*) FROM h_ProjectQD")), QStringList{QStringLiteral("0")}) << c.name;
    }
}

}  // namespace
