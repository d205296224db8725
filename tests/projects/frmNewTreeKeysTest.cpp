// The project manager's 新建 tab filled from the keyboard alone, with real key events: typing on
// a cell starts its edit, Enter moves on to the next value, Tab never stops on the item names,
// the price region is picked from the norm system's regions, and the tab is shown from its top.
#include "ProjectsTestSupport.h"

#include "platform/grid/GridModel.h"
#include "platform/grid/GridTableModel.h"
#include "platform/grid/GridWidget.h"
#include "platform/ui/RecordingResponder.h"
#include "projects/frmNewTree.h"
#include "storage/NewInfoGrid.h"
#include "common/RealBoxes.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QCalendarWidget>
#include <QComboBox>
#include <QDateEdit>
#include <QPushButton>
#include <QLineEdit>
#include <QScrollBar>
#include <QTest>
#include <QLabel>
#include <QTimer>

#include <functional>

namespace {

constexpr int kProjectNumber = 6;  // 工程编号, the row above the two dates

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
        (void)QTest::qWaitForWindowActive(w);
        QApplication::processEvents();
        return w;
    }
    // The widget with the keyboard: where a real key goes.
    static QWidget* keyboard() { return QApplication::focusWidget(); }
    // The list a cell editor shows, when one is open in the view.
    static QComboBox* openList(grid::GridWidget* view)
    {
        for (QComboBox* list : view->findChildren<QComboBox*>())
            if (list->isVisible())
                return list;
        return nullptr;
    }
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
    w->cmdCancel()->setFocus();  // the keyboard was on a button when the window went
    QApplication::processEvents();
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

    // The Open tab shown again: the keys go to the tree.
    w->selectTab(1);
    w->cmdSure()->setFocus();
    QApplication::processEvents();
    w->hide();
    QTimer::singleShot(0, w, [&] {
        QApplication::processEvents();
        focus = w->focusWidget();
        w->cmdCancel_Click();
    });
    w->ShowModal(1);
    EXPECT_EQ(focus, w->vsfOpenWidget()) << "the keys go elsewhere than the tree";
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
    EXPECT_TRUE(place.contains(QStringLiteral("定额文件/测试项目/装饰.ZDWJ"))) << place.toStdString();
    EXPECT_TRUE(place.contains(QStringLiteral("清单计价的项目“测试项目”"))) << place.toStdString();
    w->selectPricingMode(2);
    EXPECT_TRUE(w->lblPlace()->text().contains(QStringLiteral("清单文件/测试项目/装饰.ZQWJ")));
    EXPECT_FALSE(w->lblPlace()->text().contains(QStringLiteral("两个项目")));
}

// A cell with a list opens it with F4 or Alt+Down, as a drop-down box does; a date row opens its
// calendar. Escape closes the list and leaves the value as it was.
TEST_F(NewTabKeysTest, F4AndAltDownOpenTheListOfAChoiceCell)
{
    const struct {
        int key;
        Qt::KeyboardModifiers mods;
        const char* name;
    } keys[] = {{Qt::Key_F4, Qt::NoModifier, "F4"}, {Qt::Key_Down, Qt::AltModifier, "Alt+Down"}};
    for (const auto& k : keys) {
        for (int row : {InfoRows::UnitDisplay, InfoRows::Specialty, InfoRows::ProjectClass}) {
            SCOPED_TRACE(std::string(k.name) + " on row " + std::to_string(row));
            frmNewTree* w = shown();
            grid::GridModel& g = w->vsfNew();
            grid::GridWidget* view = w->vsfNewWidget();
            const QString before = g.text(row, InfoColumns::Value);
            view->setFocus();
            g.setCurrentCell(row, InfoColumns::Value);
            QApplication::processEvents();
            key(k.key, k.mods);
            EXPECT_EQ(g.row(), row) << "the key moved the cursor instead";
            QComboBox* list = openList(view);
            ASSERT_NE(list, nullptr) << "no list is open";
            EXPECT_TRUE(list->view()->isVisible()) << "the list is not dropped down";
            EXPECT_EQ(keyboard(), list->view()) << "the dropped list has not the keyboard";
            key(Qt::Key_Escape);
            if (view->isEditing())
                key(Qt::Key_Escape);
            EXPECT_EQ(g.text(row, InfoColumns::Value), before);
            EXPECT_TRUE(w->isVisible());
        }
        SCOPED_TRACE(std::string(k.name) + " on the creation date");
        frmNewTree* w = shown();
        w->vsfNewWidget()->setFocus();
        w->vsfNew().setCurrentCell(InfoRows::CreationDate, InfoColumns::Value);
        QApplication::processEvents();
        key(k.key, k.mods);
        EXPECT_TRUE(w->dtPick()->isVisible());
        EXPECT_TRUE(w->dtPick()->calendarWidget()->isVisible()) << "the calendar is not open";
        key(Qt::Key_Escape);
        if (w->dtPick()->isVisible())
            key(Qt::Key_Escape);
        EXPECT_TRUE(w->isVisible());
    }
}

