// The table writers of a Rizhao exchange file: the header, the bills with their norm-level rows,
// the measure items, the other items, the materials and the fee sheet of one unit work.
#include "ebid/rizhao/RizhaoExport.h"

#include "ebid/common/EbidCommon.h"
#include "editor/sheets/SheetColumns.h"
#include "foundation/AppError.h"
#include "foundation/CheckedNumber.h"
#include "foundation/modFuction.h"
#include "platform/db/Connection.h"
#include "platform/db/RowWriter.h"
#include "platform/grid/GridModel.h"

#include <array>

namespace rizhao {

namespace SC = SheetColumns;

namespace {

QString text(const grid::GridModel& g, int row, int col) { return g.text(row, col); }
// A cell's text number: the number its text begins with, 0 for anything else.
double number(const grid::GridModel& g, int row, int col) { return checked::leadingNumberOf(g.text(row, col)); }
// A cell's value: its number, a text ending in "%" as a fraction.
double value(const grid::GridModel& g, int row, int col) { return ebid::cellValue(g.text(row, col)); }
// A page row's mark (its row data): -2 subtotal, -10 total, 0 on every row that has none.
int markOf(const grid::GridModel& g, int row)
{
    const QVariant data = g.rowData(row);
    return data.isValid() ? checked::roundedIntegerOr<int>(data.toDouble(), 0) : 0;
}

// A page of the unit work: false when it has none; a damaged page fails the writer, naming it.
bool loadPage(const UnitWorkContext& uw, const QString& name, grid::GridModel& page)
{
    if (uw.folder.isEmpty())
        return false;
    QString error;
    const ebid::PageLoad load = ebid::loadPage(uw.folder, name, page, &error);
    if (load == ebid::PageLoad::Damaged)
        throw AppError(0, name, QStringLiteral("页面 %1 已损坏：%2").arg(name, error));
    return load == ebid::PageLoad::Loaded;
}

QVariant attrOf(const SplitName& split) { return split.hasAttr ? QVariant(split.attr) : QVariant(); }

bool bid(const UnitWorkContext& uw) { return uw.kind == DocKind::Bid; }

// The norm-level rows beneath the items, one writer for the rows of a sheet.
db::RowWriter normRows(UnitWorkContext& uw)
{
    return db::RowWriter(*uw.db, QStringLiteral("Project_DE"),
                         QStringLiteral("TypeId, TreeId, Code, Title, Unit, gclNumber, SumR_P, SumC_P, SumJ_P, SumR, SumC, SumJ,"
                                        " Price, Addup, AdjustR, AdjustC, AdjustJ, deKind"));
}

// A norm-level row beneath an item: TypeId 1 under a bill, 2 under a measure item.
void addNormRow(db::RowWriter& rows, const grid::GridModel& page, int row, int typeId, qint64 parent)
{
    rows.add({typeId, parent, text(page, row, SC::Code), text(page, row, SC::Name), text(page, row, SC::Unit),
              number(page, row, SC::Quantity), number(page, row, SC::BaseLabourPrice), number(page, row, SC::BaseMaterialPrice),
              number(page, row, SC::BaseMachinePrice), number(page, row, SC::LabourPrice), number(page, row, SC::MaterialPrice),
              number(page, row, SC::MachinePrice), number(page, row, SC::UnitPrice), number(page, row, SC::Amount), 1, 1, 1,
              deKindOf(number(page, row, SC::RowSystem))});
}

// The price fields an item row of a bid carries (a tender's keep the template's 0): each of the
// labour, material and machine parts at province prices (the _P fields: the base prices the
// sheet keeps per unit of the item) and at the unit work's prices, the fee and profit parts,
// price, amount, provisional sum, and the rates that priced its fees.
//
// The rates are those of the fee template the editor priced the item with, found by its code and
// row system as the pricing finds it, not by qdKind alone: 2013 codes of 01 hold building and
// decoration items (块料楼地面, 011102003, is priced at the decoration rates), and the measure
// list holds its 0117 items once for each specialty. An item whose qdKind lies outside 1 to 5
// states no rates.
std::array<double, 13> itemPrices(const UnitWorkContext& uw, const grid::GridModel& page, int row, int qdKind)
{
    if (!bid(uw))
        return {};
    const ebid::FeeClassing classing{uw.billSpec, uw.specialty};
    const long specialty = qdKind >= 1 && qdKind <= 5
                               ? classing.templateSpecialty(text(page, row, SC::Code), number(page, row, SC::RowSystem))
                               : 0;
    const bool rated = specialty >= 1 && specialty <= 5;
    return {number(page, row, SC::BaseLabourPrice), number(page, row, SC::CompositeLabour),
            number(page, row, SC::BaseMaterialPrice), number(page, row, SC::CompositeMaterial),
            number(page, row, SC::BaseMachinePrice), number(page, row, SC::CompositeMachine),
            number(page, row, SC::ManagementFee), number(page, row, SC::Profit), number(page, row, SC::UnitPrice),
            number(page, row, SC::Amount), number(page, row, SC::ProvisionalPrice),
            rated ? uw.rates.management[size_t(specialty - 1)] : 0.0, rated ? uw.rates.profit[size_t(specialty - 1)] : 0.0};
}

const QString kPriceFields = QStringLiteral(
    "SumR_P, SumR, SumC_P, SumC, SumJ_P, SumJ, ChargeManager, ChargeLR, Price, Addup, TmpPrice, RateGLF, RateLR");

// The coded rows of a sheet: level 0 an item (written by `item`, which gives its id), level 1 or
// more a norm-level row under the last item, for a bid with norm details. The items' ids are
// given as the table would number them, so that the rows go in batches.
template <class Item>
void writeSheet(UnitWorkContext& uw, const grid::GridModel& page, const QString& itemTable, int typeId, Item item)
{
    qint64 parent = 0;
    qint64 nextId = db::nextAutoNumber(*uw.db, itemTable);
    const bool norms = bid(uw) && uw.withNorms;
    db::RowWriter normWriter = normRows(uw);
    for (int row = SC::FirstDataRow; row < page.rows(); ++row) {
        if (text(page, row, SC::Code).isEmpty())
            continue;
        const double level = number(page, row, SC::Level);
        if (level == 0) {
            parent = nextId++;
            item(row, parent);
        } else if (level >= 1 && norms) {
            addNormRow(normWriter, page, row, typeId, parent);
        }
    }
    normWriter.flush();
}

}  // namespace

void WriteProjectXX(UnitWorkContext& uw)
{
    uw.db->execute(QStringLiteral("INSERT INTO Project_XX (Type, Author, Project_NM, Project_PRC, Project_AREA, FileDate,"
                                  " CL_Area, CL_Date, Project_JS, Project_SG) VALUES (1, ?, ?, ?, ?, ?, '', '', ?, ?)"),
                   {uw.publisher, uw.tree.name, uw.tree.cost, uw.tree.area,
                    uw.builtAt.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")), uw.tree.client, uw.tree.info20});
}

void WriteProjectQD(UnitWorkContext& uw)
{
    grid::GridModel fb;
    if (!loadPage(uw, UnitWorkFiles::FB, fb))
        return;
    const QString table = QStringLiteral("Project_QD");
    db::RowWriter items(*uw.db, table, QStringLiteral("ID, Code, Title, Attr, Unit, gclNumber, qdKind, ") + kPriceFields);
    writeSheet(uw, fb, table, 1, [&](int row, qint64 id) {
        const QString code = text(fb, row, SC::Code);
        const SplitName split = splitName(text(fb, row, SC::Name));
        const int kind = qdKindOf(code);
        const std::array<double, 13> p = itemPrices(uw, fb, row, kind);
        items.add({id, code, split.title, attrOf(split), text(fb, row, SC::Unit), number(fb, row, SC::Quantity), kind, p[0], p[1],
                   p[2], p[3], p[4], p[5], p[6], p[7], p[8], p[9], p[10], p[11], p[12]});
    });
    items.flush();
}

void WriteProjectCS(UnitWorkContext& uw)
{
    grid::GridModel cs;
    if (!loadPage(uw, UnitWorkFiles::CS, cs))
        return;
    const QString table = QStringLiteral("Project_CS");
    db::RowWriter items(*uw.db, table,
                        QStringLiteral("ID, Code, Title, Attr, Unit, gclNumber, qdKind, jfBase, jfRate, jfFlag, ") + kPriceFields);
    writeSheet(uw, cs, table, 2, [&](int row, qint64 id) {
        const QString code = text(cs, row, SC::Code);
        const SplitName split = splitName(text(cs, row, SC::Name));
        const int kind = qdKindOf(code);
        // The rate in percent of a rate-based item; a negative rate is a rate too.
        const double rate = number(cs, row, SC::Features);
        const bool rated = rate != 0;
        const std::array<double, 13> p = itemPrices(uw, cs, row, kind);
        items.add({id, code, split.title, attrOf(split), text(cs, row, SC::Unit), number(cs, row, SC::Quantity), kind,
                   rated ? QVariant(jfBaseOf(code)) : QVariant(), rated ? rate : 0.0, rated ? 3 : 1, p[0], p[1], p[2], p[3],
                   p[4], p[5], p[6], p[7], p[8], p[9], p[10], p[11], p[12]});
    });
    items.flush();
}

// ---- other items ---------------------------------------------------------------------------------

namespace {

// Columns of the other-item pages as the editor writes them.
namespace QtCols {
inline constexpr int Number = 1, Name = 2, Unit = 3, Amount = 6;
}
namespace ProvisionalCols {  // QT_1, and QT_3 with the work content in place of the unit
inline constexpr int Name = 1, Unit = 2, Content = 2, Amount = 5, Remark = 6;
}
namespace DayWorkCols {  // QT_4
inline constexpr int Name = 3, Unit = 4, Quantity = 5, Price = 6, Amount = 7;
}
namespace ServiceCols {  // QT_5
inline constexpr int Name = 1, Value = 2, Content = 3, Rate = 4, Amount = 5;
}

}  // namespace

void WriteProjectQT(UnitWorkContext& uw)
{
    grid::GridModel page;
    // Without the summary page no other-item table is written, whatever detail pages exist.
    if (!loadPage(uw, UnitWorkFiles::QT, page))
        return;
    for (int row = 1; row < page.rows(); ++row) {
        if (text(page, row, QtCols::Number).isEmpty())
            continue;
        uw.db->execute(QStringLiteral("INSERT INTO Project_QT (Code, Title, Unit, Price) VALUES (?, ?, ?, ?)"),
                       {text(page, row, QtCols::Number), text(page, row, QtCols::Name), text(page, row, QtCols::Unit),
                        value(page, row, QtCols::Amount)});
    }
    namespace P = ProvisionalCols;
    if (loadPage(uw, UnitWorkFiles::QTn(1), page))
        for (int row = 1; row < page.rows(); ++row) {
            if (text(page, row, P::Unit).isEmpty() || markOf(page, row) < 0)
                continue;
            uw.db->execute(QStringLiteral("INSERT INTO Project_ZL (Title, Unit, Price, Mem) VALUES (?, ?, ?, ?)"),
                           {text(page, row, P::Name), text(page, row, P::Unit), number(page, row, P::Amount),
                            text(page, row, P::Remark)});
        }
    if (loadPage(uw, UnitWorkFiles::QTn(3), page))
        for (int row = 1; row < page.rows(); ++row) {
            if (text(page, row, P::Name).isEmpty() || markOf(page, row) < 0)
                continue;
            uw.db->execute(QStringLiteral("INSERT INTO Project_ZYZG (Title, Content, Price, Mem) VALUES (?, ?, ?, ?)"),
                           {text(page, row, P::Name), text(page, row, P::Content), number(page, row, P::Amount),
                            text(page, row, P::Remark)});
        }
    namespace D = DayWorkCols;
    if (loadPage(uw, UnitWorkFiles::QTn(4), page))
        for (int row = 1; row < page.rows(); ++row) {
            // Group titles, subtotals and the total carry no quantity.
            if (number(page, row, D::Quantity) == 0 || text(page, row, D::Name).isEmpty())
                continue;
            uw.db->execute(QStringLiteral("INSERT INTO Project_JRG (Title, Unit, Amnt, Price, Addup) VALUES (?, ?, ?, ?, ?)"),
                           {text(page, row, D::Name), text(page, row, D::Unit), number(page, row, D::Quantity),
                            number(page, row, D::Price), number(page, row, D::Amount)});
        }
    namespace S = ServiceCols;
    if (loadPage(uw, UnitWorkFiles::QTn(5), page))
        for (int row = 1; row < page.rows(); ++row) {
            if (text(page, row, S::Name).isEmpty() || markOf(page, row) < 0)
                continue;
            // The page holds a percentage, the table a fraction.
            uw.db->execute(QStringLiteral("INSERT INTO Project_ZCB (Title, Value, Content, Rate, Price) VALUES (?, ?, ?, ?, ?)"),
                           {text(page, row, S::Name), number(page, row, S::Value), text(page, row, S::Content),
                            ebid::significant15(value(page, row, S::Rate) / 100.0), number(page, row, S::Amount)});
        }
}

// ---- materials -----------------------------------------------------------------------------------

namespace {

// The longest text an Access text field of the template takes.
constexpr int kTextField = 255;

}  // namespace

void WriteProjectCLB(UnitWorkContext& uw)
{
    namespace C = CJGridColumns;
    grid::GridModel cj;
    if (!loadPage(uw, UnitWorkFiles::CJ, cj))
        return;
    ebid::requireCurrentAnalysis(cj);
    for (int row = 1; row < cj.rows(); ++row) {
        const QString raw = text(cj, row, C::Code);
        if (raw.isEmpty())
            continue;
        const QString code = ebid::materialCode(raw);
        const QString name = text(cj, row, C::Name);
        const QString unit = text(cj, row, C::Unit);
        // A row the exchange file cannot take is told by its code, not later by the file's field.
        for (const QString* field : {&code, &name, &unit})
            if (field->size() > kTextField)
                throw AppError(0, QStringLiteral("Project_CLB"),
                               QStringLiteral("材料“%1”的编码、名称或单位超过 %2 个字符，无法写入材料表").arg(raw).arg(kTextField));
        try {
            uw.db->execute(QStringLiteral("INSERT INTO Project_CLB (MaterialKind, Code, jcName, jcUnit, amnt, Price_P, Price_C,"
                                          " Price_S, bYJ, bMain, isOwner, temporarily, Speciality)"
                                          " VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                           {materialKindOf(text(cj, row, C::KindCode)), code, name, unit, number(cj, row, C::Quantity),
                            number(cj, row, C::BasePrice), number(cj, row, C::RegionPrice), number(cj, row, C::MarketPrice),
                            number(cj, row, C::DifferenceAmount) == 0 ? 1 : 0, number(cj, row, C::MainMaterialList) != 0 ? 1 : 0,
                            number(cj, row, C::OwnerSupplied) != 0 ? 1 : 0, number(cj, row, C::Provisional) != 0 ? 1 : 0,
                            specialityOf(value(cj, row, C::NormBase))});
        } catch (const std::exception& e) {
            throw AppError(0, QStringLiteral("Project_CLB"), QStringLiteral("材料“%1”无法写入材料表：%2").arg(raw, errorDescription(e)));
        }
    }
}

// ---- the fee sheet -------------------------------------------------------------------------------

// Every fee sheet that states the unit work's total: its one sheet, or in norm mode the sheet of
// each fee class one after another, so that the fee rows add up to Project_XX's price.
void WriteProjectFY(UnitWorkContext& uw)
{
    namespace F = FeeColumns;
    for (const QString& page : uw.feePages) {
        grid::GridModel fy;
        if (!loadPage(uw, page, fy))
            continue;
        const auto rate = [&](int row) { return ebid::significant15(value(fy, row, F::Rate) * 100.0); };
        int fees = 0;  // the last row that names 规费
        const int last = fy.rows() - 1;
        for (int row = 1; row <= last; ++row) {
            uw.db->execute(QStringLiteral("INSERT INTO Project_FY (Title, CalcExpress, Rate, Price) VALUES (?, ?, ?, ?)"),
                           {text(fy, row, F::Name), text(fy, row, F::BaseText), rate(row), value(fy, row, F::Amount)});
            if (text(fy, row, F::Name).contains(QStringLiteral("规费")))
                fees = row;
        }
        // From the fees by regulation down to the row before the total.
        if (fees > 1)
            for (int row = fees; row < last; ++row)
                uw.db->execute(QStringLiteral("INSERT INTO Project_GFSJ (Title, Base, Rate, Price) VALUES (?, ?, ?, ?)"),
                               {text(fy, row, F::Name), text(fy, row, F::BaseText), rate(row), value(fy, row, F::Amount)});
    }
}

const QList<Writer>& writers()
{
    static const QList<Writer> list = {
        {QStringLiteral("[gcxx]"), false, WriteProjectXX},
        {QStringLiteral("[-qd]"), false, WriteProjectQD},
        {QStringLiteral("[cs]"), false, WriteProjectCS},
        {QStringLiteral("-qt"), false, WriteProjectQT},
        {QString(), true, WriteProjectCLB},
        {QStringLiteral("[-fy]"), true, WriteProjectFY},
    };
    return list;
}

// ---- rules ---------------------------------------------------------------------------------------

SplitName splitName(const QString& name)
{
    const qsizetype lineBreak = name.indexOf(QStringLiteral("\r\n"));
    if (lineBreak >= 0)
        return {name.left(lineBreak), name.mid(lineBreak + 2), true};
    const qsizetype semicolon = name.indexOf(u';');
    if (semicolon >= 0)
        return {name.left(semicolon), name.mid(semicolon + 1), true};
    return {name, QString(), false};
}

int qdKindOf(const QString& code)
{
    // Kind 1 (bill and measure codes) follows the rules of the editions before 2013.
    return checked::roundedIntegerOr<int>(double(modFuction::GetCodeClass(code, 1, 1)), 0);
}

int deKindOf(double normSystem)
{
    if (normSystem == 1 || normSystem == 3)
        return 1;
    if (normSystem == 5)
        return 2;
    if (normSystem == 8)
        return 3;
    return 4;
}

QString jfBaseOf(const QString& code)
{
    const QString pair = code.mid(2, 2);
    if (pair == QLatin1String("01"))
        return QStringLiteral("直接费");
    if (pair == QLatin1String("04"))
        return QStringLiteral("人工费+机械费");
    if (pair == QLatin1String("02") && (code == QLatin1String("CS02007") || code == QLatin1String("cs0201008001")))
        return QStringLiteral("直接费");
    return QStringLiteral("人工费");
}

int materialKindOf(const QString& kindCode)
{
    if (kindCode == CJKind::Labour)
        return 1;
    if (kindCode == CJKind::Machine)
        return 3;
    if (kindCode == CJKind::MainMaterial)
        return 4;
    return 2;
}

int specialityOf(double normSystem)
{
    if (normSystem == 3)
        return 2;
    if (normSystem == 5)
        return 3;
    return 1;
}

}  // namespace rizhao
