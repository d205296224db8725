#pragma once
// The program folder of the e-bid tests with both templates (PBDW.mdb and ztb.mdb), and a run of
// an earlier writer whose package is read back by the layout-0008 reader.
#include "EbidFixture.h"

#include "ebid/legacy/LegacyPackage.h"
#include "platform/db/Recordset.h"

#include <QMap>

#include <ostream>

// Failures show texts as text.
inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

namespace legacytest {

using namespace ebidtest;

struct Package {
    std::unique_ptr<QTemporaryDir> dir = std::make_unique<QTemporaryDir>();
    std::unique_ptr<db::ExchangeDb> db;
    bideval::PackageResult result;
    QMap<QString, QStringList> written;  // every table as the run left it
    QByteArray bytes;                    // the package file
    db::Connection& c() { return db->connection(); }
};

// Every value of the query's first column, as text.
inline QStringList column(db::Connection& c, const char* sql)
{
    QStringList out;
    for (db::Recordset rs = c.query(QString::fromUtf8(sql)); !rs.eof(); rs.moveNext())
        out << (rs.isNull(0) ? QStringLiteral("NULL") : rs.text(0));
    return out;
}
inline QString field(db::Connection& c, const char* sql)
{
    const QStringList values = column(c, sql);
    return values.isEmpty() ? QString() : values.first();
}

class LegacyFixture : public EbidFixture {
protected:
    void SetUp() override
    {
        EbidFixture::SetUp();
        if (IsSkipped())
            return;
        ASSERT_TRUE(QFile::copy(testdata::refdata(QStringLiteral("PBDW.mdb")), at(QStringLiteral("PBDW.mdb"))));
    }

    // The run of `variant` over the tree with the row selected, the kind's list index and the
    // pricing mode; the package read back when it was made.
    Package run(const grid::GridModel& tree, const legacybid::Variant& variant, int kindIndex = legacybid::kDefaultKind,
                int jjKind = 2, int selectedRow = 1)
    {
        Package p;
        legacybid::Request request;
        request.package.tree = &tree;
        request.package.selectedRow = selectedRow;
        request.package.jjKind = jjKind;
        request.package.programFolder = home.path();
        request.kindIndex = kindIndex;
        request.package.finished = [&p](db::Connection& pb) {
            for (const QString& t : packageTables())
                p.written[t] = dumpTable(pb, t);
        };
        p.result = legacybid::CreatPBData(request, variant);
        if (!p.result.ok)
            return p;
        QFile f(p.result.packagePath);
        EXPECT_TRUE(f.open(QIODevice::ReadOnly));
        p.bytes = f.readAll();
        QStringList databases;
        QString error;
        EXPECT_TRUE(legacybid::OpenQdzFile(p.result.packagePath, p.dir->path(), &databases, &error)) << error.toStdString();
        if (databases.size() == 1)
            p.db = std::make_unique<db::ExchangeDb>(db::ExchangeDb::openAccess(databases.first()));
        return p;
    }

    QByteArray packageBytes(const QString& name)
    {
        QFile f(at(QStringLiteral("PB/") + name + QStringLiteral(".qdz")));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
};

inline const legacybid::Variant& variantOf(bool laiwu) { return laiwu ? legacybid::lwVariant() : legacybid::pbqdVariant(); }

}  // namespace legacytest
