// 生成全费价模式 over a fake editor: the run as it opens, the options per mode, 显示全费明细 at once,
// the table kept as the page QFJ and in 全费价, the refusal told; and a road test with real keys and
// a real box.
#include "analysis/AnalysisOutput.h"
#include "analysis/fullfee/FullFeeFiles.h"
#include "analysis/fullfee/FullFeeOutput.h"
#include "analysis/fullfee/frmEdit_QFJ2.h"

#include "../AnalysisFixture.h"
#include "FullFeeFixture.h"

#include "editor/fees/BillFeeTemplate.h"
#include "platform/grid/GridFile.h"
#include "platform/office/XlsxReader.h"

#include <QCheckBox>
#include <QPushButton>

using namespace analysis::fullfee;
using antest::addRow;
using antest::Row;
namespace S = SheetColumns;
namespace F = FullFeeColumns;

namespace {

// The editor with every grid the full-fee run reads.
class FullFeeEditor : public antest::FakeEditor {
public:
    const grid::GridModel& grid(int index) const override
    {
        if (index == EditorGrid::OtherItems)
            return otherItems;
        if (index == EditorGrid::Fees)
            return fees;
        return FakeEditor::grid(index);
    }
    grid::GridModel otherItems, fees;
};

grid::GridModel feeSheet()
{
    return fftest::feeGrid({{"直接费", "", "A", "0"}, {"工程造价", "110%", "1", "1"}});
}

class FullFeeWindow : public antest::WindowTest {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        modStart::RecordAppFolders(dir.path());
        work = dir.filePath(QStringLiteral("work"));
        QDir().mkpath(work);
        editor = new FullFeeEditor;
        editor->slot.WorkFolder = work;
        editor->slot.PricingMode = kBillPricing;
        editor->slot.InfoText[5] = QStringLiteral("教学楼");
        editor->slot.InfoCode[26] = 1;
        addRow(editor->subItems, Row{.level = "0", .kind = "0", .code = "010101001001", .name = "挖土方", .unit = "m3",
                                     .quantity = "2", .cLabour = "10", .cMaterial = "20", .cMachine = "5", .unitPrice = "40"});
        addRow(editor->subItems, Row{.level = "1", .kind = "1", .code = "1-1-1", .name = "人工挖土", .quantity = "2", .unitPrice = "20"});
        addRow(editor->subItems, Row{.level = "0", .kind = "8", .name = "  合    计", .recordId = "-5"});
        editor->fees = feeSheet();
        editor->otherItems.setCols(8);
        editor->otherItems.setRows(6);
    }
    QString page(const QString& name) const { return QDir(work).filePath(name); }

    QString work;
    FullFeeEditor* editor = nullptr;  // owned by the dialog
};

TEST_F(FullFeeWindow, ABillModeUnitWorkOpensPricedAndKeepsTheTable)
{
    frmEdit_QFJ2 dialog(editor);
    dialog.setCSType(1);
    dialog.show();
    ASSERT_TRUE(boxes.texts().isEmpty()) << boxes.lastText().toStdString();
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("生成全费价模式"));
    EXPECT_TRUE(dialog.check(QStringLiteral("chkZHCS"))->isChecked());
    EXPECT_TRUE(dialog.check(QStringLiteral("chkShow"))->isChecked());
    EXPECT_FALSE(dialog.check(QStringLiteral("chkNoDE"))->isChecked());
    EXPECT_TRUE(dialog.check(QStringLiteral("chkNoDE"))->isVisibleTo(&dialog));
    EXPECT_EQ(dialog.statusText(), QStringLiteral("生成完毕！"));
    // 35 + 0 + 0 raised by 10 %.
    EXPECT_EQ(dialog.table().text(1, F::FullPrice), QStringLiteral("38.5"));
    EXPECT_EQ(dialog.table().text(1, F::FullAmount), QStringLiteral("77.00"));
    EXPECT_EQ(dialog.subItemEndRow(), 3);
    // Kept as the page QFJ and in 全费价 under the program folder; the sheets' pages untouched.
    grid::GridModel kept;
    ASSERT_TRUE(grid::GridFile::load(page(UnitWorkFiles::QFJ), kept));
    EXPECT_EQ(kept.text(1, F::FullPrice), QStringLiteral("38.5"));
    EXPECT_TRUE(QFileInfo::exists(dir.filePath(QStringLiteral("全费价/教学楼.ZHQD"))));
    for (const QString& name : {UnitWorkFiles::FB, UnitWorkFiles::CS, UnitWorkFiles::FY})
        EXPECT_FALSE(QFileInfo::exists(page(name))) << name.toStdString();

    // 显示全费明细 acts at once; the other options wait for 生成全费价.
    EXPECT_EQ(dialog.table().colWidth(F::MeasureFee), 0);
    dialog.check(QStringLiteral("chkQFMX"))->click();
    EXPECT_EQ(dialog.table().colWidth(F::MeasureFee), 900);
    EXPECT_EQ(dialog.table().colWidth(F::MgmtProfit), 1000);
    dialog.check(QStringLiteral("chkNoDE"))->click();
    EXPECT_EQ(dialog.table().rows(), 4);  // the bill, the measures' 小计, the total
    dialog.button(QStringLiteral("cmdCreat"))->click();
    EXPECT_EQ(dialog.table().rows(), 5);  // the norm row shown
    EXPECT_EQ(dialog.table().colWidth(F::MeasureFee), 900);
}

