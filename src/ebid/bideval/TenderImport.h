#pragma once
#include <QString>

namespace grid {
class GridModel;
}
namespace imports {
class ImportTarget;
}

// The tender import's writers: the bill list and the measure list of a tender package into the
// open unit work's sub-item and measures sheets, each row entered through the editor's own entry
// operations (bills looked up by their first 9 characters, norms filled from the norm system)
// and priced by its cell-edit handler.
namespace bideval {

// What a code of the tender's lists is: a bill (no "-"), a supplementary item ("-", beginning
// with "补"), a main material ("-", beginning with "主") or a norm (any other code with "-").
enum class TenderCodeKind { Bill, SupplementaryItem, MainMaterial, Norm };
TenderCodeKind tenderCodeKind(const QString& code);
// A bill code beginning with "B" or "补" is a supplementary bill (shown bold).
bool isSupplementaryBill(const QString& code);

inline const QString kTenderImportDone = QStringLiteral("导入完成！");
inline const QString kTenderImportCaption = QStringLiteral("导入QDZ");

// frmEdit_GetPB.OutQDToMVPX (sendIndex 2, the sub-item sheet) and OutCSToMVPX (3, the measures
// sheet): the list's rows written from the sheet's current row on. The caller has prepared the
// sheet, made its tab current and switched the editing state. Throws on a failure.
void OutQDToMVPX(imports::ImportTarget& target, const grid::GridModel& list, int sendIndex);

enum class TenderImportOutcome {
    Written,   // both lists written; "导入完成！" shown
    Declined,  // the user kept the rows the sheets hold: nothing changed
    Refused,   // not a bill-mode unit work: told, nothing changed
    Failed,    // a writer failed: told, both sheets as they were before
};

// The import run (frmEdit_GetPB.cmdSure_Click): one question "是否覆盖原有记录？" when either sheet
// holds rows (No changes nothing), both sheets replaced, the unit display shown as 基本单位, the
// bills into the sub-item sheet and the measures into the measures sheet in the imports' editing
// state (restored however the run ends). An error part-way puts both sheets back as they were.
TenderImportOutcome ImportTender(imports::ImportTarget& target, const grid::GridModel& bills, const grid::GridModel& measures);

}  // namespace bideval
