#pragma once
#include <QApplication>
#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QPointer>
#include <QString>
#include <QTemporaryDir>

#include <gtest/gtest.h>
#include <functional>
#include <initializer_list>
#include <memory>
#include <utility>

#include "editor/sheets/EditorEnvironment.h"
#include "editor/sheets/EditorTestSupport.h"
#include "editor/sheets/SheetColumns.h"
#include "editor/sheets/UnitWorkPages.h"
#include "editor/window/frmEdit.h"
#include "platform/db/Connection.h"
#include "platform/grid/GridFile.h"
#include "platform/grid/GridModel.h"
#include "platform/ui/CommandBars.h"
#include "platform/ui/MessageBox.h"
#include "startup/AppFolders.h"
#include "storage/BackupStore.h"
#include "storage/PrjWindowInfo.h"
#include "storage/SaveLog.h"
#include "storage/StorageFolders.h"
#include "storage/UnitWorkFile.h"
#include "storage/modMDI.h"

// A program folder in a temporary directory with a small main database, the editor's environment
// pointing at it, and unit works laid out as the open-window code leaves them: the unit-work file
// in the project tree 清单文件/办公楼/主楼 (project and single-works folders with their
// MVPJ.tag markers), and the slot with its working folder and information file.
namespace wintest {

using edtest::readFile;
using edtest::writeFile;

// Answers each message box through a function (and records it), so that a test can act while a
// box of a running procedure is open.
class CallbackResponder : public ui::MessageResponder {
public:
    explicit CallbackResponder(std::function<ui::Answer(const ui::MessageRequest&)> answer)
        : m_answer(std::move(answer)), m_previous(ui::setMessageResponder(this)) {}
    ~CallbackResponder() override { ui::setMessageResponder(m_previous); }
    ui::Answer answer(const ui::MessageRequest& request) override
    {
        m_requests << request;
        return m_answer(request);
    }
    QStringList texts() const
    {
        QStringList t;
        for (const auto& r : m_requests)
            t << r.text;
        return t;
    }
    QList<ui::MessageRequest> m_requests;

private:
    std::function<ui::Answer(const ui::MessageRequest&)> m_answer;
    ui::MessageResponder* m_previous;
};

// Lays out a sheet row as entry leaves it: a node at the outline level, the level in its column,
// and the cells given.
inline void setSheetRow(grid::GridModel& g, int r, int level, std::initializer_list<std::pair<int, const char*>> cells)
{
    g.setNode(r, true);
    g.setOutlineLevel(r, level);
    g.setText(r, SheetColumns::Level, QString::number(level));
    for (const auto& [col, text] : cells)
        g.setText(r, col, QString::fromUtf8(text));
}

struct UnitWorkSetup {
    qint32 mode = kBillPricing;
    QString name = QStringLiteral("土建工程");
    QString project = QStringLiteral("办公楼");
    QString singleWorks = QStringLiteral("主楼");  // empty: the unit work lies in the project folder
    int unitDisplay = UnitDisplay::BaseUnits;
    long normSystem = 1;
    QString region = QStringLiteral("JN");
    QString regionName = QStringLiteral("济南");
};

class WindowFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        storage::setProgramFolder(dir.path());
        edtest::createMainDatabase(mainConn, path(QStringLiteral("SysData/BillMain.mdb")));
        // The main norm system's database, with the part names the sheet bar lists.
        normSystemConn.open(path(QStringLiteral("SysData/HJ.mdb")), QString(), db::Connection::OpenMode::CreateIfMissing);
        normSystemConn.executeScript(QStringLiteral(
            "CREATE TABLE D_Part (Code TEXT, PartName TEXT);"
            "INSERT INTO D_Part VALUES ('1', '土石方工程');"
            "INSERT INTO D_Part VALUES ('2', '砌筑工程');"));
        mainConn.executeScript(QStringLiteral(
            "CREATE TABLE S_DQ (CoreCode TEXT COLLATE NOCASE, CoreName TEXT, DJCode TEXT, BaseCode TEXT, BaseName TEXT);"
            "CREATE TABLE S_TDQ (CoreCode TEXT COLLATE NOCASE, CoreName TEXT, DJCode TEXT, BaseCode TEXT, BaseName TEXT);"
            "INSERT INTO S_DQ VALUES ('JN', '济南', 'JN1', 'Z8', '定额15(76)');"
            "INSERT INTO S_TDQ VALUES ('QD', '青岛', 'QD1', 'Z', '定额03');"));
        // The fee tables the fee tab reads, without rows: no template rows, no system fee sheet.
        mainConn.executeScript(QStringLiteral(
            "CREATE TABLE Billfy (BillSys TEXT COLLATE NOCASE, Code INTEGER, Name TEXT, CostRate REAL NOT NULL DEFAULT 0,"
            " Base TEXT, Description TEXT, FLCode INTEGER NOT NULL DEFAULT 0);"
            "CREATE TABLE fl (DWKind INTEGER, ZYKind INTEGER, GCKind INTEGER, FYKind INTEGER, FL REAL);"));
        for (int i = 1; i <= 5; ++i)
            mainConn.executeScript(QStringLiteral(
                "CREATE TABLE FY_%1 (Code INTEGER, Name TEXT, CostRate REAL NOT NULL DEFAULT 0, Description TEXT,"
                " Base TEXT, FLCode INTEGER NOT NULL DEFAULT 0, ColName TEXT, AreaCode TEXT COLLATE NOCASE);").arg(i));
        QDir().mkpath(storage::BakPath());
        // The shipped fee-class template, as the first start copies it: norm-mode fee steps read it.
        QDir().mkpath(path(QStringLiteral("UserData")));
        QFile::copy(qEnvironmentVariable("MOFAN_REFDATA_DIR") + QStringLiteral("/UserData/qf"), path(QStringLiteral("UserData/qf")));
        // The resource-analysis template: entering the materials or fee tab of an unanalysed unit
        // work runs the analysis, which reads the program folders.
        QFile::copy(qEnvironmentVariable("MOFAN_REFDATA_DIR") + QStringLiteral("/UserData/GCCJ.mdb"),
                    path(QStringLiteral("UserData/GCCJ.mdb")));
        QFile::setPermissions(path(QStringLiteral("UserData/GCCJ.mdb")), QFile::ReadOwner | QFile::WriteOwner);
        // The report lists, the cover templates and the print settings: entering the reports tab
        // reads them, showing a cover fills its template.
        QDir().mkpath(path(QStringLiteral("SysFile/PrintSet")));
        for (const char* name : {"SysFile/PrintSet/QDBFn", "SysFile/PrintSet/QDBFn1", "SysFile/PrintSet/QDBFn2",
                                 "UserData/UserSetP", "UserData/UserSetT"})
            QFile::copy(qEnvironmentVariable("MOFAN_REFDATA_DIR") + QLatin1Char('/') + QLatin1String(name),
                        path(QString::fromLatin1(name)));
        const QDir shippedCovers(qEnvironmentVariable("MOFAN_REFDATA_DIR") + QStringLiteral("/SysFile/PrintSet"));
        for (const QString& name : shippedCovers.entryList({QStringLiteral("FM*")}, QDir::Files))
            QFile::copy(shippedCovers.filePath(name), path(QStringLiteral("SysFile/PrintSet/") + name));
        modStart::RecordAppFolders(dir.path());
        settings = {{editor::kSettingAutosaveMinutes, 0}, {editor::kSettingBackupsKept, 5},
                    {editor::kSettingAmountFormat, 1}, {editor::kSettingQuantityDecimals, 3}};
        clock = QDateTime(QDate(2024, 3, 1), QTime(9, 0, 30));
        applyEnvironment();
    }

    void TearDown() override
    {
        for (const QPointer<frmEdit>& w : windows)
            delete w.data();
        windows.clear();
        PrjWindows.reset();
        EditWindows.reset();
        editor::setEnvironment({});
        storage::setProgramFolder(QString());
    }

    // The environment with the fixture's database, settings, clock, printer and bars; `change`
    // adjusts it first.
    void applyEnvironment(const std::function<void(editor::Environment&)>& change = {})
    {
        editor::Environment env;
        env.mainConnection = [this] { return &mainConn; };
        env.setting = [this](int id) { return settings.value(id); };
        env.now = [this] { return clock; };
        env.wait = [](int) {};
        env.defaultPrinter = [this] { return printer; };
        env.normSystemPosition = [](long) { return 0; };
        env.openNormSystem = [this](int) -> db::Connection* { return &normSystemConn; };
        env.projectRoots = [this] {
            return ProjectRootFolders{path(QStringLiteral("清单文件")), path(QStringLiteral("定额文件"))};
        };
        if (change)
            change(env);
        editor::setEnvironment(env);
    }

    QString path(const QString& rel) const { return dir.path() + QLatin1Char('/') + rel; }

    // Prepares a unit work: its file in the project tree and an open slot (no window yet).
    int prepareUnitWork(const UnitWorkSetup& setup = {})
    {
        const int slot = PrjWindows.grow();
        EditWindows.grow();
        PrjWindowInfo& r = PrjWindows[slot];
        r.SlotState = 0;
        r.PricingMode = setup.mode;
        r.FileExt = containerExtension(setup.mode);
        r.InfoExt = infoExtension(setup.mode);
        r.UnitName = setup.name;
        const QString root = path(setup.mode == kNormPricing ? QStringLiteral("定额文件") : QStringLiteral("清单文件"));
        const QString projectFolder = root + QLatin1Char('/') + setup.project;
        r.FileFolder = setup.singleWorks.isEmpty() ? projectFolder : projectFolder + QLatin1Char('/') + setup.singleWorks;
        r.SlotFolder = path(QStringLiteral("Prj/%1").arg(slot));
        r.WorkFolder = r.SlotFolder + QLatin1Char('/') + setup.name;
        r.UndoFolder = r.WorkFolder + QStringLiteral("/Undo");
        QDir().mkpath(r.UndoFolder);
        writeFile(projectFolder + QStringLiteral("/MVPJ.tag"), QByteArray("project"));
        if (!setup.singleWorks.isEmpty())
            writeFile(r.FileFolder + QStringLiteral("/MVPJ.tag"), QByteArray());

        UnitWorkPages pages(r, mainConn);
        pages.NewUnitWork();
        grid::GridModel& info = pages.vsfEdit(EditorGrid::Info);
        const auto value = [&](int row, const QString& text, const QString& code = {}) {
            info.setText(row, InfoColumns::Value, text);
            if (!code.isNull())
                info.setText(row, InfoColumns::Code, code);
        };
        value(InfoRows::UnitNameAgain, setup.name);
        value(InfoRows::ProjectName, setup.project);
        value(InfoRows::SingleWorksName, setup.singleWorks);
        value(InfoRows::UnitWorkTitle, setup.name);
        value(InfoRows::UnitDisplay, setup.unitDisplay == UnitDisplay::BaseUnits ? QStringLiteral("基本单位")
                                                                                   : QStringLiteral("定额单位"),
              QString::number(setup.unitDisplay));
        value(InfoRows::Specialty, QStringLiteral("建筑工程"), QStringLiteral("1"));
        value(InfoRows::NormSystem, QStringLiteral("山东省建筑工程消耗量定额"), QStringLiteral("1"));
        info.setText(InfoRows::NormSystem, InfoColumns::NormSystemNumber, QString::number(setup.normSystem));
        value(InfoRows::ProjectClass, QStringLiteral("一类"), QStringLiteral("1"));
        value(InfoRows::Region, setup.regionName, setup.region);
        grid::GridModel& sheet = pages.vsfEdit(EditorGrid::SubItems);
        sheet.setText(1, SheetColumns::Code, QStringLiteral("010101001001"));
        sheet.setText(1, SheetColumns::Name, QStringLiteral("平整场地"));
        sheet.setText(1, SheetColumns::Quantity, QStringLiteral("120.50"));
        pages.SaveDWInfo();
        pages.SaveDWFile(r.WorkFolder);
        EXPECT_TRUE(modMDI::ZipOneFile({r.WorkFolder, r.InfoFilePath()}, r.FilePath(), false, nullptr, pages.msFileTag));
        SaveLog.clear();
        modMDI::LoadPrjInfo(r, info);
        return slot;
    }

    // The editor window of a prepared slot (not shown).
    frmEdit* openWindow(int slot)
    {
        auto* w = new frmEdit(slot);
        EditWindows.set(slot, w);
        windows << w;
        return w;
    }

    frmEdit* openUnitWork(const UnitWorkSetup& setup = {}) { return openWindow(prepareUnitWork(setup)); }

    // The editor window of a prepared slot, shown and active on its sub-items tab.
    frmEdit* showWindow(int slot)
    {
        frmEdit* w = openWindow(slot);
        w->resize(1200, 700);
        w->show();
        w->activateWindow();
        QApplication::processEvents();
        w->setTab(frmEdit::SubItemTab);
        QApplication::processEvents();
        return w;
    }

    // The fee lines the fee tab starts from: the four summary fees of region JN and the two lines
    // of bill fee template A1.
    void seedFeeTemplates()
    {
        mainConn.executeScript(QStringLiteral(
            "INSERT INTO FY_1 VALUES (1,'分部分项工程费',0,'','A',0,'FBFX','JN');"
            "INSERT INTO FY_1 VALUES (2,'措施项目费',0,'','B',0,'CSXM','JN');"
            "INSERT INTO FY_1 VALUES (3,'安全文明施工费',3.7,'','1+2',3,'AQWMF','JN');"
            "INSERT INTO FY_1 VALUES (4,'工程费用合计',0,'','1+...+3',0,'ZJ','JN');"
            "INSERT INTO Billfy VALUES ('A1',1,'人材机合计',0,'A','',0);"
            "INSERT INTO Billfy VALUES ('A1',2,'企业管理费',20,'1','',1);"));
    }

    // A new slot for a saved and closed unit work, opened from its file as the project manager
    // opens it (no window yet); 0 when the file does not open.
    int reopenSlot(const PrjWindowInfo& saved)
    {
        const int again = PrjWindows.grow();
        EditWindows.grow();
        PrjWindowInfo& r = PrjWindows[again];
        r.SlotState = 0;
        r.PricingMode = saved.PricingMode;
        r.FileExt = saved.FileExt;
        r.InfoExt = saved.InfoExt;
        r.UnitName = saved.UnitName;
        r.FileFolder = saved.FileFolder;
        r.SlotFolder = path(QStringLiteral("Prj/%1").arg(again));
        r.WorkFolder = r.SlotFolder + QLatin1Char('/') + r.UnitName;
        r.UndoFolder = r.WorkFolder + QStringLiteral("/Undo");
        if (!modMDI::OpenPrjFile(saved.FilePath(), r.SlotFolder)) {
            ADD_FAILURE() << "the saved unit work does not open: " << saved.FilePath().toStdString();
            return 0;
        }
        return again;
    }

    // The main window's command bars with the tools the editor drives.
    ui::CommandBars* makeMainBars()
    {
        mainHost = std::make_unique<QWidget>();
        auto* bars = new ui::CommandBars(mainHost.get());
        QList<ui::ToolDef> edit;
        for (const char* key : {"miEAdd", "miEInsert", "miEDelete", "miECut", "miECopy", "miEPaste", "miEUndo",
                                "miERedo", "NodeOpen", "NodeClose", "miEFind", "miEAnalyz", "miEZFTH",
                                "miEDeunit", "miEBaseunit", "miFFile", "miFFileOrder1"}) {
            ui::ToolDef t;
            t.key = QString::fromLatin1(key);
            t.caption = t.key;
            edit << t;
        }
        QList<ui::ToolDef> status;
        for (const char* key : {"miStatusWork", "miStatusUnit", "miStatusClass", "miStatusDQ", "miStatusType", "miStatusRow"}) {
            ui::ToolDef t;
            t.key = QString::fromLatin1(key);
            t.kind = ui::ToolKind::Label;
            status << t;
        }
        ui::BandDef editBand{QStringLiteral("popEdit"), ui::BandKind::Popup, QString(), edit};
        ui::BandDef statusBand{QStringLiteral("barStatus"), ui::BandKind::Status, QString(), status};
        ui::BandDef left{QStringLiteral("barLeft"), ui::BandKind::Docked, QStringLiteral("指引"), {}};
        ui::BandDef bottom{QStringLiteral("barBottom"), ui::BandKind::Docked, QStringLiteral("子目信息"), {}};
        left.dock = ui::DockArea::Left;
        bottom.dock = ui::DockArea::Bottom;
        bars->build({editBand, statusBand, left, bottom});
        bars->setBandVisible(QStringLiteral("barLeft"), true);
        bars->setBandVisible(QStringLiteral("barBottom"), true);
        applyEnvironment([bars](editor::Environment& env) { env.mainBars = bars; });
        return bars;
    }

    int backupRows(const QString& source)
    {
        BackupStore store;
        return store.count(source);
    }

    // A page file of the window's unit work, and the grid it holds.
    QString page(frmEdit* w, const QString& name) { return w->slotRecord().WorkFolder + QLatin1Char('/') + name; }

    grid::GridModel loadPage(frmEdit* w, const QString& name)
    {
        grid::GridModel g;
        EXPECT_TRUE(grid::GridFile::load(page(w, name), g)) << name.toStdString();
        return g;
    }

    QTemporaryDir dir;
    db::Connection mainConn;
    db::Connection normSystemConn;
    QMap<int, long> settings;
    QDateTime clock;
    QString printer = QStringLiteral("打印到PDF文件");
    QList<QPointer<frmEdit>> windows;
    std::unique_ptr<QWidget> mainHost;
};

}  // namespace wintest
