// The lists of other items, measure items and bill items of bill mode, each a row of rules.
#include "platform/db/Recordset.h"
#include "summary/billreports/FillReportQD.h"
#include "summary/reports/RowTable.h"

#include <map>
#include <utility>

namespace summary::billreports {

using reports::Format;
using reports::RowCell;
using reports::RowColumn;
using reports::RowTable;
using reports::SerialRule;
using reports::TotalFormat;

namespace {

const Format T = Format::Text;
const Format S = Format::Stored;
const Format M = Format::Money;
const Format Z = Format::MoneyZero;
const Format Q2 = Format::ShortRate;
const Format Q3 = Format::LongQuantity;

RowColumn col(int column, const char* field, Format format)
{
    return {column, QString::fromLatin1(field), format};
}
// Written only on rows whose number shows.
RowColumn numberedCol(int column, const char* field, Format format)
{
    RowColumn c = col(column, field, format);
    c.withOwnCode = true;
    return c;
}
// Left out at the tender-bill stage.
RowColumn priceCol(int column, const char* field, Format format)
{
    RowColumn c = col(column, field, format);
    c.blankAtTender = true;
    return c;
}

// ---- Other items: "BA" and its six detail tables, keyed by code and edition (false 2003).

RowTable otherItems(const QString& table, bool listOnly)
{
    RowTable t;
    t.select = listOnly ? QStringLiteral("SELECT h_ProjectQT.dtTreeID,h_ProjectQT.CorpCode,h_ProjectQT.Unit,h_ProjectQT.Number,"
                                         "h_ProjectQT.Title, h_ProjectQT.dResult, h_ProjectQT.strBZ ")
                        : QStringLiteral("SELECT %1.* ").arg(table);
    t.from = QStringLiteral("FROM h_ProjectOrg INNER JOIN %1 ON h_ProjectOrg.ID = %1.dtTreeID ").arg(table);
    t.tail = QStringLiteral("Order by %1.dtTreeID,%1.ID").arg(table);
    t.serial = SerialRule::CounterOrOwnCode;
    t.serialField = QStringLiteral("CorpCode");
    return t;
}

const std::map<std::pair<QString, bool>, std::vector<RowColumn>>& otherItemColumns()
{
    static const std::map<std::pair<QString, bool>, std::vector<RowColumn>> columns = {
        {{QStringLiteral("BA"), false}, {col(1, "Title", T), col(2, "dResult", M)}},
        {{QStringLiteral("BA"), true},
         {col(1, "Title", T), col(2, "Unit", T), col(3, "Number", Q2), col(4, "dResult", M), col(5, "dResult", M), col(6, "strBZ", M)}},
        {{QStringLiteral("B121"), false},
         {col(1, "Title", T), col(2, "Unit", T), col(3, "dExpress", M), col(4, "dRate", M), col(5, "dResult", M), col(6, "strBZ", M)}},
        {{QStringLiteral("B122"), false},
         {col(1, "Code", T), col(2, "Title", T), col(3, "Unit", T), col(4, "Number", M), col(5, "dExpress", M), col(6, "dResult", M),
          col(7, "strBZ", M)}},
        {{QStringLiteral("B122"), true},
         {col(1, "Code", T), col(2, "Title", T), col(3, "Unit", T), col(4, "Number", Q3), col(5, "dExpress", M), col(6, "dResult", M),
          col(7, "strBZ", M)}},
        {{QStringLiteral("B123"), false}, {col(1, "Title", T), col(2, "strExpress", T), col(3, "dResult", M), col(4, "strBZ", M)}},
        {{QStringLiteral("B123"), true},
         {col(1, "Title", T), col(2, "strExpress", T), col(3, "Unit", T), col(4, "strRate", M), col(5, "dResult", M), col(6, "strBZ", M)}},
        {{QStringLiteral("B124"), false},
         {col(1, "Code", T), col(2, "CorpID", T), col(3, "Title", T), col(4, "Unit", T), col(5, "Number", M), col(6, "dExpress", M),
          col(7, "dResult", M)}},
        {{QStringLiteral("B125"), false},
         {col(1, "Title", T), col(2, "dExpress", M), col(3, "strExpress", T), col(4, "dRate", M), col(5, "dResult", M)}},
        {{QStringLiteral("B125"), true},
         {col(1, "Title", T), numberedCol(2, "dExpress", Z), numberedCol(3, "strExpress", T), numberedCol(4, "dRate", M),
          col(5, "dResult", Z)}},
        {{QStringLiteral("B126"), false},
         {col(1, "Title", T), col(2, "Unit", T), col(3, "Number", M), col(4, "dExpress", M), col(5, "dResult", M), col(6, "strExpress", M)}},
    };
    return columns;
}

reports::SectionEnd otherItemSection(PreviewBuild& build, const ReportInputs& inputs, bool edition13)
{
    const QString& code = inputs.code;
    const bool list = code == QStringLiteral("BA");
    // The list's layout follows the calling unit work's bill spec; the detail tables differ by
    // builder, and those without a 2008/2013 layout of their own share the 2003 one.
    const bool layout13 = list ? inputs.billSpec != 0 : edition13;
    const auto& columns = otherItemColumns();
    auto it = columns.find({code, layout13});
    if (it == columns.end())
        it = columns.find({code, false});
    RowTable t = otherItems(list ? QStringLiteral("h_ProjectQT") : QStringLiteral("h_ProjectQT") + code.right(1), list);
    t.nameColumn = code == QStringLiteral("B122") ? 2 : 1;
    t.columns = it->second;
    return reports::runRowTable(build, inputs, t);
}

// ---- Measure items.

const QString kMeasureFrom = QStringLiteral("FROM h_ProjectOrg INNER JOIN h_ProjectCS ON h_ProjectOrg.ID = h_ProjectCS.dtTreeID ");
const QString kMeasureOrder = QStringLiteral("Order by h_ProjectCS.dtTreeID,h_ProjectCS.ID");
const QString kRateSelect = QStringLiteral("SELECT h_ProjectCS.dtTreeID,h_ProjectCS.CorpCode,h_ProjectCS.JFJC,h_ProjectCS.Title, "
                                           "h_ProjectCS.Total, h_ProjectCS.RatePrice ");

bool hasNumber(const db::Recordset& rs)
{
    return rs.number(QStringLiteral("CorpCode")) > 0;
}

RowTable measureTable(const QString& select, const QString& condition)
{
    RowTable t;
    t.select = select;
    t.from = kMeasureFrom;
    t.tail = condition + kMeasureOrder;
    t.serial = SerialRule::RestartPerWork;
    t.serialField = QStringLiteral("CorpCode");
    t.numbered = hasNumber;
    t.counts = reports::everyRow;
    t.totalFormat = TotalFormat::Money;
    return t;
}

RowTable measureList03()
{
    RowTable t;
    t.select = QStringLiteral("SELECT h_ProjectCS.dtTreeID,h_ProjectCS.CorpCode,h_ProjectCS.Title, h_ProjectCS.Total ");
    t.from = kMeasureFrom;
    t.tail = kMeasureOrder;
    t.serial = SerialRule::CounterOrOwnCode;
    t.serialField = QStringLiteral("CorpCode");
    t.columns = {col(1, "Title", S), col(2, "Total", M)};
    return t;
}

// The rate-based items: 2003 by the rate flag, 2008/2013 by the unit "项".
RowTable rateItems(bool edition13)
{
    RowTable t = measureTable(kRateSelect, edition13 ? QStringLiteral("AND h_ProjectCS.Unit='项' AND h_ProjectCS.Type=0 ")
                                                     : QStringLiteral("AND h_ProjectCS.HaveDE=0 AND h_ProjectCS.Type=0 "));
    if (edition13) {
        RowColumn basis = priceCol(2, "JFJC", M);
        basis.whenShown = 3;  // the fee basis only where a rate shows
        t.columns = {col(1, "Title", S), priceCol(3, "RatePrice", Format::RatePercent), basis, priceCol(4, "Total", M)};
        t.totalBlankAtTender = true;
    } else {
        t.columns = {col(1, "Title", S), col(2, "JFJC", M), col(3, "RatePrice", Format::RatePercent), col(4, "Total", M)};
    }
    t.labelColumn = 1;
    t.totalColumn = 4;
    t.columnTypes = QStringLiteral("0,lng;1,str;2-4,flot");
    return t;
}

// The items priced by quantity: 2003 those with norms, 2008/2013 those with a unit other than "项".
RowTable priceItems(bool edition13)
{
    RowTable t;
    if (edition13) {
        t = measureTable(QStringLiteral("SELECT h_ProjectCS.* "), QStringLiteral("AND h_ProjectCS.Unit<>'项' AND h_ProjectCS.Type=0 "));
        t.columns = {col(1, "Code", T),         col(2, "Title", S),         col(4, "Unit", S),         col(5, "gclNumber", M),
                     priceCol(6, "Price", M), priceCol(7, "Total", M), priceCol(8, "ZgPrice", M)};
        t.totalBlankAtTender = true;
    } else {
        t = measureTable(QStringLiteral("SELECT h_ProjectCS.dtTreeID,h_ProjectCS.CorpCode,h_ProjectCS.Code,h_ProjectCS.Price,"
                                        "h_ProjectCS.gclNumber,h_ProjectCS.Title, h_ProjectCS.Total "),
                         QStringLiteral("AND h_ProjectCS.HaveDE<>0 AND h_ProjectCS.Type=0 "));
        // The title in columns 2 and 3 and the unit "项" on every row, as the report expects.
        t.columns = {col(1, "Code", T),      col(2, "Title", S),      col(3, "Title", S), {4, QStringLiteral("项"), T, RowCell::Literal},
                     col(5, "gclNumber", Q2), col(6, "Price", M), col(7, "Total", M)};
    }
    t.nameColumn = 2;
    t.labelColumn = 2;
    t.totalColumn = 7;
    return t;
}

RowTable measureSummary()
{
    RowTable t;
    t.select = QStringLiteral("SELECT h_ProjectCSHZ.*,h_ProjectOrg.ID ");
    t.from = QStringLiteral("FROM h_ProjectOrg INNER JOIN h_ProjectCSHZ ON h_ProjectOrg.ID = h_ProjectCSHZ.dtTreeID ");
    t.tail = QStringLiteral(" Order by h_ProjectCSHZ.dtTreeID,h_ProjectCSHZ.ID");
    t.nameColumn = 2;
    t.serial = SerialRule::RestartPerWork;
    // The part rows are numbered, the stored total row is not.
    t.numbered = [](const db::Recordset& rs) { return rs.number(QStringLiteral("lType")) == 0; };
    t.columns = {col(1, "strTitle", T), col(2, "dblPrice", T)};
    return t;
}

// ---- Bill items.

RowTable billTable(const QString& condition)
{
    RowTable t;
    t.select = QStringLiteral("SELECT h_ProjectQD.TreeID,h_ProjectQD.CorpCode,h_ProjectQD.Code,h_ProjectQD.Title,h_ProjectQD.Unit,"
                              "h_ProjectQD.gclNumber,h_ProjectQD.Price,h_ProjectQD.Total,h_ProjectQD.ZgPrice ");
    t.from = QStringLiteral("FROM h_ProjectOrg INNER JOIN h_ProjectQD ON h_ProjectOrg.ID = h_ProjectQD.TreeID ");
    t.tail = condition + QStringLiteral("Order by h_ProjectQD.TreeID,h_ProjectQD.ID");
    t.keyField = QStringLiteral("TreeID");
    t.nameColumn = 2;
    t.serial = SerialRule::CounterOrOwnCode;
    t.serialField = QStringLiteral("CorpCode");
    return t;
}

}  // namespace

reports::SectionEnd otherItems03(PreviewBuild& build, const ReportInputs& inputs)
{
    return otherItemSection(build, inputs, false);
}

reports::SectionEnd otherItems13(PreviewBuild& build, const ReportInputs& inputs)
{
    return otherItemSection(build, inputs, true);
}

reports::SectionEnd measureItems03(PreviewBuild& build, const ReportInputs& inputs)
{
    static const RowTable list = measureList03();
    static const RowTable rate = rateItems(false);
    static const RowTable price = priceItems(false);
    const QString& c = inputs.code;
    return reports::runRowTable(build, inputs, c == QStringLiteral("B9") ? list : c == QStringLiteral("B101") ? rate : price);
}

reports::SectionEnd measureItems13(PreviewBuild& build, const ReportInputs& inputs)
{
    static const RowTable summary = measureSummary();
    static const RowTable rate = rateItems(true);
    static const RowTable price = priceItems(true);
    const QString& c = inputs.code;
    return reports::runRowTable(build, inputs, c == QStringLiteral("B100") ? summary : c == QStringLiteral("B101") ? rate : price);
}

reports::SectionEnd billItems03(PreviewBuild& build, const ReportInputs& inputs)
{
    static const RowTable quantities = [] {
        RowTable t = billTable(QStringLiteral(" AND h_ProjectQD.CorpCode>0 "));
        t.columns = {col(1, "Code", T), col(2, "Title", T), col(3, "Unit", T), col(4, "gclNumber", Format::Quantity)};
        t.columnTypes = QStringLiteral("0,lng;1-3,str;4,flot");
        return t;
    }();
    static const RowTable priced = [] {
        RowTable t = billTable(QString());
        t.columns = {col(1, "Code", T), col(2, "Title", T), col(3, "Unit", T), col(4, "gclNumber", Format::Quantity), col(5, "Price", M),
                     col(6, "Total", M)};
        t.columnTypes = QStringLiteral("0,lng;1-3,str;4-6,flot");
        return t;
    }();
    return reports::runRowTable(build, inputs, inputs.code == QStringLiteral("A3") ? quantities : priced);
}

reports::SectionEnd billItems13(PreviewBuild& build, const ReportInputs& inputs)
{
    static const RowTable priced = [] {
        RowTable t = billTable(QString());
        t.columns = {col(1, "Code", T),          col(2, "Title", T),        col(4, "Unit", T),
                     col(5, "gclNumber", Format::Quantity), priceCol(6, "Price", M), priceCol(7, "Total", M),
                     priceCol(8, "ZgPrice", M)};
        t.columnTypes = QStringLiteral("0,lng;1-4,str;5-8,flot");
        return t;
    }();
    return reports::runRowTable(build, inputs, priced);
}

}  // namespace summary::billreports

