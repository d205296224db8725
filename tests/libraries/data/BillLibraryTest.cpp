// The bill library's formats as every reader takes them: reference lists, characteristic lists,
// the letters of bill codes and norm systems, the two editions' tables, and user text in LIKE.
#include "libraries/data/BillLibrary.h"

#include "common/RefData.h"
#include "platform/db/Connection.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

using namespace billlib;

std::string s(const QString& text) { return text.toStdString(); }

TEST(NormRefList, ReadKeepsEveryPieceAndWriteJoinsWithoutATrailingSeparator)
{
    struct Case {
        const char* text;
        QStringList pieces;
    };
    // Empty text gives an empty list, not a list with one empty piece. After that every separator
    // counts: a doubled or trailing ";" leaves an empty piece in the result, so the position of
    // each reference survives reading.
    const Case cases[] = {
        {"", {}},
        {"A1-1-1", {"A1-1-1"}},
        {"A1-1-1;A1-1-2", {"A1-1-1", "A1-1-2"}},
        {"A1-1-1;;A1-1-2", {"A1-1-1", "", "A1-1-2"}},
        {"A1-1-1;", {"A1-1-1", ""}},
    };
    for (const Case& c : cases) {
        const QString text = QString::fromUtf8(c.text);
        EXPECT_EQ(ReadNormRefList(text), c.pieces) << c.text;
    }
    EXPECT_EQ(WriteNormRefList({"A1-1-1", "B2-3"}), QStringLiteral("A1-1-1;B2-3"));
    EXPECT_EQ(WriteNormRefList({}), QString());
}

TEST(NormRefList, TheReferencesSkipEmptyBlankAndCodelessPieces)
{
    // The text splits into seven pieces, and two survive. "B" is dropped because a letter without
    // a code after it is no reference.
    const QList<NormRef> refs = NormRefsOf(QStringLiteral(";A1-1-1; ;B;;C4-2;"));
    // ASSERT stops the test here, since indexing a shorter list below would be out of range.
    ASSERT_EQ(refs.size(), 2);
    EXPECT_EQ(s(refs[0].letter), "A");
    EXPECT_EQ(s(refs[0].code), "1-1-1");
    EXPECT_EQ(s(refs[1].text()), "C4-2");
    EXPECT_TRUE(NormRefsOf(QString()).isEmpty());
    EXPECT_TRUE(NormRef::parse(QString()).isEmpty());
}

