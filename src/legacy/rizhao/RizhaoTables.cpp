#include "legacy/rizhao/RizhaoTables.h"

#include "ebid/common/EbidCommon.h"
#include "ebid/rizhao/RizhaoExport.h"
#include "editor/sheets/SheetColumns.h"
#include "foundation/AppError.h"
#include "foundation/CheckedNumber.h"
#include "foundation/NumberText.h"
#include "foundation/modFuction.h"
#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"
#include "platform/db/RowWriter.h"

#include <cmath>
#include <vector>

namespace legacyrz {
namespace {

namespace S = SheetColumns;

// A cell's number by the leading-number rule. A number beyond every double ("1e999") is none.
double number(const grid::GridModel& g, int row, int col)
{
    const double v = checked::leadingNumberOf(g.text(row, col));
    return std::isfinite(v) ? v : 0.0;
}

// The formats the tables' texts are written in.
const QString kAmount = QStringLiteral("0.00");
const QString kPerUnit = QStringLiteral("0.0000");
const QString kCode = QStringLiteral("00000");

// A value in one of those formats. A result of no amount's size (a huge quantity times a price)
// is written as no value: its text would not hold its digits, nor fit the field.
QVariant formatted(double value, const QString& format)
{
    if (!checked::isAmountInRange(value))
        return QVariant();
    return modFuction::FormatNumber(value, format);
}

// A number written into a text field as the database turns a double into text: up to 15
// significant digits, no trailing zeros.
QVariant plain(double value)
{
    if (!std::isfinite(value))
        return QVariant();
    return modFuction::PlainNumber(value);
}

QString ordinal(int n) { return QStringLiteral("%1").arg(n, 4, 10, QLatin1Char('0')); }

// Latin letters folded, as the table's text comparison folds them; other characters as they are.
QString folded(const QString& text)
{
    QString out = text;
    for (QChar& c : out)
        if (c >= u'A' && c <= u'Z')
            c = QChar(c.unicode() + (u'a' - u'A'));
    return out;
}

QString catalogueKey(const QString& decode, int lx) { return QString::number(lx) + u'|' + folded(decode); }

// The resources of the unit work's sub-item rows, by sheet row as of its last resource analysis
// (none when the unit work has no analysis: its sheets hold nothing it lists).
struct Resource {
    QVariant sysCode;
    double number = 0;
};
QHash<long long, std::vector<Resource>> resourcesByRow(db::Connection& gccj)
{
    QHash<long long, std::vector<Resource>> out;
    if (!gccj.isOpen())
        return out;
    for (db::Recordset rs = gccj.query(QStringLiteral("SELECT DMXH, SysCode, Number FROM DMCJ WHERE TabXH = 2")); !rs.eof();
         rs.moveNext()) {
        if (rs.isNull(0))
            continue;
        const double n = rs.number(2);
        out[rs.integer(0)].push_back({rs.value(1), std::isfinite(n) ? n : 0.0});
    }
    return out;
}

const QString kBillTable = QStringLiteral("Project_Bill");
const QString kBillFields = QStringLiteral(
    "BillID, Type, WBSID, BillCode, BOQ, Name, Unit, GCLNumber, TolFare, UnitFare, RGFare, CLFare, JXFare, GLFare, LRFare,"
    " ZGFare, ParentID, CataCode");
const QString kInsertProject = QStringLiteral("INSERT INTO Project_Bill (Type, WBSID, Name) VALUES (?, ?, ?)");
const QString kInsertUnit = QStringLiteral("INSERT INTO Project_Bill (Type, WBSID, Name, ParentID) VALUES (?, ?, ?, ?)");

}  // namespace

CatalogueCodes::CatalogueCodes(db::Connection& library)
{
    if (!library.isOpen() || !library.tableExists(kCatalogueTable))
        throw AppError(0, kCatalogueTable, QStringLiteral("主数据库中没有目录编码表 %1，无法生成日照评标文件。").arg(kCatalogueTable));
    for (db::Recordset rs = library.query(QStringLiteral("SELECT decode, lx, CataCode FROM PKPMIndex")); !rs.eof(); rs.moveNext()) {
        if (rs.isNull(0) || rs.isNull(1))
            continue;
        const std::optional<int> lx = checked::toInteger<int>(rs.number(1));
        if (!lx)
            continue;
        // The first row of a code and kind is the one a lookup finds.
        const QString key = catalogueKey(rs.text(0), *lx);
        if (!m_codes.contains(key))
            m_codes.insert(key, rs.text(2));
    }
}

QString CatalogueCodes::GetCataCode(const QString& decode, int lx) const { return m_codes.value(catalogueKey(decode, lx)); }

int SpecialityOf(const QString& text)
{
    static const QString names[] = {QStringLiteral("建筑"), QStringLiteral("装饰"), QStringLiteral("安装"), QStringLiteral("市政")};
    for (int n = 0; n < 4; ++n)
        if (text == names[n] || text == names[n] + QStringLiteral("工程"))
            return n + 1;
    return 1;
}

QString NormCode(const grid::GridModel& gc, int row)
{
    const double kind = number(gc, row, S::RowKind);
    if (kind > 0 && kind < 4) {
        if (number(gc, row, S::Chapter) > 0)
            return gc.text(row, S::Volume) + u'-' + gc.text(row, S::Chapter) + u'-' + gc.text(row, S::Item);
        return gc.text(row, S::Volume) + u'-' + gc.text(row, S::Item);
    }
    return gc.text(row, S::Code);
}

void WriteProjectBill(db::Connection& pb, db::Connection& gccj, const UnitPages& pages, const CatalogueCodes& codes,
                      UnitWorkRun& run)
{
    if (!pages.hasFB)
        return;
    // The tree's root once per run, before the first unit work's row: its unit works hang on it.
    if (run.projectBillId == 0) {
        pb.execute(kInsertProject, {0, 1, run.projectName});
        run.projectBillId = pb.lastInsertId();
    }
    pb.execute(kInsertUnit, {1, run.wbs, run.name, run.projectBillId});
    const long long unitId = pb.lastInsertId();

    const QHash<long long, std::vector<Resource>> resources = resourcesByRow(gccj);
    // Many rows: they go in batches, each bill row with the ID the database would give it, so
    // that the rows below it and their resources can name it before it is written.
    db::RowWriter billRows(pb, kBillTable, kBillFields);
    db::RowWriter contents(pb, QStringLiteral("Project_Content"), QStringLiteral("BillID, ResouceID, OriginID, ProNumber, OriginNumber"));
    qint64 nextId = db::nextAutoNumber(pb, kBillTable);
    const grid::GridModel& gc = pages.gc;
    int billCount = 0, items = 0;
    qint64 billId = 0;
    double billQuantity = 0;
    QString billWbs;
    for (int row = 1; row < gc.rows(); ++row) {
        const QString code = gc.text(row, S::Code);
        if (code.isEmpty())
            continue;
        const double quantity = number(gc, row, S::Quantity);
        const double parts[5] = {number(gc, row, S::CompositeLabour), number(gc, row, S::CompositeMaterial),
                                 number(gc, row, S::CompositeMachine), number(gc, row, S::ManagementFee),
                                 number(gc, row, S::Profit)};
        const QString name = gc.text(row, S::Name);
        const QString unit = gc.text(row, S::Unit);
        if (number(gc, row, S::Level) == 0) {
            billWbs = run.wbs + u'.' + ordinal(++billCount);
            items = 0;
            billQuantity = quantity;
            billId = nextId++;
            const QVariant part[5] = {formatted(quantity * parts[0], kAmount), formatted(quantity * parts[1], kAmount),
                                      formatted(quantity * parts[2], kAmount), formatted(quantity * parts[3], kAmount),
                                      formatted(quantity * parts[4], kAmount)};
            billRows.add({billId, 50, billWbs, code, code.left(9), name, unit, quantity, plain(number(gc, row, S::Amount)),
                       plain(number(gc, row, S::UnitPrice)), part[0], part[1], part[2], part[3], part[4],
                       number(gc, row, S::ProvisionalPrice), qint64(unitId), code.left(6)});
            continue;
        }
        // A row below a bill item: its unit price is the sum of its shares per bill unit, its
        // total that price as the field holds it times the bill item's quantity.
        const QVariant unitFare = plain(parts[0] + parts[1] + parts[2] + parts[3] + parts[4]);
        const double storedUnitFare = unitFare.isNull() ? 0.0 : checked::leadingNumberOf(unitFare.toString());
        const QString boq = NormCode(gc, row);
        int kind = checked::toIntegerOr<int>(number(gc, row, S::RowSystem), 0);
        if (kind == 3)
            kind = 1;
        const qint64 itemId = nextId++;
        const QVariant total = formatted(storedUnitFare * billQuantity, kAmount);
        const QVariant part[5] = {formatted(parts[0] * billQuantity, kAmount), formatted(parts[1] * billQuantity, kAmount),
                                  formatted(parts[2] * billQuantity, kAmount), formatted(parts[3] * billQuantity, kAmount),
                                  formatted(parts[4] * billQuantity, kAmount)};
        billRows.add({itemId, 100, billWbs + u'.' + ordinal(++items), code, boq, name, unit, quantity, total, unitFare, part[0],
                   part[1], part[2], part[3], part[4], 0, billId, codes.GetCataCode(boq, kind)});
        // Resources belong to the rows of the sub-item sheet; the measure and other-item rows
        // appended after them have none.
        if (row >= pages.fbRows)
            continue;
        const auto found = resources.constFind(row);
        if (found == resources.constEnd())
            continue;
        for (const Resource& r : *found) {
            const QVariant id = r.sysCode.isNull() ? QVariant() : formatted(r.sysCode.toDouble(), kCode);
            // Per unit of the row; a row of quantity 0 has no such number.
            const QVariant perUnit = quantity == 0 ? QVariant() : formatted(r.number / quantity, kPerUnit);
            contents.add({itemId, id, id, perUnit, perUnit});
        }
    }
    billRows.flush();
    contents.flush();
}

void WriteProjectCLB(db::Connection& pb, const UnitPages& pages, const UnitWorkRun& run)
{
    namespace C = CJGridColumns;
    if (!pages.hasCJ)
        return;
    const grid::GridModel& cj = pages.cj;
    for (int row = 1; row < cj.rows(); ++row) {
        const QString raw = cj.text(row, C::Code);
        if (raw.isEmpty())
            continue;
        const QString code = ebid::materialCode(raw);
        const double market = number(cj, row, C::MarketPrice);
        pb.execute(QStringLiteral("INSERT INTO Project_CLB (bMain, MaterialKind, code, JCName, JCUnit, Amnt, Price_P, Price_S, Price_C,"
                                  " Price_tmp, Speciality, OriginID) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                   {number(cj, row, C::MainMaterialList), rizhao::materialKindOf(cj.text(row, C::KindCode)), code,
                    cj.text(row, C::Name), cj.text(row, C::Unit), number(cj, row, C::Quantity), number(cj, row, C::BasePrice),
                    market, number(cj, row, C::RegionPrice), market, run.speciality, code});
    }
}

void WriteProjectFYRate(db::Connection& pb, const UnitPages& pages, const UnitWorkRun& run)
{
    struct Rate {
        const char16_t* code;
        const char16_t* title;
        double rate;
        double price;
    };
    const Rate rates[] = {
        {u"HJBHF", u"环境保护费", 0.15, pages.measure201},
        {u"WMSGF", u"文明施工费", 0.4, pages.measure200},
        {u"LSF", u"临时设施费", 1, pages.measure202},
        {u"GF-AQSGF", u"规费-安全施工费", 2, pages.safetyAmount},
        {u"GF-GJJ", u"规费-住房公积金", pages.housingRate, pages.housingAmount},
        {u"SJ-SQ", u"税金：市区", pages.taxRate, pages.taxAmount},
    };
    for (const Rate& r : rates)
        pb.execute(QStringLiteral("INSERT INTO Project_FYRate (FYCode, Title, Rate, Price, LBType, LBValue) VALUES (?, ?, ?, ?, ?, ?)"),
                   {QString::fromUtf16(r.code), QString::fromUtf16(r.title), r.rate, r.price, run.speciality, run.classText});
}

}  // namespace legacyrz
