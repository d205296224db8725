// The details window of the other items on an editor window: the tool QTMX, one window per
// editor, closing with the editor, the silent TotalQTMXPrice and the window's own tools.
#include "../window/WindowTestSupport.h"
#include "storage/UnitWorkLabel.h"

#include "editor/measures/QTDetailsPicker.h"
#include "editor/measures/frmEdit_QTMX.h"
#include "editor/window/EditorTabBars.h"
#include "editor/window/OtherItemsPart.h"
#include "platform/grid/GridFile.h"
#include "platform/ui/RecordingResponder.h"

#include <QApplication>
#include <QKeyEvent>
#include <QPushButton>
#include <QTabBar>

using namespace wintest;

namespace {

constexpr int kTotal = -10;

class OtherItemDetailsWindowTest : public WindowFixture {
protected:
    void SetUp() override
    {
        WindowFixture::SetUp();
        if (HasFatalFailure())
            return;
        // The detail pages' layouts, column counts as shipped.
        const int columns[] = {7, 8, 7, 8, 6, 7};
        for (int n = 1; n <= 6; ++n)
            for (int code = 1; code <= columns[n - 1]; ++code)
                mainConn.execute(QStringLiteral("INSERT INTO TableHead VALUES (?,?,?,?,?)"),
                                 {QStringLiteral("QT_%1").arg(n), code, QStringLiteral("列%1").arg(code - 1),
                                  n == 4 && code == 3 ? 0 : 900, 1});
        mainConn.executeScript(QStringLiteral(
            "CREATE TABLE unit (code INTEGER, unitname TEXT);"
            "INSERT INTO unit VALUES (1, 'm');"
            "CREATE TABLE D_CJIndex (FiveCode TEXT, Name TEXT, Kind TEXT);"
            "INSERT INTO D_CJIndex VALUES ('1', '材料', 'AA');"));
        normSystemConn.executeScript(QStringLiteral(
            "CREATE TABLE D_CJ (ID INTEGER, SysCode INTEGER, Code TEXT, Name TEXT, Unit TEXT, Kind TEXT, Type INTEGER);"
            "CREATE TABLE D_CJDJJN1 (MateID INTEGER, CoreCode TEXT, CorePrice REAL);"
            "INSERT INTO D_CJ VALUES (1, 13, '13', '综合工日', '工日', 'AA', 0);"
            "INSERT INTO D_CJ VALUES (2, 1001, '1001', '水泥', 't', 'AB', 0);"
            "INSERT INTO D_CJDJJN1 VALUES (2, 'JN', 400);"));
    }

    // A bill-mode editor under the 2013 standard with the other-items list's rows.
    frmEdit* billEditor(const QString& name = QStringLiteral("土建工程"))
    {
        UnitWorkSetup setup;
        setup.name = name;
        frmEdit* w = openUnitWork(setup);
        w->pages().setBillSpec(2);
        grid::GridModel* sheet = w->vsfEdit(EditorGrid::OtherItems);
        if (sheet->cols() < 8)
            sheet->setCols(9);
        // The list of the 2013 standard: 暂列金额, 特殊项目费用, 计日工, 总承包服务费 and 合计.
        w->parts().otherItems().LoadQTDefault();
        return w;
    }

    QString pagePath(frmEdit* w, int n) { return w->slotRecord().WorkFolder + QStringLiteral("/QT_%1").arg(n); }

