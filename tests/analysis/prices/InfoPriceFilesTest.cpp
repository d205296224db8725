// The price files of the information-price grid: station files, project information files and
// workbooks, the averaging of station files and the kind lookup.
#include <gtest/gtest.h>

#include "analysis/prices/InfoPriceFiles.h"
#include "analysis/prices/InfoPriceGrid.h"
#include "platform/grid/GridFile.h"
#include "platform/grid/GridModel.h"
#include "platform/office/XlsxWriter.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

namespace {

using namespace analysis::prices;
namespace C = CJXXJGridColumns;
namespace S = StationColumns;

// A station file: code and price per row after its header.
grid::GridModel station(const std::vector<std::pair<const char*, const char*>>& rows)
{
    grid::GridModel g;
    g.setCols(13);
    g.setRows(1 + int(rows.size()));
    g.setFixedRows(1);
    g.setText(0, S::Code, QStringLiteral("材料编码"));
    int r = 1;
    for (const auto& [code, price] : rows) {
        g.setText(r, S::Code, QString::fromLatin1(code));
        g.setText(r, S::Price, QString::fromLatin1(price));
        ++r;
    }
    return g;
}

// The grid with materials: code, name, norm price.
grid::GridModel prices(const std::vector<std::array<const char*, 3>>& rows)
{
    grid::GridModel g;
    setupInfoPriceGrid(g);
    g.setRows(2 + int(rows.size()));
    int r = 2;
    for (const auto& row : rows) {
        g.setText(r, C::Code, QString::fromUtf8(row[0]));
        g.setText(r, C::Name, QString::fromUtf8(row[1]));
        g.setText(r, C::NormPrice, QString::fromLatin1(row[2]));
        ++r;
    }
    return g;
}

QStringList priceColumns(const grid::GridModel& g, int row)
{
    return {g.text(row, C::InfoPrice), g.text(row, C::InquiryPrice), g.text(row, C::Coefficient), g.text(row, C::MarketPrice)};
}

TEST(InfoPriceFiles, KindsByTheirEndingInAnyCase)
{
    const std::pair<const char*, PriceFileKind> cases[] = {
        {"/p/济南.sxxj", PriceFileKind::Station}, {"/p/A.SXXJ", PriceFileKind::Station}, {"/p/b.gxxj", PriceFileKind::Project},
        {"/p/b.GxXj", PriceFileKind::Project},   {"/p/c.xls", PriceFileKind::Workbook}, {"/p/c.XLSX", PriceFileKind::Workbook},
        {"/p/d.txt", PriceFileKind::None},       {"/p/sxxj", PriceFileKind::None}};
    for (const auto& [path, kind] : cases)
        EXPECT_EQ(priceFileKindOf(QString::fromUtf8(path)), kind) << path;
}

TEST(InfoPriceFiles, AStationFilePricesByCodeValueElseTheNormPrice)
{
    grid::GridModel g = prices({{"0101001", "钢筋", "3000.00"},   // matches 101001 by value
                                {"03010012", "钢丝", "4.76"},     // the file's first row of it wins
                                {"05030001", "板方材", "1978.00"}, // not listed: its norm price
                                {"07030015", "地板砖", "40.80"},   // listed without a price: its norm price
                                {"主材-55001", "钢管", "11.00"}});  // a main material takes no part
    g.setText(6, C::MarketPrice, QStringLiteral("12.30"));
    const grid::GridModel file =
        station({{"101001", "3100"}, {"3010012", "5.125"}, {"03010012", "9"}, {"07030015", ""}, {"55001", "99"}});
    EXPECT_EQ(mergeStationFile(g, file, coefficientOf(QStringLiteral("10"))), 3);
    EXPECT_EQ(priceColumns(g, 2), (QStringList{"3100.00", "", "310.00", "3410.00"}));
    EXPECT_EQ(priceColumns(g, 3), (QStringList{"5.13", "", "0.51", "5.64"}));
    EXPECT_EQ(priceColumns(g, 4), (QStringList{"", "1978.00", "197.80", "2175.80"}));
    EXPECT_EQ(priceColumns(g, 5), (QStringList{"", "40.80", "4.08", "44.88"}));
    EXPECT_EQ(priceColumns(g, 6), (QStringList{"", "", "", "12.30"}));
}

// Prices the grid held before the import: a material the file does not list keeps them, one it
// lists at 0 falls back to its norm price, one it lists with a price takes the file's.
TEST(InfoPriceFiles, AStationFileOverEarlierPrices)
{
    grid::GridModel g = prices({{"0101001", "钢筋", "3000.00"}, {"05030001", "板方材", "1978.00"}, {"07030015", "地板砖", "40.80"}});
    for (int row : {2, 3, 4}) {
        g.setText(row, C::InfoPrice, QStringLiteral("50.00"));
        g.setText(row, C::InquiryPrice, QStringLiteral("1.00"));
        g.setText(row, C::Coefficient, QStringLiteral("5.00"));
        g.setText(row, C::MarketPrice, QStringLiteral("55.00"));
    }
    const grid::GridModel file = station({{"101001", "3100"}, {"07030015", "0"}});
    EXPECT_EQ(mergeStationFile(g, file, coefficientOf(QStringLiteral("10"))), 2);
    EXPECT_EQ(priceColumns(g, 2), (QStringList{"3100.00", "", "310.00", "3410.00"}));
    EXPECT_EQ(priceColumns(g, 3), (QStringList{"50.00", "1.00", "5.00", "55.00"}));
    EXPECT_EQ(priceColumns(g, 4), (QStringList{"", "40.80", "4.08", "44.88"}));
}

TEST(InfoPriceFiles, AProjectFileByCodeAndNameMainMaterialsByName)
{
    grid::GridModel g = prices({{"03010012", "钢丝", "4.76"}, {"03010012", "钢丝 8#", "4.76"}, {"主材-55001", "钢管", "11.00"}});
    grid::GridModel file = prices({{"3010012", "钢丝", ""}, {"主材-9", "钢管", ""}, {"03010012", "钢丝", ""}});
    file.setText(2, C::InfoPrice, QStringLiteral("5.00"));
    file.setText(3, C::InquiryPrice, QStringLiteral("12.50"));
    file.setText(4, C::InfoPrice, QStringLiteral("8.00"));
    EXPECT_EQ(mergeProjectFile(g, file), 2);
    EXPECT_EQ(priceColumns(g, 2), (QStringList{"5.00", "", "0", "5.00"}));
    EXPECT_EQ(priceColumns(g, 3), (QStringList{"", "", "", ""})) << "another name is another material";
    EXPECT_EQ(priceColumns(g, 4), (QStringList{"", "12.50", "0", "12.50"}));
}

class PriceFiles : public ::testing::Test {
public:
    QString save(const QString& name, const grid::GridModel& g)
    {
        const QString path = dir.filePath(name);
        EXPECT_TRUE(grid::GridFile::save(g, path));
        return path;
    }
    QTemporaryDir dir;
};

TEST_F(PriceFiles, StationFilesAveragedPerCodeOverTheFilesThatListIt)
{
    const QStringList files{save(QStringLiteral("一.sxxj"), station({{"101", "10"}, {"102", "20"}, {"103", "30"}})),
                            save(QStringLiteral("二.sxxj"), station({{"101", "11"}, {"103", "33"}})),
                            save(QStringLiteral("三.SXXJ"), station({{"101", "12"}, {"104", "7.5"}}))};
    grid::GridModel average;
    QString error;
    ASSERT_TRUE(averageStationFiles(files, average, &error)) << error.toStdString();
    ASSERT_EQ(average.rows(), 5);
    const QStringList expected[] = {{"101", "11.00"}, {"102", "20.00"}, {"103", "31.50"}, {"104", "7.50"}};
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ((QStringList{average.text(1 + i, S::Code), average.text(1 + i, S::Price)}), expected[i]) << i;

    // A file that is none, and a price that is no amount: refused, naming the file.
    QFile junk(dir.filePath(QStringLiteral("坏.sxxj")));
    ASSERT_TRUE(junk.open(QIODevice::WriteOnly));
    junk.write("no grid");
    junk.close();
    EXPECT_FALSE(averageStationFiles({files[0], junk.fileName()}, average, &error));
    EXPECT_TRUE(error.contains(QStringLiteral("坏.sxxj")));
    grid::GridModel out;
    out.setRows(3);
    const QString endless = save(QStringLiteral("大.sxxj"), station({{"101", "1e400"}}));
    EXPECT_FALSE(loadPriceFile(endless, PriceFileKind::Station, out, &error));
    EXPECT_TRUE(error.contains(QStringLiteral("大.sxxj")));
    EXPECT_EQ(out.rows(), 3) << "the grid handed in is as it was";
}

// Thousands of codes average as a few do: one code however its text writes it (a leading zero,
// a point), each file's first row of a code its price there, the codes of later files after the
// first file's; and the merge takes the same means.
TEST_F(PriceFiles, ThousandsOfCodesAveragedPerCodeValue)
{
    constexpr int kCodes = 3000;
    grid::GridModel first, second, third;
    first.setRows(1 + kCodes);
    second.setRows(1 + kCodes + 1);
    third.setRows(1 + kCodes / 2 + 10);
    for (grid::GridModel* g : {&first, &second, &third}) {
        g->setCols(13);
        g->setFixedRows(1);
    }
    for (int i = 1; i <= kCodes; ++i) {
        first.setText(i, S::Code, QString::number(1000 + i));
        first.setText(i, S::Price, QString::number(i % 50 + 1));
        // The same codes written otherwise, in the reverse order.
        const int j = kCodes + 1 - i;
        second.setText(i, S::Code, j % 2 ? QStringLiteral("0%1").arg(1000 + j) : QStringLiteral("%1.0").arg(1000 + j));
        second.setText(i, S::Price, QString::number(j % 50 + 3));
    }
    // A second row of a code in one file does not count; a code the first file lacks comes last.
    second.setText(kCodes + 1, S::Code, QStringLiteral("1001"));
    second.setText(kCodes + 1, S::Price, QStringLiteral("999"));
    for (int i = 1; i <= kCodes / 2; ++i) {
        third.setText(i, S::Code, QString::number(1000 + 2 * i));
        third.setText(i, S::Price, QStringLiteral("6"));
    }
    for (int k = 0; k < 10; ++k) {
        third.setText(kCodes / 2 + 1 + k, S::Code, QString::number(900000 + k));
        third.setText(kCodes / 2 + 1 + k, S::Price, QString::number(k));
    }
    const QStringList files{save(QStringLiteral("一.sxxj"), first), save(QStringLiteral("二.sxxj"), second),
                            save(QStringLiteral("三.sxxj"), third)};
    grid::GridModel average;
    QString error;
    ASSERT_TRUE(averageStationFiles(files, average, &error)) << error.toStdString();
    ASSERT_EQ(average.rows(), 1 + kCodes + 10);
    const auto mean = [](int i) {
        double total = (i % 50 + 1) + (i % 50 + 3);
        int n = 2;
        if (i % 2 == 0) {
            total += 6;
            ++n;
        }
        return total / n;
    };
    for (int i = 1; i <= kCodes; ++i)
        ASSERT_EQ(average.text(i, S::Price), priceText(mean(i))) << "code " << 1000 + i;
    for (int k = 0; k < 10; ++k) {
        EXPECT_EQ(average.text(1 + kCodes + k, S::Code), QString::number(900000 + k));
        EXPECT_EQ(average.text(1 + kCodes + k, S::Price), priceText(k));
    }

    grid::GridModel g = prices({{"1001", "甲", "5"}, {"01002", "乙", "5"}, {"3999", "丙", "5"}, {"900009", "丁", "5"}});
    int matched = 0;
    ASSERT_TRUE(mergeStationFiles(g, files, 0, &error, &matched)) << error.toStdString();
    EXPECT_EQ(matched, 4);
    EXPECT_EQ(g.text(2, C::InfoPrice), priceText(mean(1)));
    EXPECT_EQ(g.text(3, C::InfoPrice), priceText(mean(2)));
    EXPECT_EQ(g.text(4, C::InfoPrice), priceText(mean(2999)));
    EXPECT_EQ(g.text(5, C::InfoPrice), QStringLiteral("9.00"));
}

TEST_F(PriceFiles, AWorkbookFindsItsColumnsByTheirCaptionsAndAProjectFileRoundTrips)
{
    // A sheet as the export writes it: no fixed row or column, the zero-width columns left out.
    office::XlsxSheet sheet;
    sheet.resize(4, 7);
    const char* captions[] = {"序号", "编码", "材料名称及规格", "单位", "数量", "工程造价信息价", "市场询价"};
    for (int c = 0; c < 7; ++c)
        sheet.cell(0, c).text = QString::fromUtf8(captions[c]);
    sheet.cell(1, 1).text = QStringLiteral("03010012");
    sheet.cell(1, 2).text = QStringLiteral("钢丝");
    sheet.cell(1, 5).text = QStringLiteral("5.00");
    sheet.cell(2, 1).text = QStringLiteral("主材-55001");
    sheet.cell(2, 2).text = QStringLiteral("钢管");
    sheet.cell(2, 6).text = QStringLiteral("12.50");
    const QString book = dir.filePath(QStringLiteral("材料汇总表.xlsx"));
    ASSERT_TRUE(office::writeXlsx(book, {sheet}));
    grid::GridModel file;
    QString error;
    ASSERT_TRUE(loadPriceFile(book, PriceFileKind::Workbook, file, &error)) << error.toStdString();
    grid::GridModel g = prices({{"03010012", "钢丝", "4.76"}, {"主材-55001", "钢管", "11.00"}});
    EXPECT_EQ(mergeProjectFile(g, file), 2);
    EXPECT_EQ(priceColumns(g, 2), (QStringList{"5.00", "", "0", "5.00"}));
    EXPECT_EQ(priceColumns(g, 3), (QStringList{"", "12.50", "0", "12.50"}));

    // The grid saved as a project file and read back.
    setSourceText(g, QStringLiteral("/信息价/一.sxxj"));
    const QString saved = dir.filePath(QStringLiteral("工程.gxxj"));
    ASSERT_TRUE(saveProjectFile(g, saved, &error));
    grid::GridModel back;
    ASSERT_TRUE(loadPriceFile(saved, PriceFileKind::Project, back, &error));
    EXPECT_EQ(back.text(0, C::SourceText), QStringLiteral("/信息价/一.sxxj"));
    EXPECT_EQ(back.text(3, C::InquiryPrice), QStringLiteral("12.50"));
}

TEST(InfoPriceFiles, TheFirstRowOfAKind)
{
    const grid::GridModel file = station({{"01010005", "1"}, {"03010012", "2"}, {"03030001", "3"}, {"05030001", "4"}});
    const std::pair<const char*, int> cases[] = {{"03", 2}, {"05", 4}, {"01", 1}, {"09", -1}, {"030", -1}, {"", -1}};
    for (const auto& [kind, row] : cases)
        EXPECT_EQ(firstRowOfKind(file, QString::fromLatin1(kind)), row) << kind;
    EXPECT_EQ(firstRowOfKind(grid::GridModel(), QStringLiteral("03")), -1);
}

}  // namespace
