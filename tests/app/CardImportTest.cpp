/*
 * Drives the main window's import of cards from an Excel workbook through FormPrincipaleFixture:
 * the column letters typed in the import panel become the importer's field mappings, a file dialog
 * picks the workbook, its rows are added to the card batch, and each run ends with one message
 * box. The sheets are written into the fixture's folder and then either handed to the fixture's
 * dialog answerer through dialogAnswer_ or typed into the program's own file dialog. Other cases
 * cover the first-row spin box, refused letters, a cancelled dialog, the hidden menu entries and
 * the settings kept across a restart.
 */
#include <gmock/gmock.h>

#include <QAction>
#include <QFileDialog>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QSpinBox>

#include "FileDialogAnswer.h"
#include "FormPrincipaleFixture.h"
#include "NextModal.h"
#include "SheetWorkbook.h"
#include "TempFolder.h"
#include "app/CardImport.h"
#include "app/CardNumber.h"
#include "rtl/DateTime.h"
#include "rtl/Exception.h"
#include "rtl/StringList.h"

namespace vz::test {
namespace {

// Columns: A type, B number, C amount, D date, E recipient.
const SheetTexts kCards = {
    {"Tipo", "Numero", "Euro", "Data", "Destinatario"},
    {"1", "12345678901", "12,50", "05/03/2024", "Anna Rossi"},
    {"2", "98765432109", "", "45356", "Bruno Bianchi"},
    {"4", "12345", "1.200,00", "31/12/2023", "Carla Verdi"},
    {"", "", "", "", "Dario Neri"},
};

class CardImportTest : public FormPrincipaleFixture {
 protected:
  // Finds a letter edit of the import panel by its object name.
  QLineEdit* Letters(const char* name) { return Control<QLineEdit>(name); }
  void SetLetters(const std::vector<std::pair<const char*, const char*>>& letters) {
    for (const auto& [edit, text] : letters) Letters(edit)->setText(QString::fromUtf8(text));
  }
  // Answers the next file dialog with `sheet` written as a workbook.
  void ChooseWorkbook(const SheetTexts& sheet) {
    const std::string path = (Folder() / "cartoline.xls").string();
    WriteFile(path, SheetWorkbook({sheet}));
    // Each later file dialog returns this path until dialogAnswer_ changes; clearing it answers as
    // a cancel.
    dialogAnswer_ = QString::fromStdString(path);
  }
  // Walks the whole batch from the first card, writing "<null>" for null fields so they differ
  // from empty text; the cursor ends past the last card.
  std::vector<std::string> Column(const char* field) {
    std::vector<std::string> values;
    for (Batch().First(); !Batch().Eof(); Batch().Next())
      values.push_back(F(field).IsNull() ? "<null>" : F(field).AsString());
    return values;
  }
};

using ::testing::ElementsAre;

TEST_F(CardImportTest, ImportsCardsWithCheckDigitsTypesAndDayFirstDates) {
  // Each imported card should get this office, even the row that has only a recipient.
  Window().SetStoreUfficio("Roma Centro");
  // The lowercase "a" still reaches the mappings as 'A'.
  SetLetters({{"IM_Tipo", "a"},
              {"IM_NRaccoma", "B"},
              {"IM_Importo", "C"},
              {"IM_DataSpedizione", "D"},
              {"IM_Destinatario", "E"}});
  ChooseWorkbook(kCards);
  Window().Importabollettinidaexcel1Click();

  ASSERT_EQ(dialogs_.size(), 1u);
  // The xls filter comes first and is the one preselected.
  EXPECT_EQ(dialogs_[0].filters, ToQtFilters(QStringLiteral("xls|*.xls|xlsx|*.xlsx")));
  EXPECT_EQ(dialogs_[0].selectedFilter, 0);
  TImportFromXLS& importer = Window().ImportCards().ImportaExcel();
  // Each letter edit maps one card field; IM_Tipo fills Mit_Numero and IM_Importo fills
  // AssicurataEuro.
  EXPECT_EQ(importer.Mappings().Text(),
            "Mit_Numero='A'\r\nNumRaccomandata='B'\r\nAssicurataEuro='C'\r\n"
            "DataSpedizione='D'\r\nDestinatario='E'\r\n");
  EXPECT_EQ(importer.Statistic().Result, irExecuted);
  // The default first row 2 skips the heading row, and the row with only a recipient still counts
  // as added.
  EXPECT_EQ(importer.Statistic().TotalAdded, 4);
  EXPECT_THAT(Column("Destinatario"),
              ElementsAre("Anna Rossi", "Bruno Bianchi", "Carla Verdi", "Dario Neri"));
  // Number cells reach the text fields as whole numbers, so codes and numbers match.
  EXPECT_THAT(Column("Mit_Numero"), ElementsAre("1", "2", "4", "<null>"));
  EXPECT_THAT(Column("NumRaccomandata"),
              ElementsAre("12345678901", "98765432109", "12345", "<null>"));
  // A short number keeps no digit and does not stop the cards after it.
  EXPECT_THAT(Column("CodiceControllo"),
              ElementsAre(std::to_string(CalcolaCodice("12345678901")),
                          std::to_string(CalcolaCodice("98765432109")), "<null>", "<null>"));
  // Type code 1 sets Raccomandata and 2 sets Pacco with the other flags false; code 4 and an empty
  // code leave all three null.
  EXPECT_THAT(Column("Raccomandata"), ElementsAre("True", "False", "<null>", "<null>"));
  EXPECT_THAT(Column("Pacco"), ElementsAre("False", "True", "<null>", "<null>"));
  EXPECT_THAT(Column("Assicurata"), ElementsAre("False", "False", "<null>", "<null>"));
  // Amounts take a decimal comma and dots between thousands: "12,50" gives 12,5 and "1.200,00"
  // gives 1200; an empty cell stays null.
  EXPECT_THAT(Column("AssicurataEuro"), ElementsAre("12,5", "<null>", "1200", "<null>"));
  // Day first in texts; a serial date cell is the same day.
  std::vector<TDateTime> dates;
  for (Batch().First(); !Batch().Eof(); Batch().Next())
    dates.push_back(F("DataSpedizione").IsNull() ? 0 : F("DataSpedizione").AsDateTime());
  EXPECT_THAT(dates, ElementsAre(EncodeDate(2024, 3, 5), EncodeDate(2024, 3, 5),
                                 EncodeDate(2023, 12, 31), 0));
  EXPECT_THAT(Column("UfficioPostale"),
              ElementsAre("Roma Centro", "Roma Centro", "Roma Centro", "Roma Centro"));
}

TEST_F(CardImportTest, EveryRunEndsWithItsOutcomeForTheOperator) {
  const SheetTexts kGood = {{"Numero", "Data", "Destinatario"},
                            {"12345678901", "05/03/2024", "Anna Rossi"},
                            {"98765432109", "06/03/2024", "Bruno Bianchi"}};
  const SheetTexts kFlawed = {{"Numero", "Data", "Destinatario"},
                              {"12345678901", "05/03/2024", "Anna Rossi"},
                              {"1234567890", "06/03/2024", "Carla Verdi"},
                              {"98765432109", "31/02/2024", "Bruno Bianchi"}};
  // The row with the bad date comes first, so with first row 1 it is reported as row 1, while the
  // short number is still row 3.
  const SheetTexts kFlawedWithoutHeadings = {{"98765432109", "31/02/2024", "Bruno Bianchi"},
                                             {"12345678901", "05/03/2024", "Anna Rossi"},
                                             {"1234567890", "06/03/2024", "Carla Verdi"}};
  const struct {
    const char* file;
    std::string bytes;
    const char* filter;  // the one the operator picks in the dialog
    MessageKind kind;
    QString text;
    // Cases that leave it out start after the heading row.
    int firstRow = 2;  // "N° prima riga"
  } kCases[] = {
      {"buone.xls", SheetWorkbook({kGood}), "xls (*.xls)", MessageKind::Information,
       "Importazione completata.\nCartoline importate: 2"},
      {"difettose.xls", SheetWorkbook({kFlawed}), "xls (*.xls)", MessageKind::Warning,
       "Importazione completata.\nCartoline importate: 2\nRighe scartate: 1\n"
       "Riga 4, Data spedizione (colonna B): Invalid argument to date encode\n"
       "Cartoline senza cifra di controllo: 1\nRiga 3: numero 1234567890"},
      {"senza_titoli.xls", SheetWorkbook({kFlawedWithoutHeadings}), "xls (*.xls)",
       MessageKind::Warning,
       "Importazione completata.\nCartoline importate: 2\nRighe scartate: 1\n"
       "Riga 1, Data spedizione (colonna B): Invalid argument to date encode\n"
       "Cartoline senza cifra di controllo: 1\nRiga 3: numero 1234567890",
       1},
      {"nuove.xlsx", std::string("PK\x03\x04\x14\0\0\0", 8), "xlsx (*.xlsx)", MessageKind::Error,
       "Importazione non riuscita: impossibile leggere il file FILE\n"
       "Si leggono solo le cartelle di lavoro Excel nel formato .xls.\nFile is not a Excel file"},
  };
  SetLetters({{"IM_NRaccoma", "A"}, {"IM_DataSpedizione", "B"}, {"IM_Destinatario", "C"}});
  // The program's own file dialog, not the test's answerer.
  const FileDialogPresenter answerer = SetFileDialogPresenter(nullptr);
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.file);
    const QString path = QString::fromStdString((Folder() / c.file).string());
    WriteFile(path.toStdString(), c.bytes);
    Control<QSpinBox>("NumPrimaRiga")->setValue(c.firstRow);
    // The handler takes the next modal window; anything but a file dialog is closed and the case
    // fails.
    OnNextModal([&](QWidget* modal) {
      auto* dialog = qobject_cast<QFileDialog*>(modal);
      if (dialog == nullptr) {
        ADD_FAILURE() << "no file dialog";
        modal->close();
        return;
      }
      dialog->selectNameFilter(QString::fromLatin1(c.filter));
      AcceptTypedPath(*dialog, path);
    });
    // Cleared for each case, so each run must show exactly one box.
    boxes_.clear();
    // The run goes through the menu action the operator uses, not the slot called directly.
    Control<QMenu>("MenuAltreFunzioni")
        ->findChild<QAction*>(QStringLiteral("Importabollettinidaexcel1"))
        ->trigger();
    Settle();
    ASSERT_EQ(boxes_.size(), 1u);
    EXPECT_EQ(boxes_[0].kind, c.kind);
    EXPECT_EQ(boxes_[0].text.toStdString(),
              QString(c.text).replace(QStringLiteral("FILE"), path).toStdString());
  }
  SetFileDialogPresenter(answerer);
}

