/*
 * Moves data between Access files and a SQLite working copy in a scratch folder. openAccess checks
 * the header page in this process, has the helper process fill the working copy, and only then
 * opens a connection on it; fromTemplate copies a SQLite file instead. saveAs has writeAccessFile
 * write under a temporary name and renames the result into place. The reader's program, limits and
 * progress sink sit in one process-wide setup that the setters change and a read consults while it
 * runs.
 */
#include "platform/db/jet/ExchangeDb.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QUuid>
#include <algorithm>
#include <cstdio>

#include "platform/db/Connection.h"
#include "platform/db/Error.h"
#include "platform/db/ScratchRoot.h"
#include "platform/db/jet/AccessReply.h"
#include "platform/db/jet/JetFile.h"
#include "platform/db/jet/JetWriter.h"
#include "platform/process/HelperProcess.h"

namespace db {

namespace {

// SQLite reads [name] as one identifier, so spaces and keywords in a name do no harm. The form has
// no escape for a closing bracket, so the name must not contain one.
QString quoted(const QString& name)
{
    return QLatin1Char('[') + name + QLatin1Char(']');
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
    // The doubled quotes of SQL are undone before those of Access are put in: 'O''Neil' becomes
    // "O'Neil", and 'a"b' becomes "a""b".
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

const QString kReaderName = QStringLiteral("mofan-access-reader");
constexpr int kDefaultTimeoutMs = 10 * 60 * 1000;
// A read of the largest file an import takes (512 MB, 500,000 rows) needs seconds of the
// processor; a reader that spins is stopped long before the wall-clock time, which also covers
// a slow disk.
constexpr int kReaderCpuSeconds = 60;
constexpr qint64 kDefaultMemory = qint64(1) << 30;
constexpr int kProgressAfterMs = 300;  // a read shorter than this shows no progress

struct ReaderSetup {
    QString program;
    int timeoutMs = kDefaultTimeoutMs;
    int cpuSeconds = 0;  // 0: kReaderCpuSeconds
    qint64 memoryBytes = kDefaultMemory;
    AccessReadProgress* progress = nullptr;
};

// Built at the first call, so a setter may run before this file's other statics matter. The
// setters and the read share this one instance.
ReaderSetup& setup()
{
    static ReaderSetup s;
    return s;
}

QString readerProgram()
{
    if (!setup().program.isEmpty())
        return setup().program;
#ifdef MOFAN_ACCESS_READER_BUILT
    return proc::helperProgram(kReaderName, QStringLiteral(MOFAN_ACCESS_READER_BUILT));
#else
    return proc::helperProgram(kReaderName, QString());
#endif
}

// Reads the Access file into the working copy at `working` in the reader program, under its
// limits: whatever the file does to the reading library ends that process, and comes back here
// as a message naming the file.
void readInHelper(const QString& accessPath, const QString& working)
{
    const QString program = readerProgram();
    proc::HelperLimits limits;
    limits.timeoutMs = setup().timeoutMs;
    // Taken from accessReaderLimits, not from the setup, where 0 stands for the default and the
    // cap by the wall-clock time has not been applied. The other two were resolved when they were
    // set.
    limits.cpuSeconds = accessReaderLimits().cpuSeconds;
    limits.memoryBytes = setup().memoryBytes;
    limits.largestReply = qint64(1) << 20;
    AccessReadProgress* shown = nullptr;
    QElapsedTimer clock;
    clock.start();
    const proc::HelperRun run = proc::runHelper(program, {accessPath, working}, limits,
                                                [&](const QByteArray& soFar) {
                                                    AccessReadProgress* progress = setup().progress;
                                                    if (!progress || clock.elapsed() < kProgressAfterMs)
                                                        return true;
                                                    // Decodes for display only. A malformed reply is not
                                                    // acted on here; the verdict comes from the complete
                                                    // reply after the run.
                                                    const jet::reply::Reply r = jet::reply::decode(soFar);
                                                    if (r.total > 0) {
                                                        progress->step(accessPath, r.done, r.total);
                                                        shown = progress;
                                                    }
                                                    return true;
                                                });
    // Comes before the throws below, so a window that showed a step is also finished when the read
    // fails. The sink that received the steps is the one told, even if the setup has changed
    // since.
    if (shown)
        shown->finished();
    const auto damaged = [&accessPath](const QString& why) {
        throw Error(code::Corrupt, QStringLiteral("文件“%1”已损坏，不能读取（%2）。").arg(accessPath, why));
    };
    switch (run.end) {
    case proc::HelperEnd::NotStarted:
        throw Error(code::CannotOpen, QStringLiteral("找不到读取 Access 数据库的程序“%1”。").arg(QDir::toNativeSeparators(program)));
    case proc::HelperEnd::TimedOut:
        throw Error(code::Failed, QStringLiteral("读取文件“%1”超过 %2 秒仍未完成，不能读取。").arg(accessPath).arg(limits.timeoutMs / 1000));
    case proc::HelperEnd::TooMuchProcessorTime:
        throw Error(code::Failed, QStringLiteral("读取文件“%1”用了 %2 秒处理器时间仍未完成，不能读取。")
                                      .arg(accessPath)
                                      .arg(limits.cpuSeconds));
    case proc::HelperEnd::TooMuchMemory:
        throw Error(code::Failed, QStringLiteral("读取文件“%1”所需的内存超过 %2 MB，超出导入所能读取的范围，不能读取。")
                                      .arg(accessPath)
                                      .arg(limits.memoryBytes >> 20));
    case proc::HelperEnd::Finished:
        break;
    default:
        damaged(QStringLiteral("读取时出错"));
    }
    const jet::reply::Reply r = jet::reply::decode(run.reply);
    // Exit code and reply must agree: 0 with an OK line, or 3 with an E line whose code and
    // message are passed on. Other pairs, such as exit code 0 with a reply still Running, count as
    // a failed read.
    if (run.exitCode == 0 && r.state == jet::reply::Reply::State::Done)
        return;
    if (run.exitCode == 3 && r.state == jet::reply::Reply::State::Refused)
        throw Error(r.code, r.message);
    damaged(QStringLiteral("读取时出错"));
}

}  // namespace

void setAccessReader(const QString& program, int timeoutMs, qint64 memoryBytes, int cpuSeconds)
{
    // Replaces the program and all three limits together, so a call with an empty program and no
    // other arguments brings back the defaults. The progress sink is left as it is.
    setup().program = program;
    setup().timeoutMs = timeoutMs > 0 ? timeoutMs : kDefaultTimeoutMs;
    setup().memoryBytes = memoryBytes > 0 ? memoryBytes : kDefaultMemory;
    setup().cpuSeconds = std::max(0, cpuSeconds);
}

AccessReaderLimits accessReaderLimits()
{
    AccessReaderLimits l;
    l.timeoutMs = setup().timeoutMs;
    l.memoryBytes = setup().memoryBytes;
    const int cpu = setup().cpuSeconds > 0 ? setup().cpuSeconds : kReaderCpuSeconds;
    // The processor time never exceeds the wall-clock time but is at least one second: 600,000 ms
    // with the default gives min(60, 600) = 60, 5,000 ms gives 5, and 500 ms gives 0, raised to 1.
    l.cpuSeconds = std::max(1, std::min(cpu, setup().timeoutMs / 1000));
    return l;
}

void setAccessReadProgress(AccessReadProgress* progress)
{
    setup().progress = progress;
}

// Members are destroyed in reverse order, so the connection goes before the scratch folder that
// holds its file. Keep scratch declared first.
struct ExchangeDb::Impl {
    QTemporaryDir scratch{scratchRoot() + QStringLiteral("/mofan-exchange-XXXXXX")};
    Connection connection;
    QString working;
};

ExchangeDb::ExchangeDb() : d(std::make_unique<Impl>())
{
    if (!d->scratch.isValid())
        throw Error(code::CannotOpen, QStringLiteral("无法创建临时文件夹。"));
    // Only a path; no file is made here. QFile::copy does not overwrite, and the reader also needs
    // a path that does not exist yet.
    d->working = d->scratch.filePath(QStringLiteral("exchange.db"));
}

ExchangeDb::ExchangeDb(ExchangeDb&&) noexcept = default;
ExchangeDb& ExchangeDb::operator=(ExchangeDb&&) noexcept = default;
ExchangeDb::~ExchangeDb()
{
    // An object that was moved from has no Impl left. Closing here lets go of the database file
    // before its folder is removed.
    if (d)
        d->connection.close();
}

Connection& ExchangeDb::connection()
{
    // Impl stays at its place on the heap when the ExchangeDb is moved, so this reference survives
    // a move and ends with the object that owns Impl by then.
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
    // QFile::copy carries the permissions over, so a read-only template would otherwise give a
    // working copy that cannot be written.
    QFile::setPermissions(x.d->working, QFile::ReadOwner | QFile::WriteOwner);
    x.d->connection.open(x.d->working);
    asScratch(x.d->connection);
    return x;
}

ExchangeDb ExchangeDb::openAccess(const QString& accessPath)
{
    // What is not an Access file that can be read is refused from its first page, before anything
    // else of it is read and before the reader runs.
    jet::File::checkHeaderOf(accessPath);
    ExchangeDb x;
    // The reader creates the database file itself, so the connection may be opened only after it
    // has finished. If it throws, x goes out of scope and takes the scratch folder with it.
    readInHelper(accessPath, x.d->working);
    x.d->connection.open(x.d->working);
    asScratch(x.d->connection);
    return x;
}

void writeAccessFile(Connection& source, const QString& path)
{
    jet::Writer writer;
    writer.open(path);
    // Every read of the source in one read transaction: one lock of the file for all its
    // statements instead of one each.
    Transaction reading(source);
    // The names and CREATE statements are gathered first, so this query has ended before the
    // tables are read. The rowid order keeps the tables in the order of the schema.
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
            // An AutoNumber needs all three: a primary key, the declared type INTEGER and
            // AUTOINCREMENT in the CREATE statement. A plain INTEGER PRIMARY KEY becomes an
            // ordinary number field.
            const bool autoNumber = f.primaryKey && f.declaredType.trimmed().compare(QLatin1String("INTEGER"), Qt::CaseInsensitive) == 0
                                    && autoIncrement.match(sql).hasMatch();
            jet::Column column = jet::columnForDeclaredType(f.name, f.declaredType, autoNumber);
            column.defaultValue = jetDefault(f.defaultValue.toString());
            def.columns.push_back(column);
            select << quoted(f.name);
        }
        // The select list was built in step with def.columns, so value k of each row below belongs
        // to column k. The definition has to be complete before the first row is added.
        writer.beginTable(def);
        std::vector<FieldView> values(def.columns.size());
        for (Recordset rs = source.query(QStringLiteral("SELECT %1 FROM %2").arg(select.join(QLatin1Char(',')), quoted(name))); !rs.eof();
             rs.moveNext()) {
            for (int k = 0; k < int(values.size()); ++k)
                values[size_t(k)] = rs.view(k);
            writer.addRow(values.data(), int(values.size()));
        }
    }
    reading.commit();
    writer.finish();
}

