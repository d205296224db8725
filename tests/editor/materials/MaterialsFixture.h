/*
 * Builds the files the materials grid reads, runs the grid on them and reads the result back as
 * text. SetUp creates two norm libraries and installs an editor environment that hands out their
 * connections by position, while useMode() makes the grid for one pricing mode. Rows written with
 * cjhz(), zcb() and dmcj() go through gccj(), which creates the database when its connection is
 * not open, and fill() closes that connection before the grid reads the file. line() and price()
 * work without the database and write and price grid rows directly. TearDown puts back the number
 * formats and the environment, which are shared by the whole process.
 */
#pragma once
#include <QDir>
#include <QFile>
#include <QString>
#include <QStringList>

#include <gtest/gtest.h>

#include <map>
#include <memory>

#include "editor/materials/MaterialsGrid.h"
#include "editor/sheets/EditorEnvironment.h"
#include "editor/sheets/EditorRegion.h"
#include "editor/sheets/EditorTestSupport.h"
#include "editor/sheets/SheetColumns.h"
#include "editor/sheets/UnitWorkPages.h"
#include "foundation/modFuction.h"
#include "platform/db/Connection.h"
#include "platform/grid/GridFile.h"
#include "platform/grid/GridModel.h"

// A unit work open on its pages (materials grid with the 30 columns of the shipped layout, plus
// the hidden one), the region 济南 (prices "SD", base generation "Z8"), norm libraries at
// positions 1 and 2, and its GCCJ.mdb made from the shipped template with the summary table
// CJHZ, as the resource analysis leaves it.
namespace mattest {

namespace G = CJGridColumns;

// A norm library with the tables the materials tab reads.
struct Library {
    db::Connection conn;

    void create(const QString& path)
    {
        // The tables are created without IF NOT EXISTS, so the path must not already hold a
        // library.
        conn.open(path, QString(), db::Connection::OpenMode::CreateIfMissing);
        // SQLite then does not wait for the disk after each write; the libraries are built anew
        // for every test.
        conn.execute(QStringLiteral("PRAGMA synchronous=OFF"));
        conn.executeScript(QStringLiteral(
            "CREATE TABLE D_CJ (ID INTEGER PRIMARY KEY, SysCode INTEGER, Code TEXT, Name TEXT, Unit TEXT, Kind TEXT,"
            " Type INTEGER DEFAULT 0);"
            "CREATE TABLE D_CJDJZ (MateID INTEGER, CoreCode TEXT COLLATE NOCASE, CorePrice REAL, CorePriceHS REAL,"
            " fl REAL);"
            "CREATE TABLE D_CJDJSD (MateID INTEGER, CoreCode TEXT COLLATE NOCASE, CorePrice REAL, CorePriceHS REAL,"
            " fl REAL);"
            "CREATE TABLE D_CJSJZ (MateID INTEGER, RialtoPrice REAL);"));
    }
    // A resource with its region price (tax-excluded, tax-included, rate) and its Z8 base price.
    void resource(long id, long sysCode, const QString& name, const QString& kind, double price, double priceHS,
                  double rate, double basePrice, const QString& unit = QStringLiteral("t"))
    {
        // Code is the SysCode as text, which is what lets a test choose a tax rule by the leading
        // digits, as with 81001.
        conn.execute(QStringLiteral("INSERT INTO D_CJ (ID, SysCode, Code, Name, Unit, Kind) VALUES (?,?,?,?,?,?)"),
                     {qlonglong(id), qlonglong(sysCode), QString::number(sysCode), name, unit, kind});
        // 'JN' here and 'Z8' below have to match the CoreCode and BaseCode that useMode() puts in
        // region.
        conn.execute(QStringLiteral("INSERT INTO D_CJDJSD VALUES (?, 'JN', ?, ?, ?)"),
                     {qlonglong(id), price, priceHS, rate});
        conn.execute(QStringLiteral("INSERT INTO D_CJDJZ VALUES (?, 'Z8', ?, 0, 0)"), {qlonglong(id), basePrice});
    }
    void basePrice(long id, const QString& generation, double price)
    {
        conn.execute(QStringLiteral("INSERT INTO D_CJDJZ VALUES (?, ?, ?, 0, 0)"), {qlonglong(id), generation, price});
    }
    // An invalid QVariant stores NULL: the machine is listed but has no price.
    void marketPrice(long id, const QVariant& price)
    {
        conn.execute(QStringLiteral("INSERT INTO D_CJSJZ VALUES (?, ?)"), {qlonglong(id), price});
    }
};

class MaterialsFixture : public edtest::EditorFixture {
protected:
    void SetUp() override
    {
        edtest::EditorFixture::SetUp();
        // The formats are global, so they are saved here for TearDown. Expected texts such as
        // 10.50 and 1155.00 depend on the two set below.
        savedAmount = modFuction::AmountFormat;
        savedQuantity = modFuction::QuantityFormat;
        modFuction::SetAmountFormat(1);
        modFuction::SetNumberFormat(3);
        useMode(kNormPricing);
        for (int position : {1, 2}) {
            libraries[position] = std::make_unique<Library>();
            libraries[position]->create(path(QStringLiteral("SysData/N%1.mdb").arg(position)));
        }
        editor::Environment env;
        env.mainConnection = [this] { return &mainConn; };
        // The pointer stays owned by the fixture. An unknown position throws, which is how a test
        // gets a library that cannot be opened.
        env.openNormSystem = [this](int position) -> db::Connection* {
            auto it = libraries.find(position);
            if (it == libraries.end())
                throw db::Error(14, QStringLiteral("找不到文件“N%1.mdb”。").arg(position));
            return &it->second->conn;
        };
        editor::setEnvironment(env);
    }
    void TearDown() override
    {
        // The grid goes first, while the environment is still installed. The environment's
        // functions capture this fixture, so they must not outlive it.
        materials.reset();
        editor::setEnvironment({});
        modFuction::AmountFormat = savedAmount;
        modFuction::QuantityFormat = savedQuantity;
    }

