/*
 * Sorts a command line into no file, a quantity file, an obsolete project or a file to open.
 * FileArguments drops the program's name and the --home option, CommandLineText joins what remains
 * with spaces, and ClassifyCommandLine judges such a text. The ending is tested first, so the disk
 * is read only when it does not decide.
 */
#include "app/CommandLine.h"

#include <QFile>
#include <QFileInfo>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace modStart {

QStringList FileArguments(const QStringList& arguments)
{
    QStringList files;
    for (int i = 1; i < arguments.size(); ++i) {
        const QString& a = arguments.at(i);
        if (a == QLatin1String("--home")) {
            // Steps over the folder that follows; when --home comes last, the loop simply ends.
            ++i;
            continue;
        }
        if (a.startsWith(QLatin1String("--home=")))
            continue;
        files << a;
    }
    return files;
}

QString CommandLineText(const QStringList& arguments)
{
    return FileArguments(arguments).join(QLatin1Char(' '));
}

bool HasObsoleteHead(const QString& path)
{
    // Only a plain file is opened at all (opening a device can do something), and without
    // waiting: a pipe put there meanwhile would otherwise block until a writer came.
    const QByteArray name = QFile::encodeName(path);
    struct stat before {};
    if (::stat(name.constData(), &before) != 0 || !S_ISREG(before.st_mode))
        return false;
    const int fd = ::open(name.constData(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0)
        return false;
    char head[3];
    struct stat st {};
    // The type is checked again on the open descriptor, as the path may name something else since
    // stat. A file shorter than three bytes fails the read test, so head is never compared
    // unfilled.
    const bool obsolete = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && ::read(fd, head, 3) == 3
                          && head[0] == 'F' && head[1] == 'M' && (head[2] == 'Z' || head[2] == 'X');
    ::close(fd);
    return obsolete;
}

bool IsNonRegularFile(const QString& path)
{
    if (path.isEmpty())
        return false;
    const QFileInfo info(path);
    // A path where nothing exists gives false too.
    return info.exists() && !info.isFile();
}

CommandLineKind ClassifyCommandLine(const QString& text, QString* path)
{
    QString file = text.trimmed();
    // The length test keeps a single quote mark from counting as both the opening and the closing
    // one.
    if (file.size() >= 2 && file.startsWith(QLatin1Char('"')) && file.endsWith(QLatin1Char('"')))
        file = file.mid(1, file.size() - 2);
    if (path)
        *path = file;
    if (file.isEmpty())
        return CommandLineKind::None;
    const QString ending = text.right(3).toUpper();
    if (ending == QLatin1String(".BS") || ending == QLatin1String(".YS"))
        return CommandLineKind::QuantityFile;
    if (HasObsoleteHead(file))
        return CommandLineKind::ObsoleteProject;
    return CommandLineKind::OpenFile;
}

}  // namespace modStart
