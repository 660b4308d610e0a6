// The main window's prints, driven through its key, button, menu and A4 panel, with the
// output directed to a PDF file whose text is read back.
#include <QAction>
#include <QCheckBox>
#include <QPushButton>
#include <QSpinBox>

#include "CardPrintFixture.h"
#include "FormPrincipaleFixture.h"

namespace vz::test {
namespace {

class FormPrincipalePrintsTest : public FormPrincipaleFixture {
 protected:
  FormPrincipalePrintsTest() {
    Window().Prints().SetProgramFolder(QStringLiteral(VZ_SOURCE_DIR "/app/reports"));
    Window().Prints().repReport1().SetPdfOutput(Pdf());
  }

  QString Pdf() const { return out_.filePath(QStringLiteral("stampa.pdf")); }
  QString PdfText() const { return test::PdfText(Pdf()); }
  void Add(const std::string& number, const char* destinatario,
           const char* indirizzo = "Via Roma") {
    AddCard(Window().Batch(), {number.empty() ? nullptr : number.c_str(), destinatario, indirizzo});
  }
  std::vector<std::string> Contents() { return BatchContents(Batch()); }
  void Trigger(const char* action) {
    Window().findChild<QAction*>(QLatin1String(action))->trigger();
    Settle();
  }
  void PressF5() {
    QTest::keyClick(&Window(), Qt::Key_F5);
    Settle();
  }

