#pragma once
// A program folder with the Jinan templates (单项工程.mdb, 单位工程.mdb) beside ztb.mdb, the small
// bill-mode projects of the e-bid fixture, and what the Jinan tests read back: the databases of a
// package folder through the Access reader, the package's entries.
#include "EbidFixture.h"

#include "ebid/jinan/JinanExport.h"
#include "foundation/CGUnzipFiles.h"
#include "platform/db/Recordset.h"

#include <QCryptographicHash>

#include <map>

namespace ebidtest {

// The tree columns of a unit work's row that only the Jinan export reads.
struct JinanRowValues {
    QString client;      // 建设单位 (15)
    QString contractor;  // 投标人 (20)
    QString jinanId;     // the platform's identifier (35)
};

// A fee sheet of the platform's 16-row layout: rows 1 to 16 at fixed places (rows 8 to 11 the parts
// of 安全文明施工费 with their rates, row 16 税金), then the total.
inline std::vector<Cells> fullFeeSheet()
{
    std::vector<Cells> rows;
    const char* rates[17] = {"", "", "", "", "", "", "", "", "2%", "0.5%", "0.3%", "1%", "", "", "", "", "9%"};
    const char* names[17] = {"",           "分部分项工程费", "措施项目费", "其他项目费", "费用4",     "费用5",
                             "规费",       "安全文明施工费", "安全施工费", "环境保护费", "文明施工费", "临时设施费",
                             "社会保险费", "住房公积金",     "工程排污费", "建设项目工伤保险", "税金"};
    for (int r = 1; r <= 16; ++r)
        rows.push_back({{FeeColumns::Number, QString::number(r)}, {FeeColumns::Name, QString::fromUtf8(names[r])},
                        {FeeColumns::Rate, QString::fromLatin1(rates[r])}, {FeeColumns::Amount, QString::number(r * 100) + QStringLiteral(".00")}});
    rows.push_back({{FeeColumns::Name, QStringLiteral("工程造价")}, {FeeColumns::Amount, QStringLiteral("1,000.50")}});
    return rows;
}

// The fixture's unit work with that fee sheet.
inline UnitWork jinanUnitWork(const QString& name)
{
    UnitWork uw = sampleUnitWork(name);
    uw.fyRows = fullFeeSheet();
    return uw;
}

class JinanFixture : public EbidFixture {
protected:
    void SetUp() override
    {
        EbidFixture::SetUp();
        if (IsSkipped())
            return;
        for (const char* name : {"单项工程.mdb", "单位工程.mdb"})
            ASSERT_TRUE(QFile::copy(testdata::refdata(QString::fromUtf8(name)), at(QString::fromUtf8(name))));
    }

    // Sets the Jinan columns of the tree row named `name`.
    static void setJinanValues(grid::GridModel& tree, const QString& name, const JinanRowValues& v)
    {
        for (int r = 1; r < tree.rows(); ++r) {
            if (tree.text(r, PrjTreeColumns::Name) != name || tree.text(r, PrjTreeColumns::Level) != QLatin1String("3"))
                continue;
            tree.setText(r, PrjTreeColumns::Client, v.client);
            tree.setText(r, PrjTreeColumns::Contractor, v.contractor);
            tree.setText(r, PrjTreeColumns::JinanId, v.jinanId);
        }
    }

    jinan::ExportResult exportProject(const grid::GridModel& tree, jinan::ExportKind kind, int row = 1,
                                      const QString& password = QStringLiteral("12345678"))
    {
        jinan::ExportRequest request;
        request.tree = &tree;
        request.selectedRow = row;
        request.kind = kind;
        request.password = password;
        request.programFolder = home.path();
        return jinan::CreatJNData(request);
    }

    // A database of the package folder, read through the Access reader.
    static std::unique_ptr<db::ExchangeDb> openDb(const QString& path)
    {
        return std::make_unique<db::ExchangeDb>(db::ExchangeDb::openAccess(path));
    }

    // The rows of a query as texts joined by "|", one string per row.
    static QStringList rowsOf(db::Connection& c, const QString& sql)
    {
        QStringList out;
        for (db::Recordset rs = c.query(sql); !rs.eof(); rs.moveNext()) {
            QStringList fields;
            for (int i = 0; i < rs.fieldCount(); ++i)
                fields << rs.text(i);
            out << fields.join(u'|');
        }
        return out;
    }

    // The value of a key of dxgcxx or gcxx.
    static QString valueOf(db::Connection& c, const QString& table, const QString& key)
    {
        db::Recordset rs = c.query(QStringLiteral("SELECT gcxxz FROM %1 WHERE gcxxbh=? COLLATE BINARY").arg(table), {key});
        return rs.eof() ? QStringLiteral("<none>") : rs.text(0);
    }

    // The files of a folder with a digest of each: what a failed run must leave unchanged.
    static std::map<QString, QByteArray> snapshot(const QString& folder)
    {
        std::map<QString, QByteArray> out;
        for (const QFileInfo& info : QDir(folder).entryInfoList(QDir::Files | QDir::Hidden)) {
            QFile f(info.filePath());
            if (f.open(QIODevice::ReadOnly))
                out[info.fileName()] = QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha1);
        }
        return out;
    }

    // The names of the package's entries, extracted into a folder of their own.
    static QStringList entriesOf(const QString& package, const QString& into)
    {
        CGUnzipFiles unzip;
        unzip.setHonorDirectories(false);
        EXPECT_EQ(unzip.Unzip(package, into), 0) << unzip.GetLastMessage().toStdString();
        return QDir(into).entryList(QDir::Files, QDir::Name);
    }
};

}  // namespace ebidtest
