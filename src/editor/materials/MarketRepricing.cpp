#include "editor/materials/MarketRepricing.h"

#include "editor/materials/MaterialsGrid.h"
#include "editor/materials/ProvisionalAnalysis.h"
#include "editor/materials/TempConversionFile.h"
#include "editor/pricing/modManagerDE.h"
#include "editor/sheets/SheetColumns.h"
#include "foundation/AppError.h"
#include "foundation/CheckedNumber.h"
#include "foundation/modFuction.h"
#include "libraries/data/CompositionPrice.h"
#include "platform/grid/GridModel.h"

#include <QStringList>

#include <cmath>
#include <utility>
#include <vector>

namespace materials {

namespace G = CJGridColumns;
namespace C = SheetColumns;

namespace {

const QString kPriceFormat = QStringLiteral("0.00");
constexpr long kPlywood = 1357;             // deducted by "[扣胶合板]" in norm base 1
constexpr long kReadyMixLast[2] = {1842, 1902};  // the mixes that end the ready-made run in bases 1 and 3

// The multiple of a norm entered as "code*n": the number after the first "*" when that "*" is
// not the code's first character, as an absolute value; 1 otherwise.
double rowMultiple(const QString& code)
{
    const int star = code.indexOf(QLatin1Char('*'));
    if (star < 1)
        return 1;
    return std::fabs(modFuction::LeadingNumber(code.mid(star + 1)));
}

bool isMaterialClass(const QString& cls)
{
    return cls == CJKind::MaterialAB || cls == CJKind::MaterialAC || cls == CJKind::Mix || cls == CJKind::Composite;
}

QString rowList(const QList<int>& rows)
{
    QStringList parts;
    for (int r : rows)
        parts << QString::number(r);
    return parts.join(QStringLiteral("、"));
}

}  // namespace

QString RepricingReport::text() const
{
    if (rows.isEmpty())
        return {};
    const auto group = [&](Reason reason, const QString& label) -> QString {
        QList<int> sub, measures;
        for (const Entry& e : rows)
            if (e.reason == reason)
                (e.sheet == EditorGrid::Measures ? measures : sub).append(e.row);
        if (sub.isEmpty() && measures.isEmpty())
            return {};
        QStringList where;
        if (!sub.isEmpty())
            where << QStringLiteral("分部分项第%1行").arg(rowList(sub));
        if (!measures.isEmpty())
            where << QStringLiteral("措施项目第%1行").arg(rowList(measures));
        return label + where.join(QStringLiteral("，")) + QLatin1Char('\n');
    };
    QString text = QStringLiteral("以下定额行未能按材机汇总的价格重新计算，保留了原来的单价：\n");
    text += group(Reason::MissingConversionFile, QStringLiteral("换算文件不存在："));
    text += group(Reason::MissingMaterial, QStringLiteral("所用材机不在材机汇总中（请重新进行材机分析）："));
    text += group(Reason::Failure, QStringLiteral("读取定额库或表格出错："));
    return text.trimmed();
}

MarketRepricing::MarketRepricing(const RepricingInputs& in)
    : m_in(in), m_index(*in.materials), m_systems(in.normSystems)
{
    const bool regionPrices =
        in.normMode && in.subItems->text(C::HeaderRow, C::MarketDifferenceModeCol) == QLatin1String("2");
    m_priceCol = regionPrices ? G::RegionPrice : G::MarketPrice;
}

MarketRepricing::~MarketRepricing() = default;

void MarketRepricing::setRowContext(int base, long group)
{
    m_base = base;
    m_group = group;
}

bool MarketRepricing::findPrice(long id, long base, long link, long group, double* price) const
{
    if (const int r = m_index.row(LineKey{id, base, link, group})) {
        *price = cellValue(*m_in.materials, r, m_priceCol);
        if (modFuction::Round2(*price) != modFuction::Round2(cellValue(*m_in.materials, r, G::RegionPrice)))
            m_differs = true;
        return true;
    }
    // A temporary material has no price of the library's.
    if (link == 0 && m_in.regionPrice)
        if (const std::optional<double> p = m_in.regionPrice(static_cast<int>(base), id)) {
            *price = *p;
            return true;
        }
    *price = 0;
    return false;
}

QString MarketRepricing::lineClass(long id)
{
    if (!m_index.rowOf(id, m_base) && m_in.regionPrice)
        if (const ResourceInfo* r = baseData().resource(id))
            return r->kind;
    return GetCJCostClass(id, m_base);
}

double MarketRepricing::GetCJSJPrice(long id, long base, long link, long group) const
{
    double price = 0;
    findPrice(id, base, link, group, &price);
    return price;
}

QString MarketRepricing::GetCJCostClass(long id, long base) const
{
    if (const int r = m_index.rowOf(id, base))
        return m_in.materials->text(r, G::KindCode);
    const auto inRange = [id](long first, long last) { return id >= first && id <= last; };
    if ((base == 1 || base == 3) && inRange(2031, 2034))
        return CJKind::Composite;
    if (base == 2 && inRange(1011, 1024))
        return CJKind::Composite;
    return CJKind::Mix;
}

NormSystemData& MarketRepricing::baseData()
{
    QString error;
    NormSystemData* data = m_systems.data(m_base, &error);
    if (!data)
        throw AppError(0, QStringLiteral("TotalbySJPrice"), error);
    return *data;
}

double MarketRepricing::GetMixMatePrice(long SendMateID)
{
    const LineKey key{SendMateID, m_base, 0, m_group};
    if (const auto it = m_mixPrices.constFind(key); it != m_mixPrices.constEnd()) {
        m_differs = m_differs || it->differs;
        return it->price;
    }
    const bool outer = std::exchange(m_differs, false);
    std::vector<normlib::PricedLine> parts;
    for (const Component& c : baseData().mixComponents(SendMateID))
        parts.push_back({c.number, GetCJSJPrice(c.mateId, m_base, 0, m_group)});
    const KeptPrice kept{normlib::MixPrice(parts, m_systems.totalKind(m_base)), m_differs};
    m_mixPrices.insert(key, kept);
    m_differs = outer || kept.differs;
    return kept.price;
}

double MarketRepricing::GetFHMatePrice(long SendFHID)
{
    const LineKey key{SendFHID, m_base, 0, m_group};
    if (const auto it = m_compositePrices.constFind(key); it != m_compositePrices.constEnd()) {
        m_differs = m_differs || it->differs;
        return it->price;
    }
    const bool outer = std::exchange(m_differs, false);
    NormSystemData& data = baseData();
    const std::optional<CompositeDefinition> def = data.composite(SendFHID);
    const long dmid = def ? def->dmid : 0;
    const double unitBase = def ? def->unitBase : 0;
    std::vector<normlib::PricedLine> parts;
    // Copied: the mix lookups below may read further norms into the same cache.
    const std::vector<ConsumptionLine> lines = data.consumption(dmid);
    for (const ConsumptionLine& l : lines) {
        if (l.mateType == 4)
            continue;
        const double p = lineClass(l.mateId) == CJKind::Mix ? GetMixMatePrice(l.mateId)
                                                             : GetCJSJPrice(l.mateId, m_base, 0, m_group);
        parts.push_back({l.number, p});
    }
    const KeptPrice kept{normlib::CompositePrice(parts, m_systems.totalKind(m_base), unitBase), m_differs};
    m_compositePrices.insert(key, kept);
    m_differs = outer || kept.differs;
    return kept.price;
}

// One norm row; false (the row unchanged) with the reason when it cannot be priced.
bool MarketRepricing::repriceRow(grid::GridModel& sheet, int row, RepricingReport::Reason* reason, bool onlyWhereChanged)
{
    using Reason = RepricingReport::Reason;
    m_differs = false;
    const double multiple = rowMultiple(sheet.text(row, C::Code));
    const long kind = checked::toIntegerOr<long>(std::round(cellValue(sheet, row, C::RowKind)), 0);
    if (kind < 1 || kind > 3)
        return true;
    const double adjustment = cellValue(sheet, row, C::Adjustment);
    long replacement = adjustment > 0 ? checked::toIntegerOr<long>(std::round(adjustment), 0) : 0;
    double R = 1, Cf = 1, J = 1;
    if (adjustment == -2) {
        const QString name = sheet.text(row, C::Name);
        if (name.contains(QStringLiteral("制作")))
            R = J = 1.3;
        else if (name.contains(QStringLiteral("安装")) || name.contains(QStringLiteral("安执")))
            R = J = 1.35;
    }

    // The row context.
    long system = checked::toIntegerOr<long>(std::round(cellValue(sheet, row, C::RowSystem)), 0);
    if (system == 0)
        system = m_in.mainSystem;
    m_base = m_systems.position(system);
    if (m_in.normMode) {
        m_group = m_in.feeClassRow
                      ? m_in.feeClassRow(system, checked::toIntegerOr<long>(std::round(cellValue(sheet, row, C::Volume)), 0),
                                         checked::toIntegerOr<long>(std::round(cellValue(sheet, row, C::Chapter)), 0),
                                         checked::toIntegerOr<long>(std::round(cellValue(sheet, row, C::Item)), 0),
                                         checked::toIntegerOr<long>(std::round(cellValue(sheet, row, C::MeasureFlag)), 0),
                                         checked::toIntegerOr<long>(std::round(cellValue(sheet, row, C::FeeType)), 0))
                      : 0;
    } else {
        m_group = m_base;
    }

    const bool readyMade = cellValue(sheet, row, C::Check) != 0;
    bool firstRun = true;  // the mixes of a ready-made row are taken from the grid while this holds
    bool missing = false;
    const auto linePrice = [&](const QString& cls, long id, long link, double number) -> double {
        double price = 0;
        const auto fromGrid = [&] {
            if (!findPrice(id, m_base, link, m_group, &price) && number != 0)
                missing = true;
            return price;
        };
        if (cls == CJKind::Mix) {
            if (readyMade && firstRun) {
                fromGrid();
                firstRun = (m_base == 1 || m_base == 3) && (id < kReadyMixLast[0] || id > kReadyMixLast[1]);
                return price;
            }
            if (link > 0)
                return fromGrid();
            // A material the grid lacks reads as a mix; one without proportions is none: a
            // composite of the library outside the ranges of the class rule is priced as one,
            // anything else is not in the grid.
            if (number != 0 && !m_index.rowOf(id, m_base) && baseData().mixComponents(id).empty()) {
                if (baseData().composite(id))
                    return GetFHMatePrice(id);
                missing = true;
            }
            return GetMixMatePrice(id);
        }
        if (cls == CJKind::Composite) {
            // The same for the class rule's composite ranges: a mix of the library there is
            // priced as one.
            if (number != 0 && !m_index.rowOf(id, m_base) && !baseData().composite(id)) {
                if (!baseData().mixComponents(id).empty())
                    return GetMixMatePrice(id);
                missing = true;
            }
            return GetFHMatePrice(id);
        }
        return fromGrid();
    };

    std::vector<modManagerDE::DSLine> lines;
    const auto append = [&](long id, const QString& cls, double number, double price) {
        modManagerDE::DSLine l;
        l.MateID = static_cast<qint32>(id);
        l.BasePrice = price;
        l.RegionPrice = price;
        l.Kind = cls;
        l.Number = number;
        lines.push_back(l);
    };

    if (kind == 3) {
        TempConversionFile file;
        const QString path = TempConversionFile::path(
            m_in.workFolder, checked::toIntegerOr<long>(std::round(cellValue(sheet, row, C::ConversionFile)), 0));
        if (!file.load(path)) {
            *reason = Reason::MissingConversionFile;
            return false;
        }
        R = file.coefficients.labour;
        Cf = file.coefficients.material;
        J = file.coefficients.machine;
        for (const ConversionLine& l : file.lines) {
            if (!l.isResource())
                continue;  // the file's total row
            append(l.resourceId, l.kind, l.quantity, linePrice(l.kind, l.resourceId, l.tempNumber, l.quantity));
        }
    } else {
        if (m_base == 0)
            throw AppError(9, QStringLiteral("TotalbySJPrice"), QStringLiteral("下标越界"));
        const long dmid = checked::toIntegerOr<long>(std::round(cellValue(sheet, row, C::RecordId)), 0);
        // Copied: the composite lookups may read further norms into the same cache.
        const std::vector<ConsumptionLine> consumption = baseData().consumption(dmid);
        for (const ConsumptionLine& c : consumption) {
            if (c.mateId > 0 && c.mateType < 4) {
                long id = c.mateId;
                const QString cls = lineClass(id);
                if (cls == CJKind::Mix && replacement > 0) {
                    id = replacement;
                    replacement = 0;  // only the first mix of a norm is replaced
                }
                const double number = (m_base == 1 && id == kPlywood && adjustment == -1) ? 0 : c.number;
                append(id, cls, number, linePrice(cls, id, 0, number));
            } else if (c.mateId == -1) {
                R = c.number;
            } else if (c.mateId == -2) {
                Cf = c.number;
            } else if (c.mateId == -3) {
                J = c.number;
            }
        }
    }
    if (missing) {
        *reason = Reason::MissingMaterial;
        return false;
    }
    // The coefficients as the item was priced: a row's own conversion scales its lines, as the
    // item pane priced it from them; a norm's and a stored conversion's go to the library's
    // roll-up of the item, as the price generator made its price (and entry the price of a norm
    // of class 3-4 timber).
    if (kind == 3) {
        for (modManagerDE::DSLine& l : lines) {
            if (l.Kind == CJKind::Labour)
                l.Number *= R;
            else if (isMaterialClass(l.Kind))
                l.Number *= Cf;
            else if (l.Kind == CJKind::Machine)
                l.Number *= J;
        }
    } else {
        const auto coefficient = [&](qint32 line, double value) {
            modManagerDE::DSLine l;
            l.MateID = line;
            l.Number = value;
            lines.push_back(l);
        };
        coefficient(-1, R);
        coefficient(-2, Cf);
        coefficient(-3, J);
    }
    if (onlyWhereChanged && !m_differs)
        return true;  // at the region's prices: the library's price, as entry wrote it
    modManagerDE::DEPriceTotals t;
    const auto roundEach = static_cast<qint16>(m_systems.totalKind(m_base));
    if (kind == 2)
        modManagerDE::TotalStoredHSPrice(t, lines, roundEach, QString(), 0);  // its coefficients scale its lines
    else
        modManagerDE::TotalDEPrice(t, lines, roundEach, static_cast<qint32>(lines.size()), 0, QString());  // and its parts
    sheet.setText(row, C::UnitPrice, modFuction::FormatNumber(t.RegionalTotal * multiple, kPriceFormat));
    sheet.setText(row, C::LabourPrice, modFuction::FormatNumber(t.LabourRegional * multiple, kPriceFormat));
    sheet.setText(row, C::MaterialPrice, modFuction::FormatNumber(t.MaterialRegional * multiple, kPriceFormat));
    sheet.setText(row, C::MachinePrice, modFuction::FormatNumber(t.MachineRegional * multiple, kPriceFormat));
    return true;
}

bool MarketRepricing::isRepriced(const grid::GridModel& sheet, int row) const
{
    const bool markedOnly = m_in.subItems->colData(FBSettings::AnalyseMarkedOnlyCol).toLongLong() == 1;
    if (markedOnly && cellValue(sheet, row, C::Mark) == 0)
        return false;
    return cellValue(sheet, row, C::Level) == 1 && cellValue(sheet, row, C::RecordId) > 0;
}

bool MarketRepricing::PriceEnteredRow(grid::GridModel& sheet, int sheetIndex, int row)
{
    if (row < C::FirstDataRow || row >= sheet.rows() || !isRepriced(sheet, row))
        return true;
    RepricingReport::Reason reason = RepricingReport::Reason::Failure;
    bool priced = false;
    try {
        priced = repriceRow(sheet, row, &reason, true);
    } catch (const std::exception&) {
        reason = RepricingReport::Reason::Failure;
    }
    if (!priced)
        m_report.rows.append({sheetIndex, row, reason});
    return priced;
}

void MarketRepricing::TotalbySJPrice(int SendIndex)
{
    grid::GridModel& sheet = SendIndex == EditorGrid::Measures ? *m_in.measures : *m_in.subItems;
    grid::GridModel::BatchUpdate batch(sheet);
    for (int row = C::FirstDataRow; row < sheet.rows(); ++row) {
        if (!isRepriced(sheet, row))
            continue;
        RepricingReport::Reason reason = RepricingReport::Reason::Failure;
        bool priced = false;
        try {
            priced = repriceRow(sheet, row, &reason);
        } catch (const std::exception&) {
            reason = RepricingReport::Reason::Failure;
        }
        if (!priced)
            m_report.rows.append({SendIndex, row, reason});
    }
}

RepricingReport RefreshCJ(const RepricingInputs& in, int billSpec, const RefreshSteps& steps)
{
    const auto run = [](const std::function<void()>& step) {
        try {
            if (step)
                step();
        } catch (const std::exception&) {
            // a failing step leaves what it wrote; the next one runs
        }
    };
    const auto total = [&](int sheet) { run([&] { if (steps.TotalPrice) steps.TotalPrice(sheet); }); };
    const grid::GridModel& m = *in.materials;
    if (m.rows() < 2) {
        if (!in.normMode)
            run(steps.copyAnalysisPages);
        return {};
    }
    if (m.text(1, G::Code).isEmpty())
        return {};
    MarketRepricing repricing(in);
    if (in.normMode) {
        run([&] { repricing.TotalbySJPrice(EditorGrid::SubItems); });
        total(EditorGrid::SubItems);
        run(steps.TotalDEFY);
    } else {
        // TotalDMCJ and CreatQDFXB read the same analysis: once.
        const AnalysisReading reading;
        run([&] { repricing.TotalbySJPrice(EditorGrid::SubItems); });
        if (billSpec >= 1)
            run(steps.TotalDMCJ);
        run([&] { repricing.TotalbySJPrice(EditorGrid::Measures); });
        total(EditorGrid::SubItems);
        total(EditorGrid::Measures);
        run(steps.CreatQDFXB);
    }
    return repricing.report();
}

}  // namespace materials