TEST_F(FullFeeWindow, ADamagedTemplateOrAMissingEditorIsToldAndNothingIsWritten)
{
    {
        QFile bad(fees::BillFeeTemplatePath(work, fees::BillFeeTemplateName::Building));
        ASSERT_TRUE(bad.open(QIODevice::WriteOnly));
        bad.write("no grid");
    }
    frmEdit_QFJ2 dialog(editor);
    dialog.show();
    EXPECT_TRUE(boxes.lastText().contains(QStringLiteral("建筑工程.qf"))) << boxes.lastText().toStdString();
    EXPECT_FALSE(QFileInfo::exists(page(UnitWorkFiles::QFJ)));
    EXPECT_FALSE(QDir(dir.filePath(QStringLiteral("全费价"))).exists(QStringLiteral("教学楼.ZHQD")));

    frmEdit_QFJ2 orphan(nullptr);
    orphan.show();
    EXPECT_TRUE(boxes.lastText().contains(QStringLiteral("已经关闭"))) << boxes.lastText().toStdString();
}

TEST_F(FullFeeWindow, ANormModeUnitWorkShowsNoOptionsAndIsRefusedUntilMarketPricesAreSummed)
{
    editor->slot.PricingMode = kNormPricing;
    auto* normEditor = new FullFeeEditor(*editor);
    {
        frmEdit_QFJ2 dialog(editor);
        dialog.show();
        for (const char* box : {"chkZHCS", "chkQFMX", "chkShow", "chkNoDE"})
            EXPECT_FALSE(dialog.check(QString::fromUtf8(box))->isVisibleTo(&dialog)) << box;
        EXPECT_EQ(boxes.lastText(), kMarketModeRefusal);
        EXPECT_FALSE(QFileInfo::exists(page(UnitWorkFiles::QFJ)));
    }
    normEditor->subItems.setText(0, S::MarketDifferenceModeCol, QStringLiteral("1"));
    normEditor->subItems.setText(2, S::RowSystem, QStringLiteral("1"));
    normEditor->subItems.setText(2, S::Volume, QStringLiteral("1"));
    for (int i = 0; i < 2; ++i)
        addRow(normEditor->subItems, Row{.level = "0", .kind = "8", .name = "费用汇总", .recordId = "-10"});
    grid::GridModel total;
    total.setCols(4);
    total.setRows(2);
    total.setText(1, 1, QStringLiteral("1"));
    total.setText(1, 2, QStringLiteral("1"));
    ASSERT_TRUE(grid::GridFile::save(total, page(UnitWorkFiles::TotalFY)));
    ASSERT_TRUE(grid::GridFile::save(feeSheet(), page(QStringLiteral("FY1"))));
    frmEdit_QFJ2 dialog(normEditor);
    dialog.show();
    EXPECT_EQ(dialog.statusText(), QStringLiteral("生成完毕！")) << boxes.lastText().toStdString();
    EXPECT_EQ(dialog.table().text(2, F::FullPrice), QStringLiteral("22.00"));
    EXPECT_EQ(dialog.table().text(2, F::FullAmount), QStringLiteral("44.00"));
    EXPECT_TRUE(QFileInfo::exists(dir.filePath(QStringLiteral("全费价/教学楼.ZHDE"))));
}

