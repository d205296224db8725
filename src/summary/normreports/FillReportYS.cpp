/*
 * Fills the tables of the norm-mode report over many unit works, choosing each table by its report
 * code. FillReportYS hands the table of dispatchYS to runReport, and each entry there pairs codes
 * with a function that writes one section through PreviewBuild. The sections written here mostly
 * state a query and a column list and leave the row loop to runRowTable. feeSheetTotals sets up
 * its own walk, because it adds up amounts along the way. No state outlives a call except the
 * constant tables, which are built on first use.
 */
#include "summary/normreports/FillReportYS.h"

#include "foundation/modFuction.h"
#include "platform/db/Recordset.h"
#include "summary/reports/MaterialSummary.h"
#include "summary/reports/MaterialTable.h"
#include "summary/reports/RowTable.h"

#include <QRegularExpression>

#include <map>

namespace summary::normreports {

using reports::DispatchTable;
using reports::Entry;
using reports::Format;
using reports::SectionEnd;

// Splits at the first "_" and takes the whole rest as the number. "FY" gives 0, "FY_12" gives 12,
// while "FY_T", "FY_" and "FY_1_2" give -1 because the rest is not made of digits alone.
int feeSheetNumber(const QString& code)
{
    const int underscore = code.indexOf(QLatin1Char('_'));
    if (underscore < 0)
        return 0;
    const QString rest = code.mid(underscore + 1);
    // At most nine digits are let through, so the largest value, 999999999, still fits an int and
    // toInt cannot overflow.
    static const QRegularExpression digits(QStringLiteral("^[0-9]{1,9}$"));
    if (!digits.match(rest).hasMatch())
        return -1;
    return rest.toInt();
}

// The table is built anew on each call, unlike those of otherItems and normItems, because it
// carries the sheet number as a query parameter.
SectionEnd feeSheet(PreviewBuild& build, const ReportInputs& inputs)
{
    const int sheet = feeSheetNumber(inputs.code);
    // A code that names no sheet runs no query.
    if (sheet < 0)
        return {true, {}};
    reports::RowTable t;
    t.select = QStringLiteral("SELECT h_ProjectCharge.dtTreeID,h_ProjectCharge.Code,h_ProjectCharge.Title, h_ProjectCharge.dRate, "
                              "h_ProjectCharge.strRate,h_ProjectCharge.Result ");
    t.from = QStringLiteral("FROM h_ProjectOrg INNER JOIN h_ProjectCharge ON h_ProjectOrg.ID = h_ProjectCharge.dtTreeID ");
    // The tail goes on with a condition that the work filter has begun, hence the leading AND. The
    // sheet number is bound to the "?" and not written into the text.
    t.tail = QStringLiteral("AND tjKind=? Order by h_ProjectCharge.dtTreeID,h_ProjectCharge.Code");
    t.params = {sheet};
    t.nameColumn = 1;
    t.serial = reports::SerialRule::CounterOrOwnCode;
    t.serialField = QStringLiteral("Code");
    t.columns = {{1, QStringLiteral("Title"), Format::Text},
                 {2, QStringLiteral("dRate"), Format::Money},
                 {3, QStringLiteral("strRate"), Format::Text},
                 {4, QStringLiteral("Result"), Format::Money}};
    return reports::runRowTable(build, inputs, t);
}

// One row for each distinct sheet total of a work, with the amount in column 2 and the amount per
// area in column 3. The callbacks share the local sums by reference, which holds because the walk
// runs to its end before this function returns.
SectionEnd feeSheetTotals(PreviewBuild& build, const ReportInputs& inputs)
{
    reports::SerialNumbers serial(reports::SerialRule::RestartPerWork, build.options().SequenceNum);
    double sum = 0;
    double sumPerArea = 0;
    double area = 0;
    reports::Walk w;
    // DISTINCT folds the many charge lines of a sheet that repeat the same total into one row.
    // tjKind is selected because the sort needs it, and it also keeps two sheets of a work with
    // equal totals apart. The cells below are read by position: 1 is strDEZY, 2 dResultBL and 3
    // dAreas, so the order of the select list must stay.
    w.sql = reports::sectionSql(
        QStringLiteral("SELECT DISTINCT h_ProjectCharge.dtTreeID, h_ProjectCharge.strDEZY, h_ProjectCharge.dResultBL, "
                       "h_ProjectOrg.dAreas, h_ProjectCharge.tjKind "),
        QStringLiteral("FROM h_ProjectCharge INNER JOIN h_ProjectOrg ON h_ProjectCharge.dtTreeID = h_ProjectOrg.ID "),
        inputs.filter, QStringLiteral("AND h_ProjectCharge.dResultBL>0 ORDER BY h_ProjectCharge.dtTreeID,h_ProjectCharge.tjKind"));
    w.keyField = QStringLiteral("dtTreeID");
    w.nameColumn = 1;
    // The numbering begins again with each work, as the RestartPerWork rule expects to be told.
    w.atNewWork = [&](const db::Recordset&) { serial.newWork(); };
    w.writeCells = [&](const db::Recordset& rs, int row) {
        build.setCell(row, 0, serial.next(QString()));
        build.setCell(row, 1, reports::formatted(rs.value(1), Format::Text));
        // The sheet's total as shown with two decimals is what the row and the sums carry.
        const double amount = reports::shownNumber(reports::formatted(rs.value(2), Format::Money));
        build.setCell(row, 2, reports::plainText(amount));
        // Adding the rounded amounts keeps the total equal to the sum of the visible rows: two
        // amounts of 10.004 show as 10 each and total 20, where the raw values would give 20.01.
        sum += amount;
        area = reports::shownNumber(rs.text(3));
        // A work with no area gets no figure in column 3, and the test also keeps the division
        // away from zero.
        if (area > 0) {
            // Rounded before it is added, for the same reason as the amount: 1000 over an area of
            // 300 gives 3.33, and two such rows add 6.66.
            const double perArea = modFuction::Round2(amount / area);
            build.setCell(row, 3, reports::plainText(perArea));
            sumPerArea += perArea;
        }
    };
    w.writeTotal = [&](int row) {
        build.setCell(row, 1, reports::kTotalLabel);
        build.setCell(row, 2, reports::plainText(sum));
        if (area > 0)
            build.setCell(row, 3, reports::plainText(sumPerArea));
        // Cleared once written, so that a further total in the same walk would cover just the rows
        // after this one.
        sum = 0;
        sumPerArea = 0;
    };
    return reports::walk(build, w);
}

SectionEnd otherItems(PreviewBuild& build, const ReportInputs& inputs)
{
    // Built once and shared by later calls, so nothing taken from build or inputs may go into it.
    static const reports::RowTable t = [] {
        reports::RowTable r;
        r.select = QStringLiteral("SELECT h_ProjectQT.dtTreeID,h_ProjectQT.CorpCode,h_ProjectQT.Unit,h_ProjectQT.Number,"
                                  "h_ProjectQT.Title, h_ProjectQT.dResult, h_ProjectQT.strBZ ");
        r.from = QStringLiteral("FROM h_ProjectOrg INNER JOIN h_ProjectQT ON h_ProjectOrg.ID = h_ProjectQT.dtTreeID ");
        r.tail = QStringLiteral("Order by h_ProjectQT.dtTreeID,h_ProjectQT.ID");
        // CorpCode is selected for the serial column: under this rule the row's own code can stand
        // in place of the counter.
        r.serial = reports::SerialRule::CounterOrOwnCode;
        r.serialField = QStringLiteral("CorpCode");
        // The amount twice and the remark in the money form, as the report's layout has them.
        r.columns = {{1, QStringLiteral("Title"), Format::Text},      {2, QStringLiteral("Unit"), Format::Text},
                     {3, QStringLiteral("Number"), Format::ShortRate}, {4, QStringLiteral("dResult"), Format::Money},
                     {5, QStringLiteral("dResult"), Format::Money},    {6, QStringLiteral("strBZ"), Format::Money}};
        return r;
    }();
    return reports::runRowTable(build, inputs, t);
}

// Looks up the rule for DELX and returns the matching price field of the row. A DELX that is
// empty, no whole number or not in the map gives an invalid QVariant, which means no value and not
// a zero price.
QVariant normSystemBasePrice(const db::Recordset& rs)
{
    // By the row's norm system: the base price, the labour base price, or labour and machine.
    enum class Base { None, ByFeeKind, Price, Labour, LabourAndMachine };
    static const std::map<int, Base> rules = {
        {1, Base::ByFeeKind}, {3, Base::ByFeeKind}, {2, Base::Price},   {4, Base::Labour},  {5, Base::Labour},
        {6, Base::Labour},    {7, Base::Labour},    {11, Base::Labour}, {12, Base::Labour}, {13, Base::Labour},
        {14, Base::Labour},   {15, Base::Labour},   {8, Base::LabourAndMachine}, {9, Base::LabourAndMachine},
        {10, Base::LabourAndMachine},
    };
    const QString system = reports::formatted(rs.value(QStringLiteral("DELX")), Format::Text);
    bool whole = false;
    // The flag is needed because toInt returns 0 for unreadable text; without it such text would
    // be looked up as system 0.
    const int n = system.toInt(&whole);
    const auto found = whole ? rules.find(n) : rules.end();
    const Base base = found == rules.end() ? Base::None : found->second;
    const auto number = [&rs](const char* field) { return reports::shownNumber(rs.text(QString::fromLatin1(field))); };
    switch (base) {
    case Base::ByFeeKind: {
        const double feeKind = number("FYLX");
        // FYLX is asked first, so a row with FYLX 1 keeps DEDJ even when its nVolumn is 9. The
        // volume decides only for rows whose FYLX is neither 1 nor 2.
        if (feeKind == 1)
            return rs.value(QStringLiteral("DEDJ"));
        if (feeKind == 2 || number("nVolumn") == 9)
            return rs.value(QStringLiteral("Rgf_P"));
        return rs.value(QStringLiteral("DEDJ"));
    }
    case Base::Price:
        return rs.value(QStringLiteral("DEDJ"));
    case Base::Labour:
        return rs.value(QStringLiteral("Rgf_P"));
    case Base::LabourAndMachine:
        // The one case that computes a new number: Rgf_P 12.5 and Jxf_P 7.5 give 20. The other
        // cases pass the field on as it was read.
        return rs.number(QStringLiteral("Rgf_P")) + rs.number(QStringLiteral("Jxf_P"));
    case Base::None:
        break;
    }
    return QVariant();
}

// Nineteen columns, 0 to 18, where 17 alone is computed from the row and the others are the serial
// number or plain fields.
SectionEnd normItems(PreviewBuild& build, const ReportInputs& inputs)
{
    static const reports::RowTable t = [] {
        reports::RowTable r;
        r.select = QStringLiteral("SELECT h_ProjectQDDE.* ");
        r.from = QStringLiteral("FROM h_ProjectOrg INNER JOIN h_ProjectQDDE ON h_ProjectOrg.ID = h_ProjectQDDE.TreeID ");
        r.tail = QStringLiteral("Order by h_ProjectQDDE.TreeID,h_ProjectQDDE.ID");
        // This table names its work TreeID, not dtTreeID as the fee and other-item tables do, so
        // the key has to be given.
        r.keyField = QStringLiteral("TreeID");
        r.nameColumn = 2;
        r.serial = reports::SerialRule::RestartPerWork;
        // Rows without a code take no number.
        r.numbered = [](const db::Recordset& rs) { return !reports::formatted(rs.value(QStringLiteral("Code")), Format::Text).isEmpty(); };
        const Format M = Format::Money;
        r.columns = {{1, QStringLiteral("Code"), Format::Text},   {2, QStringLiteral("Name"), Format::Text},
                     {3, QStringLiteral("Unit"), Format::Text},   {4, QStringLiteral("YSL"), Format::Text},
                     {5, QStringLiteral("Number"), Format::Quantity}, {6, QStringLiteral("Price"), M},
                     {7, QStringLiteral("HJ"), M},                {8, QStringLiteral("Qz_R"), M},
                     {9, QStringLiteral("Qz_C"), M},              {10, QStringLiteral("Qz_J"), M},
                     {11, QStringLiteral("Qz_Z"), M},             {12, QStringLiteral("DEDJ"), M},
                     {13, QStringLiteral("DEHJ"), M},             {14, QStringLiteral("AdjustR"), M},
                     {15, QStringLiteral("AdjustC"), M},          {16, QStringLiteral("AdjustJ"), M}};
        // The field name stays empty because the cell's value comes from normSystemBasePrice. That
        // function reads DELX, FYLX, nVolumn and the price fields, which the select of all columns
        // brings along.
        reports::RowColumn base{17, {}, M, reports::RowCell::Computed};
        base.value = normSystemBasePrice;
        r.columns.push_back(base);
        r.columns.push_back({18, QStringLiteral("ZHJF"), M});
        // The quantity expression is text, the fee base a number.
        r.columnTypes = QStringLiteral("0,lng;1-4,str;5-18,flot");
        return r;
    }();
    return reports::runRowTable(build, inputs, t);
}

// "FY_T" also satisfies the test of the last entry, so it has to stand before it for a lookup from
// the top. Sent to feeSheet it would read as sheet -1 and show nothing.
const DispatchTable& dispatchYS()
{
    static const DispatchTable table = {
        {{QStringLiteral("BC")}, Entry::Table, reports::flaggedMaterialSection},
        {{QStringLiteral("C2")}, Entry::Table, reports::flaggedMaterialSection},
        {{QStringLiteral("C6"), QStringLiteral("C7")}, Entry::Table, reports::materialSummaryByFeeClass},
        {{QStringLiteral("C5")}, Entry::Table, reports::resourcePricesByFeeClass},
        {{QStringLiteral("C9")}, Entry::Table, reports::priceDifferencesByFeeClass},
        {{QStringLiteral("BA")}, Entry::Table, otherItems},
        {{QStringLiteral("YS")}, Entry::Table, normItems},
        {{QStringLiteral("FY_T")}, Entry::Table, feeSheetTotals},
        // "FY" and every code that holds "FY_": the fee sheet the code names.
        {{QStringLiteral("FY")}, Entry::Table, feeSheet, [](const QString& code) { return code.contains(QStringLiteral("FY_")); }},
    };
    return table;
}

void FillReportYS(PreviewBuild& build, const ReportInputs& inputs)
{
    reports::runReport(build, inputs, dispatchYS());
}

}  // namespace summary::normreports
