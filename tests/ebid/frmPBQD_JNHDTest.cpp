// 与招标清单比对 and 导入招标文件 as the user drives them: the export's 比对 opens the real comparison
// dialog modally, a tender package is browsed (file dialogs answered offscreen), the report shows
// the differences in red, a corrected bid passes and goes on to 填报信息, the identifier values
// are carried over and the report saved as a workbook; the tender import lists a package and
// makes its unit works through a stand-in project manager.
#include "JinanFixture.h"

#include "ebid/common/EbidHooks.h"
#include "ebid/jinan/JinanTenderImport.h"
#include "ebid/jinan/frmPBQD_JN.h"
#include "ebid/jinan/frmPBQD_JNGetZB.h"
#include "ebid/jinan/frmPBQD_JNHD.h"
#include "platform/grid/GridWidget.h"
#include "platform/office/XlsxReader.h"
#include "platform/system/DesktopOpen.h"
#include "platform/ui/RecordingFileDialogResponder.h"
#include "platform/ui/RecordingResponder.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>

using namespace ebidtest;
namespace S = SheetColumns;

namespace {

Cells bill(const char* code, const char* quantity)
{
    return {{S::Code, QString::fromUtf8(code)}, {S::Name, QStringLiteral("清单")}, {S::Unit, QStringLiteral("m2")},
            {S::Quantity, QString::fromUtf8(quantity)}, {S::Level, QStringLiteral("0")}};
}

class frmPBQD_JNHDTest : public JinanFixture {
protected:
    void SetUp() override
    {
        JinanFixture::SetUp();
        if (IsSkipped())
            return;
        // The tender the bidder received: 办公楼 / 主楼 / 土建 with two bills.
        UnitWork uw = jinanUnitWork(QStringLiteral("土建"));
        uw.fb = {bill("010101001001", "100"), bill("010101002001", "80")};
        const jinan::ExportResult t = exportProject(makeTree(QStringLiteral("办公楼"), {{QStringLiteral("主楼"), {uw}}}),
                                                    jinan::ExportKind::Tender);
        ASSERT_TRUE(t.ok) << t.error.toStdString();
        QDir().mkpath(at(QStringLiteral("收到")));
        tender = at(QStringLiteral("收到/办公楼.招标清单"));
        ASSERT_TRUE(QFile::copy(t.packagePath, tender));
        QDir(at(QStringLiteral("济南接口"))).removeRecursively();
    }
    void TearDown() override
    {
        ebid::setHooks({});
        JinanFixture::TearDown();
    }
    QString tender;
};

// Road test: 生成 of a bid opens 比对; a difference holds the bid back, a corrected bid passes and
// goes on to 填报信息.
TEST_F(frmPBQD_JNHDTest, RoadExportCheckCorrectAndHandOver)
{
    ui::RecordingResponder boxes;
    ui::RecordingFileDialogResponder files;
    sys::RecordingUrlOpener opener;
    QStringList seen, infoShown;
    frmPBQD_JN exportWindow;
    exportWindow.setProgramFolder(home.path());
    UnitWork uw = jinanUnitWork(QStringLiteral("土建"));
    uw.fb = {bill("010101001001", "100"), bill("010101002001", "81")};  // the bidder typed 81
    exportWindow.vsfGcindex() = makeTree(QStringLiteral("办公楼"), {{QStringLiteral("主楼"), {uw}}});
    exportWindow.setGCRow(2);

    ebid::Hooks hooks;
    hooks.hasWindow = [](const QString&) { return true; };
    hooks.showModal = [&](const QString& name, QWidget* owner, const QVariantMap& properties) {
        if (name == QLatin1String("frmPBQD_JNinfo")) {
            infoShown << properties.value(QStringLiteral("GetSysdataPath")).toString();
            return int(QDialog::Rejected);
        }
        frmPBQD_JNHD dialog(owner);
        for (auto it = properties.begin(); it != properties.end(); ++it)
            dialog.setProperty(it.key().toLatin1().constData(), it.value());
        QObject guard;
        QTimer::singleShot(0, &guard, [&] {
            QTimer::singleShot(8000, &dialog, [&dialog] { dialog.reject(); });
            files.queueAnswer(tender);
            QTest::mouseClick(dialog.findChild<QPushButton*>(QStringLiteral("cmdLoad")), Qt::LeftButton);
            const grid::GridModel& report = dialog.vsfBD();
            seen << QString::number(dialog.vsfGc().rows() - 1);
            for (int r = 1; r < report.rows(); ++r)
                if (report.cellForeColor(r, 1) == QColor(255, 0, 0))
                    seen << report.text(r, 1);
            seen << (report.cellAlignment(1, 1) == grid::Alignment::CenterCenter ? QStringLiteral("centred") : QStringLiteral("plain"));
            // The bidder corrects the quantity in the bid and checks again.
            const QString unit = properties.value(QStringLiteral("GetXMTBPath")).toString() + QStringLiteral("/主楼土建.投标");
            {
                db::ExchangeDb x = db::ExchangeDb::openAccess(unit);
                x.connection().execute(QStringLiteral("UPDATE qdxm SET sl=80 WHERE Qdbm='010101002001'"));
                x.saveAs(unit);
            }
            QTest::mouseClick(dialog.findChild<QPushButton*>(QStringLiteral("cmdBD")), Qt::LeftButton);
            seen << QString::number(infoShown.size());
            // The report as a workbook.
            files.queueAnswer(at(QStringLiteral("比对结果.xlsx")));
            QTest::mouseClick(dialog.findChild<QPushButton*>(QStringLiteral("cmdSave")), Qt::LeftButton);
            QTest::keyClick(&dialog, Qt::Key_Escape);
        });
        dialog.exec();
        return int(QDialog::Rejected);
    };
    ebid::setHooks(hooks);

    exportWindow.findChild<QLineEdit*>(QStringLiteral("txtLock"))->setText(QStringLiteral("12345678"));
    exportWindow.findChild<QLineEdit*>(QStringLiteral("txtLock2"))->setText(QStringLiteral("12345678"));
    exportWindow.cmdSure_Click();

    EXPECT_EQ(seen, (QStringList{"1", "招标清单第2项:010101002001 数量为:[80],与投标清单中:[81]不符！", "centred", "1"}));
    EXPECT_EQ(infoShown, QStringList{at(QStringLiteral("济南接口/办公楼/办公楼.单项投标"))});
    EXPECT_EQ(files.requests().first().caption, QStringLiteral("导入招标文件..."));
    EXPECT_EQ(files.requests().first().filter, QStringLiteral("招标文件(*.招标清单)|*.招标清单"));
    EXPECT_TRUE(boxes.texts().isEmpty()) << boxes.lastText().toStdString();
    // The workbook holds the report's visible column and went to the desktop's program.
    office::XlsxReadSheet sheet;
    QString error;
    ASSERT_TRUE(office::readXlsxSheet(at(QStringLiteral("比对结果.xlsx")), 0, sheet, &error)) << error.toStdString();
    EXPECT_EQ(sheet.text(1, 0), QStringLiteral("工程结构核查:"));
    EXPECT_NEAR(sheet.characterWidth(0), 9000 * 0.008, 0.2);
    EXPECT_EQ(opener.urls().size(), 1);
}

TEST_F(frmPBQD_JNHDTest, RefusalsAndIdentifierValues)
{
    ui::RecordingResponder boxes;
    ui::RecordingFileDialogResponder files;
    UnitWork uw = jinanUnitWork(QStringLiteral("土建"));
    const jinan::ExportResult bid =
        exportProject(makeTree(QStringLiteral("办公楼"), {{QStringLiteral("主楼"), {uw}}}), jinan::ExportKind::ControlPrice);
    ASSERT_TRUE(bid.ok);
    frmPBQD_JNHD d;
    d.setXMTBName(bid.singleItemPath);
    d.setXMTBPath(bid.folder);
    d.setPBKind(2);
    EXPECT_EQ(d.unitWorkExtension(), QStringLiteral(".标底"));

    d.cmdBD_Click();
    EXPECT_EQ(boxes.texts(), QStringList{QStringLiteral("请选择要比对的招标清单")});
    // A renamed package is told; nothing is listed or checked.
    QFile::copy(tender, at(QStringLiteral("收到/别名.招标清单")));
    files.queueAnswer(at(QStringLiteral("收到/别名.招标清单")));
    d.cmdLoad_Click();
    // The dialog opens in the folder of the Jinan packages.
    EXPECT_EQ(QDir(files.lastRequest().start), QDir(QFileInfo(bid.folder).path()));
    EXPECT_EQ(QFileInfo(files.lastRequest().start).fileName(), QStringLiteral("济南接口"));
    EXPECT_TRUE(boxes.lastText().contains(QStringLiteral("别名.招标清单"))) << boxes.lastText().toStdString();
    EXPECT_EQ(d.vsfGc().rows(), 1);
    EXPECT_EQ(d.vsfBD().rows(), 1);

    // The tender's identifier differs: carried over, and the package of the export's own kind made again.
    files.queueAnswer(tender);
    d.cmdLoad_Click();
    ASSERT_EQ(d.vsfGc().rows(), 2);
    d.vsfGc().setText(1, jinan::TenderGridColumns::Identifier, QStringLiteral("JN-77"));
    boxes.clear();
    d.cmdGetinfo_Click();
    EXPECT_EQ(boxes.texts(), QStringList{QStringLiteral("工程信息值导入完成！")});
    EXPECT_TRUE(QFileInfo(at(QStringLiteral("济南接口/办公楼.标底清单"))).isFile());
    EXPECT_FALSE(QFileInfo::exists(at(QStringLiteral("济南接口/办公楼.投标清单"))));
    auto unit = openDb(at(QStringLiteral("济南接口/办公楼/主楼土建.标底")));
    EXPECT_EQ(valueOf(unit->connection(), QStringLiteral("gcxx"), QStringLiteral("GCID")), QStringLiteral("JN-77"));
    boxes.clear();
    d.cmdGetinfo_Click();  // nothing left to change: no message, no package
    EXPECT_TRUE(boxes.texts().isEmpty());
}

// ---- 导入招标文件 ------------------------------------------------------------------------------

struct RecordingHost : jinan::TenderImportHost {
    QStringList calls;
    QString root;
    QString unitWorkFile(const QString& p, const QString& s, const QString& u) override
    {
        return root + u'/' + p + u'/' + s + u'/' + u + QStringLiteral(".ZQWJ");
    }
    bool isOpen(const QString&) override { return false; }
    std::unique_ptr<jinan::ImportedUnitWork> create(const QString& p, const QString& s, const QString& u, const QString& id) override
    {
        calls << p + u'/' + s + u'/' + u + u' ' + id;
        return nullptr;  // the project manager refused
    }
    void refreshTree() override { calls << QStringLiteral("refresh"); }
};

// The comparison closes with a button of its own, as with the title bar's.
TEST_F(frmPBQD_JNHDTest, TheComparisonClosesByItsOwnButton)
{
    ui::RecordingResponder boxes;
    frmPBQD_JNHD d;
    int result = -1;
    QTimer::singleShot(0, &d, [&] {
        QPushButton* close = nullptr;
        for (QPushButton* b : d.findChildren<QPushButton*>())
            if (b->text() == QStringLiteral("关闭") && b->isVisible())
                close = b;
        if (!close) {
            ADD_FAILURE() << "no 关闭 button of its own";
            d.reject();
            return;
        }
        QTest::mouseClick(close, Qt::LeftButton);
    });
    result = d.exec();
    EXPECT_EQ(result, int(QDialog::Rejected));
    EXPECT_FALSE(d.isVisible());
}

TEST_F(frmPBQD_JNHDTest, RoadTenderImportListsAndMakes)
{
    ui::RecordingResponder boxes;
    ui::RecordingFileDialogResponder files;
    RecordingHost host;
    host.root = at(QStringLiteral("新工程"));
    frmPBQD_JNGetZB d;
    d.setHost(&host);
    d.setWait([](int) {});
    d.show();
    QApplication::processEvents();
    EXPECT_EQ(d.windowTitle(), QStringLiteral("导入招标文件"));

    writeBytes(at(QStringLiteral("收到/坏.招标清单")), "PK not really");
    files.queueAnswer(at(QStringLiteral("收到/坏.招标清单")));
    QTest::mouseClick(d.findChild<QPushButton*>(QStringLiteral("cmdLoad")), Qt::LeftButton);
    EXPECT_TRUE(boxes.lastText().contains(QStringLiteral("坏.招标清单")));
    EXPECT_EQ(d.vsfGc().rows(), 1);

    files.queueAnswer(tender);
    QTest::mouseClick(d.findChild<QPushButton*>(QStringLiteral("cmdLoad")), Qt::LeftButton);
    EXPECT_EQ(files.lastRequest().filter, QStringLiteral("招标文件(*.招标清单)|*.招标清单|招标文件(*.单项招标)|*.单项招标"));
    // The dialog opens where the Jinan packages lie, never in the working folder.
    EXPECT_EQ(QDir::cleanPath(files.lastRequest().start), QDir::cleanPath(at(QStringLiteral("济南接口"))));
    ASSERT_EQ(d.vsfGc().rows(), 2);
    EXPECT_EQ(d.vsfGc().text(1, jinan::TenderGridColumns::Specialty), QStringLiteral("建筑"));
    EXPECT_EQ(d.vsfGc().colComboList(jinan::TenderGridColumns::Specialty), QStringLiteral("|建筑|装饰|安装|市政|园林"));
    // The unit work's name is corrected in the list with keys.
    auto* view = d.findChild<grid::GridWidget*>(QStringLiteral("vsfGc"));
    ASSERT_TRUE(view->editCell(1, jinan::TenderGridColumns::UnitWork));
    QLineEdit* editor = view->viewport()->findChild<QLineEdit*>();
    ASSERT_NE(editor, nullptr);
    editor->selectAll();
    QTest::keyClicks(editor, QStringLiteral("TJ2"));
    QTest::keyClick(editor, Qt::Key_Return);
    QApplication::processEvents();
    EXPECT_EQ(d.vsfGc().text(1, jinan::TenderGridColumns::UnitWork), QStringLiteral("TJ2"));

    boxes.clear();
    QTest::mouseClick(d.findChild<QPushButton*>(QStringLiteral("cmdGet")), Qt::LeftButton);
    EXPECT_EQ(host.calls, (QStringList{QStringLiteral("办公楼/主楼/TJ2 主楼土建"), QStringLiteral("refresh")}));
    // The refused unit work is named at the end; the dialog closes.
    ASSERT_EQ(boxes.texts().size(), 1);
    EXPECT_TRUE(boxes.lastText().contains(QStringLiteral("主楼/TJ2")));
    EXPECT_FALSE(d.isVisible());
}

}  // namespace
