// The writers of a unit work's other items, resources and fee table.
#include "ebid/jinan/JinanExport.h"
#include "ebid/jinan/JinanPages.h"
#include "ebid/common/EbidCommon.h"
#include "editor/lookup/BrandTable.h"
#include "editor/measures/OtherItems.h"
#include "editor/measures/QTDetails.h"
#include "editor/sheets/SheetColumns.h"
#include "foundation/CheckedNumber.h"
#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"
#include "platform/grid/GridModel.h"
#include "storage/UnitWorkLabel.h"

#include <QHash>
#include <QRegularExpression>

#include <algorithm>
#include <vector>

namespace jinan {

namespace {

// The columns of the other items' detail pages that the tables take.
namespace DetailColumns {
inline constexpr int Name1 = 1;     // QT_1, QT_3: name; QT_5: item name
inline constexpr int Second = 2;    // QT_1: unit; QT_2: material name; QT_3: content; QT_5: value of the item
inline constexpr int Third = 3;     // QT_2: unit; QT_4: name; QT_5: service content
inline constexpr int Fourth = 4;    // QT_4: unit; QT_5: rate
inline constexpr int Fifth = 5;     // QT_1, QT_3, QT_5: amount; QT_2: unit price; QT_4: quantity
inline constexpr int Sixth = 6;     // QT_1, QT_3: remark; QT_4: unit price
inline constexpr int Seventh = 7;   // QT_2: remark; QT_4: total
}  // namespace DetailColumns

QString detailPage(int n) { return UnitWorkFiles::QTn(n); }

// A detail line is written when its row data is not negative (subtotals and totals are) and its
// key column holds something.
bool takenLine(const grid::GridModel& page, int row, int keyCol)
{
    return page.rowData(row).toDouble() >= 0 && !cellText(page, row, keyCol).isEmpty();
}

}  // namespace

double numberOf(const QString& text)
{
    // An amount grouped by thousands ("1,250.00", "-12,345,678.9"): its groups are one number.
    static const QRegularExpression grouped(QStringLiteral("^\\s*[+-]?\\d{1,3}(?:,\\d{3})+(?![\\d,])"));
    const QRegularExpressionMatch m = grouped.match(text);
    if (m.hasMatch())
        return checked::leadingNumberOf(m.captured(0).remove(u',') + text.mid(m.capturedEnd(0)));
    return checked::leadingNumberOf(text);
}

double ratePercent(const QString& text)
{
    const QString t = text.trimmed();
    if (t.isEmpty())
        return 0;
    // The percent as it is written: 0.3% is 0.3, not 0.003 × 100.
    if (t.endsWith(u'%'))
        return numberOf(t);
    return numberOf(t) * 100;
}

// Labour 1, materials 2, machines 3, by the unit, as the day-work page sorts its lines.
int dayWorkGroup(const QString& unit)
{
    return static_cast<int>(measures::dayWorkSectionOfUnit(unit)) + 1;
}

// ---- other items ----------------------------------------------------------------------------

void WriteQtxm(ExportState& s)
{
    namespace Q = measures::OtherItemsColumns;
    namespace D = DetailColumns;
    grid::GridModel qt;
    if (!loadExportPage(s, UnitWorkFiles::QT, qt))
        return;
    db::Connection& c = *s.mcnDW;
    // The summary rows of the template, matched to the first six rows of QT by their item number;
    // "2.2" always takes row 2. A row that QT does not have leaves the template's values.
    struct SummaryRow {
        qint64 id;
        QString number;
    };
    QList<SummaryRow> rows;
    for (db::Recordset rs = c.query(QStringLiteral("SELECT ID, xh FROM qtxm ORDER BY ID")); !rs.eof(); rs.moveNext())
        rows.push_back({rs.integer(0), rs.text(1)});
    const int lastSearched = qMin(6, qt.rows() - 1);
    for (const SummaryRow& row : rows) {
        int match = -1;
        if (row.number == QLatin1String("2.2")) {
            match = lastSearched >= 2 ? 2 : -1;
        } else {
            for (int r = 1; r <= lastSearched && match < 0; ++r)
                if (cellText(qt, r, Q::Number) == row.number)
                    match = r;
        }
        if (match > 0)
            c.execute(QStringLiteral("UPDATE qtxm SET dw=?, je=? WHERE ID=?"),
                      {cellText(qt, match, Q::Unit), cellNumber(qt, match, Q::Amount), row.id});
    }

    grid::GridModel page;
    if (loadExportPage(s, detailPage(1), page)) {
        qint64 xh = 0;
        for (int r = 1; r < page.rows(); ++r)
            if (takenLine(page, r, D::Second))
                c.execute(QStringLiteral("INSERT INTO zlje (xh, mc, dw, je, bz) VALUES (?,?,?,?,?)"),
                          {++xh, cellText(page, r, D::Name1), cellText(page, r, D::Second), cellNumber(page, r, D::Fifth),
                           cellText(page, r, D::Sixth)});
    }
    if (loadExportPage(s, detailPage(2), page)) {
        qint64 xh = 0;
        for (int r = 1; r < page.rows(); ++r)
            if (takenLine(page, r, D::Second))
                c.execute(QStringLiteral("INSERT INTO Clzgj (xh, clmc, dw, dj, bz) VALUES (?,?,?,?,?)"),
                          {++xh, cellText(page, r, D::Second), cellText(page, r, D::Third), cellNumber(page, r, D::Fifth),
                           cellText(page, r, D::Seventh)});
    }
    if (loadExportPage(s, detailPage(3), page)) {
        qint64 xh = 0;
        for (int r = 1; r < page.rows(); ++r)
            if (takenLine(page, r, D::Name1))
                c.execute(QStringLiteral("INSERT INTO Zygczgj (xh, mc, gcnr, je, bz) VALUES (?,?,?,?,?)"),
                          {++xh, cellText(page, r, D::Name1), cellText(page, r, D::Second), cellNumber(page, r, D::Fifth),
                           cellText(page, r, D::Sixth)});
    }
    if (loadExportPage(s, detailPage(4), page)) {
        qint64 xh = 0;
        // Headings have no unit price; the group of a line comes from its unit alone.
        for (int r = 1; r < page.rows(); ++r)
            if (takenLine(page, r, D::Sixth))
                c.execute(QStringLiteral("INSERT INTO Lxgz (xh, mc, dw, pid, sl, dj, hj) VALUES (?,?,?,?,?,?,?)"),
                          {++xh, cellText(page, r, D::Third), cellText(page, r, D::Fourth),
                           dayWorkGroup(cellText(page, r, D::Fourth)), cellNumber(page, r, D::Fifth),
                           cellNumber(page, r, D::Sixth), cellNumber(page, r, D::Seventh)});
    }
    if (loadExportPage(s, detailPage(5), page)) {
        qint64 xh = 0;
        for (int r = 1; r < page.rows(); ++r)
            if (takenLine(page, r, D::Name1))
                c.execute(QStringLiteral("INSERT INTO Zbfwfjj (xh, xmmc, xmjz, xmnr, fl, je) VALUES (?,?,?,?,?,?)"),
                          {++xh, cellText(page, r, D::Name1), cellNumber(page, r, D::Second), cellText(page, r, D::Third),
                           cellText(page, r, D::Fourth), cellNumber(page, r, D::Fifth)});
    }
}

// ---- resources --------------------------------------------------------------------------------

void WriteRcjhz(ExportState& s)
{
    namespace C = CJGridColumns;
    namespace B = lookup::CJInfoColumns;
    grid::GridModel cj;
    if (!loadExportPage(s, UnitWorkFiles::CJ, cj))
        return;
    ebid::requireCurrentAnalysis(cj);
    db::Connection& c = *s.mcnDW;
    qint64 xh = 0;
    grid::GridModel brands;
    const bool withBrands = loadExportPage(s, lookup::kBrandPageName, brands);
    if (withBrands) {
        for (int r = B::FirstDataRow; r < brands.rows(); ++r) {
            // A line with neither code nor name is no material.
            if (cellText(brands, r, B::Code).isEmpty() && cellText(brands, r, B::Name).isEmpty())
                continue;
            c.execute(QStringLiteral("INSERT INTO zcjg (xh, mc, pp, cd, dw, dj) VALUES (?,?,?,?,?,?)"),
                      {++xh, cellText(brands, r, B::Name), cellText(brands, r, B::Brand), cellText(brands, r, B::Origin),
                       cellText(brands, r, B::Unit), cellNumber(brands, r, B::Price)});
        }
    }
    for (int r = C::FirstDataRow; r < cj.rows(); ++r) {
        const QString code = cellText(cj, r, C::Code);
        if (code.isEmpty())
            continue;
        const QString kind = cellText(cj, r, C::KindCode);
        const QString group = kind == QLatin1String("AA") || kind == QLatin1String("AD") ? QStringLiteral("A") : QStringLiteral("B");
        c.execute(QStringLiteral("INSERT INTO Rcjhz (xh, rcjlb, rcjbm, mc, dw, sl, dej, dj, schj, ce) VALUES (?,?,?,?,?,?,?,?,?,?)"),
                  {cellNumber(cj, r, C::Sequence), group, code, cellText(cj, r, C::Name), cellText(cj, r, C::Unit),
                   cellNumber(cj, r, C::Quantity), cellNumber(cj, r, C::BasePrice), cellNumber(cj, r, C::MarketPrice),
                   cellNumber(cj, r, C::MarketAmount), cellNumber(cj, r, C::DifferenceAmount)});
        if (!withBrands && cellNumber(cj, r, C::MainMaterialList) != 0)
            c.execute(QStringLiteral("INSERT INTO zcjg (xh, mc, dw, dj) VALUES (?,?,?,?)"),
                      {++xh, cellText(cj, r, C::Name), cellText(cj, r, C::Unit), cellNumber(cj, r, C::MarketPrice)});
    }
}

// ---- the fee table ------------------------------------------------------------------------------

// The fees of 规费 charged at a rate (F6 to F9) carry their rate like the parts of 安全文明施工费:
// a rate of 0 in fywj would state a fee the sheet charges at 1.52% as charged at none.
const std::vector<FeeRow>& feeRows()
{
    using L = QStringList;
    static const std::vector<FeeRow> rows = {
        {"QDF", 1, {}, L{"FBFX"}, L{"分部分项工程费"}},
        {"QSF", 2, {}, L{"CSXM"}, L{"措施项目费"}},
        {"QTF", 3, {}, L{"QTXM"}, L{"其他项目费"}},
        {"GF", 6, {}, L{"G1"}, L{"规费"}},
        {"F5", 7, {"F10", "F11", "F12", "F13"}, L{"G1.1"}, L{"安全文明施工费"}},
        {"F10", 8, {"F10"}, L{}, L{"安全施工费"}},
        {"F11", 9, {"F11"}, L{}, L{"环境保护费"}},
        {"F12", 10, {"F12"}, L{}, L{"文明施工费"}},
        {"F13", 11, {"F13"}, L{}, L{"临时设施费"}},
        {"F6", 12, {"F6"}, L{"G1.2"}, L{"社会保险费"}},
        {"F7", 13, {"F7"}, L{"G1.3"}, L{"住房公积金"}},
        {"F8", 14, {"F8"}, L{"G1.4"}, L{"工程排污费"}},
        {"F9", 15, {"F9"}, L{"G1.5"}, L{"建设项目工伤保险", "工伤保险"}},
        {"SJ", 16, {"SJ"}, L{"G2"}, L{"税金", "增值税"}},
        {"ZZJ", 0, {}, L{}, L{"工程造价"}},
    };
    return rows;
}

namespace {

// A fee name as the sheets compare it: without blanks and without a leading "其中".
QString comparableName(const QString& name)
{
    static const QRegularExpression blanks(QStringLiteral("\\s"));
    QString n = name;
    n.remove(blanks);
    for (const QString& lead : {QStringLiteral("其中："), QStringLiteral("其中:"), QStringLiteral("其中")})
        if (n.startsWith(lead)) {
            n = n.mid(lead.size());
            break;
        }
    return n;
}

const FeeRow* feeRowOf(const QString& code)
{
    for (const FeeRow& fee : feeRows())
        if (code == QLatin1String(fee.code))
            return &fee;
    return nullptr;
}

// Whether a sheet row is the fee: by its fee code (column 8) when it has one of the fee's, else
// by its name.
bool isFee(const grid::GridModel& fy, int row, const FeeRow& fee, bool byCode)
{
    if (byCode)
        return fee.sheetCodes.contains(cellText(fy, row, FeeColumns::ColName).trimmed());
    return fee.names.contains(comparableName(cellText(fy, row, FeeColumns::Name)));
}

int findFee(const grid::GridModel& fy, int last, const FeeRow& fee)
{
    for (const bool byCode : {true, false})
        for (int r = 1; r <= last; ++r)
            if (isFee(fy, r, fee, byCode))
                return r;
    return 0;
}

}  // namespace

bool isPlatformFeeLayout(const grid::GridModel& fy)
{
    const int last = fy.rows() - 1;
    if (last < 17)
        return false;
    for (const char* code : {"GF", "SJ"}) {
        const FeeRow& fee = *feeRowOf(QLatin1String(code));
        if (!isFee(fy, fee.row, fee, true) && !isFee(fy, fee.row, fee, false))
            return false;
    }
    return true;
}

QHash<QString, int> feeSheetRows(const grid::GridModel& fy)
{
    const int last = fy.rows() - 1;
    const bool fixed = isPlatformFeeLayout(fy);
    QHash<QString, int> rows;
    for (const FeeRow& fee : feeRows()) {
        int row = 0;
        if (fee.row == 0)
            row = last;
        else if (fixed)
            row = fee.row;
        else
            row = findFee(fy, last, fee);
        if (row >= 1 && row <= last)
            rows.insert(QLatin1String(fee.code), row);
    }
    return rows;
}

// One row a platform code. In norm mode the unit work has a fee sheet a class: each code's amount
// is the sum over them (so that ZZJ is the unit work's total), its rate the first sheet's that has
// the row.
void WriteFywj(ExportState& s)
{
    struct Sheet {
        grid::GridModel fy;
        QHash<QString, int> rows;
    };
    std::vector<Sheet> sheets;
    for (const QString& page : s.feePages) {
        Sheet sheet;
        if (!loadExportPage(s, page, sheet.fy))
            continue;
        sheet.rows = feeSheetRows(sheet.fy);
        sheets.push_back(std::move(sheet));
    }
    if (sheets.empty())
        return;
    db::Connection& c = *s.mcnDW;
    const auto has = [&](const QString& code) {
        return std::any_of(sheets.begin(), sheets.end(), [&](const Sheet& sh) { return sh.rows.contains(code); });
    };
    const auto amount = [&](const QString& code) {
        double sum = 0;
        for (const Sheet& sh : sheets)
            if (const int row = sh.rows.value(code); row > 0)
                sum += cellNumber(sh.fy, row, FeeColumns::Amount);
        return sum;
    };
    const auto rate = [&](const QString& code) {
        for (const Sheet& sh : sheets)
            if (const int row = sh.rows.value(code); row > 0)
                return ratePercent(cellText(sh.fy, row, FeeColumns::Rate));
        return 0.0;
    };
    QStringList missing;
    for (const FeeRow& fee : feeRows()) {
        const QString code = QLatin1String(fee.code);
        if (!has(code))
            missing << QStringLiteral("%1（%2）").arg(fee.names.first(), code);
        const double value = amount(code);
        if (!fee.rateCodes.empty()) {
            // A rate made of parts is their sum; a sheet without any of the parts gives the fee's own.
            double sum = 0;
            bool anyPart = false;
            for (const char* part : fee.rateCodes) {
                sum += rate(QLatin1String(part));
                anyPart = anyPart || has(QLatin1String(part));
            }
            const double percent = anyPart ? sum : rate(code);
            c.execute(QStringLiteral("UPDATE fywj SET fyje=?, fl=? WHERE dh=? COLLATE BINARY"), {value, percent, code});
        } else if (code == QLatin1String("QDF")) {
            c.execute(QStringLiteral("UPDATE fywj SET fyje=?, zgj=? WHERE dh=? COLLATE BINARY"), {value, s.mdDWZGJ, code});
        } else {
            c.execute(QStringLiteral("UPDATE fywj SET fyje=? WHERE dh=? COLLATE BINARY"), {value, code});
        }
        // The project's tax in dxgcxx is that of the fee tables, found by its code or name as they
        // find it (the cost list's item is the sheet's 增值税, which the shipped sheets call 税金).
        if (code == QLatin1String("QDF"))
            s.mdFBFX += value;
        else if (code == QLatin1String("QSF"))
            s.mdCSXM += value;
        else if (code == QLatin1String("QTF"))
            s.mdQIXM += value;
        else if (code == QLatin1String("SJ"))
            s.mdSJ += value;
        else if (code == QLatin1String("F5"))
            s.mdWMSGF += value;
        else if (code == QLatin1String("F11"))
            s.mdHJBHF += value;
        else if (code == QLatin1String("F13"))
            s.mdLSSSF += value;
    }
    if (!missing.isEmpty())
        s.notes << QStringLiteral("单位工程“%1”的费用汇总表中没有下列费用，按0写入：%2")
                       .arg(storage::UnitWorkLabel(s.msXMName, s.msDXName, s.msDWName), missing.join(QStringLiteral("、")));
}

}  // namespace jinan
