// The window 生成工料机分析表 over a fake editor: its defaults, the format list and the rate boxes,
// the builds of each format with the typed rates and 合并, a build that cannot run told once with
// the table kept, the workbook (every column text, the grid's column 0 left out), and road tests
// with real keys and a real box.
#include "AnalysisFixture.h"

#include "analysis/AnalysisOutput.h"
#include "analysis/resources/ResourceTables.h"
#include "analysis/resources/frmEdit_midsub.h"
#include "platform/office/XlsxReader.h"
#include "platform/system/DesktopOpen.h"
#include "platform/ui/RecordingFileDialogResponder.h"
#include "platform/ui/RecordingResponder.h"
#include "startup/AppFolders.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

using namespace antest;
namespace R = analysis::resources;

namespace {

class ResourceWindow : public WindowTest {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        editor = new FakeEditor;
        editor->slot.WorkFolder = dir.path();
        editor->tab = 2;  // the measures shown: the table is the sub-item sheet's all the same
        Row bill{"0", "", "010101001001", QStringLiteral("平整场地"), "m2", "10"};
        bill.unitPrice = "36.80";
        addRow(editor->subItems, bill);
        editor->subItems.setText(1, C::Sequence, "1");
        editor->subItems.setText(1, C::CompositePrice, "100");
        addRow(editor->subItems, {"1", "1", "1-1", QStringLiteral("人工平整"), "m2", "10"});
        addRow(editor->subItems, {"1", "1", "1-2", QStringLiteral("机械平整"), "m2", "10"});
        addMaterial(editor->materials, {"1", QStringLiteral("综合工日"), QStringLiteral("工日"), "80.00", "", "", "AA", "1", "1", "0", "1"});
        writeDatabase(dir.filePath(QStringLiteral("GCCJ.mdb")), {{2, 2, 1, 1, 0, "1", 2.5}, {2, 3, 1, 1, 0, "1", 2.5}});
    }

    FakeEditor* editor = nullptr;  // owned by the window made in each test
};

TEST_F(ResourceWindow, OpensWithItsDefaultsAndThreeFormatsOnly)
{
    frmEdit_midsub w(editor);
    EXPECT_EQ(w.windowTitle(), QStringLiteral("生成工料机分析表"));
    EXPECT_EQ(w.cmbKind->count(), 3);
    EXPECT_EQ(w.cmbKind->itemText(2), QStringLiteral("格式三"));
    EXPECT_FALSE(w.cmbKind->isEditable());
    EXPECT_EQ(w.cmbKind->currentIndex(), 0);
    EXPECT_TRUE(w.chkHB->isChecked());
    EXPECT_EQ(w.txtGF->text(), QStringLiteral("6.33"));
    EXPECT_EQ(w.txtSB->text(), QStringLiteral("0"));
    EXPECT_EQ(w.txtSL->text(), QStringLiteral("3.48"));
    EXPECT_EQ(w.table().rows(), 1);
    EXPECT_EQ(w.table().text(0, 1), QStringLiteral("序号"));
    EXPECT_TRUE(w.cmdWord->isHidden());
    EXPECT_TRUE(w.cmd->isHidden());
    // the rate boxes for 格式三 only; choosing a format builds nothing
    for (int index : {2, 1, 2, 0}) {
        w.cmbKind->setCurrentIndex(index);
        EXPECT_EQ(w.txtGF->isHidden(), index != 2);
        EXPECT_EQ(w.Label2->isHidden(), index != 2);
        EXPECT_EQ(w.txtSB->isHidden(), index != 2);
    }
    EXPECT_EQ(w.table().rows(), 1);
}

TEST_F(ResourceWindow, BuildsTheChosenFormatWithTheTypedRates)
{
    frmEdit_midsub w(editor);
    const struct {
        int format;
        bool merge;
        const char *fee, *social, *tax;
        int row;
        QString col2, col5, col6, col7;
    } cases[] = {
        {0, true, "", "", "", 4, "1", "0.500", "80.00", "40.00"},
        {1, false, "", "", "", 2, "1", "0.250", "80.00", "20.00"},
        {1, true, "", "", "", 2, "1", "0.5", "80.00", "40.00"},
        {2, true, "6.33", "0", "3.48", 9, QStringLiteral("综合单价"), "", "110.03", ""},
        // letters count as 0, a leading number is taken
        {2, true, "abc", "0", "10%", 9, QStringLiteral("综合单价"), "", "110.00", ""},
    };
    for (const auto& c : cases) {
        w.cmbKind->setCurrentIndex(c.format);
        w.chkHB->setChecked(c.merge);
        w.txtGF->setText(QString::fromLatin1(c.fee));
        w.txtSB->setText(QString::fromLatin1(c.social));
        w.txtSL->setText(QString::fromLatin1(c.tax));
        QTest::mouseClick(w.cmdSure, Qt::LeftButton);
        ASSERT_GT(w.table().rows(), c.row) << c.format;
        EXPECT_EQ(w.table().text(c.row, 2), c.col2) << c.format;
        EXPECT_EQ(w.table().text(c.row, 5), c.col5) << c.format;
        EXPECT_EQ(w.table().text(c.row, 6), c.col6) << c.format;
        EXPECT_EQ(w.table().text(c.row, 7), c.col7) << c.format;
    }
    EXPECT_TRUE(boxes.texts().isEmpty()) << boxes.lastText().toStdString();
}

