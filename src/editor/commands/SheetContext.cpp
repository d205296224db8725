/*
 * Sets change flags on the window's record: content changes request saving and collecting, format
 * changes only saving.
 */
#include "editor/commands/SheetContext.h"

#include "storage/PrjWindowInfo.h"

namespace editor {

void SheetContext::contentChanged() const
{
    if (!record)
        return;
    record->NeedSave = -1;
    record->NeedCollect = -1;
}

void SheetContext::formatChanged() const
{
    if (record)
        record->NeedSave = -1;
}

}  // namespace editor
