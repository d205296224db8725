#include <gtest/gtest.h>

#include <vector>

#include <QTemporaryDir>

#include "platform/db/Connection.h"
#include "platform/db/JetFunctions.h"

namespace {

class JetFunctions : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        conn.open(dir.filePath("f.db"), {}, db::Connection::OpenMode::CreateIfMissing);
    }
    QVariant eval(const char* expression, const QVariantList& params = {})
    {
        db::Recordset rs = conn.query(QStringLiteral("SELECT ") + QString::fromUtf8(expression), params);
        return rs.value(0);
    }
    QTemporaryDir dir;
    db::Connection conn;
};

struct Case {
    const char* expression;
    QVariant expected;  // invalid: Null
};

TEST_F(JetFunctions, GiveJetResults)
{
    const Case cases[] = {
        {"Val('12.5元')", 12.5},
        {"Val(' 1 2 3abc')", 123.0},
        {"Val('-4.5e2x')", -450.0},
        {"Val('&H1F')", 31.0},
        {"Val('abc')", 0.0},
        {"Val('')", 0.0},
        {"Val(7)", qlonglong(7)},
        {"Val(NULL)", QVariant()},
        {"Nz(NULL)", QString()},
        {"Nz(NULL, 0)", qlonglong(0)},
        {"Nz('x', 'y')", QStringLiteral("x")},
        {"IIf(1 > 2, 'a', 'b')", QStringLiteral("b")},
        {"IIf(NULL, 'a', 'b')", QStringLiteral("b")},
        {"Left('混凝土C20', 3)", QStringLiteral("混凝土")},
        {"Left('ab', 5)", QStringLiteral("ab")},
        {"Right('混凝土C20', 3)", QStringLiteral("C20")},
        {"Mid('混凝土C20', 2, 2)", QStringLiteral("凝土")},
        {"Mid('混凝土C20', 4)", QStringLiteral("C20")},
        {"Mid('abc', 9)", QString()},
        {"Mid(CoreCode, 1, 1) FROM (SELECT 'Z8' AS CoreCode)", QStringLiteral("Z")},
        {"Len('混凝土')", qlonglong(3)},
        {"Len(12.5)", qlonglong(4)},
        {"Len(NULL)", QVariant()},
        {"InStr('abcABC', 'C')", qlonglong(3)},
        {"InStr(4, 'abcABC', 'c')", qlonglong(6)},
        {"InStr(1, 'abcABC', 'C', 0)", qlonglong(6)},
        {"InStr('abc', 'x')", qlonglong(0)},
        {"InStr(9, 'abc', 'a')", qlonglong(0)},
        {"Trim('  a b  ') || '|'", QStringLiteral("a b|")},
        {"LTrim('  a ') || '|'", QStringLiteral("a |")},
        {"RTrim('  a ') || '|'", QStringLiteral("  a|")},
        {"UCase('abc砼')", QStringLiteral("ABC砼")},
        {"LCase('ABC')", QStringLiteral("abc")},
        {"Format(1234.5, '#,##0.00')", QStringLiteral("1,234.50")},
        {"Format(2.675, '0.00')", QStringLiteral("2.68")},
        {"Format('abc', '0.00')", QStringLiteral("abc")},
        {"Format('3', '0.0')", QStringLiteral("3.0")},
        {"Int(-2.5)", -3.0},
        {"Int(7)", qlonglong(7)},
        {"Fix(-2.5)", -2.0},
        {"CStr(0.1 + 0.2)", QStringLiteral("0.3")},
        {"CStr(12)", QStringLiteral("12")},
        {"CDbl('1.25')", 1.25},
        {"CLng(2.5)", qlonglong(2)},
        {"CLng(3.5)", qlonglong(4)},
        {"CInt('-7')", qlonglong(-7)},
        {"Round(2.5)", 2.0},
        {"Round(3.5)", 4.0},
        {"Round(1.2345, 2)", 1.23},
        {"IsNull(NULL)", qlonglong(-1)},
        {"IsNull(0)", qlonglong(0)},
        {"Abs(-3)", qlonglong(3)},
        {"'A' & 1 & 'B'", QStringLiteral("A1B")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.expression);
        const QVariant got = eval(c.expression);
        if (!c.expected.isValid()) {
            EXPECT_FALSE(got.isValid()) << got.toString().toStdString();
            continue;
        }
        EXPECT_EQ(got.typeId(), c.expected.typeId()) << got.typeName();
        if (c.expected.typeId() == QMetaType::Double)
            EXPECT_DOUBLE_EQ(got.toDouble(), c.expected.toDouble());
        else
            EXPECT_EQ(got, c.expected) << got.toString().toStdString();
    }
}

