/*
 * Gathers a save's messages in one global string and writes that string to a file named after
 * three cleaned parts. Nothing here empties the string, so whatever starts a save must do so
 * first.
 */
#include "storage/SaveLog.h"

#include "storage/AtomicFileWriter.h"
#include "storage/StorageFolders.h"
#include "storage/modMDI.h"

#include <QDir>

QString SaveLog;

namespace storage {
namespace {

QString safeName(QString name)
{
    // Each "/" or control character is replaced one for one, so "A/B" gives "A_B" and the name's
    // length stays the same.
    for (QChar& c : name)
        if (c == u'/' || c.unicode() < 0x20 || c.unicode() == 0x7F)
            c = u'_';
    return name;
}

}  // namespace

void appendSaveLog(const QString& line)
{
    SaveLog += line;
    SaveLog += QStringLiteral("\r\n");
}

QString saveLogFilePath(const QString& project, const QString& singleWorks, const QString& unitWork)
{
    return ErrRecordPath() + QLatin1Char('/') + safeName(project) + QLatin1Char('~') + safeName(singleWorks)
           + QLatin1Char('~') + safeName(unitWork) + QStringLiteral(".Log");
}

bool writeSaveLogFile(const QString& project, const QString& singleWorks, const QString& unitWork, QString* error)
{
    try {
        if (!QFileInfo(ErrRecordPath()).isDir())
            modMDI::MakeFolders(ErrRecordPath());
    } catch (const std::exception& e) {
        if (error)
            *error = QString::fromUtf8(e.what());
        return false;
    }
    AtomicFileWriter out(saveLogFilePath(project, singleWorks, unitWork), QString(), false);
    // The chain stops at the first step that fails, so commit runs only after the whole text was
    // written.
    if (!out.open() || !out.write((SaveLog + QStringLiteral("\r\n")).toUtf8()) || !out.commit()) {
        if (error)
            *error = out.errorString();
        return false;
    }
    return true;
}

}  // namespace storage
