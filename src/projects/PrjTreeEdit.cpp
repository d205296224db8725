#include "projects/PrjTreeEdit.h"

#include "foundation/CheckedNumber.h"
#include "platform/grid/GridModel.h"
#include "projects/PrjTreeGrid.h"
#include "projects/PrjTreeList.h"
#include "storage/ProjectDates.h"

#include <QColor>
#include <QDate>
#include <QFileInfo>
#include <QStringEncoder>

namespace PrjTree {
namespace {

namespace Col = PrjTreeColumns;

QString nameOf(const grid::GridModel& tree, int row) { return tree.text(row, Col::Name); }

bool isNodeRow(const grid::GridModel& tree, int row) { return row >= tree.fixedRows() && row >= 1; }

void setPath(grid::GridModel& tree, int row, const QString& path) { tree.setText(row, tree.cols() - 1, path); }

}  // namespace

int NodeLevel(const grid::GridModel& tree, int row)
{
    return checked::leadingInteger<int>(RowLevel(tree, row)).value_or(0);
}

bool IsTreeRow(const grid::GridModel& tree, int row) { return row >= 1 && row < tree.rows(); }

bool NodeNameExists(const grid::GridModel& tree, const QString& name, int parentRow, int level, int skipRow)
{
    const auto matches = [&](int row) {
        return row != skipRow && NodeLevel(tree, row) == level
            && nameOf(tree, row).compare(name, Qt::CaseInsensitive) == 0;
    };
    if (parentRow <= 0) {
        for (int row = 1; row < tree.rows(); ++row)
            if (tree.outlineLevel(row) == 0 && matches(row))
                return true;
        return false;
    }
    for (int child = tree.firstChild(parentRow); child >= 0; child = tree.nextSibling(child))
        if (matches(child))
            return true;
    return false;
}

QString FreeNodeName(const grid::GridModel& tree, const QString& name, int parentRow, int level,
                     const std::function<bool(const QString&)>& takenElsewhere)
{
    const auto taken = [&](const QString& candidate) {
        return NodeNameExists(tree, candidate, parentRow, level, 0) || (takenElsewhere && takenElsewhere(candidate));
    };
    if (!taken(name))
        return name;
    for (int n = 1;; ++n) {
        const QString candidate = name + QString::number(n);
        if (!taken(candidate))
            return candidate;
    }
}

QString LastComponent(const QString& path)
{
    return path.mid(path.lastIndexOf(QLatin1Char('/')) + 1);
}

QString ParentPath(const QString& path)
{
    const qsizetype at = path.lastIndexOf(QLatin1Char('/'));
    return at < 0 ? QString() : path.left(at);
}

QString GetOrderEntry(const grid::GridModel& tree, bool isUnitWork, int node)
{
    QString text = isUnitWork ? LastComponent(RowPath(tree, node)) : nameOf(tree, node);
    const int top = tree.outlineRoot(node);
    const QString topName = nameOf(tree, top >= 1 ? top : node);
    for (int parent = tree.outlineParent(node); isNodeRow(tree, parent); parent = tree.outlineParent(parent)) {
        text = nameOf(tree, parent) + QLatin1Char('\\') + text;
        if (nameOf(tree, parent) == topName)
            break;
    }
    return QLatin1Char('\\') + text;
}

QString ChildOrderRecord(const grid::GridModel& tree, int folderNode)
{
    QString record;
    for (int child = tree.firstChild(folderNode); child >= 0; child = tree.nextSibling(child)) {
        const QString level = RowLevel(tree, child);
        if (level == QLatin1String("3"))
            record += GetOrderEntry(tree, true, child) + QStringLiteral(",3;");
        else if (level == QLatin1String("2"))
            record += GetOrderEntry(tree, false, child) + QStringLiteral(",2;");
    }
    return record;
}

QByteArray ChildOrderBytes(const QString& record)
{
    QStringEncoder encoder("GB18030");
    return encoder.encode(record);
}

void RefreshSubtreePaths(grid::GridModel& tree, int row)
{
    if (RowLevel(tree, row) == QLatin1String("3"))
        return;
    const QString folder = RowPath(tree, row);
    for (int child = tree.firstChild(row); child >= 0; child = tree.nextSibling(child)) {
        const QString level = RowLevel(tree, child);
        const QString newPath = folder + QLatin1Char('/') + LastComponent(RowPath(tree, child));
        if (level == QLatin1String("2")) {
            setPath(tree, child, newPath);
            RefreshSubtreePaths(tree, child);
        } else if (level == QLatin1String("3")) {
            const int project = tree.outlineRoot(child);
            tree.setText(child, Col::ProjectName, nameOf(tree, project));
            if (tree.outlineLevel(child) == 1) {
                if (tree.text(child, Col::SingleWorksName).isEmpty())
                    tree.setText(child, Col::SingleWorksName, kDefaultSingleWorks);
            } else if (tree.outlineLevel(child) == 2) {
                tree.setText(child, Col::SingleWorksName, nameOf(tree, row));
            } else {
                continue;
            }
            setPath(tree, child, newPath);
        }
    }
}

QString GetNodeTreePath(const grid::GridModel& tree, int row, const QString& root)
{
    if (!IsTreeRow(tree, row))
        return {};
    const QString level = RowLevel(tree, row);
    const QString last = LastComponent(RowPath(tree, row));
    const QChar sep = QLatin1Char('/');
    if (level == QLatin1String("2")) {
        const int project = tree.outlineParent(row);
        if (!isNodeRow(tree, project))
            return RowPath(tree, row);
        return root + sep + nameOf(tree, project) + sep + last;
    }
    if (level != QLatin1String("3"))
        return {};
    switch (tree.outlineLevel(row)) {
    case 0:
        return root + sep + last;
    case 1:
        return root + sep + nameOf(tree, tree.outlineParent(row)) + sep + last;
    case 2: {
        const int parent = tree.outlineParent(row);
        return root + sep + nameOf(tree, tree.outlineRoot(row)) + sep + nameOf(tree, parent) + sep + last;
    }
    default:
        return RowPath(tree, row);
    }
}

int MoveRowBlock(grid::GridModel& tree, int first, int last, int before)
{
    const int count = last - first + 1;
    if (count <= 0 || (before >= first && before <= last + 1))
        return first;
    grid::GridModel::BatchUpdate batch(tree);
    if (before < first) {
        for (int i = 0; i < count; ++i)
            tree.moveRow(first + i, before + i);
        return before;
    }
    for (int i = 0; i < count; ++i)
        tree.moveRow(first, before - 1);
    return before - count;
}

int MoveNodeTo(grid::GridModel& tree, int node, int before, int outlineLevel)
{
    const int last = tree.groupEnd(node);
    const int delta = outlineLevel - tree.outlineLevel(node);
    grid::GridModel::BatchUpdate batch(tree);
    const int moved = MoveRowBlock(tree, node, last, before);
    if (delta != 0)
        for (int r = moved; r <= moved + (last - node); ++r)
            tree.setOutlineLevel(r, std::max(0, tree.outlineLevel(r) + delta));
    return moved;
}

int MoveNodeBefore(grid::GridModel& tree, int node, int target)
{
    if (node == target || tree.nextSibling(node) == target)
        return node;
    return MoveNodeTo(tree, node, target, tree.outlineLevel(target));
}

int TopLevelInsertionRow(const grid::GridModel& tree)
{
    for (int row = 1; row < tree.rows(); ++row)
        if (RowLevel(tree, row) != QLatin1String("3"))
            return row;
    return tree.rows();
}

void StampNodeDates(grid::GridModel& tree, int row)
{
    tree.setText(row, Col::Created, projects::DateText(QDate::currentDate()));
    tree.setText(row, Col::Modified, tree.text(row, Col::Created));
}

void CompleteFolderRow(grid::GridModel& tree, int row, const QString& name, int level, const QString& path,
                       int outlineLevel)
{
    tree.setNode(row, true);
    tree.setOutlineLevel(row, outlineLevel);
    tree.setText(row, Col::Name, name);
    tree.setText(row, tree.cols() - 5, QString::number(level));
    StampNodeDates(tree, row);
    setPath(tree, row, path);
    tree.setBold(grid::CellRange(row, 0, row, tree.cols() - 1), true);
}

void CompleteUnitWorkRow(grid::GridModel& tree, int row, const QString& name, const QString& project,
                         const QString& singleWorks, const QString& path, int outlineLevel)
{
    tree.setNode(row, true);
    tree.setOutlineLevel(row, outlineLevel);
    tree.setText(row, Col::Name, name);
    tree.setText(row, 2, name);
    tree.setText(row, Col::UnitWorkName, name);
    tree.setText(row, Col::ProjectName, project);
    tree.setText(row, Col::SingleWorksName, singleWorks);
    StampNodeDates(tree, row);
    tree.setText(row, tree.cols() - 5, QString::number(kUnitWorkLevel));
    setPath(tree, row, path);
    StyleUnitWorkRow(tree, row);
}

void StyleUnitWorkRow(grid::GridModel& tree, int row)
{
    const bool missing = !QFileInfo(RowPath(tree, row)).isFile();
    tree.setForeColor(grid::CellRange(row, 0, row, tree.cols() - 1), missing ? QColor(255, 0, 0) : QColor());
}

void RevealNode(grid::GridModel& tree, int row)
{
    if (!IsTreeRow(tree, row))
        return;
    for (int parent = tree.outlineParent(row); isNodeRow(tree, parent); parent = tree.outlineParent(parent))
        tree.setCollapsed(parent, false);
    tree.setCurrentCell(row, 0);
}

}  // namespace PrjTree
