#pragma once
#include <QString>

namespace db {

// The folder under which the database layer makes its working copies (ExchangeDb): the
// program's run folder once start-up has set it, so that a killed run's copies go with that
// folder; the system's temporary folder while it is not set.
void setScratchRoot(const QString& folder);
QString scratchRoot();

}  // namespace db
