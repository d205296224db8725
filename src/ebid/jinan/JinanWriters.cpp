// The writers of the Jinan databases: the information tables, the sub-item bills and the measures.
#include "ebid/common/EbidCommon.h"
#include "ebid/jinan/JinanExport.h"
#include "ebid/jinan/JinanPages.h"
#include "editor/sheets/SheetColumns.h"
#include "foundation/CheckedNumber.h"
#include "foundation/NumberText.h"
#include "foundation/modFuction.h"
#include "platform/db/Connection.h"
#include "platform/grid/GridModel.h"

#include <utility>

namespace jinan {

namespace S = SheetColumns;

// ---- pieces ----------------------------------------------------------------------------------

QString numberText(double value) { return modFuction::PlainNumber(value); }

// The third and fourth characters of the code decide: CS04001 gives 04 and so labour plus machine,
// CS01003 gives 01 and so the direct cost. Whatever is not matched, a code too short to have these
// characters included, falls to the labour base at the end.
QString calculationBase(const QString& code)
{
    const QString digits = code.mid(2, 2);
    if (digits == QLatin1String("01"))
        return QStringLiteral("直接费");
    if (digits == QLatin1String("04"))
        return QStringLiteral("人工费+机械费");
    // Of the codes with 02 only these two take the direct cost. They are compared whole and in
    // this letter case, so CS02008 and cs02007 both drop through to the labour base.
    if (digits == QLatin1String("02") && (code == QLatin1String("CS02007") || code == QLatin1String("cs0201008001")))
        return QStringLiteral("直接费");
    return QStringLiteral("人工费");
}

// Takes out one apostrophe wherever it first stands, not only at the front: '1-2 becomes 1-2, and
// 1'2'3 becomes 12'3. A code without one comes back unchanged.
QString withoutFirstApostrophe(const QString& code)
{
    QString out = code;
    const qsizetype at = out.indexOf(u'\'');
    if (at >= 0)
        out.remove(at, 1);
    return out;
}

// The index counts from zero over the comma-separated parts: in "12.5,3" index 1 reads the 3. A
// negative index, or one past the last part, gives 0 instead of reading outside the list.
double costItem(const QString& list, int index)
{
    // The split keeps empty parts, so a gap does not shift the later ones: in "5,,7" the 7 stays
    // at index 2.
    const QStringList items = list.split(u',');
    return index >= 0 && index < items.size() ? checked::leadingNumberOf(items[index]) : 0.0;
}

// ---- the information tables ------------------------------------------------------------------

namespace {

// Sets the value of the key's rows; the key is compared exactly (a row keyed in another case is
// not the platform's key and keeps its value).
void setKey(db::Connection& c, const QString& table, const QString& key, const QString& value)
{
    // The table name goes into the statement text because SQL binds no parameter there; value and
    // key are bound. As an UPDATE it adds no row: a key the table does not hold is passed over.
    c.execute(QStringLiteral("UPDATE %1 SET gcxxz=? WHERE gcxxbh=? COLLATE BINARY").arg(table), {value, key});
}

}  // namespace

// Works on the unit work's database, so mcnDW must be set before the call. XMMC joins the two
// names without a separator, and TBZJ gets the text 0 when the run carries no prices.
void WriteGcxx(ExportState& s)
{
    db::Connection& c = *s.mcnDW;
    const std::pair<const char*, QString> values[] = {
        {"GCID", s.msGCXXZ},
        {"XMMC", s.msDXName + s.msDWName},
        {"DWMC", s.msDWName},
        {"GCLX", s.msGCLX},
        {"JSDW", s.msJSDW},
        {"TBDW", s.msTBDW},
        {"TBZJ", s.priced() ? numberText(s.mdFYJE) : QStringLiteral("0")},
        {"SSLH", s.msDXName},
    };
    for (const auto& [key, value] : values)
        setKey(c, QStringLiteral("gcxx"), QLatin1String(key), value);
}

void WriteDxgcxx(ExportState& s)
{
    db::Connection& c = *s.mcnDX;
    const QString table = QStringLiteral("dxgcxx");
    // Without prices only these two keys are written; the amounts, TBDW and the password row keep
    // whatever the table already holds.
    if (!s.priced()) {
        setKey(c, table, QStringLiteral("XMMC"), s.msXMName);
        setKey(c, table, QStringLiteral("JSDW"), s.msJSDW);
        return;
    }
    // What is left of the total after ZLJE and ZGJ: 1000 less 100 and 50 is 850. The figure and
    // the Chinese wording below both come from this one value, so they cannot drift apart.
    const double second = s.mdTBZJ - s.mdZLJE - s.mdZGJ;
    const std::pair<const char*, QString> values[] = {
        {"XMMC", s.msXMName},
        {"JSDW", s.msJSDW},
        {"TBDW", s.msTBDW},
        {"TBZJ", numberText(s.mdTBZJ)},
        {"TBZJD", modFuction::MoneyToChinese(s.mdTBZJ)},
        {"ZLJE", numberText(s.mdZLJE)},
        {"ZGJ", numberText(s.mdZGJ)},
        {"TBZJ2", numberText(second)},
        {"TBZJD2", modFuction::MoneyToChinese(second)},
        {"FBFX", numberText(s.mdFBFX)},
        {"CSXM", numberText(s.mdCSXM)},
        {"QIXM", numberText(s.mdQIXM)},
        {"GF", numberText(s.mdGF)},
        {"SJ", numberText(s.mdSJ)},
        {"WMSGF", numberText(s.mdWMSGF)},
        {"HJBHF", numberText(s.mdHJBHF)},
        {"LSSSF", numberText(s.mdLSSSF)},
    };
    for (const auto& [key, value] : values)
        setKey(c, table, QLatin1String(key), value);
    setKey(c, table, kPasswordKey, s.msPassword);
}

// ---- bills and measures -----------------------------------------------------------------------

namespace {

// The numbers of one sheet row that the bill and measure tables take.
struct RowValues {
    QString code, name, unit;
    double quantity = 0, unitPrice = 0, amount = 0;
    double labour = 0, material = 0, machine = 0, management = 0, profit = 0, provisional = 0;
    double level = 0;

