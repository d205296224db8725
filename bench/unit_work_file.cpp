// Packing and unpacking a unit-work container, beside `zip -r -0` and `unzip` of the same folder
// measured in the same run and the same way (wall time of the whole operation, files in the
// page cache). Two unit works: 50 MB in 200 files, and 50 MB in 5000 files spread over folders.
// Needs the zip and unzip programs on the PATH for the comparison rows.
//
//   bench_unit_work_file --benchmark_min_time=2
#include "storage/UnitWorkFile.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <map>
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

}  // namespace

BENCHMARK(BM_Pack)->Arg(200)->Arg(5000)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_ZipStore)->Arg(200)->Arg(5000)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_Unpack)->Arg(200)->Arg(5000)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_Unzip)->Arg(200)->Arg(5000)->Unit(benchmark::kMillisecond)->UseRealTime();

BENCHMARK_MAIN();
