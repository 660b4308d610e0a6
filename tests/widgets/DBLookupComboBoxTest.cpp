/*
 * Checks a lookup combo box whose list is filled from the Nome field of a bound dataset. Opening
 * the popup lists the dataset's rows, choosing with Return moves the dataset to the chosen row,
 * and Escape leaves the dataset where it was. The closedUp signal reports each closing, true for a
 * choice and false for a dismissal, and the fixture collects these in order in closings.
 */
#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QTest>

#include "DBControlFixture.h"
#include "widgets/DBLookupComboBox.h"

namespace vz::test {
namespace {

class DBLookupComboBoxTest : public ::testing::Test {
 protected:
  DBLookupComboBoxTest() {
    offices.AddNames({"Brescia", "Milano", "Roma"});
    // Every test starts on Brescia, so each expected record can be counted from the first row.
    offices.data.First();
    box->setListSource(&offices.source);
    box->setListField("Nome");
    // Each closedUp emission is appended, so a test can check both how many closings happened and
    // which kind they were.
    QObject::connect(box, &DBLookupComboBox::closedUp,
                     [this](bool chosen) { closings.push_back(chosen); });
  }

  // Opens the list, moves down `steps` entries and closes it with `key`.
  void OpenAndClose(int steps, Qt::Key key) {
    box->showPopup();
    QAbstractItemView* view = box->view();
    for (int i = 0; i < steps; ++i) QTest::keyClick(view, Qt::Key_Down);
    QTest::keyClick(view, key);
    // Processes pending events so that the effects of the closing are in place before the checks
    // run.
    QApplication::processEvents();
  }

  BoundBatch offices;
  TestWindow window;
  // Parented to window, which is declared just above and so already exists; the widget is deleted
  // with it.
  DBLookupComboBox* box = new DBLookupComboBox(&window);
  std::vector<bool> closings;
};

TEST_F(DBLookupComboBoxTest, ChoosingMovesTheListedDatasetAndSaysSo) {
  ASSERT_TRUE(window.ShowActive());
  offices.data.Next();
  // Starting from Milano, one step down lands on Roma: Brescia is row 0, Milano row 1, Roma row 2.
  OpenAndClose(1, Qt::Key_Return);
  EXPECT_EQ(box->count(), 3);
  EXPECT_EQ(closings, std::vector<bool>{true});
  EXPECT_EQ(offices.nome->AsString(), "Roma");
}

TEST_F(DBLookupComboBoxTest, DismissingLeavesTheDatasetWhereItWas) {
  ASSERT_TRUE(window.ShowActive());
  // Two steps would have reached Roma, but Escape discards the move.
  OpenAndClose(2, Qt::Key_Escape);
  EXPECT_EQ(closings, std::vector<bool>{false});
  EXPECT_EQ(offices.nome->AsString(), "Brescia");
}

TEST_F(DBLookupComboBoxTest, TheListFollowsTheDatasetAtEachOpening) {
  ASSERT_TRUE(window.ShowActive());
  OpenAndClose(0, Qt::Key_Escape);
  // A row added after the first opening must appear at the next one, so the list is rebuilt at
  // each opening rather than kept from the first.
  offices.AddNames({"Torino"});
  OpenAndClose(0, Qt::Key_Escape);
  EXPECT_EQ(box->count(), 4);
  EXPECT_EQ(box->itemText(3), "Torino");
  EXPECT_EQ(box->currentText(), "Torino");  // opened on the current record
}

}  // namespace
}  // namespace vz::test
