#include "editor/window/WindowTestSupport.h"

#include "reports/PrintData.h"
#include "reports/ReportIndex.h"
#include "reports/ReportList.h"

#include "platform/ui/RecordingResponder.h"

#include <QApplication>
#include <QDir>
#include <QSet>
#include <QTabBar>
#include <QTest>

using namespace wintest;

namespace {

class ReportsTabWindowTest : public WindowFixture {
protected:
    static QSet<QString> printData(frmEdit* w)
    {
        const QDir folder(w->slotRecord().WorkFolder + QStringLiteral("/PrintData"));
        const QStringList files = folder.entryList(QDir::Files);
        return QSet<QString>(files.begin(), files.end());
    }
    static QSet<QString> expected(const reports::ReportTab& tab)
    {
        QSet<QString> files{QStringLiteral("DBIndex")};
        for (int r = 0; r < tab.index.rows(); ++r)
            if (reports::isBuilt(tab.index, r))
                files << QStringLiteral("P_") + tab.index.text(r, reports::IndexCol::Number);
        return files;
    }
};

}  // namespace

// Entering the tab builds one P_<n> per offered report and DBIndex, in both pricing modes, and
// clears what an earlier entry left.
TEST_F(ReportsTabWindowTest, EnteringTheTabBuildsEveryOfferedReportInBothModes)
{
    for (const qint32 mode : {kBillPricing, kNormPricing}) {
        UnitWorkSetup setup;
        setup.mode = mode;
        frmEdit* w = openUnitWork(setup);
        ui::RecordingResponder boxes;
        w->setTab(frmEdit::FeeTab);
        writeFile(w->slotRecord().WorkFolder + QStringLiteral("/PrintData/P_999"), QByteArray("old"));
        w->setTab(frmEdit::ReportsTab);
        EXPECT_EQ(w->Tab(), frmEdit::ReportsTab);
        EXPECT_TRUE(boxes.requests().isEmpty()) << boxes.lastText().toStdString();
        const reports::ReportTab* tab = w->reportTab();
        ASSERT_NE(tab, nullptr);
        ASSERT_TRUE(tab->outcome.complete) << tab->outcome.message.toStdString();
        EXPECT_GE(tab->outcome.built, 5);
        EXPECT_EQ(printData(w), expected(*tab)) << mode;
        EXPECT_EQ(tab->listPath, reports::reportListPath(dir.path(), w->Get_mlQDType()));
        EXPECT_EQ(tab->fontSizes.size(), 34);
        EXPECT_EQ(tab->index.rowData(0).toInt(), mode == kNormPricing ? 801 : 1);
        w->close();
    }
}

// A report list that cannot be read: the standard error box, no data files.
TEST_F(ReportsTabWindowTest, AListThatCannotBeReadShowsTheErrorBoxAndBuildsNothing)
{
    frmEdit* w = openUnitWork();
    const QString list = reports::reportListPath(dir.path(), w->Get_mlQDType());
    ASSERT_TRUE(QFile::remove(list));
    ui::RecordingResponder boxes;
    w->setTab(frmEdit::ReportsTab);
    EXPECT_EQ(w->Tab(), frmEdit::ReportsTab);
    ASSERT_EQ(boxes.requests().size(), 1);
    EXPECT_TRUE(boxes.lastText().contains(QFileInfo(list).fileName())) << boxes.lastText().toStdString();
    EXPECT_EQ(boxes.requests().first().caption, ui::kProductTitle);
    EXPECT_TRUE(printData(w).isEmpty());
}

// The road the user takes: a click on the tab "报表输出".
TEST_F(ReportsTabWindowTest, AClickOnTheReportsTabBuildsTheReportData)
{
    frmEdit* w = openUnitWork();
    w->show();
    QApplication::processEvents();
    QTabBar* bar = nullptr;
    int at = -1;
    for (QTabBar* candidate : w->findChildren<QTabBar*>())
        for (int i = 0; i < candidate->count(); ++i)
            if (candidate->tabText(i) == QStringLiteral("报表输出")) {
                bar = candidate;
                at = i;
            }
    ASSERT_NE(bar, nullptr);
    ui::RecordingResponder boxes;
    QTest::mouseClick(bar, Qt::LeftButton, Qt::NoModifier, bar->tabRect(at).center());
    QApplication::processEvents();
    EXPECT_EQ(w->Tab(), frmEdit::ReportsTab);
    EXPECT_TRUE(boxes.requests().isEmpty()) << boxes.lastText().toStdString();
    ASSERT_NE(w->reportTab(), nullptr);
    EXPECT_EQ(printData(w), expected(*w->reportTab()));
}
