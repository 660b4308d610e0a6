// The company window, opened from the main window over the program's tables and driven as the
// operator does; what it writes is read back after a restart and on the dispatch list.
#include <QPushButton>
#include <QToolButton>

#include "CardPrintFixture.h"
#include "FirstShownCharacter.h"
#include "FormPrincipaleFixture.h"
#include "TempFolder.h"
#include "app/AnagraAzienda.h"
#include "widgets/DBInspector.h"
#include "widgets/DBNavigator.h"

namespace vz::test {
namespace {

// Adds to the main-window fixture helpers that open the company window and type into it, and
// readers of its table and file.
class AnagraAziendaTest : public FormPrincipaleFixture {
 protected:
  // Opens the company window from the main window and hands it to `drive`.
  void OpenAzienda(const std::function<void(TAnagra_Azienda&)>& drive) {
    // Pressing AnagraficaAzienda opens the window modally, and `drive` runs while it is open.
    WhileModal(Control<QPushButton>("AnagraficaAzienda"), [&](QDialog& window) {
      auto* azienda = qobject_cast<TAnagra_Azienda*>(&window);
      ASSERT_NE(azienda, nullptr);
      drive(*azienda);
    });
  }
  // Types `text` into the inspector row of `field`, as the operator does.
  static void TypeInto(TAnagra_Azienda& window, const char* field, const char* text) {
    ASSERT_TRUE(window.Inspector().focusField(field)) << field;
    Settle();
    QTest::keyClicks(QApplication::focusWidget(), QString::fromUtf8(text));
  }
  TDataSet& Azienda() { return *program_->DataModule().AnaAzienda; }
  std::string Value(const char* field) { return Azienda().FieldByName(field)->AsString(); }
  // The company file's whole bytes, for comparing before and after a session.
  std::string File() { return ReadFile((Folder() / "AnagaAzienda.d").string()); }
};

TEST_F(AnagraAziendaTest, TheCompanyTypedIntoTheEmptyTableIsKeptAndPrinted) {
  // The test relies on starting with no company record.
  ASSERT_TRUE(Azienda().IsEmpty());
  OpenAzienda([&](TAnagra_Azienda& window) {
    EXPECT_EQ(window.windowTitle(), "Anagrafica Azienda");
    // Fixed window size and divider position, as laid out.
    EXPECT_EQ(window.size(), QSize(411, 198));
    const QStringList captions = {"Descrizione", "Indirizzo", "Località", "Cap",
                                  "Provincia",   "Telefono",  "Fax",      "Codice SAP"};
    ASSERT_EQ(window.Inspector().rowCount(), captions.size());
    for (int row = 0; row < captions.size(); ++row)
      EXPECT_EQ(window.Inspector().caption(row), captions[row]);
    EXPECT_EQ(window.Inspector().dividerPosition(), 196);
    // Of all the navigator buttons, only Post and Cancel may be visible.
    for (int b = 0; b < DBNavigator::kButtonCount; ++b) {
      const auto which = static_cast<DBNavigator::Button>(b);
      EXPECT_EQ(window.Navigator().button(which)->isVisibleTo(&window),
                which == DBNavigator::Post || which == DBNavigator::Cancel);
    }

    TypeInto(window, "Descrizione", "Spedizioni Rapide S.r.l.");
    EXPECT_EQ(Azienda().State(), dsInsert);  // the first keystroke makes the only record
    // Return moves the focus on to the next row, Indirizzo.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    EXPECT_EQ(window.Inspector().focusedField(), "Indirizzo");
    TypeInto(window, "Localita", "Roma");
    TypeInto(window, "CodiceSap", "SAP-4711");
    // Post stores the single record; the restart shows it came back from the file.
    window.Navigator().button(DBNavigator::Post)->click();
    EXPECT_EQ(Azienda().State(), dsBrowse);
  });
  Restart();
  ASSERT_EQ(Azienda().RecordCount(), 1);
  EXPECT_EQ(Value("Descrizione"), "Spedizioni Rapide S.r.l.");
  EXPECT_EQ(Value("Localita"), "Roma");
  EXPECT_EQ(Value("CodiceSap"), "SAP-4711");

  // The dispatch list, printed to a PDF for one card with the source tree's reports, carries the
  // company's name as sender and its SAP code.
  QTemporaryDir out;
  const QString pdf = out.filePath(QStringLiteral("distinta.pdf"));
  Window().Prints().SetProgramFolder(QStringLiteral(VZ_SOURCE_DIR "/app/reports"));
  Window().Prints().repReport1().SetPdfOutput(pdf);
  AddCard(Window().Batch(), {"12345678901", "Cliente"});
  Window().findChild<QAction*>(QStringLiteral("MenuItem1"))->trigger();
  const QString text = PdfText(pdf);
  EXPECT_TRUE(text.contains(QStringLiteral("Mittente: Spedizioni Rapide S.r.l.")))
      << text.toStdString();
  EXPECT_TRUE(text.contains(QStringLiteral("Codice SAP: SAP-4711")));
}

// Values longer than their rows are read from their start however the operator went through
// the rows: at the opening (where the first row holds the focus), moving on with Enter, and
// after typing at the end of one and saving.
TEST_F(AnagraAziendaTest, LongValuesAreShownFromTheirStart) {
  // One record whose first two fields, Descrizione and Indirizzo, are too long for their rows.
  Azienda().AppendRecord({Variant::FromAnsi("Spedizioni Rapide e Logistica Integrata S.r.l."),
                          Variant::FromAnsi("Via della Circonvallazione Nomentana 1234")});
  // The steps run in one opening, each from where the previous one left the focus. After each
  // step, both long rows must still show from their first character.
  const struct {
    const char* step;
    std::function<void(TAnagra_Azienda&)> act;
  } kSteps[] = {
      {"opened", [](TAnagra_Azienda&) {}},
      {"moved on with Enter",
       [](TAnagra_Azienda& window) {
         window.Inspector().focusField("Descrizione");
         // Two Returns from Descrizione move the focus through the first two rows.
         for (int row = 0; row < 2; ++row)
           QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
       }},
      {"typed at the end and saved",
       [](TAnagra_Azienda& window) {
         window.Inspector().focusField("Indirizzo");
         QTest::keyClick(QApplication::focusWidget(), Qt::Key_End);
         // Appends /B at the end, moves on and posts; the final check reads it back as stored.
         QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("/B"));
         QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
         window.Navigator().button(DBNavigator::Post)->click();
       }},
  };
  OpenAzienda([&](TAnagra_Azienda& window) {
    for (const auto& s : kSteps) {
      s.act(window);
      Settle();
      for (int row = 0; row < 2; ++row) {
        SCOPED_TRACE(testing::Message()
                     << s.step << ", row " << window.Inspector().caption(row).toStdString());
        auto* edit = qobject_cast<QLineEdit*>(window.Inspector().editor(row));
        ASSERT_NE(edit, nullptr);
        // Asserted so that a text fitting its edit cannot pass trivially.
        ASSERT_GT(edit->fontMetrics().horizontalAdvance(edit->text()), edit->width());
        EXPECT_EQ(FirstShownCharacter(*edit), 0);
      }
    }
  });
  EXPECT_EQ(Value("Indirizzo"), "Via della Circonvallazione Nomentana 1234/B");
}

TEST_F(AnagraAziendaTest, ClosingWithAPendingEditPostsAndWritesIt) {
  // One company with only a description, so Telefono starts empty.
  Azienda().AppendRecord({Variant::FromAnsi("Ditta Srl")});
  OpenAzienda([&](TAnagra_Azienda& window) {
    TypeInto(window, "Telefono", "06 123456");
    EXPECT_EQ(Azienda().State(), dsEdit);
    // Closing with the edit pending posts and writes it, as the restart shows.
    window.findChild<QPushButton*>(QStringLiteral("SpeedButton1"))->click();  // "Chiudi"
    EXPECT_FALSE(window.isVisible());
  });
  EXPECT_EQ(Azienda().State(), dsBrowse);
  Restart();
  EXPECT_EQ(Value("Descrizione"), "Ditta Srl");
  EXPECT_EQ(Value("Telefono"), "06 123456");
}

TEST_F(AnagraAziendaTest, ClosingWithATypedNewCompanyPostsAndWritesIt) {
  OpenAzienda([&](TAnagra_Azienda& window) {
    TypeInto(window, "Descrizione", "Ditta Nuova Srl");
    EXPECT_EQ(Azienda().State(), dsInsert);
    // The same holds for an insert started by typing: the file already holds the company before
    // the restart.
    window.findChild<QPushButton*>(QStringLiteral("SpeedButton1"))->click();  // "Chiudi"
    EXPECT_FALSE(window.isVisible());
  });
  EXPECT_EQ(StoredValues("AnagaAzienda.d", "Descrizione"),
            std::vector<std::string>{"Ditta Nuova Srl"});
  Restart();
  ASSERT_EQ(Azienda().RecordCount(), 1);
  EXPECT_EQ(Value("Descrizione"), "Ditta Nuova Srl");
}

TEST_F(AnagraAziendaTest, CancelDropsTheEditAndWritesNothing) {
  Azienda().AppendRecord({Variant::FromAnsi("Ditta Srl")});
  const std::string before = File();
  OpenAzienda([&](TAnagra_Azienda& window) {
    // Cancel reverts the editor to the stored text. Escape then closes the window without writing,
    // as the unchanged file bytes show.
    TypeInto(window, "Descrizione", " Nuova");
    window.Navigator().button(DBNavigator::Cancel)->click();
    EXPECT_EQ(window.Inspector().editor(0)->property("text").toString(), "Ditta Srl");
    QTest::keyClick(&window, Qt::Key_Escape);
    EXPECT_FALSE(window.isVisible());
  });
  EXPECT_EQ(Value("Descrizione"), "Ditta Srl");
  EXPECT_EQ(File(), before);
}

}  // namespace
}  // namespace vz::test
