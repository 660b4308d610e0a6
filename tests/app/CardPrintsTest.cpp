/*
 * Drives CardPrints over a CardBatch whose cards come from AddCard, sending each report to a PDF
 * in a temporary folder and reading back its text, its word positions and the batch's rows. The
 * fixture sets the office and points repReport1 at that PDF path in its constructor. A test that
 * needs the printer route or another path resets that output. Value calls the report's variable
 * callback on a sentinel value, so a test can tell a variable the callback fills from one it
 * leaves alone. Each print is checked both for what reaches the page and for what it leaves in the
 * batch.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <algorithm>

#include "CardPrintFixture.h"
#include "NextModal.h"
#include "PrintServer.h"
#include "app/CardPrints.h"
#include "db/StringFields.h"
#include "rtl/Exception.h"

namespace vz {
namespace {

using test::AddCard;
using test::BatchContents;
using test::Card;

class CardPrintsTest : public ::testing::Test {
 protected:
  CardPrintsTest() {
    batch_.SetStoreUfficio("Roma Centro");
    // Every print goes to this file unless a test clears or redirects the output. Tests check that
    // the file does not exist to prove that nothing was printed.
    prints_.repReport1().SetPdfOutput(Pdf());
  }

  TMemData& Cards() { return batch_.Raccomanda(); }
  TField& F(const char* name) { return *Cards().FieldByName(name); }
  QString Pdf() const { return out_.filePath(QStringLiteral("stampa.pdf")); }
  QString PdfText() const { return test::PdfText(Pdf()); }

  void Add(const Card& card) { AddCard(batch_, card); }
  // Numbers end in i % 10, so AddNumbered(4) gives 12345678901 to 12345678904 for Cliente 1 to
  // Cliente 4. A tenth card would get 12345678900, and more than ten cards repeat numbers.
  void AddNumbered(int count) {
    for (int i = 1; i <= count; ++i) {
      const std::string number = "1234567890" + std::to_string(i % 10);
      const std::string name = "Cliente " + std::to_string(i);
      // The Card only borrows the two strings' buffers, which live until the end of this
      // iteration, after Add has returned.
      Add({number.c_str(), name.c_str()});
    }
  }
  std::vector<std::string> Contents() { return BatchContents(Cards()); }
  // The value starts as the sentinel "passed", so a name the callback does not handle comes back
  // unchanged (see NonDichiarata in CardVariables).
  Variant Value(const char* name) {
    Variant value = Variant::FromAnsi("passed");
    prints_.repReport1GetValue(name, value);
    return value;
  }

  // Members are built in declaration order and prints_ holds batch_, so batch_ must stay declared
  // before it. out_ is destroyed last, after both of them.
  QTemporaryDir out_;
  CardBatch batch_;
  CardPrints prints_{batch_, QStringLiteral(VZ_SOURCE_DIR "/app/reports")};
};

// Prints the record at `current` alone. Only a numbered last card makes the print return true and
// leave a new card numbered one higher being inserted.
TEST_F(CardPrintsTest, CurrentCardIsPrintedAndTheLastOneFollowedByTheNext) {
  struct Case {
    const char* name;
    std::vector<Card> cards;
    int current;           // record number printed, from 1
    const char* printed;   // text on the label
    const char* followOn;  // number of the card appended, nullptr: none
  };
  const Case kCases[] = {
      {"last",
       {{"12345678900", "Primo"}, {"12345678901", "Ultimo"}},
       2,
       "12345678901-2",
       "12345678902"},
      {"middle",
       {{"12345678900", "Primo"}, {"12345678901", "Secondo"}, {"12345678902", "Terzo"}},
       2,
       "12345678901-2",
       nullptr},
      {"last without number",
       {{"12345678900", "Primo"}, {nullptr, "Senza numero"}},
       2,
       "Senza numero",
       nullptr},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    // Closing and reopening empties the in-memory cards: the "middle" case expects exactly its
    // three cards, so each case starts from an empty batch.
    Cards().Close();
    Cards().Open();
    for (const Card& card : c.cards) Add(card);
    Cards().SetRecNo(c.current);
    // The recipient is read before printing, because afterwards the cursor may stand on the
    // appended card, whose recipient is null.
    const std::string destinatario = F("Destinatario").AsString();
    EXPECT_EQ(prints_.StampaCartolinaCorrente(), c.followOn != nullptr);

    const QStringList pages = PdfPages(Pdf());
    ASSERT_EQ(pages.size(), 1);
    EXPECT_TRUE(pages[0].contains(QString::fromLatin1(c.printed))) << pages[0].toStdString();
    EXPECT_TRUE(pages[0].contains(QString::fromStdString(destinatario)));
    const int count = static_cast<int>(c.cards.size());
    if (c.followOn == nullptr) {
      EXPECT_EQ(Cards().RecordCount(), count);
      continue;
    }
    // The follow-on card is left in insert state and not posted. For 12345678902 the test expects
    // check digit 3, Pacco set and no recipient.
    EXPECT_EQ(Cards().State(), dsInsert);
    EXPECT_EQ(F("NumRaccomandata").AsString(), c.followOn);
    EXPECT_EQ(F("CodiceControllo").AsInteger(), 3);
    EXPECT_TRUE(F("Pacco").AsBoolean());
    EXPECT_TRUE(F("Destinatario").IsNull());
    // Posting it here has to add exactly one card to the count taken before.
    Cards().Post();
    EXPECT_EQ(Cards().RecordCount(), count + 1);
  }
}

// A card still being inserted is printed with what was typed so far. The Post afterwards stores
// the follow-on card, and the contents show the typed card first, then 12345678902 with an empty
// recipient.
TEST_F(CardPrintsTest, CardBeingTypedIsPostedBeforeItIsPrinted) {
  Cards().Append();
  F("Destinatario").SetAsString("Appena scritto");
  F("NumRaccomandata").SetAsString("12345678901");
  batch_.CalcolaCodice();
  EXPECT_TRUE(prints_.StampaCartolinaCorrente());
  EXPECT_TRUE(PdfText().contains(QStringLiteral("Appena scritto")));
  Cards().Post();
  EXPECT_EQ(Contents(), (std::vector<std::string>{"12345678901/Appena scritto", "12345678902/"}));
}

// Without a printer the print asks for a PDF file; cancelling it prints nothing, so the last
// card is not followed by a new one and no number is used up.
TEST_F(CardPrintsTest, CancelledPrintAppendsNoFollowOnCard) {
  test::PrintServer printers(test::PrintServer::Printers::None);
  ASSERT_TRUE(printers.Ready());
  Add({"12345678901", "Ultimo"});
  // An empty output path drops the fixture's PDF, so with no printer the print has to ask for a
  // file.
  prints_.repReport1().SetPdfOutput(QString());
  // The file dialog is closed unanswered, which counts as cancelling the print.
  test::OnNextModal([](QWidget* dialog) { dialog->close(); });
  EXPECT_FALSE(prints_.StampaCartolinaCorrente());
  EXPECT_EQ(Contents(), (std::vector<std::string>{"12345678901/Ultimo"}));
  EXPECT_FALSE(QFile::exists(Pdf()));
}

// Every entry point looks for its .fr3 template in a folder that has none. Each one must throw
// EFOpenError naming both the file and the folder, leave the cards and their order as they were,
// and create no PDF.
TEST_F(CardPrintsTest, MissingTemplateIsAnErrorNamingTheFileAndChangesNothing) {
  QTemporaryDir empty;
  CardPrints prints(batch_, empty.path());
  prints.repReport1().SetPdfOutput(Pdf());
  // This incomplete first card is the kind a successful sheet print drops (see the A4 test). An
  // unchanged list therefore shows that the failure came before any change.
  Add({"12345678901", ""});
  Add({"12345678902", "Cliente"});
  const auto before = Contents();
  Cards().Last();

  using Print = void (*)(CardPrints&);
  const Print kPrints[] = {
      [](CardPrints& p) { p.StampaCartolinaCorrente(); },
      [](CardPrints& p) { p.StampaTutteLeCartoline(); },
      [](CardPrints& p) { p.StampaIndirizzi(); },
      [](CardPrints& p) { p.StampaDistinta(); },
      [](CardPrints& p) { p.StampaFoglioA4(3); },
  };
  for (Print print : kPrints) {
    try {
      print(prints);
      ADD_FAILURE() << "no error";
    } catch (const EFOpenError& e) {
      EXPECT_NE(std::string(e.what()).find(".fr3"), std::string::npos) << e.what();
      EXPECT_NE(std::string(e.what()).find(empty.path().toStdString()), std::string::npos)
          << e.what();
    }
    EXPECT_EQ(Contents(), before);
    EXPECT_FALSE(QFile::exists(Pdf()));
  }
  // The dispatch list's first reference is still empty, because its template could not be opened.
  EXPECT_EQ(prints.PrimaRaccoma(), "");
}

// A template of the same name in the working directory is used before the shipped one. Once the
// directory is restored, TemplatePath with the program folder resolves to the template under
// app/reports.
TEST_F(CardPrintsTest, TemplateInTheCurrentDirectoryComesFirst) {
  QTemporaryDir here;
  QFile own(here.filePath(QStringLiteral("Indirizzi.fr3")));
  ASSERT_TRUE(own.open(QIODevice::WriteOnly));
  // A minimal report with one band over repDBDataset1 that prints "Proprio" before the recipient,
  // so the PDF shows which template was used.
  own.write(R"(<report><page width="100" height="40" left="0" top="0" right="0" bottom="0"/>
    <band kind="master-data" dataset="repDBDataset1" height="10">
    <text width="90" height="5">Proprio [repDBDataset1."Destinatario"]</text></band></report>)");
  own.close();
  const QString previous = QDir::currentPath();
  ASSERT_TRUE(QDir::setCurrent(here.path()));
  Add({"12345678901", "Bianchi"});
  prints_.StampaIndirizzi();
  // The directory is restored before any expectation, so a failing check cannot leave later tests
  // running in a deleted folder.
  QDir::setCurrent(previous);
  EXPECT_TRUE(PdfText().contains(QStringLiteral("Proprio Bianchi")));
  EXPECT_EQ(TemplatePath(QStringLiteral("Indirizzi.fr3"), prints_.ProgramFolder()),
            QStringLiteral(VZ_SOURCE_DIR "/app/reports/Indirizzi.fr3"));
}

// The last card, without a street, is dropped. The card before it has no recipient and then ends
// the batch, yet it stays, so one call looks at each end only once.
TEST_F(CardPrintsTest, CleanUpLooksAtTheTwoEndCardsOnly) {
  Add({"12345678901", "Rossi"});
  Add({"12345678902", ""});
  Add({"12345678903", "Neri", ""});
  PulisciEstremi(Cards());
  EXPECT_EQ(Contents(), (std::vector<std::string>{"12345678901/Rossi", "12345678902/"}));
  Cards().Last();
  Cards().Edit();
  F("Destinatario").SetAsString("Bianchi");
  PulisciEstremi(Cards());  // posts the card being edited before it looks at it
  EXPECT_EQ(Contents(), (std::vector<std::string>{"12345678901/Rossi", "12345678902/Bianchi"}));
}

// Clean-up empties a batch whose only card has no street. The address report then has no rows, and
// its PDF carries no text at all.
TEST_F(CardPrintsTest, OnlyCardIncompleteLeavesAnEmptyReport) {
  Add({"12345678901", "Rossi", ""});
  prints_.StampaIndirizzi();
  EXPECT_TRUE(Cards().IsEmpty());
  EXPECT_EQ(PdfText().trimmed(), QString());
}

// With no cards, no report writes a file, and the A4 sheet returns false.
TEST_F(CardPrintsTest, EmptyBatchPrintsNothing) {
  prints_.StampaTutteLeCartoline();
  prints_.StampaDistinta();
  prints_.StampaIndirizzi();
  EXPECT_FALSE(prints_.StampaFoglioA4(2));
  EXPECT_FALSE(QFile::exists(Pdf()));
  EXPECT_TRUE(Cards().IsEmpty());
  // The current card of an empty batch is no card: an empty label, and nothing follows it.
  EXPECT_FALSE(prints_.StampaCartolinaCorrente());
  EXPECT_TRUE(Cards().IsEmpty());
}

// Blank labels are put before the cards for the sheet and taken out again. Afterwards the batch
// holds only its four numbered cards, with Cliente 1 first; the first card had no recipient and is
// dropped.
TEST_F(CardPrintsTest, A4SheetLeavesBlankLabelsFirstAndTheBatchAsItWas) {
  Add({"12345678901", ""});
  AddNumbered(4);
  const std::vector<std::string> all = Contents();
  const std::vector<std::string> kept(all.begin() + 1, all.end());
  ASSERT_TRUE(prints_.StampaFoglioA4(3));

  EXPECT_EQ(Contents(), kept);
  Cards().First();
  EXPECT_EQ(F("Destinatario").AsString(), "Cliente 1");
  // Three blanks plus Cliente 1 make the fourth label: second row, right column.
  test::ExpectAfterThreeBlankLabels(Pdf(), "12345678901-2");
  const std::vector<PdfWord> words = PdfWords(Pdf());
  const PdfWord* fourth = FindWord(words, QStringLiteral("12345678904-5"));
  ASSERT_NE(fourth, nullptr);
  // Cliente 4 is the seventh label, the first of row four, which starts at 3 × 59 = 177 mm. Hence
  // a Y above 178.
  EXPECT_GT(fourth->YMm, 178);
  // There is one "Uff." per printed card and none on a blank label, so 4 in all.
  EXPECT_EQ(
      std::count_if(words.begin(), words.end(), [](const PdfWord& w) { return w.Text == "Uff."; }),
      4);
}

// A PDF path inside a folder that does not exist makes the print throw EFCreateError. The blank
// labels are still removed, and the cards are left browsing, not in insert or edit.
TEST_F(CardPrintsTest, A4SheetThatFailsStillRemovesItsBlankLabels) {
  AddNumbered(2);
  const auto before = Contents();
  prints_.repReport1().SetPdfOutput(out_.filePath(QStringLiteral("manca/stampa.pdf")));
  EXPECT_THROW(prints_.StampaFoglioA4(3), EFCreateError);
  EXPECT_EQ(Contents(), before);
  EXPECT_EQ(Cards().State(), dsBrowse);
}

// The first reference is the first card's number with its check digit, the second the last card's.
// The trailing card with no number is removed first, so the batch ends with 3 cards. The variable
// lookup matches names whatever their case.
TEST_F(CardPrintsTest, DispatchListTakesItsReferencesFromTheEndCards) {
  Add({"12345678901", "Rossi"});
  Add({"12345678905", "Bianchi"});
  Add({"12345678910", "Verdi"});
  Add({nullptr, ""});
  prints_.StampaDistinta();
  EXPECT_EQ(prints_.PrimaRaccoma(), "12345678901-2");
  EXPECT_EQ(prints_.SecondaRaccoma(), "12345678910-3");
  for (const char* name : {"PrimaRaccoma", "primaraccoma", "PRIMARACCOMA"})
    EXPECT_EQ(Value(name).ToAnsi(), "12345678901-2") << name;
  EXPECT_EQ(Value("secondaraccoma").ToAnsi(), "12345678910-3");
  EXPECT_EQ(Cards().RecordCount(), 3);
}

// With CodiceControllo cleared, the reference is the bare number, with no "-" and no digit.
TEST_F(CardPrintsTest, ReferenceOfACardWithoutCheckDigitHasNoInventedDigit) {
  Add({"12345678901", "Rossi"});
  Cards().Edit();
  F("CodiceControllo").Clear();
  Cards().Post();
  EXPECT_EQ(RiferimentoCartolina(Cards()), "12345678901");
  prints_.StampaDistinta();
  EXPECT_EQ(prints_.PrimaRaccoma(), "12345678901");
}

// With more than one flag set, TipoRaccomandata shows Assicurata over Pacco over Raccomandata.
// Visibile is 0 only in the row with no flag and no recipient.
TEST_F(CardPrintsTest, CardVariables) {
  struct Case {
    bool raccomandata, pacco, assicurata;
    const char* destinatario;
    const char* tipo;
    int visibile;
  };
  const Case kCases[] = {
      {false, false, false, "", "", 0},          {true, false, false, "Rossi", "Raccomandata", 1},
      {false, true, false, "Rossi", "Pacco", 1}, {false, false, true, "Rossi", "Assicurata", 1},
      {true, true, false, "Rossi", "Pacco", 1},  {true, true, true, "Rossi", "Assicurata", 1},
  };
  // One card stays in insert state through every case; only its flags and recipient change.
  Cards().Append();
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.tipo);
    F("Raccomandata").SetAsBoolean(c.raccomandata);
    F("Pacco").SetAsBoolean(c.pacco);
    F("Assicurata").SetAsBoolean(c.assicurata);
    F("Destinatario").SetAsString(c.destinatario);
    EXPECT_EQ(Value("TipoRaccomandata").ToAnsi(), c.tipo);
    EXPECT_EQ(Value("tiporaccomandata").ToAnsi(), c.tipo);
    EXPECT_EQ(Value("Visibile").ToInt32(), c.visibile);
  }
  // DataSistema is empty until the card has a dispatch date, then it reads dd/mm/yyyy. An unknown
  // name leaves the sentinel untouched.
  EXPECT_EQ(Value("DataSistema").ToAnsi(), "");
  F("DataSpedizione").SetAsDateTime(EncodeDate(2026, 3, 5));
  EXPECT_EQ(Value("DataSistema").ToAnsi(), "05/03/2026");
  EXPECT_EQ(Value("NonDichiarata").ToAnsi(), "passed");
}

// TotalePagine equals the number of cards, and is 1 for an empty batch.
TEST_F(CardPrintsTest, TotalePagineCountsTheCardsAndIsOneForAnEmptyBatch) {
  EXPECT_EQ(Value("TotalePagine").ToInt32(), 1);
  AddNumbered(5);
  EXPECT_EQ(Value("totalepagine").ToInt32(), 5);
}

// The company variables are empty before SetAzienda, and also while the company dataset has no
// record. Once it has one, RagioneSociale reads its Descrizione and CodiceSAP its CodiceSap.
TEST_F(CardPrintsTest, CompanyVariablesComeFromTheCompanyRecord) {
  EXPECT_EQ(Value("RagioneSociale").ToAnsi(), "");
  TMemData azienda;
  for (const char* name : {"Descrizione", "CodiceSap"}) {
    // Each field is attached to azienda before Open, so the in-memory table has exactly these two
    // 60-character string columns.
    auto* field = new TStringField(&azienda);
    field->SetFieldName(name);
    field->SetSize(60);
    field->SetDataSet(&azienda);
  }
  azienda.Open();
  prints_.SetAzienda(&azienda);
  EXPECT_EQ(Value("CodiceSAP").ToAnsi(), "");
  azienda.Append();
  azienda.FieldByName("Descrizione")->SetAsString("Vorzano S.r.l.");
  azienda.FieldByName("CodiceSap")->SetAsString("SAP-77");
  azienda.Post();
  EXPECT_EQ(Value("RagioneSociale").ToAnsi(), "Vorzano S.r.l.");
  EXPECT_EQ(Value("codicesap").ToAnsi(), "SAP-77");

  Add({"12345678901", "Rossi"});
  prints_.StampaDistinta();
  const QString text = PdfText();
  EXPECT_TRUE(text.contains(QStringLiteral("Mittente: Vorzano S.r.l.")));
  EXPECT_TRUE(text.contains(QStringLiteral("Codice SAP: SAP-77")));
  EXPECT_TRUE(text.contains(QStringLiteral("Data di spedizione: 05/03/2026")));
}

}  // namespace
}  // namespace vz
