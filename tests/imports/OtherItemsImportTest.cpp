// Other items, day work and special items from a workbook sheet: the three layouts, replacing and
// appending, the numbering, and the window on a norm-mode unit work.
#include "editor/window/SampleWindowFixture.h"
#include "imports/OtherItemsImport.h"
#include "imports/QuantityFixture.h"
#include "imports/RoadSupport.h"
#include "imports/frmEdit_GetQTExcel.h"
#include "platform/office/XlsxWriter.h"
#include "platform/ui/RecordingFileDialogResponder.h"
#include "platform/ui/RecordingResponder.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

using namespace wintest;
using imports::OtherItemsColumns;
using imports::OtherItemsKind;
using qtest::RealBoxes;

namespace {

grid::GridModel sheetPreview(const std::vector<QStringList>& rows)
{
    return qtest::previewGrid(rows);
}

grid::GridModel target(int rows = 8)
{
    grid::GridModel g;
    g.setCols(8);
    g.setRows(rows);
    g.setFixedRows(1);
    g.setCurrentCell(1, 1);
    return g;
}

const std::vector<QStringList> kRows = {
    {QStringLiteral("序号"), QStringLiteral("名称"), QStringLiteral("单位"), QStringLiteral("数量"), QStringLiteral("单价")},
    {QStringLiteral("1"), QStringLiteral("普工"), QStringLiteral("工日"), QStringLiteral("12.5m3"), QStringLiteral("80")},
    {QStringLiteral("2"), QString(), QStringLiteral("工日"), QStringLiteral("3"), QStringLiteral("9")},
    {QStringLiteral("3"), QStringLiteral("技工"), QStringLiteral("工日"), QStringLiteral("abc"), QStringLiteral("120.125")},
};

TEST(OtherItemsImport, TheThreeLayouts)
{
    const grid::GridModel p = sheetPreview(kRows);
    {
        grid::GridModel page = target();
        EXPECT_EQ(imports::OutOtherItems(page, p, OtherItemsColumns{}, OtherItemsKind::Page, imports::SheetFill::Replace), 2);
        EXPECT_EQ(page.rows(), p.rows() + 5);
        EXPECT_EQ(page.text(1, 2), QStringLiteral("普工"));
        EXPECT_EQ(page.text(1, 4), QStringLiteral("12.50"));
        EXPECT_EQ(page.text(1, 5), QStringLiteral("80.00"));
        EXPECT_EQ(page.text(1, 6), QStringLiteral("1000.00"));
        EXPECT_EQ(page.text(2, 2), QStringLiteral("技工"));
        EXPECT_EQ(page.text(2, 4), QStringLiteral("0.00"));
        EXPECT_EQ(page.text(2, 5), QStringLiteral("120.125"));
        EXPECT_EQ(page.text(2, 6), QStringLiteral("0.00"));
    }
    {
        grid::GridModel day = target();
        EXPECT_EQ(imports::OutOtherItems(day, p, OtherItemsColumns{}, OtherItemsKind::DayWork, imports::SheetFill::Replace), 2);
        EXPECT_EQ(day.text(1, 0), QStringLiteral("1"));
        EXPECT_EQ(day.text(2, 0), QStringLiteral("2"));  // the running number counts written rows only
        EXPECT_EQ(day.text(2, 3), QStringLiteral("技工"));
        EXPECT_EQ(day.text(1, 7), QStringLiteral("1000.00"));
    }
    {
        grid::GridModel special = target();
        const grid::GridModel sp = sheetPreview({{QStringLiteral("序"), QStringLiteral("名称"), QStringLiteral("内容")},
                                                 {QStringLiteral("1"), QStringLiteral("幕墙"), QStringLiteral("玻璃幕墙"),
                                                  QStringLiteral("项"), QStringLiteral("暂估"), QStringLiteral("50000")}});
        EXPECT_EQ(imports::OutOtherItems(special, sp, OtherItemsColumns::defaults(OtherItemsKind::Special),
                                         OtherItemsKind::Special, imports::SheetFill::Replace), 1);
        EXPECT_EQ(special.text(1, 1), QStringLiteral("幕墙"));
        EXPECT_EQ(special.text(1, 2), QStringLiteral("玻璃幕墙"));
        EXPECT_EQ(special.text(1, 5), QStringLiteral("50000"));
    }
}

TEST(OtherItemsImport, AppendingFollowsTheLastNamedRowAndDayWorkNumbersWithoutLimit)
{
    grid::GridModel day = target(22);
    day.setText(21, 3, QStringLiteral("  合    计"));
    const grid::GridModel p = sheetPreview(kRows);
    imports::OutOtherItems(day, p, OtherItemsColumns{}, OtherItemsKind::DayWork, imports::SheetFill::Append);
    EXPECT_EQ(day.text(21, 3), QStringLiteral("  合    计"));
    EXPECT_EQ(day.text(22, 3), QStringLiteral("普工"));

    std::vector<QStringList> many(1, QStringList{QStringLiteral("h")});
    for (int i = 0; i < 33000; ++i)
        many.push_back({QString(), QStringLiteral("工")});
    grid::GridModel big = target();
    EXPECT_EQ(imports::OutOtherItems(big, sheetPreview(many), OtherItemsColumns{}, OtherItemsKind::DayWork,
                                     imports::SheetFill::Replace), 33000);
    EXPECT_EQ(big.text(33000, 0), QStringLiteral("33000"));
}

class OtherItemsWindowTest : public SampleWindowFixture {};

TEST_F(OtherItemsWindowTest, NormModePageIsFilledAndTotalledAndNothingToImportChangesNothing)
{
    UnitWorkSetup setup;
    setup.mode = kNormPricing;
    frmEdit* w = showWindow(prepareUnitWork(setup));
    office::XlsxSheet sheet;
    sheet.resize(3, 5);
    const QStringList head = {QStringLiteral("序号"), QStringLiteral("名称"), QStringLiteral("单位"), QStringLiteral("数量"), QStringLiteral("单价")};
    const QStringList item = {QStringLiteral("1"), QStringLiteral("总承包服务费"), QStringLiteral("项"), QStringLiteral("2"), QStringLiteral("150")};
    for (int c = 0; c < 5; ++c) {
        sheet.cell(0, c).text = head[c];
        sheet.cell(1, c).text = item[c];
    }
    const QString book = path(QStringLiteral("其他.xlsx"));
    ASSERT_TRUE(office::writeXlsx(book, {sheet}));

    // Yes with nothing to import: the page stays.
    const grid::GridModel before = *w->vsfEdit(EditorGrid::OtherItems);
    {
        frmEdit_GetQTExcel d;
        d.setTargetEditor(w);
        ui::RecordingResponder boxes;
        boxes.setDefaultAnswer(ui::Answer::Yes);
        d.cmdPut_Click();
        EXPECT_TRUE(boxes.texts().isEmpty());
        EXPECT_TRUE(*w->vsfEdit(EditorGrid::OtherItems) == before);
    }
    frmEdit_GetQTExcel d;
    d.setTargetEditor(w);
    ASSERT_TRUE(d.LoadWorkbook(book));
    ui::RecordingResponder boxes;
    boxes.setDefaultAnswer(ui::Answer::Yes);
    d.cmdPut_Click();
    EXPECT_EQ(boxes.texts(), QStringList{QStringLiteral("是否覆盖原有记录？")});
    const grid::GridModel& page = *w->vsfEdit(EditorGrid::OtherItems);
    EXPECT_EQ(page.text(1, 2), QStringLiteral("总承包服务费"));
    EXPECT_EQ(page.text(1, 6), QStringLiteral("300.00"));
    EXPECT_EQ(w->slotRecord().NeedSave, -1);
}

TEST_F(OtherItemsWindowTest, DayWorkIntoTheDetailTableAndColumnsBeyondThePreviewAreRefused)
{
    frmEdit_GetQTExcel d;
    d.setGetWindowKind(1);
    grid::GridModel table = target();
    d.setDetailTable(&table);
    d.vsfExcel() = sheetPreview(kRows);
    ui::RecordingResponder boxes;
    boxes.setDefaultAnswer(ui::Answer::Yes);
    d.txtDJ->setText(QStringLiteral("9"));
    d.cmdPut_Click();
    ASSERT_EQ(boxes.texts().size(), 1);
    EXPECT_TRUE(boxes.texts()[0].contains(QStringLiteral("第9列")));
    EXPECT_TRUE(table.text(1, 3).isEmpty());
    d.txtDJ->setText(QStringLiteral("5"));
    d.cmdPut_Click();
    EXPECT_EQ(table.text(1, 3), QStringLiteral("普工"));
    EXPECT_EQ(table.text(1, 0), QStringLiteral("1"));
}

// The road on a norm-mode unit work: 浏览 by a key and the file dialog answered, a row deleted
// with 删行, the columns named with the Enter chain, 导入 by a key and the overwrite question a
// real box closed by its first button; the page totalled.
TEST_F(OtherItemsWindowTest, RoadBrowseDeleteMapAndImportByKeys)
{
    UnitWorkSetup setup;
    setup.mode = kNormPricing;
    frmEdit* w = showWindow(prepareUnitWork(setup));
    office::XlsxSheet sheet;
    sheet.resize(4, 6);
    const QStringList rows[] = {
        {QStringLiteral("序号"), QStringLiteral("编号"), QStringLiteral("名称"), QStringLiteral("单位"), QStringLiteral("数量"), QStringLiteral("单价")},
        {QStringLiteral("1"), QStringLiteral("Q1"), QStringLiteral("总承包服务费"), QStringLiteral("项"), QStringLiteral("2"), QStringLiteral("150")},
        {QStringLiteral("2"), QStringLiteral("Q2"), QStringLiteral("不要的行"), QStringLiteral("项"), QStringLiteral("1"), QStringLiteral("9")},
        {QStringLiteral("3"), QStringLiteral("Q3"), QStringLiteral("计日工"), QStringLiteral("工日"), QStringLiteral("3.5"), QStringLiteral("80")},
    };
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 6; ++c)
            sheet.cell(r, c).text = rows[r][c];
    const QString book = path(QStringLiteral("其他项目.xlsx"));
    ASSERT_TRUE(office::writeXlsx(book, {sheet}));

