#pragma once
#include <QString>

#include <memory>

#include "analysis/prices/PriceWriteBack.h"

namespace analysis::prices {

// The write-back's opener in the program: the unit-work file opened through the main window in an
// editor window of its own (found by its path, never the active one), hidden while it is written,
// re-priced through the editor's own procedures, saved and packed, and closed. A file the user has
// open is written in the user's window, which is re-priced, saved and stays open; when it holds
// changes not yet saved the user is asked first, and No leaves it out. A file the main window
// refuses, or one left out, gives nothing and the reason.
std::unique_ptr<WriteBackEditor> openForWriteBack(const QString& file, QString* error);

}  // namespace analysis::prices
