// The address book opened from the main window over a folder of three recipients, driven as
// the operator does; what its commands leave in "Clienti.d" is read back from the file and
// after a restart.
#include <QFileInfo>
#include <QMenu>
#include <QTemporaryDir>
#include <algorithm>
#include <filesystem>
#include <set>

#include "AnagaClientiFixture.h"
#include "FirstShownCharacter.h"
#include "PdfText.h"
#include "app/FormCreaAutomatico.h"
#include "app/UfficiPostali.h"
#include "rtl/Variant.h"
#include "widgets/DBNavigator.h"

namespace vz::test {
namespace {

using Names = std::vector<std::string>;

// Adds nothing to the fixture, whose constructor runs before every test, so each test starts with
// the three recipients and the municipalities written and the program restarted over them.
class AnagaClientiTest : public AnagaClientiFixture {};

TEST_F(AnagaClientiTest, StartUpMakesTheWindowsInTheirOrderAndTheAddressBookAnewAtEachOpening) {
  // The main window owns the windows made at start-up, in their order of creation.
  const QObjectList children = Window().children();
  // Index of the first child whose exact type is `type`, or -1. A subclass never matches, because
  // the meta-objects are compared by address.
  const auto position = [&](const QMetaObject& type) {
    for (qsizetype i = 0; i < children.size(); ++i)
      if (children[i]->metaObject() == &type) return i;
    return qsizetype{-1};
  };
  // Creation positions of the four start-up windows. The first is checked to be non-negative, so
  // the sorted check also proves the other three exist and were made after it, in this order.
  const qsizetype order[] = {
      position(TAnagaClienti::staticMetaObject), position(TFormComuni::staticMetaObject),
      position(TFormCreaAutomatico::staticMetaObject), position(TUffici_Postali::staticMetaObject)};
  EXPECT_GE(order[0], 0);
  EXPECT_TRUE(std::is_sorted(std::begin(order), std::end(order)));
  // The program's picker reference points at the picker made at start-up.
  EXPECT_EQ(FormComuni.data(), Window().findChild<TFormComuni*>());
  TAnagaClienti* madeAtStartUp = Window().findChild<TAnagaClienti*>();
  OpenRubrica([&](TAnagaClienti& window) {
    EXPECT_NE(&window, madeAtStartUp);
    window.close();
  });
  // After closing, only one address book is left among the main window's children, so openings do
  // not pile up windows.
  EXPECT_EQ(Window().findChildren<TAnagaClienti*>().size(), 1);
}

TEST_F(AnagaClientiTest, ShowsTheColumnsRowsAndCommandsWithConfirmAndCancelFollowingTheEdit) {
  // Set beforehand so the next check shows that opening the address book clears the flag.
  Window().SetDestinatariCaricati(true);
  OpenRubrica([&](TAnagaClienti& window) {
    EXPECT_FALSE(Window().DestinatariCaricati());
    EXPECT_EQ(window.windowTitle(),
              "Inserisci in questa Anagrafica i destinatari da utilizzare nelle Cartoline");
    const QStringList titles = {"Descrizione", "Indirizzo", "Cap", "Città", "Provincia", "Importo"};
    ASSERT_EQ(window.Grid().columnCount(), titles.size());
    for (int column = 0; column < titles.size(); ++column) {
      EXPECT_EQ(
          window.Grid().model()->headerData(column, Qt::Horizontal, Qt::DisplayRole).toString(),
          titles[column]);
    }
    // Inspector rows in their expected order, each caption beside its field; some differ, such as
    // "Indirizzo 1" over Web.
    const struct {
      const char* caption;
      const char* field;
    } kRows[] = {{"Numero", "Numero"},
                 {"Descrizione", "Descrizione"},
                 {"Indirizzo", "Indirizzo"},
                 {"Indirizzo 1", "Web"},
                 {"Numero Civico", "NumeroCivico"},
                 {"Località", "Citta"},
                 {"Cap", "Cap"},
                 {"Provincia", "Provincia"},
                 {"Importo Affrancatura", "ImportoEsecutore"},
                 {"Codice Fiscale", "CodiceFiscale"},
                 {"Nazione", "Des_Nazione"},
                 {"Categoria", "Categoria"},
                 {"Partita IVA", "PIva"},
                 {"Telefono", "Telefono"},
                 {"Cellulare", "Cellulare"},
                 {"Email", "Email"},
                 {"Contatto", "Contatti"},
                 {"Note", "Note"}};
    DBInspector& inspector = window.Inspector();
    ASSERT_EQ(inspector.rowCount(), static_cast<int>(std::size(kRows)));
    for (const auto& row : kRows) {
      const int index = inspector.rowOfField(row.field);
      // The entry's offset in kRows is the row it must occupy, so this checks presence and order
      // together.
      EXPECT_EQ(index, static_cast<int>(&row - kRows)) << row.field;
      EXPECT_EQ(inspector.caption(index), QString::fromUtf8(row.caption));
    }
    EXPECT_EQ(inspector.rowOfField("Attenzione"), -1);
    EXPECT_EQ(inspector.categoryCount(), 1);
    EXPECT_NE(inspector.editButton(inspector.rowOfField("Citta")), nullptr);

    const char* kCommands[] = {"Nuovo",    "Cancella", "Conferma", "Annulla",
                               "&Duplica", "Stampa",   "&Chiudi"};
    // Each command must lie strictly to the right of the previous one, so the list fixes the bar's
    // left-to-right order.
    int left = -1;
    for (const char* caption : kCommands) {
      QToolButton* button = Command(window, caption);
      EXPECT_GT(button->x(), left) << caption;
      EXPECT_EQ(button->size(), QSize(78, 23)) << caption;
      left = button->x();
    }
    EXPECT_TRUE(window.ImportaButton()->isVisibleTo(&window));
    EXPECT_TRUE(window.ImportaButton()->isEnabled());
    EXPECT_EQ(window.ImportaButton()->menu(), window.ImportaMenu());

    // In browse state nothing can be confirmed or cancelled. The first typed character starts an
    // edit that enables both, and Annulla disables them again.
    EXPECT_FALSE(Command(window, "Conferma")->isEnabled());
    EXPECT_FALSE(Command(window, "Annulla")->isEnabled());
    TypeInto(window, "Note", "x");
    EXPECT_TRUE(Command(window, "Conferma")->isEnabled());
    EXPECT_TRUE(Command(window, "Annulla")->isEnabled());
    Press(window, "Annulla");
    EXPECT_FALSE(Command(window, "Conferma")->isEnabled());
  });
}

TEST_F(AnagaClientiTest, ANewRecipientWithThePickersPlaceIsWrittenOnConfirm) {
  OpenRubrica([&](TAnagaClienti& window) {
    // Nuovo inserts a record and gives Numero the focus, so the keys go straight there.
    Press(window, "Nuovo");
    EXPECT_EQ(Clienti().State(), dsInsert);
    EXPECT_EQ(window.Inspector().focusedField(), "Numero");
    QTest::keyClicks(QApplication::focusWidget(), "N9");
    TypeInto(window, "Descrizione", "Gialli");
    TypeInto(window, "CodiceFiscale", "gllmra80a01h501u");
    // The picker lists the places by name (CASTELNUOVO DI VAL DI CECINA, MILANO, ROMA, as the
    // expected values show). One step down picks MILANO, which also fills Cap 20121 and Provincia
    // MI.
    PickComune(window, 1);
    // Picking does not post the new record; only Conferma does, after which the file holds it
    // after the three.
    EXPECT_EQ(Clienti().State(), dsInsert);
    Press(window, "Conferma");
    EXPECT_EQ(Clienti().State(), dsBrowse);
    EXPECT_EQ(Stored("Descrizione"), (Names{"Rossi", "Bianchi", "Verdi", "Gialli"}));
  });
  // The restart reloads from the folder. The fiscal code typed in lower case comes back in upper
  // case.
  Restart();
  ASSERT_TRUE(Clienti().Locate("Descrizione", Variant::FromAnsi("Gialli"), {}));
  const std::pair<const char*, const char*> kExpected[] = {{"Numero", "N9"},
                                                           {"Citta", "MILANO"},
                                                           {"Cap", "20121"},
                                                           {"Provincia", "MI"},
                                                           {"CodiceFiscale", "GLLMRA80A01H501U"}};
  for (const auto& [field, value] : kExpected)
    EXPECT_EQ(Clienti().FieldByName(field)->AsString(), value) << field;
}

TEST_F(AnagaClientiTest, NewThenCancelWritesNothingAndLeavesTheTableAsBefore) {
  // The file's bytes before the session are compared whole afterwards: a cancelled insert must not
  // rewrite the file.
  const std::string stored = FileBytes();
  OpenRubrica([&](TAnagaClienti& window) {
    Press(window, "Nuovo");
    TypeInto(window, "Descrizione", "Gialli");
    Press(window, "Annulla");
    EXPECT_EQ(Clienti().State(), dsBrowse);
    EXPECT_EQ(Column("Descrizione"), (Names{"Rossi", "Bianchi", "Verdi"}));
  });
  EXPECT_EQ(FileBytes(), stored);
}

TEST_F(AnagaClientiTest, DeleteAsksAndWritesAtOnceAndAnEmptyTableAsksNothing) {
  OpenRubrica([&](TAnagaClienti& window) {
    // Row 1 of the unsorted table is Bianchi, the second recipient the fixture wrote.
    ClickRow(window, 1);
    // answer_ is the reply to the next question box; declining leaves all three recipients.
    answer_ = false;
    Press(window, "Cancella");
    ASSERT_EQ(boxes_.size(), 1u);
    EXPECT_EQ(boxes_[0].kind, MessageKind::Question);
    EXPECT_EQ(boxes_[0].text, "Sei sicuro di cancella la voce?");
    EXPECT_EQ(Column("Descrizione"), (Names{"Rossi", "Bianchi", "Verdi"}));
    answer_ = true;
    // Accepting deletes Bianchi and writes the file at once, with no Conferma.
    Press(window, "Cancella");
    EXPECT_EQ(Stored("Descrizione"), (Names{"Rossi", "Verdi"}));
    // A later cancel drops only what is pending: the deleted recipient stays deleted.
    TypeInto(window, "Note", "x");
    Press(window, "Annulla");
    EXPECT_EQ(Column("Descrizione"), (Names{"Rossi", "Verdi"}));
    // With answer_ still true, two more deletes remove Rossi and Verdi.
    Press(window, "Cancella");
    Press(window, "Cancella");
    EXPECT_TRUE(Clienti().IsEmpty());
    // On an empty table Cancella asks nothing, so the cleared box list stays empty.
    boxes_.clear();
    Press(window, "Cancella");
    EXPECT_TRUE(boxes_.empty());
  });
  EXPECT_TRUE(Stored("Descrizione").empty());
  Restart();
  EXPECT_TRUE(Clienti().IsEmpty());
}

TEST_F(AnagaClientiTest, DuplicateAsksThenConfirmStoresTheCopyWithANewCode) {
  OpenRubrica([&](TAnagaClienti& window) {
    // Row 2 is Verdi. Declining the question leaves the table browsing, with no copy started.
    ClickRow(window, 2);
    answer_ = false;
    Press(window, "&Duplica");
    EXPECT_EQ(Clienti().State(), dsBrowse);
    answer_ = true;
    Press(window, "&Duplica");
    // Both presses asked, the second with the duplicate question. The accepted one leaves the copy
    // in insert state with the focus on Descrizione.
    ASSERT_EQ(boxes_.size(), 2u);
    EXPECT_EQ(boxes_[1].text, "Sicuro di duplicare la voce selezionata?");
    EXPECT_EQ(Clienti().State(), dsInsert);
    EXPECT_EQ(window.Inspector().focusedField(), "Descrizione");
    TypeInto(window, "Descrizione", " bis");
    Press(window, "Conferma");
  });
  EXPECT_EQ(Stored("Descrizione"), (Names{"Rossi", "Bianchi", "Verdi", "Verdi bis"}));
  // The copy keeps Verdi's address, but its Codice differs from the others: the file's four codes
  // are all distinct.
  EXPECT_EQ(Stored("Indirizzo").back(), "Corso Dante 3");
  const Names codes = Stored("Codice");
  EXPECT_EQ(std::set<std::string>(codes.begin(), codes.end()).size(), 4u);
}

TEST_F(AnagaClientiTest, ChangesPostedByMovingOrPendingAtClosingReachTheFile) {
  OpenRubrica([&](TAnagaClienti& window) {
    TypeInto(window, "Indirizzo", " bis");
    ClickRow(window, 2);  // posts Rossi's change in memory
    EXPECT_EQ(Clienti().State(), dsBrowse);
    PickComune(window, 2);  // Verdi's place, left pending
    // ROMA, the third name in the picker, puts Verdi's record in edit without posting it.
    EXPECT_EQ(Clienti().State(), dsEdit);
    window.close();
  });
  EXPECT_EQ(Clienti().State(), dsBrowse);
  EXPECT_EQ(Stored("Indirizzo"), (Names{"Via Roma 1 bis", "Piazza Italia 5", "Corso Dante 3"}));
  EXPECT_EQ(Stored("Citta"), (Names{"Como", "Ancona", "ROMA"}));
}

// A recipient's long values are read from their start once the operator has gone through
// their rows with Enter, typed at the end of one and confirmed.
TEST_F(AnagaClientiTest, LongValuesAreShownFromTheirStartAfterMovingOnAndConfirming) {
  const char* const kLong[] = {"Studio Associato Bianchi Rossi Verdi e Partner",
                               "Piazza della Repubblica Italiana 5"};
  OpenRubrica([&](TAnagaClienti& window) {
    // Focuses Descrizione without typing. Each pass then selects the whole text, replaces it and
    // moves on with Return, so Rossi gets the first value in Descrizione and the second in
    // Indirizzo.
    TypeInto(window, "Descrizione", "");
    for (const char* value : kLong) {
      QTest::keyClick(QApplication::focusWidget(), Qt::Key_A, Qt::ControlModifier);
      QTest::keyClicks(QApplication::focusWidget(), QString::fromUtf8(value));
      QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    }
    Press(window, "Conferma");
    for (const char* field : {"Descrizione", "Indirizzo"}) {
      SCOPED_TRACE(field);
      auto* edit =
          qobject_cast<QLineEdit*>(window.Inspector().editor(window.Inspector().rowOfField(field)));
      ASSERT_NE(edit, nullptr);
      // Asserted so the check below means something: a text that fits would trivially show from
      // its start.
      ASSERT_GT(edit->fontMetrics().horizontalAdvance(edit->text()), edit->width());
      EXPECT_EQ(FirstShownCharacter(*edit), 0);
    }
  });
  EXPECT_EQ(Stored("Descrizione").front(), kLong[0]);
  EXPECT_EQ(Stored("Indirizzo").front(), kLong[1]);
}

TEST_F(AnagaClientiTest, AnEditPostedByAnyMoveIsInTheFileBeforeAnyConfirm) {
  using Drive = std::function<void(TAnagaClienti&)>;
  auto navigate = [](DBNavigator::Button which) {
    return [which](TAnagaClienti& window) {
      window.Navigator().button(which)->click();
      Settle();
    };
  };
  auto type = [](const char* text) {
    return [text](TAnagaClienti& window) { TypeInto(window, "Telefono", text); };
  };
  // One opening, step after step from Rossi; the file is read by a table of its own.
  const struct {
    const char* how;
    Drive edit;
    Drive move;
    const char* field;
    Names stored;
  } kSteps[] = {
      {"grid click",
       type("9"),
       [](TAnagaClienti& window) { ClickRow(window, 1); },
       "Telefono",
       {"019", "03", "02"}},
      {"navigator", type("8"), navigate(DBNavigator::Next), "Telefono", {"019", "038", "02"}},
      {"arrow key",
       type("7"),
       [](TAnagaClienti& window) {
         window.Grid().view()->setFocus(Qt::MouseFocusReason);
         Settle();
         QTest::keyClick(window.Grid().view(), Qt::Key_Up);
         Settle();
       },
       "Telefono",
       {"019", "038", "027"}},
      {"picker, then navigator",
       [](TAnagaClienti& window) { PickComune(window, 2); },
       navigate(DBNavigator::Prior),
       "Citta",
       {"Como", "ROMA", "Bari"}},
  };
  // Traced: Rossi's 01 becomes 019 and the click on row 1 posts it. Bianchi's 03 becomes 038 and
  // Next posts it. Verdi's 02 becomes 027, and Up posts it and lands on Bianchi, whose place ROMA
  // is posted by Prior. Stored reads the file with no Conferma.
  OpenRubrica([&](TAnagaClienti& window) {
    for (const auto& step : kSteps) {
      SCOPED_TRACE(step.how);
      step.edit(window);
      ASSERT_NE(Clienti().State(), dsBrowse);
      step.move(window);
      EXPECT_EQ(Clienti().State(), dsBrowse);
      EXPECT_EQ(Stored(step.field), step.stored);
    }
  });
}

TEST_F(AnagaClientiTest, AFailedWriteIsShownOnceAndTheWindowStillCloses) {
  OpenRubrica([&](TAnagaClienti& window) {
    // A folder where the file was: no table can be written over it.
    std::filesystem::remove(Folder() / "Clienti.d");
    std::filesystem::create_directory(Folder() / "Clienti.d");
    TypeInto(window, "Telefono", "9");
    // Moving posts Rossi's edit and tries the write, which fails with exactly one error box.
    ClickRow(window, 1);
    ASSERT_EQ(boxes_.size(), 1u);
    EXPECT_EQ(boxes_[0].kind, MessageKind::Error);
    // Posted all the same, kept in memory for the next write.
    EXPECT_EQ(Clienti().State(), dsBrowse);
    EXPECT_EQ(Column("Telefono"), (Names{"019", "03", "02"}));
    TypeInto(window, "Telefono", "8");
    boxes_.clear();
    // Closing posts the second edit and tries again. The window hides despite the failure and
    // shows one error box, and the table still reports unsaved changes.
    window.close();
    EXPECT_FALSE(window.isVisible());
    EXPECT_EQ(boxes_.size(), 1u);
    EXPECT_TRUE(Clienti().HasUnsavedChanges());
  });
  std::filesystem::remove(Folder() / "Clienti.d");
}

TEST_F(AnagaClientiTest, CancelDropsOnlyThePendingEdit) {
  OpenRubrica([&](TAnagaClienti& window) {
    // Rossi's 019 is posted and written by the move. Bianchi's 039 is only pending, so Annulla
    // drops it alone, and the restart still finds 019.
    TypeInto(window, "Telefono", "9");
    ClickRow(window, 1);
    TypeInto(window, "Telefono", "9");
    Press(window, "Annulla");
    EXPECT_EQ(Column("Telefono"), (Names{"019", "03", "02"}));
    Press(window, "&Chiudi");
    EXPECT_FALSE(window.isVisible());
  });
  Restart();
  EXPECT_EQ(Column("Telefono"), (Names{"019", "03", "02"}));
}

TEST_F(AnagaClientiTest, ATitleClickSortsByItsOwnColumnAndTheOrderOutlastsTheWindow) {
  // Each column with its field and the resulting recipient order. Cap sorts 10121 Rossi, 50122
  // Verdi, 80134 Bianchi; Importo sorts 1 Bianchi, 2 Verdi, 3 Rossi.
  const struct {
    int column;
    const char* field;
    Names order;
  } kCases[] = {{0, "Descrizione", {"Bianchi", "Rossi", "Verdi"}},
                {1, "Indirizzo", {"Verdi", "Bianchi", "Rossi"}},
                {2, "Cap", {"Rossi", "Verdi", "Bianchi"}},
                {3, "Citta", {"Bianchi", "Verdi", "Rossi"}},
                {4, "Provincia", {"Verdi", "Rossi", "Bianchi"}},
                {5, "ImportoEsecutore", {"Bianchi", "Verdi", "Rossi"}}};
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.field);
    OpenRubrica([&](TAnagaClienti& window) {
      ClickTitle(window.Grid(), c.column);
      EXPECT_EQ(Clienti().IndexFieldNames(), c.field);
      EXPECT_EQ(Column("Descrizione"), c.order);
    });
    // A second opening shows the sort marker on the same column and keeps the order, so the
    // table's index outlasts the window.
    OpenRubrica([&](TAnagaClienti& window) {
      EXPECT_EQ(window.Grid().sortMarkerColumn(), c.column);
      EXPECT_EQ(Column("Descrizione"), c.order);
    });
  }
}

