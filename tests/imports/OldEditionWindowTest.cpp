// 文件转换 on real editor windows of the shipped sample, driven by keys: the older editions' install
// folders in the registry stand-in (or chosen in a folder dialog), the boxes real and closed by a
// timer with a key. The project manager's part is played by a hook that opens a prepared unit work
// of the mode asked for, as start-up's hook has the project manager make one.
#include "imports/ImportWindowFixture.h"
#include "imports/OldEditionFixture.h"
#include "imports/RoadSupport.h"

#include "foundation/modFuction.h"
#include "imports/oldedition/OldEditionConversion.h"
#include "imports/oldedition/frmEdit_ChangeOldGC.h"
#include "platform/grid/GridWidget.h"
#include "platform/system/Registry.h"
#include "platform/ui/RecordingFileDialogResponder.h"
#include "platform/ui/RecordingResponder.h"

#include <QPushButton>
#include <QRadioButton>
#include <QTest>

using namespace wintest;
using namespace imports::oldedition;
using qtest::RealBoxes;
namespace C = SheetColumns;

namespace {

class OldEditionWindowTest : public qtest::ImportWindowFixture {
protected:
    void SetUp() override
    {
        ImportWindowFixture::SetUp();
        if (IsSkipped())
            return;
        setProjectManagerHook({
            [this](const NewUnitWork& u) {
                asked.push_back(u);
                UnitWorkSetup setup;
                setup.mode = u.pricingMode;
                setup.project = u.project;
                setup.singleWorks = u.singleWorks;
                setup.name = u.unitWork;
                const int slot = prepareUnitWork(setup);
                made = showWindow(slot);
                made->setTab(frmEdit::InfoTab);  // a new unit work opens on its information
                return slot;
            },
            [this](const NewUnitWork& u) {
                return path((u.pricingMode == kNormPricing ? QStringLiteral("定额文件/") : QStringLiteral("清单文件/")) + u.project
                            + QLatin1Char('/') + u.singleWorks + QLatin1Char('/') + u.unitWork + containerExtension(u.pricingMode));
            },
        });
    }
    void TearDown() override
    {
        setProjectManagerHook({});
        ImportWindowFixture::TearDown();
    }

    void registerEdition(Edition edition, const QString& folder)
    {
        sys::registry::writeString(sys::registry::RootKey::LocalMachine, editionInfo(edition).registryKey, kSystemPathValue,
                                   QDir::toNativeSeparators(folder));
    }
    static void press(QWidget* button)
    {
        button->setFocus();
        QTest::keyClick(button, Qt::Key_Space);
        QApplication::processEvents();
    }

    std::vector<NewUnitWork> asked;
    frmEdit* made = nullptr;
};

// The 2003 edition: the dialog opens on it with 建筑工程 and its project listed; 转换 by key makes
// a norm-mode unit work named after the project and the class, whose norms are entered and
// priced, supplementary items written with their price, and the row whose class code names no
// norm system told in a box. The dialog stays open; the editing state is as before.
TEST_F(OldEditionWindowTest, RoadA2003ProjectBecomesAPricedNormModeUnitWork)
{
    const QString install = path(QStringLiteral("MVPX03"));
    registerEdition(Edition::MVPX03, install);
    otest::write2003Project(install, QStringLiteral("1"), QStringLiteral("教学楼"),
                            otest::gclBytes(Edition::MVPX03, 1, QStringLiteral("JN"), 4,
                                            {otest::title("土石方工程"), otest::item("1-1-1", "旧名挖土", 10, 0, "HJ01"),
                                             otest::supplementary("补1", "补充项", 2, 12.5), otest::item("1-1-2", "无体系", 1, 0, "ZZ")}));
    frmEdit_ChangeOldGC d;
    d.show();
    QApplication::processEvents();
    EXPECT_TRUE(d.optXHL->isChecked());
    EXPECT_EQ(d.vsfTree().text(d.vsfTree().row(), 1), QStringLiteral("建筑工程"));
    ASSERT_EQ(d.vsfGC().rows(), 2);
    EXPECT_EQ(d.vsfGC().text(1, 1), QStringLiteral("1"));
    EXPECT_EQ(d.vsfGC().text(1, 2), QStringLiteral("教学楼"));
    d.vsfGCView()->setFocus();
    QTest::keyClick(d.vsfGCView(), Qt::Key_Up);  // the list's first row stays current
    EXPECT_EQ(d.vsfGC().row(), 1);

    RealBoxes boxes;
    press(d.cmdSure);
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked[0].pricingMode, kNormPricing);
    EXPECT_EQ(asked[0].normSystem, 1);
    EXPECT_EQ(asked[0].unitDisplay, 1);
    EXPECT_EQ(asked[0].project, QStringLiteral("教学楼"));
    EXPECT_EQ(asked[0].singleWorks, QStringLiteral("单项工程"));
    EXPECT_EQ(asked[0].unitWork, QStringLiteral("建筑工程"));
    EXPECT_EQ(asked[0].regionCode, QStringLiteral("JN"));
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->Tab(), frmEdit::SubItemTab);
    const grid::GridModel& sub = *made->vsfEdit(EditorGrid::SubItems);
    EXPECT_EQ(sub.text(1, C::Name), QStringLiteral("土石方工程"));
    const int norm = rowOfCode(sub, QStringLiteral("1-1-1"));
    ASSERT_GT(norm, 0);
    EXPECT_EQ(sub.text(norm, C::Name), QStringLiteral("旧名挖土"));  // system 1 keeps the old name
    EXPECT_GT(modFuction::LeadingNumber(sub.text(norm, C::UnitPrice)), 0);
    EXPECT_DOUBLE_EQ(modFuction::LeadingNumber(sub.text(norm, C::BaseQuantity)), 10);
    const int extra = rowOfCode(sub, QStringLiteral("补1"));
    ASSERT_GT(extra, norm);
    EXPECT_EQ(sub.text(extra, C::Amount), QStringLiteral("25.00"));
    EXPECT_EQ(rowOfCode(sub, QStringLiteral("1-1-2")), -1);
    ASSERT_EQ(boxes.texts.size(), 1);
    EXPECT_TRUE(boxes.texts[0].contains(QStringLiteral("1-1-2"))) << boxes.texts[0].toStdString();
    EXPECT_TRUE(d.isVisible());
    EXPECT_TRUE(InteractiveEntry);
    EXPECT_FALSE(SuspendUndo);
}