    ui::RecordingResponder responder;
};

TEST_F(OtherItemDetailsWindowTest, QTMXOpensOneWindowPerEditorInBillPricing)
{
    EXPECT_TRUE(editor::TabBarCommands(frmEdit::OtherItemsTab).contains(QStringLiteral("QTMX")));
    frmEdit* a = billEditor();
    frmEdit* b = billEditor(QStringLiteral("安装工程"));
    EXPECT_TRUE(a->parts().otherItems().canRunOtherItemDetailsTool(QStringLiteral("QTMX")));
    EXPECT_TRUE(a->barEdit(frmEdit::OtherItemsTab)->isEnabled(QStringLiteral("QTMX")));

    EXPECT_TRUE(a->parts().otherItems().onOtherItemDetailsTool(frmEdit::OtherItemsTab, QStringLiteral("QTMX")));
    frmEdit_QTMX* first = a->parts().otherItems().otherItemDetails();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->windowTitle(), QStringLiteral("其他项目明细"));
    EXPECT_EQ(first->stQT()->count(), 6);
    EXPECT_EQ(first->stQT()->tabText(3), QStringLiteral("4.计日工表"));
    EXPECT_EQ(first->currentPage(), 1);
    EXPECT_EQ(first->details().page(1).text(1, 1), QStringLiteral("暂列金额"));
    EXPECT_EQ(first->slot(), a->miFormIndex());
    // Again: the same window; another editor's tool opens its own.
    a->parts().otherItems().onOtherItemDetailsTool(frmEdit::OtherItemsTab, QStringLiteral("QTMX"));
    EXPECT_EQ(a->parts().otherItems().otherItemDetails(), first);
    b->parts().otherItems().onOtherItemDetailsTool(frmEdit::OtherItemsTab, QStringLiteral("QTMX"));
    ASSERT_NE(b->parts().otherItems().otherItemDetails(), nullptr);
    EXPECT_NE(b->parts().otherItems().otherItemDetails(), first);
    // Keys of other tabs are not the details'.
    EXPECT_FALSE(a->parts().otherItems().onOtherItemDetailsTool(frmEdit::MeasureTab, QStringLiteral("QTMX")));
    EXPECT_TRUE(responder.texts().isEmpty());

    UnitWorkSetup norm;
    norm.mode = kNormPricing;
    frmEdit* n = openUnitWork(norm);
    EXPECT_FALSE(n->parts().otherItems().canRunOtherItemDetailsTool(QStringLiteral("QTMX")));
    EXPECT_TRUE(n->parts().otherItems().onOtherItemDetailsTool(frmEdit::OtherItemsTab, QStringLiteral("QTMX")));
    EXPECT_EQ(n->parts().otherItems().otherItemDetails(), nullptr);
}

// The details open over the middle of the main window, below its title bar, whatever the window
// manager would choose.
TEST_F(OtherItemDetailsWindowTest, TheDetailsOpenOverTheMiddleOfTheMainWindowBelowItsTitleBar)
{
    frmEdit* w = billEditor();
    w->setGeometry(300, 250, 1200, 800);
    ASSERT_TRUE(w->parts().otherItems().onOtherItemDetailsTool(frmEdit::OtherItemsTab, QStringLiteral("QTMX")));
    frmEdit_QTMX* details = w->parts().otherItems().otherItemDetails();
    ASSERT_NE(details, nullptr);
    const QRect main = w->window()->geometry();
    EXPECT_GE(details->frameGeometry().top(), main.top()) << "never over the main window's title bar";
    EXPECT_GE(details->frameGeometry().left(), main.left());
    EXPECT_NEAR(details->geometry().center().x(), main.center().x(), 2);
    EXPECT_NEAR(details->geometry().center().y(), main.center().y(), 2);
}

TEST_F(OtherItemDetailsWindowTest, ClosingTheEditorClosesItsDetailsWithTheClosingSteps)
{
    frmEdit* w = billEditor();
    w->parts().otherItems().onOtherItemDetailsTool(frmEdit::OtherItemsTab, QStringLiteral("QTMX"));
    frmEdit_QTMX* details = w->parts().otherItems().otherItemDetails();
    ASSERT_NE(details, nullptr);
    details->details().page(3).setText(1, 1, QStringLiteral("特殊"));
    details->details().page(3).setText(1, 5, QStringLiteral("250.00"));
    w->slotRecord().SaveOnClose = 0;
    w->slotRecord().NeedSave = 0;
    responder.setDefaultAnswer(ui::Answer::No);
    const QString question = frmEdit::SaveQuestion(storage::UnitWorkLabel(w->slotRecord()));
    EXPECT_TRUE(w->Form_Unload());
    EXPECT_EQ(w->parts().otherItems().otherItemDetails(), nullptr);
    // The closed details marked the unit work changed: the user was asked about saving.
    EXPECT_EQ(responder.texts(), QStringList{question});
}

