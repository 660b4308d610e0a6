/*
 * Builds an in-memory card batch from a fixed table of thirty card fields and fills it with copies
 * of one card. The constructor turns each table entry into a field of the matching class, attaches
 * it to the dataset and then opens the dataset. Fill relies on the field list keeping the table's
 * order, so position k is set from entry k's text. It then overwrites position 1, the recipient,
 * with a running number in front of the name.
 */
#include "CardBatch.h"

#include <string>

#include "db/BooleanField.h"
#include "db/DateTimeFields.h"
#include "db/NumericFields.h"
#include "db/StringFields.h"

namespace vz::bench {
namespace {

// Picks the field class that MakeField creates for an entry.
enum class Kind { Text, Boolean, Currency, Date, Integer };

struct CardField {
  const char* name;
  Kind kind;
  // This is the string length for Text entries; the other kinds carry 0, and MakeField does not
  // read it for them.
  int size;
  const char* value;  // the text typed into it
};

// The values are text as typed, such as "1250,5" with a comma decimal or "12/12/2026". Each
// field's SetText converts them.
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

TField* MakeField(TDataSet& batch, const CardField& card) {
  TField* field = nullptr;
  switch (card.kind) {
    case Kind::Text:
      field = new TStringField(&batch);
      field->SetSize(card.size);
      break;
    case Kind::Boolean:
      field = new TBooleanField(&batch);
      break;
    case Kind::Currency:
      field = new TCurrencyField(&batch);
      break;
    case Kind::Date:
      field = new TDateField(&batch);
      break;
    case Kind::Integer:
      field = new TIntegerField(&batch);
      break;
  }
  field->SetFieldName(card.name);
  field->SetDataSet(&batch);
  return field;
}

}  // namespace

CardBatch::CardBatch() {
  data.SetName("Raccomanda");
  // Fields are pushed in kCardFields order, which Fill's index pairing depends on.
  for (const CardField& card : kCardFields) fields.push_back(MakeField(data, card));
  // The dataset is opened only after all fields exist.
  data.Open();
}

void CardBatch::Fill(int count) {
  for (int i = 0; i < count; ++i) {
    data.Append();
    // Each card first receives every value from the table, the recipient included.
    for (std::size_t k = 0; k < fields.size(); ++k) fields[k]->SetText(kCardFields[k].value);
    // Every recipient differs and they come in no alphabetical order, so sorts and searches
    // have real work to do.
    fields[1]->SetText(std::to_string((i * 7919) % count) + " " + kCardFields[1].value);
    // With 100,000 cards, card 2 gets "15838 Mario Rossi S.r.l." because 2 × 7919 = 15838. Since
    // 7919 shares no factor with 100,000, each number from 0 to 99,999 appears once.
    data.Post();
  }
}

}  // namespace vz::bench
