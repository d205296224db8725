#pragma once
#include <QFileInfoList>
#include <QList>
#include <QString>
#include <optional>

// The project tree on disk and the walk that turns it into an ordered list.
//
// A pricing mode's root folder holds projects (folders with a marker file MVPJ.tag), a project
// holds single works (folders with the marker) and unit works, a single works holds unit works;
// unit works may also lie in the root itself. A unit work is a unit-work file of the mode's
// extension whose header tag has exactly 42 pieces. Nothing else belongs to the tree: an
// unmarked folder is skipped with everything in it, a folder inside a single works is never
// entered, symbolic links are never followed (so the walk never leaves the root).
//
// The marker is a plain file named MVPJ.tag. Where the program comes from it also carried the
// hidden attribute; Linux has none, so here it is an ordinary file that file managers show.
//
// A marker is empty or holds the folder's ChildOrderRecord: the display order of its children,
// text in code page 936 without line breaks, one entry per child, each the entry path, ",", the
// kind digit ("2" single works, "3" unit work) and ";". The entry path is "\" + project folder
// name [+ "\" + single-works folder name] + "\" + child name (a unit work's name with its
// extension): a project P1 holding S1 and U1.ZQWJ records "\P1\S1,2;\P1\U1.ZQWJ,3;".
namespace PrjTree {

// A walked node. depth: 1 in the root, 2 inside a project folder, 3 inside a single works.
struct PrjTreeEntry {
    QString path;  // a folder without a trailing separator, a unit-work file with its extension
    int level = 0; // 1 project, 2 single works, 3 unit work
    int depth = 0;
    bool operator==(const PrjTreeEntry&) const = default;
};
using PrjTreeList = QList<PrjTreeEntry>;

inline constexpr int kProjectLevel = 1;
inline constexpr int kSingleWorksLevel = 2;
inline constexpr int kUnitWorkLevel = 3;

// The number of ";"-separated pieces of a listed unit work's tag.
inline constexpr int kTagPieces = 42;

// The subfolders of a folder in the order they were created (by name where the file system keeps
// no creation time), its files by name; hidden ones included, symbolic links left out. The order
// the file system lists them in is its own (on Linux a hash order), so it is not taken.
QFileInfoList ListSubfolders(const QString& folder);
QFileInfoList ListFiles(const QString& folder);

// True when the file's header tag splits on ";" into exactly 42 pieces.
bool HasFullTag(const QString& file);

// The recursive walk: appends the marked subfolders (each followed at once by its own
// contents) and then the unit works of `folder`. ext without the point ("ZQWJ").
void WalkPrjFolder(const QString& folder, const QString& ext, const QString& markerName, PrjTreeList& list,
                   int level, int depth);

// First pruning pass: a folder stays only when the entry right after it lies inside it.
void DropEmptyFolders(PrjTreeList& list);
// Drops folders followed by a project, single works followed by a single works and unit works
// whose tag reads "@Error@"; a second pass without the tag check when the first dropped any.
void CheckArray(PrjTreeList& list);
// Orders each project's range of three entries or more by its ChildOrderRecord.
void OrderArray(PrjTreeList& list);
// Reorders list[first..last] (a project's range) by the record in the marker file, after the
// single works' own records.
void OrderProject(PrjTreeList& list, int first, int last, const QString& markerFile);
// Reorders list[first..last] (the unit works of one single works) by its record.
void OrderSingleWorks(PrjTreeList& list, int first, int last, const QString& markerFile);

// One entry of a ChildOrderRecord as it stands in the file ("\P1\S1", "2").
struct ChildOrderEntry {
    QString path;
    QString kind;
};
// The entries of a record. nullopt for a record that cannot be used: no ";" at all, or an entry
// that does not split on "," into exactly two parts. The text after the last ";" is ignored.
std::optional<QList<ChildOrderEntry>> ParseChildOrderRecord(const QByteArray& bytes);

// Creates the missing markers below a root: every folder lying directly in the root, every
// folder that directly holds a unit-work file of the extension (the root included), never in a
// folder named "PrintData" or below a single works. Markers are empty files.
void RepairMarkers(const QString& folder, const QString& ext, int level);

// The unit-work file extension of a mode without its point: "ZDWJ" for 1, "ZQWJ" for 2, empty
// for any other mode.
QString ModeExtension(int pricingMode);

}  // namespace PrjTree
