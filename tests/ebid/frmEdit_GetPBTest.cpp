// 导入青岛市招标格式文件 on a real editor window of the shipped sample: a tender package written by
// our own writers is browsed, a unit work's node clicked, its bills, quotas and measure bills
// imported and priced by the editor; the dialog shown modally and driven by keys and clicks.
#include "editor/window/SampleWindowFixture.h"

#include "ebid/bideval/QdzFile.h"
#include "ebid/bideval/frmEdit_GetPB.h"
#include "editor/sheets/EditorGlobals.h"
#include "foundation/modFuction.h"
#include "platform/db/jet/ExchangeDb.h"
#include "platform/ui/RecordingFileDialogResponder.h"
#include "platform/ui/RecordingResponder.h"

#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>

using namespace wintest;
namespace C = SheetColumns;

namespace {

class frmEdit_GetPBTest : public SampleWindowFixture {
protected:
    void SetUp() override
    {
        SampleWindowFixture::SetUp();
        if (IsSkipped())
            return;
        InteractiveEntry = true;
        SuspendUndo = false;
        const QString ztb = refdata(QStringLiteral("ztb.mdb"));
        if (!QFileInfo(ztb).isFile())
            GTEST_SKIP() << "the reference data is not built";
        // The tender package: 办公楼 / 主楼 / 土建 with two bills (the first with two quotas) and
        // a measure bill under the measure header.
        db::ExchangeDb x = db::ExchangeDb::fromTemplate(ztb);
        db::Connection& c = x.connection();
        c.executeScript(QStringLiteral(
            "INSERT INTO h_ProjectOrg (ID, TreeID, bStatus, Title, Kind) VALUES (3, 2, 2, '土建', 1), (1, -1, 0, '办公楼', 1),"
            " (2, 1, 1, '主楼', 1);"
            "INSERT INTO h_ProjectQD (TreeID, bFlag, Code, Title, Unit, gclNumber) VALUES"
            " (3, 0, '010101001001', '平整场地（招标）', 'm2 ', 150), (3, 0, '010101002001', '挖一般土方', 'm3 ', 80);"
            "INSERT INTO h_ProjectQuota (TreeID, bFlag, Code, Name, Unit, Number) VALUES"
            " (1, 2, '1-1-1', '人工挖一般土方 普通土', '10m3', 2), (1, 2, '1-3-3', '人工原土夯实', '10m2', 15);"
            "INSERT INTO h_ProjectCS (ID, TreeID, dtTreeID, Title) VALUES (7, -1, 3, '措施项目清单');"
            "INSERT INTO h_ProjectQD (TreeID, bFlag, Code, Title, Unit, gclNumber) VALUES (7, 3, '011702001001', '基础模板', 'm2', 40);"));
        QDir().mkpath(path(QStringLiteral("tender")));
        x.saveAs(path(QStringLiteral("tender/办公楼.mdb")));
        QString error;
        ASSERT_TRUE(bideval::zipMdbFiles(path(QStringLiteral("tender")), &error)) << error.toStdString();
        package = path(QStringLiteral("办公楼招标.qdz"));
        ASSERT_TRUE(bideval::writeQdz(package, {path(QStringLiteral("tender/办公楼.mdb"))}, 1, &error)) << error.toStdString();
    }
    static int rowOfCode(const grid::GridModel& g, const QString& code)
    {
        for (int r = 1; r < g.rows(); ++r)
            if (g.text(r, C::Code) == code)
                return r;
        return -1;
    }
    QString package;
};

TEST_F(frmEdit_GetPBTest, RoadBrowseClickANodeAndImport)
{
    UnitWorkSetup setup;
    setup.unitDisplay = UnitDisplay::NormUnits;
    frmEdit* w = showWindow(prepareUnitWork(setup));
    frmEdit_GetPB d;
    d.setTargetEditor(w);
    ui::RecordingFileDialogResponder files;
    files.queueAnswer(package);
    ui::RecordingResponder boxes;
    boxes.setDefaultAnswer(ui::Answer::Yes);
    QStringList seen;
    QObject guard;
    QTimer::singleShot(0, &guard, [&] {
        ASSERT_EQ(QApplication::activeModalWidget(), &d);
        // A safety net: the dialog closes even when a step below fails.
        QTimer::singleShot(5000, &d, [&d] { d.reject(); });
        auto* open = d.findChild<QPushButton*>(QStringLiteral("cmdOpen"));
        open->setFocus();
        QTest::keyClick(open, Qt::Key_Space);
        QTreeWidget* tree = d.tvData();
        seen << QString::number(tree->topLevelItemCount());
        QTreeWidgetItem* unit = tree->topLevelItemCount() ? tree->topLevelItem(0)->child(0)->child(0) : nullptr;
        ASSERT_NE(unit, nullptr);
        seen << unit->text(0);
        QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, tree->visualItemRect(unit).center());
        seen << QString::number(d.vsfData().rows()) << QString::number(d.vsfDataCS().rows());
        auto* sure = d.findChild<QPushButton*>(QStringLiteral("cmdSure"));
        sure->setFocus();
        QTest::keyClick(sure, Qt::Key_Space);
        seen << (d.isVisible() ? QStringLiteral("open") : QStringLiteral("closed"));
        QTest::mouseClick(d.findChild<QPushButton*>(QStringLiteral("cmdCancel")), Qt::LeftButton);
    });
    d.exec();
    EXPECT_EQ(files.lastRequest().caption, QStringLiteral("浏览项目文件..."));
    EXPECT_EQ(files.lastRequest().filter, QStringLiteral("项目文件(*.qdz)|*.qdz"));
    // One root, the unit work's node; two bills with two quotas, one measure bill; the dialog
    // stays open after the import.
    EXPECT_EQ(seen, (QStringList{QStringLiteral("1"), QStringLiteral("土建"), QStringLiteral("5"), QStringLiteral("2"),
                                 QStringLiteral("open")}));
    // The new unit work's measures sheet holds its default items: the one question is asked.
    EXPECT_EQ(boxes.texts(), (QStringList{QStringLiteral("是否覆盖原有记录？"), QStringLiteral("导入完成！")}));
    EXPECT_TRUE(InteractiveEntry);
    EXPECT_FALSE(SuspendUndo);

