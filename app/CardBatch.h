#pragma once
// The card batch `Raccomanda`: the in-memory dataset of the return-receipt cards the main
// window composes, with the operations that keep a card's dispatch type single, compute its
// check digit and continue the batch with the next card. Nothing here touches a window: the
// main window binds its controls to Raccomanda() and calls these operations from its handlers.
#include <span>
#include <string>

#include "layouts/TableLayouts.h"
#include "memdata/MemData.h"

namespace vz {

class TField;

// The thirty card fields in their order (after the hidden `RecId`), which is also the column
// order of the batch file and the field order the reports see.
std::span<const LayoutField> CardFields();

// The three dispatch types; a card has at most one.
enum class CardType { Raccomandata, Pacco, Assicurata };

class CardBatch {
 public:
  // Creates `Raccomanda` with its fields and opens it, empty. It stays open for the batch's
  // whole life.
  CardBatch();
  CardBatch(const CardBatch&) = delete;
  CardBatch& operator=(const CardBatch&) = delete;

  TMemData& Raccomanda() { return raccomanda_; }

  // The last post office used (Windows-1252), which every new card starts with.
  const std::string& StoreUfficio() const { return storeUfficio_; }
  void SetStoreUfficio(std::string ufficio) { storeUfficio_ = std::move(ufficio); }

  // Computes the check digit of the current card's `NumRaccomandata`, puts the batch into
  // editing (an empty batch gets a new card) and stores the digit in `CodiceControllo`.
  // Raises the conversion error of vz::CalcolaCodice, before anything is changed, when the
  // number has fewer than eleven characters or a non-digit among them.
  void CalcolaCodice();

  // Appends the card that follows the current one: same dispatch type, insured amount, post
  // office and date (empty values stay empty), and the next number with its check digit.
  // The new card stays in insertion. A card without number is followed by one without
  // number. When no next number can be made (a number that is not all digits, or the last
  // number) the new card keeps an empty number and the error of vz::NumeroSuccessivo is
  // raised; when the next number cannot take a check digit (fewer than eleven digits) it
  // keeps the number without digit and the conversion error is raised. The caller moves the
  // focus to the recipient only when Nuovo returns normally. Precondition: the batch is not
  // being edited, and the current card is the one to continue.
  void Nuovo();

  // The batch's after-insert event: puts the batch into editing and gives the new card the
  // last post office used. A batch-file load raises no such event.
  void RaccomandaAfterInsert(TDataSet& dataSet);

  // Entering the box of dispatch type `type`: puts the batch into editing (an empty batch
  // gets a new card) and clears the other two types; the box then sets its own.
  void EnterType(CardType type);
  // Gives the current card the dispatch type `type` alone: EnterType, then the type's box set.
  void SetType(CardType type);

 private:
  TField& Field(const char* name) const;

  TMemData raccomanda_;
  std::string storeUfficio_;
};

}  // namespace vz
