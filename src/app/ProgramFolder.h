#pragma once
#include <QString>
#include <QStringList>

namespace app {

// The program folder: "--home DIR" on the command line, else $MOFAN_HOME,
// else ~/.local/share/mofan. Returned as an absolute path without a trailing separator.
QString resolveProgramFolder(const QStringList& arguments);

}  // namespace app
