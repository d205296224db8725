// A Rizhao exchange file (.rzz, .rzt) from outside, read as 导入日照招标文件 reads it: checked and
// read whole by the Access reader, its two tables' records taken and listed. With the first byte's
// low bit set the rest is a unit-price fee template of a unit work (a grid file, whose own first
// byte chooses raw bytes or a payload behind a sound header), read as the export reads the rates.
#include "FuzzSupport.h"

#include "ebid/rizhao/RizhaoExport.h"
#include "ebid/rizhao/RizhaoTender.h"
#include "platform/grid/GridModel.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0)
        return 0;
    fuzz::answerBoxes();
    if (data[0] & 1) {
        const QString folder = fuzz::freshFolder(QStringLiteral("qf"));
        fuzz::writeInput(folder + QStringLiteral("/建筑工程.qf"), fuzz::gridFileBytes(data + 1, size - 1));
        (void)rizhao::LoadQFRate(folder);
        return 0;
    }
    const QString path = fuzz::writeInput(fuzz::scratch() + QStringLiteral("/input.rzz"), fuzz::bytesOf(data + 1, size - 1));
    rizhao::RizhaoFile file;
    QString error;
    if (file.open(path, &error)) {
        grid::GridModel list;
        rizhao::InitQDGrid(list);
        rizhao::fillList(list, file.bills());
        rizhao::fillList(list, file.measures());
    }
    return 0;
}
