// A region's price table exported to a .JMB file: the table's rows and columns read back from the
// file, its growth past the first block, main-material columns, empty prices, the file's name,
// and the panel's values.
#include "NormFixture.h"

#include <QDir>
#include <QFile>

#include "libraries/data/PriceTableExport.h"
#include "platform/grid/GridFile.h"
#include "platform/grid/GridModel.h"

namespace {

namespace L = normlib::JMBLayout;

std::string s(const QString& t)
{
    return t.toStdString();
}

class JMBExport : public normfixture::TwoSystemsTest {
protected:
    normlib::SystemRecord building()
    {
        for (const normlib::SystemRecord& r : normlib::LoadSystemList(bill, dir.path()))
            if (r.deIndex == 1)
                return r;
        return {};
    }
    normlib::JMBInfo info()
    {
        return {QStringLiteral("建筑价目表"), QStringLiteral("01"), QStringLiteral("济南市"), QStringLiteral("2024/5/6"),
                QStringLiteral("张三"), dir.path() + QLatin1Char('/'), QStringLiteral(" ")};
    }
    grid::GridModel writtenAndReadBack(const normlib::SystemRecord& system, const normlib::RegionRecord& region)
    {
        grid::GridModel table;
        normlib::BuildJMBTable(table, norm, system, region, info());
        const QString path = normlib::JMBFilePath(dir.path() + QLatin1Char('/'), system.name, region.coreName);
        QString error;
        EXPECT_TRUE(normlib::WriteJMBFile(table, path, &error)) << s(error);
        grid::GridModel back;
        EXPECT_TRUE(grid::GridFile::load(path, back).ok);
        return back;
    }
};

TEST_F(JMBExport, TheTablesRowsAndColumnsAsTheFileHoldsThem)
{
    // A main material with a price, a material without one, a norm price that is null.
    norm.execute(QStringLiteral("INSERT INTO D_ZCDJA VALUES (7,'01',55.5)"));
    norm.execute(QStringLiteral("INSERT INTO D_CJDJA VALUES (9,'01',NULL)"));
    norm.execute(QStringLiteral("INSERT INTO D_DMDJA VALUES (3,'01',NULL,1,2,3,0)"));
    normlib::SystemRecord system = building();
    const grid::GridModel t = writtenAndReadBack(system, regionOf("01"));
    ASSERT_EQ(t.rows(), L::Rows);
    ASSERT_EQ(t.cols(), L::Cols);
    const QStringList head{"建筑价目表", "01", "济南市", "2024/5/6", "张三", dir.path() + "/", " "};
    for (int c = 1; c <= 7; ++c)
        EXPECT_EQ(t.text(1, c), head[c - 1]) << c;
    const QStringList second{"HJ", "Z8", "A", "Z", "2", "定额15(76)", "1"};
    for (int c = 1; c <= 7; ++c)
        EXPECT_EQ(t.text(2, c), second[c - 1]) << c;
    for (int r = 3; r < L::FirstPriceRow; ++r)
        for (int c = 0; c < L::Cols; ++c)
            EXPECT_TRUE(t.text(r, c).isEmpty()) << r << "," << c;
    // The norm prices of 济南 in the table's order: 1, 2, 4, then the new row of 3 with no price.
    EXPECT_EQ(s(t.text(11, 1)), "1");
    EXPECT_EQ(s(t.text(11, 2)), "120.5");
    EXPECT_EQ(s(t.text(11, 3)), "100");
    EXPECT_EQ(s(t.text(11, 4)), "20.5");
    EXPECT_EQ(s(t.text(11, 5)), "0");
    EXPECT_EQ(s(t.text(13, 1)), "4");
    EXPECT_EQ(s(t.text(14, 1)), "3");
    EXPECT_EQ(s(t.text(14, 2)), "");
    EXPECT_EQ(s(t.text(15, 1)), "");
    // Materials: a null price is "0".
    EXPECT_EQ(s(t.text(11, 10)), "1");
    EXPECT_EQ(s(t.text(11, 11)), "100");
    EXPECT_EQ(s(t.text(12, 11)), "3.3375");
    EXPECT_EQ(s(t.text(13, 10)), "9");
    EXPECT_EQ(s(t.text(13, 11)), "0");
    // 建筑 has no main materials (ZC 0): columns 15 and 16 stay empty though D_ZCDJA has a row.
    EXPECT_EQ(s(t.text(11, 15)), "");
    system.zc = 1;
    const grid::GridModel withMain = writtenAndReadBack(system, regionOf("01"));
    EXPECT_EQ(s(withMain.text(11, 15)), "7");
    EXPECT_EQ(s(withMain.text(11, 16)), "55.5");
    for (int c : {0, 6, 7, 8, 9, 12, 13, 14, 17, 18, 19})
        EXPECT_TRUE(withMain.text(11, c).isEmpty()) << c;
}

TEST_F(JMBExport, ALongListGrowsTheTableByFiftyAndAShortOneLeavesNoRowsOfTheLast)
{
    {
        db::Transaction tx(norm);
        for (int i = 0; i < 1989; ++i)
            norm.execute(QStringLiteral("INSERT INTO D_CJDJA VALUES (?, '0101', 1)"), {100 + i});
        tx.commit();
    }
    const normlib::RegionRecord lixia = regionOf("0101");
    grid::GridModel table;
    normlib::BuildJMBTable(table, norm, building(), lixia, info());
    // 1989 prices reach row 1999, the last but one: the table grows to 2050 rows.
    EXPECT_EQ(table.rows(), 2050);
    EXPECT_EQ(s(table.text(1999, 10)), "2088");
    EXPECT_EQ(s(table.text(2000, 10)), "");
    {
        db::Transaction tx(norm);
        for (int i = 0; i < 50; ++i)
            norm.execute(QStringLiteral("INSERT INTO D_CJDJA VALUES (?, '0101', 1)"), {5000 + i});
        tx.commit();
    }
    normlib::BuildJMBTable(table, norm, building(), lixia, info());
    EXPECT_EQ(table.rows(), 2100);
    // The next export of a region with fewer rows starts afresh.
    normlib::BuildJMBTable(table, norm, building(), regionOf("02"), info());
    EXPECT_EQ(table.rows(), L::Rows);
    EXPECT_EQ(s(table.text(11, 1)), "1");
    EXPECT_EQ(s(table.text(11, 2)), "999");
    EXPECT_EQ(s(table.text(12, 1)), "");
    EXPECT_EQ(s(table.text(11, 10)), "");
}

TEST_F(JMBExport, AMissingPriceTableOrFolderIsTold)
{
    grid::GridModel table;
    normlib::RegionRecord region = regionOf("01");
    region.djCode = QStringLiteral("Q");
    EXPECT_ANY_THROW(normlib::BuildJMBTable(table, norm, building(), region, info()));
    region.djCode = QStringLiteral("A';--");
    EXPECT_ANY_THROW(normlib::BuildJMBTable(table, norm, building(), region, info()));
    normlib::BuildJMBTable(table, norm, building(), regionOf("01"), info());
    QString error;
    EXPECT_FALSE(normlib::WriteJMBFile(table, dir.filePath(QStringLiteral("none/x.JMB")), &error));
    EXPECT_FALSE(error.isEmpty());
    // A file that stands is replaced whole, through a temporary.
    const QString path = dir.filePath(QStringLiteral("x.JMB"));
    QFile old(path);
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    old.write("old");
    old.close();
    ASSERT_TRUE(normlib::WriteJMBFile(table, path, &error)) << s(error);
    grid::GridModel back;
    EXPECT_TRUE(grid::GridFile::load(path, back).ok);
    EXPECT_EQ(QDir(dir.path()).entryList({QStringLiteral("*tmp*")}, QDir::Files | QDir::Hidden).size(), 0);
}

TEST_F(JMBExport, TheFilesNameAndThePanel)
{
    EXPECT_EQ(s(normlib::JMBFilePath(QStringLiteral("/p/价目表文件/"), QStringLiteral("建筑"), QStringLiteral("济南市"))),
              "/p/价目表文件/建筑-济南市价目表.JMB");
    // A name never names another folder.
    EXPECT_EQ(s(normlib::JMBFilePath(QStringLiteral("/p/"), QStringLiteral("a/b"), QStringLiteral("../c"))),
              "/p/a_b-.._c价目表.JMB");
    grid::GridModel panel;
    normlib::FillJMBPanel(panel, info());
    EXPECT_EQ(panel.rows(), 9);
    EXPECT_EQ(panel.cols(), 2);
    EXPECT_EQ(s(panel.text(0, 1)), "价目表文件信息");
    EXPECT_EQ(s(panel.text(5, 0)), "发 布 人");
    EXPECT_EQ(s(panel.text(7, 0)), "说    明");
    EXPECT_EQ(s(panel.text(8, 0)), "说    明");
    EXPECT_EQ(s(panel.text(8, 1)), " ");
    EXPECT_TRUE(panel.cellBold(3, 0));
    EXPECT_EQ(panel.cellForeColor(3, 1), QColor(0, 0, 192));
    EXPECT_EQ(panel.mergeCells(), grid::MergeMode::Free);
    EXPECT_EQ(normlib::JMBPanelValues(panel).publisher, QStringLiteral("张三"));
    for (int r = 0; r < 9; ++r)
        EXPECT_EQ(normlib::JMBRowEditable(r), r == 3 || r == 5 || r == 7) << r;
    // A remark typed and emptied again shows the two remark rows as one blank.
    panel.setText(7, 1, QStringLiteral("说明文字"));
    normlib::RestoreJMBRemark(panel);
    EXPECT_EQ(s(panel.text(7, 1)), "说明文字");
    panel.setText(7, 1, QString());
    normlib::RestoreJMBRemark(panel);
    EXPECT_EQ(s(panel.text(7, 1)), " ");
    EXPECT_EQ(s(panel.text(8, 1)), " ");
}

}  // namespace
