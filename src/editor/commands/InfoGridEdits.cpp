/*
 * Handles edits in the project information grid: it moves or renames a unit work's files when one
 * of its names changes, decides what may be edited, builds the pick lists and passes picks and
 * button clicks on. A name edit goes through RenameFromInfoRow, which checks the text and then
 * either moves the file to another folder or renames it in place. On these paths the grid cell
 * already holds the typed text while the record still holds the last accepted name, so a refused
 * or failed edit restores the cell from the record. Disk work comes first, and grid and record
 * take the new name only after it succeeded.
 */
#include "editor/commands/InfoGridEdits.h"

#include "editor/sheets/SheetColumns.h"
#include "foundation/AppError.h"
#include "foundation/CheckedNumber.h"
#include "foundation/modFuction.h"
#include "platform/grid/GridFile.h"
#include "platform/grid/GridModel.h"
#include "platform/ui/MessageBox.h"
#include "storage/PrjWindowInfo.h"
#include "storage/UnitWorkNames.h"
#include "storage/modMDI.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace editor {
namespace {

double number(const QString& text)
{
    return modFuction::LeadingNumber(text);
}

// The default branch stands for the unit-work title, the only other row that RenameFromInfoRow
// lets through.
QString itemOfRow(int row)
{
    switch (row) {
    case InfoRows::ProjectName: return UnitWorkNames::kProjectItem;
    case InfoRows::SingleWorksName: return UnitWorkNames::kSingleWorksItem;
    default: return UnitWorkNames::kUnitWorkItem;
    }
}

void putBack(grid::GridModel& info, int row, const QString& name)
{
    info.setText(row, InfoColumns::Value, name);
}

// Any pricing mode other than norm pricing uses the bill root.
QString rootOf(const PrjWindowInfo& record, const ProjectRootFolders& roots)
{
    return record.PricingMode == kNormPricing ? roots.norm : roots.bill;
}

// Folders made for a move, undone when the move fails: the outermost new folder.
QString firstMissingFolder(const QString& folder)
{
    QString missing;
    for (QDir dir(folder); !dir.exists();) {
        missing = dir.absolutePath();
        if (!dir.cdUp())
            break;
    }
    return missing;
}

// Rows 3 and 4: the unit-work file moves to the folder of the new names.
RenameOutcome moveToNames(grid::GridModel& info, int row, const QString& typed, PrjWindowInfo& record,
                          const ProjectRootFolders& roots, QString* oldPathOut, QString* newPathOut)
{
    // The last accepted name, kept for putBack because the grid cell already shows the new text.
    const QString recordName = record.InfoText[static_cast<size_t>(row)];
    // The edited row supplies the typed text and the other name is read from the grid, so the new
    // path is built from both names as they will stand after the edit.
    const QString project = row == InfoRows::ProjectName ? typed : info.text(InfoRows::ProjectName, InfoColumns::Value).trimmed();
    const QString single = row == InfoRows::SingleWorksName ? typed : info.text(InfoRows::SingleWorksName, InfoColumns::Value).trimmed();
    // Single works lie below a project, so a project name may be cleared only when there is no
    // single-works name. The next check keeps the same rule from the other side.
    if (row == InfoRows::ProjectName && typed.isEmpty() && !single.isEmpty()) {
        ui::MsgBox(kProjectNameNeeded, ui::Buttons::Ok, ui::Icon::Information);
        putBack(info, row, recordName);
        return RenameOutcome::Refused;
    }
    if (row == InfoRows::SingleWorksName && !typed.isEmpty() && project.isEmpty()) {
        ui::MsgBox(kSingleWorksNeedsProject, ui::Buttons::Ok, ui::Icon::Information);
        putBack(info, row, recordName);
        return RenameOutcome::Refused;
    }
    // Taken before the record changes, since the move and the caller both need the former
    // location.
    const QString oldPath = record.FilePath();
    const QString newPath = QDir::cleanPath(
        UnitWorkNames::JoinUnderRoot(rootOf(record, roots), {project, single, record.UnitName + record.FileExt}));
    const QString newFolder = QFileInfo(newPath).absolutePath();
    // When the new names lead to the same path, the disk is left alone and only the grid and the
    // record are updated; the outcome is still Moved.
    const bool samePlace = QDir::cleanPath(oldPath) == newPath;
    if (!samePlace && UnitWorkNames::ExistsIgnoringCase(newPath)) {
        // Another file lies there: it is never overwritten.
        ui::MsgBox(kSameNameExists, ui::Buttons::Ok, ui::Icon::Warning);
        putBack(info, row, recordName);
        return RenameOutcome::Refused;
    }
    if (!samePlace) {
        // Must be asked before any folder is made. It is empty when the target folder is already
        // there, and then undoFolders deletes nothing, so a folder holding other unit works is
        // kept.
        const QString made = firstMissingFolder(newFolder);
        const auto undoFolders = [&] {
            if (!made.isEmpty())
                QDir(made).removeRecursively();
        };
        // Common way out for every failed disk step: clean up the folders, put the old name back
        // in the cell, then show the reason, so the grid is already consistent while the message
        // is open.
        const auto fail = [&](const QString& why) {
            undoFolders();
            putBack(info, row, recordName);
            ui::MsgBox(kRenameFailed.arg(why), ui::Buttons::Ok, ui::Icon::Warning);
            return RenameOutcome::Failed;
        };
        if (!QFileInfo(newFolder).isDir()) {
            // Default reason for when MakePrjFolders only returns false; an exception replaces it
            // with its own text.
            QString why = QStringLiteral("无法建立文件夹“%1”").arg(QDir::toNativeSeparators(newFolder));
            bool made = false;
            try {
                made = modMDI::MakePrjFolders(newFolder);
            } catch (const std::exception& e) {
                why = errorDescription(e);
            }
            if (!made)
                return fail(why);
        }
        // A unit work with no file at the old path has nothing to carry over; the new folder is
        // made and the record simply points there.
        if (QFileInfo::exists(oldPath)) {
            // The move is a copy followed by a delete, so the original stays in place until a full
            // copy exists. A failed copy may leave part of a file behind, which is removed.
            if (!QFile::copy(oldPath, newPath)) {
                QFile::remove(newPath);
                return fail(QStringLiteral("无法把“%1”复制到“%2”")
                                .arg(QDir::toNativeSeparators(oldPath), QDir::toNativeSeparators(newPath)));
            }
            // If the original cannot be deleted, the new copy goes instead, so the unit work does
            // not end up in two places.
            if (!QFile::remove(oldPath)) {
                QFile::remove(newPath);
                return fail(QStringLiteral("无法删除原文件“%1”").arg(QDir::toNativeSeparators(oldPath)));
            }
        }
    }
    info.setText(row, InfoColumns::Value, typed);
    // Only now does the record follow the file; every earlier return leaves it pointing at the old
    // folder.
    record.FileFolder = newFolder;
    record.InfoText[static_cast<size_t>(row)] = typed;
    if (oldPathOut)
        *oldPathOut = oldPath;
    if (newPathOut)
        *newPathOut = newPath;
    return RenameOutcome::Moved;
}

// Row 5: the container, the information file and the work folder take the new name.
RenameOutcome renameUnitWork(grid::GridModel& info, const QString& typed, PrjWindowInfo& record,
                             QString* oldPathOut, QString* newPathOut)
{
    const QString recordName = record.InfoText[InfoRows::UnitWorkTitle];
    const QString oldPath = record.FilePath();
    const QString newPath = QDir(record.FileFolder).filePath(typed + record.FileExt);
    // A taken container name is caught before any rename and counts as Refused. Conflicts in the
    // slot folder show up in the loop below and count as Failed.
    if (UnitWorkNames::ExistsIgnoringCase(newPath)) {
        ui::MsgBox(kSameNameExists, ui::Buttons::Ok, ui::Icon::Warning);
        putBack(info, InfoRows::UnitWorkTitle, recordName);
        return RenameOutcome::Refused;
    }
    struct Step {
        QString from;
        QString to;
    };
    const QDir slot(record.SlotFolder);
    // Order of the renames: the container in its own folder, then the information file and the
    // work folder in the slot folder. All paths are built here from the old UnitName, before the
    // record is changed.
    const std::array<Step, 3> steps{{
        {oldPath, newPath},
        {slot.filePath(record.UnitName + record.InfoExt), slot.filePath(typed + record.InfoExt)},
        {slot.filePath(record.UnitName), slot.filePath(typed)},
    }};
    // Points into steps, which outlives it; holds only the renames that really happened, so
    // skipped items are not touched when undoing.
    std::vector<const Step*> done;
    for (const Step& step : steps) {
        // An item that does not exist is skipped and does not count as a failure.
        if (!QFileInfo::exists(step.from))
            continue;
        if (UnitWorkNames::ExistsIgnoringCase(step.to) || !QDir().rename(step.from, step.to)) {
            // Undone in reverse order: if the work folder cannot be renamed, the information file
            // gets its old name back first, then the container.
            for (auto it = done.rbegin(); it != done.rend(); ++it)
                QDir().rename((*it)->to, (*it)->from);
            putBack(info, InfoRows::UnitWorkTitle, recordName);
            ui::MsgBox(kRenameFailed.arg(QStringLiteral("无法把“%1”改名为“%2”")
                                             .arg(QDir::toNativeSeparators(step.from), QDir::toNativeSeparators(step.to))),
                       ui::Buttons::Ok, ui::Icon::Warning);
            return RenameOutcome::Failed;
        }
        done.push_back(&step);
    }
    // The unit name is shown in two rows, so both cells and both record texts change together.
    info.setText(InfoRows::UnitWorkTitle, InfoColumns::Value, typed);
    info.setText(InfoRows::UnitNameAgain, InfoColumns::Value, typed);
    // The work folder has just been renamed on disk, and the undo folder lies inside it, so both
    // stored paths must follow.
    record.WorkFolder = slot.filePath(typed);
    record.UndoFolder = QDir(record.WorkFolder).filePath(UnitWorkFiles::Undo);
    record.UnitName = typed;
    record.InfoText[InfoRows::UnitWorkTitle] = typed;
    record.InfoText[InfoRows::UnitNameAgain] = typed;
    if (oldPathOut)
        *oldPathOut = oldPath;
    if (newPathOut)
        *newPathOut = newPath;
    return RenameOutcome::Moved;
}

}  // namespace

