// The files a unit work keeps in its work folder and the pricing reads back: a conversion file
// <n>.hs, the temporary-material list, and the fee pages whose totals the cost roll-up reads. The
// first byte chooses the file.
#include "FuzzSupport.h"

#include "editor/materials/TempConversionFile.h"
#include "editor/measures/CostRollUp.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz::answerBoxes();
    if (size == 0)
        return 0;
    const QString work = fuzz::freshFolder(QStringLiteral("work"));
    const QByteArray bytes = fuzz::gridFileBytes(data + 1, size - 1);
    try {
        switch (data[0] % 4) {
        case 0: {
            materials::TempConversionFile file;
            if (file.load(fuzz::writeInput(materials::TempConversionFile::path(work, 1), bytes)))
                for (const materials::ConversionLine& line : file.lines)
                    line.sysCode();
            break;
        }
        case 1: {
            materials::TempMaterialList list;
            if (list.load(fuzz::writeInput(materials::TempMaterialList::path(work), bytes)))
                for (long n = 0; n <= list.count() + 1; ++n)
                    list.material(n);
            break;
        }
        case 2:
            fuzz::writeInput(work + QStringLiteral("/FY"), bytes);
            measures::readUnitWorkTotal(work, false, 2);
            break;
        default:
            fuzz::writeInput(work + QStringLiteral("/TotalFY"), bytes);
            measures::readUnitWorkTotal(work, true, 2);
            break;
        }
    } catch (const std::exception&) {
        // a damaged page: told by the caller
    }
    return 0;
}