// The 2004 edition chosen by key lists its projects and builds the first one's tree; a single
// works row is no unit work (a real box says so); the unit work's row, reached with the arrow
// key, becomes a bill-mode unit work with its bill from the library and its norm priced.
TEST_F(OldEditionWindowTest, RoadA2004UnitWorkBecomesABillModeUnitWork)
{
    const QString install = path(QStringLiteral("MVPX04"));
    registerEdition(Edition::MVPX03, path(QStringLiteral("MVPX03")));
    registerEdition(Edition::MVPX04, install);
    otest::write2004UnitWork(install, QStringLiteral("AB"), QStringLiteral("综合楼"), QStringLiteral("一号楼"), QStringLiteral("土建"),
                             otest::dwBytes(QStringLiteral("JN"), QStringLiteral("A")),
                             otest::editABytes({{"1", "", "土石方工程", "", "", "7", "", ""},
                                                {"1", "010101001001", "平整场地旧名", "m2", "100", "0", "", ""},
                                                {"2", "1-1-1", "挖土旧名", "10m3", "2", "1", "1", "A"}},
                                               QStringLiteral("1")));
    frmEdit_ChangeOldGC d;
    d.show();
    QApplication::processEvents();
    press(d.optQD);
    ASSERT_TRUE(d.optQD->isChecked());
    ASSERT_EQ(d.vsfGC().rows(), 2);
    EXPECT_EQ(d.vsfGC().text(1, 1), QStringLiteral("AB"));
    const grid::GridModel& tree = d.vsfTree();
    EXPECT_EQ(tree.text(0, 0), QStringLiteral("综合楼"));
    ASSERT_EQ(tree.rows(), 3);
    EXPECT_EQ(tree.text(1, 0), QStringLiteral("一号楼"));
    EXPECT_EQ(tree.text(2, 0), QStringLiteral("土建"));

    d.selectTreeRow(1);
    {
        RealBoxes boxes;
        press(d.cmdSure);
        ASSERT_EQ(boxes.texts.size(), 1);
        EXPECT_EQ(boxes.texts[0], QStringLiteral("选中要转换的单位工程!"));
    }
    EXPECT_TRUE(asked.empty());
    d.vsfTreeView()->setFocus();
    QTest::keyClick(d.vsfTreeView(), Qt::Key_Down);
    ASSERT_EQ(d.vsfTree().row(), 2);

    RealBoxes boxes;
    press(d.cmdSure);
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked[0].pricingMode, kBillPricing);
    EXPECT_EQ(asked[0].unitDisplay, 2);
    EXPECT_EQ(asked[0].project, QStringLiteral("综合楼"));
    EXPECT_EQ(asked[0].singleWorks, QStringLiteral("一号楼"));
    EXPECT_EQ(asked[0].unitWork, QStringLiteral("土建"));
    EXPECT_EQ(d.mlDXRow(), 1);
    ASSERT_NE(made, nullptr);
    const grid::GridModel& sub = *made->vsfEdit(EditorGrid::SubItems);
    const int bill = rowOfCode(sub, QStringLiteral("010101001001"));
    ASSERT_GT(bill, 0);
    EXPECT_GT(modFuction::LeadingNumber(sub.text(bill, C::RecordId)), 0);  // found in the bill library
    EXPECT_EQ(sub.text(bill, C::Name), QStringLiteral("平整场地旧名"));
    const int norm = rowOfCode(sub, QStringLiteral("1-1-1"));
    ASSERT_EQ(norm, bill + 1);
    EXPECT_GT(modFuction::LeadingNumber(sub.text(norm, C::UnitPrice)), 0);
    EXPECT_EQ(sub.text(norm, C::Check), QStringLiteral("1"));
    EXPECT_TRUE(boxes.texts.isEmpty()) << boxes.texts.join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(InteractiveEntry);
}

