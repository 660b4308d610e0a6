/*
 * Tests DBInspector, rows of captions and editors bound through a data source to fields of an
 * in-memory table. The tests cover where captions and editors are placed, categories that fold,
 * typing that edits or inserts records, Enter moving to the next row, capitals, edit buttons,
 * focusing a row by its field name, and memo rows. The fixture adds every row before
 * setDataSource, and the extra line edit gives the focus somewhere to go so that an editor writes
 * its text.
 */
#include <gtest/gtest.h>

#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QSignalSpy>
#include <QTest>
#include <QToolButton>
#include <QVBoxLayout>

#include "DBControlFixture.h"
#include "db/DataSource.h"
#include "db/Field.h"
#include "storage/ArnoTable.h"
#include "widgets/DBInspector.h"

namespace vz::test {
namespace {

// Row indexes of the company-like inspector below.
enum { kDescrizione, kCodiceFiscale, kLocalita, kImporto, kTelefono, kEmail };

// Gives `widget` the focus as a click or Tab would, and lets the focus change happen.
void Focus(QWidget* widget) {
  // Focus changes are handled through events, so processEvents runs them before the test checks
  // what they did.
  widget->setFocus(Qt::TabFocusReason);
  QApplication::processEvents();
}

// An inspector over a table held in memory, in a shown window beside another control: rows
// Descrizione, Codice Fiscale (capitals, hint), Località (edit button), the Importo row
// captioned by its field's display label, and a category "Contatti" with Telefono and Email.
class DBInspectorTest : public ::testing::Test {
 protected:
  DBInspectorTest() {
    table.SetName("AnaAzienda");
    table.FieldDefs().Add("Descrizione", ftString, 60);
    table.FieldDefs().Add("CodiceFiscale", ftString, 16);
    table.FieldDefs().Add("Localita", ftString, 20);
    table.FieldDefs().Add("Importo", ftFloat);
    table.FieldDefs().Add("Telefono", ftString, 20);
    table.FieldDefs().Add("Email", ftString, 60);
    table.Open();
    // The Importo row is given no caption, so it is expected to show this display label.
    table.FieldByName("Importo")->SetDisplayLabel("Importo Affrancatura");
    source.SetDataSet(&table);

    inspector->setDividerPosition(225);
    inspector->addRow({"Descrizione", "Descrizione"});
    inspector->addRow({.caption = "Codice Fiscale",
                       .fieldName = "CodiceFiscale",
                       .hint = "Codice in maiuscolo",
                       .upperCase = true});
    inspector->addRow({.caption = "Localit\u00e0", .fieldName = "Localita", .editButton = true});
    // The designated initializers name only the members they set; every other member of
    // InspectorRow keeps its default.
    inspector->addRow({.fieldName = "Importo", .editor = InspectorRow::Number});
    // beginCategory returns an index that isExpanded and setExpanded take later.
    contatti = inspector->beginCategory("Contatti");
    inspector->addRow({"Telefono", "Telefono"});
    inspector->addRow({"Email", "Email"});
    inspector->endCategory();
    inspector->setDataSource(&source);

    auto* layout = new QVBoxLayout(&window);
    layout->addWidget(inspector);
    layout->addWidget(outside);
    window.resize(420, 260);
  }

  void AddCompany(const char* descrizione) {
    table.Append();
    table.FieldByName("Descrizione")->SetAsString(descrizione);
    table.Post();
  }
  // qobject_cast gives null where the row's editor is not a QLineEdit.
  QLineEdit* Edit(int row) { return qobject_cast<QLineEdit*>(inspector->editor(row)); }
  std::string Value(const char* field) { return table.FieldByName(field)->AsString(); }