RenameOutcome RenameFromInfoRow(grid::GridModel& info, int row, PrjWindowInfo& record, const ProjectRootFolders& roots,
                                QString* oldPath, QString* newPath)
{
    // Only the range from the project name to the unit-work title holds names that stand for
    // folders and files.
    if (row < InfoRows::ProjectName || row > InfoRows::UnitWorkTitle)
        return RenameOutcome::Unchanged;
    const QString typed = info.text(row, InfoColumns::Value).trimmed();
    const QString recordName = record.InfoText[static_cast<size_t>(row)];
    // Refused without a message, as is an empty unit-work title further down; the cell just
    // returns to its former text.
    if (typed.startsWith(QLatin1Char('.'))) {
        putBack(info, row, recordName);
        return RenameOutcome::Refused;
    }
    // Ignores case, so changing "Bridge" to "bridge" is no rename and the old spelling returns.
    // This also keeps the later case-insensitive existence checks from finding the unit work's own
    // file. Writing the name back drops any spaces typed around it.
    if (typed.compare(recordName, Qt::CaseInsensitive) == 0) {
        putBack(info, row, recordName);
        return RenameOutcome::Unchanged;
    }
    if (row == InfoRows::UnitWorkTitle && typed.isEmpty()) {
        putBack(info, row, recordName);
        return RenameOutcome::Refused;
    }
    // A pasted name can hold what typing filters out.
    const QString refusal = UnitWorkNames::CheckName(itemOfRow(row), typed, row == InfoRows::UnitWorkTitle ? record.FileExt : QString());
    if (!refusal.isEmpty()) {
        ui::MsgBox(refusal, ui::Buttons::Ok, ui::Icon::Warning);
        putBack(info, row, recordName);
        return RenameOutcome::Refused;
    }
    if (row == InfoRows::UnitWorkTitle)
        return renameUnitWork(info, typed, record, oldPath, newPath);
    return moveToNames(info, row, typed, record, roots, oldPath, newPath);
}

