#pragma once
#include <QString>
#include <QStringList>

namespace grid {
class GridModel;
}

// The edition copy of the project-file conversion tool (工程文件转换工具): saved projects and unit
// works carried between this program's default project folders and those of the older pricing
// edition, in either direction, by copying. A unit-work file is copied under the other edition's
// extension; a project folder is copied whole and the unit-work files in it (directly in it and
// in its single-works folders) take the other extension. Contents never change and the sources
// stay. A copy never replaces anything: a taken name is followed by "复件", then "复件(2)",
// "复件(3)", ... until the name is free.
namespace imports::editioncopy {

// Where the older pricing edition's program folder is told: HKEY_LOCAL_MACHINE, value SystemPath.
inline const QString kOldEditionKey = QStringLiteral("Software\\墨凡套价\\Path");
inline const QString kOldEditionName = QStringLiteral("老版墨凡套价");

enum class Direction { OldToNew, NewToOld };  // optOld "套价->11版", optNew "11版->套价"
enum class FileType { Norm, Bill };           // optDE 定额计价文件, optQD 清单计价文件

// The index listed, the roots and the extensions of a choice. `oldFolder` is the older edition's
// program folder, `thisFolder` this program's own (not a data folder of the settings). Folders of
// the older edition are found in any letter case. Paths on the older edition's side are empty
// when its folder is.
struct Sides {
    QString index;
    QString sourceRoot;
    QString targetRoot;
    QString sourceExt;
    QString targetExt;
};
Sides sidesOf(Direction direction, FileType type, const QString& oldFolder, const QString& thisFolder);

// The notes shown under the list.
QString notesText();

// LoadPrjIndex: the index file loaded whole into the list (outline included), column 1 made the
// tick column (shown, 400 twips, check boxes) with every tick cleared. A missing file leaves the
// list with its caption row alone. False, with the error, for a file that cannot be read or is no
// project index; the list then holds its caption row alone.
bool LoadPrjIndex(const QString& indexFile, grid::GridModel& list, QString* error);

// CheckGCRow: the row's tick inverted; every row of its group (its children and theirs, down to
// the last child's children) takes the new tick.
void CheckGCRow(grid::GridModel& list, int row);
bool isTicked(const grid::GridModel& list, int row);

// The free name for a copy of `name` in `root`: the name itself, else "<name>复件", else
// "<name>复件(2)", ...; a name is taken when a file or folder of that name plus `suffix` exists
// there, without regard to letter case.
QString freeName(const QString& root, const QString& name, const QString& suffix);

struct CopyReport {
    int count = 0;          // unit-work files converted
    QStringList written;    // the files and project folders written, in order
    QStringList missing;    // sources that do not exist: listed, not counted
    QStringList failed;     // what could not be copied or renamed, with why
    // The summary box's text: "共转换完成 <count> 文件!".
    QString summary() const;
    // The report shown under the list: "转换记录：", then every line.
    QString log() const;
};

// ChangeGCFiles: every ticked project row (kind "1") copied as a folder, every ticked unit-work row
// of the root (kind "3" without a parent row) as a file; other ticked rows travel with their
// project. A name that could leave its root is refused and listed.
CopyReport ChangeGCFiles(const grid::GridModel& list, const Sides& sides);

// RenameGCFiles: in a copied project folder, every file directly in it or in one of its immediate
// subfolders whose name ends in the source extension (compared as written, letter case included)
// takes the target extension; a file whose new name is taken keeps its name and is listed.
// Returns the number of files renamed.
int RenameGCFiles(const QString& copy, const QString& sourceExt, const QString& targetExt, CopyReport& report);

}  // namespace imports::editioncopy
