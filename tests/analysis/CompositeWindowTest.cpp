// The two composite analysis windows over a fake editor: the sheet of the tab shown, the rate
// boxes, the messages of a stale or missing analysis and of empty quantities, the workbook
// written where the save dialog proposes, and road tests with real keys and boxes.
#include "AnalysisFixture.h"

#include "analysis/AnalysisOutput.h"
#include "analysis/composite/MainMaterialWindows.h"
#include "analysis/composite/frmEdit_CreatFXB.h"
#include "platform/grid/GridWidget.h"
#include "platform/office/XlsxReader.h"
#include "platform/system/DesktopOpen.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/RecordingFileDialogResponder.h"
#include "platform/ui/RecordingResponder.h"
#include "startup/AppFolders.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>

using namespace antest;

namespace {

class CompositeWindow : public WindowTest {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        editor = new FakeEditor;
        editor->slot.WorkFolder = dir.path();
        editor->slot.InfoText[5] = QStringLiteral("一号楼");
        for (grid::GridModel* s : {&editor->subItems, &editor->measures}) {
            addRow(*s, {"0", "", "010101001001", QStringLiteral("平整场地"), "m2", "10", "", "", "", "", "5.00", "30.00", "1.00",
                        "0.50", "0.30", "36.80", ""});
            addRow(*s, {"1", "1", "1-1", QStringLiteral("人工平整"), "m2", "10", "", "40", "20", "10", "4.00", "30.00", "1.00",
                        "0.40", "0.20", "", ""});
        }
        editor->measures.setText(1, C::Code, QStringLiteral("011701001001"));
        addMaterial(editor->materials, {"2", QStringLiteral("综合工日"), QStringLiteral("工日"), "", "", "", "AA", "1", "1", "0", "1", "62"});
        addMaterial(editor->materials, {"101", QStringLiteral("钢筋"), "kg", "4.50", "1", "0", "AC", "11", "1", "0", "1", ""});
        writeDatabase(dir.filePath(QStringLiteral("GCCJ.mdb")), {{2, 2, 11, 1, 0, "1", 20}, {3, 2, 11, 1, 0, "1", 40}});
    }

    FakeEditor* editor = nullptr;  // owned by the window made in each test
};

TEST_F(CompositeWindow, BuildsTheSheetOfTheTabShownWhenOpened)
{
    for (int tab : {1, 2, 4}) {
        auto* e = new FakeEditor(*editor);
        e->tab = tab;
        frmEdit_CreatFXB w(e);
        EXPECT_EQ(w.windowTitle(), QStringLiteral("工程量清单综合单价分析表"));
        e->tab = 1;  // the tab at opening counts, not a later one
        QTest::mouseClick(w.cmdCreat, Qt::LeftButton);
        EXPECT_TRUE(boxes.texts().isEmpty()) << boxes.texts().join(QLatin1Char('|')).toStdString();
        EXPECT_EQ(w.lbl->text(), QStringLiteral("生成完毕!"));
        EXPECT_EQ(w.table().text(1, 3), tab == 1 ? QStringLiteral("010101001001") : QStringLiteral("011701001001"));
        // 20 or 40 kg over the quantity 10
        EXPECT_EQ(w.table().text(10, 8), tab == 1 ? QStringLiteral("2.000") : QStringLiteral("4.000"));
        EXPECT_EQ(w.table().text(7, 1), QStringLiteral("综合工日0元/工日"));  // the labour row's code is 2
    }
    delete editor;
}

