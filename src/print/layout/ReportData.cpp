/*
 * Loads the print data of each numbered report into a shared grid, which the report list and the
 * grid vector then both refer to.
 */
#include "print/layout/ReportData.h"
#include "platform/grid/GridFile.h"
#include "platform/grid/GridModel.h"
#include "reports/PreviewInputs.h"

namespace print {

LoadedReports loadReports(const QString& workFolder, const QList<int>& numbers)
{
    LoadedReports out;
    out.grids.reserve(size_t(numbers.size()));
    for (const int n : numbers) {
        auto g = std::make_shared<grid::GridModel>();
        if (!grid::GridFile::load(reports::printDataPathOf(workFolder, n), *g))
            g.reset();
        // This has to precede the move below, which leaves `g` null.
        out.reports.append({n, g.get(), g});
        out.grids.push_back(std::move(g));
    }
    return out;
}

}  // namespace print
