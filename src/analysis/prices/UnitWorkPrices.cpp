#include "analysis/prices/UnitWorkPrices.h"

#include "analysis/AnalysisEditor.h"
#include "analysis/prices/InfoPriceFiles.h"
#include "analysis/prices/InfoPriceGrid.h"
#include "editor/sheets/SheetColumns.h"
#include "foundation/AppError.h"
#include "foundation/CheckedNumber.h"
#include "platform/grid/GridModel.h"

#include <QDir>
#include <QFileInfo>
#include <QHash>

#include <cmath>
#include <exception>
#include <optional>

namespace analysis::prices {

namespace C = CJXXJGridColumns;
namespace M = CJGridColumns;
namespace S = SheetColumns;

namespace {

// The value of a cell of the materials grid or the sheet as the editor reads it: the whole text
// as a number, else 0.
double gridValue(const grid::GridModel& g, int row, int col)
{
    bool ok = false;
    const double v = g.text(row, col).trimmed().toDouble(&ok);
    return ok && checked::isAmountInRange(v) ? v : 0.0;
}

double round2(double v)
{
    return cellValue(priceText(v));
}

bool listed(const QString& kind)
{
    return kind == CJKind::MainMaterial || kind == CJKind::Mix || kind == CJKind::MaterialAB || kind == CJKind::MaterialAC;
}

// The row of the materials grid a price row names, when it is one.
std::optional<int> materialRowOf(const grid::GridModel& prices, int row, const grid::GridModel& materials)
{
    const std::optional<int> d = checked::toInteger<int>(cellValue(prices.text(row, C::ListRow)));
    if (!d || *d < M::FirstDataRow || *d >= materials.rows())
        return std::nullopt;
    return d;
}

bool isMainMaterialRow(const grid::GridModel& prices, int row)
{
    return prices.text(row, C::Code).startsWith(u'主');
}

// The value of a code, a main material's after its "主材-": two main materials of one name but
// different codes are two materials.
double codeValue(const QString& code)
{
    return cellValue(code.startsWith(kMainMaterialPrefix) ? code.mid(kMainMaterialPrefix.size()) : code);
}

}  // namespace

void FillCJtoVsf(grid::GridModel& g, const grid::GridModel& materials)
{
    setupInfoPriceGrid(g);
    grid::GridModel::BatchUpdate batch(g);
    for (int i = M::FirstDataRow; i < materials.rows(); ++i) {
        const QString kind = materials.text(i, M::KindCode);
        if (!listed(kind))
            continue;
        const bool main = kind == CJKind::MainMaterial;
        const int row = g.rows();
        g.setRows(row + 1);
        g.setText(row, C::Number, QString::number(row - 1));
        g.setText(row, C::Code, (main ? kMainMaterialPrefix : QString()) + materials.text(i, M::Code));
        g.setText(row, C::Name, materials.text(i, M::Name));
        g.setText(row, C::Unit, materials.text(i, M::Unit));
        g.setText(row, C::Quantity, materials.text(i, M::Quantity));
        g.setText(row, C::MarketPrice, main ? materials.text(i, M::MarketPrice) : QString());
        g.setText(row, C::NormPrice, materials.text(i, M::BasePrice));
        const std::optional<long long> id = checked::toInteger<long long>(gridValue(materials, i, M::MaterialId));
        g.setText(row, C::MaterialId, QString::number(id.value_or(0)));
        g.setText(row, C::Specialty, materials.text(i, M::NormBase));
        g.setText(row, C::HSCode, materials.text(i, M::TempLink));
        g.setText(row, C::ListRow, QString::number(i));
    }
}

bool restoreInfoPricePage(grid::GridModel& g, const QString& pagePath, QString* sourceText, QString* error)
{
    if (!QFileInfo(pagePath).isFile())
        return true;
    grid::GridModel page;
    QString reason;
    if (!loadPriceFile(pagePath, PriceFileKind::Project, page, &reason)) {
        if (error)
            *error = QStringLiteral("保存的信息价（页面CJXXJ）无法读取，已按材料汇总重新列出：\n") + reason;
        return false;
    }
    mergeProjectFile(g, page);
    const QString source = page.rows() > C::FixedRow && page.cols() > C::SourceText ? page.text(C::FixedRow, C::SourceText) : QString();
    if (source.size() > 2) {
        setSourceText(g, source);
        if (sourceText)
            *sourceText = source;
    }
    return true;
}

int applyCoefficient(grid::GridModel& g, double k)
{
    int recomputed = 0;
    grid::GridModel::BatchUpdate batch(g);
    for (int r = C::FirstDataRow; r < g.rows(); ++r) {
        const int col = cellValue(g.text(r, C::InfoPrice)) != 0 ? C::InfoPrice : C::InquiryPrice;
        const double price = cellValue(g.text(r, col));
        if (price == 0)
            continue;
        g.setText(r, C::Coefficient, priceText(price * k));
        g.setText(r, C::MarketPrice, priceText(price + cellValue(g.text(r, C::Coefficient))));
        ++recomputed;
    }
    return recomputed;
}

MarketPricePlan planMarketPrices(const grid::GridModel& prices, const grid::GridModel& materials,
                                 const grid::GridModel& subItems, bool taxIncluded)
{
    MarketPricePlan plan;
    plan.taxIncluded = taxIncluded;
    // The tax-excluded price each material row ends with, for the sheet's main materials.
    QHash<int, double> marketOf;
    for (int r = C::CaptionRow; r < prices.rows(); ++r) {
        const double v = cellValue(prices.text(r, C::MarketPrice));
        if (v == 0)
            continue;
        const std::optional<int> d = materialRowOf(prices, r, materials);
        if (!d)
            continue;
        const bool priced = cellValue(prices.text(r, C::InfoPrice)) != 0 || cellValue(prices.text(r, C::InquiryPrice)) != 0;
        if (!priced && round2(v) == round2(gridValue(materials, *d, M::MarketPrice))) {
            marketOf.insert(*d, round2(v));
            continue;  // still the price it was listed with: nothing to set
        }
        double market = round2(v);
        if (taxIncluded) {
            const double rate = gridValue(materials, *d, M::TaxRate);
            if (rate + 1 == 0) {
                plan.error = QStringLiteral("材料“%1”（材料汇总第%2行）的税率为-1，不能由含税价算出市场价：税率不能为-1！")
                                 .arg(materials.text(*d, M::Name))
                                 .arg(*d);
                plan.materials.clear();
                plan.sheetRows.clear();
                return plan;
            }
            market = round2(round2(v) / (rate + 1));
        }
        plan.materials.push_back({*d, priceText(v)});
        marketOf.insert(*d, market);
    }

    // The main materials of the sheet, walking up the grid's last rows while they are main materials.
    if (prices.rows() <= C::FirstDataRow || !isMainMaterialRow(prices, prices.rows() - 1))
        return plan;
    QHash<QString, std::vector<int>> sheetRowsByName;
    for (int h = S::FirstDataRow; h < subItems.rows(); ++h)
        if (checked::leadingIntegerOr<long long>(subItems.text(h, S::RowKind), -1) == 5)
            sheetRowsByName[subItems.text(h, S::Name)].push_back(h);
    for (int r = prices.rows() - 1; r >= C::FirstDataRow && isMainMaterialRow(prices, r); --r) {
        const double v = cellValue(prices.text(r, C::MarketPrice));
        if (v <= 0 || round2(v) == round2(cellValue(prices.text(r, C::NormPrice))))
            continue;
        const auto rows = sheetRowsByName.constFind(prices.text(r, C::Name));
        if (rows == sheetRowsByName.constEnd())
            continue;
        const std::optional<int> d = materialRowOf(prices, r, materials);
        const double market = d && marketOf.contains(*d) ? marketOf.value(*d) : round2(v);
        const double code = codeValue(prices.text(r, C::Code));
        for (const int h : *rows)
            if (codeValue(subItems.text(h, S::Code)) == code)
                plan.sheetRows.push_back({h, priceText(market)});
    }
    return plan;
}

bool applyMarketPricePlan(const MarketPricePlan& plan, AnalysisEditor& editor, QString* error)
{
    const auto fail = [error](const QString& why) {
        if (error)
            *error = why;
        return false;
    };
    if (!plan.ok())
        return fail(plan.error);
    if (!editor.alive())
        return fail(QStringLiteral("单位工程窗口已关闭，市场价没有设置。"));
    grid::GridModel* materials = editor.editableGrid(EditorGrid::Materials);
    grid::GridModel* sheet = editor.editableGrid(EditorGrid::SubItems);
    if (!materials || !sheet)
        return fail(QStringLiteral("单位工程的材料汇总不能修改，市场价没有设置。"));
    if (plan.materials.empty() && plan.sheetRows.empty())
        return true;
    const grid::GridModel materialsBefore = *materials;
    const grid::GridModel sheetBefore = *sheet;
    const int row = materials->row(), col = materials->col();
    const auto restore = [&] {
        *materials = materialsBefore;
        *sheet = sheetBefore;
    };
    QString why;
    try {
        const int priceCol = plan.taxIncluded ? M::TaxIncludedPrice : M::MarketPrice;
        for (const MarketPricePlan::MaterialPrice& p : plan.materials) {
            if (p.row >= materials->rows()) {
                why = QStringLiteral("材料汇总第%1行已不存在。").arg(p.row);
                break;
            }
            materials->setText(p.row, priceCol, p.price);
            materials->setCurrentCell(p.row, priceCol);
            if (!editor.repriceMaterialRow(plan.taxIncluded ? 0 : 2)) {
                why = QStringLiteral("材料“%1”（材料汇总第%2行）的市场价不能设置。").arg(materials->text(p.row, M::Name)).arg(p.row);
                break;
            }
        }
        if (why.isEmpty()) {
            for (const MarketPricePlan::SheetPrice& p : plan.sheetRows) {
                if (p.row >= sheet->rows()) {
                    why = QStringLiteral("分部分项第%1行已不存在。").arg(p.row);
                    break;
                }
                sheet->setText(p.row, S::UnitPrice, p.price);
                sheet->setText(p.row, S::MaterialPrice, p.price);
                editor.repriceSubItemRow(p.row);
            }
        }
    } catch (const std::exception& e) {
        why = errorDescription(e);
        if (why.isEmpty())
            why = QStringLiteral("未知错误！");
    }
    if (!why.isEmpty()) {
        restore();
        return fail(why + QStringLiteral("\n单位工程的价格没有改变。"));
    }
    if (row >= 0 && row < materials->rows())
        materials->setCurrentCell(row, std::max(col, 0));
    editor.markChanged();
    return true;
}

}  // namespace analysis::prices
