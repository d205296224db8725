#include "summary/data/SummaryDatabase.h"

#include "foundation/CheckedNumber.h"
#include "foundation/modFuction.h"
#include "platform/db/Connection.h"
#include "platform/grid/GridModel.h"
#include "startup/AppFolders.h"
#include "storage/ProjectSummaryKey.h"

#include <QDir>
#include <QFileInfo>

#include <cmath>
#include <optional>
#include <stdexcept>

namespace summary {

double cellNumber(const QString& text)
{
    const double value = modFuction::LeadingNumber(text);
    return std::isfinite(value) ? value : 0.0;
}

qint32 rowId(long long id)
{
    const std::optional<qint32> value = checked::narrow<qint32>(id);
    if (!value)
        throw std::range_error("row number out of range");
    return *value;
}

QString RelativeKey(const QString& path, const QString& root)
{
    if (QDir::cleanPath(path).compare(QDir::cleanPath(root), Qt::CaseInsensitive) == 0)
        return QStringLiteral("\\\\");
    return storage::ProjectSummaryKey(path, root);
}

QString pathOfKey(const QString& key, const QString& projectFolder)
{
    QString below = key;
    while (below.startsWith(QLatin1Char('\\')))
        below.remove(0, 1);
    if (below.isEmpty())
        return projectFolder;
    below.replace(QLatin1Char('\\'), QLatin1Char('/'));
    return projectFolder + QLatin1Char('/') + below;
}

QString summaryDbPath(const QString& projectFolder)
{
    return projectFolder + QLatin1Char('/') + kSummaryFileName;
}

QString summaryTemplatePath()
{
    return modStart::AppFolders.SysDataPath + QLatin1Char('/') + kTemplateFileName;
}

bool CheckSummaryDb(const QString& projectFolder, bool* exists)
{
    const QString path = summaryDbPath(projectFolder);
    const bool there = QFileInfo(path).isFile();
    if (exists)
        *exists = there;
    if (!there)
        return true;
    try {
        db::Connection conn;
        conn.open(path);
        db::Recordset rs = conn.query(QStringLiteral("select * from Version"));
        if (rs.eof())
            return true;
        return rs.value(QStringLiteral("Ver")).toString() != kSummaryVersion;
    } catch (const std::exception&) {
        return true;
    }
}

ProjectRange findProjectRange(const grid::GridModel& index, const QString& unitWorkFile)
{
    ProjectRange range;
    const QString wanted = QDir::cleanPath(unitWorkFile);
    int calling = -1;
    for (int row = 0; row < index.rows() && calling < 0; ++row)
        if (index.cols() > IndexCol::Path
            && QDir::cleanPath(index.text(row, IndexCol::Path)).compare(wanted, Qt::CaseInsensitive) == 0)
            calling = row;
    if (calling < 0)
        return range;
    int top = calling;
    for (int parent = index.outlineParent(top); parent >= 0 && parent != top; parent = index.outlineParent(top))
        top = parent;
    int last = top;
    for (int child = index.lastChild(last); child > last; child = index.lastChild(last))
        last = child;
    range.first = top;
    range.last = std::max(last, calling);
    range.calling = calling;
    range.projectFolder = QDir::cleanPath(index.text(top, IndexCol::Path));
    range.projectName = index.text(top, IndexCol::Name);
    return range;
}

}  // namespace summary