TEST(CharacteristicList, ReadSkipsWhatIsNoNumberAndWriteRoundTrips)
{
    struct Case {
        const char* text;
        QList<long> ids;
    };
    // Skipped pieces leave no gap or zero behind: "1;;x;7;" gives 1 and 7, in the order written.
    const Case cases[] = {
        {"", {}}, {" ", {}}, {"1;4;2", {1, 4, 2}}, {"1;;x;7;", {1, 7}}, {"12", {12}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ReadCharacteristicList(QString::fromUtf8(c.text)), c.ids) << c.text;
    EXPECT_EQ(WriteCharacteristicList({1, 4, 2}), QStringLiteral("1;4;2"));
    EXPECT_EQ(WriteCharacteristicList({}), QString());
}

TEST(BillCodes, TheFirstTwoCharactersNameTheNormDatabase)
{
    // 01 and 02 share the letter A, and 03 to 05 take B to D. Any other prefix, or a code shorter
    // than two characters, gives an empty letter.
    const std::pair<const char*, const char*> cases[] = {
        {"010101001", "A"}, {"020101", "A"}, {"030101001", "B"}, {"04", "C"}, {"050201001", "D"},
        {"060101001", ""},  {"0", ""},        {"", ""},           {"10", ""},
    };
    for (const auto& [code, letter] : cases)
        EXPECT_EQ(s(NormDatabaseLetter(QString::fromUtf8(code))), letter) << code;
    EXPECT_EQ(s(NormDatabaseFile("A")), "HJ.mdb");
    EXPECT_EQ(s(NormDatabaseFile("B")), "HA.mdb");
    EXPECT_EQ(s(NormDatabaseFile("C")), "SD.mdb");
    EXPECT_EQ(s(NormDatabaseFile("D")), "YL.mdb");
    EXPECT_EQ(s(NormDatabaseFile("E")), "");
}

TEST(NormLetters, AReferenceGoesUnderTheSystemItsLetterNames)
{
    struct Case {
        const char* reference;
        int specialty;
        long system;
        bool notIssued;
    };
    // Only the letter A depends on the specialty: 1 leads to system 1 and 2 to system 3. It is
    // taken in either case, while "b1-1" is not read as B and falls back to system 1. So does a
    // reference without a letter, even under specialty 2. A capital E gives system 0 with
    // notIssued set, which keeps it apart from the fallback.
    const Case cases[] = {
        {"A1-1-1", 1, 1, false}, {"A1-1-1", 2, 3, false}, {"a1-1-1", 2, 3, false}, {"B1-1", 1, 5, false},
        {"C1-1", 1, 8, false},   {"D1-1", 2, 11, false},  {"E1-1", 1, 0, true},    {"b1-1", 1, 1, false},
        {"e1-1", 1, 1, false},   {"", 1, 1, false},       {"1-1-1", 2, 1, false},
    };
    for (const Case& c : cases) {
        const ReferenceSystem r = NormSystemOfReference(QString::fromUtf8(c.reference), c.specialty);
        EXPECT_EQ(r.systemId, c.system) << c.reference << " " << c.specialty;
        EXPECT_EQ(r.notIssued, c.notIssued) << c.reference;
    }
    // Systems 1 and 3 both lead back to A, so the specialty cannot be recovered from the letter.
    const std::pair<long, const char*> back[] = {{1, "A"}, {3, "A"}, {5, "B"}, {8, "C"}, {11, "D"}, {2, ""}, {0, ""}};
    for (const auto& [system, letter] : back)
        EXPECT_EQ(s(LetterOfNormSystem(system)), letter) << system;
}

TEST(NormLetters, AReferenceMatchesOnlyAsAWhole)
{
    struct Case {
        const char* stored;
        const char* typed;
        bool matches;
    };
    // A typed reference without a letter is compared with the stored one less its single leading
    // letter: "A11-1" leaves "11-1", which is not "1-1". A typed letter must agree, ignoring case.
    // Typed text is not trimmed, and empty text matches nothing.
    const Case cases[] = {
        {"A1-1", "A1-1", true},    {"a1-1", "A1-1", true},   {"A1-1", "1-1", true},    {"B1-1", "1-1", true},
        {"A11-1", "1-1", false},   {"A2-1-1", "1-1", false}, {"A1-1-1", "1-1", false}, {"B1-1", "A1-1", false},
        {"A1-1", "A1-1 ", false},  {"A1-1", "", false},      {"", "1-1", false},       {"A1-1", "A1-", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ReferenceMatches(QString::fromUtf8(c.stored), QString::fromUtf8(c.typed)), c.matches)
            << c.stored << " / " << c.typed;
}

TEST(Editions, The2013SpecReadsTheTwinsAndTheNormNamesAreShared)
{
    const BillTables plain = BillTablesOf(1);
    EXPECT_EQ(s(plain.bill), "Bill");
    EXPECT_EQ(s(plain.workDM), "WorkDM");
    EXPECT_EQ(s(plain.billWorkDM), "BillWorkDM");
    EXPECT_EQ(s(BillTablesOf(0).billWork), "BillWork");
    const BillTables twin = BillTablesOf(2);
    EXPECT_EQ(s(twin.bill), "Bill_2");
    EXPECT_EQ(s(twin.billWork), "BillWork_2");
    EXPECT_EQ(s(twin.billWrite), "BillWrite_2");
    EXPECT_EQ(s(twin.billWriteValue), "BillWriteValue_2");
    EXPECT_EQ(s(twin.billWorkDM), "BillWorkDM_2");
    // The norm names have no twin, so this table keeps its name without the suffix.
    EXPECT_EQ(s(twin.dm), "DM");
}

// The shipped library holds every table of both editions, and its reference lists hold only
// references that a guide can read.
TEST(Editions, TheShippedLibraryHasBothEditions)
{
    const QString path = testdata::refdata(QStringLiteral("SysData/BillMain.mdb"));
    // Without the built data the test is skipped, so a plain checkout does not fail.
    if (!QFileInfo(path).isFile())
        GTEST_SKIP() << "reference data not built";
    db::Connection conn;
    conn.open(path);
    for (long spec : {1L, 2L}) {
        const BillTables t = BillTablesOf(spec);
        for (const QString& table : {t.bill, t.workDM, t.billWork, t.billWrite, t.billWriteValue, t.billWorkDM, t.dm}) {
            // A table name cannot be a bound parameter, so it is joined into the SQL; the names
            // come only from BillTablesOf.
            db::Recordset rs = conn.query(QStringLiteral("SELECT COUNT(*) FROM ") + table);
            EXPECT_GT(rs.integer(0), 0) << s(table);
        }
        db::Recordset rs = conn.query(QStringLiteral("SELECT DMID FROM ") + t.billWorkDM);
        // An empty DMID fails here too, because it does not end with the separator.
        for (; !rs.eof(); rs.moveNext())
            EXPECT_TRUE(rs.text(0).endsWith(u';')) << s(rs.text(0));
    }
}

TEST(LikeLiteral, PercentAndUnderscoreAreTakenLiterally)
{
    // The backslash is doubled as well, since it is the escape character itself.
    EXPECT_EQ(s(LikeLiteral(QStringLiteral("a%b_c\\d"))), "a\\%b\\_c\\\\d");
    // Declared before the connection, so the connection is destroyed first and the directory is
    // removed after it.
    QTemporaryDir dir;
    db::Connection conn;
    conn.open(dir.filePath(QStringLiteral("t.db")), {}, db::Connection::OpenMode::CreateIfMissing);
    conn.execute(QStringLiteral("CREATE TABLE t (Name TEXT)"));
    // The names come with near misses: "1000混凝土" and "axb" would match if the typed % or _ acted
    // as a wildcard.
    for (const char* name : {"100%混凝土", "1000混凝土", "a_b", "axb", "c\\d"})
        conn.execute(QStringLiteral("INSERT INTO t VALUES (?)"), {QString::fromUtf8(name)});
    const auto count = [&](const QString& typed) {
        db::Recordset rs = conn.query(QStringLiteral("SELECT COUNT(*) FROM t WHERE Name LIKE ?") + kLikeEscape,
                                      {QStringLiteral("%") + LikeLiteral(typed) + QStringLiteral("%")});
        return rs.integer(0);
    };
    // Unescaped, the pattern would be "%0%%" and find both concrete rows.
    EXPECT_EQ(count(QStringLiteral("0%")), 1);
    EXPECT_EQ(count(QStringLiteral("a_b")), 1);
    EXPECT_EQ(count(QStringLiteral("c\\d")), 1);
    EXPECT_EQ(count(QStringLiteral("混凝土")), 2);
}

}  // namespace
