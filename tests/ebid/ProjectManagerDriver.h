#pragma once
// The project manager for the e-bid road tests, in a unit of its own: its header and the
// editor's sheet columns name their information rows alike and do not go into one file.
#include "projects/ProjectManagerContext.h"

#include <QString>
#include <QVariantMap>

#include <functional>

class AdoConnectionClass;

namespace ebidtest {

// Shows the project manager with the context on its bill-mode project tree, unfolded, makes the
// row named `rowName` current and runs the tree tool `key`. False when no row has that name.
bool runTreeTool(const projects::ProjectManagerContext& context, const QString& rowName, const QString& key);
// The project manager's context over the program folder `home` in bill mode: its SysData
// (BillMain.mdb and HJ.mdb copied from the reference set, BillMain open on `mainConn`), its
// project roots and indexes, and the one window `window` registered, shown by `show` with the
// properties the tree tool hands over.
projects::ProjectManagerContext roadContext(const QString& home, AdoConnectionClass& mainConn, const QString& window,
                                            std::function<void(const QVariantMap& properties)> show);
// Closes the project manager and drops its context.
void closeProjectManager();

}  // namespace ebidtest
