#pragma once
#include <QString>

namespace db {
class Connection;
}
namespace grid {
class GridModel;
}

// The main materials linked to one norm (its D_DS rows of MateType 4) without a window: the list
// vsfDS of frmEdit_DEZC, adding and removing, and saving the list back as the norm's links.
namespace lookup {

namespace DSColumns {
inline constexpr int Code = 1;
inline constexpr int Name = 2;
inline constexpr int Number = 3;  // quantity per unit of the norm, typed
inline constexpr int Id = 5;      // D_ZC.ID, stored as D_DS.MateID
inline constexpr int Count = 10;
}  // namespace DSColumns

inline const QString kMissingMainMaterial = QStringLiteral("（主材库中无此主材）");

// The heading row only, with the captions and widths of vsfDS.
void InitDSGrid(grid::GridModel& ds, const QString& coreName);
// The norm's links in the order the database returns them: code, name, quantity "0.00##" and the
// record ID. A link whose main material is missing from D_ZC keeps its record ID and quantity and
// shows kMissingMainMaterial. Each row remembers the stored quantity, so that saving an unedited
// row writes it back exactly. Throws on a failed query.
void LoadDEZC(grid::GridModel& ds, db::Connection& conn, long long normId);
// AddZC: a row at the end with the code, name and record ID of the main-material list's row
// (nothing when it is no data row), the quantity of the row above it copied.
bool AddZC(grid::GridModel& ds, const grid::GridModel& list, int listRow);
// RemoveZC: the current row of ds removed (nothing when it is no data row).
bool RemoveZC(grid::GridModel& ds);
// SaveDEZC: the norm's links replaced by the rows of ds, in one transaction (a failure leaves
// the stored links as they were and throws). A quantity cell without a number is saved as 0.
void SaveDEZC(db::Connection& conn, long long normId, const grid::GridModel& ds);

}  // namespace lookup
