// Bill and measure items with their norm rows, and the 2003 composite-price analysis.
#include "platform/db/Recordset.h"
#include "summary/billreports/FillReportQD.h"
#include "summary/reports/ItemWalk.h"

namespace summary::billreports {

using reports::Format;
using reports::ItemTable;
using reports::RowCell;
using reports::RowColumn;

namespace {

const Format T = Format::Text;
const Format M = Format::Money;
const Format Q = Format::Quantity;

// Money is the default format, so only text, quantity and content columns in the tables below name
// one. The field must be the name or alias that the select gives the value, such as ItemCode
// rather than Code, and plain Latin-1.
RowColumn col(int column, const char* field, Format format = M)
{
    return {column, QString::fromLatin1(field), format};
}
// The text goes into the slot where col() puts a field name; only RowCell::Literal tells the two
// apart, so the flag must stay.
RowColumn literal(int column, const QString& text)
{
    return {column, text, T, RowCell::Literal};
}
// Written only where the table's condition holds.
RowColumn full(int column, const char* field, Format format = M)
{
    RowColumn c = col(column, field, format);
    c.onCondition = true;
    return c;
}

// ---- Measure items with their norms.

const QString kMeasureSelect = QStringLiteral(
    "SELECT h_ProjectCS.dtTreeID AS WorkID, h_ProjectCS.ID AS ItemID, h_ProjectCS.CorpCode, h_ProjectCS.Type, "
    "h_ProjectCS.Code AS ItemCode, h_ProjectCS.Title, h_ProjectCS.Unit AS ItemUnit, h_ProjectCS.gclNumber, h_ProjectCS.SumR, "
    "h_ProjectCS.SumC, h_ProjectCS.SumJ, h_ProjectCS.JFPrice, h_ProjectCS.ChargeManager, h_ProjectCS.ChargeLR, "
    "h_ProjectCS.[ChargeM&L] AS ChargeML, h_ProjectCS.Total, h_ProjectCS.ZHDJ, h_ProjectCSDE.Code AS DECode, h_ProjectCSDE.Name, "
    "h_ProjectCSDE.Unit AS DEUnit, h_ProjectCSDE.Number, h_ProjectCSDE.Rgf_ZH, h_ProjectCSDE.Clf_ZH, h_ProjectCSDE.Jxf_ZH, "
    "h_ProjectCSDE.ZHJF, h_ProjectCSDE.DEGLF, h_ProjectCSDE.DELR, h_ProjectCSDE.[DEG&L] AS DEGL, h_ProjectCSDE.DEZHDJ, "
    "h_ProjectCSDE.DEPrice, h_ProjectCSDE.DELX ");
// The join returns an item once per norm row, and this order keeps those repeats together with the
// norms in ID order. The string has no leading space, so the text put before it must end with one.
const QString kMeasureOrder = QStringLiteral("Order by h_ProjectCS.dtTreeID,h_ProjectCS.ID,h_ProjectCSDE.ID");

// Measure rows are headings, subtotal rows ordinary rows.
int measureStyle(const db::Recordset& rs)
{
    // Only kind 8 gives style 1. measures13 filters kind 8 out in its tail, so there the result is
    // 2 for every row.
    return reports::formatted(rs.value(QStringLiteral("Type")), Format::Text) == QStringLiteral("8") ? 1 : 2;
}

// The child condition belongs inside the ON clause, and starts with a space and AND. In a WHERE
// clause it would drop an item without a matching norm, because the norm fields are Null there; in
// the LEFT JOIN such an item still comes back once, with empty norm fields.
QString measureFrom(const QString& childCondition)
{
    return QStringLiteral("FROM (h_ProjectOrg INNER JOIN h_ProjectCS ON h_ProjectOrg.ID = h_ProjectCS.dtTreeID) LEFT JOIN h_ProjectCSDE "
                          "ON (h_ProjectCS.ID = h_ProjectCSDE.TreeID")
           + childCondition + QStringLiteral(") ");
}

// The code picks the layout: "B82" has 13 columns with codes and a unit price per norm, any other
// code the 9-column layout without codes. Both read the same rows, with no filter on the norms and
// kind 8 kept.
ItemTable measures03(const QString& code)
{
    ItemTable t;
    t.select = kMeasureSelect;
    t.from = measureFrom(QString());
    t.tail = QLatin1Char(' ') + kMeasureOrder;
    t.itemStyle = measureStyle;
    if (code == QStringLiteral("B82")) {
        t.nameColumn = 2;
        // Items have no entry for column 5; the norm rows put an empty literal there. The unit is
        // a fixed text here, not the ItemUnit field.
        t.itemColumns = {col(1, "ItemCode", T), col(2, "Title", T), literal(3, QStringLiteral("项")), col(4, "gclNumber", Q), col(6, "SumR"),
                         col(7, "SumC"), col(8, "SumJ"), col(9, "JFPrice"), col(10, "ChargeManager"), col(11, "ChargeLR"),
                         col(12, "ChargeML"), col(13, "Total")};
        t.childColumns = {col(1, "DECode", T), col(2, "Name", T), col(3, "DEUnit", T), col(4, "Number", Q), literal(5, QString()),
                          col(6, "Rgf_ZH"), col(7, "Clf_ZH"), col(8, "Jxf_ZH"), col(9, "DEPrice")};
        // The ranges follow the layout above: columns 1 to 3 hold text, 4 to 13 numbers. Moving a
        // column means changing this string as well.
        t.columnTypes = QStringLiteral("0,lng;1-3,str;4-13,flot");
        return t;
    }
    t.nameColumn = 1;
    t.itemColumns = {col(1, "Title", T), literal(2, QStringLiteral("项")), col(3, "gclNumber", Q), col(4, "SumR"), col(5, "SumC"),
                     col(6, "SumJ"), col(7, "ChargeManager"), col(8, "ChargeLR"), col(9, "Total")};
    // The name is unconditional and the other columns are tied to the condition, which is what
    // reduces a row to its name. Only "B92" sets a condition below; for the other codes of this
    // layout childCondition stays unset.
    t.childColumns = {col(1, "Name", T), full(2, "DEUnit", T), full(3, "Number", Q), full(4, "Rgf_ZH"), full(5, "Clf_ZH"), full(6, "Jxf_ZH")};
    // "B92" shows a norm row without a code by its name alone.
    if (code == QStringLiteral("B92"))
        t.childCondition = [](const db::Recordset& rs) { return !rs.text(QStringLiteral("DECode")).isEmpty(); };
    t.columnTypes = QStringLiteral("0,lng;1-2,str;3-9,flot");
    return t;
}

ItemTable measures13(const QString& code)
{
    // The code has two effects: it narrows the join to leave out kind 4, and it sets the condition
    // that cuts kind 9 down to its first two columns. So a kind 4 row is never read, while a kind
    // 9 row is read and shown in part.
    const bool b82 = code == QStringLiteral("B82");
    ItemTable t;
    t.select = kMeasureSelect;
    // "B82" leaves out the material, labour and machine rows among the norms; the items stay.
    t.from = measureFrom(b82 ? QStringLiteral(" AND h_ProjectCSDE.DELX<>4") : QString());
    // The tail starts with And because it continues a filter that comes before it. Type belongs to
    // the item, so testing it here removes the whole item together with its norms, unlike the DELX
    // test in the join.
    t.tail = QStringLiteral("And h_ProjectCS.Type<>8 ") + kMeasureOrder;
    t.itemStyle = measureStyle;
    t.nameColumn = 2;
    t.itemColumns = {col(1, "ItemCode", T), col(2, "Title", T), col(3, "ItemUnit", T), col(4, "gclNumber", Q), col(6, "SumR"),
                     col(7, "SumC"), col(8, "SumJ"), col(9, "JFPrice"), col(10, "ChargeManager"), col(11, "ChargeLR"),
                     col(12, "ChargeML"), col(13, "ZHDJ")};
    // Code and name are unconditional, the rest depends on the condition. The entry for column 5
    // is filled by position, so a new member in the middle of RowColumn would shift its flags
    // without an error where the types still convert.
    t.childColumns = {col(1, "DECode", T),  col(2, "Name", T),   full(3, "DEUnit", T), full(4, "Number", Q), {5, QString(), T, RowCell::Literal, false, false, -1, true},
                      full(6, "Rgf_ZH"),    full(7, "Clf_ZH"),   full(8, "Jxf_ZH"),    full(9, "ZHJF"),       full(10, "DEGLF"),
                      full(11, "DELR"),     full(12, "DEGL"),    full(13, "DEZHDJ")};
    // "B82" shows a supplementary item before tax (row kind 9) by code and name alone.
    if (b82)
        t.childCondition = [](const db::Recordset& rs) { return rs.number(QStringLiteral("DELX")) != 9; };
    t.columnTypes = QStringLiteral("0,lng;1-3,str;4-13,flot");
    return t;
}

// ---- Bill items with their norms.

const QString kBillSelect = QStringLiteral(
    "SELECT h_ProjectQD.TreeID AS WorkID, h_ProjectQD.ID AS ItemID, h_ProjectQD.CorpCode, h_ProjectQD.Type, "
    "h_ProjectQD.Code AS ItemCode, h_ProjectQD.Title, h_ProjectQD.Unit AS ItemUnit, h_ProjectQD.gclNumber, h_ProjectQD.SumR, "
    "h_ProjectQD.SumC, h_ProjectQD.SumJ, h_ProjectQD.JFPrice, h_ProjectQD.ChargeManager, h_ProjectQD.ChargeLR, "
    "h_ProjectQD.[ChargeM&L] AS ChargeML, h_ProjectQD.Price AS ItemPrice, h_ProjectQDDE.Code AS DECode, h_ProjectQDDE.Name, "
    "h_ProjectQDDE.Unit AS DEUnit, h_ProjectQDDE.Number, h_ProjectQDDE.DWHL, h_ProjectQDDE.Rgf_ZH, h_ProjectQDDE.Clf_ZH, "
    "h_ProjectQDDE.Jxf_ZH, h_ProjectQDDE.ZHJF, h_ProjectQDDE.DELX ");
// The closing bracket after Type<>8 has its opening one outside this string, which is why each
// table using this tail sets bracketFilter.
const QString kBillTail = QStringLiteral(" AND h_ProjectQD.Type<>8) Order by h_ProjectQD.TreeID,h_ProjectQD.ID,h_ProjectQDDE.ID");

QString billFrom(const QString& childCondition)
{
    return QStringLiteral("FROM (h_ProjectOrg INNER JOIN h_ProjectQD ON h_ProjectOrg.ID = h_ProjectQD.TreeID) LEFT JOIN h_ProjectQDDE "
                          "ON (h_ProjectQD.ID = h_ProjectQDDE.TreeID")
           + childCondition + QStringLiteral(") ");
}

// Bill items are headings, title rows ordinary rows.
int billStyle(const db::Recordset& rs)
{
    // Kind 7 gives style 1 and the rest 2; the measure tables test for 8 instead.
    return reports::formatted(rs.value(QStringLiteral("Type")), Format::Text) == QStringLiteral("7") ? 1 : 2;
}

// The two flags are independent: edition13 picks the columns, withNormSystem only the norm rows
// joined. The DELX>0 test drops zero and Null alike, and an item left without norms still appears
// once.
ItemTable bills(bool edition13, bool withNormSystem)
{
    ItemTable t;
    t.select = kBillSelect;
    // The 2008/2013 "B81" reads the norm rows of a norm system only; the items stay.
    t.from = billFrom(withNormSystem ? QStringLiteral(" AND h_ProjectQDDE.DELX>0") : QString());
    t.tail = kBillTail;
    t.bracketFilter = true;
    t.itemStyle = billStyle;
    if (edition13) {
        t.itemColumns = {col(1, "ItemCode", T), col(2, "Title", T), col(3, "ItemUnit", T), col(4, "gclNumber", Q), col(6, "SumR"),
                         col(7, "SumC"), col(8, "SumJ"), col(9, "JFPrice"), col(10, "ChargeManager"), col(11, "ChargeLR"),
                         col(12, "ChargeML"), col(13, "ItemPrice")};
        // DWHL fills column 5, which the items leave out, and has its own format instead of
        // Quantity.
        t.childColumns = {col(1, "DECode", T), col(2, "Name", T), col(3, "DEUnit", T), col(4, "Number", Q), col(5, "DWHL", Format::Content),
                          col(6, "Rgf_ZH"), col(7, "Clf_ZH"), col(8, "Jxf_ZH"), col(9, "ZHJF")};
        t.columnTypes = QStringLiteral("0,lng;1-3,str;4-13,flot");
    } else {
        // Without column 5 set aside, and without JFPrice and ChargeML, the money columns start at
        // 5 and end at 10, so the type ranges stop at 10 too.
        t.itemColumns = {col(1, "ItemCode", T), col(2, "Title", T), col(3, "ItemUnit", T), col(4, "gclNumber", Q), col(5, "SumR"),
                         col(6, "SumC"), col(7, "SumJ"), col(8, "ChargeManager"), col(9, "ChargeLR"), col(10, "ItemPrice")};
        t.childColumns = {col(1, "DECode", T), col(2, "Name", T), col(3, "DEUnit", T), col(4, "Number", Q), col(5, "Rgf_ZH"),
                          col(6, "Clf_ZH"), col(7, "Jxf_ZH")};
        t.columnTypes = QStringLiteral("0,lng;1-3,str;4-10,flot");
    }
    return t;
}

ItemTable analysis()
{
    ItemTable t;
    t.select = kBillSelect;
    t.from = billFrom(QString());
    t.tail = kBillTail;
    t.bracketFilter = true;
    t.analysis = true;
    // The norm rows repeat the item's serial, code and name: the workbook merges them.
    t.itemColumns = {col(1, "ItemCode", T), col(2, "Title", T), literal(3, QString()), literal(4, QString()), col(5, "SumR"),
                     col(6, "SumC"), col(7, "SumJ"), col(8, "ChargeManager"), col(9, "ChargeLR"), col(10, "ItemPrice")};
    // ItemCode and Title come from the item side of the join and so have the same value on each
    // norm row of an item. The norm's own name moves to column 3 and DWHL to column 4, where the
    // item row has empty literals.
    t.childColumns = {col(1, "ItemCode", T), col(2, "Title", T), col(3, "Name", T), col(4, "DWHL", Format::Content), col(5, "Rgf_ZH"),
                      col(6, "Clf_ZH"), col(7, "Jxf_ZH")};
    t.columnTypes = QStringLiteral("0,lng;1-3,str;4-10,flot");
    return t;
}

}  // namespace

// The table is built anew for each call because its layout depends on the code.
reports::SectionEnd measuresWithNorms03(PreviewBuild& build, const ReportInputs& inputs)
{
    return reports::runItemTable(build, inputs, measures03(inputs.code));
}

reports::SectionEnd measuresWithNorms13(PreviewBuild& build, const ReportInputs& inputs)
{
    return reports::runItemTable(build, inputs, measures13(inputs.code));
}

reports::SectionEnd billsWithNorms03(PreviewBuild& build, const ReportInputs& inputs)
{
    // This layout does not depend on the inputs, so it is built on the first call and shared,
    // unchanged, by later ones.
    static const ItemTable t = bills(false, false);
    return reports::runItemTable(build, inputs, t);
}

reports::SectionEnd billsWithNorms13(PreviewBuild& build, const ReportInputs& inputs)
{
    static const ItemTable all = bills(true, false);
    static const ItemTable normSystems = bills(true, true);
    // Both tables exist after the first call whatever its code; the code only chooses between
    // them, so neither may hold anything taken from inputs.
    return reports::runItemTable(build, inputs, inputs.code == QStringLiteral("B81") ? normSystems : all);
}

reports::SectionEnd priceAnalysis03(PreviewBuild& build, const ReportInputs& inputs)
{
    static const ItemTable t = analysis();
    return reports::runItemTable(build, inputs, t);
}

}  // namespace summary::billreports
