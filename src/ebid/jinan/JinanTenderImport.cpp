/*
 * Fills new unit works from a tender's databases, one at a time, and reports what became of each.
 * ImportJNZB settles the project name first, then for each unit work checks the names, reads the
 * whole tender database into memory, moves an existing file aside, has the host create the unit
 * work, fills its sheets, saves and closes it. It knows the editor and the project manager only
 * through ImportedUnitWork and TenderImportHost; EditorUnitWork and HookedImportHost tie these to
 * a real editor window and to the e-bid hooks. A unit work that cannot be started is skipped and
 * the loop goes on, while a failure during filling undoes that unit work and ends the import.
 */
#include "ebid/jinan/JinanTenderImport.h"

#include "ebid/common/EbidHooks.h"
#include "editor/commands/SheetOutline.h"
#include "editor/sheets/SheetColumns.h"
#include "editor/window/EditorParts.h"
#include "editor/window/MeasuresPart.h"
#include "editor/window/OtherItemsPart.h"
#include "editor/window/frmEdit.h"
#include "foundation/AppError.h"
#include "foundation/modFuction.h"
#include "platform/db/Connection.h"
#include "platform/db/Error.h"
#include "platform/db/jet/ExchangeDb.h"
#include "platform/grid/GridModel.h"
#include "platform/grid/GridWidget.h"
#include "storage/PrjWindowInfo.h"
#include "storage/modMDI.h"
#include "storage/UnitWorkLabel.h"
#include "storage/UnitWorkNames.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMdiSubWindow>
#include <QPointer>
#include <QTemporaryFile>