    // The slot and pages of a unit work priced by norms (1) or bills (2).
    void useMode(qint32 mode)
    {
        // The old grid was built on *pages, so it is dropped before the slot is prepared again. A
        // callback set on it, such as LoadSJFile, is lost too.
        materials.reset();
        prepareSlot(mode);
        pages->SetColLayout();
        region.CoreCode = QStringLiteral("JN");
        region.BaseCode = QStringLiteral("Z8");
        region.DJCode = QStringLiteral("SD");
        for (int sheet : {EditorGrid::SubItems, EditorGrid::Measures})
            pages->InitEmptyPage(sheet);
        materials = std::make_unique<materials::MaterialsGrid>(*pages, region);
    }

    // Only for positions 1 and 2, the ones SetUp fills.
    Library& lib(int position = 1) { return *libraries[position]; }
    grid::GridModel& g() { return pages->vsfEdit(EditorGrid::Materials); }

    // GCCJ.mdb from the shipped template, with CJHZ as the analysis makes it.
    db::Connection& gccj()
    {
        // Once fill() has closed the connection, the next call starts again from the template and
        // drops all rows. Write every row before fill(), and to fill again call FillCJHZ()
        // directly.
        if (!gccjConn.isOpen()) {
            const QString target = page(UnitWorkFiles::GCCJ);
            // QFile::copy() does not overwrite an existing file.
            QFile::remove(target);
            EXPECT_TRUE(QFile::copy(qEnvironmentVariable("MOFAN_REFDATA_DIR") + QStringLiteral("/UserData/GCCJ.mdb"),
                                    target));
            // The copy takes over the template's permissions, which may be read-only.
            QFile::setPermissions(target, QFile::ReadOwner | QFile::WriteOwner);
            gccjConn.open(target);
            gccjConn.execute(QStringLiteral(
                "CREATE TABLE CJHZ (CJID INTEGER, SysCode INTEGER, TotalNumber REAL, HSCode INTEGER, Kind TEXT,"
                " QFLX INTEGER, Bak1 TEXT)"));
        }
        return gccjConn;
    }
    void cjhz(long cjid, long sysCode, double number, const QString& bak1, long qflx = 1, long hsCode = 0)
    {
        // The values follow the table's column order, not the parameter order: hsCode comes
        // fourth. bak1 is the fee class, qflx the library position and hsCode the Tempcj row, 0
        // for none.
        gccj().execute(QStringLiteral("INSERT INTO CJHZ VALUES (?,?,?,?,NULL,?,?)"),
                       {qlonglong(cjid), qlonglong(sysCode), number, qlonglong(hsCode), qlonglong(qflx), bak1});
    }
    void zcb(long code, const QString& name, double price, double number, long zcid, long qflx = 51)
    {
        gccj().execute(QStringLiteral("INSERT INTO ZCB (ZCCode, Code, ZCID, Name, DW, DJ, DEDJ, ZCNum, QFLX, Kind, RowXH)"
                                      " VALUES (?,?,?,?,'m3',?,0,?,?,'ZC',0)"),
                       {QStringLiteral("主材-%1").arg(code), qlonglong(code), qlonglong(zcid), name, price, number,
                        qlonglong(qflx)});
    }
    void dmcj(long cjid, double number, long dmxh, int tabXH, const QString& bak1 = QStringLiteral("1"),
              long hsCode = 0)
    {
        // cjid is bound twice, as CJID and as SysCode.
        gccj().execute(QStringLiteral("INSERT INTO DMCJ (CJID, SysCode, Number, QFLX, DMXH, HSCode, Bak1, TabXH)"
                                      " VALUES (?,?,?,1,?,?,?,?)"),
                       {qlonglong(cjid), qlonglong(cjid), number, qlonglong(dmxh), qlonglong(hsCode), bak1, tabXH});
    }
    void fill()
    {
        gccjConn.close();
        materials->FillCJHZ();
    }

