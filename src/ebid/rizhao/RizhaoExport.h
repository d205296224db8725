#pragma once
#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

#include <array>
#include <functional>

namespace db {
class Connection;
}
namespace grid {
class GridModel;
}

// The Rizhao exchange files of a project: one Access database per unit work, a copy of the
// template DataExchange_RiZhao.mdb, a tender file (.rzz) or a bid file (.rzt), in
// <program folder>/日照接口/<project>招标 or <program folder>/日照接口/<project>.
//
// A run builds every file in a scratch folder of its own; the output folder receives the set only
// when every unit work and every writer succeeded, and then loses the files of the earlier run of
// the same kind that the new set does not replace. A failed run leaves the folder as it was.
namespace rizhao {

enum class DocKind { Tender = 0, Bid = 1 };  // the index in the kind list
QStringList kindTexts();                     // "1 招标文件", "2 投标文件"
QString extensionOf(DocKind kind);           // ".rzz", ".rzt"

inline const QString kTemplateName = QStringLiteral("DataExchange_RiZhao.mdb");
inline const QString kExportRootName = QStringLiteral("日照接口");

// <program folder>/日照接口
QString exportRoot(const QString& programFolder);
// The export root's folder of a project: its name (made fit for a file name), "招标" after it
// for a tender.
QString outputFolder(const QString& programFolder, const QString& projectName, DocKind kind);
// The exchange file of a unit work: the single works' and the unit work's names joined without a
// separator, made fit for a file name, and the kind's extension.
QString exchangeFileName(const QString& singleWorks, const QString& unitWork, DocKind kind);

// ---- the rows of a run --------------------------------------------------------------------------

// The tree rows of the project that holds the selected row: from the project row (the row itself,
// its parent for a single works, the top-level row for a unit work) through the end of that row's
// group. Read from the tree's outline where its rows are outline nodes, from the level column
// otherwise. {-1, -1} when the row is not a row of the tree.
struct RowRange {
    int first = -1;
    int last = -1;
    bool valid() const { return first > 0 && last >= first; }
};
RowRange exportRows(const grid::GridModel& tree, int selectedRow);
// The name of the single works that holds a unit-work row; empty for a unit work directly under
// the project.
QString singleWorksOf(const grid::GridModel& tree, int unitWorkRow);

// ---- the rates ----------------------------------------------------------------------------------

// The management-fee and profit rates of the five specialty classes (1 建筑工程 … 5 园林工程),
// as the cell values of the unit-price fee templates' rate rows.
struct Rates {
    std::array<double, 5> management{};
    std::array<double, 5> profit{};
};
struct RatesRead {
    Rates rates;
    QStringList missing;  // templates the unit work lacks ("建筑工程.qf")
    QStringList damaged;  // templates that cannot be read; the loading ends at the first
};
// LoadQFRate: for each class the template "<specialty>.qf" of the folder; a row whose column 7
// reads 1 gives the management-fee rate, 2 the profit rate (a later row wins). A missing template
// leaves its class at 0.
RatesRead LoadQFRate(const QString& folder);

// ---- the writers --------------------------------------------------------------------------------

// The values of the unit work's tree row that the header carries.
struct TreeValues {
    QString name;       // column 0
    double area = 0;    // column 9, its cell value
    QString client;     // column 15
    QString info20;     // column 20
    double cost = 0;    // column 33, its leading number
};
TreeValues treeValues(const grid::GridModel& tree, int row);

// What one unit work's writers share.
struct UnitWorkContext {
    db::Connection* db = nullptr;  // the unit work's exchange database
    QString folder;                // its unpacked pages
    // The fee sheets that state its total: FY, or in norm mode each fee class's sheet.
    QStringList feePages{QStringLiteral("FY")};
    DocKind kind = DocKind::Bid;
    bool withNorms = true;         // 带定额明细
    Rates rates;
    // Its bill standard and specialty: which specialty's rates priced each item.
    long billSpec = 2;
    long specialty = 1;
    TreeValues tree;
    QString publisher;
    QDateTime builtAt;
};

// The writers, in the order of the run. Each throws on a failure; the run's message names the unit
// work and the writer's tag.
void WriteProjectXX(UnitWorkContext& uw);   // [gcxx]
void WriteProjectQD(UnitWorkContext& uw);   // [-qd]
void WriteProjectCS(UnitWorkContext& uw);   // [cs]
void WriteProjectQT(UnitWorkContext& uw);   // -qt
void WriteProjectCLB(UnitWorkContext& uw);  // bid only
void WriteProjectFY(UnitWorkContext& uw);   // [-fy], bid only: every sheet of feePages

struct Writer {
    QString tag;
    bool bidOnly = false;
    std::function<void(UnitWorkContext&)> write;
};
// WriteProjectXX, QD, CS, QT, then for a bid CLB and FY.
const QList<Writer>& writers();

// ---- the rules ----------------------------------------------------------------------------------

// Title and Attr of a name: split at its first line break (CR LF), else at its first ";"; hasAttr
// false when it has neither.
struct SplitName {
    QString title;
    QString attr;
    bool hasAttr = false;
};
SplitName splitName(const QString& name);
// qdKind of a bill or measure code: GetCodeClass with kind 1.
int qdKindOf(const QString& code);
// deKind of a norm-level row from its norm system: 1 and 3 give 1, 5 gives 2, 8 gives 3, any
// other 4.
int deKindOf(double normSystem);
// The fee base of a rate-based measure item by characters 3 and 4 of its code.
QString jfBaseOf(const QString& code);
// MaterialKind by the kind code (exact): "AA" 1, "AD" 3, "ZC" 4, any other 2.
int materialKindOf(const QString& kindCode);
// Speciality by the norm system number of a material row: 1 gives 1, 3 gives 2, 5 gives 3, any
// other 1.
int specialityOf(double normSystem);

// ---- the run ------------------------------------------------------------------------------------

struct ExportRequest {
    const grid::GridModel* tree = nullptr;  // the copy of the project tree
    int selectedRow = 0;
    DocKind kind = DocKind::Bid;
    bool withNorms = true;
    QString programFolder;  // holds the template; the files go under its 日照接口
    // Called before each unit work (done so far, total, its name) and once at the end.
    std::function<void(int done, int total, const QString& unitWork)> progress;
    // Called with each unit work's finished database before it is written out.
    std::function<void(const QString& unitWork, db::Connection& db)> finished;
};

struct ExportResult {
    bool ok = false;
    QString error;         // the message when !ok
    QString projectName;
    QString outputFolder;  // where the files went
    QStringList files;     // their paths, in tree order
    QStringList notes;     // what the user should know: fee templates a unit work lacks, files left
};

// CreatRZData.
ExportResult CreatRZData(const ExportRequest& request);

}  // namespace rizhao
