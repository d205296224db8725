// The .xls reader on workbooks built byte by byte by the test helper: values back as texts, the
// first sheet into a grid, and files it must refuse without changing anything.
#include <gtest/gtest.h>

#include <QTemporaryDir>

#include "common/TestFiles.h"
#include "common/XlsFixture.h"
#include "platform/grid/GridModel.h"
#include "platform/office/XlsReader.h"

namespace {

using testfiles::XlsCell;
using testfiles::XlsSheet;

class XlsReader : public ::testing::Test {
protected:
    QString write(const QString& name, const QByteArray& bytes)
    {
        const QString path = dir.filePath(name);
        testfiles::writeFile(path, bytes);
        return path;
    }
    static QByteArray twoSheets()
    {
        XlsSheet brands = testfiles::xlsSheetOfRows(QStringLiteral("主要材料"),
                                                    {{QString(), QStringLiteral("序号"), QStringLiteral("编码"), QStringLiteral("材料名称及规格")},
                                                     {QString(), QStringLiteral("1"), QStringLiteral("0101"), QStringLiteral("钢筋 HRB400")}});
        brands.cells.append(XlsCell{1, 7, 4000.5});
        brands.cells.append(XlsCell{2, 2, 101});
        brands.cells.append(XlsCell{2, 6, 0.125});
        brands.cells.append(XlsCell{2, 5, -3.0});
        return testfiles::xlsWorkbook({brands, testfiles::xlsSheetOfRows(QStringLiteral("Sheet2"), {{QStringLiteral("B")}})});
    }
    QTemporaryDir dir;
};

TEST_F(XlsReader, ReadsTextsAndNumbersOfTheChosenSheet)
{
    const QString path = write(QStringLiteral("a.xls"), twoSheets());
    EXPECT_EQ(office::xlsSheetCount(path), 2);
    office::XlsReadSheet sheet;
    QString error;
    ASSERT_TRUE(office::readXlsSheet(path, 0, sheet, &error)) << error.toStdString();
    EXPECT_EQ(sheet.name, QStringLiteral("主要材料"));
    EXPECT_EQ(sheet.rows, 3);
    EXPECT_EQ(sheet.cols, 8);
    const struct {
        int row, col;
        const char* text;
    } cells[] = {{0, 3, "材料名称及规格"}, {1, 2, "0101"}, {1, 3, "钢筋 HRB400"}, {1, 7, "4000.5"},
                 {2, 2, "101"},             {2, 6, "0.125"}, {2, 5, "-3"},       {0, 0, ""}};
    for (const auto& c : cells)
        EXPECT_EQ(sheet.text(c.row, c.col), QString::fromUtf8(c.text)) << c.row << "," << c.col;

    ASSERT_TRUE(office::readXlsSheet(path, 1, sheet));
    EXPECT_EQ(sheet.name, QStringLiteral("Sheet2"));
    EXPECT_EQ(sheet.text(0, 0), QStringLiteral("B"));
}

TEST_F(XlsReader, FirstSheetIntoAGridAtTheSameCells)
{
    const QString path = write(QStringLiteral("a.xls"), twoSheets());
    grid::GridModel g;
    g.setRows(5);
    g.setCols(2);
    g.setFixedRows(1);
    ASSERT_TRUE(office::loadXlsIntoGrid(path, g));
    EXPECT_EQ(g.rows(), 3);
    EXPECT_EQ(g.cols(), 8);
    EXPECT_EQ(g.fixedRows(), 0);
    EXPECT_EQ(g.text(1, 3), QStringLiteral("钢筋 HRB400"));
    EXPECT_EQ(g.text(2, 2), QStringLiteral("101"));
}

TEST_F(XlsReader, RefusesWhatIsNotAReadableWorkbookAndKeepsTheGrid)
{
    const QByteArray good = twoSheets();
    testfiles::XlsOptions locked;
    locked.passwordProtected = true;
    const struct {
        const char* name;
        QByteArray bytes;
    } cases[] = {
        {"text.xls", QByteArray("编码,名称\n0101,钢筋\n")},
        {"empty.xls", QByteArray()},
        {"truncated.xls", good.left(700)},
        {"header-only.xls", good.left(512)},
        {"locked.xls", testfiles::xlsWorkbook({testfiles::xlsSheetOfRows(QStringLiteral("S"), {{QStringLiteral("x")}})}, locked)},
    };
    for (const auto& c : cases) {
        const QString path = write(QString::fromUtf8(c.name), c.bytes);
        grid::GridModel g;
        g.setRows(2);
        g.setCols(3);
        g.setText(1, 1, QStringLiteral("kept"));
        const grid::GridModel before = g;
        QString error;
        EXPECT_FALSE(office::loadXlsIntoGrid(path, g, &error)) << c.name;
        EXPECT_FALSE(error.isEmpty()) << c.name;
        EXPECT_TRUE(g == before) << c.name;
        EXPECT_EQ(office::xlsSheetCount(path), -1) << c.name;
    }
    QString error;
    office::XlsReadSheet sheet;
    EXPECT_FALSE(office::readXlsSheet(dir.filePath(QStringLiteral("missing.xls")), 0, sheet, &error));
    EXPECT_FALSE(error.isEmpty());
    const QString path = write(QStringLiteral("a.xls"), good);
    EXPECT_FALSE(office::readXlsSheet(path, 2, sheet, &error));
    EXPECT_EQ(error, QStringLiteral("工作簿中没有第3个工作表"));
}

}  // namespace
