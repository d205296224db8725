#include "imports/oldedition/OldEditionConversion.h"

#include "editor/sheets/SheetColumns.h"
#include "imports/core/ImportRun.h"
#include "imports/core/ImportTarget.h"
#include "imports/oldedition/OldEditionStaging.h"
#include "platform/ui/MessageBox.h"
#include "storage/UnitWorkNames.h"

#include <QDir>

namespace imports::oldedition {

namespace {
ProjectManagerHook g_hook;
constexpr int kSubItemTab = 1;
}  // namespace

void setProjectManagerHook(ProjectManagerHook hook)
{
    g_hook = std::move(hook);
}

const ProjectManagerHook& projectManagerHook()
{
    return g_hook;
}

bool hasProjectManagerHook()
{
    return g_hook.creatOldGCLFile && g_hook.unitWorkFile;
}

QString secondCopyName(const NewUnitWork& unitWork)
{
    NewUnitWork candidate = unitWork;
    for (int n = 2;; ++n) {
        candidate.unitWork = QStringLiteral("%1(%2)").arg(unitWork.unitWork).arg(n);
        if (!UnitWorkNames::ExistsIgnoringCase(g_hook.unitWorkFile(candidate)))
            return candidate.unitWork;
    }
}

ConversionResult convertStagedWork(const StagedWork& work, NewUnitWork unitWork, const TargetOfSlot& targetOf)
{
    ConversionResult result;
    if (!hasProjectManagerHook())
        return result;
    const QString file = g_hook.unitWorkFile(unitWork);
    if (UnitWorkNames::ExistsIgnoringCase(file)) {
        const QString second = secondCopyName(unitWork);
        if (!ui::AskYesNo(kConvertedBefore.arg(QDir::toNativeSeparators(file), second))) {
            result.outcome = ConversionOutcome::Declined;
            return result;
        }
        unitWork.unitWork = second;
    }
    result.slot = g_hook.creatOldGCLFile(unitWork);
    if (result.slot <= 0)
        return result;
    const std::unique_ptr<ImportTarget> target = targetOf ? targetOf(result.slot) : nullptr;
    if (!target) {
        result.outcome = ConversionOutcome::Failed;
        return result;
    }
    target->setTab(kSubItemTab);
    if (target->currentTab() != kSubItemTab) {
        result.outcome = ConversionOutcome::Failed;
        return result;
    }
    const bool written = runImportWrites(*target, ScopedImportRun::MainMaterials::LeftToTheEditor, [&] {
        result.written = work.edition == Edition::MVPX04 ? OutToMVPX(*target, work.staging, EditorGrid::SubItems)
                                                         : OutDEToMVPX(*target, work.staging, work.normSystem);
    });
    result.outcome = written ? ConversionOutcome::Converted : ConversionOutcome::Failed;
    if (const QString text = notConvertedMessage(result.written.notConverted); !text.isEmpty())
        ui::MsgBox(text, ui::Buttons::Ok, ui::Icon::Information);
    return result;
}

}  // namespace imports::oldedition
