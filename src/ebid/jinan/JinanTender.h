#pragma once
#include "ebid/common/TenderRows.h"
#include "editor/measures/OtherItems.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

#include <memory>
#include <optional>

namespace db {
class Connection;
}
namespace grid {
class GridModel;
}
namespace ebid {
class ScratchFolder;
}

// A Jinan tender package read back: the tender's unit works with a proposed specialty, their
// bills and measures as rows of the editor's sheets, and the check of a bid (or control price)
// against the tender it answers, with the carrying over of the tender's information values and
// provisional material prices.
//
// Tender files come from outside: a package is unpacked with the archive reader's safe names and
// limits into a scratch folder of its own, and every database is opened through the Access
// reader's checks; a file that fails is named in the message and nothing is made from it.
namespace jinan {

// ---- the tender's files --------------------------------------------------------------------

// A tender opened for reading: a package (.招标清单) unpacked into a scratch folder that lives as
// long as the object, or a single-item database (.单项招标) read where it lies beside its
// unit-work databases.
class TenderSource {
public:
    TenderSource();
    ~TenderSource();
    TenderSource(TenderSource&&) noexcept;
    TenderSource& operator=(TenderSource&&) noexcept;

    // Opens the file; false with a message naming it when it is not a zip, holds no single-item
    // database of its own name (a renamed package), or cannot be unpacked.
    bool open(const QString& path, QString* error);
    bool isOpen() const { return !m_singleItem.isEmpty(); }
    QString path() const { return m_path; }
    QString folder() const { return m_folder; }          // the single-item and unit-work databases
    QString singleItemPath() const { return m_singleItem; }
    // The unit-work database of a dxgcfhz row (<folder>/<mc>.招标, names compared without regard
    // to case); empty when there is none.
    QString unitWorkPath(const QString& mc) const;
    // A message about the tender's databases as the user knows them: a file unpacked from a
    // package is named as the package's member (ebid::inPackageWords).
    QString words(const QString& text) const;

private:
    QString m_path;
    QString m_folder;
    QString m_singleItem;
    std::unique_ptr<ebid::ScratchFolder> m_scratch;
};

// The base name of a package: the file name up to its first ".招标清单".
QString packageBaseName(const QString& path);

// ---- the listing ------------------------------------------------------------------------------

// The specialties a unit work may be given, with the numbers of the specialty list.
QStringList specialtyTexts();  // 建筑, 装饰, 安装, 市政, 园林
// The number of a specialty (1 to 5); any other text counts as 建筑 (1).
int specialtyNumber(const QString& text);
// The specialty proposed for a unit work from its file name: 建筑 for "建筑" or "土建", else 装饰
// for "装饰", else 安装.
QString proposedSpecialty(const QString& fileName);

struct TenderUnitWork {
    QString mc;         // the file name without extension (single works + unit work)
    QString sslh;       // the single works
    QString dwmc;       // the unit work
    QString gcxxz;      // its Jinan identifier value
    QString specialty;  // proposed, then as the user leaves it
};
// What a tender tells of its client (建设单位) and building area (建筑面积), which the new unit
// works take into their information; empty where it tells nothing.
struct TenderParticulars {
    QString client;  // JSDW
    QString area;    // JZMJ, or in the single-item database 建设规模 (JSGC) when it states an area
};
// The particulars of a tender unit-work database (gcxx).
TenderParticulars unitWorkParticulars(db::Connection& unitWork);
// The number of square metres a text states ("12000", "1,200.5㎡", "建筑面积：800平方米"); empty
// for any other text.
QString areaOf(const QString& text);

struct TenderListing {
    QString projectName;  // dxgcxx XMMC
    TenderParticulars project;  // of dxgcxx, for the unit works whose own database tells nothing
    QList<TenderUnitWork> unitWorks;
};
// Reads the single-item database's unit works and project name; false with a message naming the
// file when it is not a readable Access database of a Jinan package.
bool LoadZBGC(const QString& singleItemPath, TenderListing* listing, QString* error);

// The list of a tender's unit works (vsfGc of both tender windows): 序号, 文件名称, 单项名称,
// 单位工程名称, the hidden 选择 and 工程信息值, and in the import 专业 with its list.
namespace TenderGridColumns {
inline constexpr int Number = 0;
inline constexpr int FileName = 1;     // mc
inline constexpr int SingleWorks = 2;  // sslh
inline constexpr int UnitWork = 3;     // dwmc
inline constexpr int Chosen = 4;       // hidden check box, ticked on every row
inline constexpr int Identifier = 5;   // gcxxz, hidden
inline constexpr int Specialty = 6;    // the import only
}  // namespace TenderGridColumns
void InitTenderGrid(grid::GridModel& grid, bool withSpecialty);
// The rows of the listing, after the header.
void fillTenderGrid(grid::GridModel& grid, const QList<TenderUnitWork>& unitWorks);
// The unit works as the list shows them now (names and specialties as the user left them), the
// ticked rows only.
QList<TenderUnitWork> tenderUnitWorksOf(const grid::GridModel& grid);

// ---- the rows of the sheets ---------------------------------------------------------------------

// The sheets' rows are laid as the e-bid tender imports share it (joined names, library links).
using ebid::joinedName;
using ebid::LibraryLookup;
using ebid::TenderRow;
using ebid::writeTenderRows;

// The bills of a tender unit-work database (qdxm, ids above 1, by xh) and its measure items (csxm,
// ids above 1, as stored), every record (one without a code sizes the sheet but is not written);
// a NULL or non-numeric quantity counts 0.
QList<TenderRow> tenderBills(db::Connection& unitWork);
QList<TenderRow> tenderMeasures(db::Connection& unitWork);

// ---- the other items the bidder may not change ---------------------------------------------------

// The owner's provisional sums (暂列金额: the lines of zlje, or where it lists none the qtxm item
// "1") and specialist-work estimates (专业工程暂估价: the lines of Zygczgj, or qtxm item "2.2") of a
// tender unit-work database, as lines of the details' pages 1 and 3. A table the database lacks,
// and lines whose amounts are all 0, carry nothing.
struct TenderOtherItems {
    QList<measures::CarriedDetailLine> provisional;
    QList<measures::CarriedDetailLine> specialist;
    bool isEmpty() const { return provisional.isEmpty() && specialist.isEmpty(); }
};
TenderOtherItems tenderOtherItems(db::Connection& unitWork);
// What was carried, as the import tells it: "暂列金额 3964.22，专业工程暂估价 10000.00".
QString carriedText(const TenderOtherItems& items);

// ---- the check of a bid against its tender ------------------------------------------------------

// A line of the check's report.
struct CheckLine {
    enum class Kind { Heading, Problem, Closing, Note };
    Kind kind = Kind::Closing;
    QString text;
};

// The ten project values copied from the tender into the export (dxgcxx keys).
QStringList carriedProjectKeys();  // xmbh, xmmc, gclb, gcyt, jsdw, jsgc, gq, kgrq, jgrq, stbd
// Copies the tender's values of those keys into the export's single-item database (the export's
// Access file is written back whole); the report lines of the values that changed. False with a
// message when either database cannot be read or the export cannot be written.
bool copyProjectValues(const QString& tenderSingle, const QString& exportSingle, QList<CheckLine>* changes,
                       QString* error);

struct CheckInput {
    QList<TenderUnitWork> unitWorks;  // the tender's, as listed
    const TenderSource* tender = nullptr;
    QString exportSingle;             // GetXMTBName
    QString exportFolder;             // GetXMTBPath
    QString unitWorkExtension;        // DWExt: ".投标", ".标底" or ".招标"
    bool copyProvisional = false;     // chkclzg
};
struct CheckResult {
    bool ran = false;         // false: the export's single-item database could not be read
    QString error;            // why not, or an error that ended the run
    QList<CheckLine> lines;
    bool problems = false;    // some section found something
};
// CheckZBQD: the structure, the sub-item bills and the measure items of each unit work against
// the tender, quantities equal within 0.00001; lump-sum measures found by name. With
// copyProvisional each bid unit work's Clzgj takes the tender's rows, in one transaction per
// unit work (the bid keeps its rows when the copy fails). Each table is read once: the bid's rows
// are looked up in memory, not by one query per bill.
CheckResult CheckZBQD(const CheckInput& input);

// ImportGcxxValue: the export's dxgcfhz rows and its unit works' GCID take the tender's
// identifier values, joined by mc. Returns whether anything changed; the caller then zips the
// package again with the export's own kind. False with a message when the export cannot be read
// ("项目工程不存在!") or written.
struct GcxxImport {
    bool ok = false;
    bool changed = false;
    QString error;
};
GcxxImport ImportGcxxValue(const QList<TenderUnitWork>& unitWorks, const QString& exportSingle,
                           const QString& exportFolder, const QString& unitWorkExtension);

inline const QString kNoExportProject = QStringLiteral("项目工程不存在!");

// The report as a workbook: the visible column of the report grid (texts, widths, font size 10).
bool saveReportWorkbook(const grid::GridModel& report, const QString& path, QString* error);

}  // namespace jinan
