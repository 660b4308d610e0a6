/*
 * Tests DBLineEdit bound to the "Nome" field of a BoundBatch. The first keystroke starts an insert
 * or an edit, and the text reaches the field when the focus leaves or when the dataset posts. The
 * tests also check Enter cycling the focus, length limits and capitals, pasting, read-only edits,
 * a field that refuses text, and the euro sign's 8-bit form. The second edit, `next`, gives the
 * focus a place to go.
 */
#include <gtest/gtest.h>

#include <QClipboard>
#include <QTest>
#include <QVBoxLayout>

#include "DBControlFixture.h"
#include "widgets/DBLineEdit.h"
#include "widgets/TextConversion.h"

namespace vz::test {
namespace {

class DBLineEditTest : public ::testing::Test {
 protected:
  DBLineEditTest() {
    auto* layout = new QVBoxLayout(&window);
    layout->addWidget(edit);
    layout->addWidget(next);
    edit->setDataSource(&batch.source);
    edit->setDataField("Nome");
  }

  // Types `text` one character at a time, as keys without a key code (QTest knows only ASCII).
  static void Type(QWidget* widget, const QString& text) {
    // Each character is sent with its text and no key code, so the edit inserts it just as typed,
    // "à" and "€" included.
    for (QChar c : text)
      QTest::sendKeyEvent(QTest::Click, widget, Qt::Key_unknown, QString(c), Qt::NoModifier);
  }

  void Focus(QWidget* widget) {
    widget->setFocus(Qt::TabFocusReason);
    QApplication::processEvents();
  }

  BoundBatch batch;
  TestWindow window;
  DBLineEdit* edit = new DBLineEdit;
  DBLineEdit* next = new DBLineEdit;
};

TEST_F(DBLineEditTest, TypingIntoAnEmptyDatasetInsertsAndLeavingWritesTheField) {
  ASSERT_TRUE(window.ShowActive());
  Focus(edit);
  std::string seenOnExit = "not called";
  // The handler reads the field, so the test sees whether the text was written before exited
  // fired.
  QObject::connect(edit, &DBLineEdit::exited, [&] { seenOnExit = batch.nome->AsString(); });

  QTest::keyClicks(edit, "Rossi");
  EXPECT_EQ(batch.data.State(), dsInsert);
  EXPECT_TRUE(batch.nome->IsNull());  // nothing written while typing

  Focus(next);
  EXPECT_EQ(seenOnExit, "Rossi");
  batch.data.Post();
  EXPECT_EQ(batch.data.RecordCount(), 1);
  EXPECT_EQ(batch.nome->AsString(), "Rossi");
}

// A value wider than its edit is read from its start, on every record it shows.
TEST_F(DBLineEditTest, LongValuesShowTheirStart) {
  // At 40 pixels the values are wider than the edit, so the test sees where the cursor, and hence
  // the view, starts.
  edit->setFixedWidth(40);
  batch.AddNames({"Direzione Ge", "Ufficio Post"});
  ASSERT_TRUE(window.ShowActive());
  Focus(next);
  for (batch.data.First(); !batch.data.Eof(); batch.data.Next()) {
    EXPECT_EQ(edit->text().toStdString(), batch.nome->AsString());
    EXPECT_EQ(edit->cursorPosition(), 0) << batch.nome->AsString();
  }
}

TEST_F(DBLineEditTest, FirstKeystrokeEditsTheShownRecordAndPostWritesPendingText) {
  batch.AddNames({"Bianchi", "Verdi"});
  batch.data.First();
  EXPECT_EQ(edit->text(), "Bianchi");
  ASSERT_TRUE(window.ShowActive());
  Focus(edit);
  edit->setCursorPosition(0);

  // Delete with the cursor at 0 removes the "B".
  QTest::keyClick(edit, Qt::Key_Delete);
  EXPECT_EQ(batch.data.State(), dsEdit);
  EXPECT_EQ(edit->text(), "ianchi");
  batch.data.Post();  // the dataset asks the edit for its pending text
  EXPECT_EQ(batch.nome->AsString(), "ianchi");
  batch.data.Next();
  EXPECT_EQ(edit->text(), "Verdi");
}

TEST_F(DBLineEditTest, EnterMovesToTheNextControl) {
  ASSERT_TRUE(window.ShowActive());
  Focus(edit);
  QTest::keyClick(edit, Qt::Key_Return);
  EXPECT_TRUE(next->hasFocus());
  QTest::keyClick(next, Qt::Key_Enter);  // the keypad key too, and round to the first
  EXPECT_TRUE(edit->hasFocus());
}

TEST_F(DBLineEditTest, UpperCaseAndMaximumLength) {
  struct Case {
    int maxChars;
    bool upper;
    const char* typed;
    const char* stored;
  };
  const Case kCases[] = {
      {0, false, "Via dei Mille 1234", "Via dei Mill"},  // the field's 12 characters
      {5, false, "Roma123", "Roma1"},
      {0, true, "pàpà sr", "PÀPÀ SR"},
      {2, true, "mi", "MI"},
  };
  ASSERT_TRUE(window.ShowActive());
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.typed);
    // Each case after the first finds the previous case's insert still open; cancelling it makes
    // every case start from an empty dataset.
    if (batch.data.State() == dsInsert) batch.data.Cancel();
    edit->setMaxChars(c.maxChars);
    edit->setUpperCase(c.upper);
    Focus(edit);
    Type(edit, QString::fromUtf8(c.typed));
    Focus(next);
    // The field holds 8-bit text, so the expected value goes through ToAnsi.
    EXPECT_EQ(batch.nome->AsString(), ToAnsi(QString::fromUtf8(c.stored)));
  }
}

