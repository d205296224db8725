#pragma once
#include <QString>

// The record of one save: emptied when a save starts, the steps append their lines (each
// ending in CR LF), and at its end it is written to the unit work's save-log file.
extern QString SaveLog;

namespace storage {

// Appends one line and its CR LF.
void appendSaveLog(const QString& line);

// ErrRecord/<project>~<single works>~<unit work>.Log under the program folder. An empty name
// leaves its place empty; a separator or control character in a name becomes "_", so that a
// name can never reach outside ErrRecord.
QString saveLogFilePath(const QString& project, const QString& singleWorks, const QString& unitWork);

// Writes SaveLog and a line break to that file (UTF-8), replacing it, and creates ErrRecord
// when missing. False, with the reason, when it cannot be written.
bool writeSaveLogFile(const QString& project, const QString& singleWorks, const QString& unitWork,
                      QString* error = nullptr);

}  // namespace storage
