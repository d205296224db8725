/*
 * Builds the surroundings the entry core needs and records what it calls. SetUp registers system
 * 1, installs an editor environment whose functions answer from the systems map, and calls
 * prepare(), which builds slot, pages, region and core in that order. A test may then add norm
 * systems or call prepare() again for another mode; the installed systems stay. The core works on
 * the sheets in pages, which tests read through sheet() and cell(), and its hooks append to calls.
 */
#pragma once
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <gtest/gtest.h>
#include <map>
#include <memory>

#include "common/RefData.h"
#include "editor/entry/EntryCore.h"
#include "editor/sheets/EditorEnvironment.h"
#include "editor/sheets/EditorRegion.h"
#include "editor/sheets/SheetColumns.h"
#include "editor/sheets/UnitWorkPages.h"
#include "foundation/AppError.h"
#include "foundation/modFuction.h"
#include "platform/db/Connection.h"
#include "platform/grid/GridModel.h"
#include "platform/ui/RecordingResponder.h"
#include "startup/NormBase.h"
#include "storage/PrjWindowInfo.h"

// A unit work on copies of the shipped main database and norm system (system 1 at position 1,
// region 济南), with small norm-system databases of the shipped layout for what the sample
// lacks, an entry core on the unit work's sheets, and hooks that record their calls.
namespace entrytest {

namespace C = SheetColumns;

using testdata::normSchema;
using testdata::refdata;

// A norm-system record as the norm-system table holds it.
inline modStart::NormBaseRecord systemRecord(long position, long code, long kind, QString db = {})
{
    // MixmateStart is 8000 for each record made here, so material code 8105 is mix number 105.
    modStart::NormBaseRecord r;
    r.XH = position;
    r.SystemCode = code;
    r.Name = QStringLiteral("定额系统%1").arg(code);
    r.DbName = db;
    r.Kind = kind;
    r.ZC = 1;
    r.MixmateStart = 8000;
    r.BaseCore = QStringLiteral("Z8");
    return r;
}

// What the hooks were called with.
struct HookCall {
    // Arguments a hook does not have stay 0, and the comparison covers all three.
    QString name;
    int a = 0;
    int b = 0;
    int c = 0;
    bool operator==(const HookCall& o) const { return name == o.name && a == o.a && b == o.b && c == o.c; }
};
// Lets GoogleTest print a failed comparison readably; it must stay in the namespace of HookCall to
// be found.
inline std::ostream& operator<<(std::ostream& os, const HookCall& h)
{
    return os << h.name.toStdString() << "(" << h.a << "," << h.b << "," << h.c << ")";
}

class EntryFixture : public testdata::ShippedDatabasesFixture {
protected:
    void SetUp() override
    {
        ShippedDatabasesFixture::SetUp();
        // On this return pages and core are still null, so a derived SetUp must check before it
        // uses them.
        if (!ready())
            return;
        addSystemFile(1, systemRecord(1, 1, 1, QStringLiteral("HJ.mdb")), path(QStringLiteral("SysData/HJ.mdb")));

        editor::Environment env;
        env.mainConnection = [this] { return &mainConn; };
        // The map is keyed by position, so a code needs a walk through it. 0 means no such system;
        // of two systems with one code the lower position wins.
        env.normSystemPosition = [this](long code) {
            for (const auto& [position, system] : systems)
                if (system.record.SystemCode == code)
                    return position;
            return 0;
        };
        // Error 9, subscript out of range, reports a position without a system; systems[position]
        // would quietly insert an empty one instead.
        env.normSystem = [this](int position) {
            const auto it = systems.find(position);
            if (it == systems.end())
                throw AppError(9, QStringLiteral("NormBaseInfo"), QStringLiteral("下标越界"));
            return it->second.record;
        };
        env.openNormSystem = [this](int position) -> db::Connection* {
            const auto it = systems.find(position);
            if (it == systems.end())
                throw AppError(9, QStringLiteral("NormBaseConnections"), QStringLiteral("下标越界"));
            // Opened at first use, so a wrong path shows up here and not in addSystemFile(). The
            // map keeps ownership of the connection.
            if (!it->second.conn->isOpen())
                it->second.conn->open(it->second.path);  // throws for a missing database
            return it->second.conn.get();
        };
        editor::setEnvironment(env);
        modFuction::SetNumberFormat(3);
        modFuction::SetAmountFormat(1);

        prepare(kBillPricing, UnitDisplay::BaseUnits);
    }

    void TearDown() override
    {
        // The core was built on *pages, so it goes first. The environment's functions capture this
        // fixture and must not outlive it.
        core.reset();
        pages.reset();
        editor::setEnvironment({});
    }

