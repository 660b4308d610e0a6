/*
 * Makes an in-memory copy of the recipients and turns the copy's selected rows into cards of a
 * batch. CopyRecipients builds the copy's layout from the table's stored, non-blob fields, then
 * copies every row through MemRowCopier. CreaRaccomandate counts the selected rows and makes all
 * their numbers first, so a bad number range raises before any card exists. It then finds each
 * selected row's recipient by Codice and fills one card. The sender is the table's current record,
 * read before the loop. RecordKeeper puts the recipients table back on its starting record in both
 * functions.
 */
#include "app/AutoCreation.h"

#include <array>

#include "app/CardBatch.h"
#include "app/CardNumber.h"
#include "db/DataSetGuards.h"
#include "db/Field.h"
#include "layouts/TableLayouts.h"
#include "memdata/MemData.h"
#include "memdata/MemRowCopier.h"
#include "rtl/Exception.h"
#include "rtl/Numbers.h"

namespace vz {

namespace {

// Restores the recipients table's record when the guard ends, also after an error.
class RecordKeeper {
 public:
  // The bookmark is taken when the guard is made, before any navigation.
  explicit RecordKeeper(TDataSet& dataSet) : dataSet_(dataSet), mark_(dataSet.GetBookmark()) {}
  ~RecordKeeper() {
    // The record is restored only if a bookmark was taken and it still points at a record, for
    // example not at one deleted in between.
    if (!mark_.empty() && dataSet_.BookmarkValid(mark_)) dataSet_.GotoBookmark(mark_);
  }
  RecordKeeper(const RecordKeeper&) = delete;
  RecordKeeper& operator=(const RecordKeeper&) = delete;

