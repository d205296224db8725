#pragma once
#include <QString>
#include <QVariant>

// The SQL texts of the program's common look-ups in BillMain.mdb and in a norm system's
// database. Every builder only builds; nothing is run.
//
// Terms: region code = the unit work's CoreCode; base code = its base-price generation
// (BaseCode, "Z" or "Z1" to "Z8"); price-table suffix = DJCode, appended to D_DMDJ, D_CJDJ or
// D_ZCDJ to name the region's price table.
//
// Values never enter the text: a builder that takes values returns them as the first
// parameters of its query, in the order of the ? in the text. Where the text has further ?
// that the caller fills (the norm's ID, the material's ID, ...), the caller appends them:
//
//     const modSQL::Query q = modSQL::SQLDMByIdParam(CoreCode, BaseCode, DJCode);
//     db::Recordset rs = conn.query(q.sql, q.bind({dmId}));
//
// The region and base codes that a plain text would quote ("... WHERE CoreCode='Z8'") are such
// parameters. A name built from data (a price-table suffix, a norm system's code) can only be
// part of the text: it is checked first, and one that no table of the program can carry is
// refused with AppError(5, "modSQL", ...).
namespace modSQL {

struct Query {
    QString sql;
    QVariantList params;  // the values of the first ? of sql, in order

    // The parameters with the caller's values for the remaining ? appended.
    QVariantList bind(const QVariantList& more = {}) const { return params + more; }
};

// The name of a price table: stem ("D_DMDJ", "D_CJDJ", "D_ZCDJ", "D_CJSJ", ...) followed by
// the suffix. A suffix is empty or up to 8 ASCII letters and digits ("Z", "SD", "A", "F").
QString PriceTable(const QString& stem, const QString& suffix);
// The name of a table named after a norm system's code, e.g. SystemTable("A", "DMDJ") gives
// "ADMDJ". A system code is 1 to 8 ASCII letters and digits.
QString SystemTable(const QString& systemCode, const QString& stem);

// Over BillMain.mdb.
QString SQLBillIndex();                      // every BillIndex row by code
Query SQLDEIndex(qint32 pid);                // the DEIndex rows of pid by XH; every row for pid <= 0
Query SQLRegion(const QString& regionCode);  // the S_DQ rows of the region

// Over a norm system's database.
Query SQLFYK(qint32 id);  // the FY_K rows of list id by code
QString SQLDSByDM();      // "SELECT * FROM D_DS WHERE DMID=?": the consumption lines of one norm

// Norms with their prices: every field of D_DM, the base prices CorePriceZ, ManPriceZ,
// MatePriceZ, MachPriceZ (D_DMDJZ, base code) and the regional CorePrice, ManPrice, MatePrice,
// MachPrice (D_DMDJ + suffix, region code), Null where a price table has no row.
// Parameters: base code, region code, then the selection's own.
Query SQLDMByIdParam(const QString& coreCode, const QString& baseCode, const QString& djCode);  // + the norm's ID
Query SQLDMByCode(const QString& coreCode, const QString& baseCode,
                  const QString& djCode);  // + volume, chapter, item, conversion
Query SQLDMByDECode(const QString& coreCode, const QString& baseCode, const QString& djCode, const QString& deCode);
Query SQLDMById(const QString& coreCode, const QString& baseCode, const QString& djCode, const QVariant& id);

// Main materials: every field of D_ZC with CorePriceZ (D_ZCDJZ, base code) and CorePrice
// (D_ZCDJ + suffix, region code).
Query SQLZCBySysCode(const QString& coreCode, const QString& baseCode, const QString& djCode, const QVariant& sysCode);
Query SQLZCById(const QString& coreCode, const QString& baseCode, const QString& djCode, const QVariant& id);

// Resources: every field of D_CJ with CorePriceZ (D_CJDJZ, base code) and CorePrice (D_CJDJ +
// suffix, region code); SQLCJById adds the regional tax-included CorePriceHS.
Query SQLCJById(const QString& coreCode, const QString& baseCode, const QString& djCode);  // + the material's ID
Query SQLCJBySysCode(const QString& coreCode, const QString& baseCode, const QString& djCode, qint32 sysCode);

// The region's price row of one material (+ the material's ID); SQLCJJoinDJ with the D_CJ
// fields. The region test stands in the WHERE clause, so a material without a price row of
// the region gives no row.
Query SQLCJDJ(const QString& coreCode, const QString& djCode);
Query SQLCJJoinDJ(const QString& coreCode, const QString& djCode);

}  // namespace modSQL
