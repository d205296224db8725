// Road test of 济南接口文件 from the project manager: the tree tool on a single-works row shows
// the real dialog modally; the kind is chosen and the passwords typed with keys (letters fall
// out), a wrong confirmation is refused in a box answered offscreen, the package is generated
// and the dialog closed with Escape.
#include "JinanFixture.h"
#include "ProjectManagerDriver.h"

#include "ebid/common/EbidHooks.h"
#include "ebid/jinan/frmPBQD_JN.h"
#include "foundation/AdoConnectionClass.h"
#include "platform/ui/RecordingResponder.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QTest>
#include <QTimer>

using namespace ebidtest;

namespace {

class frmPBQD_JNRoadTest : public JinanFixture {
protected:
    void SetUp() override
    {
        JinanFixture::SetUp();
        if (IsSkipped())
            return;
        // As the window catalog shows it: the properties set, then modal.
        context = roadContext(home.path(), mainConn, QStringLiteral("frmPBQD_JN"), [this](const QVariantMap& properties) {
            frmPBQD_JN dialog;
            dialog.setProgramFolder(home.path());
            for (auto it = properties.begin(); it != properties.end(); ++it)
                dialog.setProperty(it.key().toLatin1().constData(), it.value());
            treeRows = dialog.vsfGcindex().rows();
            result = dialog.exec();
        });
        ebid::setHooks({});  // no follow-up window: the dialog stays after the run

        // The project on disk: 办公楼 / 主楼 / 土建, its tag with 建设单位, class and cost list too.
        const UnitWork uw = jinanUnitWork(QStringLiteral("土建"));
        writeListedProject(home.path(), uw, QStringLiteral("办公楼"), QStringLiteral("主楼"),
                           {{15, QStringLiteral("市建设局")}, {29, uw.projectClass}, {34, uw.costInfo}});
    }
    void TearDown() override
    {
        closeProjectManager();
        JinanFixture::TearDown();
    }

    AdoConnectionClass mainConn;
    projects::ProjectManagerContext context;
    int treeRows = 0;
    int result = -1;
};

TEST_F(frmPBQD_JNRoadTest, TreeToolKindPasswordsAndGenerate)
{
    ui::RecordingResponder boxes;
    QStringList seen;
    QObject guard;  // the timer goes with the test
    QTimer::singleShot(0, &guard, [&] {
        auto* dialog = qobject_cast<frmPBQD_JN*>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        const auto child = [&](const char* name) { return dialog->findChild<QWidget*>(QLatin1String(name)); };
        // A safety net: the dialog closes even when a step below fails.
        QTimer::singleShot(5000, dialog, [dialog] { dialog->reject(); });
        auto* kinds = static_cast<QComboBox*>(child("cmbKind"));
        kinds->setFocus();
        QTest::keyClick(kinds, Qt::Key_Down);  // "3 控制价"
        seen << kinds->currentText();
        auto* first = static_cast<QLineEdit*>(child("txtLock"));
        auto* second = static_cast<QLineEdit*>(child("txtLock2"));
        first->setFocus();
        QTest::keyClicks(first, QStringLiteral("1234abcd5678"));
        second->setFocus();
        QTest::keyClicks(second, QStringLiteral("12345679"));
        QTest::mouseClick(child("cmdSure"), Qt::LeftButton);  // refused: the confirmation differs
        seen << static_cast<QLabel*>(child("lblCaption"))->text();
        QTest::keyClick(second, Qt::Key_Backspace);
        QTest::keyClick(second, Qt::Key_8);
        QTest::mouseClick(child("cmdSure"), Qt::LeftButton);
        seen << static_cast<QLabel*>(child("lblCaption"))->text();
        QTest::keyClick(dialog, Qt::Key_Escape);
    });
    ASSERT_TRUE(runTreeTool(context, QStringLiteral("主楼"), QStringLiteral("CreatPBData_JN"))) << "the tree lists the single works";

    EXPECT_EQ(result, QDialog::Rejected);
    EXPECT_GT(treeRows, 3);
    EXPECT_EQ(seen, (QStringList{QStringLiteral("3 控制价"), QStringLiteral("数据生成"), QStringLiteral("生成完毕!")}));
    EXPECT_EQ(boxes.texts(), QStringList{QStringLiteral("确认密码与第一次录入密码不符！")});

    const QString package = at(QStringLiteral("济南接口/办公楼.标底清单"));
    ASSERT_TRUE(QFileInfo(package).isFile());
    auto single = openDb(at(QStringLiteral("济南接口/办公楼/办公楼.单项标底")));
    db::Connection& c = single->connection();
    EXPECT_EQ(valueOf(c, QStringLiteral("dxgcxx"), jinan::kPasswordKey), QStringLiteral("12345678"));
    EXPECT_EQ(valueOf(c, QStringLiteral("dxgcxx"), QStringLiteral("TBZJ")), QStringLiteral("1000.5"));
    EXPECT_EQ(valueOf(c, QStringLiteral("dxgcxx"), QStringLiteral("JSDW")), QStringLiteral("市建设局"));
    auto unit = openDb(at(QStringLiteral("济南接口/办公楼/主楼土建.标底")));
    EXPECT_EQ(rowsOf(unit->connection(), QStringLiteral("SELECT Qdbm, sl, zhhj FROM qdxm WHERE qdxmid>1")),
              QStringList{QStringLiteral("010101001001|100|0")});
}

}  // namespace
