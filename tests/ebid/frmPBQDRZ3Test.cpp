// The dialog 生成日照评标文件 (the Rizhao exchange files): its opening state, a run and a failed run
// with boxes answered offscreen, 打开目录; and a road test from the project manager's tree tool
// with real keys and the real message box closed by a timer.
#include "ProjectManagerDriver.h"
#include "RizhaoFixture.h"

#include "common/RealBoxes.h"
#include "ebid/rizhao/frmPBQDRZ3.h"
#include "foundation/AdoConnectionClass.h"
#include "platform/system/DesktopOpen.h"
#include "platform/ui/RecordingResponder.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QTimer>

using namespace ebidtest;
using namespace rizhaotest;

namespace {

// Tests the dialog that generates the Rizhao exchange files, first directly and then from the
// project manager. The first fixture saves a small project tree, builds the dialog over it and
// lets the tests call its slots and read its widgets. The road fixture hands a callback to the
// project manager's context instead; the tree tool runs that callback, which builds the dialog,
// passes on the manager's properties and blocks in exec() while a timer drives the widgets. In
// both, results are checked through the dialog's labels, its file list and the exported files
// under the temporary home folder.
template <class T>
T* child(QWidget* w, const char* name)
{
    // Both the object name and the type T must match, otherwise the result is null; the names in
    // the tests therefore have to follow the dialog's object names.
    return w->findChild<T*>(QLatin1String(name));
}

class frmPBQDRZ3Test : public RizhaoFixture {
protected:
    void SetUp() override
    {
        RizhaoFixture::SetUp();
        // A skip in the base SetUp only returns from that function, so it has to be checked here
        // before anything is built on the missing data.
        if (IsSkipped())
            return;
        const grid::GridModel tree = makeTree(QStringLiteral("办公楼"), {{QStringLiteral("主楼"), {sampleUnitWork(QStringLiteral("土建"))}}});
        ASSERT_TRUE(grid::GridFile::save(tree, at(QStringLiteral("gctree"))).ok);
        w = std::make_unique<frmPBQDRZ3>();
        w->setProgramFolder(home.path());
        w->setProperty("GetJJKind", 1);
        // Row 3 is the unit work: the header is row 0, 办公楼 row 1, 主楼 row 2 and 土建 row 3, which
        // makes the four rows the opening test counts.
        w->setProperty("GetGCRow", 3);
        w->setProperty("GetTreeFile", at(QStringLiteral("gctree")));
    }
    QString caption() { return child<QLabel>(w.get(), "lblCaption")->text(); }

    std::unique_ptr<frmPBQDRZ3> w;
};

TEST_F(frmPBQDRZ3Test, OpensOnTheBidWithNormDetails)
{
    EXPECT_EQ(w->windowTitle(), QStringLiteral("生成日照评标文件"));
    auto* kinds = child<QComboBox>(w.get(), "cmbKind");
    ASSERT_EQ(kinds->count(), 2);
    EXPECT_EQ(kinds->itemText(0), QStringLiteral("1 招标文件"));
    // The fixture's GetJJKind of 1 goes with the second entry here, whose caption starts with 2;
    // the property's value is not the number in the caption.
    EXPECT_EQ(kinds->currentText(), QStringLiteral("2 投标文件"));
    EXPECT_TRUE(child<QCheckBox>(w.get(), "chkMX")->isChecked());
    EXPECT_EQ(child<QCheckBox>(w.get(), "chkMX")->text(), QStringLiteral("带定额明细"));
    EXPECT_EQ(caption(), QStringLiteral("数据生成"));
    EXPECT_EQ(child<QLabel>(w.get(), "lblFilename")->text(), QStringLiteral("保存位置："));
    EXPECT_FALSE(child<QPushButton>(w.get(), "cmdCopy")->isEnabled());
    EXPECT_EQ(child<QPushButton>(w.get(), "cmdCopy")->text(), QStringLiteral("打开目录"));
    EXPECT_EQ(w->vsfGcindex().rows(), 4);
}

TEST_F(frmPBQDRZ3Test, ARunReportsItsFolderAndOpensTheExportRoot)
{
    ui::RecordingResponder boxes;
    sys::RecordingUrlOpener opener;
    w->cmdSure_Click();
    EXPECT_EQ(caption(), QStringLiteral("生成完毕!"));
    EXPECT_EQ(child<QLabel>(w.get(), "lblFilename")->text(),
              QStringLiteral("存放位置:") + QDir::toNativeSeparators(at(QStringLiteral("日照接口/办公楼"))));
    // The file name joins the building and the unit work, 主楼 + 土建. A bid goes to the folder 办公楼 as
    // .rzt, while the tender of the road test goes to 办公楼招标 as .rzz.
    EXPECT_EQ(w->files(), QStringList{at(QStringLiteral("日照接口/办公楼/主楼土建.rzt"))});
    // The unit work has no fee templates: the user is told that its rates are 0.
    ASSERT_EQ(boxes.texts().size(), 1);
    EXPECT_TRUE(boxes.lastText().contains(QStringLiteral("土建：缺少费率文件 建筑工程.qf"))) << boxes.lastText().toStdString();
    ASSERT_TRUE(child<QPushButton>(w.get(), "cmdCopy")->isEnabled());
    QTest::mouseClick(child<QPushButton>(w.get(), "cmdCopy"), Qt::LeftButton);
    ASSERT_EQ(opener.urls().size(), 1);
    // The button opens the common root 日照接口, one level above the project folder that the label
    // shows.
    EXPECT_EQ(opener.urls().front().toLocalFile(), at(QStringLiteral("日照接口")));
}

TEST_F(frmPBQDRZ3Test, AFailedRunIsToldAndLeavesTheDialogAsItWas)
{
    ui::RecordingResponder boxes;
    // Without this database the run cannot start its output, so the test expects one box naming it
    // and an untouched dialog.
    QFile::remove(at(QStringLiteral("DataExchange_RiZhao.mdb")));
    w->cmdSure_Click();
    ASSERT_EQ(boxes.texts().size(), 1);
    EXPECT_TRUE(boxes.lastText().contains(QStringLiteral("DataExchange_RiZhao.mdb")));
    EXPECT_EQ(boxes.requests().last().caption, QStringLiteral("墨凡套价营改增版"));
    EXPECT_EQ(caption(), QStringLiteral("数据生成"));
    EXPECT_FALSE(child<QPushButton>(w.get(), "cmdCopy")->isEnabled());
    EXPECT_TRUE(w->files().isEmpty());
}

// From the project manager: the tool on the unit-work row, the tender chosen and the norm details
// unticked with keys, 生成, the real box about the missing fee templates closed by a timer, Esc.
class frmPBQDRZ3RoadTest : public RizhaoFixture {
protected:
    void SetUp() override
    {
        RizhaoFixture::SetUp();
        if (IsSkipped())
            return;
        // The dialog lives only inside the callback, so what the test needs later is copied into
        // the fixture. The kind is read before exec() and is thus the value the manager passed,
        // not the one chosen with keys afterwards.
        context = roadContext(home.path(), mainConn, QStringLiteral("frmPBQDRZ3"), [this](const QVariantMap& properties) {
            frmPBQDRZ3 dialog;
            dialog.setProgramFolder(home.path());
            for (auto it = properties.begin(); it != properties.end(); ++it)
                dialog.setProperty(it.key().toLatin1().constData(), it.value());
            jjKind = dialog.jjKind();
            result = dialog.exec();
        });
        writeListedProject(home.path(), sampleUnitWork(QStringLiteral("土建")), QStringLiteral("办公楼"), QStringLiteral("主楼"));
    }
    void TearDown() override
    {
        // The project manager is closed first, while the context and the connection it was built
        // with still exist.
        closeProjectManager();
        RizhaoFixture::TearDown();
    }

