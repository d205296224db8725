#pragma once
#include <QString>
#include <functional>

namespace db {
class Connection;
}
namespace grid {
class GridModel;
}

// The bill guide without a window: the outline of the bill library, the work contents of a bill
// item with their norms, the expand tools, the searches with their state and the norm a work
// content's row puts into the sheet. frmBillGuide shows the grids; tests and the benchmark drive
// these functions directly.
namespace lookup {

namespace BillOutlineColumns {
inline constexpr int Tree = 0;
inline constexpr int Code = 1;
inline constexpr int Name = 2;
inline constexpr int Unit = 3;
inline constexpr int Grade = 4;  // GradeKind, the outline level
inline constexpr int Id = 5;     // Bill.ID
inline constexpr int Count = 6;
}  // namespace BillOutlineColumns

// Loads the outline of the edition (billSpec 2: Bill_2) into vsfBill: a caption row, then one
// outline node per bill row in code order, its level the GradeKind, systems, chapters and sections
// shaded. Throws (db::Error) when the table cannot be read; the grid then keeps what it had.
void FillBilltoVsf(grid::GridModel& vsfBill, db::Connection& conn, long billSpec);

// The work contents of a bill record into vsfBillDE: row 0 the caption (level 0), a row of level 1
// per work content, under it a row of level 2 per norm found in DM (the reference followed by its
// name; column 1 the reference). Work contents without a text, empty and unknown references add
// nothing.
void FillToBillDE(grid::GridModel& vsfBillDE, db::Connection& conn, long billSpec, long billId, const QString& caption);

// The caption of a bill row's work contents: "[" + code + "]" + name.
QString BillCaption(const grid::GridModel& vsfBill, int row);

// The expand tools: "miESystem" collapses every expanded row; "miEChart" collapses rows with a
// 4-character code and expands those with a 2-character one; "miESection" collapses 6 and
// expands 4; "miECode" expands every row. False for another key.
bool ExpandOutline(grid::GridModel& vsfBill, const QString& key);

// The state of the find box's searches, kept as long as the guide.
struct BillSearchState {
    int nextStart = 1;
    QString lastText;
    bool sequential = false;  // 顺序查询
};

// What a search found: the row to go to (-1 none) and a message for the user (empty none).
struct BillSearchResult {
    int row = -1;
    QString message;
    QString caption = QStringLiteral("墨凡套价");
};

inline const QString kSearchedToEnd = QStringLiteral("已搜索指定区域！");
inline const QString kNotFound = QStringLiteral("未找到搜索内容！");

// FindRowBill: kind 0 finds the next name holding the text from the search state's start row (the
// end of the outline gives kSearchedToEnd and the next search starts at row 1 again); with the
// sequential flag it only counts, kNotFound when there is none. Any other kind finds the first code
// holding the text, state untouched.
BillSearchResult FindRowBill(const grid::GridModel& vsfBill, BillSearchState& state, int kind, const QString& text);

// The bill record whose norm references begin with the reference followed by ";" (the first one);
// 0 when none. The reference is taken literally.
long FindBillByDE(db::Connection& conn, long billSpec, const QString& reference);

// The find box (miEFindNext, Enter): a new text restarts at row 1; an empty text searches nothing;
// a text beginning with "A" is a norm reference (FindBillByDE, then the row of that bill), any
// other a name (FindRowBill kind 0).
BillSearchResult FindNext(const grid::GridModel& vsfBill, db::Connection& conn, long billSpec, BillSearchState& state,
                          const QString& text);

// SetBill: the first row whose code holds the text, ignoring case; -1 for an empty text or none.
int SetBill(const grid::GridModel& vsfBill, const QString& text);

// The outline row of a bill record (from row 1), -1 when none.
int RowOfBillId(const grid::GridModel& vsfBill, long billId);

// The norm a row of vsfBillDE puts into the sheet: its reference (column 1) gives the code and the
// norm system. An "E" reference gives the warning, a system the program has not installed the
// refusal (isInstalled says which are).
struct WorkContentNorm {
    QString code;
    long systemId = 0;
    QString refusal;  // not empty: show it and insert nothing
};
WorkContentNorm NormOfWorkContentRow(const grid::GridModel& vsfBillDE, int row, int specialtyCode,
                                     const std::function<bool(long systemId)>& isInstalled);

}  // namespace lookup
