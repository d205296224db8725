/*
 * Copies two reference databases into a temporary folder, builds a unit work and an entry core
 * over the copies, and hands them to an import through the ImportTarget interface. open() has to
 * return true before anything that reaches the pages or the core is called, as both pointers are
 * null until then. The import reads and writes cells through sheet() and sends bills, norms and
 * materials to the core. beginRun() and endRun() bracket a run with a BulkEntry on that same core,
 * and emptySheet() brings the sheet back to one entry row between runs.
 */
#pragma once
// The benchmarks' unit work for the tender import: the shipped sample's main database and norm
// system, the entry operations headless, and the import target over them (the quantity import's
// benchmark keeps a sample of its own of the same making).
#include "editor/entry/BulkEntry.h"
#include "editor/entry/EntryCore.h"
#include "editor/sheets/EditorEnvironment.h"
#include "editor/sheets/EditorRegion.h"
#include "editor/sheets/SheetColumns.h"
#include "editor/sheets/UnitWorkPages.h"
#include "foundation/AppError.h"
#include "foundation/modFuction.h"
#include "imports/core/ImportTarget.h"
#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"
#include "platform/grid/GridModel.h"
#include "startup/NormBase.h"
#include "storage/PrjWindowInfo.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <memory>

namespace benchsample {

inline QString refdata(const QString& relative)
{
    QString dir = qEnvironmentVariable("MOFAN_REFDATA_DIR");
    // An unset variable and one set to nothing both read as empty, so either falls back to the
    // folder compiled in, which must be a string literal for the macro to build.
    if (dir.isEmpty())
        dir = QStringLiteral(MOFAN_BENCH_REFDATA_DIR);
    return dir + QLatin1Char('/') + relative;
}

// An empty unit work of the shipped sample (its bill library and norm system 1, region 济南) as an
// import's target: the entry operations run headless (EntryCore), the cell-edit handler is not
// set, so the figures are the import's own.
struct EntrySample : imports::ImportTarget {
    // Members are destroyed in reverse order, so the bulk entry goes before the core, the core
    // before the pages, and the connections before this folder is deleted. Keep the order when
    // adding members.
    QTemporaryDir dir;
    db::Connection mainConn;
    db::Connection normConn;
    PrjWindowInfo slot;
    std::unique_ptr<UnitWorkPages> pages;
    editor::RegionInfo region;
    std::unique_ptr<editor::EntryCore> core;
    std::unique_ptr<editor::BulkEntry> bulk;
    QStringList billCodes;
    QStringList normCodes;

    // Gives false when a copy fails or either code list ends up empty. It works once per object:
    // QFile::copy does not overwrite, so a second call finds the files there and returns false.
    bool open(qint32 mode)
    {
        const QString main = dir.path() + QStringLiteral("/BillMain.mdb");
        const QString norms = dir.path() + QStringLiteral("/HJ.mdb");
        if (!QFile::copy(refdata(QStringLiteral("SysData/BillMain.mdb")), main)
            || !QFile::copy(refdata(QStringLiteral("SysData/HJ.mdb")), norms))
            return false;
        mainConn.open(main);
        normConn.open(norms);
        editor::Environment env;
        // This callback and openNormSystem capture this and return pointers to the members, so
        // they are valid only while the sample lives at the same address.
        env.mainConnection = [this] { return &mainConn; };
        // Code 1 maps to position 1 and every other code to 0, a position for which the two
        // callbacks below throw error 9.
        env.normSystemPosition = [](long code) { return code == 1 ? 1 : 0; };
        env.normSystem = [](int position) {
            if (position != 1)
                throw AppError(9, QStringLiteral("NormBaseInfo"), QStringLiteral("下标越界"));
            modStart::NormBaseRecord r;
            r.XH = 1;
            r.SystemCode = 1;
            r.DbName = QStringLiteral("HJ.mdb");
            r.Kind = 1;
            r.ZC = 1;
            r.MixmateStart = 8000;
            return r;
        };
        env.openNormSystem = [this](int position) -> db::Connection* {
            if (position != 1)
                throw AppError(9, QStringLiteral("NormBaseConnections"), QStringLiteral("下标越界"));
            return &normConn;
        };
        editor::setEnvironment(env);
        modFuction::SetNumberFormat(3);
        for (db::Recordset rs = mainConn.query(QStringLiteral("select Code from Bill_2 where length(Code)=9 order by ID"));
             !rs.eof(); rs.moveNext())
            billCodes << rs.text(0);
        for (db::Recordset rs = normConn.query(QStringLiteral("select DECode from D_DM where HSCode=0 order by ID"));
             !rs.eof(); rs.moveNext())
            normCodes << rs.text(0);
        slot.SlotState = 0;
        slot.PricingMode = mode;
        slot.FileExt = containerExtension(mode);
        slot.InfoExt = infoExtension(mode);
        slot.UnitName = QStringLiteral("大型工程");
        slot.WorkFolder = dir.path() + QStringLiteral("/work");
        slot.InfoCode[InfoRows::UnitDisplay] = UnitDisplay::BaseUnits;
        slot.InfoCode[27] = 1;
        QDir().mkpath(slot.WorkFolder);
        pages = std::make_unique<UnitWorkPages>(slot, mainConn);
        pages->applyPricingMode();
        pages->NewUnitWork();
        pages->setBillSpec(static_cast<long>(BillSpec::Spec2013));
        // The region is passed here before the core is constructed with it.
        editor::SetCoreInfo(mainConn, 1, QStringLiteral("JN"), region);
        core = std::make_unique<editor::EntryCore>(*pages, region);
        // Must agree with mainSystem() and with the one code normSystemPosition resolves.
        core->mlMainSystemID = 1;
        core->mlMainSystemXH = 1;
        return !billCodes.isEmpty() && !normCodes.isEmpty();
    }

    void emptySheet()
    {
        grid::GridModel& sheet = pages->vsfEdit(EditorGrid::SubItems);
        // Going down to the header row first drops the old entry row; setting two rows directly
        // would keep what the last run left in row 1.
        sheet.setRows(1);
        sheet.setRows(2);
        sheet.setCurrentCell(1, SheetColumns::Code);
    }

    // ---- the import's target ----
    qint32 pricingMode() const override { return slot.PricingMode; }
    long mainSystem() const override { return 1; }
    long specialty() const override { return 1; }
    int currentTab() const override { return 1; }
    void setTab(int) override {}
    grid::GridModel& sheet(int gridIndex) override { return pages->vsfEdit(gridIndex); }
    void fillOneBill(const QString& code) override { core->FillOneBill(code); }
    void fillDeInfo(const QString& code, qint32 systemCode, double quantity) override { core->FillDeInfo(code, systemCode, quantity); }
    void fillOneZC(qint32 id, int row, double quantity) override { core->FillOneZC(id, row, quantity); }
    void afterEdit(int, int, int) override {}
    void renumber() override {}
    void fitNameColumn(int) override {}
    void markChanged() override {}
    // The new object is built before the assignment destroys an earlier one, so a run should be
    // ended before the next begins.
    void beginRun() override { bulk = std::make_unique<editor::BulkEntry>(*core); }
    void endRun() override { bulk.reset(); }
};

}  // namespace benchsample