    frmEdit_GetQTExcel d;
    d.setTargetEditor(w);
    d.show();
    QApplication::processEvents();
    ui::RecordingFileDialogResponder files;
    files.queueAnswer(book);
    auto* browse = d.findChild<QPushButton*>(QStringLiteral("cmdView"));
    browse->setFocus();
    QTest::keyClick(browse, Qt::Key_Space);
    EXPECT_EQ(files.lastRequest().caption, QStringLiteral("导入EXCEL文件..."));
    ASSERT_EQ(d.vsfExcel().rows(), 5);
    EXPECT_EQ(d.cmbSheet->count(), 1);

    d.vsfExcel().setCurrentCell(3, 1);
    auto* del = d.findChild<QPushButton*>(QStringLiteral("cmdDel"));
    del->setFocus();
    QTest::keyClick(del, Qt::Key_Space);
    ASSERT_EQ(d.vsfExcel().rows(), 4);
    EXPECT_EQ(d.vsfExcel().text(3, 0), QStringLiteral("3"));  // the row that moved up is numbered anew

    // The names stand in column 3: 序号列 2 and Enter fill 名称 3, 单位 4, 数量 5; 单价 is typed.
    d.txtCode->setFocus();
    d.txtCode->selectAll();
    QTest::keyClicks(d.txtCode, QStringLiteral("2"));
    QTest::keyClick(d.txtCode, Qt::Key_Return);
    EXPECT_EQ(d.txtName->text(), QStringLiteral("3"));
    EXPECT_EQ(d.txtDW->text(), QStringLiteral("4"));
    EXPECT_EQ(d.txtSL->text(), QStringLiteral("5"));
    EXPECT_TRUE(d.txtName->hasFocus());
    d.txtDJ->setText(QStringLiteral("6"));
    d.txtSL->setFocus();
    QTest::keyClick(d.txtSL, Qt::Key_Return);
    ASSERT_TRUE(d.cmdPut->hasFocus());

    RealBoxes boxes;
    QTest::keyClick(d.cmdPut, Qt::Key_Space);
    EXPECT_EQ(boxes.texts, QStringList{QStringLiteral("是否覆盖原有记录？")});
    EXPECT_EQ(d.result(), QDialog::Accepted);
    const grid::GridModel& page = *w->vsfEdit(EditorGrid::OtherItems);
    EXPECT_EQ(page.text(1, 2), QStringLiteral("总承包服务费"));
    EXPECT_EQ(page.text(1, 6), QStringLiteral("300.00"));
    EXPECT_EQ(page.text(2, 2), QStringLiteral("计日工"));
    EXPECT_EQ(page.text(2, 4), QStringLiteral("3.50"));
    EXPECT_EQ(page.text(2, 6), QStringLiteral("280.00"));
    for (int r = 1; r < page.rows(); ++r)
        EXPECT_NE(page.text(r, 2), QStringLiteral("不要的行"));
}

}  // namespace