void ExchangeDb::saveAs(const QString& path)
{
    const QFileInfo target(path);
    // In the target's own folder, because a rename replaces a file in one step only within one
    // file system. The UUID keeps two saves of the same name from sharing a temporary file.
    const QString temp = target.absoluteDir().filePath(QStringLiteral(".%1.%2.tmp").arg(target.fileName(), QUuid::createUuid().toString(QUuid::Id128)));
    try {
        writeAccessFile(d->connection, temp);
    } catch (const Error& e) {
        QFile::remove(temp);
        if (e.code() == code::CannotOpen)  // name the file the user chose, not the temporary one
            throw Error(code::CannotOpen, QStringLiteral("无法写入文件“%1”。").arg(path));
        // Other errors concern the content, such as a text too long for its field, and keep their
        // own message.
        throw;
    } catch (...) {
        QFile::remove(temp);
        throw;
    }
    // POSIX rename replaces an existing target in one step, so the path holds either the old file
    // or the complete new one. QFile::rename would refuse an existing target.
    if (std::rename(QFile::encodeName(temp).constData(), QFile::encodeName(target.absoluteFilePath()).constData()) != 0) {
        QFile::remove(temp);
        throw Error(code::CannotOpen, QStringLiteral("无法写入文件“%1”。").arg(path));
    }
}

}  // namespace db
