// Other items, day work and special items from a workbook sheet: the three layouts, replacing and
// appending, the numbering, and the window on a norm-mode unit work.
#include "editor/window/SampleWindowFixture.h"
#include "imports/OtherItemsImport.h"
#include "imports/frmEdit_GetQTExcel.h"
#include "platform/office/XlsxWriter.h"
#include "platform/ui/RecordingResponder.h"

#include <QLineEdit>
#include <gtest/gtest.h>

using namespace wintest;
using imports::OtherItemsColumns;
using imports::OtherItemsKind;

namespace {

grid::GridModel sheetPreview(const std::vector<QStringList>& rows)
{
    grid::GridModel g;
    g.setRows(static_cast<int>(rows.size()) + 1);
    g.setCols(7);
    g.setFixedRows(1);
    for (int r = 0; r < static_cast<int>(rows.size()); ++r)
        for (int c = 0; c < rows[size_t(r)].size(); ++c)
            g.setText(r + 1, c + 1, rows[size_t(r)][c]);
    return g;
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

}  // namespace
