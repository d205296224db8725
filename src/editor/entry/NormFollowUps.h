#pragma once
#include <QtGlobal>
#include <QString>
#include <functional>

// The rows that follow a norm's quantity: its main materials, inserted under it the first time
// and brought up to date afterwards. Headless, on the current sheet of an entry core.
namespace editor {

class EntryCore;
}
namespace db {
class Connection;
}
namespace grid {
class GridModel;
}

namespace editor {

// Inserts the main-material rows of norm SendID (its D_DM.ID) under the current row of the
// current sheet, in the order of the norm's consumption lines, each with quantity
// Round3(per-unit number x SendWorkNum) and priced through the core's hooks. Only SendDEType 0
// and 1 insert anything. When a line was taken, `editCode` is called on the first inserted row
// (the current cell moves there, column 3). Failures end it with the rows so far kept.
void CallZCFromDSorHS(EntryCore& core, qint64 SendID, double SendWorkNum, int SendDEType,
                      const std::function<void(int gridIndex)>& editCode = {});

// Brings the main-material rows under the current row (the norm row) to work quantity
// SendWorkNum: only rows whose record ID matches one of the norm's main materials, the first
// such row per material. SendDEType is not used.
void ModifyZC(EntryCore& core, qint64 SendID, double SendWorkNum, int SendDEType);

struct NormQuantityEdit;

// The offers after a norm row's quantity, in order: associated norms (norm system 1,
// "frmEditMsgB"), measure links (systems 1 and 3 on a row with a measure mark, "frmEdit_CSGL") and
// the multiple conversion ("frmEdit_BS"). Each dialog is reached by class name among the loaded
// windows; while one is not there its offer is skipped. The look-ups run on the norm system of
// the edit; a system that cannot be opened offers nothing.
void OfferNormFollowUps(const NormQuantityEdit& edit, const QString& coreName);

// Whether norm normId carries a multiple rule (D_BS) or a measure link (Msg_CSDM) in the norm
// system's database `conn`. A failed query (no such table, no connection) answers false.
bool GetBSDM(db::Connection* conn, qint64 normId);
bool GetCSGL(db::Connection* conn, qint64 normId);

// The row marks (column 50) of a sheet: kind 1 marks every row with a code, 2 the rows with a code
// of the current row's part (between the titles or subtotals around it), 3 clears every mark, 4
// marks the selected rows. Any other kind does nothing.
void SetBJX(grid::GridModel& sheet, int kind);

}  // namespace editor
