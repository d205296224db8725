#pragma once
#include <QString>

// The help texts of the editor's tabs.
namespace editor {

// The help file of a number: <SysFile>/Help/help-<n>.txt.
QString HelpFilePath(const QString& sysFileFolder, long helpIndex);
// The text of a help file, read as plain UTF-8 text; empty when it is missing or unreadable.
QString ReadHelpFile(const QString& path);

}  // namespace editor
