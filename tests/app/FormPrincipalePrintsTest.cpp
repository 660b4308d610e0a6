// The main window's prints, driven through its key, button, menu and A4 panel, with the
// output directed to a PDF file whose text is read back, and the previews of the program's
// prints as the operator meets them.
#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QDoubleSpinBox>
#include <QFileDialog>
#include <QPageSetupDialog>
#include <QPrinterInfo>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QSpinBox>
#include <QToolButton>

#include "CardPrintFixture.h"
#include "FileDialogAnswer.h"
#include "FormPrincipaleFixture.h"
#include "PreviewCommand.h"
#include "PrintServer.h"
#include "app/AnagaClienti.h"
#include "report/ReportPreview.h"
#include "widgets/SpeedBar.h"

namespace vz::test {
namespace {

// Each test starts from the fixture's fresh program with two post offices. The constructor points
// the window's prints at the source tree's report templates and sends the shared report's output
// to a PDF in a temporary folder of the test's own, so a print is checked by reading that file's
// text and no printer is needed.
class FormPrincipalePrintsTest : public FormPrincipaleFixture {
 protected:
  FormPrincipalePrintsTest() {
    // Templates come from the source tree, not the temporary program folder, into which the
    // fixture copies only table files.
    Window().Prints().SetProgramFolder(QStringLiteral(VZ_SOURCE_DIR "/app/reports"));
    // Set once here, so every print started from the window writes Pdf() unless a test changes it,
    // as WhilePreviewed and the job-name test do.
    Window().Prints().repReport1().SetPdfOutput(Pdf());
  }

  // The file lives in out_, which is removed with the test; tests that expect no print check that
  // this path does not exist.
  QString Pdf() const { return out_.filePath(QStringLiteral("stampa.pdf")); }
  QString PdfText() const { return test::PdfText(Pdf()); }
  void Add(const std::string& number, const char* destinatario,
           const char* indirizzo = "Via Roma") {
    // An empty number is passed as a null pointer, so the card gets no number rather than an empty
    // one.
    AddCard(Window().Batch(), {number.empty() ? nullptr : number.c_str(), destinatario, indirizzo});
  }
  // Each card reads as "number/recipient", e.g. "12345678903/" for a card whose recipient is
  // empty.
  std::vector<std::string> Contents() { return BatchContents(Batch()); }
  void Trigger(const char* action) {
    // The action is found by its object name; Settle then lets the print and the focus changes it
    // queues finish before the test checks anything.
    Window().findChild<QAction*>(QLatin1String(action))->trigger();
    Settle();
  }
  void PressF5() {
    // The key goes to the main window as a whole; Settle lets the print and the move to the next
    // card take place.
    QTest::keyClick(&Window(), Qt::Key_F5);
    Settle();
  }

  // The prints that show a preview: four of the main window and the address book's list.
  enum class Print { AllCards, A4Sheet, DispatchList, Addresses, AddressBookList };

