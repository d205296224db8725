#pragma once
// What the file benchmarks compare the program with, measured in the same run and the same way:
// reading the same bytes as `cat FILE > /dev/null` does, writing them durably (write, fsync,
// close), and the peak memory of the process during a measured loop.
#include <QByteArray>
#include <QFile>
#include <QString>
#include <QStringList>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include <fcntl.h>
#include <time.h>
#include <malloc.h>
#include <sys/resource.h>
#include <unistd.h>

namespace benchfloors {

// Reads every file whole through one reused buffer of 128 KiB, as cat does; returns the bytes read.
inline qint64 readAsCat(const QStringList& files)
{
    static std::vector<char> buffer(128 * 1024);
    qint64 total = 0;
    for (const QString& path : files) {
        const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC);
        if (fd < 0)
            std::abort();
        for (;;) {
            const ssize_t n = ::read(fd, buffer.data(), buffer.size());
            if (n < 0)
                std::abort();
            if (n == 0)
                break;
            total += n;
        }
        ::close(fd);
    }
    benchmark::DoNotOptimize(buffer.data());
    return total;
}

// Writes the bytes to the file (created or truncated) and waits until they are on the disk.
inline void writeDurably(const QString& path, const QByteArray& bytes)
{
    const int fd = ::open(QFile::encodeName(path).constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0)
        std::abort();
    const char* p = bytes.constData();
    qsizetype left = bytes.size();
    while (left > 0) {
        const ssize_t n = ::write(fd, p, size_t(left));
        if (n <= 0)
            std::abort();
        p += n;
        left -= n;
    }
    if (::fsync(fd) != 0 || ::close(fd) != 0)
        std::abort();
}

// Milliseconds of processor time this thread has used: what one-threaded work costs, unaffected by
// other processes sharing the machine.
inline double threadCpuMs()
{
    timespec t{};
    ::clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return double(t.tv_sec) * 1e3 + double(t.tv_nsec) / 1e6;
}

