#include "platform/db/jet/ExchangeDb.h"

#include <QDate>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QUuid>
#include <cmath>
#include <cstdio>

#include "platform/db/Connection.h"
#include "platform/db/Error.h"
#include "platform/db/ScratchRoot.h"
#include "platform/db/jet/JetReader.h"
#include "platform/db/jet/JetWriter.h"

namespace db {

namespace {

QString quoted(const QString& name)
{
    return QLatin1Char('[') + name + QLatin1Char(']');
}

// A Jet day count as the working copy keeps dates: "yyyy-MM-dd HH:mm:ss"; NULL outside the days
// Access can hold (the years 100 to 9999), as a damaged value would be.
QVariant dateText(double v)
{
    if (!std::isfinite(v) || v < -657434.0 || v >= 2958466.0)
        return QVariant();
    const double whole = std::trunc(v);
    // checked: a fraction of a day in seconds, 0 to 86400
    const long long seconds = std::llround(std::fabs(v - whole) * 86400.0);
    const QDateTime t(QDate(1899, 12, 30).addDays(qint64(whole)), QTime(0, 0).addSecs(int(std::min(seconds, 86399LL))));
    return t.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
}

// A SQL default as Access writes the expression: a quoted text in double quotes, a number as it
// stands; NULL is no default.
QString jetDefault(QString sql)
{
    sql = sql.trimmed();
    while (sql.startsWith(QLatin1Char('(')) && sql.endsWith(QLatin1Char(')')))
        sql = sql.mid(1, sql.size() - 2).trimmed();
    if (sql.isEmpty() || sql.compare(QLatin1String("NULL"), Qt::CaseInsensitive) == 0)
        return QString();
    if (sql.size() >= 2 && sql.startsWith(QLatin1Char('\'')) && sql.endsWith(QLatin1Char('\''))) {
        QString text = sql.mid(1, sql.size() - 2).replace(QStringLiteral("''"), QStringLiteral("'"));
        return QLatin1Char('"') + text.replace(QLatin1Char('"'), QStringLiteral("\"\"")) + QLatin1Char('"');
    }
    return sql;
}

// The working copy lives in a scratch folder and goes with the object: it needs no journal on
// disk and no waits for the disk at each commit.
void asScratch(Connection& c)
{
    c.execute(QStringLiteral("PRAGMA synchronous=OFF"));
    c.execute(QStringLiteral("PRAGMA journal_mode=MEMORY"));
}

}  // namespace

struct ExchangeDb::Impl {
    QTemporaryDir scratch{scratchRoot() + QStringLiteral("/mofan-exchange-XXXXXX")};
    Connection connection;
    QString working;
};

ExchangeDb::ExchangeDb() : d(std::make_unique<Impl>())
{
    if (!d->scratch.isValid())
        throw Error(code::CannotOpen, QStringLiteral("无法创建临时文件夹。"));
    d->working = d->scratch.filePath(QStringLiteral("exchange.db"));
}

ExchangeDb::ExchangeDb(ExchangeDb&&) noexcept = default;
ExchangeDb& ExchangeDb::operator=(ExchangeDb&&) noexcept = default;
ExchangeDb::~ExchangeDb()
{
    if (d)
        d->connection.close();
}

Connection& ExchangeDb::connection()
{
    return d->connection;
}

QString ExchangeDb::workingPath() const
{
    return d->working;
}

ExchangeDb ExchangeDb::fromTemplate(const QString& templatePath)
{
    if (!QFileInfo::exists(templatePath))
        throw Error(code::CannotOpen, QStringLiteral("找不到文件“%1”。").arg(templatePath));
    ExchangeDb x;
    if (!QFile::copy(templatePath, x.d->working))
        throw Error(code::CannotOpen, QStringLiteral("无法复制文件“%1”。").arg(templatePath));
    QFile::setPermissions(x.d->working, QFile::ReadOwner | QFile::WriteOwner);
    x.d->connection.open(x.d->working);
    asScratch(x.d->connection);
    return x;
}

ExchangeDb ExchangeDb::openAccess(const QString& accessPath)
{
    jet::Reader reader(accessPath);
    ExchangeDb x;
    Connection& c = x.d->connection;
    c.open(x.d->working, QString(), Connection::OpenMode::CreateIfMissing);
    asScratch(c);
    Transaction tx(c);
    for (const jet::FileTable& t : reader.tables()) {
        QStringList fields, marks;
        for (const jet::FileColumn& fc : t.columns) {
            jet::Column col{fc.name, fc.type, fc.type == jet::Type::Text ? fc.length / 2 : fc.length, fc.autoNumber};
            fields << quoted(fc.name) + QLatin1Char(' ') + jet::declaredTypeFor(col)
                          + (fc.type == jet::Type::Text || fc.type == jet::Type::Memo ? QStringLiteral(" COLLATE NOCASE") : QString());
            marks << QStringLiteral("?");
        }
        c.execute(QStringLiteral("CREATE TABLE %1 (%2)").arg(quoted(t.name), fields.join(QStringLiteral(", "))));
        const QString insert = QStringLiteral("INSERT INTO %1 VALUES (%2)").arg(quoted(t.name), marks.join(QLatin1Char(',')));
        reader.forEachRow(t.name, [&](const std::vector<QVariant>& values) {
            QVariantList params;
            for (size_t k = 0; k < values.size(); ++k) {
                const QVariant& v = values[k];
                if (!v.isNull() && t.columns[k].type == jet::Type::DateTime)
                    params << dateText(v.toDouble());
                else
                    params << v;
            }
            c.execute(insert, params);
        });
    }
    tx.commit();
    return x;
}

void writeAccessFile(Connection& source, const QString& path)
{
    jet::Writer writer;
    writer.open(path);
    std::vector<std::pair<QString, QString>> tables;
    for (Recordset rs = source.query(QStringLiteral("SELECT name, sql FROM sqlite_master WHERE type = 'table' AND name NOT LIKE 'sqlite%' "
                                                    "AND name <> '__mofan_auth' ORDER BY rowid"));
         !rs.eof(); rs.moveNext())
        tables.emplace_back(rs.text(0), rs.text(1));
    static const QRegularExpression autoIncrement(QStringLiteral("\\bAUTOINCREMENT\\b"), QRegularExpression::CaseInsensitiveOption);
    for (const auto& [name, sql] : tables) {
        jet::TableDef def;
        def.name = name;
        QStringList select;
        for (const FieldInfo& f : source.fields(name)) {
            const bool autoNumber = f.primaryKey && f.declaredType.trimmed().compare(QLatin1String("INTEGER"), Qt::CaseInsensitive) == 0
                                    && autoIncrement.match(sql).hasMatch();
            jet::Column column = jet::columnForDeclaredType(f.name, f.declaredType, autoNumber);
            column.defaultValue = jetDefault(f.defaultValue.toString());
            def.columns.push_back(column);
            select << quoted(f.name);
        }
        writer.beginTable(def);
        std::vector<QVariant> values(def.columns.size());
        for (Recordset rs = source.query(QStringLiteral("SELECT %1 FROM %2").arg(select.join(QLatin1Char(',')), quoted(name))); !rs.eof();
             rs.moveNext()) {
            for (int k = 0; k < int(values.size()); ++k)
                values[size_t(k)] = rs.value(k);
            writer.addRow(values.data(), int(values.size()));
        }
    }
    writer.finish();
}

void ExchangeDb::saveAs(const QString& path)
{
    const QFileInfo target(path);
    const QString temp = target.absoluteDir().filePath(QStringLiteral(".%1.%2.tmp").arg(target.fileName(), QUuid::createUuid().toString(QUuid::Id128)));
    try {
        writeAccessFile(d->connection, temp);
    } catch (const Error& e) {
        QFile::remove(temp);
        if (e.code() == code::CannotOpen)  // name the file the user chose, not the temporary one
            throw Error(code::CannotOpen, QStringLiteral("无法写入文件“%1”。").arg(path));
        throw;
    } catch (...) {
        QFile::remove(temp);
        throw;
    }
    if (std::rename(QFile::encodeName(temp).constData(), QFile::encodeName(target.absoluteFilePath()).constData()) != 0) {
        QFile::remove(temp);
        throw Error(code::CannotOpen, QStringLiteral("无法写入文件“%1”。").arg(path));
    }
}

}  // namespace db
