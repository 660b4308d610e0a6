/*
 * Tests sorting, searching and positioning on a five-row table of towns whose rows differ in case
 * and order. The index field names and the sort options set the visible order. Locate and Lookup
 * find records by one or more fields, RecNo is clamped, and ranges, find methods, DuplicateRecord
 * and key checks work over that order. Each case opens a fresh table through OpenWith, so no case
 * sees another's moves or sort settings.
 */
#include <gtest/gtest.h>

#include "ArnoDatasetFixture.h"
#include "db/DataSource.h"
#include "db/Field.h"
#include "rtl/Exception.h"

namespace vz::testing {
namespace {

// Cod begins like Codice, so matching unique names by whole name can be told apart from matching
// by prefix.
std::vector<FieldSpec> Comuni() {
  return {{"Codice", ftString, 6},
          {"Cod", ftString, 6},
          {"Citta", ftString, 20},
          {"Cap", ftString, 5},
          {"Abitanti", ftInteger}};
}

// Rows are stored as 3,1,4,2,5. Citta holds roma/ROMA and Bari/bari, Codice 4 has no Cap, and 2800
// and 320 each occur twice.
std::unique_ptr<TMemoryTable> OpenComuni() {
  return OpenWith(
      Comuni(),
      {
          {{"Codice", "3"},
           {"Cod", "c"},
           {"Citta", "roma"},
           {"Cap", "00100"},
           {"Abitanti", "2800"}},
          {{"Codice", "1"}, {"Cod", "a"}, {"Citta", "Bari"}, {"Cap", "70100"}, {"Abitanti", "320"}},
          {{"Codice", "4"}, {"Cod", "d"}, {"Citta", "ROMA"}, {"Abitanti", "2800"}},
          {{"Codice", "2"},
           {"Cod", "b"},
           {"Citta", "Ancona"},
           {"Cap", "60100"},
           {"Abitanti", "100"}},
          {{"Codice", "5"}, {"Cod", "e"}, {"Citta", "bari"}, {"Cap", "70100"}, {"Abitanti", "320"}},
      });
}

TEST(ArnoDatasetSearchTest, SortOrders) {
  struct Case {
    const char* index;
    TArnoSortOptions options;
    const char* codes;
  };
  // Case-sensitive order puts upper case first: ROMA comes before bari. Ignoring case, index names
  // also match fields ("citta;CODICE"), and towns equal apart from case are ordered by Codice.
  // Descending reverses the whole key, so 2800/4 comes before 2800/3.
  const Case kCases[] = {
      {"", {}, "3,1,4,2,5"},
      {"Citta", {}, "2,1,4,5,3"},
      {"Citta", {vsoDescendSort}, "3,5,4,1,2"},
      {"citta;CODICE", {vsoCaseInsensitive}, "2,1,5,3,4"},
      {"Abitanti;Codice", {vsoDescendSort}, "4,3,5,1,2"},
  };
  for (const Case& c : kCases) {
    auto table = OpenComuni();
    table->SetSortOptions(c.options);
    table->SetIndexFieldNames(c.index);
    EXPECT_EQ(Column(*table, "Codice"), c.codes) << c.index;
  }
}

TEST(ArnoDatasetSearchTest, ChangingTheIndexKeepsTheCurrentRecordAndAppendsStayLast) {
  auto table = OpenComuni();
  // Codice 4 is RecNo 3 in store order.
  table->Locate("Codice", Variant::FromAnsi("4"), {});
  table->SetIndexFieldNames("Codice");
  EXPECT_EQ(table->FieldByName("Codice")->AsString(), "4");
  // Once sorted by Codice, the same record is RecNo 4.
  EXPECT_EQ(table->RecNo(), 4);
  AddRow(*table, {{"Codice", "0"}});
  // The new row 0 stays at the end instead of taking its sorted place.
  EXPECT_EQ(Column(*table, "Codice"), "1,2,3,4,5,0");
  // The list is no longer known to be sorted: the search must not halve into the wrong half.
  EXPECT_TRUE(table->Locate("Codice", Variant::FromAnsi("0"), {}));
  EXPECT_EQ(table->RecNo(), 6);
  // An unknown field throws and keeps the previous index.
  EXPECT_THROW(table->SetIndexFieldNames("Nessuno"), EDatabaseError);
  EXPECT_EQ(table->IndexFieldNames(), "Codice");
}

TEST(ArnoDatasetSearchTest, Locate) {
  struct Case {
    const char* name;
    const char* index;
    TArnoSortOptions sort;
    const char* fields;
    Variant values;
    TLocateOptions options;
    const char* found;  // Codice of the record found, "" for none
  };
  // With no index the search scans in visible order and takes the first match, so Roma ignoring
  // case gives 3 and 320 gives 1. A single value for two fields matches ROMA, whose Cap is empty,
  // but not roma, whose Cap is set. A null item in the array is skipped. The halving search
  // returns the first of equal records, and a case-insensitive sort falls back to scanning.
  const Case kCases[] = {
      {"exact", "", {}, "Citta", Variant::FromAnsi("ROMA"), {}, "4"},
      {"case differs", "", {}, "Citta", Variant::FromAnsi("Roma"), {}, ""},
      {"case-insensitive", "", {}, "Citta", Variant::FromAnsi("Roma"), {loCaseInsensitive}, "3"},
      {"partial", "", {}, "Citta", Variant::FromAnsi("Anc"), {loPartialKey}, "2"},
      {"partial needs the start", "", {}, "Citta", Variant::FromAnsi("cona"), {loPartialKey}, ""},
      {"number", "", {}, "Abitanti", Variant(320), {}, "1"},
      {"number with options", "", {}, "Abitanti", Variant(100), {loCaseInsensitive}, "2"},
      {"two fields",
       "",
       {},
       "Citta;Cap",
       Variant::ArrayOf({Variant::FromAnsi("bari"), Variant::FromAnsi("70100")}),
       {},
       "5"},
      {"single value for two fields", "", {}, "Citta;Cap", Variant::FromAnsi("ROMA"), {}, "4"},
      {"single value, field not empty", "", {}, "Citta;Cap", Variant::FromAnsi("roma"), {}, ""},
      {"null key", "", {}, "Citta", Variant::Null(), {}, ""},
      {"empty key", "", {}, "Citta", Variant(), {}, ""},
      {"null item skipped",
       "",
       {},
       "Cap;Citta",
       Variant::ArrayOf({Variant::Null(), Variant::FromAnsi("ROMA")}),
       {},
       "4"},
      {"halving, first of equals", "Abitanti;Codice", {}, "Abitanti", Variant(2800), {}, "3"},
      {"halving descending",
       "Citta",
       {vsoDescendSort},
       "Citta",
       Variant::FromAnsi("Bari"),
       {},
       "1"},
      {"halving misses", "Citta", {}, "Citta", Variant::FromAnsi("Milano"), {}, ""},
      {"sorted ignoring case, linear",
       "Citta",
       {vsoCaseInsensitive},
       "Citta",
       Variant::FromAnsi("bari"),
       {},
       "5"},
  };
  for (const Case& c : kCases) {
    auto table = OpenComuni();
    table->SetSortOptions(c.sort);
    table->SetIndexFieldNames(c.index);
    // Starting from the last record shows both where a find moves to and that a miss stays put.
    table->Last();
    const std::string before = table->FieldByName("Codice")->AsString();
    const bool found = table->Locate(c.fields, c.values, c.options);
    EXPECT_EQ(found, *c.found != 0) << c.name;
    EXPECT_EQ(table->FieldByName("Codice")->AsString(), *c.found ? c.found : before) << c.name;
  }
}

TEST(ArnoDatasetSearchTest, ShortKeyArrayIsRefused) {
  auto table = OpenComuni();
  table->Last();
  const std::string error = ErrorOf(
      [&] { table->Locate("Citta;Cap", Variant::ArrayOf({Variant::FromAnsi("Bari")}), {}); });
  EXPECT_EQ(error, "Fewer key values than key fields");
  // The refused search leaves the cursor on the last record, Codice 5.
  EXPECT_EQ(table->FieldByName("Codice")->AsString(), "5");
}

TEST(ArnoDatasetSearchTest, LookupDoesNotMove) {
  auto table = OpenComuni();
  table->SetIndexFieldNames("Codice");
  table->SetRecNo(2);
  int scrolls = 0;
  table->AfterScroll = [&](TDataSet&) { ++scrolls; };
  // Several result fields come back as an array, and a miss comes back as Null. No AfterScroll
  // fires.
  EXPECT_EQ(table->Lookup("Codice", Variant::FromAnsi("4"), "Citta").ToAnsi(), "ROMA");
  const Variant both = table->Lookup("Citta", Variant::FromAnsi("Ancona"), "Cap;Abitanti");
  EXPECT_EQ(both.At(0).ToAnsi(), "60100");
  EXPECT_EQ(both.At(1).ToInt32(), 100);
  EXPECT_TRUE(table->Lookup("Citta", Variant::FromAnsi("Milano"), "Cap").IsNull());
  EXPECT_EQ(scrolls, 0);
  EXPECT_EQ(table->RecNo(), 2);
  // Under the Codice index RecNo 2 is Codice 2, and Next gives 3, which shows the cursor stayed
  // put.
  table->Next();
  EXPECT_EQ(table->FieldByName("Codice")->AsString(), "3");
}

TEST(ArnoDatasetSearchTest, RecNoIsClamped) {
  struct Case {
    int set;
    int expected;
  };
  // Values below 1 go to the first record and values above the count go to the last.
  const Case kCases[] = {{0, 1}, {-3, 1}, {3, 3}, {10, 5}, {5, 5}};
  for (const Case& c : kCases) {
    auto table = OpenComuni();
    table->SetRecNo(c.set);
    EXPECT_EQ(table->RecNo(), c.expected) << c.set;
  }
}

TEST(ArnoDatasetSearchTest, DuplicateRecordSkipsUniqueFieldsByWholeName) {
  auto table = OpenComuni();
  // "codice" matches Codice regardless of case but not Cod. So every field except Codice is copied
  // from RecNo 2 (Codice 1, Bari), and Codice has to be set anew.
  table->SetUniqueFieldNames("codice");
  table->SetRecNo(2);
  table->DuplicateRecord();
  EXPECT_EQ(table->State(), dsInsert);
  table->FieldByName("Codice")->SetAsString("9");
  table->Post();
  EXPECT_EQ(table->RecordCount(), 6);
  EXPECT_EQ(table->FieldByName("Cod")->AsString(), "a");
  EXPECT_EQ(table->FieldByName("Citta")->AsString(), "Bari");
  EXPECT_EQ(table->FieldByName("Abitanti")->AsInteger(), 320);
}

TEST(ArnoDatasetSearchTest, DuplicateRecordOnAnEmptyTableChangesNothing) {
  TMemoryTable table(Comuni());
  table.Open();
  EXPECT_EQ(ErrorOf([&] { table.DuplicateRecord(); }),
            "Cannot duplicate: the table has no records");
  EXPECT_EQ(table.State(), dsBrowse);
  // The refused duplicate leaves browse state and the change count untouched.
  EXPECT_EQ(table.UnsavedChangeCount(), 0);
  TMemoryTable closed(Comuni());
  EXPECT_EQ(ErrorOf([&] { closed.DuplicateRecord(); }),
            "Cannot do this operation on closed dataset");
}

TEST(ArnoDatasetSearchTest, RangesAreInclusive) {
  auto table = OpenComuni();
  table->SetRangeFieldNames("Citta");
  TArnoCursor& store = *table->Store();
  const TArnoField& citta = *store.FindFieldDesc("Citta");
  // Range bounds are written straight into the key buffers' record bytes. Both ends are included:
  // Bari to bari takes Bari, ROMA and bari, but not roma or Ancona.
  TextToFieldValue(table->KeyBuffer(kkRangeStart).record.get() + citta.Offset, "Bari", citta);
  TextToFieldValue(table->KeyBuffer(kkRangeEnd).record.get() + citta.Offset, "bari", citta);
  table->SetRangeActive(true);
  EXPECT_EQ(Column(*table, "Codice"), "1,4,5");
  TextToFieldValue(table->KeyBuffer(kkRangeStart).record.get() + citta.Offset, "ROMA", citta);
  // Equal ends select exactly the records equal to the bound.
  TextToFieldValue(table->KeyBuffer(kkRangeEnd).record.get() + citta.Offset, "ROMA", citta);
  table->SetRangeActive(true);
  EXPECT_EQ(Column(*table, "Codice"), "4");
  table->SetRangeActive(false);
  EXPECT_EQ(table->RecordCount(), 5);
}

TEST(ArnoDatasetSearchTest, FindWithAFilterHandler) {
  auto table = OpenComuni();
  table->SetOnFilterRecord(
      [](TDataSet& ds, bool& accept) { accept = ds.FieldByName("Abitanti")->AsInteger() >= 320; });
  // The find methods apply the filter handler while Filtered is still false, and RecordCount still
  // counts all five.
  EXPECT_TRUE(table->FindFirst());
  EXPECT_EQ(table->FieldByName("Codice")->AsString(), "3");
  EXPECT_TRUE(table->FindNext());
  EXPECT_EQ(table->FieldByName("Codice")->AsString(), "1");
  EXPECT_TRUE(table->FindLast());
  EXPECT_EQ(table->FieldByName("Codice")->AsString(), "5");
  // Codice 5 is the last match, so there is no next one.
  EXPECT_FALSE(table->FindNext());
  EXPECT_EQ(table->RecordCount(), 5);
  table->SetFiltered(true);
  EXPECT_EQ(table->RecordCount(), 4);
  EXPECT_TRUE(table->FindFirst());
  table->Last();
  EXPECT_FALSE(table->FindNext());
}

TEST(ArnoDatasetSearchTest, FailingRebuildLeavesTheListAndControls) {
  auto table = OpenComuni();
  TDataSource source;
  source.SetDataSet(table.get());
  table->SetRecNo(3);
  table->SetOnFilterRecord([](TDataSet&, bool&) { throw EDatabaseError("filter failed"); });
  // The handler throws while the list is rebuilt. Filtered stays false, controls are enabled again
  // and the position on RecNo 3, Codice 4, is kept.
  EXPECT_THROW(table->SetFiltered(true), EDatabaseError);
  EXPECT_FALSE(table->Filtered());
  EXPECT_FALSE(table->ControlsDisabled());
  EXPECT_EQ(table->State(), dsBrowse);
  EXPECT_EQ(table->RecordCount(), 5);
  EXPECT_EQ(table->FieldByName("Codice")->AsString(), "4");
}

TEST(ArnoDatasetSearchTest, KeyChecksOnManyAppendsUseOnlyEqualRecords) {
  TMemoryTable table({{"Codice", ftInteger}, {"Valore", ftFloat}});
  table.Open();
  table.SetUniqueFieldNames("Codice;Valore");
  table.SetCheckKeyViolation(true);
  for (int i = 0; i < 200; ++i) {
    // Four rows for each of 50 Codice values, with Valore 0 to 3, so the one duplicate has to be
    // found among many records.
    AddRow(table, {{"Codice", std::to_string(i % 50)}, {"Valore", std::to_string(i / 50)}});
  }
  EXPECT_EQ(ErrorOf([&] {
              AddRow(table, {{"Codice", "7"}, {"Valore", "3"}});
            }),
            "Error saving new record: Key violation");
  table.Cancel();
  // Valore is a float field, so the key value 3.0 matches the stored 3.
  table.Locate("Codice;Valore", Variant::ArrayOf({Variant(7), Variant(3.0)}), {});
  table.Delete();
  AddRow(table, {{"Codice", "7"}, {"Valore", "3"}});
  // Nothing was accepted since opening, so CancelChanges removes every row.
  table.CancelChanges();
  EXPECT_EQ(table.RecordCount(), 0);
  AddRow(table, {{"Codice", "7"}, {"Valore", "-0"}});
  EXPECT_EQ(ErrorOf([&] {
              // -0 and 0 are equal as key values, so this second row violates the key.
              AddRow(table, {{"Codice", "7"}, {"Valore", "0"}});
            }),
            "Error saving new record: Key violation");
}

}  // namespace
}  // namespace vz::testing
