/*
 * Gives the fee tab tests a working unit work on disk. SetUp creates two databases in a temporary
 * folder, fills them through createFeeTables and installs an editor environment that hands them
 * out; prepare then builds the pages and a FeeTab on top. The tab asks the fixture for its unit
 * work and sheet totals through callbacks, so tests steer it by changing the fields work and
 * totals. Grid helpers fill and read the fee sheet, and the totals helpers go through the file in
 * the work folder. The environment and the amount format are global, so TearDown puts them back.
 */
#pragma once
#include <QDir>
#include <QString>
#include <QTemporaryDir>

#include <gtest/gtest.h>
#include <memory>

#include "editor/fees/FeeTab.h"
#include "editor/sheets/EditorEnvironment.h"
#include "editor/sheets/EditorTestSupport.h"
#include "editor/sheets/SheetColumns.h"
#include "editor/sheets/UnitWorkPages.h"
#include "foundation/modFuction.h"
#include "platform/db/Connection.h"
#include "platform/grid/GridFile.h"
#include "platform/grid/GridModel.h"
#include "storage/PrjWindowInfo.h"

// A unit work with its pages, a small main database holding the bill-mode fee tables, the
// unit-price templates and their rates, and a norm-system database with its fee tables and rate
// classes; the fee tab of that unit work.
namespace feetabtest {

using namespace fees::FeeGridColumns;

// Expects both databases without these tables, as the CREATE statements have no IF NOT EXISTS. Row
// values are chosen so that a result shows which table, area or class it was read from.
inline void createFeeTables(db::Connection& main, db::Connection& norm)
{
    const QString feeTable = QStringLiteral(
        "CREATE TABLE %1 (Code INTEGER, Name TEXT, CostRate REAL NOT NULL DEFAULT 0, Description TEXT,"
        " Base TEXT, FLCode INTEGER NOT NULL DEFAULT 0, ColName TEXT, AreaCode TEXT COLLATE NOCASE);");
    // The five tables share one layout, but just FY_1 and FY_4 get rows; FY_2, FY_3 and FY_5 stay
    // empty.
    for (int i = 1; i <= 5; ++i)
        main.executeScript(feeTable.arg(QStringLiteral("FY_%1").arg(i)));
    // Specialty 1: a sheet for JN and the fallback Z6 (its safety rate 4 tells them apart).
    for (const char* area : {"JN", "Z6"}) {
        const QString a = QString::fromLatin1(area);
        const QString safety = a == QLatin1String("JN") ? QStringLiteral("3.7") : QStringLiteral("4");
        // Values go in by position: code, name, rate, description, base, FLCode, ColName, area.
        // The base column holds the formula, and row 5 uses the range form 1+...+4.
        main.executeScript(QStringLiteral(
            "INSERT INTO FY_1 VALUES (1,'分部分项工程费',0,'分部分项工程费','A',0,'FBFX','%1');"
            "INSERT INTO FY_1 VALUES (2,'措施项目费',0,'措施项目费','B',0,'CSXM','%1');"
            "INSERT INTO FY_1 VALUES (3,'安全文明施工费',%2,'1+2','1+2',3,'AQWMF','%1');"
            "INSERT INTO FY_1 VALUES (4,'税金',9,'1+2+3','1+2+3',8,'SJ','%1');"
            "INSERT INTO FY_1 VALUES (5,'工程费用合计',0,'','1+...+4',0,'ZJ','%1');")
                               .arg(a, safety));
    }
    // Specialty 4 (Z6 only): rows of kind 3 take the municipal rate; a plain amount; a rated row
    // without kind; a kind without rate.
    main.executeScript(QStringLiteral(
        "INSERT INTO FY_4 VALUES (1,'分部分项工程费',0,'','A',0,'FBFX','Z6');"
        "INSERT INTO FY_4 VALUES (2,'安全文明施工费',3.7,'','1',3,'AQ','Z6');"
        "INSERT INTO FY_4 VALUES (3,'定额测定费',500,'500',NULL,0,'DE','Z6');"
        "INSERT INTO FY_4 VALUES (4,'其他',2,'','1',0,'QT','Z6');"
        "INSERT INTO FY_4 VALUES (5,'排污费',0,'','1',7,'PW','Z6');"));
    // The fl record with 99 differs from the first one in DWKind alone, so a 99 in a result means
    // DWKind was ignored.
    main.executeScript(QStringLiteral(
        "CREATE TABLE Billfy (BillSys TEXT COLLATE NOCASE, Code INTEGER, Name TEXT, CostRate REAL NOT NULL DEFAULT 0,"
        " Base TEXT, Description TEXT, FLCode INTEGER NOT NULL DEFAULT 0);"
        "CREATE TABLE fl (DWKind INTEGER, ZYKind INTEGER, GCKind INTEGER, FYKind INTEGER, FL REAL);"
        "INSERT INTO fl VALUES (1,1,3,1,25.6);"
        "INSERT INTO fl VALUES (1,1,3,2,15);"
        "INSERT INTO fl VALUES (1,1,3,2,16.5);"  // a later record for the same kind wins
        "INSERT INTO fl VALUES (2,1,3,1,99);"));
    for (const char* family : {"A", "B", "C", "D", "E", "A1", "B1", "C1", "D1", "E1"}) {
        const QString f = QString::fromLatin1(family);
        // Row 1 carries the family in its name, which shows whose template was loaded. Row 6 adds
        // rows 1, 3 and 4, leaving out the base in row 2 and the flat 500 in row 5, whose base is
        // a single blank and not empty.
        main.executeScript(QStringLiteral(
            "INSERT INTO Billfy VALUES ('%1',1,'人材机合计 %1',0,'A','人工费+材料费+机械费',0);"
            "INSERT INTO Billfy VALUES ('%1',2,'计费基础',0,'M','省价人工费',0);"
            "INSERT INTO Billfy VALUES ('%1',3,'企业管理费',20,'2','',1);"
            "INSERT INTO Billfy VALUES ('%1',4,'利润',10,'2','',2);"
            "INSERT INTO Billfy VALUES ('%1',5,'定额测定费',500,' ','',3);"
            "INSERT INTO Billfy VALUES ('%1',6,'综合单价',0,'1+3+4','',4);")
                               .arg(f));
    }

    // Here ColName comes before FLCode, the reverse of the main database's FY tables, so the
    // positional inserts of the two databases can't be swapped.
    const QString normTable = QStringLiteral(
        "CREATE TABLE %1 (Code INTEGER, Name TEXT, CostRate REAL DEFAULT 0, Description TEXT, Base TEXT,"
        " ColName TEXT, FLCode INTEGER DEFAULT 0, AreaCode TEXT COLLATE NOCASE);");
    norm.executeScript(normTable.arg(QStringLiteral("FY_FY")) + normTable.arg(QStringLiteral("FY_BFY")));
    for (const char* table : {"FY_FY", "FY_BFY"}) {
        const QString t = QString::fromLatin1(table);
        const QString prefix = t == QLatin1String("FY_FY") ? QStringLiteral("建筑") : QStringLiteral("装饰");
        // The prefix in the first row's name tells the tables apart: 建筑直接费 comes from FY_FY and
        // 装饰直接费 from FY_BFY. The other four rows are alike in both.
        norm.executeScript(QStringLiteral(
            "INSERT INTO %1 VALUES (1,'%2直接费',0,'','A','ZJF',0,'Z6');"
            "INSERT INTO %1 VALUES (2,'计费基础',0,'','B','JD',0,'Z6');"
            "INSERT INTO %1 VALUES (3,'企业管理费',5,'','2','GLF',1,'Z6');"
            "INSERT INTO %1 VALUES (4,'利润',3,'','2','LR',2,'Z6');"
            "INSERT INTO %1 VALUES (5,'合计',0,'','1+3+4','HJ',0,'Z6');")
                               .arg(t, prefix));
    }
    // Codes 1 and 2 have one rate per class: code 1 is 25.6 in class 31 and 32.2 in class 32. Code
    // 7 has a rate in class 0 but no record in FY_N.
    norm.executeScript(QStringLiteral(
        "CREATE TABLE FY_N (Code INTEGER, Kind TEXT);"
        "CREATE TABLE FY_FL (Code INTEGER, Class INTEGER, Rate REAL);"
        "INSERT INTO FY_N VALUES (1,'0011');"
        "INSERT INTO FY_N VALUES (2,'0011');"
        "INSERT INTO FY_FL VALUES (1,31,25.6);"
        "INSERT INTO FY_FL VALUES (2,31,15);"
        "INSERT INTO FY_FL VALUES (1,32,32.2);"
        "INSERT INTO FY_FL VALUES (2,32,17.3);"
        "INSERT INTO FY_FL VALUES (7,0,0.5);"));
}

// Starts each test in bill pricing; a test that needs another mode calls prepare again, which
// keeps the databases, totals and normOpens.
class FeeTabFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        edtest::createMainDatabase(mainConn, path(QStringLiteral("SysData/BillMain.mdb")));
        normConn.open(path(QStringLiteral("SysData/HJ.mdb")), QString(), db::Connection::OpenMode::CreateIfMissing);
        createFeeTables(mainConn, normConn);
        editor::Environment env;
        env.mainConnection = [this] { return &mainConn; };
        // Codes 1 and 3 stand at the position of the same number; any other code gives 0, which
        // openNormSystem answers with an exception.
        env.normSystemPosition = [](long code) { return code == 1 || code == 3 ? int(code) : 0; };
        env.openNormSystem = [this](int position) -> db::Connection* {
            // Counted before the check, so a refused opening counts too.
            ++normOpens;
            if (position < 1)
                throw std::runtime_error("no such norm system");
            return &normConn;
        };
        // The callbacks capture this fixture, so they must not stay installed after it is gone;
        // TearDown replaces them with an empty environment.
        editor::setEnvironment(env);
        modFuction::SetAmountFormat(1);
        prepare(kBillPricing);
    }

    void TearDown() override
    {
        // The tab was built on *pages and has to go first.
        tab.reset();
        pages.reset();
        editor::setEnvironment({});
        modFuction::SetAmountFormat(1);
    }

    // Replaces slot, pages, work and tab as a set. References taken earlier from fees() or the old
    // tab are dead afterwards, and changes made to work are lost.
    void prepare(qint32 mode)
    {
        tab.reset();
        slot = PrjWindowInfo();
        slot.SlotState = 0;
        slot.PricingMode = mode;
        slot.UnitName = QStringLiteral("土建工程");
        slot.SlotFolder = path(QStringLiteral("Prj/1"));
        slot.WorkFolder = slot.SlotFolder + QStringLiteral("/土建工程");
        // Made before the pages exist, since the work folder is where they and the totals file are
        // kept.
        QDir().mkpath(slot.WorkFolder);
        pages = std::make_unique<UnitWorkPages>(slot, mainConn);
        pages->NewUnitWork();
        work = fees::FeeUnitWork();
        work.pricingMode = mode;
        work.specialty = 1;
        work.mainSystem = 1;
        work.worksKind = 1;
        work.projectClass = 3;
        work.enterpriseGrade = 1;
        work.location = 1;
        // JN has its own sheet in FY_1, while FY_4 holds Z6 rows alone, so switching specialty to
        // 4 leaves the region without rows of its own.
        work.regionCode = QStringLiteral("JN");
        work.baseCode = QStringLiteral("Z8");
        work.workFolder = slot.WorkFolder;
        work.userFeeFolder = path(QStringLiteral("用户费用"));
        // The callback returns a copy of work as it is at the time of the call, so a test may
        // change a field after prepare and the tab sees it the next time it asks.
        tab = std::make_unique<fees::FeeTab>(*pages, [this] { return work; });
        tab->hooks.sheetTotals = [this] { return totals; };
    }

    QString path(const QString& rel) const { return dir.path() + QLatin1Char('/') + rel; }
    QString page(const QString& name) const { return slot.WorkFolder + QLatin1Char('/') + name; }
    // Sharing its name with the namespace is harmless: before a :: the compiler looks for
    // namespaces and types, not functions, so fees::FeeTab still resolves inside the class.
    grid::GridModel& fees() { return pages->vsfEdit(EditorGrid::Fees); }

    // Puts rows into the fee grid: number, name, rate, base text, amount, formula, kind.
    struct FeeRow {
        QString name, rate, text, amount, formula, kind;
    };
    // Numbers the rows from 1 below the header; an empty list leaves the header alone.
    void setSheet(const std::vector<FeeRow>& rows)
    {
        grid::GridModel& g = fees();
        // Cutting back to the header first drops the old rows, so cells in columns not set below
        // don't survive from an earlier sheet.
        g.setRows(1);
        g.setRows(1 + int(rows.size()));
        int i = 0;
        for (const FeeRow& r : rows) {
            ++i;
            g.setText(i, Number, QString::number(i));
            g.setText(i, Name, r.name);
            g.setText(i, Rate, r.rate);
            g.setText(i, BaseText, r.text);
            g.setText(i, Amount, r.amount);
            g.setText(i, Formula, r.formula);
            g.setText(i, Kind, r.kind);
        }
    }
    // One column from row 1 down, without the header. It goes to the pages directly because fees()
    // is not const.
    QStringList column(int col) const
    {
        QStringList out;
        const grid::GridModel& g = pages->vsfEdit(EditorGrid::Fees);
        for (int i = 1; i < g.rows(); ++i)
            out << g.text(i, col);
        return out;
    }

    // The fee-class totals page: one row per class (system, class, name, column -> amount).
    struct ClassRow {
        int system, feeClass;
        QString name;
        std::map<int, double> amounts;
    };
    // Rows start at 0, as this page has no header row, unlike the fee grid. An assertion that
    // fails in here ends this method but not the calling test.
    void writeTotalFY(const std::vector<ClassRow>& rows)
    {
        grid::GridModel t;
        t.setRows(int(rows.size()));
        // The keys of ClassRow::amounts are column indexes and have to lie in 0 to 31.
        t.setCols(32);
        int r = 0;
        for (const ClassRow& c : rows) {
            // A system of 0 leaves both number cells blank, giving a row that has a name and
            // amounts but no class.
            if (c.system > 0) {
                t.setText(r, fees::TotalFYCols::System, QString::number(c.system));
                t.setText(r, fees::TotalFYCols::FeeClass, QString::number(c.feeClass));
            }
            t.setText(r, fees::TotalFYCols::ClassName, c.name);
            for (const auto& [col, v] : c.amounts)
                t.setText(r, col, QString::number(v));
            ++r;
        }
        ASSERT_TRUE(grid::GridFile::save(t, page(UnitWorkFiles::TotalFY)));
        // Loaded back into the pages' own grid so that memory and file start out the same.
        ASSERT_TRUE(grid::GridFile::load(page(UnitWorkFiles::TotalFY), pages->vsfTotal()));
    }
    QString totalCell(int row, int col)
    {
        // Read afresh from the file, so a change the tab made in its grid but did not save is not
        // seen. EXPECT is used because ASSERT needs a method returning void.
        grid::GridModel t;
        EXPECT_TRUE(grid::GridFile::load(page(UnitWorkFiles::TotalFY), t));
        return t.text(row, col);
    }

    // Declared first and so destroyed last, after the connections to the files inside it.
    QTemporaryDir dir;
    db::Connection mainConn;
    db::Connection normConn;
    PrjWindowInfo slot;
    std::unique_ptr<UnitWorkPages> pages;
    fees::FeeUnitWork work;
    fees::FeeSheetTotals totals;
    std::unique_ptr<fees::FeeTab> tab;
    int normOpens = 0;
};

}  // namespace feetabtest