// First row 1 imports the heading row as a card, 5 only the last row, and 9, past the sheet's five
// rows, imports nothing; Close and Open empty the batch between runs while the same workbook
// answer serves each one.
TEST_F(CardImportTest, StartsAtTheFirstRowGiven) {
  const struct Case {
    int firstRow;
    std::vector<std::string> recipients;
  } kCases[] = {
      {1, {"Destinatario", "Anna Rossi", "Bruno Bianchi", "Carla Verdi", "Dario Neri"}},
      {2, {"Anna Rossi", "Bruno Bianchi", "Carla Verdi", "Dario Neri"}},
      {5, {"Dario Neri"}},
      {9, {}},
  };
  SetLetters({{"IM_Destinatario", "E"}});
  ChooseWorkbook(kCards);
  for (const Case& c : kCases) {
    Batch().Close();
    Batch().Open();
    Control<QSpinBox>("NumPrimaRiga")->setValue(c.firstRow);
    Window().Importabollettinidaexcel1Click();
    EXPECT_EQ(Column("Destinatario"), c.recipients) << c.firstRow;
  }
}

TEST_F(CardImportTest, ACancelledDialogDoesNothingEvenAfterAnImport) {
  SetLetters({{"IM_Destinatario", "E"}});
  ChooseWorkbook(kCards);
  Window().Importabollettinidaexcel1Click();
  ASSERT_EQ(Batch().RecordCount(), 4);
  // An empty answer acts as a cancel: the dialog still opens, raising the count to 2, but the
  // batch keeps its four cards.
  dialogAnswer_.clear();
  Window().Importabollettinidaexcel1Click();
  EXPECT_EQ(dialogs_.size(), 2u);
  EXPECT_EQ(Batch().RecordCount(), 4);
}

