// Another vendor's takeoff file (.jgk) as the takeoff import reads it: the Access file checked and
// read into its working copy, the four tables into the preview in both pricing modes, the blocks
// of measure bills hidden and shown. What the file holds must end in a preview or in a message,
// never in a crash of the reader beneath (the checks before libmdb see the file stop what it
// would trip on).
#include "FuzzSupport.h"

#include "imports/TakeoffImport.h"
#include "platform/grid/GridModel.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz::answerBoxes();
    const QString path = fuzz::writeInput(fuzz::scratch() + QStringLiteral("/input.jgk"), fuzz::bytesOf(data, size));
    for (qint32 mode : {1, 2}) {
        grid::GridModel preview;
        const QString error = imports::takeoff::readTakeoffFile(path, mode, preview);
        if (!error.isEmpty()) {
            if (preview.rows() != 1)
                __builtin_trap();  // a refused file leaves nothing to import
            continue;
        }
        imports::takeoff::ShowFBCSRows(preview, 1);
        imports::takeoff::ShowFBCSRows(preview, 2);
    }
    return 0;
}