    // The texts of one column from row 1 to the last.
    QStringList column(int col)
    {
        QStringList out;
        for (int r = 1; r < g().rows(); ++r)
            out << g().text(r, col);
        return out;
    }
    // The row whose column 3 reads name; -1 when none.
    int rowNamed(const QString& name)
    {
        // Returns the first match, so a repeated label such as the subtotal needs a search of its
        // own.
        for (int r = 1; r < g().rows(); ++r)
            if (g().text(r, G::Name) == name)
                return r;
        return -1;
    }

    // A data line written directly: quantity, market and region price, kind, grouping key.
    int line(const QString& quantity, const QString& market, const QString& region, const QString& kind,
             const QString& groupKey = QStringLiteral("1"), const QString& code = QStringLiteral("101"))
    {
        grid::GridModel& m = g();
        const int r = m.rows();
        m.setRows(r + 1);
        m.setText(r, G::Code, code);
        m.setText(r, G::Name, QStringLiteral("材料%1").arg(r));
        m.setText(r, G::Quantity, quantity);
        m.setText(r, G::MarketPrice, market);
        m.setText(r, G::RegionPrice, region);
        m.setText(r, G::BasePrice, region);
        m.setText(r, G::TaxRate, QStringLiteral("0.13"));
        // Positive and different for each row, so it cannot be mistaken for the negative IDs of
        // summary rows.
        m.setText(r, G::MaterialId, QString::number(1000 + r));
        m.setText(r, G::KindCode, kind);
        m.setText(r, G::NormBase, QStringLiteral("1"));
        m.setText(r, G::TempLink, QStringLiteral("0"));
        m.setText(r, G::GroupKey, groupKey);
        return r;
    }
    // Amounts of every line as TotalCurrentCJPrice leaves them, then the totals block and sums.
    void price()
    {
        // TotalCurrentCJPrice() works on the current cell, so each row is selected first. The loop
        // runs before the totals block is added, so that it meets only data lines.
        for (int r = 1; r < g().rows(); ++r) {
            g().setCurrentCell(r, G::MarketPrice);
            materials->TotalCurrentCJPrice();
        }
        materials->FillCJHJRows();
        materials->TotalCJXJ();
    }

    std::map<int, std::unique_ptr<Library>> libraries;
    editor::RegionInfo region;
    std::unique_ptr<materials::MaterialsGrid> materials;
    db::Connection gccjConn;
    QString savedAmount, savedQuantity;
};

}  // namespace mattest
