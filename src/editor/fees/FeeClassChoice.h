#pragma once
#include <QString>
#include <QStringList>
#include <functional>

#include "editor/fees/BillFeeTemplateEditor.h"

namespace db {
class Connection;
}
namespace grid {
class GridModel;
}

// The fee-class dialog "取费信息" without its window: the works kinds of a specialty and the
// project classes (table FYK), and its OK, which writes the rates of the chosen class into the
// template editor's template, saves and reprices, and shows the class in the information grid and
// the status bar.
namespace fees {

struct FeeClassLists {
    QStringList worksKinds;  // cboList(0): FYK Kind 1 of the specialty, code order
    QStringList classes;     // cboList(1): FYK Kind 2, code order
};

// The two lists for a specialty counted from 0. A database error ends the reading; what was read
// stays.
FeeClassLists ReadFeeClassLists(db::Connection& main, long dwKind);

// Where the OK shows the chosen class: row 29 of the information grid (nullptr: none) and the
// status pane (unset: none).
struct FeeClassTargets {
    grid::GridModel* infoGrid = nullptr;
    std::function<void(const QString& text)> showStatus;
};

// The OK: worksIndex and classIndex are the positions chosen in the two lists (-1: none),
// classText the text of the class list. Returns the numbers applied (each from 1, 0 for none).
FeeClassPresets ApplyFeeClassChoice(BillFeeTemplateEditor& editor, long dwKind, int worksIndex, int classIndex,
                                    const QString& classText, const FeeClassTargets& targets);

// The class applied without showing the dialog (the information grid's works kind or project
// class changed): the template editor opens as for the user, the lists are read and preselected
// from the presets, and the OK runs. A failure ends it without a message.
void ApplyFeeClassesSilently(const BillFeeEditorUnitWork& work, const BillFeeTemplateEditor::Services& services,
                             const FeeClassPresets& presets, const FeeClassTargets& targets);

// The status text of a class.
QString FeeClassStatusText(const QString& classText);

}  // namespace fees