TEST_F(OtherItemDetailsWindowTest, TotalQTMXPriceClosesAnOpenWindowOrRunsWithoutOne)
{
    frmEdit* w = billEditor();
    grid::GridModel* sheet = w->vsfEdit(EditorGrid::OtherItems);
    w->parts().otherItems().onOtherItemDetailsTool(frmEdit::OtherItemsTab, QStringLiteral("QTMX"));
    frmEdit_QTMX* details = w->parts().otherItems().otherItemDetails();
    ASSERT_NE(details, nullptr);
    details->details().page(3).setText(1, 1, QStringLiteral("幕墙"));
    details->details().page(3).setText(1, 5, QStringLiteral("40.00"));
    w->parts().otherItems().TotalQTMXPrice();
    EXPECT_EQ(w->parts().otherItems().otherItemDetails(), nullptr);
    EXPECT_EQ(sheet->text(2, 6), QStringLiteral("40.00"));
    EXPECT_EQ(sheet->text(5, 6), QStringLiteral("40.00")) << "the total row";
    for (int n = 1; n <= 6; ++n)
        EXPECT_TRUE(QFileInfo(pagePath(w, n)).isFile()) << n;

    // Without a window: the pages are read back, their totals transferred and saved again.
    sheet->setText(2, 6, QString());
    w->parts().otherItems().TotalQTMXPrice();
    EXPECT_EQ(sheet->text(2, 6), QStringLiteral("40.00"));
    grid::GridModel page3;
    ASSERT_TRUE(grid::GridFile::load(pagePath(w, 3), page3));
    EXPECT_EQ(page3.rowData(2).toInt(), kTotal);

    // Under the 2003 standard nothing happens.
    w->pages().setBillSpec(0);
    sheet->setText(2, 6, QString());
    w->parts().otherItems().TotalQTMXPrice();
    EXPECT_TRUE(sheet->text(2, 6).isEmpty());
    EXPECT_TRUE(responder.texts().isEmpty());
}

