// The spreadsheet import's window on a real editor window of the shipped sample, driven by keys.
#include "imports/ImportWindowFixture.h"
#include "imports/QuantityFixture.h"
#include "imports/RoadSupport.h"

#include "foundation/modFuction.h"
#include "imports/SheetSource.h"
#include "imports/core/ImportTarget.h"
#include "imports/core/QuantityImport.h"
#include "imports/core/SpreadsheetWriters.h"
#include "imports/frmEdit_GetExcel.h"
#include "platform/office/XlsxWriter.h"
#include "reports/PrintData.h"
#include "reports/ReportList.h"
#include "reports/export/ReportExport.h"
#include "platform/ui/RecordingFileDialogResponder.h"
#include "storage/StorageFolders.h"
#include "platform/ui/RecordingResponder.h"
#include "startup/AppFolders.h"
#include "startup/SettingsTable.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

using namespace wintest;
using namespace qtest;
namespace C = SheetColumns;

namespace {

// Writes a small bill list to disk before each test and checks what the import makes of it, from
// reading the file to the rows in the sub-item sheet. Data goes from the workbook into a preview
// grid, from there through a column mapping into the editor's grid, and the tests then look rows
// up by code or marker. Most steps go through the dialog; the append test calls the loader and the
// writer directly, and the last test brings its own workbook, exported from a second editor's
// reports. The global editing flags and settings are shared state, so several tests check them
// after the dialog ends.
class SpreadsheetWindowTest : public ImportWindowFixture {
protected:
    void SetUp() override
    {
        // The base set-up comes first because path() and the editor need its folders. A skip there
        // ends only the base method, so it has to be asked for again before going on.
        ImportWindowFixture::SetUp();
        if (IsSkipped())
            return;
        // A bill list as the reports write it: a caption row, then code, name, unit, quantity in
        // columns B to E.
        office::XlsxSheet sheet;
        // Indices here start at 0 and column 0 stays empty, so the codes lie in column B. The
        // preview counts from 1 behind a header row and column: cell(1, 1) here is text(2, 2)
        // there, and the code column is 2.
        sheet.resize(4, 5);
        sheet.cell(0, 1).text = QStringLiteral("项目编码");
        sheet.cell(0, 2).text = QStringLiteral("项目名称");
        sheet.cell(1, 1).text = QStringLiteral("010101001001");
        sheet.cell(1, 2).text = QStringLiteral("平整场地");
        sheet.cell(1, 3).text = QStringLiteral("m2");
        sheet.cell(1, 4).text = QStringLiteral("150");
        // A norm code has hyphens and a bill code has none; the append test relies on this to tell
        // the two apart.
        sheet.cell(2, 1).text = QStringLiteral("1-1-1");
        sheet.cell(2, 2).text = QStringLiteral("人工挖一般土方 普通土");
        sheet.cell(2, 3).text = QStringLiteral("10m3");
        sheet.cell(2, 4).text = QStringLiteral("20");
        sheet.cell(3, 1).text = QStringLiteral("010401001001");
        sheet.cell(3, 2).text = QStringLiteral("砖基础");
        sheet.cell(3, 3).text = QStringLiteral("m3");
        sheet.cell(3, 4).text = QStringLiteral("8");
        workbook = path(QStringLiteral("清单.xlsx"));
        ASSERT_TRUE(office::writeXlsx(workbook, {sheet}));
    }
    // Full path of the bill list, set by SetUp just before the file is written.
    QString workbook;
};

TEST_F(SpreadsheetWindowTest, RoadBrowseMapColumnsWithEnterAndImportBillsWithTheirNorms)
{
    frmEdit* w = showWindow(prepareUnitWork());
    frmEdit_GetExcel d;
    d.setTargetEditor(w);
    d.show();
    QApplication::processEvents();
    EXPECT_FALSE(d.cmdPut->isEnabled());  // nothing read yet

    ui::RecordingFileDialogResponder files;
    files.queueAnswer(workbook);
    auto* browse = d.findChild<QPushButton*>(QStringLiteral("cmdView"));
    browse->setFocus();
    const QString programFolder = storage::AppPath();
    // The program folder is changed for the key press alone and put back at once, so the import
    // later in the test runs with the original folder.
    storage::setProgramFolder(path(QStringLiteral("程序")));
    QTest::keyClick(browse, Qt::Key_Space);
    storage::setProgramFolder(programFolder);
    // The dialog opens in the program folder, never in the working folder.
    EXPECT_EQ(files.lastRequest().start, path(QStringLiteral("程序")));
    // The type chosen first shows both kinds of workbook.
    const QStringList pairs = files.lastRequest().filter.split(u'|');
    // The filter alternates label and patterns, so index 1 holds the patterns of the first entry.
    // The assertion stops the test before at(1) could go out of range.
    ASSERT_GE(pairs.size(), 2);
    EXPECT_TRUE(pairs.at(1).split(u';').contains(QStringLiteral("*.xlsx"))) << pairs.at(1).toStdString();
    EXPECT_TRUE(pairs.at(1).split(u';').contains(QStringLiteral("*.xls"))) << pairs.at(1).toStdString();
    EXPECT_EQ(d.vsfExcel().text(2, 2), QStringLiteral("010101001001"));
    EXPECT_TRUE(d.cmdPut->isEnabled());

    // The code is in column 2: Enter fills name 3, features 4, unit 5, quantity 6; the user then
    // clears the features and moves unit and quantity back.
    d.txtCode->setFocus();
    // Selecting first makes the typed digit replace whatever the box holds instead of being added
    // to it.
    d.txtCode->selectAll();
    QTest::keyClicks(d.txtCode, QStringLiteral("2"));
    QTest::keyClick(d.txtCode, Qt::Key_Return);
    EXPECT_EQ(d.txtName->text(), QStringLiteral("3"));
    EXPECT_EQ(d.txtTZ->text(), QStringLiteral("4"));
    EXPECT_EQ(d.txtSL->text(), QStringLiteral("6"));
    EXPECT_TRUE(d.txtName->hasFocus());
    // This workbook has no features column. Left at 4, the features would be read from the units.
    d.txtTZ->clear();
    d.txtDW->setFocus();
    d.txtDW->selectAll();
    QTest::keyClicks(d.txtDW, QStringLiteral("4"));
    QTest::keyClick(d.txtDW, Qt::Key_Return);
    EXPECT_EQ(d.txtSL->text(), QStringLiteral("5"));
    QTest::keyClick(d.txtSL, Qt::Key_Return);
    EXPECT_TRUE(d.cmdPut->hasFocus());

    // The overwrite question is a real box, answered Yes by its first button.
    RealBoxes boxes;
    // The click handler runs to its end inside keyClick, question box included, so the helper that
    // answers the box has to exist before the key is sent.
    QTest::keyClick(d.cmdPut, Qt::Key_Space);
    EXPECT_EQ(boxes.texts, QStringList{QStringLiteral("是否覆盖原有记录？")});
    EXPECT_EQ(d.result(), QDialog::Accepted);
    const grid::GridModel& g = *w->vsfEdit(EditorGrid::SubItems);
    const int bill = rowOfCode(g, QStringLiteral("010101001001"));
    // rowOfCode gives -1 for a code it does not find, and the row checks below need a real row.
    ASSERT_GT(bill, 0);
    EXPECT_EQ(g.text(bill, C::Name), QStringLiteral("平整场地"));
    EXPECT_DOUBLE_EQ(modFuction::LeadingNumber(g.text(bill, C::Quantity)), 150);
    const int norm = rowOfCode(g, QStringLiteral("1-1-1"));
    // The norm must sit directly under its bill, with the second bill somewhere below it, as in
    // the workbook.
    EXPECT_EQ(norm, bill + 1);
    // The workbook carries no prices, so a positive one shows that the norm was priced in the
    // editor and not merely copied.
    EXPECT_GT(modFuction::LeadingNumber(g.text(norm, C::UnitPrice)), 0);
    EXPECT_GT(rowOfCode(g, QStringLiteral("010401001001")), norm);
    EXPECT_EQ(rowOfCode(g, QStringLiteral("项目编码")), -1);
    EXPECT_TRUE(InteractiveEntry);
    EXPECT_FALSE(SuspendUndo);
}

// A workbook appended (否) to a sheet the pricing has closed with its 小计 and 合计: the new bills go
// above them, and after the next pricing the sheet still has one 合计, the last row, summing every
// bill (no 小计 and second 合计 below the appended bills).
TEST_F(SpreadsheetWindowTest, AnAppendedWorkbookGoesAboveTheClosingRowsAndOneTotalSumsEverything)
{
    frmEdit* w = showWindow(prepareUnitWork());
    w->setTab(frmEdit::SubItemTab);
    imports::EditorImportTarget target(*w);
    grid::GridModel& g = *w->vsfEdit(EditorGrid::SubItems);
    target.totalPrice(EditorGrid::SubItems);  // the closing rows under the sheet's bill
    // Finds rows by the marker number in their record cell, skipping the header. It scans the grid
    // afresh on each call, because appending and pricing move the closing rows.
    const auto rowsOf = [&g](int marker) {
        QList<int> rows;
        for (int r = 1; r < g.rows(); ++r)
            if (g.text(r, C::RecordId) == QString::number(marker))
                rows << r;
        return rows;
    };
    const int subtotal = static_cast<int>(RowMarker::Subtotal);
    const int total = static_cast<int>(RowMarker::Total);
    ASSERT_EQ(rowsOf(total).size(), 1);

    grid::GridModel preview;
    // loadSource returns its error text; empty means the preview was filled.
    ASSERT_TRUE(imports::loadSource(workbook, 0, preview).isEmpty());
    imports::SpreadsheetColumns columns;
    // The same preview columns as in the dialog test, with the features left unset.
    columns.code = 2, columns.name = 3, columns.unit = 4, columns.quantity = 5;
    {
        ui::RecordingResponder boxes;
        boxes.setDefaultAnswer(ui::Answer::No);  // append
        ASSERT_EQ(imports::PutSpreadsheet(target, preview, columns), imports::SpreadsheetOutcome::Written);
        EXPECT_EQ(boxes.texts(), QStringList{QStringLiteral("是否覆盖原有记录？")});
    }
    // The appended rows are not in the old total, so the sheet is priced again before the sums are
    // compared.
    target.totalPrice(EditorGrid::SubItems);
    ASSERT_EQ(rowsOf(total).size(), 1);
    const int totalRow = rowsOf(total).first();
    // The whole list is compared, so a leftover subtotal elsewhere fails too: with the total in
    // row 9, the list must be exactly 8.
    EXPECT_EQ(rowsOf(subtotal), QList<int>{totalRow - 1});
    EXPECT_GT(totalRow, rowOfCode(g, QStringLiteral("010401001001")));
    for (int r = totalRow + 1; r < g.rows(); ++r)
        EXPECT_TRUE(g.text(r, C::Name).isEmpty()) << r;
    double bills = 0;
    int count = 0;
    // Only bills are added up: a code must be present and have no hyphen, so 1-1-1 is left out.
    // The subtotal row lies within this range as well, and the count below would show it if it
    // were taken for a bill.
    for (int r = 1; r < totalRow; ++r)
        if (!g.text(r, C::Code).isEmpty() && !g.text(r, C::Code).contains(QLatin1Char('-'))) {
            bills += modFuction::LeadingNumber(g.text(r, C::CompositeAmount));
            ++count;
        }
    EXPECT_EQ(count, 3);  // the sheet's bill and the workbook's two
    EXPECT_GT(bills, 0);
    // Both sides are rounded to two decimals, since a sum of doubles can differ from the stored
    // total in its last binary digits.
    EXPECT_EQ(modFuction::FormatNumber(modFuction::LeadingNumber(g.text(totalRow, C::CompositeAmount)), QStringLiteral("0.00")),
              modFuction::FormatNumber(bills, QStringLiteral("0.00")));
}

// 关闭 without an import leaves the editing state as it was: the dialog never switched it.
TEST_F(SpreadsheetWindowTest, ClosingWithoutAnImportLeavesTheEditingState)
{
    frmEdit* w = showWindow(prepareUnitWork());
    // A known value set before the dialog opens, so the check after closing can tell that it was
    // left alone.
    modStart::SettingsTable.SetText(11, QStringLiteral("1"));
    frmEdit_GetExcel d;
    d.setTargetEditor(w);
    d.show();
    // The file is loaded first, so closing discards a preview that was ready to import.
    ASSERT_TRUE(d.LoadSourceFile(workbook));
    auto* close = d.findChild<QPushButton*>(QStringLiteral("cmdClose"));
    close->setFocus();
    QTest::keyClick(close, Qt::Key_Space);
    EXPECT_EQ(d.result(), QDialog::Rejected);
    EXPECT_TRUE(InteractiveEntry);
    EXPECT_FALSE(SuspendUndo);
    EXPECT_EQ(modStart::SettingsTable.Text(11), QStringLiteral("1"));
    EXPECT_EQ(rowOfCode(*w->vsfEdit(EditorGrid::SubItems), QStringLiteral("010401001001")), -1);
}

TEST_F(SpreadsheetWindowTest, AFailedSecondFileClearsThePreview)
{
    frmEdit* w = showWindow(prepareUnitWork());
    frmEdit_GetExcel d;
    d.setTargetEditor(w);
    ASSERT_TRUE(d.LoadSourceFile(workbook));
    // Created after the good load, so the one message counted belongs to the failing file.
    ui::RecordingResponder boxes;
    EXPECT_FALSE(d.LoadSourceFile(path(QStringLiteral("无.xlsx"))));
    EXPECT_EQ(boxes.texts().size(), 1);
    // One row is the header alone; nothing of the first workbook can still be imported.
    EXPECT_EQ(d.vsfExcel().rows(), 1);
    EXPECT_FALSE(d.cmdPut->isEnabled());
    EXPECT_EQ(d.cmbSheet->count(), 0);  // no sheet of the earlier workbook stays to pick
}

// The bill table the reports tab writes as a workbook, imported with its columns mapped into an
// empty unit work of the same mode, gives the same codes, names, units and quantities.
TEST_F(SpreadsheetWindowTest, TheReportsBillTableComesBackThroughTheImport)
{
    frmEdit* source = showWindow(prepareUnitWork());
    const QString takeoff = path(QStringLiteral("来源.bs"));
    ASSERT_TRUE(writeQuantityFile(takeoff, {bill("010101001001", "平整场地", "150"), norm("1-1-1", "人工挖一般土方 普通土", "20"),
                                            bill("010401001001", "砖基础", "8.5"), norm("4-2-1", "M5.0混合砂浆加气混凝土砌块墙", "2"),
                                            bill("010101002001", "挖一般土方", "36")}));
    {
        ui::RecordingResponder boxes;
        boxes.setDefaultAnswer(ui::Answer::Yes);
        ASSERT_TRUE(imports::ImportQuantityFile(source, takeoff));
    }
    struct Bill {
        QString code, name, unit, quantity;
        // Compares the four fields in turn, which lets two whole lists be compared with ==.
        bool operator==(const Bill&) const = default;
    };
    // Reduces a sheet to its bills: level 0 rows with a code. Only the first line of a name is
    // kept, and quantities are brought to two decimals, so 8.5 and 8.50 both read 8.50.
    const auto billsOf = [](const grid::GridModel& g) {
        std::vector<Bill> bills;
        for (int r = 1; r < g.rows(); ++r)
            if (g.text(r, C::Level) == QStringLiteral("0") && !g.text(r, C::Code).isEmpty())
                bills.push_back({g.text(r, C::Code), g.text(r, C::Name).section(QStringLiteral("\r\n"), 0, 0), g.text(r, C::Unit),
                                 modFuction::FormatNumber(modFuction::LeadingNumber(g.text(r, C::Quantity)), QStringLiteral("0.00"))});
        return bills;
    };
    // The expected list is read from the sheet and not from the entries above, which name no
    // units.
    const std::vector<Bill> written = billsOf(*source->vsfEdit(EditorGrid::SubItems));
    // Three of the five entries are bills. Without this check two empty lists would pass as equal.
    ASSERT_EQ(written.size(), 3u);

    // What a first start puts into the program folder for the reports tab.
    QDir().mkpath(path(QStringLiteral("UserData")));
    // QFile::copy does not create folders, so both must exist before the loop.
    QDir().mkpath(path(QStringLiteral("SysFile/PrintSet")));
    for (const char* file : {"UserData/qf", "UserData/GCCJ.mdb", "UserData/UserSetP", "UserData/UserSetT",
                             "SysFile/PrintSet/QDBFn", "SysFile/PrintSet/QDBFn1", "SysFile/PrintSet/QDBFn2"}) {
        const QString copy = path(QString::fromLatin1(file));
        ASSERT_TRUE(QFile::copy(refdata(QString::fromLatin1(file)), copy)) << file;
        // QFile::copy takes over the source's permissions; a read-only reference file would
        // otherwise give a copy that cannot be written.
        QFile::setPermissions(copy, QFile::ReadOwner | QFile::WriteOwner);
    }
    // The folders are recorded before the reports tab is opened, so that it finds the files just
    // copied.
    modStart::RecordAppFolders(dir.path());
    ui::RecordingResponder boxes;
    source->setTab(frmEdit::ReportsTab);
    const reports::ReportTab* tab = source->reportTab();
    ASSERT_NE(tab, nullptr);
    QString number;
    // Takes the first built table whose code and name fit; the loop ends once a number is found.
    for (int r = 0; r < tab->index.rows() && number.isEmpty(); ++r)
        if (reports::isBuilt(tab->index, r) && tab->index.text(r, reports::IndexCol::TableCode).startsWith(QLatin1Char('B'))
            && tab->index.text(r, reports::IndexCol::Name).startsWith(QStringLiteral("分部分项工程量清单")))
            number = tab->index.text(r, reports::IndexCol::Number);
    ASSERT_FALSE(number.isEmpty()) << boxes.lastText().toStdString();
    const QString book = path(QStringLiteral("清单表.xlsx"));
    const reports::xlsx::ExportResult exported = reports::xlsx::exportReportList(
        source->slotRecord().WorkFolder, number, reports::xlsx::Profile::Excel, {}, tab->settings, book);
    ASSERT_TRUE(exported.ok) << exported.error.toStdString();

    // The sheet as the dialog previews it; its columns found by their captions.
    frmEdit* target = openUnitWork(UnitWorkSetup{kBillPricing, QStringLiteral("导入工程")});
    target->setTab(frmEdit::SubItemTab);
    frmEdit_GetExcel d;
    d.setTargetEditor(target);
    ASSERT_TRUE(d.LoadSourceFile(book));
    const grid::GridModel& p = d.vsfExcel();
    // Looks for a caption with its blanks removed, so one spaced out as 工 程 量 still matches 工程量.
    // The search starts at column 1, which leaves 0 free to mean not found.
    const auto columnOf = [&p](const QString& caption) {
        for (int r = 1; r < p.rows(); ++r)
            for (int c = 1; c < p.cols(); ++c)
                if (p.text(r, c).remove(QLatin1Char(' ')) == caption)
                    return c;
        return 0;
    };
    d.txtCode->setText(QString::number(columnOf(QStringLiteral("项目编码"))));
    d.txtName->setText(QString::number(columnOf(QStringLiteral("项目名称"))));
    d.txtTZ->clear();
    d.txtDW->setText(QString::number(columnOf(QStringLiteral("计量单位"))));
    d.txtSL->setText(QString::number(columnOf(QStringLiteral("工程量"))));
    // Stops here if a caption was not found, since column 0 is no mapping.
    ASSERT_GT(d.columns().code, 0);
    ASSERT_GT(d.columns().unit, 0);
    ASSERT_GT(d.columns().quantity, 0);
    d.cmdPut_Click();
    EXPECT_EQ(d.result(), QDialog::Accepted);
    const std::vector<Bill> imported = billsOf(*target->vsfEdit(EditorGrid::SubItems));
    // Compares length, order and fields at once, but a failure prints only false. The loop below
    // shows which bill differs, and stops at the shorter list to stay in range.
    EXPECT_TRUE(imported == written);
    for (size_t i = 0; i < std::min(imported.size(), written.size()); ++i)
        EXPECT_EQ(imported[i].code + imported[i].name + imported[i].unit + imported[i].quantity,
                  written[i].code + written[i].name + written[i].unit + written[i].quantity);
}

}  // namespace
