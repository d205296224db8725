/*
 * Holds one process-wide editor source and calls it on request, giving nullptr while unset.
 */
#include "analysis/AnalysisEditor.h"

namespace analysis {

EditorSource& activeEditorSource()
{
    static EditorSource source;
    return source;
}

AnalysisEditor* takeActiveEditor()
{
    return activeEditorSource() ? activeEditorSource()() : nullptr;
}

}  // namespace analysis
