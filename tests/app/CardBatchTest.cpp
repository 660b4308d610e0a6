/*
 * Checks the card table of CardBatch on its own: its field layout, the stored post office that new
 * cards start with, Nuovo starting a card that continues the last one with the following number
 * and its check digit, CalcolaCodice storing the digit of the current card, and EnterType keeping
 * a single card type set. Several cases check what an error leaves behind: Nuovo still leaves the
 * started card in insert state, while a failing CalcolaCodice changes nothing.
 */
#include <gtest/gtest.h>

#include "app/CardBatch.h"
#include "app/CardNumber.h"
#include "db/Field.h"
#include "rtl/DateTime.h"
#include "rtl/Exception.h"

namespace vz {
namespace {

class CardBatchTest : public testing::Test {
 protected:
  // A card that starts with "Ufficio ultimo" took this stored default, while "Ufficio X" was
  // copied from the previous card.
  CardBatchTest() { batch.SetStoreUfficio("Ufficio ultimo"); }

  TField& F(const char* name) { return *batch.Raccomanda().FieldByName(name); }
  TMemData& Data() { return batch.Raccomanda(); }

  // Posts a card of type Pacco with the given number, as the operator leaves it.
  void PostPacco(const std::string& number) {
    // An empty number leaves NumRaccomandata null rather than empty text, which Nuovo treats as no
    // number.
    Data().Append();
    if (!number.empty()) F("NumRaccomandata").SetAsString(number);
    F("Pacco").SetAsBoolean(true);
    F("AssicurataEuro").SetAsFloat(0);
    F("UfficioPostale").SetAsString("Ufficio X");
    F("DataSpedizione").SetAsDateTime(EncodeDate(2026, 3, 14));
    F("Destinatario").SetAsString("Mario Rossi");
    F("ImportoAffrancatura").SetAsFloat(2.5);
    Data().Post();
  }

