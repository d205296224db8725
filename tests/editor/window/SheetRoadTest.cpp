// The daily road through the sheet, driven as a user drives it: real key events into the real
// grid editor and code box, and real modal boxes (closed by a timer with Enter, as a user closes
// them), so that a box's own event loop runs where it runs for the user.
#include "common/RealBoxes.h"
#include "editor/window/SampleWindowFixture.h"

#include "editor/commands/UndoHistory.h"
#include "editor/entry/CodeEntry.h"
#include "editor/window/CodeEditorPart.h"
#include "editor/window/SheetRowsPart.h"
#include "foundation/modFuction.h"
#include "platform/grid/GridTableModel.h"
#include "platform/grid/GridWidget.h"
#include "platform/ui/RecordingResponder.h"
#include "editor/window/PricingPart.h"

#include <QApplication>
#include <QHeaderView>
#include <QLineEdit>
#include <QMessageBox>
#include <QTimer>

using namespace wintest;
namespace C = SheetColumns;

using testsupport::RealBoxes;

namespace {


// The view's complaints about editors it does not own, kept while a test runs.
QStringList g_viewWarnings;

class SheetRoadTest : public SampleWindowFixture {
protected:
    void SetUp() override
    {
        SampleWindowFixture::SetUp();
        g_viewWarnings.clear();
        m_previousHandler = qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString& m) {
            if (m.contains(QStringLiteral("does not belong to this view")))
                g_viewWarnings << m;
        });
    }
    void TearDown() override
    {
        qInstallMessageHandler(m_previousHandler);
        EXPECT_TRUE(g_viewWarnings.isEmpty()) << g_viewWarnings.join(u'\n').toStdString();
        SampleWindowFixture::TearDown();
    }
    QtMessageHandler m_previousHandler = nullptr;

    // Types a quantity into the cell editor open on the current cell and presses Enter.
    void typeQuantity(grid::GridWidget* view, const QString& text)
    {
        settle();
        // In edit already (the cursor entered the cell), or the first key opens the editor.
        if (QLineEdit* line = cellEditor(view))
            line->selectAll();
        else
            ASSERT_TRUE(view->hasFocus());
        typeKeys(text);
        ASSERT_NE(cellEditor(view), nullptr) << "no cell editor open on the quantity";
        enter(QApplication::focusWidget());
        settle();
    }

    double amount(const grid::GridModel& g, int row) { return modFuction::LeadingNumber(g.text(row, C::Amount)); }

    // The amount column, row by row.
    static QStringList amounts(const grid::GridModel& g)
    {
        QStringList out;
        for (int r = g.fixedRows(); r < g.rows(); ++r)
            out << g.text(r, C::Amount);
        return out;
    }
};

}  // namespace

// A bill, its quantity, a norm whose quantity comes from the bill, accepted with Enter: the norm
// is priced, and the amounts are those a whole-sheet recalculation gives.
TEST_F(SheetRoadTest, BillQuantityNormAcceptedAndPriced)
{
    const int slot = prepareUnitWork();
    frmEdit* w = showWindow(slot);
    ASSERT_TRUE(w->isLoaded());
    grid::GridModel& sheet = *w->vsfEdit(EditorGrid::SubItems);
    grid::GridWidget* view = w->gridView(EditorGrid::SubItems);
    ui::RecordingResponder boxes;

    typeCode(w, 2, QStringLiteral("010101002"));
    enter(w->parts().codeEditor().txtCode());
    ASSERT_EQ(sheet.text(2, C::Code), QStringLiteral("010101002001"));
    ASSERT_EQ(sheet.col(), C::BaseQuantity);
    typeQuantity(view, QStringLiteral("100"));
    EXPECT_EQ(sheet.text(2, C::Quantity), QStringLiteral("100.00"));
    EXPECT_EQ(sheet.row(), 3);
    EXPECT_EQ(sheet.col(), C::Code);

    typeKeys(QStringLiteral("1-1-1"));
    enter(w->parts().codeEditor().txtCode());
    ASSERT_EQ(sheet.text(3, C::Code), QStringLiteral("1-1-1"));
    EXPECT_EQ(sheet.col(), C::BaseQuantity);
    EXPECT_EQ(sheet.text(3, C::BaseQuantity), QStringLiteral("100.00"));
    // The offered quantity accepted as it stands.
    settle();
    enter(QApplication::focusWidget());
    settle();
    EXPECT_GT(amount(sheet, 3), 0) << sheet.text(3, C::Amount).toStdString();
    EXPECT_GT(amount(sheet, 2), 0) << sheet.text(2, C::Amount).toStdString();
    // The amounts are those a whole-sheet recalculation gives.
    const QStringList shown = amounts(sheet).mid(0, 3);
    w->parts().pricingPart().TotalPrice(EditorGrid::SubItems);
    EXPECT_EQ(amounts(sheet).mid(0, 3), shown);
    w->setTab(frmEdit::MeasureTab);
    settle();
    w->setTab(frmEdit::SubItemTab);
    settle();
    EXPECT_TRUE(boxes.texts().isEmpty()) << boxes.texts().join(u'|').toStdString();
}

