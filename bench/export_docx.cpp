// Exporting a report table into a Word document: the largest report that entering the reports tab
// builds over the generator's unit work (5,000 bill items with six norm rows each, and a quarter
// of it), in bill mode, shown as the reports page shows it, then built into the Word table and
// written as a .docx (build and write). Beside it, in the same run, the floor: the same body texts
// as plain paragraphs, one a cell, serialised by pugixml and zipped by libzip, with no table,
// formats or page set-up.
// Each row reports the body rows and the cells written. Building and writing the .docx is also set
// against the floor in its own case (x_floor; x_floor_mem the peak memory growth against the
// floor's). Sizes: the whole unit work, a quarter and a tenth.
//
//   bench_export_docx --benchmark_min_time=2
#include "BenchFloors.h"
#include "report_work.h"

#include "platform/office/DocxWriter.h"
#include "reports/FillPrintData.h"
#include "reports/PageLoading.h"
#include "reports/PrintData.h"
#include "reports/PrintTable.h"
#include "reports/ReportInputs.h"
#include "reports/ShowPrintTable.h"
#include "reports/export/WordTable.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>
#include <pugixml.hpp>
#include <zip.h>

#include <memory>
#include <sstream>

namespace {

struct Fixture {
    QTemporaryDir dir;
    grid::GridModel printData, title, body;
    long long cells = 0;
    bool ready = false;
};

std::unique_ptr<Fixture> makeFixture(int bills)
{
    auto f = std::make_unique<Fixture>();
    const QString work = benchgen::writeReportWork(f->dir.path(), bills);
    if (work.isEmpty())
        return f;
    reports::ReportInputs in = benchgen::reportWorkInputs(f->dir.path(), work);
    reports::ReportTab tab;
    reports::KindFeeRates rates;
    reports::InitPrintTab(tab, in, rates, reports::ReportDispatch::standard());
    // The report with the most body cells.
    const QDir folder(work + QStringLiteral("/PrintData"));
    for (const QString& name : folder.entryList({QStringLiteral("P_*")}, QDir::Files)) {
        grid::GridModel g;
        if (!grid::GridFile::load(folder.filePath(name), g) || g.rows() < reports::PrintRow::Metadata)
            continue;
        const long long cells = (long long)(g.rows() - reports::PrintRow::Metadata) * g.cols();
        if (cells > f->cells) {
            f->cells = cells;
            f->printData = g;
        }
    }
    if (f->cells == 0)
        return f;
    reports::ShowPrintTable(f->printData, f->title, f->body);
    f->ready = true;
    return f;
}

Fixture& fixture(const benchmark::State& state)
{
    return benchgen::cachedFixture<Fixture>(state.range(0), makeFixture);
}

void counters(benchmark::State& state, const Fixture& f)
{
    state.counters["rows"] = f.body.rows();
    state.counters["cells"] = double(f.cells);
}

bool writePlainParagraphs(const Fixture& f, const QByteArray& target);

void BM_WordTable(benchmark::State& state)
{
    Fixture& f = fixture(state);
    if (!f.ready) {
        state.SkipWithError("reference data not built or fixture not written");
        return;
    }
    const reports::word::UnitNames names{QStringLiteral("甲工程"), QStringLiteral("一号楼"), QStringLiteral("土建")};
    for (auto _ : state) {
        const reports::word::WordTable w = reports::word::buildWordTable(f.printData, f.title, f.body, names);
        benchmark::DoNotOptimize(w.table.cells.size());
    }
    counters(state, f);
}

void BM_WordTableAndDocx(benchmark::State& state)
{
    Fixture& f = fixture(state);
    if (!f.ready) {
        state.SkipWithError("reference data not built or fixture not written");
        return;
    }
    const reports::word::UnitNames names{QStringLiteral("甲工程"), QStringLiteral("一号楼"), QStringLiteral("土建")};
    const QString target = f.dir.filePath(QStringLiteral("table.docx"));
    const QByteArray floorTarget = QFile::encodeName(f.dir.filePath(QStringLiteral("floor.docx")));
    const benchfloors::StepCost floor = benchfloors::measureFloor([&] { writePlainParagraphs(f, floorTarget); });
    bool ok = true;
    const benchfloors::StepCost work = benchfloors::measureLoop(state, [&] {
        const reports::word::WordTable w = reports::word::buildWordTable(f.printData, f.title, f.body, names);
        ok = ok && office::writeDocx(target, reports::word::wordDocument(w)).ok;
    });
    if (!ok)
        state.SkipWithError("the write failed");
    benchfloors::reportAgainstFloor(state, work, floor);
    state.counters["bytes"] = double(QFileInfo(target).size());
    counters(state, f);
}

// The floor: the body texts as plain paragraphs of a document part, built and serialised by
// pugixml, zipped by libzip. False when the file could not be written.
bool writePlainParagraphs(const Fixture& f, const QByteArray& target)
{
    pugi::xml_document doc;
    pugi::xml_node body = doc.append_child("w:document").append_child("w:body");
    for (int r = 0; r < f.body.rows(); ++r)
        for (int c = 0; c < f.body.cols(); ++c)
            body.append_child("w:p").append_child("w:r").append_child("w:t").text().set(
                f.body.text(r, c).toUtf8().constData());
    std::ostringstream out;
    doc.save(out, "", pugi::format_raw);
    const std::string xml = out.str();
    int err = 0;
    zip_t* z = zip_open(target.constData(), ZIP_CREATE | ZIP_TRUNCATE, &err);
    zip_source_t* src = z ? zip_source_buffer(z, xml.data(), xml.size(), 0) : nullptr;
    return z && src && zip_file_add(z, "word/document.xml", src, ZIP_FL_OVERWRITE) >= 0 && zip_close(z) == 0;
}

void BM_PlainParagraphsFloor(benchmark::State& state)
{
    Fixture& f = fixture(state);
    if (!f.ready) {
        state.SkipWithError("reference data not built or fixture not written");
        return;
    }
    const QByteArray target = QFile::encodeName(f.dir.filePath(QStringLiteral("floor.docx")));
    for (auto _ : state)
        if (!writePlainParagraphs(f, target))
            state.SkipWithError("the write failed");
    counters(state, f);
}

}  // namespace

// Arguments: 2 a tenth of the unit work, 1 a quarter, 0 the whole.
BENCHMARK(BM_WordTable)->Arg(2)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WordTableAndDocx)->Arg(2)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PlainParagraphsFloor)->Arg(2)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