  // Starts `print` as the operator does, over a batch of three cards, and hands its preview to
  // `drive` while it is open; then closes it with "Chiudi".
  void WhilePreviewed(Print print, const std::function<void(ReportPreview&)>& drive) {
    // Closing and reopening starts the batch over, so each case of a looping test begins from the
    // same three cards.
    Batch().Close();
    Batch().Open();
    // The numbers are 12345678901, 12345678902 and 12345678903.
    for (int i = 1; i <= 3; ++i) Add("1234567890" + std::to_string(i), "Cliente");
    // An empty path stops the report writing to Pdf(), so the prints below show their preview,
    // which the handler waits for.
    Window().Prints().repReport1().SetPdfOutput(QString());
    bool shown = false;
    // Arming is kept in a lambda so each case arms it at its own moment: for the A4 sheet only
    // after the panel has been opened, for the address book only while its modal window is being
    // driven.
    const auto answer = [&] {
      OnNextDialog<ReportPreview>([&](ReportPreview& preview) {
        shown = true;
        drive(preview);
        // Closing through the preview's own command ends its loop, so the code that opened it can
        // go on.
        RunPreviewCommand(preview, "Chiudi");
      });
    };
    switch (print) {
      case Print::AllCards:
        answer();
        Trigger("Duplicabollettino1");
        break;
      case Print::A4Sheet:
        Trigger("StampaCartolinefoglioA41");
        answer();
        // The menu action only opens the A4 panel; TeButton9 on that panel starts the print.
        Control<QPushButton>("TeButton9")->click();
        break;
      case Print::DispatchList:
        answer();
        Trigger("MenuItem1");
        break;
      case Print::Addresses:
        answer();
        Trigger("StampaIndirizzi1");
        break;
      case Print::AddressBookList:
        // The address book's print is reached only while its modal window runs, so the handler is
        // armed and "Stampa" is pressed from inside the driver.
        WhileModal(Control<QPushButton>("Destinatari"), [&](QDialog& window) {
          // The cast relies on the window that "Destinatari" opens being a TAnagaClienti.
          auto& book = static_cast<TAnagaClienti&>(window);
          // The address book looks for its template on its own, so it is pointed at the source
          // tree's reports too.
          book.SetProgramFolder(QStringLiteral(VZ_SOURCE_DIR "/app/reports"));
          answer();
          book.Bar().button(QStringLiteral("Stampa"))->click();
        });
        break;
    }
    Settle();
    EXPECT_TRUE(shown) << "no preview opened";
    // No message box may have come up on the way to the preview.
    EXPECT_TRUE(boxes_.empty());
  }

  // The paper the page-setup dialog shows: the width and height fields as the paper lies, and
  // which orientation is chosen.
  struct ShownPaper {
    // The text of the paper-size list, used only to label a failure.
    QString name;
    QSizeF sizeMm;
    bool landscape = false;
  };

  // Opens "Imposta pagina" of `preview`, reads the paper its dialog shows and presses OK
  // without touching anything.
  static ShownPaper AcceptPageSetupUnchanged(ReportPreview& preview) {
    ShownPaper shown;
    // The handler is armed before the command because the page-setup dialog runs its own loop and
    // the command returns only after it has closed.
    OnNextDialog<QPageSetupDialog>([&](QPageSetupDialog& dialog) {
      // The controls are found by the object names of Qt's own page-setup form.
      shown.name = dialog.findChild<QComboBox*>(QStringLiteral("pageSizeCombo"))->currentText();
      shown.sizeMm = {dialog.findChild<QDoubleSpinBox*>(QStringLiteral("pageWidth"))->value(),
                      dialog.findChild<QDoubleSpinBox*>(QStringLiteral("pageHeight"))->value()};
      shown.landscape = dialog.findChild<QRadioButton*>(QStringLiteral("landscape"))->isChecked();
      // OK and not Cancel, since the point is that accepting an untouched dialog changes neither
      // the paper nor the pages.
      dialog.findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok)->click();
    });
    RunPreviewCommand(preview, "Imposta pagina");
    return shown;
  }

  // Exports the pages of `preview` to `path` through "Esporta PDF" and its file dialog.
  static void ExportFromPreview(ReportPreview& preview, const QString& path) {
    // The file dialog is answered by typing the path, as the operator would.
    OnNextDialog<QFileDialog>([&](QFileDialog& files) { AcceptTypedPath(files, path); });
    RunPreviewCommand(preview, "Esporta PDF");
  }

