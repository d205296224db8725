#include "ebid/legacy/LegacyPackage.h"
#include "ebid/common/EbidCommon.h"

#include "editor/sheets/SheetColumns.h"
#include "foundation/CheckedNumber.h"
#include "platform/db/Connection.h"
#include "platform/grid/GridModel.h"
#include "storage/PrjTreeColumns.h"

namespace legacybid {
namespace {

Variant makeVariant(bool laiwu)
{
    Variant v;
    if (laiwu) {
        v.className = QStringLiteral("frmPBQDLW");
        v.templateName = QStringLiteral("ztb.mdb");
        v.kinds = bideval::kindTexts();
        v.format = bideval::WriterFormat::EarlierLW;
        v.product = QStringLiteral("MV2004");
        v.kindFromList = true;
        v.bytes207 = QByteArray("\x01\x01", 2);
        v.resourceAnalysis = true;
    } else {
        v.className = QStringLiteral("frmPBQD");
        v.templateName = QStringLiteral("PBDW.mdb");
        v.kinds = {QStringLiteral("招标格式"), QStringLiteral("投标/标底格式")};
        v.format = bideval::WriterFormat::EarlierPBQD;
        v.product = QStringLiteral("墨凡套价");
        v.fixedKind = 2;
        v.bytes207 = QByteArray(2, '\0');
    }
    // The writers are the current package's, in its order, run in the variant's format.
    v.pricedWriters = bideval::unitWorkWriters();
    v.tenderWriters = bideval::tenderWriters();
    return v;
}

}  // namespace

const Variant& pbqdVariant()
{
    static const Variant v = makeVariant(false);
    return v;
}

const Variant& lwVariant()
{
    static const Variant v = makeVariant(true);
    return v;
}

qint64 insertOrgRow(db::Connection& pb, const bideval::OrgRow& row, bool tender, int jjKind)
{
    const int kind = tender ? bideval::kKindTender : jjKind == 1 ? 4 : 2;
    return bideval::insertPlainOrg(pb, row, kind, tender ? 0.0 : row.cost, row.level == 2 ? 0.0 : row.area);
}

void TotalProjectOrg(db::Connection& pb)
{
    bideval::rollUpSums(pb, {QStringLiteral("Sum_ZJ"), QStringLiteral("Sum_qdxm"), QStringLiteral("Sum_csxm"),
                             QStringLiteral("Sum_qtxm")});
}

bideval::QdzLayout qdzLayout0008(const Variant& variant, int kindIndex, int jjKind, const QString& company)
{
    bideval::QdzLayout l;
    l.version = "0008";
    l.product = variant.product;
    l.kind = variant.kindFromList ? kindIndex + 1 : variant.fixedKind;
    l.company = company;
    l.pricing = jjKind == 1 ? 4 : 1;
    l.flags = QByteArray(1, '\x01') + variant.bytes207;
    l.readerChecksSignature = true;
    return l;
}

bool OpenQdzFile(const QString& path, const QString& folder, QStringList* databases, QString* error)
{
    return bideval::openQdzFile(path, folder, qdzLayout0008(pbqdVariant(), 0, 2), databases, error);
}

bideval::PackageResult CreatPBData(const Request& request, const Variant& variant)
{
    const bideval::PackageRequest& r = request.package;
    bideval::PackageResult result;
    const grid::GridModel& tree = *r.tree;
    const bideval::BranchRows rows = bideval::branchRows(tree, r.selectedRow);
    // A row without a level mark would walk the header row alone and name the package after it.
    if (rows.start < 1) {
        result.error = QStringLiteral("请选中工程后再生成!");
        return result;
    }
    result.projectName = tree.text(rows.start, PrjTreeColumns::Name);
    if (bideval::unitWorksIn(tree, rows.start, rows.end) == 0) {
        result.error = QStringLiteral("工程“%1”中没有单位工程，无法生成评标文件！").arg(result.projectName);
        return result;
    }
    const bool tender = request.kindIndex == kTenderKind;
    const int jjKind = r.jjKind;
    bideval::PackagePlan plan;
    plan.first = rows.start;
    plan.last = rows.end;
    plan.templateName = variant.templateName;
    bideval::WalkPlan& walk = plan.walk;
    walk.options = &bideval::writerOptions(variant.format);
    // The earlier formats know no settlement: their priced kinds are written alike.
    walk.writerKind = tender ? bideval::kKindTender : bideval::kKindControl;
    walk.insertOrg = [tender, jjKind](db::Connection& pb, const bideval::OrgRow& row) {
        return insertOrgRow(pb, row, tender, jjKind);
    };
    walk.writers = tender ? variant.tenderWriters : variant.pricedWriters;
    walk.resourceAnalysis = !tender && variant.resourceAnalysis;
    // A priced unit work states the total its saved fee sheet ends with; in bill pricing it takes
    // its three totals from that fee sheet too.
    if (!tender)
        walk.unitWorkSums = [jjKind](db::Connection& pb, const bideval::UnitWorkContext& uw, const grid::GridModel& tree, int row) {
            const double total = ebid::savedFeeSheetTotal(tree.text(row, PrjTreeColumns::Path), uw.folder, false).total;
            if (jjKind != 2) {
                pb.execute(QStringLiteral("UPDATE h_ProjectOrg SET Sum_ZJ=? WHERE ID=?"), {total, uw.orgId});
                return;
            }
            const bideval::FeeTotals fee = bideval::feeSheetTotals(uw);
            pb.execute(QStringLiteral("UPDATE h_ProjectOrg SET Sum_ZJ=?, Sum_qdxm=?, Sum_csxm=?, Sum_qtxm=? WHERE ID=?"),
                       {total, fee.qdxm, fee.csxm, fee.qtxm, uw.orgId});
        };
    plan.afterWalk = {{QStringLiteral("汇总"), [](db::Connection& pb, qint64, int) { TotalProjectOrg(pb); }}};
    plan.layout = qdzLayout0008(variant, request.kindIndex, jjKind, request.company);
    bideval::PackageResult built = bideval::buildPackage(r, plan);
    if (built.projectName.isEmpty())
        built.projectName = result.projectName;
    return built;
}

QString GetNextQDCode(const QString& code)
{
    // n: the leading number of the characters named, plus 1, in plain decimal.
    const auto next = [&code](int from, int count) {
        const double n = checked::leadingNumberOf(code.mid(from, count)) + 1;
        return std::pair<double, QString>{n, QString::number(n, 'g', 15)};
    };
    const auto padded = [](const std::pair<double, QString>& n) {
        return n.first < 10 ? QStringLiteral("00") + n.second : n.first < 100 ? QStringLiteral("0") + n.second : n.second;
    };
    if (code.size() >= 10 && code.startsWith(u'补')) {
        const auto n = next(10, 2);
        const QString suffix = n.first < 10 ? QStringLiteral("0") + n.second : n.first < 100 ? n.second : code.mid(10, 2);
        return code.left(10) + suffix;
    }
    if (code.size() >= 10)
        return code.left(9) + padded(next(9, 3));
    if (code.size() >= 2 && code[1] == u'B')
        return code.left(2) + padded(next(2, 3));
    return {};
}

}  // namespace legacybid