bool InfoEditAllowed(const grid::GridModel& info, int row, int col, const PrjWindowInfo& record,
                     const ProjectRootFolders& roots)
{
    // Rows at outline level 0 are never editable, nor is any column but the value column.
    if (row < 0 || row >= info.rows() || col != InfoColumns::Value || info.outlineLevel(row) == 0)
        return false;
    if (row == InfoRows::ProjectName || row == InfoRows::SingleWorksName) {
        const auto under = [&](const QString& root) {
            // An empty root has to be excluded first: every path contains the empty string, so an
            // unset root would otherwise allow the edit everywhere.
            return !root.isEmpty()
                   && QDir::cleanPath(record.FileFolder).contains(QDir::cleanPath(root), Qt::CaseInsensitive);
        };
        return under(roots.bill) || under(roots.norm);
    }
    return true;
}

namespace {

// Ends each name with a bar, so "A" and "B" give "A|B|" and no names give an empty string.
// InfoListPosition drops the empty entry behind the last bar.
QString recordList(const QStringList& names)
{
    QString list;
    for (const QString& name : names)
        list += name + QLatin1Char('|');
    return list;
}

// Finds the first row of the user's file with the same record id and lists column 1 of its child
// rows, so children "x" and "y" give "|x|y|". A missing or unreadable file, an unknown id or a row
// without children gives an empty string.
QString typicalValues(const grid::GridModel& info, int row, const QString& userInfoFile)
{
    if (userInfoFile.isEmpty() || !QFileInfo(userInfoFile).isFile())
        return QString();
    grid::GridModel values;
    if (!grid::GridFile::load(userInfoFile, values))
        return QString();
    const double id = number(info.text(row, InfoColumns::RecordId));
    for (int r = 1; r < values.rows(); ++r) {
        if (values.cols() <= InfoColumns::RecordId || number(values.text(r, InfoColumns::RecordId)) != id)
            continue;
        const int first = values.firstChild(r);
        const int last = values.lastChild(r);
        if (first < 0)
            return QString();
        QString list = QStringLiteral("|");
        for (int c = first; c <= last; ++c)
            list += values.text(c, 1) + QLatin1Char('|');
        return list == QLatin1String("|") ? QString() : list;
    }
    return QString();
}

}  // namespace

