#pragma once
#include "reports/PrintSettings.h"

#include <QString>

// What a build of the report data takes from the editor window of the unit work: read once when
// the reports tab is entered and kept unchanged through the build.
namespace reports {

struct ReportInputs {
    QString programFolder;  // SysFile/PrintSet holds the report lists, UserData the user's settings
    QString workFolder;     // the unit work's pages, fee templates and PrintData
    int pricingMode = 2;    // 1 norm mode, 2 bill mode
    int billSpec = 2;       // 0 (2003), 1 (2008), 2 (2013)
    int budgetKind = 1;     // bill mode 1 招标清单 .. 4 结算; norm mode 1 预算, 2 结算, 3 决算
    QString specialty;      // replaces the "S" of a title
    int specialtyCode = 1;  // the unit work's specialty (information row 26): 1 建筑 … 5 园林
    QString region;         // replaces the "D" of a column caption
    QString amountFormat = QStringLiteral("0.00");  // "0.00" or "0"
    PrintSettings print;    // as taken when the tab was entered
    // The budget table's inputs: the sub-item sheet's "仅分析标记项" and the unit work's norm
    // system (information row 27).
    bool analyseMarkedOnly = false;
    int normSystem = 0;
    // The fee and summary tables: the building area (0 when none is given) and the summary pages
    // of the project and of the single works as the cost roll-up left their paths (empty before).
    double buildingArea = 0;
    QString projectSummaryPath;
    QString singleWorksSummaryPath;

    bool isNormMode() const { return pricingMode == 1; }
};

}  // namespace reports