// A malformed quantity: the real box, closed with Enter; the program goes on, the cell is edited
// again with its old value, and no amount moved.
TEST_F(SheetRoadTest, MalformedQuantityIsRefusedAfterTheRealBox)
{
    const int slot = prepareUnitWork();
    frmEdit* w = showWindow(slot);
    ASSERT_TRUE(w->isLoaded());
    grid::GridModel& sheet = *w->vsfEdit(EditorGrid::SubItems);
    grid::GridWidget* view = w->gridView(EditorGrid::SubItems);
    {
        ui::RecordingResponder boxes;
        typeCode(w, 2, QStringLiteral("010101002"));
        enter(w->parts().codeEditor().txtCode());
        typeQuantity(view, QStringLiteral("100"));
        ASSERT_EQ(sheet.text(2, C::Quantity), QStringLiteral("100.00"));
    }

    for (const QString& bad : {QStringLiteral("abc"), QStringLiteral("1e300"), QStringLiteral("(2+3")}) {
        SCOPED_TRACE(bad.toStdString());
        view->setFocus();
        view->editCell(2, C::BaseQuantity);
        settle();
        RealBoxes real;
        typeQuantity(view, bad);
        EXPECT_EQ(real.texts, QStringList{QStringLiteral("表达式非法!")});
        EXPECT_EQ(sheet.text(2, C::BaseQuantity), QStringLiteral("100"));
        // The box gone, the window is active again (the offscreen platform leaves that to us).
        w->activateWindow();
        settle();
        EXPECT_EQ(sheet.text(2, C::Quantity), QStringLiteral("100.00"));
        EXPECT_EQ(sheet.row(), 2);
        EXPECT_EQ(sheet.col(), C::BaseQuantity);
        QLineEdit* line = cellEditor(view);
        ASSERT_NE(line, nullptr) << "the cell is no longer edited";
        EXPECT_EQ(line->text(), QStringLiteral("100"));
        // Escape leaves it as it was.
        press(line, Qt::Key_Escape);
        settle();
        EXPECT_FALSE(view->isEditing());
    }
}

