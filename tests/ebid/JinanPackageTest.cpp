// The Jinan package's names by kind, the bid password's rule and the duplicate bill-code report.
#include "common/RefData.h"
#include "ebid/jinan/JinanPackage.h"
#include "platform/db/Connection.h"
#include "platform/db/jet/ExchangeDb.h"

#include <gtest/gtest.h>

#include <QFileInfo>

namespace {

// Checks rules of the jinan package against literal expected strings. The name, collision and
// password tests pass plain values to free functions and compare what comes back. The duplicate
// test works on databases made from a template file, and skips itself when that file is absent.
// The tests share no state, so they can run in any order or alone.
TEST(JinanNames, ExtensionsAndNamesByKind)
{
    struct Case {
        jinan::ExportKind kind;
        const char* single;
        const char* unit;
        const char* package;
    };
    const Case cases[] = {
        {jinan::ExportKind::Tender, ".单项招标", ".招标", ".招标清单"},
        {jinan::ExportKind::Bid, ".单项投标", ".投标", ".投标清单"},
        {jinan::ExportKind::ControlPrice, ".单项标底", ".标底", ".标底清单"},
    };
    for (const Case& c : cases) {
        const jinan::KindNames names = jinan::namesOf(c.kind);
        EXPECT_EQ(names.singleItem, QString::fromUtf8(c.single));
        EXPECT_EQ(names.unitWork, QString::fromUtf8(c.unit));
        EXPECT_EQ(names.package, QString::fromUtf8(c.package));
        // The database name is the two parts set side by side with no separator, then the kind's
        // unit-work extension: "A" and "B" as a tender give "AB.招标".
        EXPECT_EQ(jinan::unitWorkDatabaseName(QStringLiteral("A"), QStringLiteral("B"), c.kind),
                  QStringLiteral("AB") + QString::fromUtf8(c.unit));
    }
    EXPECT_EQ(jinan::kindTexts(), (QStringList{QStringLiteral("1 招标文件"), QStringLiteral("2 投标文件"), QStringLiteral("3 控制价")}));
}

// Joined names that collide are refused, naming both unit works.
TEST(JinanNames, CollidingJoinedNames)
{
    // An empty message means no collision. Sharing the first part is allowed, since 主楼土建 and 主楼安装
    // still differ once joined.
    EXPECT_TRUE(jinan::joinedNameCollision({{QStringLiteral("主楼"), QStringLiteral("土建")},
                                            {QStringLiteral("主楼"), QStringLiteral("安装")}})
                    .isEmpty());
    // "A" + "BC" and "AB" + "C" both join to "ABC", so the two would claim one database name. The
    // unrelated pair between them shows that the comparison reaches beyond neighbours.
    const QString message = jinan::joinedNameCollision({{QStringLiteral("A"), QStringLiteral("BC")},
                                                        {QStringLiteral("X"), QStringLiteral("Y")},
                                                        {QStringLiteral("AB"), QStringLiteral("C")}});
    ASSERT_FALSE(message.isEmpty());
    for (const char* part : {"“A”", "“BC”", "“AB”", "“C”", "ABC"})
        EXPECT_TRUE(message.contains(QString::fromUtf8(part))) << part;
}

TEST(JinanPassword, DigitsOnlyAndTheRule)
{
    EXPECT_EQ(jinan::GettxtNum(QStringLiteral("a1b2 3-4５6")), QStringLiteral("12346"));  // the double-byte 5 is dropped
    EXPECT_EQ(jinan::GettxtNum(QStringLiteral("abc")), QString());
    struct Case {
        const char* password;
        const char* confirmation;
        const char* message;
    };
    // An empty message means the password is accepted. Lengths 7 and 9 bracket the required 8. An
    // empty confirmation gets the "enter a password" message and not the mismatch one, so it must
    // be tested before the two are compared.
    const Case cases[] = {
        {"", "", "请输入密码！"},
        {"1234567", "1234567", "密码必须为8位！"},
        {"123456789", "123456789", "密码必须为8位！"},
        {"12345678", "", "请输入密码！"},
        {"12345678", "12345679", "确认密码与第一次录入密码不符！"},
        {"12345678", "12345678", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(jinan::CheckLock(QString::fromUtf8(c.password), QString::fromUtf8(c.confirmation)),
                  QString::fromUtf8(c.message))
            << c.password << " / " << c.confirmation;
}

TEST(JinanDuplicates, ReportLines)
{
    const QString templ = testdata::refdata(QStringLiteral("单位工程.mdb"));
    if (!QFileInfo(templ).isFile())
        GTEST_SKIP() << "the reference data is not built";
    db::ExchangeDb clean = db::ExchangeDb::fromTemplate(templ);
    // Rows the template may bring along would be counted too, so the table is emptied before the
    // test's own codes go in.
    clean.connection().execute(QStringLiteral("DELETE FROM zqd"));
    clean.connection().execute(QStringLiteral("INSERT INTO zqd (Qdbm) VALUES ('010101001001'), ('010101001002')"));
    jinan::DuplicateReport r = jinan::CheckQdbmRepeat(clean.connection(), QStringLiteral("主楼"), QStringLiteral("土建"));
    EXPECT_FALSE(r.repeated);
    EXPECT_EQ(r.lines, (QStringList{QStringLiteral("主楼土建"), QStringLiteral("  本单位工程无重码项目。")}));

    db::ExchangeDb dup = db::ExchangeDb::fromTemplate(templ);
    dup.connection().execute(QStringLiteral("DELETE FROM zqd"));
    // A1 stands three times, B2 twice and C3 once. The report numbers one problem for each
    // repeated code, with its total of rows in brackets, and leaves C3 out.
    dup.connection().execute(QStringLiteral("INSERT INTO zqd (Qdbm) VALUES ('A1'), ('B2'), ('A1'), ('B2'), ('A1'), ('C3')"));
    r = jinan::CheckQdbmRepeat(dup.connection(), QStringLiteral("主楼"), QStringLiteral("安装"));
    EXPECT_TRUE(r.repeated);
    EXPECT_EQ(r.lines, (QStringList{QStringLiteral("主楼安装"), QStringLiteral("  问题1. 编码A1重复条目：[3]"),
                                    QStringLiteral("  问题2. 编码B2重复条目：[2]"),
                                    QStringLiteral("  本单位工程有重码项目！请通过打开窗口->项目->项目统一排码或自行修正！")}));
}

}  // namespace
