// The earlier writers' dialog 生成评标文件 (frmPBQD, frmPBQDLW): its opening state, failures told
// with the dialog kept open, and road tests from the project manager's launchers with real keys,
// the real modal dialog, real message boxes closed by a timer and the file dialog answered
// offscreen; the packages are read back with our reader and the mdbtools tools.
#include "LegacyFixture.h"
#include "ProjectManagerDriver.h"

#include "common/RealBoxes.h"
#include "ebid/legacy/frmPBQD.h"
#include "foundation/AdoConnectionClass.h"
#include "platform/ui/RecordingFileDialogResponder.h"
#include "platform/ui/RecordingResponder.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QStandardPaths>
#include <QStringEncoder>
#include <QTest>
#include <QTimer>

using namespace legacytest;

namespace {

template <class T = QWidget>
T* child(QWidget* w, const char* name)
{
    return w->findChild<T*>(QLatin1String(name));
}

TEST(frmPBQDWindow, OpeningState)
{
    for (bool laiwu : {false, true}) {
        std::unique_ptr<frmPBQD> w(laiwu ? new frmPBQDLW : new frmPBQD);
        EXPECT_EQ(w->objectName(), laiwu ? QStringLiteral("frmPBQDLW") : QStringLiteral("frmPBQD"));
        EXPECT_EQ(w->windowTitle(), QStringLiteral("生成评标文件"));
        EXPECT_FALSE(w->windowFlags() & (Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint));
        auto* kinds = child<QComboBox>(w.get(), "cmbKind");
        QStringList texts;
        for (int i = 0; i < kinds->count(); ++i)
            texts << kinds->itemText(i);
        EXPECT_EQ(texts, laiwu ? (QStringList{"1 招标编制", "2 控制价", "3 投标文件", "4 结算", "5 其他"})
                               : (QStringList{"招标格式", "投标/标底格式"}));
        EXPECT_EQ(kinds->currentIndex(), 1);
        EXPECT_EQ(child<QLabel>(w.get(), "lblCaption")->text(), QStringLiteral("数据生成"));
        EXPECT_EQ(child<QLabel>(w.get(), "lblFilename")->text(), QStringLiteral("保存位置："));
        EXPECT_FALSE(child(w.get(), "cmdCopy")->isEnabled());
        EXPECT_EQ(child<QPushButton>(w.get(), "cmdSure")->text(), QStringLiteral("生成"));
        EXPECT_EQ(child<QPushButton>(w.get(), "cmdCancel")->text(), QStringLiteral("关闭"));
        EXPECT_EQ(child<QPushButton>(w.get(), "cmdCopy")->text(), QStringLiteral("复制到..."));
    }
}

class frmPBQDTest : public LegacyFixture {
protected:
    void SetUp() override
    {
        LegacyFixture::SetUp();
        if (IsSkipped())
            return;
        // As the window catalog shows it: the dialog of that class, its properties set, then modal.
        context = roadContext(home.path(), mainConn, QStringLiteral("frmPBQD"), {});
        context.hasWindow = [](const QString& name) { return name == QLatin1String("frmPBQD") || name == QLatin1String("frmPBQDLW"); };
        context.showModal = [this](const QString& name, const QVariantMap& properties) {
            std::unique_ptr<frmPBQD> dialog(name == QLatin1String("frmPBQDLW") ? new frmPBQDLW : new frmPBQD);
            dialog->setProgramFolder(home.path());
            dialog->setDatabasePassword(QString());
            for (auto it = properties.begin(); it != properties.end(); ++it)
                dialog->setProperty(it.key().toLatin1().constData(), it.value());
            handed = properties;
            shownClass = dialog->objectName();
            result = dialog->exec();
        };
        // The project on disk: 办公楼 / 主楼 / 土建 and 附楼 / 安装.
        addUnitWork(sampleUnitWork(QStringLiteral("土建")), QStringLiteral("主楼"));
        UnitWork second = sampleUnitWork(QStringLiteral("安装"));
        second.cs = {{{SheetColumns::Code, QStringLiteral("CS1.1")}, {SheetColumns::Name, QStringLiteral("脚手架")},
                      {SheetColumns::Level, QStringLiteral("0")}, {SheetColumns::Quantity, QStringLiteral("1")},
                      {SheetColumns::UnitPrice, QStringLiteral("500")}}};
        addUnitWork(second, QStringLiteral("附楼"));
    }
    void TearDown() override
    {
        closeProjectManager();
        LegacyFixture::TearDown();
    }
    // A unit work listed under 办公楼 / `single`; the project's marker names both single works.
    void addUnitWork(const UnitWork& uw, const QString& single)
    {
        writeListedProject(home.path(), uw, QStringLiteral("办公楼"), single);
        writeFolderMarker(at(QStringLiteral("清单文件/办公楼")), QStringLiteral("\\办公楼\\主楼,2;\\办公楼\\附楼,2;"));
    }

