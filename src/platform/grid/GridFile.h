#pragma once
#include <QString>

// Whole-grid save and load: the page, template, undo and settings files of the program.
//
// A file holds either everything a GridModel keeps (texts, sizes, fixed counts, row and column
// data, formats, outline, merges, column layout, selection) or the cell texts and the size only.
// Saving writes a temporary file and renames it over the old one, so a failed save leaves the old
// file as it was. Loading checks the whole file (its mark, version, length and checksum) and parses
// it into a new grid before anything of the target changes: a truncated, damaged, empty or foreign
// file fails with an error text and leaves the target exactly as it was.
namespace grid {

class GridModel;

enum class FileContent {
    Everything,  // the whole grid
    CellTexts,   // the number of rows and columns and the texts; loading keeps the grid's layout
};

// How a save waits for the disk. A durable save returns once the file is on the disk; a scratch
// file (a page of the editor's working folder, whose content reaches the disk in the unit-work
// file it is packed into) is replaced as atomically, without the wait.
enum class FileSync {
    Durable,
    Scratch,
};

struct FileResult {
    bool ok = false;
    QString error;  // what went wrong, for the user, when !ok
    explicit operator bool() const { return ok; }
};

class GridFile {
public:
    [[nodiscard]] static FileResult save(const GridModel& grid, const QString& path,
                                         FileContent content = FileContent::Everything,
                                         FileSync sync = FileSync::Durable);
    // The same, unless the file holds this grid already (everything a file keeps): a page derived
    // again with the same figures costs a read, not a write.
    [[nodiscard]] static FileResult saveIfChanged(const GridModel& grid, const QString& path,
                                                  FileSync sync = FileSync::Durable);
    // Loads whatever the file holds. A cell-text file replaces the rows and texts and sets the
    // column count; the grid keeps its fixed counts (as far as they fit), column properties and
    // settings; the rows come without formats, data or outline.
    [[nodiscard]] static FileResult load(const QString& path, GridModel& grid);
    // The file begins with the grid file's mark (whatever follows).
    [[nodiscard]] static bool isGridFile(const QString& path);
};

}  // namespace grid
