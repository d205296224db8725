// The exchange database: a SQLite working copy saved as an Access file and read back, through our
// own reader and through mdbtools; bad input files refused with a message naming them.
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <functional>

#include <gtest/gtest.h>

#include "platform/db/Connection.h"
#include "platform/db/Error.h"
#include "platform/db/jet/ExchangeDb.h"
#include "platform/db/jet/JetPage.h"
#include "platform/db/jet/JetReader.h"
#include "platform/db/jet/JetTestSupport.h"
#include "platform/db/jet/JetWriter.h"

namespace {

// The default of QuotaName is the SQL literal for 无"名', so both kinds of quote have to survive the
// change into an Access expression. QuotaName also has no length, unlike QuotaCode, to show which
// width it is given.
const char* const kSchema =
    "CREATE TABLE h_ProjectQuota (ID INTEGER PRIMARY KEY AUTOINCREMENT, QuotaCode TEXT(20) COLLATE NOCASE, "
    "QuotaName TEXT COLLATE NOCASE DEFAULT '无\"名''', Quantity REAL DEFAULT 0, Price CURRENCY REAL, Kind SMALLINT, Flag BIT INTEGER, "
    "Made DATETIME TEXT, Remark LONGTEXT COLLATE NOCASE, Seq INTEGER);"
    "CREATE TABLE 单位 (编号 TEXT(10) COLLATE NOCASE, 名称 VARCHAR(30));";

// A template like the shipped ones, with rows of every kind.
QString makeTemplate(const QString& dir)
{
    // Leaves three rows in h_ProjectQuota, numbered 1 to 3, and one in 单位. The tests count on
    // these numbers.
    const QString path = dir + QStringLiteral("/template.db");
    db::Connection c;
    c.open(path, QString(), db::Connection::OpenMode::CreateIfMissing);
    c.executeScript(QString::fromUtf8(kSchema));
    const QString insert = QStringLiteral("INSERT INTO h_ProjectQuota (QuotaCode, QuotaName, Quantity, Price, Kind, Flag, Made, Remark, Seq) "
                                          "VALUES (?,?,?,?,?,?,?,?,?)");
    // The remark of 6000 characters takes 12000 bytes at two bytes a character, more than two
    // pages of 4096, so it cannot be stored inside one page.
    c.execute(insert, {QStringLiteral("1-1-1"), QStringLiteral("人工挖土方 一般土"), 12.345, 45.67, 1, -1, QStringLiteral("2024-05-01 08:30:00"),
                       QString(6000, QChar(u'备')), 1});
    // A bound NULL wins over a column's default, so QuotaName and Quantity are really null here.
    // Flag gets 0 because an Access yes/no field holds no null.
    c.execute(insert, {QVariant(), QVariant(), QVariant(), QVariant(), QVariant(), 0, QVariant(), QVariant(), QVariant()});
    // Values at the edges: empty text as against null, a character that needs a surrogate pair,
    // the smallest step of Access currency, the lowest 16-bit and 32-bit integers, and a date
    // before Access's day zero in 1899, whose day number is negative while its time of day still
    // counts forward.
    c.execute(insert, {QStringLiteral(""), QStringLiteral("𠀀 four-byte character"), -0.5, 0.0001, -32768, 0, QStringLiteral("1850-06-15 06:30:00"),
                       QStringLiteral(""), -2147483647 - 1});
    c.execute(QStringLiteral("INSERT INTO 单位 VALUES ('A1', '济南市')"));
    return path;
}

TEST(ExchangeDb, SavesAnAccessFileThatOurReaderAndMdbToolsReadBackAsWritten)
{
    QTemporaryDir dir;
    db::ExchangeDb x = db::ExchangeDb::fromTemplate(makeTemplate(dir.path()));
    // The exchange code writes through an ordinary connection: an append reads back its number.
    x.connection().execute(QStringLiteral("INSERT INTO h_ProjectQuota (QuotaCode, Seq) VALUES ('9-9', 9)"));
    // The template's three rows come first, so the appended row is number 4.
    EXPECT_EQ(x.connection().lastInsertId(), 4);
    const QString out = dir.filePath(QStringLiteral("标书.mdb"));
    x.saveAs(out);
    // Hidden files are listed too, so a temporary file whose name starts with a dot would also be
    // found.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Hidden | QDir::Files).filter(QStringLiteral(".tmp")), QStringList());

    // mdbtools shares no code with our writer, so a mistake that our writer and reader both make
    // would still show here.
    const auto tables = jettest::run({QStringLiteral("mdb-tables"), QStringLiteral("-1"), out}).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    EXPECT_EQ(tables, (QStringList{QStringLiteral("h_ProjectQuota"), QStringLiteral("单位")}));
    // Four rows and the heading line of the export.
    EXPECT_EQ(jettest::exportTable(out, QStringLiteral("h_ProjectQuota")).size(), 5);
    // Defaults go with the fields as their DefaultValue property.
    const QString schema = jettest::run({QStringLiteral("mdb-schema"), QStringLiteral("--default-values"), QStringLiteral("-T"),
                                         QStringLiteral("h_ProjectQuota"), out, QStringLiteral("access")});
    EXPECT_TRUE(schema.contains(QStringLiteral("[Quantity]\t\t\tDouble DEFAULT 0,"))) << schema.toStdString();
    // Stored as the Access expression "无""名'"; mdbtools shows it in SQL quotes.
    EXPECT_TRUE(schema.contains(QStringLiteral("[QuotaName]\t\t\tText (255) DEFAULT '无\"\"名''',"))) << schema.toStdString();
    EXPECT_TRUE(schema.contains(QStringLiteral("[QuotaCode]\t\t\tText (20),"))) << schema.toStdString();

    db::ExchangeDb back = db::ExchangeDb::openAccess(out);
    db::Connection& c = back.connection();
    // Names match without regard to case; types come back with their declared names.
    const auto fields = c.fields(QStringLiteral("H_PROJECTQUOTA"));
    ASSERT_EQ(fields.size(), 10);
    EXPECT_EQ(fields[0].declaredType, QStringLiteral("INTEGER"));
    EXPECT_TRUE(fields[0].primaryKey);
    EXPECT_EQ(fields[1].declaredType, QStringLiteral("TEXT(20)"));
    // Declared as plain TEXT in the template; it comes back with 255, the widest an Access text
    // field can be.
    EXPECT_EQ(fields[2].declaredType, QStringLiteral("TEXT(255)"));
    // Index 4 is Price, 6 is Flag, 7 is Made and 8 is Remark. The date comes back as text, in the
    // form in which it was written.
    EXPECT_EQ(fields[4].kind, db::FieldInfo::Kind::Real);
    EXPECT_EQ(fields[6].kind, db::FieldInfo::Kind::Integer);
    EXPECT_EQ(fields[7].kind, db::FieldInfo::Kind::Text);
    EXPECT_EQ(fields[8].declaredType, QStringLiteral("LONGTEXT"));

    auto rs = c.query(QStringLiteral("SELECT * FROM h_projectquota ORDER BY ID"));
    ASSERT_FALSE(rs.eof());
    EXPECT_EQ(rs.integer(QStringLiteral("ID")), 1);
    EXPECT_EQ(rs.text(QStringLiteral("QuotaName")), QStringLiteral("人工挖土方 一般土"));
    // The comparison is exact, with no tolerance: the number must come back as the very same
    // double, and so must the price below.
    EXPECT_EQ(rs.number(QStringLiteral("Quantity")), 12.345);
    EXPECT_EQ(rs.number(QStringLiteral("Price")), 45.67);
    // Access keeps true as -1, not 1.
    EXPECT_EQ(rs.integer(QStringLiteral("Flag")), -1);
    EXPECT_EQ(rs.text(QStringLiteral("Made")), QStringLiteral("2024-05-01 08:30:00"));
    EXPECT_EQ(rs.text(QStringLiteral("Remark")), QString(6000, QChar(u'备')));
    rs.moveNext();
    // Flag is left out of this list and checked on its own, since it was written as 0 and not as
    // null.
    for (const char* f : {"QuotaCode", "QuotaName", "Quantity", "Price", "Kind", "Made", "Remark", "Seq"})
        EXPECT_TRUE(rs.isNull(QString::fromLatin1(f))) << f;
    EXPECT_EQ(rs.integer(QStringLiteral("Flag")), 0);
    rs.moveNext();
    // In Qt a null QString equals an empty one, so the text comparison below could not tell the
    // two apart; this line does.
    EXPECT_FALSE(rs.isNull(QStringLiteral("QuotaCode")));
    EXPECT_EQ(rs.text(QStringLiteral("QuotaCode")), QString());
    EXPECT_EQ(rs.text(QStringLiteral("QuotaName")), QStringLiteral("𠀀 four-byte character"));
    EXPECT_EQ(rs.number(QStringLiteral("Price")), 0.0001);
    EXPECT_EQ(rs.integer(QStringLiteral("Kind")), -32768);
    EXPECT_EQ(rs.text(QStringLiteral("Made")), QStringLiteral("1850-06-15 06:30:00"));
    EXPECT_EQ(rs.integer(QStringLiteral("Seq")), -2147483648LL);
    rs.moveNext();
    EXPECT_EQ(rs.integer(QStringLiteral("ID")), 4);
    // The autonumber goes on after the highest number read.
    c.execute(QStringLiteral("INSERT INTO h_ProjectQuota (Seq) VALUES (10)"));
    EXPECT_EQ(c.lastInsertId(), 5);
    // The row was stored as 'A1'. Finding it by 'a1' shows that the column compares without regard
    // to case after the round trip too.
    EXPECT_EQ(c.query(QStringLiteral("SELECT 名称 FROM 单位 WHERE 编号 = 'a1'")).text(0), QStringLiteral("济南市"));
}

TEST(ExchangeDb, TextLongerThanItsFieldFailsTheSaveNamingTableAndFieldAndLeavesNoFile)
{
    QTemporaryDir dir;
    db::ExchangeDb x = db::ExchangeDb::fromTemplate(makeTemplate(dir.path()));
    // The number has 14 characters and the field is declared TEXT(10). SQLite does not enforce the
    // length, so the insert succeeds and the save is the first to meet the limit.
    x.connection().execute(QStringLiteral("INSERT INTO 单位 VALUES ('这个编号超过了十个字符的长度', 'x')"));
    const QString out = dir.filePath(QStringLiteral("out.mdb"));
    {
        // The inner block closes the file, so its content is on disk before saveAs runs.
        QFile f(out);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("previous");
    }
    try {
        x.saveAs(out);
        FAIL() << "saved";
    } catch (const db::Error& e) {
        EXPECT_TRUE(e.message().contains(QStringLiteral("单位"))) << e.message().toStdString();
        EXPECT_TRUE(e.message().contains(QStringLiteral("编号"))) << e.message().toStdString();
    }
    QFile f(out);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // A failed save must leave the earlier file as it was, byte for byte, and no temporary file
    // beside it.
    EXPECT_EQ(f.readAll(), QByteArray("previous"));
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Hidden | QDir::Files).filter(QStringLiteral(".tmp")), QStringList());
}