 private:
  TDataSet& dataSet_;
  TBookmark mark_;
};

LayoutField CopyDefinition(const TField& field, std::vector<std::string>& names) {
  TFieldType type = field.DataType();
  // The key must keep its value: an auto-increment would be numbered anew by the copy.
  if (type == ftAutoInc) type = ftInteger;
  names.push_back(field.FieldName() == "Seleziona" ? "Selezione" : field.FieldName());
  // A size is kept only for string fields; every other type gets 0.
  return {nullptr, type, type == ftString ? field.Size() : 0, nullptr};
}

// The recipient fields that make the sender, in the order the card's sender fields take them.
constexpr std::array kSenderSource = {"Descrizione", "Indirizzo",    "Cap",        "Provincia",
                                      "Citta",       "NumeroCivico", "Des_Nazione"};
// Pairs with kSenderSource by index: the value of field i is written to target i, seven fields
// each.
constexpr std::array kSenderTarget = {"Mittente",   "Mit_Indirizzo", "Mit_Cap",    "Mit_Provincia",
                                      "Mit_Comune", "Mit_Numero",    "Mit_Nazione"};
// Each pair is a card field and the recipient field it is copied from.
constexpr std::array<std::array<const char*, 2>, 8> kRecipient = {{{"Destinatario", "Descrizione"},
                                                                   {"Des_Indirizzo", "Indirizzo"},
                                                                   {"Des_Indirizzo_1", "Web"},
                                                                   {"Des_Cap", "Cap"},
                                                                   {"Des_Provincia", "Provincia"},
                                                                   {"Des_Comune", "Citta"},
                                                                   {"Des_Numero", "NumeroCivico"},
                                                                   {"Des_Nazione", "Des_Nazione"}}};

// Leaves the copy at Eof; CreaRaccomandate rewinds it with First() before its run.
int CountSelected(TMemData& copy) {
  int count = 0;
  TField& selected = *copy.FieldByName("Selezione");
  for (copy.First(); !copy.Eof(); copy.Next()) count += selected.AsBoolean() ? 1 : 0;
  return count;
}

// The numbers of `count` cards from `first` on; raises before any card when one cannot be made.
std::vector<std::string> CardNumbers(const std::string& first, int count) {
  std::vector<std::string> numbers;
  if (count == 0) return numbers;
  numbers.reserve(static_cast<size_t>(count));
  numbers.push_back(first);
  // The result is dropped: the call checks the first number, and each later number comes from the
  // one before. For example, a count of 3 gives first, next(first), next(next(first)).
  CalcolaCodice(first);
  for (int i = 1; i < count; ++i) numbers.push_back(NumeroSuccessivo(numbers.back()));
  return numbers;
}

}  // namespace

std::unique_ptr<TMemData> CopyRecipients(TDataSet& clienti,
                                         const std::function<void(int)>& progress) {
  std::vector<TField*> sources;
  std::vector<std::string> names;
  std::vector<LayoutField> layout;
  names.reserve(static_cast<size_t>(clienti.FieldCount()));
  for (int i = 0; i < clienti.FieldCount(); ++i) {
    TField* field = clienti.Fields(i);
    // Only stored values are copied: calculated fields (an in-memory table's RecId) the copy
    // makes itself.
    if (field->IsBlob() || field->FieldKind() != fkData) continue;
    sources.push_back(field);
    layout.push_back(CopyDefinition(*field, names));
  }
  // Done only after all push_backs, so none of the c_str() pointers can be left dangling by a
  // reallocation.
  for (size_t i = 0; i < layout.size(); ++i) layout[i].Name = names[i].c_str();
  auto copy = std::make_unique<TMemData>();
  copy->SetName("MemClienti");
  CreateLayoutFields(layout, *copy);
  copy->Open();
  std::vector<MemRowCopier::FieldPair> pairs;
  for (size_t i = 0; i < names.size(); ++i)
    pairs.push_back({copy->FieldByName(names[i]), sources[i]});
  MemRowCopier rows(*copy, std::move(pairs));

  RecordKeeper keeper(clienti);
  ControlsDisabler frozen(clienti);
  const int total = clienti.RecordCount();
  int done = 0;
  int reported = 0;
  progress(0);
  for (clienti.First(); !clienti.Eof(); clienti.Next()) {
    rows.AppendRow();
    // 100LL keeps 100 * done from overflowing on large tables. With 3 rows the loop reports 33 and
    // 66; the 100 is held back and reported once, after Finish.
    const int percent = total > 0 ? static_cast<int>(100LL * ++done / total) : 100;
    if (percent != reported && percent < 100) progress(reported = percent);
  }
  rows.Finish();
  progress(100);
  return copy;
}

CreationResult CreaRaccomandate(TMemData& copy, TDataSet& clienti, CardBatch& batch,
                                const CreationSettings& settings) {
  // Each amount is parsed only when it will be used: the insured value only for insured cards, the
  // flat postage only when recipients do not bring their own.
  const double insured = settings.assicurata ? StrToFloat(settings.assicurataEuro) : 0;
  const double postage = settings.importoEsecutori ? 0 : StrToFloat(settings.affrancatura);
  CreationResult result;
  result.nextNumber = settings.number;
  // Runs before the try block, so a failure in making the numbers raises to the caller with no
  // card appended.
  const std::vector<std::string> numbers = CardNumbers(settings.number, CountSelected(copy));

  // The sender is read before the loop because Locate moves the recipients table away from the
  // current record.
  std::array<Variant, kSenderSource.size()> sender;
  for (size_t i = 0; i < sender.size(); ++i)
    sender[i] = clienti.FieldByName(kSenderSource[i])->AsVariant();

  TMemData& cards = batch.Raccomanda();
  RecordKeeper keeper(clienti);
  ControlsDisabler frozenCopy(copy);
  ControlsDisabler frozenCards(cards);
  TField& selected = *copy.FieldByName("Selezione");
  TField& codice = *copy.FieldByName("Codice");
  TField& descrizione = *copy.FieldByName("Descrizione");
  try {
    for (copy.First(); !copy.Eof(); copy.Next()) {
      if (!selected.AsBoolean()) continue;
      // A selected row whose Codice no recipient has any more is skipped, and its copy's
      // Descrizione is kept for the report.
      if (!clienti.Locate("Codice", codice.AsVariant(), {})) {
        result.skipped.push_back(descrizione.AsString());
        continue;
      }
      // Numbers are indexed by the count of cards made, so skipped rows use no number and the
      // index always stays below the selected count.
      const std::string& number = numbers[static_cast<size_t>(result.created)];
      cards.Append();
      for (const auto& [card, recipient] : kRecipient)
        cards.FieldByName(card)->SetAsVariant(clienti.FieldByName(recipient)->AsVariant());
      for (size_t i = 0; i < sender.size(); ++i)
        cards.FieldByName(kSenderTarget[i])->SetAsVariant(sender[i]);
      for (const char* name : {"ViaAerea", "AR", "Assegno"})
        cards.FieldByName(name)->SetAsBoolean(false);
      cards.FieldByName("Raccomandata")->SetAsBoolean(settings.raccomandata);
      cards.FieldByName("Pacco")->SetAsBoolean(settings.pacco);
      cards.FieldByName("Assicurata")->SetAsBoolean(settings.assicurata);
      if (settings.assicurata) cards.FieldByName("AssicurataEuro")->SetAsFloat(insured);
      cards.FieldByName("DataSpedizione")->SetAsDateTime(settings.dataSpedizione);
      cards.FieldByName("UfficioPostale")->SetAsString(settings.ufficio);
      TField& own = *clienti.FieldByName("ImportoEsecutore");
      // With importoEsecutori each card takes the recipient's own amount, or 0 when that is null;
      // otherwise every card gets the flat postage.
      cards.FieldByName("ImportoAffrancatura")
          ->SetAsFloat(settings.importoEsecutori ? (own.IsNull() ? 0 : own.AsFloat()) : postage);
      cards.FieldByName("NumRaccomandata")->SetAsString(number);
      result.lastDigit = CalcolaCodice(number);
      cards.FieldByName("CodiceControllo")->SetAsInteger(result.lastDigit);
      cards.Post();
      ++result.created;
      result.nextNumber = number;
    }
  } catch (const std::exception& error) {
    // The half-filled card is cancelled; the cards already posted stay and are counted in
    // `created`.
    if (cards.State() == dsInsert || cards.State() == dsEdit) cards.Cancel();
    result.failure = error.what();
  }
  // With no card made, nextNumber stays the number the operator typed.
  if (result.created == 0) return result;
  try {
    // Moves nextNumber from the last number used to the one after it.
    result.nextNumber = NumeroSuccessivo(result.nextNumber);
  } catch (const Exception&) {
    // The last card took the last number there is: no next number, rather than a repeated one.
    result.nextNumber.clear();
  }
  return result;
}

}  // namespace vz