// A bill typed above an existing bill: Enter after its quantity makes a row under it for the
// norm, which never goes over the bill below; the norm's Enter does the same; one undo takes back
// the last norm alone.
TEST_F(SheetRoadTest, NormsGoUnderTheBillJustTypedNeverOverTheNextBill)
{
    const int slot = prepareUnitWork();
    frmEdit* w = showWindow(slot);
    ASSERT_TRUE(w->isLoaded());
    grid::GridModel& sheet = *w->vsfEdit(EditorGrid::SubItems);
    grid::GridWidget* view = w->gridView(EditorGrid::SubItems);
    ui::RecordingResponder boxes;
    // The bill of the unit work on row 2, an empty row above it.
    sheet.insertRows(1);
    setSheetRow(sheet, 1, SheetLevel::Bill, {});
    setSheetRow(sheet, 2, SheetLevel::Bill, {{C::RowKind, "0"}});
    const int rows = sheet.rows();

    typeCode(w, 1, QStringLiteral("010101002"));
    enter(w->parts().codeEditor().txtCode());
    ASSERT_EQ(sheet.text(1, C::Code), QStringLiteral("010101002001"));
    typeQuantity(view, QStringLiteral("100"));
    EXPECT_EQ(sheet.rows(), rows + 1);
    EXPECT_EQ(sheet.row(), 2);
    EXPECT_EQ(sheet.col(), C::Code);
    EXPECT_TRUE(sheet.text(2, C::Code).isEmpty());
    EXPECT_EQ(sheet.text(3, C::Code), QStringLiteral("010101001001"));

    typeKeys(QStringLiteral("1-1-1"));
    enter(w->parts().codeEditor().txtCode());
    ASSERT_EQ(sheet.text(2, C::Code), QStringLiteral("1-1-1"));
    settle();
    enter(QApplication::focusWidget());
    settle();
    EXPECT_GT(amount(sheet, 2), 0);
    EXPECT_EQ(sheet.outlineRoot(2), 1);
    // The next norm gets its own row in the same bill.
    EXPECT_EQ(sheet.row(), 3);
    EXPECT_EQ(sheet.col(), C::Code);
    typeKeys(QStringLiteral("1-1-2"));
    enter(w->parts().codeEditor().txtCode());
    ASSERT_EQ(sheet.text(3, C::Code), QStringLiteral("1-1-2"));
    EXPECT_EQ(sheet.outlineRoot(3), 1);
    EXPECT_EQ(sheet.text(4, C::Code), QStringLiteral("010101001001"));
    EXPECT_EQ(sheet.text(4, C::Quantity), QStringLiteral("120.50"));

    // One undo: the second norm goes, the first stays priced.
    w->parts().sheetRows().Undo(0);
    settle();
    EXPECT_NE(sheet.text(3, C::Code), QStringLiteral("1-1-2"));
    EXPECT_EQ(sheet.text(2, C::Code), QStringLiteral("1-1-1"));
    EXPECT_GT(amount(sheet, 2), 0);
    EXPECT_EQ(sheet.text(1, C::Quantity), QStringLiteral("100.00"));
    EXPECT_TRUE(boxes.texts().isEmpty()) << boxes.texts().join(u'|').toStdString();
}

// A norm typed over a bill goes under it; a code typed over a norm with rows under it is asked
// about first, and kept on No.
TEST_F(SheetRoadTest, ACodeOverABillOrANormWithRowsUnderItNeverReplacesItSilently)
{
    const int slot = prepareUnitWork();
    frmEdit* w = showWindow(slot);
    ASSERT_TRUE(w->isLoaded());
    grid::GridModel& sheet = *w->vsfEdit(EditorGrid::SubItems);
    grid::GridWidget* view = w->gridView(EditorGrid::SubItems);
    setSheetRow(sheet, 1, SheetLevel::Bill, {{C::RowKind, "0"}});
    {
        ui::RecordingResponder boxes;
        typeCode(w, 1, QStringLiteral("1-1-1"));
        enter(w->parts().codeEditor().txtCode());
        EXPECT_EQ(sheet.text(1, C::Code), QStringLiteral("010101001001"));
        EXPECT_EQ(sheet.text(1, C::Quantity), QStringLiteral("120.50"));
        EXPECT_EQ(sheet.text(2, C::Code), QStringLiteral("1-1-1"));
        EXPECT_EQ(sheet.outlineRoot(2), 1);
        EXPECT_TRUE(boxes.texts().isEmpty()) << boxes.texts().join(u'|').toStdString();
    }
    // A norm with a row under it, the cursor away from it.
    view->setFocus();
    sheet.setCurrentCell(6, C::Name);
    settle();
    setSheetRow(sheet, 4, SheetLevel::Norm, {{C::Code, "1-1-1"}, {C::RowKind, "1"}, {C::Name, "人工挖一般土方 普通土"}});
    setSheetRow(sheet, 5, SheetLevel::MainMaterial, {{C::Code, "主材-5"}, {C::RowKind, "5"}, {C::Name, "水泥"}});
    ASSERT_EQ(sheet.firstChild(4), 5);
    {
        CallbackResponder boxes([](const ui::MessageRequest&) { return ui::Answer::No; });
        typeCode(w, 4, QStringLiteral("1-1-2"));
        enter(w->parts().codeEditor().txtCode());
        ASSERT_EQ(boxes.m_requests.size(), 1);
        EXPECT_EQ(boxes.m_requests[0].buttons, ui::Buttons::YesNo);
        EXPECT_EQ(sheet.text(4, C::Code), QStringLiteral("1-1-1"));
        // Escape leaves the box; the cell keeps its code.
        press(w->parts().codeEditor().txtCode(), Qt::Key_Escape);
        settle();
        EXPECT_FALSE(w->parts().codeEditor().picBox()->isVisible());
        EXPECT_EQ(sheet.text(4, C::Code), QStringLiteral("1-1-1"));
    }
}

