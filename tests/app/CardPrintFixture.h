#pragma once
// Cards for the print tests, made by code, and what the tests read back from the batch and
// from the printed PDF.
#include <gtest/gtest.h>

#include <QString>
#include <string>
#include <vector>

#include "PdfText.h"
#include "app/CardBatch.h"
#include "db/Field.h"
#include "rtl/DateTime.h"

namespace vz::test {

struct Card {
  const char* Number;  // nullptr: no number and no check digit
  const char* Destinatario;
  const char* Indirizzo = "Via Roma";
};

// Appends and posts `card`, of type Pacco, dispatched on 05/03/2026, with its check digit.
inline void AddCard(CardBatch& batch, const Card& card) {
  TMemData& cards = batch.Raccomanda();
  cards.Append();
  cards.FieldByName("Destinatario")->SetAsString(card.Destinatario);
  cards.FieldByName("Des_Indirizzo")->SetAsString(card.Indirizzo);
  if (card.Number != nullptr) {
    cards.FieldByName("NumRaccomandata")->SetAsString(card.Number);
    batch.CalcolaCodice();
  }
  cards.FieldByName("Pacco")->SetAsBoolean(true);
  cards.FieldByName("DataSpedizione")->SetAsDateTime(EncodeDate(2026, 3, 5));
  cards.Post();
}

// The batch's cards in order, each as "number/recipient".
inline std::vector<std::string> BatchContents(TMemData& cards) {
  std::vector<std::string> contents;
  for (cards.First(); !cards.Eof(); cards.Next()) {
    contents.push_back(cards.FieldByName("NumRaccomandata")->AsString() + "/" +
                       cards.FieldByName("Destinatario")->AsString());
  }
  return contents;
}

// The text of every page of `pdf`, pages separated by form feeds.
inline QString PdfText(const QString& pdf) {
  return PdfPages(pdf).join(u'\f');
}

// The A4 sheet fills its two columns of 100 mm across, rows of 59 mm: after three blank
// labels the first card stands on the second row at the right.
inline void ExpectAfterThreeBlankLabels(const QString& pdf, const char* reference) {
  const std::vector<PdfWord> words = PdfWords(pdf);
  const PdfWord* first = FindWord(words, QString::fromLatin1(reference));
  ASSERT_NE(first, nullptr);
  EXPECT_GT(first->XMm, 105);
  EXPECT_GT(first->YMm, 60);
  EXPECT_LT(first->YMm, 119);
}

}  // namespace vz::test
