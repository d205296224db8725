#include "libraries/norm/DSLines.h"

#include "foundation/CheckedNumber.h"
#include "libraries/data/NormConsumption.h"
#include "platform/grid/GridModel.h"

namespace modForDE {

namespace D = normlib::DSGridColumns;

std::vector<modManagerDE::DSLine> GetDSArray(const grid::GridModel& ds)
{
    std::vector<modManagerDE::DSLine> lines;
    for (int r = 1; r < ds.rows(); ++r) {
        if (ds.text(r, D::Code).startsWith(QLatin1Char('*')))
            continue;
        const qint32 mateId = checked::roundedIntegerOr<qint32>(checked::leadingNumberOf(ds.text(r, D::MateID)), 0);
        if (mateId == 0)
            continue;
        modManagerDE::DSLine line;
        line.MateID = mateId;
        line.BasePrice = checked::leadingNumberOf(ds.text(r, D::Price));
        line.RegionPrice = checked::leadingNumberOf(ds.text(r, D::CorePrice));
        line.Kind = ds.text(r, D::Kind);
        line.Number = checked::leadingNumberOf(ds.text(r, D::Number));
        line.Merged = 0;
        lines.push_back(line);
    }
    return lines;
}

}  // namespace modForDE
