#pragma once
#include "print/layout/PageLayout.h"
#include <QList>
#include <memory>
#include <vector>

namespace grid {
class GridModel;
}

// The print data files of the reports to lay out, loaded once for every target.
namespace print {

struct LoadedReports {
    std::vector<std::shared_ptr<grid::GridModel>> grids;  // null where the file could not be read
    QList<LayoutReport> reports;                          // in list order, pointing into `grids` and keeping them
};

// PrintData/P_<n> of the working folder for each report number. A file that cannot be read
// leaves its report without data, so the layout names it and lays out the rest.
LoadedReports loadReports(const QString& workFolder, const QList<int>& numbers);

}  // namespace print