// An empty string is a result of its own, meaning a list with nothing in it; nullopt is returned
// for kinds without a list and when the fee list cannot be read.
std::optional<QString> SetInfoList(const grid::GridModel& info, int row, int kind, const QString& userInfoFile)
{
    switch (kind) {
    case 0: return QString();
    case 1: return typicalValues(info, row, userInfoFile);
    case 3: return QStringLiteral("...");
    case 4: return QStringLiteral("基本单位|定额单位");
    case 5: return recordList(InfoSpecialtyNames());
    // The norm systems depend on the specialty, so the list follows the code now in the specialty
    // row; a code that cannot be converted counts as 0.
    case 6: return recordList(InfoNormSystemNames(checked::toIntegerOr<long>(number(info.text(InfoRows::Specialty, InfoColumns::Code)), 0)));
    case 7:
    case 8:
    case 9:
    case 10:
        try {
            // Kinds 7 to 10 become fee list numbers 1 to 4.
            return recordList(InfoFeeListNames(info, kind - 6));
        } catch (const std::exception& e) {
            modFuction::ShowErrorBox(e);
            return std::nullopt;
        }
    default: return std::nullopt;  // a date, and kinds above 10
    }
}

// Gives the zero-based place of a value in a list built by SetInfoList, or -1 when it is not
// there. Bars at the start and end yield empty entries that must not count: in "|x|y|", "x" is 0
// and "y" is 1.
int InfoListPosition(const QString& list, const QString& value)
{
    QStringList entries = list.split(QLatin1Char('|'));
    if (list.startsWith(QLatin1Char('|')))
        entries.removeFirst();
    if (!entries.isEmpty() && entries.last().isEmpty())
        entries.removeLast();
    return static_cast<int>(entries.indexOf(value));
}