// Milliseconds of processor time used by the child processes this process has waited for: the
// helper programs (the Access reader) whose work a thread's own time leaves out.
inline double childrenCpuMs()
{
    rusage u{};
    ::getrusage(RUSAGE_CHILDREN, &u);
    return double(u.ru_utime.tv_sec + u.ru_stime.tv_sec) * 1e3 + double(u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1e3;
}

// Milliseconds on the monotonic clock.
inline double wallMs()
{
    timespec t{};
    ::clock_gettime(CLOCK_MONOTONIC, &t);
    return double(t.tv_sec) * 1e3 + double(t.tv_nsec) / 1e6;
}

// The time of work that runs partly in a helper program, summed over the spans it was started and
// stopped: processor time of this thread and of the helpers it waited for (the figure a shared
// machine disturbs least), and wall-clock time (what the user waits, process starts included).
struct SpanTime {
    double cpu = 0;
    double wall = 0;
    void start()
    {
        cpu0 = threadCpuMs() + childrenCpuMs();
        wall0 = wallMs();
    }
    void stop()
    {
        cpu += threadCpuMs() + childrenCpuMs() - cpu0;
        wall += wallMs() - wall0;
    }

private:
    double cpu0 = 0;
    double wall0 = 0;
};

// Counters of work against its floor, both timed with SpanTime over the benchmark's iterations:
// <name>_ms and floor_ms (processor time with the helpers', per iteration), x_floor, and the same
// ratio by wall clock, x_floor_wall.
inline void reportSpans(benchmark::State& state, const char* name, const SpanTime& work, const SpanTime& floor)
{
    state.counters[std::string(name) + "_ms"] = benchmark::Counter(work.cpu, benchmark::Counter::kAvgIterations);
    state.counters["floor_ms"] = benchmark::Counter(floor.cpu, benchmark::Counter::kAvgIterations);
    state.counters["x_floor"] = floor.cpu > 0 ? work.cpu / floor.cpu : 0;
    state.counters["x_floor_wall"] = floor.wall > 0 ? work.wall / floor.wall : 0;
}

// Megabytes of a /proc/self/status line ("VmHWM", "VmRSS").
inline double statusMegabytes(const char* key)
{
    FILE* f = std::fopen("/proc/self/status", "r");
    if (!f)
        return 0;
    char line[256];
    double kb = 0;
    const size_t n = std::strlen(key);
    while (std::fgets(line, sizeof line, f))
        if (std::strncmp(line, key, n) == 0 && line[n] == ':')
            kb = std::atof(line + n + 1);
    std::fclose(f);
    return kb / 1024.0;
}

// Peak memory of the process from its construction to report(): VmHWM, reset through
// /proc/self/clear_refs. Memory the allocator keeps from earlier cases is given back first, so the
// growth counts what the measured loop takes from the system.
struct PeakMemory {
    PeakMemory()
    {
        ::malloc_trim(0);
        start = statusMegabytes("VmRSS");
        if (FILE* f = std::fopen("/proc/self/clear_refs", "w")) {
            std::fputs("5", f);
            std::fclose(f);
        }
    }
    // Counters peak_MB and peak_growth_MB, and the growth over `bytes` when given.
    void report(benchmark::State& state, qint64 bytes = 0) const
    {
        const double peak = statusMegabytes("VmHWM");
        state.counters["peak_MB"] = peak;
        state.counters["peak_growth_MB"] = peak - start;
        if (bytes > 0)
            state.counters["growth_per_byte"] = (peak - start) * 1024.0 * 1024.0 / double(bytes);
    }
    double start = 0;
};

// What one run of a step costs: processor time of this thread and how far the process's peak
// memory rose above its resident memory at the start.
struct StepCost {
    double ms = 0;
    double growthMB = 0;
};

template <class Step>
StepCost measureStep(Step&& step)
{
    const PeakMemory memory;
    const double start = threadCpuMs();
    step();
    StepCost cost;
    cost.ms = threadCpuMs() - start;
    cost.growthMB = statusMegabytes("VmHWM") - memory.start;
    return cost;
}

// The floor of a step measured `runs` times: the mean time and the largest memory growth.
template <class Step>
StepCost measureFloor(Step&& step, int runs = 3)
{
    StepCost floor;
    for (int i = 0; i < runs; ++i) {
        const StepCost c = measureStep(step);
        floor.ms += c.ms / runs;
        floor.growthMB = std::max(floor.growthMB, c.growthMB);
    }
    return floor;
}

// The counters of a step against its floor: x_floor (time over the floor's time), floor_ms, and
// with memory x_floor_mem (growth over the floor's growth, counted from 1 MB as memory growth below
// that is within what the allocator keeps anyway), peak_growth_MB and floor_growth_MB.
inline void reportAgainstFloor(benchmark::State& state, const StepCost& work, const StepCost& floor)
{
    state.counters["x_floor"] = floor.ms > 0 ? work.ms / floor.ms : 0;
    state.counters["floor_ms"] = floor.ms;
    state.counters["peak_growth_MB"] = work.growthMB;
    state.counters["floor_growth_MB"] = floor.growthMB;
    state.counters["x_floor_mem"] = work.growthMB / std::max(floor.growthMB, 1.0);
}

// Runs the benchmark's loop, each iteration one step, and returns the mean cost of a step: its
// processor time, and the peak memory growth over the whole loop.
template <class Step>
StepCost measureLoop(benchmark::State& state, Step&& step)
{
    const PeakMemory memory;
    double ms = 0;
    long long n = 0;
    for (auto _ : state) {
        const double start = threadCpuMs();
        step();
        ms += threadCpuMs() - start;
        ++n;
    }
    StepCost cost;
    cost.ms = n > 0 ? ms / double(n) : 0;
    cost.growthMB = statusMegabytes("VmHWM") - memory.start;
    return cost;
}

// The growth of a benchmark's time per iteration with its size: every case records its time, and a
// case larger than the smallest one measured before it in the same run reports "growth" (its
// time over the smaller one's) and "size_ratio" (its size over the smaller one's). Linear work at
// four times the size shows a growth near 4.
inline void reportGrowth(benchmark::State& state, const std::string& name, int size, double msPerIteration)
{
    static std::map<std::string, std::map<int, double>> times;
    std::map<int, double>& sizes = times[name];
    sizes[size] = msPerIteration;
    const auto smallest = sizes.begin();
    if (smallest->first < size && smallest->second > 0) {
        state.counters["growth"] = msPerIteration / smallest->second;
        state.counters["size_ratio"] = double(size) / double(smallest->first);
    }
}

// The time of one case per iteration at a size, kept for the cases after it in the same run
// (a small case that the larger ones compare themselves with).
inline std::map<std::string, double>& referenceTimes()
{
    static std::map<std::string, double> times;
    return times;
}

}  // namespace benchfloors