  QTemporaryDir out_;
};

TEST_F(FormPrincipalePrintsTest, TypedCardIsPrintedWithF5AndFollowedByTheNext) {
  TypeAndTab(Control("PDJDNumRaccoma"), QStringLiteral("12345678901"));
  TypeAndTab(Control("DBDestinatario"), QStringLiteral("Mario Rossi"));
  Control<QCheckBox>("DBPacco")->setFocus(Qt::TabFocusReason);
  QTest::keyClick(Control<QCheckBox>("DBPacco"), Qt::Key_Space);
  PressF5();

  const QStringList pages = PdfPages(Pdf());
  ASSERT_EQ(pages.size(), 1);
  for (const char* text : {"12345678901-2", "Mario Rossi", "Pacco"})
    EXPECT_TRUE(pages[0].contains(QLatin1String(text))) << text << "\n" << pages[0].toStdString();
  EXPECT_TRUE(boxes_.empty());
  EXPECT_EQ(F("NumRaccomandata").AsString(), "12345678902");
  EXPECT_EQ(F("CodiceControllo").AsInteger(), 3);
  EXPECT_TRUE(F("Pacco").AsBoolean());
  EXPECT_TRUE(Control("DBDestinatario")->hasFocus());
  Batch().Post();
  EXPECT_EQ(Batch().RecordCount(), 2);
}

TEST_F(FormPrincipalePrintsTest, F5OnAMiddleCardPrintsItOnly) {
  Add("12345678900", "Primo");
  Add("12345678901", "Secondo");
  Add("12345678902", "Terzo");
  // A card loaded from a file may carry two types; the last of them is the one printed.
  Batch().SetRecNo(2);
  Batch().Edit();
  F("Raccomandata").SetAsBoolean(true);
  Batch().Post();
  Control<QPushButton>("PulsanteStampe")->click();
  Settle();
  const QString text = PdfText();
  EXPECT_TRUE(text.contains(QStringLiteral("12345678901-2"))) << text.toStdString();
  EXPECT_TRUE(text.contains(QStringLiteral("Pacco")));
  EXPECT_FALSE(text.contains(QStringLiteral("Raccomandata")));
  EXPECT_EQ(Batch().RecordCount(), 3);
  EXPECT_EQ(Batch().State(), dsBrowse);
}

TEST_F(FormPrincipalePrintsTest, MissingTemplateIsShownAndNothingFollows) {
  QTemporaryDir empty;
  Window().Prints().SetProgramFolder(empty.path());
  Add("12345678901", "Rossi");
  PressF5();
  ASSERT_EQ(boxes_.size(), 1u);
  EXPECT_EQ(boxes_[0].kind, MessageKind::Error);
  EXPECT_TRUE(boxes_[0].text.contains(QStringLiteral("Brelico.fr3")))
      << boxes_[0].text.toStdString();
  EXPECT_EQ(Batch().RecordCount(), 1);
  EXPECT_EQ(Batch().State(), dsBrowse);
  EXPECT_FALSE(QFile::exists(Pdf()));
}

TEST_F(FormPrincipalePrintsTest, AllCardsDropAnIncompleteFirstCardAndKeepAMiddleOne) {
  Add("12345678901", "");
  Add("12345678902", "Rossi");
  Add("12345678903", "");
  Add("12345678904", "Verdi");
  Trigger("Duplicabollettino1");
  EXPECT_EQ(Contents(),
            (std::vector<std::string>{"12345678902/Rossi", "12345678903/", "12345678904/Verdi"}));
  const QStringList pages = PdfPages(Pdf());
  ASSERT_EQ(pages.size(), 3);
  EXPECT_TRUE(pages[1].contains(QStringLiteral("12345678903-")));
}

TEST_F(FormPrincipalePrintsTest, A4PanelPrintsAfterBlankLabelsAndLeavesTheBatchAsItWas) {
  auto* panel = Window().findChild<QFrame*>(QStringLiteral("PannelloA4"));
  ASSERT_NE(panel, nullptr);
  EXPECT_FALSE(panel->isVisible());
  Trigger("StampaCartolinefoglioA41");
  EXPECT_TRUE(panel->isVisible());
  auto* numero = Control<QSpinBox>("NumeroBrelico");
  EXPECT_TRUE(numero->hasFocus());
  EXPECT_EQ(numero->value(), 0);
  Control<QPushButton>("TeButton9")->click();  // an empty batch: nothing, the panel stays
  EXPECT_TRUE(panel->isVisible());
  EXPECT_FALSE(QFile::exists(Pdf()));

  for (int i = 1; i <= 3; ++i) Add("1234567890" + std::to_string(i), "Cliente");
  const auto before = Contents();
  numero->selectAll();
  QTest::keyClicks(numero, QStringLiteral("3"));
  EXPECT_EQ(numero->value(), 3);
  Control<QPushButton>("TeButton9")->click();
  Settle();
  EXPECT_TRUE(boxes_.empty());
  EXPECT_FALSE(panel->isVisible());
  EXPECT_EQ(Contents(), before);

  ExpectAfterThreeBlankLabels(Pdf(), "12345678901-2");

  Trigger("StampaCartolinefoglioA41");
  Control<QPushButton>("TeButton8")->click();
  EXPECT_FALSE(panel->isVisible());
}

TEST_F(FormPrincipalePrintsTest, DispatchListShowsItsReferencesAndTheNumberOfCards) {
  for (const char* number :
       {"12345678901", "12345678902", "12345678903", "12345678904", "12345678910"})
    Add(number, "Cliente");
  Trigger("MenuItem1");
  const QString text = PdfText();
  EXPECT_TRUE(text.contains(QStringLiteral("Dalla raccomandata 12345678901-2 alla 12345678910-3")))
      << text.toStdString();
  EXPECT_TRUE(text.contains(QStringLiteral("Totale cartoline: 5")));
  EXPECT_TRUE(text.contains(QStringLiteral("Data di spedizione: 05/03/2026")));
  EXPECT_EQ(Window().Prints().PrimaRaccoma(), "12345678901-2");
  EXPECT_EQ(Window().Prints().SecondaRaccoma(), "12345678910-3");
}

TEST_F(FormPrincipalePrintsTest, DispatchListNamesTheSenderCompanyOfItsTable) {
  TDataSet& azienda = *program_->DataModule().AnaAzienda;
  azienda.Append();
  azienda.FieldByName("Descrizione")->SetAsString("Spedizioni Rapide S.r.l.");
  azienda.FieldByName("CodiceSap")->SetAsString("SAP-4711");
  azienda.Post();
  Add("12345678901", "Cliente");
  Trigger("MenuItem1");
  const QString text = PdfText();
  EXPECT_TRUE(text.contains(QStringLiteral("Spedizioni Rapide S.r.l."))) << text.toStdString();
  EXPECT_TRUE(text.contains(QStringLiteral("SAP-4711")));
}

TEST_F(FormPrincipalePrintsTest, AddressSheetListsTheRecipients) {
  Add("12345678901", "Anna Bianchi");
  Add("12345678902", "Luca Verdi");
  Trigger("StampaIndirizzi1");
  const QString text = PdfText();
  EXPECT_TRUE(text.contains(QStringLiteral("Anna Bianchi")));
  EXPECT_TRUE(text.contains(QStringLiteral("Luca Verdi")));
}

}  // namespace
}  // namespace vz::test