TEST_F(ResourceWindow, ABuildThatCannotRunIsToldOnceAndKeepsTheTable)
{
    frmEdit_midsub w(editor);
    QTest::mouseClick(w.cmdSure, Qt::LeftButton);
    const int rows = w.table().rows();
    ASSERT_GT(rows, 1);
    editor->materials.setColData(G::AnalysedLayoutCol, QStringLiteral("older rows"));
    QTest::mouseClick(w.cmdSure, Qt::LeftButton);
    editor->materials.setColData(G::AnalysedLayoutCol, QVariant());
    writeDatabase(dir.filePath(QStringLiteral("GCCJ.mdb")), {});
    w.cmbKind->setCurrentIndex(1);
    QTest::mouseClick(w.cmdSure, Qt::LeftButton);
    QFile::remove(dir.filePath(QStringLiteral("GCCJ.mdb")));
    QTest::mouseClick(w.cmdSure, Qt::LeftButton);
    EXPECT_EQ(boxes.texts(), (QStringList{analysis::AnalysisSource::outOfDateText(), R::noRecordsText(),
                                          analysis::AnalysisSource::noAnalysisText()}));
    EXPECT_EQ(w.table().rows(), rows);
    EXPECT_EQ(w.table().text(1, 3), QStringLiteral("清单项目编码"));
}

TEST_F(ResourceWindow, TheWorkbookHoldsEveryColumnAsText)
{
    frmEdit_midsub w(editor);
    const QString proposal = analysis::proposedPath(QStringLiteral("工料机分析表"));
    // before any build: the header row alone
    files.queueAnswer(proposal);
    QTest::mouseClick(w.cmdExcel, Qt::LeftButton);
    office::XlsxReadSheet sheet;
    ASSERT_TRUE(office::readXlsxSheet(proposal, 0, sheet));
    EXPECT_EQ(sheet.text(0, 0), QStringLiteral("序号"));  // the grid's column 0 is left out
    EXPECT_EQ(sheet.text(0, 6), QStringLiteral("金额"));
    EXPECT_EQ(sheet.text(1, 0), QString());
    // after a build, over it (asked first)
    QTest::mouseClick(w.cmdSure, Qt::LeftButton);
    files.queueAnswer(proposal);
    boxes.queueAnswers({ui::Answer::Yes});
    QTest::mouseClick(w.cmdExcel, Qt::LeftButton);
    ASSERT_TRUE(office::readXlsxSheet(proposal, 0, sheet));
    EXPECT_EQ(sheet.text(1, 0), QStringLiteral("1"));
    EXPECT_EQ(sheet.text(1, 4), QStringLiteral("010101001001"));
    EXPECT_EQ(sheet.text(4, 4), QStringLiteral("0.500"));  // text, its zeros kept
    EXPECT_EQ(opened.urls().size(), 2);
}

// Road test: the window run modally; 格式二 chosen with the Down key, 合并 cleared with the space
// key, 生成 pressed with the space key, closed by 关闭.
TEST_F(ResourceWindow, RoadTestFormatTwoByKeys)
{
    frmEdit_midsub w(editor);
    bool ran = false;
    QTimer::singleShot(0, &w, [&] {
        w.cmbKind->setFocus();
        QTest::keyClick(w.cmbKind, Qt::Key_Down);
        pressSpace(w.chkHB);
        pressSpace(w.cmdSure);
        ran = true;
        pressSpace(w.cmdCancel);
    });
    EXPECT_EQ(w.exec(), QDialog::Rejected);
    ASSERT_TRUE(ran);
    EXPECT_EQ(w.cmbKind->currentIndex(), 1);
    EXPECT_FALSE(w.chkHB->isChecked());
    ASSERT_EQ(w.table().rows(), 4);  // the bill row and a line per record
    EXPECT_EQ(w.table().text(1, 7), QStringLiteral("40.00"));
    EXPECT_TRUE(boxes.texts().isEmpty());
}

// Road test: no analysis; 生成 by the space key brings up the real box (closed by a timer), the
// window closed by Escape.
TEST_F(ResourceWindow, RoadTestNoAnalysisInARealBox)
{
    QFile::remove(dir.filePath(QStringLiteral("GCCJ.mdb")));
    frmEdit_midsub w(editor);
    QString seen;
    bool ran = false;
    QTimer::singleShot(0, &w, [&] {
        seen = pressSpaceThroughBox(w.cmdSure);
        ran = true;
        QTest::keyClick(&w, Qt::Key_Escape);
    });
    EXPECT_EQ(w.exec(), QDialog::Rejected);
    ASSERT_TRUE(ran);
    EXPECT_EQ(seen, analysis::AnalysisSource::noAnalysisText());
    EXPECT_EQ(w.table().rows(), 1);
}

}  // namespace
