#pragma once
#include <QString>

#include <vector>

namespace grid {
class GridModel;
}
namespace imports {
class ImportTarget;
}

// The converted rows into the new unit work's sheet: the staged rows of an older unit work written
// through the target's entry operations (norms and bills, so that they take the current libraries'
// data and the unit work's prices) and cell by cell (titles, subtotals, supplementary items), then
// the sheet renumbered and repriced. The caller has made the sub-item tab current and switched the
// editing state (runImportWrites). A row whose norm system the item's class code does not name, or
// that the program does not have, is not entered: it is listed as not converted.
namespace imports::oldedition {

struct NotConverted {
    int stagedRow = 0;
    QString code;
    QString name;
    QString reason;
};

struct OldWriteResult {
    int rowsWritten = 0;
    std::vector<NotConverted> notConverted;
};

// frmEdit_ChangeOldGC.OutDEToMVPX: staging layout A into the sub-item sheet of a norm-mode unit
// work; mlDEID is the new unit work's norm system, written on supplementary rows.
OldWriteResult OutDEToMVPX(ImportTarget& target, const grid::GridModel& staging, long mlDEID);
// frmEdit_ChangeOldGC.OutToMVPX: staging layout B into the sheet `sendIndex` (2 the sub-items) of
// a bill-mode unit work.
OldWriteResult OutToMVPX(ImportTarget& target, const grid::GridModel& staging, int sendIndex);

// The closing message that lists the rows not converted; empty when there are none.
QString notConvertedMessage(const std::vector<NotConverted>& rows);

}  // namespace imports::oldedition