namespace summary::billreports {

// The price adjustment tables of 2008/2013: the provisional materials ("B129") and the other rows
// whose amount difference is not 0 ("B130"), each work's rows closed by their adjustment total.
reports::SectionEnd priceAdjustments13(PreviewBuild& build, const ReportInputs& inputs)
{
    const auto table = [](const QString& condition) {
        RowTable t;
        t.select = QStringLiteral("SELECT h_Project_CLBTZ.* ");
        t.from = QStringLiteral("FROM h_ProjectOrg INNER JOIN h_Project_CLBTZ ON h_ProjectOrg.ID = h_Project_CLBTZ.TreeID ");
        t.tail = condition + QStringLiteral("Order by h_Project_CLBTZ.TreeID,h_Project_CLBTZ.ID");
        t.keyField = QStringLiteral("TreeID");
        t.nameColumn = 2;
        t.serial = SerialRule::RestartPerWork;
        t.columns = {col(1, "Code", T),     col(2, "jcName", T), col(3, "jcUnit", T), col(4, "Number_xh", Q3),
                     col(5, "JZJ", M),      col(6, "SGQJ", M),   col(7, "DJCE", M),   col(8, "HJCE", M)};
        t.counts = reports::everyRow;
        t.labelColumn = 2;
        t.totalColumn = 8;
        t.totalFormat = TotalFormat::Money;
        // Typed like the other material tables: serial whole, code, name and unit text, the rest numbers.
        t.columnTypes = QStringLiteral("0,lng;1-3,str;4-8,flot");
        return t;
    };
    // Yes/no flags count when not 0.
    static const RowTable provisional = table(QStringLiteral(" And bZG<>0 "));
    static const RowTable others = table(QStringLiteral(" And HJCE<>0 And bZG=0 "));
    return reports::runRowTable(build, inputs, inputs.code == QStringLiteral("B129") ? provisional : others);
}

}  // namespace summary::billreports
