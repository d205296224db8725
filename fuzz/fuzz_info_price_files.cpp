// Information-price files (.sxxj station files, .gxxj project files and the unit work's page
// CJXXJ): the input as a grid file read as a station file and as a project file, merged into a
// small information-price grid as the imports and the page's restoring merge them, averaged with
// itself as several station files are, and the grid saved again.
#include "FuzzSupport.h"

#include "analysis/prices/InfoPriceFiles.h"
#include "analysis/prices/InfoPriceGrid.h"
#include "analysis/prices/UnitWorkPrices.h"
#include "platform/grid/GridModel.h"

namespace {

grid::GridModel smallGrid()
{
    namespace C = analysis::prices::CJXXJGridColumns;
    grid::GridModel g;
    analysis::prices::setupInfoPriceGrid(g);
    g.setRows(C::FirstDataRow + 3);
    const char* codes[] = {"03010012", "0401031", "主材-55001"};
    for (int i = 0; i < 3; ++i) {
        g.setText(C::FirstDataRow + i, C::Code, QString::fromUtf8(codes[i]));
        g.setText(C::FirstDataRow + i, C::Name, QStringLiteral("材料%1").arg(i));
        g.setText(C::FirstDataRow + i, C::NormPrice, QStringLiteral("4.76"));
    }
    return g;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    namespace P = analysis::prices;
    fuzz::answerBoxes();
    const QByteArray bytes = fuzz::gridFileBytes(data, size);
    const QString station = fuzz::writeInput(fuzz::scratch() + QStringLiteral("/济南.SXXJ"), bytes);
    const QString project = fuzz::writeInput(fuzz::scratch() + QStringLiteral("/CJXXJ"), bytes);
    grid::GridModel file;
    QString error;
    if (P::loadPriceFile(station, P::priceFileKindOf(station), file, &error)) {
        grid::GridModel g = smallGrid();
        P::mergeStationFile(g, file, 0.05);
        grid::GridModel average;
        if (P::averageStationFiles({station, station}, average, &error))
            P::mergeStationFile(g, average, 0);
        (void)P::firstRowOfKind(file, QStringLiteral("03"));
    }
    grid::GridModel g = smallGrid();
    QString source;
    if (P::restoreInfoPricePage(g, project, &source, &error)) {
        P::applyCoefficient(g, 0.1);
        (void)P::saveProjectFile(g, fuzz::scratch() + QStringLiteral("/saved.gxxj"), &error);
    }
    return 0;
}