TEST_F(CompositeWindow, StaleOrMissingAnalysisIsToldAndNothingIsBuilt)
{
    editor->materials.setColData(CJGridColumns::AnalysedLayoutCol, QStringLiteral("1:stale"));
    frmEdit_CreatFXB w(editor);
    QTest::mouseClick(w.cmdCreat, Qt::LeftButton);
    ASSERT_EQ(boxes.texts().size(), 1);
    EXPECT_EQ(boxes.texts().first(), analysis::AnalysisSource::outOfDateText());
    EXPECT_EQ(w.table().rows(), 1);
    EXPECT_NE(w.lbl->text(), QStringLiteral("生成完毕!"));
    editor->materials.setColData(CJGridColumns::AnalysedLayoutCol, QVariant());
    QFile::remove(dir.filePath(QStringLiteral("GCCJ.mdb")));
    QTest::mouseClick(w.cmdCreat, Qt::LeftButton);
    ASSERT_EQ(boxes.texts().size(), 2);
    EXPECT_EQ(boxes.texts().last(), analysis::AnalysisSource::noAnalysisText());
    EXPECT_EQ(w.table().rows(), 1);
    editor->living = false;
    QTest::mouseClick(w.cmdCreat, Qt::LeftButton);
    EXPECT_TRUE(boxes.texts().last().contains(QStringLiteral("编辑窗口已经关闭")));
}

TEST_F(CompositeWindow, EmptyQuantitiesAreNamedOnceAfterTheTable)
{
    addRow(editor->subItems, {"0", "", "010101002001", QStringLiteral("挖土"), "m3", "abc", "", "", "", "", "", "", "", "", "", "", ""});
    addRow(editor->subItems, {"0", "", "010101003001", QStringLiteral("回填"), "m3", "", "", "", "", "", "", "", "", "", "", "", ""});
    frmEdit_CreatFXB w(editor);
    QTest::mouseClick(w.cmdCreat, Qt::LeftButton);
    ASSERT_EQ(boxes.texts().size(), 1);
    EXPECT_TRUE(boxes.texts().first().contains(QStringLiteral("010101002001")));
    EXPECT_TRUE(boxes.texts().first().contains(QStringLiteral("010101003001")));
    EXPECT_EQ(w.lbl->text(), QStringLiteral("生成完毕!"));
    EXPECT_EQ(w.table().rowData(w.table().rows() - 10).toInt(), -1);  // the last bill's block is there
}

TEST_F(CompositeWindow, TheWorkbookGoesWhereTheSaveDialogProposes)
{
    frmEdit_CreatFXB w(editor);
    QTest::mouseClick(w.cmdCreat, Qt::LeftButton);
    const QString proposal = QDir(modStart::AppFolders.Excel).filePath(QStringLiteral("工程量清单综合单价分析表.xlsx"));
    EXPECT_EQ(analysis::proposedPath(QStringLiteral("工程量清单综合单价分析表")), proposal);
    files.queueAnswer(proposal);
    QTest::mouseClick(w.cmdExcel, Qt::LeftButton);
    EXPECT_EQ(files.lastRequest().start, proposal);
    EXPECT_EQ(w.lbl->text(), QStringLiteral("导出完毕!"));
    office::XlsxReadSheet sheet;
    ASSERT_TRUE(office::readXlsxSheet(proposal, 0, sheet));
    EXPECT_EQ(sheet.text(0, 0), QStringLiteral("项目编码"));
    EXPECT_EQ(sheet.text(0, 2), QStringLiteral("010101001001"));
    EXPECT_TRUE(sheet.header.contains(QStringLiteral("工程名称:一号楼")));
    EXPECT_TRUE(sheet.header.contains(QStringLiteral("&C&\"黑体,常规\"&16工程量清单综合单价分析表")));
    EXPECT_EQ(sheet.orientation, QStringLiteral("landscape"));
    EXPECT_FALSE(sheet.merges.isEmpty());
    EXPECT_EQ(opened.urls().size(), 1);

    // A second export over it is asked first; "否" keeps the file.
    const QByteArray before = [&] { QFile f(proposal); f.open(QIODevice::ReadOnly); return f.readAll(); }();
    files.queueAnswer(proposal);
    boxes.queueAnswers({ui::Answer::No});
    w.chkFY->setChecked(true);
    QTest::mouseClick(w.cmdExcel, Qt::LeftButton);
    QFile again(proposal);
    ASSERT_TRUE(again.open(QIODevice::ReadOnly));
    EXPECT_EQ(again.readAll(), before);
    // A cancelled dialog writes nothing.
    files.queueAnswer(QString());
    QTest::mouseClick(w.cmdExcel, Qt::LeftButton);
    EXPECT_EQ(opened.urls().size(), 1);
}

