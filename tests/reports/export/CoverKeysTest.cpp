/*
 * Checks how cover cells written as &KEY& become text, and where the amounts in them come from.
 * CoverKey cuts the key out of a cell, fieldValue turns a cell into its value for Word, Excel or
 * Wps, and coverAmounts reads the two amounts from saved grids. The tests start from source(),
 * which returns a fresh CoverSource, and change single entries of their copy, so no case affects
 * another. Values are compared through value(), which keeps a missing value apart from an empty
 * one.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QTemporaryDir>

#include "foundation/modFuction.h"
#include "platform/grid/GridFile.h"
#include "platform/grid/GridModel.h"
#include "reports/CoverFill.h"
#include "reports/PrintData.h"
#include "reports/export/CoverKeys.h"

using namespace reports;
using namespace reports::covers;

namespace {

CoverSource source()
{
    CoverSource s;
    // The list is filled with 32 empty strings first because the entries are assigned by index,
    // which needs them to exist. Entries not set below stay empty.
    s.info = QStringList(32, QString());
    s.info[3] = QStringLiteral("甲项目");
    s.info[4] = QStringLiteral("一号楼");
    s.info[5] = QStringLiteral("土建工程");
    s.info[8] = QStringLiteral("2026-12-01");
    s.info[9] = QStringLiteral("120");
    s.info[10] = QStringLiteral("某造价咨询公司");
    s.info[11] = QStringLiteral("张三");
    s.info[12] = QStringLiteral("李四");
    s.info[15] = QStringLiteral("招标单位");
    s.info[16] = QStringLiteral("王五");
    // Entries 17 and 18, and likewise 22 and 23, hold two parts of one name, so the expected
    // values show that they are joined without a space.
    s.info[17] = QStringLiteral("赵");
    s.info[18] = QStringLiteral("六");
    s.info[20] = QStringLiteral("投标单位");
    s.info[21] = QStringLiteral("钱七");
    s.info[22] = QStringLiteral("孙");
    s.info[23] = QStringLiteral("八");
    s.info[26] = QStringLiteral("建筑");
    s.info[29] = QStringLiteral("一类");
    s.info[30] = QStringLiteral("二级");
    s.pricingMode = 1;
    return s;
}

const CoverAmounts kAmounts{12345.6, 0};

QString value(const QString& cell, CoverTarget target, const CoverSource& s = source(), const CoverAmounts& a = kAmounts)
{
    return fieldValue(cell, target, s, a).value_or(QStringLiteral("<none>"));
}

}  // namespace

TEST(CoverKeys, TheKeyIsBetweenTheFirstAndTheLastAmpersandOfAFieldCell)
{
    struct Case {
        QString text;
        std::optional<QString> key;
    };
    // A cell counts as a field when it begins with an ampersand, has a second one and has text
    // between the first and the last. "&BZR&后" passes since text may follow; "&A&B&" gives "A&B".
    // "&&BZR" fails because its first and last ampersands touch, and a cell with text before the
    // first ampersand fails too.
    const Case cases[] = {
        {QStringLiteral("&BZR&"), QStringLiteral("BZR")},
        {QStringLiteral("&BZR&后"), QStringLiteral("BZR")},
        {QStringLiteral("&A&B&"), QStringLiteral("A&B")},
        {QStringLiteral("编制人：&BZR&"), std::nullopt},
        {QStringLiteral("&&BZR"), std::nullopt},
        {QStringLiteral("&BZR"), std::nullopt},
        {QStringLiteral("&&"), std::nullopt},
        {QStringLiteral("&x&"), QStringLiteral("x")},
        {QString(), std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CoverKey(c.text), c.key) << c.text.toStdString();
}

TEST(CoverKeys, ValuesPerTarget)
{
    const QString none = QStringLiteral("<none>");
    struct Case {
        QString cell;
        QString word, excel, wps;
    };
    // The expected text comes from the same conversion function, so these rows check that the
    // right amount reaches it, not its wording.
    const QString price = modFuction::MoneyToChinese(12345.6);
    // Some values are put together. &DXDWWorkName& joins entries 4 and 5 and drops the final 工程,
    // giving 一号楼土建, while &XMWorkName& joins entries 3 to 5 and keeps it. &PFZJ& divides the
    // amount by the area in entry 9: 12345.6 / 120 = 102.88.
    const Case cases[] = {
        {QStringLiteral("&ZY&"), QStringLiteral("建 筑 工 程 预 算 书"), QStringLiteral("建 筑 工 程 预 算 书"),
         QStringLiteral("建 筑 工 程 预 算 书")},
        {QStringLiteral("&BZDW&"), QStringLiteral("某造价咨询公司"), QStringLiteral("某造价咨询公司"), QStringLiteral("某造价咨询公司")},
        {QStringLiteral("&DXDWWorkName&"), QStringLiteral("一号楼土建"), QStringLiteral("一号楼土建"), QStringLiteral("一号楼土建")},
        {QStringLiteral("&TBFDDBR&"), QStringLiteral("钱七"), QStringLiteral("钱七"), QStringLiteral("钱七")},
        {QStringLiteral("&TBR&"), QStringLiteral("投标单位"), QStringLiteral("投标单位"), QStringLiteral("投标单位")},
        {QStringLiteral("&TBZJGCS&"), QStringLiteral("孙八"), QStringLiteral("孙八"), QStringLiteral("孙八")},
        {QStringLiteral("&WorkDate&"), QStringLiteral("2026-12-01"), QStringLiteral("2026-12-01"), QStringLiteral("2026-12-01")},
        {QStringLiteral("&WorkName&"), QStringLiteral("甲项目"), QStringLiteral("甲项目"), QStringLiteral("甲项目")},
        {QStringLiteral("&WorkPriceD&"), price, price, price},
        {QStringLiteral("&WorkPriceX&"), QStringLiteral("12345.60"), QStringLiteral("12345.60"), QStringLiteral("12345.60")},
        // Every target fills the second amount; it is 0 for every cover but 5.
        {QStringLiteral("&WorkPrice2D&"), QStringLiteral("零元整"), QStringLiteral("零元整"), QStringLiteral("零元整")},
        {QStringLiteral("&WorkPrice2X&"), QStringLiteral("0.00"), QStringLiteral("0.00"), QStringLiteral("0.00")},
        {QStringLiteral("&ZBBZR&"), QString(), QString(), QString()},
        {QStringLiteral("&ZBFDDBR&"), QStringLiteral("王五"), QStringLiteral("王五"), QStringLiteral("王五")},
        {QStringLiteral("&ZBR&"), QStringLiteral("招标单位"), QStringLiteral("招标单位"), QStringLiteral("招标单位")},
        {QStringLiteral("&ZBZJGCS&"), QStringLiteral("赵六"), QStringLiteral("赵六"), QStringLiteral("赵六")},
        {QStringLiteral("&BZR&"), QStringLiteral("张三"), QStringLiteral("张三"), QStringLiteral("张三")},
        {QStringLiteral("&SHR&"), QStringLiteral("李四"), QStringLiteral("李四"), QStringLiteral("李四")},
        {QStringLiteral("&GCLB&"), QStringLiteral("一类"), QStringLiteral("一类"), QStringLiteral("一类")},
        {QStringLiteral("&QYDJ&"), QStringLiteral("二级"), QStringLiteral("二级"), QStringLiteral("二级")},
        {QStringLiteral("&JZMJ&"), QStringLiteral("120 m²"), QStringLiteral("120 m²"), QStringLiteral("120 m²")},
        {QStringLiteral("&XMWorkName&"), QStringLiteral("甲项目一号楼土建工程"), QStringLiteral("甲项目一号楼土建工程"),
         QStringLiteral("甲项目一号楼土建工程")},
        {QStringLiteral("&PFZJ&"), QStringLiteral("102.88 元/m²"), QStringLiteral("102.88 元/m²"),
         QStringLiteral("102.88 元/m²")},
        // No key of the 23: left as it is.
        {QStringLiteral("&bzr&"), none, none, none},
        {QStringLiteral("&A&B&"), none, none, none},
        {QStringLiteral("编制人：&BZR&"), none, none, none},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.cell.toStdString());
        EXPECT_EQ(value(c.cell, CoverTarget::Word), c.word);
        EXPECT_EQ(value(c.cell, CoverTarget::Excel), c.excel);
        EXPECT_EQ(value(c.cell, CoverTarget::Wps), c.wps);
    }
}

TEST(CoverKeys, TheTitleWordAndTheProjectNameDifferPerTarget)
{
    struct Case {
        int mode, kind;
        QString specialty, word, excel;
    };
    // The title is the specialty, 工程 and the kind of document, with a space between the
    // characters. A specialty that already ends in 工程 does not get it twice, and an empty one
    // leaves 工 程 预 算 书. In pricing mode 1 Excel follows the budget kind (1 预算, 2 结算, 3 决算), while
    // Word and Wps keep 预算 throughout.
    const Case cases[] = {
        {1, 1, QStringLiteral("建筑"), QStringLiteral("建 筑 工 程 预 算 书"), QStringLiteral("建 筑 工 程 预 算 书")},
        {1, 2, QStringLiteral("建筑"), QStringLiteral("建 筑 工 程 预 算 书"), QStringLiteral("建 筑 工 程 结 算 书")},
        {1, 3, QStringLiteral("安装工程"), QStringLiteral("安 装 工 程 预 算 书"), QStringLiteral("安 装 工 程 决 算 书")},
        // Bill pricing: the budget kinds are other documents; the cover stays 预 算 书.
        {2, 2, QStringLiteral("建筑"), QStringLiteral("建 筑 工 程 预 算 书"), QStringLiteral("建 筑 工 程 预 算 书")},
        {2, 4, QString(), QStringLiteral("工 程 预 算 书"), QStringLiteral("工 程 预 算 书")},
    };
    for (const Case& c : cases) {
        CoverSource s = source();
        s.pricingMode = c.mode;
        s.budgetKind = c.kind;
        s.info[26] = c.specialty;
        EXPECT_EQ(value(QStringLiteral("&ZY&"), CoverTarget::Word, s), c.word) << c.mode << "/" << c.kind;
        EXPECT_EQ(value(QStringLiteral("&ZY&"), CoverTarget::Wps, s), c.word) << c.mode << "/" << c.kind;
        EXPECT_EQ(value(QStringLiteral("&ZY&"), CoverTarget::Excel, s), c.excel) << c.mode << "/" << c.kind;
    }
    CoverSource s = source();
    // With entry 3 empty, Excel falls back to entry 5 for &WorkName&, skipping entry 4, while Word
    // and Wps leave the name empty.
    s.info[3].clear();
    s.info[4] = QStringLiteral("综合楼工程");
    s.info[5] = QStringLiteral("电气");
    EXPECT_EQ(value(QStringLiteral("&WorkName&"), CoverTarget::Excel, s), QStringLiteral("电气"));
    EXPECT_EQ(value(QStringLiteral("&WorkName&"), CoverTarget::Word, s), QString());
    EXPECT_EQ(value(QStringLiteral("&WorkName&"), CoverTarget::Wps, s), QString());
    // "工程" is dropped only at the very end of the joined names.
    EXPECT_EQ(value(QStringLiteral("&DXDWWorkName&"), CoverTarget::Word, s), QStringLiteral("综合楼工程电气"));
}

TEST(CoverKeys, AreaSignsAndTheSecondAmount)
{
    struct Case {
        QString area, jzmj, pfzj;
    };
    // A zero or empty area leaves both fields empty, which also avoids dividing by zero. A
    // negative area is still printed but gives no price per area. For 100.25 the price is 12345.6
    // / 100.25 = 123.148, rounded to 123.15.
    const Case cases[] = {
        {QStringLiteral("0"), QString(), QString()},
        {QString(), QString(), QString()},
        {QStringLiteral("-5"), QStringLiteral("-5 m²"), QString()},
        {QStringLiteral("100.25"), QStringLiteral("100.25 m²"), QStringLiteral("123.15 元/m²")},
    };
    for (const Case& c : cases) {
        CoverSource s = source();
        s.info[9] = c.area;
        EXPECT_EQ(value(QStringLiteral("&JZMJ&"), CoverTarget::Excel, s), c.jzmj) << c.area.toStdString();
        EXPECT_EQ(value(QStringLiteral("&PFZJ&"), CoverTarget::Excel, s), c.pfzj) << c.area.toStdString();
    }
    const CoverAmounts five{100, 2345.5};
    for (const CoverTarget t : {CoverTarget::Word, CoverTarget::Excel, CoverTarget::Wps}) {
        // The source has to be passed here although it equals the default, because the amounts are
        // the parameter after it.
        EXPECT_EQ(value(QStringLiteral("&WorkPrice2X&"), t, source(), five), QStringLiteral("2345.50"));
        EXPECT_EQ(value(QStringLiteral("&WorkPrice2D&"), t, source(), five), modFuction::MoneyToChinese(2345.5));
    }
}

// Cover 60 and a unit work outside a project take the fee pages' total; the others the fee
// summary's print data; cover 5 adds the project summary's amount.
TEST(CoverKeys, AmountsByCover)
{
    QTemporaryDir dir;
    const QString work = dir.path();
    // The folder must exist before the print table is saved into it; the FY and XMFY grids go
    // directly into the work directory.
    ASSERT_TRUE(QDir().mkpath(printDataFolder(work)));
    grid::GridModel summaryData;  // P_8 of a control price: column 2 of the last row
    summaryData.setCols(3);
    summaryData.setRows(2);
    summaryData.setText(1, 2, QStringLiteral("5000.50"));
    ASSERT_TRUE(grid::GridFile::save(summaryData, printTablePath(work, QStringLiteral("8"))));
    grid::GridModel fees;  // FY: column 5 of the last row
    fees.setCols(6);
    fees.setRows(2);
    fees.setText(1, 5, QStringLiteral("4000"));
    ASSERT_TRUE(grid::GridFile::save(fees, QDir(work).filePath(QStringLiteral("FY"))));
    // Row 0 is left out of the sum, and the empty cell in row 2, column 4 counts as 0: (300 - 100)
    // + (50 - 0) = 250, the second amount expected for cover 5.
    grid::GridModel project;  // XMFY: rows 1 on, column 2 less column 4
    project.setCols(5);
    project.setRows(3);
    project.setText(1, 2, QStringLiteral("300"));
    project.setText(1, 4, QStringLiteral("100"));
    project.setText(2, 2, QStringLiteral("50"));
    const QString summary = QDir(work).filePath(QStringLiteral("XMFY"));
    ASSERT_TRUE(grid::GridFile::save(project, summary));

    // Pricing mode 2 with budget kind 2 makes the fee summary come from print table 8. The three
    // saved grids hold different totals, so 5000.5, 4000 and 250 each point to one file.
    CoverSource s = source();
    s.pricingMode = 2;
    s.budgetKind = 2;
    struct Case {
        int cover;
        bool inProject;
        double amount, second;
    };
    // Cover 60 takes 4000 even inside a project, and cover 1 takes it just outside one. Cover 62
    // is treated like cover 1 inside a project, so a high number alone does not select the fee
    // pages.
    const Case cases[] = {
        {1, true, 5000.5, 0}, {60, true, 4000, 0}, {1, false, 4000, 0}, {5, true, 5000.5, 250}, {62, true, 5000.5, 0},
    };
    for (const Case& c : cases) {
        CoverSource t = s;
        // A unit work outside a project is expressed by empty entries 3 and 4. They are cleared in
        // the copy, so the next case has both names again.
        if (!c.inProject)
            t.info[3] = t.info[4] = QString();
        const CoverAmounts a = coverAmounts(c.cover, t, work, summary);
        EXPECT_DOUBLE_EQ(a.amount, c.amount) << c.cover;
        EXPECT_DOUBLE_EQ(a.second, c.second) << c.cover;
    }
}
