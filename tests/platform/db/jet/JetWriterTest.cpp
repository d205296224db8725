// The Jet 4 writer, read back by Debian's mdbtools (mdb-tables, mdb-schema, mdb-export) as an
// independent reader: every case table must list, describe its fields and export its rows as
// they were written.
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

#include "platform/db/Connection.h"
#include "platform/db/Error.h"
#include "platform/db/Recordset.h"
#include "platform/db/jet/JetPage.h"
#include "platform/db/jet/JetReader.h"
#include "platform/db/jet/JetWriter.h"
#include "platform/db/jet/JetTestSupport.h"

namespace {

using jet::Column;
using jet::Type;
using jettest::exportTable;
using jettest::run;

// One table to write and the rows to expect back. The name becomes part of a test's name, where
// googletest takes ASCII letters, digits and underscores and wants it unique; the table's own name
// is free, as in the case "Chinese".
struct Case {
    std::string name;
    jet::TableDef table;
    // One value per column, in the table's column order: the tests index a row by column number. A
    // null QVariant stands for NULL, and in an autonumber column for "take the next number".
    std::vector<std::vector<QVariant>> rows;
};

// The name is read as UTF-8 and copied, so a pointer into a temporary string will do. The length
// matters for Text and counts characters, not bytes.
Column col(const char* name, Type type, int length = 0, bool autoNumber = false)
{
    return Column{QString::fromUtf8(name), type, length, autoNumber};
}

// Rows written for these columns need nine values in this order. Single and Binary are not among
// them; the test that compares field views with values writes those two.
std::vector<Column> everyType()
{
    return {col("ID", Type::Long, 0, true), col("名称", Type::Text, 50), col("Short", Type::Integer), col("Tiny", Type::Byte),
            col("Price", Type::Double),     col("Money", Type::Currency),  col("Stamp", Type::DateTime), col("Flag", Type::Bool),
            col("Note", Type::Memo)};
}

// Called once to write the file and once more to supply the test parameters, so it must give the
// same tables and rows at each call: anything random or taken from the clock would make the file
// differ from what the tests expect.
std::vector<Case> cases()
{
    std::vector<Case> out;
    {
        // No rows at all: the export must still give its header line, and the row count checked
        // against it is 1 - 1 = 0.
        Case c{"Empty", {QStringLiteral("Empty"), everyType(), false}, {}};
        out.push_back(c);
    }
    {
        Case c{"OneRow", {QStringLiteral("OneRow"), everyType(), false}, {}};
        // The null ID leaves the numbering to the writer, which must give 1. Money goes in as the
        // text "12.34" and is expected back from mdb-export as 12.3400.
        c.rows.push_back({QVariant(), QStringLiteral("土方开挖"), 3, 7, 2.5, QStringLiteral("12.34"), QStringLiteral("2024-05-01 08:30:00"), true,
                          QStringLiteral("一般土")});
        out.push_back(c);
    }
    {
        // One row a page: more pages than an inline usage map reaches.
        Case c{"ManyPages", {QStringLiteral("ManyPages"), {col("N", Type::Long)}, false}, {}};
        for (int k = 0; k < 7; ++k)
            c.table.columns.push_back(col(("T" + std::to_string(k)).c_str(), Type::Text, 255));
        // The seven texts take 7 × 255 × 2 = 3570 bytes in two-byte characters, so a second row
        // does not fit in a page of 4096 and 520 rows need at least 520 data pages.
        for (int r = 0; r < 520; ++r) {
            std::vector<QVariant> row{r};
            // The letter moves on with the row and with the field: row 0 holds a to g, row 1 holds
            // b to h. Swapped neighbouring fields or a skipped row therefore show up as a wrong
            // letter.
            for (int k = 0; k < 7; ++k)
                row.push_back(QString(255, QChar(u'a' + (r + k) % 26)));
            c.rows.push_back(row);
        }
        out.push_back(c);
    }
    {
        Case c{"Memo", {QStringLiteral("Memo"), {col("ID", Type::Long), col("Body", Type::Memo), col("Tail", Type::Text, 10)}, false}, {}};
        QString longText;
        // Ends at 9000 characters or more, at least 18000 bytes in UCS-2, so the memo has to
        // spread over several pages. Each piece holds quotes, commas and a line break, which also
        // puts the CSV parsing to the test.
        for (int k = 0; longText.size() < 9000; ++k)
            longText += QStringLiteral("第%1段：清单项目特征描述，\"引号\"，逗号,换行\n").arg(k);
        c.rows.push_back({1, longText, QStringLiteral("尾")});
        // 1500 characters are 3000 bytes: too much to sit comfortably beside other rows, yet
        // within a single page. The next row has a memo of a few characters, the last one twice
        // the long text.
        c.rows.push_back({2, QString(1500, QChar(u'x')), QStringLiteral("one page")});
        c.rows.push_back({3, QStringLiteral("short"), QVariant()});
        c.rows.push_back({4, longText + longText, QStringLiteral("again")});
        out.push_back(c);
    }
    {
        Case c{"Chinese", {QStringLiteral("单位工程"), {col("编码", Type::Text, 20), col("项目名称", Type::Text, 255), col("说明", Type::Memo)}, false}, {}};
        c.rows.push_back({QStringLiteral("010101001"), QStringLiteral("平整场地（含土方外运）"), QStringLiteral("工作内容：1.土方挖填 2.场地找平 3.运输")});
        // 255 Chinese characters fill the field to its declared length exactly, which holds only
        // if the length is counted in characters; in bytes they are 510.
        c.rows.push_back({QStringLiteral("编号"), QString(255, QChar(u'汉')), QStringLiteral("全角：ＡＢＣ，半角 ABC; ①②③")});
        out.push_back(c);
    }
    {
        Case c{"Nulls", {QStringLiteral("Nulls"), everyType(), false}, {}};
        c.rows.push_back({QVariant(), QVariant(), QVariant(), QVariant(), QVariant(), QVariant(), QVariant(), QVariant(), QVariant()});
        // Empty texts beside the NULLs of the row before. mdb-export prints both as NULL, so the
        // difference is checked by the test with our own reader.
        c.rows.push_back({QVariant(), QStringLiteral(""), QVariant(), QVariant(), QVariant(), QVariant(), QVariant(), false, QStringLiteral("")});
        out.push_back(c);
    }
    {
        Case c{"Limits", {QStringLiteral("Limits"), everyType(), false}, {}};
        // The upper ends of the types. Currency is a 64-bit count of ten-thousandths, so its
        // largest value is 922337203685477.5807; it is given as text because a double cannot hold
        // that many digits.
        c.rows.push_back({2147483647, QString(50, QChar(u'满')), 32767, 255, 1.7976931348623157e308, QStringLiteral("922337203685477.5807"),
                          QStringLiteral("1899-12-30"), true, QStringLiteral("a")});
        // The lower ends, with the double nearest to zero. The smallest int is written as a
        // subtraction because 2147483648 by itself does not fit an int.
        c.rows.push_back({-2147483647 - 1, QStringLiteral("x"), -32768, 0, -4.9406564584124654e-324, QStringLiteral("-922337203685477.5807"),
                          QStringLiteral("1899-12-31 23:59:59"), false, QStringLiteral("b")});
        c.rows.push_back({0, QStringLiteral("y"), 0, 1, 0.1, QStringLiteral("0.0001"), QStringLiteral("1900-01-01 12:00:00"), true, QVariant()});
        // Currency given as a double this time: -0.5 has one decimal, so the expected cell is
        // formatted to -0.5000.
        c.rows.push_back({1, QStringLiteral("z"), -1, 2, -1.0 / 3, -0.5, QStringLiteral("2700-12-31 06:07:08"), true, QVariant()});
        c.rows.push_back({2, QStringLiteral("w"), 1, 3, 123456789.125, 123456.7891, QStringLiteral("2026-02-28 23:59:59"), false, QVariant()});
        out.push_back(c);
    }
    {
        // A definition longer than its page continues on further pages.
        Case c{"LongDefinition", {QStringLiteral("LongDefinition"), {}, false}, {}};
        std::vector<QVariant> row;
        // Each name has 21 characters, 42 bytes in UCS-2, so the names of 150 fields alone take
        // 6300 bytes, more than a page of 4096.
        for (int k = 0; k < 150; ++k) {
            // The number is padded to three digits (7 gives 007), which keeps the names unique and
            // equally long. Every third field is Text; its longest value, such as 值147, has four
            // characters and fits the length 8.
            c.table.columns.push_back(col(QStringLiteral("第%1个字段的名称写得相当长以便定义跨页").arg(k, 3, 10, QLatin1Char('0')).toUtf8().constData(),
                                          k % 3 == 0 ? Type::Text : Type::Long, 8));
            row.push_back(k % 3 == 0 ? QVariant(QStringLiteral("值%1").arg(k)) : QVariant(k * 1000));
        }
        c.rows.push_back(row);
        out.push_back(c);
    }
    return out;
}

// What mdb-export writes for a value: texts quoted with doubled quotes, NULL as NULL, Yes/No as
// 1/0, currency with four decimals, dates in the format the test asks for.
QString expectedCell(const Column& c, const QVariant& v, long long autoValue)
{
    // Must come before the general NULL check: a null in an autonumber column is expected as the
    // number given by the writer, not as NULL.
    if (v.isNull() && c.autoNumber)
        return QString::number(autoValue);
    // Also ahead of the NULL check, since a Yes/No field has no NULL: a null value is stored as No
    // and printed as 0.
    if (c.type == Type::Bool)
        return v.isNull() || !v.toBool() ? QStringLiteral("0") : QStringLiteral("1");
    if (v.isNull())
        return QStringLiteral("NULL");
    switch (c.type) {
    case Type::Text:
    case Type::Memo: {
        QString s = v.toString();
        if (s.isEmpty())
            return QStringLiteral("NULL");  // mdbtools prints a zero-length text as NULL
        s.replace(QLatin1Char('"'), QStringLiteral("\"\""));
        return QLatin1Char('"') + s + QLatin1Char('"');
    }
    case Type::Currency: {
        const QString s = v.toString();
        // A text that already has four decimals is compared as it stands. Through a double,
        // 922337203685477.5807 would come out as 922337203685477.6250, because doubles of that
        // size are 0.125 apart.
        if (s.contains(QLatin1Char('.')) && s.section(QLatin1Char('.'), 1).size() == 4)
            return s;
        return QString::number(v.toDouble(), 'f', 4);
    }
    case Type::DateTime: {
        QString s = v.toString();
        // Ten characters are a date without a time, which mdb-export prints with midnight:
        // 1899-12-30 becomes 1899-12-30 00:00:00.
        if (s.size() == 10)
            s += QStringLiteral(" 00:00:00");
        return QLatin1Char('"') + s + QLatin1Char('"');
    }
    default:
        return v.toString();
    }
}

// Writes all the cases into a single file once, before the first test of the suite, and keeps it
// and one open reader for all of them. The tests only read, so they can run in any order; a test
// that changed the file would disturb the others.
class JetWriterCase : public ::testing::TestWithParam<Case> {
public:
    static void SetUpTestSuite()
    {
        s_dir = new QTemporaryDir;
        s_path = s_dir->filePath(QStringLiteral("cases.mdb"));
        jet::Writer w;
        w.open(s_path);
        for (const Case& c : cases()) {
            // addRow names no table: rows go to the table begun last, so each table's rows must be
            // written before the next beginTable.
            w.beginTable(c.table);
            for (const auto& row : c.rows)
                w.addRow(row.data(), int(row.size()));
        }
        // The reader opens the path only after finish(), when the writer has completed the file.
        w.finish();
        s_reader = new jet::Reader(s_path);
    }
    static void TearDownTestSuite()
    {
        // The reader goes before the directory: QTemporaryDir deletes its files when destroyed,
        // and a file still held open cannot be removed on every platform.
        delete s_reader;
        s_reader = nullptr;
        delete s_dir;
        s_dir = nullptr;
    }
    static QTemporaryDir* s_dir;
    static QString s_path;
    static jet::Reader* s_reader;  // opened once: the checks read the whole file
};
QTemporaryDir* JetWriterCase::s_dir = nullptr;
jet::Reader* JetWriterCase::s_reader = nullptr;
QString JetWriterCase::s_path;

TEST_P(JetWriterCase, MdbToolsReadItBackAsWritten)
{
    const Case& c = GetParam();
    const QString name = c.table.name;

    const QStringList tables = run({QStringLiteral("mdb-tables"), QStringLiteral("-1"), s_path}).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    EXPECT_TRUE(tables.contains(name)) << tables.join(QLatin1Char(',')).toStdString();
    // mdb-tables lists user tables by default, so the catalog showing up here would mean that it
    // is not marked as a system table.
    EXPECT_FALSE(tables.contains(QStringLiteral("MSysObjects")));

    // Every field with its type and size, in the table's order.
    const QString schema = run({QStringLiteral("mdb-schema"), QStringLiteral("-T"), name, s_path, QStringLiteral("access")});
    // Each search starts at the previous hit, so a field that the schema lists before its
    // predecessor is not found and the test fails. Searching from 0 each time would accept any
    // order.
    int at = 0;
    for (const Column& column : c.table.columns) {
        QString type = jet::typeName(column.type);
        if (column.type == Type::Text)
            type += QStringLiteral(" (%1)").arg(column.length);
        // mdb-schema has its own word for this type in its Access dialect, different from what
        // typeName gives.
        if (column.type == Type::Memo)
            type = QStringLiteral("Memo/Hyperlink");
        const QString line = QStringLiteral("[%1]\t\t\t%2").arg(column.name, type);
        const int found = schema.indexOf(line, at);
        ASSERT_GE(found, 0) << line.toStdString() << "\n" << schema.toStdString();
        at = found;
    }

    // Every row, every value.
    const auto rows = exportTable(s_path, name);
    ASSERT_FALSE(rows.isEmpty());
    QStringList header;
    for (const Column& column : c.table.columns)
        header << column.name;
    EXPECT_EQ(rows.first(), header);
    // An ASSERT, because the loop below indexes the exported rows by the case's row numbers; the
    // header takes the first place.
    ASSERT_EQ(rows.size() - 1, qsizetype(c.rows.size()));
    // Follows the numbering the writer should do: one up for each row, and a given ID takes its
    // place. After a given 9, a null would be expected as 10. As a long long it can step past
    // 2147483647 without overflowing.
    long long autoValue = 0;
    for (size_t r = 0; r < c.rows.size(); ++r) {
        const QStringList& got = rows[qsizetype(r) + 1];
        ASSERT_EQ(got.size(), qsizetype(c.table.columns.size()));
        ++autoValue;
        for (size_t k = 0; k < c.table.columns.size(); ++k) {
            const Column& column = c.table.columns[k];
            const QVariant& v = c.rows[r][k];
            if (column.autoNumber && !v.isNull())
                autoValue = v.toLongLong();
            const QString cell = got[qsizetype(k)];
            // Handled apart from expectedCell, whose default would print the shortest form of the
            // number. -1.0 / 3 is expected as -0.3333333333333333. Sixteen digits do not tell all
            // doubles apart; the test with our own reader compares them exactly.
            if ((column.type == Type::Double || column.type == Type::Single) && !v.isNull()) {
                // mdbtools prints 16 significant digits.
                EXPECT_EQ(cell, QString::asprintf("%.16g", v.toDouble())) << name.toStdString() << " row " << r;
                continue;
            }
            EXPECT_EQ(cell, expectedCell(column, v, autoValue)) << name.toStdString() << " row " << r << " field " << column.name.toStdString();
        }
    }
}

// The stricter of the two checks: it sees the values themselves instead of printed text, so it can
// tell an empty text from NULL and compare doubles bit by bit in effect.
TEST_P(JetWriterCase, OurReaderReadsItBackExactly)
{
    const Case& c = GetParam();
    std::vector<std::vector<QVariant>> rows;
    // The name is asked for in capitals, so the reader has to find tables without regard to case:
    // ONEROW must give OneRow.
    s_reader->forEachRow(c.table.name.toUpper(), [&rows](const std::vector<QVariant>& v) { rows.push_back(v); });
    ASSERT_EQ(rows.size(), c.rows.size());
    long long autoValue = 0;
    for (size_t r = 0; r < rows.size(); ++r) {
        ++autoValue;
        for (size_t k = 0; k < c.table.columns.size(); ++k) {
            const Column& column = c.table.columns[k];
            const QVariant& want = c.rows[r][k];
            const QVariant& have = rows[r][k];
            const std::string where = c.name + " row " + std::to_string(r) + " field " + column.name.toStdString();
            if (column.autoNumber) {
                if (!want.isNull())
                    autoValue = want.toLongLong();
                EXPECT_EQ(have.toLongLong(), autoValue) << where;
                continue;
            }
            if (column.type == Type::Bool) {
                // Our reader gives Yes as -1 and No as 0, where mdb-export prints 1 and 0. A null
                // was stored as No, and toBool() of a null is false, so it is expected as 0.
                EXPECT_EQ(have.toInt(), want.toBool() ? -1 : 0) << where;
                continue;
            }
            ASSERT_EQ(have.isNull(), want.isNull()) << where;
            if (want.isNull())
                continue;
            switch (column.type) {
            case Type::Text:
            case Type::Memo:
                EXPECT_EQ(have.toString(), want.toString()) << where;
                break;
            case Type::Double:
                EXPECT_EQ(have.toDouble(), want.toDouble()) << where;
                break;
            case Type::Currency:
                // Allows the few last-place steps of EXPECT_DOUBLE_EQ: the stored count of
                // ten-thousandths and the text may reach a double by different roundings.
                EXPECT_DOUBLE_EQ(have.toDouble(), want.toDouble()) << where;
                break;
            // The reader gives a date as its count of days, so the expected text is converted
            // first. An error in jetDateFromText could cancel out here; the comparison with
            // mdb-export and the test of fixed dates below do not depend on it in that way.
            case Type::DateTime: {
                double d = 0;
                ASSERT_TRUE(jet::jetDateFromText(want.toString(), &d));
                EXPECT_EQ(have.toDouble(), d) << where;
                break;
            }
            default:
                EXPECT_EQ(have.toLongLong(), want.toLongLong()) << where;
            }
        }
    }
}

// The case name ends the test's name, as in
// Cases/JetWriterCase.OurReaderReadsItBackExactly/Limits, so a failing table can be picked out
// with a filter.
INSTANTIATE_TEST_SUITE_P(Cases, JetWriterCase, ::testing::ValuesIn(cases()), [](const auto& info) { return info.param.name; });

// The kind of map is read from the file's bytes, as neither reader tells it. Small needs one data
// page for its three numbers; Wide takes one page a row, as its texts need 3570 bytes, so 500
// pages.
TEST(JetWriter, LargeTablesGetReferenceUsageMapsAndSmallOnesInline)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("maps.mdb"));
    jet::Writer w;
    w.open(path);
    jet::TableDef small{QStringLiteral("Small"), {col("A", Type::Long)}, false};
    w.beginTable(small);
    for (int r = 0; r < 3; ++r) {
        const QVariant v(r);
        w.addRow(&v, 1);
    }
    jet::TableDef wide{QStringLiteral("Wide"), {col("A", Type::Text, 255), col("B", Type::Text, 255), col("C", Type::Text, 255),
                                                col("D", Type::Text, 255), col("E", Type::Text, 255), col("F", Type::Text, 255),
                                                col("G", Type::Text, 255)},
                       false};
    w.beginTable(wide);
    for (int r = 0; r < 500; ++r) {
        std::vector<QVariant> row(7, QString(255, QChar(u'q')));
        w.addRow(row.data(), 7);
    }
    w.finish();
    EXPECT_EQ(jettest::usageMapKind(path, QStringLiteral("Small")), 0);
    EXPECT_EQ(jettest::usageMapKind(path, QStringLiteral("Wide")), 1);
    // The header and 500 rows: the pages reached through the reference map must all be found by
    // mdbtools.
    EXPECT_EQ(exportTable(path, QStringLiteral("Wide")).size(), 501);
    // A table of fixed-length fields only has rows without a variable part.
    EXPECT_EQ(exportTable(path, QStringLiteral("Small")), (QList<QStringList>{{QStringLiteral("A")}, {QStringLiteral("0")}, {QStringLiteral("1")}, {QStringLiteral("2")}}));
    EXPECT_EQ(QFileInfo(path).size() % 4096, 0);
}

