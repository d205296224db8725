#pragma once
#include <QtGlobal>

namespace grid {
class GridModel;
}

// The quantity import's row writers: the shown rows of a quantity file into a sheet, through the
// target's entry operations and cell-edit handler, then the sheet renumbered. The caller has
// prepared the sheet (SheetPreparation), made its tab current and switched the editing state
// (ScopedImportRun).
namespace imports {

class ImportTarget;

struct QuantityWriteResult {
    bool readyMix = false;  // a ready-mix concrete norm was marked (ConcreteMarked)
    int rowsWritten = 0;
};

// frmGetQDGcl.OutToMVPX: bill mode, into the sub-item (2) or measure (3) sheet.
QuantityWriteResult OutToMVPX(ImportTarget& target, const grid::GridModel& file, int sendIndex);
// frmGetQDGcl.OutDEToMVPX: norm mode, into the sub-item sheet.
QuantityWriteResult OutDEToMVPX(ImportTarget& target, const grid::GridModel& file);

}  // namespace imports
