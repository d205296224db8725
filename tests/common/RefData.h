#pragma once
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QString>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include "platform/db/Connection.h"

// The built reference data (shipped databases and files) and the source tree's norm-system
// schema, as tests across the layers reach them.
namespace testdata {

// A file or folder below the built reference data.
inline QString refdata(const QString& relative)
{
    return qEnvironmentVariable("MOFAN_REFDATA_DIR") + QLatin1Char('/') + relative;
}

// The shipped norm-system database's schema, ready for executeScript.
inline QString normSchema()
{
    QFile f(qEnvironmentVariable("MOFAN_SOURCE_DIR") + QStringLiteral("/data/SysData/HJ.mdb/schema.sql"));
    if (!f.open(QIODevice::ReadOnly))
        return QString();
    QString text = QString::fromUtf8(f.readAll());
    // Comments may hold semicolons; the statements do not need them.
    text.remove(QRegularExpression(QStringLiteral("--[^\n]*")));
    return text;
}

// A scratch program folder with copies of the shipped BillMain.mdb and norm-system database HJ.mdb
// in its SysData, and the main database open. Skips the test when the reference data is not built.
class ShippedDatabasesFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        if (!QFileInfo(refdata(QStringLiteral("SysData/BillMain.mdb"))).isFile())
            GTEST_SKIP() << "reference data not built (MOFAN_REFDATA_DIR)";
        QDir().mkpath(path(QStringLiteral("SysData")));
        for (const char* db : {"BillMain.mdb", "HJ.mdb"})
            ASSERT_TRUE(QFile::copy(refdata(QStringLiteral("SysData/") + QLatin1String(db)),
                                    path(QStringLiteral("SysData/") + QLatin1String(db))));
        mainConn.open(path(QStringLiteral("SysData/BillMain.mdb")));
    }

    // Whether the set-up above went through, so a fixture built on it goes on.
    static bool ready() { return !IsSkipped() && !HasFatalFailure(); }

    QString path(const QString& relative) const { return dir.filePath(relative); }

    QTemporaryDir dir;
    db::Connection mainConn;
};

}  // namespace testdata