TEST_F(CardImportTest, LettersThatNameNoColumnAreRefusedBeforeTheDialog) {
  // Each of these is refused with a message quoting the field name, before any dialog opens and
  // before any card is added; the valid IM_NRaccoma does not let the run through.
  const char* const kBad[] = {"1", "A1", "ABCD", "'", "A B", "\xC3\x88"};
  for (const char* bad : kBad) {
    SetLetters({{"IM_NRaccoma", "B"}, {"IM_Destinatario", bad}});
    try {
      Window().Importabollettinidaexcel1Click();
      ADD_FAILURE() << "accepted " << bad;
    } catch (const Exception& e) {
      EXPECT_THAT(e.what(), ::testing::HasSubstr("\"Destinatario\"")) << bad;
    }
  }
  EXPECT_TRUE(dialogs_.empty());
  EXPECT_TRUE(Batch().IsEmpty());
}

TEST_F(CardImportTest, TypedLettersBecomeCapitals) {
  QLineEdit* edit = Letters("IM_Cap");
  edit->setFocus();
  // The edit turns letters into capitals as they are typed.
  QTest::keyClicks(edit, "ab");
  EXPECT_EQ(edit->text(), "AB");
}

TEST_F(CardImportTest, TheEntriesAreHiddenAndThePanelOpensAndCloses) {
  // The three entries exist in the menu but stay hidden.
  for (const char* name :
       {"Importabollettinidaexcel1", "Configuracolonneexcel1", "SeparatoreImportazione"}) {
    auto* action = Control<QMenu>("MenuAltreFunzioni")->findChild<QAction*>(QLatin1String(name));
    ASSERT_NE(action, nullptr) << name;
    EXPECT_FALSE(action->isVisible()) << name;
  }
  QWidget* panel = Control<QWidget>("PannelloImportazione");
  EXPECT_FALSE(panel->isVisible());
  Window().Configuracolonneexcel1Click();
  EXPECT_TRUE(panel->isVisible());
  Control<QPushButton>("ChiudiButton1")->click();
  EXPECT_FALSE(panel->isVisible());
}

TEST_F(CardImportTest, LettersAndFirstRowAreKeptForTheNextRun) {
  // A fresh window starts at row 2.
  EXPECT_EQ(Control<QSpinBox>("NumPrimaRiga")->value(), 2);
  SetLetters({{"IM_Tipo", "A"}, {"IM_Provincia", "AB"}});
  Control<QSpinBox>("NumPrimaRiga")->setValue(7);
  // After the window restarts, the edited letters and the first row come back, while an edit never
  // touched stays empty.
  Restart();
  EXPECT_EQ(Letters("IM_Tipo")->text(), "A");
  EXPECT_EQ(Letters("IM_Provincia")->text(), "AB");
  EXPECT_EQ(Letters("IM_Cap")->text(), "");
  EXPECT_EQ(Control<QSpinBox>("NumPrimaRiga")->value(), 7);
}

}  // namespace
}  // namespace vz::test
