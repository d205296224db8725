#pragma once
#include <QString>
#include <QStringList>

#include <optional>

namespace grid {
class GridModel;
}

// Cover pages: the template SysFile/PrintSet/FM<n> loaded into the cover grid, the cells whose
// key column (42 for column 2, 44 for column 4) carries a key between two "&" filled with the
// unit work's information values and totals, and the covers whose layouts merge equal
// neighbouring cells set up for it. Attribute columns: for a visible cell in column c, c + 10
// borders, c + 15 font name, c + 20 size, c + 25 bold, c + 30 italic, c + 35 underline.
namespace reports {

namespace CoverCol {
inline constexpr int Borders = 10;
inline constexpr int FontName = 15;
inline constexpr int FontSize = 20;
inline constexpr int Bold = 25;
inline constexpr int Italic = 30;
inline constexpr int Underline = 35;
inline constexpr int Key2 = 42;
inline constexpr int Key4 = 44;
}  // namespace CoverCol

// The unit written after an area: square metres as any font draws them, the same sign the
// office covers write.
inline constexpr char16_t kAreaUnitSign[] = u"m\u00B2";

// SysFile/PrintSet/FM<n> of the program folder.
QString coverTemplatePath(const QString& programFolder, const QString& number);

// What a cover shows of the unit work.
struct CoverSource {
    QStringList info;          // information values by information row (column 2 of DWInfo)
    int pricingMode = 2;       // 1 norm mode
    int budgetKind = 1;
    QString amountFormat = QStringLiteral("0.00");
    double total = 0;          // T before rounding to the amount format
    double total2 = 0;         // T2, cover 5 only

    QString infoRow(int row) const { return row >= 0 && row < info.size() ? info.at(row) : QString(); }
};

// The key of a key cell: the text between its first and second "&"; none with fewer than two.
std::optional<QString> coverKey(const QString& cell);

// The value a key writes into column 2 (`column` 2) or column 4 (any other); none for a key of
// no value of its own, which leaves the template's text. An empty value comes back as " ".
std::optional<QString> coverValue(const QString& key, int column, const CoverSource& source);

// T as the cover uses it: formatted with the amount format and read back.
double roundedTotal(double total, const QString& amountFormat);

// The key passes and the cover's own merging over a loaded template; a value is also written into
// the other visible cells of its row that the template gives its key, so that a merging row joins
// them into one cell (a name across the cover). Reading a key column past the grid's last column
// finds no key. Throws an AppError when the merging names a cell the template lacks.
void FillCoverCells(grid::GridModel& cover, int number, const CoverSource& source);

// The totals a cover takes from the unit work's saved files (0 when a file is missing).
// GetWorkPrice throws when its print data file exists but cannot be read.
double GetWorkPrice(const QString& workFolder, int pricingMode, int budgetKind);
double GetDWWorkPrice(const QString& workFolder, int pricingMode);
double GetDXWorkPrice(int pricingMode, const QString& summaryPath);

// Whether cover n takes its total from the fee files: covers 60 and 62, and any cover of a unit
// work with neither a project name (row 3) nor a single-work name (row 4).
bool coverUsesFeeFiles(int number, const CoverSource& source);

enum class FillOutcome { NoTemplate, Filled, Failed };
struct CoverFillResult {
    FillOutcome outcome = FillOutcome::NoTemplate;
    QString message;  // why the cover could not be filled
};

// FillFM: template n into `cover`, totals from the working folder and the summary, keys filled,
// merging set. Without a template nothing changes and nothing is said; a template that cannot
// be read or filled leaves `cover` as it was and says why.
CoverFillResult FillFM(grid::GridModel& cover, int number, const QString& programFolder, const QString& workFolder,
                       const QString& summaryPath, CoverSource source);

}  // namespace reports
