// Editing the sub-item sheet of a priced unit work as an estimator does, with real keys and the
// real modal windows: 工程量乘系数 from the keyboard, its content ratios and its one undo step; the
// cursor passing through quantities without offers; cells that mean nothing on a row refusing
// typing; the keyboard back on the sheet after a row is deleted; the fee summary rows of a
// norm-mode sheet up to date at once.
#include "ProjectRoad.h"

#include "common/ModalRoad.h"
#include "common/QStringPrinter.h"

#include "app/WindowCatalog.h"
#include "editor/dialogs/frmEdit_GclCoe.h"
#include "editor/iteminfo/NormEntryDialogs.h"
#include "editor/sheets/SheetColumns.h"
#include "editor/window/CodeEditorPart.h"
#include "editor/window/EditorParts.h"
#include "editor/window/SheetCommandsPart.h"
#include "editor/window/frmEdit.h"
#include "foundation/modFuction.h"
#include "platform/grid/GridModel.h"
#include "platform/grid/GridWidget.h"
#include "storage/StorageFolders.h"

#include <QApplication>
#include <QDialog>
#include <QFile>
#include <QLineEdit>
#include <QPointer>
#include <QRadioButton>
#include <QTest>
#include <QTimer>

namespace {

namespace C = SheetColumns;

void settle()
{
    for (int i = 0; i < 5; ++i)
        QApplication::processEvents();
}

double number(const grid::GridModel& g, int row, int col)
{
    return modFuction::LeadingNumber(g.text(row, col));
}

// The sheet's rows as code, quantity and content ratio, for a failure's message.
std::string rowsOf(const grid::GridModel& g)
{
    QString out;
    for (int r = 1; r < g.rows() && r < 12; ++r)
        out += QStringLiteral("\n%1 %2 q=%3 ratio=%4 amount=%5")
                   .arg(r)
                   .arg(g.text(r, C::Code), g.text(r, C::Quantity), g.text(r, C::ContentRatio), g.text(r, C::Amount));
    return out.toStdString();
}

// Every cell's text, row by row.
QStringList cellTexts(const grid::GridModel& g)
{
    QStringList rows;
    for (int r = 0; r < g.rows(); ++r) {
        QStringList cells;
        for (int c = 0; c < g.cols(); ++c)
            cells << g.text(r, c);
        rows << cells.join(u'|');
    }
    return rows;
}

class SheetEditsRoadTest : public road::ProjectRoad {
protected:
    void SetUp() override
    {
        road::ProjectRoad::SetUp();
        // As the program's start registers them.
        app::WindowCatalog::registerWindow(QStringLiteral("frmEdit_GclCoe"), [] { return new frmEdit_GclCoe; });
        app::WindowCatalog::registerWindow(QStringLiteral("frmEditMsgB"), [] { return new frmEditMsgB; });
    }
    void TearDown() override
    {
        road::ProjectRoad::TearDown();
        for (const QString& name : {QStringLiteral("frmEdit_GclCoe"), QStringLiteral("frmEditMsgB")}) {
            app::WindowCatalog::unload(name);
            app::WindowCatalog::unregisterWindow(name);
        }
    }
    // The keys pressed one after another on whatever has the keyboard.
    static void keys(std::initializer_list<std::pair<Qt::Key, Qt::KeyboardModifiers>> list)
    {
        for (const auto& [key, modifiers] : list) {
            QWidget* target = QApplication::focusWidget();
            ASSERT_NE(target, nullptr) << "nothing has the keyboard";
            QTest::keyClick(target, key, modifiers);
            settle();
        }
    }
    // The sheet has the keyboard on a cell, no editor open.
    static void onCell(frmEdit* editor, int row, int col)
    {
        grid::GridWidget* view = editor->gridView(EditorGrid::SubItems);
        editor->vsfEdit(EditorGrid::SubItems)->setCurrentCell(row, col);
        view->setFocus();
        settle();
    }
};

TEST_F(SheetEditsRoadTest, QuantityCoefficientFromTheKeyboardKeepsTheContentRatioAndUndoesInOneStep)
{
    frmEdit* editor = newUnitWork(QStringLiteral("一号楼"), QStringLiteral("土建"));
    ASSERT_NE(editor, nullptr) << m_boxes->texts().join(u'|').toStdString();
    grid::GridModel& sheet = *editor->vsfEdit(EditorGrid::SubItems);
    enterBillWithNorm(editor, 1, QStringLiteral("010101002"), QStringLiteral("300"), QStringLiteral("1-1-1"));
    ASSERT_EQ(sheet.text(2, C::Code), QStringLiteral("1-1-1")) << rowsOf(sheet);
    const QString quantity = sheet.text(2, C::Quantity);
    const QString ratio = sheet.text(2, C::ContentRatio);
    const QString billAmount = sheet.text(1, C::Amount);
    ASSERT_GT(number(sheet, 2, C::Quantity), 0) << rowsOf(sheet);
    ASSERT_GT(number(sheet, 1, C::Amount), 0) << rowsOf(sheet);
    const double q = number(sheet, 2, C::Quantity);
    const double r = number(sheet, 2, C::ContentRatio);
    ASSERT_NEAR(r, q / 300, 1e-9) << rowsOf(sheet);

    // The dialog from the menu, on the norm's row; Tab to the 本行 box, 2 typed, Alt+Y.
    onCell(editor, 2, C::Name);
    bool sawDialog = false;
    testroad::whileModal([&] { mainWindow().RunCommand(QStringLiteral("miECoe")); },
                         [&](QWidget* w) {
                             if (w->objectName() != QLatin1String("frmEdit_GclCoe") || sawDialog)
                                 return;
                             sawDialog = true;
                             testroad::activate(w);
                             auto* box = w->findChild<QLineEdit*>(QStringLiteral("txtCoe0"));
                             ASSERT_NE(box, nullptr);
                             for (int i = 0; i < 8 && QApplication::focusWidget() != box; ++i)
                                 keys({{Qt::Key_Tab, Qt::NoModifier}});
                             ASSERT_EQ(QApplication::focusWidget(), box) << "Tab never reaches the 本行 box";
                             keys({{Qt::Key_2, Qt::NoModifier}, {Qt::Key_Y, Qt::AltModifier}});
                             // A mnemonic clicks its button as the user sees it pressed.
                             for (int i = 0; i < 50 && w->isVisible(); ++i)
                                 QTest::qWait(10);
                             if (w->isVisible()) {
                                 ADD_FAILURE() << "Alt+Y left the dialog open";
                                 static_cast<QDialog*>(w)->reject();
                             }
                         });
    settle();
    ASSERT_TRUE(sawDialog);
    EXPECT_EQ(number(sheet, 2, C::Quantity), 2 * q) << rowsOf(sheet);
    EXPECT_EQ(number(sheet, 2, C::ContentRatio), modFuction::LeadingNumber(modFuction::FormatNumber(2 * r, QStringLiteral("0.00###"))))
        << rowsOf(sheet);
    EXPECT_NE(sheet.text(1, C::Amount), billAmount) << "the bill repriced";

    // One step back with Ctrl+Z, and forth with Ctrl+Y.
    onCell(editor, 2, C::Name);
    keys({{Qt::Key_Z, Qt::ControlModifier}});
    EXPECT_EQ(sheet.text(2, C::Code), QStringLiteral("1-1-1")) << rowsOf(sheet);
    EXPECT_EQ(sheet.text(2, C::Quantity), quantity) << rowsOf(sheet);
    EXPECT_EQ(sheet.text(2, C::ContentRatio), ratio) << rowsOf(sheet);
    EXPECT_EQ(sheet.text(1, C::Amount), billAmount) << rowsOf(sheet);
    onCell(editor, 2, C::Name);
    keys({{Qt::Key_Y, Qt::ControlModifier}});
    EXPECT_EQ(number(sheet, 2, C::Quantity), 2 * q) << rowsOf(sheet);
}

// The cursor passes through quantities with Down: nothing is offered for a quantity left as it
// was, nor for one typed again as the same number; a new quantity offers the associated norms
// once, and Escape there leaves the cursor where the key took it.
TEST_F(SheetEditsRoadTest, OnlyANewQuantityOffersTheAssociatedNormsAndEscapeKeepsTheCursor)
{
    frmEdit* editor = newUnitWork(QStringLiteral("一号楼"), QStringLiteral("土建"));
    ASSERT_NE(editor, nullptr) << m_boxes->texts().join(u'|').toStdString();
    grid::GridModel& sheet = *editor->vsfEdit(EditorGrid::SubItems);
    grid::GridWidget* view = editor->gridView(EditorGrid::SubItems);
    int offers = 0;
    const auto escapeOffers = [&](QWidget* w) {
        if (w->objectName() != QLatin1String("frmEditMsgB"))
            return;
        ++offers;
        testroad::activate(w);
        QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : w, Qt::Key_Escape);
    };
    testroad::whileModal(
        [&] { enterBillWithNorm(editor, 1, QStringLiteral("011102003"), QStringLiteral("950"), QStringLiteral("11-3-1")); },
        escapeOffers);
    ASSERT_EQ(sheet.text(2, C::Code), QStringLiteral("11-3-1")) << rowsOf(sheet);
    ASSERT_EQ(offers, 1) << "the norm's entry offers its associated norms";
    const QString quantity = sheet.text(2, C::Quantity);
    ASSERT_GT(number(sheet, 2, C::Quantity), 0);
    // The closing rows come with a visit of another tab.
    editor->setTab(frmEdit::MeasureTab);
    settle();
    editor->setTab(frmEdit::SubItemTab);
    settle();

