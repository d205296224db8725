// The quantity import on real editor windows of the shipped sample: the dialog, its road with
// real keys, file dialog and boxes, and the first activation of a unit work made from a quantity
// file.
#include "imports/ImportWindowFixture.h"
#include "imports/QuantityFixture.h"
#include "imports/RoadSupport.h"

#include "editor/sheets/EditorGlobals.h"
#include "editor/window/FirstActivation.h"
#include "foundation/modFuction.h"
#include "imports/core/QuantityImport.h"
#include "imports/core/QuantityRows.h"
#include "imports/frmGetQDGcl.h"
#include "platform/ui/RecordingFileDialogResponder.h"
#include "platform/ui/RecordingResponder.h"
#include "startup/SettingsTable.h"

#include <QMessageBox>
#include <QPushButton>
#include <QTimer>
#include <optional>
#include <QTest>

using namespace wintest;
using namespace qtest;
namespace C = SheetColumns;

namespace {

// Runs the quantity import through real editor windows and reads the outcome back from the
// editor's sheets. SetUp writes an eight-row quantity file and hooks the import, the ready-mix
// flag and a market-price counter into the editor's environment. The tests then reach the import
// by two roads. On the first, the dialog is given its editor and its file before cmdPut_Click or a
// key starts the import; on the second, an editor carrying a quantity file name is switched to the
// sub-item tab. Windows and dialogs may delete themselves late, so the tests hold them by QPointer
// and flush deferred deletions before looking.
class QuantityImportWindowTest : public ImportWindowFixture {
protected:
    void SetUp() override
    {
        ImportWindowFixture::SetUp();
        // A skip inside the base SetUp only returns from that function, so it has to be asked for
        // here; otherwise the rest would run without a prepared fixture.
        if (IsSkipped())
            return;
        // The mark is a global that an import sets. Left over from an earlier test it would make
        // an import without ready-mix concrete look as if it had some.
        imports::ConcreteMarked = false;
        // A copy of the current environment is changed and set back whole, so hooks other than
        // these three keep what the base fixture gave them.
        editor::Environment env = editor::environment();
        env.importQuantities = [](QWidget* e, const QString& p) { return imports::ImportQuantityFile(e, p); };
        env.importedReadyMix = [] { return imports::ConcreteMarked; };
        // The lambda captures the fixture and counts into it, so it may be called only while this
        // test object lives.
        env.showMarketPrices = [this](QWidget*) { ++marketPricesShown; };
        editor::setEnvironment(env);
        billFile = path(QStringLiteral("工程.bs"));
        // Row 0 of the grid is the caption, so the rows below are 1 to 8: the measure bill is 5,
        // the row never to import 6, 砖基础 7 and its norm 8. The tests use these numbers directly;
        // inserting a row here shifts them. A failed assertion in SetUp keeps the test body from
        // running.
        ASSERT_TRUE(writeQuantityFile(billFile, {
            title("土石方工程"),
            bill("010101001001", "平整场地", "100"),
            norm("1-1-1", "人工挖一般土方 普通土", "10"),
            norm("1-1-2H", "人工挖一般土方 坚土 换", "5"),
            bill("011701001001", "综合脚手架", "300"),
            never("x", "不导入"),
            bill("010401001001", "砖基础", "20"),
            norm("4-2-1", "M5.0混合砂浆加气混凝土砌块墙", "2"),
        }));
    }
    // Cells hold text, so amounts are compared as the number the text starts with.
    static double number(const grid::GridModel& g, int row, int col) { return modFuction::LeadingNumber(g.text(row, col)); }

    // processEvents does not deliver DeferredDelete events by itself, so they are sent explicitly
    // first. Without that a dialog closed through deleteLater would still exist when its QPointer
    // is checked.
    static void flushDeletes()
    {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QApplication::processEvents();
    }

