#pragma once
#include "platform/db/Connection.h"
#include "platform/db/jet/ExchangeDb.h"

#include <QFile>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <optional>
#include <vector>

// Another vendor's takeoff file as a SQLite database of its four tables (the field names in the
// vendor's mixed spelling, the misspelt table name), and the same written as an Access file by
// the program's Jet writer: the .jgk a test reads back through libmdb.
namespace ttest {

struct Norm {
    QString code, name, unit;
    QVariant quantity;
};
struct Bill {
    QString code, name, features, unit;
    QVariant quantity;
};
struct BillNorm {
    QString bill;
    Norm norm;
};
struct Takeoff {
    std::optional<QString> kind;  // ProjectInfo's OM value; none: no OM row
    std::vector<Norm> rations;    // rationCollect_Cost
    std::vector<Bill> bills;      // billCollect_Cost
    std::vector<BillNorm> norms;  // BillRationCollcet_Cost
    bool withoutBillNorms = false;  // the table left out (a damaged file)
};

inline void fillTakeoff(db::Connection& c, const Takeoff& t)
{
    c.executeScript(QStringLiteral(
        "CREATE TABLE ProjectInfo (ID INTEGER, ProjInfoCode TEXT(20), ProjInfoVal TEXT(100));"
        "CREATE TABLE rationCollect_Cost (ID INTEGER, debh TEXT(40), XMMC TEXT(200), DW TEXT(20), DEGCL DOUBLE);"
        "CREATE TABLE billCollect_Cost (ID INTEGER, XMBM TEXT(40), xmmc TEXT(200), xmtz TEXT(255), DW TEXT(20), gcl DOUBLE);"));
    if (!t.withoutBillNorms)
        c.executeScript(QStringLiteral(
            "CREATE TABLE BillRationCollcet_Cost (ID INTEGER, xmbm TEXT(40), DEBH TEXT(40), XMMC TEXT(200), DW TEXT(20), GCL DOUBLE);"));
    c.execute(QStringLiteral("INSERT INTO ProjectInfo VALUES (1, 'GCMC', '办公楼')"));
    if (t.kind)
        c.execute(QStringLiteral("INSERT INTO ProjectInfo VALUES (2, 'OM', ?)"), {*t.kind});
    int id = 0;
    for (const Norm& n : t.rations)
        c.execute(QStringLiteral("INSERT INTO rationCollect_Cost VALUES (?, ?, ?, ?, ?)"), {++id, n.code, n.name, n.unit, n.quantity});
    for (const Bill& b : t.bills)
        c.execute(QStringLiteral("INSERT INTO billCollect_Cost VALUES (?, ?, ?, ?, ?, ?)"),
                  {++id, b.code, b.name, b.features, b.unit, b.quantity});
    for (const BillNorm& n : t.withoutBillNorms ? std::vector<BillNorm>() : t.norms)
        c.execute(QStringLiteral("INSERT INTO BillRationCollcet_Cost VALUES (?, ?, ?, ?, ?, ?)"),
                  {++id, n.bill, n.norm.code, n.norm.name, n.norm.unit, n.norm.quantity});
}

// The SQLite twin at `path`.
inline void writeTwin(const QString& path, const Takeoff& t)
{
    QFile::remove(path);
    db::Connection c;
    c.open(path, QString(), db::Connection::OpenMode::CreateIfMissing);
    fillTakeoff(c, t);
}

// The .jgk at `path`, written from a twin beside it.
inline void writeJgk(const QString& path, const Takeoff& t)
{
    const QString twin = path + QStringLiteral(".sqlite");
    writeTwin(twin, t);
    db::Connection c;
    c.open(twin);
    db::writeAccessFile(c, path);
}

// A bill file: two bills with norms, a measure bill with its norm, a bill whose code begins "B".
inline Takeoff billFile()
{
    Takeoff t;
    t.kind = QStringLiteral("0");
    t.bills = {{QStringLiteral("010101001001"), QStringLiteral("平整场地"), QStringLiteral("土壤类别:普通土"), QStringLiteral("m2"), 100.0},
               {QStringLiteral("010401001001"), QStringLiteral("砖基础"), QString(), QStringLiteral("m3"), 12.34567},
               {QStringLiteral("c011701001"), QStringLiteral("综合脚手架"), QString(), QStringLiteral("m2"), 300.0},
               {QStringLiteral("B001"), QStringLiteral("补充清单"), QString(), QStringLiteral("项"), 1.0}};
    t.norms = {{QStringLiteral("010101001001"), {QStringLiteral("1-1-1"), QStringLiteral("人工挖一般土方 普通土"), QStringLiteral("10m3"), 10.0}},
               {QStringLiteral("C011701001"), {QStringLiteral("10-1-1"), QStringLiteral("外脚手架"), QStringLiteral("10m2"), 30.0}},
               {QStringLiteral("010401001001"), {QStringLiteral("4-2-1"), QStringLiteral("M5.0混合砂浆加气混凝土砌块墙"), QStringLiteral("10m3"), 5.0}},
               {QStringLiteral("010401001001"), {QStringLiteral("补1"), QStringLiteral("补充定额"), QStringLiteral("项"), 2.0}},
               {QStringLiteral("B001"), {QStringLiteral("1-1-2"), QStringLiteral("不列出"), QStringLiteral("10m3"), 1.0}}};
    t.rations = {{QStringLiteral("1-1-1"), QStringLiteral("人工挖一般土方 普通土"), QStringLiteral("10m3"), 2.5}};
    return t;
}

}  // namespace ttest
