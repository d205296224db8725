// The older editions' LZSS codec on 50 MB of generated sheet text and 50 MB of random bytes,
// beside zlib's deflate at level 1 and inflate on the same bytes in the same run (x_floor: the
// codec's time over zlib's). Then packing a folder of 200 files into an FMX file and unpacking it,
// beside copying the folder. Each row gives MB/s (bytes_per_second) and the peak memory of the
// loop (peak_MB, peak_growth_MB).
//
//   bench_lzss --benchmark_min_time=1
#include "BenchFloors.h"
#include "legacy/codecs/ClsCombine.h"
#include "legacy/codecs/Lzss.h"

#include <QDir>
#include <QRandomGenerator>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <zlib.h>

namespace {

// Both inputs are exactly this long, so finish() can count kSize bytes per iteration for either.
// Keep it a multiple of 4: randomBytes() fills whole 32-bit words, and 52,428,800 / 4 = 13,107,200
// of them reach the last byte.
constexpr qint64 kSize = 50 * 1024 * 1024;

const QByteArray& sheetText()
{
    static const QByteArray bytes = [] {
        QByteArray out;
        // The loop stops at the first row that reaches kSize, and a row is under 100 bytes, so the
        // spare 256 take the overshoot without a reallocation.
        out.reserve(kSize + 256);
        QRandomGenerator gen(1);
        const char* names[] = {"平整场地", "挖掘机挖土方 一、二类土", "C30商品混凝土 独立基础", "现浇构件钢筋 HRB400 Φ10以内"};
        const char* units[] = {"m2", "m3", "t", "项"};
        while (out.size() < kSize) {
            out += "0101010" + QByteArray::number(gen.bounded(10000)) + "\t" + names[gen.bounded(4)] + "\t" + units[gen.bounded(4)] + "\t"
                   + QByteArray::number(gen.bounded(100000) / 100.0, 'f', 2) + "\t" + QByteArray::number(gen.bounded(10000000) / 100.0, 'f', 2)
                   + "\r\n";
        }
        // The cut may fall inside a row or a multi-byte character, which is fine for codecs that
        // work on bytes.
        out.truncate(kSize);
        return out;
    }();
    return bytes;
}

const QByteArray& randomBytes()
{
    static const QByteArray bytes = [] {
        QByteArray out(kSize, Qt::Uninitialized);
        QRandomGenerator gen(2);
        gen.fillRange(reinterpret_cast<quint32*>(out.data()), kSize / 4);
        return out;
    }();
    return bytes;
}

// The same number must go to input() and kindName(): the name becomes part of the key under which
// finish() pairs a codec with its floor.
const QByteArray& input(int kind) { return kind == 0 ? sheetText() : randomBytes(); }
const char* kindName(int kind) { return kind == 0 ? "sheet_text" : "random"; }

QByteArray deflate1(const QByteArray& in)
{
    // The worst-case length, so random bytes, which deflate cannot shrink, still fit. size is the
    // capacity going in and the packed length coming out, hence the truncate below.
    uLongf size = compressBound(uLong(in.size()));
    QByteArray out(qsizetype(size), Qt::Uninitialized);
    compress2(reinterpret_cast<Bytef*>(out.data()), &size, reinterpret_cast<const Bytef*>(in.constData()), uLong(in.size()), 1);
    out.truncate(qsizetype(size));
    return out;
}

// ms is the processor time of one iteration. A floor stores it under key; a codec run divides by
// the stored value, so 800 ms against 400 ms gives x_floor 2. When the floor has not run in this
// process, as under a benchmark filter, the counter is left out.
void finish(benchmark::State& state, const std::string& key, const benchfloors::PeakMemory& peak, double ms, bool isFloor)
{
    state.SetBytesProcessed(int64_t(state.iterations()) * kSize);
    peak.report(state);
    auto& times = benchfloors::referenceTimes();
    if (isFloor)
        times[key] = ms;
    else if (times.count(key) && times[key] > 0)
        state.counters["x_floor"] = ms / times[key];
}

void BM_Deflate1(benchmark::State& state)
{
    // The first call generates 50 MB, so it has to come before the memory and time readings start.
    const QByteArray& in = input(int(state.range(0)));
    benchfloors::PeakMemory peak;
    const double t0 = benchfloors::threadCpuMs();
    qsizetype packed = 0;
    for (auto _ : state)
        packed = deflate1(in).size();
    state.counters["ratio"] = double(packed) / double(in.size());
    finish(state, std::string("enc") + kindName(int(state.range(0))), peak, (benchfloors::threadCpuMs() - t0) / double(state.iterations()), true);
}

void BM_LzssEncode(benchmark::State& state)
{
    const QByteArray& in = input(int(state.range(0)));
    benchfloors::PeakMemory peak;
    const double t0 = benchfloors::threadCpuMs();
    qsizetype packed = 0;
    for (auto _ : state)
        packed = lzss::encode(in).size();
    state.counters["ratio"] = double(packed) / double(in.size());
    finish(state, std::string("enc") + kindName(int(state.range(0))), peak, (benchfloors::threadCpuMs() - t0) / double(state.iterations()), false);
}

void BM_Inflate(benchmark::State& state)
{
    const QByteArray& in = input(int(state.range(0)));
    // Packed once, outside the measured part; zlib's own output is the input here, as the codec's
    // own output is in BM_LzssDecode.
    const QByteArray packed = deflate1(in);
    QByteArray out(in.size(), Qt::Uninitialized);
    benchfloors::PeakMemory peak;
    const double t0 = benchfloors::threadCpuMs();
    for (auto _ : state) {
        // uncompress overwrites size with the length it produced, so the capacity is set again for
        // each pass.
        uLongf size = uLongf(out.size());
        uncompress(reinterpret_cast<Bytef*>(out.data()), &size, reinterpret_cast<const Bytef*>(packed.constData()), uLong(packed.size()));
        benchmark::DoNotOptimize(out.data());
    }
    finish(state, std::string("dec") + kindName(int(state.range(0))), peak, (benchfloors::threadCpuMs() - t0) / double(state.iterations()), true);
}

void BM_LzssDecode(benchmark::State& state)
{
    const QByteArray& in = input(int(state.range(0)));
    // The packed form is handed to decode() together with the original length, so in.size() must
    // stay the length of what was encoded.
    const QByteArray packed = lzss::encode(in);
    benchfloors::PeakMemory peak;
    const double t0 = benchfloors::threadCpuMs();
    for (auto _ : state) {
        QByteArray out;
        if (lzss::decode(packed, in.size(), out) != lzss::Status::Ok)
            state.SkipWithError("decode failed");
        benchmark::DoNotOptimize(out.data());
    }
    finish(state, std::string("dec") + kindName(int(state.range(0))), peak, (benchfloors::threadCpuMs() - t0) / double(state.iterations()), false);
}

// A folder of 200 files of sheet text, 2 to 200 KB each.
struct Folder {
    QTemporaryDir dir;
    QString source;
    qint64 bytes = 0;
    Folder()
    {
        source = dir.filePath(QStringLiteral("proj"));
        QRandomGenerator gen(3);
        for (int i = 0; i < 200; ++i) {
            // Files 0, 4, 8 and so on, 50 of the 200, go one level down, so copying, packing and
            // unpacking also meet a subfolder.
            const QString sub = source + (i % 4 == 0 ? QStringLiteral("/sub") : QString());
            QDir().mkpath(sub);
            QFile f(sub + QStringLiteral("/f%1.dat").arg(i));
            f.open(QIODevice::WriteOnly);
            // From 2,048 to 206,847 bytes. The slice starts within the first megabyte of the 50 MB
            // text, so it is never cut short and bytes can add n as it stands.
            const qint64 n = 2048 + gen.bounded(200 * 1024);
            f.write(sheetText().mid(gen.bounded(1024 * 1024), n));
            bytes += n;
        }
    }
};

// Built on first use and shared by the three folder benchmarks. Their results lie beside proj in
// the same temporary folder, not inside it, so the source stays the same size.
Folder& folder()
{
    static Folder f;
    return f;
}

// Each target folder is made before its files are copied, since QFile::copy does not create
// folders.
void copyTree(const QString& from, const QString& to)
{
    QDir().mkpath(to);
    for (const QFileInfo& e : QDir(from).entryInfoList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot)) {
        if (e.isDir())
            copyTree(e.filePath(), to + QLatin1Char('/') + e.fileName());
        else
            QFile::copy(e.filePath(), to + QLatin1Char('/') + e.fileName());
    }
}

