#pragma once
// The work behind the automatic-creation window, without any window: the scratch copy of the
// recipients with its selection column, and the run that turns every selected row of the copy
// into one card of the batch with consecutive numbers.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "rtl/DateTime.h"

namespace vz {

class CardBatch;
class TDataSet;
class TMemData;

// A new open in-memory copy of `clienti`: its data fields (blob fields left out, `Codice` as a
// plain integer so that it keeps the recipient's key, `Seleziona` renamed `Selezione` keeping
// its values) and all its rows in their order. `progress` hears the percentage copied, from 0
// to 100. The recipients table is left on the record it stood on.
std::unique_ptr<TMemData> CopyRecipients(TDataSet& clienti,
                                         const std::function<void(int)>& progress);

// What the window gives a run: texts as the operator typed them.
struct CreationSettings {
  std::string number;  // the first card's number, 11 digits
  bool raccomandata = false;
  bool pacco = false;
  bool assicurata = false;
  std::string assicurataEuro;  // read only when `assicurata`
  TDateTime dataSpedizione = 0;
  std::string ufficio;
  std::string affrancatura;  // read only without `importoEsecutori`
  bool importoEsecutori = false;
};

struct CreationResult {
  int created = 0;
  std::string nextNumber;  // the number after the last card made
  int lastDigit = -1;      // check digit of the last card made, -1 when none was made
  // `Descrizione` of the selected rows no recipient has any more, in the copy's order.
  std::vector<std::string> skipped;
  std::string failure;  // the error that stopped the run after the checks, empty when none
};

// Appends one card to `batch` for every row `copy` yields whose `Selezione` is True, in the
// copy's order. The sender is the recipients table's current record, which stays current
// afterwards. Numbers, amounts and the number range are checked before the first card: a
// failure there raises and appends nothing. A failure while a card is filled cancels that card
// and ends the run with its message in `failure`; the cards before it stay and are counted.
CreationResult CreaRaccomandate(TMemData& copy, TDataSet& clienti, CardBatch& batch,
                                const CreationSettings& settings);

}  // namespace vz