    QString billFile;
    // Starts at 0 in every test, because the framework makes a new fixture object for each.
    int marketPricesShown = 0;
};

TEST_F(QuantityImportWindowTest, TheDialogImportsTheSubItemRowsPricedAndMarksTheRowsToReview)
{
    frmEdit* w = showWindow(prepareUnitWork());
    ASSERT_EQ(w->Tab(), frmEdit::SubItemTab);
    // On the heap and without a delete here, because the dialog goes away by itself after the
    // import; the QPointer then turns null.
    QPointer<frmGetQDGcl> d = new frmGetQDGcl;
    d->setTargetEditor(w);
    d->setGetgclFile(billFile);
    // The measure bill and the row never to import are hidden on the sub-item tab.
    EXPECT_FALSE(imports::quantity::isShown(d->vsfGcl(), 5));
    EXPECT_FALSE(imports::quantity::isShown(d->vsfGcl(), 6));
    EXPECT_TRUE(imports::quantity::isShown(d->vsfGcl(), 7));

    ui::RecordingResponder boxes;
    boxes.setDefaultAnswer(ui::Answer::Yes);  // the sheet holds 平整场地: replace it
    d->cmdPut_Click();
    EXPECT_EQ(boxes.texts(), QStringList{QStringLiteral("是否覆盖原有记录？")});
    flushDeletes();
    EXPECT_TRUE(d.isNull());  // the dialog closed after the import

    const grid::GridModel& g = *w->vsfEdit(EditorGrid::SubItems);
    EXPECT_EQ(g.text(1, C::Name), QStringLiteral("土石方工程"));
    const int billRow = rowOfCode(g, QStringLiteral("010101001001"));
    ASSERT_GT(billRow, 0);
    EXPECT_EQ(g.text(billRow, C::Name), QStringLiteral("平整场地"));
    EXPECT_GT(modFuction::LeadingNumber(g.text(billRow, C::RecordId)), 0);  // found in the bill library
    EXPECT_DOUBLE_EQ(number(g, billRow, C::Quantity), 100);
    const int normRow = rowOfCode(g, QStringLiteral("1-1-1"));
    // The norm must directly follow its bill, so the file's order and nesting are kept. An
    // assertion, since the checks below read this row.
    ASSERT_EQ(normRow, billRow + 1);
    EXPECT_GT(number(g, normRow, C::UnitPrice), 0);  // priced by the cell-edit handler
    // The norm's quantity divided by its bill's, with two decimals: 10 / 100 gives 0.10.
    EXPECT_EQ(g.text(normRow, C::ContentRatio), QStringLiteral("0.10"));
    // The measure bill was hidden in the dialog, and hidden rows do not reach the sheet.
    EXPECT_EQ(rowOfCode(g, QStringLiteral("011701001001")), -1);
    EXPECT_GT(rowOfCode(g, QStringLiteral("010401001001")), normRow);
    const int converted = rowOfCode(g, QStringLiteral("1-1-2H"));
    ASSERT_GT(converted, 0);
    // The code ends in H, a converted norm, so the row is coloured red for review; the plain norm
    // 1-1-1 must not be.
    EXPECT_EQ(g.cellForeColor(converted, C::Name), QColor(255, 0, 0));
    EXPECT_NE(g.cellForeColor(normRow, C::Name), QColor(255, 0, 0));
    // No main-material rows were called up, the state is back, the unit work changed.
    EXPECT_TRUE(InteractiveEntry);
    EXPECT_FALSE(SuspendUndo);
    EXPECT_EQ(modStart::SettingsTable.Value(11), 0);
    EXPECT_EQ(w->slotRecord().NeedSave, -1);
    // Replacing the rows must leave the caption row alone; the measure sheet's caption serves as
    // the reference.
    EXPECT_EQ(g.text(0, C::Code), w->vsfEdit(EditorGrid::Measures)->text(0, C::Code));
}

TEST_F(QuantityImportWindowTest, NormModeImportsNormsIntoTheSubItemSheetFromAnotherTab)
{
    UnitWorkSetup setup;
    setup.mode = kNormPricing;
    frmEdit* w = showWindow(prepareUnitWork(setup));
    // Starts on a tab that is neither of the two sheets, to show that norm mode moves the editor
    // to the sub-items by itself.
    w->setTab(frmEdit::OtherItemsTab);
    const QString ys = path(QStringLiteral("工程.ys"));
    ASSERT_TRUE(writeQuantityFile(ys, {title("土方"), norm("A1-1-1", "人工挖一般土方 普通土", "12"), norm("补-1", "补充项", "3")}));
    frmGetQDGcl d;
    d.setTargetEditor(w);
    d.setGetgclFile(ys);
    ui::RecordingResponder boxes;
    boxes.setDefaultAnswer(ui::Answer::Yes);
    d.cmdPut_Click();
    EXPECT_EQ(w->Tab(), frmEdit::SubItemTab);
    const grid::GridModel& g = *w->vsfEdit(EditorGrid::SubItems);
    // The system letter A is dropped for the library lookup, but the sheet keeps the code as the
    // file has it.
    const int normRow = rowOfCode(g, QStringLiteral("A1-1-1"));
    ASSERT_GT(normRow, 0);
    EXPECT_GT(number(g, normRow, C::UnitPrice), 0);
    // 12 m3 in base units is 1.2 of the norm's 10m3.
    EXPECT_DOUBLE_EQ(number(g, normRow, C::BaseQuantity), 12);
    EXPECT_DOUBLE_EQ(number(g, normRow, C::Quantity), 1.2);
    const int extra = rowOfCode(g, QStringLiteral("补-1"));
    ASSERT_GT(extra, 0);
    // Supplementary items, with codes starting in 补, get row kind 9 and are marked red for review.
    EXPECT_EQ(g.text(extra, C::RowKind), QStringLiteral("9"));
    EXPECT_EQ(g.cellForeColor(extra, C::Name), QColor(255, 0, 0));
}

TEST_F(QuantityImportWindowTest, TheDialogClosesWithItsEditorAndNeverWritesIntoAnother)
{
    frmEdit* first = showWindow(prepareUnitWork());
    // Opened after the first, so a dialog that followed the latest window instead of its own
    // target would pick this one.
    frmEdit* second = openUnitWork(UnitWorkSetup{kBillPricing, QStringLiteral("安装工程")});
    QPointer<frmGetQDGcl> d = new frmGetQDGcl;
    d->setTargetEditor(first);
    d->setGetgclFile(billFile);
    EXPECT_EQ(d->mEditIndex(), modMDI::slotOfWindow(first));
    // A copy by value, not a reference, so that a later write into the second sheet shows up as a
    // difference.
    const grid::GridModel before = *second->vsfEdit(EditorGrid::SubItems);
    // The editor goes while the dialog still points at it; the dialog must follow, and its
    // deletion may be deferred, hence the flush.
    delete first;
    flushDeletes();
    EXPECT_TRUE(d.isNull());
    EXPECT_TRUE(*second->vsfEdit(EditorGrid::SubItems) == before);
}

TEST_F(QuantityImportWindowTest, ABadFileIsNamedAndTheDialogKeepsWhatItShowed)
{
    frmEdit* w = showWindow(prepareUnitWork());
    frmGetQDGcl d;
    d.setTargetEditor(w);
    d.setGetgclFile(billFile);
    // Copied after the file was loaded and filtered, so the comparison below covers hidden rows as
    // well as texts.
    const grid::GridModel shown = d.vsfGcl();
    const QString bad = path(QStringLiteral("坏.bs"));
    writeFile(bad, QByteArray("not a grid"));
    // Created after the good file was loaded, so the single box counted belongs to the bad one.
    ui::RecordingResponder boxes;
    d.setGetgclFile(bad);
    ASSERT_EQ(boxes.texts().size(), 1);
    EXPECT_TRUE(boxes.texts()[0].contains(QStringLiteral("坏.bs")));
    EXPECT_TRUE(d.vsfGcl() == shown);
    // The file name stays with the rows on display; 导入 after a failed choice therefore still means
    // the last good file.
    EXPECT_EQ(d.GetgclFile(), billFile);
}

// The road: the dialog on screen, 删除 and 浏览 by keys, the file dialog answered, the overwrite
// box closed by a timer with a real key, 导入 by a key.
TEST_F(QuantityImportWindowTest, RoadBrowseFiltersTheNewFileDeleteAndImportByKeys)
{
    frmEdit* w = showWindow(prepareUnitWork());
    auto* d = new frmGetQDGcl;
    QPointer<frmGetQDGcl> guard(d);
    d->setTargetEditor(w);
    // Held in an optional so that it can be taken away midway: the boxes up to the import are
    // recorded, the overwrite box has to be a real one.
    std::optional<ui::RecordingResponder> quiet(std::in_place);
    d->setGetgclFile(path(QStringLiteral("无.bs")));  // missing: told, nothing shown
    EXPECT_EQ(quiet->texts().size(), 1);
    d->show();
    QApplication::processEvents();

    ui::RecordingFileDialogResponder files;
    // Queued before the key press, because the click handler asks for the file at once.
    files.queueAnswer(billFile);
    auto* browse = d->findChild<QPushButton*>(QStringLiteral("cmdOpen"));
    ASSERT_NE(browse, nullptr);
    browse->setFocus();
    QTest::keyClick(browse, Qt::Key_Space);
    EXPECT_EQ(files.lastRequest().filter, QStringLiteral("标底工程量(*.bs)|*.bs"));
    // The file chosen in the dialog is filtered as the first one would be: the measure bill hides.
    EXPECT_FALSE(imports::quantity::isShown(d->vsfGcl(), 5));
    EXPECT_FALSE(imports::quantity::isShown(d->vsfGcl(), 6));

    // 删除 takes the current row (砖基础's norm) out.
    d->vsfGcl().setCurrentCell(8, 2);
    auto* del = d->findChild<QPushButton*>(QStringLiteral("cmdDel"));
    del->setFocus();
    QTest::keyClick(del, Qt::Key_Space);
    EXPECT_EQ(d->vsfGcl().rows(), 8);

    // The recorder has to be gone before 导入 is pressed, or it would answer the question and no
    // real box would open.
    quiet.reset();
    RealBoxes boxes;
    auto* put = d->findChild<QPushButton*>(QStringLiteral("cmdPut"));
    put->setFocus();
    QTest::keyClick(put, Qt::Key_Space);
    flushDeletes();
    EXPECT_TRUE(guard.isNull());
    const grid::GridModel& g = *w->vsfEdit(EditorGrid::SubItems);
    EXPECT_GT(rowOfCode(g, QStringLiteral("010401001001")), 0);
    EXPECT_EQ(rowOfCode(g, QStringLiteral("4-2-1")), -1);
    // The sheet held this bill before the import, so appending would give 2 and replacing gives 1.
    int bills = 0;
    for (int r = 1; r < g.rows(); ++r)
        bills += g.text(r, C::Code) == QStringLiteral("010101001001") ? 1 : 0;
    EXPECT_EQ(bills, 1);  // the sheet's own row was replaced
    EXPECT_EQ(boxes.texts, QStringList{QStringLiteral("是否覆盖原有记录？")});
}

// A unit work made from a quantity file opens with its quantities: the sub-items and, asked for
// with 1#, the measures.
TEST_F(QuantityImportWindowTest, FirstActivationImportsTheQuantitiesIntoBothSheets)
{
    frmEdit* w = openWindow(prepareUnitWork());
    ASSERT_EQ(w->Tab(), frmEdit::InfoTab);
    // The text before # says whether the measures are wanted too: 1# asks for both sheets, 0# for
    // the sub-items alone. It must be set before the tab changes, since that change starts the
    // import.
    w->setGet_msInProInfo(QStringLiteral("1#") + billFile);
    ui::RecordingResponder boxes;
    w->setTab(frmEdit::SubItemTab);
    // Other boxes are tolerated; only one saying 尚未提供 (not yet provided) fails the test.
    for (const QString& text : boxes.texts())
        EXPECT_FALSE(text.contains(QStringLiteral("尚未提供"))) << text.toStdString();
    // The request is used up by the activation, so no file name is left behind.
    EXPECT_TRUE(w->Get_msInProInfo().isEmpty());
    const grid::GridModel& sub = *w->vsfEdit(EditorGrid::SubItems);
    EXPECT_GT(rowOfCode(sub, QStringLiteral("010101001001")), 0);
    EXPECT_GT(number(sub, rowOfCode(sub, QStringLiteral("1-1-1")), C::UnitPrice), 0);
    EXPECT_EQ(rowOfCode(sub, QStringLiteral("011701001001")), -1);
    // The measure bill went into the measure sheet.
    EXPECT_GT(rowOfCode(*w->vsfEdit(EditorGrid::Measures), QStringLiteral("011701001001")), 0);
    EXPECT_EQ(rowOfCode(*w->vsfEdit(EditorGrid::Measures), QStringLiteral("010101001001")), -1);
    // This file has no ready-mix concrete, so the prices must not be asked for.
    EXPECT_EQ(marketPricesShown, 0);
    EXPECT_TRUE(InteractiveEntry);
}

TEST_F(QuantityImportWindowTest, FirstActivationInNormModeAsksForMarketPricesAfterReadyMixConcrete)
{
    UnitWorkSetup setup;
    setup.mode = kNormPricing;
    frmEdit* w = openWindow(prepareUnitWork(setup));
    const QString ys = path(QStringLiteral("工程.ys"));
    // The second norm is the ready-mix one: its last field, 1, is the value expected in the Check
    // column further down.
    ASSERT_TRUE(writeQuantityFile(ys, {norm("1-1-1", "人工挖一般土方 普通土", "12"),
                                       norm("4-2-1'", "C30商品混凝土墙", "2", "0", "1")}));
    w->setGet_msInProInfo(QStringLiteral("0#") + ys);
    ui::RecordingResponder boxes;
    w->setTab(frmEdit::SubItemTab);
    const grid::GridModel& sub = *w->vsfEdit(EditorGrid::SubItems);
    const int concrete = rowOfCode(sub, QStringLiteral("4-2-1'"));
    ASSERT_GT(concrete, 0);
    EXPECT_EQ(sub.text(concrete, C::Check), QStringLiteral("1"));
    EXPECT_TRUE(imports::ConcreteMarked);
    // Exactly once, although the file has two norms: the question follows the whole import, not a
    // row.
    EXPECT_EQ(marketPricesShown, 1);
}

}  // namespace