TEST_F(CompositeWindow, FullFeeRatesFollowTheSpecialtyAndTheTypedBoxes)
{
    frmEdit_CreatFXB3 w(editor);
    EXPECT_EQ(w.txtGF->text(), QStringLiteral("6.33"));
    EXPECT_EQ(w.txtSJ->text(), QStringLiteral("3.48"));
    const struct {
        int index;
        const char* fee;
    } cases[] = {{2, "7.91"}, {4, "5.98"}, {1, "7.05"}, {3, "6.73"}, {0, "6.33"}};
    for (const auto& c : cases) {
        w.cmbZY->setCurrentIndex(c.index);
        EXPECT_EQ(w.txtGF->text(), QString::fromLatin1(c.fee));
        EXPECT_EQ(w.txtSJ->text(), QStringLiteral("3.48"));
    }
    w.cmbZY->setCurrentIndex(2);
    w.cmbZY->setEditText(QStringLiteral("水利"));
    EXPECT_EQ(w.txtGF->text(), QStringLiteral("6.33"));
    // Letters give 0; "10 " gives 10 %.
    w.txtGF->setText(QStringLiteral("abc"));
    w.txtSJ->setText(QStringLiteral("10 "));
    QTest::mouseClick(w.cmdCreat, Qt::LeftButton);
    QTest::mouseClick(w.cmdCreat, Qt::LeftButton);
    ASSERT_EQ(w.table().cols(), 21);
    EXPECT_EQ(w.table().text(5, 19), QStringLiteral("0.00"));
    // (4 + 30 + 1 + 0.4 + 0.2) x 10 %
    EXPECT_EQ(w.table().text(5, 20), QStringLiteral("3.56"));
    // 生成 twice: one table, one block start.
    int starts = 0;
    for (int r = 1; r < w.table().rows(); ++r)
        starts += w.table().rowData(r).toInt() == -1;
    EXPECT_EQ(starts, 1);
}

// Road test: the window shown modally, 生成 pressed with the space key and the empty-quantity message as a
// real box closed by a timer, then 不显示未计价材 ticked with the space key and the window closed.
TEST_F(CompositeWindow, RoadTestKeysAndARealBox)
{
    addRow(editor->subItems, {"0", "", "010101002001", QStringLiteral("挖土"), "m3", "", "", "", "", "", "", "", "", "", "", "", ""});
    frmEdit_CreatFXB w(editor);
    QString seen;
    bool ran = false;
    QTimer::singleShot(0, &w, [&] {
        seen = pressSpaceThroughBox(w.cmdCreat);
        pressSpace(w.chkZC);
        ran = true;
        w.close();
    });
    w.exec();
    ASSERT_TRUE(ran);
    EXPECT_TRUE(seen.contains(QStringLiteral("010101002001"))) << seen.toStdString();
    EXPECT_TRUE(w.chkZC->isChecked());
    EXPECT_EQ(w.lbl->text(), QStringLiteral("生成完毕!"));
    EXPECT_GT(w.table().rows(), 20);
}

TEST_F(CompositeWindow, MainMaterialWindowsBuildTheirSheetAndWriteTheirForm)
{
    {
        auto* e = new FakeEditor(*editor);
        e->tab = 2;
        frmEdit_CreatFXB2 w(e);
        EXPECT_EQ(w.windowTitle(), QStringLiteral("工程量清单综合单价分析表(带主材消耗)"));
        QTest::mouseClick(w.cmdCreat, Qt::LeftButton);
        QTest::mouseClick(w.cmdCreat, Qt::LeftButton);
        ASSERT_EQ(w.table().rows(), 4);  // one line, once
        EXPECT_EQ(w.table().text(3, 1), QStringLiteral("011701001001"));
        EXPECT_EQ(w.table().text(3, 9), QStringLiteral("钢筋"));
        EXPECT_EQ(w.table().text(3, 11), QStringLiteral("4.00"));
        // stale records: told, nothing built
        e->materials.setColData(CJGridColumns::AnalysedLayoutCol, QStringLiteral("1:stale"));
        QTest::mouseClick(w.cmdCreat, Qt::LeftButton);
        EXPECT_EQ(boxes.texts(), QStringList{analysis::AnalysisSource::outOfDateText()});
        EXPECT_EQ(w.table().rows(), 3);
    }
    frmEdit_CreatFXB4 w(editor);
    EXPECT_EQ(w.windowTitle(), QStringLiteral("工程量清单综合单价分析表(主材分列)"));
    QTest::mouseClick(w.cmdCreat, Qt::LeftButton);
    ASSERT_EQ(w.table().rows(), 3);
    EXPECT_EQ(w.table().text(2, 1), QStringLiteral("010101001001"));
    const QString proposal = analysis::proposedPath(w.windowTitle());
    files.queueAnswer(proposal);
    QTest::mouseClick(w.cmdExcel, Qt::LeftButton);
    EXPECT_EQ(files.lastRequest().start, proposal);
    office::XlsxReadSheet sheet;
    ASSERT_TRUE(office::readXlsxSheet(proposal, 0, sheet));
    EXPECT_EQ(sheet.text(2, 1), QStringLiteral("010101001001"));
    EXPECT_TRUE(sheet.header.contains(QStringLiteral("工程名称：一号楼")));
    EXPECT_EQ(sheet.orientation, QStringLiteral("portrait"));
}

