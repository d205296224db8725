/*
 * Builds the bid-evaluation package: it copies a template database, fills it from the project tree
 * and the saved unit works, and packs the result as a .qdz file. MakePackage checks the request
 * and assembles a plan, buildPackage carries it out, and walkRows goes down the tree, inserting
 * one structure record per row and running the plan's writers on each unit work through a shared
 * UnitWorkContext. The steps after the walk add up across unit works, so they need its records
 * complete. CreatProjectOrgRows runs a reduced walk and hands back the open database instead of a
 * file. Failures travel as StepFailure and end in the result's error text.
 */
#include "ebid/bideval/BidEvalBuild.h"

#include "ebid/bideval/QdzFile.h"
#include "ebid/common/EbidCommon.h"
#include "editor/sheets/AnalysedRows.h"
#include "editor/lookup/PriceAdjustment.h"
#include "editor/measures/CostSummary.h"
#include "editor/sheets/SheetColumns.h"
#include "foundation/AppError.h"
#include "foundation/CheckedNumber.h"
#include "platform/db/Connection.h"
#include "platform/db/Error.h"
#include "platform/db/Recordset.h"
#include "platform/db/jet/ExchangeDb.h"
#include "platform/grid/GridModel.h"
#include "platform/ui/MessageBox.h"
#include "storage/PrjTreeColumns.h"
#include "storage/UnitWorkLabel.h"

#include <QDir>
#include <QFileInfo>

#include <cmath>
#include <memory>

