#pragma once
#include "ebid/jinan/JinanPackage.h"

#include <QHash>
#include <QString>
#include <QStringList>

#include <functional>
#include <vector>

namespace db {
class Connection;
}
namespace grid {
class GridModel;
}

// The Jinan e-bid package of a project (济南接口文件): one single-item database for the project
// and one database per unit work, each a copy of its template (单项工程.mdb, 单位工程.mdb) filled
// by the writers below, in a folder <program folder>/济南接口/<project>/ that is zipped into
// <project>.招标清单, .投标清单 or .标底清单 beside it.
//
// The run builds everything in a scratch folder of its own: SQLite working copies of the
// templates, written out as Access files when their unit work is complete. Only when every unit
// work succeeded are the databases of the kind put into the project's folder (the files of the
// kind that lay there are removed first; other files stay) and the package published; otherwise
// the message names the unit work and the step, and the previous databases and package stay.
namespace jinan {

// The export state the writers share: what the export window's fields hold during a run.
struct ExportState {
    ExportKind kind = ExportKind::Bid;
    QString msXMName;     // the project
    QString msDXName;     // the single works being walked
    QString msDWName;     // the unit work being written
    QString msTempPath;   // the folder of its unpacked pages
    // Its fee sheets that state its total: FY, or in norm mode each fee class's sheet.
    QStringList feePages{QStringLiteral("FY")};
    QString msGCXXZ;      // its platform identifier (tree column 35), else msDXName + msDWName
    QString msGCLX;       // the first character of its project class
    QString msJSDW;       // 建设单位 of the unit work being written; after the walk, of the last
    QString msTBDW;       // the contractor, likewise
    QString msPassword;   // the bid password (bid and control price)
    double mdFYJE = 0;    // the unit work's total cost
    double mdDWZGJ = 0;   // item 1 of its cost list
    // The running totals over the unit works, in walk order, without rounding.
    double mdTBZJ = 0, mdZLJE = 0, mdZGJ = 0, mdGF = 0, mdSJ = 0;  // mdSJ: the fee tables' SJ
    double mdFBFX = 0, mdCSXM = 0, mdQIXM = 0;    // kept by the fee table's writer, as mdSJ
    // 安全文明施工费, 环境保护费 and 临时设施费 as the fee tables state them (F5, F11, F13), summed
    // like mdFBFX.
    double mdWMSGF = 0, mdHJBHF = 0, mdLSSSF = 0;
    db::Connection* mcnDX = nullptr;  // the single-item database
    db::Connection* mcnDW = nullptr;  // the unit work's database
    // What the end of the run tells the user besides the package (fee-sheet rows that were
    // missing, and the like), one line each.
    QStringList notes;