    {
        SCOPED_TRACE("Down through the quantities");
        offers = 0;
        onCell(editor, 1, C::Quantity);
        testroad::whileModal(
            [&] {
                for (int i = 0; i < 3; ++i)
                    keys({{Qt::Key_Down, Qt::NoModifier}});
            },
            escapeOffers);
        EXPECT_EQ(offers, 0);
        EXPECT_EQ(sheet.text(2, C::Quantity), quantity);
        EXPECT_EQ(sheet.row(), 4);
        EXPECT_EQ(sheet.col(), C::Quantity);
    }
    {
        SCOPED_TRACE("the same quantity typed again");
        offers = 0;
        testroad::whileModal([&] { typeQuantity(editor, 2, QString::number(number(sheet, 2, C::Quantity))); }, escapeOffers);
        EXPECT_EQ(offers, 0);
        EXPECT_EQ(sheet.text(2, C::Quantity), quantity);
    }
    {
        SCOPED_TRACE("a new quantity, left with Down, the offer closed with Escape");
        offers = 0;
        onCell(editor, 2, C::Quantity);
        testroad::whileModal(
            [&] {
                for (const Qt::Key k : {Qt::Key_1, Qt::Key_2, Qt::Key_0})
                    keys({{k, Qt::NoModifier}});
                keys({{Qt::Key_Down, Qt::NoModifier}});
            },
            escapeOffers);
        settle();
        EXPECT_EQ(offers, 1);
        EXPECT_EQ(number(sheet, 2, C::Quantity), 120) << rowsOf(sheet);
        EXPECT_EQ(sheet.row(), 3);
        EXPECT_EQ(sheet.col(), C::Quantity);
        EXPECT_EQ(QApplication::focusWidget(), view->isEditing() ? QApplication::focusWidget() : view);
    }
}

