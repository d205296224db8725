// The unit work's information-price dialog (信息价设置) and its file comparison (文件比对) over a
// fake editor: listing and restoring, the coefficient, 设置为市场价 whole or not at all, the page kept
// however the dialog closes, the files and the workbooks; road tests with real keys, clicks and
// modal boxes.
#include <gtest/gtest.h>

#include "analysis/prices/InfoPriceFiles.h"
#include "analysis/prices/PriceCollectionWindows.h"
#include "analysis/prices/PriceComparison.h"
#include "analysis/prices/PricesFixture.h"
#include "analysis/prices/frmEdit_BDEXCEL.h"
#include "analysis/prices/frmEdit_CJXXJ.h"
#include "platform/grid/GridFile.h"
#include "platform/grid/GridWidget.h"
#include "platform/office/XlsxReader.h"
#include "platform/office/XlsxWriter.h"
#include "platform/system/DesktopOpen.h"
#include "platform/ui/RecordingFileDialogResponder.h"
#include "platform/ui/RecordingResponder.h"
#include "startup/AppFolders.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

namespace {

using namespace analysis::prices;
using namespace pricetest;

// Drives two dialogs over a fake editor inside a temporary folder and checks what they write back,
// leave on disk and report. SetUp redirects the global folder set and window seam, and TearDown
// restores both. In between, a test passes an editor from makeEditor to a dialog, works its grid
// and buttons, and reads the editor and files. Recorders held as locals stand in for message boxes
// and file dialogs; a file answer is queued before the click that needs it. The Road tests call
// exec() and act from a timer, with real message boxes. ComparisonWindow adds a workbook to the
// same fixture.
class UnitWorkWindows : public ::testing::Test {
public:
    void SetUp() override
    {
        ASSERT_TRUE(home.isValid());
        // The folder set is a global, so its old value is copied before RecordAppFolders points it
        // at the temporary directory; taken later, the copy would hold the test's own paths.
        saved = modStart::AppFolders;
        modStart::RecordAppFolders(home.path());
        QDir().mkpath(modStart::AppFolders.Excel);
        QDir().mkpath(home.filePath(QStringLiteral("信息价")));
        work = home.filePath(QStringLiteral("Prj/1/土建"));
        QDir().mkpath(work);
        savedSeam = windowSeam();
        // The flag is read at each call, not captured by value, so a test can switch the lookup
        // window on after SetUp has run.
        windowSeam().has = [this](const QString& name) { return lookupThere && name == kLookupWindow; };
        // No window opens here: the call is noted as the window's name, a space and its GetPath
        // parameter, and returns at once.
        windowSeam().showModal = [this](const QString& name, QWidget*, const QVariantMap& p) {
            modal << name + QLatin1Char(' ') + p.value(QStringLiteral("GetPath")).toString();
        };
    }
    void TearDown() override
    {
        // Both lambdas in the seam capture this fixture, so they have to leave the global before
        // the fixture is destroyed. The dialogs are locals of the test bodies and are already gone
        // by now.
        windowSeam() = savedSeam;
        modStart::AppFolders = saved;
    }

    // The editor a dialog opens for; the dialog owns it, the test keeps a view of it.
    WritingEditor* makeEditor()
    {
        auto* e = new WritingEditor;
        e->materials = unitWorkMaterials();
        e->subItems = sheetWithMainMaterials();
        e->slot.WorkFolder = work;
        e->slot.UnitName = QStringLiteral("土建");
        // Deliberately not the same as UnitName: the export test expects 办公楼土建 in the sheet
        // header, which shows that the name is taken from here and not from the shorter 土建.
        e->slot.InfoText[5] = QStringLiteral("办公楼土建");
        return e;
    }

    // Types one cell as a user would: opens the cell's editor, replaces its text by key events and
    // ends with Enter. An ASSERT that fails in here leaves only this helper, and the calling test
    // goes on.
    static void type(frmEdit_CJXXJ& w, int row, int col, const QString& text)
    {
        grid::GridWidget* view = w.gridView();
        // Item views dispose of a closed cell editor with a deferred delete. Flushing those first
        // keeps the line edit of an earlier call from turning up in the search below.
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        w.priceGrid().setCurrentCell(row, col);
        ASSERT_TRUE(view->editCell(row, col));
        QLineEdit* editor = nullptr;
        for (QLineEdit* e : view->viewport()->findChildren<QLineEdit*>())
            if (e->isVisible())
                editor = e;
        // The search goes through the viewport's children and takes a visible line edit; without
        // this stop a missing one would be a null dereference in the next line.
        ASSERT_NE(editor, nullptr);
        editor->selectAll();
        QTest::keyClicks(editor, text);
        QTest::keyClick(editor, Qt::Key_Return);
        // Enter may leave events queued; they are run here so that the caller reads the grid after
        // the entry has taken effect.
        QApplication::processEvents();
        QApplication::processEvents();
    }

