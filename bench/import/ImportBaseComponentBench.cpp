// An import of 5,000 rows with 13 mappings (one column reference each, as the application
// writes them) appended into the in-memory dataset from a cell-model source: each mapping is
// compiled once per run, so the run costs little more than the writes themselves.
#include <benchmark/benchmark.h>

#include "MemDataTarget.h"
#include "tests/import/CellImporterFixture.h"

namespace {

constexpr int kRows = 5000;
constexpr int kColumns = 13;

void AppendRows(benchmark::State& state) {
  using namespace vz;
  using namespace vz::test;
  std::vector<TargetField> fields;
  for (int c = 0; c < kColumns; ++c)
    fields.emplace_back("F" + std::to_string(c), c < 3 ? ftInteger : ftString, 30);
  CellImporter importer;
  importer.SetDisplayFactory([] { return std::make_unique<NullImpDisplay>(); });
  SheetRows rows(kRows);
  for (int r = 0; r < kRows; ++r)
    for (int c = 0; c < kColumns; ++c)
      rows[r].push_back(c < 3 ? std::to_string(r * 10 + c) : "Testo " + std::to_string(r));
  importer.SetRows(rows);
  for (int c = 0; c < kColumns; ++c)
    importer.Mappings().Add("F" + std::to_string(c) + "='" + ColumnLettersFromIndex(c + 1) + "'");
  for (auto _ : state) {
    state.PauseTiming();
    std::unique_ptr<TDataSet> target = NewMemDataTarget(fields);
    importer.SetDataSet(target.get());
    state.ResumeTiming();
    importer.Execute();
    benchmark::DoNotOptimize(importer.Statistic().TotalAdded);
    if (importer.Statistic().TotalAdded != kRows) state.SkipWithError("rows were lost");
  }
}

}  // namespace

BENCHMARK(AppendRows)->Unit(benchmark::kMillisecond);