// Typing into cells that mean nothing on a bill row: the cell takes no text, so nothing shows
// that nothing counts, and nothing of it is saved.
TEST_F(SheetEditsRoadTest, ABillRowRefusesTypingIntoCellsThatMeanNothingOnIt)
{
    frmEdit* editor = newUnitWork(QStringLiteral("一号楼"), QStringLiteral("土建"));
    ASSERT_NE(editor, nullptr) << m_boxes->texts().join(u'|').toStdString();
    grid::GridModel& sheet = *editor->vsfEdit(EditorGrid::SubItems);
    grid::GridWidget* view = editor->gridView(EditorGrid::SubItems);
    enterBillWithNorm(editor, 1, QStringLiteral("010101001"), QStringLiteral("1200"), QStringLiteral("1-3-1"));
    ASSERT_EQ(sheet.text(2, C::Code), QStringLiteral("1-3-1")) << rowsOf(sheet);
    const grid::GridModel before = sheet;
    const struct {
        const char* what;
        int row, col;
        const char* typed;
    } cells[] = {
        {"a bill's content ratio", 1, C::ContentRatio, "510"},
        {"a bill's material price", 1, C::MaterialPrice, "86"},
        {"a bill's labour price", 1, C::LabourPrice, "1300"},
        {"a bill's unit price, its composite price", 1, C::UnitPrice, "99"},
        {"a norm's amount", 2, C::Amount, "777"},
    };
    for (const auto& c : cells) {
        SCOPED_TRACE(c.what);
        typeIntoCell(view, c.row, c.col, QString::fromUtf8(c.typed));
        EXPECT_EQ(sheet.text(c.row, c.col).toStdString(), before.text(c.row, c.col).toStdString()) << rowsOf(sheet);
        EXPECT_FALSE(view->isEditing());
    }
    EXPECT_EQ(cellTexts(sheet).join(u'\n').toStdString(), cellTexts(before).join(u'\n').toStdString());
    EXPECT_TRUE(m_boxes->texts().isEmpty()) << m_boxes->texts().join(u'|').toStdString();

    // A norm's content ratio counts: its quantity follows.
    typeIntoCell(view, 2, C::ContentRatio, QStringLiteral("0.02"));
    EXPECT_EQ(number(sheet, 2, C::Quantity), 24) << rowsOf(sheet);
    EXPECT_NE(sheet.text(1, C::Amount), before.text(1, C::Amount)) << rowsOf(sheet);
}