    // Holds every file the tests write and is removed together with the fixture, after TearDown.
    QTemporaryDir home;
    modStart::AppFolderSet saved;
    WindowSeam savedSeam;
    // The unit work's folder. The price page is the file CJXXJ in it, so two dialogs whose editors
    // come from makeEditor share one page.
    QString work;
    bool lookupThere = false;
    // One entry for each showModal call, in call order.
    QStringList modal;
};

TEST_F(UnitWorkWindows, TheDialogListsTheMaterialsAndSetsMarketPricesThenKeepsThePage)
{
    // Created before the dialog, so it is there for messages given while the dialog opens, and, as
    // locals die in reverse order, it also outlives the dialog.
    ui::RecordingResponder boxes;
    WritingEditor* editor = makeEditor();
    frmEdit_CJXXJ w(editor);
    w.show();
    grid::GridModel& g = w.priceGrid();
    // Five materials below the heading rows.
    ASSERT_EQ(g.rows(), C::FirstDataRow + 5);
    EXPECT_EQ(w.coefficientBox()->text(), QStringLiteral("0"));
    EXPECT_FALSE(w.taxIncludedBox()->isChecked());
    EXPECT_FALSE(w.button(QStringLiteral("cmdFind"))->isEnabled());  // no lookup window yet
    EXPECT_GT(g.colWidth(C::MarketPrice), 0);
    // Width 0 hides the column, but its cells stay in the model.
    EXPECT_EQ(g.colWidth(C::ListRow), 0);

    const int wire = rowOfName(g, QStringLiteral("镀锌低碳钢丝"));
    const int pipe = rowOfName(g, QStringLiteral("钢管"));
    // The text goes straight into the model and enterPrice then works on it as an entry, with no
    // cell editor or keys involved.
    g.setText(wire, C::InfoPrice, QStringLiteral("5.6"));
    ASSERT_TRUE(enterPrice(g, wire, C::InfoPrice, 0));
    g.setText(pipe, C::InfoPrice, QStringLiteral("13"));
    ASSERT_TRUE(enterPrice(g, pipe, C::InfoPrice, 0));
    w.cmdSure_Click();
    EXPECT_TRUE(boxes.texts().isEmpty()) << boxes.lastText().toStdString();
    EXPECT_FALSE(w.isVisible());
    EXPECT_EQ(w.result(), QDialog::Accepted);
    // Accepting hides the dialog but does not destroy it, so the editor it owns can still be read.
    EXPECT_EQ(editor->materials.text(2, M::MarketPrice), QStringLiteral("5.60"));
    // With a tax rate of 13 % this is 5.60 × 1.13 = 6.328, rounded to 6.33.
    EXPECT_EQ(editor->materials.text(2, M::TaxIncludedPrice), QStringLiteral("6.33"));
    EXPECT_EQ(editor->materials.text(6, M::MarketPrice), QStringLiteral("13.00"));
    // The price of the pipe has to go beyond the material list: into the unit price of sheet row 3
    // and the material price of sheet row 5.
    EXPECT_EQ(editor->subItems.text(3, S::UnitPrice), QStringLiteral("13.00"));
    EXPECT_EQ(editor->subItems.text(5, S::MaterialPrice), QStringLiteral("13.00"));
    EXPECT_GE(editor->changes, 1);

    // The page went with the unit work; at the next opening the prices are back, the coefficient
    // amount "0" and each market price its information price.
    grid::GridModel page;
    ASSERT_TRUE(grid::GridFile::load(work + QStringLiteral("/CJXXJ"), page));
    EXPECT_EQ(page.text(wire, C::InfoPrice), QStringLiteral("5.60"));
    // makeEditor delivers the materials as they were before any price was set, so the prices found
    // in this second dialog can come only from the page on disk.
    frmEdit_CJXXJ again(makeEditor());
    again.show();
    EXPECT_EQ(again.priceGrid().text(wire, C::InfoPrice), QStringLiteral("5.60"));
    EXPECT_EQ(again.priceGrid().text(wire, C::Coefficient), QStringLiteral("0"));
    EXPECT_EQ(again.priceGrid().text(pipe, C::MarketPrice), QStringLiteral("13.00"));
}

// Checks that setting market prices is all or nothing: one bad row among two priced ones must keep
// the good one from being written too.
TEST_F(UnitWorkWindows, AFailureIsToldTheUnitWorkStaysAndTheDialogStaysOpen)
{
    ui::RecordingResponder boxes;
    WritingEditor* editor = makeEditor();
    // Row 3 is the cement. The snapshot below is taken after this change, so it already holds the
    // bad rate and a later difference can come only from the dialog.
    editor->materials.setText(3, M::TaxRate, QStringLiteral("-1"));
    const grid::GridModel before = editor->materials;
    frmEdit_CJXXJ w(editor);
    w.show();
    grid::GridModel& g = w.priceGrid();
    for (const char* name : {"镀锌低碳钢丝", "水泥 32.5"}) {
        const int r = rowOfName(g, QString::fromUtf8(name));
        g.setText(r, C::InfoPrice, QStringLiteral("20"));
        ASSERT_TRUE(enterPrice(g, r, C::InfoPrice, 0));
    }
    // Needed for the failure: the rate of -1 matters only with tax included. The modal test
    // further down sets the same prices with the box clear and succeeds.
    w.taxIncludedBox()->setChecked(true);
    w.cmdSure_Click();
    ASSERT_EQ(boxes.texts().size(), 1);
    EXPECT_TRUE(boxes.lastText().contains(QStringLiteral("税率不能为-1"))) << boxes.lastText().toStdString();
    EXPECT_TRUE(w.isVisible());
    // The wire is priced too and has nothing wrong with it, yet its row must be unchanged as well.
    EXPECT_TRUE(editor->materials == before);
    EXPECT_EQ(editor->changes, 0);
    // Closed by its close box: the unit work unchanged, the page still kept.
    w.close();
    EXPECT_TRUE(editor->materials == before);
    EXPECT_TRUE(QFileInfo::exists(work + QStringLiteral("/CJXXJ")));
}

// The coefficient typed as keys reaches the rows priced before it.
TEST_F(UnitWorkWindows, ACoefficientTypedRecomputesEveryPricedRow)
{
    ui::RecordingResponder boxes;
    frmEdit_CJXXJ w(makeEditor());
    w.show();
    grid::GridModel& g = w.priceGrid();
    const int wire = rowOfName(g, QStringLiteral("镀锌低碳钢丝"));
    type(w, wire, C::InfoPrice, QStringLiteral("100"));
    EXPECT_EQ(g.text(wire, C::MarketPrice), QStringLiteral("100.00"));
    // Selecting the initial "0" makes the typed 5 replace it. No Enter follows, so the rows must
    // be recomputed by the change of text alone.
    w.coefficientBox()->selectAll();
    QTest::keyClicks(w.coefficientBox(), QStringLiteral("5"));
    // The coefficient is a percentage and its column shows the amount: 5 % of 100 is 5.00, giving
    // a market price of 105.00.
    EXPECT_EQ((QStringList{g.text(wire, C::Coefficient), g.text(wire, C::MarketPrice)}), (QStringList{"5.00", "105.00"}));
    const int cement = rowOfName(g, QStringLiteral("水泥 32.5"));
    type(w, cement, C::InquiryPrice, QStringLiteral("300"));
    // A row priced after the coefficient was set gets it too, here from the inquiry column: 300 ×
    // 5 % = 15.00, in all 315.00.
    EXPECT_EQ((QStringList{g.text(cement, C::Coefficient), g.text(cement, C::MarketPrice)}), (QStringList{"15.00", "315.00"}));
    EXPECT_TRUE(boxes.texts().isEmpty());
}

// An unreadable page must not block the dialog: one message naming the file, then the five
// materials listed as if there were no page.
TEST_F(UnitWorkWindows, ADamagedPageIsToldAndTheDialogOpensFromTheMaterials)
{
    ui::RecordingResponder boxes;
    // Written before the dialog is built, since the page is looked for when the dialog opens.
    QFile f(work + QStringLiteral("/CJXXJ"));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("\x89MFG damaged");
    f.close();
    frmEdit_CJXXJ w(makeEditor());
    w.show();
    ASSERT_EQ(boxes.texts().size(), 1);
    EXPECT_TRUE(boxes.lastText().contains(QStringLiteral("CJXXJ"))) << boxes.lastText().toStdString();
    EXPECT_EQ(w.priceGrid().rows(), C::FirstDataRow + 5);
}

// With the editor no longer living there are no materials to list, so opening gives one message
// and a grid of heading rows only. Accepting gives a second message. Closing must then write no
// page, or the next opening would find one without materials.
TEST_F(UnitWorkWindows, WithoutItsEditorTheDialogSaysSoAndKeepsNoPage)
{
    ui::RecordingResponder boxes;
    WritingEditor* editor = makeEditor();
    editor->living = false;
    frmEdit_CJXXJ w(editor);
    w.show();
    ASSERT_EQ(boxes.texts().size(), 1);
    EXPECT_EQ(w.priceGrid().rows(), C::FirstDataRow);
    w.cmdSure_Click();
    EXPECT_EQ(boxes.texts().size(), 2);
    w.close();
    EXPECT_FALSE(QFileInfo::exists(work + QStringLiteral("/CJXXJ")));
}

// Station files in capitals, several averaged, a .gxxj saved and imported again, the table
// exported through the save dialog, the lookup by class name.
TEST_F(UnitWorkWindows, PriceFilesImportSaveExportAndLookUp)
{
    ui::RecordingResponder boxes;
    ui::RecordingFileDialogResponder dialogs;
    sys::RecordingUrlOpener opener;
    // Set before the dialogs open, as it decides whether their cmdFind button is enabled.
    lookupThere = true;
    frmEdit_CJXXJ w(makeEditor());
    w.show();
    grid::GridModel& g = w.priceGrid();
    // Writes a station file with one heading row and two priced rows, for the wire and the cement.
    // It checks with EXPECT because ASSERT can't be used in a function that returns a value.
    const auto stationFile = [&](const QString& name, const char* wirePrice, const char* cementPrice) {
        grid::GridModel file;
        file.setCols(13);
        file.setRows(3);
        file.setFixedRows(1);
        file.setText(1, StationColumns::Code, QStringLiteral("3010012"));
        file.setText(1, StationColumns::Price, QString::fromLatin1(wirePrice));
        file.setText(2, StationColumns::Code, QStringLiteral("401031"));
        file.setText(2, StationColumns::Price, QString::fromLatin1(cementPrice));
        const QString path = home.filePath(QStringLiteral("信息价/") + name);
        EXPECT_TRUE(grid::GridFile::save(file, path));
        return path;
    };
    // One suffix in capitals and one in small letters; both files have to count for the averages
    // below.
    const QString a = stationFile(QStringLiteral("一月.SXXJ"), "5", "300");
    const QString b = stationFile(QStringLiteral("二月.sxxj"), "6", "320");
    const int wire = rowOfName(g, QStringLiteral("镀锌低碳钢丝"));
    const int cement = rowOfName(g, QStringLiteral("水泥 32.5"));
    const int concrete = rowOfName(g, QStringLiteral("C20现浇混凝土"));
    dialogs.queueFiles({a, b});
    QTest::mouseClick(w.button(QStringLiteral("cmdGet")), Qt::LeftButton);
    EXPECT_TRUE(boxes.texts().isEmpty()) << boxes.lastText().toStdString();
    EXPECT_EQ(dialogs.lastRequest().start, home.filePath(QStringLiteral("信息价")));
    // Averages of the two files: (5 + 6) / 2 = 5.50 for the wire and (300 + 320) / 2 = 310.00 for
    // the cement.
    EXPECT_EQ(g.text(wire, C::InfoPrice), QStringLiteral("5.50"));
    EXPECT_EQ(g.text(cement, C::MarketPrice), QStringLiteral("310.00"));
    EXPECT_EQ(g.text(concrete, C::InquiryPrice), QStringLiteral("400.00"));  // not in the files: its norm price
    EXPECT_TRUE(w.sourceLabel().startsWith(QStringLiteral("[文件来源:]-"))) << w.sourceLabel().toStdString();

    // Saved as .gxxj, then imported into a dialog of a fresh unit work.
    const QString gxxj = home.filePath(QStringLiteral("信息价/办公楼.gxxj"));
    dialogs.queueAnswer(gxxj);
    QTest::mouseClick(w.button(QStringLiteral("cmdSave")), Qt::LeftButton);
    ASSERT_TRUE(QFileInfo::exists(gxxj));
    // The folder is emptied so that no kept page can supply the prices; what the new dialog shows
    // has to come from the .gxxj file.
    QDir(work).removeRecursively();
    QDir().mkpath(work);
    frmEdit_CJXXJ other(makeEditor());
    other.show();
    dialogs.queueAnswer(gxxj);
    QTest::mouseClick(other.button(QStringLiteral("cmdGet")), Qt::LeftButton);
    // The row numbers found in the first dialog are reused, which holds because both dialogs list
    // the same materials.
    EXPECT_EQ(other.priceGrid().text(wire, C::InfoPrice), QStringLiteral("5.50"));
    EXPECT_EQ(other.priceGrid().text(wire, C::Coefficient), QStringLiteral("0"));
    EXPECT_EQ(other.priceGrid().text(0, C::SourceText), gxxj);
    // A file of another kind: refused with a message, the source stays.
    dialogs.queueAnswer(home.filePath(QStringLiteral("价格.txt")));
    QTest::mouseClick(other.button(QStringLiteral("cmdGet")), Qt::LeftButton);
    EXPECT_EQ(boxes.texts().size(), 1);
    EXPECT_EQ(other.priceGrid().text(0, C::SourceText), gxxj);

    // 导出EXCEL: Excel/材料汇总表.xlsx proposed, the unit work's name in the header.
    dialogs.queueAnswer(modStart::AppFolders.Excel + QStringLiteral("/材料汇总表.xlsx"));
    // The click goes to the first dialog, still open with its imported prices. The recorder takes
    // the URL that the export asks to open, so no spreadsheet program starts.
    QTest::mouseClick(w.button(QStringLiteral("cmdEXCEL")), Qt::LeftButton);
    EXPECT_TRUE(dialogs.lastRequest().start.endsWith(QStringLiteral("Excel/材料汇总表.xlsx"))) << dialogs.lastRequest().start.toStdString();
    ASSERT_EQ(opener.urls().size(), 1);
    office::XlsxReadSheet sheet;
    ASSERT_TRUE(office::readXlsxSheet(modStart::AppFolders.Excel + QStringLiteral("/材料汇总表.xlsx"), 0, sheet));
    EXPECT_TRUE(sheet.header.contains(QStringLiteral("工程名称:办公楼土建"))) << sheet.header.toStdString();
    EXPECT_EQ(w.statusText(), QStringLiteral("导出完毕!"));

    // 查询 hands the station file to the lookup window.
    frmEdit_CJXXJ third(makeEditor());
    third.show();
    ASSERT_TRUE(third.button(QStringLiteral("cmdFind"))->isEnabled());
    dialogs.queueAnswer(a);
    QTest::mouseClick(third.button(QStringLiteral("cmdFind")), Qt::LeftButton);
    // Exactly one window was asked for in the whole test, with the path of the chosen file passed
    // on unchanged.
    EXPECT_EQ(modal, QStringList{kLookupWindow + QLatin1Char(' ') + a});
}

// The road: the dialog run modally; prices typed with real keys, 询价->信息价 in a real box,
// 设置为市场价 refused in a real box and then done by the keyboard, which closes the dialog.
TEST_F(UnitWorkWindows, RoadTypedPricesRealBoxesAndKeys)
{
    WritingEditor* editor = makeEditor();
    editor->materials.setText(3, M::TaxRate, QStringLiteral("-1"));
    frmEdit_CJXXJ w(editor);
    QStringList seen;
    bool ran = false;
    // exec() blocks until the dialog ends, so the steps are queued first and run once its event
    // loop has started.
    QTimer::singleShot(0, &w, [&] {
        w.activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(&w));
        grid::GridModel& g = w.priceGrid();
        const int wire = rowOfName(g, QStringLiteral("镀锌低碳钢丝"));
        const int cement = rowOfName(g, QStringLiteral("水泥 32.5"));
        type(w, wire, C::InquiryPrice, QStringLiteral("5.6"));
        EXPECT_EQ(g.row(), wire + 1) << "Enter goes one row down";
        type(w, cement, C::InquiryPrice, QStringLiteral("330"));
        {
            // The click does not return while the box is open, so the closer must exist
            // beforehand. The inner scope ends it before the next box is due.
            antest::BoxCloser yes(QMessageBox::Yes);
            QTest::mouseClick(w.button(QStringLiteral("cmdMove")), Qt::LeftButton);
            seen << yes.seen;
        }
        EXPECT_EQ(g.text(wire, C::InfoPrice), QStringLiteral("5.60"));
        // The prices are moved, not copied: the inquiry cell ends up empty.
        EXPECT_EQ(g.text(wire, C::InquiryPrice), QString());
        // With 含税 a tax rate of -1 refuses: the real box, the unit work as it was.
        QTest::mouseClick(w.taxIncludedBox(), Qt::LeftButton);
        EXPECT_TRUE(w.taxIncludedBox()->isChecked());
        const grid::GridModel before = editor->materials;
        QPushButton* sure = w.button(QStringLiteral("cmdSure"));
        {
            antest::BoxCloser ok;
            sure->setFocus();
            QTest::keyClick(sure, Qt::Key_Space);
            seen << ok.seen;
        }
        EXPECT_TRUE(editor->materials == before);
        EXPECT_TRUE(w.isVisible());
        // Without 含税 it goes through and the dialog closes.
        QTest::mouseClick(w.taxIncludedBox(), Qt::LeftButton);
        sure->setFocus();
        // Set before the key that ends the dialog. Checked after exec(), it shows that the steps
        // got this far and the dialog did not close early.
        ran = true;
        QTest::keyClick(sure, Qt::Key_Space);
    });
    EXPECT_EQ(w.exec(), QDialog::Accepted);
    ASSERT_TRUE(ran);
    ASSERT_EQ(seen.size(), 2);
    EXPECT_EQ(seen[0], QStringLiteral("请确认市场询价列数值移动至信息价列?"));
    EXPECT_TRUE(seen[1].contains(QStringLiteral("税率不能为-1"))) << seen[1].toStdString();
    EXPECT_EQ(editor->materials.text(2, M::MarketPrice), QStringLiteral("5.60"));
    // The cement still has its rate of -1; its price goes through because tax is no longer
    // included.
    EXPECT_EQ(editor->materials.text(3, M::MarketPrice), QStringLiteral("330.00"));
    EXPECT_TRUE(QFileInfo::exists(work + QStringLiteral("/CJXXJ")));
}

