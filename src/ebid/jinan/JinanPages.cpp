#include "ebid/jinan/JinanPages.h"

#include "ebid/common/EbidCommon.h"
#include "ebid/jinan/JinanExport.h"
#include "foundation/AppError.h"
#include "foundation/CheckedNumber.h"
#include "platform/grid/GridModel.h"

namespace jinan {

QString cellText(const grid::GridModel& g, int row, int col)
{
    return row >= 0 && col >= 0 && row < g.rows() && col < g.cols() ? g.text(row, col) : QString();
}

double cellNumber(const grid::GridModel& g, int row, int col)
{
    return numberOf(cellText(g, row, col));
}

bool loadExportPage(const ExportState& state, const QString& name, grid::GridModel& page)
{
    QString error;
    const ebid::PageLoad load = ebid::loadPage(state.msTempPath, name, page, &error);
    if (load == ebid::PageLoad::Damaged)
        throw AppError(0, name, QStringLiteral("页面 %1 已损坏：%2").arg(name, error));
    return load == ebid::PageLoad::Loaded;
}

}  // namespace jinan
