// Loading a dBase table held in memory into the cell model: the cost per record of the
// header-driven record walk and of turning each field into a cell.
#include <benchmark/benchmark.h>

#include <cstring>
#include <string>

#include "import/ImpDBF.h"
#include "rtl/Stream.h"

namespace {

// A dBase III table of `records` records with a text, a number, a decimal, a date and a
// logical field, as a recipients list would hold.
std::string RecipientsTable(int records) {
  struct Field {
    const char* name;
    char type;
    uint8_t length;
    uint8_t decimals;
  };
  const Field fields[] = {{"NOME", 'C', 40, 0},
                          {"CAP", 'N', 5, 0},
                          {"IMPORTO", 'N', 10, 2},
                          {"DATA", 'D', 8, 0},
                          {"ATTIVO", 'L', 1, 0}};
  const uint16_t headerLength = 32 + 32 * 5 + 1;
  const uint16_t recordLength = 1 + 40 + 5 + 10 + 8 + 1;
  std::string out(32, '\0');
  out[0] = 0x03;
  std::memcpy(&out[4], &records, 4);
  std::memcpy(&out[8], &headerLength, 2);
  std::memcpy(&out[10], &recordLength, 2);
  for (const Field& f : fields) {
    std::string d(32, '\0');
    std::memcpy(d.data(), f.name, std::strlen(f.name));
    d[11] = f.type;
    d[16] = static_cast<char>(f.length);
    d[17] = static_cast<char>(f.decimals);
    out += d;
  }
  out += '\x0D';
  for (int i = 0; i < records; ++i) {
    std::string name = "Destinatario numero " + std::to_string(i);
    name.resize(40, ' ');
    out += ' ' + name + "20121" + "   1234.50" + "20240229" + (i % 2 ? 'T' : 'F');
  }
  return out + '\x1A';
}

void BM_LoadTable(benchmark::State& state) {
  const int records = static_cast<int>(state.range(0));
  const std::string table = RecipientsTable(records);
  for (auto _ : state) {
    vz::TMemoryStream stream;
    stream.WriteBytes(table);
    vz::TDBF dbf;
    dbf.LoadFromStream(stream);
    benchmark::DoNotOptimize(dbf.Sheets().GetSheet(0).Cells().Count());
  }
  state.SetItemsProcessed(state.iterations() * records);
}
BENCHMARK(BM_LoadTable)->Arg(1000)->Arg(100000)->Unit(benchmark::kMillisecond);

}  // namespace
