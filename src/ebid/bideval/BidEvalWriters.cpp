// The writers of a unit work after its sub-item bills: the measures, the other items, the
// material list and the fee sheet, and the project's material roll-up after the walk.
#include "ebid/bideval/BidEvalBuild.h"

#include "ebid/common/EbidCommon.h"

#include "editor/measures/OtherItems.h"
#include "editor/sheets/SheetColumns.h"
#include "foundation/CheckedNumber.h"
#include "platform/db/Connection.h"
#include "platform/grid/GridModel.h"

#include <cmath>

namespace bideval {
namespace {

double num(const QString& text) { return checked::leadingNumberOf(text); }

QString cellText(const grid::GridModel& g, int row, int col)
{
    return col < g.cols() && row < g.rows() ? g.text(row, col) : QString();
}

double cellNumber(const grid::GridModel& g, int row, int col) { return num(cellText(g, row, col)); }

qint64 wholeOf(double value) { return checked::roundedIntegerOr<qint64>(value, 0); }

// Two prices that agree to the cent.
bool sameToTheCent(double a, double b)
{
    const std::optional<qint64> cents = checked::roundedInteger<qint64>(a * 100.0);
    return cents && cents == checked::roundedInteger<qint64>(b * 100.0);
}

}  // namespace

double feeRate(const QString& text) { return ebid::cellValue(text); }

int otherItemCode(int row)
{
    switch (row) {
    case 1:
        return 21;
    case 2:
        return 25;
    case 3:
        return 30;
    case 4:
        return 40;
    default:
        return 0;
    }
}

namespace {

// A measure item as an h_ProjectCS row: the current package's rate-based items ("项") and every
// item of the earlier formats. A tender's carries no rate and no prices, and its qdKind is the
// measure class less 1 in every format. Measure items are stored with Code 0, whatever their code.
qint64 insertMeasureItem(UnitWorkContext& uw, const grid::GridModel& cs, int row, bool priced)
{
    namespace S = SheetColumns;
    const WriterOptions& o = *uw.options;
    const auto priceOf = [&](int col) { return priced ? cellNumber(cs, row, col) : 0.0; };
    // The rate and its labour share belong to the current package's rate items only.
    const bool rated = priced && o.measureHeaderAndBills;
    uw.pb->execute(
        QStringLiteral(
            "INSERT INTO h_ProjectCS (TreeID, dtTreeID, pbID, CorpID, Title, gclNumber, dRate, dExpress, Price,"
            " RateRG, SumR, SumC, SumJ, SumR_P, SumC_P, SumJ_P, RateGLF, RateLR, ChargeManager, ChargeLR, qdKind,"
            " jfFlag, Code, tjKind)"
            " VALUES (-1, ?, -1, -1, ?, ?, ?, 0, ?, ?, ?, ?, ?, ?, ?, ?, 0, 0, ?, ?, ?, 0, 0, 0)"),
        {uw.orgId, cellText(cs, row, S::Name), cellNumber(cs, row, S::Quantity), rated ? cellNumber(cs, row, S::Features) : 0.0,
         priceOf(S::UnitPrice), rated ? 0.2 : 0.0, priceOf(S::CompositeLabour), priceOf(S::CompositeMaterial),
         priceOf(S::CompositeMachine), priceOf(S::BaseLabourPrice), priceOf(S::BaseMaterialPrice),
         priceOf(S::BaseMachinePrice), priceOf(S::ManagementFee), priceOf(S::Profit),
         measureClass(cellText(cs, row, S::Code)) + (priced ? o.measureKindOffset : -1)});
    return uw.pb->lastInsertId();
}

// A norm row under a measure item (bFlag 3), its unit as the page holds it, no resources.
void insertMeasureQuota(UnitWorkContext& uw, const grid::GridModel& cs, int row, qint64 measureItem)
{
    namespace S = SheetColumns;
    uw.pb->execute(
        QStringLiteral(
            "INSERT INTO h_ProjectQuota (ClassID, TreeID, pbID, CorpID, bFlag, QuotaKindID, QuotaID, nVolumn,"
            " nChapter, nItem, bCompensatory, Code, Name, Unit, Number, AdjustR, AdjustC, AdjustJ, Rgf_P,"
            " Clf_P, Jxf_P, Rgf_C, Clf_C, Jxf_C, Price)"
            " VALUES (-1, ?, -1, -1, 3, ?, ?, ?, ?, ?, 0, ?, ?, ?, ?, 0, 0, 0, ?, ?, ?, ?, ?, ?, ?)"),
        {measureItem, quotaKindOf(*uw.options, cs, row), cellNumber(cs, row, S::RecordId), cellNumber(cs, row, S::Volume),
         cellNumber(cs, row, S::Chapter), cellNumber(cs, row, S::Item), cellText(cs, row, S::Code).left(10),
         cellText(cs, row, S::Name), cellText(cs, row, S::Unit), cellNumber(cs, row, S::Quantity),
         cellNumber(cs, row, S::BaseLabourPrice), cellNumber(cs, row, S::BaseMaterialPrice),
         cellNumber(cs, row, S::BaseMachinePrice), cellNumber(cs, row, S::LabourPrice), cellNumber(cs, row, S::MaterialPrice),
         cellNumber(cs, row, S::MachinePrice), cellNumber(cs, row, S::UnitPrice)});
}

// The measure header "措施项目清单" of the unit work and the measure bills under it.
void writeMeasureHeader(UnitWorkContext& uw, const grid::GridModel& cs)
{
    uw.pb->execute(QStringLiteral("INSERT INTO h_ProjectCS (TreeID, dtTreeID, pbID, Title, gclNumber)"
                                  " VALUES (-1, ?, -1, '措施项目清单', 1)"),
                   {uw.orgId});
    const qint64 header = uw.pb->lastInsertId();
    if (header > 0)
        writeBillRows(uw, cs, 3, header, 3);
}

// The earlier formats' measures: every coded row at level 0 is a measure item, every other coded
// row a norm under the item written last (0 before the first). A tender's carry no norms.
void writeEveryMeasureItem(UnitWorkContext& uw, const grid::GridModel& cs, bool priced)
{
    namespace S = SheetColumns;
    qint64 current = 0;
    for (int row = 1; row < cs.rows(); ++row) {
        if (cellText(cs, row, S::Code).isEmpty())
            continue;
        if (cellNumber(cs, row, S::Level) == 0)
            current = insertMeasureItem(uw, cs, row, priced);
        else if (priced)
            insertMeasureQuota(uw, cs, row, current);
    }
}

}  // namespace

void CreatProjectCS(UnitWorkContext& uw)
{
    namespace S = SheetColumns;
    grid::GridModel cs;
    if (!loadWriterPage(uw, UnitWorkFiles::CS, cs))
        return;
    if (!uw.options->measureHeaderAndBills) {
        writeEveryMeasureItem(uw, cs, true);
        return;
    }
    writeMeasureHeader(uw, cs);

    qint64 current = 0;
    for (int row = 1; row < cs.rows(); ++row) {
        const QString code = cellText(cs, row, S::Code);
        if (code.isEmpty())
            continue;
        if (cellNumber(cs, row, S::Level) != 0) {
            if (current >= 1)
                insertMeasureQuota(uw, cs, row, current);
            continue;
        }
        if (cellText(cs, row, S::Unit) != kRateUnit) {
            current = 0;
            continue;
        }
        current = insertMeasureItem(uw, cs, row, true);
    }
}

void CreatProjectQDZB(UnitWorkContext& uw)
{
    namespace S = SheetColumns;
    grid::GridModel fb;
    if (!loadWriterPage(uw, UnitWorkFiles::FB, fb))
        return;
    for (int row = 1; row < fb.rows(); ++row) {
        const QString code = cellText(fb, row, S::Code);
        if (code.isEmpty() || cellNumber(fb, row, S::Level) != 0)
            continue;
        // The tender's unit is followed by a blank, an empty one is a blank: the platform's form.
        // bFlag is left to the template. Its qdKind is the class less 1 in every format.
        uw.pb->execute(QStringLiteral("INSERT INTO h_ProjectQD (TreeID, pbID, Code, CorpCode, Title, Unit, gclNumber, SumR,"
                                      " SumC, SumJ, SumR_P, SumC_P, SumJ_P, RateGLF, RateLR, ChargeManager, ChargeLR, Price,"
                                      " bReverseFlag, Status, Score, qdKind, bBidFlag, CheckStatus)"
                                      " VALUES (?, -1, ?, -1, ?, ?, ?, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, ?, 0, 0)"),
                       {uw.orgId, code, cellText(fb, row, S::Name), cellText(fb, row, S::Unit) + u' ',
                        cellNumber(fb, row, S::Quantity), billKindOf(*uw.options, code, -1)});
    }
}

void CreatProjectCSZB(UnitWorkContext& uw)
{
    namespace S = SheetColumns;
    grid::GridModel cs;
    if (!loadWriterPage(uw, UnitWorkFiles::CS, cs))
        return;
    if (!uw.options->measureHeaderAndBills) {
        writeEveryMeasureItem(uw, cs, false);
        return;
    }
    writeMeasureHeader(uw, cs);
    for (int row = 1; row < cs.rows(); ++row)
        if (!cellText(cs, row, S::Code).isEmpty() && cellNumber(cs, row, S::Level) == 0
            && cellText(cs, row, S::Unit) == kRateUnit)
            insertMeasureItem(uw, cs, row, false);
}

void CreatProjectQT(UnitWorkContext& uw)
{
    namespace Q = measures::OtherItemsColumns;
    const WriterOptions& o = *uw.options;
    grid::GridModel qt;
    if (!loadWriterPage(uw, UnitWorkFiles::QT, qt))
        return;
    // The earlier formats' tender carries no amounts, and the general-contracting fee's row its
    // bare title whatever its name shows of the fee's base and rate.
    const bool bare = uw.kind == kKindTender && o.tenderOtherItemsBare;
    for (int row = 1; row < qt.rows(); ++row) {
        QString title = cellText(qt, row, Q::Name);
        if (title.isEmpty())
            continue;
        if (bare && cellText(qt, row, Q::Number) == measures::kServiceFeeNumber)
            title = measures::kServiceFeeName;
        const QString unit = cellText(qt, row, Q::Unit);
        uw.pb->execute(QStringLiteral("INSERT INTO h_ProjectQT (pbID, TreeID, dtTreeID, Code, CorpID, Title, Unit,"
                                      " strExpress, strRate, Number, dResult, dExpress, dRate)"
                                      " VALUES (-1, -1, ?, ?, -1, ?, ?, ' ', ' ', ?, ?, 0, 0)"),
                       {uw.orgId, o.otherItemPositionCodes ? otherItemCode(row) : 0, title,
                        o.otherItemUnitBlank ? unit + u' ' : unit.isEmpty() ? QStringLiteral(" ") : unit,
                        cellNumber(qt, row, Q::Quantity), bare ? 0.0 : cellNumber(qt, row, Q::Amount)});
    }
}

void CreatProjectCLB(UnitWorkContext& uw)
{
    namespace C = CJGridColumns;
    const WriterOptions& o = *uw.options;
    // The page as stored: its unit symbols are replaced here, in the rows this writer writes.
    grid::GridModel cj;
    if (!loadWriterPage(uw, UnitWorkFiles::CJ, cj))
        return;
    ebid::requireCurrentAnalysis(cj);
    if (o.replaceUnitSymbols)
        ReplaceDWZF(cj);
    const bool settlement = uw.kind == kKindSettlement;
    const bool flags = o.materialFlagsFromPage;
    for (int row = 1; row < cj.rows(); ++row) {
        const QString rawCode = cellText(cj, row, C::Code);
        if (rawCode.isEmpty())
            continue;
        const QString kindCode = cellText(cj, row, C::KindCode);
        const bool tentative = cellNumber(cj, row, C::Provisional) != 0;
        const QString name = cellText(cj, row, C::Name);
        const double market = cellNumber(cj, row, C::MarketPrice);
        QString code = o.paddedMaterialCodes ? materialCode(rawCode) : rawCode;
        if (tentative && uw.ktj) {
            for (const KtjRow& k : *uw.ktj)
                if (k.title == name && sameToTheCent(num(k.price), market)) {
                    code = k.code;
                    break;
                }
        }
        QVariant fxxs, priceJs, sumTz;
        if (settlement) {
            CJTZItem item;
            item.code = wholeOf(num(rawCode));
            item.name = name;
            FindCJTZ(*uw.cjtz, item);
            fxxs = item.riskRate;
            priceJs = item.settlePrice;
            sumTz = item.totalDiff;
        } else {
            fxxs = priceJs = sumTz = 0.0;
        }
        uw.pb->execute(
            QStringLiteral(
                "INSERT INTO h_Project_CLB (pbID, TreeID, CorpID, bFlag, bMain, bStandardJC, MaterialKind, MaterialID,"
                " DoKind, nIndex, Code, jcName, jcGuage, jcUnit, Price_P, Price_C, Price_S, bYJ, Number_xh, Number_jgsl,"
                " Coefficient, GCL, bTentative, fxxs, price_js, sum_tz)"
                " VALUES (-1, ?, -1, 1, ?, ?, ?, ?, 0, 0, ?, ?, ' ', ?, ?, ?, ?, 0, ?, 0, ?, 1, ?, ?, ?, ?)"),
            {uw.orgId, flags && cellNumber(cj, row, C::MainMaterialList) != 0 ? 1 : 0,
             flags && kindCode != CJKind::MainMaterial ? 1 : 0, materialKindOf(o, kindCode), cellNumber(cj, row, C::MaterialId),
             code, name, cellText(cj, row, C::Unit), cellNumber(cj, row, C::BasePrice), cellNumber(cj, row, C::RegionPrice),
             market, cellNumber(cj, row, C::Quantity), o.materialCoefficient, flags && tentative ? 1 : 0, fxxs, priceJs,
             sumTz});
    }
}

// The lines of every fee sheet that states the unit work's total (in norm mode each fee class's).
void CreatProjectCharge(UnitWorkContext& uw)
{
    namespace F = FeeColumns;
    for (const QString& page : uw.feePages) {
        grid::GridModel fy;
        if (!loadWriterPage(uw, page, fy))
            continue;
        for (int row = 1; row < fy.rows(); ++row) {
            const QString title = cellText(fy, row, F::Name);
            if (title.isEmpty())
                continue;
            const double amount = cellNumber(fy, row, F::Amount);
            uw.pb->execute(QStringLiteral("INSERT INTO h_ProjectCharge (ClassID, TreeID, dtTreeID, bFlag, pbID, CorpID, Title,"
                                          " CalcExpress, strRate, TitlePrint, Remark, Code, bCalc, bPrinted, bTop, dRate,"
                                          " Result, dResultExpress, dResultBL, partBL, tjKind)"
                                          " VALUES (-1, -1, ?, 0, -1, -1, ?, ?, ' ', ' ', ' ', ?, 0, 0, 0, ?, ?, ?, 0, 0, 0)"),
                           {uw.orgId, title, cellText(fy, row, F::Formula), cellNumber(fy, row, F::Number),
                            feeRate(cellText(fy, row, F::Rate)), amount, amount});
        }
    }
}

void CreatProjectCLBAll(db::Connection& pb, qint64 projectId, int)
{
    static const QString grouped = QStringLiteral(
        "pbID, CorpID, bFlag, bMain, bStandardJC, MaterialKind, MaterialID, DoKind, nIndex, Code, jcName, jcGuage,"
        " jcUnit, Price_P, Price_C, Price_S, bYJ, Number_jgsl, Coefficient, GCL, bTentative");
    pb.execute(QStringLiteral("INSERT INTO h_Project_CLB (") + grouped + QStringLiteral(", TreeID, Number_xh) SELECT ")
                   + grouped + QStringLiteral(", ?, TOTAL(Number_xh) FROM h_Project_CLB WHERE bFlag = 1 AND TreeID <> ? GROUP BY ")
                   + grouped,
               {projectId, projectId});
}

}  // namespace bideval
