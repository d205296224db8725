#pragma once
#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QString>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include "common/TestFiles.h"

// Helpers shared by the storage tests: writing small files and comparing folder trees.
namespace storetest {

using testfiles::writeFile;
using testfiles::readFile;
using testfiles::tree;

// A unit work as the editor leaves it in a slot folder: the working folder with pages, nested
// folders, an empty file and an empty Undo folder, and the information file beside it.
// Returns {working folder, information file}.
inline QStringList makeUnitWork(const QString& slotFolder, const QString& name, const QString& infoExt = QStringLiteral(".MVQ"))
{
    const QString work = slotFolder + QLatin1Char('/') + name;
    writeFile(work + QStringLiteral("/FB"), QByteArray("FB page ") + QByteArray(3000, 'x'));
    writeFile(work + QStringLiteral("/CS"), QByteArray("\x00\x01\x02\xff binary", 11));
    writeFile(work + QStringLiteral("/清单模板.qf"), QStringLiteral("费用模板").toUtf8());
    writeFile(work + QStringLiteral("/空文件"), QByteArray());
    writeFile(work + QStringLiteral("/PrintData/P_1"), "report 1");
    writeFile(work + QStringLiteral("/PrintData/深层/目录/P_2"), "report 2");
    writeFile(work + QStringLiteral("/MVPJ.tag"), QByteArray());
    QDir().mkpath(work + QStringLiteral("/Undo"));
    const QString info = work + infoExt;
    writeFile(info, QStringLiteral("信息 grid").toUtf8());
    return {work, info};
}

// The 42-piece tag of a unit work.
inline QString sampleTag()
{
    QStringList pieces;
    for (int i = 0; i < 42; ++i)
        pieces << QStringLiteral("值%1").arg(i);
    pieces[3] = QStringLiteral("办公楼工程");
    pieces[5] = QStringLiteral("土建 单位工程");
    return pieces.join(QLatin1Char(';')) + QLatin1Char(';');
}

}  // namespace storetest

#include "storage/PrjWindowInfo.h"
#include "storage/SaveLog.h"
#include "storage/StorageFolders.h"
#include "storage/modMDI.h"

#include <QWidget>

namespace storetest {

// A program folder of its own for each test, and an empty open-window table before and after.
class ProgramFolderTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(home.isValid());
        storage::setProgramFolder(home.path());
        resetTables();
        SaveLog.clear();
    }
    void TearDown() override
    {
        resetTables();
        modMDI::setEditorFactory(nullptr);
        modMDI::setEditorHost(nullptr);
        modMDI::setWindowBandHook(nullptr);
        storage::setProgramFolder(QString());
    }
    static void resetTables()
    {
        for (int slot = 1; slot <= EditWindows.count(); ++slot)
            delete EditWindows.find(slot);
        EditWindows.reset();
        PrjWindows.reset();
        CurPrjInfo = PrjWindowInfo();
    }
    QString at(const QString& rel) const { return home.path() + QLatin1Char('/') + rel; }

    QTemporaryDir home;
};

}  // namespace storetest

#include "platform/db/Connection.h"

#include <QApplication>
#include <QTimer>
#include <functional>

namespace storetest {

// The shipped template of the backup store, made from the reference data's schema when the
// source tree has it; without it the store makes its own table.
inline void makeBackDataTemplate(const QString& path)
{
    const QString schema = qEnvironmentVariable("MOFAN_SOURCE_DIR") + QStringLiteral("/data/SysData/BackData.mdb/schema.sql");
    if (qEnvironmentVariableIsEmpty("MOFAN_SOURCE_DIR") || !QFileInfo(schema).isFile())
        return;
    QDir().mkpath(QFileInfo(path).absolutePath());
    db::Connection c;
    c.open(path, QString(), db::Connection::OpenMode::CreateIfMissing);
    c.executeScript(QString::fromUtf8(readFile(schema)));
}

// Runs `act` on the modal window as soon as one is shown (a modal window's exec() would
// otherwise wait for a person). Gives up after a few seconds so that a test never hangs.
inline void whenModalShown(std::function<void(QWidget*)> act, int triesLeft = 500)
{
    QTimer::singleShot(10, [act = std::move(act), triesLeft]() mutable {
        if (QWidget* w = QApplication::activeModalWidget()) {
            act(w);
            return;
        }
        if (triesLeft > 0)
            whenModalShown(std::move(act), triesLeft - 1);
    });
}

}  // namespace storetest
