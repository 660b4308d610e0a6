// Whole imports from real sources into the in-memory dataset, reading included: the 65,000 x 10
// workbook with one column letter per field, and a 100,000-record dBase table with one field
// name per field.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "BenchWorkbook.h"
#include "DbfWriter.h"
#include "MemDataTarget.h"
#include "import/ImportFromDBF.h"
#include "import/ImportFromXLS.h"
#include "rtl/Stream.h"

namespace {

using vz::test::TargetField;

// Each iteration imports `source` from a stream into a new target of `fields`, made outside
// the timing.
void TimeImport(benchmark::State& state, vz::TImportFromCell& importer, const std::string& source,
                const std::vector<TargetField>& fields, int rows) {
  // The null display is used, so no progress display takes part in the timing.
  importer.SetDisplayFactory([] { return std::make_unique<vz::NullImpDisplay>(); });
  for (auto _ : state) {
    state.PauseTiming();
    // A fresh target on each iteration keeps the rows of earlier runs out, so TotalAdded can be
    // compared with rows.
    std::unique_ptr<vz::TDataSet> target = vz::test::NewMemDataTarget(fields);
    importer.SetDataSet(target.get());
    vz::TMemoryStream stream;
    stream.WriteBytes(source);
    // Rewinds the stream so ExecuteFromStream reads the source from its first byte.
    stream.SetPosition(0);
    state.ResumeTiming();
    importer.ExecuteFromStream(&stream);
    // This check runs inside the timed region.
    if (importer.Statistic().TotalAdded != rows) state.SkipWithError("rows were lost");
  }
  state.SetItemsProcessed(state.iterations() * rows);
}

void ImportWorkbook(benchmark::State& state) {
  const vz::test::Bytes bytes = vz::bench::BuildWorkbook();
  vz::TImportFromXLS importer;
  std::vector<TargetField> fields;
  for (unsigned c = 0; c < vz::bench::kColumns; ++c) {
    const std::string name = "F" + std::to_string(c);
    // The first five fields are floats and the last five are strings, matching the workbook's
    // numeric and shared-string halves.
    fields.emplace_back(name, c < vz::bench::kColumns / 2 ? vz::ftFloat : vz::ftString, 40);
    // Passes c + 1, so F0 maps to the letters for index 1 and F9 to those for index 10, one letter
    // reference per mapping.
    importer.Mappings().Add(name + "='" + vz::ColumnLettersFromIndex(static_cast<int>(c) + 1) +
                            "'");
  }
  // The workbook bytes are copied into a string, which TimeImport writes into each iteration's
  // stream.
  TimeImport(state, importer, std::string(bytes.begin(), bytes.end()), fields,
             static_cast<int>(vz::bench::kRows));
}
BENCHMARK(ImportWorkbook)->Unit(benchmark::kMillisecond);

void ImportTable(benchmark::State& state) {
  constexpr int kRecords = 100000;
  // The five fields are a 40-character text, a 5-digit number, a 10-wide number with 2 decimals,
  // an 8-character date and a 1-character logical.
  vz::dbftest::DbfWriter writer(0x03, {{"NOME", 'C', 40},
                                       {"CAP", 'N', 5},
                                       {"IMPORTO", 'N', 10, 2},
                                       {"DATA", 'D', 8},
                                       {"ATTIVO", 'L', 1}});
  for (int i = 0; i < kRecords; ++i)
    writer.Record({"Destinatario numero " + std::to_string(i), "20121", "   1234.50", "20240229",
                   i % 2 ? "T" : "F"});
  vz::TImportFromDBF importer;
  // Each line maps a target field to the dBase field name on the right.
  for (const char* line : {"Nome=NOME", "Cap=CAP", "Importo=IMPORTO", "Data=DATA", "Attivo=ATTIVO"})
    importer.Mappings().Add(line);
  // CAP is read into an integer field and DATA into a date field, so the import converts the
  // values as well as copying them.
  TimeImport(state, importer, writer.Bytes(),
             {{"Nome", vz::ftString, 40},
              {"Cap", vz::ftInteger},
              {"Importo", vz::ftFloat},
              {"Data", vz::ftDate},
              {"Attivo", vz::ftBoolean}},
             kRecords);
}
BENCHMARK(ImportTable)->Unit(benchmark::kMillisecond);

}  // namespace
