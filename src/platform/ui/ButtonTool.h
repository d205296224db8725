#pragma once
#include "platform/ui/CommandBars.h"

namespace ui {

// A plain button tool with its caption.
inline ToolDef ButtonTool(const QString& key, const QString& caption)
{
    ToolDef t;
    t.key = key;
    t.caption = caption;
    return t;
}

}  // namespace ui
