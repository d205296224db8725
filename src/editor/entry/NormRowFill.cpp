// Filling a norm row: the norm's code, name with its marks, unit, prices and code parts, written
// into the current row of the current sheet.
#include "editor/entry/DEMainMate.h"
#include "editor/sheets/EntryCells.h"
#include "editor/entry/EntryCore.h"
#include "editor/entry/NormRecord.h"
#include "editor/sheets/EditorRegion.h"
#include "editor/sheets/SheetColumns.h"
#include "editor/sheets/UnitWorkPages.h"
#include "foundation/AppError.h"
#include "foundation/modFuction.h"
#include "platform/grid/GridModel.h"
#include "platform/ui/MessageBox.h"
#include "storage/PrjWindowInfo.h"

#include <cmath>

namespace editor {
namespace {

namespace C = SheetColumns;
using modFuction::Round2;

const QString kNormNotLoaded = QStringLiteral("无法成功加载定额项！");
const QString kDeductPlywoodMark = QStringLiteral("[扣胶合板]");
const QString kClass34Mark = QStringLiteral("[3-4类材]");
const QString kMeasureMark = QStringLiteral("[措]");
const QString kDecorationMark = QStringLiteral("<装饰>");
constexpr int kLongName = 20;  // a longer name widens the name column

enum class Adjustment { None, DeductPlywood, Class34Materials, Mix };

Adjustment adjustmentOf(long sendMixMate)
{
    if (sendMixMate >= 1)
        return Adjustment::Mix;
    if (sendMixMate == -1)
        return Adjustment::DeductPlywood;
    if (sendMixMate == -2)
        return Adjustment::Class34Materials;
    return Adjustment::None;
}

struct Prices {
    double unit = 0, labour = 0, material = 0, machine = 0;
};

// The prices of a norm whose unit price was corrected (mix or plywood): labour and machine as
// stored, the material part absorbing the correction.
Prices corrected(double unitPrice, double labour, double machine, double times)
{
    return {Round2(unitPrice * times), Round2(labour * times), Round2((unitPrice - labour - machine) * times),
            Round2(machine * times)};
}

bool beginsWithGrade(const QString& text)
{
    return !text.isEmpty() && (text.at(0) == u'M' || text.at(0) == u'C');
}

// The length of the strength grade at the head of a name ("M5.0", "C30", "C30P6"): its letter
// and the Latin letters, digits and points that follow it. 0 when the name begins with none.
qsizetype gradeLength(const QString& text)
{
    if (!beginsWithGrade(text))
        return 0;
    qsizetype n = 1;
    while (n < text.size() && text.at(n).unicode() < 128 && (text.at(n).isLetterOrNumber() || text.at(n) == u'.'))
        ++n;
    return n;
}

// The name of a norm whose mix is replaced by a mix of another grade (mixHead: the first
// characters of the new mix's name, grade first). The norm's own grade gives way to the new one,
// whatever the lengths of both, when the new mix is of the kind the name goes on with ("M10混合砂"
// on "M5.0混合砂浆砌砖墙" makes "M10混合砂浆砌砖墙"); a name that begins with no grade, or a mix of
// another kind, keeps the norm's name and tells the mix after it.
QString gradeReplaced(const QString& N, const QString& mixHead, const QString& multipleText)
{
    const qsizetype own = gradeLength(N);
    const qsizetype grade = gradeLength(mixHead);
    if (own > 0 && N.mid(own).startsWith(mixHead.mid(grade)))
        return mixHead.left(grade) + N.mid(own) + multipleText;
    if (own > 0)
        return N + multipleText + QStringLiteral("[换") + mixHead + QStringLiteral("]");
    return N + QStringLiteral("[换") + mixHead + QStringLiteral("]");
}

// Decoration items of the norm systems at positions 1 and 3 (priced with their own fee type).
bool isDecorationItem(long systemXH, long volume, long chapter, long item)
{
    if (systemXH != 1 && systemXH != 3)
        return false;
    return (volume == 11 && chapter == 1 && item > 1 && item < 7)
           || (volume == 10 && chapter == 2 && item > 62 && item < 76);
}

}  // namespace

bool EntryCore::FillOneDE(db::Connection& sendCN, const NormRecord& SendRS, long SendMixMate, double& SendBS,
                          double& SendNumber)
{
    try {
        grid::GridModel& grid = currentGrid();
        const int r = grid.row();
        if (r < C::FirstDataRow || r >= grid.rows() || grid.cols() < C::Count)
            throw AppError(9, QStringLiteral("FillOneDE"), QStringLiteral("下标越界"));

        const double m = SendBS;
        const double times = std::fabs(m);
        const QString multipleText = m != 1 ? QStringLiteral("×") + cells::plain(times) : QString();
        const Adjustment adjustment = adjustmentOf(SendMixMate);

        // Prices; a mix or plywood correction that finds nothing refuses the norm.
        Prices regional, base;
        QString mixName;
        qint64 mixId = 0;
        switch (adjustment) {
        case Adjustment::None:
            regional = {Round2(SendRS.CorePrice * times), Round2(SendRS.ManPrice * times),
                        Round2(SendRS.MatePrice * times), Round2(SendRS.MachPrice * times)};
            base = {Round2(SendRS.CorePriceZ * times), Round2(SendRS.ManPriceZ * times),
                    Round2(SendRS.MatePriceZ * times), Round2(SendRS.MachPriceZ * times)};
            break;
        case Adjustment::DeductPlywood:
        case Adjustment::Mix: {
            modFuction::DEMainMateInfo info;
            if (adjustment == Adjustment::Mix)
                modFuction::FillDEMainMate(info, sendCN, SendRS, SendMixMate, m_region.CoreCode, m_region.BaseCode,
                                           m_region.DJCode);
            else
                modFuction::FillDEMainMate2(info, sendCN, SendRS, 0, m_region.CoreCode, m_region.BaseCode,
                                            m_region.DJCode);
            if (info.Name.isEmpty())
                return false;
            regional = corrected(info.CorePrice, SendRS.ManPrice, SendRS.MachPrice, times);
            base = corrected(info.CorePriceZ, SendRS.ManPriceZ, SendRS.MachPriceZ, times);
            mixName = info.Name;
            mixId = info.MateID;
            break;
        }
        case Adjustment::Class34Materials: {
            const QString marked = SendRS.Name + kClass34Mark;
            const double k = marked.contains(QStringLiteral("制作")) ? 1.3
                             : marked.contains(QStringLiteral("安装")) || marked.contains(QStringLiteral("安执"))
                                 ? 1.35
                                 : 1.0;
            regional.labour = Round2(SendRS.ManPrice * times * k);
            regional.machine = Round2(SendRS.MachPrice * times * k);
            regional.material = Round2(SendRS.MatePrice * times);
            regional.unit = Round2(regional.labour + regional.material + regional.machine);
            base.labour = Round2(SendRS.ManPriceZ * times * k);
            base.machine = Round2(SendRS.MachPriceZ * times * k);
            base.material = Round2(SendRS.MatePriceZ * times);
            base.unit = Round2(base.labour + base.material + base.machine);
            break;
        }
        }

        // Name with its marks.
        const QString& N = SendRS.Name;
        QString name;
        switch (adjustment) {
        case Adjustment::None: name = N + multipleText; break;
        case Adjustment::DeductPlywood: name = N + kDeductPlywoodMark + multipleText; break;
        case Adjustment::Class34Materials: name = N + kClass34Mark + multipleText; break;
        case Adjustment::Mix:
            if (mixName.size() <= 6 && beginsWithGrade(mixName))
                name = gradeReplaced(N, mixName, multipleText);
            else
                name = N + multipleText + QStringLiteral("[换") + mixName + QStringLiteral("]");
            break;
        }
        if (m != 0 && m != 1) {
            if (m > 0)
                name.replace(u'±', u'+');
            else if (name.contains(u'±'))
                name.replace(u'±', u'-');
            else
                name.replace(u'增', u'减');
        }
        // The name column is fitted to the name before the measure and decoration marks.
        const QString fittedName = name.size() > kLongName ? name : QString();

        cells::RowWrite row;
        row.rowData = SendRS.ID;
        row.set(C::Code, m != 1 ? SendRS.DECode + QLatin1Char('*') + cells::plain(m) : SendRS.DECode);
        // The amounts of a norm the row held before stay out until the row is priced.
        row.clear(C::Amount, C::BaseMachineAmount);
        row.set(C::Unit, SendRS.Unit);
        row.level = SheetLevel::Norm;
        row.setWhole(C::Level, SheetLevel::Norm);

        // Quantity: the one given, else the quantity of the row's bill item.
        double number = SendNumber;
        if (m < 0 && number > 0)
            number = -number;
        const bool normUnits = m_pages.slot().UnitDisplay() == UnitDisplay::NormUnits;
        if (number != 0) {
            if (SendRS.Unit == QLatin1String("%"))
                number = 1;
            row.setNumber(C::BaseQuantity, number, modFuction::QuantityFormat);
            if (normUnits)
                row.setNumber(C::Quantity, number, modFuction::QuantityFormat);
        } else {
            // The row is about to be a level-1 node: its outline root is the nearest level-0 node
            // above it, or the row itself.
            int root = r;
            for (int p = r - 1; p >= C::FirstDataRow; --p)
                if (grid.isNode(p) && grid.outlineLevel(p) < SheetLevel::Norm) {
                    root = p;
                    break;
                }
            const double billQuantity = cells::number(grid, root, C::Quantity);
            row.setNumber(C::BaseQuantity, billQuantity, modFuction::QuantityFormat);
            if (normUnits && !SendRS.Unit.isEmpty()) {
                const int factor = modFuction::GetUnitFactor(SendRS.Unit);
                if (factor > 0)
                    row.setNumber(C::Quantity, billQuantity / factor, modFuction::QuantityFormat);
            }
        }

        switch (adjustment) {
        case Adjustment::None: row.set(C::Adjustment, AdjustmentCode::None); break;
        case Adjustment::DeductPlywood: row.set(C::Adjustment, AdjustmentCode::DeductPlywood); break;
        case Adjustment::Class34Materials: row.set(C::Adjustment, AdjustmentCode::Class34Materials); break;
        case Adjustment::Mix:
            if (mixId >= 1)
                row.setWhole(C::Adjustment, mixId);
            else
                row.set(C::Adjustment, AdjustmentCode::None);
            break;
        }

        const QString money = QStringLiteral("0.00");
        row.setNumber(C::UnitPrice, regional.unit, money);
        row.setNumber(C::LabourPrice, regional.labour, money);
        row.setNumber(C::MaterialPrice, regional.material, money);
        row.setNumber(C::MachinePrice, regional.machine, money);
        row.setNumber(C::BaseUnitPrice, base.unit, money);
        row.setNumber(C::BaseLabourPrice, base.labour, money);
        row.setNumber(C::BaseMaterialPrice, base.material, money);
        row.setNumber(C::BaseMachinePrice, base.machine, money);
        row.set(C::MainMaterialAmount, QString());

        row.setWhole(C::RecordId, SendRS.ID);
        row.setWhole(C::RowSystem, code.mlCurSystemID);
        row.setWhole(C::Volume, code.mlTomeCode);
        row.setWhole(C::Chapter, code.mlChartCode);
        row.setWhole(C::Item, code.mlNuchaCode);
        row.setWhole(C::Variant, code.miHSCode);
        row.set(C::Mark, CheckValue::Unchecked);
        const bool bookNorm = !SendRS.HSCode || std::floor(*SendRS.HSCode) < 1;
        row.set(C::RowKind, rowKindText(bookNorm ? SheetRowKind::Norm : SheetRowKind::ConversionVariant));
        row.set(C::Check, ReadyMix::None);
        row.set(C::FeeType, QString());

        if (!SendRS.JS) {
            row.set(C::MeasureFlag, QStringLiteral("0"));
        } else {
            row.set(C::MeasureFlag, cells::plain(*SendRS.JS));
            if (*SendRS.JS > 0) {
                if (code.mlTomeCode != 10)
                    name += kMeasureMark;
                row.backColor = mlColorBill;
            }
        }
        if (isDecorationItem(code.mlCurSystemXH, code.mlTomeCode, code.mlChartCode, code.mlNuchaCode)) {
            name += kDecorationMark;
            row.set(C::FeeType, QStringLiteral("2"));
            row.set(C::FeeBase, row.text(grid, r, C::BaseLabourAmount));
        }
        row.set(C::Name, name);

        row.apply(grid, r);
        if (!fittedName.isEmpty())
            cells::widenToFit(grid, C::Name, fittedName);
        // The library's prices are the region's: where the unit work prices a material otherwise,
        // the row takes its prices, as the rows already there have them.
        hooks.PriceAtUnitWorkPrices(grid, r);
        SendBS = times;
        SendNumber = number;
        setChangedFlags();
        return true;
    } catch (const std::exception&) {
        ui::Warning(kNormNotLoaded);
        return false;
    }
}

}  // namespace editor