  // Every print's page setup shows the paper its template sets, and OK without a change
  // leaves the pages as they were: the card's own label size, one card a page.
  void ExpectPageSetupKeepsEachTemplatesPaper() {
    struct Case {
      const char* name;
      Print print;
      QSizeF paperMm;  // as it lies: the landscape list is 297 wide
      bool landscape;
    };
    const Case kCases[] = {
        {"all cards", Print::AllCards, {101.6, 76.2}, false},
        {"A4 sheet", Print::A4Sheet, {210, 297}, false},
        {"dispatch list", Print::DispatchList, {297, 210}, true},
        {"addresses", Print::Addresses, {210, 297}, false},
        {"address book list", Print::AddressBookList, {210, 297}, false},
    };
    for (const Case& c : kCases) {
      SCOPED_TRACE(c.name);
      // Each case exports to its own file, e.g. "dispatch list.pdf", so no case reads an earlier
      // one's output.
      const QString pdf = out_.filePath(QString::fromLatin1(c.name) + QStringLiteral(".pdf"));
      int pages = 0;
      WhilePreviewed(c.print, [&](ReportPreview& preview) {
        // The count is taken before the page setup, so the count after OK and the exported file's
        // pages are both compared against it.
        pages = preview.PageCount();
        const ShownPaper shown = AcceptPageSetupUnchanged(preview);
        // The dialog's fields are allowed 0.1 mm; the pages read back from the exported file are
        // allowed 0.5 mm.
        EXPECT_NEAR(shown.sizeMm.width(), c.paperMm.width(), 0.1) << shown.name.toStdString();
        EXPECT_NEAR(shown.sizeMm.height(), c.paperMm.height(), 0.1) << shown.name.toStdString();
        EXPECT_EQ(shown.landscape, c.landscape);
        EXPECT_EQ(preview.PageCount(), pages);
        ExportFromPreview(preview, pdf);
      });
      const std::vector<QSizeF> exported = PdfPageSizesMm(pdf);
      // One exported page per preview page, none added or dropped by the export.
      EXPECT_EQ(static_cast<int>(exported.size()), pages);
      for (const QSizeF& page : exported) {
        EXPECT_NEAR(page.width(), c.paperMm.width(), 0.5);
        EXPECT_NEAR(page.height(), c.paperMm.height(), 0.5);
      }
    }
  }

