/*
 * Gives the application tests a clean program state and the helpers they share. The fixture runs
 * the same reset before and after a test, so neither leftovers from an earlier test nor its own
 * windows and hooks reach the next one. The remaining functions build a packed unit-work file,
 * read PDFs through the external pdftotext and pdfinfo programs, and drain the Qt event queue.
 */
#include "AppTestSupport.h"

#include "startup/AppFolders.h"
#include "app/Calculator.h"
#include "app/ProjectManagerSeam.h"
#include "app/WindowCatalog.h"
#include "app/modStart.h"
#include "platform/grid/GridFile.h"
#include "platform/grid/GridModel.h"
#include "platform/system/Registry.h"
#include "storage/PrjWindowInfo.h"
#include "storage/UnitWorkFile.h"
#include "storage/modMDI.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>

namespace {

void resetProgramState()
{
    // Windows go first and their pending events run while the seams and window tables are still in
    // place; only then are those taken away.
    app::CloseCalculator();
    app::WindowCatalog::clear();
    QApplication::processEvents();
    app::setProjectManager({});
    modMDI::setEditorFactory(nullptr);
    modMDI::setEditorHost(nullptr);
    modMDI::setWindowBandHook(nullptr);
    PrjWindows.reset();
    EditWindows.reset();
    modStart::Shutdown();
    qunsetenv("MOFAN_DB_PASSWORD");
    // The password a start-up read opens the databases of later tests too: none is kept.
    modStart::DatabasePassword.clear();
}

}  // namespace

QString AppTest::referenceData()
{
    return qEnvironmentVariable("MOFAN_REFDATA_DIR");
}

void AppTest::SetUp()
{
    ASSERT_TRUE(m_temp.isValid());
    // Redirected before the reset, and in TearDown released after it, so both resets run against
    // the test's own settings file.
    sys::registry::setFile(m_temp.path() + QStringLiteral("/registry.ini"));
    resetProgramState();
}

void AppTest::TearDown()
{
    resetProgramState();
    sys::registry::setFile(QString());
}

void AppTest::prepareProgram()
{
    ASSERT_FALSE(referenceData().isEmpty()) << "MOFAN_REFDATA_DIR is not set";
    // A fatal assertion leaves only this helper; the calling test's body goes on.
    ASSERT_TRUE(modStart::Prepare(home(), referenceData()));
}

void AppTest::prepareFoldersOnly()
{
    modStart::RecordAppFolders(home());
    modStart::CreateAppFolders();
}

QString makeUnitWorkFile(const QString& folder, const QString& name, const QString& ext, const QString& project)
{
    // With name "A" and ext ".ZDWJ" the staging folder is "staging-AZDWJ", the page lies in its
    // subfolder "A", and the grid is saved beside that subfolder as "A.MVD".
    const QString staging = folder + QStringLiteral("/staging-") + name + ext.mid(1);
    const QString work = staging + QLatin1Char('/') + name;
    const QString infoPath = work + (ext.compare(QLatin1String(".ZDWJ"), Qt::CaseInsensitive) == 0
                                         ? QStringLiteral(".MVD") : QStringLiteral(".MVQ"));
    QDir().mkpath(work);
    QFile page(work + QStringLiteral("/FB"));
    page.open(QIODevice::WriteOnly);
    page.write("page");
    page.close();

    grid::GridModel info;
    info.setRows(41);
    info.setCols(7);
    info.setText(3, 2, project);
    info.setText(5, 2, name);
    info.setText(26, 2, QStringLiteral("建筑"));
    info.setText(26, 3, QStringLiteral("1"));
    info.setText(27, 6, QStringLiteral("1"));
    info.setText(32, 2, QStringLiteral("济南市"));
    info.setText(32, 3, QStringLiteral("JN"));
    EXPECT_TRUE(grid::GridFile::save(info, infoPath).ok);

    const QString target = folder + QLatin1Char('/') + name + ext;
    const auto result = UnitWorkFile::pack({work, infoPath}, target, project + QStringLiteral(";"));
    // A failed pack is recorded as a test failure, yet the target path is still returned.
    EXPECT_TRUE(result.ok()) << result.message.toStdString();
    QDir(staging).removeRecursively();
    return target;
}

QString pdfText(const QString& file, bool layout)
{
    QProcess p;
    QStringList args{QStringLiteral("-enc"), QStringLiteral("UTF-8")};
    if (layout)
        args << QStringLiteral("-layout");
    // The final "-" sends the text to standard output, where it is read below.
    args << file << QStringLiteral("-");
    p.start(QStringLiteral("pdftotext"), args);
    // The wait also fails when the program cannot start, so a missing pdftotext yields the marker
    // text.
    if (!p.waitForFinished(30000) || p.exitCode() != 0)
        return QStringLiteral("<pdftotext failed>");
    return QString::fromUtf8(p.readAllStandardOutput());
}

int pdfPages(const QString& file)
{
    QProcess p;
    p.start(QStringLiteral("pdfinfo"), {file});
    if (!p.waitForFinished(30000))
        return -1;
    // "Pages:   3" gives 3; output without such a line gives -1.
    static const QRegularExpression pages(QStringLiteral("Pages:\\s+(\\d+)"));
    const auto m = pages.match(QString::fromUtf8(p.readAllStandardOutput()));
    return m.hasMatch() ? m.captured(1).toInt() : -1;
}

void flushEvents()
{
    // processEvents alone can leave deferred deletions waiting, so they are sent explicitly; the
    // repeats catch deletions and calls queued by the round before.
    for (int i = 0; i < 3; ++i) {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCoreApplication::processEvents();
    }
}
