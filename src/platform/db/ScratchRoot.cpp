#include "platform/db/ScratchRoot.h"

#include <QDir>

namespace db {
namespace {

QString& root()
{
    static QString folder;
    return folder;
}

}  // namespace

void setScratchRoot(const QString& folder) { root() = folder; }

QString scratchRoot() { return root().isEmpty() ? QDir::tempPath() : root(); }

}  // namespace db
