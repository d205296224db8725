// What the user types and what the user only looks at, driven with real keys in the program's
// windows: an edit stays undoable across a look at the fee tab; a price typed on the materials
// tab and saved there (Ctrl+S) is the price the file, the sheets and every package state; and a
// unit work that was only looked at since its last save closes without a question and without
// its file being written, while one the user changed asks and writes only after a yes.
#include "ProjectRoad.h"

#include "common/QStringPrinter.h"

#include "app/MainMaterialGuide.h"
#include "editor/sheets/EditorEnvironment.h"
#include "editor/sheets/SheetColumns.h"
#include "editor/window/frmEdit.h"
#include "foundation/modFuction.h"
#include "platform/grid/GridModel.h"
#include "platform/grid/GridTableModel.h"
#include "platform/grid/GridWidget.h"
#include "platform/ui/CommandBars.h"
#include "platform/ui/RecordingResponder.h"
#include "storage/PrjWindowInfo.h"

#include <QAction>
#include <QApplication>
#include <QFile>
#include <QLineEdit>
#include <QMdiArea>
#include <QTest>

#include <functional>

namespace {

namespace C = SheetColumns;
namespace M = CJGridColumns;
using road::Figures;

class TypedAndLookedAtRoadTest : public road::ProjectRoad {
protected:
    // A bill-mode unit work 一号楼/土建 with a building bill and a decoration bill, priced, its
    // tabs seen, saved and closed; returns its file.
    QString savedUnitWork()
    {
        frmEdit* editor = newUnitWork(QStringLiteral("一号楼"), QStringLiteral("土建"));
        EXPECT_NE(editor, nullptr) << m_boxes->texts().join(u'|').toStdString();
        if (!editor)
            return {};
        enterBillWithNorm(editor, 1, QStringLiteral("010101002"), QStringLiteral("100"), QStringLiteral("1-1-1"));
        enterBillWithNorm(editor, 3, QStringLiteral("011102003"), QStringLiteral("100"), QStringLiteral("11-3-1"));
        for (const int tab : {frmEdit::MeasureTab, frmEdit::OtherItemsTab, frmEdit::MaterialsTab, frmEdit::FeeTab,
                              frmEdit::SubItemTab})
            editor->setTab(tab);
        save();
        const QString file = editor->slotRecord().FilePath();
        closeEditors();
        return file;
    }

    // The tab at `position` (1 the information tab) shown with Alt and its digit. A window the
    // tab's entry showed and closed again (the analysis' progress) hands the activation back to
    // the main window, as the desktop does; the offscreen platform leaves that to the test.
    void showTab(int position)
    {
        backToTheMainWindow();
        pressKey(Qt::Key_0 + position, Qt::AltModifier);
        backToTheMainWindow();
    }
    void backToTheMainWindow()
    {
        if (!QApplication::activeWindow()) {
            QApplication::setActiveWindow(&mainWindow());
            flushEvents();
        }
    }

    // A key with its modifiers as the desktop delivers it: to the active window, whose command
    // keys (the main window's Ctrl+Z, Ctrl+S) come before the widget with the keyboard.
    static void pressCommandKey(int key, Qt::KeyboardModifiers modifiers)
    {
        QWidget* active = QApplication::activeWindow();
        ASSERT_NE(active, nullptr) << "no window is active";
        ASSERT_NE(active->windowHandle(), nullptr);
        QTest::keyClick(active->windowHandle(), Qt::Key(key), modifiers);
        flushEvents();
    }

    static bool undoEnabled()
    {
        ui::CommandBars* bars = editor::mainBars();
        return bars && bars->isEnabled(QStringLiteral("miEUndo"));
    }

    // Closes every editor as the user closes the main window's children; the boxes shown are
    // recorded and answered with `answer`.
    QStringList closeAll(ui::Answer answer = ui::Answer::No)
    {
        ui::RecordingResponder boxes;
        boxes.setDefaultAnswer(answer);
        mainWindow().mdiArea()->closeAllSubWindows();
        flushEvents();
        return boxes.texts();
    }

