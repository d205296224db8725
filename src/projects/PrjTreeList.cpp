/*
 * Walks the project folders into a flat list, prunes it and puts it into the order the users'
 * records give. The list is in preorder: a folder's entry is followed directly by its contents,
 * subfolders before files, and the later steps find a folder's range or judge it empty by
 * neighbouring entries. DropEmptyFolders and CheckArray remove entries, then OrderArray rearranges
 * each project's range in place from the records in the marker files. A folder's marker thus has
 * two uses: its presence lets the walk list the folder, its content orders the children.
 * RepairMarkers creates absent markers and has to run before the walk to have an effect on it.
 */
#include "projects/PrjTreeList.h"

#include "storage/ModMergeAndUnpick.h"
#include "storage/UnitWorkFile.h"
#include "storage/modMDI.h"

#include <algorithm>
#include <QDir>
#include <QFile>
#include <QSet>
#include <QStringDecoder>

namespace PrjTree {
namespace {

bool isFolder(const PrjTreeEntry& e) { return e.level == kProjectLevel || e.level == kSingleWorksLevel; }

// A marker that cannot be opened and one that is empty give the same empty result, which the
// callers take as "no record" and leave the order alone.
QByteArray readMarker(const QString& markerFile)
{
    QFile f(markerFile);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return f.readAll();
}

// A record's entry path in the walk's separators: "\P1\S1" -> "/P1/S1".
QString walkSeparators(const QString& recordPath)
{
    QString p = recordPath;
    p.replace(QLatin1Char('\\'), QLatin1Char('/'));
    return p;
}

// Places range[index] into the new order unless it is there already.
void place(const PrjTreeList& range, int index, QList<bool>& placed, PrjTreeList& order)
{
    // Index -1 is firstMatch's "not found", so record entries without a counterpart in the list
    // drop out here. A name recorded twice is placed once, at its first mention.
    if (index < 0 || placed[index])
        return;
    placed[index] = true;
    order.append(range[index]);
}

// Record paths start below the root, list paths are absolute, hence the comparison by ending:
// "/P1/S1" matches "D:/root/P1/S1". The leading separator keeps "/S1" from matching a folder
// "AS1". Case counts.
int firstMatch(const PrjTreeList& range, int level, const QString& suffix)
{
    for (int i = 0; i < range.size(); ++i)
        if (range[i].level == level && range[i].path.endsWith(suffix))
            return i;
    return -1;
}

// Rewrites list[first..last] in the order of the record: kind "3" entries place a unit work,
// and when allowed kind "2" entries place a single works with the unit works below it.
void orderByRecord(PrjTreeList& list, int first, int last, const QList<ChildOrderEntry>& record,
                   bool singleWorksToo)
{
    // A copy, because list[first..last] is overwritten at the end while the entries are still
    // being looked up by their old index.
    const PrjTreeList range = list.mid(first, last - first + 1);
    QList<bool> placed(range.size(), false);
    PrjTreeList order;
    for (const ChildOrderEntry& entry : record) {
        const QString suffix = walkSeparators(entry.path);
        if (entry.kind == QLatin1String("3")) {
            place(range, firstMatch(range, kUnitWorkLevel, suffix), placed, order);
        } else if (singleWorksToo && entry.kind == QLatin1String("2")) {
            const int at = firstMatch(range, kSingleWorksLevel, suffix);
            if (at < 0 || placed[at])
                continue;
            place(range, at, placed, order);
            // The block of a single works ends at the next depth 2 entry, be it another single
            // works or a unit work directly in the project. Example: from S1, u1, u2, S2, u3 a
            // record naming S2 first gives S2, u3, S1, u1, u2.
            for (int i = at + 1; i < range.size() && range[i].depth != 2; ++i)
                place(range, i, placed, order);
        }
    }
    // Whatever the record does not name follows in its previous order. After this loop each entry
    // of the range has been placed exactly once, so the write back fills first..last and nothing
    // beyond.
    for (int i = 0; i < range.size(); ++i)
        place(range, i, placed, order);
    for (int i = 0; i < order.size(); ++i)
        list[first + i] = order[i];
}

}  // namespace

QString ModeExtension(int pricingMode)
{
    if (pricingMode == 1)
        return QStringLiteral("ZDWJ");
    if (pricingMode == 2)
        return QStringLiteral("ZQWJ");
    // The empty result marks an unknown mode; FillOpenTree stops on it.
    return {};
}

namespace {

// In the order they were made (a folder's children whose order no record keeps are shown as the
// user created them), by name where the file system keeps no creation time.
QFileInfoList inCreationOrder(QFileInfoList entries)
{
    // All or nothing: if one entry lacks a birth time, the whole list is compared by name. Mixing
    // the two keys would give contradictory comparisons, which std::stable_sort does not allow.
    // Equal times fall back to the name as well.
    const bool timed = std::all_of(entries.cbegin(), entries.cend(), [](const QFileInfo& e) { return e.birthTime().isValid(); });
    std::stable_sort(entries.begin(), entries.end(), [timed](const QFileInfo& a, const QFileInfo& b) {
        if (timed && a.birthTime() != b.birthTime())
            return a.birthTime() < b.birthTime();
        return a.fileName() < b.fileName();
    });
    return entries;
}

}  // namespace

QFileInfoList ListSubfolders(const QString& folder)
{
    // Unsorted because inCreationOrder sorts afterwards. Symbolic links are left out, so the walk
    // does not follow them to other places.
    return inCreationOrder(QDir(folder).entryInfoList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden | QDir::NoSymLinks,
                                                      QDir::Unsorted));
}