    AdoConnectionClass mainConn;
    projects::ProjectManagerContext context;
    int jjKind = 0;
    // Neither Rejected (0) nor Accepted (1), so a dialog that was never shown cannot pass for a
    // closed one.
    int result = -1;
};

TEST_F(frmPBQDRZ3RoadTest, TreeToolKindByKeysGenerateAndEscape)
{
    testsupport::RealBoxes boxes;
    QStringList seen;
    // Declared after the list it protects: the guard is destroyed first and takes a pending timer
    // with it, so the lambda cannot run on dead locals.
    QObject guard;
    QTimer::singleShot(0, &guard, [&] {
        auto* dialog = qobject_cast<frmPBQDRZ3*>(QApplication::activeModalWidget());
        // A failed ASSERT leaves only this lambda, not the test; the checks on the collected list
        // then report the steps that did not run.
        ASSERT_NE(dialog, nullptr);
        QTimer::singleShot(10000, dialog, [dialog] { dialog->reject(); });  // a safety net
        auto* kinds = child<QComboBox>(dialog, "cmbKind");
        kinds->setFocus();
        QTest::keyClick(kinds, Qt::Key_Up);  // "1 招标文件"
        auto* norms = child<QCheckBox>(dialog, "chkMX");
        norms->setFocus();
        QTest::keyClick(norms, Qt::Key_Space);
        seen << kinds->currentText() << (norms->isChecked() ? QStringLiteral("明细") : QStringLiteral("无明细"));
        // The click returns only after the run and its message box are over, so the caption read
        // next is the final one.
        QTest::mouseClick(child<QPushButton>(dialog, "cmdSure"), Qt::LeftButton);
        seen << child<QLabel>(dialog, "lblCaption")->text();
        QTest::keyClick(dialog, Qt::Key_Escape);
    });
    ASSERT_TRUE(runTreeTool(context, QStringLiteral("土建"), QStringLiteral("CreatPBData_RZ2"))) << "the tree lists the unit work";

    // The safety net would also give Rejected; the list below is what proves that the steps ran.
    EXPECT_EQ(result, QDialog::Rejected);
    EXPECT_EQ(jjKind, 1);
    EXPECT_EQ(seen, (QStringList{QStringLiteral("1 招标文件"), QStringLiteral("无明细"), QStringLiteral("生成完毕!")}));
    ASSERT_EQ(boxes.texts.size(), 1);
    EXPECT_TRUE(boxes.texts.front().contains(QStringLiteral("缺少费率文件")));
    const QString file = at(QStringLiteral("日照接口/办公楼招标/主楼土建.rzz"));
    ASSERT_TRUE(QFileInfo(file).isFile());
    db::ExchangeDb x = open(file);
    EXPECT_EQ(rowsOf(x.connection(), QStringLiteral("SELECT Code, Price FROM Project_QD")), QStringList{QStringLiteral("010101001001|0")});
    EXPECT_FALSE(QFileInfo::exists(at(QStringLiteral("日照接口/办公楼"))));
}

}  // namespace
