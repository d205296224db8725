#pragma once
#include <QString>
#include <QtGlobal>
#include <functional>
#include <vector>

namespace db {
class Connection;
}
namespace grid {
class GridModel;
}

// Sorting the sub-item sheet: bill items by bill code (bill mode, SortQD) and norm rows by the
// numbers of their norm codes (norm mode, SortDE), each item taking the rows beneath it along.
// Kind 1 drops the titles and subtotals; kind 2 adds a title per bill chapter or norm volume with
// subtotals between them; kind 3 keeps the user's titles as group heads and sorts inside each.
//
// A sort builds the new sheet aside (titles and subtotals in the same pass, sorted in n log n) and
// replaces the sheet at once, so a sort that fails leaves the sheet exactly as it was. Rows keep
// their row data, colours and fonts; the fixed row 0 with its flag cells and the column data are
// never touched. The caller reprices the sheet afterwards (TotalPrice(2)).
namespace editor {

// One row of a title table: BT/BT_2 (bill chapters: Code, BtName) or D_DMSY (norm volumes:
// OrderCode, Name), in the order the database returned them.
struct TitleEntry {
    QString code;
    QString name;
};

// LoadBT: the chapter titles of the bill standard (2: BT_2, otherwise BT), rows with class 1.
std::vector<TitleEntry> LoadBT(db::Connection& mainConnection, int billSpec);
// LoadDMSY: the volume titles of a norm system's database, rows with col 1 in OrderCode order.
std::vector<TitleEntry> LoadDMSY(db::Connection& normSystem);

// Where the titles come from; each is asked only when a kind-2 sort needs it.
struct SortSources {
    std::function<std::vector<TitleEntry>()> billTitles;
    // The volume titles of a norm system by its SystemCode.
    std::function<std::vector<TitleEntry>(long systemCode)> volumeTitles;
    // The unit work's main norm system: a row with column 2 empty or 0 belongs to it.
    long mainSystem = 0;
};

// The sort key of a bill code: kinds 1 and 2 drop a first "补", "b" or "B"; kind 3 drops the
// first character when it is "补" or "B" or when the second one is "B".
QString BillSortKey(const QString& code, int kind);
// The chapter of a bill code: the number of the first four characters of its sort key (kinds 1
// and 2), so a supplementary item stays in the chapter of its code.
long BillChapter(const QString& code);

// SortQD (kind 1, 2 or 3). False, with the sheet unchanged, when fewer than two records were
// collected. Throws (sheet unchanged) when a title table cannot be read.
bool SortQD(grid::GridModel& sheet, int kind, const SortSources& sources);

// SortDE (kind 1, 2 or 3; merge: equal neighbouring rows become one). As SortQD.
bool SortDE(grid::GridModel& sheet, int kind, bool merge, const SortSources& sources);

// The title and subtotal steps on a sheet as it stands (public members of the editor):
// FillBTXJ the bill chapters, FillDEBTXJ the norm volumes, InputSortXJ the subtotals of kind 3.
void FillBTXJ(grid::GridModel& sheet, const SortSources& sources);
void FillDEBTXJ(grid::GridModel& sheet, const SortSources& sources);
void InputSortXJ(grid::GridModel& sheet);

// Two neighbouring norm-sheet rows price alike, so the merge may join them: same level, system,
// code (not empty), name, kind, variant, mix, own conversion file and prices, and the second has
// no rows beneath it.
bool RowsMergeable(const grid::GridModel& sheet, int row, int next, long mainSystem);

}  // namespace editor