TEST_F(OtherItemDetailsWindowTest, ToolsFollowThePageShown)
{
    frmEdit* w = billEditor();
    w->parts().otherItems().onOtherItemDetailsTool(frmEdit::OtherItemsTab, QStringLiteral("QTMX"));
    frmEdit_QTMX* details = w->parts().otherItems().otherItemDetails();
    ASSERT_NE(details, nullptr);
    ui::CommandBars* bar = details->barQT();
    EXPECT_FALSE(bar->isEnabled(QStringLiteral("GetExcel")));
    const struct {
        int page;
        bool fixedBase, defaults, excel;
    } pages[] = {{1, true, true, false}, {2, false, false, false}, {3, false, true, true},
                 {4, false, false, true}, {5, true, true, false}, {6, false, false, false}};
    for (const auto& p : pages) {
        details->setCurrentPage(p.page);
        EXPECT_EQ(bar->isVisible(QStringLiteral("GDBase")), p.fixedBase) << p.page;
        EXPECT_EQ(bar->isVisible(QStringLiteral("MoRen")), p.defaults) << p.page;
        EXPECT_EQ(bar->isVisible(QStringLiteral("GetExcel")), p.excel) << p.page;
        EXPECT_TRUE(bar->isVisible(QStringLiteral("SBXJ"))) << p.page;
        EXPECT_EQ(details->canRunTool(QStringLiteral("FindCJ")), p.page == 4) << p.page;
    }
    // Page 5 without a name in row 1 is laid out anew when shown.
    details->setCurrentPage(1);
    details->details().page(5).setText(1, 1, QString());
    details->setCurrentPage(5);
    EXPECT_EQ(details->details().page(5).text(1, 1), QStringLiteral("专业工程总承包服务费"));
    // A tool on a page it does not serve does nothing.
    const QString flag = details->details().page(5).text(1, 6);
    details->setCurrentPage(3);
    details->onToolClick(QStringLiteral("GDBase"));
    EXPECT_EQ(details->details().page(5).text(1, 6), flag);
    // The subtotal tool on the page shown.
    grid::GridModel& p3 = details->details().page(3);
    p3.setText(1, 1, QStringLiteral("甲"));
    p3.setText(1, 5, QStringLiteral("3.00"));
    p3.setCurrentCell(2, 1);
    details->onToolClick(QStringLiteral("SBXJ"));
    EXPECT_EQ(p3.rowData(2).toInt(), -2);
    EXPECT_EQ(p3.text(2, 5), QStringLiteral("3.00"));
    // Esc closes the window with its closing steps.
    QKeyEvent esc(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    QApplication::sendEvent(details, &esc);
    EXPECT_EQ(w->parts().otherItems().otherItemDetails(), nullptr);
    EXPECT_EQ(w->vsfEdit(EditorGrid::OtherItems)->text(2, 6), QStringLiteral("3.00"));
    EXPECT_TRUE(responder.texts().isEmpty());
}

TEST_F(OtherItemDetailsWindowTest, AnErrorWhileClosingIsShownAndThePagesAreStillSaved)
{
    frmEdit* w = billEditor();
    w->parts().otherItems().onOtherItemDetailsTool(frmEdit::OtherItemsTab, QStringLiteral("QTMX"));
    frmEdit_QTMX* details = w->parts().otherItems().otherItemDetails();
    ASSERT_NE(details, nullptr);
    // The sheet has lost the item that page 3 feeds: its total would be counted nowhere.
    w->vsfEdit(EditorGrid::OtherItems)->setRows(2);
    details->details().page(3).setText(1, 1, QStringLiteral("幕墙"));
    details->details().page(3).setText(1, 5, QStringLiteral("250.00"));
    details->close();
    EXPECT_EQ(responder.texts(),
              QStringList{QStringLiteral("其他项目表中没有“特殊项目费用”项，“3.特殊项目暂估价”的合计250.00没有计入其他项目。")});
    for (int n = 1; n <= 6; ++n)
        EXPECT_TRUE(QFileInfo(pagePath(w, n)).isFile()) << n;
}

TEST_F(OtherItemDetailsWindowTest, ThePickerFillsTheDayWorkPage)
{
    frmEdit* w = billEditor();
    w->parts().otherItems().onOtherItemDetailsTool(frmEdit::OtherItemsTab, QStringLiteral("QTMX"));
    frmEdit_QTMX* details = w->parts().otherItems().otherItemDetails();
    ASSERT_NE(details, nullptr);
    details->setCurrentPage(4);
    std::unique_ptr<frmEdit_QTMXCJ> picker(details->makePicker(details));
    ASSERT_NE(picker, nullptr);
    EXPECT_EQ(picker->windowTitle(), QStringLiteral("材机查询"));
    EXPECT_EQ(picker->vsfSysCJ().rows(), 3);
    EXPECT_EQ(picker->vsfSysCJ().text(2, 4), QStringLiteral("400"));
    EXPECT_EQ(picker->vsfTree().rows(), 2);
    // The class jump; choosing the row already current again moves nothing.
    picker->vsfSysCJ().setCurrentCell(1, 1);
    picker->classChosen(1);
    EXPECT_EQ(picker->vsfSysCJ().row(), 2);
    picker->vsfSysCJ().setCurrentCell(1, 1);
    picker->classChosen(1);
    EXPECT_EQ(picker->vsfSysCJ().row(), 1);
    // "导入(&Y)" takes the item into page 4 and moves down; the picker stays open.
    grid::GridModel& p4 = details->details().page(4);
    p4.setCurrentCell(2, 1);
    picker->cmdGet()->click();
    EXPECT_EQ(p4.text(2, 3), QStringLiteral("综合工日"));
    EXPECT_EQ(p4.row(), 3);
    EXPECT_EQ(picker->cmdSure()->text(), QStringLiteral("确定(&Y)"));
    EXPECT_EQ(picker->cmdClose()->text(), QStringLiteral("关闭(&C)"));
}

}  // namespace
