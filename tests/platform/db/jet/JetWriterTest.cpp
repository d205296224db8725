// The Jet 4 writer, read back by Debian's mdbtools as an independent reader.
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include "platform/db/Error.h"
#include "platform/db/jet/JetWriter.h"

namespace {

QString run(const QStringList& args, int* exitCode = nullptr)
{
    QProcess p;
    p.start(args.first(), args.mid(1));
    p.waitForFinished(60000);
    if (exitCode)
        *exitCode = p.exitCode();
    return QString::fromUtf8(p.readAllStandardOutput()) + QString::fromUtf8(p.readAllStandardError());
}

TEST(JetWriter, Smoke)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("a.mdb"));
    jet::Writer w;
    w.open(path);
    jet::TableDef t;
    t.name = QStringLiteral("T1");
    t.columns = {{QStringLiteral("ID"), jet::Type::Long, 0, true}, {QStringLiteral("Name"), jet::Type::Text, 20, false},
                 {QStringLiteral("Price"), jet::Type::Double, 0, false}, {QStringLiteral("M"), jet::Type::Memo, 0, false},
                 {QStringLiteral("B"), jet::Type::Bool, 0, false}, {QStringLiteral("C"), jet::Type::Currency, 0, false},
                 {QStringLiteral("D"), jet::Type::DateTime, 0, false}, {QStringLiteral("S"), jet::Type::Integer, 0, false}};
    w.beginTable(t);
    QVariant row[] = {QVariant(), QStringLiteral("中文名称"), 1.5, QString(5000, QChar(u'长')), true, QStringLiteral("12.3456"), QStringLiteral("1850-01-02"), 7};
    w.addRow(row, 8);
    QVariant row2[] = {QVariant(), QVariant(), QVariant(), QVariant(), QVariant(), QVariant(), QVariant(), QVariant()};
    w.addRow(row2, 8);
    w.finish();
    std::cout << run({QStringLiteral("mdb-tables"), QStringLiteral("-1"), path}).toStdString();
    std::cout << run({QStringLiteral("mdb-schema"), path}).toStdString();
    std::cout << run({QStringLiteral("mdb-export"), QStringLiteral("-D"), QStringLiteral("%Y-%m-%d %H:%M:%S"), path, QStringLiteral("T1")}).left(3000).toStdString();
    std::cout << run({QStringLiteral("mdb-tables"), QStringLiteral("-S"), QStringLiteral("-1"), path}).toStdString();
    std::cout << run({QStringLiteral("mdb-export"), path, QStringLiteral("MSysObjects")}).toStdString();
}

}  // namespace
