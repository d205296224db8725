// 全费价目表: the regions of the folder, the default table, the search by code and the stepping
// search by name (again from the top when the text or the region changes), a file that is no
// workbook told; the window driven with real keys.
#include "analysis/fullfee/FullFeePriceLists.h"
#include "analysis/fullfee/frmManagerDE_QFJ.h"

#include "../AnalysisFixture.h"

#include "platform/grid/GridModel.h"
#include "platform/grid/GridWidget.h"
#include "platform/office/XlsxWriter.h"

#include <QLineEdit>
#include <QPushButton>

using namespace analysis::fullfee;

namespace {

// A table workbook: the captions, then one norm a row (code in B, name in C).
void writeTable(const QString& path, const std::vector<std::pair<const char*, const char*>>& norms)
{
    grid::GridModel g;
    g.setCols(4);
    g.setRows(1 + int(norms.size()));
    g.setText(0, 1, QStringLiteral("序号"));
    g.setText(0, 2, QStringLiteral("定额号"));
    g.setText(0, 3, QStringLiteral("定额名称"));
    for (size_t i = 0; i < norms.size(); ++i) {
        g.setText(int(i) + 1, 1, QString::number(i + 1));
        g.setText(int(i) + 1, 2, QString::fromUtf8(norms[i].first));
        g.setText(int(i) + 1, 3, QString::fromUtf8(norms[i].second));
    }
    g.setCols(5);
    g.setText(1, 4, QStringLiteral("67.85"));  // stored as a number with seventeen digits
    g.setColWidth(0, 0);
    office::GridSheetOptions options;
    options.skipHiddenColumns = true;
    ASSERT_TRUE(office::writeXlsx(path, {office::sheetFromGrid(g, options)}).ok);
}

class PriceLists : public antest::WindowTest {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        modStart::RecordAppFolders(dir.path());
        folder = priceListFolder();
        QDir().mkpath(folder);
        writeTable(folder + QStringLiteral("/定额11.xlsx"),
                   {{"1-1-1", "人工挖土方"}, {"1-1-2", "机械挖土方"}, {"1-2-1", "回填土"}, {"1-2-2", "人工挖沟槽"}});
        writeTable(folder + QStringLiteral("/北京.XLSX"), {{"A1", "挖土方"}, {"A2", "砌砖"}});
        QFile other(folder + QStringLiteral("/说明.txt"));
        ASSERT_TRUE(other.open(QIODevice::WriteOnly));
    }
    QString folder;
};

}  // namespace

TEST_F(PriceLists, RegionsAreTheWorkbooksByNameAndATableHasItsCodesAndNamesFromRowOne)
{
    EXPECT_EQ(priceListRegions(folder), (QStringList{QStringLiteral("北京"), QStringLiteral("定额11")}));
    EXPECT_TRUE(priceListRegions(dir.filePath(QStringLiteral("none"))).isEmpty());
    EXPECT_TRUE(priceListPath(folder, QStringLiteral("上海")).isEmpty());
    grid::GridModel table;
    QString error;
    ASSERT_TRUE(loadPriceList(priceListPath(folder, kDefaultPriceList), table, &error)) << error.toStdString();
    EXPECT_EQ(table.text(1, 2), QStringLiteral("定额号"));
    EXPECT_EQ(table.text(2, 2), QStringLiteral("1-1-1"));
    EXPECT_EQ(table.text(2, 3), QStringLiteral("人工挖土方"));
    EXPECT_EQ(table.text(2, 4), QStringLiteral("67.85"));
    EXPECT_EQ(table.rowHeight(0), 0);
    EXPECT_EQ(table.colWidth(0), 0);

    // Found by the exact code; a trailing blank finds nothing.
    EXPECT_EQ(findPriceListCode(table, QStringLiteral("1-2-1")), 4);
    EXPECT_EQ(findPriceListCode(table, QStringLiteral("1-2-1 ")), -1);
    EXPECT_EQ(findPriceListCode(table, QString()), -1);

    // A workbook that is none: named, the table as it was.
    QFile bad(folder + QStringLiteral("/坏.xlsx"));
    ASSERT_TRUE(bad.open(QIODevice::WriteOnly));
    bad.write("not a workbook");
    bad.close();
    const grid::GridModel before = table;
    EXPECT_FALSE(loadPriceList(bad.fileName(), table, &error));
    EXPECT_TRUE(error.contains(QStringLiteral("坏.xlsx"))) << error.toStdString();
    EXPECT_TRUE(table == before);
}

TEST_F(PriceLists, TheNameSearchStepsThroughTheMatchesAndStartsAgainOnANewText)
{
    grid::GridModel table;
    ASSERT_TRUE(loadPriceList(priceListPath(folder, kDefaultPriceList), table, nullptr));
    PriceListNameSearch search;
    const QString part = QStringLiteral("挖");
    EXPECT_EQ(search.next(table, part), 2);
    EXPECT_EQ(search.next(table, part), 3);
    EXPECT_EQ(search.next(table, part), 5);  // the last row, right after no match above it
    EXPECT_EQ(search.next(table, part), -1);
    EXPECT_EQ(search.next(table, part), -1);  // nothing changes
    EXPECT_EQ(search.next(table, QStringLiteral("挖土")), 2);  // another text: from the top
    EXPECT_EQ(search.next(table, QString()), -1);
}

// The window with real keys: the default table at opening, Enter in 定额号, 查找 stepping, and
// another region starting the name search again.
TEST_F(PriceLists, RoadTheViewerFindsByCodeAndNameWithRealKeys)
{
    frmManagerDE_QFJ w;
    w.show();
    ASSERT_TRUE(boxes.texts().isEmpty()) << boxes.lastText().toStdString();
    ASSERT_EQ(w.regions().rows(), 3);
    EXPECT_EQ(w.regions().text(2, 0), QStringLiteral("定额11"));
    EXPECT_EQ(w.table().text(2, 2), QStringLiteral("1-1-1"));

    QTest::keyClicks(w.codeBox(), QStringLiteral("1-2-2"));
    QTest::keyClick(w.codeBox(), Qt::Key_Return);
    EXPECT_EQ(w.table().row(), 5);

    w.nameBox()->insert(QStringLiteral("挖土"));  // as an input method commits it
    QTest::keyClick(w.nameBox(), Qt::Key_Return);
    EXPECT_EQ(w.table().row(), 2);
    antest::pressSpace(w.findButton());
    EXPECT_EQ(w.table().row(), 3);

    // Another region: its table, and the search from its top.
    w.chooseRegion(1);
    EXPECT_EQ(w.table().text(2, 2), QStringLiteral("A1"));
    antest::pressSpace(w.findButton());
    EXPECT_EQ(w.table().row(), 2);
}
