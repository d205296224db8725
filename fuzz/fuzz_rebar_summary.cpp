// The rebar summaries as the rebar import reads them: the input as .HZ records (first byte bit 0
// clear) or as a .MVHZ grid file (set; the rest as fuzz::gridFileBytes takes it), into the
// preview. A refusal always says why and leaves the preview empty.
#include "FuzzSupport.h"

#include "imports/RebarSummary.h"
#include "platform/grid/GridModel.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0)
        return 0;
    grid::GridModel preview;
    imports::rebar::ReadResult read;
    if ((data[0] & 1) == 0) {
        read = imports::rebar::readHz(fuzz::bytesOf(data + 1, size - 1), QStringLiteral("input.HZ"), preview);
    } else {
        const QString path = fuzz::writeInput(fuzz::scratch() + QStringLiteral("/input.MVHZ"), fuzz::gridFileBytes(data + 1, size - 1));
        read = imports::rebar::GetGJData(path, preview);
    }
    if (!read.ok && (read.message.isEmpty() || preview.rows() != 1))
        __builtin_trap();
    return 0;
}
