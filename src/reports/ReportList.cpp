#include "reports/ReportList.h"

#include "foundation/AppError.h"
#include "foundation/CheckedNumber.h"
#include "platform/grid/GridFile.h"
#include "platform/grid/GridModel.h"

#include <QDir>

namespace reports {

QString reportListPath(const QString& programFolder, int billSpec)
{
    const QString name = billSpec == 0   ? QStringLiteral("QDBFn")
                         : billSpec == 2 ? QStringLiteral("QDBFn2")
                                         : QStringLiteral("QDBFn1");
    return QDir(programFolder).filePath(QStringLiteral("SysFile/PrintSet/") + name);
}

BlockRange parseRangeText(const QString& text)
{
    int bounds[4] = {0, 0, 0, 0};
    int taken = 0;
    qsizetype start = 0;
    while (taken < 4) {
        const qsizetype comma = text.indexOf(QLatin1Char(','), start);
        if (comma < 0)
            break;
        bounds[taken++] = checked::leadingIntegerOr<int>(text.mid(start, comma - start), 0);
        start = comma + 1;
    }
    return BlockRange{bounds[0], bounds[1], bounds[2], bounds[3]};
}

void loadReportList(const QString& path, grid::GridModel& list)
{
    grid::GridModel loaded;
    const grid::FileResult result = grid::GridFile::load(path, loaded);
    if (!result)
        throw AppError(53, QStringLiteral("InitPrintTab"), result.error);
    if (loaded.rows() > 0)
        loaded.setFixedRows(1);
    list = std::move(loaded);
}

}  // namespace reports
