// Searching and filtering the card batch at its largest (100,000 cards).
#include <benchmark/benchmark.h>

#include "memdata/CardBatchFixture.h"

namespace {

using vz::test::CardBatch;
using vz::test::kBenchCards;

void BM_WalkCards(benchmark::State& state) {
  CardBatch batch;
  batch.Fill();
  for (auto _ : state) {
    int n = 0;
    for (batch.data.First(); !batch.data.Eof(); batch.data.Next()) ++n;
    benchmark::DoNotOptimize(n);
  }
  state.SetItemsProcessed(state.iterations() * kBenchCards);
}

BENCHMARK(BM_WalkCards)->Unit(benchmark::kMillisecond);

}  // namespace
