/*
 * Drives the main card window through its fixture. Each TEST_F works on Window(), the batch of
 * cards behind it (Batch()) and that batch's fields (F). Controls are found by object name, keys
 * are typed with QTest, and Settle() lets queued focus and edit handlers run before the checks.
 * Message boxes and file dialogs are recorded in boxes_ and dialogs_ and answered from answer_ and
 * dialogAnswer_, which a test sets before the click that opens them. Restart() is used where a
 * setting, or an office posted on a card, must come back in a later run. One start-up test builds
 * the program by hand, without the fixture.
 */
#include <QAction>
#include <QCheckBox>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QStatusBar>
#include <QStyle>
#include <QStyleOptionButton>
#include <QToolButton>
#include <algorithm>

#include "FormPrincipaleFixture.h"
#include "TempFolder.h"
#include "app/AvvisoRicevimento.h"
#include "app/CardNumber.h"
#include "rtl/Clock.h"
#include "rtl/DateTime.h"
#include "rtl/Exception.h"
#include "widgets/DBCheckBox.h"
#include "widgets/DBNavigator.h"

namespace vz::test {
namespace {

// An empty subclass, so that TEST_F has a name of its own over the shared fixture.
class FormPrincipaleTest : public FormPrincipaleFixture {};

TEST_F(FormPrincipaleTest, StartsWithTheFixedWindowAndItsCommands) {
  EXPECT_EQ(Window().windowTitle(), "Software stampa cartoline AR");
  EXPECT_EQ(Window().size(), QSize(687, 506));
  // Equal minimum and maximum sizes mean the operator cannot resize the window.
  EXPECT_EQ(Window().minimumSize(), Window().maximumSize());
  EXPECT_NE(Window().findChild<QStatusBar*>()->findChild<QLabel*>(), nullptr);
  EXPECT_EQ(Window().findChild<QStatusBar*>()->findChild<QLabel*>()->text(), "Versione 1.6.0");
  // These five command buttons must be usable as soon as the window opens, before any card exists.
  for (const char* name : {"Destinatari", "AnagraficaAzienda", "UfficiPostali", "PulsanteStampe",
                           "CreazioneAutomatica"}) {
    EXPECT_TRUE(Control<QPushButton>(name)->isEnabled()) << name;
  }
  // The batch is already open and empty at start, so tests can Append without opening it first.
  EXPECT_TRUE(Batch().Active());
  EXPECT_TRUE(Batch().IsEmpty());
}

TEST_F(FormPrincipaleTest, AltreFunzioniAndTheNavigatorOfferTheirCommands) {
  QStringList entries;
  // Hidden actions are left out and separators are written as "-", so the list is exactly what the
  // operator sees in the menu.
  for (const QAction* action : Control<QMenu>("MenuAltreFunzioni")->actions()) {
    if (!action->isVisible()) continue;
    entries.append(action->isSeparator() ? QStringLiteral("-") : action->text());
  }
  const QStringList expected = {"Stampa tutte le cartoline",
                                "Stampa Cartoline etichette A4",
                                "Stampa distinta",
                                "Stampa Indirizzi",
                                "-",
                                "Salva tutti i bollettini in memoria",
                                "Carica tutti i bollettini in memoria",
                                "-",
                                "Abilita Campo Importo Affrancatura"};
  // The postage entry starts with "Abilita", because the postage field is off in a fresh run.
  EXPECT_EQ(entries, expected);
  auto* navigator = Control<DBNavigator>("Navigatore");
  const std::pair<DBNavigator::Button, const char*> hints[] = {
      {DBNavigator::First, "Inizio archivio"},
      {DBNavigator::Prior, "Precedente"},
      {DBNavigator::Next, "Prossimo"},
      {DBNavigator::Last, "Fine Archivo"},
      {DBNavigator::Delete, "Cancella Raccomandata selezionato"},
      {DBNavigator::Post, "Conferma Modifiche"},
      {DBNavigator::Cancel, "Annulla Modifiche"}};
  // Each shown navigator button carries its own tooltip, and none of these seven may be hidden.
  for (const auto& [button, hint] : hints) {
    EXPECT_EQ(navigator->button(button)->toolTip(), hint);
    EXPECT_FALSE(navigator->button(button)->isHidden()) << hint;
  }
  // Insert is the one button kept hidden; new cards come from the window's own command instead.
  EXPECT_TRUE(navigator->button(DBNavigator::Insert)->isHidden());
}

// Uses a plain TEST because the fixture would build the program over a complete folder. Here only
// Clienti.d and AnagaAzienda.d are copied, so building the program must throw.
TEST(FormPrincipaleTest_StartUp, AMissingTableStopsTheStartUpNamingTableAndPath) {
  QTemporaryDir folder;
  for (const char* table : {"Clienti.d", "AnagaAzienda.d"}) {
    std::filesystem::copy_file(std::filesystem::path(VZ_PROGRAM_DIR) / table,
                               std::filesystem::path(folder.path().toStdString()) / table);
  }
  // The message must name the missing table and give its full path inside the temporary folder.
  const std::string expected =
      "UfficioPostale: Error opening file " + folder.path().toStdString() + "/UfficioPostale.d";
  try {
    Vorzano program(folder.path());
    // Reached only if building the program did not throw; the test then fails.
    FAIL() << "the start-up went on";
  } catch (const EDatabaseError& error) {
    EXPECT_EQ(error.Message(), expected);
  }
}

TEST_F(FormPrincipaleTest, TheNumberFieldHoldsTheFocusUntilItHasElevenDigits) {
  DBLineEdit* numero = Control("PDJDNumRaccoma");
  // With four digits, Tab leaves the focus in the field and no check digit is set yet.
  TypeAndTab(numero, "1234");
  EXPECT_TRUE(numero->hasFocus());
  EXPECT_TRUE(F("CodiceControllo").IsNull());
  // The remaining seven digits complete eleven. Tab then fills the check digit (2 for
  // 12345678901), shows it in its own edit and moves on to the shipping date.
  TypeAndTab(numero, "5678901");
  EXPECT_EQ(F("NumRaccomandata").AsString(), "12345678901");
  EXPECT_EQ(F("CodiceControllo").AsInteger(), 2);
  EXPECT_EQ(Control("PDJDCodiceControllo")->text(), "2");
  EXPECT_TRUE(Control("DBDataSpedizione")->hasFocus());
}

TEST_F(FormPrincipaleTest, AnEditedNumberNeverKeepsTheDigitOfAnother) {
  DBLineEdit* numero = Control("PDJDNumRaccoma");
  TypeAndTab(numero, "12345678901");
  ASSERT_EQ(F("CodiceControllo").AsInteger(), 2);
  // Backspace at the end leaves ten digits. Leaving the field must clear the digit that belonged
  // to the old eleven-digit number.
  numero->setFocus(Qt::TabFocusReason);
  QTest::keyClick(numero, Qt::Key_End);
  QTest::keyClick(numero, Qt::Key_Backspace);
  QTest::keyClick(numero, Qt::Key_Tab);
  Settle();
  EXPECT_TRUE(F("CodiceControllo").IsNull());
  // Typing "2" makes 12345678902, and Post gives digit 3 rather than the stale 2.
  QTest::keyClicks(numero, "2");
  Batch().Post();
  EXPECT_EQ(F("NumRaccomandata").AsString(), "12345678902");
  EXPECT_EQ(F("CodiceControllo").AsInteger(), 3);
}

TEST_F(FormPrincipaleTest, EnteringATypeBoxClearsTheOtherTwo) {
  auto* raccomandata = Control<DBCheckBox>("DBRaccomandata");
  raccomandata->setFocus(Qt::TabFocusReason);
  // Space ticks Raccomandata. Tab then moves into DBPacco, and entering that box clears both other
  // type fields even though Pacco itself stays unticked until its own Space.
  QTest::keyClick(raccomandata, Qt::Key_Space);
  ASSERT_TRUE(F("Raccomandata").AsBoolean());
  QTest::keyClick(raccomandata, Qt::Key_Tab);
  Settle();
  EXPECT_TRUE(Control<DBCheckBox>("DBPacco")->hasFocus());
  EXPECT_FALSE(F("Raccomandata").AsBoolean());
  EXPECT_FALSE(F("Assicurata").AsBoolean());
  QTest::keyClick(Control<DBCheckBox>("DBPacco"), Qt::Key_Space);
  EXPECT_TRUE(F("Pacco").AsBoolean());
}

TEST_F(FormPrincipaleTest, APickedPostOfficeGoesOnTheCardAndIntoLaterRuns) {
  // Closing the list with Escape must neither add a card nor store an office.
  PickOffice(1, Qt::Key_Escape);
  EXPECT_TRUE(Batch().IsEmpty());
  EXPECT_EQ(Window().StoreUfficio(), "");
  // Picking entry 1 with Return writes the office on a new card and stores it in the window for
  // later cards.
  PickOffice(1, Qt::Key_Return);
  EXPECT_EQ(F("UfficioPostale").AsString(), "Milano Cordusio");
  EXPECT_EQ(Window().StoreUfficio(), "Milano Cordusio");
  // The card is posted before Restart, so the stored office and the table contents are checked in
  // a fresh run.
  Batch().Post();
  Restart();
  // The offices come back from the post-office table's file.
  PickOffice(0, Qt::Key_Escape);
  // Escape only opens and closes the list here; its two entries show what the office table holds
  // after Restart.
  EXPECT_EQ(Control<DBLookupComboBox>("TeDBLookupComboBox1")->count(), 2);
  Batch().Append();
  // A card appended in the new run starts with the office stored before the restart.
  EXPECT_EQ(F("UfficioPostale").AsString(), "Milano Cordusio");
}

TEST_F(FormPrincipaleTest, ClosingTheListWithoutAChoiceChangesNothing) {
  // Sets up a card with a hand-written office and a different stored office, so any change by the
  // list would show.
  Window().SetStoreUfficio("Roma Centro");
  Batch().Append();
  F("UfficioPostale").SetAsString("Ufficio scritto a mano");
  Batch().Post();
  PickOffice(1, Qt::Key_Escape);
  // Empties the office table, so the next Return is made on a list with no entries at all.
  TDataSet& offices = *program_->DataModule().UfficioPostale;
  while (!offices.IsEmpty()) offices.Delete();
  PickOffice(0, Qt::Key_Return);
  EXPECT_EQ(Control<DBLookupComboBox>("TeDBLookupComboBox1")->count(), 0);
  // The batch stays in browse mode: Return on an empty list neither edits the card nor replaces
  // the stored office.
  EXPECT_EQ(Batch().State(), dsBrowse);
  EXPECT_EQ(F("UfficioPostale").AsString(), "Ufficio scritto a mano");
  EXPECT_EQ(Window().StoreUfficio(), "Roma Centro");
  EXPECT_TRUE(boxes_.empty());
}

TEST_F(FormPrincipaleTest, NuovaContinuesTheLastCard) {
  // Fixes today's date, so the shipping date written on the finished card can be compared exactly.
  ScopedClock clock(EncodeDate(2026, 12, 12));
  PickOffice(0, Qt::Key_Return);
  F("NumRaccomandata").SetAsString("12345678901");
  F("Pacco").SetAsBoolean(true);
  F("Destinatario").SetAsString("Mario Rossi");
  // tefxSpeedButton4 posts the current card and opens a new one. The new card carries on from the
  // last: number plus one (…901 becomes …902, digit 3), the same type box and the same office,
  // with an empty recipient.
  Control<QPushButton>("tefxSpeedButton4")->click();
  Settle();
  EXPECT_EQ(Batch().RecordCount(), 1);
  EXPECT_EQ(Batch().State(), dsInsert);
  EXPECT_EQ(F("NumRaccomandata").AsString(), "12345678902");
  EXPECT_EQ(F("CodiceControllo").AsInteger(), 3);
  EXPECT_TRUE(F("Pacco").AsBoolean());
  EXPECT_EQ(F("UfficioPostale").AsString(), "Roma Centro");
  // The card left behind got the day it was finished on.
  EXPECT_EQ(F("DataSpedizione").AsDateTime(), EncodeDate(2026, 12, 12));
  EXPECT_TRUE(F("Destinatario").IsNull());
  // The focus goes to the recipient, the one field that must be typed anew.
  EXPECT_TRUE(Control("DBDestinatario")->hasFocus());
  // The label shows the position of the card in the batch, so the new card is 2.
  EXPECT_EQ(Control<QLabel>("RecIdRaccomanda")->text(), "2");
  // Going back to the first card shows that it kept the fixed date and reads position 1.
  Batch().First();
  EXPECT_EQ(F("DataSpedizione").AsDateTime(), EncodeDate(2026, 12, 12));
  EXPECT_EQ(Control<QLabel>("RecIdRaccomanda")->text(), "1");
}

TEST_F(FormPrincipaleTest, NuovaOnAnEmptyBatchStartsACardWithTheLastOffice) {
  Window().SetStoreUfficio("Roma Centro");
  // On an empty batch there is no card to continue. The new card gets only the stored office, and
  // no message is shown.
  Control<QPushButton>("tefxSpeedButton4")->click();
  EXPECT_EQ(Batch().State(), dsInsert);
  EXPECT_EQ(F("UfficioPostale").AsString(), "Roma Centro");
  for (const char* empty :
       {"NumRaccomandata", "CodiceControllo", "Raccomandata", "DataSpedizione"}) {
    EXPECT_TRUE(F(empty).IsNull()) << empty;
  }
  EXPECT_TRUE(boxes_.empty());
}

TEST_F(FormPrincipaleTest, AzzeraTuttoAsksAndEmptiesTheBatch) {
  // Two posted cards give the clearing command something to remove.
  for (const char* name : {"Anna", "Bruno"}) {
    Batch().Append();
    F("Destinatario").SetAsString(name);
    Batch().Post();
  }
  auto* azzera = Control<QPushButton>("TeButton7");
  // Answering no to the question must leave both cards in place.
  answer_ = false;
  azzera->click();
  ASSERT_EQ(boxes_.size(), 1u);
  EXPECT_EQ(boxes_[0].kind, MessageKind::Question);
  EXPECT_EQ(boxes_[0].text, "Sei sicuro di voler azzera tutti le cartoline in memeoria?");
  EXPECT_EQ(Batch().RecordCount(), 2);
  answer_ = true;
  // Answering yes empties the batch after one more question, bringing the total to two boxes.
  azzera->click();
  EXPECT_EQ(boxes_.size(), 2u);
  EXPECT_TRUE(Batch().IsEmpty());
  // Clicking again on the now empty batch adds two boxes, and the last one only reports that there
  // is nothing to clear.
  azzera->click();
  ASSERT_EQ(boxes_.size(), 4u);
  EXPECT_EQ(boxes_[3].kind, MessageKind::Information);
  EXPECT_EQ(boxes_[3].text, "Nessuna cartolina presente.");
}

TEST_F(FormPrincipaleTest, ThePostageSwitchIsKeptForTheNextRun) {
  auto* label = Control<QLabel>("LabelAffrancatura");
  auto* edit = Control("PDJAffrancatura");
  auto* entry = Control<QAction>("CampoImportoaffrancatura1");
  auto* menu = Control<QMenu>("MenuAltreFunzioni");
  EXPECT_FALSE(label->isVisible());
  EXPECT_FALSE(edit->isVisible());
  EXPECT_EQ(entry->text(), "Abilita Campo Importo Affrancatura");
  // Turning the switch on shows the postage label and edit, flips the entry to "Disabilita" and
  // makes it the menu's default action.
  entry->trigger();
  EXPECT_TRUE(label->isVisible());
  EXPECT_TRUE(edit->isVisible());
  EXPECT_EQ(entry->text(), "Disabilita Campo Importo Affrancatura");
  EXPECT_EQ(menu->defaultAction(), entry);
  // After Restart the switch is still on, so it is stored beyond the run.
  Restart();
  EXPECT_TRUE(Control<QLabel>("LabelAffrancatura")->isVisible());
  EXPECT_TRUE(Control("PDJAffrancatura")->isVisible());
  EXPECT_EQ(Control<QAction>("CampoImportoaffrancatura1")->text(),
            "Disabilita Campo Importo Affrancatura");
  // Turning it off again removes the entry as the menu's default action.
  Control<QAction>("CampoImportoaffrancatura1")->trigger();
  EXPECT_EQ(Control<QMenu>("MenuAltreFunzioni")->defaultAction(), nullptr);
}

// What the operator must be able to see on the card: the postage label whole, the empty
// postage edit by its frame, the writing line the other edits lie on, an unticked type box by
// its square.
TEST_F(FormPrincipaleTest, PostageFieldAndUntickedBoxesCanBeSeen) {
  // Turns the postage field on, because it is hidden until the switch is set.
  Control<QAction>("CampoImportoaffrancatura1")->trigger();
  auto* label = Control<QLabel>("LabelAffrancatura");
  // The label's text at its font's width must fit inside the label, so no part of it is cut off.
  EXPECT_LE(label->fontMetrics().horizontalAdvance(label->text()), label->contentsRect().width());
  EXPECT_TRUE(Control("PDJAffrancatura")->hasFrame());
  // The card widget is grabbed as one image, so each edit is checked as it appears over the card
  // picture.
  const QImage card = Control<QWidget>("Cartolina")->grab().toImage();
  for (const char* name : {"DBUfficioPostale", "DBDestinatario", "DBDes_Cap", "PDJAffrancatura"}) {
    SCOPED_TRACE(name);
    DBLineEdit* edit = Control(name);
    ASSERT_TRUE(edit->text().isEmpty());
    const QRect place = edit->geometry();
    // The most ink one row at the edit's foot shows across the edit's width.
    int longestLine = 0;
    // Scans three rows around the edit's bottom edge and counts pixels darker than lightness 200.
    // This must hold across 90% of the width: at 200 pixels wide, at least 180 must be dark
    // (integer division).
    for (int y = place.bottom() - 1; y <= place.bottom() + 1; ++y) {
      int inked = 0;
      for (int x = place.left(); x <= place.right(); ++x)
        inked += card.pixelColor(x, y).lightness() < 200 ? 1 : 0;
      longestLine = std::max(longestLine, inked);
    }
    EXPECT_GE(longestLine, place.width() * 9 / 10) << "of " << place.width() << " pixels";
  }

  // Posts a card with Pacco false, so the box is drawn unticked.
  Batch().Append();
  F("Pacco").SetAsBoolean(false);
  Batch().Post();
  auto* box = Control<QCheckBox>("DBPacco");
  ASSERT_EQ(box->checkState(), Qt::Unchecked);
  QStyleOptionButton option;
  option.initFrom(box);
  // Asks the box's style where it draws the indicator square, in box coordinates.
  const QRect square = box->style()->subElementRect(QStyle::SE_CheckBoxIndicator, &option, box);
  // Grabbed from the card, so the box is seen over the paper as the operator sees it.
  const QImage shot = Control<QWidget>("Cartolina")->grab(box->geometry()).toImage();
  // Finds the darkest pixel within the square. A frame must reach below lightness 220, while the
  // centre must stay above 200 so the square reads as empty.
  int darkest = 255;
  for (int y = square.top(); y <= square.bottom(); ++y) {
    for (int x = square.left(); x <= square.right(); ++x) {
      darkest = std::min(darkest, shot.pixelColor(x, y).lightness());
    }
  }
  EXPECT_LT(darkest, 220) << "no frame around the square";
  EXPECT_GT(shot.pixelColor(square.center()).lightness(), 200) << "the square is not empty";
}

TEST_F(FormPrincipaleTest, ABatchIsSavedAndLoadedByteForByte) {
  // The save dialog will be answered with this path, inside the fixture's folder.
  dialogAnswer_ = QString::fromStdString((Folder() / "lotto.bck").string());
  Window().SetStoreUfficio("Roma Centro");
  // The first card fills text, boolean, amount and date fields. The second fills only Des_Cap and
  // gets its office from the stored value.
  Batch().Append();
  F("NumRaccomandata").SetAsString("12345678901");
  F("Destinatario").SetAsString("Citt\xE0 di Prova");
  F("Pacco").SetAsBoolean(true);
  F("AssicurataEuro").SetAsFloat(12.5);
  F("DataSpedizione").SetAsDateTime(EncodeDate(2026, 3, 14));
  Batch().Post();
  Batch().Append();
  F("Des_Cap").SetAsString("00184");
  Batch().Post();
  Control<QAction>("Salvatuttiibollettiniinmemoria1")->trigger();
  // One save dialog is shown, offering only the .bck filter and adding that suffix by default.
  ASSERT_EQ(dialogs_.size(), 1u);
  EXPECT_TRUE(dialogs_[0].save);
  EXPECT_EQ(dialogs_[0].filters, QStringList{"bck (*.bck)"});
  EXPECT_EQ(dialogs_[0].defaultSuffix, "bck");
  QFile saved(dialogAnswer_);
  ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
  std::string header;
  // The expected header is every card field's name joined by tabs, with none before the first.
  for (const LayoutField& field : CardFields())
    header += std::string(header.empty() ? "" : "\t") + field.Name;
  // Each line ends in CRLF. The boolean is written as True, the amount with a decimal comma
  // (12,50) and the date as 14/03/2026. The computed digit 2 is saved with the card, and the
  // second card carries only its CAP and the stored office.
  const std::string expected =
      header + "\r\n" +
      "12345678901\tCitt\xE0 di "
      "Prova\t\t\t\t\t\t\t\t\t\t\t\t\t\t\t\t\tTrue\t\t12,50\t\t\t14/03/2026\t"
      "Roma Centro\t\t\t2\t\t\r\n" +
      "\t\t\t\t00184\t\t\t\t\t\t\t\t\t\t\t\t\t\t\t\t\t\t\t\tRoma Centro\t\t\t\t\t\r\n";
  EXPECT_EQ(saved.readAll().toStdString(), expected);

  // Loaded cards keep their own office and digit whatever the window holds now.
  Window().SetStoreUfficio("Milano Cordusio");
  // Clears the batch before the load, so the count of two afterwards must come from the file
  // alone.
  Control<QPushButton>("TeButton7")->click();
  Control<QAction>("Caricatuttiibollettiniinmemoria1")->trigger();
  ASSERT_EQ(dialogs_.size(), 2u);
  EXPECT_FALSE(dialogs_[1].save);
  // The open dialog has a different filter label from the save dialog, and its first filter is
  // selected.
  EXPECT_EQ(dialogs_[1].filters, QStringList{"File Salvati (*.bck)"});
  EXPECT_EQ(dialogs_[1].selectedFilter, 0);
  ASSERT_EQ(Batch().RecordCount(), 2);
  EXPECT_EQ(F("NumRaccomandata").AsString(), "12345678901");
  EXPECT_EQ(F("UfficioPostale").AsString(), "Roma Centro");
  EXPECT_EQ(F("CodiceControllo").AsInteger(), 2);
  EXPECT_EQ(F("AssicurataEuro").AsFloat(), 12.5);
}

TEST_F(FormPrincipaleTest, TheNumberRuleHoldsAgainAfterALoadWhetherItSucceedsOrFails) {
  // Both files hold one card with a digit of 7. The bad file has one field more than its header,
  // so its load fails with one box.
  const std::string header = "NumRaccomandata\tCodiceControllo\r\n";
  const struct {
    const char* name;
    std::string text;
    bool fails;
  } kFiles[] = {
      {"good.bck", header + "12345678901\t7\r\n", false},
      {"bad.bck", header + "12345678901\t7\textra\r\n", true},
  };
  for (const auto& file : kFiles) {
    SCOPED_TRACE(file.name);
    const std::filesystem::path path = Folder() / file.name;
    WriteFile(path.string(), file.text);
    dialogAnswer_ = QString::fromStdString(path.string());
    // Each pass starts with no boxes, so the count shows only what this load produced.
    boxes_.clear();
    Control<QAction>("Caricatuttiibollettiniinmemoria1")->trigger();
    EXPECT_EQ(boxes_.size(), file.fails ? 1u : 0u);
    if (!file.fails) {
      EXPECT_EQ(F("CodiceControllo").AsInteger(), 7) << "a loaded digit is kept";
    }
    // Whatever the load did, a number set afterwards on a fresh card must get the computed digit
    // again.
    Batch().Append();
    F("NumRaccomandata").SetAsString("01234567891");
    EXPECT_EQ(F("CodiceControllo").AsInteger(), CalcolaCodice("01234567891"));
    // Drops the probe card, so the next file is loaded into the same batch.
    Batch().Cancel();
  }
}

TEST_F(FormPrincipaleTest, ACancelledFileDialogDoesNothing) {
  Batch().Append();
  F("Destinatario").SetAsString("Anna");
  Batch().Post();
  // No dialog answer is set, so both dialogs are cancelled. Neither the save nor the load may
  // change the batch or show a box.
  Control<QAction>("Salvatuttiibollettiniinmemoria1")->trigger();
  Control<QAction>("Caricatuttiibollettiniinmemoria1")->trigger();
  EXPECT_EQ(Batch().RecordCount(), 1);
  EXPECT_TRUE(boxes_.empty());
}

// The card area is the picture of the form with the card written on it; the grab is left beside
// the test program, in the build folder, for a look.
TEST_F(FormPrincipaleTest, TheCardIsWrittenOnThePictureOfTheForm) {
  Window().SetStoreUfficio("Roma Centro");
  Batch().Append();
  F("NumRaccomandata").SetAsString("12345678901");
  F("Raccomandata").SetAsBoolean(true);
  F("AssicurataEuro").SetAsFloat(0);
  F("DataSpedizione").SetAsDateTime(EncodeDate(2026, 12, 12));
  F("Destinatario").SetAsString("Mario Rossi");
  F("Des_Indirizzo").SetAsString("Via Nazionale");
  F("Des_Numero").SetAsString("12B");
  F("Des_Cap").SetAsString("00184");
  F("Des_Comune").SetAsString("Roma");
  F("Des_Provincia").SetAsString("RM");
  Batch().Post();
  // The grab of the whole window is also saved as a PNG beside the test program.
  const QImage shot = Window().grab().toImage();
  shot.save(QDir(QCoreApplication::applicationDirPath())
                .filePath(QStringLiteral("vorzano-finestra-principale.png")));
  QWidget* card = Control<QWidget>("Cartolina");
  // A point 40 pixels inside the bottom-right corner of the card picture, mapped into window
  // coordinates, must show the paper colour.
  const QPoint paper =
      card->mapTo(&Window(), QPoint(avviso::kSize.width() - 40, avviso::kSize.height() - 40));
  EXPECT_EQ(shot.pixelColor(paper), QColor(251, 247, 230));
  // The number and its digit are still readable as text in their edits over the picture.
  EXPECT_EQ(Control("PDJDNumRaccoma")->text(), "12345678901");
  EXPECT_EQ(Control("PDJDCodiceControllo")->text(), "2");
}

}  // namespace
}  // namespace vz::test
