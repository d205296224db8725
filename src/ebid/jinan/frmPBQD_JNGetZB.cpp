/*
 * Lets the user pick a tender file, lists its unit works in an editable grid and turns them into
 * project files. cmdLoad_Click fills m_source, m_listing and the grid together; ImportJNZB then
 * takes the unit works from the grid, so typed changes count, and the project's data from the
 * listing. The import itself talks to the user through callbacks set here. The window closes after
 * a success and stays open after a failure or a cancel.
 */
#include "ebid/jinan/frmPBQD_JNGetZB.h"

#include "ebid/jinan/JinanExport.h"
#include "ebid/jinan/JinanTenderImport.h"
#include "editor/sheets/EditorEnvironment.h"
#include "foundation/AppError.h"
#include "platform/grid/GridWidget.h"
#include "platform/ui/FileDialog.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/frmProcess.h"
#include "storage/StorageFolders.h"

#include <QApplication>
#include <QEventLoop>
#include <QHBoxLayout>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

namespace {

// The pause after the completion tip: the screen keeps painting, the user's input waits.
void pause(int milliseconds)
{
    // The timer is tied to the local loop and ends it; exec returns only then, so the caller
    // simply waits at this line.
    QEventLoop loop;
    QTimer::singleShot(milliseconds, &loop, &QEventLoop::quit);
    loop.exec(QEventLoop::ExcludeUserInputEvents);
}

}  // namespace

frmPBQD_JNGetZB::frmPBQD_JNGetZB(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmPBQD_JNGetZB"));
    setWindowTitle(QStringLiteral("导入招标文件"));
    jinan::InitTenderGrid(m_grid, true);
    m_view = new grid::GridWidget(&m_grid, this);
    m_view->setObjectName(QStringLiteral("vsfGc"));
    const auto button = [this](const char* name, const QString& caption) {
        auto* b = new QPushButton(caption, this);
        b->setObjectName(QLatin1String(name));
        // Keeps Enter from pressing a button, which a QDialog would otherwise do with its push
        // buttons.
        b->setAutoDefault(false);
        return b;
    };
    m_cmdLoad = button("cmdLoad", QStringLiteral("浏览招标文件"));
    m_cmdGet = button("cmdGet", QStringLiteral("生成工程文件"));
    m_cmdCancel = button("cmdCancel", QStringLiteral("取消"));
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(m_cmdLoad);
    buttons->addStretch();
    buttons->addWidget(m_cmdGet);
    buttons->addWidget(m_cmdCancel);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_view, 1);
    layout->addLayout(buttons);
    resize(720, 420);

    // Only the names and the specialty are typed into; the numbers and hidden values stay.
    connect(m_view, &grid::GridWidget::beforeEdit, this, [](grid::EditEvent* e) {
        namespace T = jinan::TenderGridColumns;
        // The event comes before the cell opens, so cancelling it here means the other columns
        // never go into edit mode.
        if (e->col != T::FileName && e->col != T::SingleWorks && e->col != T::UnitWork && e->col != T::Specialty)
            e->cancel = true;
    });
    connect(m_cmdLoad, &QPushButton::clicked, this, [this] { cmdLoad_Click(); });
    connect(m_cmdGet, &QPushButton::clicked, this, [this] { ImportJNZB(); });
    connect(m_cmdCancel, &QPushButton::clicked, this, &QDialog::reject);
}

frmPBQD_JNGetZB::~frmPBQD_JNGetZB() = default;

void frmPBQD_JNGetZB::cmdLoad_Click()
{
    // Opens where the Jinan packages lie, <program folder>/济南接口.
    const QString path = ui::getOpenFileName(QStringLiteral("导入招标文件..."), jinan::outputRoot(storage::AppPath()),
                                             QStringLiteral("招标文件(*.招标清单)|*.招标清单|招标文件(*.单项招标)|*.单项招标"));
    // A dismissed dialog gives no usable path; nothing is changed then.
    if (path.size() < 2)
        return;
    // A file that cannot be read is told and leaves the list as it was.
    jinan::TenderSource source;
    // Source and listing are read into locals first. Only when both steps succeed do they replace
    // the members, so grid, source and listing always belong to the same file.
    QString error;
    jinan::TenderListing listing;
    // The order matters: the path of the single-item database is asked for only after open has
    // succeeded. Either step leaves its reason in error, which the source then puts into words.
    if (!source.open(path, &error) || !jinan::LoadZBGC(source.singleItemPath(), &listing, &error)) {
        ui::MsgBox(source.words(error), ui::Buttons::Ok, ui::Icon::Warning);
        return;
    }
    m_source = std::move(source);
    m_listing = listing;
    jinan::InitTenderGrid(m_grid, true);
    jinan::fillTenderGrid(m_grid, m_listing.unitWorks);
}

