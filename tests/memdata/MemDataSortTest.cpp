// Sorting the in-memory dataset: the order of values, nulls and ties, rows kept in place as they
// are posted, and the sorted search agreeing with the scan.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <random>

#include "MemDataFixture.h"
#include "memdata/MemData.h"
#include "rtl/Text.h"

namespace vz {
namespace {

using test::Batch;
using ::testing::ElementsAre;
using ::testing::ElementsAreArray;

struct MemDataSortTest : ::testing::Test {
  Batch batch;
  // Every test starts with the dataset open and empty.
  MemDataSortTest() { batch.data.Open(); }

  // (name, pezzi) of every row in order.
  std::vector<std::string> Rows() {
    std::vector<std::string> rows;
    for (batch.data.First(); !batch.data.Eof(); batch.data.Next()) {
      // A null Pezzi prints as nothing after the slash, e.g. "e/".
      rows.push_back(batch.nome->AsString() + "/" + batch.pezzi->AsString());
    }
    return rows;
  }
};

TEST_F(MemDataSortTest, OrdersValuesWithNullsFirstAndTiesInTheOrderAdded) {
  struct Case {
    const char* field;
    TSortOptions options;
    std::vector<std::string> rows;
  };
  // Nulls come first in both directions (e/ even under soDesc). Ties keep the order added (b/2
  // before d/2, and Abc before abc when case is ignored). Case-sensitive ascending puts abc before
  // Abc.
  const Case kCases[] = {
      {"Pezzi", {}, {"e/", "a/1", "b/2", "d/2", "c/3"}},
      {"Pezzi", {soDesc}, {"e/", "c/3", "b/2", "d/2", "a/1"}},
      {"Nome", {}, {"/4", "\xE0/2", "abc/1", "Abc/3", "b/2"}},
      {"Nome", {soCaseInsensitive}, {"/4", "\xE0/2", "Abc/3", "abc/1", "b/2"}},
      {"Nome", {soCaseInsensitive, soDesc}, {"/4", "b/2", "Abc/3", "abc/1", "\xE0/2"}},
      // No sort field: the rows stay in the last order (here by Nome, once the options changed).
      {"", {}, {"/4", "\xE0/2", "abc/1", "Abc/3", "b/2"}},
      {"Nope", {}, {"/4", "\xE0/2", "abc/1", "Abc/3", "b/2"}},
  };
  for (const auto& [nome, pezzi] : std::vector<std::pair<const char*, const char*>>{
           {"Abc", "3"}, {"b", "2"}, {"abc", "1"}, {"\xE0", "2"}, {"", "4"}}) {
    batch.Add(nome, "", pezzi);
  }
  // Rows named a..e by Pezzi for the numeric cases: a distinct name per row.
  Batch numbers;
  numbers.data.Open();
  for (const auto& [nome, pezzi] : std::vector<std::pair<const char*, const char*>>{
           {"c", "3"}, {"b", "2"}, {"a", "1"}, {"d", "2"}, {"e", ""}}) {
    numbers.Add(nome, "", pezzi);
  }
  for (const Case& c : kCases) {
    // Numeric cases use `numbers`, whose names a..e identify each row. Text cases use `batch`.
    Batch& target = std::string(c.field) == "Pezzi" ? numbers : batch;
    // Options are set before the field, so they re-sort by the previous field. That is why the ""
    // and "Nope" cases keep the Nome ascending order.
    target.data.SetSortOptions(c.options);
    target.data.SetSortedField(c.field);
    std::vector<std::string> rows;
    for (target.data.First(); !target.data.Eof(); target.data.Next()) {
      rows.push_back(target.nome->AsString() + "/" + target.pezzi->AsString());
    }
    EXPECT_THAT(rows, ElementsAreArray(c.rows)) << c.field;
    // After the walk, the cursor stays on the last row, so RecNo equals the row count.
    EXPECT_EQ(target.data.RecNo(), static_cast<int>(c.rows.size()));
  }
}

TEST_F(MemDataSortTest, PostedRowsMoveToTheirPlaceAndTheCursorFollows) {
  for (const char* name : {"d", "b", "f"}) batch.Add(name, "", "1");
  // Sorting after the rows were added gives b, d, f.
  batch.data.SetSortedField("Nome");
  EXPECT_THAT(Rows(), ElementsAre("b/1", "d/1", "f/1"));

  batch.data.First();
  // Editing b, the first row, to g moves it to the end, and the cursor follows it to RecNo 3.
  batch.data.Edit();
  batch.nome->SetText("g");
  batch.data.Post();
  EXPECT_EQ(batch.nome->AsString(), "g");
  EXPECT_EQ(batch.data.RecNo(), 3);

  // The inserted "e" with a null Pezzi lands between d and f at RecNo 2, not where Insert opened
  // it.
  batch.data.Insert();
  batch.nome->SetText("e");
  batch.data.Post();
  EXPECT_EQ(batch.nome->AsString(), "e");
  EXPECT_EQ(batch.data.RecNo(), 2);
  batch.Add("a", "", "2");
  EXPECT_EQ(batch.data.RecNo(), 1);
  const TBookmark a = batch.data.GetBookmark();
  batch.data.Last();
  const TBookmark g = batch.data.GetBookmark();
  // The bookmarks compare by place in the sorted rows, not by the order rows were added.
  EXPECT_EQ(batch.data.CompareBookmarks(a, g), -1) << "by place, though a was added last";
  EXPECT_THAT(Rows(), ElementsAre("a/2", "d/1", "e/", "f/1", "g/1"));

  const std::vector<std::string> kept = Rows();
  // Clearing and re-setting the field forces a full sort, which must agree with the places kept by
  // posting.
  batch.data.SetSortedField("");
  batch.data.SetSortedField("Nome");
  EXPECT_EQ(Rows(), kept) << "a full sort agrees with the rows kept in place";
}

TEST_F(MemDataSortTest, AnEditedRowMovesAmongTheOthersOrStays) {
  const struct {
    const char* edited;
    const char* typed;
    std::vector<std::string> names;
  } kCases[] = {
      {"b", "d", {"a", "c", "d"}},    // from the middle to the end
      {"c", "0", {"0", "a", "b"}},    // from the end to the front
      {"b", "0", {"0", "a", "c"}},    // from the middle to the front
      {"b", "bb", {"a", "bb", "c"}},  // stays
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(std::string(c.edited) + " to " + c.typed);
    // A fresh dataset per case keeps each edit independent of the previous one.
    Batch sorted;
    sorted.data.Open();
    for (const char* name : {"a", "b", "c"}) sorted.Add(name);
    sorted.data.SetSortedField("Nome");
    // The edited row is found through the sorted view, so its move starts from its sorted place.
    ASSERT_TRUE(sorted.data.Locate("Nome", c.edited, {}));
    sorted.data.Edit();
    sorted.nome->SetText(c.typed);
    sorted.data.Post();
    EXPECT_EQ(sorted.nome->AsString(), c.typed) << "the cursor follows the row";
    EXPECT_EQ(sorted.Names(), c.names);
  }
}

// The open edit (a becomes c) is posted before the re-sort. The dataset ends in browse, with the
// rows ordered by the new value.
TEST_F(MemDataSortTest, ChangingTheSortFieldPostsAPendingEditFirst) {
  batch.Add("b", "", "1");
  batch.Add("a", "", "2");
  batch.data.Edit();
  batch.nome->SetText("c");
  batch.data.SetSortedField("Nome");
  EXPECT_EQ(batch.data.State(), dsBrowse);
  EXPECT_THAT(Rows(), ElementsAre("b/1", "c/2"));
}

TEST_F(MemDataSortTest, SortedSearchAgreesWithTheScan) {
  // The fixed seed makes the 300 rows the same on every run. The list includes "", which Add
  // leaves null, so null names occur.
  std::mt19937 random(7);
  const char* const kNames[] = {"rossi", "Rossi", "ROSSI", "bianchi", "Bianchi", "", "verdi"};
  for (int i = 0; i < 300; ++i) {
    batch.Add(kNames[random() % 7], "", std::to_string(random() % 20));
  }
  for (TSortOptions options : {TSortOptions{}, TSortOptions{soCaseInsensitive},
                               TSortOptions{soDesc, soCaseInsensitive}, TSortOptions{soDesc}}) {
    batch.data.SetSortOptions(options);
    for (const char* field : {"Nome", "Pezzi"}) {
      batch.data.SetSortedField(field);
      // The search's case rule follows the sort's, the case where halving over sorted rows can be
      // used.
      const TLocateOptions locate = options.Contains(soCaseInsensitive)
                                        ? TLocateOptions{loCaseInsensitive}
                                        : TLocateOptions{};
      for (const Variant& key : {Variant("Rossi"), Variant("bianchi"), Variant("x"), Variant(7),
                                 Variant(0), Variant(25), Variant::Null()}) {
        // Number keys are skipped on Nome and text keys on Pezzi, while the null key is tried on
        // both fields.
        if (std::string(field) == "Nome" && !key.IsText() && !key.IsNull()) continue;
        if (std::string(field) == "Pezzi" && key.IsText()) continue;
        // The first match in row order, found by walking the rows.
        int expected = 0;
        int recNo = 1;
        // The loop stops at the first match, so `expected` holds the lowest matching RecNo, or 0
        // for no match.
        for (batch.data.First(); !batch.data.Eof() && expected == 0; batch.data.Next(), ++recNo) {
          TField* f = batch.data.FieldByName(field);
          const bool match = key.IsNull() ? f->IsNull()
                             : locate.Contains(loCaseInsensitive)
                                 ? SameText(f->AsString(), key.ToAnsi())
                                 : !f->IsNull() && f->AsString() == key.ToAnsi();
          if (match) expected = recNo;
        }
        const bool found = batch.data.Locate(field, key, locate);
        // A miss is compared as 0, the same value the walk leaves when no row matched.
        EXPECT_EQ(found ? batch.data.RecNo() : 0, expected)
            << field << " " << (key.IsNull() ? "null" : key.ToAnsi());
      }
    }
  }
}

TEST_F(MemDataSortTest, AFilteredViewIsSortedWithoutAskingTheFilterAgain) {
  for (const char* name : {"d", "x", "b", "y", "c"}) batch.Add(name, "", "1");
  int calls = 0;
  batch.data.SetFiltered(true);
  batch.data.SetOnFilterRecord([&](TDataSet&, bool& accept) {
    ++calls;
    accept = batch.nome->AsString() < "x";
  });
  // Calls made while enabling the filter are not counted. Only the re-sort's calls are.
  calls = 0;
  batch.data.SetSortedField("Nome");
  // Sorting reorders the rows already accepted without asking the filter again.
  EXPECT_EQ(calls, 0);
  EXPECT_THAT(Rows(), ElementsAre("b/1", "c/1", "d/1"));
  batch.data.SetSortOptions({soDesc});
  EXPECT_THAT(Rows(), ElementsAre("d/1", "c/1", "b/1"));
  // Turning the filter off shows all five rows, still in the descending order.
  batch.data.SetFiltered(false);
  EXPECT_THAT(Rows(), ElementsAre("y/1", "x/1", "d/1", "c/1", "b/1"));
}

TEST_F(MemDataSortTest, ALoadedBatchIsSortedAgain) {
  TempFolder dir;
  for (const char* name : {"c", "a", "b"}) batch.Add(name, "", "1");
  batch.data.SetSortOptions({soDesc});
  batch.data.SetSortedField("Nome");
  // The file is a tab-separated header of field names, then rows in the current sorted order with
  // nulls empty, each line ended by CR LF.
  batch.data.SaveToDelimitedFile(dir.File("sorted.bck"));
  EXPECT_EQ(ReadFile(dir.File("sorted.bck")),
            "Nome\tImporto\tPezzi\tUrgente\tGiorno\tPeso\r\n"
            "c\t\t1\t\t\t\r\nb\t\t1\t\t\t\r\na\t\t1\t\t\t\r\n");
  // Options are cleared first, so the loaded rows sort ascending, reversing the file's order.
  batch.data.SetSortOptions({});
  batch.data.LoadFromDelimitedFile(dir.File("sorted.bck"));
  EXPECT_THAT(Rows(), ElementsAre("a/1", "b/1", "c/1"));
  // The file's c, b, a got RecIds 1, 2, 3 as read. After sorting, a is 3.
  EXPECT_THAT(batch.RecIds(), ElementsAre(3, 2, 1)) << "numbered in file order, then sorted";
}

}  // namespace
}  // namespace vz
