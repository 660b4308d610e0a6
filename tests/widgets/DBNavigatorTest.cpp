/*
 * Tests a navigator widget over a data source. It checks which of the eight buttons are enabled at
 * each position and editing state, the confirmation asked before Delete, the error box for a
 * failed Post, and the chosen visible set and tooltips. Enabled() writes the button states as a
 * string, one character per button in Button order, so a whole state is checked in one comparison.
 */
#include <gtest/gtest.h>

#include <QToolButton>

#include "DBControlFixture.h"
#include "widgets/DBNavigator.h"

namespace vz::test {
namespace {

using B = DBNavigator::Button;

// The enabled buttons, in Button order, as a string of 0 and 1.
std::string Enabled(const DBNavigator& navigator) {
  std::string bits;
  // Relies on Button values running from 0 up to kButtonCount minus one, in the F P N L I D S C
  // order written above the checks.
  for (int i = 0; i < DBNavigator::kButtonCount; ++i)
    bits += navigator.button(static_cast<B>(i))->isEnabled() ? '1' : '0';
  return bits;
}

TEST(DBNavigatorTest, EnablingFollowsTheEndsAndTheEditingState) {
  BoundBatch batch;
  DBNavigator navigator;
  navigator.setDataSource(&batch.source);
  //                      F P N L I D S C
  EXPECT_EQ(Enabled(navigator), "00001000");  // empty: only insert
  batch.AddNames({"A", "B", "C"});

  struct Case {
    const char* step;
    B action;
    const char* enabled;
  };
  // The steps run in order from one shared state. First turns First and Prior off. Next, from the
  // first of three rows, enables both ends. Last turns Next and Last off. Prior, from the last
  // row, enables all four again.
  const Case kCases[] = {
      {"first", B::First, "00111100"},
      {"next", B::Next, "11111100"},
      {"last", B::Last, "11001100"},
      {"prior", B::Prior, "11111100"},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.step);
    navigator.button(c.action)->click();
    EXPECT_EQ(Enabled(navigator), c.enabled);
  }
  // Inserting turns on Post and Cancel as well as Insert and Delete; only the last four positions
  // are checked here.
  navigator.runAction(B::Insert);
  EXPECT_EQ(Enabled(navigator).substr(4), "1111");
  navigator.runAction(B::Cancel);
  EXPECT_EQ(Enabled(navigator).substr(4), "1100");
  // Calling Edit directly on the dataset still turns Post and Cancel on, so the buttons follow the
  // dataset's state and not only the navigator's own actions.
  batch.data.Edit();
  EXPECT_EQ(Enabled(navigator).substr(6), "11");
  // Once the dataset is closed every button is off, including Insert, which was on for an empty
  // open dataset.
  batch.data.Close();
  EXPECT_EQ(Enabled(navigator), "00000000");
}

TEST(DBNavigatorTest, DeleteAsksFirstAndPostErrorsGoToTheErrorBox) {
  BoundBatch batch;
  batch.AddNames({"A", "B"});
  DBNavigator navigator;
  navigator.setDataSource(&batch.source);
  MessageLog log;

  // The first Delete is declined, so the count stays at 2; the second Delete is accepted.
  log.answer = false;
  navigator.runAction(B::Delete);
  EXPECT_EQ(batch.data.RecordCount(), 2);
  log.answer = true;
  navigator.runAction(B::Delete);
  EXPECT_EQ(batch.data.RecordCount(), 1);
  // Each Delete asks one question, so two deletes give two boxes.
  EXPECT_EQ(log.boxes.size(), 2u);
  EXPECT_EQ(log.boxes[0].kind, MessageKind::Question);

  // With Nome required, posting the blank inserted row fails. The failure becomes the third box,
  // carrying the dataset's message, and the dataset stays in insert state.
  batch.nome->SetRequired(true);
  navigator.runAction(B::Insert);
  navigator.runAction(B::Post);
  ASSERT_EQ(log.boxes.size(), 3u);
  EXPECT_EQ(log.boxes[2].kind, MessageKind::Error);
  EXPECT_EQ(log.boxes[2].text.toStdString(), "Batch: Field 'Nome' must have a value");
  EXPECT_EQ(batch.data.State(), dsInsert);
}

TEST(DBNavigatorTest, VisibleSetAndHints) {
  DBNavigator navigator;
  navigator.setVisibleButtons(
      {B::First, B::Prior, B::Next, B::Last, B::Delete, B::Post, B::Cancel});
  // The two hints cover only First and Prior; Next has no hint and so gets an empty tooltip.
  navigator.setHints({"Inizio archivio", "Precedente"});
  // isVisibleTo is used because the navigator itself is never shown.
  EXPECT_TRUE(navigator.button(B::First)->isVisibleTo(&navigator));
  EXPECT_FALSE(navigator.button(B::Insert)->isVisibleTo(&navigator));
  EXPECT_EQ(navigator.button(B::Prior)->toolTip(), "Precedente");
  EXPECT_EQ(navigator.button(B::Next)->toolTip(), "");
}

}  // namespace
}  // namespace vz::test
