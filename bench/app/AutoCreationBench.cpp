// The automatic creation at its largest: copying 100,000 recipients into the scratch table,
// and making 10,000 cards from a copy whose rows are all selected.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "app/AutoCreation.h"
#include "app/CardBatch.h"
#include "db/Field.h"
#include "layouts/TableLayouts.h"
#include "memdata/MemData.h"

namespace {

// An in-memory recipients table with the address book's fields, `Codice` given by the filler.
struct Recipients {
  explicit Recipients(int records) {
    for (const vz::LayoutField& field : vz::ClientiLayout().Fields) {
      layout.push_back(field);
      if (field.DataType == vz::ftAutoInc) layout.back().DataType = vz::ftInteger;
    }
    vz::CreateLayoutFields(layout, data);
    data.Open();
    for (int i = 1; i <= records; ++i) {
      data.Append();
      data.FieldByName("Codice")->SetAsInteger(i);
      data.FieldByName("Descrizione")->SetAsString("Destinatario " + std::to_string(i));
      data.FieldByName("Indirizzo")->SetAsString("Via Roma " + std::to_string(i));
      data.FieldByName("Cap")->SetAsString("00184");
      data.FieldByName("Seleziona")->SetAsBoolean(true);
      data.Post();
    }
    // The address book's table keeps its rows in key order, which lets Locate halve.
    data.SetSortedField("Codice");
  }
  std::vector<vz::LayoutField> layout;
  vz::TMemData data;
};

void BM_CopyRecipients(benchmark::State& state) {
  Recipients recipients(100000);
  for (auto _ : state) benchmark::DoNotOptimize(vz::CopyRecipients(recipients.data, [](int) {}));
  state.SetItemsProcessed(state.iterations() * 100000);
}

void BM_CreateCards(benchmark::State& state) {
  Recipients recipients(10000);
  auto copy = vz::CopyRecipients(recipients.data, [](int) {});
  vz::CreationSettings settings;
  settings.number = "10000000000";
  settings.affrancatura = "1";
  for (auto _ : state) {
    state.PauseTiming();
    auto batch = std::make_unique<vz::CardBatch>();
    state.ResumeTiming();
    benchmark::DoNotOptimize(vz::CreaRaccomandate(*copy, recipients.data, *batch, settings));
  }
  state.SetItemsProcessed(state.iterations() * 10000);
}

BENCHMARK(BM_CopyRecipients)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CreateCards)->Unit(benchmark::kMillisecond);

}  // namespace
