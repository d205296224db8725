#pragma once
#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

// What reads unit works from their saved files (the project summary, every e-bid package, the
// summaries of the project that a report shows) reads one state of each: the file as last saved.
// A unit work open in an editor with changes not yet saved is saved first, when the user agrees,
// or left out of the run, which then names it; it is never read half-way.
//
// The editor window lies above the readers' floors: the program fills the hooks at start-up.
// While they are unset no unit work counts as open with changes.
namespace storage {

struct OpenWorkHooks {
    // Whether the unit-work file is open in an editor window with changes not yet saved.
    std::function<bool(const QString& unitWorkFile)> hasUnsavedChanges;
    // Saves that editor's unit work to its file; true when it is saved.
    std::function<bool(const QString& unitWorkFile)> save;
};
void setOpenWorkHooks(OpenWorkHooks hooks);
const OpenWorkHooks& openWorkHooks();

// A unit work a run means to read: its file and its name as messages name it (UnitWorkLabel;
// empty: the one its file gives).
struct WorkToRead {
    QString file;
    QString name;
};

struct SavedWorksCheck {
    bool cancelled = false;  // the user stopped the run: read nothing
    QStringList leftOut;     // the files of the unit works the run leaves out
    bool isLeftOut(const QString& unitWorkFile) const;
};

// The question, and the message that names the unit works a run leaves out.
inline const QString kAskSaveOpenWorks = QStringLiteral("以下单位工程已打开，有尚未保存的修改：");
inline const QString kAskSaveOpenWorksEnd = QStringLiteral("是否先保存？选“否”则本次不包括这些单位工程。");
inline const QString kWorksLeftOut = QStringLiteral("以下单位工程有尚未保存的修改，本次未包括在内：");

// A reader that cannot leave a unit work out (a summary of the project that states every unit
// work's total) states what the unit work last saved, and says so.
inline const QString kAskSaveOpenWorksLastSaved = QStringLiteral("是否先保存？选“否”则按其上次保存的数据。");
inline const QString kWorksAsLastSaved = QStringLiteral("以下单位工程有尚未保存的修改，本次按其上次保存的数据：");

// The texts of the check (the end of the question, the head of the closing message), and whether
// the question offers Cancel.
struct SavedWorksTexts {
    QString askEnd = kAskSaveOpenWorksEnd;
    QString leftOut = kWorksLeftOut;
    bool cancellable = true;
};

// Before a run reads the files: finds the unit works of the list that are open with changes
// not yet saved and, when there are any, asks once (Yes, No, Cancel) under the run's caption.
// Yes saves each of them; one whose save fails is left out. No leaves them all out. Cancel stops
// the run. The unit works left out are named in one message before the run goes on.
SavedWorksCheck ensureSavedWorks(const QList<WorkToRead>& works, const QString& caption,
                                 const SavedWorksTexts& texts = {});

// Whether a file is open in an editor with changes not yet saved (the hook; false while unset).
bool hasUnsavedChanges(const QString& unitWorkFile);

}  // namespace storage
