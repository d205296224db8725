// The fuzz targets without libFuzzer: every target of fuzz/ built into this one executable with
// the program's usual compiler, each run over the inputs given (files, or folders of files). The
// tests run each target over its seeds, so that a target that no longer builds or links, or a seed
// or kept finding that fails again, is seen in every test run, not only in a fuzzing session.
//
//     fuzz_replay <target> <file or folder>...
#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringList>

#include <cstdint>
#include <cstdio>
#include <cstring>

#include "fuzz_replay_targets.h"

namespace {

int runFile(FuzzEntry entry, const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) {
        std::fprintf(stderr, "cannot read %s\n", qPrintable(path));
        return 1;
    }
    const QByteArray bytes = f.readAll();
    // A copy of its own, so that a read past the input's end is seen.
    std::vector<uint8_t> input(bytes.begin(), bytes.end());
    entry(input.data(), input.size());
    return 0;
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc < 3) {
        std::fprintf(stderr, "usage: fuzz_replay <target> <file or folder>...\n");
        return 2;
    }
    FuzzEntry entry = nullptr;
    for (const FuzzTarget& t : kFuzzTargets)
        if (std::strcmp(t.name, argv[1]) == 0)
            entry = t.entry;
    if (!entry) {
        std::fprintf(stderr, "no fuzz target %s\n", argv[1]);
        return 2;
    }
    int failures = 0;
    int runs = 0;
    for (int i = 2; i < argc; ++i) {
        const QString given = QFile::decodeName(argv[i]);
        if (QFileInfo(given).isDir()) {
            const QFileInfoList files = QDir(given).entryInfoList(QDir::Files | QDir::Hidden, QDir::Name);
            for (const QFileInfo& file : files) {
                failures += runFile(entry, file.absoluteFilePath());
                ++runs;
            }
        } else {
            failures += runFile(entry, given);
            ++runs;
        }
    }
    std::printf("%s: %d inputs\n", argv[1], runs);
    return failures == 0 && runs > 0 ? 0 : 1;
}
