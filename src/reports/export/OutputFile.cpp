/*
 * Carries one office output from a title to a file opened on the desktop. outputPath() or
 * chooseOutputPath() settles the path, and deliver() then checks for a lock file, asks before
 * replacing, has writeWhole() produce the file and passes it to the desktop. writeWhole() either
 * fills a locked temporary file and renames it over the target, or lets a writer that does this
 * itself work on the target path. Failures travel back as a WriteResult with a text for the user,
 * and only deliver() shows them.
 */
#include "reports/export/OutputFile.h"

#include "foundation/TemporaryFiles.h"
#include "platform/system/DesktopOpen.h"
#include "platform/ui/FileDialog.h"
#include "platform/ui/MessageBox.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <unistd.h>

namespace reports::output {

QString folderName(OfficeProgram program)
{
    return program == OfficeProgram::Word ? QStringLiteral("Word") : QStringLiteral("Excel");
}

QString extension(OfficeProgram program)
{
    return program == OfficeProgram::Word ? QStringLiteral("docx") : QStringLiteral("xlsx");
}

QString outputFolder(const QString& programFolder, OfficeProgram program)
{
    return QDir(programFolder).filePath(folderName(program));
}

QString validFileTitle(const QString& title)
{
    // The steps depend on their order. Characters are replaced one for one, then pairs of dots go,
    // then the ends are trimmed, and only then is the rest tested for being empty or a single dot.
    // "a/b...c" becomes "a_b_.c", and " . " ends as the default name.
    static const QString forbidden = QStringLiteral("\\/:*?\"<>|");
    QString name;
    name.reserve(title.size());
    for (const QChar c : title)
        name += forbidden.contains(c) || c.category() == QChar::Other_Control ? QLatin1Char('_') : c;
    // A run of dots could climb out of the folder or hide the file's kind.
    while (name.contains(QStringLiteral("..")))
        name.replace(QStringLiteral(".."), QStringLiteral("_"));
    name = name.trimmed();
    if (name.isEmpty() || name == QStringLiteral("."))
        name = QStringLiteral("报表");
    return name;
}

QString outputPath(const QString& programFolder, OfficeProgram program, const QString& title)
{
    // The two spreadsheet programs share the folder and the format: the WPS output has a name of
    // its own, so that it never takes the place of the Excel output of the same table.
    const QString tail = program == OfficeProgram::Wps ? QStringLiteral("(WPS)") : QString();
    // The tail is added after the title has been cleaned and before the extension: "费/表" for WPS
    // becomes "费_表(WPS).xlsx" in the Excel folder.
    return QDir(outputFolder(programFolder, program))
        .filePath(validFileTitle(title) + tail + QLatin1Char('.') + extension(program));
}

// Only the names beside the file are looked at, not the file itself, so a lock file left behind by
// a program that ended abruptly also counts as in use.
bool isFileInUse(const QString& path)
{
    const QFileInfo file(path);
    const QDir dir = file.absoluteDir();
    return QFileInfo::exists(dir.filePath(QStringLiteral(".~lock.") + file.fileName() + QLatin1Char('#')))
        || QFileInfo::exists(dir.filePath(QStringLiteral("~$") + file.fileName()));
}

QString inUseMessage(OfficeProgram program)
{
    switch (program) {
    case OfficeProgram::Excel:
        return QStringLiteral("Excel文件已经打开，请关闭后重试");
    case OfficeProgram::Wps:
        return QStringLiteral("WPS文件已经打开，请关闭后重试");
    case OfficeProgram::Word:
        break;
    }
    return QStringLiteral("Word文件已经打开，请关闭后重试");
}

QString replaceQuestion()
{
    return QStringLiteral("输出文件已经存在，是否覆盖？");
}

QString noWpsMessage()
{
    return QStringLiteral("您没有安装WPS软件！");
}

WriteResult writeWhole(const QString& path, const FileWriter& write, WriterKind kind)
{
    WriteResult result;
    const QFileInfo target(path);
    const QString native = QDir::toNativeSeparators(target.absoluteFilePath());
    // The folder is not created here; deliver() does that before it calls. A caller that comes
    // directly must see to it that the folder exists.
    if (!target.absoluteDir().exists()) {
        result.error = QStringLiteral("文件夹“%1”不存在。").arg(QDir::toNativeSeparators(target.absolutePath()));
        return result;
    }
    // Turns a standard exception, including the one an empty FileWriter throws, into a failed
    // result. Without this the exception would skip the steps below that remove the temporary file
    // and close its descriptor.
    const auto run = [&write](const QString& into) {
        WriteResult written;
        try {
            written = write(into);
        } catch (const std::exception& e) {
            written.ok = false;
            written.error = QString::fromLocal8Bit(e.what());
        }
        return written;
    };
    // Nothing is cleaned up on this path, and the message that the old file is unchanged rests on
    // the writer's own promise to replace the file whole.
    if (kind == WriterKind::ReplacesWhole) {
        const WriteResult written = run(target.absoluteFilePath());
        if (!written.ok)
            result.error = QStringLiteral("文件“%1”没有写成，原有文件未改动：%2").arg(native, written.error);
        result.ok = written.ok;
        return result;
    }
    // A fresh hidden name beside the target: the rename stays on one disk.
    QString temporary;
    const int fd = tempfiles::createUniqueFile(
        target.absoluteDir().filePath(QLatin1Char('.') + target.fileName() + QStringLiteral(".tmp-")), &temporary);
    if (fd < 0) {
        // errno is copied at once, because the calls that build the message may change it.
        const int err = errno;
        result.error = QStringLiteral("不能在文件夹“%1”中写入文件：%2")
                           .arg(QDir::toNativeSeparators(target.absolutePath()), QString::fromLocal8Bit(std::strerror(err)));
        return result;
    }
    // The descriptor holds the temporary's lock until it is renamed or removed.
    const WriteResult written = run(temporary);
    if (!written.ok) {
        // Removed first and closed second: the other way round the temporary would lie there
        // unlocked for a moment. The rename failure below keeps the same order.
        QFile::remove(temporary);
        ::close(fd);
        result.error = QStringLiteral("文件“%1”没有写成，原有文件未改动：%2").arg(native, written.error);
        return result;
    }
    // std::rename() replaces an existing target in one step, whereas QFile::rename() refuses when
    // the target exists. The names go through encodeName() because the C call takes bytes in the
    // file system's encoding.
    if (std::rename(QFile::encodeName(temporary).constData(), QFile::encodeName(target.absoluteFilePath()).constData())
        != 0) {
        const int err = errno;
        QFile::remove(temporary);
        ::close(fd);
        result.error = QStringLiteral("文件“%1”不能替换：%2").arg(native, QString::fromLocal8Bit(std::strerror(err)));
        return result;
    }
    ::close(fd);
    result.ok = true;
    return result;
}

// The order matters: the lock check comes before the replace question, so the user is not asked
// about a file that will be refused anyway, and both come before anything is created on disk.
Outcome deliver(const QString& path, OfficeProgram program, const FileWriter& write, WriterKind kind, const WaitSign& wait)
{
    // The wait sign stands only while the file is written: never behind a question or a message.
    const auto showWait = [&wait](bool on) {
        if (wait)
            wait(on);
    };
    // The caller may already have the sign showing, so it is taken down before the first possible
    // message.
    showWait(false);
    if (isFileInUse(path)) {
        ui::MsgBox(inUseMessage(program), ui::Buttons::Ok, ui::Icon::None);
        return Outcome::Refused;
    }
    if (QFileInfo::exists(path)
        && ui::MsgBox(replaceQuestion(), ui::Buttons::YesNo, ui::Icon::Question) != ui::Answer::Yes)
        return Outcome::Cancelled;
    // The result is not tested here, since writeWhole() looks for the folder again and reports it
    // when it is missing.
    QDir().mkpath(QFileInfo(path).absolutePath());
    showWait(true);
    const WriteResult written = writeWhole(path, write, kind);
    // Stands ahead of the check of the result, so the sign is gone both before the warning and
    // before the desktop opens the file.
    showWait(false);
    if (!written) {
        ui::Warning(written.error);
        return Outcome::Failed;
    }
    if (sys::openFile(path))
        return Outcome::Opened;
    const QString native = QDir::toNativeSeparators(QFileInfo(path).absoluteFilePath());
    if (program == OfficeProgram::Wps)
        ui::Information(noWpsMessage() + QLatin1Char('\n') + native);
    else
        ui::Information(QStringLiteral("没有能打开该文件的程序，文件已保存在：\n") + native);
    return Outcome::NotOpened;
}

QString chooseOutputPath(OfficeProgram program, const QString& proposed, const WaitSign& wait)
{
    if (wait)
        wait(false);
    const QString filter = program == OfficeProgram::Word ? QStringLiteral("Word文档(*.docx)|*.docx")
                                                          : QStringLiteral("Excel工作簿(*.xlsx)|*.xlsx");
    // The caption tells WPS from Excel although the filter above does not, as both write the same
    // xlsx format.
    const QString caption = program == OfficeProgram::Word  ? QStringLiteral("输出到Word")
                            : program == OfficeProgram::Wps ? QStringLiteral("输出到WPS表格")
                                                            : QStringLiteral("输出到Excel");
    ui::SaveOptions options;
    options.confirmOverwrite = false;  // deliver() asks, in the outputs' own words
    options.defaultSuffix = extension(program);
    return ui::getSaveFileName(caption, proposed, filter, options);
}

}  // namespace reports::output
