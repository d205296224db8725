// The project index as the project manager reads it: loaded (or walked again when it is no index
// of ours), styled and totalled, and every row's level and path read.
#include "FuzzSupport.h"

#include "foundation/AppError.h"
#include "platform/grid/GridModel.h"
#include "projects/PrjTreeEdit.h"
#include "projects/PrjTreeGrid.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QString root = fuzz::freshFolder(QStringLiteral("root"));
    const QString index = fuzz::writeInput(fuzz::scratch() + QStringLiteral("/index/QDOpen.Buff"), fuzz::gridFileBytes(data, size));
    grid::GridModel tree;
    try {
        PrjTree::LoadOrWalkTree(tree, root, index, 2);
    } catch (const AppError&) {
        return 0;  // the index could not be written again: the fill reports it
    }
    PrjTree::StyleOpenRows(tree);
    PrjTree::TotalXMHJ(tree);
    for (int row = 1; row < tree.rows(); ++row) {
        PrjTree::RowLevel(tree, row);
        PrjTree::RowPath(tree, row);
        PrjTree::NodeLevel(tree, row);
    }
    return 0;
}