TEST(JetWriter, TextLongerThanItsFieldFailsNamingTableAndField)
{
    QTemporaryDir dir;
    jet::Writer w;
    w.open(dir.filePath(QStringLiteral("x.mdb")));
    w.beginTable({QStringLiteral("清单"), {col("ID", Type::Long), col("名称", Type::Text, 4)}, false});
    const QVariant fits[] = {1, QStringLiteral("四个汉字")};
    // Four characters in a field of four, eight bytes in UCS-2, must be accepted. The call stands
    // outside the try block, so an error here fails the test instead of passing for the expected
    // one.
    w.addRow(fits, 2);
    const QVariant tooLong[] = {2, QStringLiteral("五个汉字啊")};
    try {
        w.addRow(tooLong, 2);
        FAIL() << "no error";
    } catch (const db::Error& e) {
        EXPECT_TRUE(e.message().contains(QStringLiteral("清单"))) << e.message().toStdString();
        EXPECT_TRUE(e.message().contains(QStringLiteral("名称"))) << e.message().toStdString();
    }
}

TEST(JetWriter, ValuesOutsideTheirTypeFailNamingTableAndField)
{
    struct Bad {
        Type type;
        QVariant value;
    };
    // The whole numbers lie just outside their ranges: Long ends at 2147483647, Integer at 32767,
    // and Byte has no sign. Jet's dates begin with the year 100, so 0099-12-31 is a day too early.
    // "1.5x" must not be cut down to the 1.5 it starts with.
    const Bad bad[] = {{Type::Long, 2147483648LL}, {Type::Integer, 32768}, {Type::Byte, -1}, {Type::Long, QStringLiteral("abc")},
                       {Type::DateTime, QStringLiteral("2024-13-01")}, {Type::DateTime, QStringLiteral("0099-12-31")},
                       {Type::DateTime, 1e300},        {Type::Double, QStringLiteral("1.5x")}};
    for (const Bad& b : bad) {
        // A fresh file and writer for each value, so that nothing left by a refused row reaches
        // the next round.
        QTemporaryDir dir;
        jet::Writer w;
        w.open(dir.filePath(QStringLiteral("x.mdb")));
        w.beginTable({QStringLiteral("T"), {col("F", b.type)}, false});
        try {
            w.addRow(&b.value, 1);
            // Unlike FAIL(), this does not leave the function, so the remaining values are still
            // tried.
            ADD_FAILURE() << "no error for " << b.value.toString().toStdString();
        } catch (const db::Error& e) {
            EXPECT_TRUE(e.message().contains(QStringLiteral("“T”的字段“F”"))) << e.message().toStdString();
        }
    }
}

