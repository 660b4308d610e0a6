/*
 * Tests DBCheckBox against the bound in-memory batch: how the Urgente field's true, false and null
 * values show as check states, and what a click writes and in which dataset state. Also checks the
 * order of the entered and clicked signals and that a read-only dataset blocks the write.
 */
#include <gtest/gtest.h>

#include <QTest>
#include <QVBoxLayout>

#include "DBControlFixture.h"
#include "widgets/DBCheckBox.h"

namespace vz::test {
namespace {

TEST(DBCheckBoxTest, ShowsTrueFalseAndNullAndWritesAClickAtOnce) {
  BoundBatch batch;
  batch.AddNames({"Vero", "Falso", "Nullo"});
  batch.data.First();
  batch.data.Edit();
  batch.urgente->SetAsBoolean(true);
  batch.data.Next();
  batch.data.Edit();
  batch.urgente->SetAsBoolean(false);
  // The third row, Nullo, is never set, so its Urgente stays null.
  batch.data.Post();
  DBCheckBox box("Urgente");
  box.setDataSource(&batch.source);
  box.setDataField("Urgente");

  struct Case {
    const char* name;
    Qt::CheckState shown;
    bool afterClick;
  };
  const Case kCases[] = {
      {"Vero", Qt::Checked, false},
      {"Falso", Qt::Unchecked, true},
      {"Nullo", Qt::PartiallyChecked, true},
  };
  batch.data.First();
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(box.checkState(), c.shown);
    // A click writes at once: the dataset is already in dsEdit and the value flips, with null
    // becoming true like an unchecked box.
    box.click();
    EXPECT_EQ(batch.data.State(), dsEdit);
    EXPECT_FALSE(batch.urgente->IsNull());
    EXPECT_EQ(batch.urgente->AsBoolean(), c.afterClick);
    // Post ends the edit that each click started before the loop moves to the next row.
    batch.data.Post();
    batch.data.Next();
  }
}

TEST(DBCheckBoxTest, EnteringRunsBeforeTheClickChangesTheField) {
  BoundBatch batch;
  TestWindow window;
  auto* first = new DBCheckBox("Raccomandata");
  auto* second = new DBCheckBox("Pacco");
  auto* layout = new QVBoxLayout(&window);
  layout->addWidget(first);
  layout->addWidget(second);
  first->setDataSource(&batch.source);
  first->setDataField("Urgente");
  second->setDataSource(&batch.source);
  second->setDataField("Importo");  // any second field; only the order matters here
  std::vector<std::string> order;
  QObject::connect(first, &DBCheckBox::entered, [&] {
    batch.data.Edit();  // on an empty dataset this inserts the first record
    order.push_back(batch.urgente->IsNull() ? "entered:null" : "entered:set");
  });
  QObject::connect(first, &QCheckBox::clicked, [&] {
    order.push_back(batch.urgente->AsBoolean() ? "clicked:true" : "clicked:false");
  });
  ASSERT_TRUE(window.ShowActive());
  second->setFocus();
  order.clear();  // the window's activation may have entered the first box already
  // Cancel drops any record the earlier activation inserted, so the click starts on an empty
  // dataset and the entered handler sees a null field.
  batch.data.Cancel();
  // Clicking moves the focus away from the second box, so entered must fire before clicked.
  QTest::mouseClick(first, Qt::LeftButton, {}, QPoint(4, first->height() / 2));
  EXPECT_EQ(order, (std::vector<std::string>{"entered:null", "clicked:true"}));
  EXPECT_EQ(batch.data.State(), dsInsert);
  EXPECT_TRUE(batch.urgente->AsBoolean());
}

TEST(DBCheckBoxTest, ReadOnlyDatasetKeepsTheBoxAndTheField) {
  BoundBatch batch;
  batch.AddNames({"Uno"});
  batch.data.SetReadOnly(true);
  DBCheckBox box;
  box.setDataSource(&batch.source);
  box.setDataField("Urgente");
  // On a read-only dataset the click neither starts an edit nor changes the box, which still shows
  // null as partially checked.
  box.click();
  EXPECT_EQ(box.checkState(), Qt::PartiallyChecked);
  EXPECT_EQ(batch.data.State(), dsBrowse);
  EXPECT_TRUE(batch.urgente->IsNull());
}

}  // namespace
}  // namespace vz::test
