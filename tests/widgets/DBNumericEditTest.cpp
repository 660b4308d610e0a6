/*
 * Tests a numeric edit that accepts only digits, one decimal comma and a sign, in free or
 * whole-number mode, and that reads and writes a currency field of a bound dataset. Keystrokes are
 * typed with QTest, and each case checks what remains in the edit.
 */
#include <gtest/gtest.h>

#include <QTest>
#include <QVBoxLayout>

#include "DBControlFixture.h"
#include "widgets/DBLabel.h"
#include "widgets/DBNumericEdit.h"

namespace vz::test {
namespace {

TEST(DBNumericEditTest, TakesItalianNumbersOnly) {
  struct Case {
    bool whole;
    const char* keys;
    const char* shown;
  };
  // In "1,2,3" the first comma is kept and the second dropped, giving "1,23". In "-7a" the letter
  // is dropped. In whole-number mode the comma is dropped, so "12,5" becomes "125".
  const Case kCases[] = {
      {false, "12,50", "12,50"}, {false, "12.5", "12,5"},  // the keypad point is the decimal comma
      {false, "1,2,3", "1,23"},  {false, "-7a", "-7"},
      {true, "12,5", "125"},     {true, "0123456789012", "0123456789012"},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.keys);
    DBNumericEdit edit;
    edit.setWholeNumbers(c.whole);
    QTest::keyClicks(&edit, c.keys);
    EXPECT_EQ(edit.text(), c.shown);
  }
}

TEST(DBNumericEditTest, WritesACurrencyFieldWithTheDecimalCommaAndReadOnlyShowsIt) {
  BoundBatch batch;
  TestWindow window;
  auto* edit = new DBNumericEdit;
  auto* shown = new DBNumericEdit;
  auto* label = new DBLabel;
  auto* layout = new QVBoxLayout(&window);
  layout->addWidget(edit);
  layout->addWidget(shown);
  layout->addWidget(label);
  // Both edits are bound to Importo; shown is made read-only below, so the 9 typed into it must
  // not reach the field.
  for (DBNumericEdit* e : {edit, shown}) {
    e->setDataSource(&batch.source);
    e->setDataField("Importo");
  }
  shown->setReadOnly(true);
  label->setDataSource(&batch.source);
  label->setDataField("Importo");
  ASSERT_TRUE(window.ShowActive());
  edit->setFocus();
  QTest::keyClicks(edit, "1234,5");
  shown->setFocus();
  QTest::keyClicks(shown, "9");
  EXPECT_DOUBLE_EQ(batch.importo->AsFloat(), 1234.5);
  // The field value 1234.5 appears with two decimals in the read-only edit, and with a thousands
  // point and the euro sign in the label.
  EXPECT_EQ(shown->text(), "1234,50");
  EXPECT_EQ(label->text(), QString::fromUtf8("1.234,50 €"));
  // Cancelling discards the unposted value, and the label then shows nothing.
  batch.data.Cancel();
  EXPECT_EQ(label->text(), "");
}

}  // namespace
}  // namespace vz::test
