// The grid file reader, through its public load; what loads is saved and must load back equal.
#include "FuzzSupport.h"

#include "platform/grid/GridFile.h"
#include "platform/grid/GridModel.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QString file = fuzz::writeInput(fuzz::scratch() + QStringLiteral("/input.grid"), fuzz::gridFileBytes(data, size));
    grid::GridModel g;
    if (!grid::GridFile::load(file, g))
        return 0;
    const QString again = fuzz::scratch() + QStringLiteral("/again.grid");
    if (!grid::GridFile::save(g, again))
        return 0;
    grid::GridModel back;
    if (!grid::GridFile::load(again, back) || !(back == g))
        std::abort();  // a grid that loads must survive its own save
    return 0;
}