// ---- 文件比对 ---------------------------------------------------------------------------------

class ComparisonWindow : public UnitWorkWindows {
public:
    // A workbook of two sheets: a heading row and the bill items of the sheet, the second item's
    // quantity off; codes in number cells lose their leading zeros.
    QString workbook()
    {
        office::XlsxSheet first;
        first.name = QStringLiteral("清单");
        first.resize(3, 6);
        const auto put = [&](int r, int c, const QString& text, bool number = false) {
            first.cell(r, c).text = text;
            first.cell(r, c).isNumber = number;
            first.cell(r, c).value = text.toDouble();
        };
        for (int c = 0; c < 6; ++c)
            put(0, c, QStringList{"序号", "项目编码", "名称", "单位", "工程量", "单价"}[c]);
        // Stored as a number, so the leading zero of 031001001001 is lost. The comparison must
        // still treat the two as the same code.
        put(1, 1, QStringLiteral("31001001001"), true);
        put(1, 4, QStringLiteral("30"), true);
        put(1, 5, QStringLiteral("0"), true);
        put(2, 1, QStringLiteral("10-1-1"));
        // The planted difference: the sheet has a quantity of 3 here.
        put(2, 4, QStringLiteral("4"), true);
        put(2, 5, QStringLiteral("0"), true);
        office::XlsxSheet second;
        second.name = QStringLiteral("说明");
        second.resize(1, 1);
        second.cell(0, 0).text = QStringLiteral("说明");
        const QString path = home.filePath(QStringLiteral("报价.xlsx"));
        EXPECT_TRUE(office::writeXlsx(path, {first, second}).ok);
        return path;
    }
};