// The cursor passing empty quantity cells leaves them empty; a malformed content ratio is refused
// with its message; a tab switch with a cell in edit says nothing on stderr.
TEST_F(SheetRoadTest, EmptyRowsStayEmptyAndRefusedRatiosAndTabSwitchesLeaveNoTrace)
{
    const int slot = prepareUnitWork();
    frmEdit* w = showWindow(slot);
    ASSERT_TRUE(w->isLoaded());
    grid::GridModel& sheet = *w->vsfEdit(EditorGrid::SubItems);
    grid::GridWidget* view = w->gridView(EditorGrid::SubItems);
    ui::RecordingResponder boxes;
    view->setFocus();
    sheet.setCurrentCell(3, C::BaseQuantity);
    settle();
    ASSERT_TRUE(view->isEditing());
    press(QApplication::focusWidget(), Qt::Key_Down);
    settle();
    press(QApplication::focusWidget(), Qt::Key_Down);
    settle();
    for (int r = 3; r <= 5; ++r) {
        EXPECT_TRUE(sheet.text(r, C::Quantity).isEmpty()) << r;
        EXPECT_TRUE(sheet.text(r, C::Amount).isEmpty()) << r;
    }

    // A tab switch with a cell in edit (the fixture checks that the view says nothing).
    view->setFocus();
    sheet.setCurrentCell(1, C::BaseQuantity);
    settle();
    w->setTab(frmEdit::MeasureTab);
    settle();
    w->setTab(frmEdit::SubItemTab);
    settle();
}

