// Searching and filtering the card batch at its largest (100,000 cards).
#include <benchmark/benchmark.h>

#include <string>

#include "CardBatch.h"
#include "rtl/Text.h"

namespace {

using vz::bench::CardBatch;
using vz::bench::kCards;

// Locate by recipient, without regard to case, of the card added last: a scan of every row.
void BM_LocateRecipientAtTheEnd(benchmark::State& state) {
  CardBatch batch;
  batch.Fill();
  batch.data.Last();
  const std::string last = vz::AnsiUpperCase(batch.fields[1]->AsString());
  batch.data.First();
  for (auto _ : state) {
    benchmark::DoNotOptimize(
        batch.data.Locate("Destinatario", last.c_str(), {vz::loCaseInsensitive}));
    batch.data.First();
  }
  state.SetItemsProcessed(state.iterations() * kCards);
}

// Rebuilding the filter list with a handler that reads one text field of every card.
void BM_RebuildFilterList(benchmark::State& state) {
  CardBatch batch;
  batch.Fill();
  vz::TField* cap = batch.data.FieldByName("Des_Cap");
  batch.data.SetOnFilterRecord(
      [cap](vz::TDataSet&, bool& accept) { accept = cap->AsString() == "00184"; });
  for (auto _ : state) {
    batch.data.SetFiltered(true);
    benchmark::DoNotOptimize(batch.data.RecordCount());
    state.PauseTiming();
    batch.data.SetFiltered(false);
    state.ResumeTiming();
  }
  state.SetItemsProcessed(state.iterations() * kCards);
}

// Sorting by recipient without regard to case, from the order the cards were added.
void BM_SortByRecipient(benchmark::State& state) {
  CardBatch batch;
  batch.Fill();
  for (auto _ : state) {
    batch.data.SetSortOptions({vz::soCaseInsensitive});
    batch.data.SetSortedField("Destinatario");
    state.PauseTiming();
    batch.data.SetSortedField("");
    batch.data.SetSortOptions({});
    batch.data.SetSortedField("RecId");
    batch.data.SetSortedField("");
    state.ResumeTiming();
  }
  state.SetItemsProcessed(state.iterations() * kCards);
}

// Posting a changed recipient in a sorted batch: the card moves to its place alone.
void BM_RepositionAfterPost(benchmark::State& state) {
  CardBatch batch;
  batch.Fill();
  batch.data.SetSortOptions({vz::soCaseInsensitive});
  batch.data.SetSortedField("Destinatario");
  vz::TField* recipient = batch.fields[1];
  int i = 0;
  for (auto _ : state) {
    batch.data.SetRecNo(1 + (i * 7919) % kCards);
    batch.data.Edit();
    recipient->SetText(std::to_string(i++ % 1000) + " Rossi");
    batch.data.Post();
  }
}

BENCHMARK(BM_LocateRecipientAtTheEnd)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RebuildFilterList)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SortByRecipient)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RepositionAfterPost)->Unit(benchmark::kMicrosecond);

}  // namespace
