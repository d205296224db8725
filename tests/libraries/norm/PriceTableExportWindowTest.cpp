// 另存: the norm library window's price-table panel offscreen: its values as it opens, the export
// button's checks, the file written and read back, the question before a file is replaced, the
// folder button, failures told; a road test typing into the panel and answering a real box.
#include "NormWindowSupport.h"
#include "common/RealBoxes.h"

#include <QAction>
#include <QDate>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QPushButton>
#include <QTest>

#include "libraries/data/PriceTableExport.h"
#include "libraries/norm/frmManagerDE.h"
#include "platform/grid/GridFile.h"
#include "platform/grid/GridTableModel.h"
#include "platform/grid/GridWidget.h"
#include "platform/ui/CommandBars.h"
#include "platform/ui/RecordingFileDialogResponder.h"
#include "platform/ui/RecordingResponder.h"

namespace {

// Turns a QString into std::string, so that a comparison with a plain UTF-8 literal compiles and a
// failed check prints readable text.
std::string s(const QString& t)
{
    return t.toStdString();
}

// The paths come from the fixture's temporary folder. folder() ends in a slash because row 6 of
// the panel holds it that way, and file() simply appends the file name to it.
class ExportPanel : public normwindowtest::Fixture {
protected:
    QString folder() const { return dir.filePath(QStringLiteral("价目表文件")) + QLatin1Char('/'); }
    QString file() const { return folder() + QStringLiteral("建筑-济南价目表.JMB"); }
    grid::GridModel readBack(const QString& path)
    {
        // ASSERT_TRUE cannot be used in a function that returns a value, so a failed load is noted
        // with its path and the test goes on with whatever the grid holds.
        grid::GridModel g;
        EXPECT_TRUE(grid::GridFile::load(path, g).ok) << s(path);
        return g;
    }
};

TEST_F(ExportPanel, TheToolOpensThePanelWithTheRegionsValuesAndTheFolderMade)
{
    ui::RecordingResponder boxes;
    frmManagerDE w(inputs(1, QStringLiteral("01")));
    ASSERT_TRUE(w.load());
    ASSERT_TRUE(w.barDE().isEnabled(QStringLiteral("DJ_SaveAs")));
    // Loading the window must not make the folder. Checked before the tool is triggered, so that
    // its presence afterwards is owed to opening the panel.
    EXPECT_FALSE(QFileInfo::exists(folder()));
    w.barDE().action(QStringLiteral("DJ_SaveAs"))->trigger();
    EXPECT_TRUE(w.jmbPanelShown());
    EXPECT_TRUE(QFileInfo(folder()).isDir());
    const grid::GridModel& p = w.jmbPanel();
    // Listed in row order, so row r is values[r - 1]: row 3 is the region, row 4 today's date in
    // the system's short format, row 5 the still empty publisher. Rows 7 and 8 hold one blank, not
    // an empty text.
    const QStringList values{"建筑价目表", "01", "济南", QLocale::system().toString(QDate::currentDate(), QLocale::ShortFormat), "",
                             folder(), " ", " "};
    for (int r = 1; r <= 8; ++r)
        EXPECT_EQ(p.text(r, 1), values[r - 1]) << r;
    EXPECT_EQ(s(p.text(0, 1)), "价目表文件信息");
    EXPECT_EQ(s(w.jmbExportButton()->text()), "导出(&S)");
    EXPECT_TRUE(boxes.requests().isEmpty());
}

// A region name or publisher of blanks only (ASCII or ideographic) is as empty as no text.
TEST_F(ExportPanel, BlanksOnlyAreRefusedAsEmpty)
{
    ui::RecordingResponder boxes;
    frmManagerDE w(inputs(1, QStringLiteral("01")));
    ASSERT_TRUE(w.load());
    w.ShowJMBInfo();
    grid::GridModel& p = w.jmbPanel();
    // U+3000 is the ideographic space. In each round one field is blank while the other is filled,
    // so the message shows which field was refused.
    for (const QString& blanks : {QStringLiteral("   "), QStringLiteral("\u3000 ")}) {
        p.setText(3, 1, QStringLiteral("济南"));
        p.setText(5, 1, blanks);
        w.cmdOut_Click();
        EXPECT_EQ(s(boxes.lastText()), "请填写发布人！");
        p.setText(3, 1, blanks);
        p.setText(5, 1, QStringLiteral("张三"));
        w.cmdOut_Click();
        EXPECT_EQ(s(boxes.lastText()), "请填写地区名称！");
    }
    // Four refused exports later there is still no file: the checks come before writing.
    EXPECT_FALSE(QFileInfo::exists(file()));
}

TEST_F(ExportPanel, TheExportChecksNameAndPublisherWritesTheFileAndAsksBeforeReplacingIt)
{
    ui::RecordingResponder boxes;
    frmManagerDE w(inputs(1, QStringLiteral("01")));
    ASSERT_TRUE(w.load());
    w.ShowJMBInfo();
    grid::GridModel& p = w.jmbPanel();
    // The panel opens with the region filled in and the publisher empty, so the first click can
    // only complain of the publisher.
    w.cmdOut_Click();
    EXPECT_EQ(s(boxes.lastText()), "请填写发布人！");
    // value(0) gives a default entry when nothing was asked, so a missing box fails the check
    // instead of reading past the end.
    EXPECT_EQ(boxes.requests().value(0).icon, ui::Icon::Warning);
    EXPECT_EQ(s(boxes.requests().value(0).caption), "墨凡套价");
    p.setText(3, 1, QString());
    p.setText(5, 1, QStringLiteral("张三"));
    w.cmdOut_Click();
    EXPECT_EQ(s(boxes.lastText()), "请填写地区名称！");
    EXPECT_FALSE(QFileInfo::exists(file()));
    // The region name edited: in the file, not in the file's name.
    p.setText(3, 1, QStringLiteral("济南市区"));
    // Forgets the two refusals above, so that an empty list below means this export asked nothing.
    boxes.clear();
    w.cmdOut_Click();
    EXPECT_TRUE(boxes.requests().isEmpty()) << s(boxes.lastText());
    ASSERT_TRUE(QFileInfo::exists(file()));
    EXPECT_EQ(s(w.jmbExportButton()->text()), "完成");
    EXPECT_TRUE(w.jmbPanelShown());
    // Row 1 of the file carries the panel's values with the panel row as the column: the region
    // from panel row 3 is at (1, 3), the publisher from row 5 at (1, 5).
    const grid::GridModel t = readBack(file());
    EXPECT_EQ(s(t.text(1, 3)), "济南市区");
    EXPECT_EQ(s(t.text(1, 5)), "张三");
    EXPECT_EQ(s(t.text(2, 1)), "HJ");
    EXPECT_EQ(s(t.text(11, 2)), "120.5");
    // 完成 closes the panel.
    w.cmdOut_Click();
    // The button has two jobs: after a successful export its next click closes the panel and gives
    // it the export caption back.
    EXPECT_FALSE(w.jmbPanelShown());
    EXPECT_EQ(s(w.jmbExportButton()->text()), "导出(&S)");

    // Again: the file stands; No writes nothing and leaves the caption, Yes replaces it.
    w.ShowJMBInfo();
    // A different publisher tells the old file from the new one: 张三 must still be there after No,
    // 李四 after Yes.
    p.setText(5, 1, QStringLiteral("李四"));
    // The question is answered while the click is still being handled, so the answer has to be
    // queued first.
    boxes.queueAnswers({ui::Answer::No});
    w.cmdOut_Click();
    ASSERT_EQ(boxes.requests().size(), 1);
    EXPECT_EQ(s(boxes.lastText()), s(file() + QStringLiteral(" 已经存在，是否覆盖？")));
    EXPECT_EQ(boxes.requests().front().buttons, ui::Buttons::YesNo);
    EXPECT_EQ(boxes.requests().front().icon, ui::Icon::None);
    EXPECT_EQ(s(readBack(file()).text(1, 5)), "张三");
    EXPECT_EQ(s(w.jmbExportButton()->text()), "导出(&S)");
    boxes.queueAnswers({ui::Answer::Yes});
    w.cmdOut_Click();
    EXPECT_EQ(s(readBack(file()).text(1, 5)), "李四");
    EXPECT_EQ(s(w.jmbExportButton()->text()), "完成");
    // 取消 hides the panel and resets the button.
    w.cmdCancelJMB_Click();
    EXPECT_FALSE(w.jmbPanelShown());
    EXPECT_EQ(s(w.jmbExportButton()->text()), "导出(&S)");
}

TEST_F(ExportPanel, TheFolderButtonChoosesTheFolderAndEveryFailureIsTold)
{
    ui::RecordingResponder boxes;
    ui::RecordingFileDialogResponder files;
    frmManagerDE w(inputs(1, QStringLiteral("01")));
    ASSERT_TRUE(w.load());
    w.ShowJMBInfo();
    grid::GridModel& p = w.jmbPanel();
    p.setText(5, 1, QStringLiteral("张三"));
    // Cancelled: row 6 stays.
    w.cmdOpen_Click();
    // No answer was queued for the folder dialog, which counts as cancelling it.
    ASSERT_EQ(files.requests().size(), 1);
    EXPECT_EQ(files.lastRequest().kind, ui::FileDialogKind::Directory);
    EXPECT_EQ(s(files.lastRequest().caption), "价目表存盘路径");
    EXPECT_EQ(p.text(6, 1), folder());
    const QString other = dir.filePath(QStringLiteral("导出"));
    ASSERT_TRUE(QDir().mkpath(other));
    // The chosen folder is given without a closing slash; the window adds it before storing it in
    // row 6, which the check below relies on.
    files.queueAnswer(other);
    w.cmdOpen_Click();
    EXPECT_EQ(p.text(6, 1), other + QLatin1Char('/'));
    w.cmdOut_Click();
    EXPECT_TRUE(QFileInfo::exists(other + QStringLiteral("/建筑-济南价目表.JMB")));

    // A folder gone since: told, the caption unchanged, the panel open.
    w.cmdOut_Click();  // 完成
    // The click above only closed the panel, since the button read 完成. Without it the next click
    // would close the panel too, and not export.
    w.ShowJMBInfo();
    p.setText(5, 1, QStringLiteral("张三"));
    p.setText(6, 1, dir.filePath(QStringLiteral("没有/")));
    boxes.clear();
    w.cmdOut_Click();
    ASSERT_EQ(boxes.requests().size(), 1);
    // Only the beginning is compared, which leaves the rest of the message free.
    EXPECT_TRUE(boxes.lastText().startsWith(QStringLiteral("价目表文件“"))) << s(boxes.lastText());
    EXPECT_EQ(s(w.jmbExportButton()->text()), "导出(&S)");
    EXPECT_TRUE(w.jmbPanelShown());
    // A region whose price table is missing: told.
    openNorm().execute(QStringLiteral("ALTER TABLE D_CJDJA RENAME TO D_CJDJX"));
    // Row 6 goes back to a folder that exists, so the failure can only come from the renamed
    // table. This test wrote no file there, so no question about replacing one comes first.
    p.setText(6, 1, folder());
    boxes.clear();
    w.cmdOut_Click();
    EXPECT_TRUE(boxes.lastText().startsWith(QStringLiteral("价目表未能导出："))) << s(boxes.lastText());
}

TEST_F(ExportPanel, RoadThePublisherIsTypedAndARealQuestionKeepsTheFile)
{
    // No recording responder here: the message box further down is a real one and is answered by a
    // key press.
    frmManagerDE w(inputs(1, QStringLiteral("01")));
    ASSERT_TRUE(w.load());
    w.show();
    w.activateWindow();
    // Key presses need the active window, so the test stops here if the window never becomes
    // active.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
    auto* bar = w.barDE().bandWidget(QStringLiteral("mnuManagerDE"));
    ASSERT_NE(bar, nullptr);
    w.barDE().action(QStringLiteral("DJ_SaveAs"))->trigger();
    auto* panel = w.findChild<grid::GridWidget*>(QStringLiteral("vsgShow"));
    ASSERT_NE(panel, nullptr);
    // The publisher's row typed; the date's row cannot be.
    panel->setFocus();
    w.jmbPanel().setCurrentCell(5, 1);
    normwindowtest::typeIntoCell(panel, QStringLiteral("wang"));
    EXPECT_EQ(s(w.jmbPanel().text(5, 1)), "wang");
    // The date is kept to compare with after the key press; the events are processed first, so
    // that a late change would show.
    const QString date = w.jmbPanel().text(4, 1);
    w.jmbPanel().setCurrentCell(4, 1);
    QTest::keyClick(panel, Qt::Key_X);
    QCoreApplication::processEvents();
    EXPECT_EQ(w.jmbPanel().text(4, 1), date);
    auto* out = w.findChild<QPushButton*>(QStringLiteral("cmdOut"));
    ASSERT_NE(out, nullptr);
    QTest::mouseClick(out, Qt::LeftButton);
    ASSERT_TRUE(QFileInfo::exists(file()));
    QTest::mouseClick(out, Qt::LeftButton);  // 完成
    // A second export: the real question, N keeps the file as it was.
    const QByteArray before = [&] {
        // The file is closed again when the lambda returns, before the window gets another chance
        // to write it.
        QFile f(file());
        f.open(QIODevice::ReadOnly);
        return f.readAll();
    }();
    w.barDE().action(QStringLiteral("DJ_SaveAs"))->trigger();
    // With another publisher a replaced file would differ in its bytes, which makes the comparison
    // at the end meaningful.
    w.jmbPanel().setText(5, 1, QStringLiteral("li"));
    {
        // Must exist before the click, because a real box holds up the click until the N key
        // answers it.
        testsupport::RealBoxes boxes({Qt::Key_N});
        QTest::mouseClick(out, Qt::LeftButton);
        ASSERT_EQ(boxes.texts.size(), 1);
        EXPECT_TRUE(boxes.texts.front().endsWith(QStringLiteral(" 已经存在，是否覆盖？")));
    }
    QFile f(file());
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), before);
    EXPECT_EQ(s(out->text()), "导出(&S)");
    w.close();
}

}  // namespace
