// Navigation over the buffer ring: ends of the dataset, record numbers, bookmarks, resync.
#include <gtest/gtest.h>

#include "VectorDataSetFixture.h"
#include "db/DataLink.h"
#include "db/DataSource.h"
#include "rtl/Exception.h"

namespace vz::test {
namespace {

// Tests read the Nome field to tell which record is current; they expect the rows made by Fill to
// be named R1, R2 and so on.
std::string Current(TDataSet& ds) {
  return ds.FieldByName("Nome")->AsString();
}

// With no rows, both ends hold at once, and Last does not change that. Fields then read as null or
// zero, and the bookmark is empty.
TEST(DataSetNavigationTest, EndsOfAnEmptyDataset) {
  auto ds = MakeDataSet();
  ds->Open();
  EXPECT_TRUE(ds->IsEmpty());
  EXPECT_TRUE(ds->Bof());
  EXPECT_TRUE(ds->Eof());
  // MoveBy returns how many records it actually moved, so with nothing to move to the answer is 0
  // rather than the 1 requested.
  EXPECT_EQ(ds->MoveBy(1), 0);
  ds->Last();
  EXPECT_TRUE(ds->Bof() && ds->Eof());
  EXPECT_TRUE(ds->FieldByName("Nome")->IsNull());
  EXPECT_EQ(ds->FieldByName("Numero")->AsInteger(), 0);
  EXPECT_TRUE(ds->GetBookmark().empty());
}

// Bof and Eof are set by a move that fails at an end, not by the position alone. Standing on R3
// after two Next calls leaves Eof false until a third Next fails.
TEST(DataSetNavigationTest, EndsOfAFilledDataset) {
  auto ds = MakeDataSet();
  Fill(*ds, 3);
  EXPECT_TRUE(ds->Bof());
  EXPECT_FALSE(ds->Eof());
  // Prior on the first record cannot move, so Bof stays set and R1 stays current.
  ds->Prior();
  EXPECT_TRUE(ds->Bof());
  EXPECT_EQ(Current(*ds), "R1");
  ds->Next();
  EXPECT_FALSE(ds->Bof());
  EXPECT_EQ(Current(*ds), "R2");
  ds->Next();
  EXPECT_FALSE(ds->Eof()) << "standing on the last record is not yet the end";
  ds->Next();
  EXPECT_TRUE(ds->Eof());
  EXPECT_EQ(Current(*ds), "R3");
  ds->First();
  // From R1 of three rows only two steps are possible, so 2 comes back and the failed remainder
  // sets Eof; MoveBy(-10) likewise moves 2 back to R1 and sets Bof.
  EXPECT_EQ(ds->MoveBy(10), 2);
  EXPECT_TRUE(ds->Eof());
  EXPECT_EQ(ds->MoveBy(-10), 2);
  EXPECT_TRUE(ds->Bof());
  // Last sets Eof at once, even though no Next has failed.
  ds->Last();
  EXPECT_TRUE(ds->Eof());
  EXPECT_EQ(Current(*ds), "R3");
}

// Both loops rely on the end flag turning true only after a failed move, so the record at the far
// end is read before the loop stops. With a flag set on arrival, R5 and R1 would not be read.
TEST(DataSetNavigationTest, WalkingVisitsEveryRecordOnce) {
  auto ds = MakeDataSet();
  Fill(*ds, 5);
  std::string seen;
  for (ds->First(); !ds->Eof(); ds->Next()) seen += Current(*ds);
  EXPECT_EQ(seen, "R1R2R3R4R5");
  seen.clear();
  for (ds->Last(); !ds->Bof(); ds->Prior()) seen += Current(*ds);
  EXPECT_EQ(seen, "R5R4R3R2R1");
}

// A bookmark follows a stored row, not a position. Deleting R1 shifts R3 from third to second
// place, yet its bookmark still finds it, while R1's bookmark turns invalid and going to it
// throws.
TEST(DataSetNavigationTest, BookmarksSurviveChangesAroundThem) {
  auto ds = MakeDataSet();
  Fill(*ds, 4);
  // From R1, two steps land on R3.
  ds->MoveBy(2);
  const TBookmark third = ds->GetBookmark();
  ds->First();
  const TBookmark first = ds->GetBookmark();
  ds->Delete();  // R1 goes; R3 keeps its bookmark
  ds->Append();
  ds->FieldByName("Nome")->SetAsString("R5");
  ds->Post();
  ds->GotoBookmark(third);
  EXPECT_EQ(Current(*ds), "R3");
  EXPECT_TRUE(ds->BookmarkValid(third));
  EXPECT_FALSE(ds->BookmarkValid(first));
  EXPECT_EQ(ds->CompareBookmarks(third, third), 0);
  // An empty bookmark sorts before any valid one, and two empty bookmarks compare equal.
  EXPECT_EQ(ds->CompareBookmarks({}, third), -1);
  EXPECT_EQ(ds->CompareBookmarks({}, {}), 0);
  EXPECT_THROW(ds->GotoBookmark(first), EDatabaseError);
}

// RecNo counts from 1 and follows every move, whether made by SetRecNo or by Prior.
TEST(DataSetNavigationTest, RecordNumbersFollowTheCursor) {
  auto ds = MakeDataSet();
  Fill(*ds, 3);
  EXPECT_EQ(ds->RecordCount(), 3);
  EXPECT_EQ(ds->RecNo(), 1);
  ds->SetRecNo(3);
  EXPECT_EQ(Current(*ds), "R3");
  ds->Prior();
  EXPECT_EQ(ds->RecNo(), 2);
}

// A link that shows three rows, as a grid does.
class GridLink : public TDataLink {
 public:
  // Running total of the distances passed to DataSetScrolled, so a test can tell how many rows the
  // window moved.
  int scrolled = 0;
  // Counts the calls to DataSetChanged.
  int changed = 0;

