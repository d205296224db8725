// Road test of 生成评标文件 from the project manager: the tree tool on a unit-work row shows the
// real dialog modally; the kind is chosen with keys, a control-price package written by our own
// writer is browsed, the package generated and copied, the file dialogs answered offscreen.
#include "EbidFixture.h"
#include "ProjectManagerDriver.h"

#include "ebid/bideval/QdzFile.h"
#include "ebid/bideval/frmPBQDSD.h"
#include "foundation/AdoConnectionClass.h"
#include "platform/db/Recordset.h"
#include "platform/db/jet/ExchangeDb.h"
#include "platform/ui/RecordingFileDialogResponder.h"
#include "platform/ui/RecordingResponder.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QTimer>

using namespace ebidtest;

namespace {

class frmPBQDSDRoadTest : public EbidFixture {
protected:
    void SetUp() override
    {
        EbidFixture::SetUp();
        if (IsSkipped())
            return;
        // As the window catalog shows it: the properties set, then modal.
        context = roadContext(home.path(), mainConn, QStringLiteral("frmPBQDSD"), [this](const QVariantMap& properties) {
            frmPBQDSD dialog;
            dialog.setProgramFolder(home.path());
            dialog.setDatabasePassword(QString());
            for (auto it = properties.begin(); it != properties.end(); ++it)
                dialog.setProperty(it.key().toLatin1().constData(), it.value());
            treeRows = dialog.vsfGcindex().rows();
            result = dialog.exec();
        });

        // The project on disk: 办公楼 / 主楼 / 土建.
        writeListedProject(home.path(), sampleUnitWork(QStringLiteral("土建")), QStringLiteral("办公楼"), QStringLiteral("主楼"));
    }
    void TearDown() override
    {
        closeProjectManager();
        EbidFixture::TearDown();
    }
    AdoConnectionClass mainConn;
    projects::ProjectManagerContext context;
    int treeRows = 0;
    int result = -1;
};

TEST_F(frmPBQDSDRoadTest, TreeToolKindBrowseGenerateAndCopy)
{
    ui::RecordingResponder boxes;
    ui::RecordingFileDialogResponder files;
    // A control-price package that lists 水泥 at the price of the unit work's.
    const QString kzj = writeControlPricePackage(home.path(), {{"ZG0001", "水泥", "t", "0.35"}, {"ZG0002", "钢筋", "t", "4200"}});
    const QString copy = at(QStringLiteral("别处/办公楼.qdz"));
    QDir().mkpath(at(QStringLiteral("别处")));
    files.queueAnswer(kzj);
    files.queueAnswer(copy);

    QStringList captions;
    QObject guard;  // the timer goes with the test
    QTimer::singleShot(0, &guard, [&] {
        auto* dialog = qobject_cast<frmPBQDSD*>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        const auto child = [&](const char* name) { return dialog->findChild<QWidget*>(QLatin1String(name)); };
        // A safety net: the dialog closes even when a step below fails.
        QTimer::singleShot(5000, dialog, [dialog] { dialog->reject(); });
        auto* kinds = static_cast<QComboBox*>(child("cmbKind"));
        kinds->setFocus();
        QTest::keyClick(kinds, Qt::Key_Down);  // "3 投标文件"
        QTest::mouseClick(child("cmdOpenqdz"), Qt::LeftButton);
        captions << QString::number(dialog->vsfKtj().rows());
        QTest::mouseClick(child("cmdSure"), Qt::LeftButton);
        captions << static_cast<QLabel*>(child("lblCaption"))->text();
        QTest::mouseClick(child("cmdCopy"), Qt::LeftButton);
    });
    ASSERT_TRUE(runTreeTool(context, QStringLiteral("土建"), QStringLiteral("CreatPBData_QD"))) << "the tree lists the unit work";

    EXPECT_EQ(result, QDialog::Accepted);
    EXPECT_GT(treeRows, 3);
    EXPECT_EQ(captions, (QStringList{QStringLiteral("3"), QStringLiteral("生成完毕！")}));
    EXPECT_TRUE(boxes.texts().isEmpty()) << boxes.lastText().toStdString();
    ASSERT_EQ(files.requests().size(), 2);
    EXPECT_EQ(files.requests()[0].caption, QStringLiteral("浏览控制价文件..."));
    EXPECT_EQ(files.requests()[1].caption, QStringLiteral("复制到..."));

    const QString package = at(QStringLiteral("PB/办公楼.qdz"));
    QFile a(package), b(copy);
    ASSERT_TRUE(a.open(QIODevice::ReadOnly));
    ASSERT_TRUE(b.open(QIODevice::ReadOnly));
    const QByteArray bytes = a.readAll();
    EXPECT_EQ(b.readAll(), bytes);
    EXPECT_EQ(int(bytes.at(22)), 3);
    // The provisional 水泥 of the bid carries the control price's serial code.
    QTemporaryDir out;
    QString db, error;
    ASSERT_TRUE(bideval::openQdzFile(package, out.path(), &db, &error)) << error.toStdString();
    db::ExchangeDb x = db::ExchangeDb::openAccess(db);
    EXPECT_EQ(x.connection().query(QStringLiteral("SELECT Code FROM h_Project_CLB WHERE bFlag=1 AND jcName='水泥'")).text(0),
              QStringLiteral("ZG0001"));
}

}  // namespace
