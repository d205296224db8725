// The market-price pages of a unit work (SC, ZL) and a .sj market-price file, loaded into a unit
// work whose materials grid has a few lines. The first byte chooses the page.
#include "FuzzSupport.h"

#include "editor/materials/MarketPriceFiles.h"
#include "editor/materials/MaterialsGrid.h"
#include "editor/sheets/EditorRegion.h"
#include "editor/sheets/UnitWorkPages.h"
#include "platform/db/Connection.h"
#include "storage/PrjWindowInfo.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz::answerBoxes();
    if (size == 0)
        return 0;
    const QString work = fuzz::freshFolder(QStringLiteral("work"));
    const int choice = data[0] % 3;
    const QByteArray bytes = fuzz::gridFileBytes(data + 1, size - 1);
    PrjWindowInfo slot;
    slot.WorkFolder = work;
    slot.PricingMode = 2;
    db::Connection mainConn;
    UnitWorkPages pages(slot, mainConn);
    editor::RegionInfo region;
    materials::MaterialsGrid materialsGrid(pages, region);
    materials::MarketPriceFiles files(pages, materialsGrid);
    try {
        if (choice == 2) {
            const QString file = fuzz::writeInput(work + QStringLiteral("/prices.sj"), bytes);
            files.LoadSJFile(2, file);
        } else {
            fuzz::writeInput(work + (choice == 0 ? QStringLiteral("/SC") : QStringLiteral("/ZL")), bytes);
            files.LoadSJFile(1, QString());
        }
    } catch (const std::exception&) {
        // told by the caller's error handler
    }
    return 0;
}