namespace jinan {

namespace {

QString native(const QString& path) { return QDir::toNativeSeparators(path); }

QString errorText(const std::exception& e)
{
    // A db::Error is asked for its own message; any other exception goes through the general
    // errorDescription.
    if (const auto* dbe = dynamic_cast<const db::Error*>(&e))
        return dbe->message();
    return errorDescription(e);
}

// An existing unit-work file the user chose to replace: renamed aside in its folder while the new
// one is made, put back when that fails, removed when it succeeds.
class ReplacedFile {
public:
    // Construction does the move, and isAside() tells whether it worked. On failure the original
    // stays under its own name and restore() and drop() do nothing.
    explicit ReplacedFile(const QString& file) : m_file(file)
    {
        const QFileInfo info(file);
        // The temporary file serves only to find an unused name. It lies in the same folder, so
        // the rename stays within one volume; a file "a.x" gets a name like ".a.x.replaced-"
        // followed by six generated characters.
        QTemporaryFile name(info.absolutePath() + QStringLiteral("/.") + info.fileName() + QStringLiteral(".replaced-XXXXXX"));
        if (name.open())
            m_aside = name.fileName();
        name.close();
        // The placeholder has to go before the rename, because QFile::rename refuses a target that
        // exists.
        name.remove();
        if (m_aside.isEmpty() || !QFile::rename(file, m_aside))
            m_aside.clear();
    }
    bool isAside() const { return !m_aside.isEmpty(); }
    void restore()
    {
        if (m_aside.isEmpty())
            return;
        // Whatever the failed import left under the original name is removed first, since
        // QFile::rename does not overwrite.
        QFile::remove(m_file);
        QFile::rename(m_aside, m_file);
        // An empty m_aside marks the matter as settled, so the destructor's later call to
        // restore() does nothing.
        m_aside.clear();
    }
    void drop()
    {
        if (!m_aside.isEmpty())
            QFile::remove(m_aside);
        m_aside.clear();
    }
    // Leaving the scope without drop() puts the old file back. ImportJNZB relies on this when the
    // host creates no unit work and the loop simply continues.
    ~ReplacedFile() { restore(); }

private:
    QString m_file;
    QString m_aside;
};

}  // namespace

QString replaceQuestion(const QString& file)
{
    return QStringLiteral("单位工程文件“%1”已经存在，是否用招标文件覆盖？\n选“否”则不导入这个单位工程。").arg(native(file));
}

// Sections without entries are left out and the others are separated by a blank line. The created
// files and result.error are not part of the text, so the caller has to show an error itself.
QString importReport(const TenderImportResult& result)
{
    QStringList parts;
    if (!result.skipped.isEmpty())
        parts << QStringLiteral("下列单位工程没有导入：\n") + result.skipped.join(u'\n');
    if (!result.carried.isEmpty())
        parts << QStringLiteral("下列单位工程已带入招标文件中投标人不得改动的其他项目：\n") + result.carried.join(u'\n');
    if (!result.notCarried.isEmpty())
        parts << QStringLiteral("下列单位工程没能带入招标文件中的其他项目，请在其他项目明细表中填写：\n")
                     + result.notCarried.join(u'\n');
    return parts.join(QStringLiteral("\n\n"));
}

QString projectChoiceQuestion(const QString& existing, const QString& fresh)
{
    // One arg call fills both names in a single pass, so a project name that happens to contain
    // "%2" is not itself expanded; "%1" appears twice and takes the existing name both times.
    return QStringLiteral("工程项目“%1”已经存在。\n是否将招标文件的单位工程导入到该项目中？\n"
                          "选“是”导入到“%1”中，选“否”导入到新的工程项目“%2”中。")
        .arg(existing, fresh);
}

namespace {

// The folder of a bill-mode project of that name, empty when the host does not say.
QString projectFolder(TenderImportHost& host, const QString& project)
{
    const QString file = host.unitWorkFile(project, QString(), QStringLiteral("_"));
    return file.isEmpty() ? QString() : QFileInfo(file).absolutePath();
}

}  // namespace

// Three outcomes are kept apart: cancelled without an error, ok false with an error that ended the
// run, and ok true with the passed-over unit works listed in skipped. Unit works finished before a
// failure stay on disk and in created.
TenderImportResult ImportJNZB(const TenderImportRequest& given, TenderImportHost& host)
{
    TenderImportResult result;
    // A copy is needed because the user's choice may replace the project name, and every later
    // path and label is built from it.
    TenderImportRequest request = given;
    // The names come from the tender file and become folders and files: a name that is no file
    // name ("..", a slash) would place them outside the projects' folder.
    if (const QString refusal = UnitWorkNames::CheckName(UnitWorkNames::kProjectItem, request.projectName);
        !refusal.isEmpty()) {
        result.error = refusal;
        return result;
    }
    // The tender's project is there already: the user says where the unit works go.
    const QString existing = request.unitWorks.isEmpty() ? QString() : projectFolder(host, request.projectName);
    // The question is put only if there are unit works to import, a callback to ask with, and a
    // project folder that exists on disk.
    if (request.chooseProject && !existing.isEmpty() && QFileInfo(existing).isDir()) {
        QString fresh;
        // The first free name from "(2)" upwards is offered: if "办公楼" and "办公楼(2)" have folders,
        // "办公楼(3)" is proposed. A candidate for which the host gives no folder is not taken.
        for (int n = 2; fresh.isEmpty() && n < 10000; ++n) {
            const QString name = QStringLiteral("%1(%2)").arg(request.projectName).arg(n);
            const QString folder = projectFolder(host, name);
            if (!folder.isEmpty() && !QFileInfo::exists(folder))
                fresh = name;
        }
        // With no free name found there is nothing to choose between, so the existing project is
        // used without asking.
        const ProjectChoice choice = fresh.isEmpty() ? ProjectChoice::Existing : request.chooseProject(request.projectName, fresh);
        if (choice == ProjectChoice::Cancel) {
            result.cancelled = true;
            return result;
        }
        if (choice == ProjectChoice::Fresh)
            request.projectName = fresh;
    }
    result.projectName = request.projectName;
    const int total = int(request.unitWorks.size());
    int done = 0;
    for (const TenderUnitWork& uw : request.unitWorks) {
        // Called before the unit work is handled, so skipped ones count too and the last call
        // gives total of total.
        if (request.progress)
            request.progress(++done, total);
        // Gathered per unit work and added to the result only after saving, so a unit work that
        // fails and is removed is not reported as having received anything.
        QStringList carried, notCarried;
        const QString label = storage::UnitWorkLabel(request.projectName, uw.sslh, uw.dwmc);
        QString refusal = UnitWorkNames::CheckName(UnitWorkNames::kSingleWorksItem, uw.sslh);
        // An empty unit-work name is caught here with its own message; other names go to CheckName
        // together with the extension the file will carry.
        if (refusal.isEmpty())
            refusal = uw.dwmc.isEmpty() ? QStringLiteral("单位工程名称为空")
                                        : UnitWorkNames::CheckName(UnitWorkNames::kUnitWorkItem, uw.dwmc, containerExtension(kBillPricing));
        if (!refusal.isEmpty()) {
            result.skipped << QStringLiteral("%1：%2").arg(label, refusal);
            continue;
        }
        // The tender's rows are read before anything is made: a database that cannot be read
        // makes no unit work.
        const QString database = request.tender ? request.tender->unitWorkPath(uw.mc) : QString();
        // A request without a tender also ends up here with an empty path, so the catch below can
        // use request.tender without testing it.
        if (database.isEmpty()) {
            result.skipped << QStringLiteral("%1：招标文件中没有它的数据库 %2.招标").arg(label, uw.mc);
            continue;
        }
        QList<TenderRow> bills, measures;
        TenderParticulars particulars;
        TenderOtherItems otherItems;
        try {
            // The database object lives only inside this block. The rows are held in the lists
            // above, and the database is released before the unit work is created.
            db::ExchangeDb tender = db::ExchangeDb::openAccess(database);
            bills = tenderBills(tender.connection());
            measures = tenderMeasures(tender.connection());
            particulars = unitWorkParticulars(tender.connection());
            otherItems = tenderOtherItems(tender.connection());
        } catch (const std::exception& e) {
            result.skipped << request.tender->words(
                QStringLiteral("%1：数据库无法读取 %2（%3）").arg(label, native(database), errorText(e)));
            continue;
        }

        const QString file = host.unitWorkFile(request.projectName, uw.sslh, uw.dwmc);
        std::unique_ptr<ReplacedFile> replaced;
        if (QFileInfo::exists(file)) {
            // An open file is skipped before the user is asked, so no question is put whose answer
            // could not be acted on.
            if (host.isOpen(file)) {
                result.skipped << QStringLiteral("%1：单位工程文件已打开，请关闭后再导入 %2").arg(label, native(file));
                continue;
            }
            // Without a callback to ask, the answer counts as no and the existing file is kept.
            if (!request.ask || !request.ask(replaceQuestion(file))) {
                result.skipped << QStringLiteral("%1：单位工程文件已存在，未覆盖 %2").arg(label, native(file));
                continue;
            }
            // The old file must be out of the way before create, which makes the new one under the
            // same name.
            replaced = std::make_unique<ReplacedFile>(file);
            if (!replaced->isAside()) {
                result.error = QStringLiteral("单位工程文件无法覆盖：%1").arg(native(file));
                return result;
            }
        }
        std::unique_ptr<ImportedUnitWork> target = host.create(request.projectName, uw.sslh, uw.dwmc, uw.gcxxz);
        // On this path the destructor of replaced puts the old file back.
        if (!target) {
            result.skipped << QStringLiteral("%1：未能新建单位工程").arg(label);
            continue;
        }
        try {
            const int specialty = specialtyNumber(uw.specialty);
            // Number 1 (建筑) writes nothing and leaves the new unit work's information as created;
            // an unknown specialty text counts as 1 as well.
            if (specialty != 1) {
                grid::GridModel& info = target->info();
                // The numbers start at 1 and the list at 0: 安装 is number 3, so entry 2 supplies
                // the text and "3" goes into the code column. Both cells are set before the
                // dependent rows are refreshed.
                info.setText(InfoRows::Specialty, InfoColumns::Value, specialtyTexts()[specialty - 1]);
                info.setText(InfoRows::Specialty, InfoColumns::Code, QString::number(specialty));
                target->refreshInfoRow(InfoRows::Specialty);
            }
            // The unit work's own client and area, else the project's.
            const QString client = particulars.client.isEmpty() ? request.project.client : particulars.client;
            const QString area = particulars.area.isEmpty() ? request.project.area : particulars.area;
            if (!client.isEmpty())
                target->info().setText(InfoRows::Client, InfoColumns::Value, client);
            if (!area.isEmpty())
                target->info().setText(InfoRows::BuildingArea, InfoColumns::Value, area);
            // request.library is dereferenced without a test, so the caller must supply it
            // whenever a unit work gets this far. One lookup serves both sheets.
            LibraryLookup lookup(*request.library, target->billSpec());
            grid::GridModel& subItems = target->sheet(EditorGrid::SubItems);
            writeTenderRows(subItems, bills, false, lookup, modFuction::QuantityFormat);
            editor::RefreshXH(subItems, kBillPricing);
            target->fitNameColumn(EditorGrid::SubItems);
            grid::GridModel& measureSheet = target->sheet(EditorGrid::Measures);
            writeTenderRows(measureSheet, measures, true, lookup, modFuction::QuantityFormat);
            target->fitNameColumn(EditorGrid::Measures);
            target->loadJSCS();
            // The measures are numbered after loadJSCS, unlike the bills above, so that the rate
            // lines it adds are counted in the numbering.
            editor::RefreshXH(measureSheet, kBillPricing);
            // The owner's provisional sums and specialist-work estimates go into the bid as the
            // tender states them: a bid without them states a wrong total.
            if (!otherItems.isEmpty()) {
                QString why;
                // A refusal here does not fail the import: the unit work is still saved, and the
                // amounts and the reason go to notCarried for the user to enter by hand.
                if (target->carryOtherItems(otherItems, &why))
                    carried << QStringLiteral("%1：%2").arg(label, carriedText(otherItems));
                else
                    notCarried << QStringLiteral("%1：%2（%3）").arg(label, carriedText(otherItems), why);
            }
            // A refused save is turned into an exception so that it takes the same clean-up path
            // as the other failures.
            if (!target->save())
                throw AppError(0, QStringLiteral("BakPro"), QStringLiteral("单位工程没有保存"));
            target->close();
        } catch (const std::exception& e) {
            // No editor stays open over a half-filled unit work, and no file of it stays.
            target->discard();
            target.reset();
            // Needed for a unit work that replaced nothing, where no restore() follows to clear
            // the new file away.
            QFile::remove(file);
            if (replaced)
                replaced->restore();
            host.refreshTree();
            result.error = QStringLiteral("单位工程“%1”导入失败，已将其删除：%2").arg(label, errorText(e));
            return result;
        }
        if (replaced)
            replaced->drop();
        result.created << file;
        result.carried << carried;
        result.notCarried << notCarried;
    }
    host.refreshTree();
    // True even when every unit work was skipped; the caller has to look at created and skipped to
    // know what was done.
    result.ok = true;
    return result;
}

// ---- the editor behind an imported unit work ----------------------------------------------------

namespace {

// Holds the window without owning it. After close() or discard() the window may be gone, and of
// the methods only those two test for that, so the others must not be called afterwards.
class EditorUnitWork : public ImportedUnitWork {
public:
    EditorUnitWork(frmEdit& window, std::function<void(grid::GridModel&, int)> refresh)
        : m_window(&window), m_refresh(std::move(refresh))
    {
    }
    grid::GridModel& info() override { return *m_window->vsfEdit(EditorGrid::Info); }
    void refreshInfoRow(int row) override
    {
        // The refresh function may be empty, in which case the dependent rows stay as they are.
        if (m_refresh)
            m_refresh(info(), row);
    }
    grid::GridModel& sheet(int gridIndex) override { return *m_window->vsfEdit(gridIndex); }
    void fitNameColumn(int gridIndex) override
    {
        if (grid::GridWidget* view = m_window->gridView(gridIndex))
            view->fitColumnWidth(SheetColumns::Name, 100);
    }
    long billSpec() const override
    {
        return m_window->vsfEdit(EditorGrid::SubItems)->colData(FBSettings::BillSpecCol).toInt();
    }
    void loadJSCS() override { m_window->parts().measuresPart().LoadJSCS(); }
    bool carryOtherItems(const TenderOtherItems& items, QString* error) override
    {
        return m_window->parts().otherItems().carryDetailLines(items.provisional, items.specialist, error);
    }
    bool save() override { return m_window->BakPro(true, false, true); }
    void close() override { closeWindow(); }
    void discard() override
    {
        // Tested before slotRecord() is read, because discard() also runs when the failure came
        // after the window had already gone.
        if (!m_window)
            return;
        // Nothing of it is kept: no question, no save on closing.
        PrjWindowInfo& slot = m_window->slotRecord();
        slot.NeedSave = 0;
        slot.SaveOnClose = 0;
        closeWindow();
    }

private:
    void closeWindow()
    {
        if (!m_window)
            return;
        // Inside the MDI area the surrounding subwindow is closed, as closing the editor alone
        // would not close its frame; an editor with another parent or none is closed itself.
        QWidget* top = qobject_cast<QMdiSubWindow*>(m_window->parentWidget()) ? m_window->parentWidget() : m_window.data();
        top->close();
    }