TEST_F(ComparisonWindow, AWorkbookIsChosenComparedLinedUpAndWrittenOut)
{
    ui::RecordingResponder boxes;
    ui::RecordingFileDialogResponder dialogs;
    sys::RecordingUrlOpener opener;
    WritingEditor* editor = makeEditor();
    const grid::GridModel sheetBefore = editor->subItems;
    frmEdit_BDEXCEL w(editor);
    w.show();
    EXPECT_EQ(w.dataGrid().rows(), editor->subItems.rows());
    // Columns count from 1 in the settings: the code is at index 1 in the workbook, thus column 2.
    EXPECT_EQ(w.txtCode->text(), QStringLiteral("2"));
    EXPECT_TRUE(w.chkDJ->isChecked());

    dialogs.queueAnswer(workbook());
    QTest::mouseClick(w.cmdView, Qt::LeftButton);
    EXPECT_TRUE(boxes.texts().isEmpty()) << boxes.lastText().toStdString();
    ASSERT_EQ(w.cmbSheet->count(), 2);
    EXPECT_EQ(w.cmbSheet->itemText(0), QStringLiteral("清单"));
    grid::GridModel& excel = w.excelGrid();
    // Three workbook rows and a heading row. Row 0 and column 0 of the grid carry the numbers, so
    // workbook cell (2, 4) is found at grid cell (3, 5).
    ASSERT_EQ(excel.rows(), 4);
    EXPECT_EQ(excel.text(0, 2), QStringLiteral("2"));
    EXPECT_EQ(excel.text(2, 0), QStringLiteral("2"));

    // The heading row first: start at row 2; sheet rows 1 and 2 against workbook rows 2 and 3.
    w.txtQS->setText(QStringLiteral("2"));
    QTest::mouseClick(w.cmdPut, Qt::LeftButton);
    EXPECT_TRUE(boxes.texts().isEmpty()) << boxes.lastText().toStdString();
    EXPECT_EQ(w.statusText(), QStringLiteral("对比完成！差异行以反色显示。"));
    EXPECT_NE(excel.cellForeColor(2, 2), kDifferenceText);  // 31001001001 is 031001001001
    EXPECT_EQ(excel.cellForeColor(3, 5), kDifferenceText);  // 4 against 3
    // The whole row is shaded, also in columns that agree, while the text colour picks out the
    // differing cell.
    EXPECT_EQ(excel.cellBackColor(3, 1), kDifferenceRow);
    // The workbook has more rows than the sheet from row 1: refused, the marks stay.
    w.txtQS->setText(QStringLiteral("0"));
    // Enlarged by hand to 11 workbook rows, more than the sheet can match. It goes back to 4
    // afterwards because the insert and delete checks count on that.
    excel.setRows(12);
    QTest::mouseClick(w.cmdPut, Qt::LeftButton);
    EXPECT_EQ(boxes.texts().size(), 1);
    EXPECT_EQ(excel.cellForeColor(3, 5), kDifferenceText);
    excel.setRows(4);

    // An empty row inserted above workbook row 3, then taken out again.
    excel.setCurrentCell(3, 1);
    QTest::mouseClick(w.cmdAdd, Qt::LeftButton);
    EXPECT_EQ(excel.rows(), 5);
    // The item that was row 3 is now row 4 and shows "4", so the row numbers are renewed after an
    // insertion.
    EXPECT_EQ(excel.text(4, 0), QStringLiteral("4"));
    // Selected anew so that the deletion hits the empty row wherever the insertion left the
    // current cell.
    excel.setCurrentCell(3, 1);
    QTest::mouseClick(w.cmdDel, Qt::LeftButton);
    EXPECT_EQ(excel.rows(), 4);
    EXPECT_EQ(excel.text(3, 2), QStringLiteral("10-1-1"));

    // 结果另存 through the save dialog; the code column keeps its text.
    const QString result = modStart::AppFolders.Excel + QStringLiteral("/文件比对.xlsx");
    dialogs.queueAnswer(result);
    QTest::mouseClick(w.cmdSave, Qt::LeftButton);
    EXPECT_TRUE(dialogs.lastRequest().start.endsWith(QStringLiteral("Excel/文件比对.xlsx"))) << dialogs.lastRequest().start.toStdString();
    office::XlsxReadSheet back;
    ASSERT_TRUE(office::readXlsxSheet(result, 0, back));
    EXPECT_EQ(back.text(3, 1), QStringLiteral("10-1-1"));
    // QPoint holds column, then row, so this is the same cell as the line above. "@" is the text
    // format of Excel, without which a code such as 10-1-1 could be taken for a date.
    EXPECT_EQ(back.numberFormat.value(QPoint(1, 3)), QStringLiteral("@"));
    EXPECT_TRUE(editor->subItems == sheetBefore);  // the unit work is only read
}

