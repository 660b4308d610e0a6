// Filtering through OnFilterRecord: what is visible, how the cursor, numbers and bookmarks move
// over the visible rows only, and how posts, inserts and deletes keep the view up to date.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <set>

#include "ErrorOf.h"
#include "MemDataFixture.h"
#include "memdata/MemData.h"
#include "rtl/Exception.h"

namespace vz {
namespace {

using test::Batch;
using test::BlobRows;
using ::testing::ElementsAre;
using ::testing::ElementsAreArray;

// A batch of rows a..e with Pezzi 1..5, open.
struct MemDataFilterTest : ::testing::Test {
  // Judging by the saved file header, the batch fields are Nome, Importo, Pezzi, Urgente, Giorno
  // and Peso.
  Batch batch;
  // Counts handler calls. Tests reset it before the step they measure.
  int calls = 0;

  MemDataFilterTest() {
    batch.data.Open();
    int pezzi = 1;
    for (const char* name : {"a", "b", "c", "d", "e"}) batch.Add(name, "", std::to_string(pezzi++));
  }

  // A handler accepting the rows whose name is in `names`, counting its calls.
  TFilterRecordEvent Accepting(std::set<std::string> names) {
    // The names are captured by value. The handler reads Nome of the row being judged, which
    // during a rebuild is not the cursor row.
    return [this, names](TDataSet&, bool& accept) {
      ++calls;
      accept = names.count(batch.nome->AsString()) > 0;
    };
  }

  void FilterOn(std::set<std::string> names) {
    // Filtered is switched on first. Assigning the handler afterwards then rebuilds the visible
    // list, one call per stored row.
    batch.data.SetFiltered(true);
    batch.data.SetOnFilterRecord(Accepting(std::move(names)));
  }

