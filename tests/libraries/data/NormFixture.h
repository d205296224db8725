#pragma once
// A small pair of norm systems in a data folder, shared by the norm library's tests.
#include <QDir>
#include <QString>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "libraries/data/NormSystems.h"
#include "platform/db/Connection.h"

namespace normfixture {

inline void makeDb(const QString& path, const QString& script)
{
    db::Connection c;
    c.open(path, {}, db::Connection::OpenMode::CreateIfMissing);
    c.executeScript(script);
}

// Two systems: "建筑" (DEIndex 1, regions in S_DQ, base Z8) and "安装" (DEIndex 2, regions in
// S_TDQ, base Z, no Z8 there). The first system's norms: a book norm with a conversion item, a
// norm without a price row of region 01, and a norm of book 2; prices of region 01 and of a
// neighbour region 02 that shares the suffix "A"; norm 1 consumes labour and cement.
inline void MakeTwoSystems(const QString& folder)
{
    const QDir dir(folder);
    const auto path = [&](const char* name) { return dir.filePath(QString::fromUtf8(name)); };
    makeDb(path("BillMain.mdb"), QStringLiteral(R"(
CREATE TABLE System (Code INTEGER, Name TEXT, SystemCode TEXT, DEIndex INTEGER, DBName TEXT, DQTabe TEXT,
  BaseCore TEXT, CodeName TEXT, TotalKind INTEGER, ChartCode INTEGER, MaxChartCode INTEGER, MixMateStart INTEGER,
  PBHS INTEGER, FHCJ INTEGER, JX INTEGER, ZC INTEGER, ZCPrice INTEGER, JF INTEGER, SB INTEGER, CoreKind INTEGER,
  ManPrice REAL);
INSERT INTO System VALUES (2,'安装','AZ',2,'B.mdb','S_TDQ','Z','编码',0,0,9,0,0,0,0,1,0,0,0,0,0);
INSERT INTO System VALUES (1,'建筑','HJ',1,'A.mdb','S_DQ','Z8','材料号',1,1,12,5000,1,1,1,0,0,1,0,2,76.5);
CREATE TABLE S_DQ (ID INTEGER, CoreCode TEXT, CoreName TEXT, DJCode TEXT, BaseCode TEXT, BaseName TEXT,
  BaseDJCode TEXT, DQKind INTEGER, Visible INTEGER, OrderCodeTX TEXT);
INSERT INTO S_DQ VALUES (1,'Z8','定额15(76)','Z','Z8','定额15(76)','Z',0,1,'1');
INSERT INTO S_DQ VALUES (2,'01','济南','A','Z8','定额15(76)','Z',1,1,'2');
INSERT INTO S_DQ VALUES (3,'0101','历下','A','Z8','定额15(76)','Z',2,1,'201');
INSERT INTO S_DQ VALUES (4,'02','青岛','A','Z8','定额15(76)','Z',1,1,'3');
CREATE TABLE S_TDQ (ID INTEGER, CoreCode TEXT, CoreName TEXT, DJCode TEXT, BaseCode TEXT, BaseName TEXT,
  BaseDJCode TEXT, DQKind INTEGER, Visible INTEGER, OrderCodeTX TEXT);
INSERT INTO S_TDQ VALUES (1,'Z','定额03','Z','Z','定额03','Z',0,1,'1');
INSERT INTO S_TDQ VALUES (2,'05','烟台','B','Z','定额03','Z',1,1,'2');
)"));
    const QString norms = QStringLiteral(R"(
CREATE TABLE D_DM (ID INTEGER, DECode TEXT, Name TEXT, Unit TEXT, TomeCode INTEGER, ChartCode INTEGER,
  NuchaCode INTEGER, HSCode INTEGER, Type INTEGER, Kind INTEGER, GLDMID INTEGER, DMIndex TEXT, JF INTEGER);
CREATE TABLE D_DMDJ%1 (DMID INTEGER, CoreCode TEXT, CorePrice REAL, ManPrice REAL, MatePrice REAL,
  MachPrice REAL, JFPrice REAL);
CREATE TABLE D_DS (DMID INTEGER, MateID INTEGER, MateType INTEGER, Number REAL);
CREATE TABLE D_CJ (ID INTEGER, SysCode INTEGER, Name TEXT, Unit TEXT, Price REAL, Code TEXT, Kind TEXT);
CREATE TABLE D_ZC (ID INTEGER, SysCode INTEGER, Name TEXT, Unit TEXT, Price REAL, Kind TEXT);
CREATE TABLE D_CJDJ%1 (MateID INTEGER, CoreCode TEXT, CorePrice REAL);
CREATE TABLE D_CJPB (MixMateID INTEGER, MateID INTEGER, Number REAL);
CREATE TABLE D_CJJX (MixMateID INTEGER, MateID INTEGER, Number REAL);
CREATE TABLE D_ZCDJ%1 (MateID INTEGER, CoreCode TEXT, CorePrice REAL);
)");
    makeDb(path("A.mdb"), norms.arg(QStringLiteral("A")) + QStringLiteral(R"(
INSERT INTO D_DM VALUES (4,'2-1','砌砖','m3',2,0,1,0,1,0,0,'02',0);
INSERT INTO D_DM VALUES (2,'1-1-1-1','挖土 换','m3',1,1,1,1,201,0,1,'0101',0);
INSERT INTO D_DM VALUES (1,'1-1-1','挖土','m3',1,1,1,0,1,1,0,'0101',0);
INSERT INTO D_DM VALUES (3,'1-1-2','填土','m3',1,1,2,0,2,0,0,'0101',0);
INSERT INTO D_DMDJA VALUES (1,'01',120.5,100,20.5,0,100);
INSERT INTO D_DMDJA VALUES (2,'01',130,110,20,0,110);
INSERT INTO D_DMDJA VALUES (4,'01',300.25,200,100.25,0,200);
INSERT INTO D_DMDJA VALUES (1,'02',999,1,1,1,1);
INSERT INTO D_CJ VALUES (1,10001,'综合工日','工日',76,'R001','RG');
INSERT INTO D_CJ VALUES (2,20001,'水泥','t',350,'C001','CL');
INSERT INTO D_DS VALUES (1,1,1,0.5);
INSERT INTO D_DS VALUES (1,2,1,1.2);
CREATE TABLE D_DMDJZ (DMID INTEGER, CoreCode TEXT, CorePrice REAL, ManPrice REAL, MatePrice REAL,
  MachPrice REAL, JFPrice REAL);
INSERT INTO D_DMDJZ VALUES (1,'Z8',88,80,8,0,80);
CREATE TABLE D_CJDJZ (MateID INTEGER, CoreCode TEXT, CorePrice REAL);
CREATE TABLE D_ZCDJZ (MateID INTEGER, CoreCode TEXT, CorePrice REAL);
INSERT INTO D_CJDJA VALUES (1,'01',100);
INSERT INTO D_CJDJA VALUES (2,'01',3.3375);
)"));
    makeDb(path("B.mdb"), norms.arg(QStringLiteral("Z")) + QStringLiteral(R"(
INSERT INTO D_DM VALUES (1,'3-1','安装管道','m',3,0,1,0,1,0,0,'03',0);
INSERT INTO D_DMDJZ VALUES (1,'Z',55,50,5,0,50);
)"));
}

// The two systems in a scratch folder with BillMain.mdb and the first system's database open.
class TwoSystemsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        MakeTwoSystems(dir.path());
        bill.open(dir.filePath(QStringLiteral("BillMain.mdb")));
        norm.open(dir.filePath(QStringLiteral("A.mdb")));
    }
    // A region of the first system's table S_DQ.
    normlib::RegionRecord regionOf(const char* code) { return *normlib::LookUpCore(bill, QStringLiteral("S_DQ"), QString::fromLatin1(code)); }
    long long count(const QString& sql, const QVariantList& params = {}) { return norm.query(sql, params).integer(0); }

    QTemporaryDir dir;
    db::Connection bill;
    db::Connection norm;
};

}  // namespace normfixture
