// The card batch at its largest: 100,000 cards of the thirty card fields (and RecId) appended,
// saved to and loaded from the batch file, and read field by field from first to last.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "CardBatch.h"
#include "db/Field.h"

namespace {

using vz::bench::CardBatch;
using vz::bench::kCards;

// The path sits in the system temp directory and carries the process id, so two runs at once never
// share a file; each benchmark that writes it removes it at the end.
std::string BatchFile() {
  return (std::filesystem::temp_directory_path() /
          ("vz_memdata_bench_" + std::to_string(getpid()) + ".bck"))
      .string();
}

// A new batch is built and filled inside the loop, so each iteration times the construction and
// all kCards appends; RecordCount goes to DoNotOptimize so the fill cannot be dropped.
void BM_AppendCards(benchmark::State& state) {
  for (auto _ : state) {
    CardBatch batch;
    batch.Fill();
    benchmark::DoNotOptimize(batch.data.RecordCount());
  }
  state.SetItemsProcessed(state.iterations() * kCards);
}

void BM_SaveCards(benchmark::State& state) {
  CardBatch batch;
  batch.Fill();
  const std::string file = BatchFile();
  // The batch is filled once, untimed, and each iteration rewrites the same file, so bytes
  // processed is iterations times that file's final size.
  for (auto _ : state) batch.data.SaveToDelimitedFile(file);
  state.SetBytesProcessed(state.iterations() *
                          static_cast<int64_t>(std::filesystem::file_size(file)));
  std::filesystem::remove(file);
}

void BM_LoadCards(benchmark::State& state) {
  const std::string file = BatchFile();
  {
    CardBatch source;
    source.Fill();
    source.data.SaveToDelimitedFile(file);
  }
  CardBatch batch;
  for (auto _ : state) {
    batch.data.LoadFromDelimitedFile(file);
    benchmark::DoNotOptimize(batch.data.RecordCount());
  }
  state.SetBytesProcessed(state.iterations() *
                          static_cast<int64_t>(std::filesystem::file_size(file)));
  std::filesystem::remove(file);
}

void BM_ReadEveryField(benchmark::State& state) {
  CardBatch batch;
  batch.Fill();
  for (auto _ : state) {
    std::size_t bytes = 0;
    // Every field of every record is read as text and its length summed, so each conversion must
    // happen for the sum kept by DoNotOptimize.
    for (batch.data.First(); !batch.data.Eof(); batch.data.Next()) {
      for (int i = 0; i < batch.data.FieldCount(); ++i)
        bytes += batch.data.Fields(i)->AsString().size();
    }
    benchmark::DoNotOptimize(bytes);
  }
  state.SetItemsProcessed(state.iterations() * kCards);
}

BENCHMARK(BM_AppendCards)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SaveCards)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LoadCards)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReadEveryField)->Unit(benchmark::kMillisecond);

}  // namespace