TEST_F(JetFunctions, BadArgumentsFailTheStatement)
{
    const std::pair<const char*, const char*> cases[] = {
        {"Left('abc', -1)", "无效的过程调用或参数。"},
        {"Mid('abc', 0)", "无效的过程调用或参数。"},
        {"CDbl('12x')", "类型不匹配。"},
        {"Int('abc')", "类型不匹配。"},
        {"CInt(40000)", "溢出。"},
        {"CLng(3000000000)", "溢出。"},
    };
    for (const auto& [expression, message] : cases) {
        SCOPED_TRACE(expression);
        try {
            eval(expression);
            ADD_FAILURE() << "no error";
        } catch (const db::Error& e) {
            EXPECT_EQ(e.message(), QString::fromUtf8(message));
        }
    }
}

TEST_F(JetFunctions, WorkOnColumnsInWhereAndOrderBy)
{
    conn.executeScript(QStringLiteral("CREATE TABLE cjhz (bak1 TEXT, syscode LONG);"
                                      "INSERT INTO cjhz VALUES ('10', 1), ('9', 2), (NULL, 3), ('2a', 4);"));
    QList<qlonglong> order;
    for (db::Recordset rs = conn.query(QStringLiteral("select * from cjhz order by val(bak1),syscode")); !rs.eof();
         rs.moveNext())
        order << rs.integer("SysCode");
    EXPECT_EQ(order, (QList<qlonglong>{3, 4, 2, 1}));  // Null first, then 2, 9, 10 by number

    db::Recordset rs = conn.query(QStringLiteral("SELECT count(*) FROM cjhz WHERE Mid(Nz(bak1),1,1)='1'"));
    EXPECT_EQ(rs.integer(0), 1);
}

TEST(JetFormat, NumberFormats)
{
    const struct {
        double value;
        const char* format;
        const char* expected;
    } cases[] = {
        {0, "0.00", "0.00"},
        {-1234.567, "#,##0.00", "-1,234.57"},
        {0.5, "#.00", ".50"},
        {5, "0.##", "5."},
        {1.5, "0.00#", "1.50"},
        {1.2345, "0.00#", "1.235"},
        {1.23456, "0.00###", "1.23456"},
        {12, "#", "12"},
        {0, "#", ""},
        {0.256, "0%", "26%"},
        {0.256, "Percent", "25.60%"},
        {1234.5, "Standard", "1,234.50"},
        {3, "Fixed", "3.00"},
        {-3, "0.0;(0.0)", "(3.0)"},
        {0, "0.0;(0.0);\"零\"", "零"},
        {7, "\"¥\"0.00", "¥7.00"},
        {-0.001, "0.00", "0.00"},
        {999.995, "0.00", "1000.00"},
        {1e20, "0", "100000000000000000000"},
        {12.5, "", "12.5"},
        {-6.675, "0.00", "-6.68"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.format);
        EXPECT_EQ(db::jetFormatNumber(c.value, QString::fromUtf8(c.format)).toStdString(), c.expected) << c.value;
    }
}

TEST(JetFormat, NumberText)
{
    EXPECT_EQ(db::jetNumberText(0.1 + 0.2), QStringLiteral("0.3"));
    EXPECT_EQ(db::jetNumberText(1e20), QStringLiteral("1E+20"));
    EXPECT_EQ(db::jetNumberText(-12.5), QStringLiteral("-12.5"));
    EXPECT_EQ(db::jetNumberText(0), QStringLiteral("0"));
}

TEST(JetFormat, NumberTextOfWholeNumbersIsTheirFifteenDigits)
{
    // Whole numbers take a way of their own: what they give is what 15 significant digits give,
    // on both sides of 10^15 and of every power of ten below it.
    std::vector<double> values = {1, -1, 7, 10, 99, 100, 12345, -0.0, 4503599627370496.0, 4503599627370497.0,
                                  9007199254740993.0, 1e16, 1e20, 1e300, -1e20, 0.5, -0.5, 1.5, 2.5};
    for (double p = 1; p <= 1e16; p *= 10)
        for (double v : {p - 1, p, p + 1, 3 * p, -p, -(p - 1), -(p + 1), p - 0.5, p + 0.5})
            values.push_back(v);
    for (double v : values) {
        QString expected = v == 0 ? QStringLiteral("0") : QString::number(v, 'g', 15);
        expected.replace(u'e', u'E');
        EXPECT_EQ(db::jetNumberText(v), expected) << QString::number(v, 'g', 17).toStdString();
    }
}

}  // namespace