  TArnoTable table;
  TDataSource source;
  TestWindow window;
  DBInspector* inspector = new DBInspector;
  QLineEdit* outside = new QLineEdit;
  int contatti = -1;
};

TEST_F(DBInspectorTest, RowsShowTheirCaptionsLeftOfTheDividerAndFoldWithTheirCategory) {
  ASSERT_TRUE(window.ShowActive());
  const QStringList captions = {"Descrizione",          "Codice Fiscale", "Localit\u00e0",
                                "Importo Affrancatura", "Telefono",       "Email"};
  ASSERT_EQ(inspector->rowCount(), captions.size());
  for (int row = 0; row < inspector->rowCount(); ++row) {
    EXPECT_EQ(inspector->caption(row), captions[row]);
    EXPECT_EQ(inspector->rowWidget(row)->height(), 20) << row;
    // With the divider at 225, each editor starts at 226: the divider, then its one-pixel line.
    EXPECT_EQ(inspector->editor(row)->x(), 226) << row;  // the divider, then its line
    // The caption's text fits its row, also where a category's rows stand in.
    EXPECT_LE(inspector->rowWidget(row)->findChild<QLabel*>()->sizeHint().height(), 20) << row;
  }
  EXPECT_EQ(inspector->editor(kCodiceFiscale)->toolTip(), "Codice in maiuscolo");
  EXPECT_EQ(inspector->rowWidget(kCodiceFiscale)->findChild<QLabel*>()->toolTip(),
            "Codice in maiuscolo");
  EXPECT_NE(inspector->editButton(kLocalita), nullptr);
  EXPECT_EQ(inspector->editButton(kDescrizione), nullptr);

  // The first QToolButton in the inspector's widget is expected to be the category's header.
  auto* header = inspector->widget()->findChild<QToolButton*>();
  ASSERT_NE(header, nullptr);
  EXPECT_EQ(header->text(), "Contatti");
  // Folding Contatti hides only its own rows; Importo, outside the category, stays visible.
  QTest::mouseClick(header, Qt::LeftButton);
  EXPECT_FALSE(inspector->isExpanded(contatti));
  EXPECT_FALSE(inspector->rowWidget(kTelefono)->isVisible());
  EXPECT_FALSE(inspector->rowWidget(kEmail)->isVisible());
  EXPECT_TRUE(inspector->rowWidget(kImporto)->isVisible());
  QTest::mouseClick(header, Qt::LeftButton);
  EXPECT_TRUE(inspector->rowWidget(kEmail)->isVisible());
}

TEST_F(DBInspectorTest, TypingEditsTheRecordEnterMovesOnAndPostStoresTheRows) {
  AddCompany("Ditta Srl");
  ASSERT_TRUE(window.ShowActive());
  EXPECT_EQ(Edit(kDescrizione)->text(), "Ditta Srl");
  Focus(Edit(kDescrizione));
  Edit(kDescrizione)->selectAll();
  QTest::keyClicks(Edit(kDescrizione), "Nuova Ditta");
  EXPECT_EQ(table.State(), dsEdit);
  // Return moves to CodiceFiscale; the keypad Enter and then Return move on twice more, past
  // Localita to Importo.
  QTest::keyClick(Edit(kDescrizione), Qt::Key_Return);
  EXPECT_EQ(inspector->focusedField(), "CodiceFiscale");
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Enter);
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
  EXPECT_EQ(inspector->focusedField(), "Importo");
  // The comma is taken as the decimal separator, and the number stored is 2.5.
  QTest::keyClicks(QApplication::focusWidget(), "2,5");

  table.Post();
  EXPECT_EQ(table.State(), dsBrowse);
  EXPECT_EQ(table.RecordCount(), 1);
  EXPECT_EQ(Value("Descrizione"), "Nuova Ditta");
  EXPECT_DOUBLE_EQ(table.FieldByName("Importo")->AsFloat(), 2.5);
}

TEST_F(DBInspectorTest, CancelDropsTheEditAndShowsTheStoredValues) {
  AddCompany("Ditta Srl");
  ASSERT_TRUE(window.ShowActive());
  Focus(Edit(kLocalita));
  QTest::keyClicks(Edit(kLocalita), "Roma");
  Focus(outside);  // the row's text reaches its field
  EXPECT_EQ(Value("Localita"), "Roma");

  // Cancelling drops the field's value, and both editors show the stored record again.
  table.Cancel();
  EXPECT_EQ(table.State(), dsBrowse);
  EXPECT_EQ(Value("Localita"), "");
  EXPECT_EQ(Edit(kLocalita)->text(), "");
  EXPECT_EQ(Edit(kDescrizione)->text(), "Ditta Srl");
}

TEST_F(DBInspectorTest, TheCapitalsRowWritesUpperCase) {
  AddCompany("Ditta Srl");
  ASSERT_TRUE(window.ShowActive());
  Focus(Edit(kCodiceFiscale));
  QTest::keyClicks(Edit(kCodiceFiscale), "rssmra80a01h501u");
  // Lower-case keys appear in capitals in the editor, and the same text reaches the field.
  EXPECT_EQ(Edit(kCodiceFiscale)->text(), "RSSMRA80A01H501U");
  table.Post();
  EXPECT_EQ(Value("CodiceFiscale"), "RSSMRA80A01H501U");
}

TEST_F(DBInspectorTest, TheEditButtonReportsItsRowAndLeavesTheFocusWhereItWas) {
  AddCompany("Ditta Srl");
  ASSERT_TRUE(window.ShowActive());
  Focus(Edit(kDescrizione));
  QSignalSpy clicks(inspector, &DBInspector::editButtonClicked);
  QTest::mouseClick(inspector->editButton(kLocalita), Qt::LeftButton);
  ASSERT_EQ(clicks.size(), 1);
  // The signal carries the row index of the button clicked.
  EXPECT_EQ(clicks[0][0].toInt(), kLocalita);
  EXPECT_EQ(inspector->focusedField(), "Descrizione");
  EXPECT_EQ(table.State(), dsBrowse);  // the button itself edits nothing
}

TEST_F(DBInspectorTest, FocusingAFieldUnfoldsItsCategoryAndTheFocusedFieldIsReported) {
  ASSERT_TRUE(window.ShowActive());
  inspector->setExpanded(contatti, false);
  Focus(outside);
  EXPECT_EQ(inspector->focusedField(), "");

  // A matching name unfolds its category and moves the focus there; an unknown name returns false
  // and leaves the focus where it was.
  EXPECT_TRUE(inspector->focusField("telefono"));  // names without regard to case
  QApplication::processEvents();
  EXPECT_TRUE(inspector->isExpanded(contatti));
  EXPECT_TRUE(inspector->editor(kTelefono)->hasFocus());
  EXPECT_EQ(inspector->focusedField(), "Telefono");
  EXPECT_FALSE(inspector->focusField("Fax"));
  EXPECT_EQ(inspector->focusedField(), "Telefono");
}

TEST_F(DBInspectorTest, TypingIntoAnEmptyTableInsertsItsRecord) {
  ASSERT_TRUE(window.ShowActive());
  EXPECT_TRUE(table.IsEmpty());
  Focus(Edit(kTelefono));
  QTest::keyClicks(Edit(kTelefono), "06 123456");
  EXPECT_EQ(table.State(), dsInsert);
  table.Post();
  EXPECT_EQ(table.RecordCount(), 1);
  EXPECT_EQ(Value("Telefono"), "06 123456");
}

// A memo row over a table, whose memo values go through its blob streams.
class DBInspectorTest_Memo : public ::testing::Test {
 protected:
  DBInspectorTest_Memo() {
    data.SetName("Clienti");
    data.FieldDefs().Add("Nome", ftString, 20);
    data.FieldDefs().Add("Note", ftMemo);
    data.Open();
    source.SetDataSet(&data);
    inspector->setDividerPosition(225);
    inspector->addRow({"Nome", "Nome"});
    inspector->addRow(
        {.caption = "Note", .fieldName = "Note", .editor = InspectorRow::Memo, .height = 40});
    inspector->setDataSource(&source);
    (new QVBoxLayout(&window))->addWidget(inspector);
  }

