#pragma once
#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include "common/TestFiles.h"
#include <memory>

#include "editor/sheets/SheetColumns.h"
#include "editor/sheets/UnitWorkPages.h"
#include "platform/db/Connection.h"
#include "platform/grid/GridFile.h"
#include "platform/grid/GridModel.h"
#include "startup/NormBase.h"
#include "storage/PrjWindowInfo.h"

// A program folder in a temporary directory with a small main database (the two layout tables
// the pages read), and the slot record of one open unit work.
namespace edtest {

using testfiles::writeFile;
using testfiles::readFile;

// Columns per TableHead key, as the shipped layouts give them.
inline constexpr int kInfoColumns = 8;
inline constexpr int kSheetColumns = SheetColumns::Count;  // 53
inline constexpr int kOtherItemColumns = 8;
inline constexpr int kMaterialColumns = 30;
inline constexpr int kFeeColumns = 9;
inline constexpr int kStructureColumns = 5;
inline constexpr int kInfoRecords = 40;



// The shipped main database of the reference data build; empty when it is not built.
inline QString shippedMainDatabase()
{
    const QString refdata = qEnvironmentVariable("MOFAN_REFDATA_DIR");
    const QString file = refdata + QStringLiteral("/SysData/BillMain.mdb");
    return !refdata.isEmpty() && QFileInfo(file).isFile() ? file : QString();
}

// A writable copy of the shipped main database in a temporary folder, open; so nothing a test
// does can change the shipped file. Skips the test when the reference data is not built.
class ShippedMainDatabaseFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        const QString file = shippedMainDatabase();
        if (file.isEmpty())
            GTEST_SKIP() << "the shipped reference data is not built";
        ASSERT_TRUE(dir.isValid());
        const QString copy = dir.filePath(QStringLiteral("BillMain.mdb"));
        ASSERT_TRUE(QFile::copy(file, copy));
        QFile::setPermissions(copy, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
        mainConn.open(copy);
    }

    // Whether the set-up above went through, so a fixture built on it goes on.
    static bool ready() { return !IsSkipped() && !HasFatalFailure(); }

    QTemporaryDir dir;
    db::Connection mainConn;
};

// The norm system at position 1 with code 1, kept in HJ.mdb.
inline modStart::NormBaseRecord hjNormSystem()
{
    modStart::NormBaseRecord r;
    r.XH = 1;
    r.SystemCode = 1;
    r.DbName = QStringLiteral("HJ.mdb");
    return r;
}

// The layout tables of the main database with `records` information rows.
inline void createMainDatabase(db::Connection& conn, const QString& path, int infoRecords = kInfoRecords)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    conn.open(path, QString(), db::Connection::OpenMode::CreateIfMissing);
    conn.executeScript(QStringLiteral(
        "CREATE TABLE TableHead (\"key\" TEXT COLLATE NOCASE, code INTEGER, FieldName TEXT COLLATE NOCASE,"
        " FieldLenth1 INTEGER, Align INTEGER);"
        "CREATE TABLE DWinfo (code INTEGER, ID INTEGER, Class INTEGER, Name TEXT COLLATE NOCASE, Kind INTEGER,"
        " Visible1 INTEGER NOT NULL DEFAULT -1, Visible2 INTEGER NOT NULL DEFAULT -1);"));
    db::Transaction t(conn);
    const auto layout = [&](const QString& key, int columns) {
        // Inserted in reverse so that the reader's ORDER BY is what puts them in place.
        for (int code = columns; code >= 1; --code)
            conn.execute(QStringLiteral("INSERT INTO TableHead VALUES (?,?,?,?,?)"),
                         {key, code, QStringLiteral("%1列%2").arg(key).arg(code - 1), 600 + code, code % 10});
    };
    layout(QStringLiteral("E0"), kStructureColumns);
    layout(QStringLiteral("E1"), kInfoColumns);
    layout(QStringLiteral("YS"), kSheetColumns);
    layout(QStringLiteral("QT"), kOtherItemColumns);
    layout(QStringLiteral("CJ"), kMaterialColumns);
    layout(QStringLiteral("FY"), kFeeColumns);
    // The other items' detail pages, with the shipped column counts.
    const int detailColumns[] = {7, 8, 7, 8, 6, 7};
    for (int n = 1; n <= 6; ++n)
        layout(QStringLiteral("QT_%1").arg(n), detailColumns[n - 1]);
    for (int code = infoRecords; code >= 1; --code) {
        const int level = (code == 1 || code == 6 || code == 24) ? 0 : 1;
        const int kind = code == 25 ? 4 : code == 26 ? 5 : code == 27 ? 6 : code == 7 ? 2 : 0;
        // Rows 33 and up are hidden in the editor except row 35; row 14 is hidden too.
        const int visible2 = (code > 32 && code != 35) || code == 14 ? 0 : -1;
        conn.execute(QStringLiteral("INSERT INTO DWinfo VALUES (?,?,?,?,?,?,?)"),
                     {code, 100 + code, level, QStringLiteral("信息项%1").arg(code), kind, -1, visible2});
    }
    t.commit();
}

class EditorFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        createMainDatabase(mainConn, path(QStringLiteral("SysData/BillMain.mdb")));
        prepareSlot(kBillPricing);
    }

    QString path(const QString& rel) const { return dir.path() + QLatin1Char('/') + rel; }

    // A slot record as the open-window code leaves it, with the working folder made.
    void prepareSlot(qint32 mode)
    {
        slot = PrjWindowInfo();
        slot.SlotState = 0;
        slot.PricingMode = mode;
        slot.FileExt = containerExtension(mode);
        slot.InfoExt = infoExtension(mode);
        slot.UnitName = QStringLiteral("土建工程");
        slot.FileFolder = path(QStringLiteral("清单文件/办公楼/主楼"));
        slot.SlotFolder = path(QStringLiteral("Prj/1"));
        slot.WorkFolder = slot.SlotFolder + QStringLiteral("/土建工程");
        slot.UndoFolder = slot.WorkFolder + QStringLiteral("/Undo");
        QDir().mkpath(slot.UndoFolder);
        pages = std::make_unique<UnitWorkPages>(slot, mainConn);
        pages->setProjectRoots({path(QStringLiteral("清单文件")), path(QStringLiteral("定额文件"))});
    }

    // A second editor on the same slot, as after closing and reopening the unit work.
    std::unique_ptr<UnitWorkPages> reopen()
    {
        auto other = std::make_unique<UnitWorkPages>(slot, mainConn);
        other->setProjectRoots({path(QStringLiteral("清单文件")), path(QStringLiteral("定额文件"))});
        other->SetColLayout();
        if (QFileInfo::exists(slot.InfoFilePath()))
            other->LoadDWInfo();
        other->LoadDWFile(slot.WorkFolder);
        return other;
    }

    QString page(const QString& name) const { return slot.WorkFolder + QLatin1Char('/') + name; }

    QTemporaryDir dir;
    db::Connection mainConn;
    PrjWindowInfo slot;
    std::unique_ptr<UnitWorkPages> pages;
};

}  // namespace edtest
