// The material library window offscreen on the small fixture: opening through its properties
// (the region last), the loads that fail and never open, the base region, the system's flags,
// the range tool, each view's tools, what switching and closing store, the find dialog's
// columns, the market-price column tools, the find box and where-used; and road tests with real
// keys and real modal boxes.
#include "libraries/materials/frmManagerCJ.h"
#include "libraries/materials/frmManagerCJ_ShowDQ.h"
#include "libraries/norm/frmManagerDE_Find.h"

#include "MaterialFixture.h"
#include "common/RealBoxes.h"
#include "platform/grid/GridWidget.h"
#include "platform/ui/CommandBars.h"
#include "platform/ui/RecordingResponder.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>
#include <QToolBar>

#include <gtest/gtest.h>

namespace {

using matlib::View;

std::string s(const QString& text) { return text.toStdString(); }

class MaterialWindow : public matfixture::LibraryFixture {
protected:
    void TearDown() override { frmManagerCJ::setWindowSeam({}); }

    // The opener's order: system, range, view, connection, region name, suffix, then the code.
    void open(frmManagerCJ& w, const QString& core = QStringLiteral("JN"), const QString& name = QStringLiteral("济南市"),
              const QString& dj = QStringLiteral("SD"), const QString& view = QStringLiteral("frmKind_CL"), int system = 1)
    {
        w.setProperty("GetSystemCode", system);
        w.setProperty("GetCJKind", QStringLiteral("CJKind_All"));
        w.setProperty("GetFormKind", view);
        w.setProperty("GetConnection", QVariant::fromValue<void*>(&main));
        w.setProperty("GetSCoreName", name);
        w.setProperty("GetDJCode", dj);
        w.setProperty("GetScoreCode", core);
    }

    frmManagerCJ::Inputs inputs() const { return {data(), {}}; }

    int rowOf(frmManagerCJ& w, const QString& name) const
    {
        for (int r = 1; r < w.mainGrid().rows(); ++r)
            if (w.mainGrid().text(r, 2) == name)
                return r;
        return 0;
    }

    void click(frmManagerCJ& w, const char* key) { w.barCJ().action(QString::fromLatin1(key))->trigger(); }

