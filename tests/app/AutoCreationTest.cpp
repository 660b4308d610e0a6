// The creation run without its window: a small recipients table, its scratch copy and a card
// batch.
#include <gtest/gtest.h>

#include "app/AutoCreation.h"
#include "app/CardBatch.h"
#include "db/DatabaseError.h"
#include "db/Field.h"
#include "layouts/TableLayouts.h"
#include "memdata/MemData.h"
#include "rtl/Exception.h"

namespace vz {
namespace {

// clienti_ holds three recipients built from the recipients layout, and batch_ starts with no
// cards; each test copies clienti_ and runs the creation from that copy.
class AutoCreationTest : public testing::Test {
 protected:
  // Leaves the table in the order 7, 3, 5 with the cursor on Codice 5, the only record whose
  // Seleziona is false; the tests then check that a run leaves this cursor where it was. Only
  // recipient 3 gets an ImportoEsecutore.
  AutoCreationTest() {
    CreateLayoutFields(ClientiLayout().Fields, clienti_);
    clienti_.Open();
    // `Codice` numbers itself, and keeps a given key only above every key before it: the keys
    // are given rising and the last one is put first, so the table's order is not theirs.
    for (int codice : {3, 5, 7}) {
      if (codice == 7) {
        clienti_.First();
        clienti_.Insert();
      } else {
        clienti_.Append();
      }
      clienti_.FieldByName("Codice")->SetAsInteger(codice);
      clienti_.FieldByName("Descrizione")->SetAsString("Destinatario " + std::to_string(codice));
      clienti_.FieldByName("Indirizzo")->SetAsString("Via " + std::to_string(codice));
      clienti_.FieldByName("Seleziona")->SetAsBoolean(codice != 5);
      if (codice == 3) clienti_.FieldByName("ImportoEsecutore")->SetAsFloat(2.5);
      clienti_.Post();
    }
    clienti_.Last();
  }

  // A valid eleven-digit first number, no insured amount and postage written with a decimal comma;
  // each test changes single fields from here.
  CreationSettings Settings() const {
    CreationSettings settings;
    settings.number = "12345678901";
    settings.assicurataEuro = "0";
    settings.affrancatura = "1,2";
    return settings;
  }