  // Kept apart from the fixture's program folder, so output files never mix with the table files
  // read by StoredValues.
  QTemporaryDir out_;
};

TEST_F(FormPrincipalePrintsTest, TypedCardIsPrintedWithF5AndFollowedByTheNext) {
  // The typed number is 12345678901; the print shows it as "12345678901-2", and the new card that
  // follows is numbered one higher.
  TypeAndTab(Control("PDJDNumRaccoma"), QStringLiteral("12345678901"));
  TypeAndTab(Control("DBDestinatario"), QStringLiteral("Mario Rossi"));
  Control<QCheckBox>("DBPacco")->setFocus(Qt::TabFocusReason);
  // Space on the focused checkbox ticks DBPacco, which the print shows as "Pacco".
  QTest::keyClick(Control<QCheckBox>("DBPacco"), Qt::Key_Space);
  PressF5();

  const QStringList pages = PdfPages(Pdf());
  ASSERT_EQ(pages.size(), 1);
  for (const char* text : {"12345678901-2", "Mario Rossi", "Pacco"})
    EXPECT_TRUE(pages[0].contains(QLatin1String(text))) << text << "\n" << pages[0].toStdString();
  EXPECT_TRUE(boxes_.empty());
  // After F5 the window is on a new card: number 12345678902, control code 3, Pacco still ticked,
  // focus on the recipient; posting it makes two records.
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
  // Record 2 is "Secondo", 12345678901, which gets Raccomandata ticked as well.
  Batch().Edit();
  F("Raccomandata").SetAsBoolean(true);
  Batch().Post();
  // PulsanteStampe prints only the current card; the batch keeps its three records and stays in
  // browse state.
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
  // An empty folder holds no template, so the print must fail with one error naming Brelico.fr3,
  // leave the batch unchanged and write no PDF.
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
  // The first and third cards have no recipient: only the first is dropped, so three pages remain
  // and the second is 12345678903.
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
  // With an empty batch the button does nothing: the panel stays open and no PDF is written.
  Control<QPushButton>("TeButton9")->click();  // an empty batch: nothing, the panel stays
  EXPECT_TRUE(panel->isVisible());
  EXPECT_FALSE(QFile::exists(Pdf()));

  for (int i = 1; i <= 3; ++i) Add("1234567890" + std::to_string(i), "Cliente");
  const auto before = Contents();
  // Selecting all first makes the typed "3" replace the 0 instead of being added to it.
  numero->selectAll();
  QTest::keyClicks(numero, QStringLiteral("3"));
  EXPECT_EQ(numero->value(), 3);
  Control<QPushButton>("TeButton9")->click();
  Settle();
  EXPECT_TRUE(boxes_.empty());
  // Printing closes the panel and leaves the batch's cards exactly as before.
  EXPECT_FALSE(panel->isVisible());
  EXPECT_EQ(Contents(), before);

  ExpectAfterThreeBlankLabels(Pdf(), "12345678901-2");

  Trigger("StampaCartolinefoglioA41");
  // TeButton8 closes the panel.
  Control<QPushButton>("TeButton8")->click();
  EXPECT_FALSE(panel->isVisible());
}

TEST_F(FormPrincipalePrintsTest, DispatchListShowsItsReferencesAndTheNumberOfCards) {
  for (const char* number :
       {"12345678901", "12345678902", "12345678903", "12345678904", "12345678910"})
    Add(number, "Cliente");
  Trigger("MenuItem1");
  const QString text = PdfText();
  // The list names the first and the last reference of the batch, 12345678901-2 and 12345678910-3,
  // and counts all five cards; the same two references stay readable from Prints() after the
  // print.
  EXPECT_TRUE(text.contains(QStringLiteral("Dalla raccomandata 12345678901-2 alla 12345678910-3")))
      << text.toStdString();
  EXPECT_TRUE(text.contains(QStringLiteral("Totale cartoline: 5")));
  EXPECT_TRUE(text.contains(QStringLiteral("Data di spedizione: 05/03/2026")));
  EXPECT_EQ(Window().Prints().PrimaRaccoma(), "12345678901-2");
  EXPECT_EQ(Window().Prints().SecondaRaccoma(), "12345678910-3");
}

TEST_F(FormPrincipalePrintsTest, DispatchListNamesTheSenderCompanyOfItsTable) {
  // A record added to the AnaAzienda table must reach the dispatch list with both its description
  // and its code.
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
  // Every recipient of the batch appears on the address sheet.
  Trigger("StampaIndirizzi1");
  const QString text = PdfText();
  EXPECT_TRUE(text.contains(QStringLiteral("Anna Bianchi")));
  EXPECT_TRUE(text.contains(QStringLiteral("Luca Verdi")));
}

// The print queue lists a job, and a PDF names its title, by the program and what it prints.
TEST_F(FormPrincipalePrintsTest, EachPrintJobIsNamedAfterWhatItPrints) {
  // The first two cases both press F5; the second sends it to the CUPS queue and is checked by the
  // queue's job names instead of a PDF title.
  const struct Case {
    const char* name;
    std::function<void()> print;
    const char* job;
    bool toPrinter = false;  // else the print goes to the PDF file, whose title holds the name
  } kCases[] = {
      {"current card", [&] { PressF5(); }, "Vorzano - Cartoline"},
      {"current card, straight to the default printer", [&] { PressF5(); }, "Vorzano - Cartoline",
       true},
      {"all cards", [&] { Trigger("Duplicabollettino1"); }, "Vorzano - Cartoline"},
      {"A4 sheet",
       [&] {
         Trigger("StampaCartolinefoglioA41");
         Control<QPushButton>("TeButton9")->click();
       },
       "Vorzano - Etichette A4"},
      {"dispatch list", [&] { Trigger("MenuItem1"); }, "Vorzano - Distinta"},
      {"addresses", [&] { Trigger("StampaIndirizzi1"); }, "Vorzano - Indirizzi"},
      {"address book list",
       [&] {
         WhileModal(Control<QPushButton>("Destinatari"), [&](QDialog& window) {
           auto& book = static_cast<TAnagaClienti&>(window);
           book.SetProgramFolder(QStringLiteral(VZ_SOURCE_DIR "/app/reports"));
           book.repReport1().SetPdfOutput(Pdf());
           book.Bar().button(QStringLiteral("Stampa"))->click();
         });
       },
       "Vorzano - Elenco clienti"},
  };
  // With a default CUPS queue set up when the scheduler is installed; without it the printer case
  // is skipped and the others still run.
  PrintServer printers(PrintServer::Printers::DefaultCupsQueue);
  ASSERT_TRUE(!printers.Installed() || printers.Ready()) << printers.Log().toStdString();
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    if (c.toPrinter && !printers.Installed()) continue;
    // Removing the last case's file makes sure PdfTitle reads what this case printed.
    QFile::remove(Pdf());
    Window().Prints().repReport1().SetPdfOutput(c.toPrinter ? QString() : Pdf());
    Batch().Close();
    Batch().Open();
    for (int i = 1; i <= 3; ++i) Add("1234567890" + std::to_string(i), "Cliente");
    c.print();
    EXPECT_TRUE(boxes_.empty());
    // Job names are joined with '|', so any extra job makes the text differ from the one expected
    // name.
    const QString job = c.toPrinter ? printers.JobNames().join(u'|') : PdfTitle(Pdf());
    EXPECT_EQ(job.toStdString(), c.job);
  }
  // The skip comes after the loop, so the PDF cases have already run and their failures still
  // count.
  if (!printers.Installed()) GTEST_SKIP() << "the CUPS scheduler cupsd is not installed";
}

