/*
 * Checks a date edit bound to the "Giorno" field of a BoundBatch. It covers the dates and nulls
 * shown for each record, typed text written back when the focus moves to the second control, a
 * calendar popup whose picks and today button write the field, and the edit with no data source at
 * all.
 */
#include <gtest/gtest.h>

#include <QCalendarWidget>
#include <QFrame>
#include <QPushButton>
#include <QTest>
#include <QVBoxLayout>

#include "DBControlFixture.h"
#include "rtl/Clock.h"
#include "rtl/DateTime.h"
#include "widgets/DBDateEdit.h"

namespace vz::test {
namespace {

class DBDateEditTest : public ::testing::Test {
 protected:
  // The layout parents both widgets to the window, which then owns them; `other` exists only to
  // take the focus away so that the edit writes its text.
  DBDateEditTest() {
    auto* layout = new QVBoxLayout(&window);
    layout->addWidget(edit);
    layout->addWidget(other);
    edit->setDataSource(&batch.source);
    edit->setDataField("Giorno");
  }

  BoundBatch batch;
  TestWindow window;
  DBDateEdit* edit = new DBDateEdit;
  QWidget* other = new QLineEdit;
};

TEST_F(DBDateEditTest, FieldValuesAndNullRoundTrip) {
  batch.AddNames({"Con data", "Senza"});
  batch.data.First();
  batch.data.Edit();
  batch.giorno->SetAsDateTime(EncodeDate(2017, 12, 30));
  batch.data.Post();
  EXPECT_EQ(edit->text(), "30/12/2017");
  EXPECT_EQ(edit->date(), QDate(2017, 12, 30));
  batch.data.Next();
  // The second record, "Senza", was never given a date, so the edit shows no text and an invalid
  // QDate.
  EXPECT_EQ(edit->text(), "");
  EXPECT_FALSE(edit->date().isValid());

  ASSERT_TRUE(window.ShowActive());
  batch.data.First();
  edit->setFocus();
  edit->selectAll();
  QTest::keyClick(edit, Qt::Key_Backspace);  // emptying the edit makes the field null
  other->setFocus();
  EXPECT_TRUE(batch.giorno->IsNull());
  edit->setFocus();
  QTest::keyClicks(edit, "01/02/2024");
  other->setFocus();
  EXPECT_EQ(batch.giorno->AsDateTime(), EncodeDate(2024, 2, 1));
}

TEST_F(DBDateEditTest, CalendarStartsOnMondayAndPicksWriteTheField) {
  // Pinning the clock fixes the date the calendar opens on and the today button's caption; the 0.5
  // adds half a day to the date.
  ScopedClock clock(EncodeDate(2026, 12, 12) + 0.5);
  ASSERT_TRUE(window.ShowActive());
  edit->showCalendar();
  EXPECT_TRUE(edit->calendarPopup()->isVisible());
  EXPECT_EQ(edit->calendar()->firstDayOfWeek(), Qt::Monday);
  EXPECT_EQ(edit->calendar()->selectedDate(), QDate(2026, 12, 12));
  EXPECT_NE(edit->calendar()->weekdayTextFormat(Qt::Sunday).foreground(),
            edit->calendar()->weekdayTextFormat(Qt::Monday).foreground());
  EXPECT_EQ(edit->todayButton()->text(), "Oggi: 12/12/2026");

  // Emitting the calendar's clicked signal directly acts as a pick without having to find the
  // day's cell on screen.
  emit edit->calendar()->clicked(QDate(2026, 3, 1));
  EXPECT_FALSE(edit->calendarPopup()->isVisible());
  EXPECT_EQ(batch.data.State(), dsInsert);  // picking on an empty dataset inserts
  EXPECT_EQ(batch.giorno->AsDateTime(), EncodeDate(2026, 3, 1));

  edit->showCalendar();
  edit->todayButton()->click();
  EXPECT_EQ(batch.giorno->AsDateTime(), EncodeDate(2026, 12, 12));
  EXPECT_EQ(edit->text(), "12/12/2026");
}

TEST(DBDateEditTest_Plain, WorksWithoutADataSource) {
  DBDateEdit edit;
  edit.setDate(QDate(2017, 12, 30));
  EXPECT_EQ(edit.text(), "30/12/2017");
  // An invalid QDate clears the text, and the test expects chooseDate to report true for it.
  EXPECT_TRUE(edit.chooseDate(QDate()));
  EXPECT_EQ(edit.text(), "");
  // 31 February does not exist, so this text yields an invalid date.
  edit.setText("31/02/2024");
  EXPECT_FALSE(edit.date().isValid());
}

}  // namespace
}  // namespace vz::test
