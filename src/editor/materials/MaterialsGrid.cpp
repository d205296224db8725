/*
 * Builds the materials grid of a unit work from its analysis database, keeps prices and amounts
 * consistent while they are edited, and rolls the results up for the fees. A fill appends resource
 * and main-material lines, applies saved market prices, inserts supplementary lines, then adds
 * total rows and sums them. Numbers live as text in the cells, so amounts are worked out from
 * quantities and prices as displayed. A negative material ID marks a total row, and the totals
 * must be summed again after an amount changes. The where-used list shares its scratch grid with
 * the fill.
 */
#include "editor/materials/MaterialsGrid.h"

#include <charconv>
#include "editor/materials/ResourceDatabase.h"
#include "editor/materials/EquipmentPage.h"

#include "editor/sheets/EntryCells.h"
#include "editor/sheets/EditorEnvironment.h"
#include "editor/sheets/EditorRegion.h"
#include "editor/sheets/SheetColumns.h"
#include "editor/sheets/UnitWorkPages.h"
#include "foundation/AppError.h"
#include "foundation/CheckedNumber.h"
#include "foundation/modFuction.h"
#include "foundation/modSQL.h"
#include "platform/db/Connection.h"
#include "platform/grid/GridChangeWatch.h"
#include "platform/grid/GridFile.h"
#include "platform/ui/MessageBox.h"
#include "startup/StartupState.h"
#include "storage/PrjWindowInfo.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <charconv>
#include <cmath>

