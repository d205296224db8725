#pragma once
#include <QObject>
#include <QString>

#include <gtest/gtest.h>

#include <memory>

#include "editor/iteminfo/ResourcePane.h"
#include "editor/materials/InfoCJColumns.h"
#include "editor/sheets/EditorEnvironment.h"
#include "editor/sheets/EditorTestSupport.h"
#include "editor/sheets/SheetColumns.h"
#include "editor/sheets/UnitWorkPages.h"
#include "foundation/AppError.h"
#include "foundation/modFuction.h"
#include "platform/db/Connection.h"
#include "platform/grid/GridFile.h"
#include "platform/grid/GridModel.h"
#include "platform/ui/RecordingResponder.h"

// The item pane over a unit work open on its pages, its sub-item sheet holding the rows the tests
// make, and a small norm library (norm system 1 at position 1): region 济南 ("JN", prices "SD",
// base generation "Z8") and a second region "QD" of the same price table.
namespace panetest {

namespace CJ = InfoCJColumns;
namespace S = SheetColumns;

// An editor as the pane sees it: the pages of a unit work and the tab shown.
class FakeEditor : public QObject, public iteminfo::ItemPaneEditor {
public:
    explicit FakeEditor(UnitWorkPages& pages) : m_pages(pages) {}
    bool isLoaded() const override { return true; }
    UnitWorkPages& pages() override { return m_pages; }
    PrjWindowInfo& slotRecord() override { return m_pages.slot(); }
    int Tab() const override { return tab; }
    qint32 Get_mlQDType() const override { return 2; }
    // The editor's repricing of a row: counted, and the amount is the unit price times the quantity.
    void TotalCurrentPrice(grid::GridModel& sheet, int row) override
    {
        ++priced;
        // Only Amount is written. With unit price 123.456 and quantity 2 the product is 246.912,
        // kept to two decimals; the prices themselves stay as the pane left them.
        sheet.setText(row, SheetColumns::Amount,
                      modFuction::FormatNumber(modFuction::LeadingNumber(sheet.text(row, SheetColumns::UnitPrice))
                                                   * modFuction::LeadingNumber(sheet.text(row, SheetColumns::Quantity)),
                                               QStringLiteral("0.00")));
    }
    int GetHZKind() override
    {
        ++askedHZKind;
        return hzKind;
    }
    // The plain norm entered again: its code, kind 1 and the quantity, as the norm entry leaves it.
    bool FillDeInfo(const QString& code, qint32 system, double& quantity) override
    {
        // The grid index is one above the tab, so tab 1 means grid 2, the sub-item sheet. The row
        // is that sheet's current one, so the pane must have put the cursor there before calling.
        grid::GridModel& sheet = m_pages.vsfEdit(tab + 1);
        const int r = sheet.row();
        entered << code;
        sheet.setText(r, SheetColumns::Code, code);
        sheet.setText(r, SheetColumns::RowSystem, QString::number(system));
        sheet.setText(r, SheetColumns::RowKind, QStringLiteral("1"));
        sheet.setText(r, SheetColumns::Quantity, QString::number(quantity));
        return true;
    }
    int tab = 1;
    int priced = 0;
    int askedHZKind = 0;
    int hzKind = 1;
    QStringList entered;

private:
    // Borrowed, not owned: the fake has to be dropped before the pages it points at are replaced.
    UnitWorkPages& m_pages;
};

// Each helper inserts a single kind of record and checks no references, so a test can leave out a
// price or a norm on purpose. Only create() opens the connection, so it has to run before the
// others.
struct NormLibrary {
    db::Connection conn;