QFileInfoList ListFiles(const QString& folder)
{
    // By name: a unit-work file is written anew at every save, so its creation time is its last save's.
    return QDir(folder).entryInfoList(QDir::Files | QDir::Hidden | QDir::NoSymLinks, QDir::Name);
}

// The same test by which FillOpenVSF tells a unit work from a folder, so a file listed by the walk
// is recognised there.
bool HasFullTag(const QString& file)
{
    return UnitWorkFile::splitTag(ModMergeAndUnpick::GetFileTag(file)).size() == kTagPieces;
}

// For folders level and depth rise together, but a unit work has kUnitWorkLevel wherever it lies,
// while depth tells its place: directly in a project it has level 3 and depth 2. Later steps rely
// on that difference. Folders are looked for on two levels; the third call lists files alone.
void WalkPrjFolder(const QString& folder, const QString& ext, const QString& markerName, PrjTreeList& list,
                   int level, int depth)
{
    if (level < 3) {
        for (const QFileInfo& sub : ListSubfolders(folder)) {
            const QString path = sub.absoluteFilePath();
            const QFileInfo marker(path + QLatin1Char('/') + markerName);
            // Without its own marker file a folder is passed over together with everything below
            // it.
            if (!marker.isFile() || marker.isSymLink())
                continue;
            // Appended before the recursion, which puts the folder directly in front of its
            // contents.
            list.append({path, level, depth});
            WalkPrjFolder(path, ext, markerName, list, level + 1, depth + 1);
        }
    }
    for (const QFileInfo& file : ListFiles(folder)) {
        if (file.suffix().compare(ext, Qt::CaseInsensitive) != 0)
            continue;
        const QString path = file.absoluteFilePath();
        if (HasFullTag(path))
            list.append({path, kUnitWorkLevel, depth});
    }
}

// A folder has contents if the next entry's path lies below its own; the added "/" keeps "/r/AB"
// from counting as inside "/r/A". Neighbours are judged in the old list, so a project whose one
// single works is empty survives this step. CheckArray drops it when another project follows or
// the list ends; otherwise FillOpenVSF removes the childless row.
void DropEmptyFolders(PrjTreeList& list)
{
    PrjTreeList kept;
    for (int i = 0; i < list.size(); ++i) {
        const PrjTreeEntry& e = list[i];
        if (e.level == kUnitWorkLevel
            || (i + 1 < list.size() && list[i + 1].path.startsWith(e.path + QLatin1Char('/'))))
            kept.append(e);
    }
    list = kept;
}

// Removes folders with nothing after them that could be their content, and unit works whose tag
// gives kError. Dropping an entry makes new neighbours, so a second pass follows if the first
// removed something. Example: in P1, S1, P2 the first pass drops S1, because a project follows it,
// and the second drops P1 for the same reason. Tags were checked in the first pass and are not
// read again.
void CheckArray(PrjTreeList& list)
{
    const auto pass = [](const PrjTreeList& in, bool checkTags) {
        PrjTreeList out;
        const auto tagFails = [checkTags](const PrjTreeEntry& e) {
            return checkTags && ModMergeAndUnpick::GetFileTag(e.path) == ModMergeAndUnpick::kError;
        };
        for (int i = 0; i < in.size(); ++i) {
            const PrjTreeEntry& e = in[i];
            bool keep;
            // The last entry has no successor to compare with; a folder in this place has no
            // contents.
            if (i + 1 == in.size()) {
                keep = e.level == kUnitWorkLevel && !tagFails(e);
            } else {
                const PrjTreeEntry& next = in[i + 1];
                const bool folderBeforeProject = isFolder(e) && next.level == kProjectLevel;
                const bool twoSingleWorks = e.level == kSingleWorksLevel && next.level == kSingleWorksLevel;
                const bool badTag = e.level == kUnitWorkLevel && tagFails(e);
                keep = !(folderBeforeProject || twoSingleWorks || badTag);
            }
            if (keep)
                out.append(e);
        }
        return out;
    };
    const PrjTreeList first = pass(list, true);
    if (first.size() == list.size())
        return;
    list = pass(first, false);
}

