// Loads a 65,000 x 10 BIFF8 workbook (half numbers, half shared strings) into the cell model.
// The workbook is written once to the temporary folder as "vz_bench_65000x10.xls", so other
// readers can be timed on the same file.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <string>

// The benchmark builds its workbook with the writers the tests use.
#include "CompoundWriter.h"
#include "XlsWriter.h"
#include "import/ImpXLS.h"

namespace {

using namespace vz::test;

constexpr unsigned kRows = 65000;
constexpr unsigned kColumns = 10;
constexpr unsigned kUniqueStrings = 20000;

Bytes BuildWorkbook() {
  std::vector<SstString> strings;
  for (unsigned i = 0; i < kUniqueStrings; ++i) {
    const std::string text = "Cliente " + std::to_string(i) + " Via Roma";
    strings.push_back({std::u16string(text.begin(), text.end())});
  }
  Bytes globals = Xf(0);
  Append(globals, Sst(strings));
  Bytes cells = Dimensions(kRows, kColumns, true);
  for (unsigned row = 0; row < kRows; ++row) {
    for (unsigned column = 0; column < kColumns / 2; ++column) {
      if (column % 2 == 0) {
        Append(cells, Number(row, column, 0, row * 1.25 + column));
      } else {
        Append(cells, Rk(row, column, 0, ((row + column) << 2) | 2));
      }
    }
    for (unsigned column = kColumns / 2; column < kColumns; ++column) {
      Append(cells, LabelSst(row, column, 0, (row * 7 + column) % kUniqueStrings));
    }
  }
  return CompoundFile({{u"Workbook", Workbook(8, globals, {{u"Dati", cells}})}});
}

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