// A norm-mode sheet shows its fee summary rows (建筑工程直接工程费 ...) once the fees were
// computed: a quantity typed afterwards, or a norm added, moves them at once, with no tab change.
TEST_F(SheetEditsRoadTest, ANormModeSheetsFeeSummaryRowsFollowATypedQuantityAtOnce)
{
    m_mode = kNormPricing;
    frmEdit* editor = newUnitWork(QStringLiteral("一号楼"), QStringLiteral("土建"));
    ASSERT_NE(editor, nullptr) << m_boxes->texts().join(u'|').toStdString();
    grid::GridModel& sheet = *editor->vsfEdit(EditorGrid::SubItems);
    enterNorm(editor, 1, QStringLiteral("1-1-1"), QStringLiteral("100"));
    enterNorm(editor, 2, QStringLiteral("1-1-1"), QStringLiteral("50"));
    save();
    const auto summaryRow = [&] {
        for (int r = sheet.rows() - 1; r >= 1; --r)
            if (sheet.text(r, C::RecordId) == QString::number(static_cast<int>(RowMarker::FeeSummary))
                && sheet.text(r, C::Name).endsWith(QStringLiteral("直接工程费")))
                return r;
        return -1;
    };
    const auto normsAmount = [&] {
        double sum = 0;
        for (int r = 1; r < sheet.rows(); ++r)
            if (!sheet.text(r, C::Code).isEmpty() && sheet.text(r, C::RowKind) == QLatin1String("1"))
                sum += number(sheet, r, C::Amount);
        return sum;
    };
    ASSERT_GT(summaryRow(), 2) << "the fee step writes its summary rows";
    ASSERT_EQ(number(sheet, summaryRow(), C::Amount), normsAmount());

    testroad::activate(&mainWindow());
    typeQuantity(editor, 2, QStringLiteral("60"));
    pressKey(Qt::Key_Escape);
    ASSERT_EQ(number(sheet, 2, C::Quantity), 60) << rowsOf(sheet);
    ASSERT_GT(summaryRow(), 2) << rowsOf(sheet);
    EXPECT_EQ(number(sheet, summaryRow(), C::Amount), normsAmount()) << rowsOf(sheet);
    EXPECT_EQ(sheet.text(2, C::Code), QStringLiteral("1-1-1"));

    // The fee sheet states the same sum.
    editor->setTab(frmEdit::FeeTab);
    settle();
    const grid::GridModel& fees = *editor->vsfEdit(EditorGrid::Fees);
    ASSERT_GT(fees.rows(), 1);
    EXPECT_EQ(modFuction::LeadingNumber(fees.text(1, FeeColumns::Amount)), normsAmount());

    // Without the fee template the step could only warn: an edit leaves the rows and shows no box
    // (the fee tab and the save tell of the missing template).
    editor->setTab(frmEdit::SubItemTab);
    settle();
    ASSERT_TRUE(QFile::remove(storage::AppPath() + QStringLiteral("/UserData/qf")));
    m_boxes->clear();
    testroad::activate(&mainWindow());
    typeQuantity(editor, 1, QStringLiteral("70"));
    pressKey(Qt::Key_Escape);
    settle();
    ASSERT_EQ(number(sheet, 1, C::Quantity), 70) << rowsOf(sheet);
    EXPECT_TRUE(m_boxes->texts().isEmpty()) << m_boxes->texts().join(u'|').toStdString();
}

