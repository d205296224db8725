#pragma once
#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

#include <exception>
#include <functional>
#include <initializer_list>
#include <memory>

#include "storage/SavedUnitWorks.h"

class CGZipFiles;
namespace db {
class Connection;
class ExchangeDb;
}
namespace grid {
class GridModel;
}

// What the e-bid exports share: they all start from a copy of the project tree and a selected
// row, unpack unit works into scratch folders of their own, read the unit works' pages, and
// publish their package only when every step of the run succeeded.
namespace editor {
enum class AnalysisPart;
}

namespace ebid {

// ---- the tree hand-over --------------------------------------------------------------------

// The level of a row of the tree copy (column PrjTreeColumns::Level): 1 project, 2 single
// works, 3 unit work; 0 for anything else.
int rowLevel(const grid::GridModel& tree, int row);

// The rows of the project that holds `selectedRow`: from its project row (the row itself when it
// is a project row, else the nearest project row above it) to the last row before the next
// project row. Selecting a single works or a unit work gives the same rows as selecting its
// project. {-1, -1} when the row is outside the grid's data rows or no project row holds it.
struct ProjectRows {
    int first = -1;
    int last = -1;
    bool valid() const { return first > 0 && last >= first; }
};
ProjectRows projectRows(const grid::GridModel& tree, int selectedRow);

// The row of the tree copy that holds `row` one level up (a single works for a unit work, the
// project for a single works or a unit work directly under it); -1 when there is none.
int parentRow(const grid::GridModel& tree, int row);
// The last row of `row`'s branch: the row before the next row of its own level or a higher one;
// the row itself when it has nothing under it.
int lastDescendantRow(const grid::GridModel& tree, int row);

// ---- file names ------------------------------------------------------------------------------

// A name made fit for a file or folder name: every character a file name may not hold (the
// separators, : * ? " < > | and control characters) becomes "_"; a name of dots only or an
// empty one becomes "_". Titles inside the databases keep the name as it is.
QString fileNameOf(const QString& name);

// The fields of `table` among `wanted` (any letter case), as a select list with `prefix` before
// each: a reader of a few fields of a wide table then makes the engine make no value of the others.
// "*" (with the prefix) when the table has none of them or does not exist, so that the query fails
// or reads as it would over every field.
QString selectList(db::Connection& c, const QString& table, std::initializer_list<const char*> wanted,
                   const QString& prefix = QString());

// ---- scratch folders -------------------------------------------------------------------------

// The message when a scratch folder cannot be made.
inline const QString kNoScratchFolder = QStringLiteral("无法创建临时文件夹。");

// A folder of its own for one run in the program's run folder (tempfiles::scratchRoot), locked
// while it lives and removed with the object. Making one first removes the run folders that
// killed runs of the program left behind.
class ScratchFolder {
public:
    struct Impl;
    ScratchFolder();
    ~ScratchFolder();
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;

