// The dialog 生成评标文件: its opening state, generation, the control-price list and the copy,
// with boxes and file dialogs answered offscreen; and a road test with real keys.
#include "EbidFixture.h"

#include "ebid/bideval/QdzFile.h"
#include "ebid/bideval/frmPBQDSD.h"
#include "platform/db/jet/ExchangeDb.h"
#include "platform/grid/GridWidget.h"
#include "platform/ui/RecordingFileDialogResponder.h"
#include "platform/ui/RecordingResponder.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>

using namespace ebidtest;

namespace {

// Tests the dialog that generates the bid evaluation package, with message boxes and file dialogs
// answered by recording responders. The fixture saves a one-unit project tree and builds the
// dialog on it with the control-price kind, so each test starts from the same state. The tests
// then follow the dialog's two paths: browsing a control-price package fills the material list,
// and a run writes PB/办公楼.qdz, which the copy step duplicates and which must exist before copying.
// The last test goes through the run and the copy inside the modal loop.
class frmPBQDSDTest : public EbidFixture {
protected:
    void SetUp() override
    {
        EbidFixture::SetUp();
        if (IsSkipped())
            return;
        const grid::GridModel tree = makeTree(QStringLiteral("办公楼"), {{QStringLiteral("主楼"), {sampleUnitWork(QStringLiteral("土建"))}}});
        treeFile = at(QStringLiteral("gctree"));
        ASSERT_TRUE(grid::GridFile::save(tree, treeFile).ok);
        w = std::make_unique<frmPBQDSD>();
        w->setProgramFolder(home.path());
        w->setDatabasePassword(QString());
        w->setProperty("GetJJKind", 2);
        // Counted with the header as row 0: 办公楼 is 1, 主楼 is 2 and the unit work 土建 is 3.
        w->setProperty("GetGCRow", 3);
        w->setProperty("GetTreeFile", treeFile);
    }

    template <class T>
    T* child(const char* name) { return w->findChild<T*>(QLatin1String(name)); }
    QString caption() { return child<QLabel>("lblCaption")->text(); }

    // Each row gives the serial code, name, unit and price of one material, in that order; a
    // nullptr is stored as NULL.
    QString controlPricePackage(const std::vector<std::array<const char*, 4>>& rows)
    {
        return writeControlPricePackage(home.path(), rows);
    }