// Delete on a row removes it and leaves the keyboard on the sheet with no editor open, so that
// Ctrl+Z at once brings the row back.
TEST_F(SheetEditsRoadTest, DeleteRemovesTheRowWithNoEditorOpenAndCtrlZBringsItBack)
{
    frmEdit* editor = newUnitWork(QStringLiteral("一号楼"), QStringLiteral("土建"));
    ASSERT_NE(editor, nullptr) << m_boxes->texts().join(u'|').toStdString();
    grid::GridModel& sheet = *editor->vsfEdit(EditorGrid::SubItems);
    grid::GridWidget* view = editor->gridView(EditorGrid::SubItems);
    enterBillWithNorm(editor, 1, QStringLiteral("010101002"), QStringLiteral("300"), QStringLiteral("1-1-1"));
    ASSERT_EQ(sheet.text(2, C::Code), QStringLiteral("1-1-1")) << rowsOf(sheet);
    // A subtotal under the bill, on the row after the norm.
    onCell(editor, 3, C::Name);
    editor->parts().sheetCommands().InputXJ(EditorGrid::SubItems);
    settle();
    ASSERT_EQ(sheet.text(3, C::RecordId), QString::number(static_cast<int>(RowMarker::Subtotal))) << rowsOf(sheet);
    const QString below = sheet.text(3, C::Name);
    const QString billAmount = sheet.text(1, C::Amount);

    onCell(editor, 2, C::Name);
    keys({{Qt::Key_Delete, Qt::NoModifier}});
    EXPECT_NE(sheet.text(2, C::Code).toStdString(), "1-1-1") << rowsOf(sheet);
    EXPECT_EQ(sheet.text(2, C::Name).toStdString(), below.toStdString()) << rowsOf(sheet);
    EXPECT_FALSE(view->isEditing());
    EXPECT_FALSE(editor->parts().codeEditor().picBox()->isVisible()) << "the code editor opened after the deletion";
    EXPECT_EQ(QApplication::focusWidget(), view);

    keys({{Qt::Key_Z, Qt::ControlModifier}});
    EXPECT_EQ(sheet.text(2, C::Code).toStdString(), "1-1-1") << rowsOf(sheet);
    EXPECT_EQ(sheet.text(1, C::Amount).toStdString(), billAmount.toStdString()) << rowsOf(sheet);
}

}  // namespace

namespace {

// Ctrl+S right after a bill's quantity (Enter has left the cursor on the empty row below it): the
// save closes the sheet with its 小计 and 合计 rows after that empty row, the cursor stays there,
// and the norm typed next goes under the bill instead of over the 合计 row.
TEST_F(SheetEditsRoadTest, ANormTypedAfterASaveStillGoesUnderTheBill)
{
    frmEdit* editor = newUnitWork(QStringLiteral("一号楼"), QStringLiteral("土建"));
    ASSERT_NE(editor, nullptr) << m_boxes->texts().join(u'|').toStdString();
    grid::GridModel& sheet = *editor->vsfEdit(EditorGrid::SubItems);
    testroad::activate(&mainWindow());
    typeCode(editor, 1, QStringLiteral("010101001"));
    typeText(QStringLiteral("100"));
    pressEnter();
    ASSERT_EQ(sheet.row(), 2) << rowsOf(sheet);

    pressKey(Qt::Key_S, Qt::ControlModifier);
    settle();
    // The save's progress tip came and went without taking the keyboard.
    ASSERT_NE(QApplication::focusWidget(), nullptr) << "nothing has the keyboard after the save";
    const auto rowNamed = [&](const QString& name) {
        for (int r = 1; r < sheet.rows(); ++r)
            if (sheet.text(r, C::Name) == name)
                return r;
        return -1;
    };
    ASSERT_GT(rowNamed(SubtotalName), 2) << "the save closes the sheet: " << rowsOf(sheet);
    EXPECT_EQ(sheet.row(), 2) << rowsOf(sheet);
    EXPECT_EQ(sheet.col(), C::Code);

    typeText(QStringLiteral("1-1-1"));
    pressEnter();
    pressEnter();  // the quantity offered, as it stands
    EXPECT_EQ(sheet.text(2, C::Code), QStringLiteral("1-1-1")) << rowsOf(sheet);
    EXPECT_GT(number(sheet, 2, C::Quantity), 0) << rowsOf(sheet);
    EXPECT_GT(number(sheet, 1, C::Amount), 0) << "the bill is priced by its norm: " << rowsOf(sheet);
    EXPECT_GT(rowNamed(TotalName), rowNamed(SubtotalName)) << "the total row stays: " << rowsOf(sheet);
    EXPECT_EQ(number(sheet, rowNamed(TotalName), C::Amount), number(sheet, 1, C::Amount)) << rowsOf(sheet);
}

}  // namespace
