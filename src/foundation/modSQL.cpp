/*
 * Puts together SQL texts from fixed pieces: a SELECT list, a FROM part that joins the price
 * tables, and a WHERE clause. Table names that depend on data pass through PriceTable or
 * SystemTable, which throw before any text is returned. The price look-ups combine a shared SELECT
 * constant with one of the two join helpers, so a change to either reaches several queries. The
 * order of the values returned must follow the order of the ? across all the joined pieces.
 */
#include "foundation/modSQL.h"

#include "foundation/AppError.h"

namespace modSQL {
namespace {

constexpr long kInvalidArgument = 5;  // "invalid procedure call or argument"

// Accepts minLength to 8 characters, ASCII letters and digits only. The ranges are spelled out
// because QChar's own letter and digit tests also accept other scripts. "SD" passes; "Z 1" fails
// on the space.
bool isNamePart(const QString& s, qsizetype minLength)
{
    if (s.size() < minLength || s.size() > 8)
        return false;
    for (QChar c : s)
        if (!((c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z') || (c >= u'0' && c <= u'9')))
            return false;
    return true;
}

// The FROM part shared by the norm builders: the base and regional price rows left-joined.
QString normPriceJoin(const QString& djCode)
{
    // The first ? belongs to CoreZ (base prices), the second to Core (the region's). Every builder
    // on this join therefore lists baseCode before coreCode, the reverse of its own arguments. The
    // code tests stand inside the sub-selects so that a norm without a price row is still
    // returned.
    return QStringLiteral("From (D_DM LEFT JOIN (SELECT * FROM D_DMDJZ WHERE CoreCode=?) "
                          "AS CoreZ  ON D_DM.ID=CoreZ.DMID) LEFT JOIN "
                          "(SELECT * FROM %1 WHERE CoreCode=?) AS Core  On D_DM.ID=Core.DMID ")
        .arg(PriceTable(QStringLiteral("D_DMDJ"), djCode));
}

// Both joined price tables have a CorePrice, so the base one is renamed with a final Z and the
// region's is named explicitly beside the *.
const QString kNormPrices =
    QStringLiteral("SELECT *,CoreZ.CorePrice as CorePriceZ,CoreZ.ManPrice as ManPriceZ,CoreZ.MatePrice as MatePriceZ,"
                   "CoreZ.MachPrice as MachPriceZ,Core.CorePrice as CorePrice ");

// The same for resources (stem D_CJ) and main materials (stem D_ZC), joined on MateID.
QString materialPriceJoin(const QString& stem, const QString& djCode)
{
    // With stem D_ZC and suffix SD this joins D_ZC to D_ZCDJZ and D_ZCDJSD. The two-argument arg()
    // fills both markers in one pass, and %1 wherever it occurs.
    return QStringLiteral("From (%1 LEFT JOIN (SELECT * FROM %1DJZ WHERE CoreCode=?) "
                          "AS CoreZ  ON %1.ID=CoreZ.MateID) LEFT JOIN "
                          "(SELECT * FROM %2 WHERE CoreCode=?) AS Core  On %1.ID=Core.MateID ")
        .arg(stem, PriceTable(stem + QStringLiteral("DJ"), djCode));
}

const QString kMaterialPrices = QStringLiteral("SELECT *,CoreZ.CorePrice as CorePriceZ,Core.CorePrice as CorePrice ");

}  // namespace

QString PriceTable(const QString& stem, const QString& suffix)
{
    // Minimum length 0: an empty suffix is valid and names the table by its stem alone.
    if (!isNamePart(suffix, 0))
        throw AppError(kInvalidArgument, QStringLiteral("modSQL"), QStringLiteral("价格表后缀“%1”无效。").arg(suffix));
    return stem + suffix;
}

QString SystemTable(const QString& systemCode, const QString& stem)
{
    // Minimum length 1, unlike a price suffix: without a code the bare stem would be taken as the
    // table name.
    if (!isNamePart(systemCode, 1))
        throw AppError(kInvalidArgument, QStringLiteral("modSQL"),
                       QStringLiteral("定额系统代码“%1”无效。").arg(systemCode));
    return systemCode + stem;
}

QString SQLBillIndex() { return QStringLiteral("SELECT * FROM BillIndex ORDER BY code"); }

Query SQLDEIndex(qint32 pid)
{
    // Zero and negative ids mean no filter, so this text has no ? and the parameter list is empty.
    if (pid <= 0)
        return {QStringLiteral("SELECT * FROM DEIndex ORDER BY XH"), {}};
    return {QStringLiteral("SELECT * FROM DEIndex WHERE Pid=? ORDER BY XH"), {pid}};
}

Query SQLRegion(const QString& regionCode)
{
    return {QStringLiteral("SELECT * FROM S_DQ WHERE CoreCode=?"), {regionCode}};
}

Query SQLFYK(qint32 id) { return {QStringLiteral("SELECT * FROM FY_K WHERE ID=? ORDER BY code"), {id}}; }

QString SQLDSByDM() { return QStringLiteral("SELECT * FROM D_DS WHERE DMID=?"); }

Query SQLDMByIdParam(const QString& coreCode, const QString& baseCode, const QString& djCode)
{
    return {kNormPrices + normPriceJoin(djCode) + QStringLiteral("WHERE ID=?"), {baseCode, coreCode}};
}

// Four ? stay open after the two join values; bind() must receive them in the order TomeCode,
// ChartCode, NuchaCode, HSCode.
Query SQLDMByCode(const QString& coreCode, const QString& baseCode, const QString& djCode)
{
    return {kNormPrices + normPriceJoin(djCode) +
                QStringLiteral("WHERE D_DM.TomeCode=? AND D_DM.ChartCode=? AND D_DM.NuchaCode=? AND D_DM.HSCode=?"),
            {baseCode, coreCode}};
}

Query SQLDMByDECode(const QString& coreCode, const QString& baseCode, const QString& djCode, const QString& deCode)
{
    return {kNormPrices + normPriceJoin(djCode) + QStringLiteral("WHERE D_DM.DECode=?"), {baseCode, coreCode, deCode}};
}

Query SQLDMById(const QString& coreCode, const QString& baseCode, const QString& djCode, const QVariant& id)
{
    return {kNormPrices + normPriceJoin(djCode) + QStringLiteral("WHERE D_DM.ID=?"), {baseCode, coreCode, id}};
}

Query SQLZCBySysCode(const QString& coreCode, const QString& baseCode, const QString& djCode, const QVariant& sysCode)
{
    return {kMaterialPrices + materialPriceJoin(QStringLiteral("D_ZC"), djCode) +
                QStringLiteral("WHERE D_ZC.SysCode=?"),
            {baseCode, coreCode, sysCode}};
}

Query SQLZCById(const QString& coreCode, const QString& baseCode, const QString& djCode, const QVariant& id)
{
    return {kMaterialPrices + materialPriceJoin(QStringLiteral("D_ZC"), djCode) + QStringLiteral("WHERE D_ZC.ID=?"),
            {baseCode, coreCode, id}};
}

// Has its own SELECT list instead of kMaterialPrices, to name CorePriceHS as well. The material's
// ID is left for the caller to bind.
Query SQLCJById(const QString& coreCode, const QString& baseCode, const QString& djCode)
{
    return {QStringLiteral("SELECT *,CoreZ.CorePrice as CorePriceZ,Core.CorePrice as CorePrice,"
                           "Core.CorePriceHS as CorePriceHS ") +
                materialPriceJoin(QStringLiteral("D_CJ"), djCode) + QStringLiteral("WHERE D_CJ.ID=?"),
            {baseCode, coreCode}};
}

Query SQLCJBySysCode(const QString& coreCode, const QString& baseCode, const QString& djCode, qint32 sysCode)
{
    return {kMaterialPrices + materialPriceJoin(QStringLiteral("D_CJ"), djCode) +
                QStringLiteral("WHERE D_CJ.SysCode=?"),
            {baseCode, coreCode, sysCode}};
}

// Only the region code is supplied; the caller binds MateID second.
Query SQLCJDJ(const QString& coreCode, const QString& djCode)
{
    return {QStringLiteral("select * from %1 where CoreCode=? and MateID=?")
                .arg(PriceTable(QStringLiteral("D_CJDJ"), djCode)),
            {coreCode}};
}

Query SQLCJJoinDJ(const QString& coreCode, const QString& djCode)
{
    // %1 and %2 name the same table, differing only in the letter case of the stem. The suffix
    // passes the check in both calls.
    const QString table = PriceTable(QStringLiteral("D_CJDJ"), djCode);
    return {QStringLiteral("select * from d_cj left join %1 on d_cj.id=%2.mateid where CoreCode=? and MateID=?")
                .arg(table, PriceTable(QStringLiteral("d_cjdj"), djCode)),
            {coreCode}};
}

}  // namespace modSQL
