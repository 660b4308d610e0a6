#include "app/CardBatch.h"

#include <vector>

#include "app/CardNumber.h"
#include "db/Field.h"
#include "rtl/Exception.h"

namespace vz {

namespace {

const LayoutField kCardFields[] = {
    {"NumRaccomandata", ftString, 12, "N\xB0 Raccomandata"},
    {"Destinatario", ftString, 100, nullptr},
    {"Des_Indirizzo", ftString, 100, "Indirizzo Destinatario"},
    {"Des_Numero", ftString, 6, "Numero Destinatario"},
    {"Des_Cap", ftString, 5, "Cap Destinatario"},
    {"Des_Comune", ftString, 60, "Comune Destinatario"},
    {"Des_Provincia", ftString, 2, "Provincia Destinatario"},
    {"Mittente", ftString, 100, nullptr},
    {"Mit_Indirizzo", ftString, 100, "Indirizzo Mittente"},
    {"Mit_Numero", ftString, 6, "Numero Mittente"},
    {"Mit_Cap", ftString, 5, "Cap Mittente"},
    {"Mit_Comune", ftString, 60, "Comune Mittente"},
    {"Mit_Provincia", ftString, 2, "Provincia Mittente"},
    {"ViaAerea", ftBoolean, 0, "Via Aerea"},
    {"AR", ftBoolean, 0, "A.R."},
    {"Assegno", ftBoolean, 0, nullptr},
    {"AssegnoEuro", ftCurrency, 0, "Importo Assegno"},
    {"Raccomandata", ftBoolean, 0, nullptr},
    {"Pacco", ftBoolean, 0, nullptr},
    {"Assicurata", ftBoolean, 0, nullptr},
    {"AssicurataEuro", ftCurrency, 0, "Importo Assicurata"},
    {"GentileSig", ftString, 40, nullptr},
    {"Note", ftString, 100, nullptr},
    {"DataSpedizione", ftDate, 0, nullptr},
    {"UfficioPostale", ftString, 50, nullptr},
    {"Des_Nazione", ftString, 50, nullptr},
    {"Mit_Nazione", ftString, 50, nullptr},
    {"CodiceControllo", ftInteger, 0, nullptr},
    {"ImportoAffrancatura", ftCurrency, 0, nullptr},
    {"Des_Indirizzo_1", ftString, 80, nullptr},
};

// Indexed by CardType.
const char* const kTypeFields[] = {"Raccomandata", "Pacco", "Assicurata"};

// What the next card takes over from the one it follows, in the order it is written.
const char* const kCarriedFields[] = {"Raccomandata",   "Pacco",          "Assicurata",
                                      "AssicurataEuro", "UfficioPostale", "DataSpedizione"};

}  // namespace

std::span<const LayoutField> CardFields() {
  return kCardFields;
}

CardBatch::CardBatch() {
  raccomanda_.SetName("Raccomanda");
  CreateLayoutFields(kCardFields, raccomanda_);
  raccomanda_.AfterInsert = [this](TDataSet& dataSet) { RaccomandaAfterInsert(dataSet); };
  raccomanda_.Open();
}

TField& CardBatch::Field(const char* name) const {
  return *raccomanda_.FieldByName(name);
}

void CardBatch::CalcolaCodice() {
  const int digit = vz::CalcolaCodice(Field("NumRaccomandata").AsString());
  raccomanda_.Edit();
  Field("CodiceControllo").SetAsInteger(digit);
}

void CardBatch::Nuovo() {
  // Values are carried as variants, so an empty amount, date or office stays empty instead
  // of becoming 0, 30/12/1899 or the last office used.
  std::vector<Variant> carried;
  for (const char* name : kCarriedFields) carried.push_back(Field(name).AsVariant());
  const std::string number = Field("NumRaccomandata").AsString();
  raccomanda_.Append();
  for (size_t i = 0; i < carried.size(); ++i) Field(kCarriedFields[i]).SetAsVariant(carried[i]);
  if (number.empty()) return;
  std::string next;
  try {
    next = NumeroSuccessivo(number);
  } catch (const EConvertError&) {
    // A number that is no number (letters from an imported file) is copied as it is, for the
    // operator to correct.
    Field("NumRaccomandata").SetAsString(number);
    throw;
  }
  // The last possible number has thrown above and left the new card without number rather
  // than repeating the old one, which would give two cards the same number.
  Field("NumRaccomandata").SetAsString(next);
  CalcolaCodice();
}

void CardBatch::RaccomandaAfterInsert(TDataSet& dataSet) {
  dataSet.Edit();
  Field("UfficioPostale").SetAsString(storeUfficio_);
}

void CardBatch::EnterType(CardType type) {
  raccomanda_.Edit();
  for (int i = 0; i < 3; ++i) {
    if (i != static_cast<int>(type)) Field(kTypeFields[i]).SetAsBoolean(false);
  }
}

void CardBatch::SetType(CardType type) {
  EnterType(type);
  Field(kTypeFields[static_cast<int>(type)]).SetAsBoolean(true);
}

}  // namespace vz