namespace materials {

namespace G = CJGridColumns;

namespace {

constexpr long kSubscriptOutOfRange = 9;
constexpr long kOverflow = 6;
constexpr long kFileAccessError = 75;

const QString kPriceFormat = QStringLiteral("0.00");
const QString kAreaIndexFormat = QStringLiteral("0.000");
const QString kUseQuantityFormat = QStringLiteral("0.00#");
const QString kCJHZQuery = QStringLiteral("select * from cjhz order by val(bak1),qflx,syscode");
const QString kZCBQuery = QStringLiteral("select * from zcb order by qflx,Code");
const QString kBasePriceQuery = QStringLiteral("select * from D_CJDJZ where mateid=? and  Corecode=?");
const QString kLibraryMarketQuery = QStringLiteral("select * from D_CJSJZ where mateid=?");
const QString kUseQuery = QStringLiteral("select * from dmcj where cjid=? and hscode=? and bak1=?");
const QString kOutOfDateText = QStringLiteral("材机分析后分部分项或措施项目的行已有变动，请重新进行材机分析后再查看");
const QString kRateMinusOne = QStringLiteral("税率不能为-1！");
const QString kBadInput = QStringLiteral("输入有误!");

// Norm bases whose machine shifts take the library's market prices.
constexpr int kMarketMachineBases[] = {2, 4, 6, 7, 14};
constexpr double kEightyOneRate = 0.03;  // codes beginning "81"
constexpr double kMainMaterialRate = 0.17;
// Number and text of a rate belong together: the text goes into the tax-rate cell while the number
// multiplies the price, so a change to one without the other would show a rate that does not match
// the tax-included price.
const QString kEightyOneRateText = QStringLiteral("0.03");
const QString kMainMaterialRateText = QStringLiteral("0.17");
const QString kCommercialMark = QStringLiteral("[商品]");

QString money(double x)
{
    return modFuction::FormatNumber(x, kPriceFormat);
}

QString amount(double x)
{
    return modFuction::FormatNumber(x, modFuction::AmountFormat);
}

// A price rounded as it is displayed, read back.
double f2(double x)
{
    return cellValue(money(x));
}

// A number that no long can hold becomes 0 here, where roundedWhole gives kNoWholeNumber. A
// damaged material ID therefore reads as 0, and FillCJDQPrice passes over it because it is not
// positive.
long whole(double x)
{
    return checked::roundedIntegerOr<long>(x, 0);  // halves to even, as a Long takes a Double
}

// An amount that left the range of numbers is an overflow, as the original's arithmetic raised it.
double checked(double x, const char* procedure)
{
    if (!std::isfinite(x))
        throw AppError(kOverflow, QString::fromLatin1(procedure), QStringLiteral("溢出"));
    return x;
}

// Tells a cell that holds 0 from one that holds no number, which cellValue cannot: "0" is true
// here, an empty text and "abc" are false. recomputeRow relies on it to leave text that is not a
// number as it was typed.
bool isNumberText(const QString& text)
{
    bool ok = false;
    const double v = text.trimmed().toDouble(&ok);
    return ok && std::isfinite(v);
}

// The kinds whose market price TotalCJCoe and ResetCJSJPrice change. FillCJHJRows gives its total
// rows no kind code, so they fail this test without a check of their own.
bool isLabourOrMaterial(const QString& kind)
{
    return kind == CJKind::Labour || kind == CJKind::MaterialAB || kind == CJKind::MaterialAC;
}

// Not labour and not a machine shift: a candidate of the main-material list.
bool isListEligible(const QString& kind)
{
    // An empty kind passes as well, which lets total rows through; that is why the selections by
    // amount and by share in SelectCJasZL also ask for a code.
    return kind != CJKind::Labour && kind != CJKind::Machine;
}

// The four amounts a summary row sums.
struct Amounts {
    double market = 0, region = 0, difference = 0, base = 0;
    // Adds the cells as displayed, not the products behind them, so that a total agrees with the
    // rounded amounts shown above it.
    void add(const grid::GridModel& g, int row)
    {
        market += cellValue(g, row, G::MarketAmount);
        region += cellValue(g, row, G::RegionAmount);
        difference += cellValue(g, row, G::DifferenceAmount);
        base += cellValue(g, row, G::BaseAmount);
    }
};

// An amount that shows as something: a sum whose cents round to 0 is empty where the Part asks
// for "not 0".
QString amountUnlessZero(double x)
{
    // 0.004 rounds to 0.00 and gives an empty text; 0.01 and -0.01 are shown.
    return modFuction::Round2(x) != 0.0 ? amount(x) : QString();
}

void writeSums(grid::GridModel& g, int row, const Amounts& a)
{
    g.setText(row, G::MarketAmount, amount(a.market));
    g.setText(row, G::RegionAmount, amount(a.region));
    g.setText(row, G::DifferenceAmount, amountUnlessZero(a.difference));
    g.setText(row, G::BaseAmount, amount(a.base));
}

QString pagePath(const UnitWorkPages& pages, const QString& page)
{
    return QDir(pages.slot().WorkFolder).filePath(page);
}

// A library that cannot be opened becomes an exception here, so callers use the reference without
// a null check. LoadJXSJPrice catches it for each line, while FillCJHZ and FillCJDQPrice let it
// end the run.
db::Connection& normBase(long position)
{
    db::Connection* conn = editor::openNormSystem(static_cast<int>(position));
    if (!conn)
        throw AppError(kSubscriptOutOfRange, QStringLiteral("MaterialsGrid"),
                       QStringLiteral("定额库%1无法打开").arg(position));
    return *conn;
}

}  // namespace

// Gives a finite number for whatever the cell holds: empty, non-numeric and out-of-range text all
// read as 0. Sums and products over cells therefore need no checks, but a caller that must tell
// "empty" from "zero" has to look at the text itself.
double cellValue(const QString& text)
{
    // Most cells are plain numbers ("12.5", "-3", "1e-05"): read straight from their characters,
    // giving what the general reader gives them; any other text (blanks around it, a sign "+",
    // other characters, a number the direct reading refuses) through the general reader.
    constexpr qsizetype kPlainLength = 40;
    if (const qsizetype n = text.size(); n > 0 && n <= kPlainLength) {
        char plain[kPlainLength];
        const char16_t* units = reinterpret_cast<const char16_t*>(text.utf16());
        qsizetype i = 0;
        for (; i < n; ++i) {
            const char16_t c = units[i];
            // The characters let through exclude the letters of "inf" and "nan", which from_chars
            // would accept as numbers. They are all ASCII, so the narrowing to char below loses
            // nothing.
            if (!((c >= u'0' && c <= u'9') || c == u'.' || c == u'-' || c == u'e' || c == u'E'))
                break;
            plain[i] = char(c);
        }
        double v = 0;
        if (i == n) {
            // Both tests are needed: ec reports a number out of range, while the end pointer
            // catches text that is a number just at its start. "1-2" stops after the 1, falls
            // through to the general reader and becomes 0 there instead of 1.
            const auto [end, ec] = std::from_chars(plain, plain + n, v);
            if (ec == std::errc() && end == plain + n)
                return std::isfinite(v) ? v : 0;
        }
    }
    const QString t = text.trimmed();
    if (t.isEmpty())
        return 0;
    bool ok = false;
    // Reads by the C locale, so a text with thousands separators such as "1,000" is refused and
    // counts as 0.
    const double v = t.toDouble(&ok);
    return ok && std::isfinite(v) ? v : 0;
}

double cellValue(const grid::GridModel& g, int row, int col)
{
    return cellValue(g.text(row, col));
}

// A row outside the grid has quantity 0. The amounts of a line are multiplied with this displayed
// quantity, not with the finer number from the database, so that they can be checked against the
// cells.
double lineQuantity(const grid::GridModel& g, int row)
{
    return row >= 0 && row < g.rows() ? cellValue(g.text(row, CJGridColumns::Quantity)) : 0;
}

// Flags come in two spellings: any non-zero number ("1", "-1") or the word True in any case. An
// empty cell and "0" are both unticked.
bool isTicked(const QString& text)
{
    return cellValue(text) != 0 || text.trimmed().compare(QLatin1String("True"), Qt::CaseInsensitive) == 0;
}

namespace {

// These columns alone decide whether an analysis still fits the sheets: recoding, inserting or
// moving a filled row changes the key, an edited quantity or price does not. Changing the set or
// its order alters the digests, so keys already stored would no longer match.
constexpr int kLayoutFields[] = {SheetColumns::RowKind, SheetColumns::RecordId, SheetColumns::Code, SheetColumns::RowSystem};

// Each row's layout fields up to the last row that has any (a sheet keeps spare empty rows at the
// end, which name nothing), into the hash.
void addSheetLayout(QCryptographicHash& hash, const grid::GridModel& sheet)
{
    namespace C = SheetColumns;
    int last = sheet.rows() - 1;
    const auto empty = [&](int row) {
        for (int col : kLayoutFields)
            if (!sheet.text(row, col).isEmpty())
                return false;
        return true;
    };
    // Rows are trimmed at the end of the sheet but not between filled rows: an empty row in the
    // middle shifts the rows below it, and the analysis database refers to rows by number.
    while (last >= C::FirstDataRow && empty(last))
        --last;
    for (int row = C::FirstDataRow; row <= last; ++row) {
        for (int col : kLayoutFields) {
            hash.addData(sheet.text(row, col).toUtf8());
            // A mark behind each field keeps neighbouring texts apart; without it the fields "1",
            // "23" would hash the same as "12", "3". The row mark below does the same for rows.
            hash.addData(QByteArrayView("\x1f", 1));
        }
        hash.addData(QByteArrayView("\x1e", 1));
    }
    // Needed where two sheets go into one hash, as in firstFormLayoutKey: a row moved from the end
    // of one sheet to the start of the other still changes the result.
    hash.addData(QByteArrayView("\x1d", 1));
}

QByteArray sheetLayoutDigest(const grid::GridModel& sheet)
{
    QCryptographicHash hash(QCryptographicHash::Sha1);
    addSheetLayout(hash, sheet);
    return hash.result().toHex();
}

// Marks keys made of one digest per sheet, which lets SheetLayoutKeys rehash a single sheet. Keys
// beginning "1:" hold one hash over both sheets and are still recognised.
const QString kLayoutKeyVersion = QStringLiteral("2:");

QString layoutKeyOf(const QByteArray& subItems, const QByteArray& measures)
{
    // No separator is needed between the digests, since a SHA-1 digest in hex has a fixed 40
    // characters: the key is 2 + 40 + 40 = 82 characters long.
    return kLayoutKeyVersion + QString::fromLatin1(subItems) + QString::fromLatin1(measures);
}

// The key of the first form: one hash over both sheets.
QString firstFormLayoutKey(const grid::GridModel& subItems, const grid::GridModel& measures)
{
    QCryptographicHash hash(QCryptographicHash::Sha1);
    addSheetLayout(hash, subItems);
    addSheetLayout(hash, measures);
    return QStringLiteral("1:") + QString::fromLatin1(hash.result().toHex());
}

}  // namespace

QString sheetLayoutKey(const grid::GridModel& subItems, const grid::GridModel& measures)
{
    return layoutKeyOf(sheetLayoutDigest(subItems), sheetLayoutDigest(measures));
}

// The prefix of the stored key decides which form is computed for the comparison. An empty key or
// one with another prefix fits no sheets, so the analysis counts as out of date.
bool layoutKeyFits(const QString& key, const grid::GridModel& subItems, const grid::GridModel& measures)
{
    if (key.startsWith(kLayoutKeyVersion))
        return key == sheetLayoutKey(subItems, measures);
    return key.startsWith(QLatin1String("1:")) && key == firstFormLayoutKey(subItems, measures);
}

// The last digest of one sheet together with the watch that tells whether it still holds. The
// sheet pointer is used just to compare addresses; the grid is not owned.
struct SheetLayoutKeys::Kept {
    grid::GridChangeWatch since;
    const grid::GridModel* sheet = nullptr;
    QByteArray digest;
};

SheetLayoutKeys::SheetLayoutKeys() = default;
SheetLayoutKeys::~SheetLayoutKeys() = default;

// Hashes the sheet again only when it has to: on the first call for this index, when another grid
// is passed, or after a change in a watched column. Otherwise the kept digest is returned. fits
// uses index 0 for the sub-items and 1 for the measures; mixing them up would discard the kept
// digest at each call.
QByteArray SheetLayoutKeys::digest(int index, grid::GridModel& sheet)
{
    std::unique_ptr<Kept>& kept = m_kept[index];
    // Watched anew with each reading, so that a grid that went away leaves no blind watch behind.
    if (!kept || kept->sheet != &sheet || kept->since.changed()) {
        kept = std::make_unique<Kept>();
        // Narrowed to the hashed columns, so that typing quantities and prices does not cause a
        // rehash.
        kept->since.onlyColumns({std::begin(kLayoutFields), std::end(kLayoutFields)});
        kept->since.watch(sheet);
        kept->sheet = &sheet;
        kept->digest = sheetLayoutDigest(sheet);
        // Cleared once the digest is taken, so that changed() reports what happens to the sheet
        // after it.
        kept->since.clear();
    }
    return kept->digest;
}

// Answers as layoutKeyFits does, but from the kept digests. A key of the first form hashes both
// sheets in one run and cannot be put together from them, so it is computed in full each time.
bool SheetLayoutKeys::fits(const QString& key, grid::GridModel& subItems, grid::GridModel& measures)
{
    if (!key.startsWith(kLayoutKeyVersion))
        return layoutKeyFits(key, subItems, measures);
    return key == layoutKeyOf(digest(0, subItems), digest(1, measures));
}

MaterialsGrid::MaterialsGrid(UnitWorkPages& pages, const editor::RegionInfo& region)
    : m_pages(pages), m_region(region)
{
}

grid::GridModel& MaterialsGrid::grid()
{
    return m_pages.vsfEdit(EditorGrid::Materials);
}

grid::GridModel& MaterialsGrid::sheet(int index)
{
    return m_pages.vsfEdit(index);
}

int MaterialsGrid::lastRow()
{
    return grid().rows() - 1;
}

bool MaterialsGrid::hasDataRows()
{
    return grid().rows() > G::FirstDataRow;
}

// ---- the fill -----------------------------------------------------------------------------------

struct MaterialsGrid::SupplementaryLine {
    // The record is copied out of the database because FillCJHZ inserts these lines after it has
    // closed the connection.
    QString code, name, unit, kind, group, normBase;
    double price = 0, basePrice = 0, quantity = 0;
};


// Replaces all lines of the grid. Without an analysis database the grid stays as it is; an error
// on the way reaches the caller as an exception and can leave the grid partly filled, without its
// total rows.
void MaterialsGrid::FillCJHZ()
{
    grid::GridModel& g = grid();
    const PrjWindowInfo& slot = m_pages.slot();
    const double area = slot.BuildingArea;
    const QString database = pagePath(m_pages, UnitWorkFiles::GCCJ);
    if (!QFileInfo(database).isFile())
        return;

    bool tempLoaded = false;
    const QString temp = pagePath(m_pages, UnitWorkFiles::Tempcj);
    if (QFileInfo(temp).isFile()) {
        // The load overwrites m_scratch, which also holds the where-used list, so that list has to
        // be built again from ShowCJUseDE after a fill. Tempcj is optional: without it linked
        // resources are filled as plain library lines.
        const grid::FileResult loaded = grid::GridFile::load(temp, m_scratch);
        if (!loaded)
            throw AppError(kFileAccessError, QStringLiteral("FillCJHZ"), loaded.error);
        tempLoaded = true;
    }

    db::Connection conn;
    conn.open(database, modStart::DatabasePassword);
    // Read this early because an analysis may have found supplementary items alone, and the test
    // for "nothing to list" below has to know of them.
    const std::vector<SupplementaryLine> supplementary = supplementaryLines(conn);
    db::Recordset cjhz = conn.query(kCJHZQuery);
    const bool mainMaterials = !conn.query(QStringLiteral("select ID from zcb")).eof();
    if (cjhz.eof() && !mainMaterials && supplementary.empty()) {
        // Nothing to list: the page of an earlier analysis must not come back at the next load.
        const QString page = pagePath(m_pages, UnitWorkFiles::CJ);
        if (QFileInfo(page).isFile() && !QFile::remove(page))
            throw AppError(kFileAccessError, QStringLiteral("FillCJHZ"),
                           QStringLiteral("无法删除文件“%1”。").arg(QDir::toNativeSeparators(page)));
        g.setRows(G::FirstDataRow);
        // The sheets as the analysis found them, while the unit work stays open: a save after no
        // change need not run it again.
        g.setColData(G::AnalysedLayoutCol, sheetLayoutKey(sheet(EditorGrid::SubItems), sheet(EditorGrid::Measures)));
        return;
    }

    grid::GridModel::BatchUpdate batch(g);
    g.setColWidth(G::Provisional, G::ProvisionalWidth);
    g.setRows(G::FirstDataRow);
    // The analysis that wrote GCCJ.mdb has just walked the sheets as they stand.
    g.setColData(G::AnalysedLayoutCol,
                 sheetLayoutKey(sheet(EditorGrid::SubItems), sheet(EditorGrid::Measures)));

    // One command for every line, prepared once per norm library by its connection.
    const modSQL::Query byId = modSQL::SQLCJById(m_region.CoreCode, m_region.BaseCode, m_region.DJCode);
    for (; !cjhz.eof(); cjhz.moveNext()) {
        // The resource ID is looked up in the library its record names by QFLX. ID and norm base
        // belong together throughout, which is why both are written to the line and both are part
        // of its key.
        db::Recordset library =
            normBase(static_cast<long>(cjhz.integer(QStringLiteral("QFLX"))))
                .query(byId.sql, byId.bind({cjhz.integer(QStringLiteral("CJID"))}));
        if (library.eof())
            continue;  // not in its library: no line
        appendResourceLine(cjhz, library, tempLoaded, area);
    }
    cjhz.close();
    // Main-material lines follow from this row on. They carry no grouping key and would read as
    // group 0, so the search for the place of a supplementary line must stop here.
    const int resourceEnd = g.rows();

    for (db::Recordset zcb = conn.query(kZCBQuery); !zcb.eof(); zcb.moveNext())
        appendMainMaterialLine(zcb, area);
    conn.close();

    // Library machine prices go in before the saved market prices, so that a price the callback
    // writes to the same line is the one that stands. Both run while the grid has no total rows
    // yet.
    LoadJXSJPrice();
    if (LoadSJFile)
        LoadSJFile(1, QString());
    // After the saved market prices: a supplementary item's parts are priced by the item itself.
    // Inserted last to first, each at the head of its group, so that the lines of one group stay
    // in their order.
    for (auto it = supplementary.rbegin(); it != supplementary.rend(); ++it)
        insertSupplementaryLine(*it, resourceEnd, area);
    // The total rows come last: group boundaries can be found once all lines are in their final
    // places, and TotalCJXJ needs the rows to write its sums into.
    FillCJHJRows();
    TotalCJXJ();
}

std::vector<MaterialsGrid::SupplementaryLine> MaterialsGrid::supplementaryLines(db::Connection& conn)
{
    std::vector<SupplementaryLine> lines;
    // A database analysed before supplementary items were listed has no such table.
    if (conn.query(QStringLiteral("select name from sqlite_master where type='table' and name=?"), {kSupplementaryTable}).eof())
        return lines;
    // Ordering by group first is what the backward insertion in FillCJHZ depends on;
    // insertSupplementaryLine would otherwise need an end mark that moves.
    for (db::Recordset rs = conn.query(QStringLiteral("select * from ") + kSupplementaryTable
                                       + QStringLiteral(" order by val(bak1), TabXH, DMXH, ID"));
         !rs.eof(); rs.moveNext()) {
        SupplementaryLine l;
        l.code = rs.text(QStringLiteral("Code"));
        l.name = rs.text(QStringLiteral("Name"));
        l.unit = rs.text(QStringLiteral("DW"));
        l.kind = rs.text(QStringLiteral("Kind"));
        l.group = rs.text(QStringLiteral("Bak1"));
        l.normBase = rs.text(QStringLiteral("QFLX"));
        l.price = rs.number(QStringLiteral("DJ"));
        l.basePrice = rs.number(QStringLiteral("DEDJ"));
        l.quantity = rs.number(QStringLiteral("Number"));
        lines.push_back(l);
    }
    return lines;
}

// A line at the head of the resource lines of its group (before the first one whose grouping key
// is as large), so that the group's subtotal counts it; after them when no group is as large.
void MaterialsGrid::insertSupplementaryLine(const SupplementaryLine& line, int resourceEnd, double area)
{
    grid::GridModel& g = grid();
    const double key = cellValue(line.group);
    int r = G::FirstDataRow;
    // resourceEnd stays usable although each call adds a row: the lines arrive from the largest
    // group to the smallest, so each lands at or above the one inserted before it. Two lines of
    // group 5 where no resource reaches 5 both go in at resourceEnd, the later one pushing the
    // earlier one down, which restores their order.
    while (r < resourceEnd && cellValue(g, r, G::GroupKey) < key)
        ++r;
    g.insertRows(r);
    // One price serves as tax-included, market and region price, with a tax rate of 0, so the line
    // starts without a price difference. Just the base price comes from a field of its own.
    const QString price = money(line.price);
    g.setText(r, G::Tick, QStringLiteral("1"));
    g.setText(r, G::Code, line.code);
    g.setText(r, G::Name, line.name);
    g.setText(r, G::Blank, QString());
    g.setText(r, G::Unit, line.unit);
    g.setText(r, G::Quantity, modFuction::FormatNumber(line.quantity, modFuction::QuantityFormat));
    g.setText(r, G::TaxIncludedPrice, price);
    g.setText(r, G::TaxRate, money(0));
    g.setText(r, G::MarketPrice, price);
    g.setText(r, G::RegionPrice, price);
    g.setText(r, G::BasePrice, money(line.basePrice));
    const double q = lineQuantity(g, r);
    writeAmounts(r, q, false);
    // No norm database holds it: material ID 0, a data line of its own group.
    g.setText(r, G::MaterialId, QStringLiteral("0"));
    g.setText(r, G::KindCode, line.kind);
    g.setText(r, G::NormBase, line.normBase);
    g.setText(r, G::TempLink, QStringLiteral("0"));
    g.setText(r, G::GroupKey, line.group);
    writeAreaIndex(r, q, area);
    // The sequence number is the row number, and the insertion has moved all rows below down by
    // one, so they are numbered again from here.
    for (int row = r; row < g.rows(); ++row)
        g.setText(row, G::Sequence, QString::number(row));
}

void MaterialsGrid::appendResourceLine(db::Recordset& cjhz, db::Recordset& library, bool tempLoaded, double area)
{
    grid::GridModel& g = grid();
    const long link = static_cast<long>(cjhz.integer(QStringLiteral("HSCode")));
    // A link above 0 is the row of Tempcj that describes the resource as converted. With link 0,
    // or when no such page was loaded, the line is filled from the library alone.
    const bool temporary = link > 0 && tempLoaded;
    // A link to a row Tempcj does not have stops the fill before its line is begun.
    if (temporary && link >= m_scratch.rows())
        throw AppError(kSubscriptOutOfRange, QStringLiteral("FillCJHZ"), QStringLiteral("下标越界"));
    const int r = g.rows();
    g.setRows(r + 1);
    g.setText(r, G::Sequence, QString::number(r));
    g.setText(r, G::Tick, QStringLiteral("1"));
    g.setText(r, G::Code, library.text(QStringLiteral("SysCode")));
    g.setText(r, G::Unit, library.text(QStringLiteral("Unit")));
    g.setText(r, G::RegionPrice, money(library.number(QStringLiteral("CorePrice"))));
    g.setText(r, G::BasePrice, money(library.number(QStringLiteral("CorePriceZ"))));

    if (temporary) {
        // The unit and base price written above from the library give way to those of the Tempcj
        // row. The region price does so just for a name with a brace; otherwise the library's
        // region price stays, and a differing market price from Tempcj shows up as the line's
        // price difference.
        const QString name = m_scratch.text(link, 2);
        g.setText(r, G::Name, name);
        if (name.contains(QLatin1Char('{')))  // a mix replaced by a ready-made product has its own region price
            g.setText(r, G::RegionPrice, money(cellValue(m_scratch, link, 8)));
        g.setText(r, G::BasePrice, money(cellValue(m_scratch, link, 7)));
        g.setText(r, G::MarketPrice, money(cellValue(m_scratch, link, 9)));
        g.setText(r, G::Unit, m_scratch.text(link, 4));
        g.setForeColor(grid::CellRange(r, G::Name), kChangedPriceColour);
    } else {
        QString name = library.text(QStringLiteral("Name"));
        if (library.text(QStringLiteral("Kind")) == CJKind::Mix)
            name += kCommercialMark;
        g.setText(r, G::Name, name);
        g.setText(r, G::MarketPrice, money(library.number(QStringLiteral("CorePrice"))));
    }

    // Has to follow the market price, which the second branch reads. Codes beginning "81" get
    // their tax-included price from it at 3 percent, so 100.00 gives 103.00; other codes take
    // tax-included price and rate as the library states them.
    if (g.text(r, G::Code).left(2) != QLatin1String("81")) {
        g.setText(r, G::TaxIncludedPrice, money(library.number(QStringLiteral("CorePriceHS"))));
        g.setText(r, G::TaxRate, money(library.number(QStringLiteral("fl"))));
    } else {
        g.setText(r, G::TaxRate, kEightyOneRateText);
        g.setText(r, G::TaxIncludedPrice, money(cellValue(g, r, G::MarketPrice) * (1 + kEightyOneRate)));
    }
    g.setText(r, G::Blank, QString());

    g.setText(r, G::Quantity, modFuction::FormatNumber(cjhz.number(QStringLiteral("TotalNumber")), modFuction::QuantityFormat));
    const double q = lineQuantity(g, r);  // the quantity as displayed
    writeAmounts(r, q, true);

    // Material ID, norm base, link and grouping key together are the line's key, by which
    // LineIndex finds it again. The kind code decides which total it is summed into.
    g.setText(r, G::MaterialId, library.text(QStringLiteral("ID")));
    g.setText(r, G::KindCode, library.text(QStringLiteral("Kind")));
    g.setText(r, G::NormBase, cjhz.text(QStringLiteral("QFLX")));
    g.setText(r, G::TempLink, cjhz.text(QStringLiteral("HSCode")));
    g.setText(r, G::GroupKey, cjhz.text(QStringLiteral("Bak1")));
    writeAreaIndex(r, q, area);
}

void MaterialsGrid::appendMainMaterialLine(db::Recordset& zcb, double area)
{
    grid::GridModel& g = grid();
    const int r = g.rows();
    g.setRows(r + 1);
    g.setBackColor(grid::CellRange(r, G::Tick, r, g.cols() - 1), kMainMaterialColour);
    g.setText(r, G::Sequence, QString::number(r));
    g.setText(r, G::Tick, QStringLiteral("1"));
    g.setText(r, G::Code, zcb.text(QStringLiteral("Code")));
    g.setText(r, G::Name, zcb.text(QStringLiteral("Name")));
    const QString price = money(zcb.number(QStringLiteral("DJ")));
    g.setText(r, G::MarketPrice, price);
    g.setText(r, G::TaxRate, kMainMaterialRateText);
    // The price from zcb is without tax: 100.00 becomes 117.00 at the rate of 0.17. Region and
    // base price are set to the same price below, so the line starts with a difference of 0.
    g.setText(r, G::TaxIncludedPrice, money(cellValue(g, r, G::MarketPrice) * (1 + kMainMaterialRate)));
    g.setText(r, G::Blank, QString());
    g.setText(r, G::Unit, zcb.text(QStringLiteral("DW")));
    g.setText(r, G::Quantity, modFuction::FormatNumber(zcb.number(QStringLiteral("ZCNum")), modFuction::QuantityFormat));
    const double q = lineQuantity(g, r);
    g.setText(r, G::RegionPrice, price);
    g.setText(r, G::BasePrice, price);
    writeAmounts(r, q, false);
    g.setText(r, G::MaterialId, zcb.text(QStringLiteral("ZCID")));
    g.setText(r, G::KindCode, zcb.text(QStringLiteral("Kind")));
    g.setText(r, G::NormBase, zcb.text(QStringLiteral("QFLX")));
    g.setText(r, G::TempLink, QStringLiteral("0"));
    // Main materials start out ticked for the main-material list. Their grouping key is left empty
    // and reads as 0, which differs from the key of the last fee class above and so produces that
    // group's subtotal.
    g.setText(r, G::MainMaterialList, QStringLiteral("1"));
    writeAreaIndex(r, q, area);
}

// The amounts of a freshly filled line, and its difference when its prices differ.
void MaterialsGrid::writeAmounts(int r, double q, bool colourChange)
{
    grid::GridModel& g = grid();
    const double market = cellValue(g, r, G::MarketPrice);
    const double region = cellValue(g, r, G::RegionPrice);
    g.setText(r, G::MarketAmount, amount(market * q));
    g.setText(r, G::RegionAmount, amount(q * region));
    g.setText(r, G::BaseAmount, amount(q * cellValue(g, r, G::BasePrice)));
    const double d = market - region;
    // An exact comparison is enough: both prices were read from formatted text, and equal texts
    // give equal numbers. Without a difference both difference cells stay untouched, where
    // recomputeRow would write zeros.
    if (d != 0) {
        g.setText(r, G::PriceDifference, editor::cells::plain(d));
        g.setText(r, G::DifferenceAmount, amount(q * d));
        if (colourChange)
            g.setForeColor(grid::CellRange(r, G::MarketPrice), kChangedPriceColour);
    }
}

void MaterialsGrid::writeAreaIndex(int r, double q, double area)
{
    grid::GridModel& g = grid();
    // The index is the quantity per unit of building area: 250 over an area of 1000 gives 0.250.
    // With no area entered there is nothing to divide by, and a grid with fewer columns has no
    // cell for it; in both cases nothing is written.
    if (area > 0 && g.cols() >= G::MinColsForAreaIndex)
        g.setText(r, G::AreaIndex, modFuction::FormatNumber(q / area, kAreaIndexFormat));
}

void MaterialsGrid::FillCJHJRows()
{
    grid::GridModel& g = grid();
    if (!hasDataRows())
        return;
    // Every boundary of the grouping key below a line with a code gets its subtotal; the rows
    // move down as subtotals go in, so the walk runs to the grid's end as it grows.
    for (int r = G::FirstDataRow + 1; r < g.rows(); ++r) {
        // The test on the code also ends the loop. A subtotal just inserted has an empty grouping
        // key, so it differs from the line below it as well; without a code it causes no further
        // subtotal. For groups 1, 1, 2 one row goes in before the third line, and the next step
        // sees the subtotal above that line and passes on.
        if (cellValue(g, r - 1, G::GroupKey) != cellValue(g, r, G::GroupKey) && cellValue(g, r - 1, G::Code) > 0) {
            g.insertRows(r);
            // The marker goes into the material ID column, where TotalCJXJ takes a negative number
            // for a total row.
            g.setText(r, G::MaterialId, QString::number(static_cast<int>(CJRowMarker::Subtotal)));
            g.setText(r, G::Name, CJRowLabel::Subtotal);
        }
    }
    const auto append = [&](CJRowMarker marker, const QString& label) {
        const int r = g.rows();
        g.setRows(r + 1);
        g.setText(r, G::MaterialId, QString::number(static_cast<int>(marker)));
        g.setText(r, G::Name, label);
    };
    // The loop above finds boundaries between lines, and the last group has none below it. Norm
    // pricing therefore appends its subtotal here, while bill pricing goes straight to its totals
    // and has a row for provisional amounts besides.
    if (m_pages.isNormMode()) {
        append(CJRowMarker::Subtotal, CJRowLabel::Subtotal);
        append(CJRowMarker::LabourTotal, CJRowLabel::NormLabourTotal);
        append(CJRowMarker::MaterialTotal, CJRowLabel::NormMaterialTotal);
        append(CJRowMarker::MachineTotal, CJRowLabel::NormMachineTotal);
        append(CJRowMarker::GrandTotal, CJRowLabel::NormGrandTotal);
    } else {
        append(CJRowMarker::GrandTotal, CJRowLabel::BillGrandTotal);
        append(CJRowMarker::LabourTotal, CJRowLabel::BillLabourTotal);
        append(CJRowMarker::MaterialTotal, CJRowLabel::BillMaterialTotal);
        append(CJRowMarker::ProvisionalTotal, CJRowLabel::BillProvisionalTotal);
        append(CJRowMarker::MachineTotal, CJRowLabel::BillMachineTotal);
    }
}

// One pass from top to bottom: lines add to the running sums, and a total row receives what has
// been gathered so far. A total row must therefore stand below the lines it covers. Running it
// again is harmless, since total rows are written and not added.
void MaterialsGrid::TotalCJXJ()
{
    grid::GridModel& g = grid();
    if (!hasDataRows())
        return;
    Amounts group, total, labour, material, machine;
    double provisional = 0;
    for (int r = G::FirstDataRow; r < g.rows(); ++r) {
        const double marker = cellValue(g, r, G::MaterialId);
        // The test is for negative IDs and not for 0, because supplementary items have ID 0 and
        // are lines like the others.
        if (marker >= 0) {
            group.add(g, r);
            total.add(g, r);
            // Provisional lines are counted in the totals above as well; this sum is an extra
            // figure and is not taken out of them.
            if (isTicked(g.text(r, G::Provisional)))
                provisional += cellValue(g, r, G::MarketAmount);
            const QString kind = g.text(r, G::KindCode);
            if (kind == CJKind::Labour)
                labour.add(g, r);
            else if (kind == CJKind::WithMachines || kind == CJKind::Machine)
                machine.add(g, r);
            else
                material.add(g, r);
            continue;
        }
        switch (static_cast<CJRowMarker>(whole(marker))) {
        case CJRowMarker::Subtotal:
            writeSums(g, r, group);
            // Starting again from zero here is what limits the next subtotal to its own group; the
            // other sums run on to the end.
            group = Amounts();
            break;
        case CJRowMarker::LabourTotal: writeSums(g, r, labour); break;
        case CJRowMarker::MaterialTotal: writeSums(g, r, material); break;
        case CJRowMarker::MachineTotal: writeSums(g, r, machine); break;
        case CJRowMarker::GrandTotal: writeSums(g, r, total); break;
        case CJRowMarker::ProvisionalTotal: g.setText(r, G::MarketAmount, amountUnlessZero(provisional)); break;
        default: break;
        }
    }
}

// Takes the base prices from the library's price table for the given code and works out the base
// amounts anew. Market and region prices are not touched, so no price difference changes.
void MaterialsGrid::FillCJDQPrice(const QString& regionCode)
{
    grid::GridModel& g = grid();
    if (hasDataRows()) {
        g.setColWidth(G::BasePrice, G::BasePriceWidth);
        g.setColWidth(G::BaseAmount, G::BaseAmountWidth);
        grid::GridModel::BatchUpdate batch(g);
        for (int r = G::FirstDataRow; r < g.rows(); ++r) {
            if (g.text(r, G::KindCode) == CJKind::MainMaterial)
                continue;
            const long id = whole(cellValue(g, r, G::MaterialId));
            // Leaves out total rows, whose IDs are negative, and supplementary items with ID 0,
            // for which there is no library entry to look up.
            if (id <= 0)
                continue;
            db::Recordset rs = normBase(whole(cellValue(g, r, G::NormBase))).query(kBasePriceQuery, {qlonglong(id), regionCode});
            if (rs.eof())
                continue;  // no price in that generation: the line keeps its base price
            g.setText(r, G::BasePrice, money(rs.number(QStringLiteral("CorePrice"))));
            // Multiplies with the price read back from the cell just written, so that the amount
            // matches the two decimals on display.
            g.setText(r, G::BaseAmount, amount(lineQuantity(g, r) * cellValue(g, r, G::BasePrice)));
        }
    }
    TotalCJXJ();
}

void MaterialsGrid::MarkCJCol(int kind)
{
    grid::GridModel& g = grid();
    if (g.row() < G::FirstDataRow)
        return;
    // A negative rowSel means that no range is selected, and the current row stands alone. A range
    // may have been drawn upwards: current row 9 with the selection's end at 5 gives rows 5 to 9.
    // The limits below keep the header rows out.
    const int sel = g.rowSel() < 0 ? g.row() : g.rowSel();
    const int first = std::max(std::min(g.row(), sel), G::FirstDataRow);
    const int last = std::min(std::max(g.row(), sel), g.rows() - 1);
    const int c = g.col();
    // The current column picks the flag to set. From a column that is none of the three flags, the
    // provisional flag is meant.
    const int flag = (c == G::MainMaterialList || c == G::OwnerSupplied || c == G::Provisional) ? c : G::Provisional;
    const bool tick = kind == 1;
    {
        grid::GridModel::BatchUpdate batch(g);
        for (int r = first; r <= last; ++r)
            g.setText(r, flag, tick ? CheckValue::Checked : QString());
        g.setBackColor(grid::CellRange(first, G::Tick, last, g.cols() - 1), tick ? kMarkedColour : QColor(Qt::white));
    }
    if (!m_pages.isNormMode() && flag == G::Provisional)
        TotalCJXJ();  // only bill mode has a provisional total
}

// Adds up the displayed figures between the current row and the end of the selection, in whichever
// direction it was drawn. Cells without a number count as 0.
SelectionSums MaterialsGrid::ShowCJSelectXJ() const
{
    const grid::GridModel& g = m_pages.vsfEdit(EditorGrid::Materials);
    SelectionSums s;
    if (g.row() < 0)
        return s;
    const int sel = g.rowSel() < 0 ? g.row() : g.rowSel();
    for (int r = std::min(g.row(), sel); r <= std::max(g.row(), sel); ++r) {
        s.quantity += cellValue(g, r, G::Quantity);
        s.marketAmount += cellValue(g, r, G::MarketAmount);
        s.regionAmount += cellValue(g, r, G::RegionAmount);
        s.differenceAmount += cellValue(g, r, G::DifferenceAmount);
        s.index += cellValue(g, r, G::AreaIndex);
    }
    return s;
}

// ---- prices of the current row ----------------------------------------------------------------

bool MaterialsGrid::ChangeCJPrice(int SendKind)
{
    grid::GridModel& g = grid();
    const int r = g.row();
    if (r < G::FirstDataRow || r >= g.rows())
        return false;
    const double rate = cellValue(g, r, G::TaxRate);
    double taxIncluded, market;
    // With 0 or 1 the tax-included price leads and the market price follows: 117.00 at a rate of
    // 0.17 gives 100.00. With another value the market price leads, and 100.00 gives 117.00.
    if (SendKind == 0 || SendKind == 1) {
        // This branch divides by rate + 1, so a rate of -1 is turned away with a message before
        // any cell is written.
        if (rate + 1 == 0) {
            ui::MsgBox(kRateMinusOne, ui::Buttons::Ok, ui::Icon::Warning);
            return false;
        }
        taxIncluded = f2(cellValue(g, r, G::TaxIncludedPrice));
        // The leading price is rounded before the other is derived from it, so the pair agrees
        // with what the cells show.
        market = f2(taxIncluded / (rate + 1));
    } else {
        market = f2(cellValue(g, r, G::MarketPrice));
        taxIncluded = f2((rate + 1) * market);
    }
    // Just the two prices are written. Amounts, difference and colours still belong to the old
    // price until TotalCurrentCJPrice has run for the row.
    g.setText(r, G::TaxIncludedPrice, money(taxIncluded));
    g.setText(r, G::MarketPrice, money(market));
    return true;
}

// Brings one line in step with its prices and quantity but leaves the total rows alone. Loops call
// it for each changed line and run TotalCJXJ once at the end.
void MaterialsGrid::recomputeRow(int r)
{
    grid::GridModel& g = grid();
    // Taken before the typed price is rounded below, and the order matters. For 10.126 typed
    // against a region price of 10.00 and a quantity of 100, the difference amount is 0.126 x 100
    // = 12.6, while the market amount comes from 10.13 and is 1013.
    const double d = cellValue(g, r, G::MarketPrice) - cellValue(g, r, G::RegionPrice);
    const double q = lineQuantity(g, r);
    const QColor colour = d != 0 ? kChangedPriceColour : QColor(0, 0, 0);
    g.setForeColor(grid::CellRange(r, G::MarketPrice), colour);
    g.setForeColor(grid::CellRange(r, G::TaxIncludedPrice), colour);
    const QString typed = g.text(r, G::MarketPrice);
    if (isNumberText(typed))
        g.setText(r, G::MarketPrice, money(cellValue(typed)));
    // The difference is that of the price as typed; only the market amount takes the rounded one.
    g.setText(r, G::MarketAmount, amount(cellValue(g, r, G::MarketPrice) * q));
    g.setText(r, G::RegionAmount, amount(q * cellValue(g, r, G::RegionPrice)));
    g.setText(r, G::BaseAmount, amount(q * cellValue(g, r, G::BasePrice)));
    g.setText(r, G::PriceDifference, money(d));
    g.setText(r, G::DifferenceAmount, amount(q * d));
}

void MaterialsGrid::TotalCurrentCJPrice()
{
    grid::GridModel& g = grid();
    const int r = g.row();
    if (r < G::FirstDataRow || r >= g.rows())
        return;
    recomputeRow(r);
    TotalCJXJ();
}

// Scales the market prices of labour and material lines; a coefficient of 0 or less does nothing.
// The effect builds up over calls: 100.00 at 1.1 becomes 110.00 and, on a second call, 121.00.
// ResetCJSJPrice leads back to the region prices.
void MaterialsGrid::TotalCJCoe(long /*SendIndex*/, double SendCoe)
{
    grid::GridModel& g = grid();
    if (SendCoe <= 0 || !hasDataRows())
        return;
    {
        grid::GridModel::BatchUpdate batch(g);
        for (int r = G::FirstDataRow; r < g.rows(); ++r) {
            if (!isLabourOrMaterial(g.text(r, G::KindCode)))
                continue;
            g.setText(r, G::MarketPrice, money(editor::cells::number(g, r, G::MarketPrice) * SendCoe));
            // The current cell follows the loop, so it ends on the last line changed, in a column
            // no further left than the market price.
            g.setCurrentCell(r, std::max(g.col(), G::MarketPrice));
            recomputeRow(r);
        }
    }
    TotalCJXJ();
}

void MaterialsGrid::ResetCJSJPrice()
{
    grid::GridModel& g = grid();
    if (!hasDataRows())
        return;
    {
        grid::GridModel::BatchUpdate batch(g);
        for (int r = G::FirstDataRow; r < g.rows(); ++r) {
            if (!isLabourOrMaterial(g.text(r, G::KindCode)))
                continue;
            // The text itself is copied, so both prices read as the same number: recomputeRow
            // finds a difference of exactly 0 and turns the line black again. Machine lines are
            // passed over and keep their market prices.
            g.setText(r, G::MarketPrice, g.text(r, G::RegionPrice));
            g.setCurrentCell(r, std::max(g.col(), G::MarketPrice));
            recomputeRow(r);
        }
    }
    TotalCJXJ();
}

void MaterialsGrid::SelectAllCJ()
{
    grid::GridModel& g = grid();
    if (!hasDataRows())
        return;
    grid::GridModel::BatchUpdate batch(g);
    for (int r = G::FirstDataRow; r < g.rows(); ++r)
        g.setText(r, G::MainMaterialList, QStringLiteral("1"));
}

// Writes "0" where MarkCJCol leaves an empty text; isTicked reads both as unticked.
void MaterialsGrid::ClearAllCJ()
{
    grid::GridModel& g = grid();
    if (!hasDataRows())
        return;
    grid::GridModel::BatchUpdate batch(g);
    for (int r = G::FirstDataRow; r < g.rows(); ++r)
        g.setText(r, G::MainMaterialList, QStringLiteral("0"));
}

// Ticks lines by market amount (1), quantity (2), row range (3) or, for other kinds, their share
// of the whole in percent. Ticks are just added, never removed, so a fresh selection needs
// ClearAllCJ first.
void MaterialsGrid::SelectCJasZL(int SendKind, double SendValue, int SendStart, int sendEnd)
{
    grid::GridModel& g = grid();
    try {
        grid::GridModel::BatchUpdate batch(g);
        const auto mark = [&](int r) { g.setText(r, G::MainMaterialList, QStringLiteral("1")); };
        const int last = g.rows() - 1;
        switch (SendKind) {
        case 1:
            for (int r = G::FirstDataRow; r <= last; ++r)
                if (isListEligible(g.text(r, G::KindCode)) && editor::cells::number(g, r, G::MarketAmount) >= SendValue
                    && !g.text(r, G::Code).isEmpty())
                    mark(r);
            break;
        case 2:
            for (int r = G::FirstDataRow; r <= last; ++r)
                if (isListEligible(g.text(r, G::KindCode)) && editor::cells::number(g, r, G::Quantity) >= SendValue)
                    mark(r);
            break;
        case 3:
            // Both ends must lie below the header and above the last row, or nothing is marked. A
            // start after the end marks nothing either, since the loop does not run.
            if (hasDataRows() && SendStart > 1 && sendEnd > 1 && SendStart < last && sendEnd < last)
                for (int r = SendStart; r <= sendEnd; ++r)
                    mark(r);
            break;
        default: {
            double sum = 0;
            for (int r = G::FirstDataRow; r <= last; ++r) {
                const QString kind = g.text(r, G::KindCode);
                // Asking for a kind code keeps the total rows out of the sum, which would
                // otherwise count the same amounts again and make each share too small.
                if (!kind.isEmpty() && isListEligible(kind))
                    sum += cellValue(g, r, G::MarketAmount);
            }
            // Nothing has a share of 0, and the division below would fail to give a number.
            if (sum == 0)
                break;
            // A value of 5 means 5 percent: with a sum of 200000, lines from 10000 upwards are
            // marked.
            const double share = SendValue / 100;
            for (int r = G::FirstDataRow; r <= last; ++r)
                if (isListEligible(g.text(r, G::KindCode)) && editor::cells::number(g, r, G::MarketAmount) / sum >= share
                    && !g.text(r, G::Code).isEmpty())
                    mark(r);
            break;
        }
        }
    } catch (const std::exception&) {
        // Lines marked before the error keep their ticks.
        ui::MsgBox(kBadInput, ui::Buttons::Ok, ui::Icon::Warning, ui::kShortTitle);
    }
}

// Gives machine lines of the listed norm bases the library's market price in place of the one they
// were filled with. Lines of other bases and lines without such a price are left as they are.
void MaterialsGrid::LoadJXSJPrice()
{
    grid::GridModel& g = grid();
    if (!hasDataRows())
        return;
    bool changed = false;
    {
        grid::GridModel::BatchUpdate batch(g);
        for (int r = G::FirstDataRow; r < g.rows(); ++r) {
            if (g.text(r, G::KindCode) != CJKind::Machine)
                continue;
            const long base = whole(cellValue(g, r, G::NormBase));
            if (std::find(std::begin(kMarketMachineBases), std::end(kMarketMachineBases), base)
                == std::end(kMarketMachineBases))
                continue;
            // Caught line by line, so that a library that cannot be opened or queried costs its
            // own lines the price and does not stop the rest.
            try {
                db::Recordset rs =
                    normBase(base).query(kLibraryMarketQuery, {qlonglong(whole(cellValue(g, r, G::MaterialId)))});
                // A null price means that none is given. Read as a number it could pass for a
                // price of 0 and wipe out the one from the fill.
                if (rs.eof() || rs.isNull(QStringLiteral("RialtoPrice")))
                    continue;
                g.setText(r, G::MarketPrice, money(rs.number(QStringLiteral("RialtoPrice"))));
            } catch (const std::exception&) {
                continue;  // the line keeps its price
            }
            g.setCurrentCell(r, std::max(g.col(), G::MarketPrice));
            recomputeRow(r);
            changed = true;
        }
    }
    // Within FillCJHZ this pass writes nothing, because the total rows are not there yet; it
    // matters when prices are loaded into a finished grid.
    if (changed)
        TotalCJXJ();
}

// What is neither labour nor machine falls to the material group 2, an empty or unknown code
// included, so TotalCJPrice finds a place for each line.
int MaterialsGrid::GetCJKindGroup(const QString& kind)
{
    if (kind == CJKind::Labour)
        return 1;
    if (kind == CJKind::Machine)
        return 3;
    return 2;
}

// ---- roll-ups into the fee bases ----------------------------------------------------------------

void MaterialsGrid::TotalCJPrice()
{
    // Sums quantity times market price minus region price by fee class, with the grouping key as
    // the class number, and writes the results to the fee page. The four sums kept for each class
    // are the total and its labour, material and machine parts.
    grid::GridModel& g = grid();
    if (!hasDataRows())
        return;
    std::array<double, kFeeClassRecords> total{}, labour{}, material{}, machine{};
    for (int r = G::FirstDataRow; r < g.rows(); ++r) {
        const long c = whole(editor::cells::number(g, r, G::GroupKey));
        // The class is used as an array index right below, so a key outside the records stops the
        // run before anything is stored.
        if (c < 0 || c >= kFeeClassRecords)
            throw AppError(kSubscriptOutOfRange, QStringLiteral("TotalCJPrice"), QStringLiteral("下标越界"));
        // Total rows need no test here: FillCJHJRows gives them no quantity, so they add 0.
        const double a = checked(
            lineQuantity(g, r) * (cellValue(g, r, G::MarketPrice) - cellValue(g, r, G::RegionPrice)), "TotalCJPrice");
        total[size_t(c)] += a;
        switch (GetCJKindGroup(g.text(r, G::KindCode))) {
        case 1: labour[size_t(c)] += a; break;
        case 3: machine[size_t(c)] += a; break;
        default: material[size_t(c)] += a; break;
        }
    }
    // The totals are built from the unrounded class sums: three classes of 0.004 show 0.00 each
    // but give 0.01 in total. Class 0 is part of them too, although its own record is then
    // replaced by the totals.
    FeeClassDifference all;
    for (size_t c = 0; c < size_t(kFeeClassRecords); ++c) {
        m_differences[c] = {f2(total[c]), f2(labour[c]), f2(material[c]), f2(machine[c])};
        all.total += total[c];
        all.labour += labour[c];
        all.material += material[c];
        all.machine += machine[c];
    }
    // Record 0 is the totals row: the sums of all classes, rounded once.
    m_differences[0] = {f2(all.total), f2(all.labour), f2(all.material), f2(all.machine)};

    // Without a fee page the differences are still kept in m_differences; there is just nothing to
    // write them to.
    const QString page = pagePath(m_pages, UnitWorkFiles::TotalFY);
    if (!QFileInfo(page).isFile())
        return;
    grid::GridModel& fees = m_pages.vsfTotal();
    const grid::FileResult loaded = grid::GridFile::load(page, fees);
    if (!loaded)
        throw AppError(kFileAccessError, QStringLiteral("TotalCJPrice"), loaded.error);
    // Row k of the page takes record k, so a page with more rows than expected is refused before a
    // cell is written or the file is saved.
    if (fees.rows() > TotalFYColumns::MaxRows)
        throw AppError(kSubscriptOutOfRange, QStringLiteral("TotalCJPrice"), QStringLiteral("下标越界"));
    for (int k = 0; k < fees.rows(); ++k) {
        const FeeClassDifference& d = m_differences[size_t(k)];
        fees.setText(k, TotalFYColumns::PriceDifference, editor::cells::plain(d.total));
        fees.setText(k, TotalFYColumns::LabourDifference, editor::cells::plain(d.labour));
        fees.setText(k, TotalFYColumns::MaterialDifference, editor::cells::plain(d.material));
        fees.setText(k, TotalFYColumns::MachineDifference, editor::cells::plain(d.machine));
    }
    const grid::FileResult saved = grid::GridFile::save(fees, page);
    if (!saved)
        throw AppError(kFileAccessError, QStringLiteral("TotalCJPrice"), saved.error);
}

void MaterialsGrid::TotalJBPrice()
{
    grid::GridModel& g = grid();
    try {
        // Collected in a local and stored at the end, so an overflow on the way shows its message
        // and leaves the earlier sums in m_ownerSupplied whole.
        OwnerSuppliedSums sums;
        for (int r = G::FirstDataRow; r < g.rows(); ++r) {
            const double q = lineQuantity(g, r);
            if (isTicked(g.text(r, G::OwnerSupplied))) {
                sums.market = checked(sums.market + q * cellValue(g, r, G::MarketPrice), "TotalJBPrice");
                sums.taxIncluded = checked(sums.taxIncluded + q * cellValue(g, r, G::TaxIncludedPrice), "TotalJBPrice");
            }
            // Tested apart from the owner-supplied flag: a line that carries both counts in both
            // sums.
            if (isTicked(g.text(r, G::SeparateBaseFlag)))
                sums.separateBase = checked(sums.separateBase + q * cellValue(g, r, G::MarketPrice), "TotalJBPrice");
        }
        m_ownerSupplied = sums;
    } catch (const std::exception& e) {
        modFuction::ShowErrorBox(e);
    }
}

// Works on a grid of its own, so the equipment page on display is not disturbed. When the page is
// missing or cannot be read, the earlier total stays, and no message is shown.
void MaterialsGrid::TotalSBPrice()
{
    try {
        // The unit work's own page: the window may not be the active one.
        const QString page = pagePath(m_pages, UnitWorkFiles::SB);
        if (!QFileInfo(page).isFile())
            return;
        grid::GridModel sb;
        const grid::FileResult loaded = grid::GridFile::load(page, sb);
        if (!loaded)
            return;
        m_equipmentTotal = TotalSB(sb);
        (void)grid::GridFile::save(sb, page);  // the subtotal and total cells as the dialog leaves them
    } catch (const std::exception&) {
    }
}

// ---- the where-used list --------------------------------------------------------------------------

void MaterialsGrid::ShowCJUseDE()
{
    // Sets up the empty list and has to run before LoadCJUseDE and AddCJUseRow, which append to
    // whatever m_scratch holds. Resetting the flag lets useTarget answer again after an
    // out-of-date list.
    m_useListOutOfDate = false;
    grid::GridModel& list = m_scratch;
    list.clear();
    list.setCols(6);
    list.setRows(1);
    list.setFixedRows(1);
    const QString captions[] = {QStringLiteral("序号"), QStringLiteral("行"), QStringLiteral("定额号"),
                                QStringLiteral("定额名称"), QStringLiteral("数量"), QString()};
    // The sixth column has width 0: it holds the sheet number for useTarget and is not meant to be
    // seen.
    const int widths[] = {450, 450, 1000, 3000, 1000, 0};
    for (int c = 0; c < 6; ++c) {
        list.setText(0, c, captions[c]);
        list.setColWidth(c, widths[c]);
    }
}

// Decides whether the row numbers stored by the analysis may still be used on the sheets. The
// layout key kept in the grid answers this for both sheets at once, and the given rows are looked
// at just when there is no key.
bool MaterialsGrid::rowsMatchAnalysis(const QList<QPair<int, int>>& rows)
{
    const QString key = grid().colData(G::AnalysedLayoutCol).toString();
    if (!key.isEmpty())
        return layoutKeyFits(key, sheet(EditorGrid::SubItems), sheet(EditorGrid::Measures));
    // A page from before the key was kept: each row must at least still be a row the analysis
    // reads.
    for (const auto& [sheetIndex, row] : rows) {
        const grid::GridModel& s = sheet(sheetIndex);
        const long kind = whole(editor::cells::number(s, row, SheetColumns::RowKind));
        if (row < SheetColumns::FirstDataRow || row >= s.rows() || kind < 1 || kind > 5)
            return false;
    }
    return true;
}

// True means that the list can be shown, even when it has no uses or holds just the out-of-date
// message; false means that the database is missing or could not be read.
bool MaterialsGrid::LoadCJUseDE(long materialId, const QString& groupKey, long tempLink)
{
    const QString database = pagePath(m_pages, UnitWorkFiles::GCCJ);
    if (!QFileInfo(database).isFile())
        return false;
    try {
        struct Use {
            int sheet;
            int row;
            double number;
        };
        QList<Use> uses;
        QList<QPair<int, int>> rows;
        {
            // The block closes the database before the sheets are compared and the list is filled.
            db::Connection conn;
            conn.open(database, modStart::DatabasePassword);
            // The values are bound in the order of the query, ID, link, group, which is not the
            // order of this method's parameters.
            for (db::Recordset rs = conn.query(kUseQuery, {qlonglong(materialId), qlonglong(tempLink), groupKey});
                 !rs.eof(); rs.moveNext()) {
                const int sheetIndex = rs.integer(QStringLiteral("TabXH")) == EditorGrid::Measures
                                           ? EditorGrid::Measures
                                           : EditorGrid::SubItems;
                const Use use{sheetIndex, static_cast<int>(rs.integer(QStringLiteral("DMXH"))),
                              rs.number(QStringLiteral("Number"))};
                uses << use;
                rows << qMakePair(use.sheet, use.row);
            }
        }
        grid::GridModel& list = m_scratch;
        // With no uses there are no row numbers to doubt, so the comparison is skipped and the
        // list stays empty.
        if (!uses.isEmpty() && !rowsMatchAnalysis(rows)) {
            // Makes useTarget return an empty target, so the row with the message leads nowhere.
            m_useListOutOfDate = true;
            list.setRows(2);
            list.setText(1, 3, kOutOfDateText);
            return true;
        }
        for (const Use& use : uses) {
            const int r = list.rows();
            list.setRows(r + 1);
            const grid::GridModel& s = sheet(use.sheet);
            list.setText(r, 0, QString::number(r));
            list.setText(r, 1, QString::number(use.row));
            list.setText(r, 2, s.text(use.row, SheetColumns::Code));
            list.setText(r, 3, s.text(use.row, SheetColumns::Name));
            list.setText(r, 4, modFuction::FormatNumber(use.number, kUseQuantityFormat));
            list.setText(r, 5, QString::number(use.sheet));
        }
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

// Finds the uses of a main material on the sub-item sheet as it stands now, by code, name and
// price, instead of through the analysis database. The row numbers are therefore current and need
// no comparison with the analysis.
void MaterialsGrid::AddCJUseRow(const QString& code, const QString& name, double price)
{
    namespace C = SheetColumns;
    const grid::GridModel& s = sheet(EditorGrid::SubItems);
    grid::GridModel& list = m_scratch;
    for (int row = C::FirstDataRow; row < s.rows(); ++row) {
        // Prices are compared to the cent, as the grid shows them: 12.004 on the sheet matches
        // 12.00 in the line.
        if (whole(cellValue(s, row, C::RowKind)) != static_cast<long>(SheetRowKind::MainMaterial)
            || modFuction::Round2(cellValue(s, row, C::UnitPrice)) != modFuction::Round2(price)
            || s.text(row, C::Name) != name || s.text(row, C::Code) != code)
            continue;
        const int r = list.rows();
        list.setRows(r + 1);
        list.setText(r, 0, QString::number(r));
        list.setText(r, 1, QString::number(row));
        list.setText(r, 2, s.text(row, C::Code));
        list.setText(r, 3, s.text(row, C::Name));
        // The sheet column stays empty here; useTarget reads it as 0 and settles on the sub-item
        // sheet, which is the one searched.
        list.setText(r, 4, s.text(row, C::Quantity));
    }
}

UseTarget MaterialsGrid::useTarget(int listRow) const
{
    if (m_useListOutOfDate || listRow < 0 || listRow >= m_scratch.rows())
        return {};
    const int sheetIndex = cellValue(m_scratch, listRow, 5) == EditorGrid::Measures ? EditorGrid::Measures
                                                                                  : EditorGrid::SubItems;
    // A text that is no number, such as the caption, gives 0 and thereby no target row.
    const int n = checked::toIntegerOr<int>(whole(cellValue(m_scratch, listRow, 1)), 0);
    const int rows = m_pages.vsfEdit(sheetIndex).rows();
    UseTarget target;
    target.sheet = sheetIndex;
    // Row 0 stands for "nowhere to go". The sheet may have lost rows since the list was made, so
    // the number is checked against its present size and the last row is left out: with 10 rows, 1
    // to 8 are accepted.
    target.row = (n >= 1 && n <= rows - 2) ? n : 0;
    return target;
}

}  // namespace materials