void InfoListClosed(grid::GridModel& info, int row, int position, PrjWindowInfo& record, const InfoEditHooks& hooks)
{
    // A negative position means nothing was picked, so neither the grid nor the file is touched.
    if (row < InfoRows::UnitDisplay || row > InfoRows::Location || position < 0)
        return;
    // The pick is applied with a position counted from 1. It comes before the codes are read
    // below, so that they reflect the new choice.
    ApplyInfoPick(info, row, position + 1);
    const auto code = [&](int r) { return checked::toIntegerOr<long>(number(info.text(r, InfoColumns::Code)), 0); };
    if (row == InfoRows::UnitDisplay) {
        // Position 0 is the first entry of the two-entry unit list that SetInfoList gives for kind
        // 4.
        hooks.ChangeUnitDisplay(position == 0 ? UnitDisplay::BaseUnits : 0);
        hooks.SaveDWFile();
        return;
    }
    // Fee classes are applied only outside norm pricing, and only after a change of work type or
    // project class; other picks end here without saving.
    if (record.PricingMode == kNormPricing || (row != InfoRows::WorkType && row != InfoRows::ProjectClass))
        return;
    if (row == InfoRows::ProjectClass)
        record.InfoCode[InfoRows::ProjectClass] = static_cast<qint32>(code(InfoRows::ProjectClass));
    const long specialty = code(InfoRows::Specialty);
    // The codes count from 1 and the hook gets them less 1: specialty 3, work type 2 and class 4
    // give (2, 1, 3). For specialty 2 the second argument is 1 whatever the work type.
    hooks.ApplyFeeClasses(specialty - 1, specialty == 2 ? 1 : code(InfoRows::WorkType) - 1, code(InfoRows::ProjectClass) - 1);
    hooks.SaveDWFile();
}

// Filters keys only in the rows up to the unit-work title; below them every character is accepted.
// This covers typing alone, so RenameFromInfoRow still checks the finished name.
bool InfoKeyAllowed(int row, QChar ch)
{
    if (row < 0 || row > InfoRows::UnitWorkTitle)
        return true;
    return modFuction::FilterNameKey(ch.unicode()) != 0;
}

void InfoCellChanged(int row, int col, PrjWindowInfo& record)
{
    // Of all cells, only the building area's value sets this mark on the record.
    if (row == InfoRows::BuildingArea && col == InfoColumns::Value)
        record.NeedCollect = -1;
}

void InfoButtonClicked(const grid::GridModel& info, int row, int col, const InfoEditHooks& hooks)
{
    if (col != InfoColumns::Value)
        return;
    if (row == InfoRows::CompilationNotes)
        hooks.OpenBZSMDoc();
    else if (row == InfoRows::Region)
        hooks.ShowRegionDialog(info.text(InfoRows::Region, InfoColumns::Code));
}

}  // namespace editor
