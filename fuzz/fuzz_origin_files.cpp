// Origin files (.cdxx, the brands and origins of the main materials): the input as a grid file
// merged into a small table as the window's import merges it, then the table saved again.
#include "FuzzSupport.h"

#include "editor/lookup/BrandTable.h"
#include "platform/grid/GridModel.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz::answerBoxes();
    const QString file = fuzz::writeInput(fuzz::scratch() + QStringLiteral("/产地.cdxx"), fuzz::gridFileBytes(data, size));
    grid::GridModel materials;
    materials.setRows(4);
    materials.setCols(24);
    for (int r = 1; r < 4; ++r) {
        materials.setText(r, 1, QString::number(100 + r));
        materials.setText(r, 2, QStringLiteral("材料%1").arg(r));
        materials.setText(r, 19, QStringLiteral("1"));
    }
    grid::GridModel table;
    lookup::InitCJGrid(table);
    lookup::FillMainCJ(table, materials);
    int filled = 0;
    const QString error = lookup::mergeBrandFile(table, file, lookup::brandFileKind(file), &filled);
    if (error.isEmpty())
        (void)lookup::saveBrandFile(table, fuzz::scratch() + QStringLiteral("/saved.cdxx"));
    return 0;
}
