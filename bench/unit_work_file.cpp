// Packing and unpacking a unit-work container, beside `zip -r -0` and `unzip` of the same folder
// measured in the same run and the same way (wall time of the whole operation, files in the
// page cache). Two unit works: 50 MB in 200 files, and 50 MB in 5000 files spread over folders.
// Needs the zip and unzip programs on the PATH for the comparison rows.
//
// BM_OpenHostile reads the header of hand-made containers that a damaged or hostile file could
// be: 1 MB and 4 MB of folder entries nested as deep as their length allows (refused: too deep),
// 1 MB of entries at the deepest level allowed and with the longest paths (read whole), and
// 200,000 empty entries (refused: too many). maxrss_MB is the process's peak resident size after
// the row, which would grow by gigabytes if reading kept every folder prefix of every path.
//
//   bench_unit_work_file --benchmark_min_time=2
#include "platform/system/Crc32.h"
#include "storage/UnitWorkFile.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <QStringEncoder>

#include <cstdlib>
#include <map>
#include <sys/resource.h>
#include <memory>
#include <random>

namespace {

constexpr qint64 kTotalBytes = 50LL * 1024 * 1024;

struct Sample {
    std::unique_ptr<QTemporaryDir> dir;
    QString work;       // the working folder
    QString info;       // the information file beside it
    QString container;  // packed once, for the unpack rows
    QString zip;        // zipped once, for the unzip rows
};

QString shellQuote(const QString& s)
{
    QString q = s;
    q.replace(QLatin1Char('\''), QLatin1String("'\\''"));
    return QLatin1Char('\'') + q + QLatin1Char('\'');
}

int run(const QString& command)
{
    return std::system(command.toLocal8Bit().constData());
}

// A unit work of `files` files of equal size holding pseudo-random bytes, in folders of 50.
Sample& sample(int files)
{
    static std::map<int, Sample> samples;
    auto it = samples.find(files);
    if (it != samples.end())
        return it->second;
    Sample s;
    s.dir = std::make_unique<QTemporaryDir>();
    s.work = s.dir->path() + QStringLiteral("/slot/单位工程");
    s.info = s.work + QStringLiteral(".MVQ");
    std::mt19937_64 random(files);
    const qint64 each = kTotalBytes / files;
    QByteArray bytes(each, Qt::Uninitialized);
    for (int i = 0; i < files; ++i) {
        const QString folder = s.work + QStringLiteral("/页%1").arg(i / 50);
        QDir().mkpath(folder);
        for (qint64 k = 0; k + 8 <= each; k += 8) {
            const quint64 v = random();
            memcpy(bytes.data() + k, &v, 8);
        }
        QFile f(folder + QStringLiteral("/文件%1").arg(i));
        f.open(QIODevice::WriteOnly);
        f.write(bytes);
    }
    QFile info(s.info);
    info.open(QIODevice::WriteOnly);
    info.write("information grid");
    info.close();
    s.container = s.dir->path() + QStringLiteral("/单位工程.ZQWJ");
    UnitWorkFile::pack({s.work, s.info}, s.container, QStringLiteral("tag;"));
    s.zip = s.dir->path() + QStringLiteral("/单位工程.zip");
    run(QStringLiteral("cd %1 && zip -q -r -0 %2 %3 %4")
            .arg(shellQuote(s.dir->path() + QStringLiteral("/slot")), shellQuote(s.zip),
                 shellQuote(QStringLiteral("单位工程")), shellQuote(QStringLiteral("单位工程.MVQ"))));
    return samples.emplace(files, std::move(s)).first->second;
}

void setBytes(benchmark::State& state)
{
    state.SetBytesProcessed(state.iterations() * kTotalBytes);
}

void BM_Pack(benchmark::State& state)
{
    Sample& s = sample(static_cast<int>(state.range(0)));
    const QString target = s.dir->path() + QStringLiteral("/packed.ZQWJ");
    for (auto _ : state) {
        const auto r = UnitWorkFile::pack({s.work, s.info}, target, QStringLiteral("tag;"));
        if (!r.ok())
            state.SkipWithError(r.message.toLocal8Bit().constData());
    }
    setBytes(state);
}

void BM_Unpack(benchmark::State& state)
{
    Sample& s = sample(static_cast<int>(state.range(0)));
    const QString dest = s.dir->path() + QStringLiteral("/unpacked");
    for (auto _ : state) {
        state.PauseTiming();
        QDir(dest).removeRecursively();
        state.ResumeTiming();
        const auto r = UnitWorkFile::unpack(s.container, dest);
        if (!r.ok())
            state.SkipWithError(r.message.toLocal8Bit().constData());
    }
    setBytes(state);
}

void BM_ZipStore(benchmark::State& state)
{
    Sample& s = sample(static_cast<int>(state.range(0)));
    const QString target = s.dir->path() + QStringLiteral("/zipped.zip");
    const QString command = QStringLiteral("cd %1 && zip -q -r -0 %2 %3 %4")
                                .arg(shellQuote(s.dir->path() + QStringLiteral("/slot")), shellQuote(target),
                                     shellQuote(QStringLiteral("单位工程")), shellQuote(QStringLiteral("单位工程.MVQ")));
    for (auto _ : state) {
        state.PauseTiming();
        QFile::remove(target);
        state.ResumeTiming();
        if (run(command) != 0)
            state.SkipWithError("zip failed");
    }
    setBytes(state);
}

void BM_Unzip(benchmark::State& state)
{
    Sample& s = sample(static_cast<int>(state.range(0)));
    const QString dest = s.dir->path() + QStringLiteral("/unzipped");
    const QString command = QStringLiteral("unzip -q -o %1 -d %2").arg(shellQuote(s.zip), shellQuote(dest));
    for (auto _ : state) {
        state.PauseTiming();
        QDir(dest).removeRecursively();
        state.ResumeTiming();
        if (run(command) != 0)
            state.SkipWithError("unzip failed");
    }
    setBytes(state);
}

// ---- hostile containers ----

struct Crafted {
    QString path;
    bool folder;
};

// A container written by hand: folder entries, and empty files.
QByteArray craft(const QList<Crafted>& entries)
{
    QStringEncoder enc("GB18030");
    QByteArray header = "t;@UWF1\r\n" + QByteArray::number(entries.size()) + "\r\n";
    const QByteArray emptyCrc = QByteArray::number(sys::crc32Update(0, "", 0), 16).toUpper().rightJustified(8, '0');
    for (const Crafted& e : entries)
        header += (e.folder ? QByteArray("D\t") : "F\t0\t" + emptyCrc + '\t') + QByteArray(enc.encode(e.path)) + "\r\n";
    return QByteArray::number(header.size()) + '`' + header;
}

enum Shape { NestedOneMB, NestedFourMB, DeepestAllowedOneMB, TwoHundredThousandEntries };

QByteArray hostile(Shape shape)
{
    QList<Crafted> entries;
    switch (shape) {
    case NestedOneMB:
    case NestedFourMB: {
        // Folder entries each one level below the last, as deep as a path's length allows.
        const qsizetype total = shape == NestedOneMB ? 1000000 : 4000000;
        QString chain;
        qsizetype size = 0;
        while (size < total) {
            chain += chain.isEmpty() ? QStringLiteral("a") : QStringLiteral("/a");
            if (chain.size() > 3990)
                chain = QStringLiteral("b%1").arg(size);
            entries.append({chain, true});
            size += chain.size() + 4;
        }
        break;
    }
    case DeepestAllowedOneMB: {
        // Folders of 120 characters to the deepest level, and files of 200-character names in it.
        QString chain;
        for (int level = 0; level + 1 < UnitWorkFile::kMaxDepth; ++level) {
            chain += (chain.isEmpty() ? QString() : QStringLiteral("/")) + QString(120, QChar(u'a' + level % 26));
            entries.append({chain, true});
        }
        for (int i = 0; chain.size() * (i + 1) < 1000000; ++i)
            entries.append({chain + QLatin1Char('/') + QStringLiteral("%1").arg(i).leftJustified(200, u'f'), false});
        break;
    }
    case TwoHundredThousandEntries:
        for (int i = 0; i < 200000; ++i)
            entries.append({QStringLiteral("e%1").arg(i), false});
        break;
    }
    return craft(entries);
}

double maxRssMB()
{
    struct rusage usage {};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss / 1024.0;
}

void BM_OpenHostile(benchmark::State& state)
{
    static QTemporaryDir dir;
    const auto shape = static_cast<Shape>(state.range(0));
    const QString file = dir.path() + QStringLiteral("/hostile%1.ZQWJ").arg(state.range(0));
    if (!QFile::exists(file)) {
        QFile f(file);
        f.open(QIODevice::WriteOnly);
        f.write(hostile(shape));
    }
    const bool readable = shape == DeepestAllowedOneMB;
    for (auto _ : state) {
        UnitWorkFile::Contents contents;
        const auto r = UnitWorkFile::read(file, &contents, false);
        if (r.ok() != readable)
            state.SkipWithError(r.message.toLocal8Bit().constData());
        benchmark::DoNotOptimize(contents);
    }
    state.counters["header_MB"] = QFileInfo(file).size() / 1e6;
    state.counters["maxrss_MB"] = maxRssMB();
}

}  // namespace

BENCHMARK(BM_OpenHostile)
    ->Arg(NestedOneMB)
    ->Arg(NestedFourMB)
    ->Arg(DeepestAllowedOneMB)
    ->Arg(TwoHundredThousandEntries)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK(BM_Pack)->Arg(200)->Arg(5000)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_ZipStore)->Arg(200)->Arg(5000)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_Unpack)->Arg(200)->Arg(5000)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_Unzip)->Arg(200)->Arg(5000)->Unit(benchmark::kMillisecond)->UseRealTime();

BENCHMARK_MAIN();
