#pragma once
#include "legacy/rizhao/RizhaoExport.h"

#include <QHash>
#include <QString>

namespace db {
class Connection;
}

// The per-unit-work tables of the earlier Rizhao export: the bill tree Project_Bill with the
// resources of its norm rows (Project_Content), the materials (Project_CLB) and the six fee rates
// (Project_FYRate). Rows of successive unit works follow each other with no unit-work key, as the
// platform's database has it.
namespace legacyrz {

inline const QString kCatalogueTable = QStringLiteral("PKPMIndex");

// The catalogue codes of PKPMIndex (BillMain.mdb) by norm code and kind number, read once per run:
// a run asks for one for every norm row. A missing table is told with its name.
class CatalogueCodes {
public:
    explicit CatalogueCodes(db::Connection& library);
    // GetCataCode: the first row's CataCode, or "" when there is none. Norm codes are compared
    // without regard to the case of Latin letters, as the table's text comparison does.
    QString GetCataCode(const QString& decode, int lx) const;

private:
    QHash<QString, QString> m_codes;  // "<lx>|<decode folded>" -> CataCode
};

// What the run hands a unit work's writers.
struct UnitWorkRun {
    QString wbs;          // "1." and the unit work's number in the run in four digits
    QString name;         // the unit work's name
    QString projectName;  // the project name followed by the single works' name
    int speciality = 1;   // 1 建筑, 2 装饰, 3 安装, 4 市政
    QString classText;    // the unit work's class (tree column 29)
    long long projectBillId = 0;  // the project row's BillID once written, 0 before
};

// The speciality of a tree row's text: the four names as they stand or followed by "工程" (as the
// unit works' information page writes them); any other text gives 1.
int SpecialityOf(const QString& text);

// The norm code of a row below a bill item (its BOQ): volume, chapter and item joined by "-" for a
// norm row (volume and item alone for chapter 0), the row's code for any other row.
QString NormCode(const grid::GridModel& gc, int row);

// Project_Bill and Project_Content for one unit work; nothing without its sub-item page. The
// project row is written by the first unit work that writes any row. `gccj` is the unit work's
// resource analysis (left closed for a unit work without one, whose sheets hold nothing it lists).
void WriteProjectBill(db::Connection& pb, db::Connection& gccj, const UnitPages& pages, const CatalogueCodes& codes,
                      UnitWorkRun& run);
// Project_CLB from the materials page; nothing without one.
void WriteProjectCLB(db::Connection& pb, const UnitPages& pages, const UnitWorkRun& run);
// The six Project_FYRate rows.
void WriteProjectFYRate(db::Connection& pb, const UnitPages& pages, const UnitWorkRun& run);

}  // namespace legacyrz