  CardBatch batch;
};

TEST_F(CardBatchTest, FieldsAreRecIdThenTheThirtyCardFields) {
  // The hidden RecId at index 0 shifts the layout by one, so card field i-1 is table field i.
  ASSERT_EQ(Data().FieldCount(), 31);
  EXPECT_EQ(Data().Fields(0)->FieldName(), "RecId");
  EXPECT_FALSE(Data().Fields(0)->Visible());
  ASSERT_EQ(CardFields().size(), 30u);
  for (int i = 1; i <= 30; ++i) {
    const LayoutField& expected = CardFields()[i - 1];
    const TField& field = *Data().Fields(i);
    EXPECT_EQ(field.FieldName(), expected.Name);
    EXPECT_EQ(field.DataType(), expected.DataType) << expected.Name;
    EXPECT_EQ(field.Size(), expected.Size) << expected.Name;
  }
  EXPECT_EQ(F("NumRaccomandata").DisplayLabel(), "N\xB0 Raccomandata");
  EXPECT_EQ(F("AssicurataEuro").DisplayLabel(), "Importo Assicurata");
  EXPECT_EQ(F("Destinatario").DisplayLabel(), "Destinatario");
  EXPECT_EQ(Data().Fields(30)->FieldName(), "Des_Indirizzo_1");
  EXPECT_TRUE(Data().Active());
}

TEST_F(CardBatchTest, NuovoContinuesTheCardWithTheNextNumber) {
  PostPacco("12345678901");
  batch.Nuovo();
  EXPECT_EQ(Data().State(), dsInsert);
  EXPECT_EQ(Data().RecordCount(), 1);  // the new card is not posted yet
  EXPECT_EQ(F("NumRaccomandata").AsString(), "12345678902");
  // 12345678902 gives 3, the same digit CalcolaCodice gives it.
  EXPECT_EQ(F("CodiceControllo").AsInteger(), 3);
  // Type, insured amount, office and date are carried from the previous card, the office being
  // that card's and not the stored one; recipient and postage start empty.
  EXPECT_TRUE(F("Pacco").AsBoolean());
  EXPECT_FALSE(F("Raccomandata").AsBoolean());
  EXPECT_FALSE(F("AssicurataEuro").IsNull());
  EXPECT_EQ(F("AssicurataEuro").AsFloat(), 0.0);
  EXPECT_EQ(F("UfficioPostale").AsString(), "Ufficio X");
  EXPECT_EQ(F("DataSpedizione").AsDateTime(), EncodeDate(2026, 3, 14));
  EXPECT_TRUE(F("Destinatario").IsNull());
  EXPECT_TRUE(F("ImportoAffrancatura").IsNull());
  Data().Post();
  EXPECT_EQ(Data().RecordCount(), 2);
}

TEST_F(CardBatchTest, NuovoKeepsTheWidthOfANumberWithLeadingZeros) {
  PostPacco("01234567890");
  batch.Nuovo();
  EXPECT_EQ(F("NumRaccomandata").AsString(), "01234567891");
  EXPECT_EQ(F("CodiceControllo").AsInteger(), CalcolaCodice("01234567891"));
}

TEST_F(CardBatchTest, NuovoAfterACardWithoutNumberGivesNoNumber) {
  PostPacco("");
  batch.Nuovo();
  EXPECT_EQ(Data().State(), dsInsert);
  EXPECT_TRUE(F("NumRaccomandata").IsNull());
  EXPECT_TRUE(F("CodiceControllo").IsNull());
  EXPECT_TRUE(F("Pacco").AsBoolean());
  EXPECT_EQ(F("UfficioPostale").AsString(), "Ufficio X");
}

// A number that is no number (letters from an imported file) stays on the new card as it was;
// the last possible number is not repeated, so two cards never share it.
TEST_F(CardBatchTest, NuovoWithoutSuccessor) {
  const struct {
    const char* number;
    bool conversion;
    const char* kept;
  } kCases[] = {{"ABC45678901", true, "ABC45678901"}, {"99999999999", false, ""}};
  // Close and Open empty the table between cases. Either failure still leaves the new card in
  // insert with the type carried and no check digit; the letters throw EConvertError, the last
  // number another Exception and an empty number.
  for (const auto& c : kCases) {
    Data().Close();
    Data().Open();
    PostPacco(c.number);
    try {
      batch.Nuovo();
      ADD_FAILURE() << "no error for " << c.number;
    } catch (const EConvertError&) {
      EXPECT_TRUE(c.conversion) << c.number;
    } catch (const Exception&) {
      EXPECT_FALSE(c.conversion) << c.number;
    }
    EXPECT_EQ(Data().State(), dsInsert) << c.number;
    EXPECT_EQ(F("NumRaccomandata").AsString(), c.kept) << c.number;
    EXPECT_TRUE(F("CodiceControllo").IsNull()) << c.number;
    EXPECT_TRUE(F("Pacco").AsBoolean()) << c.number;
  }
}

TEST_F(CardBatchTest, NuovoKeepsANumberThatTakesNoCheckDigit) {
  PostPacco("123");
  // Nuovo stores the successor 124 before the digit step fails, three characters being too few for
  // a check digit; the card stays in insert with that number.
  EXPECT_THROW(batch.Nuovo(), EConvertError);
  EXPECT_EQ(Data().State(), dsInsert);
  EXPECT_EQ(F("NumRaccomandata").AsString(), "124");
  EXPECT_TRUE(F("CodiceControllo").IsNull());
}

TEST_F(CardBatchTest, NuovoCarriesEmptyValuesAsEmpty) {
  // Only the number is set and the office is cleared, so each carried field is null on the
  // previous card and stays null on the new one.
  Data().Append();
  F("NumRaccomandata").SetAsString("12345678901");
  F("UfficioPostale").Clear();
  Data().Post();
  batch.Nuovo();
  EXPECT_TRUE(F("AssicurataEuro").IsNull());
  EXPECT_TRUE(F("DataSpedizione").IsNull());
  EXPECT_TRUE(F("UfficioPostale").IsNull());  // not the last office used
  EXPECT_TRUE(F("Pacco").IsNull());
}

TEST_F(CardBatchTest, ANewCardStartsWithTheLastPostOffice) {
  // Append and Insert both take the stored office when the record starts, so changing it affects
  // only cards started later.
  Data().Append();
  EXPECT_EQ(F("UfficioPostale").AsString(), "Ufficio ultimo");
  Data().Cancel();
  batch.SetStoreUfficio("Roma Centro");
  Data().Insert();
  EXPECT_EQ(F("UfficioPostale").AsString(), "Roma Centro");
}

TEST_F(CardBatchTest, CalcolaCodiceStoresTheDigitOfTheCurrentCard) {
  PostPacco("61234567890");
  // 61234567890 weighs to 301 and gives 4; the card is put into edit and not posted.
  batch.CalcolaCodice();
  EXPECT_EQ(Data().State(), dsEdit);
  EXPECT_EQ(F("CodiceControllo").AsInteger(), 4);
}

TEST_F(CardBatchTest, CalcolaCodiceThatFailsChangesNothing) {
  // The first pass stores 4 and posts; each bad number is then posted, and the failing call
  // neither enters edit nor clears the stored 4.
  PostPacco("61234567890");
  batch.CalcolaCodice();
  Data().Post();
  for (const char* number : {"1234567890", "12345A78901"}) {
    Data().Edit();
    F("NumRaccomandata").SetAsString(number);
    Data().Post();
    EXPECT_THROW(batch.CalcolaCodice(), EConvertError) << number;
    EXPECT_EQ(Data().State(), dsBrowse) << number;
    EXPECT_EQ(F("CodiceControllo").AsInteger(), 4) << number;
  }
}

TEST_F(CardBatchTest, CalcolaCodiceOnAnEmptyBatchAddsNoCard) {
  // With no card there is no number to read, so the call fails and appends nothing.
  EXPECT_THROW(batch.CalcolaCodice(), EConvertError);
  EXPECT_EQ(Data().State(), dsBrowse);
  EXPECT_TRUE(Data().IsEmpty());
}

TEST_F(CardBatchTest, EnteringATypeClearsTheOtherTwo) {
  const char* const kNames[] = {"Raccomandata", "Pacco", "Assicurata"};
  const CardType kTypes[] = {CardType::Raccomandata, CardType::Pacco, CardType::Assicurata};
  Data().Append();
  Data().Post();
  for (int entered = 0; entered < 3; ++entered) {
    Data().Edit();
    // All three flags are set first, so each pass shows EnterType clearing the other two; it
    // leaves the card in edit for the caller to post.
    for (const char* name : kNames) F(name).SetAsBoolean(true);
    Data().Post();
    batch.EnterType(kTypes[entered]);
    EXPECT_EQ(Data().State(), dsEdit);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(F(kNames[i]).AsBoolean(), i == entered) << kNames[i];
    Data().Post();
  }
}

TEST_F(CardBatchTest, EnteringATypeOnAnEmptyBatchStartsTheFirstCard) {
  // On an empty batch the type entry starts a new card first, which takes the stored office.
  batch.EnterType(CardType::Pacco);
  EXPECT_EQ(Data().State(), dsInsert);
  EXPECT_EQ(F("UfficioPostale").AsString(), "Ufficio ultimo");
  EXPECT_FALSE(F("Raccomandata").AsBoolean());
  EXPECT_FALSE(F("Assicurata").AsBoolean());
}

}  // namespace
}  // namespace vz
