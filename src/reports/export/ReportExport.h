#pragma once
#include "reports/export/ReportSheet.h"

#include <QString>

// Exports the reports of a report-number list of a unit work into one workbook file.
namespace reports::xlsx {

struct ExportResult {
    bool ok = false;
    QString error;  // for the user, when !ok
    explicit operator bool() const { return ok; }
};

// Whether an office program holds the file open: its lock file (".~lock.<name>#" or "~$<name>")
// stands beside it.
bool isFileInUse(const QString& path);

// Reads every report of the list ("3", "3;5;") from the unit work's print data first; a report
// without data is named and nothing is written. Then writes one sheet per report in the
// profile's order (Excel and earlier: list order, the first active; WPS: reverse list order, the
// last report's sheet first and active) to `path`, under a temporary name renamed into place. A
// file in use, a folder that cannot be written or a full disk give the reason and leave the old
// file.
ExportResult exportReportList(const QString& workFolder, const QString& list, Profile profile,
                              const UnitWorkValues& values, const PrintSettings& settings, const QString& path);

}  // namespace reports::xlsx
