// The import benchmark (5,000 rows × 13 mappings appended into the in-memory dataset) run
// silently and with the progress window shown, so the window's cost reads as the difference.
#include <benchmark/benchmark.h>

#include <QApplication>

#include "tests/import/CellImporterFixture.h"
#include "widgets/ImpProcessDisplay.h"

namespace {

void StartApplication() {
  static int argc = 1;
  static char name[] = "ImpProcessDisplayBench";
  static char* argv[] = {name, nullptr};
  qputenv("QT_QPA_PLATFORM", "offscreen");
  static QApplication application(argc, argv);
}

void Import(benchmark::State& state, bool window) {
  StartApplication();
  vz::test::CellImporter importer;
  importer.SetDisplayFactory([window]() -> std::unique_ptr<vz::ImpDisplay> {
    if (window) return std::make_unique<vz::ImpProcessDisplay>();
    return std::make_unique<vz::NullImpDisplay>();
  });
  const auto fields = vz::test::PrepareWideImport(importer, 5000, 13);
  vz::test::TimeWideImport(state, importer, fields, 5000);
}

}  // namespace

BENCHMARK_CAPTURE(Import, Silent, false)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Import, WithWindow, true)->Unit(benchmark::kMillisecond);