    double price(const QString& table, int id, const QString& core) const
    {
        return read(QStringLiteral("A.mdb"), QStringLiteral("SELECT CorePrice FROM %1 WHERE MateID=? AND CoreCode=?").arg(table),
                    {id, core})
            .toDouble();
    }
};

TEST_F(MaterialWindow, ItOpensOnTheSystemAndRegionOnceTheRegionIsWrittenLast)
{
    ui::RecordingResponder boxes;
    frmManagerCJ w(inputs());
    w.setProperty("GetSystemCode", 1);
    w.setProperty("GetConnection", QVariant::fromValue<void*>(&main));
    EXPECT_FALSE(w.isLoaded());
    open(w);
    ASSERT_TRUE(w.isLoaded());
    EXPECT_TRUE(boxes.requests().isEmpty()) << s(boxes.lastText());
    EXPECT_EQ(s(w.windowTitle()), "材机库管理 - [建筑] - [济南市]");
    EXPECT_EQ(s(w.statusText(QStringLiteral("Status_Core"))), "济南市");
    EXPECT_EQ(s(w.statusText(QStringLiteral("Status_frm"))), "材机库");
    EXPECT_EQ(s(w.statusText(QStringLiteral("Status_CJ"))), "全部材机");
    EXPECT_EQ(s(w.barCJ().caption(QStringLiteral("CJKind"))), "用户");  // where a click goes
    EXPECT_TRUE(w.barCJ().isChecked(QStringLiteral("frmKind_CL")));
    EXPECT_TRUE(w.barCJ().isChecked(QStringLiteral("CJKind_All")));
    for (const char* key : {"frmKind_ZC", "frmKind_SB", "frmKind_PB", "Order_Code2"})
        EXPECT_TRUE(w.barCJ().isVisible(QString::fromLatin1(key))) << key;
    EXPECT_EQ(w.mainGrid().rows(), 11);
    EXPECT_EQ(w.property("GetPriceFileKind").toInt(), 3);
    EXPECT_EQ(s(w.property("GetScoreCode").toString() + w.property("GetDJCode").toString()), "JNSD");
    // The region band lists the system's regions with the window's current.
    ASSERT_NE(w.regionBand(), nullptr);
    EXPECT_EQ(w.regionBand()->vsgDQ().rows(), 3);
    EXPECT_EQ(s(w.regionBand()->vsgDQ().text(w.regionBand()->vsgDQ().row(), 2)), "JN");
    // Twelve market-price column tools made at load, with IDs above 1000.
    EXPECT_EQ(w.barCJ().toolKeys(QStringLiteral("toolSJ")).size(), 12);
    EXPECT_EQ(w.barCJ().tool(QStringLiteral("RialtoPrice12")).id, 1012);
    EXPECT_LT(w.barCJ().tool(QStringLiteral("Edit_Unload")).id, 1000);
}

TEST_F(MaterialWindow, AWindowThatCannotLoadSaysWhyAndNeverOpens)
{
    struct Case {
        int system;
        const char* dj;
        bool connection;
        const char* says;
    };
    for (const Case& c : {Case{2, "SD", true, "B.mdb"}, Case{1, "XX", true, "[RefreshVsgData]"},
                          Case{1, "SD", false, "BillMain.mdb"}, Case{5, "SD", true, "第5个"}}) {
        ui::RecordingResponder boxes;
        frmManagerCJ w(inputs());
        w.setProperty("GetSystemCode", c.system);
        if (c.connection)
            w.setProperty("GetConnection", QVariant::fromValue<void*>(&main));
        w.setProperty("GetSCoreName", QStringLiteral("济南市"));
        w.setProperty("GetDJCode", QString::fromLatin1(c.dj));
        w.setProperty("GetScoreCode", QStringLiteral("JN"));
        EXPECT_FALSE(w.isLoaded()) << c.says;
        ASSERT_EQ(boxes.requests().size(), 1) << c.says;
        EXPECT_TRUE(boxes.lastText().contains(QString::fromUtf8(c.says))) << s(boxes.lastText());
        bool shown = false;
        QTimer::singleShot(0, [&] {
            if (QWidget* modal = QApplication::activeModalWidget()) {
                shown = true;
                modal->close();
            }
        });
        EXPECT_EQ(w.exec(), QDialog::Rejected);
        QApplication::processEvents();
        EXPECT_FALSE(shown) << c.says;
        // A later write does not load it half-way either.
        w.setProperty("GetScoreCode", QStringLiteral("QD"));
        EXPECT_FALSE(w.isLoaded());
    }
}

TEST_F(MaterialWindow, WithoutARegionItOpensOnTheSystemsBaseRegion)
{
    frmManagerCJ w(inputs());
    open(w, QString(), QString(), QString());
    ASSERT_TRUE(w.isLoaded());
    EXPECT_EQ(s(w.property("GetScoreCode").toString() + "/" + w.property("GetDJCode").toString() + "/" +
                w.property("GetSCoreName").toString()),
              "Z8/Z/定额15(76)");
    EXPECT_EQ(w.mainGrid().colWidth(5), 0);
    EXPECT_EQ(s(w.windowTitle()), "材机库管理 - [建筑] - [定额15(76)]");
}

TEST_F(MaterialWindow, AViewThatCannotBeLoadedIsToldAndTheWindowStaysOnTheOneShown)
{
    frmManagerCJ w(inputs());
    open(w, QStringLiteral("Z8"), QStringLiteral("定额15(76)"), QStringLiteral("Z"));
    ASSERT_TRUE(w.isLoaded());
    ui::RecordingResponder boxes;
    click(w, "frmKind_SJ");  // the base generations keep no twelve market prices
    ASSERT_EQ(boxes.requests().size(), 1);
    EXPECT_EQ(s(boxes.lastText()), "[RefreshVsgData]地区“定额15(76)”没有十二列市场价的价格表D_CJSJZ。");
    EXPECT_TRUE(w.barCJ().isChecked(QStringLiteral("frmKind_CL")));
    EXPECT_FALSE(w.barCJ().isChecked(QStringLiteral("frmKind_SJ")));
    EXPECT_EQ(s(w.property("GetFormKind").toString()), "frmKind_CL");
    EXPECT_EQ(s(w.statusText(QStringLiteral("Status_frm"))), "材机库");
    EXPECT_EQ(w.mainGrid().cols(), 10);
    EXPECT_FALSE(w.barCJ().isBandVisible(QStringLiteral("toolSJ")));
}

TEST_F(MaterialWindow, ASystemWithoutMainMaterialsEquipmentOrMixesOffersNoViewForThem)
{
    QFile::copy(systemDb(), QDir(data()).filePath(QStringLiteral("B.mdb")));
    frmManagerCJ w(inputs());
    open(w, QStringLiteral("JN"), QStringLiteral("济南市"), QStringLiteral("SD"), QStringLiteral("frmKind_CL"), 2);
    ASSERT_TRUE(w.isLoaded());
    for (const char* key : {"frmKind_ZC", "frmKind_SB", "frmKind_PB", "Order_Code2"})
        EXPECT_FALSE(w.barCJ().isVisible(QString::fromLatin1(key))) << key;
    for (const char* key : {"frmKind_CL", "frmKind_SJ", "frmKind_QT", "frmKind_BC", "frmKind_JX"})
        EXPECT_TRUE(w.barCJ().isVisible(QString::fromLatin1(key))) << key;
    EXPECT_EQ(s(w.windowTitle()), "材机库管理 - [安装] - [济南市]");
}

TEST_F(MaterialWindow, TheRangeToolSwitchesByTheRangeInForceFromTheFirstClick)
{
    frmManagerCJ w(inputs());
    open(w);
    click(w, "CJKind");
    EXPECT_EQ(w.mainGrid().rows(), 4);  // the three user items
    EXPECT_EQ(s(w.barCJ().caption(QStringLiteral("CJKind"))), "全部");
    EXPECT_EQ(s(w.statusText(QStringLiteral("Status_CJ"))), "用户材机");
    EXPECT_TRUE(w.barCJ().isChecked(QStringLiteral("CJKind_User")));
    EXPECT_FALSE(w.barCJ().isChecked(QStringLiteral("CJKind_All")));
    EXPECT_EQ(s(w.property("GetCJKind").toString()), "CJKind_User");
    click(w, "CJKind");
    EXPECT_EQ(w.mainGrid().rows(), 11);
    EXPECT_EQ(s(w.barCJ().caption(QStringLiteral("CJKind"))), "用户");
    // The range names only name.
    click(w, "CJKind_User");
    EXPECT_EQ(w.mainGrid().rows(), 11);
}

TEST_F(MaterialWindow, EachViewSetsItsToolsAndPanes)
{
    frmManagerCJ w(inputs());
    open(w);
    struct Case {
        const char* view;
        const char* enabled;   // tools enabled, in the order of `tools`
        const char* visible;
    };
    const char* tools[] = {"Edit_Order", "Edit_Tag", "Edit_Copy", "Edit_Add", "Edit_Del", "Edit_FindDE", "CJKind"};
    const Case cases[] = {
        {"frmKind_ZC", "0111111", "1111111"}, {"frmKind_SJ", "0010001", "1110011"}, {"frmKind_SB", "0111100", "1111111"},
        {"frmKind_QT", "0111100", "1111111"}, {"frmKind_BC", "0111100", "1111111"}, {"frmKind_JX", "1111111", "1110011"},
        {"frmKind_PB", "1111111", "1110011"}, {"frmKind_CL", "1110011", "1110011"},
    };
    for (const Case& c : cases) {
        click(w, c.view);
        QString enabled, visible;
        for (const char* key : tools) {
            enabled += w.barCJ().isEnabled(QString::fromLatin1(key)) ? QLatin1Char('1') : QLatin1Char('0');
            visible += w.barCJ().isVisible(QString::fromLatin1(key)) ? QLatin1Char('1') : QLatin1Char('0');
        }
        EXPECT_EQ(s(enabled), c.enabled) << c.view;
        EXPECT_EQ(s(visible), c.visible) << c.view;
        EXPECT_TRUE(w.barCJ().isChecked(QString::fromLatin1(c.view)));
        const bool ownList = QByteArray(c.view).endsWith("SB") || QByteArray(c.view).endsWith("QT") || QByteArray(c.view).endsWith("BC");
        EXPECT_EQ(w.barCJ().isVisible(QStringLiteral("Status_Core")), !ownList) << c.view;
        EXPECT_EQ(w.barCJ().isBandVisible(QStringLiteral("toolSJ")), QByteArray(c.view) == "frmKind_SJ") << c.view;
        EXPECT_EQ(s(w.statusText(QStringLiteral("Status_frm"))), s(matlib::ViewCaption(*matlib::ViewOfKey(QString::fromLatin1(c.view)))));
        // The price files and calls: only where the region keeps a price table of the view's items
        // (the mixes' and machine shifts' prices go with their compositions).
        const QByteArray view(c.view);
        const bool prices = view == "frmKind_CL" || view == "frmKind_ZC" || view == "frmKind_SJ";
        EXPECT_EQ(w.barCJ().isEnabled(QStringLiteral("Edit_SaveAs")), prices) << c.view;
        EXPECT_EQ(w.barCJ().isEnabled(QStringLiteral("Edit_Call")), prices) << c.view;
        EXPECT_EQ(w.compositionShown(), view == "frmKind_PB" || view == "frmKind_JX") << c.view;
        // The kind-code tools of the view, and no other.
        for (const matlib::KindTool& k : matlib::KindTools())
            EXPECT_EQ(w.barCJ().isVisible(k.key), k.key.startsWith(QString::fromLatin1(c.view) + QLatin1Char('_'))) << s(k.key);
    }
    // A view switch keeps the system and region in the caption.
    EXPECT_EQ(s(w.windowTitle()), "材机库 - [建筑] - [济南市]");
    // The view shown again does nothing: no reload.
    w.mainGrid().setText(1, 2, QStringLiteral("未存"));
    click(w, "frmKind_CL");
    EXPECT_EQ(s(w.mainGrid().text(1, 2)), "未存");
}

TEST_F(MaterialWindow, LeavingAViewARangeOrARegionAndClosingStoreWhatChanged)
{
    ui::RecordingResponder boxes;
    frmManagerCJ w(inputs());
    open(w);
    grid::GridModel& g = w.mainGrid();
    const auto edit = [&](int row, int col, const QString& text) {
        g.setText(row, col, text);
        w.library().setChanged(row, true);
    };
    edit(rowOf(w, QStringLiteral("黄砂")), 5, QStringLiteral("66"));
    click(w, "frmKind_ZC");
    EXPECT_DOUBLE_EQ(price(QStringLiteral("D_CJDJSD"), 3, QStringLiteral("JN")), 66);
    edit(rowOf(w, QStringLiteral("铝合金窗")), 5, QStringLiteral("305"));
    click(w, "CJKind");
    EXPECT_DOUBLE_EQ(price(QStringLiteral("D_ZCDJSD"), 2, QStringLiteral("JN")), 305);
    click(w, "CJKind");
    // A region change stores into the region the rows were edited in, then shows the other.
    edit(rowOf(w, QStringLiteral("成品木门")), 5, QStringLiteral("481"));
    w.regionBand()->RowChanged(2);  // 青岛市
    EXPECT_DOUBLE_EQ(price(QStringLiteral("D_ZCDJSD"), 1, QStringLiteral("JN")), 481);
    EXPECT_EQ(read(QStringLiteral("A.mdb"), QStringLiteral("SELECT COUNT(*) FROM D_ZCDJSD WHERE CoreCode='QD'")).toInt(), 0);
    EXPECT_EQ(s(w.property("GetScoreCode").toString()), "QD");
    EXPECT_EQ(s(w.statusText(QStringLiteral("Status_Core"))), "青岛市");
    EXPECT_EQ(s(w.windowTitle()), "主材库 - [建筑] - [青岛市]");
    EXPECT_EQ(s(g.text(0, 5)), "青岛市价");
    EXPECT_TRUE(g.text(rowOf(w, QStringLiteral("成品木门")), 5).isEmpty());
    // Closing stores without asking.
    edit(rowOf(w, QStringLiteral("成品木门")), 5, QStringLiteral("490"));
    w.show();
    click(w, "Edit_Unload");
    EXPECT_FALSE(w.isVisible());
    EXPECT_DOUBLE_EQ(price(QStringLiteral("D_ZCDJSD"), 1, QStringLiteral("QD")), 490);
    EXPECT_TRUE(boxes.requests().isEmpty()) << s(boxes.lastText());
    EXPECT_FALSE(w.library().systemConnection().isOpen());
}

TEST_F(MaterialWindow, ARowThatCannotBeStoredKeepsTheWindowUntilTheUserLetsItGo)
{
    frmManagerCJ w(inputs());
    open(w);
    {
        db::Connection c;
        c.open(systemDb());
        c.executeScript(QStringLiteral("CREATE TRIGGER refuse BEFORE UPDATE ON D_CJDJSD BEGIN SELECT RAISE(ABORT, '只读'); END;"));
    }
    const int r = rowOf(w, QStringLiteral("黄砂"));
    w.mainGrid().setText(r, 5, QStringLiteral("66"));
    w.library().setChanged(r, true);
    ui::RecordingResponder boxes;
    // The switch waits: the edit stays on screen with its mark.
    click(w, "frmKind_ZC");
    EXPECT_TRUE(w.barCJ().isChecked(QStringLiteral("frmKind_CL")));
    EXPECT_TRUE(w.library().isChanged(r));
    boxes.clear();
    w.show();
    boxes.queueAnswers({ui::Answer::Ok, ui::Answer::No});
    click(w, "Edit_Unload");
    ASSERT_EQ(boxes.requests().size(), 2);
    EXPECT_TRUE(boxes.requests()[0].text.contains(QStringLiteral("只读")));
    EXPECT_EQ(s(boxes.requests()[1].text), "有修改未能保存，仍要关闭窗口吗？");
    EXPECT_TRUE(w.isVisible());
    boxes.queueAnswers({ui::Answer::Ok, ui::Answer::Yes});
    click(w, "Edit_Unload");
    EXPECT_FALSE(w.isVisible());
}

TEST_F(MaterialWindow, FindGivesTheDialogTheColumnsOfTheViewShown)
{
    QStringList log;
    frmManagerCJ::setWindowSeam({[](const QString& name) { return name == QLatin1String("frmManagerDE_Find"); },
                                 [&](const QString& name, QWidget*, const frmManagerCJ::Inputs_& in) {
                                     QStringList names;
                                     for (const auto& [property, value] : in)
                                         names << QString::fromLatin1(property) + QLatin1Char('=') +
                                                      (value.typeId() == QMetaType::QObjectStar ? QStringLiteral("grid")
                                                                                                : value.toString());
                                     log << name + QLatin1Char(' ') + names.join(QLatin1Char(' '));
                                 }});
    frmManagerCJ w(inputs());
    open(w);
    EXPECT_TRUE(w.barCJ().isEnabled(QStringLiteral("Edit_Find")));
    w.mainGrid().setCurrentCell(1, 4);
    click(w, "Edit_Find");
    click(w, "frmKind_PB");
    w.mainGrid().setCurrentCell(1, 2);
    click(w, "Edit_Find");
    ASSERT_EQ(log.size(), 2);
    EXPECT_EQ(s(log[0]), "frmManagerDE_Find GetMsg=grid GetCodeCol=1 GetNameCol=2 GetPriceCol=4 GetFindCol=4 "
                         "GetOptCodeCaption=系统号 GetOptNameCaption=材机名称 GetOptPriceCaption=单价");
    EXPECT_EQ(s(log[1]), "frmManagerDE_Find GetMsg=grid GetCodeCol=1 GetNameCol=2 GetPriceCol=5 GetFindCol=2 "
                         "GetOptCodeCaption=系统号 GetOptNameCaption=材机名称 GetOptPriceCaption=济南市价");
    // Without the dialog the tool waits.
    frmManagerCJ::setWindowSeam({});
    click(w, "frmKind_CL");
    EXPECT_FALSE(w.barCJ().isEnabled(QStringLiteral("Edit_Find")));
}

TEST_F(MaterialWindow, MarketPriceColumnToolsShowTheirColumnsInTheMarketViewOnly)
{
    frmManagerCJ w(inputs());
    open(w);
    w.barCJ().action(QStringLiteral("RialtoPrice3"))->trigger();
    EXPECT_FALSE(w.barCJ().isChecked(QStringLiteral("RialtoPrice3")));  // not in the materials view
    click(w, "frmKind_SJ");
    EXPECT_EQ(w.mainGrid().colWidth(7), 0);
    w.barCJ().action(QStringLiteral("RialtoPrice3"))->trigger();
    EXPECT_TRUE(w.barCJ().isChecked(QStringLiteral("RialtoPrice3")));
    EXPECT_EQ(w.mainGrid().colWidth(7), 1000);
    EXPECT_EQ(s(w.mainGrid().text(0, 7)), "市场价3");
    // The checks survive a view switch and the widths follow them at the reload.
    click(w, "frmKind_CL");
    click(w, "frmKind_SJ");
    EXPECT_EQ(w.mainGrid().colWidth(7), 1000);
    w.barCJ().action(QStringLiteral("RialtoPrice3"))->trigger();
    EXPECT_EQ(w.mainGrid().colWidth(7), 0);
}

TEST_F(MaterialWindow, TheFindBoxFiltersTheViewAndFindAllWantsAText)
{
    ui::RecordingResponder boxes;
    frmManagerCJ w(inputs());
    open(w);
    click(w, "Edit_FindAll");
    EXPECT_EQ(s(boxes.lastText()), "请输入查询内容！");
    EXPECT_EQ(s(boxes.requests().last().caption), "墨凡套价");
    w.barCJ().setText(QStringLiteral("Edit_FindTxt"), QStringLiteral("用户"));
    click(w, "Edit_FindAll");
    EXPECT_EQ(w.mainGrid().rows(), 4);
    // Enter in an emptied box shows the whole view again.
    auto* bar = qobject_cast<QToolBar*>(w.barCJ().bandWidget(QStringLiteral("mnuMain")));
    ASSERT_NE(bar, nullptr);
    auto* box = qobject_cast<QLineEdit*>(bar->widgetForAction(w.barCJ().action(QStringLiteral("Edit_FindTxt"))));
    ASSERT_NE(box, nullptr);
    box->clear();
    QTest::keyClick(box, Qt::Key_Return);
    EXPECT_EQ(w.mainGrid().rows(), 11);
    EXPECT_EQ(boxes.requests().size(), 1);
}

TEST_F(MaterialWindow, ASortOutsideTheMaterialsViewTakesEffectAtTheNextLoad)
{
    frmManagerCJ w(inputs());
    open(w);
    click(w, "frmKind_PB");
    click(w, "Order_Code");
    EXPECT_EQ(s(w.mainGrid().text(0, 1)), "系统号");
    click(w, "frmKind_CL");  // loaded by Code now: the items with a code
    EXPECT_EQ(s(w.mainGrid().text(0, 1)), "定额号");
    EXPECT_EQ(w.mainGrid().rows(), 5);
    click(w, "Order_SysCode");
    EXPECT_EQ(w.mainGrid().rows(), 11);
}

TEST_F(MaterialWindow, WhereUsedShowsTheNormsOfTheCurrentItem)
{
    frmManagerCJ w(inputs());
    open(w);
    w.show();
    EXPECT_FALSE(w.whereUsedShown());
    w.mainGrid().setCurrentCell(rowOf(w, QStringLiteral("水泥 32.5")), 2);
    click(w, "Edit_FindDE");
    EXPECT_TRUE(w.whereUsedShown());
    EXPECT_EQ(w.library().whereUsed().rows(), 6);
    w.hide();
}

TEST_F(MaterialWindow, TheRegionTreeHoldsTheSystemsRegionsUnderTheirProvinceWithTheCurrentChosen)
{
    frmManagerCJ w(inputs());
    open(w, QStringLiteral("QD"), QStringLiteral("青岛"), QStringLiteral("SD"));
    QTreeWidget tree;
    w.FillCoreCodetoTre(&tree);
    ASSERT_EQ(tree.topLevelItemCount(), 1);
    QTreeWidgetItem* top = tree.topLevelItem(0);
    EXPECT_EQ(s(top->text(0)), "山东");
    ASSERT_EQ(top->childCount(), 2);
    EXPECT_EQ(s(top->child(1)->data(0, Qt::UserRole).toString()), "QD");
    EXPECT_EQ(tree.currentItem(), top->child(1));
    EXPECT_EQ(s(w.property("GetSCoreName").toString()), "青岛市");  // the name the table gives
}

// ---- road tests: real keys, real boxes --------------------------------------------------------

TEST_F(MaterialWindow, RoadAPriceTypedWithKeysIsStoredAndEscClosesTheModalWindow)
{
    frmManagerCJ w(inputs());
    open(w);
    const int r = rowOf(w, QStringLiteral("用户材料"));
    bool typed = false;
    QTimer::singleShot(5000, &w, [&] { w.reject(); });  // never waits for a person, whatever fails
    QTimer::singleShot(0, &w, [&] {
        if (QApplication::activeModalWidget() != &w)
            return;
        w.activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(&w));
        w.mainView()->setFocus();
        w.mainGrid().setCurrentCell(r, 5);
        QApplication::processEvents();
        QWidget* editor = QApplication::focusWidget();
        if (!editor || editor == w.mainView())
            return;  // the editable cell opens as the cursor enters it
        typed = true;
        QTest::keyClick(editor, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(editor, QStringLiteral("8.5"));
        QTest::keyClick(editor, Qt::Key_Return);
        QApplication::processEvents();
        // Enter went on to the next row's name: the row was stored on leaving it.
        EXPECT_EQ(w.mainGrid().row(), r + 1);
        EXPECT_DOUBLE_EQ(price(QStringLiteral("D_CJDJSD"), 7, QStringLiteral("JN")), 8.5);
        // A word where a price goes is refused in its cell.
        w.mainGrid().setCurrentCell(r, 5);
        QApplication::processEvents();
        ui::RecordingResponder boxes;
        if (QWidget* again = QApplication::focusWidget(); again && again != w.mainView()) {
            QTest::keyClick(again, Qt::Key_A, Qt::ControlModifier);
            QTest::keyClicks(again, QStringLiteral("abc"));
            QTest::keyClick(again, Qt::Key_Return);
            EXPECT_EQ(s(boxes.lastText()), "价格只能输入数字！");
            EXPECT_TRUE(w.mainView()->isEditing());
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
        }
    });
    EXPECT_EQ(w.exec(), QDialog::Rejected);
    EXPECT_TRUE(typed);
    EXPECT_FALSE(w.isVisible());
    EXPECT_DOUBLE_EQ(price(QStringLiteral("D_CJDJSD"), 7, QStringLiteral("JN")), 8.5);
}

TEST_F(MaterialWindow, RoadDeletingAsksInARealBoxAndAddingRenumbers)
{
    frmManagerCJ w(inputs());
    open(w, QStringLiteral("JN"), QStringLiteral("济南市"), QStringLiteral("SD"), QStringLiteral("frmKind_QT"));
    w.show();
    w.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
    w.mainGrid().setCurrentCell(2, 2);
    QStringList texts;
    const auto deleteAnswering = [&](Qt::Key key) {
        testsupport::RealBoxes boxes({key});
        click(w, "Edit_Del");
        texts << boxes.texts;
    };
    deleteAnswering(Qt::Key_Return);  // the default button: 否
    EXPECT_EQ(read(QStringLiteral("BillMain.mdb"), QStringLiteral("SELECT COUNT(*) FROM D_QT")).toInt(), 5);
    deleteAnswering(Qt::Key_Y);
    EXPECT_EQ(read(QStringLiteral("BillMain.mdb"), QStringLiteral("SELECT COUNT(*) FROM D_QT")).toInt(), 3);
    EXPECT_EQ(texts, QStringList(2, matlib::kAskDelete));
    click(w, "Edit_Add");
    EXPECT_EQ(w.mainGrid().rows(), 5);
    EXPECT_TRUE(w.mainGrid().text(2, 2).isEmpty());
    EXPECT_EQ(s(w.mainGrid().text(3, 1)), "6");
    w.hide();
}

TEST_F(MaterialWindow, RoadFindOpensTheSharedDialogModallyAndFindsANameOnEnter)
{
    frmManagerCJ::setWindowSeam({[](const QString&) { return true; },
                                 [](const QString&, QWidget* owner, const frmManagerCJ::Inputs_& in) {
                                     frmManagerDE_Find dialog(owner);
                                     for (const auto& [property, value] : in)
                                         dialog.setProperty(property, value);
                                     dialog.exec();
                                 }});
    ui::RecordingResponder boxes;
    frmManagerCJ w(inputs());
    open(w);
    w.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
    w.mainGrid().setCurrentCell(1, 2);
    bool seen = false;
    QTimer::singleShot(0, &w, [&] {
        auto* find = qobject_cast<frmManagerDE_Find*>(QApplication::activeModalWidget());
        if (!find)
            return;
        seen = true;
        find->cboFindText->setFocus();
        find->cboFindText->setEditText(QStringLiteral("黄砂"));  // Chinese input is no key of the test
        QTest::keyClick(find->cboFindText->lineEdit(), Qt::Key_Return);
        QTest::keyClick(find, Qt::Key_Escape);
    });
    click(w, "Edit_Find");
    EXPECT_TRUE(seen);
    EXPECT_EQ(w.mainGrid().row(), rowOf(w, QStringLiteral("黄砂")));
    w.hide();
}

}  // namespace
