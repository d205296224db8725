// The project-structure list of the information tab: single works and unit works under one root,
// each node with a numeric ID whose pages are the working folder's files "<ID>_<page>".
#include "editor/sheets/UnitWorkPages.h"

#include "editor/sheets/SheetColumns.h"
#include "foundation/AppError.h"
#include "platform/grid/GridFile.h"
#include "storage/FileOperations.h"
#include "storage/PrjWindowInfo.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {

// These numbers travel as the first argument of the AppErrors thrown below, next to the name of
// the throwing routine.
constexpr long kFileNotFound = 53;
constexpr long kFileAccessError = 75;
constexpr long kSubscriptOutOfRange = 9;

// Text that is not a number reads as 0, so a row with a blank ID cannot raise the maximum in
// GetNewGCID.
long nodeId(const grid::GridModel& list, int row)
{
    return list.text(row, StructureColumns::NodeId).trimmed().toLong();
}

// The files of a node: "<ID>_*" in the folder ("1_*" is not "11_*").
QStringList nodeFiles(const QString& folder, long id)
{
    // Hidden and system files are listed too, so copying and deleting a node cover them. The
    // entries are bare names without the folder, which is why callers prepend it.
    return QDir(folder).entryList({QString::number(id) + QLatin1Char('_') + QLatin1Char('*')},
                                  QDir::Files | QDir::Hidden | QDir::System, QDir::Name);
}

// Fills a new row at the given position; repCopyGC passes rows() as the position to append at the
// end.
void insertNode(grid::GridModel& list, int row, long id, const QString& name, int level)
{
    list.insertRows(row);
    list.setText(row, StructureColumns::NodeId, QString::number(id));
    list.setText(row, StructureColumns::Name, name);
    list.setOutlineLevel(row, level);
    list.setNode(row, true);
}

}  // namespace

// Takes the largest ID in the list plus one, skipping header row 0: IDs 1, 2 and 5 give 6, and a
// list with no nodes gives 1. Nothing is reserved, so the caller must insert the node before
// asking for the next ID. Gaps below the maximum are not filled.
long UnitWorkPages::GetNewGCID() const
{
    const grid::GridModel& list = vsfEdit(EditorGrid::StructureList);
    long largest = 0;
    for (int row = 1; row < list.rows(); ++row)
        largest = std::max(largest, nodeId(list, row));
    return largest + 1;
}

void UnitWorkPages::CopyOneDW(const QString& SourcePath, long SourceID, const QString& TargetPath, long TargetID)
{
    for (const QString& name : nodeFiles(SourcePath, SourceID)) {
        // The rest keeps its underscore, so with target ID 7 the file "12_FY" becomes "7_FY".
        const QString rest = name.mid(name.indexOf(QLatin1Char('_')));
        const QString target = TargetPath + QLatin1Char('/') + QString::number(TargetID) + rest;
        QString error;
        if (!storage::copyFile(SourcePath + QLatin1Char('/') + name, target, false, &error))
            throw AppError(kFileAccessError, QStringLiteral("CopyOneDW"), error);
    }
}

