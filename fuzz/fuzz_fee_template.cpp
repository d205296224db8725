// A .qf fee template (a grid file of the unit work's fee templates) read as the composite price
// reads it, then evaluated with a set of bases.
#include "FuzzSupport.h"

#include "editor/fees/BillFeeTemplate.h"
#include "platform/grid/GridFile.h"
#include "platform/grid/GridModel.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz::answerBoxes();
    const QString file = fuzz::writeInput(fuzz::scratch() + QStringLiteral("/建筑工程.qf"), fuzz::gridFileBytes(data, size));
    grid::GridModel g;
    if (!grid::GridFile::load(file, g))
        return 0;
    const fees::BillFeeTemplate tpl = fees::ReadBillFeeTemplate(g);
    if (!tpl.usable())
        return 0;
    fees::FeeBases bases;
    for (size_t i = 0; i < bases.Letter.size(); ++i)
        bases.Letter[i] = 12.5 * static_cast<double>(i + 1);
    tpl.sheet.evaluate(bases);
    return 0;
}