// An edition the registry stand-in does not know is said; the folder chosen is kept; another
// edition that is not known never lists the folder of the one before.
TEST_F(OldEditionWindowTest, AMissingEditionIsAskedForAndNeverTakesAnothersFolder)
{
    const QString install = path(QStringLiteral("旧版03"));
    otest::write2003Project(install, QStringLiteral("7"), QStringLiteral("车间"),
                            otest::gclBytes(Edition::MVPX03, 1, QString(), 0, {}));
    ui::RecordingResponder boxes;
    ui::RecordingFileDialogResponder folders;
    boxes.queueAnswers({ui::Answer::Yes});
    folders.queueAnswer(install);
    frmEdit_ChangeOldGC d;
    ASSERT_EQ(boxes.requests().size(), 1);
    EXPECT_TRUE(boxes.lastText().contains(QStringLiteral("MVPX03(消耗量定额)")));
    EXPECT_EQ(folders.lastRequest().kind, ui::FileDialogKind::Directory);
    EXPECT_EQ(d.vsfGC().rows(), 2);
    EXPECT_EQ(installFolder(Edition::MVPX03), install);  // kept

    boxes.queueAnswers({ui::Answer::No});
    d.chooseEdition(Edition::MVPX2000);
    EXPECT_EQ(boxes.requests().size(), 2);
    EXPECT_TRUE(boxes.lastText().contains(QStringLiteral("MVPX2000(综合定额)")));
    EXPECT_TRUE(d.msSysPath().isEmpty());
    EXPECT_TRUE(d.msDataPath().isEmpty());
    EXPECT_EQ(d.vsfGC().rows(), 1);
    d.chooseEdition(Edition::MVPX03);
    EXPECT_EQ(d.vsfGC().rows(), 2);
    EXPECT_EQ(boxes.requests().size(), 2);  // known now: nothing asked
}

// A unit work without its item file, or with a damaged one, is refused, naming the file, before
// the project manager is asked for anything; a class without projects lists nothing and 转换 does
// nothing; the class row chosen again lists nothing anew.
TEST_F(OldEditionWindowTest, ARefusedUnitWorkMakesNothingAndClassesListTheirProjects)
{
    const QString install = path(QStringLiteral("MVPX03"));
    registerEdition(Edition::MVPX03, install);
    const QString folder = otest::write2003Project(install, QStringLiteral("1"), QStringLiteral("教学楼"), QByteArray());
    QFile::remove(folder + QStringLiteral("/GCL1"));
    ui::RecordingResponder boxes;
    frmEdit_ChangeOldGC d;
    d.cmdSure_Click();
    testfiles::writeFile(folder + QStringLiteral("/GCL1"),
                         otest::gclBytes(Edition::MVPX03, 1, QStringLiteral("JN"), 9, {otest::item("1-1-1", "挖土", 1)}));
    d.cmdSure_Click();
    ASSERT_EQ(boxes.requests().size(), 2);
    EXPECT_TRUE(boxes.texts()[0].contains(QStringLiteral("GCL1"))) << boxes.texts()[0].toStdString();
    EXPECT_TRUE(boxes.texts()[1].contains(QStringLiteral("超出")) && boxes.texts()[1].contains(QStringLiteral("GCL1")));
    EXPECT_TRUE(asked.empty());

    d.selectTreeRow(2);  // 安装工程: no projects
    EXPECT_EQ(d.vsfGC().rows(), 1);
    d.cmdSure_Click();
    EXPECT_EQ(boxes.requests().size(), 2);
    d.selectTreeRow(1);
    EXPECT_EQ(d.vsfGC().rows(), 2);
    otest::write2003Project(install, QStringLiteral("2"), QStringLiteral("实验楼"), QByteArray());
    d.selectTreeRow(1);
    EXPECT_EQ(d.vsfGC().rows(), 2);  // the same row again: not listed anew
    d.selectTreeRow(3);
    d.selectTreeRow(1);
    EXPECT_EQ(d.vsfGC().rows(), 3);
    EXPECT_TRUE(asked.empty());
}

}  // namespace
