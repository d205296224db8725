/*
 * Checks what is shown for a single norm: its consumption lines, help texts, further conversions
 * and help files. The consumption and conversion tests fill a grid from the fixture's database,
 * while help blocks are built from an in-memory table and then passed on to the information grid.
 * The last test resolves file names against a folder it creates itself. Grids are reused between
 * calls on purpose, so each fill must also remove the rows of the one before.
 */
#include <gtest/gtest.h>

#include <QFile>

#include "LookupTestSupport.h"
#include "editor/lookup/NormDetails.h"
#include "platform/db/Recordset.h"

using namespace lookup;

namespace {

using Fixture = lookuptest::NormSystemFixture;

TEST_F(Fixture, ConsumptionLinesShowCoefficientsResourcesAndMainMaterialsFormatted)
{
    if (!ready())
        return;
    conn.execute(QStringLiteral("INSERT INTO D_DM (ID, DECode, Name, Unit) VALUES (9001, 'T-1', '试验', 'm')"));
    conn.execute(QStringLiteral("INSERT INTO D_CJ (ID, SysCode, Name, Unit, Price) VALUES (9001, 77001, '试料', 'kg', 2.5)"));
    conn.execute(QStringLiteral("INSERT INTO D_CJ (ID, SysCode, Name, Unit, Price) VALUES (9002, 77002, '试料二', 't', 1.23456)"));
    // MateID points to a resource's ID in D_CJ, whose SysCode is displayed, so 9001 appears as
    // 77001. The negative values -1 and -3 name no resource: they become the labour and machine
    // coefficient lines, without unit or price.
    for (const char* line : {"(9001, -1, 1, 1.2)", "(9001, 9001, 1, 0.3333333)", "(9001, 1, 4, 2)",
                             "(9001, 9002, 3, 1)", "(9001, -3, 1, 0.95)"})
        conn.execute(QStringLiteral("INSERT INTO D_DS (DMID, MateID, MateType, Number) VALUES ") + QLatin1String(line));
    grid::GridModel ds;
    FillConsumption(ds, conn, 9001);
    ASSERT_EQ(ds.rows(), 6);
    // Prices are rounded to at most four decimals (1.23456 gives 1.2346) and quantities to at most
    // five (0.3333333 gives 0.33333), but both keep at least two, so 2.5 becomes 2.50.
    const std::vector<QStringList> expected = {
        {"R", "人工系数", "", "", "1.20"},
        {"77001", "试料", "kg", "2.50", "0.33333"},
        {"1", "成品实木镶板门扇", "m2", "476.00", "2.00"},
        {"77002", "试料二", "t", "1.2346", "1.00"},
        {"J", "机械系数", "", "", "0.95"},
    };
    for (int r = 1; r <= 5; ++r)
        for (int c = 1; c <= 5; ++c)
            EXPECT_EQ(ds.text(r, c), expected[size_t(r - 1)][c - 1]) << r << "," << c;
    EXPECT_EQ(ds.text(0, 5), QStringLiteral("用量"));
    // A norm without lines leaves the heading only; a missing resource ends the fill with a failure.
    FillConsumption(ds, conn, 123456);
    EXPECT_EQ(ds.rows(), 1);
    conn.execute(QStringLiteral("INSERT INTO D_DS (DMID, MateID, MateType, Number) VALUES (9001, 88888, 1, 1)"));
    EXPECT_ANY_THROW(FillConsumption(ds, conn, 9001));
    // Heading, five good lines and one row for the failing line: the exception doesn't roll the
    // grid back, so a caller that catches it still holds a partly filled grid.
    EXPECT_EQ(ds.rows(), 7);
}

TEST(HelpBlocks, EachTextMakesABlockInItsOrderAndIdsOutsideTheTableNone)
{
    grid::GridModel help;
    help.setCols(10);
    help.setRows(4);
    help.setText(1, 9, QStringLiteral("挖土"));
    // Seven filled cells give only four blocks, because some columns supplement others: column 6
    // is the text of the conversion block and column 7 its data. Column 9 alone makes the work
    // content block, which comes first.
    for (int c : {2, 3, 4, 5, 6, 7, 9})
        help.setText(2, c, QStringLiteral("t%1").arg(c));
    EXPECT_EQ(HelpBlocks(&help, 1).size(), 1u);
    const auto all = HelpBlocks(&help, 2);
    ASSERT_EQ(all.size(), 4u);
    EXPECT_EQ(all[0].heading, kWorkContent);
    EXPECT_EQ(all[1].heading, kConversionBasis);
    EXPECT_EQ(all[1].data, QStringLiteral("t7"));
    EXPECT_EQ(all[1].text, QStringLiteral("t6"));
    EXPECT_EQ(all[2].heading, kErrata);
    EXPECT_EQ(all[2].data, QStringLiteral("t3"));
    EXPECT_EQ(all[3].heading, kSupplementBasis);
    EXPECT_EQ(all[3].link, QStringLiteral("定额文件..."));
    // The ID is used as a row number. Row 0 is no norm, and 4 is the first ID past a table of four
    // rows.
    for (long long id : {0LL, 4LL, 99LL, -1LL})
        EXPECT_TRUE(HelpBlocks(&help, id).empty()) << id;
    EXPECT_TRUE(HelpBlocks(nullptr, 1).empty());
    grid::GridModel info;
    FillInformation(info, all);
    // Each block takes two rows, heading then text, and there is no title row: 4 * 2 = 8. The
    // second block therefore sits in rows 2 and 3.
    ASSERT_EQ(info.rows(), 8);
    EXPECT_EQ(info.text(2, 0), kConversionBasis);
    EXPECT_TRUE(info.cellBold(2, 0));
    EXPECT_EQ(info.text(2, 1), QStringLiteral("更多换算..."));
    EXPECT_EQ(info.text(3, 1), QStringLiteral("t6"));
    EXPECT_TRUE(info.isColHidden(2));
}

TEST_F(Fixture, TheMoreConversionsPanelShowsEveryEntry)
{
    if (!ready())
        return;
    struct Case {
        const char* codes;
        int rows;  // with the heading row
    };
    grid::GridModel panel;
    // Entries are separated by semicolons. A trailing separator adds no entry, so the second case
    // has the heading and two rows, and an empty string leaves the heading alone.
    for (const Case& c : {Case{"1-1-1;1-1-2;1-1-3", 4}, Case{"1-1-1;1-1-2;", 3}, Case{"1-1-1", 2}, Case{"", 1}}) {
        FillMoreConversions(panel, conn, QString::fromLatin1(c.codes));
        EXPECT_EQ(panel.rows(), c.rows) << c.codes;
    }
    // A code that isn't found keeps its row with empty cells, so the entries after it stay in
    // their places.
    FillMoreConversions(panel, conn, QStringLiteral("1-1-1;无此号;1-1-3"));
    ASSERT_EQ(panel.rows(), 4);
    EXPECT_EQ(panel.text(1, 0), QStringLiteral("1"));
    EXPECT_EQ(panel.text(1, 2), QStringLiteral("人工挖一般土方 普通土"));
    EXPECT_TRUE(panel.text(2, 1).isEmpty());
    EXPECT_EQ(panel.text(3, 0), QStringLiteral("3"));
    EXPECT_EQ(panel.text(3, 1), QStringLiteral("1-1-3"));
    // A quote in a code is a value like any other: nothing found, nothing broken.
    FillMoreConversions(panel, conn, QStringLiteral("1-1-1' OR '1'='1;1-1-3"));
    ASSERT_EQ(panel.rows(), 3);
    EXPECT_TRUE(panel.text(1, 1).isEmpty());
    EXPECT_EQ(panel.text(2, 1), QStringLiteral("1-1-3"));
}

TEST_F(Fixture, OnlyAnExistingFileInsideTheHelpFolderIsOpened)
{
    if (!ready())
        return;
    QDir().mkpath(path(QStringLiteral("SysFile/HelpSM/sub")));
    // The files outside the folder and in its subfolder really exist, so their refusal below comes
    // from where they lie and not from a failed existence check.
    for (const char* f : {"SysFile/HelpSM/kw.pdf", "SysFile/HelpSM/sub/x.pdf", "SysFile/secret.txt"}) {
        QFile file(path(QString::fromLatin1(f)));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }
    EXPECT_TRUE(HelpFilePath(dir.path(), QStringLiteral("kw.pdf")).has_value());
    // Only a plain file name directly in the help folder is accepted. "sub" and "." exist but are
    // folders, and "sub/x.pdf" is refused although it lies below the help folder.
    for (const char* name : {"", " ", "missing.pdf", "../secret.txt", "sub/x.pdf", "sub", "/etc/passwd", "."})
        EXPECT_FALSE(HelpFilePath(dir.path(), QString::fromLatin1(name)).has_value()) << name;
}

}  // namespace
