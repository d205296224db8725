/*
 * Builds two template databases once, then gives each test its own copy to change freely.
 * MakeLibrary writes both files through makeDb, TemplateFolder runs it on first use and keeps the
 * folder, and CopyLibrary copies the files into a test's temporary folder. LibraryFixture::SetUp
 * does that copy before it opens the main database, so a derived SetUp has to call it before using
 * either. Tests address rows by ID, code and grid position, so changing a seeded row can break
 * expectations far from here.
 */
#pragma once
// A small norm system for the material library's tests: BillMain.mdb with two systems (the first
// with every view, the second without main materials, equipment or mixes), three regions, units,
// equipment, other and supplementary items; the first system's database on the shipped schema
// with library and user resources, main materials, prices of the base generation Z8 and of the
// regions JN and QD (suffix "SD"), and a few norms using them.
#include <QDir>
#include <QFile>
#include <QString>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include "../../common/RefData.h"
#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"

namespace matfixture {

// Runs the script on a new file at the path. The connection lives only for this call, so the file
// is complete before anything copies it.
inline void makeDb(const QString& path, const QString& script)
{
    db::Connection c;
    c.open(path, {}, db::Connection::OpenMode::CreateIfMissing);
    c.executeScript(script);
}

// The folder must exist and hold neither database yet: the CREATE TABLE statements have no IF NOT
// EXISTS and would fail on a second run.
inline void MakeLibrary(const QString& folder)
{
    const QDir dir(folder);
    // Several rows are deliberately awkward. System 2 comes before system 1 and unit 2 before unit
    // 1, so reading in insertion order gives the wrong sequence. D_SB has codes 4 to 7 on IDs 1 to
    // 4, which exposes a mix-up of code and ID. D_QT has code 5 twice: deleting ID 2 must leave
    // codes 4, 5, 6. The last rows of D_QT and BC are empty records for pasting into. System 2
    // names B.mdb, which is not created here, so only system 1 can be loaded.
    makeDb(dir.filePath(QStringLiteral("BillMain.mdb")), QStringLiteral(R"(
CREATE TABLE System (Code INTEGER, Name TEXT, SystemCode TEXT, DEIndex INTEGER, DBName TEXT, DQTabe TEXT,
  BaseCore TEXT, CodeName TEXT, TotalKind INTEGER, ChartCode INTEGER, MaxChartCode INTEGER, MixMateStart INTEGER,
  PBHS INTEGER, FHCJ INTEGER, JX INTEGER, ZC INTEGER, ZCPrice INTEGER, JF INTEGER, SB INTEGER, Code2 INTEGER,
  XHL INTEGER, CoreKind INTEGER, ManPrice REAL);
INSERT INTO System VALUES (2,'安装','AZ',2,'B.mdb','S_DQ','Z8','编码',0,0,9,0,0,0,0,0,0,0,0,0,0,0,0);
INSERT INTO System VALUES (1,'建筑','HJ',1,'A.mdb','S_DQ','Z8','定额号',1,1,12,8000,1,0,1,1,0,1,1,1,3,0,76);
CREATE TABLE S_DQ (ID INTEGER, CoreCode TEXT, CoreName TEXT, DJCode TEXT, BaseCode TEXT, BaseName TEXT,
  BaseDJCode TEXT, DQKind INTEGER, Visible INTEGER, OrderCodeTX TEXT);
INSERT INTO S_DQ VALUES (1,'Z8','定额15(76)','Z','Z8','定额15(76)','Z',0,1,'1');
INSERT INTO S_DQ VALUES (2,'JN','济南市','SD','Z8','定额15(76)','Z',1,1,'2');
INSERT INTO S_DQ VALUES (3,'QD','青岛市','SD','Z8','定额15(76)','Z',1,1,'3');
CREATE TABLE DQ (System TEXT, Code TEXT, CoreName TEXT, OrderCode TEXT);
INSERT INTO DQ VALUES ('HJ','1','山东','1');
INSERT INTO DQ VALUES ('HJ','JN','济南市','11');
INSERT INTO DQ VALUES ('HJ','QD','青岛市','12');
INSERT INTO DQ VALUES ('AZ','9','其他','1');
CREATE TABLE unit (code INTEGER, unitname TEXT, Name TEXT);
INSERT INTO unit VALUES (2,'t','t');
INSERT INTO unit VALUES (1,'m3','m3');
INSERT INTO unit VALUES (3,'工日','工日');
CREATE TABLE D_SB (ID INTEGER PRIMARY KEY AUTOINCREMENT, Code INTEGER, Name TEXT, Unit TEXT, Price REAL, Kind TEXT);
INSERT INTO D_SB (Code,Name,Unit,Price,Kind) VALUES (4,'水泵','台',1200,'A');
INSERT INTO D_SB (Code,Name,Unit,Price,Kind) VALUES (5,'风机','台',3000,'A');
INSERT INTO D_SB (Code,Name,Unit,Price,Kind) VALUES (6,'配电箱','台',800,'A');
INSERT INTO D_SB (Code,Name,Unit,Price,Kind) VALUES (7,'设备说明','',0,'B');
CREATE TABLE D_QT (ID INTEGER PRIMARY KEY AUTOINCREMENT, Code INTEGER, Name TEXT, Unit TEXT, Price REAL);
INSERT INTO D_QT (Code,Name,Unit,Price) VALUES (4,'暂列金额','项',10000);
INSERT INTO D_QT (Code,Name,Unit,Price) VALUES (5,'计日工','项',500);
INSERT INTO D_QT (Code,Name,Unit,Price) VALUES (5,'计日工(重复)','项',500);
INSERT INTO D_QT (Code,Name,Unit,Price) VALUES (6,'总承包服务费','项',300);
INSERT INTO D_QT (Code,Name,Unit,Price) VALUES (7,'','',0);
CREATE TABLE BC (ID INTEGER PRIMARY KEY AUTOINCREMENT, Code INTEGER, Name TEXT, Unit TEXT, BasePrice REAL,
  CorePrice REAL, ManPrice REAL, MachPrice REAL, JFPrice REAL, ZCPrice REAL);
INSERT INTO BC (Code,Name,Unit,BasePrice,CorePrice,ManPrice,MachPrice,JFPrice,ZCPrice) VALUES (1,'补充砌体','m3',300,320,100,20,90,0);
INSERT INTO BC (Code,Name,Unit,BasePrice,CorePrice,ManPrice,MachPrice,JFPrice,ZCPrice) VALUES (2,'','',0,0,0,0,0,0);
)"));
    // The leading semicolon ends the last statement of the schema text. Region prices sit in
    // tables ending in the region's DJCode: material 2 costs 350 in D_CJDJZ for Z8, and 12.5 for
    // JN and 360 for QD in D_CJDJSD. Material 3 has a JN price but no Z8 row, so saving it under
    // Z8 must add one. The D_DS rows are out of order, and norm 1 uses material 2 twice (1.1 and
    // 0.1). Norms 2 and 3 carry HSCode 2 and 1, so sorting by ID instead of HSCode shows up as a
    // wrong order. Inserts without a column list depend on the schema's column order.
    makeDb(dir.filePath(QStringLiteral("A.mdb")), testdata::normSchema() + QStringLiteral(R"(;
INSERT INTO D_CJ (ID,SysCode,Code,Code2,Name,Unit,Price,Kind,Type) VALUES (1,1,'00010010',0,'综合工日','工日',76,'AA',1);
INSERT INTO D_CJ (ID,SysCode,Code,Code2,Name,Unit,Price,Kind,Type) VALUES (2,2,'01010010',5,'水泥 32.5','t',350,'AC',1);
INSERT INTO D_CJ (ID,SysCode,Code,Code2,Name,Unit,Price,Kind,Type) VALUES (3,3,'',0,'黄砂','m3',60,'AC',1);
INSERT INTO D_CJ (ID,SysCode,Code,Code2,Name,Unit,Price,Kind,Type) VALUES (4,4,'',0,'石子''5-40%','m3',70,'AC',1);
INSERT INTO D_CJ (ID,SysCode,Code,Code2,Name,Unit,Price,Kind,Type) VALUES (5,8001,'80010010',0,'C20混凝土','m3',230,'BA',1);
INSERT INTO D_CJ (ID,SysCode,Code,Code2,Name,Unit,Price,Kind,Type) VALUES (6,3001,'99010010',0,'挖掘机','台班',800,'AD',1);
INSERT INTO D_CJ (ID,SysCode,Code,Code2,Name,Unit,Price,Kind,Type) VALUES (7,7001,'',0,'用户材料','kg',5,'AC',2);
INSERT INTO D_CJ (ID,SysCode,Code,Code2,Name,Unit,Price,Kind,Type) VALUES (8,7002,'',0,'用户机械','台班',500,'AD',2);
INSERT INTO D_CJ (ID,SysCode,Code,Code2,Name,Unit,Price,Kind,Type) VALUES (9,9500,'',0,'旧版补充材料','个',1,'AC',1);
INSERT INTO D_CJ (ID,SysCode,Code,Code2,Name,Unit,Price,Kind,Type) VALUES (10,8002,'',0,'用户砂浆','m3',180,'BA',2);
INSERT INTO D_CJDJZ VALUES (1,'Z8',76,0,0);
INSERT INTO D_CJDJZ VALUES (2,'Z8',350,0,0);
INSERT INTO D_CJDJSD VALUES (1,'JN',100,0,0);
INSERT INTO D_CJDJSD VALUES (2,'JN',12.5,0,0);
INSERT INTO D_CJDJSD VALUES (3,'JN',65,0,0);
INSERT INTO D_CJDJSD VALUES (2,'QD',360,0,0);
INSERT INTO D_CJDJSD VALUES (5,'JN',240,0,0);
INSERT INTO D_CJSJSD (MateID,CoreCode,RialtoPrice1,RialtoPrice2) VALUES (2,'JN',340,345);
INSERT INTO D_ZC (ID,SysCode,Name,Unit,Price,Kind,Type) VALUES (1,1,'成品木门','m2',476,'ZC',1);
INSERT INTO D_ZC (ID,SysCode,Name,Unit,Price,Kind,Type) VALUES (2,2,'铝合金窗','m2',300,'ZC',1);
INSERT INTO D_ZC (ID,SysCode,Name,Unit,Price,Kind,Type) VALUES (3,3,'用户主材','m',10,'ZC',2);
INSERT INTO D_ZC (ID,SysCode,Name,Unit,Price,Kind,Type) VALUES (4,4,'用户主材二','m',12,'ZC',2);
INSERT INTO D_ZCDJZ VALUES (3,'Z8',10);
INSERT INTO D_ZCDJSD VALUES (3,'JN',11);
INSERT INTO D_ZCDJSD VALUES (1,'JN',480);
INSERT INTO D_DM (ID,DECode,Name,Unit,TomeCode,ChartCode,NuchaCode,HSCode,Type) VALUES (1,'1-1-1','挖土','m3',1,1,1,0,1);
INSERT INTO D_DM (ID,DECode,Name,Unit,TomeCode,ChartCode,NuchaCode,HSCode,Type) VALUES (2,'1-1-1-2','挖土 换','m3',1,1,1,2,201);
INSERT INTO D_DM (ID,DECode,Name,Unit,TomeCode,ChartCode,NuchaCode,HSCode,Type) VALUES (3,'1-1-1-1','挖土 换一','m3',1,1,1,1,201);
INSERT INTO D_DM (ID,DECode,Name,Unit,TomeCode,ChartCode,NuchaCode,HSCode,Type) VALUES (4,'2-1-1','砌砖','m3',2,1,1,0,1);
INSERT INTO D_DS VALUES (4,2,1,0.3);
INSERT INTO D_DS VALUES (2,2,1,1.5);
INSERT INTO D_DS VALUES (3,2,1,1.2);
INSERT INTO D_DS VALUES (1,2,1,1.1);
INSERT INTO D_DS VALUES (1,2,1,0.1);
INSERT INTO D_DS VALUES (2,3,4,2);
INSERT INTO D_DS VALUES (1,3,4,1);
INSERT INTO D_DS VALUES (3,3,4,3);
)"));
}

// The databases made once per test program; each test copies them.
inline QString TemplateFolder()
{
    // The static initializer runs the lambda once, on the first call. The object is never deleted,
    // so no destructor removes the folder while later tests still copy from it.
    static QTemporaryDir* made = [] {
        auto* d = new QTemporaryDir;
        MakeLibrary(d->path());
        return d;
    }();
    return made->path();
}

// Returns void because ASSERT_TRUE leaves the function with a plain return. The target folder must
// exist and not contain these files, since QFile::copy does not overwrite.
inline void CopyLibrary(const QString& folder)
{
    for (const char* file : {"BillMain.mdb", "A.mdb"})
        ASSERT_TRUE(QFile::copy(QDir(TemplateFolder()).filePath(QString::fromLatin1(file)),
                                QDir(folder).filePath(QString::fromLatin1(file))));
}

// The fixture's data folder with the main database open.
class LibraryFixture : public ::testing::Test {
protected:
    // The order matters: the copy needs the SysData folder, and opening needs the copied file.
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        ASSERT_TRUE(QDir(dir.path()).mkpath(QStringLiteral("SysData")));
        CopyLibrary(data());
        main.open(QDir(data()).filePath(QStringLiteral("BillMain.mdb")));
    }
    QString data() const { return dir.filePath(QStringLiteral("SysData")); }
    // Path of the first system's database, for tests that open a second connection to add a
    // trigger or that remove the file.
    QString systemDb() const { return QDir(data()).filePath(QStringLiteral("A.mdb")); }

    // One value read back from a database of the folder.
    QVariant read(const QString& file, const QString& sql, const QVariantList& params = {}) const
    {
        // A separate connection sees what has been committed to the file, not edits still held in
        // the grid or in an open transaction.
        db::Connection c;
        c.open(QDir(data()).filePath(file));
        db::Recordset rs = c.query(sql, params);
        // No row gives an invalid QVariant, which toInt turns into 0 and toString into an empty
        // text. A test expecting 0 should therefore select COUNT(*), which returns a row even when
        // nothing matches.
        return rs.eof() ? QVariant() : rs.value(0);
    }

    // Declared before the connection so that it is destroyed after it: the folder is removed only
    // once main is gone.
    QTemporaryDir dir;
    db::Connection main;
};

}  // namespace matfixture
