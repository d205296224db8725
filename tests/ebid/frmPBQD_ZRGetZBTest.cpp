// 导入日照招标文件 on a real editor window of the shipped sample: a Rizhao tender file browsed and
// listed, 生成工程文件 answering the real overwrite question, the sheets rebuilt with the library's
// records and the editor's rate lines; a cancelled or refused browse leaving the dialog as it was.
#include "editor/window/SampleWindowFixture.h"

#include "common/RealBoxes.h"
#include "ebid/rizhao/frmPBQD_ZRGetZB.h"
#include "editor/sheets/EditorGlobals.h"
#include "foundation/modFuction.h"
#include "platform/db/jet/ExchangeDb.h"
#include "platform/ui/RecordingFileDialogResponder.h"
#include "platform/ui/RecordingResponder.h"

#include <QPushButton>
#include <QTest>
#include <QTimer>

using namespace wintest;
namespace C = SheetColumns;

namespace {

// Builds a small exchange database from the template, saves it as a tender file and feeds it to
// the import dialog beside a shown editor window. The first test goes through the dialog's own
// event loop: the file and key answers are queued first, a zero timer then presses the two buttons
// while exec blocks, and the editor's grids are read once it has returned. The second calls the
// dialog's methods directly and compares its list and file before and after a browse that brings
// nothing new.
class frmPBQD_ZRGetZBTest : public SampleWindowFixture {
protected:
    void SetUp() override
    {
        SampleWindowFixture::SetUp();
        // A skip raised in the base SetUp only returns from that function, so it has to be asked
        // for here before the rest runs.
        if (IsSkipped())
            return;
        // Both globals start from known values, which the first test expects to find again after
        // the import.
        InteractiveEntry = true;
        SuspendUndo = false;
        const QString model = refdata(QStringLiteral("DataExchange_RiZhao.mdb"));
        if (!QFileInfo(model).isFile())
            GTEST_SKIP() << "the reference data is not built";
        db::ExchangeDb x = db::ExchangeDb::fromTemplate(model);
        // Three bill records, the middle one a heading without a code, and two measure records,
        // one for each edition the first test may meet.
        x.connection().executeScript(QStringLiteral(
            "INSERT INTO Project_QD (Code, Title, Attr, Unit, gclNumber) VALUES"
            " ('010101001001', '平整场地', '1.土壤类别：三类土', 'm2', 150), ('', '土方工程', NULL, NULL, 0),"
            " ('010101002001', '挖一般土方', NULL, 'm3', 80.5);"
            "INSERT INTO Project_CS (Code, Title, Unit, gclNumber, jfRate, jfFlag) VALUES"
            " ('011707002001', '夜间施工', '项', 1, 2.55, 3), ('CS1.1', '夜间施工费', '项', 1, 2.55, 3);"));
        file = path(QStringLiteral("办公楼招标.rzz"));
        x.saveAs(file);
    }
    static int rowOfCode(const grid::GridModel& g, const QString& code)
    {
        for (int r = 1; r < g.rows(); ++r)
            if (g.text(r, C::Code) == code)
                return r;
        return -1;
    }
    QString file;
};

TEST_F(frmPBQD_ZRGetZBTest, RoadBrowseListAndImportAnsweringTheRealQuestion)
{
    frmEdit* w = showWindow(prepareUnitWork());
    // A new unit work's measure sheet holds its default items: the question is asked.
    w->setTab(frmEdit::MeasureTab);
    w->setTab(frmEdit::SubItemTab);
    frmPBQD_ZRGetZB d;
    d.setTargetEditor(w);
    ui::RecordingFileDialogResponder files;
    files.queueAnswer(file);
    testsupport::RealBoxes boxes({Qt::Key_Y});
    QStringList seen;
    // Declared last and so destroyed first: if the test ends before the timer fires, the timer
    // goes with it and the captured references are never used.
    QObject guard;
    QTimer::singleShot(0, &guard, [&] {
        ASSERT_EQ(QApplication::activeModalWidget(), &d);
        // A dialog still open after ten seconds is rejected, so the check on exec fails instead of
        // the run hanging.
        QTimer::singleShot(10000, &d, [&d] { d.reject(); });  // a safety net
        auto* load = d.findChild<QPushButton*>(QStringLiteral("cmdLoad"));
        load->setFocus();
        QTest::keyClick(load, Qt::Key_Space);
        // The key click has run the load by now: one title row plus three records make 4, and the
        // values come from the first and third records.
        seen << QString::number(d.vsfData().rows()) << d.vsfData().text(1, 4) << d.vsfData().text(3, 6);
        auto* get = d.findChild<QPushButton*>(QStringLiteral("cmdGet"));
        get->setFocus();
        QTest::keyClick(get, Qt::Key_Space);
    });
    EXPECT_EQ(d.exec(), QDialog::Accepted);  // the dialog closes after the import
    EXPECT_EQ(files.lastRequest().caption, QStringLiteral("导入招标文件..."));
    EXPECT_EQ(files.lastRequest().filter, QStringLiteral("招标文件(*.rzz)|*.rzz|投标文件(*.rzt)|*.rzt"));
    EXPECT_EQ(seen, (QStringList{QStringLiteral("4"), QStringLiteral("1.土壤类别：三类土"), QStringLiteral("80.5")}));
    EXPECT_EQ(boxes.texts, QStringList{QStringLiteral("是否覆盖原有记录？")});
    EXPECT_TRUE(InteractiveEntry);
    EXPECT_FALSE(SuspendUndo);

    const grid::GridModel& g = *w->vsfEdit(EditorGrid::SubItems);
    // The title row and the two coded bills make 3; the heading without a code gets no row, so the
    // second bill stands at row 2.
    EXPECT_EQ(g.rows(), 3 + 30);
    const int bill = rowOfCode(g, QStringLiteral("010101001001"));
    ASSERT_EQ(bill, 1);
    EXPECT_EQ(g.text(bill, C::Name), QStringLiteral("平整场地\r\n1.土壤类别：三类土"));
    EXPECT_EQ(g.text(bill, C::RecordId), QStringLiteral("4"));
    EXPECT_TRUE(g.cellBold(bill, C::Name));
    EXPECT_EQ(rowOfCode(g, QStringLiteral("010101002001")), 2);
    EXPECT_EQ(g.text(2, C::Quantity), QStringLiteral("80.5"));

    // The measure items by the unit work's edition, and the editor's rate line under the rated one.
    const grid::GridModel& cs = *w->vsfEdit(EditorGrid::Measures);
    const bool spec2013 = w->Get_mlQDType() == static_cast<qint32>(BillSpec::Spec2013);
    const int rated = rowOfCode(cs, spec2013 ? QStringLiteral("011707002001") : QStringLiteral("CS1.1"));
    // rowOfCode gives -1 for a missing code, and the checks below index the grid with this row and
    // the next.
    ASSERT_GT(rated, 0);
    EXPECT_EQ(cs.text(rated, C::RecordId), QStringLiteral("1"));
    EXPECT_EQ(cs.rowData(rated).toLongLong(), 1);
    EXPECT_TRUE(cs.text(rated + 1, C::Name).startsWith(QStringLiteral("计费基础"))) << cs.text(rated + 1, C::Name).toStdString();
    EXPECT_EQ(cs.text(rated + 1, C::RowKind), QStringLiteral("9"));
    EXPECT_EQ(w->Tab(), frmEdit::SubItemTab);
}

TEST_F(frmPBQD_ZRGetZBTest, ACancelledOrRefusedBrowseLeavesTheDialogAsItWas)
{
    frmEdit* w = showWindow(prepareUnitWork());
    frmPBQD_ZRGetZB d;
    d.setTargetEditor(w);
    EXPECT_EQ(d.windowTitle(), QStringLiteral("导入日照招标文件"));
    EXPECT_EQ(d.vsfData().rows(), 1);
    ui::RecordingResponder boxes;
    ui::RecordingFileDialogResponder files;
    files.queueAnswer(file);
    files.queueAnswer(QString());
    d.cmdLoad_Click();
    ASSERT_EQ(d.vsfData().rows(), 4);
    // A copy, so that the later comparisons are not made between the dialog's grid and itself.
    const grid::GridModel listed = d.vsfData();
    d.cmdLoad_Click();  // cancelled
    EXPECT_TRUE(d.vsfData() == listed);
    EXPECT_EQ(d.file().path(), file);

    const QString bad = path(QStringLiteral("坏.rzz"));
    // Bytes that form no database: the load must fail with one message naming the path, and must
    // not have touched the list or the remembered file by then.
    writeFile(bad, QByteArray(9000, 'z'));
    EXPECT_FALSE(d.LoadRZQD(bad));
    ASSERT_EQ(boxes.texts().size(), 1);
    EXPECT_TRUE(boxes.lastText().contains(QDir::toNativeSeparators(bad)));
    EXPECT_TRUE(d.vsfData() == listed);
    EXPECT_EQ(d.file().path(), file);
    EXPECT_TRUE(boxes.requests().last().caption == ui::kProductTitle);
}

}  // namespace