// SourcePath has two uses: with the suffix for SourceType it names the source's structure file,
// and by itself it is the folder of the source's pages. All checks come before the first
// insertion, so an error or early return from them leaves the list as it was.
void UnitWorkPages::repCopyGC(const QString& SourcePath, long SourceRow, int SourceType)
{
    const QString infoPath = SourcePath + (SourceType == kNormPricing ? QStringLiteral(".MVD") : QStringLiteral(".MVQ"));
    if (!QFileInfo(infoPath).isFile())
        throw AppError(kFileNotFound, QStringLiteral("repCopyGC"), QStringLiteral("文件未找到：%1").arg(infoPath));
    grid::GridModel source;
    const grid::FileResult loaded = grid::GridFile::load(infoPath, source);
    if (!loaded)
        throw AppError(kFileAccessError, QStringLiteral("repCopyGC"), loaded.error);
    // The bounds are checked on the long value, before it is narrowed to int; row 0 is the header
    // and is refused.
    if (SourceRow < 1 || SourceRow >= source.rows())
        throw AppError(kSubscriptOutOfRange, QStringLiteral("repCopyGC"), QStringLiteral("下标越界"));

    const int sourceRow = static_cast<int>(SourceRow);
    const int sourceLevel = source.outlineLevel(sourceRow);
    const int firstChild = source.firstChild(sourceRow);
    // A single-works node without unit works is not copied at all.
    if (sourceLevel == StructureLevel::SingleWorks && firstChild < 0)
        return;
    if (sourceLevel != StructureLevel::SingleWorks && sourceLevel != StructureLevel::UnitWork)
        return;

    grid::GridModel& list = vsfEdit(EditorGrid::StructureList);
    const int current = list.row();
    // With no current data row the node goes to the end. If the current row is a single-works node
    // at 2 with unit works at 3 and 4, it goes to row 5.
    int at = list.rows();
    if (current >= 1 && current < list.rows()) {
        // After the whole group of a root or single-works node, so that a new node never takes
        // over another node's unit works; right after a unit work.
        at = list.outlineLevel(current) <= StructureLevel::SingleWorks ? list.groupEnd(current) + 1 : current + 1;
    }

    const long id = GetNewGCID();
    insertNode(list, at, id, source.text(sourceRow, StructureColumns::Name), sourceLevel);
    if (sourceLevel == StructureLevel::UnitWork) {
        CopyOneDW(SourcePath, nodeId(source, sourceRow), m_slot.WorkFolder, id);
        return;
    }
    // A single-works node brings no files of its own; only its unit works' pages are copied.
    const int lastChild = source.lastChild(sourceRow);
    for (int row = firstChild; row <= lastChild; ++row) {
        // The previous node is already in the list here, so each call gives a new number: if the
        // maximum was 7, the single works got 8 and its unit works get 9 and 10.
        const long childId = GetNewGCID();
        // Keeps the source order below the new parent: with at = 5 and firstChild = 3, source rows
        // 3 and 4 land on rows 6 and 7.
        insertNode(list, at + 1 + (row - firstChild), childId, source.text(row, StructureColumns::Name),
                   StructureLevel::UnitWork);
        CopyOneDW(SourcePath, nodeId(source, row), m_slot.WorkFolder, childId);
    }
}

// Stops at the first file that cannot be deleted. DelGCNode calls this before removing the row, so
// the node then stays in the list with its remaining files.
void UnitWorkPages::KillDWFiles(long id)
{
    for (const QString& name : nodeFiles(m_slot.WorkFolder, id)) {
        const QString path = m_slot.WorkFolder + QLatin1Char('/') + name;
        if (!QFile::remove(path))
            throw AppError(kFileAccessError, QStringLiteral("KillDWFiles"), QStringLiteral("无法删除文件“%1”。").arg(path));
    }
}

void UnitWorkPages::DelGCNode()
{
    grid::GridModel& list = vsfEdit(EditorGrid::StructureList);
    const int current = list.row();
    if (current < 1 || current >= list.rows())
        return;
    switch (list.outlineLevel(current)) {
    case StructureLevel::SingleWorks: {
        const int first = list.firstChild(current);
        if (first >= 0) {
            // Runs from the last child up, because removing a row shifts those below it and would
            // make a forward index skip nodes. The parent's index stays valid for the removal
            // afterwards.
            for (int row = list.lastChild(current); row >= first; --row) {
                KillDWFiles(nodeId(list, row));
                list.removeRows(row);
            }
        }
        list.removeRows(current);
        break;
    }
    case StructureLevel::UnitWork:
        KillDWFiles(nodeId(list, current));
        list.removeRows(current);
        break;
    // Nodes of other levels, such as a root, are left alone.
    default:
        break;
    }
}