// The pages of a file but the header and the catalog's, which carry the time of writing.
QByteArray pagesBesideTheClock(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    const QByteArray all = f.readAll();
    QByteArray out;
    // Starts at the second page, which leaves out the header.
    for (qsizetype at = jet::page::Size; at < all.size(); at += jet::page::Size) {
        const QByteArray page = all.mid(at, jet::page::Size);
        // Bytes 4 to 7 of a data page hold the page number of its table's definition, low byte
        // first; the catalog's is page 2. The length is given because the literal contains zero
        // bytes.
        const bool catalogRows = page[0] == char(jet::page::Data) && page.mid(4, 4) == QByteArray("\x02\0\0\0", 4);
        // A catalog page leaves a word in its place, so files with a different number or position
        // of such pages still compare as different.
        out += catalogRows ? QByteArray("catalog") : page;
    }
    return out;
}

TEST(JetWriter, FieldsReadStraightFromTheWorkingCopyAreWrittenByteForByteAsTheirValues)
{
    QTemporaryDir dir;
    db::Connection source;
    source.open(dir.filePath(QStringLiteral("s.db")), QString(), db::Connection::OpenMode::CreateIfMissing);
    // No declared types: every value keeps the kind it is given, text in the number fields
    // and numbers in the text fields included.
    source.executeScript(QStringLiteral(
        "CREATE TABLE s (ID, T, M, S, B, L, D, F, C, W, Y, Bn);"
        "INSERT INTO s VALUES (NULL, 'abc', '备注', 1, 2, 3, 2.5, 1.25, '12.34', '2024-05-01 08:30:00', 1, x'0102');"
        "INSERT INTO s VALUES (NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL);"
        "INSERT INTO s VALUES (9, '土方𠀀', '𠀀四', -32768, 255, -2147483648, -1, 3, 12, 45000.5, 0, x'');"
        "INSERT INTO s VALUES (NULL, CAST(x'EFBBBF41' AS TEXT), CAST(x'C0AF41' AS TEXT), '3', 4.0, 2.0, '5.5', '2.5', 7.25, 45000, 'true', NULL);"
        "INSERT INTO s VALUES (NULL, CAST(x'EFBFBF' AS TEXT), CAST(x'EDA080' AS TEXT), 32767, 0, 2147483647, 1e300, -0.0, -1, NULL, 'false', NULL);"
        "INSERT INTO s VALUES (NULL, 42, CAST(x'E4B8' AS TEXT), NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL);"
        "INSERT INTO s VALUES (NULL, '𠀀𠀀𠀀𠀀𠀀', CAST(x'EFB790F0908080' AS TEXT), 0, 0, 0, 0, 0, 0, 0, 0, NULL);"
        "INSERT INTO s VALUES (NULL, '', '', 0, 0, 0, 0, 0, 0, 0, 0, NULL);"
        "INSERT INTO s VALUES (NULL, 'x', replace(hex(zeroblob(200)), '0', '备'), 0, 0, 0, 0, 0, 0, 0, 0, NULL);"
        "INSERT INTO s VALUES (NULL, 'y', replace(hex(zeroblob(3000)), '0', '备'), 0, 0, 0, 0, 0, 0, 0, 0, NULL);"));
    // The columns stand in the order of the source's fields, since SELECT * passes them by
    // position. T holds 10 UTF-16 units: the five 𠀀 fill it exactly, as each takes two.
    const jet::TableDef def{QStringLiteral("清单"),
                            {col("ID", Type::Long, 0, true), col("T", Type::Text, 10), col("M", Type::Memo), col("S", Type::Integer),
                             col("B", Type::Byte), col("L", Type::Long), col("D", Type::Double), col("F", Type::Single),
                             col("C", Type::Currency), col("W", Type::DateTime), col("Y", Type::Bool), col("Bn", Type::Binary)},
                            false};
    enum class Read { Values, Fields, BufferedFields };
    // Writes the same rows to a file of its own for each way (0.mdb, 1.mdb, 2.mdb) and returns the
    // pages to compare. Values and views are both fetched in every run, so the runs differ in the
    // addRow overload and the recordCount() call alone.
    const auto write = [&](Read how) {
        const QString path = dir.filePath(QStringLiteral("%1.mdb").arg(int(how)));
        jet::Writer w;
        w.open(path);
        w.beginTable(def);
        db::Recordset rs = source.query(QStringLiteral("SELECT * FROM s ORDER BY rowid"));
        // Asks for the count before the first row is read; views taken after that must lead to the
        // same bytes as views of a recordset simply walked through.
        if (how == Read::BufferedFields)
            rs.recordCount();
        for (; !rs.eof(); rs.moveNext()) {
            std::vector<QVariant> values;
            std::vector<db::FieldView> fields;
            for (int k = 0; k < rs.fieldCount(); ++k) {
                values.push_back(rs.value(k));
                fields.push_back(rs.view(k));
            }
            if (how == Read::Values)
                w.addRow(values.data(), int(values.size()));
            else
                w.addRow(fields.data(), int(fields.size()));
        }
        w.finish();
        return pagesBesideTheClock(path);
    };
    const QByteArray byValues = write(Read::Values);
    // Guards the comparisons below: a file that could not be opened gives an empty array, and two
    // empty arrays would be equal.
    ASSERT_GT(byValues.size(), 3 * jet::page::Size);
    EXPECT_EQ(write(Read::Fields), byValues);
    EXPECT_EQ(write(Read::BufferedFields), byValues);

    // What does not fit fails as the value would.
    const std::pair<db::FieldView, Type> bad[] = {{{db::FieldView::Kind::Integer, 40000}, Type::Integer},
                                                  {{db::FieldView::Kind::Integer, 256}, Type::Byte},
                                                  {{db::FieldView::Kind::Text, 0, 0, "五个汉字啊", int(std::strlen("五个汉字啊"))}, Type::Text}};
    for (const auto& [field, type] : bad) {
        // Runs one addRow against a new table and returns the error's text, or an empty string if
        // there was no error. The field length 4 matters for the Text entry, whose five characters
        // are one too many.
        const auto message = [&](auto add) {
            jet::Writer w;
            w.open(dir.filePath(QStringLiteral("bad.mdb")));
            w.beginTable({QStringLiteral("T"), {col("F", type, 4)}, false});
            try {
                add(w);
            } catch (const db::Error& e) {
                return e.message();
            }
            return QString();
        };
        const QString byField = message([&](jet::Writer& w) { w.addRow(&field, 1); });
        const QVariant value = field.toVariant();
        // Needed beside the comparison: if both ways accepted the value, two empty messages would
        // match.
        EXPECT_FALSE(byField.isEmpty());
        EXPECT_EQ(byField, message([&](jet::Writer& w) { w.addRow(&value, 1); }));
    }
}

