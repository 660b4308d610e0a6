// Renders each shipped template over a small batch to PDF and reads the pages back.
#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <cmath>

#include "PdfText.h"
#include "VectorSource.h"
#include "report/Report.h"
#include "rtl/Clock.h"
#include "rtl/DateTime.h"

namespace vz {
namespace {

// Appends the template file name to the app/reports folder of the source tree. VZ_SOURCE_DIR must
// be a string literal so that it joins the next literal at compile time.
QString TemplatePath(const char* name) {
  return QStringLiteral(VZ_SOURCE_DIR "/app/reports/") + name;
}

// Builds one card keyed by the names the templates use. Card n gets number 12345678900 + n and
// check digit n % 10, so card 4 prints as "12345678904-4" and card 14 as "12345678914-4". Even
// cards are parcels. With withRecipient false the recipient is empty, and CardVariables then
// answers Visibile with 0.
TestRecord Card(int n, bool withRecipient = true) {
  std::string number = std::to_string(12345678900LL + n);
  std::string name = withRecipient ? "Rossi Mario " + std::to_string(n) : "";
  return {{"NumRaccomandata", Variant(number)},
          {"CodiceControllo", Variant(static_cast<int32_t>(n % 10))},
          {"DataSpedizione", Variant::FromDate(EncodeDate(2026, 3, 7))},
          {"UfficioPostale", Variant("Roma Centro")},
          {"Destinatario", Variant(name)},
          {"Des_Indirizzo", Variant("Via Appia")},
          {"Des_Numero", Variant("12")},
          {"Des_Indirizzo_1", Variant("Scala B")},
          {"Des_Cap", Variant("00184")},
          {"Des_Comune", Variant("Roma")},
          {"Des_Provincia", Variant("RM")},
          {"Des_Nazione", Variant("Italia")},
          {"Raccomandata", Variant(true)},
          {"Pacco", Variant(n % 2 == 0)},
          {"Assicurata", Variant(false)},
          {"AssicurataEuro", Variant(1234.5)},
          {"ImportoAffrancatura", Variant::Null()}};
}

// Cards are numbered from 1. The first withoutRecipient of them have no recipient, so Cards(15, 3)
// leaves cards 1 to 3 without a recipient.
std::vector<TestRecord> Cards(int count, int withoutRecipient = 0) {
  std::vector<TestRecord> cards;
  for (int i = 1; i <= count; ++i) cards.push_back(Card(i, i > withoutRecipient));
  return cards;
}

// Answers the card variables the way the main window does, matching names in any case.
ReportGetValueEvent CardVariables(const VectorSource& cards) {
  // The lambda holds a reference to the source, so the source must outlive every report call that
  // uses it. Each answer reads the card the source is on at that moment. A name not listed here
  // leaves value as it was passed in.
  return [&cards](const std::string& asked, Variant& value) {
    QString name = QString::fromStdString(asked);
    auto is = [&](const char* n) {
      return name.compare(QLatin1String(n), Qt::CaseInsensitive) == 0;
    };
    // An empty recipient gives 0. The A4 test relies on this to leave those label positions blank.
    if (is("Visibile"))
      value =
          Variant(static_cast<int32_t>(cards.FieldValue("Destinatario").ToAnsi().empty() ? 0 : 1));
    if (is("TipoRaccomandata"))
      value = Variant(cards.FieldValue("Pacco").ToBool() ? "Pacco" : "Raccomandata");
    // The remaining answers are fixed texts that the label and dispatch list tests look for
    // verbatim.
    if (is("PrimaRaccoma")) value = Variant("12345678901-2");
    if (is("SecondaRaccoma")) value = Variant("12345678910-3");
    if (is("RagioneSociale")) value = Variant("Alfa Spedizioni");
    if (is("CodiceSAP")) value = Variant("SAP0042");
    if (is("TotalePagine")) value = Variant(static_cast<int32_t>(3));
    if (is("DataSistema")) value = Variant("07/03/2026");
  };
}

// Each test gets a fresh temporary folder for its PDFs, its own report and a clock pinned for the
// whole test.
class TemplatesTest : public ::testing::Test {
 protected:
  // Loads `name`, binds `cards`, prepares and sends the preview to a PDF file; returns its path.
  QString Render(const char* name, VectorSource& cards,
                 ReportRange range = ReportRange::AllRecords) {
    // The value handler is attached before the report is prepared, so variables are answered while
    // pages are laid out.
    report_.OnGetValue = CardVariables(cards);
    report_.LoadFromFile(TemplatePath(name));
    // Templates refer to their data as repDBDataset1, so the source must be bound under exactly
    // that name. range chooses between every record and only the current one.
    report_.SetDataSet(QStringLiteral("repDBDataset1"), &cards, range);
    report_.PrepareReport();
    // The PDF is named after the template and sits in the temporary folder, which goes away with
    // the fixture.
    QString pdf = dir_.filePath(QString::fromUtf8(name) + QStringLiteral(".pdf"));
    report_.SetPdfOutput(pdf);
    // The caller reads the file at the returned path, so this relies on the preview writing to the
    // PDF output set above.
    report_.ShowPreparedReport();
    return pdf;
  }

