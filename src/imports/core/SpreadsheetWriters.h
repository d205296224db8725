#pragma once
#include <QString>
#include <QtGlobal>
#include <initializer_list>

namespace grid {
class GridModel;
}

// The spreadsheet import's row writers (Excel sheets and Word tables): the preview's rows, by the
// columns the user named, into a sheet of the unit work through the target's entry operations,
// then the sheet renumbered. The preview has the source's cell (i, j) at row i and column j; row 0
// holds the column numbers, column 0 the row numbers.
namespace imports {

class ImportTarget;

// The preview columns of each value; 0 is no column (the row-number column).
struct SpreadsheetColumns {
    int code = 2;
    int name = 3;
    int features = 0;
    int unit = 4;
    int quantity = 5;
    int price = 0;
};

// A column box's text as a column number: its leading number rounded to a whole one (halves to
// the even one), 0 for an empty box or one that does not begin with a number, -1 for a number no
// column can have (refused as beyond the preview).
int columnOfBox(const QString& text);

// Whether a column box names a column outside the preview; the first such box is told to the
// user (the column and how many the preview has), so the import can stop before writing.
bool refusedColumnBeyondPreview(const grid::GridModel& preview, std::initializer_list<int> columns);

// What a preview row becomes in a bill-mode sheet (by its code text) and in a norm-mode sheet.
enum class SpreadsheetRowKind { Skipped, Title, Bill, SupplementaryBill, SupplementaryNorm, MainMaterial, Norm };
SpreadsheetRowKind classifyBillRow(const QString& code, const QString& name, const QString& quantityCell);
SpreadsheetRowKind classifyNormRow(const QString& code);

// The en dashes of codes that begin with a number turned into hyphens, when any code holds one.
void replaceEnDashes(grid::GridModel& preview, int codeColumn);

// frmEdit_GetExcel.OutQDToMVPX (bill mode, sheet 2 or 3) and OutDEToMVPX (norm mode, sheet 2).
// The caller has prepared the sheet and made its tab current.
void OutQDToMVPX(ImportTarget& target, const grid::GridModel& preview, const SpreadsheetColumns& columns, int sendIndex);
void OutDEToMVPX(ImportTarget& target, grid::GridModel& preview, const SpreadsheetColumns& columns);

enum class SpreadsheetOutcome { Written, Nothing, Refused, Failed };
// frmEdit_GetExcel.cmdPut_Click as one call: the columns checked against the preview, the sheet
// chosen by the pricing mode and the tab shown, "是否覆盖原有记录？" when the sheet holds rows,
// the writer run in the import's editing state.
SpreadsheetOutcome PutSpreadsheet(ImportTarget& target, grid::GridModel& preview, const SpreadsheetColumns& columns);

// The preview tools. 编码前补0: a code of 10 or 11 characters beginning with a digit 1-9 gets a
// leading "0". 编码删0: a code with "-" beginning with "0" loses that one zero. 名称分行合并:
// names split over rows without codes joined to the coded row above them.
void PadCodes(grid::GridModel& preview, int codeColumn);
void StripCodeZero(grid::GridModel& preview, int codeColumn);
void JoinNameLines(grid::GridModel& preview, int codeColumn, int nameColumn);

}  // namespace imports