TEST_F(DBLineEditTest, PastingByMouseStartsEditingLikeTyping) {
  batch.AddNames({"Neri"});
  QGuiApplication::clipboard()->setText("Gialli");
  edit->selectAll();
  edit->paste();  // what the context menu runs
  EXPECT_EQ(batch.data.State(), dsEdit);
  batch.data.Post();
  EXPECT_EQ(batch.nome->AsString(), "Gialli");
}

TEST_F(DBLineEditTest, ReadOnlyEditNeverStartsEditing) {
  batch.AddNames({"Neri"});
  // In a read-only edit, neither typed keys nor Backspace start an edit or change the text.
  edit->setReadOnly(true);
  ASSERT_TRUE(window.ShowActive());
  Focus(edit);
  QTest::keyClicks(edit, "x");
  QTest::keyClick(edit, Qt::Key_Backspace);
  EXPECT_EQ(batch.data.State(), dsBrowse);
  EXPECT_EQ(edit->text(), "Neri");
}

TEST_F(DBLineEditTest, AFieldThatRefusesTheTextKeepsTheFocusAndShowsOneErrorBox) {
  MessageLog log;
  // "Pezzi" refuses "abc"; leaving then shows one error box naming the text, keeps the focus in
  // the edit and does not fire exited.
  edit->setDataField("Pezzi");
  ASSERT_TRUE(window.ShowActive());
  Focus(edit);
  bool exited = false;
  QObject::connect(edit, &DBLineEdit::exited, [&] { exited = true; });
  QTest::keyClicks(edit, "abc");
  Focus(next);
  ASSERT_EQ(log.boxes.size(), 1u);
  EXPECT_EQ(log.boxes[0].kind, MessageKind::Error);
  EXPECT_TRUE(log.boxes[0].text.contains("abc"));
  EXPECT_FALSE(exited);
  EXPECT_TRUE(edit->hasFocus());
}

TEST_F(DBLineEditTest, EuroSignTravelsAsWindows1252) {
  ASSERT_TRUE(window.ShowActive());
  Focus(edit);
  Type(edit, QString::fromUtf8("10 €"));
  Focus(next);
  // Per the test's name, the field holds the euro sign as byte 0x80 of Windows-1252.
  EXPECT_EQ(batch.nome->AsString(), "10 \x80");
  batch.data.Post();
  batch.data.First();
  // `next` is bound to no field, so it stays empty and only the bound edit shows the value
  // converted back.
  EXPECT_EQ(next->text(), QString());
  EXPECT_EQ(edit->text(), QString::fromUtf8("10 €"));
}

}  // namespace
}  // namespace vz::test
