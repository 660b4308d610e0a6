// The card batch at its largest: 100,000 cards of the thirty card fields (and RecId) appended,
// saved to and loaded from the batch file, and read field by field from first to last.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "db/BooleanField.h"
#include "db/DateTimeFields.h"
#include "db/NumericFields.h"
#include "db/StringFields.h"
#include "memdata/MemData.h"

namespace {

constexpr int kCards = 100000;

enum class Kind { Text, Boolean, Currency, Date, Integer };

struct CardField {
  const char* name;
  Kind kind;
  int size;
  const char* value;  // the text typed into it
};

const CardField kCardFields[] = {
    {"NumRaccomandata", Kind::Text, 12, "12345678901"},
    {"Destinatario", Kind::Text, 100, "Mario Rossi S.r.l."},
    {"Des_Indirizzo", Kind::Text, 100, "Via Vittorio Emanuele II"},
    {"Des_Numero", Kind::Text, 6, "12/B"},
    {"Des_Cap", Kind::Text, 5, "00184"},
    {"Des_Comune", Kind::Text, 60, "Roma"},
    {"Des_Provincia", Kind::Text, 2, "RM"},
    {"Mittente", Kind::Text, 100, "Societ\xE0 Esempio S.p.A."},
    {"Mit_Indirizzo", Kind::Text, 100, "Corso Italia"},
    {"Mit_Numero", Kind::Text, 6, "1"},
    {"Mit_Cap", Kind::Text, 5, "20122"},
    {"Mit_Comune", Kind::Text, 60, "Milano"},
    {"Mit_Provincia", Kind::Text, 2, "MI"},
    {"ViaAerea", Kind::Boolean, 0, "False"},
    {"AR", Kind::Boolean, 0, "True"},
    {"Assegno", Kind::Boolean, 0, "False"},
    {"AssegnoEuro", Kind::Currency, 0, "0"},
    {"Raccomandata", Kind::Boolean, 0, "True"},
    {"Pacco", Kind::Boolean, 0, "False"},
    {"Assicurata", Kind::Boolean, 0, "False"},
    {"AssicurataEuro", Kind::Currency, 0, "1250,5"},
    {"GentileSig", Kind::Text, 40, "Gent.mo Sig."},
    {"Note", Kind::Text, 100, "Consegnare in portineria"},
    {"DataSpedizione", Kind::Date, 0, "12/12/2026"},
    {"UfficioPostale", Kind::Text, 50, "Roma Centro"},
    {"Des_Nazione", Kind::Text, 50, "Italia"},
    {"Mit_Nazione", Kind::Text, 50, "Italia"},
    {"CodiceControllo", Kind::Integer, 0, "2"},
    {"ImportoAffrancatura", Kind::Currency, 0, "5,9"},
    {"Des_Indirizzo_1", Kind::Text, 80, "Scala B, interno 4"},
};

vz::TField* MakeField(vz::TDataSet& batch, const CardField& card) {
  vz::TField* field = nullptr;
  switch (card.kind) {
    case Kind::Text:
      field = new vz::TStringField(&batch);
      field->SetSize(card.size);
      break;
    case Kind::Boolean:
      field = new vz::TBooleanField(&batch);
      break;
    case Kind::Currency:
      field = new vz::TCurrencyField(&batch);
      break;
    case Kind::Date:
      field = new vz::TDateField(&batch);
      break;
    case Kind::Integer:
      field = new vz::TIntegerField(&batch);
      break;
  }
  field->SetFieldName(card.name);
  field->SetDataSet(&batch);
  return field;
}

// An open card batch of kCards cards.
struct CardBatch {
  vz::TMemData data;
  std::vector<vz::TField*> fields;

  CardBatch() {
    data.SetName("Raccomanda");
    for (const CardField& card : kCardFields) fields.push_back(MakeField(data, card));
    data.Open();
  }

  void Fill() {
    for (int i = 0; i < kCards; ++i) {
      data.Append();
      for (std::size_t k = 0; k < fields.size(); ++k) fields[k]->SetText(kCardFields[k].value);
      data.Post();
    }
  }
};

std::string BatchFile() {
  return (std::filesystem::temp_directory_path() /
          ("vz_memdata_bench_" + std::to_string(getpid()) + ".bck"))
      .string();
}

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