    bool priced() const { return kind != ExportKind::Tender; }
};

// A writer of one unit work's database, in the run's order; `pricedOnly` writers run for bid and
// control-price packages only.
struct UnitWorkWriter {
    QString step;  // what a failure message names
    std::function<void(ExportState&)> write;
    bool pricedOnly = false;
};
// The writer list: information, bills, measures, then what the other Jinan writers add.
std::vector<UnitWorkWriter>& unitWorkWriters();

// gcxx of the unit work: GCID, XMMC, DWMC, GCLX, JSDW, TBDW, TBZJ, SSLH (keys compared exactly).
void WriteGcxx(ExportState& state);
// dxgcxx of the project after the walk: XMMC and JSDW in a tender; in a bid or control price also
// the bidder, the totals in figures and in capital numerals, the sums of the fee tables, and the
// password under its fixed key.
void WriteDxgcxx(ExportState& state);
// qdxm, qdxmtp, qdxdezj and zqd from FB_FX, else FB.
void WriteQdxm(ExportState& state);
// csxm, csxmtp, csxdezj and the category-1 items of zqd from CS_FX, else CS.
void WriteCsxm(ExportState& state);
// qtxm (unit and amount of the rows matched in QT, updated in place) and the detail tables zlje,
// Clzgj, Zygczgj, Lxgz and Zbfwfjj from QT_1 to QT_5.
void WriteQtxm(ExportState& state);
// Rcjhz from the materials page CJ, and zcjg from the brand and origin page CJCDXX (its rows with
// a code or a name), else from the materials listed as main materials.
void WriteRcjhz(ExportState& state);
// fywj from the fee sheet FY (feeSheetRows), and the sums mdFBFX, mdCSXM, mdQIXM, mdSJ, mdWMSGF,
// mdHJBHF, mdLSSSF. Fees the sheet lacks count 0 and are named in ExportState::notes.
void WriteFywj(ExportState& state);

// The fixed key of the bid password in dxgcxx, the platform's.
inline const QString kPasswordKey = QStringLiteral("34217c65-c5ab-4c2b-9629-293370e3b61f");

// ---- the pieces, for the writers and tests --------------------------------------------------

// A number as the databases' text form of a double: up to 15 significant digits, no fixed
// number of decimals.
QString numberText(double value);
// The calculation base of a rate-based measure item from characters 3-4 of its code.
QString calculationBase(const QString& code);
// The code without its first apostrophe ("'" ), as priced rows carry it.
QString withoutFirstApostrophe(const QString& code);
// Item `index` of a cost list ("a,b,c,..."), by the leading-number rule; a missing item counts 0.
double costItem(const QString& list, int index);
// The number a cell's text begins with, as the writers read every number: the leading-number rule,
// with the thousands groups of an amount written "1,250.00" read whole (1250).
double numberOf(const QString& text);
// A fee rate in percent from its cell: "1.8%" 1.8; a plain number is a fraction (0.018 gives 1.8).
double ratePercent(const QString& text);
// The platform's fee codes of the fee table: the code; its row in the platform's 16-row fee
// layout (0: the sheet's last row, the total); the codes whose rates give its rate (none: no rate
// written); and how a fee sheet of another layout marks its row: the fee codes of column 8, else
// the names (compared without blanks and a leading "其中").
struct FeeRow {
    const char* code;
    int row;
    std::vector<const char*> rateCodes;
    QStringList sheetCodes;
    QStringList names;
};
const std::vector<FeeRow>& feeRows();
// Whether the fee sheet is of the platform's 16-row layout: at least 16 fee rows and the total,
// 规费 in row 6 and 税金 in row 16. Its codes then keep their fixed rows.
bool isPlatformFeeLayout(const grid::GridModel& fy);
// The row of each fee code in the fee sheet: the fixed rows of the platform's layout, else the row
// found by fee code and name; a code the sheet lacks has no row.
QHash<QString, int> feeSheetRows(const grid::GridModel& fy);
// The day-work group of a unit: 1 labour (工日), 3 machines (台), else 2 materials.
int dayWorkGroup(const QString& unit);

// ---- the run ---------------------------------------------------------------------------------

struct ExportRequest {
    const grid::GridModel* tree = nullptr;  // the copy of the project tree
    int selectedRow = 0;
    ExportKind kind = ExportKind::Bid;
    QString password;       // the accepted bid password (bid and control price)
    QString programFolder;  // holds the templates; the package goes to <programFolder>/济南接口/
    // Called after each row of the walk (rows walked, rows of the walk).
    std::function<void(int done, int total)> progress;
};

struct ExportResult {
    bool ok = false;
    QString error;             // the message when !ok
    ExportKind kind = ExportKind::Bid;
    QString projectName;       // msXMName
    QString folder;            // <programFolder>/济南接口/<project>
    QString singleItemPath;    // <folder>/<project> + the kind's single-item extension
    QString packagePath;       // <folder> + the kind's package extension
    QStringList report;        // the duplicate-code report, unit work by unit work
    bool repeated = false;     // some unit work has repeated codes
    QStringList warnings;      // a duplicate check that could not run, named
    QStringList notes;         // ExportState::notes
    ExportState state;         // the totals as the run left them
};

// The root of the Jinan packages, <programFolder>/济南接口.
QString outputRoot(const QString& programFolder);
// The package folder of a project, its single-item database and its package file.
QString packageFolder(const QString& programFolder, const QString& projectName);
QString singleItemDatabase(const QString& folder, const QString& projectName, ExportKind kind);
QString packageFile(const QString& folder, ExportKind kind);

ExportResult CreatJNData(const ExportRequest& request);

// Zips the kind's databases lying in the folder (its single-item and unit-work databases, each
// under its bare name, entry names in code page 936) into the folder's package file of that
// kind, through a temporary file renamed into place. False with a message text when it fails;
// the previous package then stays.
bool ZipGCFile(const QString& folder, ExportKind kind, QString* error);

}  // namespace jinan