// Road test: 生成 and 关闭 of the separate-columns window pressed with the space key while it runs
// modally.
TEST_F(CompositeWindow, RoadTestSeparateColumnsWindow)
{
    frmEdit_CreatFXB4 w(editor);
    bool ran = false;
    QTimer::singleShot(0, &w, [&] {
        pressSpace(w.cmdCreat);
        pressSpace(w.cmdCancel);
        ran = true;
    });
    EXPECT_EQ(w.exec(), QDialog::Rejected);
    ASSERT_TRUE(ran);
    EXPECT_EQ(w.table().rows(), 3);
    EXPECT_TRUE(boxes.texts().isEmpty());
}

// Road test: the full-fee window run modally; the specialty chosen with the Down key, 生成 and
// 输出EXCEL pressed with the space key (the save dialog answered with its proposal), the window
// closed with Escape.
TEST_F(CompositeWindow, RoadTestFullFeeWindowByKeys)
{
    frmEdit_CreatFXB3 w(editor);
    const QString proposal = QDir(modStart::AppFolders.Excel).filePath(QStringLiteral("全费综合单价分析表.xlsx"));
    files.queueAnswer(proposal);
    bool ran = false;
    QTimer::singleShot(0, &w, [&] {
        w.cmbZY->setFocus();
        QTest::keyClick(w.cmbZY, Qt::Key_Down);
        pressSpace(w.cmdCreat);
        pressSpace(w.cmdExcel);
        ran = true;
        QTest::keyClick(&w, Qt::Key_Escape);
    });
    EXPECT_EQ(w.exec(), QDialog::Rejected);
    ASSERT_TRUE(ran);
    EXPECT_EQ(w.cmbZY->currentIndex(), 1);
    EXPECT_EQ(w.txtGF->text(), QStringLiteral("7.05"));
    EXPECT_GT(w.table().rows(), 10);
    EXPECT_TRUE(QFile::exists(proposal));
    EXPECT_TRUE(boxes.texts().isEmpty()) << boxes.lastText().toStdString();
}

// Road test: the consumption window over an analysis older than the sheets' rows; 生成 pressed
// with the space key brings up the real box (closed by a timer), and nothing is built.
TEST_F(CompositeWindow, RoadTestConsumptionWindowTellsAStaleAnalysis)
{
    editor->materials.setColData(G::AnalysedLayoutCol, QStringLiteral("older rows"));
    frmEdit_CreatFXB2 w(editor);
    QString seen;
    bool ran = false;
    QTimer::singleShot(0, &w, [&] {
        seen = pressSpaceThroughBox(w.cmdCreat);
        pressSpace(w.cmdCancel);
        ran = true;
    });
    EXPECT_EQ(w.exec(), QDialog::Rejected);
    ASSERT_TRUE(ran);
    EXPECT_TRUE(seen.contains(QStringLiteral("工料分析"))) << seen.toStdString();
    EXPECT_EQ(w.table().rows(), 3);  // its heading rows only
}

}  // namespace