void OrderArray(PrjTreeList& list)
{
    int i = 0;
    while (i < list.size()) {
        if (list[i].depth != 1) {
            ++i;
            continue;
        }
        // `end` is exclusive: with projects at 0 and 5, the first one's range is entries 1 to 4. A
        // top-level unit work also has depth 1 and an empty range. Ordering stays within the
        // range, so going on from `end` skips nothing.
        int end = i + 1;
        while (end < list.size() && list[end].depth != 1)
            ++end;
        if (end - (i + 1) >= 3)
            OrderProject(list, i + 1, end - 1, list[i].path + QLatin1Char('/') + modMDI::kFolderMarker);
        i = end;
    }
}

// "\P1\S1,2;\P1\U.ZDWJ,3;" gives two entries, path and kind; text after the last ";" is ignored. A
// piece that does not split into exactly two parts, such as a name with a comma in it, voids the
// whole record.
std::optional<QList<ChildOrderEntry>> ParseChildOrderRecord(const QByteArray& bytes)
{
    // GB18030 is compatible with GBK, so Chinese names in code page 936 read correctly. Decoding
    // comes before any search for separators, since the second byte of a GBK character can equal
    // that of "\".
    QStringDecoder decoder("GB18030");
    const QString text = decoder.decode(bytes);
    const qsizetype lastSemicolon = text.lastIndexOf(QLatin1Char(';'));
    if (lastSemicolon < 0)
        return std::nullopt;
    QList<ChildOrderEntry> entries;
    for (const QString& piece : text.left(lastSemicolon).split(QLatin1Char(';'))) {
        const QStringList parts = piece.split(QLatin1Char(','));
        if (parts.size() != 2)
            return std::nullopt;
        entries.append({parts[0], parts[1]});
    }
    return entries;
}

// The single works are put in order inside before the project's own record is applied, because
// orderByRecord then moves each of them together with its unit works as they stand. If the
// project's record turns out malformed, this inner order remains.
void OrderProject(PrjTreeList& list, int first, int last, const QString& markerFile)
{
    const QByteArray record = readMarker(markerFile);
    if (record.isEmpty())
        return;
    for (int k = first; k <= last; ++k) {
        if (list[k].level != kSingleWorksLevel)
            continue;
        int end = k + 1;
        while (end <= last && list[end].depth == 3)
            ++end;
        // A range of one unit work needs no ordering.
        if (end - (k + 1) >= 2)
            OrderSingleWorks(list, k + 1, end - 1, list[k].path + QLatin1Char('/') + modMDI::kFolderMarker);
    }
    const auto entries = ParseChildOrderRecord(record);
    if (!entries)
        return;
    orderByRecord(list, first, last, *entries, true);
}

void OrderSingleWorks(PrjTreeList& list, int first, int last, const QString& markerFile)
{
    const QByteArray record = readMarker(markerFile);
    if (record.isEmpty())
        return;
    const auto entries = ParseChildOrderRecord(record);
    if (!entries)
        return;
    // With `false`, entries of kind "2" are ignored: nothing but unit works lies in this range.
    orderByRecord(list, first, last, *entries, false);
}

// A folder directly below the root gets a marker whatever it holds; one a level deeper gets it
// when a file with the extension lies in it. Folders named PrintData are skipped with all their
// contents.
void RepairMarkers(const QString& folder, const QString& ext, int level)
{
    const auto makeMarker = [](const QString& dir) {
        const QString marker = dir + QLatin1Char('/') + modMDI::kFolderMarker;
        // An existing marker must not be opened here, as WriteOnly would truncate it and lose the
        // order record. exists() follows links and is false for a broken one, hence the separate
        // isSymLink test. The new marker is empty, which reads as "no record".
        if (QFileInfo::exists(marker) || QFileInfo(marker).isSymLink())
            return;
        QFile f(marker);
        (void)f.open(QIODevice::WriteOnly);
    };
    if (level < 3) {
        for (const QFileInfo& sub : ListSubfolders(folder)) {
            if (sub.fileName().compare(QLatin1String("PrintData"), Qt::CaseInsensitive) == 0)
                continue;
            const QString path = sub.absoluteFilePath();
            RepairMarkers(path, ext, level + 1);
            if (level == 1)
                makeMarker(path);
        }
    }
    for (const QFileInfo& file : ListFiles(folder)) {
        if (file.suffix().compare(ext, Qt::CaseInsensitive) == 0) {
            makeMarker(folder);
            // One matching file is enough to call for the marker.
            break;
        }
    }
}

}  // namespace PrjTree