    // Runs the launcher on the row named; while the real dialog is up, `drive` works it. The
    // dialog closes after 5 s whatever happens.
    void launch(const QString& rowName, const QString& launcher, const std::function<void(frmPBQD*)>& drive)
    {
        QObject guard;
        QTimer::singleShot(0, &guard, [&] {
            auto* dialog = qobject_cast<frmPBQD*>(QApplication::activeModalWidget());
            ASSERT_NE(dialog, nullptr);
            QTimer::singleShot(5000, dialog, [dialog] { dialog->reject(); });
            drive(dialog);
        });
        result = -1;
        ASSERT_TRUE(runLauncher(context, rowName, launcher)) << rowName.toStdString();
    }
    static void chooseKind(frmPBQD* dialog, std::initializer_list<Qt::Key> keys)
    {
        auto* kinds = child<QComboBox>(dialog, "cmbKind");
        kinds->setFocus();
        for (Qt::Key key : keys)
            QTest::keyClick(kinds, key);
    }
    // The package read back by our reader and the mdbtools tools: every table with its rows.
    Package readBack(const QString& path)
    {
        Package p;
        QStringList databases;
        QString error;
        EXPECT_TRUE(legacybid::OpenQdzFile(path, p.dir->path(), &databases, &error)) << error.toStdString();
        if (databases.size() != 1)
            return p;
        p.db = std::make_unique<db::ExchangeDb>(db::ExchangeDb::openAccess(databases.first()));
        if (!QStandardPaths::findExecutable(QStringLiteral("mdb-export")).isEmpty())
            for (const QString& t : packageTables()) {
                const QString csv = mdb({QStringLiteral("mdb-export"), databases.first(), t});
                EXPECT_EQ(csv.split(u'\n', Qt::SkipEmptyParts).size() - 1, dumpTable(p.c(), t).size()) << t.toStdString();
            }
        return p;
    }

