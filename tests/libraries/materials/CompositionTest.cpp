// The compositions of mixes and machine shifts on the small fixture: the machine-shift price
// rule as a table, loading, typing codes and quantities, the refused main material, saving with
// the price in one transaction, and in the window the question before an edited composition is
// left, with a road test typing a component with real keys.
#include "libraries/data/NormConsumption.h"
#include "libraries/materials/Composition.h"
#include "libraries/materials/MaterialLibrary.h"
#include "libraries/materials/frmManagerCJ.h"

#include "MaterialFixture.h"
#include "foundation/modFuction.h"
#include "platform/grid/GridWidget.h"
#include "platform/ui/CommandBars.h"
#include "platform/ui/RecordingResponder.h"

#include <QAction>
#include <QApplication>
#include <QTest>

#include <gtest/gtest.h>

namespace {

namespace D = normlib::DSGridColumns;
using matlib::View;
using ui::Answer;

std::string s(const QString& text) { return text.toStdString(); }

// One line of a composition grid: kind, quantity, regional price (empty: none) and its ID.
struct Line {
    // A row with an empty ID does not count as a component, which is why id is filled by default
    // and one case empties it.
    const char* kind;
    const char* quantity;
    const char* price;
    const char* id = "1";
};

// Builds a composition in a grid of its own, without a database or a pane. The lines go into rows
// 1, 2 and so on, as row 0 holds the headings.
grid::GridModel composition(std::initializer_list<Line> lines)
{
    grid::GridModel ds;
    normlib::InitDSGrid(ds, 1, QString(), QString());
    int r = 0;
    for (const Line& l : lines) {
        ++r;
        ds.setText(r, D::Kind, QString::fromLatin1(l.kind));
        ds.setText(r, D::Number, QString::fromLatin1(l.quantity));
        ds.setText(r, D::CorePrice, QString::fromLatin1(l.price));
        ds.setText(r, D::MateID, QString::fromLatin1(l.id));
    }
    return ds;
}

// The factor of the labour comes to 250 / shifts. Other components add quantity x price without
// it, and the TB row adds nothing itself, so its price of 999 leaves the first case at 1.25 x 60 =
// 75.
TEST(MachineShiftPrice, LabourCountsTheShiftsOfAYearAndTheWorkingShiftsAddNothing)
{
    struct Case {
        const char* name;
        std::initializer_list<Line> lines;
        std::optional<double> price;
    };
    // Traced through: with 250 shifts the factor is 1, so 100 + 3.5 x 2.333 = 108.1655, shown as
    // 108.17. Without labour 2 x 1.005 + 0.5 x 240 = 122.01. Where TB stands twice, 125 gives the
    // factor 2 and the price 20; the second row's 250 would have given 10.
    const Case cases[] = {
        // (250 - 200) / 200 + 1 = 1.25 times the labour's 2 x 30.
        {"labour with 200 shifts", {{"AA", "2", "30"}, {"TB", "200", "999"}}, 75.0},
        {"labour and fuel", {{"TB", "250", ""}, {"AA", "1", "100"}, {"AC", "3.5", "2.333"}}, 108.17},
        {"no labour needs no shifts", {{"AC", "2", "1.005"}, {"BA", "0.5", "240"}}, 122.01},
        {"labour without shifts", {{"AA", "1", "100"}, {"AC", "1", "1"}}, std::nullopt},
        {"shifts of 0", {{"TB", "0", ""}, {"AA", "1", "100"}}, std::nullopt},
        {"no regional price counts 0", {{"AC", "3", ""}, {"AC", "1", "2"}}, 2.0},
        {"rows without an ID are passed over", {{"AA", "1", "100", ""}, {"AC", "1", "5"}}, 5.0},
        {"the first working shifts count", {{"TB", "125", ""}, {"TB", "250", ""}, {"AA", "1", "10"}}, 20.0},
    };
    for (const Case& c : cases) {
        const std::optional<double> got = normlib::MachineShiftPrice(composition(c.lines));
        // Both sides must agree on having a price before either is read: after this line a price
        // in got means there is one in the case too.
        ASSERT_EQ(got.has_value(), c.price.has_value()) << c.name;
        if (got)
            EXPECT_EQ(s(modFuction::FormatNumber(*got, QStringLiteral("0.00"))),
                      s(modFuction::FormatNumber(*c.price, QStringLiteral("0.00"))))
                << c.name;
    }
}

// Adds a mix and two machine shifts with components to the small fixture's data and offers the
// steps a user takes: open a view, then load a row's composition into the pane.
class Compositions : public matfixture::LibraryFixture {
protected:
    void SetUp() override
    {
        LibraryFixture::SetUp();
        db::Connection c;
        c.open(systemDb());
        // Each D_CJPB and D_CJJX row is parent, component, quantity: mix 5 holds items 3, 4 and 2,
        // machine 6 holds labour 2, item 3 with 1.5 and the 200 working shifts of the new item 11.
        // The rows go in before LoadSystem, so the library starts with them.
        c.executeScript(QStringLiteral(R"(
INSERT INTO D_CJ (ID,SysCode,Code,Code2,Name,Unit,Price,Kind,Type) VALUES (11,9901,'',0,'年工作台班','台班',0,'TB',1);
INSERT INTO D_CJPB VALUES (5,3,0.5);
INSERT INTO D_CJPB VALUES (5,4,0.8);
INSERT INTO D_CJPB VALUES (5,2,0.3);
INSERT INTO D_CJJX VALUES (6,1,2);
INSERT INTO D_CJJX VALUES (6,3,1.5);
INSERT INTO D_CJJX VALUES (6,11,200);
INSERT INTO D_CJJX VALUES (8,1,1);
)"));
        lib = std::make_unique<matlib::MaterialLibrary>(main, matlib::MaterialLibrary::Inputs{data(), {}});
        lib->LoadSystem(1);
        lib->setRegion(QStringLiteral("JN"), QStringLiteral("济南市"), QStringLiteral("SD"));
    }

    // Returns the region shown at the time of the call, so it stands for 济南 only until a test
    // calls setRegion again.
    normlib::RegionRecord jinan() const { return lib->shownRegion(); }

    // View and range are set before the refresh, which fills the list by them; the pane is laid
    // out last because Format takes the filled list grid. A failed ASSERT here ends this helper,
    // not the test that called it.
    void open(View view, matlib::Range range = matlib::Range::All)
    {
        lib->setView(view);
        lib->setRange(range);
        ASSERT_TRUE(lib->RefreshVsgData(QString()));
        lib->composition().Format(QStringLiteral("济南市"), QStringLiteral("定额号"), lib->grid());
    }

    // Needs open() before it: the parent's ID and its regional price come from the list's row, not
    // from a query, so row 1 is the first item of the view last opened.
    void loadRow(int row)
    {
        const grid::GridModel& g = lib->grid();
        lib->composition().LoadComposition(lib->systemConnection(), lib->shown().view, g.text(row, matlib::Col::Id).toLongLong(),
                                           jinan(), g.text(row, matlib::Col::CorePrice));
    }

    // Reads one column from row 1 down to the first row without an ID. Components below an empty
    // row are therefore not in the result.
    QStringList components(int col) const
    {
        QStringList out;
        const grid::GridModel& ds = lib->composition().grid();
        for (int r = 1; r < ds.rows() && !ds.text(r, D::MateID).isEmpty(); ++r)
            out << ds.text(r, col);
        return out;
    }

    QVariant sys(const QString& sql) const { return read(QStringLiteral("A.mdb"), sql); }

    // Held by pointer because the window tests reset it before they build a window, which brings a
    // library of its own.
    std::unique_ptr<matlib::MaterialLibrary> lib;
};

TEST_F(Compositions, AMixsComponentsAreLoadedWithTheRegionsPricesAndAnEmptyRowAfterThem)
{
    open(View::PB);
    loadRow(1);  // C20混凝土
    matlib::CompositionPane& pane = lib->composition();
    EXPECT_EQ(components(D::Code), (QStringList{"3", "4", "2"}));
    EXPECT_EQ(components(D::Number), (QStringList{"0.50", "0.80", "0.30"}));
    EXPECT_EQ(components(D::CorePrice), (QStringList{"65.00", "", "12.50"}));  // 石子 has no price in 济南
    // Amount is quantity x price: 0.50 x 65.00 = 32.50 and 0.30 x 12.50 = 3.75. A component
    // without a price has an empty amount, not 0.00.
    EXPECT_EQ(components(D::Amount), (QStringList{"32.50", "", "3.75"}));
    EXPECT_EQ(pane.grid().rows(), 50);
    // This is the price the list row carries for the mix; the amounts would add up to 36.25.
    // Loading totals nothing and leaves the composition unchanged.
    EXPECT_EQ(s(pane.price()), "240");
    EXPECT_FALSE(pane.changed());
    EXPECT_EQ(s(pane.grid().text(0, D::CorePrice)), "济南市价");
    // A parent with many components gets one empty row after the last.
    {
        db::Connection c;
        c.open(systemDb());
        db::Transaction t(c);
        for (int i = 0; i < 60; ++i)
            c.execute(QStringLiteral("INSERT INTO D_CJPB VALUES (10, 1, ?)"), {i + 1});
        t.commit();
    }
    open(View::PB, matlib::Range::User);
    loadRow(1);
    // Heading, 60 components and the empty row make 62, which is more than the 50 rows a short
    // composition gets; row 61 is the last.
    EXPECT_EQ(pane.grid().rows(), 62);
    EXPECT_TRUE(pane.grid().text(61, D::MateID).isEmpty());
}

// EnterCode and EnterQuantity run after the cell was edited: the new text is already in the grid
// and the text before the edit is handed over, to detect a change and to put it back on a refusal.
// The pair returned is the cell the cursor goes to, (-1, -1) meaning it stays.
TEST_F(Compositions, ACodeFillsItsRowAnUnknownOrAMainMaterialLeavesItAndAQuantityIsAnExpression)
{
    ui::RecordingResponder boxes;
    open(View::PB);
    loadRow(1);
    matlib::CompositionPane& pane = lib->composition();
    grid::GridModel& ds = pane.grid();
    using P = std::pair<int, int>;
    // A system code on the empty row: filled with the row's quantity, the cursor to the quantity.
    ds.setText(4, D::Code, QStringLiteral("1"));
    EXPECT_EQ(pane.EnterCode(lib->systemConnection(), 4, QString(), jinan()), P(4, D::Number));
    EXPECT_EQ(s(ds.text(4, D::Name)), "综合工日");
    EXPECT_TRUE(pane.changed());
    pane.setChanged(false);
    // An unknown code says so; a main material is refused: the row as it was either way.
    ds.setText(2, D::Code, QStringLiteral("999"));
    pane.EnterCode(lib->systemConnection(), 2, QStringLiteral("4"), jinan());
    EXPECT_EQ(s(boxes.lastText()), "无此项材机");
    ds.setText(2, D::Code, QStringLiteral("*1"));
    pane.EnterCode(lib->systemConnection(), 2, QStringLiteral("4"), jinan());
    EXPECT_EQ(s(boxes.lastText()), "组成中不能加入主材！");
    EXPECT_EQ(s(ds.text(2, D::Code) + "|" + ds.text(2, D::Name)), "4|石子'5-40%");
    EXPECT_FALSE(pane.changed());
    // Unchanged: an empty code cell stays, a code goes on to the quantity.
    EXPECT_EQ(pane.EnterCode(lib->systemConnection(), 5, QString(), jinan()), P(-1, -1));
    EXPECT_EQ(pane.EnterCode(lib->systemConnection(), 1, QStringLiteral("3"), jinan()), P(1, D::Number));
    // A quantity: the expression's value, four decimals at most, and the amount.
    ds.setText(1, D::Number, QStringLiteral("2*3+1"));
    // 2*3+1 gives 7, written as 7.00, and 7 x 65.00 gives the amount 455.00. The cursor goes on to
    // the code of the next row.
    EXPECT_EQ(pane.EnterQuantity(1, QStringLiteral("0.50")), P(2, D::Code));
    EXPECT_EQ(s(ds.text(1, D::Number) + "|" + ds.text(1, D::Amount)), "7.00|455.00");
    ds.setText(49, D::Number, QStringLiteral("1"));
    EXPECT_EQ(pane.EnterQuantity(49, QString()), P(-1, -1));  // the last row keeps the cursor
}

TEST_F(Compositions, TheRowToolsCopyPasteAndTheRulesRefusal)
{
    ui::RecordingResponder boxes;
    open(View::JX);
    loadRow(1);  // 挖掘机: labour 2, 黄砂 1.5, working shifts 200
    matlib::CompositionPane& pane = lib->composition();
    grid::GridModel& ds = pane.grid();
    EXPECT_FALSE(pane.Paste());
    EXPECT_EQ(s(boxes.lastText()), "无复制内容！");
    ASSERT_TRUE(pane.TotalComposition(1));
    EXPECT_EQ(s(pane.price()), "347.50");  // 1.25 x 2 x 100 + 1.5 x 65
    pane.Copy();
    ds.setCurrentCell(2, D::Name);
    ASSERT_TRUE(pane.DeleteRow());
    EXPECT_EQ(components(D::Code), (QStringList{"1", "9901"}));
    // The working shifts moved up into row 2 when the row above them went, so the same row is
    // deleted again.
    ds.setCurrentCell(2, D::Name);
    ASSERT_TRUE(pane.DeleteRow());  // no working shifts left
    boxes.clear();
    EXPECT_FALSE(pane.TotalComposition(1));
    EXPECT_EQ(s(boxes.lastText()), "数据错误，年工作台班为零！");
    EXPECT_EQ(boxes.requests().last().icon, ui::Icon::Critical);
    EXPECT_EQ(s(pane.price()), "347.50");
    ASSERT_TRUE(pane.Paste());
    EXPECT_EQ(components(D::Code), (QStringList{"1", "3", "9901"}));
    ds.setCurrentCell(3, D::Name);
    ASSERT_TRUE(pane.InsertRow());
    EXPECT_EQ(components(D::Code), (QStringList{"1", "3", "9901", "9901"}));
    ds.setCurrentCell(10, D::Name);
    EXPECT_FALSE(pane.InsertRow());  // no component there
}

TEST_F(Compositions, SavingStoresEveryComponentAndThePriceInOneTransaction)
{
    ui::RecordingResponder boxes;
    open(View::PB);
    loadRow(1);
    matlib::CompositionPane& pane = lib->composition();
    grid::GridModel& ds = pane.grid();
    // An empty row between components keeps the ones after it.
    ds.setCurrentCell(2, D::Name);
    // components() would stop at this gap; the save has to go on past it to reach the later rows.
    ds.insertRows(2);
    ds.setText(6, D::Code, QStringLiteral("7001"));
    pane.EnterCode(lib->systemConnection(), 6, QString(), jinan());
    ds.setText(6, D::Number, QStringLiteral("1.25"));
    pane.EnterQuantity(6, QString());
    pane.setPrice(QStringLiteral("251.5"));
    ASSERT_TRUE(pane.SaveComposition(lib->systemConnection(), jinan(), lib->grid(), 1));
    // Item 7 is the one behind the code 7001. The four lines are stored in grid order with plain
    // numbers, and the empty row leaves no record.
    EXPECT_EQ(sys(QStringLiteral("SELECT GROUP_CONCAT(MateID || '=' || Number) FROM D_CJPB WHERE MixMateID=5")).toString(),
              QStringLiteral("3=0.5,4=0.8,2=0.3,7=1.25"));
    EXPECT_DOUBLE_EQ(sys(QStringLiteral("SELECT CorePrice FROM D_CJDJSD WHERE MateID=5 AND CoreCode='JN'")).toDouble(), 251.5);
    EXPECT_EQ(s(lib->grid().text(1, matlib::Col::CorePrice)), "251.5");
    EXPECT_FALSE(pane.changed());
    // A region without a price row for it gets one.
    lib->setRegion(QStringLiteral("QD"), QStringLiteral("青岛市"), QStringLiteral("SD"));
    open(View::PB);
    loadRow(1);
    pane.setPrice(QStringLiteral("260"));
    ASSERT_TRUE(pane.SaveComposition(lib->systemConnection(), lib->shownRegion(), lib->grid(), 1));
    EXPECT_DOUBLE_EQ(sys(QStringLiteral("SELECT CorePrice FROM D_CJDJSD WHERE MateID=5 AND CoreCode='QD'")).toDouble(), 260);
    // A price row that cannot be written stores nothing of the components either.
    {
        db::Connection c;
        c.open(systemDb());
        // The save above created the price row of 青岛, so the next one has to update it, and an
        // update is what the trigger refuses; a missing price row would be inserted and pass the
        // trigger.
        c.executeScript(QStringLiteral("CREATE TRIGGER refuse BEFORE UPDATE ON D_CJDJSD BEGIN SELECT RAISE(ABORT, '价格只读'); END;"));
    }
    pane.grid().setCurrentCell(1, D::Name);
    pane.DeleteRow();
    EXPECT_FALSE(pane.SaveComposition(lib->systemConnection(), lib->shownRegion(), lib->grid(), 1));
    EXPECT_TRUE(boxes.lastText().startsWith(QStringLiteral("汇总有误!")));
    EXPECT_TRUE(boxes.lastText().contains(QStringLiteral("价格只读")));
    // The grid has three components by now. Still finding 4 shows that the change to the
    // components was rolled back together with the price.
    EXPECT_EQ(sys(QStringLiteral("SELECT COUNT(*) FROM D_CJPB WHERE MixMateID=5")).toInt(), 4);
    EXPECT_TRUE(pane.changed());
}

class CompositionWindow : public Compositions {
protected:
    // The connection goes in as an untyped pointer, so it must be the fixture's main, which
    // outlives the window local to the test. No load call follows here; the tests assert
    // isLoaded() right after.
    void openWindow(frmManagerCJ& w, const QString& view)
    {
        w.setProperty("GetSystemCode", 1);
        w.setProperty("GetCJKind", QStringLiteral("CJKind_All"));
        w.setProperty("GetFormKind", view);
        w.setProperty("GetConnection", QVariant::fromValue<void*>(&main));
        w.setProperty("GetSCoreName", QStringLiteral("济南市"));
        w.setProperty("GetDJCode", QStringLiteral("SD"));
        w.setProperty("GetScoreCode", QStringLiteral("JN"));
    }
};

TEST_F(CompositionWindow, LeavingAnEditedCompositionAsksToSaveDropOrStay)
{
    lib.reset();
    frmManagerCJ w({data(), {}});
    openWindow(w, QStringLiteral("frmKind_JX"));
    ASSERT_TRUE(w.isLoaded());
    ASSERT_TRUE(w.compositionShown());
    ASSERT_EQ(s(w.mainGrid().text(1, 2)), "挖掘机");
    matlib::CompositionPane& pane = w.library().composition();
    EXPECT_EQ(s(pane.grid().text(1, D::Name)), "综合工日");
    EXPECT_EQ(s(w.barSX().text(QStringLiteral("DS_Price"))), "");  // no price of 济南 yet
    EXPECT_EQ(s(w.barSX().caption(QStringLiteral("DS_PriceName"))), "济南市");
    // 汇总 puts the rule's price into the box.
    w.barSX().action(QStringLiteral("DS_Total"))->trigger();
    // 1.25 x 2 x 100 + 1.5 x 65 again. No component was touched, yet the total alone counts as an
    // edit, as the question below shows.
    EXPECT_EQ(s(w.barSX().text(QStringLiteral("DS_Price"))), "347.50");
    ui::RecordingResponder boxes;
    // Stay: the view stays.
    boxes.queueAnswers({Answer::Cancel});
    w.barCJ().action(QStringLiteral("frmKind_CL"))->trigger();
    ASSERT_EQ(boxes.requests().size(), 1);
    EXPECT_EQ(s(boxes.lastText()), "当前组成已修改，是否保存？");
    EXPECT_EQ(boxes.requests().last().buttons, ui::Buttons::YesNoCancel);
    EXPECT_TRUE(w.barCJ().isChecked(QStringLiteral("frmKind_JX")));
    // Drop: the view switches and nothing is stored.
    boxes.queueAnswers({Answer::No});
    w.barCJ().action(QStringLiteral("frmKind_CL"))->trigger();
    EXPECT_TRUE(w.barCJ().isChecked(QStringLiteral("frmKind_CL")));
    EXPECT_FALSE(w.compositionShown());
    EXPECT_EQ(read(QStringLiteral("A.mdb"), QStringLiteral("SELECT COUNT(*) FROM D_CJDJSD WHERE MateID=6")).toInt(), 0);
    // Save: asked when the window closes, and stored with the price.
    w.barCJ().action(QStringLiteral("frmKind_JX"))->trigger();
    w.barSX().action(QStringLiteral("DS_Total"))->trigger();
    boxes.queueAnswers({Answer::Yes});
    // Shown first, as a window that was never shown is not visible anyway and the check after
    // closing would prove nothing.
    w.show();
    w.barCJ().action(QStringLiteral("Edit_Unload"))->trigger();
    EXPECT_FALSE(w.isVisible());
    EXPECT_DOUBLE_EQ(
        read(QStringLiteral("A.mdb"), QStringLiteral("SELECT CorePrice FROM D_CJDJSD WHERE MateID=6 AND CoreCode='JN'")).toDouble(),
        347.5);
}

TEST_F(CompositionWindow, MovingToAnotherItemWithAnEditedCompositionAsksFirst)
{
    lib.reset();
    {
        db::Connection c;
        c.open(systemDb());
        // Done before the window loads: the fixture alone gives the library range one mix, and the
        // test needs a second row to move to. With the heading that makes the 3 rows asserted
        // below.
        c.execute(QStringLiteral("UPDATE D_CJ SET Type=1 WHERE ID=10"));  // a second library mix
    }
    frmManagerCJ w({data(), {}});
    openWindow(w, QStringLiteral("frmKind_PB"));
    ASSERT_TRUE(w.isLoaded());
    w.show();
    grid::GridModel& g = w.mainGrid();
    ASSERT_EQ(g.rows(), 3);
    matlib::CompositionPane& pane = w.library().composition();
    ASSERT_EQ(pane.parentId(), 5);
    pane.grid().setCurrentCell(1, D::Name);
    ASSERT_TRUE(pane.DeleteRow());
    ui::RecordingResponder boxes;
    boxes.queueAnswers({Answer::Cancel});
    g.setCurrentCell(2, 2);
    QApplication::processEvents();
    EXPECT_EQ(s(boxes.lastText()), "当前组成已修改，是否保存？");
    EXPECT_EQ(g.row(), 1);  // stayed on the mix being edited
    EXPECT_EQ(pane.parentId(), 5);
    // Moving along its row asks nothing.
    boxes.clear();
    g.setCurrentCell(1, 3);
    QApplication::processEvents();
    EXPECT_TRUE(boxes.requests().isEmpty());
    boxes.queueAnswers({Answer::Yes});
    g.setCurrentCell(2, 2);
    QApplication::processEvents();
    EXPECT_EQ(pane.parentId(), 10);
    // Of three components one was deleted, so two are stored, and under mix 5: the save has to
    // finish before the pane takes over mix 10.
    EXPECT_EQ(read(QStringLiteral("A.mdb"), QStringLiteral("SELECT COUNT(*) FROM D_CJPB WHERE MixMateID=5")).toInt(), 2);
    w.hide();
}

TEST_F(CompositionWindow, RoadAComponentIsTypedWithRealKeys)
{
    lib.reset();
    ui::RecordingResponder boxes;
    frmManagerCJ w({data(), {}});
    openWindow(w, QStringLiteral("frmKind_PB"));
    ASSERT_TRUE(w.isLoaded());
    w.show();
    w.activateWindow();
    // Key events go by the focus widget, and focus needs an active window, so the test waits for
    // it before any key.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
    grid::GridWidget* ds = w.compositionView();
    grid::GridModel& lines = w.library().composition().grid();
    ds->setFocus();
    lines.setCurrentCell(4, D::Code);
    QApplication::processEvents();
    QWidget* editor = QApplication::focusWidget();
    ASSERT_NE(editor, ds);  // the code cell opened as the cursor entered it
    QTest::keyClicks(editor, QStringLiteral("7001"));
    QTest::keyClick(editor, Qt::Key_Return);
    QApplication::processEvents();
    EXPECT_EQ(s(lines.text(4, D::Name)), "用户材料");
    EXPECT_EQ(lines.col(), D::Number);
    QApplication::processEvents();
    editor = QApplication::focusWidget();
    ASSERT_NE(editor, ds);
    // Selects what the cell already shows, so the expression replaces it instead of being added to
    // it.
    QTest::keyClick(editor, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(editor, QStringLiteral("2*2"));
    QTest::keyClick(editor, Qt::Key_Return);
    QApplication::processEvents();
    EXPECT_EQ(s(lines.text(4, D::Number)), "4.00");
    EXPECT_EQ(lines.row(), 5);
    w.barSX().action(QStringLiteral("DS_Save"))->trigger();
    EXPECT_EQ(read(QStringLiteral("A.mdb"), QStringLiteral("SELECT Number FROM D_CJPB WHERE MixMateID=5 AND MateID=7")).toDouble(), 4.0);
    EXPECT_TRUE(boxes.requests().isEmpty()) << s(boxes.lastText());
    w.hide();
}

}  // namespace