void frmPBQD_JNGetZB::ImportJNZB()
{
    jinan::HookedImportHost hooked;
    // A host set from outside takes precedence; otherwise the local one serves, which lives until
    // this method returns and so outlasts the import.
    jinan::TenderImportHost& host = m_host ? *m_host : hooked;
    const QList<jinan::TenderUnitWork> unitWorks = jinan::tenderUnitWorksOf(m_grid);
    ui::frmProcess& progress = ui::frmProcess::instance();
    jinan::TenderImportResult result;
    // With no unit works there is nothing to convert: the tree is refreshed and the run counts as
    // a success, so the tip, the pause and the closing follow as usual.
    if (unitWorks.isEmpty()) {
        host.refreshTree();
        result.ok = true;
    } else {
        progress.SetTip(QStringLiteral("正在进行数据转换"), 3);
        progress.SetProcess(int(unitWorks.size()));
        jinan::TenderImportRequest request;
        // Passed as a pointer, so m_source has to stay unchanged while the import runs.
        request.tender = &m_source;
        request.projectName = m_listing.projectName;
        request.project = m_listing.project;
        request.unitWorks = unitWorks;
        request.library = &editor::mainConnection();
        request.ask = [](const QString& question) {
            return ui::MsgBox(question, ui::Buttons::YesNo, ui::Icon::Question) == ui::Answer::Yes;
        };
        // The total is ignored because SetProcess has already been given the number of unit works.
        request.progress = [&progress](int done, int) { progress.ProcessValue(done); };
        request.chooseProject = [](const QString& existing, const QString& fresh) {
            switch (ui::MsgBox(jinan::projectChoiceQuestion(existing, fresh), ui::Buttons::YesNoCancel, ui::Icon::Question)) {
            case ui::Answer::Yes: return jinan::ProjectChoice::Existing;
            case ui::Answer::No: return jinan::ProjectChoice::Fresh;
            // Dismissing the box counts as cancel, so neither project is chosen by accident.
            default: return jinan::ProjectChoice::Cancel;
            }
        };
        try {
            result = jinan::ImportJNZB(request, host);
        } catch (const std::exception& e) {
            // The exception becomes an error text in the result, so it is told in the same box as
            // an ordinary failure and does not leave the click handler.
            result.error = errorDescription(e);
        }
    }
    // Asked before ok, since a cancel is the user's own choice and must not show an error box.
    if (result.cancelled) {
        // Nothing was made: the list stays for another try.
        progress.SetTip(QString());
        progress.SetProcess(0);
        return;
    }
    if (!result.ok) {
        progress.SetTip(QString());
        ui::MsgBox(result.error, ui::Buttons::Ok, ui::Icon::Warning);
        return;
    }
    progress.SetProcess(0);
    progress.SetTip(QStringLiteral("数据转换完成！"), 2);
    // Lets the finished tip be painted before the wait begins, which matters when m_wait does not
    // run an event loop itself.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    // A function set in m_wait replaces the real pause and receives the same 1000 milliseconds.
    if (m_wait)
        m_wait(1000);
    else
        pause(1000);
    progress.SetTip(QString());
    // A success ends with the tip alone; unit works passed over, and the other items carried from
    // the tender, are told in a box.
    if (const QString report = jinan::importReport(result); !report.isEmpty())
        ui::MsgBox(report, ui::Buttons::Ok, ui::Icon::Information);
    // Comes after the report box, so the window is still there as long as the user reads it.
    close();
}