TEST_F(AnagaClientiTest, TheListPreviewShowsEveryRecipientInTheGridsOrder) {
  QTemporaryDir out;
  const QString pdf = out.filePath(QStringLiteral("elenco.pdf"));
  OpenRubrica([&](TAnagaClienti& window) {
    // Output goes to the temporary PDF. The program folder is the test's own, where the print
    // finds no ElencoClienti.fr3, so it shows an error box and writes no PDF.
    window.repReport1().SetPdfOutput(pdf);
    window.SetProgramFolder(folder_.path());
    boxes_.clear();
    Press(window, "Stampa");
    ASSERT_EQ(boxes_.size(), 1u);
    EXPECT_EQ(boxes_[0].kind, MessageKind::Error);
    EXPECT_TRUE(boxes_[0].text.contains(QStringLiteral("ElencoClienti.fr3")));
    EXPECT_FALSE(QFileInfo::exists(pdf));

    // With the source tree's reports and the table sorted by Cap (Rossi, Verdi, Bianchi), row 1 is
    // Verdi, and the print must leave Verdi current.
    window.SetProgramFolder(QStringLiteral(VZ_SOURCE_DIR "/app/reports"));
    ClickTitle(window.Grid(), 2);
    ClickRow(window, 1);
    Press(window, "Stampa");
    EXPECT_EQ(Clienti().FieldByName("Descrizione")->AsString(), "Verdi");
  });
  // The names' vertical positions must grow in the grid's order, and Bianchi's Cap 80134 must sit
  // on Bianchi's row.
  const std::vector<PdfWord> words = PdfWords(pdf);
  const QString title = PdfPages(pdf).value(0);
  EXPECT_TRUE(title.contains(QStringLiteral("ELENCO DESTINATARI")));
  std::vector<double> rows;
  for (const char* name : {"Rossi", "Verdi", "Bianchi"}) {
    const PdfWord* word = FindWord(words, QString::fromLatin1(name));
    ASSERT_NE(word, nullptr) << name;
    rows.push_back(word->YMm);
  }
  EXPECT_LT(rows[0], rows[1]);
  EXPECT_LT(rows[1], rows[2]);
  const PdfWord* cap = FindWord(words, QStringLiteral("80134"));
  ASSERT_NE(cap, nullptr);
  EXPECT_DOUBLE_EQ(cap->YMm, rows[2]);
}

TEST_F(AnagaClientiTest, TheListPrintReturnsToTheFirstRecipientToo) {
  QTemporaryDir out;
  OpenRubrica([&](TAnagaClienti& window) {
    window.repReport1().SetPdfOutput(out.filePath(QStringLiteral("elenco.pdf")));
    window.SetProgramFolder(QStringLiteral(VZ_SOURCE_DIR "/app/reports"));
    // Row 0 is Rossi: a print started on the first recipient leaves the record and the grid row
    // there too.
    ClickRow(window, 0);
    Press(window, "Stampa");
    EXPECT_EQ(Clienti().FieldByName("Descrizione")->AsString(), "Rossi");
    EXPECT_EQ(window.Grid().view()->currentIndex().row(), 0);
  });
  EXPECT_TRUE(QFileInfo::exists(out.filePath(QStringLiteral("elenco.pdf"))));
}

}  // namespace
}  // namespace vz::test