    static QByteArray bytesOf(const QString& file)
    {
        QFile f(file);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

    // Moves the materials grid's cursor onto a cell with the keyboard's Home/Down/Right, as the
    // user walks there, and types a new price with Enter.
    static void typePrice(frmEdit* editor, int row, const QString& price)
    {
        grid::GridWidget* view = editor->gridView(EditorGrid::Materials);
        const grid::GridModel& g = *editor->vsfEdit(EditorGrid::Materials);
        const QModelIndex cell = view->model()->index(row - g.fixedRows(), M::MarketPrice - g.fixedCols());
        view->scrollTo(cell);
        QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, view->visualRect(cell).center());
        flushEvents();
        if (auto* line = qobject_cast<QLineEdit*>(QApplication::focusWidget()))
            line->selectAll();
        typeText(price);
        pressEnter();
    }
};

// On a bill's second norm another bill's code, Enter, 800, Enter; the fee tab looked at and left
// with the keyboard; Ctrl+Z is live and brings the norm back, step by step.
TEST_F(TypedAndLookedAtRoadTest, AnEditStaysUndoableAcrossALookAtTheFeeTab)
{
    frmEdit* editor = newUnitWork(QStringLiteral("一号楼"), QStringLiteral("土建"));
    ASSERT_NE(editor, nullptr);
    enterBillWithNorm(editor, 1, QStringLiteral("010101002"), QStringLiteral("100"), QStringLiteral("1-1-1"));
    typeCode(editor, 3, QStringLiteral("1-1-2"));
    pressEnter();
    const grid::GridModel& sheet = *editor->vsfEdit(EditorGrid::SubItems);
    ASSERT_EQ(sheet.text(3, C::Code), QStringLiteral("1-1-2"));
    const QString normAmount = sheet.text(3, C::Amount);
    const QString billAmount = sheet.text(1, C::Amount);
    ASSERT_GT(modFuction::LeadingNumber(normAmount), 0);

    typeCode(editor, 3, QStringLiteral("010101003"));
    typeText(QStringLiteral("800"));
    pressEnter();
    ASSERT_EQ(sheet.text(3, C::Code), QStringLiteral("010101003001"));
    ASSERT_EQ(sheet.text(3, C::Quantity), QStringLiteral("800.00"));
    ASSERT_TRUE(undoEnabled());

    // 费用汇总 is the sixth tab, 分部分项 the second.
    showTab(6);
    ASSERT_EQ(editor->Tab(), frmEdit::FeeTab);
    showTab(2);
    ASSERT_EQ(editor->Tab(), frmEdit::SubItemTab);
    EXPECT_TRUE(undoEnabled()) << "a look at the fee tab is no edit of the sheet";

    // Back step by step; an undone quantity leaves the cursor typing in its cell, which Escape
    // leaves before the next step.
    for (int i = 0; i < 4 && undoEnabled() && sheet.text(3, C::Code) != QLatin1String("1-1-2"); ++i) {
        if (qobject_cast<QLineEdit*>(QApplication::focusWidget()))
            pressKey(Qt::Key_Escape);
        pressCommandKey(Qt::Key_Z, Qt::ControlModifier);
    }
    EXPECT_EQ(sheet.text(3, C::Code), QStringLiteral("1-1-2"));
    EXPECT_EQ(sheet.text(3, C::Amount), normAmount);
    EXPECT_EQ(sheet.text(1, C::Amount), billAmount);
    EXPECT_TRUE(m_boxes->texts().isEmpty()) << m_boxes->texts().join(u'\n').toStdString();
}

// A price typed on the materials tab and saved there with Ctrl+S: the save reprices the sheets,
// so the file, the sheets once the tab is left and every package state one set of prices; the
// tab left afterwards changes nothing more, and closing asks nothing and writes nothing.
TEST_F(TypedAndLookedAtRoadTest, APriceTypedOnTheMaterialsTabAndSavedThereIsThePriceEveryPlaceStates)
{
    const QString file = savedUnitWork();
    ASSERT_FALSE(file.isEmpty());
    frmEdit* editor = openUnitWork(file);
    ASSERT_NE(editor, nullptr);
    const Figures before = editorFigures(*editor);
    showTab(5);
    ASSERT_EQ(editor->Tab(), frmEdit::MaterialsTab);
    const grid::GridModel& cj = *editor->vsfEdit(EditorGrid::Materials);
    // The dearest material line the sheets use: a new price moves the figures by more than a cent.
    int row = -1;
    for (int r = M::FirstDataRow; r < cj.rows(); ++r)
        if (modFuction::LeadingNumber(cj.text(r, M::MaterialId)) > 0 && modFuction::LeadingNumber(cj.text(r, M::Quantity)) > 0
            && (row < 0 || modFuction::LeadingNumber(cj.text(r, M::MarketAmount)) > modFuction::LeadingNumber(cj.text(row, M::MarketAmount))))
            row = r;
    ASSERT_GT(row, 0) << "no material line";
    const QString name = cj.text(row, M::Name);
    const double price = modFuction::LeadingNumber(cj.text(row, M::MarketPrice));
    const QString typed = modFuction::FormatNumber(price + 12.2, QStringLiteral("0.00"));
    typePrice(editor, row, typed);
    ASSERT_EQ(cj.text(row, M::MarketPrice), typed);
    ASSERT_EQ(editor->slotRecord().NeedSave, -1) << "a typed price is an edit";

    backToTheMainWindow();
    pressCommandKey(Qt::Key_S, Qt::ControlModifier);
    EXPECT_EQ(editor->slotRecord().NeedSave, 0);
    const QByteArray saved = bytesOf(file);
    // The packages read the file as the save wrote it.
    const Figures jinan = jinanFigures(QStringLiteral("一号楼"));
    const Figures rizhao = rizhaoFigures(QStringLiteral("一号楼"));

    // The editor's figures once the tab is left are the saved ones.
    showTab(2);
    const Figures after = editorFigures(*editor);
    ASSERT_TRUE(after.total && before.total);
    EXPECT_NE(road::cents(*after.total), road::cents(*before.total)) << "the price reached the sheets";
    EXPECT_EQ(editor->slotRecord().NeedSave, 0) << "leaving the tab after the save changes nothing";
    for (const Figures& place : {jinan, rizhao}) {
        SCOPED_TRACE(place.place.toStdString());
        EXPECT_TRUE(place.error.isEmpty()) << place.error.toStdString();
        if (place.total)
            EXPECT_EQ(road::cents(*place.total), road::cents(*after.total));
        if (!place.fees.isEmpty()) {
            ASSERT_EQ(place.fees.size(), after.fees.size());
            for (qsizetype i = 0; i < after.fees.size(); ++i)
                EXPECT_EQ(road::cents(place.fees[i].second), road::cents(after.fees[i].second)) << after.fees[i].first.toStdString();
        }
        for (const road::Material& m : place.materials)
            if (m.name == name)
                EXPECT_EQ(road::cents(m.marketPrice), road::cents(modFuction::LeadingNumber(typed))) << name.toStdString();
    }
    EXPECT_EQ(closeAll(), QStringList()) << "nothing unsaved";
    EXPECT_EQ(bytesOf(file), saved) << "closing wrote the file again";
}

// ---- closing after a look ---------------------------------------------------------------------

class ClosingAfterALookRoadTest;

struct LookCase {
    const char* name;
    std::function<void(ClosingAfterALookRoadTest&, frmEdit*)> look;
};

class ClosingAfterALookRoadTest : public TypedAndLookedAtRoadTest, public ::testing::WithParamInterface<LookCase> {
public:
    void SetUp() override
    {
        TypedAndLookedAtRoadTest::SetUp();
        // The lookups as the program registers them, before an editor offers their tools.
        app::registerLookupWindows();
    }
    static void everyTab(ClosingAfterALookRoadTest& road, frmEdit*)
    {
        for (int position = 1; position <= 7; ++position)
            road.showTab(position);
        road.showTab(2);
    }
    static void materialsTab(ClosingAfterALookRoadTest& road, frmEdit*)
    {
        road.showTab(5);
        road.showTab(2);
    }
    static void normBrowser(ClosingAfterALookRoadTest&, frmEdit* editor)
    {
        QAction* finder = editor->barEdit(frmEdit::SubItemTab)->action(QStringLiteral("FBDE"));
        ASSERT_NE(finder, nullptr);
        finder->trigger();
        flushEvents();
        QWidget* browser = editor::mainBars()->toolWidget(QStringLiteral("FindDEWin"));
        ASSERT_NE(browser, nullptr);
        // Its lists walked with the arrow keys.
        int walked = 0;
        for (grid::GridWidget* list : browser->findChildren<grid::GridWidget*>()) {
            if (!list->isVisible() || list->model()->rowCount() < 2)
                continue;
            list->setFocus();
            for (int i = 0; i < 3; ++i)
                QTest::keyClick(list, Qt::Key_Down);
            flushEvents();
            ++walked;
        }
        EXPECT_GT(walked, 0) << "the browser lists nothing";
    }
    static void packageMade(ClosingAfterALookRoadTest& road, frmEdit*)
    {
        const Figures jinan = road.jinanFigures(QStringLiteral("一号楼"));
        EXPECT_TRUE(jinan.error.isEmpty()) << jinan.error.toStdString();
    }
};

TEST_P(ClosingAfterALookRoadTest, AUnitWorkOnlyLookedAtClosesWithoutAQuestionOrAWrite)
{
    const QString file = savedUnitWork();
    ASSERT_FALSE(file.isEmpty());
    const QByteArray saved = bytesOf(file);
    frmEdit* editor = openUnitWork(file);
    ASSERT_NE(editor, nullptr);
    GetParam().look(*this, editor);
    EXPECT_EQ(editor->slotRecord().NeedSave, 0) << "nothing of the user's changed";
    EXPECT_EQ(closeAll(), QStringList());
    EXPECT_EQ(bytesOf(file), saved) << "the file was written";
    // Opened and closed once more: again no question and no write.
    ASSERT_NE(openUnitWork(file), nullptr);
    EXPECT_EQ(closeAll(), QStringList());
    EXPECT_EQ(bytesOf(file), saved);
}

INSTANTIATE_TEST_SUITE_P(Looks, ClosingAfterALookRoadTest,
                         ::testing::Values(LookCase{"EveryTab", &ClosingAfterALookRoadTest::everyTab},
                                           LookCase{"TheMaterialsTab", &ClosingAfterALookRoadTest::materialsTab},
                                           LookCase{"TheNormBrowser", &ClosingAfterALookRoadTest::normBrowser},
                                           LookCase{"APackageMade", &ClosingAfterALookRoadTest::packageMade}),
                         [](const auto& info) { return std::string(info.param.name); });

// A quantity typed: closing asks; No leaves the file as it was, Yes writes the change.
TEST_F(TypedAndLookedAtRoadTest, AChangedUnitWorkAsksAndWritesOnlyAfterAYes)
{
    const QString file = savedUnitWork();
    ASSERT_FALSE(file.isEmpty());
    const QByteArray saved = bytesOf(file);
    for (const ui::Answer answer : {ui::Answer::No, ui::Answer::Yes}) {
        frmEdit* editor = openUnitWork(file);
        ASSERT_NE(editor, nullptr);
        typeQuantity(editor, 1, QStringLiteral("120"));
        ASSERT_EQ(editor->vsfEdit(EditorGrid::SubItems)->text(1, C::Quantity), QStringLiteral("120.00"));
        EXPECT_EQ(closeAll(answer), QStringList{QStringLiteral("单位工程“一号楼/土建”\n是否保存所做的修改！")});
        EXPECT_EQ(bytesOf(file) == saved, answer == ui::Answer::No);
    }
    frmEdit* editor = openUnitWork(file);
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(editor->vsfEdit(EditorGrid::SubItems)->text(1, C::Quantity), QStringLiteral("120.00"));
}

}  // namespace
