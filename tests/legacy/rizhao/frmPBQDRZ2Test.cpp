// 生成日照评标文件 of the earlier Rizhao export: opened as the window catalog opens it (the tree copy,
// the row and the mode handed over), 生成 and 复制到... with real clicks in the real modal dialog, the
// save dialog answered offscreen; a failure told in a real box with the dialog kept open.
#include "RizhaoFixture.h"
#include "legacy/rizhao/frmPBQDRZ2.h"

#include "common/RealBoxes.h"
#include "editor/sheets/EditorEnvironment.h"
#include "platform/ui/RecordingFileDialogResponder.h"
#include "platform/ui/RecordingResponder.h"

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QStandardPaths>
#include <QTest>
#include <QTimer>

using namespace ebidtest;

namespace {

class frmPBQDRZ2Test : public RizhaoExportTest {
protected:
    void SetUp() override
    {
        RizhaoExportTest::SetUp();
        if (IsSkipped())
            return;
        // The main database the program keeps open: the window reads the catalogue codes there.
        editor::Environment env;
        env.mainConnection = [this] { return &library; };
        editor::setEnvironment(env);
    }
    void TearDown() override
    {
        editor::setEnvironment({});
        RizhaoExportTest::TearDown();
    }
    // The dialog as the catalog shows it over the tree saved to a file, `drive` working it while it
    // is up (closed after 5 s whatever happens); the dialog's result.
    int show(const grid::GridModel& tree, int row, const std::function<void(frmPBQDRZ2&)>& drive)
    {
        const QString treeFile = at(QStringLiteral("gctree"));
        EXPECT_TRUE(grid::GridFile::save(tree, treeFile).ok);
        frmPBQDRZ2 dialog;
        dialog.setProgramFolder(home.path());
        dialog.setDatabasePassword(QString());
        const QVariantMap handed = {{QStringLiteral("GetJJKind"), 1}, {QStringLiteral("GetGCRow"), row},
                                    {QStringLiteral("GetTreeFile"), treeFile}};
        for (auto it = handed.begin(); it != handed.end(); ++it)
            dialog.setProperty(it.key().toLatin1().constData(), it.value());
        QTimer::singleShot(0, &dialog, [&] {
            QTimer::singleShot(5000, &dialog, [&] { dialog.reject(); });
            drive(dialog);
        });
        return dialog.exec();
    }
    template <class T = QWidget>
    static T* child(QWidget& w, const char* name)
    {
        return w.findChild<T*>(QLatin1String(name));
    }
};

TEST_F(frmPBQDRZ2Test, GenerateAndCopy)
{
    const grid::GridModel tree = makeTree(QStringLiteral("办公楼"), {{QStringLiteral("主楼"), {sampleUnitWork(QStringLiteral("土建"))}}});
    ui::RecordingResponder boxes;
    ui::RecordingFileDialogResponder files;
    QDir().mkpath(at(QStringLiteral("别处")));
    files.queueAnswer(at(QStringLiteral("别处/日照.mdb")));
    QStringList seen;
    const int result = show(tree, 1, [&](frmPBQDRZ2& d) {
        seen << d.windowTitle() << QString::number(child(d, "cmdCopy")->isEnabled());
        QTest::mouseClick(child(d, "cmdSure"), Qt::LeftButton);
        seen << child<QLabel>(d, "lblCaption")->text() << QString::number(child(d, "cmdCopy")->isEnabled());
        QTest::mouseClick(child(d, "cmdCopy"), Qt::LeftButton);
    });
    EXPECT_EQ(result, QDialog::Accepted);
    EXPECT_EQ(seen, (QStringList{QStringLiteral("生成日照评标文件"), QStringLiteral("0"), QStringLiteral("生成完毕！"), QStringLiteral("1")}));
    EXPECT_TRUE(boxes.texts().isEmpty()) << boxes.lastText().toStdString();
    ASSERT_EQ(files.requests().size(), 1);
    EXPECT_EQ(files.requests()[0].caption, QStringLiteral("复制到..."));
    const QString target = at(QStringLiteral("PB/办公楼.mdb"));
    QFile a(target), b(at(QStringLiteral("别处/日照.mdb")));
    ASSERT_TRUE(a.open(QIODevice::ReadOnly) && b.open(QIODevice::ReadOnly));
    EXPECT_EQ(a.readAll(), b.readAll());
    if (QStandardPaths::findExecutable(QStringLiteral("mdb-tables")).isEmpty())
        return;
    const QString tables = mdb({QStringLiteral("mdb-tables"), QStringLiteral("-1"), target});
    for (const char* t : {"Project_XX", "Project_Bill", "Project_Content", "Project_CLB", "Project_FYRate"})
        EXPECT_TRUE(tables.split(u'\n').contains(QLatin1String(t))) << t;
    // Each table with its rows (and the header line mdb-export writes first): the project record,
    // the project, unit work, bill item and norm rows, the norm's three resources, the three
    // materials, the six fee rates.
    for (const auto& [table, lines] : {std::pair{"Project_XX", 2}, std::pair{"Project_Bill", 5}, std::pair{"Project_Content", 4},
                                       std::pair{"Project_CLB", 4}, std::pair{"Project_FYRate", 7}}) {
        const QString rows = mdb({QStringLiteral("mdb-export"), target, QLatin1String(table)});
        EXPECT_EQ(rows.split(u'\n', Qt::SkipEmptyParts).size(), lines) << table << "\n" << rows.toStdString();
    }
}

TEST_F(frmPBQDRZ2Test, AFailureIsToldAndTheDialogStays)
{
    UnitWork bare = sampleUnitWork(QStringLiteral("装饰"));
    bare.withGccj = false;
    const grid::GridModel tree = makeTree(QStringLiteral("办公楼"), {{QStringLiteral("主楼"), {bare}}});
    testsupport::RealBoxes boxes;
    QStringList seen;
    const int result = show(tree, 1, [&](frmPBQDRZ2& d) {
        QTest::mouseClick(child(d, "cmdSure"), Qt::LeftButton);
        seen << child<QLabel>(d, "lblCaption")->text() << QString::number(child(d, "cmdCopy")->isEnabled())
             << QString::number(d.isVisible());
        QTest::keyClick(&d, Qt::Key_Escape);
    });
    EXPECT_EQ(result, QDialog::Rejected);
    EXPECT_EQ(seen, (QStringList{QStringLiteral("数据生成"), QStringLiteral("0"), QStringLiteral("1")}));
    ASSERT_EQ(boxes.texts.size(), 1);
    EXPECT_TRUE(boxes.texts.first().contains(QStringLiteral("“主楼/装饰”"))) << boxes.texts.first().toStdString();
    EXPECT_FALSE(QFile::exists(at(QStringLiteral("PB/办公楼.mdb"))));
}

}  // namespace