TEST(JetWriter, DatesCountFromTheLastDayOf1899WithTheTimeSignedLikeTheDay)
{
    double v = 0;
    ASSERT_TRUE(jet::jetDateFromText(QStringLiteral("1899-12-30"), &v));
    EXPECT_EQ(v, 0.0);
    ASSERT_TRUE(jet::jetDateFromText(QStringLiteral("1899-12-29 06:00"), &v));
    // The time is subtracted on days before the zero day: 1899-12-29 is -1, and 06:00 is a quarter
    // of a day, which gives -1.25 and not -0.75. After it the time is added: day 2 and 18:00 give
    // 2.75.
    EXPECT_EQ(v, -1.25);
    ASSERT_TRUE(jet::jetDateFromText(QStringLiteral("1900-01-01 18:00:00"), &v));
    EXPECT_EQ(v, 2.75);
    ASSERT_TRUE(jet::jetDateFromText(QStringLiteral("2024/5/1"), &v));
    EXPECT_EQ(v, 45413.0);
    EXPECT_FALSE(jet::jetDateFromText(QStringLiteral("2024-02-30"), &v));
    EXPECT_FALSE(jet::jetDateFromText(QStringLiteral("明天"), &v));
}

TEST(JetWriter, CompressedTextsOfOtherWritersAreReadByBothReaders)
{
    // Access keeps texts in a compressed form: after FF FE one byte a character, a zero byte
    // switching to and from two-byte characters. "ABC中" takes 8 bytes either way, so the row
    // written in UCS-2 can be turned into the compressed form in place.
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("c.mdb"));
    {
        jet::Writer w;
        w.open(path);
        w.beginTable({QStringLiteral("T"), {col("Name", Type::Text, 10)}, false});
        const QVariant v(QStringLiteral("ABC中"));
        w.addRow(&v, 1);
        w.finish();
    }
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadWrite));
    QByteArray bytes = f.readAll();
    // 中 is U+4E2D, stored as 2D 4E. Lengths are given because of the zero bytes, and the packed
    // literal is split after FE because A, B and C are hex digits and would be taken into the
    // escape.
    const QByteArray plain("A\0B\0C\0\x2D\x4E", 8), packed("\xFF\xFE" "ABC\0\x2D\x4E", 8);
    const qsizetype at = bytes.indexOf(plain);
    ASSERT_GT(at, 0);
    // Both forms have eight bytes, so the row's length and the offsets kept in the row and the
    // page stay valid.
    bytes.replace(at, 8, packed);
    f.seek(0);
    f.write(bytes);
    f.close();
    EXPECT_EQ(exportTable(path, QStringLiteral("T")).value(1), QStringList{QStringLiteral("\"ABC中\"")});
    jet::Reader reader(path);
    QString got;
    reader.forEachRow(QStringLiteral("T"), [&got](const std::vector<QVariant>& row) { got = row[0].toString(); });
    EXPECT_EQ(got, QStringLiteral("ABC中"));
}

