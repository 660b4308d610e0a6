#pragma once
// The card batch at benchmark size: an open in-memory dataset "Raccomanda" with the thirty card
// fields (and RecId), filled with up to a hundred thousand cards typed alike except for a
// running number in the recipient's name.
#include <string>
#include <vector>

#include "db/BooleanField.h"
#include "db/DateTimeFields.h"
#include "db/NumericFields.h"
#include "db/StringFields.h"
#include "memdata/MemData.h"

namespace vz::test {

constexpr int kBenchCards = 100000;

enum class CardKind { Text, Boolean, Currency, Date, Integer };

struct CardField {
  const char* name;
  CardKind kind;
  int size;
  const char* value;  // the text typed into it
};

inline constexpr CardField kCardFields[] = {
    {"NumRaccomandata", CardKind::Text, 12, "12345678901"},
    {"Destinatario", CardKind::Text, 100, "Mario Rossi S.r.l."},
    {"Des_Indirizzo", CardKind::Text, 100, "Via Vittorio Emanuele II"},
    {"Des_Numero", CardKind::Text, 6, "12/B"},
    {"Des_Cap", CardKind::Text, 5, "00184"},
    {"Des_Comune", CardKind::Text, 60, "Roma"},
    {"Des_Provincia", CardKind::Text, 2, "RM"},
    {"Mittente", CardKind::Text, 100, "Societ\xE0 Esempio S.p.A."},
    {"Mit_Indirizzo", CardKind::Text, 100, "Corso Italia"},
    {"Mit_Numero", CardKind::Text, 6, "1"},
    {"Mit_Cap", CardKind::Text, 5, "20122"},
    {"Mit_Comune", CardKind::Text, 60, "Milano"},
    {"Mit_Provincia", CardKind::Text, 2, "MI"},
    {"ViaAerea", CardKind::Boolean, 0, "False"},
    {"AR", CardKind::Boolean, 0, "True"},
    {"Assegno", CardKind::Boolean, 0, "False"},
    {"AssegnoEuro", CardKind::Currency, 0, "0"},
    {"Raccomandata", CardKind::Boolean, 0, "True"},
    {"Pacco", CardKind::Boolean, 0, "False"},
    {"Assicurata", CardKind::Boolean, 0, "False"},
    {"AssicurataEuro", CardKind::Currency, 0, "1250,5"},
    {"GentileSig", CardKind::Text, 40, "Gent.mo Sig."},
    {"Note", CardKind::Text, 100, "Consegnare in portineria"},
    {"DataSpedizione", CardKind::Date, 0, "12/12/2026"},
    {"UfficioPostale", CardKind::Text, 50, "Roma Centro"},
    {"Des_Nazione", CardKind::Text, 50, "Italia"},
    {"Mit_Nazione", CardKind::Text, 50, "Italia"},
    {"CodiceControllo", CardKind::Integer, 0, "2"},
    {"ImportoAffrancatura", CardKind::Currency, 0, "5,9"},
    {"Des_Indirizzo_1", CardKind::Text, 80, "Scala B, interno 4"},
};

inline TField* MakeCardField(TDataSet& batch, const CardField& card) {
  TField* field = nullptr;
  switch (card.kind) {
    case CardKind::Text:
      field = new TStringField(&batch);
      field->SetSize(card.size);
      break;
    case CardKind::Boolean:
      field = new TBooleanField(&batch);
      break;
    case CardKind::Currency:
      field = new TCurrencyField(&batch);
      break;
    case CardKind::Date:
      field = new TDateField(&batch);
      break;
    case CardKind::Integer:
      field = new TIntegerField(&batch);
      break;
  }
  field->SetFieldName(card.name);
  field->SetDataSet(&batch);
  return field;
}

// An open card batch, empty until Fill.
struct CardBatch {
  TMemData data;
  std::vector<TField*> fields;

  CardBatch() {
    data.SetName("Raccomanda");
    for (const CardField& card : kCardFields) fields.push_back(MakeCardField(data, card));
    data.Open();
  }

  // Appends `count` cards; card i (from 0) has the recipient "<i> " followed by the typed name,
  // so every recipient is different and they are added in no alphabetical order.
  void Fill(int count = kBenchCards) {
    for (int i = 0; i < count; ++i) {
      data.Append();
      for (std::size_t k = 0; k < fields.size(); ++k) fields[k]->SetText(kCardFields[k].value);
      fields[1]->SetText(std::to_string((i * 7919) % count) + " " + kCardFields[1].value);
      data.Post();
    }
  }
};

}  // namespace vz::test