// Enter on a value that is not being edited moves on to the next row, whatever the row offers:
// text, a list or a date. It never opens an editor and never stays.
TEST_F(NewTabKeysTest, EnterOnACellNotBeingEditedMovesOn)
{
    for (int row : {InfoRows::ProjectName, InfoRows::UnitWorkTitle, InfoRows::CreationDate, InfoRows::CompilationDate,
                    InfoRows::BuildingArea, InfoRows::UnitDisplay, InfoRows::Specialty, InfoRows::Region}) {
        SCOPED_TRACE(row);
        frmNewTree* w = shown();
        grid::GridModel& g = w->vsfNew();
        grid::GridWidget* view = w->vsfNewWidget();
        view->setFocus();
        g.setCurrentCell(row, InfoColumns::Value);
        QApplication::processEvents();
        key(Qt::Key_Return);
        EXPECT_EQ(g.row(), InfoGrid::NextVisibleRow(g, row));
        EXPECT_FALSE(view->isEditing());
        EXPECT_FALSE(w->dtPick()->isVisible());
        EXPECT_EQ(keyboard(), view);
    }
}

// The day of an estimator: names, the two dates taken as they are (one with a look at its
// calendar), then the area and the people, each ended with Enter: every value lands in its row.
TEST_F(NewTabKeysTest, ValuesTypedPastTheDatesLandInTheirRows)
{
    frmNewTree* w = shown();
    grid::GridModel& g = w->vsfNew();
    grid::GridWidget* view = w->vsfNewWidget();
    const QString created = g.text(InfoRows::CreationDate, InfoColumns::Value);
    view->setFocus();
    g.setCurrentCell(kProjectNumber, InfoColumns::Value);
    QApplication::processEvents();
    type(QStringLiteral("A1"));
    key(Qt::Key_Return);
    ASSERT_EQ(g.row(), InfoRows::CreationDate);
    key(Qt::Key_Return);  // the creation date as it is
    ASSERT_EQ(g.row(), InfoRows::CompilationDate);
    key(Qt::Key_F4);  // the calendar of the compilation date, its day taken with Enter
    ASSERT_TRUE(w->dtPick()->calendarWidget()->isVisible());
    key(Qt::Key_Return);
    QApplication::processEvents();
    EXPECT_FALSE(w->dtPick()->isVisible());
    EXPECT_EQ(g.row(), InfoRows::BuildingArea);
    type(QStringLiteral("1200"));
    key(Qt::Key_Return);
    type(QStringLiteral("甲公司"));
    key(Qt::Key_Return);
    type(QStringLiteral("张三"));
    key(Qt::Key_Return);
    EXPECT_EQ(g.text(kProjectNumber, InfoColumns::Value), QStringLiteral("A1"));
    EXPECT_EQ(g.text(InfoRows::CreationDate, InfoColumns::Value), created);
    EXPECT_EQ(g.text(InfoRows::CompilationDate, InfoColumns::Value), created);
    EXPECT_EQ(g.text(InfoRows::BuildingArea, InfoColumns::Value), QStringLiteral("1200"));
    EXPECT_EQ(g.text(InfoRows::BuildingArea + 1, InfoColumns::Value), QStringLiteral("甲公司"));
    EXPECT_EQ(g.text(InfoRows::BuildingArea + 2, InfoColumns::Value), QStringLiteral("张三"));
}

// Escape, Cancel and the close box hide the window, which starts afresh when shown again: with
// values typed, a real question comes first, and No keeps them.
TEST_F(NewTabKeysTest, ClosingAsksBeforeTypedValuesAreLost)
{
    const struct {
        const char* way;
        std::function<void(frmNewTree*)> close;
    } ways[] = {
        {"Escape", [](frmNewTree*) { key(Qt::Key_Escape); }},
        {"取消", [](frmNewTree* w) { QTest::mouseClick(w->cmdCancel(), Qt::LeftButton); }},
        {"the close box", [](frmNewTree* w) { w->close(); }},
    };
    for (const auto& way : ways) {
        SCOPED_TRACE(way.way);
        frmNewTree::unloadInstance();  // a window fresh from its defaults
        // Nothing typed: closed at once, without a question.
        {
            testsupport::RealBoxes boxes;
            frmNewTree* w = shown();
            w->vsfNewWidget()->setFocus();
            way.close(w);
            QApplication::processEvents();
            EXPECT_FALSE(w->isVisible());
            EXPECT_TRUE(boxes.texts.isEmpty()) << boxes.texts.join(QLatin1Char('|')).toStdString();
        }
        // Typed: asked; Enter (the default, 否) keeps the window and the values.
        frmNewTree* w = shown();
        grid::GridModel& g = w->vsfNew();
        w->vsfNewWidget()->setFocus();
        g.setCurrentCell(InfoRows::ProjectName, InfoColumns::Value);
        QApplication::processEvents();
        type(QStringLiteral("一号"));
        key(Qt::Key_Return);
        {
            testsupport::RealBoxes boxes({Qt::Key_Return});
            way.close(w);
            QApplication::processEvents();
            ASSERT_EQ(boxes.texts.size(), 1);
            EXPECT_TRUE(boxes.texts.first().contains(QStringLiteral("放弃"))) << boxes.texts.first().toStdString();
        }
        EXPECT_TRUE(w->isVisible());
        EXPECT_EQ(g.text(InfoRows::ProjectName, InfoColumns::Value), QStringLiteral("一号"));
        // Asked again, 是 lets them go.
        {
            testsupport::RealBoxes boxes({Qt::Key_Y});
            shown();  // the keyboard back on the window once the box has gone
            w->vsfNewWidget()->setFocus();
            way.close(w);
            for (int i = 0; i < 20 && w->isVisible(); ++i)
                QTest::qWait(20);
            EXPECT_EQ(boxes.texts.size(), 1);
        }
        EXPECT_FALSE(w->isVisible());
    }
}

