// Table dataset: sorting by IndexFieldNames, Locate by halving and by scan, appends with
// key-violation checks, and reading every field of every record.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "RecipientsTable.h"
#include "db/Field.h"
#include "db/FieldDefs.h"
#include "rtl/Stream.h"
#include "storage/ArnoDataset.h"
#include "storage/ArnoDescriptors.h"
#include "storage/ArnoValueText.h"

namespace vz {
namespace {

// A dataset over an in-memory table image: OpenFromSource loads the store from image_,
// SaveIfModified does nothing and ReloadsFromSource answers false, so nothing reaches a file.
class TBenchTable : public TArnoDataset {
 public:
  TBenchTable() {
    TFieldDefs defs;
    defs.Add("Codice", ftInteger);
    defs.Add("Nome", ftString, 30);
    defs.Add("Citta", ftString, 40);
    // Fill looks these three field names up by name, so it works only on a table made by this
    // constructor.
    image_ = EmptyTableImage(defs);
  }
  // A table over a whole image, as read from its file.
  explicit TBenchTable(std::string image) : image_(std::move(image)) {}
  // Closing here runs while this class's overrides are still the ones called.
  ~TBenchTable() override { Close(); }

  // Stores `count` records straight into the store and shows them.
  void Fill(int count) {
    // Store() is used directly, so each benchmark calls Open before Fill.
    TArnoCursor& store = *Store();
    const TArnoField& codice = *store.FindFieldDesc("Codice");
    const TArnoField& nome = *store.FindFieldDesc("Nome");
    const TArnoField& citta = *store.FindFieldDesc("Citta");
    // One record buffer serves every row: the three fields are overwritten each pass before
    // StoreRecord copies it in, and it is disposed once after the loop.
    ArnoRecordBytes record = store.NewRecord();
    for (int i = 0; i < count; ++i) {
      // A spread of names in both cases, so that the case-insensitive collation is exercised.
      const unsigned mixed = static_cast<unsigned>(i) * 2654435761u;
      // The multiplier scatters i, and the number after the name is mixed % 100000; for i = 1,
      // mixed is 2654435761, giving 35761.
      const std::string name = std::string(1, static_cast<char>((mixed >> 8) % 2 ? 'a' : 'A') +
                                                  static_cast<char>((mixed >> 16) % 26)) +
                               "ossi " + std::to_string(mixed % 100000);
      TextToFieldValue(record.get() + codice.Offset, std::to_string(i), codice);
      TextToFieldValue(record.get() + nome.Offset, name, nome);
      // Cities repeat every 8000 records, so in 100,000 records cities 0 to 3999 occur 13 times
      // and 4000 to 7999 occur 12 times.
      TextToFieldValue(record.get() + citta.Offset, "Citta " + std::to_string(i % 8000), citta);
      store.StoreRecord(record.get(), kNoEntry);
    }
    store.DisposeRecord(record);
    // The records were stored behind the dataset's back, so its record list is rebuilt before
    // First shows the first one.
    RebuildRecordList(false);
    First();
  }

 protected:
  void OpenFromSource() override {
    TMemoryStream stream;
    // The image is copied into a fresh stream on each open, so image_ stays whole for a later
    // reopen.
    stream.WriteBytes(image_);
    LoadStoreFromStream(stream, false);
  }
  void SaveIfModified() override {}
  bool ReloadsFromSource() const override { return false; }

 private:
  std::string image_;
};

void BM_IndexFieldNamesCaseInsensitive(benchmark::State& state) {
  TBenchTable table;
  table.Open();
  table.Fill(static_cast<int>(state.range(0)));
  table.SetSortOptions({vsoCaseInsensitive});
  for (auto _ : state) {
    // Clearing the index after each sort makes every iteration sort from the unsorted order again.
    table.SetIndexFieldNames("Nome");
    table.SetIndexFieldNames("");
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_IndexFieldNamesCaseInsensitive)
    ->Arg(10000)
    ->Arg(100000)
    ->Unit(benchmark::kMillisecond);

// Walks the recipients with First/Next and reads every field as text, as a report or an export
// does (the open is not timed).
void BM_ReadEveryField(benchmark::State& state) {
  TMemoryStream image;
  Recipients(static_cast<int>(state.range(0)), "")->WriteTableStream(image);
  // The image is made once before timing, so only the walk over the opened table is timed.
  TBenchTable table{std::string(image.View())};
  table.Open();
  int64_t values = 0;
  for (auto _ : state) {
    for (table.First(); !table.Eof(); table.Next()) {
      for (int i = 0; i < table.FieldCount(); ++i) {
        benchmark::DoNotOptimize(table.Fields(i)->AsString());
        ++values;
      }
    }
  }
  // values counts every field read over all iterations, so items processed is the total number of
  // reads.
  state.SetItemsProcessed(values);
}
BENCHMARK(BM_ReadEveryField)->Arg(10000)->Unit(benchmark::kMillisecond);

void BM_LocateSortedKey(benchmark::State& state) {
  TBenchTable table;
  table.Open();
  table.Fill(100000);
  table.SetIndexFieldNames("Citta");
  int i = 0;
  for (auto _ : state) {
    // The stride 7919 modulo 8000 scatters the keys: i = 1 wants "Citta 7919", i = 2 wants "Citta
    // 7838".
    const std::string wanted = "Citta " + std::to_string((i++ * 7919) % 8000);
    benchmark::DoNotOptimize(table.Locate("Citta", Variant::FromAnsi(wanted), {}));
  }
}
BENCHMARK(BM_LocateSortedKey)->Unit(benchmark::kMicrosecond);

// Same keys as the sorted case, with no index, so Locate has to scan.
void BM_LocateUnsortedKey(benchmark::State& state) {
  TBenchTable table;
  table.Open();
  table.Fill(100000);
  int i = 0;
  for (auto _ : state) {
    const std::string wanted = "Citta " + std::to_string((i++ * 7919) % 8000);
    benchmark::DoNotOptimize(table.Locate("Citta", Variant::FromAnsi(wanted), {}));
  }
}
BENCHMARK(BM_LocateUnsortedKey)->Unit(benchmark::kMicrosecond);

void BM_AppendWithKeyChecks(benchmark::State& state) {
  for (auto _ : state) {
    TBenchTable table;
    table.Open();
    // Each Post is checked against the unique Codice values already posted; codes 0, 1, 2 and so
    // on never repeat, so no append fails.
    table.SetUniqueFieldNames("Codice");
    table.SetCheckKeyViolation(true);
    TField* codice = table.FieldByName("Codice");
    TField* nome = table.FieldByName("Nome");
    for (int i = 0; i < state.range(0); ++i) {
      table.Append();
      codice->SetAsInteger(i);
      nome->SetAsString("Rossi");
      table.Post();
    }
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_AppendWithKeyChecks)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace vz
