// The project manager's 新建 tab filled from the keyboard alone, with real key events: typing on
// a cell starts its edit, Enter moves on to the next value, Tab never stops on the item names,
// the price region is picked from the norm system's regions, and the tab is shown from its top.
#include "ProjectsTestSupport.h"

#include "platform/grid/GridModel.h"
#include "platform/grid/GridTableModel.h"
#include "platform/grid/GridWidget.h"
#include "platform/ui/RecordingResponder.h"
#include "projects/frmNewTree.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QScrollBar>
#include <QTest>
#include <QLabel>
#include <QTimer>

namespace {

class NewTabKeysTest : public pmtest::ProgramFolderTest {
protected:
    void SetUp() override
    {
        pmtest::ProgramFolderTest::SetUp();
        if (IsSkipped())
            return;
        context.openPro = [](const QString&) { return 0; };
        frmNewTree::setContext(context);
    }
    void TearDown() override
    {
        frmNewTree::unloadInstance();
        frmNewTree::setContext({});
        pmtest::ProgramFolderTest::TearDown();
    }
    frmNewTree* shown()
    {
        frmNewTree* w = frmNewTree::instance();
        w->selectTab(0);
        w->show();
        w->activateWindow();
        QApplication::setActiveWindow(w);
        QApplication::processEvents();
        return w;
    }
    // The widget with the keyboard: where a real key goes.
    static QWidget* keyboard() { return QApplication::focusWidget(); }
    static void key(int k, Qt::KeyboardModifiers mods = Qt::NoModifier)
    {
        QWidget* target = keyboard();
        ASSERT_NE(target, nullptr);
        QTest::keyClick(target, Qt::Key(k), mods);
        QApplication::processEvents();
    }
    static void type(const QString& text)
    {
        for (const QChar ch : text) {
            QWidget* target = keyboard();
            ASSERT_NE(target, nullptr);
            QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(ch));
            QApplication::sendEvent(target, &press);
            QKeyEvent release(QEvent::KeyRelease, Qt::Key_unknown, Qt::NoModifier, QString(ch));
            QApplication::sendEvent(target, &release);
            QApplication::processEvents();
        }
    }
};

// The names typed one after the other, each ended with Enter, land each in its row: as plain
// text, and, with projects in the tree, over the lists of the tree's names that the name rows then
// offer (lists that take typing).
TEST_F(NewTabKeysTest, TheNamesAreTypedOneAfterTheOtherWithEnter)
{
    for (const bool treeNames : {false, true}) {
        SCOPED_TRACE(treeNames ? "with the tree's names" : "plain text");
        if (treeNames) {
            pmtest::makeFolder(context.billRoot + QStringLiteral("/老项目"));
            pmtest::makeFolder(context.billRoot + QStringLiteral("/老项目/老楼"));
            pmtest::makeUnitWork(context.billRoot + QStringLiteral("/老项目/老楼/老工程.ZQWJ"));
        }
        frmNewTree* w = shown();
        w->RefreshAll();
        grid::GridModel& g = w->vsfNew();
        grid::GridWidget* view = w->vsfNewWidget();
        ASSERT_EQ(view->isChoiceCell(InfoRows::ProjectName, InfoColumns::Value), treeNames);
        for (int row : {InfoRows::ProjectName, InfoRows::SingleWorksName, InfoRows::UnitWorkTitle})
            g.setText(row, InfoColumns::Value, QString());
        view->setFocus();
        g.setCurrentCell(InfoRows::ProjectName, InfoColumns::Value);
        QApplication::processEvents();

        type(QStringLiteral("一号"));
        EXPECT_TRUE(view->isEditing()) << "typing on a selected cell starts its edit";
        key(Qt::Key_Return);
        type(QStringLiteral("楼"));
        key(Qt::Key_Return);
        type(QStringLiteral("土建"));
        key(Qt::Key_Return);
        EXPECT_EQ(g.text(InfoRows::ProjectName, InfoColumns::Value), QStringLiteral("一号"));
        EXPECT_EQ(g.text(InfoRows::SingleWorksName, InfoColumns::Value), QStringLiteral("楼"));
        EXPECT_EQ(g.text(InfoRows::UnitWorkTitle, InfoColumns::Value), QStringLiteral("土建"));
        EXPECT_EQ(g.row(), InfoRows::UnitWorkTitle + 1);
    }
}

TEST_F(NewTabKeysTest, TabGoesFromValueToValueAndNeverToTheItemNames)
{
    frmNewTree* w = shown();
    grid::GridModel& g = w->vsfNew();
    grid::GridWidget* view = w->vsfNewWidget();
    view->setFocus();
    g.setCurrentCell(InfoRows::ProjectName, InfoColumns::Value);
    QApplication::processEvents();

    key(Qt::Key_Tab);  // on the grid
    EXPECT_EQ(g.row(), InfoRows::SingleWorksName);
    EXPECT_EQ(g.col(), InfoColumns::Value);
    type(QStringLiteral("楼"));
    ASSERT_TRUE(view->isEditing());
    key(Qt::Key_Tab);  // from the cell editor: the value is taken and the next value edited
    EXPECT_EQ(g.text(InfoRows::SingleWorksName, InfoColumns::Value), QStringLiteral("楼"));
    EXPECT_EQ(g.row(), InfoRows::UnitWorkTitle);
    EXPECT_EQ(g.col(), InfoColumns::Value);
    if (view->isEditing())
        key(Qt::Key_Escape);
    key(Qt::Key_Backtab, Qt::ShiftModifier);
    EXPECT_EQ(g.row(), InfoRows::SingleWorksName);
    EXPECT_EQ(g.col(), InfoColumns::Value);

    // Over a section row (计价设置, level 0) to the first value below it.
    int section = InfoRows::UnitDisplay - 1;
    while (section > 0 && g.outlineLevel(section) != 0)
        --section;
    ASSERT_GT(section, 0);
    int before = section - 1;
    while (before > 0 && g.isRowHidden(before))
        --before;
    g.setCurrentCell(before, InfoColumns::Value);
    QApplication::processEvents();
    key(Qt::Key_Tab);
    EXPECT_EQ(g.col(), InfoColumns::Value);
    EXPECT_GT(g.row(), section);
    EXPECT_GT(g.outlineLevel(g.row()), 0);
}

