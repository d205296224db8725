#pragma once
#include <QString>

struct PrjWindowInfo;
namespace grid {
class GridModel;
}

// How every message names a unit work. Two single works (or two projects) may hold unit works of
// one name, so a unit work is named with its single works, "A座/土建工程", and, while the open unit
// works belong to more than one project, with its project too, "办公楼/A座/土建工程". An empty part
// is left out.
namespace storage {

QString UnitWorkLabel(const QString& project, const QString& singleWorks, const QString& unitWork);
// A unit work open in an editor: the names its information gives.
QString UnitWorkLabel(const PrjWindowInfo& record);
// A unit-work file: as the open editor of that file names it, else by the folders the project tree
// keeps it in (<project>/<single works>/<unit work><ext>; a file right in the project folder, when
// that folder is given, has no single works).
QString UnitWorkLabelOfFile(const QString& unitWorkFile, const QString& projectFolder = QString());
// A unit-work row of the project tree (its path, under the project row above it).
QString UnitWorkLabelOfTreeRow(const grid::GridModel& tree, int row);

// Whether the unit works open in editors belong to more than one project.
bool OpenWorksOfSeveralProjects();

}  // namespace storage