    // Reads every column the two writers need in one go, so a row is taken from the sheet once and
    // then feeds several inserts. The level is kept as a number, because it decides between item
    // and priced row.
    RowValues(const grid::GridModel& g, int r)
        : code(cellText(g, r, S::Code)), name(cellText(g, r, S::Name)), unit(cellText(g, r, S::Unit)),
          quantity(cellNumber(g, r, S::Quantity)), unitPrice(cellNumber(g, r, S::UnitPrice)),
          amount(cellNumber(g, r, S::Amount)),
          labour(cellNumber(g, r, S::CompositeLabour)), material(cellNumber(g, r, S::CompositeMaterial)),
          machine(cellNumber(g, r, S::CompositeMachine)), management(cellNumber(g, r, S::ManagementFee)),
          profit(cellNumber(g, r, S::Profit)), provisional(cellNumber(g, r, S::ProvisionalPrice)),
          level(cellNumber(g, r, S::Level))
    {
    }
    // Sums of cent amounts are amounts again: to the cent, without the binary remainder of the
    // addition (0.1 + 0.2).
    double directParts() const { return modFuction::Round2(labour + material + machine); }
};

// glf and lr of every bill, measure and priced row are the management fee and the profit, each
// its own part of the composite price: rgf + clf + jxf + glf + lr is the unit price, as the
// platform adds it up. (Writing the fee base as glf and the two fees together as lr, as the
// platform's older layout did, states a management fee that was never charged.)

// The highest identifier the table has given or holds: the counter may have moved past the rows
// that are left.
qint64 highestId(db::Connection& c, const QString& table, const QString& idField)
{
    qint64 highest = c.query(QStringLiteral("SELECT Max(%1) FROM %2").arg(idField, table)).integer(0);
    // SQLite creates sqlite_sequence only once a table with AUTOINCREMENT exists, so querying it
    // unasked would fail in a database that has none.
    if (c.tableExists(QStringLiteral("sqlite_sequence"))) {
        db::Recordset seq = c.query(QStringLiteral("SELECT seq FROM sqlite_sequence WHERE name=?"), {table});
        // The table may have no entry there yet. With rows up to 1 left but a counter of 40 the
        // result is 40, since the next identifier given will be 41.
        if (!seq.eof())
            highest = qMax<qint64>(highest, seq.integer(0));
    }
    return highest;
}

// The first identifier of the priced rows lies above every identifier the database will give the
// items: the table's highest one plus the number of level-0 rows with a code.
qint64 pricedIdStart(db::Connection& c, const QString& table, const QString& idField, const grid::GridModel& page)
{
    // Counts ahead the rows that the caller's loop will insert as items. Rows the loop then passes
    // over, such as unnamed bills, only make the count too high, which leaves a gap but no clash.
    qint64 items = 0;
    for (int r = S::FirstDataRow; r < page.rows(); ++r)
        if (cellNumber(page, r, S::Level) == 0 && !cellText(page, r, S::Code).isEmpty())
            ++items;
    // With a highest identifier of 1 and three items the start is 4: the items receive 2, 3 and 4,
    // and the callers add one before use, so the first priced row gets 5.
    return qMax<qint64>(highestId(c, table, idField), 1) + items;
}

// Loads FB_FX (CS_FX) when the unit work has it, else FB (CS); false when it has neither.
bool loadSheet(const ExportState& s, const QString& withProvisional, const QString& plain, grid::GridModel& page)
{
    // The second page is tried only when the first did not load, so the plain sheet never replaces
    // the one with provisional prices.
    return loadExportPage(s, withProvisional, page) || loadExportPage(s, plain, page);
}

}  // namespace

// Walks the bill sheet once from top to bottom and relies on its order: a level-0 row becomes an
// item, and the deeper rows after it are stored under that item. Items go to qdxm, qdxmtp and zqd,
// priced rows to qdxdezj and qdxmtp. Without a sheet it returns before any table is touched, the
// total rows included.
void WriteQdxm(ExportState& s)
{
    grid::GridModel page;
    if (!loadSheet(s, UnitWorkFiles::FB_FX, UnitWorkFiles::FB, page))
        return;
    db::Connection& c = *s.mcnDW;
    const bool priced = s.priced();
    // Has to be taken before the first insert: later the highest identifier would already include
    // new items, and they would be counted twice.
    qint64 k = pricedIdStart(c, QStringLiteral("qdxm"), QStringLiteral("qdxmid"), page);
    qint64 n = 0, parent = 0;
    double amounts = 0, provisionals = 0;
    for (int r = S::FirstDataRow; r < page.rows(); ++r) {
        const double kind = cellNumber(page, r, S::RowKind);
        // Title and subtotal rows are not bills; let through, a subtotal could enter the sums a
        // second time.
        if (kind == int(SheetRowKind::Title) || kind == int(SheetRowKind::Subtotal))
            continue;
        const RowValues v(page, r);
        if (v.name.isEmpty())
            continue;
        // A level-0 row without a code fits neither branch: it is not written, and parent still
        // points to the item before it.
        if (v.level == 0 && !v.code.isEmpty()) {
            ++n;
            if (priced) {
                c.execute(QStringLiteral("INSERT INTO qdxm (Xh, Qdbm, mc, dw, sl, zhdj, rgf, clf, jxf, glf, lr, zhhj, zgj)"
                                         " VALUES (?,?,?,?,?,?,?,?,?,?,?,?,?)"),
                          {n, v.code, v.name, v.unit, v.quantity, v.unitPrice, v.labour, v.material, v.machine,
                           v.management, v.profit, v.amount, v.provisional});
                // The sums grow in a priced run alone, so a run without prices writes 0 into the
                // total rows at the end.
                amounts += v.amount;
                provisionals += v.provisional;
            } else {
                c.execute(QStringLiteral("INSERT INTO qdxm (Xh, Qdbm, mc, dw, sl) VALUES (?,?,?,?,?)"),
                          {n, v.code, v.name, v.unit, v.quantity});
            }
            // Must be read before the next insert, which would put the identifier of its own row
            // in place of the item's. Both the copy in qdxmtp and the priced rows below hang on
            // it.
            parent = c.lastInsertId();
            if (priced)
                c.execute(QStringLiteral("INSERT INTO qdxmtp (qdxmid, Xh, Qdbm, mc, dw, sl, zhdj, rgf, clf, jxf, glf, lr,"
                                         " zhhj, zgj) VALUES (?,?,?,?,?,?,?,?,?,?,?,?,?,?)"),
                          {parent, n, v.code, v.name, v.unit, v.quantity, v.unitPrice, v.labour, v.material,
                           v.machine, v.management, v.profit, v.amount, v.provisional});
            else
                c.execute(QStringLiteral("INSERT INTO qdxmtp (qdxmid, Xh, Qdbm, mc, dw, sl) VALUES (?,?,?,?,?,?)"),
                          {parent, n, v.code, v.name, v.unit, v.quantity});
            // Written with or without prices. lx is 1 for bills and 2 for the measures that
            // WriteCsxm adds to the same table.
            c.execute(QStringLiteral("INSERT INTO zqd (xh, Qdbm, mc, dw, sl, lx) VALUES (?,?,?,?,?,1)"),
                      {n, v.code, v.name, v.unit, v.quantity});
        } else if (v.level >= 1 && priced) {
            // Raised before use, so the start value itself is never given out. The same number
            // goes into qdxdezj and qdxmtp and ties the two rows together.
            ++k;
            const QString code = withoutFirstApostrophe(v.code);
            // dj is labour, material and machine alone: 10, 20 and 5 with a fee of 3 and a profit
            // of 2 give 35, not 40. Fee and profit stand in their own columns.
            c.execute(QStringLiteral("INSERT INTO qdxdezj (ZmdyID, qdxmid, dezmbm, mc, dw, sl, dj, rgf, clf, jxf, glf, lr, hj)"
                                     " VALUES (?,?,?,?,?,?,?,?,?,?,?,?,?)"),
                      {k, parent, code, v.name, v.unit, v.quantity, v.directParts(), v.labour, v.material, v.machine,
                       v.management, v.profit, v.amount});
            // qdxmtp holds both levels in one table: here qdxmid is the row's own number and
            // qdxmpid its item, while an item row carries no qdxmpid. That is why the two kinds of
            // number must not overlap.
            c.execute(QStringLiteral("INSERT INTO qdxmtp (qdxmid, qdxmpid, Qdbm, mc, dw, sl, zhdj, rgf, clf, jxf, glf, lr,"
                                     " zhhj) VALUES (?,?,?,?,?,?,?,?,?,?,?,?,?)"),
                      {k, parent, code, v.name, v.unit, v.quantity, v.directParts(), v.labour, v.material, v.machine,
                       v.management, v.profit, v.amount});
        }
    }
    // The total rows, first in each table.
    c.execute(QStringLiteral("UPDATE qdxm SET zhhj=?, zgj=? WHERE qdxmid=(SELECT Min(qdxmid) FROM qdxm)"), {amounts, provisionals});
    // The row is found by ID because the qdxmid column of this table mixes item identifiers with
    // priced-row numbers.
    c.execute(QStringLiteral("UPDATE qdxmtp SET zhhj=?, zgj=? WHERE ID=(SELECT Min(ID) FROM qdxmtp)"), {amounts, provisionals});
}

// Follows the same path as WriteQdxm, with items in csxm and csxmtp and priced rows in csxdezj and
// csxmtp. What differs is the split into two categories, each with its own numbering, and the base
// and rate of the rate-based items.
void WriteCsxm(ExportState& s)
{
    grid::GridModel page;
    if (!loadSheet(s, UnitWorkFiles::CS_FX, UnitWorkFiles::CS, page))
        return;
    db::Connection& c = *s.mcnDW;
    const bool priced = s.priced();
    qint64 k = pricedIdStart(c, QStringLiteral("csxm"), QStringLiteral("csxmid"), page);
    qint64 parent = 0;
    qint64 numbers[3] = {0, 0, 0};  // the sequence of each category
    int category = 0;
    double amounts = 0;
    const QString rateUnit = QStringLiteral("项");
    for (int r = S::FirstDataRow; r < page.rows(); ++r) {
        const RowValues v(page, r);
        // The code alone decides whether a row counts here; neither its kind nor its name is
        // looked at.
        if (v.code.isEmpty())
            continue;
        if (v.level == 0) {
            // Only a unit of exactly 项 makes an item rate-based (2); any other unit, an empty one
            // included, makes it category 1.
            category = v.unit == rateUnit ? 2 : 1;
            // The category is the index, so slot 0 stays unused. Items with the units 项, m2, 项 get
            // the numbers 1, 1, 2.
            const qint64 xh = ++numbers[category];
            // Every rate-based item takes the base its own code gives.
            const QVariant base = category == 2 ? QVariant(calculationBase(v.code)) : QVariant();
            // For a rate-based item the Features column of the sheet holds the rate. The others
            // store 0, and their base stays an empty value.
            const QVariant rate = category == 2 ? QVariant(cellNumber(page, r, S::Features)) : QVariant(0.0);
            if (priced) {
                c.execute(QStringLiteral("INSERT INTO csxm (Xh, mc, jsjc, fl, xmlb, csbm, dw, sl, zhdj, rgf, clf, jxf, glf, lr,"
                                         " zhhj, zgj) VALUES (?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?)"),
                          {xh, v.name, base, rate, category, v.code, v.unit, v.quantity, v.unitPrice, v.labour,
                           v.material, v.machine, v.management, v.profit, v.amount, v.provisional});
                amounts += v.amount;
            } else {
                c.execute(QStringLiteral("INSERT INTO csxm (Xh, mc, jsjc, fl, xmlb, csbm, dw, sl) VALUES (?,?,?,?,?,?,?,?)"),
                          {xh, v.name, base, rate, category, v.code, v.unit, v.quantity});
            }
            parent = c.lastInsertId();
            if (priced)
                c.execute(QStringLiteral("INSERT INTO csxmtp (csxmid, Xh, mc, jsjc, fl, xmlb, csbm, dw, sl, zhdj, rgf, clf, jxf,"
                                         " glf, lr, zhhj, zgj) VALUES (?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?)"),
                          {parent, xh, v.name, base, rate, category, v.code, v.unit, v.quantity, v.unitPrice, v.labour,
                           v.material, v.machine, v.management, v.profit, v.amount, v.provisional});
            else
                c.execute(QStringLiteral("INSERT INTO csxmtp (csxmid, Xh, mc, jsjc, fl, xmlb, csbm, dw, sl)"
                                         " VALUES (?,?,?,?,?,?,?,?,?)"),
                          {parent, xh, v.name, base, rate, category, v.code, v.unit, v.quantity});
            // Only category 1 joins the bills in zqd; a rate-based item has no row there.
            if (category == 1)
                c.execute(QStringLiteral("INSERT INTO zqd (xh, Qdbm, mc, dw, sl, lx) VALUES (?,?,?,?,?,2)"),
                          {xh, v.code, v.name, v.unit, v.quantity});
        } else if (v.level >= 1 && priced) {
            ++k;
            const QString code = withoutFirstApostrophe(v.code);
            // Category and parent are those of the last level-0 row, so a priced row always
            // carries the category of the item it stands under.
            c.execute(QStringLiteral("INSERT INTO csxdezj (ZmdyID, xmlb, csxmid, dezmbm, mc, dw, sl, dj, rgf, clf, jxf, glf,"
                                     " lr, hj) VALUES (?,?,?,?,?,?,?,?,?,?,?,?,?,?)"),
                      {k, category, parent, code, v.name, v.unit, v.quantity, v.directParts(), v.labour, v.material,
                       v.machine, v.management, v.profit, v.amount});
            c.execute(QStringLiteral("INSERT INTO csxmtp (csxmid, xmlb, csxmpid, mc, csbm, dw, sl, zhdj, rgf, clf, jxf, glf,"
                                     " lr, zhhj) VALUES (?,?,?,?,?,?,?,?,?,?,?,?,?,?)"),
                      {k, category, parent, v.name, code, v.unit, v.quantity, v.directParts(), v.labour, v.material,
                       v.machine, v.management, v.profit, v.amount});
        }
    }
    // Unlike the bills, only the amount is totalled: zgj is stored per item but not summed here.
    // The amount covers both categories.
    c.execute(QStringLiteral("UPDATE csxm SET zhhj=? WHERE csxmid=(SELECT Min(csxmid) FROM csxm)"), {amounts});
    c.execute(QStringLiteral("UPDATE csxmtp SET zhhj=? WHERE ID=(SELECT Min(ID) FROM csxmtp)"), {amounts});
}

}  // namespace jinan
