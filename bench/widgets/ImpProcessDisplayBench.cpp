// The import benchmark (rows × 13 mappings appended into the in-memory dataset) run silently and
// with the progress display, so the window's cost reads as the difference: 5,000 rows end before
// the window would show, 100,000 rows run long enough to show it and let events through.
#include <benchmark/benchmark.h>

#include "BenchProgram.h"
#include "tests/import/CellImporterFixture.h"
#include "widgets/ImpProcessDisplay.h"

namespace {

void Import(benchmark::State& state, bool window) {
  vz::BenchApplication();
  vz::test::CellImporter importer;
  importer.SetDisplayFactory([window]() -> std::unique_ptr<vz::ImpDisplay> {
    if (window) return std::make_unique<vz::ImpProcessDisplay>();
    return std::make_unique<vz::NullImpDisplay>();
  });
  const int rows = static_cast<int>(state.range(0));
  const auto fields = vz::test::PrepareWideImport(importer, rows, 13);
  vz::test::TimeWideImport(state, importer, fields, rows);
}

}  // namespace

BENCHMARK_CAPTURE(Import, Silent, false)->Arg(5000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Import, WithWindow, true)->Arg(5000)->Arg(100000)->Unit(benchmark::kMillisecond);
