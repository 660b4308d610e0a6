// Loads a 65,000 x 10 BIFF8 workbook (half numbers, half shared strings) into the cell model.
// The workbook is written once to the temporary folder as "vz_bench_65000x10.xls", so other
// readers can be timed on the same file.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "BenchWorkbook.h"
#include "import/ImpXLS.h"

namespace {

using vz::bench::BuildWorkbook;
using vz::bench::kColumns;
using vz::bench::kRows;
using vz::test::Bytes;

const std::string& WorkbookPath() {
  static const std::string path = [] {
    const std::string file =
        (std::filesystem::temp_directory_path() / "vz_bench_65000x10.xls").string();
    const Bytes bytes = BuildWorkbook();
    std::ofstream(file, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    return file;
  }();
  return path;
}

void BM_LoadWorkbook(benchmark::State& state) {
  const std::string& path = WorkbookPath();
  for (auto _ : state) {
    vz::TMSExcel reader;
    reader.LoadFromFile(path);
    benchmark::DoNotOptimize(reader.Sheets().Items(0).Cells().RowCount);
  }
  state.SetItemsProcessed(state.iterations() * kRows * kColumns);
  state.SetLabel(path);
}
BENCHMARK(BM_LoadWorkbook)->Unit(benchmark::kMillisecond);

}  // namespace
