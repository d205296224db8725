// The guides of the left band beside a real editor, driven as a user drives them: keys into the
// find boxes, double clicks on the guides' rows, clicks on the sheet that the guides follow, and
// the editor closed while they stay open.
#include "editor/window/SampleWindowFixture.h"

#include "editor/lookup/frmBillGuide.h"
#include "editor/lookup/frmDeGuide.h"
#include "editor/lookup/frmEdit_FindQD.h"
#include "editor/window/CodeEditorPart.h"
#include "platform/grid/GridTableModel.h"
#include "platform/grid/GridWidget.h"
#include "platform/ui/RecordingResponder.h"

#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QPointer>
#include <QTest>
#include <QToolBar>

using namespace wintest;
namespace C = SheetColumns;
namespace B = lookup::BillOutlineColumns;
namespace L = lookup::GuideListColumns;

namespace {

class GuidesRoadTest : public SampleWindowFixture {
protected:
    static void settle()
    {
        for (int i = 0; i < 5; ++i)
            QApplication::processEvents();
    }
    static void enter(QWidget* target) { press(target, Qt::Key_Return, QStringLiteral("\r")); }
    static void typeInto(QLineEdit* box, const QString& text)
    {
        box->setFocus();
        box->selectAll();
        for (QChar c : text)
            press(box, keyOf(c), QString(c));
    }
    // A double click (or a click) on a cell of a grid, as the mouse gives it.
    static void clickCell(grid::GridWidget* view, int row, int col, bool twice)
    {
        const grid::GridModel& g = *view->grid();
        const QModelIndex cell = view->tableModel()->indexOf(row, col);
        ASSERT_TRUE(cell.isValid()) << row << "," << col;
        (void)g;
        view->scrollTo(cell);
        settle();
        const QPoint at = view->visualRect(cell).center();
        QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, at);
        if (twice)
            QTest::mouseDClick(view->viewport(), Qt::LeftButton, {}, at);
        settle();
    }
    static int rowOf(const grid::GridModel& g, int col, const QString& text)
    {
        for (int r = 0; r < g.rows(); ++r)
            if (g.text(r, col) == text)
                return r;
        return -1;
    }
    static int rowStartingWith(const grid::GridModel& g, int col, const QString& text)
    {
        for (int r = 0; r < g.rows(); ++r)
            if (g.text(r, col).startsWith(text))
                return r;
        return -1;
    }

    // The guides as the main window docks them over the editor, found by the editor's calls.
    void dockGuides(frmEdit* w)
    {
        billGuide = std::make_unique<frmBillGuide>(w, &mainConn);
        billGuide->setProperty("QDType", w->Get_mlQDType());
        deGuide = std::make_unique<frmDeGuide>(w);
        deGuide->setProperty("GetConnection", QVariant::fromValue(static_cast<void*>(&normSystemConn)));
        deGuide->setProperty("GetSystemID", 1);
        for (QWidget* guide : {static_cast<QWidget*>(billGuide.get()), static_cast<QWidget*>(deGuide.get())}) {
            guide->resize(420, 640);
            guide->show();
        }
        editor::Environment env = editor::environment();
        env.loadedWindow = [this](const QString& name) -> QWidget* {
            if (name == QLatin1String("frmBillGuide"))
                return billGuide.get();
            if (name == QLatin1String("frmDeGuide"))
                return deGuide.get();
            return nullptr;
        };
        editor::setEnvironment(env);
        settle();
    }
    void TearDown() override
    {
        billGuide.reset();
        deGuide.reset();
        SampleWindowFixture::TearDown();
    }

    std::unique_ptr<frmBillGuide> billGuide;
    std::unique_ptr<frmDeGuide> deGuide;
};