// The price region is one of the norm system's regions, picked from the keyboard; its code goes
// with the name, so the unit work is priced where the information page says.
TEST_F(NewTabKeysTest, ThePriceRegionIsPickedFromTheRegionsOfTheNormSystem)
{
    frmNewTree* w = shown();
    grid::GridModel& g = w->vsfNew();
    grid::GridWidget* view = w->vsfNewWidget();
    ASSERT_EQ(g.text(InfoRows::Region, InfoColumns::Code), QStringLiteral("JN"));
    EXPECT_TRUE(view->isChoiceCell(InfoRows::Region, InfoColumns::Value));
    view->setFocus();
    g.setCurrentCell(InfoRows::Region, InfoColumns::Value);
    QApplication::processEvents();
    key(Qt::Key_F2);
    auto* list = qobject_cast<QComboBox*>(keyboard());
    ASSERT_NE(list, nullptr) << "the region cell offers a list";
    EXPECT_FALSE(list->isEditable()) << "no free text: a typed name would price nowhere";
    QStringList names;
    for (int i = 0; i < list->count(); ++i)
        names << list->itemText(i);
    EXPECT_TRUE(names.contains(QStringLiteral("济南市")));
    EXPECT_TRUE(names.contains(QStringLiteral("青岛市")));
    EXPECT_TRUE(names.contains(QStringLiteral("省价（定额15(76)）")));
    EXPECT_EQ(list->currentText(), QStringLiteral("济南市"));
    key(Qt::Key_Down);  // the next region of the list, taken
    QApplication::processEvents();
    if (view->isEditing())
        key(Qt::Key_Return);
    EXPECT_EQ(g.text(InfoRows::Region, InfoColumns::Value), QStringLiteral("青岛市"));
    EXPECT_EQ(g.text(InfoRows::Region, InfoColumns::Code), QStringLiteral("QD"));
}

// Shown again, the tab starts at its top on the project's name, not where it was scrolled to.
TEST_F(NewTabKeysTest, ShownAgainTheTabStartsAtItsTop)
{
    frmNewTree* w = shown();
    w->resize(w->width(), 300);
    QApplication::processEvents();
    grid::GridWidget* view = w->vsfNewWidget();
    QScrollBar* bar = view->verticalScrollBar();
    ASSERT_GT(bar->maximum(), 0) << "the window is small enough to scroll";
    w->vsfNew().setCurrentCell(InfoRows::Region, InfoColumns::Value);
    bar->setValue(bar->maximum());
    w->hide();
    int shownAt = -1, rowAt = -1;
    QWidget* focus = nullptr;
    QTimer::singleShot(0, w, [&] {
        QApplication::processEvents();
        shownAt = bar->value();
        rowAt = w->vsfNew().row();
        focus = w->focusWidget();
        w->cmdCancel_Click();
    });
    w->ShowModal(0);
    EXPECT_EQ(shownAt, 0);
    EXPECT_EQ(rowAt, InfoRows::ProjectName);
    EXPECT_EQ(focus, view) << "typing goes to the grid";
}

// Where the unit work goes is said on the tab; a project of that name in the other mode is
// named as another project.
TEST_F(NewTabKeysTest, TheTabSaysWhereTheUnitWorkGoes)
{
    pmtest::makeFolder(context.billRoot + QStringLiteral("/测试项目"));
    pmtest::makeUnitWork(context.billRoot + QStringLiteral("/测试项目/土建.ZQWJ"));
    frmNewTree* w = shown();
    w->selectPricingMode(1);
    grid::GridModel& g = w->vsfNew();
    grid::GridWidget* view = w->vsfNewWidget();
    view->setFocus();
    g.setCurrentCell(InfoRows::ProjectName, InfoColumns::Value);
    QApplication::processEvents();
    type(QStringLiteral("测试项目"));
    key(Qt::Key_Return);
    key(Qt::Key_Down);  // no single works
    type(QStringLiteral("装饰"));
    key(Qt::Key_Return);
    const QString place = w->lblPlace()->text();
    EXPECT_TRUE(place.contains(QStringLiteral("定额文件\\测试项目\\装饰.ZDWJ"))) << place.toStdString();
    EXPECT_TRUE(place.contains(QStringLiteral("清单计价的项目“测试项目”"))) << place.toStdString();
    w->selectPricingMode(2);
    EXPECT_TRUE(w->lblPlace()->text().contains(QStringLiteral("清单文件\\测试项目\\装饰.ZQWJ")));
    EXPECT_FALSE(w->lblPlace()->text().contains(QStringLiteral("两个项目")));
}

}  // namespace
