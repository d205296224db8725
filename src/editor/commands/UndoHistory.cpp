/*
 * Keeps undo and redo as two lists of short texts, each naming a numbered snapshot file and the
 * place of the cursor; the sheets themselves lie on disk. An entry owns its file, so code that
 * discards an entry also deletes the file, and moving a list to or from m_parked hands the files
 * over with it. Undo and Redo mirror each other: drop entries without a file, snapshot the present
 * state, load the wanted one, then move between the lists. Leaving a tab calls park and entering
 * one calls resume, which compares the sheet with the copy made on leaving.
 */
#include "editor/commands/UndoHistory.h"

#include "foundation/AppError.h"
#include "platform/grid/GridFile.h"
#include "platform/grid/GridModel.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <utility>

namespace editor {
namespace {

constexpr long kFileAccessError = 75;
const QString kSource = QStringLiteral("SaveUndoInfo");

QString entryText(qint32 number, const UndoPlace& place)
{
    return QStringLiteral("%1;%2;%3;%4").arg(number).arg(place.topRow).arg(place.row).arg(place.col);
}

// The same sheet for the undo entries: the same rows with the same texts, row data and outline.
// Where the cursor stands, the widths and the colours do not count; a visit may move them.
bool sameSheet(const grid::GridModel& a, const grid::GridModel& b)
{
    // Equal sizes come first, so the loops below can use one grid's ranges to read both.
    if (a.rows() != b.rows() || a.cols() != b.cols())
        return false;
    for (int r = 0; r < a.rows(); ++r) {
        if (a.rowData(r) != b.rowData(r) || a.isNode(r) != b.isNode(r) || a.outlineLevel(r) != b.outlineLevel(r))
            return false;
        for (int c = 0; c < a.cols(); ++c)
            if (a.text(r, c) != b.text(r, c))
                return false;
    }
    return true;
}

}  // namespace

UndoHistory::UndoHistory(std::function<QString()> folder) : m_folder(std::move(folder)) {}

UndoHistory::~UndoHistory() = default;

QString UndoHistory::snapshotPath(qint32 number) const
{
    // The folder is asked for on each call, so an old entry is looked up in the present folder,
    // not in the one it was written to.
    return QDir(m_folder ? m_folder() : QString()).filePath(QStringLiteral("gcl%1").arg(number));
}

// The text "12;0;5;3" gives number 12 and the place topRow 0, row 5, col 3. Negative places such
// as -1 parse too; a missing, extra or non-numeric part gives nullopt.
std::optional<std::pair<qint32, UndoPlace>> UndoHistory::parseEntry(const QString& entry)
{
    const QStringList parts = entry.split(QLatin1Char(';'));
    if (parts.size() != 4)
        return std::nullopt;
    bool ok[4];
    const qint32 number = parts[0].toInt(&ok[0]);
    UndoPlace place{parts[1].toInt(&ok[1]), parts[2].toInt(&ok[2]), parts[3].toInt(&ok[3])};
    if (!ok[0] || !ok[1] || !ok[2] || !ok[3])
        return std::nullopt;
    return std::make_pair(number, place);
}

QString UndoHistory::takeSnapshot(const grid::GridModel& grid, const UndoPlace& place)
{
    const QString folder = m_folder ? m_folder() : QString();
    if (folder.isEmpty() || !QDir().mkpath(folder))
        throw AppError(kFileAccessError, kSource,
                       QStringLiteral("无法建立文件夹“%1”。").arg(QDir::toNativeSeparators(folder)));
    // The number is used up even when the save below fails, so a later snapshot does not share a
    // name with a partly written file.
    const qint32 number = ++m_number;
    const grid::FileResult saved = grid::GridFile::save(grid, snapshotPath(number));
    if (!saved)
        throw AppError(kFileAccessError, kSource, saved.error);
    return entryText(number, place);
}

void UndoHistory::restore(const QString& entry, grid::GridModel& grid) const
{
    const auto parts = parseEntry(entry);
    const QString path = parts ? snapshotPath(parts->first) : QString();
    const grid::FileResult loaded = grid::GridFile::load(path, grid);
    if (!loaded)
        throw AppError(kFileAccessError, kSource, loaded.error);
}

void UndoHistory::removeFile(const QString& entry) const
{
    if (const auto parts = parseEntry(entry))
        QFile::remove(snapshotPath(parts->first));
}

void UndoHistory::keepNewest(QStringList& list) const
{
    // The oldest entries stand at the front: with 21 entries the first one goes, together with its
    // file.
    while (list.size() > kMaxEntries)
        removeFile(list.takeFirst());
}

void UndoHistory::SaveUndoInfo(const grid::GridModel& grid, const UndoPlace& place)
{
    // Taken before either list is touched, so a throw here leaves both as they were.
    const QString entry = takeSnapshot(grid, place);
    m_undo.append(entry);
    for (const QString& undone : std::as_const(m_redo))
        removeFile(undone);
    m_redo.clear();
    keepNewest(m_undo);
}

std::optional<UndoPlace> UndoHistory::Undo(grid::GridModel& grid, const UndoPlace& current)
{
    // Run first, so that last() below names a snapshot whose file was still there and whose text
    // parses.
    DropLostEntries();
    if (m_undo.isEmpty())
        return std::nullopt;
    const QString entry = m_undo.last();
    // The present state must be written before restore overwrites the grid. If this throws, the
    // entry is still the newest and can be tried again.
    const QString replaced = takeSnapshot(grid, current);
    try {
        restore(entry, grid);
    } catch (...) {
        // An entry that cannot be read is of no use; the sheet stays as it was.
        removeFile(replaced);
        // Without this the unreadable entry would stay on top, and every further Undo would fail
        // on it instead of reaching the one before.
        m_undo.removeLast();
        removeFile(entry);
        throw;
    }
    m_undo.removeLast();
    removeFile(entry);
    m_redo.append(replaced);
    keepNewest(m_redo);
    // Here entry is a copy, so it outlives its removal from the list, and DropLostEntries has
    // already shown that it parses.
    return parseEntry(entry)->second;
}

std::optional<UndoPlace> UndoHistory::Redo(grid::GridModel& grid, const UndoPlace& current)
{
    // The steps and their order are those of Undo with the two lists exchanged.
    DropLostEntries();
    if (m_redo.isEmpty())
        return std::nullopt;
    const QString entry = m_redo.last();
    const QString replaced = takeSnapshot(grid, current);
    try {
        restore(entry, grid);
    } catch (...) {
        removeFile(replaced);
        m_redo.removeLast();
        removeFile(entry);
        throw;
    }
    m_redo.removeLast();
    removeFile(entry);
    m_undo.append(replaced);
    keepNewest(m_undo);
    return parseEntry(entry)->second;
}

void UndoHistory::ClearUndoinfo()
{
    for (const QString& entry : std::as_const(m_undo))
        removeFile(entry);
    for (const QString& entry : std::as_const(m_redo))
        removeFile(entry);
    m_undo.clear();
    m_redo.clear();
}

void UndoHistory::forget(Parked& parked) const
{
    for (const QString& entry : std::as_const(parked.undo))
        removeFile(entry);
    for (const QString& entry : std::as_const(parked.redo))
        removeFile(entry);
    parked = Parked();
}

void UndoHistory::park(int key, const grid::GridModel& sheet)
{
    Parked& parked = m_parked[key];
    // Entries left from an earlier parking of this key lose their files here, before the lists are
    // overwritten.
    forget(parked);
    if (m_undo.isEmpty() && m_redo.isEmpty()) {
        // The lookup above created an element if the key was new; it goes again, so that m_parked
        // holds no key without entries.
        m_parked.erase(key);
        return;
    }
    // The exchange empties the live lists without deleting files, which now belong to the parked
    // entry.
    parked.undo = std::exchange(m_undo, {});
    parked.redo = std::exchange(m_redo, {});
    parked.sheet = std::make_unique<grid::GridModel>(sheet);
}

void UndoHistory::resume(int key, const grid::GridModel& sheet)
{
    ClearUndoinfo();
    const auto it = m_parked.find(key);
    if (it == m_parked.end())
        return;
    // Moved out first, because the erase destroys the element.
    Parked parked = std::move(it->second);
    m_parked.erase(it);
    if (!parked.sheet || !sameSheet(*parked.sheet, sheet)) {
        forget(parked);
        return;
    }
    m_undo = std::move(parked.undo);
    m_redo = std::move(parked.redo);
    // The files may have been deleted while the lists were parked, and DropLostEntries looks at
    // the live lists only.
    DropLostEntries();
}

void UndoHistory::forgetChangedParked(const SheetOfKey& sheetOf)
{
    for (auto it = m_parked.begin(); it != m_parked.end();) {
        // A key without a sheet now counts as changed and its entries are forgotten, whereas
        // acceptParkedAsTheyStand leaves such a key alone.
        const grid::GridModel* sheet = sheetOf ? sheetOf(it->first) : nullptr;
        if (sheet && it->second.sheet && sameSheet(*it->second.sheet, *sheet)) {
            ++it;
            continue;
        }
        forget(it->second);
        // erase returns the following element, so the iterator is advanced by hand only for
        // entries that are kept.
        it = m_parked.erase(it);
    }
}

void UndoHistory::acceptParkedAsTheyStand(const SheetOfKey& sheetOf)
{
    for (auto& [key, parked] : m_parked) {
        const grid::GridModel* sheet = sheetOf ? sheetOf(key) : nullptr;
        // A new copy of the sheet is made only when the kept one differs.
        if (sheet && (!parked.sheet || !sameSheet(*parked.sheet, *sheet)))
            parked.sheet = std::make_unique<grid::GridModel>(*sheet);
    }
}

bool UndoHistory::DropLostEntries()
{
    const auto lost = [this](const QString& entry) {
        const auto parts = parseEntry(entry);
        return !parts || !QFileInfo(snapshotPath(parts->first)).isFile();
    };
    const qsizetype before = m_undo.size() + m_redo.size();
    m_undo.removeIf(lost);
    m_redo.removeIf(lost);
    return m_undo.size() + m_redo.size() != before;
}

// Takes back the newest SaveUndoInfo without a redo entry, since the half-made state is not worth
// returning to. The redo entries which that call forgot do not come back.
void UndoHistory::RollBack(grid::GridModel& grid)
{
    if (m_undo.isEmpty())
        return;
    const QString entry = m_undo.takeLast();
    try {
        restore(entry, grid);
    } catch (...) {
        removeFile(entry);
        throw;
    }
    removeFile(entry);
}

}  // namespace editor