// Tab from the grid goes to OK, then Cancel; Enter there presses the button.
TEST_F(NewTabKeysTest, TabFromTheGridGoesToOKThenCancel)
{
    ui::RecordingResponder boxes;
    frmNewTree* w = shown();
    grid::GridModel& g = w->vsfNew();
    grid::GridWidget* view = w->vsfNewWidget();
    int last = g.rows() - 1;
    while (last > 0 && (g.isRowHidden(last) || g.outlineLevel(last) == 0))
        --last;
    view->setFocus();
    g.setCurrentCell(last, InfoColumns::Value);
    QApplication::processEvents();
    key(Qt::Key_Tab);
    EXPECT_EQ(keyboard(), w->cmdSure());
    key(Qt::Key_Tab);
    EXPECT_EQ(keyboard(), w->cmdCancel());
    key(Qt::Key_Backtab, Qt::ShiftModifier);
    ASSERT_EQ(keyboard(), w->cmdSure());
    key(Qt::Key_Return);  // OK without a unit-work name
    EXPECT_EQ(boxes.lastText(), QStringLiteral("请输入单位工程名称！"));
    EXPECT_TRUE(w->isVisible());

    // From the tree of the Open tab as well.
    w->selectTab(1);
    QApplication::processEvents();
    ASSERT_EQ(keyboard(), w->vsfOpenWidget());
    key(Qt::Key_Tab);
    EXPECT_EQ(keyboard(), w->cmdSure());
}

// With the shipped norm systems (建筑工程 only), 装饰工程 picked from the keyboard is refused with
// a plain message; the norm system and the fee rows stay usable.
TEST_F(NewTabKeysTest, ASpecialtyWithoutNormSystemsIsRefusedAtItsPick)
{
    ui::RecordingResponder boxes;
    frmNewTree* w = shown();
    grid::GridModel& g = w->vsfNew();
    grid::GridWidget* view = w->vsfNewWidget();
    const QString normSystem = g.text(InfoRows::NormSystem, InfoColumns::Value);
    ASSERT_FALSE(normSystem.isEmpty());
    view->setFocus();
    g.setCurrentCell(InfoRows::Specialty, InfoColumns::Value);
    QApplication::processEvents();
    key(Qt::Key_F4);
    ASSERT_NE(openList(view), nullptr);
    key(Qt::Key_Down);  // 装饰工程
    key(Qt::Key_Return);
    QApplication::processEvents();
    ASSERT_FALSE(boxes.texts().isEmpty());
    EXPECT_TRUE(boxes.texts().first().contains(QStringLiteral("装饰工程"))) << boxes.texts().first().toStdString();
    EXPECT_EQ(g.text(InfoRows::Specialty, InfoColumns::Value), QStringLiteral("建筑工程"));
    EXPECT_EQ(g.text(InfoRows::Specialty, InfoColumns::Code), QStringLiteral("1"));
    EXPECT_EQ(g.text(InfoRows::NormSystem, InfoColumns::Value), normSystem);

    // The norm-system row keeps its value whatever is typed on it; the fee rows open their lists.
    if (view->isEditing())
        key(Qt::Key_Escape);
    g.setCurrentCell(InfoRows::NormSystem, InfoColumns::Value);
    QApplication::processEvents();
    key(Qt::Key_Space);
    if (view->isEditing())
        key(Qt::Key_Return);
    EXPECT_EQ(g.text(InfoRows::NormSystem, InfoColumns::Value), normSystem);
    for (int row : {InfoRows::WorkType, InfoRows::ProjectClass}) {
        if (view->isEditing())
            key(Qt::Key_Escape);
        g.setCurrentCell(row, InfoColumns::Value);
        QApplication::processEvents();
        key(Qt::Key_F4);
        QComboBox* list = openList(view);
        ASSERT_NE(list, nullptr) << row;
        EXPECT_GT(list->count(), 0) << row;
        key(Qt::Key_Escape);
    }
    for (const QString& text : boxes.texts())
        EXPECT_FALSE(text.contains(QStringLiteral("“”"))) << text.toStdString();
}

}  // namespace