TEST_F(FormPrincipalePrintsTest, PageSetupWithoutPrinterShowsEachTemplatesPaperAndOkKeepsIt) {
  PrintServer printers(PrintServer::Printers::None);
  // No printer at all, so the page-setup dialog has no printer's papers to offer.
  ASSERT_TRUE(printers.Ready());
  ASSERT_EQ(QPrinterInfo::availablePrinterNames(), QStringList());
  ExpectPageSetupKeepsEachTemplatesPaper();
}

// A CUPS printer offers its own papers with A4 first; the template's paper is still the one
// shown, custom for the card.
TEST_F(FormPrincipalePrintsTest, PageSetupWithACupsPrinterShowsEachTemplatesPaperAndOkKeepsIt) {
  PrintServer printers(PrintServer::Printers::DefaultCupsQueue);
  if (!printers.Installed()) GTEST_SKIP() << "the CUPS scheduler cupsd is not installed";
  ASSERT_TRUE(printers.Ready()) << printers.Log().toStdString();
  // The queue set up by PrintServer must be the default printer, "Etichette".
  ASSERT_EQ(QPrinterInfo::defaultPrinterName(), QStringLiteral("Etichette"));
  ExpectPageSetupKeepsEachTemplatesPaper();
}

// The preview opens within the screen at a zoom that shows the whole width of its page, the
// landscape list as much as the small card, which keeps its real size.
TEST_F(FormPrincipalePrintsTest, EachPreviewOpensWithinTheScreenShowingTheWholePageWidth) {
  // A small card, a portrait A4 sheet and the landscape list, each with its own page width to fit.
  const std::pair<const char*, Print> kPrints[] = {{"all cards", Print::AllCards},
                                                   {"A4 sheet", Print::A4Sheet},
                                                   {"dispatch list", Print::DispatchList}};
  for (const auto& [name, print] : kPrints) {
    SCOPED_TRACE(name);
    WhilePreviewed(print, [](ReportPreview& preview) {
      const QRect screen = preview.screen()->availableGeometry();
      EXPECT_TRUE(screen.contains(preview.frameGeometry()))
          << preview.frameGeometry().width() << "x" << preview.frameGeometry().height();
      auto* scroll = preview.findChild<QScrollArea*>();
      // The page must fit the viewport without a horizontal scroll bar; unless the zoom is 1.0, it
      // must also fill more than 90% of the width, e.g. more than 720 px of an 800 px viewport.
      EXPECT_LE(scroll->widget()->width(), scroll->viewport()->width())
          << "zoom " << preview.Zoom();
      EXPECT_EQ(scroll->horizontalScrollBar()->maximum(), 0);
      EXPECT_TRUE(preview.Zoom() == 1.0 ||
                  scroll->widget()->width() > 0.9 * scroll->viewport()->width())
          << "zoom " << preview.Zoom();
    });
  }
}

}  // namespace
}  // namespace vz::test
