#include "editor/commands/TabCommands.h"

#include "editor/sheets/EditorRegion.h"
#include "editor/sheets/SheetColumns.h"
#include "foundation/CheckedNumber.h"
#include "platform/grid/GridModel.h"
#include "platform/ui/CommandBars.h"
#include "storage/PrjWindowInfo.h"

namespace editor {
namespace {

long leadingNumber(const QString& text)
{
    return checked::leadingInteger<long>(text.trimmed()).value_or(0);
}

// The other-items grid's columns used by its bar.
namespace QTCols {
constexpr int Sequence = 1;
constexpr int Name = 2;
constexpr int Remarks = 7;
}  // namespace QTCols

bool isLatinLetter(QChar c)
{
    return (c >= QLatin1Char('a') && c <= QLatin1Char('z')) || (c >= QLatin1Char('A') && c <= QLatin1Char('Z'));
}

// Replaces "m" + digit by the sign wherever no Latin letter stands before the "m".
QString replaceMetreSymbol(const QString& text, QChar digit, QChar sign)
{
    QString out;
    out.reserve(text.size());
    for (int i = 0; i < text.size(); ++i) {
        if (text.at(i) == QLatin1Char('m') && i + 1 < text.size() && text.at(i + 1) == digit &&
            (i == 0 || !isLatinLetter(text.at(i - 1)))) {
            out += sign;
            ++i;
            continue;
        }
        out += text.at(i);
    }
    return out;
}

int replaceColumn(grid::GridModel& g, int col, int kind, bool sheetGrid)
{
    int changed = 0;
    for (int row = 1; row < g.rows(); ++row) {
        const QString unit = g.text(row, col);
        if (unit.isEmpty())
            continue;
        const QString replaced = ReplaceUnitSymbols(unit, kind, sheetGrid);
        if (replaced != unit) {
            g.setText(row, col, replaced);
            ++changed;
        }
    }
    return changed;
}

}  // namespace

// ---- switches ---------------------------------------------------------------------------------

void SwitchBillStandard(ui::CommandBars& bar, grid::GridModel& subItems, int edition)
{
    static const char* const kTools[] = {"03QD", "08QD", "13QD"};
    static const char* const kCaptions[] = {"03规范", "08规范", "13规范"};
    if (edition < 0 || edition > 2)
        return;
    for (int i = 0; i < 3; ++i)
        bar.setChecked(QString::fromLatin1(kTools[i]), i == edition);
    bar.setCaption(QStringLiteral("FBQDType"), QString::fromUtf8(kCaptions[edition]));
    subItems.setColData(FBSettings::BillSpecCol, edition);
}

void SwitchCalculationType(ui::CommandBars& bar, grid::GridModel& subItems, grid::GridModel& measures, bool forward)
{
    bar.setChecked(QStringLiteral("CaleTypeFS"), !forward);
    bar.setChecked(QStringLiteral("CaleTypeZS"), forward);
    bar.setCaption(QStringLiteral("CaleType"), forward ? QStringLiteral("正算") : QStringLiteral("反算"));
    for (grid::GridModel* sheet : {&subItems, &measures}) {
        sheet->setColWidth(SheetColumns::ContentRatio, forward ? kContentRatioWidth : 0);
        sheet->setColData(FBSettings::CalculationTypeCol, forward ? 1 : 0);
    }
}

bool SwitchBillLock(ui::CommandBars& bar, grid::GridModel& subItems)
{
    const QString tool = QStringLiteral("FBQDLock");
    const bool lock = !bar.isChecked(tool);
    bar.setChecked(tool, lock);
    bar.setCaption(tool, lock ? QStringLiteral("解除锁定") : QStringLiteral("锁定清单"));
    subItems.setColData(FBSettings::BillLockCol, lock ? 1 : 0);
    return lock;
}

// ---- other items ------------------------------------------------------------------------------

int QTTotal(grid::GridModel& otherItems)
{
    const int r = otherItems.row();
    if (r < 1 || r >= otherItems.rows())
        return -1;
    const bool belowSubtotal = r > 1 && otherItems.rowData(r - 1).toInt() == static_cast<int>(RowMarker::Subtotal);
    otherItems.setText(r, QTCols::Sequence, QString());
    otherItems.setText(r, QTCols::Name, belowSubtotal ? OtherItemsTotalName : OtherItemsSubtotalName);
    for (int col = QTCols::Name + 1; col <= 5; ++col)
        otherItems.setText(r, col, QString());
    otherItems.setRowData(r, static_cast<int>(belowSubtotal ? RowMarker::OtherItemsTotal : RowMarker::Subtotal));
    if (r < otherItems.rows() - 1)
        otherItems.setCurrentCell(r + 1, otherItems.col() < 0 ? 0 : otherItems.col());
    return r;
}

bool QTBZApplies(qint32 pricingMode, long billStandard)
{
    return pricingMode == kBillPricing && (billStandard == 1 || billStandard == 2);
}

int QTBZ(grid::GridModel& otherItems)
{
    static const std::pair<int, const char*> kRemarks[] = {
        {1, "明细详见表-09-1"}, {3, "明细详见表-09-2"}, {4, "明细详见表-09-3"},
        {5, "明细详见表-09-4"}, {6, "明细详见表-09-5"}};
    if (otherItems.cols() <= QTCols::Remarks)
        return 0;
    int written = 0;
    for (const auto& [row, text] : kRemarks) {
        if (row >= otherItems.rows())
            break;
        otherItems.setText(row, QTCols::Remarks, QString::fromUtf8(text));
        ++written;
    }
    return written;
}

// ---- unit symbols -----------------------------------------------------------------------------

QString ReplaceUnitSymbols(const QString& unit, int kind, bool sheetGrid)
{
    QString text = unit;
    if (kind == 1) {
        text.replace(QChar(kSquareMetreSign), QStringLiteral("m2"));
        text.replace(QChar(kCubicMetreSign), QStringLiteral("m3"));
        if (sheetGrid)
            text.replace(QChar(kStandardSquareMetre), QStringLiteral("m2"));
        return text;
    }
    text = replaceMetreSymbol(text, QLatin1Char('2'), QChar(kSquareMetreSign));
    return replaceMetreSymbol(text, QLatin1Char('3'), QChar(kCubicMetreSign));
}

int ReplaceZF(grid::GridModel& subItems, grid::GridModel* measures, grid::GridModel& materials, int kind)
{
    int changed = replaceColumn(subItems, SheetColumns::Unit, kind, true);
    if (measures)
        changed += replaceColumn(*measures, SheetColumns::Unit, kind, true);
    changed += replaceColumn(materials, CJGridColumns::Unit, kind, false);
    return changed;
}

// ---- base prices ------------------------------------------------------------------------------

QString BasePriceCodeOfTool(const QString& key, const QString& regionBaseCode)
{
    static const std::pair<const char*, const char*> kGenerations[] = {
        {"CJDEJ_7", "Z6"}, {"CJDEJ_1", "Z5"}, {"CJDEJ_2", "Z4"}, {"CJDEJ_3", "Z3"},
        {"CJDEJ_4", "Z2"}, {"CJDEJ_5", "Z1"}, {"CJDEJ_6", "Z"}};
    if (key == QLatin1String("CJDEJ_0"))
        return regionBaseCode;
    for (const auto& [tool, code] : kGenerations)
        if (key == QLatin1String(tool))
            return QString::fromLatin1(code);
    return QString();
}

// ---- norm finder and norm information ---------------------------------------------------------

QString NormHelpPrefix(long systemNumber)
{
    switch (systemNumber) {
    case 1:
    case 3: return QStringLiteral("HJ");
    case 5: return QStringLiteral("HA");
    case 8: return QStringLiteral("SD");
    default: return QString();
    }
}

NormFinderInputs NormFinderFor(const RegionInfo& region, const grid::GridModel& subItems, long mainSystemCode,
                               int mainPosition, const std::function<int(long systemCode)>& positionOf)
{
    NormFinderInputs in;
    in.properties.insert(QStringLiteral("GetBaseCore"), region.BaseCode);
    in.properties.insert(QStringLiteral("GetBaseName"), region.BaseName);
    in.properties.insert(QStringLiteral("GetCoreCode"), region.CoreCode);
    in.properties.insert(QStringLiteral("GetCoreName"), region.CoreName);
    in.properties.insert(QStringLiteral("GetDJBaseCode"), QStringLiteral("Z"));
    in.properties.insert(QStringLiteral("GetDJCoreCode"), region.DJCode);

    const int row = subItems.row();
    if (row >= 0 && row < subItems.rows())
        in.rowSystem = leadingNumber(subItems.text(row, SheetColumns::RowSystem));
    if (in.rowSystem != 0) {
        in.position = positionOf ? positionOf(in.rowSystem) : 0;
        in.properties.insert(QStringLiteral("GetSystemID"), static_cast<qint32>(in.rowSystem));
    } else {
        in.position = mainPosition;
        in.properties.insert(QStringLiteral("GetSystemID"), static_cast<qint32>(mainSystemCode));
    }
    // Always a prefix, empty for a system without a help table: the finder never keeps the table
    // of the system it showed before.
    in.properties.insert(QStringLiteral("GetSystemCode"), NormHelpPrefix(in.rowSystem != 0 ? in.rowSystem : mainSystemCode));
    return in;
}

std::optional<NormInformationRequest> FindGZNRInputs(const grid::GridModel& subItems)
{
    const int r = subItems.row();
    if (r < SheetColumns::FirstDataRow || r >= subItems.rows())
        return std::nullopt;
    const long kind = leadingNumber(subItems.text(r, SheetColumns::RowKind));
    if (kind < 1 || kind > 3)
        return std::nullopt;
    NormInformationRequest request;
    request.prefix = NormHelpPrefix(leadingNumber(subItems.text(r, SheetColumns::RowSystem)));
    if (request.prefix.isEmpty())
        return std::nullopt;
    request.dmId = checked::leadingInteger<qint64>(subItems.text(r, SheetColumns::RecordId).trimmed()).value_or(0);
    request.name = QLatin1Char('[') + subItems.text(r, SheetColumns::Code) + QStringLiteral("] ") +
                   subItems.text(r, SheetColumns::Name);
    return request;
}

int QuantityColumnOfDisplay(int unitDisplay)
{
    return unitDisplay == UnitDisplay::BaseUnits ? SheetColumns::BaseQuantity : SheetColumns::Quantity;
}

// ---- the editing menu per pricing mode -----------------------------------------------------

const QList<ModeTool>& ModeTools()
{
    static const QList<ModeTool> tools = {
        {QStringLiteral("Popmenu"), QStringLiteral("miESaveQDDE"), false, true},
        {QStringLiteral("Popmenu"), QStringLiteral("miEGetQDDE"), false, true},
        {QStringLiteral("Popmenu"), QStringLiteral("miEZYGC"), false, true},
        {QStringLiteral("Popmenu"), QStringLiteral("miEQF"), true, false},
        {QStringLiteral("Popmenu"), QStringLiteral("miEBJ"), true, false},
        {QStringLiteral("popCreatBB"), QStringLiteral("miECreat_GLJ"), false, true},
        {QStringLiteral("popCreatBB"), QStringLiteral("miECreat_KJB"), false, true},
        {QStringLiteral("popCreatBB"), QStringLiteral("miECreat_FXB"), false, true},
        {QStringLiteral("popCreatBB"), QStringLiteral("miECreat_FXB2"), false, true},
        {QStringLiteral("popCreatBB"), QStringLiteral("miECreat_FXB3"), false, true},
        {QStringLiteral("popCreatBB"), QStringLiteral("miECreat_QDHJB"), false, true},
        {QStringLiteral("popCreatBB"), QStringLiteral("miECreat_DE"), true, false},
    };
    return tools;
}

void ApplyModeTools(ui::CommandBars& mainBars, qint32 pricingMode)
{
    const bool normMode = pricingMode == kNormPricing;
    for (const ModeTool& t : ModeTools())
        mainBars.setVisible(t.band, t.key, normMode ? t.inNormMode : t.inBillMode);
}

}  // namespace editor