TEST(ExchangeDb, SavingIntoAMissingFolderFailsNamingTheChosenFile)
{
    QTemporaryDir dir;
    db::ExchangeDb x = db::ExchangeDb::fromTemplate(makeTemplate(dir.path()));
    const QString out = dir.filePath(QStringLiteral("没有/标书.mdb"));
    try {
        x.saveAs(out);
        FAIL() << "saved";
    } catch (const db::Error& e) {
        // The message has to carry the path that was asked for, not that of some temporary file.
        EXPECT_TRUE(e.message().contains(out)) << e.message().toStdString();
    }
}

// A small valid file and ways to spoil it.
QByteArray validFile(const QString& dir)
{
    const QString path = dir + QStringLiteral("/valid.mdb");
    jet::Writer w;
    w.open(path);
    w.beginTable({QStringLiteral("T"), {{QStringLiteral("ID"), jet::Type::Long, 0, false}, {QStringLiteral("M"), jet::Type::Memo, 0, false}}, false});
    // 5000 characters overflow a 4096-byte page even at one byte each, so the memo is split into
    // chained parts. The long-value cases below need such a chain.
    const QVariant row[] = {1, QString(5000, QChar(u'm'))};
    w.addRow(row, 2);
    w.finish();
    QFile f(path);
    f.open(QIODevice::ReadOnly);
    const QByteArray bytes = f.readAll();
    // The cases below spoil table T through its definition on page 6.
    EXPECT_EQ(bytes.mid(6 * 4096, 1), QByteArray("\x02", 1));
    return bytes;
}