    // A fresh unit work of a mode and unit display, with the sheets in their empty form.
    void prepare(qint32 mode, int unitDisplay, int specialty = 1)
    {
        // The old core must go before the slot and pages it was built on are replaced.
        core.reset();
        slot = PrjWindowInfo();
        slot.SlotState = 0;
        slot.PricingMode = mode;
        slot.FileExt = containerExtension(mode);
        slot.InfoExt = infoExtension(mode);
        slot.UnitName = QStringLiteral("土建工程");
        slot.SlotFolder = path(QStringLiteral("Prj/1"));
        slot.WorkFolder = slot.SlotFolder + QStringLiteral("/土建工程");
        slot.UndoFolder = slot.WorkFolder + QStringLiteral("/Undo");
        slot.InfoCode[InfoRows::UnitDisplay] = unitDisplay;
        slot.InfoCode[InfoRows::Specialty] = specialty;
        slot.InfoCode[InfoRows::NormSystem] = 1;
        QDir().mkpath(slot.UndoFolder);
        pages = std::make_unique<UnitWorkPages>(slot, mainConn);
        pages->applyPricingMode();
        pages->NewUnitWork();
        pages->setBillSpec(static_cast<long>(BillSpec::Spec2013));
        region = editor::RegionInfo();
        editor::SetCoreInfo(mainConn, 1, QStringLiteral("JN"), region);
        core = std::make_unique<editor::EntryCore>(*pages, region);
        core->mlMainSystemID = 1;
        core->mlMainSystemXH = 1;
        core->code.mlCurSystemID = 1;
        core->code.mlCurSystemXH = 1;
        // Reads gridIndex at each call, so a test can change sheets without a new prepare().
        core->currentGridIndex = [this] { return gridIndex; };
        calls.clear();
        // This hook gets the grid and not its index, so the address is compared: the measures
        // sheet is recorded as 3, any other as 2.
        core->hooks.TotalCurrentPrice = [this](grid::GridModel& g, int row) {
            calls.push_back({QStringLiteral("TotalCurrentPrice"), &g == &pages->vsfEdit(EditorGrid::Measures) ? 3 : 2, row});
        };
        core->hooks.TotalXJ = [this](int index) { calls.push_back({QStringLiteral("TotalXJ"), index}); };
        core->hooks.vsfEdit_AfterEdit = [this](int index, int row, int col) {
            calls.push_back({QStringLiteral("vsfEdit_AfterEdit"), index, row, col});
        };
    }

    // A norm-system database of the shipped layout filled by `sql`, installed at a position.
    void addSystem(int position, long code, long kind, const QString& sql)
    {
        const QString file = path(QStringLiteral("SysData/N%1.mdb").arg(position));
        {
            // The inner block closes this connection before the file is registered; the fixture's
            // own one opens it later. An empty sql leaves just the schema.
            db::Connection conn;
            conn.open(file, QString(), db::Connection::OpenMode::CreateIfMissing);
            db::Transaction t(conn);
            conn.executeScript(normSchema());
            if (!sql.isEmpty())
                conn.executeScript(sql);
            t.commit();
        }
        addSystemFile(position, systemRecord(position, code, kind, QStringLiteral("N%1.mdb").arg(position)), file);
    }

    void addSystemFile(int position, const modStart::NormBaseRecord& record, const QString& file)
    {
        System s;
        s.record = record;
        // The position given overrides the one in the record, so map key and XH cannot disagree.
        // An earlier system at this position is replaced and its connection destroyed.
        s.record.XH = position;
        s.path = file;
        s.conn = std::make_unique<db::Connection>();
        systems[position] = std::move(s);
    }

    db::Connection& systemConnection(int position)
    {
        // Goes through the environment, so a test gets the very connection the editor uses, opened
        // if need be.
        return *editor::openNormSystem(position);
    }

    grid::GridModel& sheet() { return pages->vsfEdit(gridIndex); }
    QString cell(int row, int col) { return sheet().text(row, col); }
    void select(int row) { sheet().setCurrentCell(row, C::Code); }

    // A bill row at `row` as the bill fill leaves it (outline node at level 0, its quantity).
    void putBill(int row, const QString& code, const QString& quantity = QStringLiteral("100"))
    {
        // The level is kept twice, as text in column Level and as the grid's outline level, and
        // both must agree. RowKind is 0 here and 1 in putNorm().
        grid::GridModel& g = sheet();
        g.setText(row, C::Code, code);
        g.setText(row, C::Name, QStringLiteral("清单") + code);
        g.setText(row, C::Quantity, quantity);
        g.setText(row, C::RowKind, QStringLiteral("0"));
        g.setText(row, C::Level, QStringLiteral("0"));
        g.setText(row, C::RecordId, QStringLiteral("4"));
        g.setNode(row, true);
        g.setOutlineLevel(row, 0);
    }

    // A norm row at `row` (outline node at level 1) with an amount.
    void putNorm(int row, const QString& code, int level = 1)
    {
        grid::GridModel& g = sheet();
        g.setText(row, C::Code, code);
        g.setText(row, C::Name, QStringLiteral("定额") + code);
        g.setText(row, C::RowKind, QStringLiteral("1"));
        g.setText(row, C::Level, QString::number(level));
        g.setText(row, C::RecordId, QStringLiteral("1"));
        g.setText(row, C::Amount, QStringLiteral("99.00"));
        g.setNode(row, true);
        g.setOutlineLevel(row, level);
    }

    PrjWindowInfo slot;
    // Declared before core, so that core is destroyed first even if TearDown did not run.
    std::unique_ptr<UnitWorkPages> pages;
    editor::RegionInfo region;
    std::unique_ptr<editor::EntryCore> core;
    int gridIndex = EditorGrid::SubItems;
    std::vector<HookCall> calls;

    struct System {
        modStart::NormBaseRecord record;
        QString path;
        std::unique_ptr<db::Connection> conn;
    };
    std::map<int, System> systems;
};

}  // namespace entrytest
