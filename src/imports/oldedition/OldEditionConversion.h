#pragma once
#include <QString>
#include <QtGlobal>

#include <functional>
#include <memory>

#include "imports/oldedition/OldEditionWriters.h"

// The conversion of an older unit work once it is staged: the project manager makes and opens the
// new unit work, the writer of its edition fills its sub-item sheet. The imports reach the project
// manager, which stands beside them, only through the hook below that start-up fills.
namespace imports {
class ImportTarget;
}

namespace imports::oldedition {

struct StagedWork;

// What the project manager is asked to make (frmNewTree.CreatOldGCLFile's arguments).
struct NewUnitWork {
    qint32 pricingMode = 0;  // 1 norm, 2 bill
    long normSystem = 0;     // a SystemCode of DEIndex
    long unitDisplay = 0;    // 1 norm units, else base units
    QString project;
    QString singleWorks;
    QString unitWork;
    QString regionCode;      // empty: the default region
};

struct ProjectManagerHook {
    // CreatOldGCLFile with the manager's first tab current: the editor slot of the unit work it made
    // and opened, 0 when it made none (it has said why).
    std::function<int(const NewUnitWork& unitWork)> creatOldGCLFile;
    // The file a unit work of these names would be under its mode's project root.
    std::function<QString(const NewUnitWork& unitWork)> unitWorkFile;
};
void setProjectManagerHook(ProjectManagerHook hook);
const ProjectManagerHook& projectManagerHook();
// Both parts are filled: the conversion can run.
bool hasProjectManagerHook();

// Asked when the unit work's file exists already; %1 the file, %2 the name of the second copy.
inline const QString kConvertedBefore =
    QStringLiteral("单位工程“%1”已经存在，这个工程可能已经转换过。\n是否再转换一份，命名为“%2”？");

// The first name "<name>(2)", "<name>(3)", ... whose file is free.
QString secondCopyName(const NewUnitWork& unitWork);

enum class ConversionOutcome { Converted, Declined, NotCreated, Failed };
struct ConversionResult {
    ConversionOutcome outcome = ConversionOutcome::NotCreated;
    int slot = 0;
    OldWriteResult written;
};

// The target over the editor of a slot; nullptr when the slot has no window.
using TargetOfSlot = std::function<std::unique_ptr<ImportTarget>(int slot)>;

// After a reader: asks before a second copy of a unit work that exists already, has the project
// manager make the unit work, makes its sub-item tab current and runs the edition's writer with
// the editing state switched for the writes alone; then names the rows not converted. The new unit
// work stays open with what was written, whatever happens after it was made.
ConversionResult convertStagedWork(const StagedWork& work, NewUnitWork unitWork, const TargetOfSlot& targetOf);

}  // namespace imports::oldedition