// The style-one copy per layout: rows without a name left out, the captions' row copied.
TEST(FullFeeOutput, TheStyleOneCopyTakesTheLayoutsColumnsOfTheNamedRows)
{
    grid::GridModel table = antest::emptySheet();
    table.setText(0, S::Name, QStringLiteral("名称"));
    table.setText(0, F::FullPrice, QStringLiteral("全费单价"));
    addRow(table, Row{.level = "0", .kind = "0", .code = "010101001001", .name = "挖土方", .unit = "m3", .quantity = "2"});
    table.setText(1, F::FullPrice, QStringLiteral("38.5"));
    table.setText(1, F::SpecialtyWork, QStringLiteral("9.00"));
    table.setText(1, F::Regulatory, QStringLiteral("1.10"));
    addRow(table, Row{.level = "0", .kind = "0", .code = "X"});  // no name: not written
    table.setText(2, F::FullPrice, QStringLiteral("5"));
    struct Case {
        OutputLayout layout;
        int cols, priceCol, lastCol;
        const char* last;
    } cases[] = {{OutputLayout::Detail, 16, 13, 15, "9.00"}, {OutputLayout::Bill, 9, 6, 8, "9.00"}, {OutputLayout::Norm, 8, 6, 7, ""}};
    for (const Case& c : cases) {
        grid::GridModel out;
        FillTempFB(table, c.layout, out);
        ASSERT_EQ(out.cols(), c.cols);
        ASSERT_EQ(out.rows(), 3);  // empty row 0, the captions, the bill
        EXPECT_EQ(out.text(0, 3), QString());
        EXPECT_EQ(out.text(1, 3), QStringLiteral("名称"));
        EXPECT_EQ(out.text(1, c.priceCol), QStringLiteral("全费单价"));
        EXPECT_EQ(out.text(2, 2), QStringLiteral("010101001001"));
        EXPECT_EQ(out.text(2, c.priceCol), QStringLiteral("38.5"));
        EXPECT_EQ(out.text(2, c.lastCol), QString::fromUtf8(c.last));
        EXPECT_EQ(out.colWidth(3), c.layout == OutputLayout::Norm ? 3500 : 3000);
    }
    EXPECT_EQ(outputLayout(true, false), OutputLayout::Detail);
    EXPECT_EQ(outputLayout(false, true), OutputLayout::Norm);
    const std::tuple<const char*, bool, const char*> names[] = {
        {"/f/教学楼", false, "/f/教学楼.ZHQD"}, {"/f/教学楼.zhqd", false, "/f/教学楼.zhqd"}, {"/f/a.ZHQD", true, "/f/a.ZHQD.ZHDE"}};
    for (const auto& [chosen, norm, path] : names)
        EXPECT_EQ(fullFeeFilePath(QString::fromUtf8(chosen), norm), QString::fromUtf8(path));
}

TEST_F(FullFeeWindow, TheTableGoesToItsWorkbookAndIsSavedAsAFullFeeFile)
{
    frmEdit_QFJ2 dialog(editor);
    dialog.show();
    const QString proposal = analysis::proposedPath(kStyleOneTitle);
    files.queueAnswer(proposal);
    dialog.button(QStringLiteral("cmdExcel"))->click();
    EXPECT_EQ(files.lastRequest().start, proposal);
    EXPECT_EQ(dialog.statusText(), QStringLiteral("导出完毕!"));
    office::XlsxReadSheet sheet;
    ASSERT_TRUE(office::readXlsxSheet(proposal, 0, sheet));
    EXPECT_TRUE(sheet.header.contains(QStringLiteral("工程名称:教学楼"))) << sheet.header.toStdString();
    EXPECT_TRUE(sheet.header.contains(QStringLiteral("全费模式报价单")));
    EXPECT_TRUE(sheet.rowBreaks.isEmpty());

    // The save-as proposes the unit work's name in 全费价 and appends the extension.
    const QString chosen = dir.filePath(QStringLiteral("另一份"));
    files.queueAnswer(chosen);
    dialog.button(QStringLiteral("cmdSL"))->click();
    EXPECT_EQ(files.lastRequest().start, fullFeeFolder() + QStringLiteral("/教学楼"));
    EXPECT_TRUE(files.lastRequest().filter.contains(QStringLiteral("*.ZHQD")));
    grid::GridModel saved;
    ASSERT_TRUE(grid::GridFile::load(chosen + QStringLiteral(".ZHQD"), saved));
    EXPECT_EQ(saved.text(1, F::FullPrice), QStringLiteral("38.5"));
    // Cancelled: nothing written; a folder that cannot take the file: told.
    dialog.button(QStringLiteral("cmdSL"))->click();
    files.queueAnswer(dir.filePath(QStringLiteral("no/such/folder/x")));
    dialog.button(QStringLiteral("cmdSL"))->click();
    EXPECT_FALSE(boxes.lastText().isEmpty());
}

// Shown modally as the editor shows it: a real refusal box closed by a timer, 生成全费价 and 关闭
// pressed with the space key.
TEST_F(FullFeeWindow, RoadModalDialogRealKeysAndABox)
{
    editor->slot.PricingMode = kNormPricing;
    auto* dialog = new frmEdit_QFJ2(editor);
    QString atOpening, refusal;
    bool ran = false;
    {
        antest::BoxCloser closer;
        // The refusal of the opening comes first; then the dialog is the modal window.
        QTimer poll;
        poll.setInterval(20);
        QObject::connect(&poll, &QTimer::timeout, [&] {
            auto* shown = qobject_cast<frmEdit_QFJ2*>(QApplication::activeModalWidget());
            if (!shown || ran)
                return;
            ran = true;
            poll.stop();
            atOpening = closer.seen;
            closer.seen.clear();
            antest::pressSpace(shown->button(QStringLiteral("cmdCreat")));
            refusal = closer.seen;
            antest::pressSpace(shown->button(QStringLiteral("cmdCancel")));
        });
        poll.start();
        dialog->exec();
    }
    EXPECT_TRUE(ran);
    EXPECT_EQ(atOpening, kMarketModeRefusal);
    EXPECT_EQ(refusal, kMarketModeRefusal);
    EXPECT_FALSE(dialog->isVisible());
    delete dialog;
}

}  // namespace
