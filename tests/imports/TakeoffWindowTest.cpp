// The takeoff-file and rebar imports on real editor windows of the shipped sample, driven by keys:
// the file dialogs answered, the boxes real and closed by a timer with a key.
#include "imports/ImportWindowFixture.h"
#include "imports/QuantityFixture.h"
#include "imports/RebarFixture.h"
#include "imports/RoadSupport.h"
#include "imports/TakeoffFixture.h"

#include "foundation/modFuction.h"
#include "imports/TakeoffImport.h"
#include "imports/frmEdit_GetSwareGCL.h"
#include "imports/frmInGJData.h"
#include "platform/system/Registry.h"
#include "platform/ui/CommandBars.h"
#include "platform/ui/RecordingFileDialogResponder.h"
#include "platform/ui/RecordingResponder.h"
#include "startup/SettingsTable.h"

#include <QAction>
#include <QPushButton>
#include <QTest>

using namespace wintest;
using qtest::RealBoxes;
namespace C = SheetColumns;

namespace {

class TakeoffWindowTest : public qtest::ImportWindowFixture {
protected:
    static void press(QPushButton* button)
    {
        button->setFocus();
        QTest::keyClick(button, Qt::Key_Space);
    }
};

// 导入图算文件 on a bill-mode unit work: 导入 waits for a file; the file dialog starts in the
// takeoff program's user folder; the bills with their norms go into the sub-item sheet after the
// overwrite question, the measure bill into the measure sheet, the short code is named.
TEST_F(TakeoffWindowTest, RoadTheTakeoffFileIntoBothSheetsByKeys)
{
    frmEdit* w = showWindow(prepareUnitWork());
    const QString program = path(QStringLiteral("3DA"));
    QDir().mkpath(program + QStringLiteral("/user"));
    sys::registry::writeString(sys::registry::RootKey::LocalMachine, QStringLiteral("Software\\THSware\\3DA\\Desktop\\10.0"),
                               QStringLiteral("ExePath"), program);
    const QString jgk = path(QStringLiteral("办公楼.jgk"));
    ttest::writeJgk(jgk, ttest::billFile());

    // The unit work on the 2013 standard, whose library holds the file's measure bill.
    w->setTab(frmEdit::SubItemTab);
    w->barEdit(frmEdit::SubItemTab)->action(QStringLiteral("13QD"))->trigger();
    ASSERT_EQ(w->Get_mlQDType(), 2);

    frmEdit_GetSwareGCL d;
    d.setTargetEditor(w);
    d.show();
    QApplication::processEvents();
    EXPECT_FALSE(d.cmdPut->isEnabled());
    ui::RecordingFileDialogResponder files;
    files.queueAnswer(jgk);
    press(d.findChild<QPushButton*>(QStringLiteral("cmdView")));
    EXPECT_EQ(files.lastRequest().caption, QStringLiteral("导入图算文件..."));
    EXPECT_EQ(files.lastRequest().start, program + QStringLiteral("/user"));
    EXPECT_EQ(files.lastRequest().filter, QStringLiteral("图算文件(*.jgk)|*.jgk"));
    ASSERT_TRUE(d.cmdPut->isEnabled());
    EXPECT_EQ(d.vsfExcel().text(1, 1), QStringLiteral("010101001001"));

    RealBoxes boxes;
    press(d.cmdPut);
    EXPECT_EQ(d.result(), QDialog::Accepted);
    ASSERT_FALSE(boxes.texts.isEmpty());
    EXPECT_EQ(boxes.texts.first(), QStringLiteral("是否覆盖原有记录？"));
    EXPECT_TRUE(boxes.texts.last().contains(QStringLiteral("B001"))) << boxes.texts.last().toStdString();
    // The file names 10-1-1 外脚手架, which the library calls otherwise: the closing box says so.
    EXPECT_TRUE(boxes.texts.last().contains(QStringLiteral("10-1-1：外脚手架（定额库：屋面保温 聚苯乙烯泡沫板 干铺）")))
        << boxes.texts.last().toStdString();

    const grid::GridModel& sub = *w->vsfEdit(EditorGrid::SubItems);
    const int bill = rowOfCode(sub, QStringLiteral("010101001001"));
    ASSERT_GT(bill, 0);
    EXPECT_GT(modFuction::LeadingNumber(sub.text(bill, C::RecordId)), 0);  // found in the bill library
    EXPECT_DOUBLE_EQ(modFuction::LeadingNumber(sub.text(bill, C::Quantity)), 100);
    const int norm = rowOfCode(sub, QStringLiteral("1-1-1"));
    ASSERT_GT(norm, bill);
    EXPECT_GT(modFuction::LeadingNumber(sub.text(norm, C::UnitPrice)), 0);
    EXPECT_EQ(rowOfCode(sub, QStringLiteral("c011701001")), -1);
    EXPECT_EQ(rowOfCode(sub, QStringLiteral("B001")), -1);
    // The measure bill is the library's 011701001 综合脚手架, numbered, with its unit, bold and linked.
    const grid::GridModel& measures = *w->vsfEdit(EditorGrid::Measures);
    EXPECT_EQ(rowOfCode(measures, QStringLiteral("c011701001")), -1);
    const int scaffold = rowOfCode(measures, QStringLiteral("011701001001"));
    ASSERT_GT(scaffold, 0);
    EXPECT_GT(modFuction::LeadingNumber(measures.text(scaffold, C::RecordId)), 0);
    EXPECT_EQ(measures.text(scaffold, C::Unit), QStringLiteral("m2"));
    EXPECT_TRUE(measures.cellBold(scaffold, C::Code));
    EXPECT_DOUBLE_EQ(modFuction::LeadingNumber(measures.text(scaffold, C::Quantity)), 300);
    EXPECT_EQ(w->Tab(), frmEdit::MeasureTab);
    EXPECT_TRUE(InteractiveEntry);
    EXPECT_FALSE(SuspendUndo);
}

// A file that is no takeoff file is told once, naming it; the preview is cleared and 导入 waits.
TEST_F(TakeoffWindowTest, ABadTakeoffFileIsToldOnceAndClearsThePreview)
{
    frmEdit* w = showWindow(prepareUnitWork());
    const QString good = path(QStringLiteral("好.jgk"));
    ttest::writeJgk(good, ttest::billFile());
    const QString bad = path(QStringLiteral("坏.jgk"));
    writeFile(bad, QByteArray("this is not an Access database"));
    frmEdit_GetSwareGCL d;
    d.setTargetEditor(w);
    d.show();
    ASSERT_TRUE(d.FillSwareData(good));
    ASSERT_TRUE(d.cmdPut->isEnabled());
    ui::RecordingFileDialogResponder files;
    files.queueAnswer(bad);
    RealBoxes boxes;
    press(d.findChild<QPushButton*>(QStringLiteral("cmdView")));
    ASSERT_EQ(boxes.texts.size(), 1);
    EXPECT_TRUE(boxes.texts[0].startsWith(imports::takeoff::kBadFile));
    EXPECT_TRUE(boxes.texts[0].contains(QStringLiteral("坏.jgk")));
    EXPECT_EQ(d.vsfExcel().rows(), 1);
    EXPECT_FALSE(d.cmdPut->isEnabled());
}

// 导入墨凡钢筋文件 with the measure tab shown: the sub-item tab is made current and the norms go
// above its current row, priced.
TEST_F(TakeoffWindowTest, RoadTheRebarSummaryAboveTheCurrentRowByKeys)
{
    frmEdit* w = showWindow(prepareUnitWork());
    grid::GridModel& sub = *w->vsfEdit(EditorGrid::SubItems);
    const int before = rowOfCode(sub, QStringLiteral("010101001001"));
    ASSERT_GT(before, 0);
    w->setTab(frmEdit::MeasureTab);
    sub.setCurrentCell(before, C::Code);
    const QString hz = path(QStringLiteral("钢筋.HZ"));
    writeFile(hz, rtest::hzBytes(2, {{QStringLiteral("人工挖一般土方 普通土"), QStringLiteral("1-1-1"), 2000},
                                     {QStringLiteral("人工挖一般土方 坚土"), QStringLiteral("1-1-2"), 1500}}));

    frmInGJData d;
    d.setTargetEditor(w);
    d.show();
    QApplication::processEvents();
    EXPECT_FALSE(d.cmdIn->isEnabled());
    ui::RecordingFileDialogResponder files;
    files.queueAnswer(hz);
    press(d.findChild<QPushButton*>(QStringLiteral("cmdView")));
    EXPECT_EQ(files.lastRequest().filter, QStringLiteral("钢筋汇总文件(*.HZ;.MVHZ)|*.HZ;*.MVHZ"));
    EXPECT_EQ(files.lastRequest().start, QDir::homePath());  // no rebar program in the registry
    ASSERT_TRUE(d.cmdIn->isEnabled());
    EXPECT_EQ(d.gidGJ().text(2, 4), QStringLiteral("1.50"));

    RealBoxes boxes;
    press(d.cmdIn);
    EXPECT_EQ(d.result(), QDialog::Accepted);
    EXPECT_EQ(w->Tab(), frmEdit::SubItemTab);
    const int first = rowOfCode(sub, QStringLiteral("1-1-1"));
    const int second = rowOfCode(sub, QStringLiteral("1-1-2"));
    ASSERT_EQ(first, before);
    ASSERT_GT(second, first);
    EXPECT_EQ(rowOfCode(sub, QStringLiteral("010101001001")), second + 1);
    EXPECT_EQ(sub.text(first, C::Name), QStringLiteral("人工挖一般土方 普通土"));
    EXPECT_GT(modFuction::LeadingNumber(sub.text(first, C::UnitPrice)), 0);
    EXPECT_DOUBLE_EQ(modFuction::LeadingNumber(sub.text(second, C::BaseQuantity)), 1.5);
    EXPECT_TRUE(boxes.texts.isEmpty()) << boxes.texts.join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(InteractiveEntry);
    EXPECT_FALSE(SuspendUndo);
}

}  // namespace
