/*
 * Fills the project tree grid, from a saved index file or from a walk of the disk, and styles and
 * totals it. LoadOrWalkTree takes the index when it loads and passes IsUsableIndex; otherwise
 * WalkTreeIntoIndex runs FillOpenTree, sorts the top nodes and saves the result as the next index.
 * FillOpenTree prunes and orders the walk's list before FillOpenVSF turns it into rows, and the
 * outline comes out right because that list has a folder directly before its contents.
 * StyleOpenRows and TotalXMHJ expect a filled grid and are left to the caller.
 */
#include "projects/PrjTreeGrid.h"

#include "foundation/AppError.h"
#include "foundation/CheckedNumber.h"
#include "foundation/modFuction.h"
#include "platform/grid/GridFile.h"
#include "platform/grid/GridModel.h"
#include "projects/PrjTreeSort.h"
#include "storage/ProjectDates.h"
#include "storage/ModMergeAndUnpick.h"
#include "storage/UnitWorkFile.h"
#include "storage/modMDI.h"

#include <QColor>
#include <QDir>
#include <QFileInfo>

#include <cmath>

namespace PrjTree {
namespace {

namespace Col = PrjTreeColumns;

QDate creationDate(const QFileInfo& info)
{
    // Not every file system keeps a birth time; the last status change is the nearest we have.
    QDateTime when = info.birthTime();
    if (!when.isValid())
        when = info.metadataChangeTime();
    if (!when.isValid())
        when = info.lastModified();
    return when.date();
}

// The tag's pieces go into the columns by position, then name and dates are set from the file, so
// a renamed file shows its present name. The caller must have checked that there are kTagPieces
// pieces, since the creation date is read from them by index.
void fillUnitWorkRow(grid::GridModel& tree, int row, const QStringList& pieces, const QString& path)
{
    for (int col = 0; col < pieces.size() && col < tree.cols(); ++col)
        tree.setText(row, col, pieces[col]);
    const QFileInfo info(path);
    // Just the last suffix is cut: "A.1.ZDWJ" shows as "A.1".
    tree.setText(row, Col::Name, info.completeBaseName());
    // A creation date that does not read as a date is kept as it stands rather than ending the
    // fill: one unit work with an odd date must not hide every project listed after it.
    const QDate created = projects::ParseDate(pieces[Col::Created]);
    if (created.isValid())
        tree.setText(row, Col::Created, projects::DateText(created));
    tree.setText(row, Col::Modified, projects::DateText(info.lastModified().date()));
}

// The whole folder name is kept, because a folder called "v1.2" has no extension to cut. The
// modified date is that of the marker file, not of the folder, and stays blank without a marker.
void fillFolderRow(grid::GridModel& tree, int row, const QString& path)
{
    const QFileInfo info(path);
    tree.setText(row, Col::Name, info.fileName());
    tree.setText(row, Col::Created, projects::DateText(creationDate(info)));
    const QFileInfo marker(path + QLatin1Char('/') + modMDI::kFolderMarker);
    tree.setText(row, Col::Modified, marker.exists() ? projects::DateText(marker.lastModified().date()) : QString());
}

}  // namespace

// Counted from the right end: in a grid of 42 columns the level is column 37 and the path column
// 41.
QString RowLevel(const grid::GridModel& tree, int row) { return tree.text(row, tree.cols() - 5); }
QString RowPath(const grid::GridModel& tree, int row) { return tree.text(row, tree.cols() - 1); }

// Works in two passes because the first appends rows and the second may remove some. While rows
// are being appended, previousRow and currentProject stay valid as indexes; a removal in the same
// loop would shift them.
void FillOpenVSF(grid::GridModel& tree, const PrjTreeList& list)
{
    if (list.isEmpty())
        return;
    grid::GridModel::BatchUpdate batch(tree);

    // First pass: one row per entry, placed in the outline as a child or sibling of the row
    // before it by the two entries' depths.
    const PrjTreeEntry* previous = nullptr;
    int previousRow = -1;
    int currentProject = -1;
    for (const PrjTreeEntry& entry : list) {
        const QStringList pieces = UnitWorkFile::splitTag(ModMergeAndUnpick::GetFileTag(entry.path));
        const bool unitWork = pieces.size() == kTagPieces;
        // A skipped entry does not become `previous`, so the next entry is placed relative to the
        // last one that has a row.
        if (!unitWork && !QFileInfo(entry.path).isDir())
            continue;
        const int row = tree.rows();
        tree.setRows(row + 1);
        if (unitWork)
            fillUnitWorkRow(tree, row, pieces, entry.path);
        else
            fillFolderRow(tree, row, entry.path);
        tree.setText(row, Col::Level, QString::number(entry.level));
        tree.setText(row, Col::Path, entry.path);
        tree.setNode(row, true);

        // Example: a project (depth 1) gets level 0, its single works (depth 2) level 1, a unit
        // work in that (depth 3) level 2. The next depth 2 entry comes after a depth 3 one, so it
        // is measured from currentProject and returns to level 1. A depth 1 entry matches no
        // branch and stays at 0.
        int level = 0;
        if (previous && entry.depth == 2 && previous->depth != 2)
            level = currentProject >= 0 ? tree.outlineLevel(currentProject) + 1 : 1;
        else if (previous && entry.depth == 2)
            level = tree.outlineLevel(previousRow);
        else if (previous && entry.depth == 3 && previous->depth == 3)
            level = tree.outlineLevel(previousRow);
        else if (previous && entry.depth == 3)
            level = tree.outlineLevel(previousRow) + 1;
        tree.setOutlineLevel(row, level);

        if (entry.level == kProjectLevel)
            currentProject = row;
        previous = &entry;
        previousRow = row;
    }

    // Second pass: unit works one level below their parent node, folders at their level less
    // one, bold and collapsed; a folder without a child node goes.
    int row = tree.fixedRows();
    while (row < tree.rows()) {
        const int level = tree.text(row, Col::Level).toInt();
        if (level > kSingleWorksLevel) {
            const int parent = tree.outlineParent(row);
            // Going from the top down, the parent already has its final level here. A unit work
            // without a parent node goes to the top level.
            tree.setOutlineLevel(row, parent >= tree.fixedRows() ? tree.outlineLevel(parent) + 1 : 0);
            ++row;
            continue;
        }
        tree.setOutlineLevel(row, std::max(0, level - 1));
        tree.setBold(grid::CellRange(row, 0, row, tree.cols() - 1), true);
        tree.setCollapsed(row, true);
        if (tree.firstChild(row) < 0)
            tree.removeRows(row);
        else
            ++row;
    }
}

// Hides every column first and then shows those in kShown, so the result does not depend on what
// was visible before. Captions are also set for some columns that stay hidden, such as the project
// name.
void LayoutOpenGrid(grid::GridModel& tree)
{
    static const struct {
        int col;
        int width;
    } kShown[] = {
        {Col::Name, 2500}, {Col::Created, 1100}, {Col::Modified, 1100}, {Col::BuildingArea, 1000},
        {Col::Preparer, 1100}, {Col::Client, 1500}, {Col::NormSystem, 1500}, {Col::Cost, 1500},
    };
    static const struct {
        int col;
        const char16_t* caption;
    } kCaptions[] = {
        {Col::Name, u"工程文件目录"}, {Col::ProjectName, u"项目名称"}, {Col::SingleWorksName, u"单项工程"},
        {Col::UnitWorkName, u"单位工程"}, {Col::Created, u"创建日期"}, {Col::Modified, u"访问日期"},
        {Col::BuildingArea, u"建筑面积"}, {Col::Organisation, u"编制单位"}, {Col::Preparer, u"编 制 人"},
        {Col::Client, u"建设单位"}, {Col::NormSystem, u"定额选择"}, {Col::Cost, u"工程造价"},
    };
    for (int col = 0; col < tree.cols(); ++col) {
        tree.setColHidden(col, true);
        tree.setColWidth(col, 0);
    }
    for (const auto& s : kShown) {
        tree.setColHidden(s.col, false);
        tree.setColWidth(s.col, s.width);
    }
    for (const auto& c : kCaptions)
        tree.setText(0, c.col, QString::fromUtf16(c.caption));
}

void StyleOpenRows(grid::GridModel& tree)
{
    grid::GridModel::BatchUpdate batch(tree);
    tree.setEditable(true);
    for (int row = 1; row < tree.rows(); ++row) {
        tree.setNode(row, true);
        if (RowLevel(tree, row) != QLatin1String("3")) {
            tree.setBold(grid::CellRange(row, 0, row, tree.cols() - 1), true);
            continue;
        }
        // The invalid QColor() stands for the normal colour, so a row that was red loses the red
        // once its file is there again.
        const bool missing = !QFileInfo(RowPath(tree, row)).isFile();
        tree.setForeColor(grid::CellRange(row, 0, row, tree.cols() - 1), missing ? QColor(255, 0, 0) : QColor());
    }
}

QString TotalText(double value)
{
    // An infinite or not-a-number sum is shown as zero instead of reaching the formatter.
    return modFuction::FormatNumber(std::isfinite(value) ? value : 0.0, modFuction::AmountFormat);
}

// Runs from the bottom up, so the rows below a folder are summed before the folder is reached.
// Example: project P holds S1 with unit works of 100 and 50, followed by a unit work of 30
// directly in P. The 30 goes to the project sum; 50 and 100 go to both sums; S1 gets 150 and P
// gets 180.
void TotalXMHJ(grid::GridModel& tree)
{
    if (tree.rows() < 2)
        return;
    grid::GridModel::BatchUpdate batch(tree);
    double projectSum = 0, singleWorksSum = 0;
    for (int row = tree.rows() - 1; row >= 1; --row) {
        const int level = checked::leadingInteger<int>(tree.text(row, Col::Level)).value_or(0);
        if (level == kProjectLevel) {
            tree.setText(row, Col::Cost, TotalText(projectSum));
            // Both sums start again here, because the rows further up belong to other nodes.
            projectSum = singleWorksSum = 0;
        } else if (level == kSingleWorksLevel) {
            tree.setText(row, Col::Cost, TotalText(singleWorksSum));
            singleWorksSum = 0;
        } else if (level == kUnitWorkLevel) {
            const QString text = tree.text(row, Col::Cost);
            const double cost = modFuction::LeadingNumber(text);
            // Money as every other place shows it, also where an older unit work's tag wrote a
            // plain number ("246559.9"); a text that is no number stays as it is.
            bool number = false;
            text.trimmed().toDouble(&number);
            if (number)
                tree.setText(row, Col::Cost, TotalText(cost));
            // Depth 2 counts for the single works and the project, depth 1 for the project alone.
            // A top-level unit work (depth 0) has no folder to add to.
            const int depth = tree.outlineLevel(row);
            if (depth >= 2) {
                singleWorksSum += cost;
                projectSum += cost;
            } else if (depth == 1) {
                projectSum += cost;
            }
        }
    }
}

// An unknown mode returns before the grid is touched. The order of the steps matters: pruning
// compares neighbours in the walk's order, so it has to run before OrderArray rearranges them.
void FillOpenTree(grid::GridModel& tree, const QString& root, int pricingMode)
{
    const QString ext = ModeExtension(pricingMode);
    if (ext.isEmpty())
        return;
    modMDI::InitPrjIndexGrid(tree);
    PrjTreeList list;
    WalkPrjFolder(QDir::cleanPath(root), ext, modMDI::kFolderMarker, list, 1, 1);
    DropEmptyFolders(list);
    CheckArray(list);
    OrderArray(list);
    FillOpenVSF(tree, list);
    LayoutOpenGrid(tree);
}

// A grid with nothing but its caption row passes, so the saved index of an empty tree is accepted.
// One row whose level is no number rejects the whole grid.
bool IsUsableIndex(const grid::GridModel& tree)
{
    if (tree.cols() != Col::Count || tree.rows() < 1 || tree.fixedRows() != 1)
        return false;
    for (int row = tree.fixedRows(); row < tree.rows(); ++row)
        if (!checked::leadingInteger<int>(RowLevel(tree, row)))
            return false;
    return true;
}

void LoadOrWalkTree(grid::GridModel& tree, const QString& root, const QString& indexFile, int pricingMode)
{
    // The index is only a cache of the walk: one that cannot be read, or that is not laid out as
    // the walk lays it out, is walked again.
    if (QFileInfo(indexFile).isFile() && grid::GridFile::load(indexFile, tree) && IsUsableIndex(tree))
        return;
    WalkTreeIntoIndex(tree, root, indexFile, pricingMode);
}

void WalkTreeIntoIndex(grid::GridModel& tree, const QString& root, const QString& indexFile, int pricingMode)
{
    FillOpenTree(tree, root, pricingMode);
    // Sorted before saving, so that a later load from the index shows the same order without
    // sorting again.
    SortTopNodes(tree, PrjTreeColumns::Modified, kFlagTrue, SortKind::Date);
    QDir().mkpath(QFileInfo(indexFile).absolutePath());
    const grid::FileResult saved = grid::GridFile::save(tree, indexFile);
    if (!saved)
        throw AppError(75, QStringLiteral("InitOpen"), saved.error);
}

// The markers come first because the walk passes over folders that have none. The index must be
// gone before LoadOrWalkTree runs, or the old tree would simply be loaded again.
void RebuildTree(grid::GridModel& tree, const QString& root, const QString& indexFile, int pricingMode)
{
    RepairMarkers(QDir::cleanPath(root), ModeExtension(pricingMode), 1);
    modMDI::DeleteFileOrFolder(modMDI::kFileKind, indexFile);
    if (tree.rows() > tree.fixedRows())
        tree.setRows(std::max(1, tree.fixedRows()));
    LoadOrWalkTree(tree, root, indexFile, pricingMode);
}

}  // namespace PrjTree
