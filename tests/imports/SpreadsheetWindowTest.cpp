// The spreadsheet import's window on a real editor window of the shipped sample, driven by keys.
#include "editor/window/SampleWindowFixture.h"
#include "imports/QuantityFixture.h"

#include "foundation/modFuction.h"
#include "imports/frmEdit_GetExcel.h"
#include "platform/office/XlsxWriter.h"
#include "platform/ui/RecordingFileDialogResponder.h"
#include "platform/ui/RecordingResponder.h"
#include "startup/SettingsTable.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTest>

using namespace wintest;
namespace C = SheetColumns;

namespace {

class SpreadsheetWindowTest : public SampleWindowFixture {
protected:
    void SetUp() override
    {
        SampleWindowFixture::SetUp();
        if (IsSkipped())
            return;
        modStart::SettingsTable.clear();
        InteractiveEntry = true;
        SuspendUndo = false;
        editor::Environment env = editor::environment();
        const auto base = env.setting;
        env.setting = [base](int id) { return id == 11 ? modStart::SettingsTable.Value(11) : base(id); };
        editor::setEnvironment(env);
        // A bill list as the reports write it: a caption row, then code, name, unit, quantity in
        // columns B to E.
        office::XlsxSheet sheet;
        sheet.resize(4, 5);
        sheet.cell(0, 1).text = QStringLiteral("项目编码");
        sheet.cell(0, 2).text = QStringLiteral("项目名称");
        sheet.cell(1, 1).text = QStringLiteral("010101001001");
        sheet.cell(1, 2).text = QStringLiteral("平整场地");
        sheet.cell(1, 3).text = QStringLiteral("m2");
        sheet.cell(1, 4).text = QStringLiteral("150");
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
    void TearDown() override
    {
        modStart::SettingsTable.clear();
        SampleWindowFixture::TearDown();
    }
    static int rowOfCode(const grid::GridModel& g, const QString& code)
    {
        for (int r = 1; r < g.rows(); ++r)
            if (g.text(r, C::Code) == code)
                return r;
        return -1;
    }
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
    QTest::keyClick(browse, Qt::Key_Space);
    EXPECT_EQ(d.vsfExcel().text(2, 2), QStringLiteral("010101001001"));
    EXPECT_TRUE(d.cmdPut->isEnabled());

    // The code is in column 2: Enter fills name 3, features 4, unit 5, quantity 6; the user then
    // clears the features and moves unit and quantity back.
    d.txtCode->setFocus();
    d.txtCode->selectAll();
    QTest::keyClicks(d.txtCode, QStringLiteral("2"));
    QTest::keyClick(d.txtCode, Qt::Key_Return);
    EXPECT_EQ(d.txtName->text(), QStringLiteral("3"));
    EXPECT_EQ(d.txtTZ->text(), QStringLiteral("4"));
    EXPECT_EQ(d.txtSL->text(), QStringLiteral("6"));
    EXPECT_TRUE(d.txtName->hasFocus());
    d.txtTZ->clear();
    d.txtDW->setFocus();
    d.txtDW->selectAll();
    QTest::keyClicks(d.txtDW, QStringLiteral("4"));
    QTest::keyClick(d.txtDW, Qt::Key_Return);
    EXPECT_EQ(d.txtSL->text(), QStringLiteral("5"));
    QTest::keyClick(d.txtSL, Qt::Key_Return);
    EXPECT_TRUE(d.cmdPut->hasFocus());

    ui::RecordingResponder boxes;
    boxes.setDefaultAnswer(ui::Answer::Yes);
    QTest::keyClick(d.cmdPut, Qt::Key_Space);
    EXPECT_EQ(boxes.texts(), QStringList{QStringLiteral("是否覆盖原有记录？")});
    EXPECT_EQ(d.result(), QDialog::Accepted);
    const grid::GridModel& g = *w->vsfEdit(EditorGrid::SubItems);
    const int bill = rowOfCode(g, QStringLiteral("010101001001"));
    ASSERT_GT(bill, 0);
    EXPECT_EQ(g.text(bill, C::Name), QStringLiteral("平整场地"));
    EXPECT_DOUBLE_EQ(modFuction::LeadingNumber(g.text(bill, C::Quantity)), 150);
    const int norm = rowOfCode(g, QStringLiteral("1-1-1"));
    EXPECT_EQ(norm, bill + 1);
    EXPECT_GT(modFuction::LeadingNumber(g.text(norm, C::UnitPrice)), 0);
    EXPECT_GT(rowOfCode(g, QStringLiteral("010401001001")), norm);
    EXPECT_EQ(rowOfCode(g, QStringLiteral("项目编码")), -1);
    EXPECT_TRUE(InteractiveEntry);
    EXPECT_FALSE(SuspendUndo);
}

TEST_F(SpreadsheetWindowTest, AFailedSecondFileClearsThePreview)
{
    frmEdit* w = showWindow(prepareUnitWork());
    frmEdit_GetExcel d;
    d.setTargetEditor(w);
    ASSERT_TRUE(d.LoadSourceFile(workbook));
    ui::RecordingResponder boxes;
    EXPECT_FALSE(d.LoadSourceFile(path(QStringLiteral("无.xlsx"))));
    EXPECT_EQ(boxes.texts().size(), 1);
    EXPECT_EQ(d.vsfExcel().rows(), 1);
    EXPECT_FALSE(d.cmdPut->isEnabled());
}

}  // namespace
