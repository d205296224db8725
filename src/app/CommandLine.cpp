#include "app/CommandLine.h"

#include <QFile>

namespace modStart {

QStringList FileArguments(const QStringList& arguments)
{
    QStringList files;
    for (int i = 1; i < arguments.size(); ++i) {
        const QString& a = arguments.at(i);
        if (a == QLatin1String("--home")) {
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
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    const QByteArray head = file.read(3);
    return head == "FMZ" || head == "FMX";
}

CommandLineKind ClassifyCommandLine(const QString& text, QString* path)
{
    QString file = text.trimmed();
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