    AdoConnectionClass mainConn;
    projects::ProjectManagerContext context;
    QVariantMap handed;
    QString shownClass;
    int result = -1;
};

// ShowPBQDLW on a unit work and ShowPBQD on the project, kinds chosen with keys, 生成 and 复制到...;
// each package read back.
TEST_F(frmPBQDTest, PricedPackagesFromTheLaunchers)
{
    ui::RecordingResponder boxes;
    ui::RecordingFileDialogResponder files;
    QDir().mkpath(at(QStringLiteral("别处")));
    files.queueAnswer(at(QStringLiteral("别处/莱芜.qdz")));
    files.queueAnswer(at(QStringLiteral("别处/评标.qdz")));

    QStringList captions;
    launch(QStringLiteral("土建"), QStringLiteral("ShowPBQDLW"), [&](frmPBQD* dialog) {
        chooseKind(dialog, {Qt::Key_Down, Qt::Key_Down});  // "4 结算"
        QTest::mouseClick(child(dialog, "cmdSure"), Qt::LeftButton);
        captions << child<QLabel>(dialog, "lblCaption")->text() << child<QLabel>(dialog, "lblFilename")->text();
        QTest::mouseClick(child(dialog, "cmdCopy"), Qt::LeftButton);
    });
    EXPECT_EQ(shownClass, QStringLiteral("frmPBQDLW"));
    EXPECT_EQ(result, QDialog::Accepted);
    EXPECT_EQ(handed.value(QStringLiteral("GetJJKind")).toInt(), 2);
    // A unit work selected: its single works is walked and names the package.
    const QString lwPackage = at(QStringLiteral("PB/主楼.qdz"));
    EXPECT_EQ(captions, (QStringList{QStringLiteral("生成完毕！"), QDir::toNativeSeparators(lwPackage)}));
    QFile a(lwPackage), b(at(QStringLiteral("别处/莱芜.qdz")));
    ASSERT_TRUE(a.open(QIODevice::ReadOnly) && b.open(QIODevice::ReadOnly));
    const QByteArray bytes = a.readAll();
    EXPECT_EQ(b.readAll(), bytes);
    EXPECT_EQ(bytes.mid(10, 4), QByteArray("0008"));
    EXPECT_EQ(int(bytes[22]), 4);
    EXPECT_EQ(bytes.mid(206, 3), QByteArray("\x01\x01\x01", 3));
    Package lw = readBack(lwPackage);
    ASSERT_TRUE(lw.db);
    EXPECT_EQ(column(lw.c(), "SELECT bStatus || ':' || Title FROM h_ProjectOrg ORDER BY ID"),
              (QStringList{QStringLiteral("1:主楼"), QStringLiteral("2:土建")}));
    EXPECT_EQ(field(lw.c(), "SELECT COUNT(*) FROM h_Project_CLB WHERE bFlag=4"), QStringLiteral("3"));

    closeProjectManager();
    launch(QStringLiteral("办公楼"), QStringLiteral("ShowPBQD"), [&](frmPBQD* dialog) {
        chooseKind(dialog, {Qt::Key_Up, Qt::Key_Down});  // back on "投标/标底格式"
        QTest::mouseClick(child(dialog, "cmdSure"), Qt::LeftButton);
        QTest::mouseClick(child(dialog, "cmdCopy"), Qt::LeftButton);
    });
    EXPECT_EQ(shownClass, QStringLiteral("frmPBQD"));
    EXPECT_EQ(result, QDialog::Accepted);
    const QString package = at(QStringLiteral("PB/办公楼.qdz"));
    QFile c(package), d(at(QStringLiteral("别处/评标.qdz")));
    ASSERT_TRUE(c.open(QIODevice::ReadOnly) && d.open(QIODevice::ReadOnly));
    const QByteArray pbqd = c.readAll();
    EXPECT_EQ(d.readAll(), pbqd);
    EXPECT_EQ(int(pbqd[22]), 2);
    EXPECT_EQ(pbqd.mid(14, 8), QStringEncoder("GB18030").encode(QStringLiteral("墨凡套价")));
    Package p = readBack(package);
    ASSERT_TRUE(p.db);
    EXPECT_EQ(column(p.c(), "SELECT bStatus || ':' || Title || ':' || printf('%g', Sum_qdxm) FROM h_ProjectOrg ORDER BY ID"),
              (QStringList{QStringLiteral("0:办公楼:200"), QStringLiteral("1:主楼:100"), QStringLiteral("2:土建:100"),
                           QStringLiteral("1:附楼:100"), QStringLiteral("2:安装:100")}));
    EXPECT_EQ(field(p.c(), "SELECT COUNT(*) FROM h_ProjectCS"), QStringLiteral("1"));
    EXPECT_TRUE(boxes.texts().isEmpty()) << boxes.lastText().toStdString();
    ASSERT_EQ(files.requests().size(), 2);
    EXPECT_EQ(files.requests()[0].caption, QStringLiteral("复制到..."));
}

// 招标格式 in frmPBQD and 1 招标编制 in frmPBQDLW, chosen with keys: bills, measure items and other
// items without prices and no quota rows; the dialog closed with Escape.
TEST_F(frmPBQDTest, TenderPackagesChosenByKeys)
{
    ui::RecordingResponder boxes;
    for (bool laiwu : {false, true}) {
        QString caption;
        launch(QStringLiteral("办公楼"), laiwu ? QStringLiteral("ShowPBQDLW") : QStringLiteral("ShowPBQD"), [&](frmPBQD* dialog) {
            chooseKind(dialog, {Qt::Key_Up});
            QTest::mouseClick(child(dialog, "cmdSure"), Qt::LeftButton);
            caption = child<QLabel>(dialog, "lblCaption")->text();
            QTest::keyClick(dialog, Qt::Key_Escape);
        });
        EXPECT_EQ(result, QDialog::Rejected);
        EXPECT_EQ(caption, QStringLiteral("生成完毕！"));
        const QString path = at(QStringLiteral("PB/办公楼.qdz"));
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        EXPECT_EQ(int(f.readAll()[22]), laiwu ? 1 : 2);
        Package p = readBack(path);
        ASSERT_TRUE(p.db);
        EXPECT_EQ(field(p.c(), "SELECT COUNT(*) || ':' || TOTAL(Price) FROM h_ProjectQD"), QStringLiteral("2:0.0"));
        EXPECT_EQ(field(p.c(), "SELECT COUNT(*) || ':' || TOTAL(Price) FROM h_ProjectCS"), QStringLiteral("1:0.0"));
        EXPECT_EQ(field(p.c(), "SELECT COUNT(*) FROM h_ProjectQuota"), QStringLiteral("0"));
        EXPECT_EQ(field(p.c(), "SELECT COUNT(*) FROM h_ProjectOrg WHERE Kind=1"), QStringLiteral("5"));
        closeProjectManager();
    }
    EXPECT_TRUE(boxes.texts().isEmpty()) << boxes.lastText().toStdString();
}

// A failing run shows its real message box, the dialog stays open with 复制到... disabled and the
// previous package kept; a failed copy is told and the dialog stays; a cancelled one too.
TEST_F(frmPBQDTest, FailuresKeepTheDialogOpen)
{
    ui::RecordingFileDialogResponder files;
    testsupport::RealBoxes boxes;
    QStringList states;
    // A unit work without its resource analysis stops the LW priced run.
    UnitWork bare = sampleUnitWork(QStringLiteral("装饰"));
    bare.withGccj = false;
    addUnitWork(bare, QStringLiteral("主楼"));
    writeFolderMarker(at(QStringLiteral("清单文件/办公楼/主楼")), QStringLiteral("\\办公楼\\主楼\\土建.ZQWJ,3;\\办公楼\\主楼\\装饰.ZQWJ,3;"));
    launch(QStringLiteral("办公楼"), QStringLiteral("ShowPBQDLW"), [&](frmPBQD* dialog) {
        QTest::mouseClick(child(dialog, "cmdSure"), Qt::LeftButton);
        states << child<QLabel>(dialog, "lblCaption")->text() << QString::number(child(dialog, "cmdCopy")->isEnabled())
               << QString::number(dialog->isVisible());
        QTest::keyClick(dialog, Qt::Key_Escape);
    });
    EXPECT_EQ(result, QDialog::Rejected);
    EXPECT_EQ(states, (QStringList{QStringLiteral("数据生成"), QStringLiteral("0"), QStringLiteral("1")}));
    ASSERT_EQ(boxes.texts.size(), 1);
    EXPECT_TRUE(boxes.texts.first().contains(QStringLiteral("“主楼/装饰”"))) << boxes.texts.first().toStdString();
    EXPECT_FALSE(QFile::exists(at(QStringLiteral("PB/办公楼.qdz"))));
    closeProjectManager();

    // PBQD needs no resource analysis: the package is made; the copy into a folder that cannot
    // take it is told and the dialog stays, a cancelled copy leaves it open too.
    boxes.texts.clear();
    const QString blocked = at(QStringLiteral("挡住"));
    writeBytes(blocked, "a file where a folder should be");
    files.queueAnswer(blocked + QStringLiteral("/评标.qdz"));
    files.queueAnswer(QString());
    states.clear();
    launch(QStringLiteral("办公楼"), QStringLiteral("ShowPBQD"), [&](frmPBQD* dialog) {
        QTest::mouseClick(child(dialog, "cmdSure"), Qt::LeftButton);
        QTest::mouseClick(child(dialog, "cmdCopy"), Qt::LeftButton);
        states << QString::number(dialog->isVisible());
        QTest::mouseClick(child(dialog, "cmdCopy"), Qt::LeftButton);
        states << QString::number(dialog->isVisible());
        QTest::mouseClick(child(dialog, "cmdCancel"), Qt::LeftButton);
    });
    EXPECT_EQ(result, QDialog::Rejected);
    EXPECT_EQ(states, (QStringList{QStringLiteral("1"), QStringLiteral("1")}));
    ASSERT_EQ(boxes.texts.size(), 1);
    EXPECT_TRUE(boxes.texts.first().startsWith(QStringLiteral("复制评标文件失败："))) << boxes.texts.first().toStdString();
    EXPECT_TRUE(QFile::exists(at(QStringLiteral("PB/办公楼.qdz"))));
}

}  // namespace