    const grid::GridModel& g = *w->vsfEdit(EditorGrid::SubItems);
    const int bill = rowOfCode(g, QStringLiteral("010101001001"));
    ASSERT_GT(bill, 0);
    // The tender's name over the library's, the library's data beside it, the quantity priced.
    EXPECT_EQ(g.text(bill, C::Name), QStringLiteral("平整场地（招标）"));
    EXPECT_GT(modFuction::LeadingNumber(g.text(bill, C::RecordId)), 0);
    EXPECT_EQ(g.text(bill, C::Unit), QStringLiteral("m2"));
    EXPECT_DOUBLE_EQ(modFuction::LeadingNumber(g.text(bill, C::Quantity)), 150);
    const int norm = rowOfCode(g, QStringLiteral("1-1-1"));
    EXPECT_EQ(norm, bill + 1);
    EXPECT_DOUBLE_EQ(modFuction::LeadingNumber(g.text(norm, C::Quantity)), 2);
    EXPECT_GT(modFuction::LeadingNumber(g.text(norm, C::UnitPrice)), 0);
    EXPECT_EQ(rowOfCode(g, QStringLiteral("1-3-3")), norm + 1);
    EXPECT_EQ(rowOfCode(g, QStringLiteral("010101002001")), norm + 2);
    const grid::GridModel& cs = *w->vsfEdit(EditorGrid::Measures);
    const int measure = rowOfCode(cs, QStringLiteral("011702001001"));
    ASSERT_GT(measure, 0);
    EXPECT_EQ(cs.text(measure, C::Name), QStringLiteral("基础模板"));
    EXPECT_DOUBLE_EQ(modFuction::LeadingNumber(cs.text(measure, C::Quantity)), 40);
    EXPECT_EQ(w->Tab(), frmEdit::SubItemTab);
}

// A file that is not a package is told and the dialog stays as it was; a second browse replaces
// the tree and clears the lists.
TEST_F(frmEdit_GetPBTest, ABadFileChangesNothingAndASecondBrowseStartsAfresh)
{
    frmEdit* w = showWindow(prepareUnitWork());
    frmEdit_GetPB d;
    d.setTargetEditor(w);
    ui::RecordingResponder boxes;
    ASSERT_TRUE(d.OpenPackage(package));
    d.tvData_Click(3);
    ASSERT_EQ(d.vsfData().rows(), 5);
    const QString bad = path(QStringLiteral("坏.qdz"));
    writeFile(bad, QByteArray(60000, 'z'));
    EXPECT_FALSE(d.OpenPackage(bad));
    ASSERT_EQ(boxes.texts().size(), 1);
    EXPECT_TRUE(boxes.lastText().contains(QDir::toNativeSeparators(bad)));
    EXPECT_EQ(d.vsfData().rows(), 5);
    EXPECT_EQ(d.tvData()->topLevelItemCount(), 1);
    ASSERT_TRUE(d.OpenPackage(package));
    EXPECT_EQ(d.vsfData().rows(), 1);
    EXPECT_EQ(d.vsfDataCS().rows(), 1);
    EXPECT_EQ(d.tvData()->topLevelItemCount(), 1);
    EXPECT_EQ(d.windowTitle(), QStringLiteral("导入青岛市招标格式文件"));
}

}  // namespace
