// A long read of an Access file from outside shows in the shared progress window, and the window
// the import itself was showing comes back as it was.
#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>
#include <QTimer>

#include "app/AccessReadWindow.h"
#include "common/TestFiles.h"
#include "platform/db/Connection.h"
#include "platform/db/jet/ExchangeDb.h"
#include "platform/ui/frmProcess.h"

namespace {

TEST(AccessReadWindow, ALongReadShowsItsProgressAndGivesTheWindowBack)
{
    QTemporaryDir dir;
    const QString working = dir.filePath(QStringLiteral("copy.db"));
    {
        db::Connection c;
        c.open(working, QString(), db::Connection::OpenMode::CreateIfMissing);
        c.execute(QStringLiteral("CREATE TABLE T (A INTEGER)"));
    }
    // A reader that takes its time, as one does on a large file.
    const QString reader = dir.filePath(QStringLiteral("slow.sh"));
    testfiles::writeFile(reader, "#!/bin/sh\nsleep 0.5; printf 'P 10 100\\n'; sleep 0.2; printf 'P 100 100\\n'; cp '" + QFile::encodeName(working)
                                     + "' \"$2\"; printf 'OK\\n'\n");
    QFile::setPermissions(reader, QFile::permissions(reader) | QFileDevice::ExeOwner);
    // An Access file's first page, which is all this process reads of it.
    const QString file = dir.filePath(QStringLiteral("投标.mdb"));
    {
        db::Connection c;
        c.open(dir.filePath(QStringLiteral("source.db")), QString(), db::Connection::OpenMode::CreateIfMissing);
        c.execute(QStringLiteral("CREATE TABLE T (A INTEGER)"));
        db::writeAccessFile(c, file);
    }

    ui::frmProcess& window = ui::frmProcess::instance();
    window.SetTip(QStringLiteral("正在导入"), 3);
    window.SetProcess(10);
    window.ProcessValue(3);
    // What the window shows whenever it lets events run during the read.
    std::vector<std::pair<QString, int>> seen;
    QTimer look;
    look.setInterval(0);
    QObject::connect(&look, &QTimer::timeout, [&] { seen.emplace_back(window.tip(), window.progressValue()); });
    look.start();
    db::setAccessReader(reader);
    app::installAccessReadWindow();
    {
        db::ExchangeDb x = db::ExchangeDb::openAccess(file);
        EXPECT_TRUE(x.connection().tableNames().contains(QStringLiteral("T")));
    }
    app::removeAccessReadWindow();
    db::setAccessReader(QString());
    look.stop();

    const auto reading = std::find_if(seen.begin(), seen.end(), [](const auto& s) { return s.first == QStringLiteral("正在读取文件“投标.mdb”"); });
    ASSERT_NE(reading, seen.end());
    EXPECT_TRUE(std::any_of(seen.begin(), seen.end(), [](const auto& s) { return s.second == 1000; }));
    EXPECT_EQ(window.tip(), QStringLiteral("正在导入"));
    EXPECT_EQ(window.progressMaximum(), 10);
    EXPECT_EQ(window.progressValue(), 3);
    window.SetTip(QString());
}

}  // namespace
