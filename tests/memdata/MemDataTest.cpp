/*
 * Checks the in-memory dataset through the Batch fixture and a few bare TMemData instances: the
 * hidden RecId field and its numbering, auto-increment renumbering, record-number edges, refusals
 * in browse and read-only states, text truncation, edit and cancel, insert and delete positions,
 * bookmarks, events and the field-type check at open. Most tests open the dataset, add rows with
 * Batch::Add, and then move the cursor with First, Last, Next or SetRecNo before reading fields.
 * Each expectation therefore depends on where the steps before it left the cursor.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "MemDataFixture.h"
#include "db/DataLink.h"
#include "db/DataSource.h"
#include "memdata/MemData.h"
#include "rtl/Exception.h"

namespace vz {
namespace {

using test::AddField;
using test::Batch;
using ::testing::ElementsAre;
using ::testing::HasSubstr;

TEST(MemDataTest, RecIdIsTheFirstHiddenCalculatedField) {
  Batch batch;
  // RecId takes index 0, ahead of every field the fixture adds.
  TField* recId = batch.data.Fields(0);
  EXPECT_EQ(recId, batch.data.RecIdField());
  EXPECT_EQ(recId->FieldName(), "RecId");
  EXPECT_TRUE(recId->Calculated());
  EXPECT_FALSE(recId->Visible());
  EXPECT_EQ(recId->DataType(), ftInteger);
}

TEST(MemDataTest, RecIdNumbersNewRowsAndNeverReusesIds) {
  Batch batch;
  batch.data.Open();
  batch.Add("a");
  batch.Add("b");
  batch.Add("c");
  EXPECT_THAT(batch.RecIds(), ElementsAre(1, 2, 3));

  batch.data.Last();
  // Deleting the row with id 3 does not free that id, so the next append takes 4.
  batch.data.Delete();
  batch.Add("d");
  EXPECT_THAT(batch.RecIds(), ElementsAre(1, 2, 4));

  batch.data.First();
  batch.data.Insert();
  batch.nome->SetText("e");
  // The id is given when Insert starts, before Post, so it can be read while the row is still
  // being edited.
  EXPECT_EQ(batch.data.RecIdField()->AsInteger(), 5)
      << "the id is known as soon as the insert begins";
  batch.data.Post();
  EXPECT_THAT(batch.Names(), ElementsAre("e", "a", "b", "d"));
  EXPECT_THAT(batch.RecIds(), ElementsAre(5, 1, 2, 4));

  // Closing drops every row, and reopening starts the count again, so the first new row gets 1.
  batch.data.Close();
  batch.data.Open();
  EXPECT_EQ(batch.data.RecordCount(), 0);
  batch.Add("f");
  EXPECT_THAT(batch.RecIds(), ElementsAre(1));
}

// Both a value below the highest one already given (3 after 7) and an unset value are replaced by
// the next number, so 7, 3 and unset end as 7, 8, 9.
TEST(MemDataTest, AutoIncFieldRenumbersLowValuesOfNewRows) {
  TMemData data;
  auto* counter = AddField<TAutoIncField>(data, "Counter");
  data.Open();
  for (int value : {7, 3, 0}) {
    data.Append();
    // A 0 in the list stands for leaving the counter unset.
    if (value > 0) counter->SetAsInteger(value);
    data.Post();
  }
  std::vector<int> values;
  for (data.First(); !data.Eof(); data.Next()) values.push_back(counter->AsInteger());
  EXPECT_THAT(values, ElementsAre(7, 8, 9));
}

TEST(MemDataTest, RecNoAndRecordCountEdges) {
  Batch batch;
  batch.data.Open();
  EXPECT_EQ(batch.data.RecNo(), 0);
  EXPECT_EQ(batch.data.RecordCount(), 0);
  // CurrentRowIndex counts from zero, so it is RecNo minus one, and -1 when there is no row.
  EXPECT_EQ(batch.data.CurrentRowIndex(), -1);

  batch.Add("a");
  batch.Add("b");
  batch.Add("c");
  batch.data.Last();
  EXPECT_EQ(batch.data.RecNo(), 3);
  EXPECT_EQ(batch.data.RecordCount(), 3);
  EXPECT_EQ(batch.data.CurrentRowIndex(), 2);

  // 0 and -1 are below the first row and 4 is past the three rows, so each call leaves the cursor
  // on row 3.
  for (int ignored : {0, -1, 4}) {
    batch.data.SetRecNo(ignored);
    EXPECT_EQ(batch.data.RecNo(), 3) << ignored;
  }
  batch.data.SetRecNo(2);
  EXPECT_EQ(batch.nome->AsString(), "b");
  EXPECT_EQ(batch.data.CurrentRowIndex(), 1);
  batch.data.First();
  EXPECT_EQ(batch.data.RecNo(), 1);
}

TEST(MemDataTest, RecNoFollowsTheActiveRecordWhenSeveralRowsAreBuffered) {
  Batch batch;
  TDataSource source;
  TDataLink grid;
  // A link that buffers three records makes the dataset hold several rows at once, and SetRecNo
  // must still land on the requested row rather than on a buffer slot.
  grid.SetBufferCount(3);
  grid.SetDataSource(&source);
  source.SetDataSet(&batch.data);
  batch.data.Open();
  for (const char* name : {"a", "b", "c", "d"}) batch.Add(name);
  batch.data.First();
  batch.data.SetRecNo(3);
  EXPECT_EQ(batch.nome->AsString(), "c");
  batch.data.SetRecNo(1);
  EXPECT_EQ(batch.nome->AsString(), "a");
  EXPECT_EQ(batch.data.RecNo(), 1);
}

TEST(MemDataTest, WritingInBrowseStateIsRefused) {
  Batch batch;
  batch.data.Open();
  batch.Add("a");
  try {
    batch.nome->SetText("b");
    FAIL() << "no error";
  } catch (const EDatabaseError& error) {
    // The message starts with the dataset's name, which the fixture sets to Batch.
    EXPECT_STREQ(error.what(), "Batch: Dataset not in edit or insert mode");
  }
  EXPECT_EQ(batch.nome->AsString(), "a");
}

TEST(MemDataTest, ReadOnlyRefusesEveryChange) {
  Batch batch;
  batch.data.Open();
  batch.Add("a");
  // With ReadOnly set, each of the four change calls below throws and leaves both the row count
  // and the browse state as they were.
  batch.data.SetReadOnly(true);
  EXPECT_THROW(batch.data.Append(), EDatabaseError);
  EXPECT_THROW(batch.data.Insert(), EDatabaseError);
  EXPECT_THROW(batch.data.Edit(), EDatabaseError);
  EXPECT_THROW(batch.data.Delete(), EDatabaseError);
  EXPECT_EQ(batch.data.RecordCount(), 1);
  EXPECT_EQ(batch.data.State(), dsBrowse);
}

TEST(MemDataTest, TextLongerThanSizeKeepsItsFirstCharacters) {
  Batch batch;
  batch.data.Open();
  batch.Add("Abcdefghijklmnopqrst");
  // The 20-character text keeps its first 12 characters, the size of the fixture's Nome field.
  EXPECT_EQ(batch.nome->AsString(), "Abcdefghijkl");
}

TEST(MemDataTest, EditCancelAndOldValue) {
  Batch batch;
  batch.data.Open();
  // Importo takes text with a comma as the decimal separator.
  batch.Add("a", "1,50");
  batch.Add("b", "2,50");
  batch.data.First();
  batch.data.Edit();
  batch.nome->SetText("z");
  // OldValue still gives the value the row had before Edit while the buffer holds the new text.
  EXPECT_EQ(batch.nome->OldValue().ToAnsi(), "a");
  EXPECT_EQ(batch.nome->AsString(), "z");
  batch.data.Cancel();
  EXPECT_EQ(batch.nome->AsString(), "a");

  batch.data.Edit();
  batch.importo->SetText("9");
  batch.data.Post();
  // Moving off the row and back makes the value come from the stored row, so the check sees what
  // Post kept and not the edit buffer.
  batch.data.Next();
  batch.data.First();
  EXPECT_DOUBLE_EQ(batch.importo->AsFloat(), 9.0);
  EXPECT_EQ(batch.data.RecordCount(), 2);
}

TEST(MemDataTest, InsertGoesBeforeTheCurrentRowAndDeleteKeepsAPosition) {
  Batch batch;
  batch.data.Open();
  // Insert also works on an empty dataset, where there is no current row to go before.
  batch.data.Insert();
  batch.nome->SetText("only");
  batch.data.Post();
  batch.Add("last");
  batch.data.First();
  batch.data.Next();
  batch.data.Insert();
  batch.nome->SetText("middle");
  batch.data.Post();
  // The posted row stays current, between the row it was inserted before and the one ahead of it.
  EXPECT_EQ(batch.data.RecNo(), 2);
  EXPECT_THAT(batch.Names(), ElementsAre("only", "middle", "last"));

  batch.data.Last();
  // Deleting the last row moves the cursor back to the row before it.
  batch.data.Delete();
  EXPECT_EQ(batch.nome->AsString(), "middle");
  batch.data.First();
  // Deleting the first row moves the cursor forward to the row after it.
  batch.data.Delete();
  EXPECT_EQ(batch.nome->AsString(), "middle");
  batch.data.Delete();
  EXPECT_TRUE(batch.data.IsEmpty());
  EXPECT_EQ(batch.data.RecNo(), 0);
}

TEST(MemDataTest, BookmarksAreRowIds) {
  Batch batch;
  batch.data.Open();
  for (const char* name : {"a", "b", "c"}) batch.Add(name);
  batch.data.First();
  batch.data.Next();
  const TBookmark b = batch.data.GetBookmark();
  batch.data.First();
  batch.data.Insert();
  batch.nome->SetText("new");
  batch.data.Post();
  const TBookmark fresh = batch.data.GetBookmark();

  batch.data.GotoBookmark(b);
  EXPECT_EQ(batch.nome->AsString(), "b");
  EXPECT_EQ(batch.data.RecNo(), 3);
  EXPECT_TRUE(batch.data.BookmarkValid(b));
  // The comparison follows row ids, not positions: b (id 2) is below fresh (id 4), although fresh
  // now stands first.
  EXPECT_EQ(batch.data.CompareBookmarks(b, fresh), -1);
  EXPECT_EQ(batch.data.CompareBookmarks(fresh, b), 1);
  EXPECT_EQ(batch.data.CompareBookmarks(b, b), 0);

  batch.data.Delete();
  EXPECT_FALSE(batch.data.BookmarkValid(b));
  try {
    batch.data.GotoBookmark(b);
    FAIL() << "no error";
  } catch (const EDatabaseError& error) {
    EXPECT_STREQ(error.what(), "Batch: Bookmark not found");
  }
}

TEST(MemDataTest, EventsAreRaisedOutsideLoads) {
  Batch batch;
  int afterInsert = 0;
  int afterPost = 0;
  batch.data.AfterInsert = [&](TDataSet&) { ++afterInsert; };
  batch.data.AfterPost = [&](TDataSet&) { ++afterPost; };
  batch.data.Open();
  batch.Add("a");
  // Each Batch::Add call raises AfterInsert and AfterPost exactly once.
  EXPECT_EQ(afterInsert, 1);
  EXPECT_EQ(afterPost, 1);
  EXPECT_FALSE(batch.data.Loading());
}

TEST(MemDataTest, OpeningRefusesUnsupportedFieldTypes) {
  TMemData data;
  data.SetName("Bytes");
  // The field is built with the dataset as owner and then attached with SetDataSet, so Open meets
  // it among its fields.
  auto* field = new TField(&data, ftBytes);
  field->SetFieldName("Raw");
  field->SetDataSet(&data);
  try {
    data.Open();
    FAIL() << "no error";
  } catch (const EDatabaseError& error) {
    // The message names the dataset and the refused field, and the failed open leaves the dataset
    // inactive.
    EXPECT_STREQ(error.what(), "Bytes: Unsupported field type: Raw");
  }
  EXPECT_FALSE(data.Active());
}

TEST(MemDataTest, WideStringCellsHoldTheirCharacters) {
  TMemData data;
  auto* wide = AddField<TWideStringField>(data, "Wide", 4);
  data.Open();
  data.Append();
  wide->SetAsWideString(u"\u20ACab\u00E8xyz");
  data.Post();
  data.First();
  // A size of 4 keeps four UTF-16 characters and drops the rest.
  EXPECT_EQ(wide->AsWideString(), u"\u20ACab\u00E8");
}

}  // namespace
}  // namespace vz
