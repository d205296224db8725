// A bill code typed over a norm, as a user types it into the real sheet with real keys: the norm's
// own rows (a main material) go with it, the new bill starts unpriced, the bill that lost the norm
// is priced by the rows it keeps (unpriced when it keeps none), and the closing rows (小计, 合计)
// show it at once, with no tab visited: the same cells a recalculation of the whole sheet gives,
// every column summing the same rows, the measure base with them. The unit work saved and reopened
// shows what was saved; and the norm with its rows comes back with Ctrl+Z.
#include "ProjectRoad.h"

#include "common/QStringPrinter.h"

#include "editor/pricing/SheetPricing.h"
#include "editor/pricing/SheetTotals.h"
#include "editor/sheets/SheetColumns.h"
#include "editor/window/CodeEditorPart.h"
#include "editor/window/EditorParts.h"
#include "editor/window/frmEdit.h"
#include "foundation/modFuction.h"
#include "platform/grid/GridModel.h"
#include "platform/grid/GridWidget.h"
#include "storage/PrjWindowInfo.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTest>

namespace {

namespace C = SheetColumns;

void settle()
{
    for (int i = 0; i < 5; ++i)
        QApplication::processEvents();
}

void press(QWidget* target, int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier, const QString& text = QString())
{
    ASSERT_NE(target, nullptr) << "nothing has the keyboard";
    QKeyEvent down(QEvent::KeyPress, key, modifiers, text);
    QApplication::sendEvent(target, &down);
    QKeyEvent up(QEvent::KeyRelease, key, modifiers, text);
    QApplication::sendEvent(target, &up);
    QApplication::processEvents();
}

void typeKeys(const QString& text)
{
    for (const QChar c : text) {
        int key = 0;
        if (c >= u'0' && c <= u'9')
            key = Qt::Key_0 + (c.unicode() - u'0');
        else if (c == u'-')
            key = Qt::Key_Minus;
        else if (c == u'.')
            key = Qt::Key_Period;
        else if (c == u'*')
            key = Qt::Key_Asterisk;
        press(QApplication::focusWidget(), key, Qt::NoModifier, QString(c));
    }
}

void enter()
{
    press(QApplication::focusWidget(), Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"));
    settle();
}

double number(const grid::GridModel& g, int row, int col)
{
    return modFuction::LeadingNumber(g.text(row, col));
}

qint64 cents(double v) { return road::cents(v); }

// The first row whose code begins with `code`; -1 when none does.
int rowOf(const grid::GridModel& g, const QString& code)
{
    for (int r = 1; r < g.rows(); ++r)
        if (g.text(r, C::Code).startsWith(code))
            return r;
    return -1;
}

// The sheet's rows as code, kind, level and amount, for a failure's message.
std::string rowsOf(const grid::GridModel& g)
{
    QString out;
    for (int r = 1; r < g.rows(); ++r)
        out += QStringLiteral("\n%1 [%2] %3 kind %4 level %5 amount %6").arg(r).arg(g.outlineLevel(r)).arg(g.text(r, C::Code), g.text(r, C::RowKind), g.text(r, C::Level), g.text(r, C::Amount));
    return out.toStdString();
}

// The rows of the closing rows (subtotal, total), top to bottom.
std::vector<int> closingRows(const grid::GridModel& g)
{
    std::vector<int> rows;
    for (int r = 1; r < g.rows(); ++r)
        if (g.text(r, C::RowKind) == QLatin1String("8")
            && (g.text(r, C::RecordId) == QLatin1String("-2") || g.text(r, C::RecordId) == QLatin1String("-5")))
            rows.push_back(r);
    return rows;
}

// Every figure cell of the closing rows, as shown.
QStringList closingCells(const grid::GridModel& g)
{
    QStringList cells;
    for (int r : closingRows(g))
        for (int col = C::Quantity; col <= C::ProvisionalPrice; ++col)
            cells << QStringLiteral("%1:%2=%3").arg(g.text(r, C::Name).trimmed()).arg(col).arg(g.text(r, col));
    return cells;
}

class BillOverNormRoadTest : public road::ProjectRoad {
protected:
    // A code typed into the code cell of a row and entered; a norm's mix choice is left as it is.
    void typeCode(frmEdit* editor, int row, const QString& code)
    {
        grid::GridWidget* view = editor->gridView(EditorGrid::SubItems);
        editor->vsfEdit(EditorGrid::SubItems)->setCurrentCell(row, C::Code);
        view->setFocus();
        settle();
        typeKeys(code);
        press(editor->parts().codeEditor().txtCode(), Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"));
        settle();
        if (QApplication::focusWidget() == editor->parts().codeEditor().txtHSCode())
            enter();
    }
    // The number typed into the cell editor the entry left open, and Enter; Enter alone takes the
    // number offered.
    void typeNumber(const QString& text)
    {
        if (auto* line = qobject_cast<QLineEdit*>(QApplication::focusWidget()))
            line->selectAll();
        typeKeys(text);
        enter();
    }

    // Each closing row shows the sums of the rows above it (its block for a subtotal): the bills'
    // amounts, and the labour and material of the rows under them, the same rows in every column.
    static void expectClosingRowsSumTheRows(const grid::GridModel& g)
    {
        const std::vector<int> closing = closingRows(g);
        ASSERT_FALSE(closing.empty()) << "no closing rows";
        double bills = 0, labour = 0, amount = 0;
        for (int r = 1; r < closing.front(); ++r) {
            if (g.text(r, C::RowKind) == QLatin1String("0"))
                bills += number(g, r, C::Amount);
            else if (number(g, r, C::Level) > 0 && g.text(r, C::RowKind) != QLatin1String("8")) {
                labour += number(g, r, C::LabourAmount);
                amount += number(g, r, C::Amount);
            }
        }
        for (int r : closing) {
            SCOPED_TRACE(g.text(r, C::Name).toStdString());
            EXPECT_EQ(cents(number(g, r, C::Amount)), cents(bills));
            EXPECT_EQ(cents(number(g, r, C::CompositeAmount)), cents(bills));
            EXPECT_EQ(cents(number(g, r, C::CompositeLabour)), cents(labour));
            EXPECT_EQ(cents(number(g, r, C::LabourAmount)), cents(labour));
            EXPECT_EQ(cents(number(g, r, C::CompositeMaterial)),
                      cents(amount - labour - number(g, r, C::CompositeMachine)));
        }
    }

    // Each bill is priced by the rows under it: its amount is its composite price times its
    // quantity, and a bill with no row under it shows no price.
    static void expectBillsPricedByTheirRows(const grid::GridModel& g)
    {
        for (int r = 1; r < g.rows(); ++r) {
            if (g.text(r, C::RowKind) != QLatin1String("0") || g.text(r, C::Code).isEmpty())
                continue;
            SCOPED_TRACE(g.text(r, C::Code).toStdString() + rowsOf(g));
            bool hasRows = false;
            for (int c = r + 1; c <= g.groupEnd(r); ++c)
                hasRows = hasRows || !g.text(c, C::Code).isEmpty();
            if (!hasRows) {
                EXPECT_EQ(cents(number(g, r, C::UnitPrice)), 0) << g.text(r, C::UnitPrice).toStdString();
                EXPECT_EQ(cents(number(g, r, C::Amount)), 0) << g.text(r, C::Amount).toStdString();
                EXPECT_EQ(cents(number(g, r, C::CompositeLabour)), 0);
            } else {
                EXPECT_GT(number(g, r, C::Amount), 0);
            }
        }
    }

    // The closing rows as a visit of the measure tab leaves them (a recalculation of the sheet).
    static QStringList afterATabVisit(frmEdit* editor)
    {
        editor->setTab(frmEdit::MeasureTab);
        settle();
        editor->setTab(frmEdit::SubItemTab);
        settle();
        return closingCells(*editor->vsfEdit(EditorGrid::SubItems));
    }
};

}  // namespace

TEST_F(BillOverNormRoadTest, TheClosingRowsShowABillTypedOverANormAtOnceAndAfterReopening)
{
    frmEdit* editor = newUnitWork(QStringLiteral("一号楼"), QStringLiteral("土建"));
    ASSERT_NE(editor, nullptr) << m_boxes->texts().join(u'|').toStdString();
    grid::GridModel& sheet = *editor->vsfEdit(EditorGrid::SubItems);

    // Bill A with two norms, the second with a main material (10 at 50.00); bill B with one norm.
    enterBillWithNorm(editor, 1, QStringLiteral("010101002"), QStringLiteral("100"), QStringLiteral("1-1-1"));
    ASSERT_EQ(sheet.text(2, C::Code), QStringLiteral("1-1-1"));
    typeCode(editor, 3, QStringLiteral("1-1-2"));
    enter();
    ASSERT_EQ(sheet.text(3, C::Code), QStringLiteral("1-1-2"));
    typeCode(editor, 4, QStringLiteral("*4"));
    ASSERT_EQ(sheet.text(4, C::RowKind), QStringLiteral("5")) << sheet.text(4, C::Code).toStdString();
    typeNumber(QStringLiteral("10"));
    typeNumber(QStringLiteral("50"));
    ASSERT_EQ(sheet.text(4, C::UnitPrice), QStringLiteral("50.00"));
    ASSERT_EQ(sheet.outlineParent(4), 3);
    typeCode(editor, 5, QStringLiteral("010101003"));
    typeNumber(QStringLiteral("50"));
    ASSERT_TRUE(sheet.text(5, C::Code).startsWith(QLatin1String("010101003")));
    typeCode(editor, 6, QStringLiteral("1-1-3"));
    enter();
    ASSERT_EQ(sheet.text(6, C::Code), QStringLiteral("1-1-3"));
    ASSERT_EQ(sheet.outlineRoot(6), 5);
    // The closing rows come with the first visit of another tab.
    const QStringList priced = afterATabVisit(editor);
    ASSERT_EQ(closingRows(sheet).size(), 2u);
    expectClosingRowsSumTheRows(sheet);
    const QString billA = sheet.text(1, C::Amount);
    const QString billB = sheet.text(5, C::Amount);
    ASSERT_GT(number(sheet, 5, C::Amount), 0);
    m_boxes->clear();

    {
        SCOPED_TRACE("a bill code over the norm with a main material, then Escape");
        typeCode(editor, 3, QStringLiteral("010101004"));
        ASSERT_EQ(m_boxes->texts().size(), 1) << m_boxes->texts().join(u'|').toStdString();  // replace it? Yes
        press(QApplication::focusWidget(), Qt::Key_Escape);
        settle();
        ASSERT_TRUE(sheet.text(3, C::Code).startsWith(QLatin1String("010101004")));
        // The norm's main material went with it: no row under the new bill.
        EXPECT_EQ(sheet.firstChild(3), -1) << rowsOf(sheet);
        for (int r = 1; r < sheet.rows(); ++r)
            EXPECT_NE(sheet.text(r, C::RowKind), QStringLiteral("5")) << "row " << r << " " << sheet.text(r, C::Name).toStdString();
        EXPECT_NE(sheet.text(1, C::Amount), billA) << "bill A priced by its one norm left";
        expectBillsPricedByTheirRows(sheet);
        // At once, as the whole sheet's recalculation gives them.
        expectClosingRowsSumTheRows(sheet);
        const QStringList atOnce = closingCells(sheet);
        EXPECT_NE(atOnce, priced);
        EXPECT_EQ(afterATabVisit(editor), atOnce);
    }
    {
        SCOPED_TRACE("the new bill's quantity");
        typeQuantity(editor, 3, QStringLiteral("800"));
        ASSERT_EQ(number(sheet, 3, C::Quantity), 800);
        EXPECT_EQ(cents(number(sheet, 3, C::Amount)), 0) << sheet.text(3, C::Amount).toStdString();
        EXPECT_EQ(cents(number(sheet, 3, C::CompositePrice)), 0) << sheet.text(3, C::CompositePrice).toStdString();
        expectClosingRowsSumTheRows(sheet);
    }
    {
        SCOPED_TRACE("bill B's only norm typed over with another bill's code, then Escape");
        const QStringList before = closingCells(sheet);
        const int b = rowOf(sheet, QStringLiteral("010101003"));
        const int norm = rowOf(sheet, QStringLiteral("1-1-3"));
        ASSERT_EQ(sheet.outlineRoot(norm), b) << rowsOf(sheet);
        typeCode(editor, norm, QStringLiteral("010101005"));
        press(QApplication::focusWidget(), Qt::Key_Escape);
        settle();
        ASSERT_TRUE(sheet.text(norm, C::Code).startsWith(QLatin1String("010101005"))) << rowsOf(sheet);
        // Bill B lost its only norm: its price went with it, in every column of the closing rows.
        EXPECT_EQ(sheet.firstChild(b), -1) << rowsOf(sheet);
        EXPECT_TRUE(sheet.text(b, C::CompositePrice).isEmpty()) << sheet.text(b, C::CompositePrice).toStdString();
        EXPECT_EQ(cents(number(sheet, b, C::Amount)), 0) << "was " << billB.toStdString();
        expectBillsPricedByTheirRows(sheet);
        expectClosingRowsSumTheRows(sheet);
        const QStringList atOnce = closingCells(sheet);
        EXPECT_NE(atOnce, before);
        EXPECT_EQ(afterATabVisit(editor), atOnce);
    }

    // The measure base reads the sheet's totals: the same rows as the closing rows.
    editor->setTab(frmEdit::MeasureTab);
    settle();
    const pricing::SheetTotals& totals = editor->pricing().sheetTotals();
    const int subtotal = closingRows(sheet).front();
    EXPECT_EQ(cents(totals.FBBillAmount), cents(number(sheet, subtotal, C::Amount)));
    EXPECT_EQ(cents(totals.FBLabourAmount), cents(number(sheet, subtotal, C::CompositeLabour)));
    const grid::GridModel& measures = *editor->vsfEdit(EditorGrid::Measures);
    const QStringList measureClosing = closingCells(measures);
    editor->setTab(frmEdit::SubItemTab);
    settle();
    const QStringList shown = closingCells(sheet);
    const QString file = editor->slotRecord().FilePath();

    // Saved, closed and reopened: the figures it saved, on every tab.
    save();
    closeEditors();
    editor = openUnitWork(file);
    ASSERT_NE(editor, nullptr);
    grid::GridModel& reopened = *editor->vsfEdit(EditorGrid::SubItems);
    EXPECT_EQ(closingCells(reopened), shown);
    EXPECT_EQ(afterATabVisit(editor), shown);
    editor->setTab(frmEdit::MeasureTab);
    settle();
    EXPECT_EQ(closingCells(*editor->vsfEdit(EditorGrid::Measures)), measureClosing);
    editor->setTab(frmEdit::SubItemTab);
    settle();
}

// The norm typed over comes back with its main material by Ctrl+Z, and the closing rows with it.
TEST_F(BillOverNormRoadTest, CtrlZBringsTheNormBackWithItsRows)
{
    frmEdit* editor = newUnitWork(QStringLiteral("一号楼"), QStringLiteral("土建"));
    ASSERT_NE(editor, nullptr) << m_boxes->texts().join(u'|').toStdString();
    grid::GridModel& sheet = *editor->vsfEdit(EditorGrid::SubItems);
    enterBillWithNorm(editor, 1, QStringLiteral("010101002"), QStringLiteral("100"), QStringLiteral("1-1-1"));
    typeCode(editor, 3, QStringLiteral("1-1-2"));
    enter();
    typeCode(editor, 4, QStringLiteral("*4"));
    typeNumber(QStringLiteral("10"));
    typeNumber(QStringLiteral("50"));
    ASSERT_EQ(sheet.outlineParent(4), 3);
    afterATabVisit(editor);
    const grid::GridModel before = sheet;
    const QStringList closing = closingCells(sheet);
    ASSERT_FALSE(closing.isEmpty());

    typeCode(editor, 3, QStringLiteral("010101004"));
    press(QApplication::focusWidget(), Qt::Key_Escape);
    settle();
    ASSERT_TRUE(sheet.text(3, C::Code).startsWith(QLatin1String("010101004")));
    ASSERT_NE(closingCells(sheet), closing);

    grid::GridWidget* view = editor->gridView(EditorGrid::SubItems);
    view->setFocus();
    settle();
    for (int i = 0; i < 3 && sheet.text(3, C::Code) != QLatin1String("1-1-2"); ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Z, Qt::ControlModifier);
        settle();
    }
    EXPECT_EQ(sheet.text(3, C::Code), QStringLiteral("1-1-2"));
    EXPECT_EQ(sheet.text(4, C::RowKind), QStringLiteral("5"));
    EXPECT_EQ(sheet.outlineParent(4), 3);
    for (int col : {C::Amount, C::CompositeAmount, C::CompositePrice})
        EXPECT_EQ(sheet.text(1, col), before.text(1, col)) << col;
    EXPECT_EQ(closingCells(sheet), closing);
}