// The guides stand beside the sheet, each with a find box that takes the keyboard: Escape there
// gives it back to the sheet the guide serves.
TEST_F(GuidesRoadTest, EscapeInAGuidesFindBoxGivesTheKeyboardBackToTheSheet)
{
    UnitWorkSetup setup;
    setup.mode = kNormPricing;
    frmEdit* w = showWindow(prepareUnitWork(setup));
    ASSERT_TRUE(w->isLoaded());
    dockGuides(w);
    for (QLineEdit* box : {deGuide->findBox(), billGuide->findBox()}) {
        box->window()->activateWindow();
        box->setFocus();
        settle();
        ASSERT_EQ(QApplication::focusWidget(), box);
        QTest::keyClick(box, Qt::Key_Escape);
        settle();
        const QWidget* focus = QApplication::focusWidget();
        EXPECT_TRUE(focus && (focus == w || w->isAncestorOf(focus))) << (focus ? focus->objectName().toStdString() : "none");
    }
}

}  // namespace

TEST_F(GuidesRoadTest, ABillModeSheetTakesBillsAndNormsFromBothGuidesAndTheGuidesFollowIt)
{
    frmEdit* w = showWindow(prepareUnitWork());
    ASSERT_TRUE(w->isLoaded());
    ui::RecordingResponder boxes;
    boxes.setDefaultAnswer(ui::Answer::No);
    w->slotRecord().InfoCode[26] = 1;  // building works: "A" norms under system 1
    dockGuides(w);
    grid::GridModel& sheet = *w->vsfEdit(EditorGrid::SubItems);
    clickCell(w->gridView(EditorGrid::SubItems), 2, C::Name, false);

    // The name typed into the find box, Enter: the bill item shows with its work contents.
    typeInto(billGuide->findBox(), QStringLiteral("平整场地"));
    enter(billGuide->findBox());
    grid::GridModel& outline = billGuide->outline();
    const int bill = outline.row();
    ASSERT_EQ(outline.text(bill, B::Code), QStringLiteral("010101001"));
    // A double click puts it into the sheet's current row, numbered.
    clickCell(billGuide->outlineView(), bill, B::Name, true);
    // Row 1 of the sample holds the same bill item: this one is the second of its code.
    EXPECT_EQ(sheet.text(2, C::Code), QStringLiteral("010101001002"));
    EXPECT_EQ(sheet.text(2, C::Name), QStringLiteral("平整场地"));
    EXPECT_EQ(sheet.text(2, 0), QStringLiteral("2"));
    EXPECT_TRUE(sheet.text(2, 48).startsWith(QStringLiteral("土壤类别:"))) << sheet.text(2, 48).toStdString();

    // A norm of a work content goes in under the bill item.
    grid::GridModel& contents = billGuide->workContents();
    const int norm = rowOf(contents, 1, QStringLiteral("A1-3-1"));
    ASSERT_GT(norm, 0);
    clickCell(w->gridView(EditorGrid::SubItems), 2, C::Name, false);
    clickCell(billGuide->workContentsView(), norm, 0, true);
    EXPECT_EQ(sheet.text(3, C::Code), QStringLiteral("1-3-1"));

    // The norm guide's list, double clicked: the norm goes into the current row.
    grid::GridModel& list = deGuide->list();
    const int second = rowOf(list, L::Code, QStringLiteral("1-3-2"));
    ASSERT_GT(second, 0);
    clickCell(w->gridView(EditorGrid::SubItems), 2, C::Name, false);
    clickCell(deGuide->listView(), second, L::Name, true);
    EXPECT_GE(rowOf(sheet, C::Code, QStringLiteral("1-3-2")), 3);
    EXPECT_TRUE(boxes.texts().isEmpty()) << boxes.texts().join(u'|').toStdString();

    // The guides follow the sheet: a click on the norm row, then on the bill row.
    outline.setCurrentCell(1, B::Code);
    clickCell(w->gridView(EditorGrid::SubItems), 3, C::Name, false);
    EXPECT_EQ(list.text(list.row(), L::Code), QStringLiteral("1-3-1"));
    clickCell(w->gridView(EditorGrid::SubItems), 2, C::Name, false);
    EXPECT_EQ(outline.row(), bill);

    // The editor closed with the guides open: they stay, and call nothing.
    QPointer<frmEdit> alive(w);
    w->close();
    settle();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(billGuide->servedEditor(), nullptr);
    EXPECT_EQ(deGuide->servedEditor(), nullptr);
    clickCell(billGuide->outlineView(), bill, B::Name, true);
    clickCell(billGuide->workContentsView(), norm, 0, true);
    clickCell(deGuide->listView(), second, L::Name, true);
}

