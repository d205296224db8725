#pragma once
// The spreadsheet import reads its workbooks and Word tables through the office floor's sheet
// source, under the names it has always used.
#include "platform/office/SheetSource.h"

namespace imports {
using office::cleanWordCell;
using office::loadSource;
using office::SourceKind;
using office::sourceKindOf;
using office::sourceSheets;
}  // namespace imports
