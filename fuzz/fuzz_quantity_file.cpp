// A quantity file (.BS/.YS) as the project manager reads it: the grid, its head, the numbers in
// the head, and the workbook layout's caption row and column taken off.
#include "FuzzSupport.h"

#include "foundation/CheckedNumber.h"
#include "platform/grid/GridFile.h"
#include "platform/grid/GridModel.h"
#include "projects/QuantityFile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QString file = fuzz::writeInput(fuzz::scratch() + QStringLiteral("/input.BS"), fuzz::gridFileBytes(data, size));
    grid::GridModel g;
    if (!grid::GridFile::load(file, g))
        return 0;
    const QuantityFile::Head head = QuantityFile::ReadHead(g);
    checked::leadingInteger<long>(head.normSystem);
    QuantityFile::InProInfoText(QuantityFile::PricingModeOfPath(file), head, file);
    QuantityFile::DropCaptionRowAndColumn(g);
    QuantityFile::ReadHead(g);
    return 0;
}
