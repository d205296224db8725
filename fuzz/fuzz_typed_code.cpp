// A code typed into the code column: its kind and parts (no norm system is installed, so a code
// that names one is refused with its message), the bill code looked up, and the multiple after
// "*".
#include "FuzzSupport.h"

#include "editor/commands/CellEdit.h"
#include "editor/entry/TypedCode.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz::answerBoxes();
    if (size > 4096)
        return 0;
    QString code = QString::fromUtf8(fuzz::bytesOf(data, size)).trimmed();
    editor::AnalyzBillCode(code);
    editor::codeMultiple(code);
    editor::TypedCode parsed;
    try {
        editor::GetInputinfo(code, parsed);
    } catch (const std::exception&) {
        // a database error of a system that is not there
    }
    return 0;
}
