#pragma once
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

#include "ebid/bideval/QdzFile.h"
#include "ebid/common/EbidCommon.h"

#include <functional>
#include <memory>
#include <vector>

namespace db {
class Connection;
class ExchangeDb;
}
namespace grid {
class GridModel;
}

// The bid-evaluation database of a project and its package: a copy of the template ztb.mdb
// filled with one record per project, single works and unit work and, unit work by unit work,
// the writers of the writer list (for "1 招标编制" the tender writers: bills without prices,
// measures without quotas, other items); then the settlement sums and the roll-up (TotalTZF),
// the database written as an Access file, zipped and packed as a .qdz.
//
// The whole run works in a scratch folder of its own; the package reaches <program folder>/PB/
// only when every unit work and every writer succeeded. Otherwise the message names the unit work
// and the step, and an earlier package of the project stays as it was.
namespace bideval {

inline constexpr int kKindTender = 1;      // "1 招标编制"
inline constexpr int kKindControl = 2;     // "2 控制价"
inline constexpr int kKindBid = 3;         // "3 投标文件"
inline constexpr int kKindSettlement = 4;  // "4 结算"
inline constexpr int kKindOther = 5;       // "5 其他"
QStringList kindTexts();

// A row of the provisional-material list of a control-price package (h_ProjectKTJ).
struct KtjRow {
    QString code;   // "ZG0001" onward
    QString title;
    QString unit;
    QString price;
};

// The formats the writers serve: the current package, and the packages of the two earlier
// writers (frmPBQD and frmPBQDLW, layout "0008").
enum class WriterFormat { Current, EarlierPBQD, EarlierLW };

// What the writers store differently by format. The writers are the same; these are the points
// where the formats part (the table that sets them is in BidEvalBuild.cpp).
struct WriterOptions {
    // sub-item bills
    int billKindOffset = -1;          // qdKind = the code's specialty class + offset
    bool billKindClamped = true;      // qdKind kept between 0 and 99
    bool billUnitBlank = false;       // the unit followed by one blank
    bool billQuantityAgain = true;    // js_gclnumber the quantity and AdjustXS 1
    bool provisionalPerUnit = true;   // Sum_zg the row's provisional amount over its quantity
    // quotas
    int normQuotaFlag = 1;            // bFlag of a quota of a norm-priced unit work (hung on it)
    int quotaAdjust = 100;            // AdjustR, AdjustC and AdjustJ of a bill's quota
    bool quotaKindBySystem = true;    // QuotaKindID from the norm system (else 0)
    int quotaKindOther = 77;          // QuotaKindID of a system other than 1, 3, 5, 8 and 11
    bool quotaMaterials = true;       // each quota's resources (bFlag 4)
    // measures
    bool measureHeaderAndBills = true;  // the header, measure bills and rate items; else every item
    int measureKindOffset = -1;       // qdKind = measure class + offset (priced; a tender's is -1)
    // other items
    bool otherItemPositionCodes = true;  // Code 21, 25, 30, 40 by position (else 0)
    bool otherItemUnitBlank = false;     // the unit followed by one blank (else " " when empty)
    bool tenderOtherItemsBare = false;   // a tender's: dResult 0, row "2.1" titled "(4)总承包服务费"
    // material list and quota materials
    bool currentMaterialKinds = true;  // AA 0, AD 20, others 10; else AA 10, AD 30, ZC 40, others 20
    bool materialFlagsFromPage = true; // bMain, bStandardJC, bYJ, bTentative from the page (else 0)
    bool paddedMaterialCodes = true;   // a whole number of up to five digits with leading zeros
    bool replaceUnitSymbols = true;    // the private font's U+E008 and U+E001 as "m2" and "m3"
    int materialCoefficient = 1;       // Coefficient of the material list
};
const WriterOptions& writerOptions(WriterFormat format);

// The state one unit work's writers share.
struct UnitWorkContext {
    const WriterOptions* options = &writerOptions(WriterFormat::Current);
    db::Connection* pb = nullptr;    // the bid-evaluation database
    db::Connection* gccj = nullptr;  // the unit work's resource analysis (GCCJ.mdb)
    QString folder;                  // the unpacked unit work's pages
    // The fee sheets that state its total: FY, or in norm mode each fee class's sheet.
    QStringList feePages{QStringLiteral("FY")};
    QString name;                    // the unit work as messages name it (storage::UnitWorkLabel)
    qint64 orgId = 0;                // its h_ProjectOrg ID
    qint64 projectId = 0;            // the project record's ID
    int kind = kKindControl;
    int jjKind = 2;
    grid::GridModel* cj = nullptr;    // the materials page CJ, units normalised; header only when missing
    grid::GridModel* cjtz = nullptr;  // the price-adjustment page CJ_TZ (settlement only)
    bool cjtzLoaded = false;
    QHash<qint64, int> cjRows;        // first CJ row of each resource code
    qint64 lastBillId = 0;            // the bill record appended last
    const QList<KtjRow>* ktj = nullptr;
    QStringList* missingResources = nullptr;  // "<unit work>: <code>" of resources CJ lacks
};

// A step of a unit work: what the message names when it fails, and the writer.
struct UnitWorkWriter {
    QString step;
    std::function<void(UnitWorkContext&)> write;
};
// A step after the walk over all unit works (the project's roll-ups).
struct ProjectWriter {
    QString step;
    std::function<void(db::Connection& pb, qint64 projectId, int kind)> write;
};

// The writer lists of the run, in order. The sub-item bills with their quotas and resources come
// first; the measures, other items, material list and fee sheet join after them.
std::vector<UnitWorkWriter>& unitWorkWriters();
std::vector<ProjectWriter>& projectWriters();
// The writers of a tender compilation (kind 1): the bills, the measures, the other items.
std::vector<UnitWorkWriter>& tenderWriters();

struct PackageRequest {
    const grid::GridModel* tree = nullptr;  // the copy of the project tree
    int selectedRow = 0;
    int kind = kKindControl;
    int jjKind = 2;
    QString programFolder;     // holds ztb.mdb; the package goes to <programFolder>/PB/
    QString databasePassword;  // of the unit works' GCCJ.mdb
    QList<KtjRow> ktj;
    // Called before each unit work (done so far, total) and once at the end (total, total).
    std::function<void(int done, int total, const QString& unitWork)> progress;
    // Called with the finished database before it is written out (tests compare it with what
    // comes back out of the package).
    std::function<void(db::Connection& pb)> finished;
};

struct PackageResult {
    bool ok = false;
    QString error;             // the message when !ok
    QString projectName;
    QString packagePath;       // <programFolder>/PB/<project>.qdz when ok
    QStringList missingResources;
};

PackageResult MakePackage(const PackageRequest& request);

// ---- the run, for the package writers ----------------------------------------------------------

// A structure record of the walk (h_ProjectOrg).
struct OrgRow {
    int level = 0;        // 1 project, 2 single works, 3 unit work
    qint64 treeId = 0;    // the record above it (-1 for a project)
    QString title;        // tree column 0
    double cost = 0;      // tree column 33
    double area = 0;      // tree column 9
};
// The structure record of the earlier writers and of a tender compilation's unit works: pbID -1,
// Code 0, CorpCode -1, qdKind 0, the blanks and zero sums, ChargeFileName "0", Kind `orgKind`;
// the rest left to the template.
qint64 insertPlainOrg(db::Connection& pb, const OrgRow& row, int orgKind, double cost, double area);

// What a walk over a project's rows writes: the structure records, per unit work its writers
// (with or without its resource analysis) and its sums after them.
struct WalkPlan {
    const WriterOptions* options = &writerOptions(WriterFormat::Current);
    int writerKind = kKindControl;  // the kind the writers see
    std::function<qint64(db::Connection& pb, const OrgRow& row)> insertOrg;
    std::vector<UnitWorkWriter> writers;
    // The unit work's GCCJ.mdb must be there; it is opened and CJ loaded for the writers.
    bool resourceAnalysis = true;
    std::function<void(db::Connection& pb, const UnitWorkContext& uw, const grid::GridModel& tree, int row)> unitWorkSums;
};

// A package run: the rows walked, the template of the program folder, the walk, what runs after
// it, and the layout of the package.
struct PackagePlan {
    int first = 0;
    int last = 0;
    QString templateName = QStringLiteral("ztb.mdb");
    WalkPlan walk;
    std::vector<ProjectWriter> afterWalk;
    QdzLayout layout;
};
// Walks the rows into a working copy of the template in one transaction, writes it out as an
// Access database named after the first row, zips it, packs it in the plan's layout and
// publishes <programFolder>/PB/<name>.qdz. Nothing is published unless every step succeeded.
PackageResult buildPackage(const PackageRequest& request, const PackagePlan& plan);
// The message when the template is missing, naming it; empty when it is there.
QString missingTemplate(const QString& programFolder, const QString& templateName);
// The fee sheet's amounts of rows 1, 2 and 3 (the sub-item, measure and other-item totals); 0
// without a fee sheet. Throws AppError naming the page when it is damaged.
struct FeeTotals {
    double qdxm = 0, csxm = 0, qtxm = 0;  // fee rows 1 to 3
    double gf = 0;  // the last row naming 规费
    double sj = 0;  // the tax row (measures::taxRow)
};
// Summed over every sheet of the unit work's feePages.
FeeTotals feeSheetTotals(const UnitWorkContext& uw);
// The rows a run over the selected row's branch walks: from the row itself for a project, from
// the row above it for a single works or a unit work (the row itself when there is none), to the
// last row of that branch. Start and end 0 for a row without a level mark.
struct BranchRows {
    int start = 0;
    int end = 0;
};
BranchRows branchRows(const grid::GridModel& tree, int selectedRow);
// The unit-work rows among rows first to last.
int unitWorksIn(const grid::GridModel& tree, int first, int last);

// The reduced pass (CreatProjectOrgRows): the structure records of the selected row's part of
// the tree (from the row's parent for a single works or a unit work, to the end of that branch),
// Kind 4 and every sum of a unit work 0, and per unit work only the sub-item bills, the other
// items and the material list; no measures, fee sheet, roll-up or package. Nothing in the
// program starts it; it gives the working database.
struct ReducedPassResult {
    bool ok = false;
    QString error;
    QString projectName;
    std::shared_ptr<db::ExchangeDb> database;
    QStringList missingResources;
};
ReducedPassResult CreatProjectOrgRows(const PackageRequest& request);

// ---- the pieces, for the writers and tests ----------------------------------------------------

// qdKind of a bill from its code; QuotaKindID from a row's norm system.
int billSpecialty(const QString& code);
int quotaKindOfSystem(int normSystem, int other = 77);
// The format's qdKind of a bill code (its class + offset), QuotaKindID of a sheet row, and
// MaterialKind of a kind code.
int billKindOf(const WriterOptions& o, const QString& code, int offset);
int quotaKindOf(const WriterOptions& o, const grid::GridModel& page, int row);
int materialKindOf(const WriterOptions& o, const QString& kindCode);
// A number read from a page as it may be stored: infinity and NaN become 0.
double finiteOrZero(double value);
// The specialty class of a bill code: for a letter followed by "B" the letter ("A" 1 to "E" 5,
// any other 1), for a "补" code characters 2 and 3, else characters 1 and 2, read as a number
// rounded halves to even; 0 when they do not begin with one. No range is checked.
qint64 billClass(const QString& code);
// The class of a measure code: characters 3 and 4 as a number rounded halves to even, 1 when that
// is below 1 or above 5.
int measureClass(const QString& code);
// qdKind and QuotaKindID of a unit work from its specialty text; ProjectKind from its class text.
struct Specialty {
    int qdKind = 0;
    int quotaKindId = 77;
};
Specialty unitWorkSpecialty(const QString& specialtyText);
int projectKindOfClass(const QString& classText);
// Item `index` of the tree's list of amounts (column 34), by the leading-number rule; a missing
// item counts 0.
double costInfoItem(const QString& list, int index);
// A material code as the packages store it (ebid::materialCode).
using ebid::materialCode;
// The square- and cubic-metre symbols of the private-character font (U+E008, U+E001) as "m2" and
// "m3" in column 5 of every data row.
void ReplaceDWZF(grid::GridModel& cj);

// The settlement figures of a material from the price-adjustment page.
struct CJTZItem {
    qint64 code = 0;
    QString name;
    double riskRate = 0;
    double settlePrice = 0;
    double unitDiff = 0;
    double totalDiff = 0;
};
// Leaves the item as it was when the page has no data rows; otherwise the first row with a
// non-zero unit difference, the same code and exactly the same name gives the figures, and
// without one they are 0.
void FindCJTZ(const grid::GridModel& cjtz, CJTZItem& item);

// The unit work's rate-based measure items ("项"). Anything else in the unit column, a trailing
// blank included, is a measure bill.
inline const QString kRateUnit = QStringLiteral("项");

// A page of the unit work for a writer: false when the unit work has none. Throws AppError naming
// the page when it is damaged.
bool loadWriterPage(UnitWorkContext& uw, const QString& name, grid::GridModel& page);

// The bills of a sheet page with their quotas and the quotas' resources: page 2 (FB) writes
// sub-item bills (bFlag 0) under the unit work, page 3 (CS) the measure bills (bFlag 3) under the
// measure header, leaving out the rate-based items and the rows under them.
void writeBillRows(UnitWorkContext& uw, const grid::GridModel& page, int tabXh, qint64 billTreeId, int billFlag);
// The sub-item bills, their quotas and the quotas' resources of one unit work.
void CreatProjectQD(UnitWorkContext& uw);
// The measure header "措施项目清单", the measure bills under it (writeBillRows) and the
// rate-based measure items with the rows under them (quotas of bFlag 3).
void CreatProjectCS(UnitWorkContext& uw);
// The tender compilation's bills: every bill row of FB with its code, name, unit (followed by a
// blank), quantity and specialty, and 0 in the prices.
void CreatProjectQDZB(UnitWorkContext& uw);
// The tender compilation's measures: the measure header, the measure bills under it as the
// sheet prices them but without quotas, and the rate-based items with 0 in their prices.
void CreatProjectCSZB(UnitWorkContext& uw);
// The named rows of the other-items page, coded by their position (21, 25, 30, 40, then 0).
void CreatProjectQT(UnitWorkContext& uw);
// The unit work's material list (bFlag 1): units without the private symbols, prices as numbers,
// provisional materials coded from the control-price list when name and price agree to the cent.
void CreatProjectCLB(UnitWorkContext& uw);
// The named rows of every fee sheet of feePages (the page FY; in norm mode each fee class's sheet).
void CreatProjectCharge(UnitWorkContext& uw);
// The project's material list: the unit works' lists grouped on every copied field, quantities
// summed, filed under the project record's ID.
void CreatProjectCLBAll(db::Connection& pb, qint64 projectId, int kind);
// A fee rate cell as a fraction: "3.5%" 0.035, a plain number itself, anything else 0.
double feeRate(const QString& text);
// The position code of an other-items row: rows 1 to 4 give 21, 25, 30 and 40, later rows 0.
int otherItemCode(int row);

// The resources of one quota row (page 2 sub-items, 3 measures); the quota's adjustment amount.
double CreatQuotaCLB(UnitWorkContext& uw, int row, int page, qint64 quotaId, double quotaQuantity);

// The settlement sums of the unit works (kind 4 only) and the roll-up of the eleven sums into the
// single works and the project.
void TotalTZF(db::Connection& pb, int kind);
// The roll-up of the fields into the structure records: the project record (bStatus 0) sums every
// unit work (bStatus 2) of the database, a single works (bStatus 1) the records under it.
void rollUpSums(db::Connection& pb, const QStringList& fields);

// The provisional materials of a control-price database (an Access file): every row of
// h_ProjectKTJ, a NULL field read as empty text. A database without the table gives no rows.
// Throws db::Error with a message naming the file when it is not a readable Access database.
QList<KtjRow> LoadKTJ(const QString& accessPath);

}  // namespace bideval