namespace bideval {
namespace {

// Text that goes on after its number still counts with that number, so cells can be read without
// being cleaned first.
double num(const QString& text) { return checked::leadingNumberOf(text); }

// A cell outside the page reads as 0, so callers may ask for fixed rows and columns that a shorter
// or narrower page lacks. Only the upper bounds are tested: row and col must not be negative.
double cellNumber(const grid::GridModel& g, int row, int col)
{
    return col < g.cols() && row < g.rows() ? num(g.text(row, col)) : 0.0;
}

// The text counterpart of cellNumber: a cell beyond the last row or column reads as an empty
// string, under the same precondition that row and col are not negative.
QString cellText(const grid::GridModel& g, int row, int col)
{
    return col < g.cols() && row < g.rows() ? g.text(row, col) : QString();
}

// A whole number from a leading number (rounded), or 0 when it does not fit.
qint64 wholeOf(double value) { return checked::roundedIntegerOr<qint64>(value, 0); }

// The common beginning of the step messages here. walkRows and openResourceAnalysis also spell it
// out with a colon where they pass on a finished message, so a change of wording has to be made
// there too.
const QString kFailure = QStringLiteral("生成评标文件失败");

using ebid::StepFailure;

// The message of a failed step: the unit work, the step, and the error's number and description.
QString errorText(const std::exception& e) { return ebid::errorText(e, true); }
QString stepMessage(const QString& unitWork, const QString& step, const QString& what)
{
    return ebid::stepMessage(kFailure, unitWork, step, what);
}
// Runs body under a step name, so that a failure reaches buildPackage as a StepFailure whose text
// already says which unit work and which step it came from. An empty unitWork stands for steps
// that belong to the whole project.
template <class F>
void runStep(const QString& unitWork, const QString& step, F body)
{
    ebid::runStep(kFailure, true, unitWork, step, body);
}

// A structure record. `orgKind` is the record's Kind: 2 for the priced kinds, 1 for a tender
// compilation (which carries no cost), 4 for the reduced pass.
qint64 insertOrg(db::Connection& pb, int orgKind, qint64 treeId, int status, const QString& title, double cost)
{
    // The area starts at 0 and the specialty columns at fixed values because the plan's
    // unitWorkSums updates them later for unit works. The record of a project or single works
    // keeps what is inserted here, apart from the sums that rollUpSums replaces.
    pb.execute(QStringLiteral(
                   "INSERT INTO h_ProjectOrg (pbID, Code, TreeID, CorpCode, qdKind, bStatus, Title, Kind, dAreas,"
                   " BZSM_zb, BZSM_tb, Sum_ZJ, Sum_qdxm, Sum_csxm, Sum_qtxm, Sum_GF, Sum_SJ, Sum_zg_cl, Sum_zg_zy,"
                   " ScoreSum, ChargeFileName, Remark, kzCost, Number, QuotaKindID, QuotaProjectID, ProjectKind)"
                   " VALUES (-1, 0, ?, -1, 0, ?, ?, ?, 0, ' ', ' ', ?, 0, 0, 0, 0, 0, 0, 0, 0, '0', ' ', 0, 1, 1, 1, 1)"),
               {treeId, status, title, orgKind, orgKind == kKindTender ? 0.0 : cost});
    // Must be read before anything else is inserted on this connection. The id becomes the TreeID
    // of the child records.
    return pb.lastInsertId();
}

// Loads the price-adjustment page on first need and at most once per unit work, and only for a
// settlement. Every other kind leaves uw.cjtz empty, which is why CreatQuotaCLB looks at it under
// the same condition.
void loadCJTZ(UnitWorkContext& uw)
{
    if (uw.kind != kKindSettlement || uw.cjtzLoaded)
        return;
    QString error;
    const ebid::PageLoad load = ebid::loadPage(uw.folder, lookup::kAdjustmentPageName, *uw.cjtz, &error);
    if (load == ebid::PageLoad::Damaged)
        throw AppError(0, QStringLiteral("LoadCJTZ"), QStringLiteral("页面 %1 已损坏：%2").arg(lookup::kAdjustmentPageName, error));
    // A missing page is no error: at most row 0 is kept, and FindCJTZ takes fewer than two rows as
    // having nothing to search.
    if (load == ebid::PageLoad::Missing)
        uw.cjtz->setRows(qMin(uw.cjtz->rows(), 1));
    // Set for a missing page as well, so that a later writer does not try to load it again.
    uw.cjtzLoaded = true;
}

// The most recently appended bill record of the unit work (its adjustment fee is written when
// the next bill is met or the walk ends).
qint64 lastWrittenBill(const UnitWorkContext& uw) { return uw.lastBillId; }

}  // namespace

// A page of the unit work for a writer: false when the unit work has none; a damaged page fails
// the writer with the page's name.
bool loadWriterPage(UnitWorkContext& uw, const QString& name, grid::GridModel& page)
{
    QString error;
    const ebid::PageLoad load = ebid::loadPage(uw.folder, name, page, &error);
    if (load == ebid::PageLoad::Damaged)
        throw AppError(0, name, QStringLiteral("页面 %1 已损坏：%2").arg(name, error));
    // False here means only that the page is missing, since a damaged one has already thrown.
    // Writers can therefore take false as nothing to write.
    return load == ebid::PageLoad::Loaded;
}

// The digit in front of each text is the kind's number, 1 to 5, the range MakePackage accepts.
// Order and digits have to stay in step with the kKind constants.
QStringList kindTexts()
{
    return {QStringLiteral("1 招标编制"), QStringLiteral("2 控制价"), QStringLiteral("3 投标文件"),
            QStringLiteral("4 结算"), QStringLiteral("5 其他")};
}

// ---- rules ----------------------------------------------------------------------------------

qint64 billClass(const QString& code)
{
    // Codes with B as second character carry their class as a letter: "AB…" gives 1, "CB…" gives
    // 3, and a first letter outside A to E gives 1.
    if (code.size() >= 2 && code[1] == u'B') {
        static const QString letters = QStringLiteral("ABCDE");
        const qsizetype i = letters.indexOf(code[0]);
        return i >= 0 ? i + 1 : 1;
    }
    // A supplementary code has its class after the leading character: "补03…" gives 3.
    if (code.startsWith(u'补'))
        return wholeOf(num(code.mid(1, 2)));
    // An ordinary code has its class in the first two digits: "010101" gives 1. Text without a
    // usable number gives 0, which the callers below handle as out of range.
    return wholeOf(num(code.left(2)));
}

// The class counted from 0: class 1 becomes 0 and class 4 becomes 3. Anything below 1 also becomes
// 0, and anything above 100 is held at 99, so the narrowing to int cannot overflow.
int billSpecialty(const QString& code)
{
    const qint64 number = billClass(code);
    return number < 1 ? 0 : number > 100 ? 99 : int(number - 1);
}

// Reads the third and fourth characters: "0104…" gives 4. A code too short to have them, or a
// number outside 1 to 5, falls back to class 1.
int measureClass(const QString& code)
{
    const qint64 n = code.size() >= 3 ? wholeOf(num(code.mid(2, 2))) : 0;
    return n < 1 || n > 5 ? 1 : int(n);
}

namespace {

// One row of the table below: what the current package, the earlier PBQD and the earlier LW
// writer store for one point.
template <class T>
struct By {
    T current, pbqd, lw;
    // Any format that is neither Current nor EarlierPBQD takes the lw value, so a further
    // WriterFormat needs its own branch here as well as a column in the table.
    T operator[](WriterFormat f) const { return f == WriterFormat::Current ? current : f == WriterFormat::EarlierPBQD ? pbqd : lw; }
};

WriterOptions optionsOf(WriterFormat f)
{
    // Each option below is picked from one row of three values, in the order of By's fields. An
    // option without a row here keeps the default from WriterOptions for all three formats.
    WriterOptions o;
    //                                        current  PBQD   LW
    o.billKindOffset         = By<int>{       -1,      -1,    0}[f];
    o.billKindClamped        = By<bool>{      true,    false, false}[f];
    o.billUnitBlank          = By<bool>{      false,   true,  true}[f];
    o.billQuantityAgain      = By<bool>{      true,    false, false}[f];
    o.provisionalPerUnit     = By<bool>{      true,    false, false}[f];
    o.normQuotaFlag          = By<int>{       1,       4,     4}[f];
    o.quotaAdjust            = By<int>{       100,     0,     0}[f];
    o.quotaKindBySystem      = By<bool>{      true,    false, true}[f];
    o.quotaKindOther         = By<int>{       77,      0,     0}[f];
    o.quotaMaterials         = By<bool>{      true,    false, true}[f];
    o.measureHeaderAndBills  = By<bool>{      true,    false, false}[f];
    o.measureKindOffset      = By<int>{       -1,      -1,    0}[f];
    o.otherItemPositionCodes = By<bool>{      true,    false, false}[f];
    o.otherItemUnitBlank     = By<bool>{      false,   true,  true}[f];
    o.tenderOtherItemsBare   = By<bool>{      false,   true,  true}[f];
    o.currentMaterialKinds   = By<bool>{      true,    false, false}[f];
    o.materialFlagsFromPage  = By<bool>{      true,    false, false}[f];
    o.paddedMaterialCodes    = By<bool>{      true,    false, false}[f];
    o.replaceUnitSymbols     = By<bool>{      true,    false, false}[f];
    o.materialCoefficient    = By<int>{       1,       0,     1}[f];
    return o;
}

}  // namespace

// The returned reference stays valid for the rest of the program, so a plan or a unit work's
// context may keep a pointer to it.
const WriterOptions& writerOptions(WriterFormat format)
{
    // Indexed by the enum's value, so the entries must stand in the order in which WriterFormat
    // declares Current, EarlierPBQD and EarlierLW.
    static const WriterOptions formats[] = {optionsOf(WriterFormat::Current), optionsOf(WriterFormat::EarlierPBQD),
                                            optionsOf(WriterFormat::EarlierLW)};
    return formats[int(format)];
}

// Maps a quota row's norm system to the package's quota kind. Systems without a case take the
// caller's value for other, which differs by format.
int quotaKindOfSystem(int normSystem, int other)
{
    switch (normSystem) {
    case 1:
    case 3:
        return 77;
    case 5:
        return 78;
    case 8:
        return 75;
    case 11:
        return 80;
    default:
        return other;
    }
}

// The norm system is read from the row itself, so quotas of different systems on one page get
// different kinds. A system number that does not fit an int counts as 0 and so ends as
// quotaKindOther. Formats that do not go by system store 0 throughout.
int quotaKindOf(const WriterOptions& o, const grid::GridModel& page, int row)
{
    if (!o.quotaKindBySystem)
        return 0;
    return quotaKindOfSystem(checked::roundedIntegerOr<int>(cellNumber(page, row, SheetColumns::RowSystem), 0), o.quotaKindOther);
}

// The current format knows three kinds and puts main materials together with other materials under
// 10. The earlier formats number the kinds differently and give main materials their own 40, so
// the same kindCode must not be translated without the options.
int materialKindOf(const WriterOptions& o, const QString& kindCode)
{
    if (o.currentMaterialKinds)
        return kindCode == CJKind::Labour ? 0 : kindCode == CJKind::Machine ? 20 : 10;
    if (kindCode == CJKind::Labour)
        return 10;
    if (kindCode == CJKind::Machine)
        return 30;
    return kindCode == CJKind::MainMaterial ? 40 : 20;
}

// Keeps infinity and NaN, from a division or from a stored number, out of the database, where one
// such value would spoil every sum it enters.
double finiteOrZero(double value) { return std::isfinite(value) ? value : 0.0; }

// With offset -1 the code "010101" has class 1 and is stored as 0; with offset 0 it is stored as
// 1. The clamped format holds the result within 0 to 99. The others keep it as it is, even when
// negative, and store 0 if it does not fit an int.
int billKindOf(const WriterOptions& o, const QString& code, int offset)
{
    const qint64 kind = billClass(code) + offset;
    if (o.billKindClamped)
        return kind < 0 ? 0 : kind > 99 ? 99 : int(kind);
    return checked::narrow<int>(kind).value_or(0);
}

// The tests run in order and the first hit wins, so a text that names both 建筑 and 装饰 counts as 建筑.
// Text that matches nothing, including an empty cell, gets the same values as 建筑.
Specialty unitWorkSpecialty(const QString& text)
{
    if (text.contains(QStringLiteral("建筑")))
        return {0, 77};
    if (text.contains(QStringLiteral("装饰")))
        return {1, 77};
    if (text.contains(QStringLiteral("安装")))
        return {2, 78};
    if (text.contains(QStringLiteral("市政")))
        return {3, 75};
    if (text.contains(QStringLiteral("园林")))
        return {4, 80};
    return {0, 77};
}

// Needs an exact match with the Roman-numeral characters Ⅰ and Ⅱ; the same class typed with the
// letter I, an empty cell or any other text gives 3.
int projectKindOfClass(const QString& classText)
{
    if (classText == QStringLiteral("Ⅰ类"))
        return 1;
    if (classText == QStringLiteral("Ⅱ类"))
        return 2;
    return 3;
}

// The index counts from 0: in "a,120,35" index 1 gives 120. An index past the end gives 0, so a
// short or empty list needs no test by the caller.
double costInfoItem(const QString& list, int index)
{
    const QStringList items = list.split(u',');
    return index >= 0 && index < items.size() ? num(items[index]) : 0.0;
}

// Replaces two private-use characters, which show as square and cubic metres only in a font that
// has them, by plain m2 and m3. It changes the loaded page in memory, so it must run before the
// writers read units from it.
void ReplaceDWZF(grid::GridModel& cj)
{
    // The unit column has to exist, because the loop reads and writes it without the bounds test
    // of cellText.
    if (cj.cols() <= CJGridColumns::Unit)
        return;
    for (int row = 1; row < cj.rows(); ++row) {
        QString unit = cj.text(row, CJGridColumns::Unit);
        if (unit.isEmpty())
            continue;
        if (!unit.contains(QChar(0xE008)) && !unit.contains(QChar(0xE001)))
            continue;
        unit.replace(QChar(0xE008), QStringLiteral("m2"));
        unit.replace(QChar(0xE001), QStringLiteral("m3"));
        cj.setText(row, CJGridColumns::Unit, unit);
    }
}

// Looks up the price adjustment of one resource by code and name and fills in the rest of the
// item. It takes the first matching row with a unit difference other than 0.
void FindCJTZ(const grid::GridModel& cjtz, CJTZItem& item)
{
    if (cjtz.rows() < 2)
        return;
    // Cleared before the search, so that a resource without an adjustment comes back with zeros
    // and adds nothing to the bill's fee. A page with fewer than two rows returns above this and
    // leaves the item as it was passed in.
    item.riskRate = item.settlePrice = item.unitDiff = item.totalDiff = 0;
    for (int row = 1; row < cjtz.rows(); ++row) {
        const double diff = cellNumber(cjtz, row, lookup::CJTZColumns::UnitDifference);
        // The code is compared as a number, so "0012" on the page matches 12, while the name has
        // to be identical. Rows with a difference of 0 are passed over even if they match, because
        // a later row may hold the real one.
        if (diff == 0 || cellNumber(cjtz, row, lookup::CJTZColumns::Code) != double(item.code)
            || cellText(cjtz, row, lookup::CJTZColumns::Name) != item.name)
            continue;
        // The risk rate is 5 percent, but 0 for a material marked as provisional.
        item.riskRate = cellNumber(cjtz, row, lookup::CJTZColumns::Provisional) == 0 ? 0.05 : 0.0;
        item.settlePrice = cellNumber(cjtz, row, lookup::CJTZColumns::FinalPrice);
        item.unitDiff = diff;
        item.totalDiff = cellNumber(cjtz, row, lookup::CJTZColumns::AmountDifference);
        return;
    }
}

// ---- writers ----------------------------------------------------------------------------------

double CreatQuotaCLB(UnitWorkContext& uw, int row, int page, qint64 quotaId, double quotaQuantity)
{
    namespace C = CJGridColumns;
    const WriterOptions& o = *uw.options;
    const grid::GridModel& cj = *uw.cj;
    double adjustment = 0;
    // openResourceAnalysis leaves gccj null for a unit work whose sheets list no resources. The
    // quota then has no materials and no adjustment.
    if (!uw.gccj)
        return adjustment;  // no analysis: nothing the unit work lists
    // The analysis identifies a quota by its place, sheet row and page number, and not by its
    // code. The row passed in must therefore be the row number of the saved page, uncompacted.
    db::Recordset rs = uw.gccj->query(QStringLiteral("select SysCode, Number from dmcj where DMXH=? and TabXH=?"),
                                      {row, page});
    for (; !rs.eof(); rs.moveNext()) {
        const qint64 code = wholeOf(num(rs.text(0)));
        if (code < 1)
            continue;
        // cjRows was filled by openResourceAnalysis with the materials-page row for each resource
        // number. A number it lacks is skipped and noted in missingResources, once per unit work
        // and code, and the package is still made.
        const auto found = uw.cjRows.constFind(code);
        if (found == uw.cjRows.constEnd()) {
            if (uw.missingResources) {
                const QString entry = QStringLiteral("%1：%2").arg(uw.name).arg(code);
                if (!uw.missingResources->contains(entry))
                    uw.missingResources->append(entry);
            }
            continue;
        }
        const int r = *found;
        // The amount of the resource for the whole quota; it is divided by the quota's quantity
        // further down.
        const double number = rs.isNull(1) ? 0.0 : finiteOrZero(rs.number(1));
        const QString kindCode = cellText(cj, r, C::KindCode);
        const bool flags = o.materialFlagsFromPage;
        QString sql = QStringLiteral(
            "INSERT INTO h_Project_CLB (pbID, TreeID, CorpID, bFlag, bMain, bStandardJC, MaterialKind, MaterialID,"
            " DoKind, nIndex, Code, jcName, jcGuage, jcUnit, Price_P, Price_C, Price_S, bYJ, Number_xh, Number_jgsl,"
            " Coefficient, GCL, bTentative, fxxs, price_js, sum_tz)"
            " VALUES (-1, ?, -1, 4, ?, ?, ?, ?, 0, 0, ?, ?, ' ', ?, ?, ?, ?, ?, ?, 0, 1, ?, ?, ?, ?, ?)");
        const QString rawCode = cellText(cj, r, C::Code);
        // The values are bound by position: fifteen here and three more below for fxxs, price_js
        // and sum_tz. A column added to the statement needs its value at the same place in this
        // list.
        QVariantList params = {quotaId,
                               flags && cellNumber(cj, r, C::MainMaterialList) != 0 ? 1 : 0,
                               flags && kindCode != CJKind::MainMaterial ? 1 : 0,
                               materialKindOf(o, kindCode),
                               cellNumber(cj, r, C::MaterialId),
                               o.paddedMaterialCodes ? materialCode(rawCode) : rawCode,
                               cellText(cj, r, C::Name),
                               cellText(cj, r, C::Unit),
                               cellNumber(cj, r, C::BasePrice),
                               cellNumber(cj, r, C::RegionPrice),
                               cellNumber(cj, r, C::MarketPrice),
                               flags && cellNumber(cj, r, C::DifferenceAmount) != 0 ? 1 : 0,
                               quotaQuantity != 0 ? finiteOrZero(number / quotaQuantity) : 0.0,
                               quotaQuantity,
                               flags && cellNumber(cj, r, C::Provisional) != 0 ? 1 : 0};
        if (uw.kind == kKindSettlement) {
            CJTZItem item;
            item.code = wholeOf(num(rawCode));
            item.name = cellText(cj, r, C::Name);
            FindCJTZ(*uw.cjtz, item);
            // The adjustment uses the whole amount and not the consumption per unit: a difference
            // of 2.5 on 12 units gives 30. The same product goes into the returned sum, so the
            // bill's fee equals the total of its material rows.
            params << item.riskRate << item.settlePrice << item.unitDiff * number;
            adjustment += item.unitDiff * number;
        } else {
            // The statement has the three placeholders for every kind, so they have to be bound
            // even when there is no adjustment.
            params << 0.0 << 0.0 << 0.0;
        }
        uw.pb->execute(sql, params);
    }
    return adjustment;
}

// Writes one sheet in a single pass from top to bottom: a level-0 row opens a bill, and the rows
// after it are its quotas. tabXh is both the page number in the resource analysis and the sign of
// the measures page (3). billFlag goes into bFlag, and TotalTZF adds only bills with bFlag 0 into
// qdtzf.
void writeBillRows(UnitWorkContext& uw, const grid::GridModel& page, int tabXh, qint64 billTreeId, int billFlag)
{
    namespace S = SheetColumns;
    const WriterOptions& o = *uw.options;
    const bool measures = tabXh == 3;
    uw.lastBillId = 0;
    loadCJTZ(uw);
    const bool settlement = uw.kind == kKindSettlement;
    // Two ids are kept on purpose. lastBill is the bill that quotas attach to, and a rate-based
    // item sets it to 0; uw.lastBillId stays on the last bill written, so its adjustment fee can
    // still be stored.
    qint64 lastBill = 0;
    int bills = 0;
    double running = 0;
    // Stores the fee collected in running for the bill just finished. It must run before the next
    // bill replaces uw.lastBillId and once more after the loop, or the last bill would go without
    // its fee.
    const auto writeAdjustment = [&] {
        if (settlement && bills > 0 && running != 0)
            uw.pb->execute(QStringLiteral("UPDATE h_ProjectQD SET qdtzf=? WHERE ID=?"), {running, lastWrittenBill(uw)});
    };
    const int rows = page.rows();
    for (int row = 1; row < rows; ++row) {
        // Rows without a code, such as blank lines, are neither bill nor quota and leave the
        // current bill open.
        const QString code = cellText(page, row, S::Code);
        if (code.isEmpty())
            continue;
        if (num(cellText(page, row, S::Level)) == 0) {
            // On the measures page a rate-based item ("项") is not a bill: it ends the current one.
            if (measures && cellText(page, row, S::Unit) == kRateUnit) {
                lastBill = 0;
                continue;
            }
            if (bills > 0)
                writeAdjustment();
            ++bills;
            const double quantity = cellNumber(page, row, S::Quantity);
            const double provisional = cellNumber(page, row, S::ProvisionalPrice);
            // The sheet holds the provisional amount for the whole bill, and the current format
            // wants it per unit: 600 for a quantity of 20 is stored as 30. The earlier formats
            // store the 600 itself.
            const double sumZg = !o.provisionalPerUnit ? provisional : quantity != 0 ? finiteOrZero(provisional / quantity) : 0.0;
            const QString unit = cellText(page, row, S::Unit);
            uw.pb->execute(
                QStringLiteral(
                    "INSERT INTO h_ProjectQD (TreeID, pbID, Code, CorpCode, Title, Unit, gclNumber, js_gclnumber,"
                    " SumR, SumC, SumJ, SumR_P, SumC_P, SumJ_P, RateGLF, RateLR, ChargeManager, ChargeLR, Price,"
                    " bReverseFlag, Status, Score, qdKind, bBidFlag, CheckStatus, AdjustXS, Sum_zg, bFlag)"
                    " VALUES (?, -1, ?, -1, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, 0, 0, ?, ?, ?, 0, 0, 0, ?, 0, 0, ?, ?, ?)"),
                {billTreeId, code, cellText(page, row, S::Name), o.billUnitBlank ? unit + u' ' : unit, quantity,
                 o.billQuantityAgain ? quantity : 0.0, cellNumber(page, row, S::CompositeLabour),
                 cellNumber(page, row, S::CompositeMaterial), cellNumber(page, row, S::CompositeMachine),
                 cellNumber(page, row, S::BaseLabourPrice), cellNumber(page, row, S::BaseMaterialPrice),
                 cellNumber(page, row, S::BaseMachinePrice), cellNumber(page, row, S::ManagementFee),
                 cellNumber(page, row, S::Profit), cellNumber(page, row, S::UnitPrice),
                 billKindOf(o, code, o.billKindOffset), o.billQuantityAgain ? 1 : 0, sumZg, billFlag});
            // The id has to be fetched here, before the quota rows below insert their own records.
            // The collected fee then starts again at 0 for this bill.
            lastBill = uw.pb->lastInsertId();
            uw.lastBillId = lastBill;
            running = 0;
            continue;
        }
        // The rows under a measure item belong to a current measure bill only, and never to a
        // tender compilation.
        if (measures && (lastBill == 0 || uw.kind == kKindTender))
            continue;
        // With jjKind 1 the quotas attach to the unit work's record and are marked by
        // normQuotaFlag; otherwise they attach to their bill with flag 2. The adjustment fee is
        // collected per bill in both cases.
        const bool hungOnUnitWork = uw.jjKind == 1;
        const QString unit = cellText(page, row, S::Unit);
        const double quantity = cellNumber(page, row, S::Quantity);
        uw.pb->execute(
            QStringLiteral(
                "INSERT INTO h_ProjectQuota (ClassID, TreeID, bFlag, pbID, CorpID, QuotaKindID, QuotaID, nVolumn,"
                " nChapter, nItem, bCompensatory, Code, Name, Unit, Number, AdjustR, AdjustC, AdjustJ, Rgf_P, Rgf_C,"
                " Clf_P, Clf_C, Jxf_P, Jxf_C, Price)"
                " VALUES (-1, ?, ?, -1, -1, ?, ?, ?, ?, ?, 0, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
            {hungOnUnitWork ? uw.orgId : lastBill, hungOnUnitWork ? o.normQuotaFlag : 2,
             quotaKindOf(o, page, row), cellNumber(page, row, S::RecordId),
             cellNumber(page, row, S::Volume), cellNumber(page, row, S::Chapter), cellNumber(page, row, S::Item),
             code.left(10), cellText(page, row, S::Name), unit.isEmpty() ? QStringLiteral(" ") : unit, quantity,
             o.quotaAdjust, o.quotaAdjust, o.quotaAdjust,
             cellNumber(page, row, S::BaseLabourPrice), cellNumber(page, row, S::LabourPrice),
             cellNumber(page, row, S::BaseMaterialPrice), cellNumber(page, row, S::MaterialPrice),
             cellNumber(page, row, S::BaseMachinePrice), cellNumber(page, row, S::MachinePrice),
             cellNumber(page, row, S::UnitPrice)});
        // The id passed on is that of the quota just inserted. The returned value is 0 unless the
        // unit work is a settlement, so running stays 0 for the other kinds.
        if (o.quotaMaterials)
            running += CreatQuotaCLB(uw, row, tabXh, uw.pb->lastInsertId(), quantity);
    }
    if (bills > 0)
        writeAdjustment();
}

// Writes the bill sheet as page 2 of the resource analysis. Its bills hang on the unit work's own
// record and carry bFlag 0, so their adjustment counts in TotalTZF.
void CreatProjectQD(UnitWorkContext& uw)
{
    grid::GridModel fb;
    if (!loadWriterPage(uw, UnitWorkFiles::FB, fb))
        return;
    writeBillRows(uw, fb, 2, uw.orgId, 0);
}

// The steps of a priced unit work, run in this order. Each step name appears in the error message
// if its writer fails. The list is returned by a reference that can be changed, so a change
// affects every plan made afterwards.
std::vector<UnitWorkWriter>& unitWorkWriters()
{
    static std::vector<UnitWorkWriter> writers = {
        {QStringLiteral("分部分项清单"), CreatProjectQD},
        {QStringLiteral("措施项目"), CreatProjectCS},
        {QStringLiteral("其他项目"), CreatProjectQT},
        {QStringLiteral("材料汇总"), CreatProjectCLB},
        {QStringLiteral("费用表"), CreatProjectCharge},
    };
    return writers;
}

// A tender compilation opens no resource analysis, so this list has no materials step, and it has
// no fee step either. Its bills and measures come from writers of their own.
std::vector<UnitWorkWriter>& tenderWriters()
{
    static std::vector<UnitWorkWriter> writers = {
        {QStringLiteral("分部分项清单"), CreatProjectQDZB},
        {QStringLiteral("措施项目"), CreatProjectCSZB},
        {QStringLiteral("其他项目"), CreatProjectQT},
    };
    return writers;
}

// Steps that need all unit works written. MakePackage copies the list into its plan and appends
// the totals to the copy, so this list does not grow from run to run.
std::vector<ProjectWriter>& projectWriters()
{
    static std::vector<ProjectWriter> writers = {
        {QStringLiteral("工程材料汇总"), CreatProjectCLBAll},
    };
    return writers;
}

// ---- totals -----------------------------------------------------------------------------------

void TotalTZF(db::Connection& pb, int kind)
{
    // In a settlement the unit works' three adjustment sums are first taken from their bills,
    // measures and other items, because the roll-up below reads them from the unit work records.
    // IFNULL turns the empty sum of a unit work without such rows into 0.
    if (kind == kKindSettlement) {
        pb.execute(QStringLiteral(
            "UPDATE h_ProjectOrg SET"
            " qdtzf = IFNULL((SELECT SUM(qdtzf) FROM h_ProjectQD WHERE h_ProjectQD.TreeID = h_ProjectOrg.ID AND bFlag = 0), 0),"
            " cstzf = IFNULL((SELECT SUM(cstzf) FROM h_ProjectCS WHERE h_ProjectCS.dtTreeID = h_ProjectOrg.ID), 0),"
            " qttzf = IFNULL((SELECT SUM(qttzf) FROM h_ProjectQT WHERE h_ProjectQT.TreeID = h_ProjectOrg.ID), 0)"
            " WHERE bStatus = 2"));
    }
    rollUpSums(pb, {"Sum_ZJ", "Sum_qdxm", "Sum_csxm", "Sum_qtxm", "Sum_GF", "Sum_SJ", "Sum_zg_cl", "Sum_zg_zy", "qdtzf",
                    "cstzf", "qttzf"});
}

// Fills the given columns of the project and of each single works from the unit works. bStatus is
// the tree level minus 1: 0 project, 1 single works, 2 unit work. The names go into the SQL text
// as they are, so they must be column names fixed in the code.
void rollUpSums(db::Connection& pb, const QStringList& fields)
{
    QStringList project, single;
    for (const QString& f : fields) {
        // The project adds up the unit works directly and not the single works, so the two updates
        // do not depend on each other's order. It takes every unit work in the database, which
        // therefore has to hold one project only. TOTAL gives 0 when there are no rows, where SUM
        // would give null.
        project << QStringLiteral("%1 = (SELECT TOTAL(u.%1) FROM h_ProjectOrg u WHERE u.bStatus = 2)").arg(f);
        single << QStringLiteral("%1 = (SELECT TOTAL(u.%1) FROM h_ProjectOrg u WHERE u.TreeID = h_ProjectOrg.ID)").arg(f);
    }
    pb.execute(QStringLiteral("UPDATE h_ProjectOrg SET ") + project.join(QStringLiteral(", ")) + QStringLiteral(" WHERE bStatus = 0"));
    pb.execute(QStringLiteral("UPDATE h_ProjectOrg SET ") + single.join(QStringLiteral(", ")) + QStringLiteral(" WHERE bStatus = 1"));
}

// ---- the control-price list -----------------------------------------------------------------

QList<KtjRow> LoadKTJ(const QString& accessPath)
{
    db::ExchangeDb exchange = db::ExchangeDb::openAccess(accessPath);
    db::Connection& conn = exchange.connection();
    QList<KtjRow> rows;
    // A database without this table gives an empty list and not an error.
    if (!conn.tableExists(QStringLiteral("h_ProjectKTJ")))
        return rows;
    db::Recordset rs = conn.query(QStringLiteral("select * from h_ProjectKTJ"));
    // A column that is missing or null reads as an empty string, so differing tables can be loaded
    // without knowing their exact columns.
    const auto field = [&](const char* name) {
        const int i = rs.fieldIndex(QLatin1String(name));
        return i < 0 || rs.isNull(i) ? QString() : rs.text(i);
    };
    for (; !rs.eof(); rs.moveNext())
        rows << KtjRow{field("code"), field("title"), field("struint"), field("price")};
    return rows;
}

// ---- the run ----------------------------------------------------------------------------------

qint64 insertPlainOrg(db::Connection& pb, const OrgRow& row, int orgKind, double cost, double area)
{
    // Names fewer columns than insertOrg. Those left out, such as Number and QuotaKindID, keep the
    // defaults of the template's table. The level becomes bStatus by subtracting 1, and the area
    // is written at once.
    pb.execute(QStringLiteral("INSERT INTO h_ProjectOrg (pbID, Code, TreeID, CorpCode, qdKind, bStatus, Title, Kind,"
                              " dAreas, BZSM_zb, BZSM_tb, Sum_ZJ, Sum_qdxm, Sum_csxm, Sum_qtxm, Sum_GF, Sum_SJ, ScoreSum,"
                              " ChargeFileName, Remark, kzCost)"
                              " VALUES (-1, 0, ?, -1, 0, ?, ?, ?, ?, ' ', ' ', ?, 0, 0, 0, 0, 0, 0, '0', ' ', 0)"),
               {row.treeId, row.level - 1, row.title, orgKind, area, cost});
    return pb.lastInsertId();
}

// Returns an empty string when the template is there and the finished error text when it is not,
// so callers copy it into the result and test it for emptiness.
QString missingTemplate(const QString& programFolder, const QString& templateName)
{
    const QString path = QDir(programFolder).filePath(templateName);
    if (QFileInfo(path).isFile())
        return {};
    return QStringLiteral("找不到评标文件的模板数据库：%1").arg(QDir::toNativeSeparators(path));
}

// Adds up the fee sheets of one unit work, which may have several. A missing sheet adds nothing,
// while a damaged one throws, so that no sum is silently too small.
FeeTotals feeSheetTotals(const UnitWorkContext& uw)
{
    FeeTotals t;
    for (const QString& page : uw.feePages) {
        grid::GridModel fy;
        QString pageError;
        const ebid::PageLoad load = ebid::loadPage(uw.folder, page, fy, &pageError);
        if (load == ebid::PageLoad::Damaged)
            throw AppError(0, page, QStringLiteral("页面 %1 已损坏：%2").arg(page, pageError));
        if (load == ebid::PageLoad::Loaded) {
            // Rows 1, 2 and 3 of a fee sheet are taken by position as the bill, measures and
            // other-item amounts.
            t.qdxm += cellNumber(fy, 1, FeeColumns::Amount);
            t.csxm += cellNumber(fy, 2, FeeColumns::Amount);
            t.qtxm += cellNumber(fy, 3, FeeColumns::Amount);
            // As the unit work's cost summary finds them.
            double gf = 0;
            // There is no break: if several rows of a sheet name 规费, the last one counts. With
            // hits in rows 5 and 9 the amount of row 9 is used, and only that one is added for
            // this sheet.
            for (int r = 1; r < fy.rows(); ++r)
                if (cellText(fy, r, FeeColumns::Name).contains(QStringLiteral("规费")))
                    gf = cellNumber(fy, r, FeeColumns::Amount);
            t.gf += gf;
            if (const int tax = measures::taxRow(fy); tax > 0)
                t.sj += cellNumber(fy, tax, FeeColumns::Amount);
        }
    }
    return t;
}

// Finds the rows of the reduced pass. With the project in row 1, a single works in row 2 and its
// unit works in rows 3 and 4, selecting row 4 gives rows 2 to 4, while selecting row 1 or 2 gives
// 1 to 4. A row of level 0 gives the untouched default.
BranchRows branchRows(const grid::GridModel& tree, int selectedRow)
{
    BranchRows rows;
    const int level = ebid::rowLevel(tree, selectedRow);
    if (level == 0)
        return rows;
    if (level == 1) {
        rows.start = selectedRow;
    } else {
        const int parent = ebid::parentRow(tree, selectedRow);
        rows.start = parent >= 1 ? parent : selectedRow;
    }
    rows.end = ebid::lastDescendantRow(tree, rows.start);
    return rows;
}

// Counts the rows of level 3, with both ends included. It does not know about unit works left out
// for unsaved changes, so callers that need the number actually written subtract those.
int unitWorksIn(const grid::GridModel& tree, int first, int last)
{
    int count = 0;
    for (int row = first; row <= last; ++row)
        count += ebid::rowLevel(tree, row) == 3 ? 1 : 0;
    return count;
}

namespace {

// Opens the unit work's resource analysis and loads its materials page for the writers. A unit
// work without one is refused by name, unless its sheets hold nothing the analysis lists: it then
// goes out without materials (uw.gccj stays null).
void openResourceAnalysis(UnitWorkContext& uw, const QString& unitWorkFile, const QString& databasePassword,
                          db::Connection& gccj, grid::GridModel& cj)
{
    ebid::requireResourceAnalysis(uw.folder, unitWorkFile, QStringLiteral("生成评标文件失败："), uw.name,
                                  editor::AnalysisPart::Database);
    // An empty path gets this far only for a unit work that requireResourceAnalysis has let
    // through. The materials page is still loaded after it.
    const QString gccjPath = ebid::fileInFolder(uw.folder, UnitWorkFiles::GCCJ);
    if (!gccjPath.isEmpty()) {
        runStep(uw.name, QStringLiteral("打开工料分析数据库"), [&] {
            gccj.open(gccjPath, databasePassword);
            // One read transaction for the unit work's many resource queries: one lock, not one per query.
            gccj.beginTransaction();
        });
        uw.gccj = &gccj;
    }
    runStep(uw.name, QStringLiteral("材料页面"), [&] {
        QString pageError;
        const ebid::PageLoad load = ebid::loadPage(uw.folder, UnitWorkFiles::CJ, cj, &pageError);
        if (load == ebid::PageLoad::Damaged)
            throw AppError(0, QStringLiteral("CJ"), QStringLiteral("页面 CJ 已损坏：%1").arg(pageError));
        // Checked before any row is used, so that the writers do not work from an analysis that no
        // longer fits the sheets.
        ebid::requireCurrentAnalysis(cj);
        if (uw.options->replaceUnitSymbols)
            ReplaceDWZF(cj);
        // The first row whose code has the resource's number as its value: a code such as
        // "12.6" names no resource.
        for (int r = 1; r < cj.rows(); ++r) {
            const QString text = cellText(cj, r, CJGridColumns::Code);
            const double value = num(text);
            if (text.isEmpty() || value != std::floor(value))
                continue;
            const qint64 code = wholeOf(value);
            // The first row wins, so "7" and a later "007" both lead to the row of "7".
            if (!uw.cjRows.contains(code))
                uw.cjRows.insert(code, r);
        }
    });
}

// Writes the structure records of the rows first to last and, unit work by unit work, what the
// plan's writers write. Throws StepFailure naming the unit work and the step.
void walkRows(db::Connection& pb, const PackageRequest& request, int first, int last, const WalkPlan& plan,
              const ebid::SavedWorks& saved, ebid::ScratchFolder& scratch, QStringList* missingResources, qint64* firstProjectId)
{
    const grid::GridModel& tree = *request.tree;
    // The number shown as the progress total. Left-out unit works are skipped by the loop, so they
    // are taken off here too, or the count would never reach the end.
    const int unitWorks = unitWorksIn(tree, first, last) - int(saved.check.leftOut.size());
    // The ids of the latest project and single works. The tree lists parents before their
    // children, so these are the parents of the next row that needs one.
    qint64 projectId = 0, singleId = 0;
    int done = 0;
    grid::GridModel cj, cjtz;
    for (int row = first; row <= last; ++row) {
        const int level = ebid::rowLevel(tree, row);
        if (level == 0)
            continue;
        // A unit work left out (open with changes the user did not save) has no record at all.
        if (level == 3 && saved.isLeftOut(cellText(tree, row, PrjTreeColumns::Path)))
            continue;
        OrgRow org;
        org.level = level;
        org.title = tree.text(row, PrjTreeColumns::Name);
        org.cost = num(cellText(tree, row, PrjTreeColumns::Cost));
        org.area = num(cellText(tree, row, PrjTreeColumns::BuildingArea));
        if (level == 1) {
            org.treeId = -1;
            runStep({}, QStringLiteral("工程项目"), [&] { projectId = plan.insertOrg(pb, org); });
            // Only the first project record is reported back; the steps after the walk receive it.
            if (*firstProjectId == 0)
                *firstProjectId = projectId;
            continue;
        }
        if (level == 2) {
            org.treeId = projectId;
            runStep({}, QStringLiteral("单项工程“%1”").arg(org.title), [&] { singleId = plan.insertOrg(pb, org); });
            continue;
        }
        const QString& title = org.title;
        if (request.progress)
            request.progress(done, unitWorks, title);
        // A new context for each unit work, so that the resource map, the last bill and the
        // cjtzLoaded mark do not carry over from the one before.
        UnitWorkContext uw;
        uw.options = plan.options;
        uw.pb = &pb;
        uw.name = storage::UnitWorkLabelOfTreeRow(tree, row);
        uw.kind = plan.writerKind;
        uw.jjKind = request.jjKind;
        uw.projectId = projectId;
        uw.ktj = &request.ktj;
        uw.missingResources = missingResources;
        org.treeId = singleId;
        // The record is inserted before any writer runs, because the writers use uw.orgId as the
        // parent of what they insert.
        runStep(uw.name, QStringLiteral("单位工程记录"), [&] { uw.orgId = plan.insertOrg(pb, org); });
        QString error;
        // Each unit work is unpacked into its own folder, uw1, uw2 and so on, so pages of one
        // cannot be taken for pages of another that lacks them.
        const QString target = scratch.subFolder(QStringLiteral("uw%1").arg(done + 1));
        if (!ebid::unpackUnitWork(cellText(tree, row, PrjTreeColumns::Path), uw.name, target, &uw.folder, &error))
            throw StepFailure{QStringLiteral("生成评标文件失败：") + error};
        runStep(title, QStringLiteral("费用表"), [&] {
            uw.feePages = ebid::savedFeeSheetPages(cellText(tree, row, PrjTreeColumns::Path), uw.folder);
        });
        db::Connection gccj;
        // The grids live outside the loop but are emptied for each unit work. Otherwise a page
        // that is missing now would show the rows of the previous unit work.
        cj = grid::GridModel();
        cjtz = grid::GridModel();
        uw.cj = &cj;
        uw.cjtz = &cjtz;
        if (plan.resourceAnalysis)
            openResourceAnalysis(uw, cellText(tree, row, PrjTreeColumns::Path), request.databasePassword, gccj, cj);
        for (const UnitWorkWriter& writer : plan.writers)
            runStep(uw.name, writer.step, [&] { writer.write(uw); });
        if (plan.unitWorkSums)
            runStep(title, QStringLiteral("单位工程汇总"), [&] { plan.unitWorkSums(pb, uw, tree, row); });
        // The resource analysis is closed before the next unit work is unpacked.
        if (gccj.isOpen()) {
            // The transaction was opened only for reading, so there is nothing to commit.
            gccj.rollback();
            gccj.close();
        }
        ++done;
    }
}

// The passes of the current package: the priced kinds 2 to 5, the tender compilation (kind 1: no
// resource analysis, no materials, no costs), or the reduced pass.
enum class Pass { Priced, Tender, Reduced };

WalkPlan currentPlan(Pass pass, int kind)
{
    WalkPlan plan;
    plan.writerKind = kind;
    // The Kind stored in the structure records follows from the pass and not from the request: all
    // priced kinds store 2. The request's own kind reaches the writers through writerKind and
    // decides there, for example, whether adjustments are written.
    const int orgKind = pass == Pass::Tender ? kKindTender : pass == Pass::Reduced ? kKindSettlement : kKindControl;
    // Captured by value, because the plan and its functions outlive this call.
    plan.insertOrg = [pass, orgKind](db::Connection& pb, const OrgRow& row) {
        // A tender compilation's unit work carries no cost and leaves the rest to the template.
        if (pass == Pass::Tender && row.level == 3)
            return insertPlainOrg(pb, row, kKindTender, 0, row.area);
        return insertOrg(pb, orgKind, row.treeId, row.level - 1, row.title, row.cost);
    };
    plan.resourceAnalysis = pass != Pass::Tender;
    switch (pass) {
    case Pass::Tender:
        plan.writerKind = kKindTender;
        plan.writers = tenderWriters();
        // Returns before unitWorkSums is set. walkRows tests that function for emptiness, so a
        // tender compilation gets no update of its unit work records.
        return plan;
    case Pass::Reduced:
        plan.writers = {
            {QStringLiteral("分部分项清单"), CreatProjectQD},
            {QStringLiteral("其他项目"), CreatProjectQT},
            {QStringLiteral("材料汇总"), CreatProjectCLB},
        };
        break;
    case Pass::Priced:
        plan.writers = unitWorkWriters();
        break;
    }
    plan.unitWorkSums = [pass](db::Connection& pb, const UnitWorkContext& uw, const grid::GridModel& tree, int row) {
        const Specialty specialty = unitWorkSpecialty(cellText(tree, row, PrjTreeColumns::Specialty));
        const int projectKind = projectKindOfClass(cellText(tree, row, PrjTreeColumns::ProjectClass));
        const double area = num(cellText(tree, row, PrjTreeColumns::BuildingArea));
        if (pass == Pass::Reduced) {
            // The reduced pass leaves every sum of a unit work at 0.
            pb.execute(QStringLiteral("UPDATE h_ProjectOrg SET dAreas=?, qdKind=?, QuotaKindID=?, ProjectKind=? WHERE ID=?"),
                       {area, specialty.qdKind, specialty.quotaKindId, projectKind, uw.orgId});
            return;
        }
        // The fee sheets are always read, since the bill, measures and other-item sums come from
        // them even when the cost list supplies the fees and the tax.
        const FeeTotals fee = feeSheetTotals(uw);
        // The total and the cost items from the fee sheet the fee lines were written from.
        const ebid::FeeSheetTotal saved = ebid::savedFeeSheetTotal(
            cellText(tree, row, PrjTreeColumns::Path), uw.folder, !cellText(tree, row, PrjTreeColumns::CostInfo).trimmed().isEmpty());
        // The statutory fees and the tax from the unit work's cost list; a unit work without one (norm
        // mode) from its fee sheets, found as the list finds them.
        const QString& info = saved.costList;
        pb.execute(QStringLiteral("UPDATE h_ProjectOrg SET dAreas=?, Sum_ZJ=?, Sum_qdxm=?, Sum_csxm=?, Sum_qtxm=?, Sum_GF=?,"
                                  " Sum_SJ=?, Sum_zg_cl=?, Sum_zg_zy=?, qdKind=?, QuotaKindID=?, ProjectKind=?"
                                  " WHERE ID=?"),
                   {area, saved.total, fee.qdxm, fee.csxm, fee.qtxm, info.isEmpty() ? fee.gf : costInfoItem(info, 7),
                    info.isEmpty() ? fee.sj : costInfoItem(info, 8),
                    costInfoItem(info, 1), costInfoItem(info, 2), specialty.qdKind, specialty.quotaKindId, projectKind, uw.orgId});
    };
    return plan;
}

}  // namespace

// Carries out a plan from template to finished file. All work happens in the scratch folder and
// publishFile comes last, so a failure in an earlier step leaves the package already in the PB
// folder as it was. The result becomes ok only after that.
PackageResult buildPackage(const PackageRequest& request, const PackagePlan& plan)
{
    PackageResult result;
    const grid::GridModel& tree = *request.tree;
    const QString projectName = plan.first < tree.rows() && tree.cols() > 0 ? tree.text(plan.first, PrjTreeColumns::Name) : QString();
    result.projectName = projectName;
    result.error = missingTemplate(request.programFolder, plan.templateName);
    if (!result.error.isEmpty())
        return result;
    ebid::ScratchFolder scratch;
    if (!scratch.isValid()) {
        result.error = ebid::kNoScratchFolder;
        return result;
    }
    const QString fileName = ebid::fileNameOf(projectName);
    const QString packagePath = QDir(request.programFolder).filePath(QStringLiteral("PB/") + fileName + QStringLiteral(".qdz"));
    // Done before the database is created, since it settles which open unit works are left out.
    // The walk and the progress count both rely on this one answer.
    const ebid::SavedWorks saved = ebid::checkSavedWorks(tree, plan.first, plan.last, ui::kProductTitle);
    if (!saved.error.isEmpty()) {
        result.error = saved.error;
        return result;
    }
    const int unitWorks = unitWorksIn(tree, plan.first, plan.last) - int(saved.check.leftOut.size());
    try {
        db::ExchangeDb exchange = db::ExchangeDb::fromTemplate(QDir(request.programFolder).filePath(plan.templateName));
        db::Connection& pb = exchange.connection();
        // One transaction covers the walk and the steps after it, so the records are committed
        // together or not at all.
        db::Transaction transaction(pb);
        qint64 projectId = 0;
        walkRows(pb, request, plan.first, plan.last, plan.walk, saved, scratch, &result.missingResources, &projectId);
        for (const ProjectWriter& writer : plan.afterWalk)
            runStep({}, writer.step, [&] { writer.write(pb, projectId, request.kind); });
        transaction.commit();
        // Called after the commit and before the database is written out, so the callback sees the
        // complete content on a connection that is still open.
        if (request.finished)
            request.finished(pb);

        // The database gets a folder of its own, because the zip step is given the folder and not
        // a file, and the unpacked unit works must not be in it.
        const QString packageFolder = scratch.subFolder(QStringLiteral("package"));
        const QString database = QDir(packageFolder).filePath(fileName + QStringLiteral(".mdb"));
        runStep({}, QStringLiteral("写出数据库"), [&] { exchange.saveAs(database); });
        QString error;
        if (!zipMdbFiles(packageFolder, &error))
            throw StepFailure{stepMessage({}, QStringLiteral("压缩数据库"), error)};
        // The package is first built under its final name in the scratch folder and moved to its
        // place only when it is complete.
        const QString built = QDir(scratch.path()).filePath(fileName + QStringLiteral(".qdz"));
        if (!writeQdz(built, {database}, plan.layout, &error))
            throw StepFailure{stepMessage({}, QStringLiteral("打包"), error)};
        if (!ebid::publishFile(built, packagePath, &error))
            throw StepFailure{stepMessage({}, QStringLiteral("保存评标文件"), error)};
        if (request.progress)
            request.progress(unitWorks, unitWorks, QString());
    } catch (const StepFailure& failure) {
        // The text of a StepFailure is already a complete message and is used unchanged. Other
        // exceptions come from outside the named steps, such as opening the template or
        // committing, and are reported under the template database below.
        result.error = failure.text;
        return result;
    } catch (const std::exception& e) {
        result.error = stepMessage({}, QStringLiteral("模板数据库"), errorText(e));
        return result;
    }
    result.ok = true;
    result.packagePath = packagePath;
    return result;
}

// Checks the kind and the selection, then builds the plan for the whole project that contains the
// selected row, whichever of its rows was selected.
PackageResult MakePackage(const PackageRequest& request)
{
    PackageResult result;
    if (request.kind < kKindTender || request.kind > kKindOther) {
        result.error = QStringLiteral("评标文件类型不正确。");
        return result;
    }
    const grid::GridModel& tree = *request.tree;
    const ebid::ProjectRows rows = ebid::projectRows(tree, request.selectedRow);
    if (!rows.valid()) {
        result.error = QStringLiteral("请选中工程后再生成!");
        return result;
    }
    result.projectName = tree.text(rows.first, PrjTreeColumns::Name);
    // Refused before any work starts. The count includes unit works that may later be left out for
    // unsaved changes, since that is settled only in buildPackage.
    if (unitWorksIn(tree, rows.first, rows.last) == 0) {
        result.error = QStringLiteral("工程“%1”中没有单位工程，无法生成评标文件！").arg(result.projectName);
        return result;
    }
    PackagePlan plan;
    plan.first = rows.first;
    plan.last = rows.last;
    const Pass pass = request.kind == kKindTender ? Pass::Tender : Pass::Priced;
    plan.walk = currentPlan(pass, request.kind);
    // A tender compilation has no materials to roll up.
    if (pass == Pass::Priced)
        plan.afterWalk = projectWriters();
    // Appended last, after the project writers, and for a tender compilation too, where it is the
    // only step after the walk. TotalTZF acts on the whole database, so the project id is not
    // needed.
    plan.afterWalk.push_back({QStringLiteral("汇总调整费用"), [](db::Connection& pb, qint64, int kind) { TotalTZF(pb, kind); }});
    plan.layout = qdzLayout0011(request.kind);
    return buildPackage(request, plan);
}

// Fills a copy of ztb.mdb with the selected branch and returns it open. Unlike buildPackage it has
// no steps after the walk, so the sums of the project and single works are not rolled up.
ReducedPassResult CreatProjectOrgRows(const PackageRequest& request)
{
    ReducedPassResult result;
    const grid::GridModel& tree = *request.tree;
    // A single works or a unit work starts the walk at the row above it in the tree; the walk
    // ends with the last row of that row's branch.
    const int level = ebid::rowLevel(tree, request.selectedRow);
    const BranchRows rows = branchRows(tree, request.selectedRow);
    const int first = rows.start, last = rows.end;
    result.projectName = first < tree.rows() && tree.cols() > 0 ? tree.text(first, PrjTreeColumns::Name) : QString();
    result.error = missingTemplate(request.programFolder, QStringLiteral("ztb.mdb"));
    if (!result.error.isEmpty())
        return result;
    ebid::ScratchFolder scratch;
    if (!scratch.isValid()) {
        result.error = ebid::kNoScratchFolder;
        return result;
    }
    const ebid::SavedWorks saved = ebid::checkSavedWorks(tree, first, last, ui::kProductTitle);
    if (!saved.error.isEmpty()) {
        result.error = saved.error;
        return result;
    }
    try {
        // Held by a shared pointer because the result takes the database out of this function, and
        // it has to stay open as long as the caller uses it.
        auto exchange = std::make_shared<db::ExchangeDb>(
            db::ExchangeDb::fromTemplate(QDir(request.programFolder).filePath(QStringLiteral("ztb.mdb"))));
        db::Connection& pb = exchange->connection();
        db::Transaction transaction(pb);
        qint64 projectId = 0;
        // A selected row of level 0 has no branch to walk. The result is then an unfilled copy of
        // the template and still counts as ok.
        if (level >= 1)
            walkRows(pb, request, first, last, currentPlan(Pass::Reduced, request.kind), saved, scratch, &result.missingResources,
                     &projectId);
        transaction.commit();
        // Handed over only after the commit, so a failed run returns its error without a
        // half-filled database.
        result.database = exchange;
    } catch (const StepFailure& failure) {
        result.error = failure.text;
        return result;
    } catch (const std::exception& e) {
        result.error = stepMessage({}, QStringLiteral("模板数据库"), errorText(e));
        return result;
    }
    result.ok = true;
    return result;
}

}  // namespace bideval
