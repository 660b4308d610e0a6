/*
 * Tests how the address book imports recipients from a sheet workbook or a dBase file into the
 * Clienti table. The first fixture copies the program's tables into a temporary folder, adds and
 * writes one recipient, "Esistente", and builds the import panel in a bare window whose settings
 * persist through FormStorage. Each test sets the column letters and options, answers the file
 * dialog with Choose, calls the panel's click handler, and then compares the table in memory
 * (Values) with what reached the file (Written, FileBytes). The second fixture reaches the same
 * import through the address book's "Importa" menu.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QAction>
#include <QCheckBox>
#include <QLineEdit>
#include <QMenu>
#include <QSettings>
#include <QTemporaryDir>
#include <algorithm>
#include <filesystem>
#include <memory>

#include "AnagaClientiFixture.h"
#include "DbfWriter.h"
#include "OperatorAnswers.h"
#include "SheetWorkbook.h"
#include "TempFolder.h"
#include "app/DataModule1.h"
#include "app/RecipientsImport.h"
#include "db/Field.h"
#include "rtl/Exception.h"
#include "rtl/StringList.h"
#include "storage/ArnoDatabase.h"
#include "storage/ArnoTable.h"
#include "widgets/FormStorage.h"

namespace vz::test {
namespace {

using ::testing::ElementsAre;

// The engine's reason for a text in a number field.
const char kNotANumber[] = "'NON NUMERO' is not a valid floating point value";

// A header row and three recipients. Bruno's address is padded with spaces so trimming can be
// checked.
const SheetTexts kSheet = {
    {"Nome", "Via", "Citta"},
    {"Anna Rossi", "Via Po 3", "Torino"},
    {"Bruno Bianchi", "  Corso Italia 12 ", "Milano"},
    {"Carla Verdi", "Piazza Duomo 1", "Firenze"},
};

// Walks the table from its first record to Eof, so it leaves the cursor past the last record.
std::vector<std::string> Values(TDataSet& table, const char* field) {
  std::vector<std::string> values;
  for (table.First(); !table.Eof(); table.Next())
    values.push_back(table.FieldByName(field)->AsString());
  return values;
}

// The values of `field` in the table file at `path`, read by a table of its own.
std::vector<std::string> WrittenColumn(const std::string& path, const char* field) {
  // A table of its own sees only what was applied to the file, not the unsaved changes of the
  // module's Clienti.
  TArnoTable file;
  file.SetTableName(path);
  file.Open();
  return Values(file, field);
}

// A display whose operator presses "Annulla" once `rows` rows have been imported.
class CancellingDisplay : public NullImpDisplay {
 public:
  explicit CancellingDisplay(int rows) : rows_(rows) {}
  bool OpenProgress(const ImpProgressCaptions&) override { return true; }
  bool UpdateProgress(const std::string&, const ImpProgressCounters& counters) override {
    added_ = counters.Added;
    return true;
  }
  // added_ starts at 0, so with rows 0 the first check already cancels, before any row is counted.
  bool ProgressCanceled() const override { return added_ >= rows_; }

 private:
  int rows_;
  int added_ = 0;
};

// The data module over a temporary program folder holding one recipient, "Esistente", and
// the address book's import panel in a window of its own, whose settings live in a
// temporary user folder; message boxes and file dialogs are answered by the test.
class RecipientsImportTest : public testing::Test, protected OperatorAnswers {
 protected:
  RecipientsImportTest() {
    // Redirects user-scope INI settings before any window opens, so FormStorage reads and writes
    // only the temporary user folder.
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, userFolder_.path());
    for (const char* table : {"Clienti.d", "UfficioPostale.d", "AnagaAzienda.d"})
      std::filesystem::copy_file(std::filesystem::path(VZ_PROGRAM_DIR) / table, Path(table));
    module_ = std::make_unique<TDataModule1>(folder_.path().toStdString());
    Clienti().Append();
    Clienti().FieldByName("Descrizione")->SetAsString("Esistente");
    Clienti().Post();
    // Writes "Esistente" to the file, so every test's "before" bytes already contain it.
    module_->ArnoDatabase1->ApplyChanges();
    OpenWindow();
  }
  std::string Path(const std::string& name) const {
    return (std::filesystem::path(folder_.path().toStdString()) / name).string();
  }
  TArnoTable& Clienti() { return *module_->Clienti; }
  // The address book's window with the panel, shown as the window opens.
  void OpenWindow() {
    window_ = std::make_unique<QWidget>();
    window_->setObjectName(QStringLiteral("AnagaClienti"));
    // The panel and the FormStorage are children of the window, so closing or replacing the window
    // takes them with it. FormStorage brings the stored letters back when a new window is built.
    panel_ = new RecipientsImport(window_.get());
    panel_->SetClienti(Clienti(), *module_->ArnoDatabase1);
    new FormStorage(window_.get(), SettingsScope::User, RecipientsImport::StoredSettings());
    window_->show();
  }
  void CloseWindow() { window_->close(); }
  template <typename W = QLineEdit>
  W* Control(const char* name) {
    W* control = window_->findChild<W*>(QLatin1String(name));
    EXPECT_NE(control, nullptr) << name;
    return control;
  }
  void SetLetters(const std::vector<std::pair<const char*, const char*>>& letters) {
    for (const auto& [edit, text] : letters) Control(edit)->setText(QString::fromUtf8(text));
  }
  // Answers the next file dialog with `bytes` written to `name`.
  void Choose(const std::string& name, const std::string& bytes) {
    // Builds the full path inside the temporary program folder, so the import reads the file that
    // was just written.
    WriteFile(Path(name), bytes);
    dialogAnswer_ = QString::fromStdString(Path(name));
  }
  std::vector<std::string> Written(const char* field) {
    return WrittenColumn(Path("Clienti.d"), field);
  }
  std::string FileBytes() { return ReadFile(Path("Clienti.d")); }

  // Program folder holding copies of the tables; the module opens Clienti.d from here.
  QTemporaryDir folder_;
  // User settings folder, the target of the QSettings redirect in the constructor.
  QTemporaryDir userFolder_;
  std::unique_ptr<TDataModule1> module_;
  std::unique_ptr<QWidget> window_;
  RecipientsImport* panel_ = nullptr;
};

TEST_F(RecipientsImportTest, AppendsTheRowsFromTheFirstRowAndWritesTheTable) {
  const struct Case {
    const char* firstRow;
    std::vector<std::string> names;
  } kCases[] = {
      {"2", {"Esistente", "Anna Rossi", "Bruno Bianchi", "Carla Verdi"}},
      {"1", {"Esistente", "Nome", "Anna Rossi", "Bruno Bianchi", "Carla Verdi"}},
      // A whole number written with decimals is still that row.
      {"2,00", {"Esistente", "Anna Rossi", "Bruno Bianchi", "Carla Verdi"}},
  };
  SetLetters({{"IDDescrizione", "A"}, {"IDIndirizzo", "b"}, {"IDCitta", "C"}});
  Choose("destinatari.xls", SheetWorkbook({kSheet}));
  for (const Case& c : kCases) {
    // Each pass shrinks the table back to "Esistente" and writes it, so every case starts from the
    // same file.
    module_->ArnoDatabase1->ApplyChanges();
    Clienti().Last();
    while (Clienti().RecordCount() > 1) Clienti().Delete();
    module_->ArnoDatabase1->ApplyChanges();
    boxes_.clear();
    Control("CurrencyEdit1")->setText(QString::fromLatin1(c.firstRow));
    panel_->Importadatidaexcel1Click();
    // The letters are stored upper case ("b" becomes 'B'), one field='letter' pair per CRLF line.
    EXPECT_EQ(panel_->ImportaExcel().Mappings().Text(),
              "Descrizione='A'\r\nIndirizzo='B'\r\nCitta='C'\r\n");
    EXPECT_EQ(Values(Clienti(), "Descrizione"), c.names) << c.firstRow;
    EXPECT_EQ(Written("Descrizione"), c.names) << c.firstRow;
    // After a good run the table has no unsaved changes: everything was applied to the file.
    EXPECT_FALSE(Clienti().HasUnsavedChanges());
    ASSERT_EQ(boxes_.size(), 1u);
    EXPECT_EQ(boxes_[0].kind, MessageKind::Information);
    EXPECT_EQ(boxes_[0].text, "Importazione effettuata ");
  }
  // Trimmed on both sides; the recipient without a "DescriSuCC" takes its name.
  EXPECT_EQ(Written("Indirizzo")[2], "Corso Italia 12");
  EXPECT_EQ(Written("DescriSuCC")[2], "Bruno Bianchi");
  // One file dialog per case; the filter string's label|pattern pairs must reach Qt as two
  // filters, the first selected.
  ASSERT_EQ(dialogs_.size(), std::size(kCases));
  EXPECT_EQ(dialogs_[0].filters,
            ToQtFilters(QStringLiteral("Excel (xls)|*.xls|Excel (xlsx)|*.xlsx")));
  EXPECT_EQ(dialogs_[0].selectedFilter, 0);
}

TEST_F(RecipientsImportTest, WithoutLettersTheHeaderRowMapsTheColumns) {
  // No letters are set, so the header names Cap, Descrizione and Provincia pick the fields.
  // "Esistente" keeps an empty Cap and Provincia.
  Choose("intestati.xls", SheetWorkbook({{{"Cap", "Descrizione", "Provincia"},
                                          {"10100", "Anna Rossi", "TO"},
                                          {"20100", "Bruno Bianchi", "MI"}}}));
  panel_->Importadatidaexcel1Click();
  EXPECT_THAT(Written("Descrizione"), ElementsAre("Esistente", "Anna Rossi", "Bruno Bianchi"));
  EXPECT_THAT(Written("Cap"), ElementsAre("", "10100", "20100"));
  EXPECT_THAT(Written("Provincia"), ElementsAre("", "TO", "MI"));
}

TEST_F(RecipientsImportTest, AzzeraAnagraficheReplacesTheTable) {
  const struct Case {
    SheetTexts sheet;
    std::vector<std::string> names;
  } kCases[] = {
      {kSheet, {"Anna Rossi", "Bruno Bianchi", "Carla Verdi"}},
      // Only the header: the emptied table is written although nothing was added.
      {{kSheet[0]}, {}},
  };
  // With Azzera checked the old table, including "Esistente", is replaced by the sheet's rows.
  Control<QCheckBox>("CheckAzzera")->setChecked(true);
  SetLetters({{"IDDescrizione", "A"}});
  for (const Case& c : kCases) {
    Choose("destinatari.xls", SheetWorkbook({c.sheet}));
    panel_->Importadatidaexcel1Click();
    EXPECT_EQ(Values(Clienti(), "Descrizione"), c.names);
    EXPECT_EQ(Written("Descrizione"), c.names);
    ASSERT_FALSE(boxes_.empty());
    EXPECT_EQ(boxes_.back().text, "Importazione effettuata ");
  }
}

TEST_F(RecipientsImportTest, AFailedOrCancelledImportLeavesTheFileAndTheTable) {
  const std::string good = SheetWorkbook({kSheet});
  const struct Case {
    const char* name;
    std::string bytes;
    // With 0, CancellingDisplay cancels before the first row is counted; with 2, after two rows
    // have been added.
    int cancelAfter;  // rows imported before "Annulla"; -1 never
    MessageKind kind;
    const char* message;
  } kCases[] = {
      {"nuovo.xlsx", std::string("PK\x03\x04", 4) + std::string(200, 'x'), -1, MessageKind::Error,
       "Importazione non riuscita"},
      {"rotto.xls", good.substr(0, 700), -1, MessageKind::Error, "Importazione non riuscita"},
      {"annullato.xls", good, 0, MessageKind::Warning, "Importazione annullata"},
      {"interrotto.xls", good, 2, MessageKind::Warning, "Importazione annullata"},
  };
  // Azzera is checked, so even the emptying of the table must be undone on failure or cancel.
  Control<QCheckBox>("CheckAzzera")->setChecked(true);
  SetLetters({{"IDDescrizione", "A"}});
  const std::string before = FileBytes();
  for (const Case& c : kCases) {
    boxes_.clear();
    Choose(c.name, c.bytes);
    // The factory is called during the click, while c still names this pass's case.
    panel_->ImportaExcel().SetDisplayFactory([&]() -> std::unique_ptr<ImpDisplay> {
      if (c.cancelAfter < 0) return std::make_unique<NullImpDisplay>();
      return std::make_unique<CancellingDisplay>(c.cancelAfter);
    });
    panel_->Importadatidaexcel1Click();
    // The file bytes and the table both stay as before, with nothing left unsaved.
    EXPECT_EQ(FileBytes(), before) << c.name;
    EXPECT_THAT(Values(Clienti(), "Descrizione"), ElementsAre("Esistente")) << c.name;
    EXPECT_FALSE(Clienti().HasUnsavedChanges()) << c.name;
    ASSERT_EQ(boxes_.size(), 1u) << c.name;
    EXPECT_EQ(boxes_[0].kind, c.kind) << c.name;
    // Only the start of the text is compared, since a failure message may carry details after it.
    EXPECT_TRUE(boxes_[0].text.startsWith(QLatin1String(c.message))) << c.name;
  }
}

TEST_F(RecipientsImportTest, RefusesBadLettersAndFirstRowsBeforeAnythingChanges) {
  const struct Case {
    const char* letters;
    const char* firstRow;
    bool dialogShown;
    const char* message;
  } kCases[] = {
      {"1", "2", false, "\"Cod. Fiscale\""},
      {"A'", "2", false, "\"Cod. Fiscale\""},
      {"ABCD", "2", false, "\"Cod. Fiscale\""},
      {"\xC3\x88", "2", false, "\"Cod. Fiscale\""},
      {"AB", "2,5", true, "'2,5' is not a valid integer value"},
  };
  Control<QCheckBox>("CheckAzzera")->setChecked(true);
  Choose("destinatari.xls", SheetWorkbook({kSheet}));
  const std::string before = FileBytes();
  for (const Case& c : kCases) {
    dialogs_.clear();
    SetLetters({{"IDDescrizione", "A"}, {"IDCodiceFiscale", c.letters}});
    Control("CurrencyEdit1")->setText(QString::fromLatin1(c.firstRow));
    try {
      // A refusal leaves the click handler as an exception rather than a message box, which is why
      // boxes_ stays empty at the end.
      panel_->Importadatidaexcel1Click();
      ADD_FAILURE() << "accepted " << c.letters << " " << c.firstRow;
    } catch (const Exception& e) {
      EXPECT_THAT(e.what(), ::testing::HasSubstr(c.message));
    }
    EXPECT_EQ(dialogs_.size(), c.dialogShown ? 1u : 0u) << c.letters;
    EXPECT_THAT(Values(Clienti(), "Descrizione"), ElementsAre("Esistente")) << c.letters;
    // The file is unchanged even with Azzera checked.
    EXPECT_EQ(FileBytes(), before);
  }
  EXPECT_TRUE(boxes_.empty());
}

TEST_F(RecipientsImportTest, ACancelledDialogEndsTheCommand) {
  SetLetters({{"IDDescrizione", "A"}});
  Control<QCheckBox>("CheckAzzera")->setChecked(true);
  const std::string before = FileBytes();
  // With no file chosen the dialog is cancelled, and the command stops without a message or any
  // change.
  panel_->Importadatidaexcel1Click();
  EXPECT_EQ(dialogs_.size(), 1u);
  EXPECT_TRUE(boxes_.empty());
  EXPECT_EQ(FileBytes(), before);
  EXPECT_THAT(Values(Clienti(), "Descrizione"), ElementsAre("Esistente"));
}

TEST_F(RecipientsImportTest, TheLettersAndAzzeraAreRestoredOnReopening) {
  const std::pair<const char*, const char*> kStored[] = {
      {"IDCodice", "A"},        {"IDDescrizione", "B"},  {"IDIndirizzo", "C"},
      {"IDCap", "D"},           {"IDCitta", "E"},        {"IDProvincia", "F"},
      {"IDCodiceFiscale", "G"}, {"IDDescrizione1", "H"}, {"IDDescrizione2", "I"},
      {"IDContatto", "J"},      {"IDImporto", "K"}};
  // Sets the eleven letter edits that must survive reopening.
  for (const auto& [edit, text] : kStored) SetLetters({{edit, text}});
  // These two edits and the first row are also changed, but they must come back empty and at 2
  // respectively.
  SetLetters({{"IDIndirizzo1", "L"}, {"IDNCivico", "M"}});
  Control("CurrencyEdit1")->setText(QStringLiteral("5"));
  Control<QCheckBox>("CheckAzzera")->setChecked(true);
  // Closing saves the panel's settings and the new window restores them, all within the temporary
  // user folder.
  CloseWindow();
  OpenWindow();
  for (const auto& [edit, text] : kStored) EXPECT_EQ(Control(edit)->text(), text) << edit;
  EXPECT_EQ(Control("IDIndirizzo1")->text(), "");
  EXPECT_EQ(Control("IDNCivico")->text(), "");
  EXPECT_EQ(Control("CurrencyEdit1")->text(), "2");
  EXPECT_TRUE(Control<QCheckBox>("CheckAzzera")->isChecked());
}

TEST_F(RecipientsImportTest, ThePanelShowsAndHides) {
  EXPECT_FALSE(panel_->isVisible());
  // The panel is hidden until its configuration command, and then shows at 188 pixels high.
  panel_->ConfiguracolonneExcel1Click();
  EXPECT_TRUE(panel_->isVisible());
  EXPECT_EQ(panel_->height(), 188);
  // SpeedButton3 hides the panel again, and Button3 is never shown even with the panel open.
  Control<QAbstractButton>("SpeedButton3")->click();
  EXPECT_FALSE(panel_->isVisible());
  EXPECT_FALSE(Control<QAbstractButton>("Button3")->isVisible());
}

TEST_F(RecipientsImportTest, TheDBaseImportMergesByNumberBlanksHeadersAndDropsStatRows) {
  using dbftest::DbfWriter;
  DbfWriter dbf(0x03, {{"FPROG", 'N', 4},
                       {"FDESI", 'C', 20},
                       {"FNCIP", 'C', 10},
                       {"FINDI", 'C', 20},
                       {"FLOCA", 'C', 20},
                       {"FSTAT", 'C', 5}});
  // Record 1 holds the column names as values, so its fields end up blank. Number 2 appears twice,
  // and the later record replaces the earlier. Carla and Dario carry "C" in FSTAT.
  dbf.Record({"   1", "FDESI", "FNCIP", "FINDI", "FLOCA", ""})
      .Record({"   2", "Bruno", "", "Via Po", "Torino", ""})
      .Record({"   3", "Carla", "", "", "", "C"})
      .Record({"   4", "Dario", "", "", "", "C"})
      .Record({"   5", "Elena", "", "", "", ""})
      .Record({"   2", "Bruno Bis", "", "Via Po 2", "Torino", ""});
  Choose("anagrafe.dbf", dbf.Bytes());
  // Through its never shown button, which is bound to the handler all the same.
  auto* button = Control<QAbstractButton>("Button3");
  // A "no" to the opening question ends the command before any file dialog is shown.
  answer_ = false;
  button->click();
  EXPECT_TRUE(dialogs_.empty());
  answer_ = true;
  button->click();
  // The second press shows its question as the second box, after the first press's question.
  ASSERT_EQ(boxes_.size(), 2u);
  EXPECT_EQ(boxes_[1].text, "Sei sicuro di continuare ?");
  // Carla and Dario, next to each other in the order by name, both go.
  EXPECT_THAT(Written("Numero"), ElementsAre("", "1", "2", "5"));
  EXPECT_THAT(Written("Descrizione"), ElementsAre("Esistente", "", "Bruno Bis", "Elena"));
  EXPECT_THAT(Written("Indirizzo"), ElementsAre("", "", "Via Po 2", ""));
  // No column of the dBase file fills Contatti, so it stays empty on every row.
  EXPECT_THAT(Written("Contatti"), ElementsAre("", "", "", ""));
  EXPECT_FALSE(Clienti().HasUnsavedChanges());
}

// The import as the operator reaches it: the address book's "Importa" menu.
class RecipientsImportTest_AddressBook : public AnagaClientiFixture {
 protected:
  static void Trigger(TAnagaClienti& window, const char* entry) {
    // The action is found by object name inside the "Importa" menu. Settle() then lets the
    // command's queued work finish before the checks.
    auto* action = window.ImportaMenu()->findChild<QAction*>(QLatin1String(entry));
    ASSERT_NE(action, nullptr) << entry;
    action->trigger();
    Settle();
  }
  // Types each letters edit's text into it, as the operator does.
  static void TypeLetters(TAnagaClienti& window,
                          const std::vector<std::pair<const char*, const char*>>& letters) {
    for (const auto& [edit, text] : letters)
      QTest::keyClicks(window.findChild<QLineEdit*>(QLatin1String(edit)), text);
  }
  // The sheet rows `first` to `last`.
  static std::vector<int> Rows(int first, int last) {
    std::vector<int> rows;
    for (int row = first; row <= last; ++row) rows.push_back(row);
    return rows;
  }
};

TEST_F(RecipientsImportTest_AddressBook, ImportaImportsAndTheLettersComeBackAtTheNextOpening) {
  // The workbook sits in the fixture's folder, and dialogAnswer_ makes it the file chosen by the
  // import.
  const std::string workbook = (Folder() / "destinatari.xls").string();
  WriteFile(workbook, SheetWorkbook({kSheet}));
  dialogAnswer_ = QString::fromStdString(workbook);
  const std::vector<std::string> names = {"Rossi",      "Bianchi",       "Verdi",
                                          "Anna Rossi", "Bruno Bianchi", "Carla Verdi"};
  // The address book already holds Rossi, Bianchi and Verdi, from Como, Ancona and Bari; the three
  // sheet rows are added after them.
  OpenRubrica([&](TAnagaClienti& window) {
    QStringList entries;
    for (const QAction* action : window.ImportaMenu()->actions())
      entries.append(action->isSeparator() ? QStringLiteral("-") : action->text());
    // Three entries: the import command, a separator, and the command that shows the column panel.
    EXPECT_EQ(entries, QStringList({"Importa dati da excel", "-", "Configura colonne Excel"}));
    auto* panel = window.findChild<QWidget*>(QStringLiteral("Panel2"));
    ASSERT_NE(panel, nullptr);
    EXPECT_FALSE(panel->isVisible());
    Trigger(window, "ConfiguracolonneExcel1");
    EXPECT_TRUE(panel->isVisible());
    // The panel's top is lower in the window than the grid's, so it opens below the grid.
    EXPECT_GT(panel->mapTo(&window, QPoint()).y(), window.Grid().mapTo(&window, QPoint()).y());
    // Typed in lower case; the import and the next opening both see them as upper case.
    QTest::keyClicks(window.findChild<QLineEdit*>(QStringLiteral("IDDescrizione")), "a");
    QTest::keyClicks(window.findChild<QLineEdit*>(QStringLiteral("IDCitta")), "c");
    Trigger(window, "Importadatidaexcel1");
    ASSERT_FALSE(boxes_.empty());
    EXPECT_EQ(boxes_.back().text, "Importazione effettuata ");
    EXPECT_EQ(Values(Clienti(), "Descrizione"), names);
    EXPECT_EQ(WrittenColumn((Folder() / "Clienti.d").string(), "Citta"),
              std::vector<std::string>({"Como", "Ancona", "Bari", "Torino", "Milano", "Firenze"}));
  });
  // A second opening of the address book restores the letters typed in the first.
  OpenRubrica([&](TAnagaClienti& window) {
    EXPECT_EQ(window.findChild<QLineEdit*>(QStringLiteral("IDDescrizione"))->text(), "A");
    EXPECT_EQ(window.findChild<QLineEdit*>(QStringLiteral("IDCitta"))->text(), "C");
  });
  // After both windows have closed, the file still holds all six names.
  EXPECT_EQ(WrittenColumn((Folder() / "Clienti.d").string(), "Descrizione"), names);
}

TEST_F(RecipientsImportTest_AddressBook, TheRowsReachTheFileOnlyAtTheEndOfTheRun) {
  using dbftest::DbfWriter;
  DbfWriter dbf(0x03, {{"FPROG", 'N', 4}, {"FDESI", 'C', 20}, {"FSTAT", 'C', 5}});
  dbf.Record({"   1", "Bruno", ""}).Record({"   2", "Carla", ""});
  const struct {
    const char* name;
    std::string bytes;
    // Picks the import component whose after-record hook is watched in this case.
    std::function<TImportBaseComponent&(RecipientsImport&)> importer;
    std::function<void(TAnagaClienti&)> command;
  } kCases[] = {
      {"destinatari.xls", SheetWorkbook({kSheet}),
       [](RecipientsImport& panel) -> TImportBaseComponent& { return panel.ImportaExcel(); },
       [](TAnagaClienti& window) { Trigger(window, "Importadatidaexcel1"); }},
      // Through the never shown button's handler.
      {"anagrafe.dbf", dbf.Bytes(),
       [](RecipientsImport& panel) -> TImportBaseComponent& { return panel.ImportFromDBF1(); },
       [](TAnagaClienti& window) { window.ImportRecipients().Button3Click(); }},
  };
  const std::string file = (Folder() / "Clienti.d").string();
  OpenRubrica([&](TAnagaClienti& window) {
    window.findChild<QLineEdit*>(QStringLiteral("IDDescrizione"))->setText(QStringLiteral("A"));
    for (const auto& c : kCases) {
      SCOPED_TRACE(c.name);
      const std::string path = (Folder() / c.name).string();
      WriteFile(path, c.bytes);
      dialogAnswer_ = QString::fromStdString(path);
      const std::string before = ReadFile(file);
      int rows = 0;
      int written = 0;
      // After each imported record, the hook counts the row and compares the file with its bytes
      // before the run.
      c.importer(window.ImportRecipients()).OnAfterRecordEvent = [&](TImportBaseComponent&, bool&) {
        ++rows;
        written += ReadFile(file) == before ? 0 : 1;
      };
      c.command(window);
      EXPECT_GE(rows, 2);
      // The file did not change while the rows were being read, yet differs once the command has
      // ended.
      EXPECT_EQ(written, 0);
      EXPECT_NE(ReadFile(file), before);
    }
  });
}

// One bad row fails the whole run, so a corrected workbook can be imported again without
// duplicates; the run still reads on, and the message names every row that failed.
TEST_F(RecipientsImportTest_AddressBook, RowsThatFailAreNamedAndNothingIsImported) {
  const struct Case {
    const char* file;
    int firstRow;            // "N° di 1° Riga": 2 below a row of headings, 1 with none
    int rows;                // data rows, from the first row
    std::vector<int> bad;    // sheet rows whose amount is no number
    bool azzera;             // "Azzera anagrafiche"
    std::vector<int> named;  // the sheet rows the message names
    const char* tail;        // the message's last line, when it counts the rest
  } kCases[] = {
      {"una.xls", 2, 5, {4}, false, {4}, nullptr},
      {"senza_titoli.xls", 1, 4, {1, 3}, false, {1, 3}, nullptr},
      {"due.xls", 2, 10, {6, 9}, false, {6, 9}, nullptr},
      {"molte.xls", 2, 30, Rows(2, 26), true, Rows(2, 21), "\u2026 e altri 5"},
  };
  const std::string file = (Folder() / "Clienti.d").string();
  const std::string before = ReadFile(file);
  OpenRubrica([&](TAnagaClienti& window) {
    // Column C is the amount, so a text there cannot be read as a number.
    TypeLetters(window, {{"IDDescrizione", "a"}, {"IDCitta", "b"}, {"IDImporto", "c"}});
    for (const Case& c : kCases) {
      SCOPED_TRACE(c.file);
      window.findChild<QCheckBox*>(QStringLiteral("CheckAzzera"))->setChecked(c.azzera);
      window.findChild<QLineEdit*>(QStringLiteral("CurrencyEdit1"))
          ->setText(QString::number(c.firstRow));
      SheetTexts sheet;
      // Only a first row of 2 needs a header row above the data.
      if (c.firstRow == 2) sheet.push_back({"Nome", "Citta", "Importo"});
      for (int row = c.firstRow; row < c.firstRow + c.rows; ++row) {
        const bool bad = std::find(c.bad.begin(), c.bad.end(), row) != c.bad.end();
        // Good rows carry 12 as the amount, and bad rows carry a text the engine refuses as a
        // number.
        sheet.push_back({"Cliente " + std::to_string(row), "Roma", bad ? "NON NUMERO" : "12"});
      }
      const std::string path = (Folder() / c.file).string();
      WriteFile(path, SheetWorkbook({sheet}));
      dialogAnswer_ = QString::fromStdString(path);
      boxes_.clear();
      Trigger(window, "Importadatidaexcel1");
      // The first line gives the count of bad rows; each named row then adds a line with its sheet
      // row, field, column letter and the engine's reason.
      QString expected =
          QString::fromUtf8(
              "Importazione non riuscita: l'anagrafica non \xC3\xA8 stata modificata.\n"
              "Righe con errori: %1")
              .arg(c.bad.size());
      for (int row : c.named)
        expected += QStringLiteral("\nRiga %1, Importo (colonna C): %2").arg(row).arg(kNotANumber);
      if (c.tail != nullptr) expected += QStringLiteral("\n") + QString::fromUtf8(c.tail);
      ASSERT_EQ(boxes_.size(), 1u);
      EXPECT_EQ(boxes_[0].kind, MessageKind::Error);
      EXPECT_EQ(boxes_[0].text.toStdString(), expected.toStdString());
      // Nothing reaches the file, and the three original recipients remain, even when Azzera was
      // checked.
      EXPECT_EQ(ReadFile(file), before);
      EXPECT_THAT(Column("Descrizione"), ElementsAre("Rossi", "Bianchi", "Verdi"));
      EXPECT_FALSE(Clienti().HasUnsavedChanges());
    }
  });
}

}  // namespace
}  // namespace vz::test
