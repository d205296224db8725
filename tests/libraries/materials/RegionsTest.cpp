// Regions side by side on the small fixture: the regions a picker offers (only those with
// prices), the picker's limit of four and the order it passes them in, and the material
// library's side-by-side view and its tool.
#include "libraries/data/NormList.h"
#include "libraries/materials/MaterialLibrary.h"
#include "libraries/materials/frmManagerCJ.h"
#include "libraries/materials/frmmanagerCJ_DJCoreCode.h"

#include "MaterialFixture.h"
#include "platform/ui/CommandBars.h"
#include "platform/ui/RecordingResponder.h"

#include <QAction>

#include <gtest/gtest.h>

namespace {

std::string s(const QString& text) { return text.toStdString(); }

// A window that records what the picker passes, in order.
class Target : public QObject {
    Q_OBJECT
    Q_PROPERTY(int GetDJCount READ count WRITE setCount)
    Q_PROPERTY(QString GetDJCoreDJCodeStr READ none WRITE setDJ)
    Q_PROPERTY(QString GetDJCoreNameStr READ none WRITE setNames)
    Q_PROPERTY(QString GetDJCoreCodeStr READ none WRITE setCodes)
public:
    QStringList log;
    int count() const { return 0; }
    QString none() const { return {}; }
    void setCount(int n) { log << QStringLiteral("count=%1").arg(n); }
    void setDJ(const QString& t) { log << QStringLiteral("dj=") + t; }
    void setNames(const QString& t) { log << QStringLiteral("names=") + t; }
    void setCodes(const QString& t) { log << QStringLiteral("codes=") + t; }
};

void fillRegions(grid::GridModel& g, int count)
{
    g.setCols(7);
    g.setRows(count);
    for (int r = 0; r < count; ++r) {
        g.setText(r, 0, QStringLiteral("0"));
        g.setText(r, 1, QStringLiteral("地区%1").arg(r));
        g.setText(r, 2, QStringLiteral("D%1").arg(r));
        g.setText(r, 5, QStringLiteral("SD"));
    }
}

TEST(RegionPicker, FourRegionsAtMostPassedInTheGridsOrderWhenTheyChange)
{
    ui::RecordingResponder boxes;
    frmmanagerCJ_DJCoreCode picker;
    Target target;
    picker.setTarget(&target);
    fillRegions(picker.vsgDQ(), 6);
    picker.ClickRow(3);
    picker.ClickRow(1);
    EXPECT_EQ(target.log, (QStringList{"count=1", "dj=SD", "names=地区3", "codes=D3", "count=2", "dj=SD;SD", "names=地区1;地区3",
                                       "codes=D1;D3"}));
    picker.ClickRow(0);
    picker.ClickRow(5);
    target.log.clear();
    // A fifth is refused: no icon, nothing passed, the marks as they were.
    picker.ClickRow(4);
    EXPECT_EQ(s(boxes.lastText()), "最多能查看四个地区价格！");
    EXPECT_EQ(boxes.requests().last().icon, ui::Icon::None);
    EXPECT_EQ(s(boxes.requests().last().caption), "墨凡套价");
    EXPECT_TRUE(target.log.isEmpty());
    EXPECT_EQ(s(picker.vsgDQ().text(4, 0)), "0");
    // Unmarking all passes a count of 0 with empty texts.
    for (int r : {0, 1, 3, 5})
        picker.ClickRow(r);
    EXPECT_EQ(target.log.mid(target.log.size() - 4), (QStringList{"count=0", "dj=", "names=", "codes="}));
    // Refilled, the first mark is a change again; the same set as passed last is not passed twice.
    fillRegions(picker.vsgDQ(), 6);
    target.log.clear();
    picker.ClickRow(2);
    picker.ClickRow(2);
    picker.ClickRow(2);
    EXPECT_EQ(target.log.size(), 12);
    picker.ClickRow(99);
    EXPECT_EQ(target.log.size(), 12);
}

class Regions : public matfixture::LibraryFixture {};

TEST_F(Regions, APickerOffersTheRegionsWithPricesOfTheirOwn)
{
    db::Connection system;
    system.open(systemDb());
    system.executeScript(QStringLiteral("INSERT INTO D_DMDJSD (DMID, CoreCode, CorePrice) VALUES (1, 'QD', 10);"
                                        "INSERT INTO D_DMDJZ (DMID, CoreCode, CorePrice) VALUES (1, 'Z8', 9);"));
    grid::GridModel g;
    normlib::FillPricedRegions(main, system, g, QStringLiteral("S_DQ"), QStringLiteral("D_DMDJ"));
    ASSERT_EQ(g.rows(), 2);
    EXPECT_EQ(s(g.text(0, 1) + "|" + g.text(0, 2) + "|" + g.text(0, 5) + "|" + g.text(0, 0)), "定额15(76)|Z8|Z|0");
    EXPECT_EQ(s(g.text(1, 2)), "QD");
    EXPECT_TRUE(g.isColCheckBox(0));
    EXPECT_EQ(g.colWidth(1), 1500);
    EXPECT_TRUE(g.isColHidden(2));
    // The consumption-norm library's regions by its own price tables.
    normlib::FillPricedRegions(main, system, g, QStringLiteral("S_DQ"), QStringLiteral("D_CJDJ"));
    ASSERT_EQ(g.rows(), 3);  // every region prices resources
    EXPECT_EQ(s(g.text(1, 2) + g.text(2, 2)), "JNQD");
    EXPECT_THROW(normlib::FillPricedRegions(main, system, g, QStringLiteral("DQ; DROP"), QStringLiteral("D_CJDJ")), std::exception);
}

TEST_F(Regions, TheMaterialLibraryShowsTheBasePriceBesideTheChosenRegionsPrices)
{
    ui::RecordingResponder boxes;
    frmManagerCJ w({data(), {}});
    w.setProperty("GetSystemCode", 1);
    w.setProperty("GetConnection", QVariant::fromValue<void*>(&main));
    w.setProperty("GetSCoreName", QStringLiteral("济南市"));
    w.setProperty("GetDJCode", QStringLiteral("SD"));
    w.setProperty("GetScoreCode", QStringLiteral("JN"));
    ASSERT_TRUE(w.isLoaded());
    w.barCJ().action(QStringLiteral("Edit_DJ"))->trigger();
    EXPECT_TRUE(w.regionViewShown());
    EXPECT_TRUE(w.barCJ().isBandVisible(QStringLiteral("bandDJ")));
    EXPECT_FALSE(w.barCJ().isBandVisible(QStringLiteral("toolView")));
    ASSERT_NE(w.regionPicker(), nullptr);
    EXPECT_EQ(s(w.regionPicker()->showForm()), "frmManagerCJ");
    // The picker in the grid's order: 青岛 before 济南 when 青岛 stands first.
    grid::GridModel& picker = w.regionPicker()->vsgDQ();
    picker.setCols(7);
    picker.setRows(2);
    picker.setText(0, 0, QStringLiteral("0"));
    picker.setText(0, 1, QStringLiteral("青岛市"));
    picker.setText(0, 2, QStringLiteral("QD"));
    picker.setText(0, 5, QStringLiteral("SD"));
    picker.setText(1, 0, QStringLiteral("0"));
    picker.setText(1, 1, QStringLiteral("济南市"));
    picker.setText(1, 2, QStringLiteral("JN"));
    picker.setText(1, 5, QStringLiteral("SD"));
    w.regionPicker()->ClickRow(1);
    w.regionPicker()->ClickRow(0);
    const grid::GridModel& dj = w.library().regionGrid();
    ASSERT_EQ(dj.rows(), 11);
    EXPECT_EQ(s(dj.text(0, 4) + "|" + dj.text(0, 5) + "|" + dj.text(0, 6)), "定额价|青岛市 价|济南市 价");
    EXPECT_EQ(s(dj.text(2, 1) + "|" + dj.text(2, 4) + "|" + dj.text(2, 5) + "|" + dj.text(2, 6)), "2|350|360|12.5");
    EXPECT_EQ(s(dj.text(3, 5) + "|" + dj.text(3, 6)), "|65");  // no price of 青岛
    EXPECT_EQ(dj.colWidth(6), 1350);
    EXPECT_EQ(dj.colWidth(7), 0);
    // None chosen: code, name, unit and base price only.
    w.regionPicker()->ClickRow(0);
    w.regionPicker()->ClickRow(1);
    EXPECT_EQ(dj.colWidth(5), 0);
    EXPECT_EQ(dj.cols(), 9);
    w.barCJ().action(QStringLiteral("Edit_DJ"))->trigger();
    EXPECT_FALSE(w.regionViewShown());
    EXPECT_TRUE(w.barCJ().isBandVisible(QStringLiteral("toolView")));
    EXPECT_TRUE(boxes.requests().isEmpty()) << s(boxes.lastText());
}

}  // namespace

#include "RegionsTest.moc"
