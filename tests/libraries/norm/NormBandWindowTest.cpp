// The norm library window with its side band offscreen: the region, chapter, system and resource
// pages driving the window, the roll-up of the lines checked against the price panel, and the
// lines and prices saved and found again after reopening; road tests with real keys and a real
// question box.
#include "libraries/norm/frmManagerDE.h"
#include "common/RealBoxes.h"
#include "libraries/norm/DSLines.h"
#include "libraries/norm/frmmanagerDE_RightBand.h"

#include "NormWindowSupport.h"
#include "libraries/data/NormConsumption.h"
#include "libraries/data/NormList.h"
#include "libraries/data/NormPrices.h"
#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"
#include "platform/grid/GridWidget.h"
#include "platform/ui/CommandBars.h"
#include "platform/ui/RecordingResponder.h"

#include <QAction>
#include <QApplication>
#include <QColor>
#include <QDir>
#include <QLineEdit>
#include <QMessageBox>
#include <QPointer>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>
#include <optional>

namespace {

namespace C = normlib::DMGridColumns;
namespace D = normlib::DSGridColumns;
namespace B = normlib::CJBandColumns;

std::string s(const QString& text) { return text.toStdString(); }

TEST(PricePanel, TheTotalCountsBeyondHalfACentThePartsOnAnyDifference)
{
    struct Case {
        const char* what;
        double total, labour;
        const char* shownTotal;
        const char* shownLabour;
        const char* total0;
        bool totalRed;
        const char* labour1;
        bool labourRed;
    };
    const Case cases[] = {
        {"equal", 100, 60, "100.00", "60.00", "100.00", false, "60.00", false},
        {"total off by less than half a cent", 100.004, 60, "100.00", "60.00", "100.00", false, "60.00", false},
        {"total off by a cent", 100.01, 60, "100.00", "60.00", "100.01", true, "60.00", false},
        {"a part off by a thousandth", 100, 60.001, "100.00", "60.00", "100.00", false, "60.00", true},
        {"an empty panel", 12.5, 0, "", "", "12.50", true, "", false},
    };
    for (const Case& c : cases) {
        grid::GridModel price;
        price.setRows(4);
        price.setCols(2);
        price.setText(0, 1, QString::fromLatin1(c.shownTotal));
        price.setText(1, 1, QString::fromLatin1(c.shownLabour));
        price.setText(2, 1, QStringLiteral("0.00"));
        price.setText(3, 1, QStringLiteral("0.00"));
        modManagerDE::DEPriceTotals totals;
        totals.RegionalTotal = c.total;
        totals.LabourRegional = c.labour;
        modForDE::CheckPricePanel(price, totals);
        EXPECT_EQ(s(price.text(0, 1)), c.total0) << c.what;
        EXPECT_EQ(price.cellForeColor(0, 1) == QColor(250, 0, 0), c.totalRed) << c.what;
        EXPECT_EQ(price.cellForeColor(0, 1) == QColor(0, 0, 192), !c.totalRed) << c.what;
        EXPECT_EQ(price.cellForeColor(1, 1) == QColor(250, 0, 0), c.labourRed) << c.what;
        if (c.labourRed)
            EXPECT_EQ(s(price.text(1, 1)), "60.00") << c.what;  // replaced by the result's "0.00"
        EXPECT_EQ(price.cellForeColor(2, 1), QColor(0, 0, 192)) << c.what;
    }
}

class BandWindow : public normwindowtest::Fixture {
protected:
    void SetUp() override
    {
        normwindowtest::Fixture::SetUp();
        db::Connection norm = openNorm();
        norm.executeScript(QStringLiteral(R"(
CREATE TABLE D_DMSY (TomeCode INTEGER, ChartCode INTEGER, Name TEXT, Col INTEGER, KindCode TEXT, BCKindCode TEXT,
  OrderCode TEXT, MaxNuchaCode INTEGER);
INSERT INTO D_DMSY VALUES (1,0,'第一章 土石方',1,'01','01','01',9);
INSERT INTO D_DMSY VALUES (2,0,'第二章 砌筑',1,'02','02','02',9);
INSERT INTO D_CJ VALUES (3,10002,'普工','工日',60,'R002','AA');
UPDATE D_CJ SET Kind='AA' WHERE ID=1;
)"));
        frmManagerDE::setRightBandMaker([](frmManagerDE& w) { return new frmmanagerDE_RightBand(w); });
    }
    void TearDown() override { frmManagerDE::setRightBandMaker({}); }

    // The first system in region 01 unless asked otherwise.
    frmManagerDE::Inputs at(const QString& region = QStringLiteral("01")) const { return inputs(1, region); }

};

TEST_F(BandWindow, TheBandsPagesDriveTheWindow)
{
    ui::RecordingResponder boxes;
    frmManagerDE w(at());
    ASSERT_TRUE(w.load());
    w.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
    frmmanagerDE_RightBand* band = w.rightBand();
    ASSERT_NE(band, nullptr);
    ASSERT_TRUE(w.barDE().isEnabled(QStringLiteral("Edit_ShowViewBar")));
    w.barDE().action(QStringLiteral("Edit_ShowViewBar"))->trigger();
    EXPECT_TRUE(w.barDE().isBandVisible(QStringLiteral("toolCJ")));
    EXPECT_TRUE(w.barDE().isChecked(QStringLiteral("Edit_ShowViewBar")));
    QStringList tabs;
    for (int i = 0; i < band->tabs()->count(); ++i)
        tabs << band->tabs()->tabText(i);
    EXPECT_EQ(tabs, (QStringList{"地区", "章节", "专业", "材机"}));

    // The lists the window gave it: its region selected, its system selected, the chapters.
    grid::GridModel& regions = band->regions();
    ASSERT_EQ(regions.rows(), 4);
    EXPECT_EQ(s(regions.text(regions.row(), 2)), "01");
    EXPECT_EQ(band->systems().rows(), 2);
    EXPECT_EQ(band->systems().row(), 0);
    EXPECT_EQ(band->chapters().rows(), 2);
    EXPECT_EQ(s(band->materials().text(1, B::Price)), "100.00");  // money, as every list shows it

    // 地区: another row switches the prices (list and resources); the same row changes nothing.
    auto* vsgDQ = band->findChild<grid::GridWidget*>(QStringLiteral("vsgDQ"));
    regions.setCurrentCell(3, 1);  // 青岛
    EXPECT_EQ(s(w.coreCode()), "02");
    EXPECT_EQ(s(w.normList().text(1, C::CorePrice)), "999");
    EXPECT_TRUE(band->materials().text(1, B::Price).isEmpty());
    EXPECT_EQ(s(w.windowTitle()), "定额库管理 - [建筑] - [青岛]");
    // A region whose price table is missing: told, the window and the list keep theirs.
    {
        db::Connection bill;
        bill.open(QDir(dataFolder()).filePath(QStringLiteral("BillMain.mdb")));
        bill.execute(QStringLiteral("UPDATE S_DQ SET DJCode='Q' WHERE CoreCode='0101'"));
    }
    regions.setCurrentCell(2, 1);  // 历下
    ASSERT_EQ(boxes.texts().size(), 1);
    EXPECT_NE(boxes.lastText().indexOf(QStringLiteral("D_DMDJQ")), -1) << s(boxes.lastText());
    EXPECT_EQ(s(w.coreCode()), "02");
    EXPECT_EQ(regions.row(), 3);
    ASSERT_NE(vsgDQ, nullptr);

    // 章节: the list moves to the first norm of the chapter (its DMIndex holds the KindCode).
    band->chapters().setCurrentCell(1, 0);
    EXPECT_EQ(s(w.normList().text(w.normList().row(), C::DECode)), "2-1");

    // 材机: the search column follows the cursor; typed text finds a beginning, Enter anywhere.
    grid::GridModel& materials = band->materials();
    band->findMaterial(QStringLiteral("2000"), false);
    EXPECT_EQ(s(materials.text(materials.row(), B::Name)), "水泥");
    band->findMaterial(QStringLiteral("0002"), false);  // no code begins with it
    EXPECT_EQ(s(materials.text(materials.row(), B::Name)), "水泥");
    band->findMaterial(QStringLiteral("0002"), true);   // 10002 holds it
    EXPECT_EQ(s(materials.text(materials.row(), B::Name)), "普工");
    materials.setCurrentCell(1, B::Name);
    EXPECT_EQ(band->searchColumn(), B::Name);
    EXPECT_EQ(s(materials.text(0, B::Name)), "√名称");
    EXPECT_EQ(s(materials.text(0, B::Code)), "编码");
    band->findMaterial(QStringLiteral("水"), false);
    EXPECT_EQ(s(materials.text(materials.row(), B::Code)), "20001");
    // 反查定额: the norms that use it, never mixes or shifts; another cell hides the popup.
    band->FindDE();
    EXPECT_TRUE(band->whereUsedShown());
    ASSERT_EQ(band->whereUsed().rows(), 2);
    EXPECT_EQ(s(band->whereUsed().text(1, 1)), "1-1-1");
    materials.setCurrentCell(1, B::Name);
    EXPECT_FALSE(band->whereUsedShown());

    // 专业: the other system, its base region, its regions and chapters; back again.
    band->systems().setCurrentCell(1, 0);
    EXPECT_EQ(w.systemPosition(), 2);
    EXPECT_EQ(s(w.coreCode()), "Z");
    EXPECT_EQ(s(band->regions().text(0, 2)), "Z");
    EXPECT_EQ(band->regions().rows(), 2);
    EXPECT_EQ(band->chapters().rows(), 0);  // its database has no chapter index
    band->systems().setCurrentCell(0, 0);
    EXPECT_EQ(w.systemPosition(), 1);
    EXPECT_EQ(boxes.texts().size(), 1) << s(boxes.lastText());
}

TEST_F(BandWindow, TheLinesAreTotalledCheckedAndSavedWithThePricesAndSurviveReopening)
{
    ui::RecordingResponder boxes;
    {
        frmManagerDE w(at());
        ASSERT_TRUE(w.load());
        w.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
        w.barDE().action(QStringLiteral("DE_DS"))->trigger();
        ASSERT_TRUE(w.barSX().isEnabled(QStringLiteral("DS_Total")));
        ASSERT_TRUE(w.barSX().isEnabled(QStringLiteral("DS_Save")));
        grid::GridModel& ds = w.consumptionGrid();
        // Norm 1: labour 0.5 at 100 (50) and cement 1.2 at 3.3375 (4.005 -> 4.01 with TotalKind 1).
        ASSERT_EQ(s(ds.text(2, D::Code)), "20001");
        w.barSX().action(QStringLiteral("DS_Total"))->trigger();
        EXPECT_TRUE(w.pricePanelShown());
        EXPECT_EQ(s(w.priceGrid().text(0, 1)), "54.01");
        EXPECT_EQ(w.priceGrid().cellForeColor(0, 1), QColor(250, 0, 0));
        EXPECT_EQ(s(w.priceGrid().text(1, 1)), "50.00");
        EXPECT_EQ(s(w.priceGrid().text(2, 1)), "4.01");
        EXPECT_EQ(w.priceGrid().cellForeColor(3, 1), QColor(0, 0, 192));  // machine 0 as stored
        // Saved with the panel shown: the lines and the four prices, the list row too.
        normlib::ApplyDSQuantity(ds, 1, QStringLiteral("0.6"));
        w.barSX().action(QStringLiteral("DS_Save"))->trigger();
        EXPECT_TRUE(boxes.requests().isEmpty()) << s(boxes.lastText());
        EXPECT_FALSE(w.consumptionChanged());
        EXPECT_EQ(s(w.normList().text(1, C::CorePrice)), "54.01");
        EXPECT_EQ(s(w.normList().text(1, C::ManPrice)), "50");
        // Another norm hides the panel; saving then stores the lines alone.
        w.normList().setCurrentCell(3, 1);
        EXPECT_FALSE(w.pricePanelShown());
    }
    frmManagerDE again(at());
    ASSERT_TRUE(again.load());
    EXPECT_EQ(s(again.normList().text(1, C::CorePrice)), "54.01");
    again.barDE().action(QStringLiteral("DE_DS"))->trigger();
    EXPECT_EQ(s(again.consumptionGrid().text(1, D::Number)), "0.60");
    // A refused write is told with the database's reason; the list keeps its prices.
    {
        db::Connection norm = openNorm();
        norm.execute(QStringLiteral("CREATE TRIGGER refuse BEFORE DELETE ON D_DS BEGIN SELECT RAISE(ABORT, '只读'); END"));
    }
    again.barSX().action(QStringLiteral("DS_Total"))->trigger();
    again.barSX().action(QStringLiteral("DS_Save"))->trigger();
    ASSERT_EQ(boxes.texts().size(), 1);
    EXPECT_NE(boxes.lastText().indexOf(QStringLiteral("只读")), -1) << s(boxes.lastText());
    EXPECT_EQ(s(again.normList().text(1, C::CorePrice)), "54.01");
}

TEST_F(BandWindow, RoadEnterOnAnEmptyCodeTotalsAndARegionChosenByKeysAsksForUnsavedLines)
{
    frmManagerDE w(at());
    ASSERT_TRUE(w.load());
    w.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
    w.barDE().action(QStringLiteral("DE_DS"))->trigger();
    w.barDE().action(QStringLiteral("Edit_ShowViewBar"))->trigger();
    auto* ds = w.findChild<grid::GridWidget*>(QStringLiteral("mshgDS"));
    ASSERT_NE(ds, nullptr);
    // Enter in the code cell of the first blank row, nothing typed: the panel with the totals.
    ds->setFocus();
    w.consumptionGrid().setCurrentCell(3, D::Code);
    QTest::keyClick(ds, Qt::Key_F2);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    QCoreApplication::processEvents();
    EXPECT_TRUE(w.pricePanelShown());
    EXPECT_EQ(s(w.priceGrid().text(0, 1)), "54.01");
    // "+" copies a line: unsaved. Down in the band's region list asks, a real box: Enter is Yes.
    w.consumptionGrid().setCurrentCell(1, D::Name);
    QTest::keyClick(ds, '+');
    ASSERT_TRUE(w.consumptionChanged());
    auto* vsgDQ = w.rightBand()->findChild<grid::GridWidget*>(QStringLiteral("vsgDQ"));
    ASSERT_NE(vsgDQ, nullptr);
    // Each real box is answered by the next key: Enter (No, the default), then Y.
    std::optional<testsupport::RealBoxes> real(std::in_place, QList<Qt::Key>{Qt::Key_Return, Qt::Key_Y});
    vsgDQ->setFocus();
    QTest::keyClick(vsgDQ, Qt::Key_Down);  // from 济南 to 历下: No keeps 济南 and the lines
    EXPECT_EQ(s(w.coreCode()), "01");
    EXPECT_TRUE(w.consumptionChanged());
    EXPECT_EQ(s(w.rightBand()->regions().text(w.rightBand()->regions().row(), 2)), "01");
    QTest::keyClick(vsgDQ, Qt::Key_Down);  // again: Yes
    const QStringList texts = real->texts;
    real.reset();
    EXPECT_EQ(texts.size(), 2);
    EXPECT_EQ(texts.value(0), QStringLiteral("当前定额的材机数据已修改但未保存，是否放弃修改？"));
    EXPECT_EQ(s(w.coreCode()), "0101");
    EXPECT_FALSE(w.consumptionChanged());
    // The resource page searched with real keys.
    w.rightBand()->tabs()->setCurrentIndex(3);
    auto* find = w.rightBand()->findChild<QLineEdit*>(QStringLiteral("txt_Find"));
    ASSERT_NE(find, nullptr);
    find->setFocus();
    QTest::keyClicks(find, QStringLiteral("2"));
    grid::GridModel& materials = w.rightBand()->materials();
    EXPECT_EQ(s(materials.text(materials.row(), B::Name)), "水泥");
}

}  // namespace