  // Every stored row's name, with the filter switched off for a moment (handler kept).
  std::vector<std::string> StoredNames() {
    // Switching back on is a change, so it rebuilds the list and calls the handler again.
    batch.data.SetFiltered(false);
    std::vector<std::string> names = batch.Names();
    batch.data.SetFiltered(true);
    return names;
  }
};

TEST_F(MemDataFilterTest, ShowsOnlyAcceptedRowsNumberedInOrder) {
  struct Case {
    std::set<std::string> accepted;
    std::vector<std::string> visible;
  };
  const Case kCases[] = {
      {{"b", "d"}, {"b", "d"}},
      {{"a", "b", "c", "d", "e"}, {"a", "b", "c", "d", "e"}},
      {{"e"}, {"e"}},
      {{}, {}},
  };
  for (const Case& c : kCases) {
    FilterOn(c.accepted);
    const auto n = static_cast<int>(c.visible.size());
    EXPECT_EQ(batch.data.RecordCount(), n);
    EXPECT_EQ(batch.data.RecNo(), n > 0 ? 1 : 0) << "on the first visible row";
    std::vector<std::string> seen;
    std::vector<int> numbers;
    for (batch.data.First(); !batch.data.Eof(); batch.data.Next()) {
      seen.push_back(batch.nome->AsString());
      numbers.push_back(batch.data.RecNo());
    }
    EXPECT_EQ(seen, c.visible);
    for (int i = 0; i < n; ++i) EXPECT_EQ(numbers[static_cast<std::size_t>(i)], i + 1);
    batch.data.Last();
    EXPECT_EQ(batch.data.RecNo(), n);
    std::vector<std::string> backwards;
    for (; !batch.data.Bof(); batch.data.Prior()) backwards.push_back(batch.nome->AsString());
    EXPECT_EQ(backwards, std::vector<std::string>(c.visible.rbegin(), c.visible.rend()));
  }
}

TEST_F(MemDataFilterTest, RecNoMovesOverVisibleRowsAndTheStoreIndexFollows) {
  // The visible rows b, d and e sit at store indices 1, 3 and 4.
  FilterOn({"b", "d", "e"});
  EXPECT_EQ(batch.nome->AsString(), "b");
  EXPECT_EQ(batch.data.CurrentRowIndex(), 1);
  struct Case {
    int recNo;
    const char* name;
    std::ptrdiff_t row;
  };
  // RecNo 3 reaches "e" at index 4. RecNo 0 and 4 are outside the three visible rows and leave the
  // cursor on "d".
  const Case kCases[] = {{3, "e", 4}, {2, "d", 3}, {0, "d", 3}, {4, "d", 3}, {1, "b", 1}};
  for (const Case& c : kCases) {
    batch.data.SetRecNo(c.recNo);
    EXPECT_EQ(batch.nome->AsString(), c.name) << c.recNo;
    EXPECT_EQ(batch.data.CurrentRowIndex(), c.row) << c.recNo;
  }
}

TEST_F(MemDataFilterTest, SwitchingRebuildsOnlyOnAChangeButAssigningTheHandlerAlways) {
  FilterOn({"a"});
  calls = 0;
  // Filtered is already true, so nothing is rebuilt and the handler is not called.
  batch.data.SetFiltered(true);
  EXPECT_EQ(calls, 0);
  batch.data.SetOnFilterRecord(Accepting({"a", "c"}));
  EXPECT_EQ(calls, 5) << "one call per stored row";
  EXPECT_EQ(batch.data.RecordCount(), 2);

  batch.data.SetRecNo(2);
  // Switching the filter off moves the cursor to the first stored row, not to "c".
  batch.data.SetFiltered(false);
  EXPECT_EQ(batch.data.RecordCount(), 5);
  EXPECT_EQ(batch.nome->AsString(), "a") << "back on the first row";
  EXPECT_THAT(batch.Names(), ElementsAre("a", "b", "c", "d", "e"));
}

TEST_F(MemDataFilterTest, BookmarksReachVisibleRowsOnly) {
  batch.data.SetRecNo(2);
  const TBookmark b = batch.data.GetBookmark();
  batch.data.SetRecNo(4);
  const TBookmark d = batch.data.GetBookmark();
  FilterOn({"a", "d"});

  // The bookmark for "b" was taken before the filter hid it. GotoBookmark with it leaves the
  // cursor on "d", and the visible RecNo is 2.
  EXPECT_FALSE(batch.data.BookmarkValid(b));
  EXPECT_TRUE(batch.data.BookmarkValid(d));
  batch.data.GotoBookmark(d);
  EXPECT_EQ(batch.nome->AsString(), "d");
  EXPECT_EQ(batch.data.RecNo(), 2);
  batch.data.GotoBookmark(b);
  EXPECT_EQ(batch.nome->AsString(), "d") << "a hidden row is not gone to";
  EXPECT_EQ(batch.data.RecNo(), 2);
}

TEST_F(MemDataFilterTest, PostedRowsAreJudgedAgain) {
  FilterOn({"b", "d", "x"});
  // "z" is stored but rejected. "x" is accepted and becomes the third visible row and the cursor
  // row.
  batch.Add("z");
  EXPECT_EQ(batch.data.RecordCount(), 2) << "a rejected new row is stored but hidden";
  batch.Add("x");
  EXPECT_EQ(batch.data.RecordCount(), 3);
  EXPECT_EQ(batch.nome->AsString(), "x");
  EXPECT_EQ(batch.data.RecNo(), 3);

  batch.data.First();
  batch.data.Edit();
  // Renaming "b" to "q" makes the filter reject it, so the cursor moves to the next visible row,
  // "d". The store keeps "q" in b's place.
  batch.nome->SetText("q");
  batch.data.Post();
  EXPECT_EQ(batch.data.RecordCount(), 2) << "an edited row the filter now rejects leaves the view";
  EXPECT_EQ(batch.nome->AsString(), "d");
  EXPECT_THAT(batch.Names(), ElementsAre("d", "x"));
  EXPECT_THAT(StoredNames(), ElementsAre("a", "q", "c", "d", "e", "z", "x"));
}

TEST_F(MemDataFilterTest, InsertAndDeleteKeepTheListInStepWithTheRows) {
  FilterOn({"b", "d", "e", "n"});
  batch.data.SetRecNo(2);
  // Inserting while on "d" stores "n" before "d", at index 3.
  batch.data.Insert();
  batch.nome->SetText("n");
  batch.data.Post();
  EXPECT_THAT(batch.Names(), ElementsAre("b", "n", "d", "e"));
  EXPECT_THAT(StoredNames(), ElementsAre("a", "b", "c", "n", "d", "e"));

  struct Case {
    int recNo;
    const char* current;  // after the delete
    std::ptrdiff_t row;   // its place in the store
    std::vector<std::string> visible;
  };
  const Case kCases[] = {
      {2, "d", 3, {"b", "d", "e"}},
      {3, "d", 3, {"b", "d"}},
      {1, "d", 2, {"d"}},
  };
  for (const Case& c : kCases) {
    batch.data.SetRecNo(c.recNo);
    batch.data.Delete();
    EXPECT_EQ(batch.nome->AsString(), c.current) << c.recNo;
    EXPECT_EQ(batch.data.CurrentRowIndex(), c.row) << c.recNo;
    EXPECT_THAT(batch.Names(), ElementsAreArray(c.visible));
  }
  batch.data.Delete();
  EXPECT_TRUE(batch.data.IsEmpty());
  EXPECT_EQ(batch.data.RecNo(), 0);
  EXPECT_THAT(StoredNames(), ElementsAre("a", "c"));
}

TEST_F(MemDataFilterTest, AHandlerThatRaisesChangesNothing) {
  FilterOn({"a", "b"});
  batch.data.SetRecNo(2);
  const auto raising = [](TDataSet&, bool&) { throw EConvertError("bad filter"); };
  // Assigning a raising handler throws. The old list and handler stay, as the count of 2 and the 5
  // later calls show.
  EXPECT_EQ(ErrorOf([&] { batch.data.SetOnFilterRecord(raising); }), "bad filter");
  EXPECT_EQ(batch.data.RecordCount(), 2) << "the previous list and handler stay";
  EXPECT_EQ(batch.nome->AsString(), "b");
  calls = 0;
  batch.data.SetFiltered(false);
  batch.data.SetFiltered(true);
  EXPECT_EQ(calls, 5) << "the previous handler is still the one asked";

  batch.data.SetFiltered(false);
  // While unfiltered, the assignment calls nothing. The raise comes on SetFiltered(true), which
  // then stays false with all 5 rows visible.
  batch.data.SetOnFilterRecord(raising);
  EXPECT_EQ(ErrorOf([&] { batch.data.SetFiltered(true); }), "bad filter");
  EXPECT_FALSE(batch.data.Filtered());
  EXPECT_EQ(batch.data.RecordCount(), 5);
}

TEST_F(MemDataFilterTest, AHandlerThatRaisesOnAPostLeavesTheRecordUnstored) {
  FilterOn({"a"});
  bool raise = true;
  const TFilterRecordEvent accepting = Accepting({"a", "b"});
  batch.data.SetOnFilterRecord([&](TDataSet& dataSet, bool& accept) {
    if (raise && batch.nome->AsString() == "new") throw EConvertError("bad filter");
    accepting(dataSet, accept);
  });
  batch.data.Append();
  batch.nome->SetText("new");
  // The handler raises while judging the posted row, so the row is not stored and the dataset
  // stays in dsInsert until Cancel.
  EXPECT_EQ(ErrorOf([&] { batch.data.Post(); }), "bad filter");
  EXPECT_EQ(batch.data.State(), dsInsert);
  batch.data.Cancel();
  EXPECT_THAT(StoredNames(), ElementsAre("a", "b", "c", "d", "e"));

  batch.data.First();
  batch.data.Edit();
  batch.nome->SetText("new");
  EXPECT_EQ(ErrorOf([&] { batch.data.Post(); }), "bad filter");
  // An edit whose post fails likewise stays in dsEdit. After Cancel, "a" keeps its name and the
  // view is still a and b.
  EXPECT_EQ(batch.data.State(), dsEdit);
  raise = false;
  batch.data.Cancel();
  EXPECT_THAT(batch.Names(), ElementsAre("a", "b"));
}

TEST_F(MemDataFilterTest, AFilterSwitchedWhileClosedHoldsFromTheNextOpen) {
  batch.data.Close();
  // The filter is set while closed and applies to the rows added after Open, so only "b" is
  // visible.
  FilterOn({"b"});
  batch.data.Open();
  for (const char* name : {"a", "b", "c"}) batch.Add(name);
  EXPECT_EQ(batch.data.RecordCount(), 1);
  EXPECT_THAT(batch.Names(), ElementsAre("b"));

  batch.data.Close();
  // Close dropped the three rows, so with the filter off the single new row gives a count of 1.
  batch.data.SetFiltered(false);
  batch.data.Open();
  batch.Add("a");
  EXPECT_EQ(batch.data.RecordCount(), 1);
}

TEST_F(MemDataFilterTest, TheBatchFileHoldsTheVisibleRowsAndALoadIsFilteredToo) {
  TempFolder dir;
  FilterOn({"b", "d"});
  batch.data.SetRecNo(2);
  // Only the visible rows b and d are written, and the cursor is still on "d", where SetRecNo(2)
  // put it.
  batch.data.SaveToDelimitedFile(dir.File("visible.bck"));
  EXPECT_EQ(batch.nome->AsString(), "d");
  EXPECT_EQ(ReadFile(dir.File("visible.bck")),
            "Nome\tImporto\tPezzi\tUrgente\tGiorno\tPeso\r\n"
            "b\t\t2\t\t\t\r\n"
            "d\t\t4\t\t\t\r\n");

  batch.data.SetOnFilterRecord(Accepting({"d"}));
  // The load stores both lines but shows only "d", since the new handler judges the loaded rows.
  batch.data.LoadFromDelimitedFile(dir.File("visible.bck"));
  EXPECT_THAT(batch.Names(), ElementsAre("d"));
  EXPECT_THAT(StoredNames(), ElementsAre("b", "d"));
}

// The handler judges rows the cursor does not stand on: the blob values it reads must be those of
// the row being judged, in a rebuild as after a post.
TEST(MemDataFilterTest_Blobs, TheHandlerReadsTheBlobValuesOfTheRowItJudges) {
  for (const TFieldType type : test::kBlobTypes) {
    SCOPED_TRACE(FieldTypeName(type));
    // As the expected values show, the rows' memos are "abcdefg", "bb", null and a binary value.
    // The cursor is put on row 2 so the handler must read each judged row, not the cursor row.
    BlobRows rows(type);
    rows.data.SetRecNo(2);
    std::vector<std::string> seen;
    rows.data.SetFiltered(true);
    rows.data.SetOnFilterRecord([&](TDataSet&, bool& accept) {
      seen.push_back(rows.m->IsNull() ? "-" : rows.m->AsString());
      accept = !rows.m->IsNull();
    });
    // One call per stored row in store order. The null row is rejected, leaving 3 visible rows.
    EXPECT_THAT(seen, ElementsAre("abcdefg", "bb", "-", BlobRows::Binary()));
    EXPECT_EQ(rows.data.RecordCount(), 3);

    seen.clear();
    // Visible RecNo 3 is the binary row, because the null row is hidden. Clearing and posting
    // calls the handler once, with that row's null value.
    rows.data.SetRecNo(3);
    rows.data.Edit();
    rows.m->Clear();
    rows.data.Post();
    EXPECT_THAT(seen, ElementsAre("-"));
    EXPECT_EQ(rows.data.RecordCount(), 2);
  }
}

}  // namespace
}  // namespace vz
