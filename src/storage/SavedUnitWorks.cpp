/*
 * Settles, before a run reads its files, what happens to unit works with unsaved changes. The
 * editor is reached only through one shared set of hooks: ensureSavedWorks asks them which works
 * are changed, puts a single question, and saves through them on Yes. Its result is to be tested
 * for cancelled first, then with isLeftOut for each file.
 */
#include "storage/SavedUnitWorks.h"
#include "storage/UnitWorkLabel.h"

#include "platform/ui/MessageBox.h"

#include <QDir>

namespace storage {
namespace {

OpenWorkHooks& current()
{
    // Built on the first call, so hooks can be set even while other static objects are still being
    // initialised.
    static OpenWorkHooks hooks;
    return hooks;
}

QString sameFile(const QString& path) { return QDir::cleanPath(QDir::fromNativeSeparators(path)); }

// The caller's name of the unit work, or the one its file gives.
QString labelOf(const WorkToRead& work)
{
    return work.name.isEmpty() ? UnitWorkLabelOfFile(work.file) : work.name;
}

}  // namespace

void setOpenWorkHooks(OpenWorkHooks hooks) { current() = std::move(hooks); }
const OpenWorkHooks& openWorkHooks() { return current(); }

bool hasUnsavedChanges(const QString& unitWorkFile)
{
    // The first test covers an unset hook, as calling an empty std::function throws.
    return current().hasUnsavedChanges && current().hasUnsavedChanges(unitWorkFile);
}

bool SavedWorksCheck::isLeftOut(const QString& unitWorkFile) const
{
    // Both sides are cleaned and compared without regard to case, so "D/./a" matches "d/A".
    const QString wanted = sameFile(unitWorkFile);
    for (const QString& file : leftOut)
        if (sameFile(file).compare(wanted, Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

SavedWorksCheck ensureSavedWorks(const QList<WorkToRead>& works, const QString& caption, const SavedWorksTexts& texts)
{
    SavedWorksCheck check;
    QList<WorkToRead> unsaved;
    for (const WorkToRead& work : works)
        if (hasUnsavedChanges(work.file))
            unsaved << work;
    if (unsaved.isEmpty())
        return check;
    QStringList names;
    for (const WorkToRead& work : unsaved)
        names << QStringLiteral("    ") + labelOf(work);
    const QString question = kAskSaveOpenWorks + QLatin1Char('\n') + names.join(QLatin1Char('\n')) + QStringLiteral("\n\n")
                             + texts.askEnd;
    const ui::Answer answer =
        ui::MsgBox(question, texts.cancellable ? ui::Buttons::YesNoCancel : ui::Buttons::YesNo, ui::Icon::Question, caption);
    // Any answer but Yes or No stops the run, even when Cancel was not offered; leftOut is still
    // empty then.
    if (answer != ui::Answer::Yes && answer != ui::Answer::No) {
        check.cancelled = true;
        return check;
    }
    QStringList leftOutNames;
    // A work counts as saved only if the hook reports success and no changes remain afterwards. If
    // A saves and B fails, leftOut holds just B.
    for (const WorkToRead& work : unsaved) {
        // A save that fails has told why; what it leaves on the disk is not what the editor shows.
        const bool saved = answer == ui::Answer::Yes && current().save && current().save(work.file) && !hasUnsavedChanges(work.file);
        if (saved)
            continue;
        check.leftOut << work.file;
        leftOutNames << QStringLiteral("    ") + labelOf(work);
    }
    if (!leftOutNames.isEmpty())
        ui::MsgBox(texts.leftOut + QLatin1Char('\n') + leftOutNames.join(QLatin1Char('\n')), ui::Buttons::Ok, ui::Icon::Information,
                   caption);
    return check;
}

}  // namespace storage