  TMemData clienti_;
  CardBatch batch_;
};

TEST_F(AutoCreationTest, CopyKeepsKeysAndSelectionAndLeavesBlobsOut) {
  std::vector<int> reports;
  // The callback collects every percentage the copy reports as it goes.
  auto copy = CopyRecipients(clienti_, [&](int percent) { reports.push_back(percent); });
  EXPECT_EQ(copy->RecordCount(), 3);
  // The blob field stays out of the copy, and the selection flag reaches it as Selezione, not
  // under its source name.
  EXPECT_EQ(copy->FindField("Note"), nullptr);
  EXPECT_EQ(copy->FindField("Seleziona"), nullptr);
  EXPECT_EQ(copy->FieldByName("Codice")->AsInteger(), 7);
  EXPECT_TRUE(copy->FieldByName("Selezione")->AsBoolean());
  ASSERT_FALSE(reports.empty());
  EXPECT_EQ(reports.front(), 0);
  EXPECT_EQ(reports.back(), 100);
  // Copying does not move the source cursor off Codice 5.
  EXPECT_EQ(clienti_.FieldByName("Codice")->AsInteger(), 5);
}

TEST_F(AutoCreationTest, CopyKeepsTheRecipientsOwnKeysSoEachCardComesFromItsRecipient) {
  // Codice numbers itself, so the copy has to carry the source keys over for each card to be
  // matched back to the right recipient.
  ASSERT_EQ(clienti_.FieldByName("Codice")->DataType(), ftAutoInc);
  auto copy = CopyRecipients(clienti_, [](int) {});
  std::vector<int> keys;
  for (copy->First(); !copy->Eof(); copy->Next())
    keys.push_back(copy->FieldByName("Codice")->AsInteger());
  // The keys come in the table's order, not sorted.
  EXPECT_EQ(keys, (std::vector<int>{7, 3, 5}));
  const CreationResult result = CreaRaccomandate(*copy, clienti_, batch_, Settings());
  EXPECT_TRUE(result.skipped.empty());
  std::vector<std::string> cards;
  TMemData& made = batch_.Raccomanda();
  for (made.First(); !made.Eof(); made.Next()) {
    cards.push_back(made.FieldByName("Destinatario")->AsString() + " / " +
                    made.FieldByName("Des_Indirizzo")->AsString());
  }
  // Only the two selected recipients, 7 and 3, give cards, in the copy's order, and each card's
  // name and address belong to the same recipient.
  EXPECT_EQ(cards, (std::vector<std::string>{"Destinatario 7 / Via 7", "Destinatario 3 / Via 3"}));
}

TEST_F(AutoCreationTest, AmountsFollowTheTypeAndThePostageSwitch) {
  auto copy = CopyRecipients(clienti_, [](int) {});
  CreationSettings settings = Settings();
  settings.assicurata = true;
  settings.assicurataEuro = "10";
  settings.importoEsecutori = true;
  const CreationResult result = CreaRaccomandate(*copy, clienti_, batch_, settings);
  EXPECT_EQ(result.created, 2);
  // The two cards take 12345678901 and 12345678902, so the number handed back for the next run is
  // 12345678903.
  EXPECT_EQ(result.nextNumber, "12345678903");
  TMemData& cards = batch_.Raccomanda();
  cards.First();
  // The insured amount comes from the settings for each card, while with importoEsecutori set the
  // postage is taken from the recipient instead of the settings' 1,2.
  EXPECT_DOUBLE_EQ(cards.FieldByName("AssicurataEuro")->AsFloat(), 10);
  // An empty amount of the recipient counts as 0.
  EXPECT_DOUBLE_EQ(cards.FieldByName("ImportoAffrancatura")->AsFloat(), 0);
  // Mittente holds the name of Codice 5, the record clienti_ was left on, though that recipient is
  // not selected.
  EXPECT_EQ(cards.FieldByName("Mittente")->AsString(), "Destinatario 5");
  cards.Next();
  EXPECT_DOUBLE_EQ(cards.FieldByName("ImportoAffrancatura")->AsFloat(), 2.5);
}

TEST_F(AutoCreationTest, BadSettingsAppendNothing) {
  struct Case {
    const char* number;
    const char* affrancatura;
  };
  // The third case would fail only at the second card, yet the batch stays empty, so every setting
  // is checked before the first card is appended.
  const Case kCases[] = {
      {"1234567890", "1"},     // too short for a check digit
      {"1234567890A", "1"},    // not a number
      {"99999999999", "1"},    // the second card would need a twelfth digit
      {"12345678901", "uno"},  // postage that is no number
  };
  auto copy = CopyRecipients(clienti_, [](int) {});
  for (const Case& c : kCases) {
    CreationSettings settings = Settings();
    settings.number = c.number;
    settings.affrancatura = c.affrancatura;
    EXPECT_ANY_THROW(CreaRaccomandate(*copy, clienti_, batch_, settings)) << c.number;
    EXPECT_EQ(batch_.Raccomanda().RecordCount(), 0) << c.number;
    EXPECT_EQ(clienti_.FieldByName("Codice")->AsInteger(), 5) << c.number;
  }
}

TEST_F(AutoCreationTest, RecipientGoneSinceTheCopyIsSkippedAndReported) {
  auto copy = CopyRecipients(clienti_, [](int) {});
  // Deleting the first row removes Codice 7 from the source after the copy was taken; Last puts
  // the cursor back on Codice 5.
  clienti_.First();
  clienti_.Delete();
  clienti_.Last();
  const CreationResult result = CreaRaccomandate(*copy, clienti_, batch_, Settings());
  EXPECT_EQ(result.created, 1);
  EXPECT_EQ(result.skipped, std::vector<std::string>{"Destinatario 7"});
  batch_.Raccomanda().First();
  EXPECT_EQ(batch_.Raccomanda().FieldByName("Destinatario")->AsString(), "Destinatario 3");
  // The skipped recipient takes no number: the only card made still gets the first one.
  EXPECT_EQ(batch_.Raccomanda().FieldByName("NumRaccomandata")->AsString(), "12345678901");
}

TEST_F(AutoCreationTest, FailureInTheMiddleKeepsTheCardsMadeAndCountsThem) {
  auto copy = CopyRecipients(clienti_, [](int) {});
  TMemData& cards = batch_.Raccomanda();
  // The hook makes posting the second card, the one for recipient 3, throw.
  cards.BeforePost = [](TDataSet& card) {
    if (card.FieldByName("Destinatario")->AsString() == "Destinatario 3") {
      throw EDatabaseError("Ufficio chiuso");
    }
  };
  const CreationResult result = CreaRaccomandate(*copy, clienti_, batch_, Settings());
  // The card posted before the error stays and is counted, the message lands in failure instead of
  // the call throwing, and only one number is used, so the next run starts at 12345678902.
  EXPECT_EQ(result.created, 1);
  EXPECT_EQ(result.failure, "Ufficio chiuso");
  EXPECT_EQ(result.nextNumber, "12345678902");
  // The failed card is not left pending in insert state.
  EXPECT_EQ(cards.State(), dsBrowse);
  EXPECT_EQ(cards.RecordCount(), 1);
  cards.First();
  EXPECT_EQ(cards.FieldByName("Destinatario")->AsString(), "Destinatario 7");
  EXPECT_EQ(clienti_.FieldByName("Codice")->AsInteger(), 5);
}

}  // namespace
}  // namespace vz
