// An import of 5,000 rows with 13 mappings (one column reference each, as the application
// writes them) appended into the in-memory dataset from a cell-model source: each mapping is
// compiled once per run, so the run costs little more than the writes themselves.
#include <benchmark/benchmark.h>

#include "tests/import/CellImporterFixture.h"

namespace {

void AppendRows(benchmark::State& state) {
  vz::test::CellImporter importer;
  importer.SetDisplayFactory([] { return std::make_unique<vz::NullImpDisplay>(); });
  const auto fields = vz::test::PrepareWideImport(importer, 5000, 13);
  vz::test::TimeWideImport(state, importer, fields, 5000);
}

}  // namespace

BENCHMARK(AppendRows)->Unit(benchmark::kMillisecond);
