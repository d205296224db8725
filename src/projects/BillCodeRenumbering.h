#pragma once
#include <QString>
#include <functional>
#include <optional>

namespace db {
class Connection;
}
namespace grid {
class GridModel;
}

// Renumbering the bill codes of every unit work of a project. A standard bill code is a
// nine-character library code and a three-digit sequence number; a run gives every bill item a
// new number per library code, counted through the project, per single works from bases an
// interval apart, or per unit work. Supplementary items ("补..." codes, and codes with "B" as
// their second or, in the 2013 edition, third character) have their own keys.
//
// The counters live in SysData/QDBH.mdb: tables QD (2003 edition) and QD13 (2013 edition) hold
// a row for every key a run can meet, with the last number given for it; table BC, made anew by
// every run, the keys of "补" codes.
//
// Each unit work is unpacked into the scratch folder MVemp, its sub-item sheet FB and measure
// sheet CS are renumbered, and it is packed into "<file>tmp#", which then takes the file's place
// in one rename: a unit work is either rewritten whole or left as it was, and the ones finished
// before a failure keep their new codes.
namespace BillCodeRenumbering {

enum class Edition { Bill2003, Bill2013 };
enum class SheetPass { SubItem, Measure };

// The options of the window: 0 through the project, 1 per single works from bases an interval
// apart, 2 per unit work.
enum Option : int { ThroughProject = 0, PerSingleWorks = 1, PerUnitWork = 2 };

// The text's last `width` characters when it is longer, then "0" in front up to the width:
// "7" -> "007", "1000" -> "000" (width 3).
QString PadCount(const QString& text, int width);

// The counter key of a code on a pass: its table ("QD", "QD13" or "BC"), the key and the width
// of the number that follows it; nullopt for a code the pass leaves as it is.
struct CodeKey {
    QString table;
    QString key;
    int width = 3;
    bool operator==(const CodeKey&) const = default;
};
std::optional<CodeKey> ClassifyCode(const QString& code, Edition edition, SheetPass pass);

// The counters over the open QDBH.mdb connection.
class Counters {
public:
    Counters(db::Connection& connection, Edition edition);
    QString table() const;       // "QD" or "QD13"
    void ResetTable();           // every counter of the edition's table to 0
    void SetTable(long offset);  // every counter of the edition's table to the offset
    void RecreateBC();           // BC dropped and made anew, empty
    void ResetBC();              // every BC counter to 0
    // Adds 1 to the key's counter (a new BC key starts at 1) and returns it. A key of QD or
    // QD13 without a row throws AppError.
    long Next(const CodeKey& key);
    db::Connection& connection() { return m_connection; }

private:
    db::Connection& m_connection;
    Edition m_edition;
};

// Renumbers the bill rows of a sheet (row-kind column reading as 0) on a pass; returns how many
// codes it rewrote.
int RenumberSheet(grid::GridModel& sheet, Counters& counters, SheetPass pass);

// One unit work (steps above). 0 done, -1 it could not be unpacked (also a missing file), -2 the
// new file could not be written (the old one is untouched), -3 it is open in an editor and was
// left alone. Other failures (a page that cannot be read or written, a key without a counter)
// throw; the file is then untouched too.
int OrderOne(const QString& filePath, Counters& counters);

// The rows of a project in the tree: from its row down to the end of its subtree, with the
// number of unit works and single works among them.
struct ProjectRows {
    int first = 0;
    int last = 0;
    int unitWorks = 0;
    int singleWorks = 0;
};
ProjectRows FindProjectRows(const grid::GridModel& tree, int projectRow);

// False when the interval leaves too few numbers for the single works (interval + 999 < single
// works x interval).
bool IntervalFits(double interval, int singleWorks);

struct RunOptions {
    int option = ThroughProject;
    double interval = 10;
    Edition edition = Edition::Bill2013;
    bool supplementaryContinuous = true;
};

// Called as the run goes: before each unit work with its row less the project's row, and after
// each with the number done (the caller lets the event loop run there).
struct RunHooks {
    std::function<void(int)> beforeUnitWork;
    std::function<void(int)> afterUnitWork;
};

// The run over the project's unit works in tree order, after the counters of the edition were
// reset and BC made anew. 0 when every unit work was done, else OrderOne's negative result for
// the unit work that stopped the run (its path in *failedFile).
int RunProject(const grid::GridModel& tree, int projectRow, const RunOptions& options, Counters& counters,
               const RunHooks& hooks = {}, QString* failedFile = nullptr);

}  // namespace BillCodeRenumbering