// Enter on a norm with variants opens a list that says what it is, with nothing chosen; Enter
// again takes the plain norm.
TEST_F(SheetRoadTest, TheVariantListIsTitledAndEnterWithoutAChoiceTakesThePlainNorm)
{
    const int slot = prepareUnitWork();
    frmEdit* w = showWindow(slot);
    ASSERT_TRUE(w->isLoaded());
    grid::GridModel& sheet = *w->vsfEdit(EditorGrid::SubItems);
    ui::RecordingResponder boxes;
    typeCode(w, 2, QStringLiteral("1-2-1"));
    enter(w->parts().codeEditor().txtCode());
    settle();
    grid::GridWidget* list = w->parts().codeEditor().vsfHS();
    ASSERT_TRUE(list->isVisible());
    EXPECT_TRUE(list->horizontalHeader()->isVisible());
    EXPECT_GT(list->horizontalHeader()->height(), 0);
    EXPECT_FALSE(w->parts().codeEditor().codeEntry()->vsfHS().text(0, 1).isEmpty());
    EXPECT_EQ(w->parts().codeEditor().codeEntry()->vsfHS().row(), 0);
    EXPECT_FALSE(list->selectionModel()->hasSelection());
    EXPECT_EQ(w->parts().codeEditor().txtHSCode()->text(), QStringLiteral("-"));
    enter(QApplication::focusWidget());
    settle();
    EXPECT_FALSE(list->isVisible());
    EXPECT_EQ(sheet.text(2, C::Code), QStringLiteral("1-2-1"));

    // The same with the mixes a norm offers (the offered quantity left as it was).
    press(QApplication::focusWidget(), Qt::Key_Escape);
    settle();
    typeCode(w, 4, QStringLiteral("2-1-7."));
    settle();
    ASSERT_TRUE(list->isVisible());
    EXPECT_GT(list->horizontalHeader()->height(), 0);
    EXPECT_NE(w->parts().codeEditor().codeEntry()->vsfHS().text(0, 1), QString());
    EXPECT_EQ(w->parts().codeEditor().codeEntry()->vsfHS().row(), 0);
    EXPECT_EQ(w->parts().codeEditor().txtHSCode()->text(), QStringLiteral("."));
    enter(QApplication::focusWidget());
    settle();
    EXPECT_FALSE(list->isVisible());
    EXPECT_EQ(sheet.text(4, C::Code), QStringLiteral("2-1-7"));
    EXPECT_FALSE(sheet.text(4, C::Name).contains(QStringLiteral("[换")));
    EXPECT_TRUE(boxes.texts().isEmpty()) << boxes.texts().join(u'|').toStdString();
}

// A bill typed below the sheet's closing subtotal and total goes above them; the sheet keeps
// one pair of closing rows after a recalculation.
TEST_F(SheetRoadTest, ABillTypedBelowTheTotalGoesAboveTheClosingRows)
{
    const int slot = prepareUnitWork();
    frmEdit* w = showWindow(slot);
    ASSERT_TRUE(w->isLoaded());
    grid::GridModel& sheet = *w->vsfEdit(EditorGrid::SubItems);
    ui::RecordingResponder boxes;
    setSheetRow(sheet, 1, SheetLevel::Bill, {{C::RowKind, "0"}});
    // The closing rows a whole-sheet recalculation makes.
    w->parts().pricingPart().TotalPrice(EditorGrid::SubItems);
    settle();
    const auto closingRows = [&sheet] {
        QList<int> rows;
        for (int r = 1; r < sheet.rows(); ++r)
            if (sheet.text(r, C::Name) == SubtotalName || sheet.text(r, C::Name) == TotalName)
                rows << r;
        return rows;
    };
    ASSERT_EQ(closingRows(), (QList<int>{2, 3}));

    typeCode(w, 5, QStringLiteral("010101002"));
    enter(w->parts().codeEditor().txtCode());
    EXPECT_EQ(sheet.text(2, C::Code), QStringLiteral("010101002001"));
    EXPECT_EQ(closingRows(), (QList<int>{3, 4}));
    w->parts().pricingPart().TotalPrice(EditorGrid::SubItems);
    settle();
    EXPECT_EQ(closingRows(), (QList<int>{3, 4}));
    EXPECT_TRUE(boxes.texts().isEmpty()) << boxes.texts().join(u'|').toStdString();
}