    void create(const QString& path)
    {
        conn.open(path, QString(), db::Connection::OpenMode::CreateIfMissing);
        // SQLite then does not wait for the disk after each write; a crash could lose data, which
        // does not matter for a file that lives as long as one test.
        conn.execute(QStringLiteral("PRAGMA synchronous=OFF"));
        // CoreCode compares without regard to case, so "jn" finds "JN". Some helpers insert
        // without naming columns, so a column added to the price, component or line tables here
        // must be added to their VALUES lists too.
        conn.executeScript(QStringLiteral(
            "CREATE TABLE D_DM (ID INTEGER PRIMARY KEY, TomeCode INTEGER, ChartCode INTEGER, NuchaCode INTEGER,"
            " HSCode INTEGER DEFAULT 0, DECode TEXT, Name TEXT);"
            "CREATE TABLE D_DS (DMID INTEGER, MateID INTEGER, MateType INTEGER DEFAULT 1, Number REAL DEFAULT 0);"
            "CREATE TABLE D_CJ (ID INTEGER PRIMARY KEY, SysCode INTEGER, Code TEXT, Name TEXT, Unit TEXT, Kind TEXT,"
            " Type INTEGER DEFAULT 0);"
            "CREATE TABLE D_CJDJZ (MateID INTEGER, CoreCode TEXT COLLATE NOCASE, CorePrice REAL, CorePriceHS REAL,"
            " fl REAL);"
            "CREATE TABLE D_CJDJSD (MateID INTEGER, CoreCode TEXT COLLATE NOCASE, CorePrice REAL, CorePriceHS REAL,"
            " fl REAL);"
            "CREATE TABLE D_CJPB (MixMateID INTEGER, MateID INTEGER, Number REAL);"
            "CREATE TABLE D_CJJX (MixMateID INTEGER, MateID INTEGER, Number REAL);"));
    }
    // A resource with its regional price in JN and its Z8 base price.
    void resource(long id, const QString& name, const QString& kind, double price, double basePrice,
                  const QString& unit = QStringLiteral("t"))
    {
        // Code and SysCode are derived from the id: resource 1 gets 10001 for both. The id is the
        // primary key, so using it twice makes the insert fail.
        conn.execute(QStringLiteral("INSERT INTO D_CJ (ID, SysCode, Code, Name, Unit, Kind) VALUES (?,?,?,?,?,?)"),
                     {qlonglong(id), qlonglong(10000 + id), QString::number(10000 + id), name, unit, kind});
        regionPrice(id, QStringLiteral("JN"), price);
        conn.execute(QStringLiteral("INSERT INTO D_CJDJZ VALUES (?, 'Z8', ?, 0, 0)"), {qlonglong(id), basePrice});
    }
    // Call this for "QD" as well when a test changes region; resource() prices "JN" alone. Nothing
    // keeps the pair of resource and region unique, so a repeated call adds a second price row.
    void regionPrice(long id, const QString& region, double price)
    {
        conn.execute(QStringLiteral("INSERT INTO D_CJDJSD VALUES (?, ?, ?, 0, 0)"), {qlonglong(id), region, price});
    }
    void norm(long id, const QString& code, const QString& name, long volume = 1, long chapter = 1, long item = 1)
    {
        // The columns are named because LibraryViews adds more to D_DM later. HSCode is left at
        // its default 0, which tells these norms apart from stored conversions.
        conn.execute(QStringLiteral("INSERT INTO D_DM (ID, TomeCode, ChartCode, NuchaCode, DECode, Name) VALUES (?,?,?,?,?,?)"),
                     {qlonglong(id), qlonglong(volume), qlonglong(chapter), qlonglong(item), code, name});
    }
    // With mateType 4 the line is a main material, and mateId then refers to D_ZC instead of D_CJ.
    void line(long dmid, long mateId, double number, long mateType = 1)
    {
        conn.execute(QStringLiteral("INSERT INTO D_DS VALUES (?,?,?,?)"),
                     {qlonglong(dmid), qlonglong(mateId), qlonglong(mateType), number});
    }
    void component(long mix, long mateId, double number)
    {
        conn.execute(QStringLiteral("INSERT INTO D_CJPB VALUES (?,?,?)"), {qlonglong(mix), qlonglong(mateId), number});
    }
};

class ItemPaneFixture : public edtest::EditorFixture {
protected:
    void SetUp() override
    {
        edtest::EditorFixture::SetUp();
        savedQuantity = modFuction::QuantityFormat;
        // Runs before the library exists and before the environment below is set, so binding a
        // pane must not need norm data at this point.
        useMode(kNormPricing);
        lib.create(path(QStringLiteral("SysData/N1.mdb")));
        editor::Environment env;
        env.mainConnection = [this] { return &mainConn; };
        env.normSystemPosition = [](long code) { return code == 1 ? 1 : 0; };
        env.openNormSystem = [this](int position) -> db::Connection* {
            // Code 1 maps to position 1 and any other code to 0, so a row of norm system 2 ends in
            // this error instead of reading the wrong library.
            if (position != 1)
                throw AppError(9, QStringLiteral("NormBaseConnections"), QStringLiteral("下标越界"));
            return &lib.conn;
        };
        editor::setEnvironment(env);
    }
    void TearDown() override
    {
        // The pane goes first because it is bound to the fake by plain pointer. The environment is
        // emptied after that, since its callbacks capture this fixture and would outlive it.
        pane.reset();
        fake.reset();
        editor::setEnvironment({});
        modFuction::QuantityFormat = savedQuantity;
    }

