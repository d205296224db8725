#pragma once
// Editor windows a test takes as open: the unit-work files with changes not yet saved, and what
// saving one does. The check of the readers of saved unit works asks through these hooks, which
// go with the object.
#include "storage/SavedUnitWorks.h"

#include <QFileInfo>
#include <QSet>
#include <QStringList>

#include <functional>
#include <utility>

namespace testsupport {

class OpenWorks {
public:
    // `save` does what the editor's save does to the file (none: nothing); false fails the save.
    explicit OpenWorks(QSet<QString> unsavedFiles = {}, std::function<bool(const QString& file)> save = {})
        : unsaved(std::move(unsavedFiles)), m_save(std::move(save))
    {
        storage::OpenWorkHooks hooks;
        hooks.hasUnsavedChanges = [this](const QString& file) { return unsaved.contains(file); };
        hooks.save = [this](const QString& file) {
            saved << QFileInfo(file).completeBaseName();
            if (m_save && !m_save(file))
                return false;
            unsaved.remove(file);
            return true;
        };
        storage::setOpenWorkHooks(std::move(hooks));
    }
    ~OpenWorks() { storage::setOpenWorkHooks({}); }
    OpenWorks(const OpenWorks&) = delete;
    OpenWorks& operator=(const OpenWorks&) = delete;

    QSet<QString> unsaved;  // files open with changes not yet saved
    QStringList saved;      // the base names of the files saved, in order

private:
    std::function<bool(const QString&)> m_save;
};

}  // namespace testsupport
