#pragma once
#include <QString>
#include <QStringList>

// The program's command line: one file path.
namespace modStart {

enum class CommandLineKind {
    None,             // no argument
    QuantityFile,     // a .BS or .YS file: a new unit work through the project manager
    ObsoleteProject,  // a project file of an older edition ("FMZ"/"FMX" head): refused
    OpenFile,         // anything else: opened as a unit-work file
};

// The arguments after the program's name, without "--home DIR" / "--home=DIR", as one text.
QString CommandLineText(const QStringList& arguments);
// The file arguments alone (what a second start hands over).
QStringList FileArguments(const QStringList& arguments);

// What the command-line text asks for. The quantity test looks at the last three characters of
// the whole text, upper-cased; the other tests at the path without surrounding quotes, which
// goes to *path.
CommandLineKind ClassifyCommandLine(const QString& text, QString* path = nullptr);

// True for a file whose first three bytes are "FMZ" or "FMX". Only a plain file is read.
bool HasObsoleteHead(const QString& path);

// True when something lies at the path that is not a plain file (a folder, a pipe, a device):
// nothing of the program opens it.
bool IsNonRegularFile(const QString& path);

// Said for a path that names no plain file, with the path on the next line.
inline const QString kNoSuchFileText = QStringLiteral("该工程文件不存在！\n%1");

// Said when an obsolete project file is given.
inline const QString kObsoleteProjectText =
    QStringLiteral("该文件是旧版本的工程文件，需要先用“工程升级工具.exe”升级后才能打开。本程序不带该升级工具。");

}  // namespace modStart