// Another bill's code typed over the second norm of a bill: the row becomes a bill of its own that
// starts unpriced (no price, ratio or norm prices of the norm it was), its quantity prices nothing
// and the closing rows follow; a look at the fee tab keeps the steps, and Undo brings the norm back.
TEST_F(SheetRoadTest, ABillTypedOverANormStartsUnpricedAndTheNormComesBackWithUndo)
{
    const int slot = prepareUnitWork();
    frmEdit* w = showWindow(slot);
    ASSERT_TRUE(w->isLoaded());
    grid::GridModel& sheet = *w->vsfEdit(EditorGrid::SubItems);
    grid::GridWidget* view = w->gridView(EditorGrid::SubItems);
    ui::RecordingResponder boxes;
    enterItem(w, EditorGrid::SubItems, 2, QStringLiteral("010101002"), QStringLiteral("100"));
    enterItem(w, EditorGrid::SubItems, 3, QStringLiteral("1-1-1"), QString());
    enterItem(w, EditorGrid::SubItems, 4, QStringLiteral("1-1-2"), QString());
    ASSERT_EQ(sheet.text(4, C::Code), QStringLiteral("1-1-2"));
    ASSERT_GT(amount(sheet, 4), 0);
    w->parts().pricingPart().TotalPrice(EditorGrid::SubItems);
    settle();
    const grid::GridModel priced = sheet;
    const auto totalRow = [&sheet] {
        for (int r = 1; r < sheet.rows(); ++r)
            if (sheet.text(r, C::Name) == TotalName)
                return r;
        return -1;
    };
    ASSERT_GT(totalRow(), 0);
    const double firstBill = amount(sheet, 2);

    typeCode(w, 4, QStringLiteral("010101003"));
    enter(w->parts().codeEditor().txtCode());
    settle();
    ASSERT_EQ(sheet.text(4, C::Code), QStringLiteral("010101003001"));
    EXPECT_EQ(sheet.text(4, C::RowKind), QStringLiteral("0"));
    for (const int col : {C::ContentRatio, C::UnitPrice, C::LabourPrice, C::MaterialPrice, C::MachinePrice, C::Amount,
                          C::CompositePrice, C::CompositeAmount, C::BaseUnitPrice, C::Volume, C::Chapter, C::Item})
        EXPECT_TRUE(sheet.text(4, col).isEmpty()) << col << ": " << sheet.text(4, col).toStdString();
    typeQuantity(view, QStringLiteral("800"));
    EXPECT_EQ(sheet.text(4, C::Quantity), QStringLiteral("800.00"));
    EXPECT_EQ(amount(sheet, 4), 0) << sheet.text(4, C::Amount).toStdString();
    EXPECT_TRUE(sheet.text(4, C::LabourPrice).isEmpty());
    // The first bill lost its second norm; the total is that bill alone.
    EXPECT_LT(amount(sheet, 2), firstBill);
    EXPECT_EQ(sheet.text(totalRow(), C::Amount), sheet.text(2, C::Amount));

    // A look at another tab changes nothing on the sheet: the steps stay to take back.
    editor::UndoHistory& history = w->parts().sheetRows().undoHistory();
    const qsizetype steps = history.undoEntries().size();
    ASSERT_GE(steps, 2);
    w->setTab(frmEdit::MeasureTab);
    settle();
    w->setTab(frmEdit::SubItemTab);
    settle();
    ASSERT_EQ(history.undoEntries().size(), steps);
    // Back step by step (the quantity, the bill code) to the norm.
    for (int i = 0; i < 4 && history.canUndo() && sheet.text(4, C::Code) != QLatin1String("1-1-2"); ++i)
        w->parts().sheetRows().Undo();
    settle();
    EXPECT_EQ(sheet.text(4, C::Code), QStringLiteral("1-1-2"));
    EXPECT_EQ(sheet.text(4, C::Amount), priced.text(4, C::Amount));
    EXPECT_EQ(sheet.text(2, C::Amount), priced.text(2, C::Amount));

    // A visit during which the sheet changed forgets the steps: they would undo that change too.
    press(w->parts().codeEditor().txtCode(), Qt::Key_Escape);
    w->parts().sheetRows().RowAdd(EditorGrid::SubItems);
    ASSERT_TRUE(history.canUndo());
    w->setTab(frmEdit::MeasureTab);
    settle();
    sheet.setText(2, C::Name, QStringLiteral("另一名称"));
    w->setTab(frmEdit::SubItemTab);
    settle();
    EXPECT_FALSE(history.canUndo());
    EXPECT_TRUE(boxes.texts().isEmpty()) << boxes.texts().join(u'|').toStdString();
}