TEST(JetWriter, OverflowRowsOfOtherWritersAreFollowedByBothReaders)
{
    // Jet moves a grown row to another place and leaves a pointer to it (flag 0x4000); the
    // moved row is marked so that a scan does not read it twice. Here row 1 is turned into a
    // pointer to row 0, and row 0 is marked: both readers must give row 0's values once.
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("o.mdb"));
    {
        jet::Writer w;
        w.open(path);
        w.beginTable({QStringLiteral("T"), {col("Name", Type::Text, 10)}, false});
        for (const char* name : {"first", "second"}) {
            const QVariant v(QString::fromLatin1(name));
            w.addRow(&v, 1);
        }
        w.finish();
    }
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadWrite));
    QByteArray bytes = f.readAll();
    auto* b = reinterpret_cast<std::uint8_t*>(bytes.data());
    qsizetype page = -1;
    // Takes the first data page (type 0x01) whose owner, at byte 4, is T's definition. If the
    // writer placed its system pages differently, the 6 would have to change with them.
    for (qsizetype p = 3; p * 4096 < bytes.size() && page < 0; ++p)
        if (b[p * 4096] == 0x01 && jet::page::get32(b + p * 4096 + 4) == 6)  // T's definition is page 6
            page = p;
    ASSERT_GT(page, 0);
    std::uint8_t* pg = b + page * 4096;
    ASSERT_EQ(jet::page::get16(pg + 12), 2);
    // The row count stands at byte 12 and the row offsets follow from byte 14, two bytes each: row
    // 0 at 14, row 1 at 16.
    const std::uint16_t row1 = jet::page::get16(pg + 16);
    // A row pointer holds the page in its upper 24 bits and the row number in the lowest byte: row
    // 0 of page 7 would be 0x700. It overwrites the first four bytes of row 1.
    jet::page::put32(pg + row1, std::uint32_t(page << 8));                  // row 1 points to row 0
    jet::page::put16(pg + 16, std::uint16_t(row1 | 0x4000));
    jet::page::put16(pg + 14, std::uint16_t(jet::page::get16(pg + 14) | 0x8000));  // row 0 only through the pointer
    f.seek(0);
    f.write(bytes);
    f.close();
    // Ignoring the mark on row 0 would give "first" twice, and not following the pointer would
    // lose it or give broken data for row 1.
    EXPECT_EQ(exportTable(path, QStringLiteral("T")), (QList<QStringList>{{QStringLiteral("Name")}, {QStringLiteral("\"first\"")}}));
    jet::Reader reader(path);
    QStringList got;
    reader.forEachRow(QStringLiteral("T"), [&got](const std::vector<QVariant>& row) { got << row[0].toString(); });
    EXPECT_EQ(got, QStringList{QStringLiteral("first")});
}

// No table is begun: open and finish alone must produce a file that mdb-ver recognizes.
TEST(JetWriter, HeaderNamesJet4WithoutKeyOrPassword)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("h.mdb"));
    jet::Writer w;
    w.open(path);
    w.finish();
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    QByteArray h = f.read(4096);
    EXPECT_EQ(h.mid(4, 15), QByteArray("Standard Jet DB"));
    EXPECT_EQ(h[0x14], '\x01');
    // The database key is masked like the rest of the header: 0x4ebc8afb there is the clear key 0.
    EXPECT_EQ(jet::page::get32(reinterpret_cast<const std::uint8_t*>(h.constData()) + 0x3E), 0x4EBC8AFBu);
    EXPECT_EQ(run({QStringLiteral("mdb-ver"), path}).trimmed(), QStringLiteral("JET4"));
}

}  // namespace
