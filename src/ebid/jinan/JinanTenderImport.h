#pragma once
#include "ebid/jinan/JinanTender.h"

#include <QString>

#include <functional>
#include <memory>

class QWidget;
class frmEdit;

namespace db {
class Connection;
}
namespace grid {
class GridModel;
}

// The import of a Jinan tender as a new project (导入招标文件, 生成工程文件): for every listed unit
// work the project manager creates a bill-mode unit work and opens it in an editor; its specialty,
// client and building area are set, its sheets take the tender's bills and measures (numbered,
// quantities in the sheets' format), the editor adds the rate lines, saves and closes it. A unit
// work that fails part-way is closed and removed again, and named.
namespace jinan {

// A unit work the import fills: an editor window over it.
class ImportedUnitWork {
public:
    virtual ~ImportedUnitWork() = default;
    virtual grid::GridModel& info() = 0;                 // the information grid
    virtual void refreshInfoRow(int row) = 0;            // the rows that depend on row 26 or 27
    virtual grid::GridModel& sheet(int gridIndex) = 0;   // 2 sub-items, 3 measures
    virtual void fitNameColumn(int gridIndex) = 0;
    virtual long billSpec() const = 0;                   // the bill edition (2: 2013)
    virtual void loadJSCS() = 0;                         // the rate lines of the rated measure items
    // The tender's other items the bidder may not change into the unit work's other items (the
    // details' provisional sums and specialist-work estimates); false with why when they cannot go.
    virtual bool carryOtherItems(const TenderOtherItems& items, QString* error) = 0;
    virtual bool save() = 0;                             // saved and packed into its file
    virtual void close() = 0;                            // the editor closed (after a save)
    virtual void discard() = 0;                          // closed without saving
};

// Where the unit works come from: the project manager.
class TenderImportHost {
public:
    virtual ~TenderImportHost() = default;
    // The file a new bill-mode unit work of these names gets.
    virtual QString unitWorkFile(const QString& project, const QString& singleWorks, const QString& unitWork) = 0;
    // Whether that file is open in an editor.
    virtual bool isOpen(const QString& file) = 0;
    // Creates the unit work and opens it (NewPrj); nullptr when the project manager refused (it
    // has told the user why).
    virtual std::unique_ptr<ImportedUnitWork> create(const QString& project, const QString& singleWorks,
                                                     const QString& unitWork, const QString& identifier) = 0;
    virtual void refreshTree() = 0;  // RefreshAll
};

// Where the unit works go when a project of the tender's name is there already (the tender was
// made here, or read before): into it, into a new project of a free name, or nowhere.
enum class ProjectChoice { Existing, Fresh, Cancel };

struct TenderImportRequest {
    const TenderSource* tender = nullptr;
    QString projectName;
    TenderParticulars project;        // the listing's: for unit works whose database tells nothing
    QList<TenderUnitWork> unitWorks;  // as the list shows them when 生成工程文件 is pressed
    db::Connection* library = nullptr;  // BillMain.mdb
    // Asks whether an existing unit-work file is replaced (true: yes).
    std::function<bool(const QString& question)> ask;
    std::function<void(int done, int total)> progress;
    // Asked once, before anything is made, when the project's folder exists: the existing
    // project's name and the free one offered ("办公楼(2)"). Without it the existing one is used.
    std::function<ProjectChoice(const QString& existing, const QString& fresh)> chooseProject;
};

struct TenderImportResult {
    bool ok = false;
    QString error;           // the failure that ended the import
    QStringList created;     // the unit-work files made
    QStringList skipped;     // the unit works passed over, with why
    QStringList carried;     // the unit works given the tender's other items, with what they got
    QStringList notCarried;  // the unit works whose other items could not take them, with why
    QString projectName;     // the project the unit works went into
    bool cancelled = false;  // the user chose to import nothing (ok stays false, no error)
};

// The question when the tender's project is there already.
QString projectChoiceQuestion(const QString& existing, const QString& fresh);

// What the end of an import tells: the unit works passed over, the other items carried from the
// tender and those that could not be; empty when there is nothing to tell.
QString importReport(const TenderImportResult& result);

// The question before an existing unit-work file is replaced.
QString replaceQuestion(const QString& file);

TenderImportResult ImportJNZB(const TenderImportRequest& request, TenderImportHost& host);

// ---- the editor and the project manager behind the import -----------------------------------

// An editor window as the imported unit work.
std::unique_ptr<ImportedUnitWork> editorUnitWork(frmEdit& window, std::function<void(grid::GridModel&, int)> refreshInfoRow);

// The project manager through the e-bid hooks filled at start-up.
class HookedImportHost : public TenderImportHost {
public:
    QString unitWorkFile(const QString& project, const QString& singleWorks, const QString& unitWork) override;
    bool isOpen(const QString& file) override;
    std::unique_ptr<ImportedUnitWork> create(const QString& project, const QString& singleWorks, const QString& unitWork,
                                             const QString& identifier) override;
    void refreshTree() override;
};

}  // namespace jinan
