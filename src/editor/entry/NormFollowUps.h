#pragma once
#include <QtGlobal>
#include <QString>
#include <QVariant>
#include <functional>
#include <utility>
#include <vector>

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

// The associated norms of norm normId (table MsgB): when it has a list, "frmEditMsgB" is shown
// modally with the list's kind, its quantity per unit (CNumber / 10) and `quantity`. Nothing when
// the norm has none, the dialog is not registered or the query fails.
void GetWithDM(db::Connection* conn, qint64 normId, double quantity);

// Puts the linked norm of a multiple rule below the current row of the current sheet, taken
// `multiple` times (sign kept): code text with the mix suffix when mixCode > 0, the quantity
// typed on the triggering row (`quantity`, divided by the unit's factor when the unit work shows
// base units), the content ratio in bill mode, the row priced. False, with the sheet as it was,
// when the norm is not there or its fill fails.
bool PutBSDM(EntryCore& core, qint64 linkedId, double quantity, double multiple, const QString& mixSuffix,
             long mixCode);

// The row marks (column 50) of a sheet: kind 1 marks every row with a code, 2 the rows with a code
// of the current row's part (between the titles or subtotals around it), 3 clears every mark, 4
// marks the selected rows. Any other kind does nothing.
void SetBJX(grid::GridModel& sheet, int kind);

// ---- the main-material lookups ----

// The code the main-material finder starts at: the code of the current row of the sub-item
// sheet without its "主材-"/"说明-" prefix when the row is a main-material or explanation row,
// else empty.
QString finderStartCode(const grid::GridModel& subItems);

// The main materials that have a price for the region (D_ZC joined with its regional price
// table), by system code, each row as field name -> value. Throws on a failed query or a price
// table suffix no table can carry.
std::vector<QVariantMap> mainMaterialsPricedFor(db::Connection& conn, const QString& djCode, const QString& coreCode);

// Opens a window of another subsystem by class name with its inputs set as properties: modally
// when it is a dialog and `modal`, else shown. A window not loaded yet is opened on demand through
// the window catalog (editor::showWindow). False when the window is neither loaded nor registered.
bool showWithInputs(const QString& className, const std::vector<std::pair<const char*, QVariant>>& inputs,
                    bool modal = true);

}  // namespace editor
