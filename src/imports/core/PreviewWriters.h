#pragma once
#include <QString>
#include <QStringList>

namespace grid {
class GridModel;
}

// The writers of the takeoff-file and rebar imports: a preview whose data rows hold the code in
// column 1, the name in column 2, the unit in column 3 and the quantity as text in column 4 (a
// hidden row is not written) into a sheet of the unit work, through the target's entry operations.
// The caller has made the target sheet's tab current and switched the editing state
// (ScopedImportRun); the takeoff writers also expect the sheet prepared (prepareSheet).
namespace imports {

class ImportTarget;

namespace preview {
inline constexpr int kCodeCol = 1;
inline constexpr int kNameCol = 2;
inline constexpr int kUnitCol = 3;
inline constexpr int kQuantityCol = 4;
}  // namespace preview

// A preview row is hidden by a height of 0 (what the writers read) and the hidden flag (what the
// view shows); the height is read alone, as it costs nothing whatever the rows around it.
bool isShownRow(const grid::GridModel& preview, int row);
void setRowShown(grid::GridModel& preview, int row, bool shown);

// A supplementary item: a code beginning "补" (blanks aside). One rule for every writer here.
bool isSupplementaryCode(const QString& code);

struct PreviewWriteResult {
    int rowsWritten = 0;
    QStringList billCodesNotImported;  // bill codes of nine characters or fewer: no library bill has one
    // Norms whose file name stands in the sheet in place of a different library name (the norm
    // systems that keep the file's names), each as normNamedOtherwise gives it.
    QStringList normsNamedOtherwise;
};

// One norm of the closing box: its code, the file's name and the library's.
QString normNamedOtherwise(const QString& code, const QString& fileName, const QString& libraryName);

// The takeoff file's norms into the sub-item sheet of a norm-mode unit work (rows without a name
// are passed over), then renumbered and repriced.
PreviewWriteResult SwareOutDEToMVPX(ImportTarget& target, const grid::GridModel& preview);
// Its bills with their norms into the sheet `sendIndex` (2 sub-items, 3 measures) of a bill-mode
// unit work: a code without "-" is a bill (found by its first nine characters, the whole code
// kept in the code cell; a measure bill's marker "c" dropped first, and a measure code of nine
// characters keeps the library's code with its order number), a code with "-" a norm; then
// renumbered and repriced.
PreviewWriteResult SwareOutQDToMVPX(ImportTarget& target, const grid::GridModel& preview, int sendIndex);
// The rebar summary's norms, each inserted above the sub-item sheet's current row, then renumbered
// and repriced.
PreviewWriteResult RebarOutDEToMVPX(ImportTarget& target, const grid::GridModel& preview);

// The closing message that lists bill codes not imported; empty when there are none.
QString notImportedMessage(const QStringList& codes);
// The closing message of a takeoff import: the bill codes not imported, then the norms named
// otherwise by the file; empty when there are neither.
QString takeoffClosingMessage(const QStringList& notImported, const QStringList& namedOtherwise);

}  // namespace imports
