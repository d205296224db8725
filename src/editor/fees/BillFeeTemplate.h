#pragma once
#include <QDateTime>
#include <QString>
#include <QStringList>
#include <memory>
#include <unordered_map>
#include <vector>

#include "editor/fees/FeeSheet.h"

namespace grid {
class GridModel;
}
namespace db {
class Connection;
}

// The unit-price fee template of a specialty (".qf"): a small fee sheet in the unit work's
// folder whose rows give a bill item's management fee, profit and composite unit price. It is a
// grid file holding cell texts: row 0 a caption row, then one row per fee row.
namespace fees {

// Columns of a template row.
namespace BillFeeColumns {
inline constexpr int Number = 1;   // the row's number
inline constexpr int Name = 2;     // fee name
inline constexpr int Rate = 3;     // "25.6%" on a row with a formula, the plain number on one without
inline constexpr int BaseText = 4; // description of the base
inline constexpr int Amount = 5;   // empty in the file
inline constexpr int Formula = 6;  // fee formula
inline constexpr int Kind = 7;     // BillFeeKind
}  // namespace BillFeeColumns

// The kinds of template rows that the composite unit price reads.
namespace BillFeeKind {
inline constexpr int ManagementFee = 1;
inline constexpr int Profit = 2;
inline constexpr int RatedRow = 3;
inline constexpr int CompositePrice = 4;
}  // namespace BillFeeKind

// The specialty names the five templates are named by.
namespace BillFeeTemplateName {
inline const QString Building = QStringLiteral("建筑工程");
inline const QString Decoration = QStringLiteral("装饰工程");
inline const QString Installation = QStringLiteral("安装工程");
inline const QString Municipal = QStringLiteral("市政工程");
inline const QString Landscaping = QStringLiteral("园林工程");
}  // namespace BillFeeTemplateName

// "<workFolder>/<name>.qf".
QString BillFeeTemplatePath(const QString& workFolder, const QString& name);

// The five template names in the order of the specialty numbers 1 to 5.
const QStringList& BillFeeTemplateNames();
// The name of specialty 1 to 5; the building template's name for any other number.
QString BillFeeTemplateNameOf(long specialty);

// True for the base of a template row that has none: empty or a single blank.
bool IsBlankFeeBase(const QString& base);

// Fills a template grid with the default rows of table Billfy of one family ("A1", or "A" for
// the older price generation), in code order, from row 1 on; row 0 is kept. The rate cell is the
// CostRate followed by "%" on a row with a base, the bare CostRate on one without, empty for 0.
// Returns the number of rows read; with none the grid is left as it was. Throws on a database
// error.
int FillBillfyTemplate(db::Connection& main, const QString& family, grid::GridModel& grid);

// Writes the rates of table fl for a specialty, works kind and project class (each counted from
// 1) into the rate cells of a template grid: every row whose kind (column 7) is a record's
// FYKind gets that record's FL followed by "%"; of records with the same kind the last one wins;
// rows of other kinds keep their rates. Throws on a database error.
void ApplyFeeClassRates(db::Connection& main, grid::GridModel& grid, long specialty, long worksKind, long projectClass);

// The rate a template row is evaluated with: for kinds 1, 2 and 3 the number its rate text
// begins with, a text ending in "%" being that many percent ("35%" gives 0.35, "35" gives 35, an
// empty text 0); for every other kind 1.
double BillFeeRate(const QString& rateText, int kind);

// A template read from its grid, ready to be evaluated with many sets of bases.
struct BillFeeTemplate {
    std::vector<FeeSheetRow> rows;  // rows[i] is template row i + 1
    PreparedFeeSheet sheet;
    // Why the template cannot be used (empty when it can), and the template row at fault (0 when
    // the fault is the file's as a whole).
    QString fault;
    int faultRow = 0;

    bool usable() const { return fault.isEmpty(); }
};

// Reads the data rows of a loaded template grid: Seq the whole number of column 1, Name column 2,
// Text column 4, Formula column 6, Kind the whole-number value of column 7 and Rate by BillFeeRate.
// A row whose column 1 holds no whole number makes the template unusable.
BillFeeTemplate ReadBillFeeTemplate(const grid::GridModel& grid);

// The templates of one editor window, each read from its file once and read again only when the
// file's time or size changes, so that pricing a whole sheet never reads a file per row.
class BillFeeTemplateCache {
public:
    BillFeeTemplateCache();
    ~BillFeeTemplateCache();
    BillFeeTemplateCache(const BillFeeTemplateCache&) = delete;
    BillFeeTemplateCache& operator=(const BillFeeTemplateCache&) = delete;

    // The template of the file, or nullptr when the file does not exist. A file that cannot be
    // loaded gives an unusable template that says why.
    const BillFeeTemplate* find(const QString& path);
    // Forgets one file (a writer that has just saved it), or all of them.
    void forget(const QString& path);
    void clear();
    // How many times a file was read (for tests of the cache).
    int reads() const { return m_reads; }

private:
    struct Entry {
        qint64 modified = -1;  // nanoseconds since the epoch
        qint64 size = -1;
        std::unique_ptr<BillFeeTemplate> tpl;
    };
    std::unordered_map<QString, Entry> m_entries;
    int m_reads = 0;
};

}  // namespace fees
