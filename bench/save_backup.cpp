// What a save after an edit does once its pages are written (UnitWorkSaver::BakPro without
// bSave, the changed flag set, as Ctrl+S runs it after a bill, norm or price edit): the working
// folder packed into the unit-work file, which takes the file's place, and the backup of the
// saved file in 备份/BackData.dat, with the markers and the save log. Unit works of 500, 2,000
// and 5,000 bill items with six norm rows each (the largest a file of about 34 MB).
//
// The floor, timed in the same iteration: what such a save must at least do with the file it
// saved: write a copy of its bytes to disk (flushed), and compress those bytes once with zlib at
// level 1 (its backup) and write them to disk (flushed). x_floor is the save's time over the
// floor's (the target is at most 3). Files are in the page cache; the time is wall time.
//
//   bench_save_backup --benchmark_min_time=2
#include "editor/sheets/BakPro.h"
#include "editor/sheets/EditorEnvironment.h"
#include "editor/sheets/SheetColumns.h"
#include "editor/sheets/UnitWorkPages.h"
#include "platform/ui/RecordingResponder.h"
#include "storage/BackupStore.h"
#include "storage/PrjWindowInfo.h"
#include "storage/StorageFolders.h"
#include "unit_work_generator.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <fcntl.h>
#include <map>
#include <memory>
#include <unistd.h>
#include <zlib.h>

namespace {

using benchgen::createLayouts;
using benchgen::fillPlain;
using benchgen::fillSheet;
using benchgen::kNormsPerBill;

struct Sample {
    std::unique_ptr<QTemporaryDir> dir;
    db::Connection conn;
    PrjWindowInfo slot;
    std::unique_ptr<UnitWorkPages> pages;
};

// A unit work of `bills` bill items saved once into its slot and packed into its file.
Sample& sample(int bills)
{
    static std::map<int, std::unique_ptr<Sample>> samples;
    std::unique_ptr<Sample>& s = samples[bills];
    if (s)
        return *s;
    s = std::make_unique<Sample>();
    s->dir = std::make_unique<QTemporaryDir>();
    const QString home = s->dir->path();
    storage::setProgramFolder(home);
    QDir().mkpath(storage::BakPath());
    createLayouts(s->conn, home + QStringLiteral("/BillMain.mdb"));
    PrjWindowInfo& r = s->slot;
    r.SlotState = 0;
    r.PricingMode = kBillPricing;
    r.FileExt = containerExtension(kBillPricing);
    r.InfoExt = infoExtension(kBillPricing);
    r.UnitName = QStringLiteral("土建工程");
    r.InfoText[3] = QStringLiteral("办公楼");
    r.InfoText[4] = QStringLiteral("主楼");
    r.FileFolder = home + QStringLiteral("/清单文件/办公楼/主楼");
    r.SlotFolder = home + QStringLiteral("/Prj/1");
    r.WorkFolder = r.SlotFolder + QStringLiteral("/土建工程");
    r.UndoFolder = r.WorkFolder + QStringLiteral("/Undo");
    QDir().mkpath(r.FileFolder);
    QDir().mkpath(r.WorkFolder);
    s->pages = std::make_unique<UnitWorkPages>(r, s->conn);
    UnitWorkPages& p = *s->pages;
    p.NewUnitWork();
    fillSheet(p.vsfEdit(EditorGrid::SubItems), bills, kNormsPerBill);
    fillSheet(p.vsfEdit(EditorGrid::Measures), 200, 5);
    fillPlain(p.vsfEdit(EditorGrid::OtherItems), 30);
    fillPlain(p.vsfEdit(EditorGrid::Materials), 800);
    p.SaveDWInfo();
    p.SaveDWFile(r.WorkFolder);
    ui::RecordingResponder boxes;
    UnitWorkSaver saver(p);
    if (!saver.BakPro(false, false, true) || !boxes.requests().isEmpty())
        std::abort();
    return *s;
}

void writeDurably(const QString& path, const char* data, size_t size)
{
    const int fd = ::open(QFile::encodeName(path).constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0)
        std::abort();
    size_t done = 0;
    while (done < size) {
        const ssize_t n = ::write(fd, data + done, size - done);
        if (n <= 0)
            std::abort();
        done += size_t(n);
    }
    if (::fsync(fd) != 0)
        std::abort();
    ::close(fd);
}

// The floor: a flushed copy of the file's bytes, and the bytes compressed once at zlib's level 1
// and flushed.
double floorMs(const QByteArray& bytes, const QString& folder, QByteArray& compressed)
{
    using Clock = std::chrono::steady_clock;
    const auto start = Clock::now();
    writeDurably(folder + QStringLiteral("/copy"), bytes.constData(), size_t(bytes.size()));
    uLongf size = compressBound(uLong(bytes.size()));
    compressed.resize(qsizetype(size));
    if (compress2(reinterpret_cast<Bytef*>(compressed.data()), &size, reinterpret_cast<const Bytef*>(bytes.constData()),
                  uLong(bytes.size()), 1) != Z_OK)
        std::abort();
    writeDurably(folder + QStringLiteral("/backup"), compressed.constData(), size_t(size));
    compressed.resize(qsizetype(size));
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

void BM_SaveAfterAnEdit(benchmark::State& state)
{
    Sample& s = sample(int(state.range(0)));
    storage::setProgramFolder(s.dir->path());
    ui::RecordingResponder boxes;  // a box would stop a real save: here it spoils the run
    UnitWorkSaver saver(*s.pages);
    const QString floorFolder = s.dir->path() + QStringLiteral("/floor");
    QDir().mkpath(floorFolder);
    using Clock = std::chrono::steady_clock;
    double saveMs = 0, floor = 0;
    QByteArray compressed;
    qint64 fileBytes = 0;
    for (auto _ : state) {
        s.slot.NeedSave = -1;  // an edit since the last save: the save stores a backup
        const auto start = Clock::now();
        if (!saver.BakPro(false, false, true))
            state.SkipWithError("the save failed");
        saveMs += std::chrono::duration<double, std::milli>(Clock::now() - start).count();
        state.PauseTiming();
        QFile saved(s.slot.FilePath());
        if (!saved.open(QIODevice::ReadOnly))
            std::abort();
        const QByteArray bytes = saved.readAll();
        fileBytes = bytes.size();
        floor += floorMs(bytes, floorFolder, compressed);
        state.ResumeTiming();
    }
    if (!boxes.requests().isEmpty())
        state.SkipWithError(("a box was shown: " + boxes.lastText().toStdString()).c_str());
    const double n = double(state.iterations());
    state.counters["save_ms"] = saveMs / n;
    state.counters["floor_ms"] = floor / n;
    state.counters["x_floor"] = floor > 0 ? saveMs / floor : 0;
    state.counters["file_MB"] = double(fileBytes) / (1024.0 * 1024.0);
    state.counters["floor_backup_MB"] = double(compressed.size()) / (1024.0 * 1024.0);
    state.counters["store_MB"] = double(QFileInfo(storage::BackDataPath()).size()) / (1024.0 * 1024.0);
}
BENCHMARK(BM_SaveAfterAnEdit)->Arg(500)->Arg(2000)->Arg(5000)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