TEST_F(ComparisonWindow, AFileThatIsNoWorkbookAndAResultTooShortAreTold)
{
    ui::RecordingResponder boxes;
    ui::RecordingFileDialogResponder dialogs;
    frmEdit_BDEXCEL w(makeEditor());
    w.show();
    // The name has the right suffix, so only the content can give the file away.
    const QString none = home.filePath(QStringLiteral("报价.xlsx"));
    QFile f(none);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("no workbook");
    f.close();
    dialogs.queueAnswer(none);
    QTest::mouseClick(w.cmdView, Qt::LeftButton);
    ASSERT_EQ(boxes.texts().size(), 1);
    EXPECT_TRUE(boxes.lastText().contains(QStringLiteral("报价.xlsx"))) << boxes.lastText().toStdString();
    EXPECT_EQ(w.cmbSheet->count(), 0);
    QTest::mouseClick(w.cmdPut, Qt::LeftButton);  // nothing chosen yet
    EXPECT_EQ(boxes.texts().size(), 2);
    QTest::mouseClick(w.cmdSave, Qt::LeftButton);  // fewer than three rows
    EXPECT_EQ(boxes.texts().size(), 3);
    EXPECT_TRUE(boxes.lastText().contains(QStringLiteral("不足三行"))) << boxes.lastText().toStdString();
    // The single request is the one from cmdView. A save with too few rows is refused before any
    // path is asked for.
    EXPECT_TRUE(dialogs.requests().size() == 1);
}

