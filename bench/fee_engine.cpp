// The fee engine and the norm roll-up as a whole-sheet recalculation uses them.
// - A bill unit-price template (8 rows: management fee and profit on labour and on the base price,
//   a range, literal factors) read once and evaluated with other bases, as the
//   composite unit price of every bill item does; and the same read and evaluated at each call.
// - A fee sheet of 30 rows of the fee tab, once.
// - The roll-up of a norm of 20 consumption lines with coefficients and percentages, and of a
//   conversion of that norm.
//
//   bench_fee_engine --benchmark_min_time=1
#include "editor/fees/FeeSheet.h"
#include "editor/pricing/modManagerDE.h"

#include <benchmark/benchmark.h>

#include <vector>

namespace {

std::vector<fees::FeeSheetRow> rows(std::initializer_list<std::pair<const char*, double>> list)
{
    std::vector<fees::FeeSheetRow> out;
    for (const auto& [formula, rate] : list) {
        fees::FeeSheetRow r;
        r.Formula = QString::fromUtf8(formula);
        r.Rate = rate;
        out.push_back(r);
    }
    return out;
}

std::vector<fees::FeeSheetRow> unitPriceTemplate()
{
    return rows({{"A", 1}, {"R", 1}, {"B", 1}, {"2", 0.25}, {"3X0.1", 0.5}, {"4+5", 1}, {"1+...+3", 0.01},
                 {"(6+7)*1.05", 1}});
}

std::vector<fees::FeeSheetRow> feeTabSheet()
{
    std::vector<fees::FeeSheetRow> r;
    const char* formulas[] = {"A", "B", "C", "D", "E", "F", "G", "H", "1+2+3", "9", "10", "1+...+8", "12", "13",
                              "11+14", "15", "15", "16+17", "18", " ", " ", "19+20+21", "22", "23", "22+...+24",
                              "25", "26X1.09", "27", "28-2", "29"};
    for (const char* f : formulas) {
        fees::FeeSheetRow row;
        row.Formula = QString::fromUtf8(f);
        row.Rate = 0.035;
        r.push_back(row);
    }
    return r;
}

fees::FeeBases bases(double seed)
{
    fees::FeeBases b;
    for (int i = 0; i < fees::kBaseLetters; ++i)
        b.Letter[size_t(i)] = seed * (i + 1) + 0.123;
    b.Typed[1] = seed;
    return b;
}

void PreparedTemplate(benchmark::State& state)
{
    const std::vector<fees::FeeSheetRow> template_ = unitPriceTemplate();
    const fees::PreparedFeeSheet sheet(template_, int(template_.size()));
    double seed = 1;
    for (auto _ : state) {
        const fees::FeeSheetRun r = sheet.evaluate(bases(seed));
        benchmark::DoNotOptimize(r.amounts[8]);
        seed += 0.37;
    }
}
BENCHMARK(PreparedTemplate);

void TemplateReadEachTime(benchmark::State& state)
{
    std::vector<fees::FeeSheetRow> template_ = unitPriceTemplate();
    double seed = 1;
    for (auto _ : state) {
        const fees::FeeSheetRun r = fees::CalcFeeSheet(bases(seed), template_, int(template_.size()));
        benchmark::DoNotOptimize(r.amounts[8]);
        seed += 0.37;
    }
}
BENCHMARK(TemplateReadEachTime);

void FeeTabSheet(benchmark::State& state)
{
    std::vector<fees::FeeSheetRow> sheet = feeTabSheet();
    for (auto _ : state) {
        const fees::FeeSheetRun r = fees::CalcFeeSheet(bases(3), sheet, int(sheet.size()));
        benchmark::DoNotOptimize(r.amounts[30]);
    }
}
BENCHMARK(FeeTabSheet);

std::vector<modManagerDE::DSLine> normLines()
{
    std::vector<modManagerDE::DSLine> lines;
    const char* kinds[] = {"AA", "AB", "AB", "AC", "AD", "AD", "AB", "AE", "AB", "AA"};
    for (int i = 0; i < 16; ++i) {
        modManagerDE::DSLine l;
        l.MateID = 100 + i;
        l.Kind = QString::fromLatin1(kinds[i % 10]);
        l.Number = 0.137 * (i + 1);
        l.BasePrice = 12.5 + i;
        l.RegionPrice = 13.25 + i;
        lines.push_back(l);
    }
    for (const char* p : {"CZ", "RR", "JJ"}) {
        modManagerDE::DSLine l;
        l.Kind = QString::fromLatin1(p);
        l.Number = 2;
        lines.push_back(l);
    }
    modManagerDE::DSLine c;
    c.MateID = -1;
    c.Number = 1.1;
    lines.push_back(c);
    return lines;
}

void NormRollUp(benchmark::State& state)
{
    const std::vector<modManagerDE::DSLine> lines = normLines();
    const QString dep = QStringLiteral("R+J");
    modManagerDE::DEPriceTotals t;
    for (auto _ : state) {
        modManagerDE::TotalDEPrice(t, lines, 1, qint32(lines.size()), 1, dep);
        benchmark::DoNotOptimize(t.RegionalTotal);
    }
}
BENCHMARK(NormRollUp);

void ConversionRollUp(benchmark::State& state)
{
    const std::vector<modManagerDE::DSLine> base = normLines();
    std::vector<modManagerDE::DSLine> own(3);
    own[0].MateID = -2;
    own[0].Number = 1.2;
    own[1].MateID = 101;
    own[1].Kind = QStringLiteral("AB");
    own[1].Number = 3;
    own[2].MateID = 999;
    own[2].Kind = QStringLiteral("AB");
    own[2].Number = 1;
    own[2].BasePrice = own[2].RegionPrice = 40;
    const QString dep = QStringLiteral("Z");
    modManagerDE::DEPriceTotals t;
    for (auto _ : state) {
        modManagerDE::TotalHSPrice(t, base, own, 1, qint32(base.size()), qint32(own.size()), dep, 1);
        benchmark::DoNotOptimize(t.RegionalTotal);
    }
}
BENCHMARK(ConversionRollUp);

}  // namespace

BENCHMARK_MAIN();