    // The slot and pages of a unit work priced by norms (1) or bills (2), the pane bound to it.
    void useMode(qint32 mode)
    {
        // A test may call this again to change the mode, so the old pane and fake are dropped
        // before the slot under them is prepared anew.
        pane.reset();
        fake.reset();
        prepareSlot(mode);
        pages->SetColLayout();
        for (int sheet : {EditorGrid::SubItems, EditorGrid::Measures})
            pages->InitEmptyPage(sheet);
        fake = std::make_unique<FakeEditor>(*pages);
        pane = std::make_unique<iteminfo::ResourcePane>();
        pane->bind(fake.get());
        setRegion(QStringLiteral("JN"));
    }
    void setRegion(const QString& core)
    {
        pane->GetCoreCode = core;
        pane->GetBaseCoreCode = QStringLiteral("Z8");
        pane->GetDJCode = QStringLiteral("SD");
    }

    grid::GridModel& fb() { return pages->vsfEdit(EditorGrid::SubItems); }
    grid::GridModel& cj() { return pane->vsfCJ(); }

    // A norm row of the sub-item sheet, made current.
    int normRow(long recordId, const QString& name = QStringLiteral("现浇混凝土 基础"), long mixMark = 0,
                long readyMix = 0, SheetRowKind kind = SheetRowKind::Norm)
    {
        grid::GridModel& s = fb();
        // Row 0 is the header, so the first norm lands in row 1 even when the sheet has no rows at
        // all.
        const int r = std::max(1, s.rows());
        s.setRows(r + 1);
        s.setText(r, S::Check, QString::number(readyMix));
        s.setText(r, S::RowSystem, QStringLiteral("1"));
        s.setText(r, S::Code, QStringLiteral("1-1-%1").arg(recordId));
        s.setText(r, S::Name, name);
        s.setText(r, S::RowKind, rowKindText(kind));
        s.setText(r, S::Volume, QStringLiteral("1"));
        s.setText(r, S::Chapter, QStringLiteral("1"));
        // Volume and chapter are fixed at 1 and the item is the record id: id 10 becomes code
        // 1-1-10. A library norm meant to match by position needs the same three numbers.
        s.setText(r, S::Item, QString::number(recordId));
        s.setText(r, S::Adjustment, QString::number(mixMark));
        s.setText(r, S::RecordId, QString::number(recordId));
        s.setText(r, S::Level, QStringLiteral("1"));
        s.setText(r, S::UnitPrice, QStringLiteral("123.456"));
        s.setText(r, S::BaseUnitPrice, QStringLiteral("100"));
        s.setCurrentCell(r, S::Code);
        return r;
    }

    // The market-price page SC: rows of (material ID, norm-system index, price, temporary number,
    // fee key, base price).
    struct MarketLine {
        long id;
        long base;
        QString price;
        long temp = 0;
        long feeKey = 0;
        QString basePrice = QString();
    };
    void writeSC(const std::vector<MarketLine>& lines)
    {
        grid::GridModel sc;
        sc.setCols(15);
        sc.setRows(1 + int(lines.size()));
        int r = 1;
        for (const MarketLine& l : lines) {
            sc.setText(r, 1, QString::number(l.id));
            sc.setText(r, 2, QString::number(l.base));
            sc.setText(r, 3, l.price);
            sc.setText(r, 5, QString::number(l.temp));
            sc.setText(r, 6, QString::number(l.feeKey));
            sc.setText(r, 13, l.basePrice);
            ++r;
        }
        // A failed assertion here leaves only this helper, not the test that called it; gtest also
        // requires the helper to return void for it.
        ASSERT_TRUE(grid::GridFile::save(sc, page(UnitWorkFiles::SC)));
    }

    QStringList column(int col)
    {
        QStringList out;
        for (int r = 1; r < cj().rows(); ++r)
            out << cj().text(r, col);
        return out;
    }
    // Gives the first row holding the id, or -1 when the grid lacks it; check the result before
    // using it as a row.
    int rowOf(long id)
    {
        for (int r = 1; r < cj().rows(); ++r)
            if (cj().text(r, CJ::ResourceId) == QString::number(id))
                return r;
        return -1;
    }

    NormLibrary lib;
    std::unique_ptr<FakeEditor> fake;
    // Declared after the fake, so it is also destroyed before it if TearDown does not get that
    // far.
    std::unique_ptr<iteminfo::ResourcePane> pane;
    ui::RecordingResponder responder;
    QString savedQuantity;
};

}  // namespace panetest
