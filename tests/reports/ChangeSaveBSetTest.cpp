/*
 * Rebuilds one report from files in a work folder and checks the print data that results. The
 * fixture saves a two-row definition list and a one-row page, and keeps the index row that ties
 * them together in memory. Each test then calls the rebuild twice, changing or removing the list
 * on disk in between.
 */
#include "ReportTestSupport.h"

#include "reports/ChangeSaveBSet.h"
#include "reports/FillPrintData.h"
#include "reports/PageLoading.h"
#include "reports/PrintData.h"
#include "reports/PrintTable.h"
#include "reports/ReportIndex.h"
#include "reports/SheetCopy.h"

#include <QFile>

using namespace reports;
using namespace reporttest;

namespace {

class RebuildReportTest : public WorkFolderTest {
protected:
    void SetUp() override
    {
        // The base set-up runs first because the lines below build their paths from its folder.
        WorkFolderTest::SetUp();
        inputs.billSpec = 2;
        grid::GridModel list = emptyList(200);
        putDefinition(list, 100, {QStringLiteral("序号"), 10, 4, 1, 0, QString()});
        putDefinition(list, 101, {QStringLiteral("名称"), 50, 1, 1, 0, QStringLiteral("4")});
        listPath = reportListPath(dir.path(), 2);
        QDir().mkpath(QFileInfo(listPath).absolutePath());
        savePage(list, listPath);
        savePage(sheetPage({{0, QStringLiteral("0101"), QStringLiteral("平整场地")}}), workFile(QStringLiteral("FB")));
        index = emptyIndex(2);
        // The last two values pick the definitions: from list row 100, 2 rows, hence the two print
        // columns expected later. The "7" reappears in the file name P_7.
        putIndexRow(index, 1, {QStringLiteral("7"), QStringLiteral("B2"), QStringLiteral("表"), QStringLiteral("FB"), 1,
                               QStringLiteral("S清单表"), 100, 2});
    }
    // The index is passed in and its title rewritten, so a second call starts from the title
    // already resolved, no longer from "S清单表".
    void rebuild()
    {
        KindFeeRates rates;
        RebuildReport(inputs, index, 1, rates, ReportDispatch(), printData);
    }
    QString listPath;
    grid::GridModel index;
    grid::GridModel printData;
};

}  // namespace

TEST_F(RebuildReportTest, ReadsTheListAfreshAndGivesTheSpecialtyTitle)
{
    rebuild();
    EXPECT_EQ(index.text(1, IndexCol::Title), QStringLiteral("建筑工程清单表"));
    const grid::GridModel saved = loadGrid(printFile(QStringLiteral("P_7")));
    EXPECT_EQ(saved.text(0, 0), QStringLiteral("建筑工程清单表"));
    EXPECT_EQ(saved.cols(), 2);
    EXPECT_EQ(printData, saved);

    // The designer widened the name column in the list: the rebuild takes it.
    grid::GridModel list = loadGrid(listPath);
    // List row 101 is the second definition, so its new width shows in print column 1.
    list.setText(101, DefinitionCol::Width, QStringLiteral("60"));
    savePage(list, listPath);
    rebuild();
    EXPECT_EQ(loadGrid(printFile(QStringLiteral("P_7"))).colWidth(1), qRound(60 * kTwipsPerMm));
}

TEST_F(RebuildReportTest, AFailureKeepsThePreviousDataFile)
{
    rebuild();
    // The lambda's file object closes on return, so no handle is open on P_7 during the failing
    // rebuild.
    const QByteArray before = [&] {
        QFile f(printFile(QStringLiteral("P_7")));
        f.open(QIODevice::ReadOnly);
        return f.readAll();
    }();
    QFile::remove(listPath);
    EXPECT_ANY_THROW(rebuild());
    QFile f(printFile(QStringLiteral("P_7")));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), before);
}