 protected:
  void DataSetScrolled(int distance) override { scrolled += distance; }
  void DataSetChanged() override { ++changed; }
};

// With three buffers the window holds three records, and ActiveRecord is the current record's slot
// in it. From R1 in slot 0, MoveBy(2) reaches R3 in slot 2 without scrolling, because R3 still
// fits. Next to R4 then pushes the window one row, so the slot stays 2, scrolled becomes 1 and the
// window shows R2, R3 and R4.
TEST(DataSetNavigationTest, ALinkWithSeveralRowsSeesAWindowAroundTheCurrentRecord) {
  auto ds = MakeDataSet();
  Fill(*ds, 10);
  TDataSource source;
  source.SetDataSet(ds.get());
  GridLink grid;
  grid.SetBufferCount(3);
  grid.SetDataSource(&source);
  EXPECT_EQ(grid.RecordCount(), 3);
  EXPECT_EQ(grid.ActiveRecord(), 0);
  ds->MoveBy(2);
  EXPECT_EQ(grid.ActiveRecord(), 2);
  EXPECT_EQ(grid.scrolled, 0);
  ds->Next();  // the window follows: one row scrolled
  EXPECT_EQ(grid.ActiveRecord(), 2);
  EXPECT_EQ(grid.scrolled, 1);
  EXPECT_EQ(Current(*ds), "R4");
  // Painting reads each row of the window by making it active for a moment.
  std::string rows;
  const int saved = grid.ActiveRecord();
  for (int i = 0; i < grid.RecordCount(); ++i) {
    grid.SetActiveRecord(i);
    rows += Current(*ds);
  }
  grid.SetActiveRecord(saved);
  EXPECT_EQ(rows, "R2R3R4");
  ds->Last();
  EXPECT_EQ(Current(*ds), "R10");
  // Last brings R10 into the bottom slot of the window, so the slot index stays 2.
  EXPECT_EQ(grid.ActiveRecord(), 2);
  // Once detached, the link no longer takes part, and the dataset still moves on its own.
  grid.SetDataSource(nullptr);
  ds->Prior();
  EXPECT_EQ(Current(*ds), "R9");
}

TEST(DataSetNavigationTest, InsertGoesBeforeTheCurrentRecordAndAppendAtTheEnd) {
  auto ds = MakeDataSet();
  Fill(*ds, 3);
  ds->Next();
  ds->Insert();
  ds->FieldByName("Nome")->SetAsString("I");
  ds->Post();
  EXPECT_EQ(Current(*ds), "I");
  EXPECT_EQ(ds->RecNo(), 2);
  ds->First();
  ds->Append();
  ds->FieldByName("Nome")->SetAsString("A");
  ds->Post();
  EXPECT_EQ(ds->RecNo(), 5);
  std::string seen;
  for (ds->First(); !ds->Eof(); ds->Next()) seen += Current(*ds) + " ";
  EXPECT_EQ(seen, "R1 I R2 R3 A ");
}

// From R3 of six rows with four buffers, the posted insert becomes record 3 and the window keeps
// four slots. Append then Cancel at R6 discards the blank row and returns to R6. Shrinking to two
// buffers keeps R6 current.
TEST(DataSetNavigationTest, ChangesUnderAWideLinkKeepTheRingConsistent) {
  auto ds = MakeDataSet();
  Fill(*ds, 6);
  TDataSource source;
  source.SetDataSet(ds.get());
  GridLink grid;
  grid.SetBufferCount(4);
  grid.SetDataSource(&source);
  ds->MoveBy(2);
  ds->Insert();
  EXPECT_EQ(grid.RecordCount(), 4);
  ds->FieldByName("Nome")->SetAsString("I");
  ds->Post();
  EXPECT_EQ(Current(*ds), "I");
  EXPECT_EQ(ds->RecNo(), 3);
  ds->Last();
  ds->Append();
  ds->Cancel();
  EXPECT_EQ(Current(*ds), "R6");
  grid.SetBufferCount(2);  // the ring shrinks around the current record
  EXPECT_EQ(Current(*ds), "R6");
  EXPECT_EQ(grid.RecordCount(), 2);
  int deleted = 0;
  // The cap of 10 only ends the loop if Delete ever stops shrinking the dataset.
  while (!ds->IsEmpty() && deleted < 10) {
    ds->Delete();
    ++deleted;
  }
  EXPECT_EQ(deleted, 7);
  EXPECT_TRUE(ds->Bof() && ds->Eof());
  EXPECT_EQ(grid.RecordCount(), 0);
  ds->Edit();  // an empty dataset inserts instead
  EXPECT_EQ(ds->State(), dsInsert);
  ds->FieldByName("Nome")->SetAsString("N");
  ds->Post();
  // StoredRows counts the rows actually held, so 1 shows that the posted insert is the only row
  // left.
  EXPECT_EQ(ds->StoredRows(), 1);
  EXPECT_EQ(Current(*ds), "N");
}

}  // namespace
}  // namespace vz::test