  QTemporaryDir dir_;
  Report report_;
  // Pinning the clock keeps the timestamp that templates print from the system time fixed, which
  // is what the address book footer check expects.
  ScopedClock clock_{EncodeDate(2026, 3, 9) + EncodeTime(10, 30, 0, 0)};
};

// Fields take 100 characters. On every template a text that does not fit its box wraps or
// shrinks: each word is printed whole, inside the paper, over no other word of its line.
TEST_F(TemplatesTest, LongTextsAreNeitherCutNorOverlapping) {
  const std::string name =
      "Amministrazione Provinciale Della Citta Metropolitana Di Reggio Calabria Ufficio Tecnico";
  const std::string street =
      "Via Lungomare Regina Margherita Di Savoia Angolo Piazza Garibaldi Palazzo Comunale";
  // Starts from card 1 and overwrites three fields in place through the structured-binding
  // references.
  TestRecord card = Card(1);
  for (auto& [field, value] : card) {
    if (field == "Destinatario") value = Variant(name);
    if (field == "Des_Indirizzo") value = Variant(street);
    if (field == "Des_Numero") value = Variant("12/B");
  }
  // Every space-separated word of the three texts must be found whole somewhere on the page.
  const QStringList expected = QString::fromStdString(name + " " + street + " 12/B").split(u' ');
  // Paper widths are in millimetres. Each one is the right bound that any printed word must stay
  // within.
  const struct {
    const char* name;
    double paperWidthMm;
  } kTemplates[] = {{"Brelico.fr3", 101.6},
                    {"Brelico-A4.fr3", 210},
                    {"Indirizzi.fr3", 210},
                    {"Distinta-Italia.fr3", 297}};
  for (const auto& t : kTemplates) {
    VectorSource cards({card});
    const std::vector<PdfWord> words = PdfWords(Render(t.name, cards));
    for (const QString& word : expected) {
      // FindWord returns null when the word was cut or split, so the assertion stops before the
      // dereference below.
      const PdfWord* found = FindWord(words, word);
      ASSERT_NE(found, nullptr) << t.name << ": " << word.toStdString();
      EXPECT_LE(found->RightMm, t.paperWidthMm) << t.name << ": " << word.toStdString();
    }
    for (const PdfWord& a : words) {
      for (const PdfWord& b : words) {
        // Two different words share a line when they are on the same page and their vertical
        // positions differ by less than 1 mm. Comparing addresses skips a word against itself.
        const bool sameLine = &a != &b && a.Page == b.Page && std::abs(a.YMm - b.YMm) < 1;
        // Word a runs into b when it starts left of b and ends more than 0.2 mm past b's start.
        // For example, a ending at 30.1 over b starting at 30 is tolerated as touching.
        EXPECT_FALSE(sameLine && a.XMm < b.XMm && a.RightMm > b.XMm + 0.2)
            << t.name << ": " << a.Text.toStdString() << " runs into " << b.Text.toStdString();
      }
    }
  }
}

TEST_F(TemplatesTest, A4SheetHasTenLabelsAndLeavesInvisibleCardsBlank) {
  // Cards 1 to 3 have no recipient. At ten labels a sheet, the 15 cards need two sheets.
  VectorSource cards(Cards(15, 3));
  QString pdf = Render("Brelico-A4.fr3", cards);
  QStringList pages = PdfPages(pdf);
  ASSERT_EQ(pages.size(), 2);
  // The first sheet holds cards 1 to 10. Three of them are blank, so 7 captions are printed. The
  // second sheet holds cards 11 to 15, so 5 captions are printed.
  EXPECT_EQ(pages[0].count(QStringLiteral("Destinatario:")), 7);
  EXPECT_EQ(pages[1].count(QStringLiteral("Destinatario:")), 5);
  // A blank label prints nothing, not even the number of card 3.
  EXPECT_FALSE(pages[0].contains(QStringLiteral("12345678903")));
  EXPECT_TRUE(pages[0].contains(QStringLiteral("Uff. Roma Centro")));
  EXPECT_TRUE(pages[0].contains(QStringLiteral("Via Appia 12")));
  EXPECT_TRUE(pages[0].contains(QStringLiteral("Roma RM")));
  EXPECT_TRUE(pages[0].contains(QStringLiteral("07/03/2026")));
  // Labels fill across: positions 1 to 3 are blank, so card 4 is on the second row at the
  // right, card 5 on the third row at the left.
  std::vector<PdfWord> words = PdfWords(pdf);
  const PdfWord* fourth = FindWord(words, QStringLiteral("12345678904-4"));
  const PdfWord* fifth = FindWord(words, QStringLiteral("12345678905-5"));
  ASSERT_TRUE(fourth && fifth);
  EXPECT_EQ(fourth->Page, 0);
  // The 105 mm split is half the 210 mm sheet width and divides the left and right columns.
  EXPECT_GT(fourth->XMm, 105);
  // The rows fall into bands of about 59 mm: the second row lies between 60 and 119 mm, and the
  // third between 119 and 178 mm.
  EXPECT_GT(fourth->YMm, 60);
  EXPECT_LT(fourth->YMm, 119);
  EXPECT_LT(fifth->XMm, 105);
  EXPECT_GT(fifth->YMm, 119);
  EXPECT_LT(fifth->YMm, 178);
  // Card 14 is label position 14, which is the fourth label on the second sheet.
  EXPECT_EQ(FindWord(words, QStringLiteral("12345678914-4"))->Page, 1);
}

TEST_F(TemplatesTest, SingleCardPrintsTheCurrentCardOnOneLabel) {
  VectorSource cards(Cards(3));
  // Index 1 is the second card, so the label must show card 2 and nothing of cards 1 or 3.
  cards.MoveTo(1);
  report_.OnGetValue = CardVariables(cards);
  report_.LoadFromFile(TemplatePath("Brelico.fr3"));
  report_.SetDataSet(QStringLiteral("repDBDataset1"), &cards, ReportRange::CurrentRecord);
  report_.PrepareReport();
  QString pdf = dir_.filePath(QStringLiteral("card.pdf"));
  report_.SetPdfOutput(pdf);
  // Unlike Render, this prints directly instead of showing the preview. The PDF output still
  // receives the page.
  report_.Print();
  QStringList pages = PdfPages(pdf);
  ASSERT_EQ(pages.size(), 1);
  // Card 2's number appears both with the dash and check digit and without the dash. "Pacco"
  // appears because card 2 is even.
  for (const char* text :
       {"12345678902-2", "123456789022", "Pacco", "Data Sped. 07/03/2026", "Uff. Roma Centro",
        "Rossi Mario 2", "Via Appia 12", "Scala B", "00184 Roma RM"}) {
    EXPECT_TRUE(pages[0].contains(QString::fromUtf8(text))) << text << "\n"
                                                            << pages[0].toStdString();
  }
  // Printing one record must leave the source on the card it started on.
  EXPECT_EQ(cards.Current(), 1u);
}

TEST_F(TemplatesTest, DispatchListCarriesReferencesCompanyAndCount) {
  VectorSource cards(Cards(3));
  // Three cards fit on one page of the list.
  QStringList pages = PdfPages(Render("Distinta-Italia.fr3", cards));
  ASSERT_EQ(pages.size(), 1);
  // The reference range, company and code come from CardVariables. "1.234,50" is the 1234.5
  // insured amount written with Italian separators.
  for (const char* text : {"Mittente: Alfa Spedizioni", "Codice SAP: SAP0042",
                           "Dalla raccomandata 12345678901-2 alla 12345678910-3",
                           "Data di spedizione: 07/03/2026", "12345678903-3", "Raccomandata",
                           "Rossi Mario 3", "1.234,50", "Totale cartoline: 3", "Pagina 1 di 1"}) {
    EXPECT_TRUE(pages[0].contains(QString::fromUtf8(text))) << text << "\n"
                                                            << pages[0].toStdString();
  }
}

TEST_F(TemplatesTest, AddressSheetHasOneBlockPerCard) {
  VectorSource cards(Cards(15));
  QStringList pages = PdfPages(Render("Indirizzi.fr3", cards));
  ASSERT_EQ(pages.size(), 2);
  // 14 blocks fit on the first page, so card 15 moves alone onto the second page.
  EXPECT_EQ(pages[0].count(QStringLiteral("00184 Roma RM")), 14);
  EXPECT_TRUE(pages[1].contains(QStringLiteral("Rossi Mario 15")));
  EXPECT_TRUE(pages[1].contains(QStringLiteral("Italia")));
}

TEST_F(TemplatesTest, AddressBookListHasTitleColumnsAndFooter) {
  std::vector<TestRecord> recipients;
  for (int i = 1; i <= 60; ++i) {
    recipients.push_back({{"Descrizione", Variant("Cliente " + std::to_string(i))},
                          {"Indirizzo", Variant("Via Po 1")},
                          {"Citta", Variant("Torino")},
                          {"Cap", Variant("10121")},
                          {"Provincia", Variant("TO")},
                          {"Telefono", Variant("011 123456")},
                          {"Cellulare", Variant("333 1234567")}});
  }
  VectorSource source(recipients);
  QStringList pages = PdfPages(Render("ElencoClienti.fr3", source));
  // 60 rows overflow one page. The title is printed only once, while the column captions and
  // footer repeat on each page.
  ASSERT_EQ(pages.size(), 2);
  EXPECT_TRUE(pages[0].contains(QStringLiteral("ELENCO DESTINATARI")));
  EXPECT_FALSE(pages[1].contains(QStringLiteral("ELENCO DESTINATARI")));
  for (const QString& page : pages) {
    for (const char* caption :
         {"Descrizione", "Indirizzo", "Citta", "Cap", "Pr.", "Telefono", "Cellulare"}) {
      EXPECT_TRUE(page.contains(QString::fromUtf8(caption))) << caption;
    }
    EXPECT_TRUE(page.contains(QStringLiteral("09/03/2026 10:30:00")));
  }
  // The trailing space tells "Cliente 1" apart from "Cliente 10" to "Cliente 19".
  EXPECT_TRUE(pages[0].contains(QStringLiteral("Cliente 1 ")));
  EXPECT_TRUE(pages[0].contains(QStringLiteral("Page 1")));
  EXPECT_TRUE(pages[1].contains(QStringLiteral("Cliente 60")));
  EXPECT_TRUE(pages[1].contains(QStringLiteral("Page 2")));
}

}  // namespace
}  // namespace vz