// Part of the header is stored masked. Applying the mask a second time restores the bytes, so the
// file is unmasked, changed in one byte and masked again. file.data() detaches the array, which
// keeps a shared original unchanged.
void setHeader(QByteArray& file, int at, std::uint8_t value)
{
    auto* b = reinterpret_cast<std::uint8_t*>(file.data());
    jet::page::maskHeader(b);
    b[at] = value;
    jet::page::maskHeader(b);
}

// The first long-value page of the file.
qsizetype lvalPage(const QByteArray& file)
{
    // A long-value page carries the mark LVAL four bytes in: for page 7 the bytes from 28676 on
    // are compared. The result is -1 if there is no such page; callers rely on the long memo in
    // validFile().
    for (qsizetype p = 3; p * 4096 < file.size(); ++p)
        if (file.mid(p * 4096 + 4, 4) == "LVAL")
            return p;
    return -1;
}

TEST(ExchangeDb, BadFilesAreRefusedWithAMessageNamingThemAndNothingIsWritten)
{
    QTemporaryDir dir;
    const QByteArray good = validFile(dir.path());
    // One way to spoil a file: spoil changes a copy of the valid file in place, and says is a
    // piece of text the refusal must contain.
    struct Bad {
        const char* what;
        std::function<void(QByteArray&)> spoil;
        const char* says;
    };
    // The version byte at 0x14 lies outside the masked part and is set directly, while the
    // encryption and password bytes go through setHeader(). Page 2 is the catalog, and bytes 4 to
    // 7 of a definition page name the next one, so a 2 there makes a loop. Truncating to six pages
    // leaves pages 0 to 5 and cuts off the definition of T on page 6.
    const std::vector<Bad> bad = {
        {"not an Access file", [](QByteArray& f) { f = "SQLite format 3\0 and so on"; }, "不是 Access 数据库"},
        {"empty", [](QByteArray& f) { f.clear(); }, "不是 Access 数据库"},
        {"Jet 3", [](QByteArray& f) { f[0x14] = 0; }, "Jet 3"},
        {"Access 2007", [](QByteArray& f) { f[0x14] = 2; }, "Jet 4"},
        {"encrypted", [](QByteArray& f) { setHeader(f, 0x3E, 0x5A); }, "已加密"},
        {"password", [](QByteArray& f) { setHeader(f, 0x42, 'p'); }, "密码"},
        {"cut short", [](QByteArray& f) { f.chop(100); }, "已损坏"},
        {"catalog page of the wrong type", [](QByteArray& f) { f[2 * 4096] = 0x01; }, "已损坏"},
        {"catalog chained to itself", [](QByteArray& f) { f[2 * 4096 + 4] = 2; }, "已损坏"},
        {"table definition outside the file", [](QByteArray& f) { f.truncate(6 * 4096); }, "已损坏"},
        {"long value chained to itself",
         [](QByteArray& f) {
             const qsizetype p = lvalPage(f);
             // The first part's pointer to the next names the part itself.
             const int offset = jet::page::get16(reinterpret_cast<const std::uint8_t*>(f.constData()) + p * 4096 + 14) & 0x1FFF;
             // A pointer holds the page above the low eight bits and the row in them, so p << 8
             // means row 0 of page p: for page 7 it is 0x700. A reader that follows it without a
             // check would not come to an end. In the same form, 0x7FFF00 below is page 32767 and
             // (1 << 8) | 200 is row 200 of page 1.
             jet::page::put32(reinterpret_cast<std::uint8_t*>(f.data()) + p * 4096 + offset, std::uint32_t(p << 8));
         },
         "已损坏"},
        {"free-space map outside the file",
         [](QByteArray& f) { jet::page::put32(reinterpret_cast<std::uint8_t*>(f.data()) + 6 * 4096 + 59, 0x7FFF00u); },
         "已损坏"},
        {"usage map naming a row that is not there",
         [](QByteArray& f) { jet::page::put32(reinterpret_cast<std::uint8_t*>(f.data()) + 6 * 4096 + 55, (1u << 8) | 200u); },
         "已损坏"},
        {"row offsets past the page",
         [](QByteArray& f) {
             const qsizetype p = lvalPage(f);
             // Offset 12 holds the row count and is followed by two bytes for each row, so 4000
             // rows would need 8000 bytes of offsets in a page of 4096.
             jet::page::put16(reinterpret_cast<std::uint8_t*>(f.data()) + p * 4096 + 12, 4000);
         },
         "已损坏"},
    };
    // A name Jet forbids, which would otherwise reach the working copy's SQL.
    QByteArray badName;
    {
        const QString path = dir.filePath(QStringLiteral("name.mdb"));
        jet::Writer w;
        w.open(path);
        // The ] would close a bracketed name early and leave the rest to be read as SQL. The
        // writer takes the name as it is, so the file can be made here and the refusal is the
        // reader's.
        w.beginTable({QStringLiteral("T] ; DROP TABLE x; --"), {{QStringLiteral("ID"), jet::Type::Long, 0, false}}, false});
        w.finish();
        QFile f(path);
        f.open(QIODevice::ReadOnly);
        badName = f.readAll();
        QFile::remove(path);
    }
    // Two fields whose names differ only in case, which Jet does not allow.
    QByteArray twinFields;
    {
        const QString path = dir.filePath(QStringLiteral("twins.mdb"));
        jet::Writer w;
        w.open(path);
        // The fields are written under different names and renamed in the bytes afterwards.
        w.beginTable({QStringLiteral("T"), {{QStringLiteral("AB"), jet::Type::Long, 0, false}, {QStringLiteral("CD"), jet::Type::Long, 0, false}}, false});
        w.finish();
        QFile f(path);
        f.open(QIODevice::ReadOnly);
        twinFields = f.readAll();
        QFile::remove(path);
        // Names are stored as UTF-16 with the low byte first, so CD is C, 0, D, 0. The search
        // starts at page 6, the definition of T. The new name has the same length, so nothing
        // after it moves, and ab then differs from AB only in case.
        const qsizetype at = twinFields.indexOf(QByteArray("C\0D\0", 4), 6 * 4096);
        EXPECT_GT(at, 6 * 4096);
        twinFields.replace(at, 4, QByteArray("a\0b\0", 4));
    }
    // These replace the whole file. The lambdas hold references, so badName and twinFields must
    // live until the loop below is done.
    const std::vector<Bad> more = {{"a name with a bracket", [&badName](QByteArray& f) { f = badName; }, "已损坏"},
                                   {"two fields of one name", [&twinFields](QByteArray& f) { f = twinFields; }, "重复"}};
    auto all = bad;
    all.insert(all.end(), more.begin(), more.end());
    for (const Bad& b : all) {
        // Starting again from the valid file keeps the damage of one case out of the next.
        QByteArray file = good;
        b.spoil(file);
        const QString path = dir.filePath(QStringLiteral("坏文件.mdb"));
        {
            QFile f(path);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
            f.write(file);
        }
        // Taken after the bad file is written, so that anything openAccess() leaves in the folder
        // shows as a difference.
        const auto before = QDir(dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
        try {
            db::ExchangeDb::openAccess(path);
            ADD_FAILURE() << b.what << ": opened";
        } catch (const db::Error& e) {
            EXPECT_TRUE(e.message().contains(path)) << b.what << ": " << e.message().toStdString();
            EXPECT_TRUE(e.message().contains(QString::fromUtf8(b.says))) << b.what << ": " << e.message().toStdString();
        }
        EXPECT_EQ(QDir(dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot), before) << b.what;
        QFile f(path);
        f.open(QIODevice::ReadOnly);
        // The input file itself must also be unchanged after the refusal.
        EXPECT_EQ(f.readAll(), file) << b.what;
    }
}

}  // namespace