  // The memo row is the second one added, hence index 1.
  QPlainTextEdit* Memo() { return qobject_cast<QPlainTextEdit*>(inspector->editor(1)); }
  std::string Stored() { return data.FieldByName("Note")->AsString(); }

  TArnoTable data;
  TDataSource source;
  TestWindow window;
  DBInspector* inspector = new DBInspector;
};

TEST_F(DBInspectorTest_Memo, AMultiLineNoteIsInsertedStoredAndShownAgain) {
  ASSERT_TRUE(window.ShowActive());
  EXPECT_EQ(inspector->rowWidget(1)->height(), 40);
  Focus(Memo());
  QTest::keyClicks(Memo(), "Prima riga");
  EXPECT_EQ(data.State(), dsInsert);  // the first keystroke inserts into the empty dataset
  // Return in a memo starts a new line instead of moving to the next row.
  QTest::keyClick(Memo(), Qt::Key_Return);
  QTest::keyClicks(Memo(), "Seconda riga");
  EXPECT_EQ(inspector->focusedField(), "Note");  // Enter made a line, it did not move on
  data.Post();
  // The line break is stored as CR LF, and the editor shows it back as a plain newline.
  EXPECT_EQ(Stored(), "Prima riga\r\nSeconda riga");

  // The appended record has no note, so the memo is emptied when the record changes.
  data.AppendRecord({Variant::FromAnsi("Altro")});
  EXPECT_EQ(Memo()->toPlainText(), "");
  data.First();
  EXPECT_EQ(Memo()->toPlainText(), "Prima riga\nSeconda riga");
}

TEST_F(DBInspectorTest_Memo, EditingANoteAndCancellingKeepsTheStoredOne) {
  data.AppendRecord({Variant::FromAnsi("Rossi")});
  data.Edit();
  data.FieldByName("Note")->SetAsString("Vecchia");
  data.Post();
  ASSERT_TRUE(window.ShowActive());
  EXPECT_EQ(Memo()->toPlainText(), "Vecchia");
  Focus(Memo());
  // Moving the cursor to the end makes the typed text follow the old note.
  Memo()->moveCursor(QTextCursor::End);
  QTest::keyClicks(Memo(), " nota");
  EXPECT_EQ(data.State(), dsEdit);
  data.Cancel();
  EXPECT_EQ(Memo()->toPlainText(), "Vecchia");
  EXPECT_EQ(Stored(), "Vecchia");

  Focus(Memo());
  Memo()->selectAll();
  QTest::keyClick(Memo(), Qt::Key_Delete);
  data.Post();
  EXPECT_TRUE(data.FieldByName("Note")->IsNull());  // an emptied note stores no value
}

}  // namespace
}  // namespace vz::test