// The road: the window run modally; the workbook through the dialog, settings typed, 比对 by the
// space key, a setting out of range refused in a real box, 关闭 by the space key.
TEST_F(ComparisonWindow, RoadRealClicksKeysAndBox)
{
    // There is no recorder for message boxes in this test, so the refusal below appears as a real
    // box.
    ui::RecordingFileDialogResponder dialogs;
    frmEdit_BDEXCEL w(makeEditor());
    dialogs.queueAnswer(workbook());
    QString told, status;
    bool marked = false, ran = false;
    QTimer::singleShot(0, &w, [&] {
        w.activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(&w));
        QTest::mouseClick(w.cmdView, Qt::LeftButton);
        EXPECT_EQ(w.excelGrid().rows(), 4);
        {
            antest::BoxCloser ok;
            w.txtNum->setFocus();
            w.txtNum->selectAll();
            // The workbook has six columns, so 9 points past the last one.
            QTest::keyClicks(w.txtNum, QStringLiteral("9"));
            w.cmdPut->setFocus();
            QTest::keyClick(w.cmdPut, Qt::Key_Space);
            told = ok.seen;
        }
        // An empty status shows that the refused setting stopped the comparison before it reported
        // anything.
        EXPECT_TRUE(w.statusText().isEmpty());
        w.txtNum->selectAll();
        // The quantity is at index 4 in the workbook, which is column 5 here.
        QTest::keyClicks(w.txtNum, QStringLiteral("5"));
        w.txtQS->setFocus();
        w.txtQS->selectAll();
        QTest::keyClicks(w.txtQS, QStringLiteral("2"));
        w.cmdPut->setFocus();
        QTest::keyClick(w.cmdPut, Qt::Key_Space);
        // Status and mark are read before the window closes and are judged after exec() has
        // returned.
        status = w.statusText();
        marked = w.excelGrid().cellForeColor(3, 5) == kDifferenceText;
        ran = true;
        w.cmdClose->setFocus();
        QTest::keyClick(w.cmdClose, Qt::Key_Space);
    });
    // Closing by the button counts as a rejection, even after a finished comparison.
    EXPECT_EQ(w.exec(), QDialog::Rejected);
    ASSERT_TRUE(ran);
    EXPECT_TRUE(told.contains(QStringLiteral("数量列"))) << told.toStdString();
    EXPECT_EQ(status, QStringLiteral("对比完成！差异行以反色显示。"));
    EXPECT_TRUE(marked);
}

}  // namespace
