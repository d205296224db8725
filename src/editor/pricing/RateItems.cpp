// Rows the installation norms charge as rates of the labour of other rows: the labour-share items
// under their bill items (说明-144, 说明-173) and the scaffolding rate items per volume (table jsj).
#include "editor/commands/RowMarks.h"
#include "editor/commands/SheetContext.h"
#include "editor/pricing/PricingCells.h"
#include "editor/pricing/SheetPricing.h"
#include "editor/pricing/SheetRecalc.h"
#include "editor/sheets/EditorEnvironment.h"
#include "editor/sheets/SheetColumns.h"
#include "foundation/AppError.h"
#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"
#include "platform/grid/GridModel.h"
#include "platform/ui/MessageBox.h"

#include <QStringList>
#include <array>
#include <cmath>

namespace pricing {

namespace C = SheetColumns;

namespace {

// Both recalculation procedures below return at once unless the main norm system of the unit work
// is this one, and the scaffolding bases count only rows that carry it.
constexpr long kInstallationSystem = 5;
constexpr int kTitle = static_cast<int>(SheetRowKind::Title);
constexpr int kMarker = static_cast<int>(SheetRowKind::Subtotal);
const QString kYuan = QStringLiteral("元");
// Kept as text because isGeneratedRateRow compares the quantity cell with it character by
// character. Another spelling of the same number would stop unmarked rows from being recognised.
const QString kRateQuantity = QStringLiteral("0.92");
// Written by fill and read back as the number -1 wherever generated rows are looked for, so a new
// value has to be changed in those tests too.
const QString kGeneratedMark = QStringLiteral("-1");

// Writes the price cells of a rate row: the charge on the labour sums, its labour share, and the
// rest as material, each in its current and its base prices.
void writeRatePrices(grid::GridModel& g, int row, double labour, double baseLabour, double rate, double share)
{
    // Each step starts from the rounded amount the cell now shows, and material is the remainder,
    // so labour and material add up to the unit price. With labour 1234.56, rate 15 and share 20
    // the price is 185.18 (from 185.184), the labour share 37.04 and the material 148.14.
    const double price = writeFixed(g, row, C::UnitPrice, labour * rate / 100);
    const double labourPrice = writeFixed(g, row, C::LabourPrice, price * share / 100);
    g.setText(row, C::MaterialPrice, plainNumber(price - labourPrice));
    const double basePrice = writeFixed(g, row, C::BaseUnitPrice, baseLabour * rate / 100);
    const double baseLabourPrice = writeFixed(g, row, C::BaseLabourPrice, basePrice * share / 100);
    g.setText(row, C::BaseMaterialPrice, plainNumber(basePrice - baseLabourPrice));
    g.setText(row, C::RowKind, rowKindText(SheetRowKind::SupplementaryBeforeTax));
    g.setText(row, C::Level, QString::number(SheetLevel::Norm));
    g.setNode(row, true);
    g.setOutlineLevel(row, SheetLevel::Norm);
}

// Removes the rows the predicate picks, from the last upwards, each run of neighbours at once.
template <class Pick>
void removeRowsWhere(grid::GridModel& g, int first, int last, Pick pick)
{
    // Working upwards keeps the row numbers still to be tested valid, since a removal shifts only
    // the rows below it. With rows 4, 5 and 7 picked out of 1 to 8, row 7 goes first, then 4 and 5
    // in one call. A range with last below first does nothing.
    int r = last;
    while (r >= first) {
        if (!pick(r)) {
            --r;
            continue;
        }
        int top = r;
        while (top - 1 >= first && pick(top - 1))
            --top;
        g.removeRows(top, r - top + 1);
        r = top - 1;
    }
}

// ---- labour-share items ----

struct LabourShareItem {
    // UTF-8 bytes, hence the fromUtf8 before the code is compared with cell text.
    const char* code;
    double rate;
    double share;
    // RecordId of the level-0 row the item hangs under when billSpec is 2; holderOther serves
    // every other value.
    long holder2013;
    long holderOther;
};
constexpr LabourShareItem kLabourShare[2] = {
    {"说明-144", 15, 20, 2493, 1241},
    {"说明-173", 13, 25, 2053, 1293},
};

// ---- scaffolding rate items ----

constexpr int kSlots = 20;
// The writing loops start here and run down to 1. slotOf returns nothing above 17, so the slots
// beyond that keep zero labour and give no row.
constexpr int kSlotsWritten = 19;

// Filled in two steps: readRateSlots sets the fields that come from the table, then TotalJSJ adds
// the two labour sums taken from the sheet.
struct RateSlot {
    bool present = false;
    QString name;
    QString zcCode;
    QString description;  // SM
    double rate = 0;      // FL
    double share = 0;     // RGFL
    double labour = 0;    // S
    double baseLabour = 0;  // S0
};

// The slot a norm of installation volume v and item number n feeds; 0 none.
int slotOf(double v, double n)
{
    // The volume must match exactly. An empty cell reads as 0 and so feeds no slot.
    if (v == 2) return 1;
    // Item numbers 1 to 114 feed slot 2; everything else in the volume, an item reading 0
    // included, feeds slot 3.
    if (v == 3) return n > 0 && n < 115 ? 2 : 3;
    if (v == 4) return 4;
    if (v == 5) return n > 0 && n < 616 ? 7 : 8;
    if (v == 6) return 9;
    if (v == 7) return 10;
    if (v == 8) return 11;
    if (v == 9) return 12;
    if (v == 10) return 13;
    if (v == 11) {
        if (n > 0 && n < 293) return 14;
        // Slot 16 takes items 934 to 1125, which lie between the two stretches of slot 15: 304 to
        // 933 and 1166 to 1334. Items of this volume outside all these ranges feed no slot.
        if (n > 933 && n < 1126) return 16;
        if ((n > 303 && n < 934) || (n > 1165 && n < 1335)) return 15;
        return 0;
    }
    if (v == 13) return 17;
    return 0;
}

// isGeneratedRateRow recognises unmarked rows by this shape: the description first, then a text
// with the multiplication sign and the labour-share words, ending in a percent sign. A change of
// wording here must keep that test working.
QString rateText(const RateSlot& slot)
{
    return slot.description + plainNumber(slot.labour) + QStringLiteral("×") + plainNumber(slot.rate)
           + QStringLiteral("%,人工占") + plainNumber(slot.share) + QStringLiteral("%");
}

// Reads table jsj into the rateSlots. Records whose slot is not a whole number from 1 to 20 are left
// out and named in the message, before anything of the sheets changes.
std::array<RateSlot, kSlots + 1> readRateSlots()
{
    // One entry more than there are slots, so that a record's number is its index; entry 0 is
    // never filled.
    std::array<RateSlot, kSlots + 1> rateSlots{};
    QStringList outside;
    db::Recordset rs = editor::mainConnection().query(QStringLiteral("SELECT Code, Name, ZCCode, FL, RGFL, SM FROM jsj"));
    for (; !rs.eof(); rs.moveNext()) {
        const double code = rs.isNull(0) ? 0 : rs.number(0);
        // Written as a negated range test so that a value that is not a number is refused as well.
        // A code of 2.5 fails the floor comparison, and a null code was read as 0.
        if (!(code >= 1 && code <= kSlots && code == std::floor(code))) {
            outside.append(rs.isNull(0) ? QStringLiteral("(空)") : rs.text(0));
            continue;
        }
        // When two records carry the same number, the one read later replaces the fields of the
        // earlier.
        RateSlot& slot = rateSlots[static_cast<size_t>(code)];
        slot.present = true;
        slot.name = rs.isNull(1) ? QString() : rs.text(1);
        slot.zcCode = rs.isNull(2) ? QString() : rs.text(2);
        slot.rate = rs.isNull(3) ? 0 : rs.number(3);
        slot.share = rs.isNull(4) ? 0 : rs.number(4);
        slot.description = rs.isNull(5) ? QString() : rs.text(5);
    }
    if (!outside.isEmpty())
        ui::Warning(QStringLiteral("安装脚手架费率表中编号为 %1 的记录不在 1 至 20 之间，已跳过。")
                        .arg(outside.join(QStringLiteral("、"))));
    return rateSlots;
}

bool isGeneratedRateRow(const grid::GridModel& g, int row, const std::array<RateSlot, kSlots + 1>& rateSlots)
{
    if (cellValue(g, row, C::ExplanationCoefficient) == -1)
        return true;
    // Rows written before they carried the mark: their shape and a text of the table.
    if (!g.text(row, C::Code).isEmpty() || cellValue(g, row, C::RowKind) != 9 || g.text(row, C::Unit) != kYuan
        || g.text(row, C::AuxText) != kYuan || g.text(row, C::Quantity) != kRateQuantity)
        return false;
    const QString name = g.text(row, C::Name);
    for (const RateSlot& slot : rateSlots) {
        if (!slot.present || !name.startsWith(slot.description))
            continue;
        const QString rest = name.mid(slot.description.size());
        if (rest.contains(QStringLiteral("×")) && rest.endsWith(QStringLiteral("%"))
            && rest.contains(QStringLiteral("%,人工占")))
            return true;
    }
    return false;
}

}  // namespace

void SheetRecalc::TotalRGZB(int SendKind)
{
    // SendKind 1 selects 说明-144; any other value selects 说明-173.
    const LabourShareItem& item = kLabourShare[SendKind == 1 ? 0 : 1];
    const UnitWorkFacts facts = m_pricing.facts();
    if (facts.mainSystem != kInstallationSystem)
        return;
    const QString code = QString::fromUtf8(item.code);
    const double holderId = facts.billSpec == 2 ? item.holder2013 : item.holderOther;
    try {
        grid::GridModel& g = m_sheet(kSubItemSheet);
        for (int n = g.rows() - 1; n > C::FirstDataRow; --n) {
            // An empty level cell reads as 0 too, so it is the record number that singles out the
            // holder.
            if (cellValue(g, n, C::Level) != 0 || cellValue(g, n, C::RecordId) != holderId)
                continue;
            // The labour of the level-1 rows above, up to the part's title or subtotal.
            double labour = 0, baseLabour = 0;
            // The walk begins at the holder itself, which is level 0 and adds nothing, though its
            // kind can end the walk. The item's own row lies below the holder and so stays out of
            // the sum it is charged on.
            for (int r = n; r >= C::FirstDataRow; --r) {
                const double kind = cellValue(g, r, C::RowKind);
                if (kind == kTitle || kind == kMarker)
                    break;
                if (cellValue(g, r, C::Level) == 1) {
                    labour += cellValue(g, r, C::LabourAmount);
                    baseLabour += cellValue(g, r, C::BaseLabourAmount);
                }
            }
            // A holder whose first row is something else keeps it as it is; the holders above
            // are still served.
            const int row = nodeGroup(g, n).firstChild;
            // nodeGroup gives -1 when the holder has no child node or is not a node itself.
            if (row < 0 || g.text(row, C::Code) != code)
                continue;
            g.setText(row, C::Name, QStringLiteral("人工费合计") + plainNumber(labour) + QStringLiteral("×")
                                        + plainNumber(item.rate) + QStringLiteral("%,人工占") + plainNumber(item.share)
                                        + QStringLiteral("%"));
            g.setText(row, C::Unit, kYuan);
            g.setText(row, C::AuxText, kYuan);
            writeRatePrices(g, row, labour, baseLabour, item.rate, item.share);
            m_pricing.TotalCurrentPrice(g, row);
        }
    } catch (const std::exception& e) {
        // A failure ends the whole pass with a warning; holders further down that were already
        // served keep their new values.
        ui::Warning(errorDescription(e));
    }
}

ScaffoldingBases ScaffoldingBasesOf(const grid::GridModel& items)
{
    ScaffoldingBases bases{};
    for (int r = C::FirstDataRow; r < items.rows(); ++r) {
        if (cellValue(items, r, C::RowSystem) != kInstallationSystem || cellValue(items, r, C::Level) != 1)
            continue;
        // Rows of one slot are added together: volume 3, items 50 and 100, with labour 200 and 300
        // give slot 2 a base of 500.
        const int slot = slotOf(cellValue(items, r, C::Volume), cellValue(items, r, C::Item));
        if (slot > 0) {
            bases.labour[size_t(slot)] += cellValue(items, r, C::LabourAmount);
            bases.baseLabour[size_t(slot)] += cellValue(items, r, C::BaseLabourAmount);
        }
    }
    return bases;
}

void SheetRecalc::TotalJSJ(int SendKind)
{
    const UnitWorkFacts facts = m_pricing.facts();
    if (facts.mainSystem != kInstallationSystem)
        return;
    const bool normMode = SendKind == 1;
    grid::GridModel& items = m_sheet(kSubItemSheet);
    // Reads the sheet at the moment of the call, so it stays correct while removeRowsWhere is
    // deleting rows.
    const auto generated = [&](int r) { return cellValue(items, r, C::ExplanationCoefficient) == -1; };

    // Switched off in norm mode: the earlier items go, no new ones come.
    if (normMode && items.colData(FBSettings::NoAutoScaffoldingCol).toDouble() == 1) {
        grid::GridModel::BatchUpdate batch(items);
        removeRowsWhere(items, C::FirstDataRow, items.rows() - 1, generated);
        return;
    }

    // Read before any row is removed, so a query that throws leaves the earlier rate rows in
    // place.
    std::array<RateSlot, kSlots + 1> rateSlots = readRateSlots();

    const ScaffoldingBases bases = ScaffoldingBasesOf(items);
    for (size_t slot = 1; slot < rateSlots.size(); ++slot) {
        rateSlots[slot].labour = bases.labour[slot];
        rateSlots[slot].baseLabour = bases.baseLabour[slot];
    }

    // Bill mode leaves the code cell alone and puts the bare rate text in the name, which is the
    // form isGeneratedRateRow looks for. Norm mode adds the system, a code and the slot's name in
    // front.
    const auto fill = [&](grid::GridModel& g, int row, const RateSlot& slot) {
        if (normMode) {
            g.setText(row, C::RowSystem, QString::number(facts.mainSystem));
            g.setText(row, C::Code, QStringLiteral("说明-") + slot.zcCode);
            g.setText(row, C::Name, slot.name + QStringLiteral(",") + rateText(slot));
        } else {
            g.setText(row, C::Name, rateText(slot));
        }
        g.setText(row, C::Unit, kYuan);
        g.setText(row, C::AuxText, kYuan);
        g.setText(row, C::BaseQuantity, kRateQuantity);
        g.setText(row, C::Quantity, kRateQuantity);
        writeRatePrices(g, row, slot.labour, slot.baseLabour, slot.rate, slot.share);
        // The mark that tells the rows this operation wrote from the user's (also in bill mode,
        // where it keeps rows the user added under the scaffolding item).
        g.setText(row, C::ExplanationCoefficient, kGeneratedMark);
    };

    if (normMode) {
        grid::GridModel::BatchUpdate batch(items);
        removeRowsWhere(items, C::FirstDataRow, items.rows() - 1, generated);
        // Stays 0 when no row has a code; the new rows then go in at row 1.
        int anchor = 0;
        for (int r = items.rows() - 1; r >= C::FirstDataRow; --r) {
            if (!items.text(r, C::Code).isEmpty()) {
                anchor = r;
                break;
            }
        }
        // New rows go below a subtotal that directly follows the last coded row, unless that
        // subtotal is the sheet's last row. With the last code in row 9 and a subtotal in row 10,
        // a sheet of 12 rows gets them at row 11, a sheet of 11 rows at row 10.
        if (anchor > 0 && anchor + 1 < items.rows() - 1
            && cellValue(items, anchor + 1, C::RowKind) == static_cast<int>(SheetRowKind::Subtotal))
            ++anchor;
        editor::SheetContext& context = m_context();
        // Every row is inserted at the same place and pushes the previous ones down, so counting
        // backwards leaves the slots in ascending order. A slot without labour gets no row.
        for (int s = kSlotsWritten; s >= 1; --s) {
            if (rateSlots[size_t(s)].labour == 0)
                continue;
            const int row = anchor + 1;
            items.insertRows(row);
            fill(items, row, rateSlots[size_t(s)]);
            // The new row is made current before MakeAsJS runs on the sheet; the code column
            // stands in when no column is current.
            items.setCurrentCell(row, items.col() >= 0 ? items.col() : C::Code);
            editor::MakeAsJS(items, context);
            m_pricing.TotalCurrentPrice(items, row);
        }
        return;
    }

    // In bill mode the rows go to the measure sheet, while their labour bases still come from the
    // sub-item sheet.
    grid::GridModel& measures = m_sheet(kMeasureSheet);
    grid::GridModel::BatchUpdate batch(measures);
    int bill = -1;
    for (int r = C::FirstDataRow; r < measures.rows() && bill < 0; ++r) {
        if (cellValue(measures, r, C::Level) != 0)
            continue;
        // The code only has to contain the digits, so a longer code built on them matches too. The
        // first matching level-0 row wins.
        if (facts.billSpec == 2 ? measures.text(r, C::Code).contains(QLatin1String("031301017"))
                                : cellValue(measures, r, C::RecordId) == 27)
            bill = r;
    }
    if (bill < 0)
        return;
    const NodeGroup group = nodeGroup(measures, bill);
    // The group's bounds were taken before the removal and hold throughout it, because rows are
    // removed from the end upwards. Rows the test does not recognise stay under the bill item.
    if (group.firstChild >= 0)
        removeRowsWhere(measures, group.firstChild, group.end,
                        [&](int r) { return isGeneratedRateRow(measures, r, rateSlots); });
    for (int s = kSlotsWritten; s >= 1; --s) {
        if (rateSlots[size_t(s)].labour == 0)
            continue;
        // Directly beneath the bill item, so the generated rows stand above the rows that were
        // kept, again in ascending slot order.
        measures.insertRows(bill + 1);
        fill(measures, bill + 1, rateSlots[size_t(s)]);
        m_pricing.TotalCurrentPrice(measures, bill + 1);
    }
}

}  // namespace pricing