    bool isValid() const;
    QString path() const;
    // A new empty folder under it ("<path>/<name>"), made afresh (an older one is removed).
    QString subFolder(const QString& name) const;

private:
    std::unique_ptr<Impl> d;
};

// A message about files unpacked from a package into a scratch folder, in the words of the file
// the user chose: each mention of a file under `unpackedFolder` becomes
// "<package>中的<the file's name>", since the scratch folder is gone by the time the message is
// read and means nothing to the user. Other text stays as it is.
QString inPackageWords(const QString& text, const QString& unpackedFolder, const QString& package);

// ---- unit works and their pages --------------------------------------------------------------

// Unpacks the unit-work file into `target` (modMDI::UnpackPrjFile) and gives the folder that holds
// its pages, "<target>/<file's base name>". False with a message text naming the unit work when
// the file is missing or damaged, or, for a sound file that could not be written out (a full
// temporary folder above all), naming the folder and the cause; nothing else is shown.
bool unpackUnitWork(const QString& unitWorkFile, const QString& unitWorkName, const QString& target,
                    QString* folder, QString* error);

// The unit works of tree rows first..last that a run is about to read, checked first
// (storage::ensureSavedWorks under the run's caption): one open with changes not yet saved is
// saved when the user agrees, else the run leaves it out and names it. `error` is set when the
// run must stop: the user cancelled, or every unit work of the rows is left out.
struct SavedWorks {
    storage::SavedWorksCheck check;
    QString error;
    bool isLeftOut(const QString& unitWorkFile) const { return check.isLeftOut(unitWorkFile); }
};
inline const QString kRunCancelled = QStringLiteral("已取消：有尚未保存的单位工程，本次未生成文件。");
inline const QString kEveryWorkLeftOut = QStringLiteral("所选工程的单位工程都有尚未保存的修改，本次未生成文件。");
SavedWorks checkSavedWorks(const grid::GridModel& tree, int first, int last, const QString& caption);

// A unit work's total as its saved fee sheet ends, and the fee sheet's list of cost items: the
// figure and the list every record of the unit work in a package states, the same fee sheet its
// fee lines come from (never the project tree's copy, which another save road may have left
// behind). The total is the last row of the bill fee sheet FY, or in norm mode the fee classes'
// totals (TotalFY); the list is the one FY keeps beside its caption, empty when `withList` is
// false (a unit work that keeps none, as its tree row tells).
struct FeeSheetTotal {
    double total = 0;
    QString costList;
};
FeeSheetTotal savedFeeSheetTotal(const QString& unitWorkFile, const QString& pagesFolder, bool withList);
// The pages of the fee sheets that together state that total: "FY" in bill mode; in norm mode the
// sheet of each fee class (FY<n>, in class order), or "FY" when the unit work has no class totals.
// A page of class totals that cannot be read throws.
QStringList savedFeeSheetPages(const QString& unitWorkFile, const QString& pagesFolder);

// The path of the file `name` in the folder, names compared without regard to case; empty when
// there is none.
QString fileInFolder(const QString& folder, const QString& name);

enum class PageLoad { Missing, Loaded, Damaged };
// Loads the page `name` of the unit work's folder whole into the grid. Missing leaves the grid
// as it was; Damaged leaves it as it was and puts the reason into `error`.
PageLoad loadPage(const QString& folder, const QString& name, grid::GridModel& grid, QString* error = nullptr);

// How a saved unit work classes its bill and measure items for their fee templates: its bill
// standard (column data 2 of FB) and its specialty (the code of row 26 of its information page
// DWInfo); the 2013 standard and building when a page lacks them.
struct FeeClassing {
    long billSpec = 2;
    long specialty = 1;
    // The specialty (1 to 5) of the fee template whose management-fee and profit rates priced the
    // item of `code` (its row system as the sheet holds it); 0 when no template does.
    long templateSpecialty(const QString& code, double rowSystem) const;
};
FeeClassing feeClassingOf(const QString& pagesFolder);

// A unit work whose materials page was saved with its analysis out of date (its sheets changed
// after the analysis): a writer that reads the page or GCCJ.mdb stops there with this message
// (AppError), the step naming the unit work, rather than state the old quantities.
void requireCurrentAnalysis(const grid::GridModel& materialsPage);

// ---- publishing ------------------------------------------------------------------------------

// Moves a file built in a scratch folder to `target`: it is copied beside the target under a
// temporary name and renamed over it, so the target is either the old file or the new one.
// False with a message text when it cannot be done; the old target then stays as it was.
bool publishFile(const QString& built, const QString& target, QString* error);
// An exchange database written as an Access file in the run's scratch folder, then published to
// `target` as publishFile does. A failure writing it throws (db::Error naming the table and field
// of a text too long); a failure publishing it is false with the message.
bool publishDatabase(db::ExchangeDb& database, const ScratchFolder& scratch, const QString& target, QString* error);
// An exchange database written back over its file (an exported database changed in place): written
// in a scratch folder of its own and published as publishFile does, so that a run killed meanwhile
// leaves nothing beside the file. A failure throws (db::Error with the message).
void saveDatabaseOver(db::ExchangeDb& database, const QString& target);

// ---- the steps of a run -----------------------------------------------------------------------

// A step of an export that failed: the message the run ends with.
struct StepFailure {
    QString text;
};
// A saved unit work, unpacked into `folder` from `unitWorkFile`, that has no resource analysis
// although its sheets hold rows it counts (saved by an older version and never saved since): no
// package can state its materials and none is made (`read`: what the package takes from it). Throws StepFailure with `failure` (the
// package's "生成…失败：") before the refusal naming the unit work as `label`; a unit work with
// nothing to list passes.
void requireResourceAnalysis(const QString& folder, const QString& unitWorkFile, const QString& failure,
                             const QString& label, editor::AnalysisPart read);
// An error's description; `numbered` puts its number in front ("3021 ...", "0 ..." for an error
// without one), as the bid-evaluation package's messages show it.
QString errorText(const std::exception& e, bool numbered);
// The message of a failed step: "<failure>：单位工程“<unit work>”，<step>：<error>", or
// "<failure>（<step>）：<error>" for a step of no unit work. `failure` is the export's
// ("生成评标文件失败").
QString stepMessage(const QString& failure, const QString& unitWork, const QString& step, const QString& error);
// Runs one step of an export; a failure becomes a StepFailure naming the unit work and the step.
template <class F>
void runStep(const QString& failure, bool numbered, const QString& unitWork, const QString& step, F body)
{
    try {
        body();
    } catch (const StepFailure&) {
        throw;
    } catch (const std::exception& e) {
        throw StepFailure{stepMessage(failure, unitWork, step, errorText(e, numbered))};
    }
}

// ---- the tree copy's file -------------------------------------------------------------------

// Loads the project tree the project manager saved for an export window into `tree` (empty for
// an empty path); a file that cannot be read is told and leaves the grid empty.
void loadTreeCopy(const QString& path, grid::GridModel& tree);

// ---- archives -------------------------------------------------------------------------------

// An archive of the e-bid platforms: a new one at `archive`, entries under their bare names in
// code page 936, at the fastest level (an Access file is mostly sparse pages and packs nearly as
// small).
void prepareExchangeZip(CGZipFiles& zip, const QString& archive);
// The same for a set of files (built, target): each is copied beside its target under a
// temporary name first (a file built in the target's own folder already lies there), and only
// when every copy succeeded are they renamed over their targets. A failed copy removes the copies
// made and leaves every target as it was.
struct BuiltFile {
    QString built;
    QString target;
};
bool publishFiles(const QList<BuiltFile>& files, QString* error);
// The copies wait in a hidden staging folder of the target's folder (tempfiles::kStagingPrefix
// and six letters, with an owner record), renamed from there into place. What a publish that was
// killed left there is removed by the next publish into the folder (removeAbandonedStaging,
// which returns how many were removed), and by the start-up sweep in the program folder.
int removeAbandonedStaging(const QString& folder);

// ---- cell readings ----------------------------------------------------------------------------

// The value of a cell as the grid holds it: its leading number, and a text ending in "%" that
// number as a fraction ("3.5%" gives 0.035, "12" gives 12, an empty or non-numeric text 0). The
// fraction is the one the rate's digits name (3.7 / 100 in binary is not the double nearest
// 0.037), taken to 15 significant digits.
double cellValue(const QString& text);
// A number taken to 15 significant digits: what a product such as 0.035 x 100 means (3.5, not
// 3.5000000000000004).
double significant15(double value);

// A material code as the exchange files store it: a whole number of up to five digits with
// leading zeros; any other code as written.
QString materialCode(const QString& code);

// ---- the publisher ---------------------------------------------------------------------------

// The publisher's company name that exchange files carry: the setting "CompanyName" under the
// program's settings key, "墨凡软件" while it is not set.
inline const QString kDefaultPublisher = QStringLiteral("墨凡软件");
QString publisherName();

// ---- dates -----------------------------------------------------------------------------------

// An OLE Automation date: days since 30 December 1899, the fraction the time of day, of the local
// time given, to the second.
double oleDate(const QDateTime& localTime);

}  // namespace ebid
