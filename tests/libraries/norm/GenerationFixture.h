/*
 * Writes two databases into a folder and gives tests a fixture that holds an open connection to
 * each. The first database lists the system and its regions, and the system's row names the
 * second, which holds resources, norms and regional prices. The fixture builds both in a temporary
 * folder before each test, so one test's price changes do not reach another. A test takes the
 * system record, runs a generator on the open connections and reads stored prices back through the
 * two lookup helpers.
 */
#pragma once
// A small norm system for the regional price generator: regions 济南 (01) and 青岛 (02) of the
// price tables "A", 烟台 (03) of a suffix whose tables are missing; mixes, related resources,
// composites, machine shifts, norms of two chapters and of a book without chapters, two
// conversions of norm 1, and a norm with eleven percentage lines. Prices of 济南 are chosen so
// that each generator meets every case of its decision.
#include <QDir>
#include <QString>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "libraries/data/NormSystems.h"
#include "platform/db/Connection.h"

namespace genfixture {

// Needs a path without these tables yet: the scripts use plain CREATE TABLE, which fails on a
// table that already exists.
inline void makeDb(const QString& path, const QString& script)
{
    db::Connection c;
    c.open(path, {}, db::Connection::OpenMode::CreateIfMissing);
    // Declared after the connection, so it is destroyed first, while the connection it works on
    // still exists.
    db::Transaction t(c);
    c.executeScript(script);
    t.commit();
}

// The folder must exist. Norm prices in region 01 are set against the sum of quantity times
// resource price. Norm 1 gives 0.5×100 + 0.1×400 = 90 and stores 90.004, within half a cent. Norm
// 2 gives 100 but stores 95, norm 3 has no price row, and norm 4 gives 20 but stores 0. Conversion
// 6 carries a line with MateID -1 and 1.5, so labour is 50×1.5 = 75 and the total 115, as stored.
// Changing one resource price shifts several of these cases at once.
inline void MakeGenerationSystem(const QString& folder)
{
    const QDir dir(folder);
    // DBName and DQTabe must match the file written next and the region table created here. A
    // region's DJCode is the suffix of its price tables: A leads to D_CJDJA and D_DMDJA, which
    // have rows, Z to tables that exist but stay empty, and Q to none.
    makeDb(dir.filePath(QStringLiteral("BillMain.mdb")), QStringLiteral(R"(
CREATE TABLE System (Code INTEGER, Name TEXT, SystemCode TEXT, DEIndex INTEGER, DBName TEXT, DQTabe TEXT,
  BaseCore TEXT, CodeName TEXT, TotalKind INTEGER, ChartCode INTEGER, MaxChartCode INTEGER, MixMateStart INTEGER,
  PBHS INTEGER, FHCJ INTEGER, JX INTEGER, ZC INTEGER, ZCPrice INTEGER, JF INTEGER, SB INTEGER, CoreKind INTEGER,
  ManPrice REAL);
INSERT INTO System VALUES (1,'建筑','HJ',1,'G.mdb','S_DQ','Z8','材料号',1,1,12,5000,1,1,1,1,0,1,0,0,0);
CREATE TABLE S_DQ (ID INTEGER, CoreCode TEXT, CoreName TEXT, DJCode TEXT, BaseCode TEXT, BaseName TEXT,
  BaseDJCode TEXT, DQKind INTEGER, Visible INTEGER, OrderCodeTX TEXT);
INSERT INTO S_DQ VALUES (1,'Z8','定额15','Z','Z8','定额15','Z',0,1,'1');
INSERT INTO S_DQ VALUES (2,'01','济南','A','Z8','定额15','Z',1,1,'2');
INSERT INTO S_DQ VALUES (3,'02','青岛','A','Z8','定额15','Z',1,1,'3');
INSERT INTO S_DQ VALUES (4,'03','烟台','Q','Z8','定额15','Z',1,1,'4');
CREATE TABLE JF (ID INTEGER, PriceDep TEXT, Coe REAL);
INSERT INTO JF VALUES (1,'Z',1);
INSERT INTO JF VALUES (2,'R',0.5);
)"));
    // Resource prices in region 01 follow the same plan. Mix 4 works out at 0.3×400 + 1.1×70 = 197
    // against a stored 200, while mix 5 gives 230 and has no stored row. Shift 9 gives 100 +
    // 10×1.2 = 112 against 150. GLCode holds the ID of the related resource and BaseNum the ratio:
    // 350 / 20 = 17.5 for resource 10. Resource 3 has a BaseNum of 0 and composite 13 a UnitBase
    // of 0, so neither can serve as a divisor.
    makeDb(dir.filePath(QStringLiteral("G.mdb")), QStringLiteral(R"(
CREATE TABLE D_CJ (ID INTEGER PRIMARY KEY, SysCode INTEGER, Code TEXT, Name TEXT, Unit TEXT, Price REAL, Kind TEXT,
  GLCode INTEGER DEFAULT 0, BaseNum REAL DEFAULT 0);
INSERT INTO D_CJ VALUES (1,10001,'R1','综合工日','工日',76,'AA',0,0);
INSERT INTO D_CJ VALUES (2,20001,'C1','水泥','t',350,'AC',10,20);
INSERT INTO D_CJ VALUES (3,20002,'C2','砂','m3',60,'AC',11,0);
INSERT INTO D_CJ VALUES (4,80001,'P1','砂浆M5','m3',180,'BA',0,0);
INSERT INTO D_CJ VALUES (5,80002,'P2','砂浆M10','m3',210,'BA',0,0);
INSERT INTO D_CJ VALUES (6,30001,'E1','电','kWh',1,'AC',0,0);
INSERT INTO D_CJ VALUES (7,99001,'T1','年工作台班','台班',0,'TB',0,0);
INSERT INTO D_CJ VALUES (8,90001,'J1','挖掘机','台班',300,'AD',0,0);
INSERT INTO D_CJ VALUES (9,90002,'J2','搅拌机','台班',100,'AD',0,0);
INSERT INTO D_CJ VALUES (10,20003,'C3','水泥(袋)','袋',17.5,'AC',0,0);
INSERT INTO D_CJ VALUES (11,20004,'C4','砂(方)','m3',60,'AC',0,0);
INSERT INTO D_CJ VALUES (12,40001,'F1','复合板','m2',9,'AC',0,0);
INSERT INTO D_CJ VALUES (13,40002,'F2','复合块','块',1,'AC',0,0);
INSERT INTO D_CJ VALUES (14,50001,'Q1','其他材料费','%',0,'CC',0,0);
INSERT INTO D_CJ VALUES (15,20005,'C5','石灰','t',12,'AC',16,2.5);
INSERT INTO D_CJ VALUES (16,20006,'C6','石灰(袋)','袋',5,'AC',0,0);
INSERT INTO D_CJ VALUES (17,20007,'C7','石膏','t',9,'AC',18,1);
INSERT INTO D_CJ VALUES (18,20008,'C8','石膏(袋)','袋',9,'AC',0,0);
CREATE TABLE D_CJDJA (MateID INTEGER, CoreCode TEXT, CorePrice REAL);
INSERT INTO D_CJDJA VALUES (1,'01',100);
INSERT INTO D_CJDJA VALUES (2,'01',400);
INSERT INTO D_CJDJA VALUES (3,'01',70);
INSERT INTO D_CJDJA VALUES (4,'01',200);
INSERT INTO D_CJDJA VALUES (6,'01',1.2);
INSERT INTO D_CJDJA VALUES (8,'01',340);
INSERT INTO D_CJDJA VALUES (9,'01',150);
INSERT INTO D_CJDJA VALUES (15,'01',12.35);
INSERT INTO D_CJDJA VALUES (1,'02',110);
INSERT INTO D_CJDJA VALUES (2,'02',380);
CREATE TABLE D_CJDJZ (MateID INTEGER, CoreCode TEXT, CorePrice REAL);
CREATE TABLE D_CJPB (MixMateID INTEGER, MateID INTEGER, Number REAL);
INSERT INTO D_CJPB VALUES (4,2,0.3);
INSERT INTO D_CJPB VALUES (4,3,1.1);
INSERT INTO D_CJPB VALUES (5,2,0.4);
INSERT INTO D_CJPB VALUES (5,3,1.0);
CREATE TABLE D_CJJX (MixMateID INTEGER, MateID INTEGER, Number REAL);
INSERT INTO D_CJJX VALUES (8,1,2);
INSERT INTO D_CJJX VALUES (8,7,200);
INSERT INTO D_CJJX VALUES (8,6,50);
INSERT INTO D_CJJX VALUES (8,3,0.5);
INSERT INTO D_CJJX VALUES (9,1,1);
INSERT INTO D_CJJX VALUES (9,6,10);
CREATE TABLE D_FHCJ (ID INTEGER PRIMARY KEY, FHMateID INTEGER, MateID INTEGER, DMID INTEGER, UnitBase INTEGER);
INSERT INTO D_FHCJ VALUES (1,12,0,1,10);
INSERT INTO D_FHCJ VALUES (2,13,0,1,0);
CREATE TABLE D_ZCDJA (MateID INTEGER, CoreCode TEXT, CorePrice REAL);
CREATE TABLE D_DM (ID INTEGER PRIMARY KEY, DECode TEXT, Name TEXT, Unit TEXT, TomeCode INTEGER, ChartCode INTEGER,
  NuchaCode INTEGER, HSCode INTEGER, GLDMID INTEGER, Type INTEGER, Kind INTEGER, JF INTEGER, JS INTEGER, DMIndex TEXT);
INSERT INTO D_DM VALUES (1,'1-1-1','挖土','m3',1,1,1,0,0,1,1,1,0,'0101');
INSERT INTO D_DM VALUES (2,'1-1-2','运土','m3',1,1,2,0,0,1,0,2,0,'0101');
INSERT INTO D_DM VALUES (3,'1-1-3','回填','m3',1,1,3,0,0,1,0,0,0,'0101');
INSERT INTO D_DM VALUES (4,'1-1-4','平整','m2',1,1,4,0,0,1,0,0,0,'0101');
INSERT INTO D_DM VALUES (5,'1-1-5','夯实','m2',1,1,5,0,0,1,0,0,0,'0101');
INSERT INTO D_DM VALUES (6,'1-1-1-1','挖土 人工×1.5','m3',1,1,1,1,1,201,0,1,0,'0101');
INSERT INTO D_DM VALUES (7,'1-1-1-2','挖土 材料×0','m3',1,1,1,2,1,201,0,1,0,'0101');
INSERT INTO D_DM VALUES (8,'1-2-1','砌砖','m3',1,2,1,0,0,1,0,0,0,'0102');
INSERT INTO D_DM VALUES (9,'2-1','安装','m',2,0,1,0,0,1,0,0,0,'02');
INSERT INTO D_DM VALUES (10,'1-1-6','零星','项',1,1,6,0,0,1,0,0,0,'0101');
CREATE TABLE D_DS (DMID INTEGER, MateID INTEGER, MateType INTEGER, Number REAL);
INSERT INTO D_DS VALUES (1,1,1,0.5);
INSERT INTO D_DS VALUES (1,2,1,0.1);
INSERT INTO D_DS VALUES (2,1,1,1);
INSERT INTO D_DS VALUES (3,3,1,1);
INSERT INTO D_DS VALUES (4,1,1,0.2);
INSERT INTO D_DS VALUES (5,2,1,0.5);
INSERT INTO D_DS VALUES (5,1,1,0.1);
INSERT INTO D_DS VALUES (5,1,4,3);
INSERT INTO D_DS VALUES (6,1,1,0.5);
INSERT INTO D_DS VALUES (6,2,1,0.1);
INSERT INTO D_DS VALUES (6,-1,1,1.5);
INSERT INTO D_DS VALUES (7,1,1,0.5);
INSERT INTO D_DS VALUES (7,2,1,0.1);
INSERT INTO D_DS VALUES (7,-2,1,0);
INSERT INTO D_DS VALUES (8,1,1,1);
INSERT INTO D_DS VALUES (9,2,1,1);
CREATE TABLE D_DMDJA (DMID INTEGER, CoreCode TEXT, CorePrice REAL, ManPrice REAL, MatePrice REAL, MachPrice REAL,
  JFPrice REAL DEFAULT 0);
INSERT INTO D_DMDJA VALUES (1,'01',90.004,50,40,0,90);
INSERT INTO D_DMDJA VALUES (2,'01',95,95,0,0,7);
INSERT INTO D_DMDJA VALUES (4,'01',0,0,0,0,0);
INSERT INTO D_DMDJA VALUES (5,'01',300,100,200,0,0);
INSERT INTO D_DMDJA VALUES (6,'01',115,75,40,0,0);
INSERT INTO D_DMDJA VALUES (7,'01',50,50,0,0,0);
INSERT INTO D_DMDJA VALUES (8,'01',100,100,0,0,0);
INSERT INTO D_DMDJA VALUES (9,'01',1,0,1,0,0);
INSERT INTO D_DMDJA VALUES (10,'01',5,0,5,0,0);
CREATE TABLE D_DMDJZ (DMID INTEGER, CoreCode TEXT, CorePrice REAL, ManPrice REAL, MatePrice REAL, MachPrice REAL,
  JFPrice REAL DEFAULT 0);
CREATE TABLE D_DMSY (TomeCode INTEGER, ChartCode INTEGER, Name TEXT, Col INTEGER, KindCode TEXT, BCKindCode TEXT);
INSERT INTO D_DMSY VALUES (1,0,'第一册',1,'01','01');
INSERT INTO D_DMSY VALUES (1,1,'土方工程',2,'0101','0101');
INSERT INTO D_DMSY VALUES (1,2,'砌筑工程',2,'0102','0102');
INSERT INTO D_DMSY VALUES (2,0,'安装工程',2,'02','02');
)"));
    // Norm 10: eleven percentage lines, one more than the roll-up takes.
    db::Connection c;
    // Has to come after the script above, which creates D_DS.
    c.open(dir.filePath(QStringLiteral("G.mdb")));
    db::Transaction t(c);
    // The eleven rows are identical, which works because D_DS declares no key; a unique constraint
    // there would refuse the second one.
    for (int i = 0; i < 11; ++i)
        c.execute(QStringLiteral("INSERT INTO D_DS VALUES (10, 14, 1, 1)"));
    t.commit();
}

class GenerationTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A fatal failure here ends SetUp and skips the test body. Without it an invalid folder
        // would give an empty path, and the databases would land in the working directory.
        ASSERT_TRUE(dir.isValid());
        MakeGenerationSystem(dir.path());
        // Opened without CreateIfMissing, so the files must have been built first.
        bill.open(dir.filePath(QStringLiteral("BillMain.mdb")));
        norm.open(dir.filePath(QStringLiteral("G.mdb")));
    }
    normlib::SystemRecord system()
    {
        // Reads the list afresh on each call and returns a copy of its first entry, so the record
        // outlives the temporary list. It relies on the single System row inserted above.
        return normlib::LoadSystemList(bill, dir.path()).front();
    }
    // The region's stored CorePrice of a norm, or of a resource; -1 without a row, -2 for a null.
    double normPrice(qint64 id, const char* region = "01", const char* field = "CorePrice")
    {
        // A column name cannot be bound as a parameter, so it is put into the text and must be a
        // column of D_DMDJA; the norm and region are bound.
        db::Recordset rs = norm.query(QStringLiteral("SELECT %1 FROM D_DMDJA WHERE DMID=? AND CoreCode=?").arg(QString::fromLatin1(field)),
                                      {id, QString::fromLatin1(region)});
        // The end is tested before the field is read, since without a row there is nothing to
        // read. A stored zero stays distinct from a missing row: before any generation norm 4
        // gives 0 and norm 3 gives -1.
        return rs.eof() ? -1 : rs.isNull(0) ? -2 : rs.number(0);
    }
    double resourcePrice(qint64 id, const char* region = "01")
    {
        // Reads the A table whatever the region, so resource 2 gives 400 for 01 and 380 for 02,
        // and resource 3 gives -1 for 02.
        db::Recordset rs =
            norm.query(QStringLiteral("SELECT CorePrice FROM D_CJDJA WHERE MateID=? AND CoreCode=?"), {id, QString::fromLatin1(region)});
        return rs.eof() ? -1 : rs.isNull(0) ? -2 : rs.number(0);
    }

    // Declared before the connections so that it is destroyed after them: the folder is removed
    // once neither connection object exists to hold a file in it.
    QTemporaryDir dir;
    db::Connection bill;
    db::Connection norm;
};

}  // namespace genfixture