TEST_F(GuidesRoadTest, ANormModeSheetFiltersInsertsAndListsTheBillsOfANorm)
{
    UnitWorkSetup setup;
    setup.mode = kNormPricing;
    frmEdit* w = showWindow(prepareUnitWork(setup));
    ASSERT_TRUE(w->isLoaded());
    ui::RecordingResponder boxes;
    boxes.setDefaultAnswer(ui::Answer::No);
    dockGuides(w);
    grid::GridModel& sheet = *w->vsfEdit(EditorGrid::SubItems);
    clickCell(w->gridView(EditorGrid::SubItems), 2, C::Name, false);
    grid::GridModel& list = deGuide->list();
    const int all = list.rows();

    typeInto(deGuide->findBox(), QStringLiteral("场地"));
    enter(deGuide->findBox());
    ASSERT_GT(list.rows(), 1);
    EXPECT_LT(list.rows(), all);
    for (int r = 1; r < list.rows(); ++r)
        EXPECT_TRUE(list.text(r, L::Name).contains(QStringLiteral("场地")));
    const int norm = rowOf(list, L::Code, QStringLiteral("1-3-1"));
    ASSERT_GT(norm, 0);
    clickCell(deGuide->listView(), norm, L::Name, true);
    EXPECT_EQ(sheet.text(2, C::Code), QStringLiteral("1-3-1"));
    EXPECT_EQ(sheet.text(2, 0), QStringLiteral("1"));

    // 反查清单 on the current norm: the dialog lists its bill items, on top, not modal.
    QToolBar* bar = deGuide->findChild<QToolBar*>(QStringLiteral("Band1"));
    ASSERT_NE(bar, nullptr);
    QTest::mouseClick(bar->widgetForAction(deGuide->tool(QStringLiteral("miEFindQD"))), Qt::LeftButton);
    settle();
    frmEdit_FindQD* dialog = nullptr;
    for (QWidget* top : QApplication::topLevelWidgets())
        if (auto* d = qobject_cast<frmEdit_FindQD*>(top); d && d->isVisible())
            dialog = d;
    ASSERT_NE(dialog, nullptr);
    QPointer<frmEdit_FindQD> alive(dialog);
    EXPECT_FALSE(dialog->isModal());
    EXPECT_EQ(dialog->txtDECode->text(), QStringLiteral("A1-3-1"));
    ASSERT_EQ(dialog->results().rows(), 2);
    EXPECT_EQ(dialog->results().text(1, lookup::QDColumns::Code), QStringLiteral("010101001"));
    // A bill item into a norm-mode sheet: nothing.
    const QString before = sheet.text(3, C::Code);
    clickCell(dialog->resultsView(), 1, lookup::QDColumns::Name, true);
    EXPECT_EQ(sheet.text(3, C::Code), before);
    EXPECT_EQ(sheet.text(2, C::Code), QStringLiteral("1-3-1"));
    // Another code typed, Enter; an empty box says so.
    typeInto(dialog->txtDECode, QStringLiteral("1-1-1"));
    enter(dialog->txtDECode);
    EXPECT_EQ(dialog->results().rows(), 2);
    dialog->txtDECode->clear();
    enter(dialog->txtDECode);
    EXPECT_EQ(boxes.lastText(), QStringLiteral("请输入定额编号!"));
    press(dialog, Qt::Key_Escape);
    settle();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(alive.isNull());

    // The guide follows a click on the norm row of the sheet (from another row: the picked norm
    // kept the cursor at its quantity).
    deGuide->tree().setCurrentCell(0, 0);
    settle();
    clickCell(w->gridView(EditorGrid::SubItems), 3, C::Name, false);
    clickCell(w->gridView(EditorGrid::SubItems), 2, C::Name, false);
    EXPECT_EQ(list.text(list.row(), L::Code), QStringLiteral("1-3-1"));
}