    QString treeFile;
    std::unique_ptr<frmPBQDSD> w;
};

TEST_F(frmPBQDSDTest, OpensOnTheControlPriceKindWithAnEmptyList)
{
    EXPECT_EQ(w->windowTitle(), QStringLiteral("生成评标文件"));
    auto* kinds = child<QComboBox>("cmbKind");
    ASSERT_EQ(kinds->count(), 5);
    EXPECT_EQ(kinds->itemText(0), QStringLiteral("1 招标编制"));
    EXPECT_EQ(kinds->currentText(), QStringLiteral("2 控制价"));
    // One row means an empty list, since the header counts as a row.
    EXPECT_EQ(w->vsfKtj().rows(), 1);
    EXPECT_FALSE(child<QPushButton>("cmdCopy")->isEnabled());
    EXPECT_EQ(caption(), QStringLiteral("数据生成"));
    EXPECT_EQ(child<QLabel>("lblFilename")->text(), QStringLiteral("保存位置："));
    EXPECT_EQ(child<QCheckBox>("chkKZJ")->text(), QStringLiteral("从控制价文件中引入暂估材料,并确定流水号：ZG0001..."));
    EXPECT_EQ(w->vsfGcindex().rows(), 4);
}

TEST_F(frmPBQDSDTest, BrowseListsTheProvisionalMaterialsAndRefusesBadFiles)
{
    ui::RecordingResponder boxes;
    // Answers are taken in the order they are queued, one for each browse, so every click below
    // needs its own answer queued before it.
    ui::RecordingFileDialogResponder files;
    files.queueAnswer(QString());  // a cancel changes nothing
    w->cmdOpenqdz_Click();
    EXPECT_EQ(w->vsfKtj().rows(), 1);
    EXPECT_TRUE(child<QLineEdit>("txtqdzpath")->text().isEmpty());

    const QString good = controlPricePackage({{"ZG0001", "水泥", "t", "350"}, {"ZG0002", nullptr, "m3", "80"}, {"ZG0003", "钢筋", "t", "4200"}});
    files.queueAnswer(good);
    w->cmdOpenqdz_Click();
    EXPECT_EQ(files.lastRequest().caption, QStringLiteral("浏览控制价文件..."));
    EXPECT_EQ(files.lastRequest().filter, QStringLiteral("控制价文件(*.qdz)|*.qdz"));
    // Three materials and the header. The second has no name, so a reader that stopped at a NULL
    // would end with fewer rows.
    ASSERT_EQ(w->vsfKtj().rows(), 4) << boxes.lastText().toStdString();
    EXPECT_EQ(w->vsfKtj().text(1, 1), QStringLiteral("ZG0001"));
    EXPECT_EQ(w->vsfKtj().text(1, 2), QStringLiteral("水泥"));
    EXPECT_EQ(w->vsfKtj().text(2, 2), QString());  // NULL reads as empty text, and the list goes on
    EXPECT_EQ(w->vsfKtj().text(3, 2), QStringLiteral("钢筋"));
    // Compared as a number, so the check does not depend on how the price is formatted.
    EXPECT_EQ(w->vsfKtj().text(3, 4).toDouble(), 4200.0);
    EXPECT_TRUE(boxes.texts().isEmpty());

    // A file that is not a package: a message naming it, the list unchanged.
    const QString bad = at(QStringLiteral("坏.qdz"));
    writeBytes(bad, QByteArray(70000, 'x'));
    files.queueAnswer(bad);
    w->cmdOpenqdz_Click();
    EXPECT_EQ(w->vsfKtj().rows(), 4);
    ASSERT_EQ(boxes.texts().size(), 1);
    EXPECT_TRUE(boxes.lastText().contains(QDir::toNativeSeparators(bad)));
    EXPECT_EQ(boxes.requests().last().caption, QStringLiteral("墨凡套价"));

    // A package whose member holds something that is not an Access database.
    writeBytes(at(QStringLiteral("x/假.mdb")), "plain text, not a database");
    QString error;
    // The folder is zipped first and then wrapped, as for a real package. The container can
    // therefore be unpacked and the failure comes only from opening its member.
    ASSERT_TRUE(bideval::zipMdbFiles(at(QStringLiteral("x")), &error));
    ASSERT_TRUE(bideval::writeQdz(at(QStringLiteral("假.qdz")), {at(QStringLiteral("x/假.mdb"))}, 2, &error));
    files.queueAnswer(at(QStringLiteral("假.qdz")));
    w->cmdOpenqdz_Click();
    EXPECT_EQ(w->vsfKtj().rows(), 4);
    // The responder keeps the earlier message, so two texts mean exactly one new box for this
    // file.
    ASSERT_EQ(boxes.texts().size(), 2);
    // Named by the package the user chose and its member, not by the folder it was unpacked into.
    EXPECT_TRUE(boxes.lastText().contains(QDir::toNativeSeparators(at(QStringLiteral("假.qdz"))) + QStringLiteral("中的假.mdb")))
        << boxes.lastText().toStdString();
    EXPECT_FALSE(boxes.lastText().contains(QStringLiteral("mofan-ebid-"))) << boxes.lastText().toStdString();
}

TEST_F(frmPBQDSDTest, AFailedRunSaysSoAndWritesNothing)
{
    ui::RecordingResponder boxes;
    // Asserted because the test proves something only if the template was there and its removal
    // caused the failure.
    ASSERT_TRUE(QFile::remove(at(QStringLiteral("ztb.mdb"))));
    w->cmdSure_Click();
    EXPECT_EQ(boxes.texts().size(), 1);
    EXPECT_NE(caption(), QStringLiteral("生成完毕！"));
    EXPECT_FALSE(child<QPushButton>("cmdCopy")->isEnabled());
    EXPECT_FALSE(QFileInfo::exists(at(QStringLiteral("PB/办公楼.qdz"))));
}

TEST_F(frmPBQDSDTest, AFailedCopyIsToldAndTheDialogStays)
{
    ui::RecordingResponder boxes;
    ui::RecordingFileDialogResponder files;
    // A copy needs a finished run, so a successful one comes first and its caption is asserted.
    w->cmdSure_Click();
    ASSERT_EQ(caption(), QStringLiteral("生成完毕！")) << boxes.lastText().toStdString();
    // A hidden dialog would report itself invisible in any case; it is shown so that isVisible()
    // can tell whether a copy closed it.
    w->show();
    // An empty answer stands for a cancel. It must raise no box, which is why the single text
    // counted at the end belongs to the failed copy.
    files.queueAnswer(QString());
    w->cmdCopy_Click();
    EXPECT_TRUE(w->isVisible());
    writeBytes(at(QStringLiteral("afile")), "x");
    // The path leads through afile, an ordinary file, so no folder can be created below it and the
    // copy has to fail.
    files.queueAnswer(at(QStringLiteral("afile/sub/办公楼.qdz")));
    w->cmdCopy_Click();
    EXPECT_TRUE(w->isVisible());
    ASSERT_EQ(boxes.texts().size(), 1);
    EXPECT_TRUE(boxes.lastText().startsWith(QStringLiteral("复制评标文件失败")));
}

// Road test: the kind chosen with keys, 生成 clicked, 复制到... answered, the modal dialog closed.
TEST_F(frmPBQDSDTest, RoadKindByKeysGenerateAndCopy)
{
    ui::RecordingResponder boxes;
    ui::RecordingFileDialogResponder files;
    const QString copy = at(QStringLiteral("别处/办公楼.qdz"));
    QDir().mkpath(at(QStringLiteral("别处")));
    // Queued before exec(), which blocks until the dialog closes.
    files.queueAnswer(copy);
    int result = -1;
    // The timer fires once exec() runs its event loop, so these steps meet the dialog while it is
    // modal.
    QTimer::singleShot(0, w.get(), [&] {
        auto* kinds = child<QComboBox>("cmbKind");
        kinds->setFocus();
        QTest::keyClick(kinds, Qt::Key_Down);  // "3 投标文件"
        QTest::mouseClick(child<QPushButton>("cmdSure"), Qt::LeftButton);
        EXPECT_EQ(caption(), QStringLiteral("生成完毕！"));
        EXPECT_TRUE(child<QPushButton>("cmdCopy")->isEnabled());
        QTest::mouseClick(child<QPushButton>("cmdCopy"), Qt::LeftButton);
        // The copy closed the dialog; a safety net for a failure.
        QTimer::singleShot(2000, w.get(), [&] { w->reject(); });
    });
    result = w->exec();
    // Only the copy accepts the dialog; the safety net rejects it, so this result shows which of
    // them closed it.
    EXPECT_EQ(result, QDialog::Accepted);
    EXPECT_TRUE(boxes.texts().isEmpty()) << boxes.lastText().toStdString();
    const QString package = at(QStringLiteral("PB/办公楼.qdz"));
    ASSERT_TRUE(QFileInfo(package).isFile());
    QFile f(package);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray bytes = f.readAll();
    // The fixture starts on kind 2 and one Key_Down moves to 3; finding 3 here shows that the
    // choice made with keys reached the written package.
    EXPECT_EQ(int(bytes.at(22)), 3);
    QFile c(copy);
    ASSERT_TRUE(c.open(QIODevice::ReadOnly));
    EXPECT_EQ(c.readAll(), bytes);
    EXPECT_EQ(files.lastRequest().caption, QStringLiteral("复制到..."));
    EXPECT_EQ(files.lastRequest().filter, QStringLiteral("评标文件(*.qdz)|*.qdz"));
    // The proposed name is the project's root title with the package extension.
    EXPECT_EQ(files.lastRequest().start, QStringLiteral("办公楼.qdz"));
}

}  // namespace