void BM_CopyFolder(benchmark::State& state)
{
    Folder& f = folder();
    benchfloors::PeakMemory peak;
    for (auto _ : state) {
        const QString to = f.dir.filePath(QStringLiteral("copy"));
        // QFile::copy does not overwrite, so without this the second pass would copy nothing. The
        // removal is part of the measured time, as it is in BM_UnpackFolder.
        QDir(to).removeRecursively();
        copyTree(f.source, to);
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * f.bytes);
    peak.report(state);
}

void BM_PackFolder(benchmark::State& state)
{
    Folder& f = folder();
    benchfloors::PeakMemory peak;
    for (auto _ : state) {
        // A new object for each pass, so no state carries over: source, destination, run, then the
        // success flag. The last pass leaves packed.fmx for BM_UnpackFolder.
        ClsCombine c;
        c.GetSource(1, f.source);
        c.GetDestination(f.dir.filePath(QStringLiteral("packed.fmx")));
        c.BinaryCombine();
        if (!c.bGetSuccess())
            state.SkipWithError("pack failed");
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * f.bytes);
    peak.report(state);
}

void BM_UnpackFolder(benchmark::State& state)
{
    Folder& f = folder();
    // The folder is new in each process, so this file exists only once BM_PackFolder has run in
    // the same process.
    const QString packed = f.dir.filePath(QStringLiteral("packed.fmx"));
    benchfloors::PeakMemory peak;
    for (auto _ : state) {
        const QString to = f.dir.filePath(QStringLiteral("unpacked"));
        QDir(to).removeRecursively();
        ClsCombine c;
        c.GetSourceFile(packed);
        c.GetDestination(to);
        c.Decompress();
        if (!c.bGetSuccess())
            state.SkipWithError("unpack failed");
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * f.bytes);
    peak.report(state);
}

}  // namespace

// The order matters, as benchmarks run in the order they are registered: each zlib floor before
// the codec that divides by it, and packing before unpacking. Arg 0 is sheet text, 1 random bytes.
BENCHMARK(BM_Deflate1)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LzssEncode)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Inflate)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LzssDecode)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CopyFolder)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PackFolder)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_UnpackFolder)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
