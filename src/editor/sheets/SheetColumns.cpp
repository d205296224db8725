#include "editor/sheets/SheetColumns.h"

#include "platform/grid/GridModel.h"

QString EditorGrid::tableHeadKey(int grid)
{
    switch (grid) {
    case StructureList: return QStringLiteral("E0");
    case Info: return QStringLiteral("E1");
    case SubItems:
    case Measures: return QStringLiteral("YS");
    case OtherItems: return QStringLiteral("QT");
    case Materials: return QStringLiteral("CJ");
    case Fees: return QStringLiteral("FY");
    default: return QString();
    }
}

QString UnitWorkFiles::FYn(long feeSheet)
{
    return FY + QString::number(feeSheet);
}

QString UnitWorkFiles::QTn(int detail)
{
    return QStringLiteral("QT_") + QString::number(detail);
}

QString rowKindText(SheetRowKind kind)
{
    return QString::number(static_cast<int>(kind));
}

bool parseRowKind(const QString& text, SheetRowKind* kind)
{
    bool ok = false;
    const int value = text.trimmed().toInt(&ok);
    if (!ok || value < static_cast<int>(SheetRowKind::BillItem)
        || value > static_cast<int>(SheetRowKind::SupplementaryAfterTax))
        return false;
    if (kind)
        *kind = static_cast<SheetRowKind>(value);
    return true;
}

namespace CJGridColumns {

bool isOutOfDate(const grid::GridModel& materialsPage)
{
    return materialsPage.colData(AnalysedLayoutCol).toString() == kOutOfDateLayoutKey;
}

}  // namespace CJGridColumns
