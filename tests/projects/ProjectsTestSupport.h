#pragma once
#include "common/QStringPrinter.h"

#include <QByteArray>
#include <QDate>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringEncoder>
#include <QStringList>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include "common/RefData.h"
#include "common/TestFiles.h"

#include "foundation/AdoConnectionClass.h"
#include "projects/PrjTreeList.h"
#include "projects/ProjectManagerContext.h"
#include "storage/PrjWindowInfo.h"
#include "storage/StorageFolders.h"
#include "storage/UnitWorkFile.h"
#include "storage/modMDI.h"

#include <QCloseEvent>
#include <QWidget>

#include <functional>
#include <memory>
#include <ostream>
#include <vector>


// Project folders, unit-work files and the reference databases for the project manager's tests.
namespace pmtest {

using testfiles::readFile;
using testfiles::writeFile;

inline QByteArray gb(const QString& text)
{
    QStringEncoder encoder("GB18030");
    return encoder.encode(text);
}

// A project or single-works folder: the folder with its marker (empty, or the record given).
inline void makeFolder(const QString& path, const QString& record = QString())
{
    QDir().mkpath(path);
    writeFile(path + QStringLiteral("/MVPJ.tag"), gb(record));
}

// The 42-piece tag of a unit work: piece 5 its name, 7 its creation date, 33 its cost.
inline QString tagOf(const QString& name, const QString& cost = QStringLiteral("0"),
                     const QString& created = QStringLiteral("2016-05-04"), int pieces = 42)
{
    QStringList p;
    for (int i = 0; i < pieces - 1; ++i)
        p << QString();
    if (pieces > 33) {
        p[5] = name;
        p[7] = created;
        p[11] = QStringLiteral("张工");
        p[33] = cost;
    }
    return p.join(QLatin1Char(';')) + QLatin1Char(';');
}

// A unit-work file holding a small working folder, with the given tag.
inline void makeTaggedUnitWork(const QString& file, const QString& tag)
{
    QTemporaryDir scratch;
    const QString base = QFileInfo(file).completeBaseName();
    const QString work = scratch.path() + QLatin1Char('/') + base;
    writeFile(work + QStringLiteral("/FB"), "page");
    QDir().mkpath(QFileInfo(file).absolutePath());
    const UnitWorkFile::Result r = UnitWorkFile::pack({work}, file, tag);
    ASSERT_TRUE(r.ok()) << r.message.toStdString();
}

inline void makeUnitWork(const QString& file, const QString& cost = QStringLiteral("0"))
{
    makeTaggedUnitWork(file, tagOf(QFileInfo(file).completeBaseName(), cost));
}

using testdata::refdata;

inline bool haveRefdata()
{
    return QFileInfo(refdata(QStringLiteral("SysData/BillMain.mdb"))).isFile();
}

// Editor windows of unit works as the open-window table holds them: closing one runs its onClose
// step (false keeps it open, as an editor whose user cancels) and frees its slot. The set owns its
// windows and takes them out of the table when it goes.
class FakeEditors {
public:
    FakeEditors() = default;
    FakeEditors(const FakeEditors&) = delete;
    FakeEditors& operator=(const FakeEditors&) = delete;
    ~FakeEditors() { detach(); }

    // A new slot in use for the unit-work file, with its window.
    int open(const QString& file, std::function<bool()> onClose = {})
    {
        const int slot = PrjWindows.grow();
        while (EditWindows.count() < slot)
            EditWindows.grow();
        PrjWindowInfo& record = PrjWindows[slot];
        record.SlotState = 0;
        const QFileInfo info(file);
        record.FileFolder = info.absolutePath();
        record.UnitName = info.completeBaseName();
        record.FileExt = QLatin1Char('.') + info.suffix();
        m_windows.push_back(std::make_unique<Window>(slot, std::move(onClose)));
        EditWindows.set(slot, m_windows.back().get());
        return slot;
    }
    // Takes the windows out of the table (before the table's own clean-up deletes what it holds).
    void detach()
    {
        for (int slot = 1; slot <= EditWindows.count(); ++slot)
            for (const auto& w : m_windows)
                if (EditWindows.find(slot) == w.get())
                    EditWindows.set(slot, nullptr);
    }

private:
    class Window : public QWidget {
    public:
        Window(int slot, std::function<bool()> onClose) : m_slot(slot), m_onClose(std::move(onClose)) {}

    protected:
        void closeEvent(QCloseEvent* event) override
        {
            if (m_onClose && !m_onClose()) {
                event->ignore();
                return;
            }
            modMDI::releaseSlot(m_slot);
            event->accept();
        }

    private:
        int m_slot;
        std::function<bool()> m_onClose;
    };
    std::vector<std::unique_ptr<Window>> m_windows;
};

// A program folder of its own, with copies of the main and the norm-system databases, the
// project roots, the index files and an open main connection; the open-window table is empty
// before and after.
class ProgramFolderTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(home.isValid());
        if (!haveRefdata())
            GTEST_SKIP() << "reference data not built (MOFAN_REFDATA_DIR)";
        storage::setProgramFolder(home.path());
        resetTables();
        QDir().mkpath(at(QStringLiteral("SysData")));
        QDir().mkpath(at(QStringLiteral("Prj")));
        for (const char* db : {"BillMain.mdb", "HJ.mdb"})
            ASSERT_TRUE(QFile::copy(refdata(QStringLiteral("SysData/") + QLatin1String(db)),
                                    at(QStringLiteral("SysData/") + QLatin1String(db))));
        mainConn.OpenAccess(at(QStringLiteral("SysData/BillMain.mdb")), QString());
        settings = {{1, QStringLiteral("1")}, {3, QStringLiteral("1")}, {4, QStringLiteral("JN")}, {5, QStringLiteral("Z")}};
        context.appPath = home.path();
        context.sysDataPath = at(QStringLiteral("SysData"));
        context.billRoot = at(QStringLiteral("清单文件"));
        context.normRoot = at(QStringLiteral("定额文件"));
        context.billIndex = at(QStringLiteral("SysData/QDOpen.Buff"));
        context.normIndex = at(QStringLiteral("SysData/DEOpen.Buff"));
        QDir().mkpath(context.billRoot);
        QDir().mkpath(context.normRoot);
        context.mainConn = &mainConn;
        context.setting = [this](int id) { return settings.value(id); };
    }
    void TearDown() override
    {
        resetTables();
        modMDI::setEditorFactory(nullptr);
        modMDI::setEditorHost(nullptr);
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
    AdoConnectionClass mainConn;
    QMap<int, QString> settings;
    projects::ProjectManagerContext context;
};

}  // namespace pmtest
