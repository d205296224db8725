#pragma once
#include <QString>

class QWidget;
namespace grid {
class GridModel;
}

// The quantity import as one call (frmGetQDGcl.cmdPut_Click): the file checked whole, the target
// sheet chosen by the pricing mode and the tab shown and made current, its rows replaced (after
// the overwrite question when asked for and the sheet holds rows) or appended, the writer run in
// the import's editing state, the rows to review painted red.
namespace imports {

class ImportTarget;

// Set when a quantity import marked a ready-mix concrete norm; the first activation of a unit
// work made from a quantity file reads it to ask for market prices.
extern bool ConcreteMarked;

enum class PutOutcome {
    Written,      // the writer ran to its end
    Nothing,      // nothing to write: no shown row, or a tab without a sheet to fill (bill mode)
    Refused,      // the file was refused before anything was written (the user was told why)
    Failed,       // the writer stopped on an error (the user was told; rows written so far stay)
};

struct PutOptions {
    bool askBeforeReplacing = true;  // false: a new unit work's sheet is replaced unasked
    QString fileName;                // named in the messages
};

PutOutcome PutQuantities(ImportTarget& target, const grid::GridModel& file, const PutOptions& options);

// The whole import without a window, as the first activation runs it on an editor window: the
// file loaded and laid out for the editor's tab, then PutQuantities without the question. False
// when the file could not be read or the import was refused or failed (the user was told why).
bool ImportQuantityFile(QWidget* editor, const QString& path);

}  // namespace imports