    // A QPointer turns null when the window is deleted, which is what the tests in discard() and
    // closeWindow() rely on.
    QPointer<frmEdit> m_window;
    std::function<void(grid::GridModel&, int)> m_refresh;
};

}  // namespace

std::unique_ptr<ImportedUnitWork> editorUnitWork(frmEdit& window, std::function<void(grid::GridModel&, int)> refreshInfoRow)
{
    return std::make_unique<EditorUnitWork>(window, std::move(refreshInfoRow));
}

QString HookedImportHost::unitWorkFile(const QString& project, const QString& singleWorks, const QString& unitWork)
{
    // With the hook not filled the path is empty; projectFolder then returns an empty folder, and
    // the question about an existing project is not asked.
    const auto& make = ebid::hooks().unitWorkFile;
    return make ? make(project, singleWorks, unitWork) : QString();
}

bool HookedImportHost::isOpen(const QString& file) { return modMDI::IsPrjOpen(file, false); }

std::unique_ptr<ImportedUnitWork> HookedImportHost::create(const QString& project, const QString& singleWorks,
                                                           const QString& unitWork, const QString& identifier)
{
    const auto& newPrj = ebid::hooks().newPrj;
    if (!newPrj)
        return nullptr;
    auto* window = qobject_cast<frmEdit*>(newPrj(project, singleWorks, unitWork, identifier));
    // Covers both a hook that returned no window and one whose window is not a frmEdit. ImportJNZB
    // reports a nullptr as a skipped unit work.
    if (!window)
        return nullptr;
    return editorUnitWork(*window, ebid::hooks().refreshNewInfoRow);
}

void HookedImportHost::refreshTree()
{
    if (const auto& refresh = ebid::hooks().refreshAll)
        refresh();
}

}  // namespace jinan
