/*
 * Tests the dataset's editing cycle over TMemoryTable. It checks which stored zeros read as null,
 * how booleans and long texts are stored, and how the unsaved change count and OnNeedToSaveChange
 * follow edits, posts, cancels and deletes. It also covers key checks, read-only mode, AutoInc,
 * default expressions, filters with calculated fields, damaged or partial images, flushing after
 * close, and Refresh, which reloads the image and returns to the record by its unique key.
 */
#include <gtest/gtest.h>

#include "ArnoDatasetFixture.h"
#include "db/DataSource.h"
#include "db/Field.h"
#include "db/FieldFactory.h"
#include "rtl/Clock.h"
#include "rtl/DateTime.h"
#include "rtl/Exception.h"

namespace vz::testing {
namespace {

std::vector<FieldSpec> Clienti() {
  return {{"Codice", ftString, 10}, {"Nome", ftString, 40}, {"Eta", ftInteger}, {"Nato", ftDate}};
}

TEST(ArnoDatasetTest, NullRuleFollowsTheStoredType) {
  struct Case {
    TFieldType type;
    int size;
    bool nullWhenZero;
  };
  const Case kCases[] = {
      {ftSmallint, 0, false}, {ftInteger, 0, false}, {ftBoolean, 0, false}, {ftFloat, 0, false},
      {ftCurrency, 0, false}, {ftTime, 0, false},    {ftAutoInc, 0, false}, {ftDate, 0, true},
      {ftDateTime, 0, true},  {ftString, 10, true},  {ftString, 40, true},  {ftMemo, 0, true},
  };
  // A zero value reads as null only for dates, date-times, strings and memos. Numbers, booleans,
  // times and currency hold a real zero. AutoInc is excluded because the append gives it a value.
  for (const Case& c : kCases) {
    TMemoryTable table({{"F", c.type, c.size}, {"Other", ftInteger}});
    table.Open();
    // With no record at all, every field reads as null.
    EXPECT_TRUE(table.FieldByName("F")->IsNull()) << FieldTypeName(c.type) << ": empty dataset";
    AddRow(table, {{"Other", "1"}});
    EXPECT_EQ(table.FieldByName("F")->IsNull(), c.nullWhenZero && c.type != ftAutoInc)
        << FieldTypeName(c.type) << " size " << c.size;
  }
}

// The table format's true is FF FF, as the engine's own text conversion writes it; files the
// program writes hold it whichever way the value was set.
TEST(ArnoDatasetTest, TrueIsStoredAsAllBitsSet) {
  TMemoryTable table({{"F", ftBoolean}});
  table.Open();
  table.Append();
  table.FieldByName("F")->SetAsBoolean(true);
  table.Post();
  const uint8_t* slot =
      table.Store()->EntryAt(0)->Data() + table.Store()->FindFieldDesc("F")->Offset;
  // Both bytes of the slot are set, whatever the boolean was set from.
  EXPECT_EQ(slot[0], 0xFF);
  EXPECT_EQ(slot[1], 0xFF);
  EXPECT_TRUE(table.FieldByName("F")->AsBoolean());
}

TEST(ArnoDatasetTest, LongStringReadsAtMostItsDeclaredSize) {
  TMemoryTable table({{"Note", ftString, 40}});
  table.Open();
  RecordBuffer record(*table.Store());
  // The slot holds 50 characters although the field is declared as 40, so the read has to stop at
  // the declared size.
  SetStrSlotText(record.Data() + table.Store()->FindFieldDesc("Note")->Offset,
                 std::string(50, 'x'));
  table.Store()->StoreRecord(record.Data(), kNoEntry);
  // With reloads false, Refresh keeps the store edited by hand instead of reading the image again.
  table.reloads = false;
  table.Refresh();
  EXPECT_EQ(table.FieldByName("Note")->AsString(), std::string(40, 'x'));
}

TEST(ArnoDatasetTest, UnsavedChangeCountThroughTheChangeCycle) {
  struct Case {
    const char* steps;  // e=edit c=cancel p=post i=insert d=delete
    int count;
    int notices;
  };
  // Notices fire only when the count moves between zero and non-zero. So ec rises and falls with 2
  // notices, while ipd climbs to 2 with a single notice. Deleting a posted insert still adds one
  // change.
  const Case kCases[] = {
      {"ec", 0, 2}, {"ep", 1, 1},   {"ic", 0, 2},  {"ip", 1, 1},
      {"d", 1, 1},  {"epec", 1, 1}, {"ipd", 2, 1}, {"epd", 2, 1},
  };
  for (const Case& c : kCases) {
    auto table = OpenWith(Clienti(), {{{"Codice", "A"}}, {{"Codice", "B"}}});
    int notices = 0;
    table->OnNeedToSaveChange = [&](TArnoDataset&) { ++notices; };
    for (const char* step = c.steps; *step; ++step) {
      switch (*step) {
        case 'e':
          table->Edit();
          table->FieldByName("Nome")->SetAsString("x");
          break;
        case 'i':
          table->Append();
          table->FieldByName("Codice")->SetAsString("C");
          break;
        case 'c':
          table->Cancel();
          break;
        case 'p':
          table->Post();
          break;
        case 'd':
          table->Delete();
          break;
      }
    }
    EXPECT_EQ(table->UnsavedChangeCount(), c.count) << c.steps;
    EXPECT_EQ(notices, c.notices) << c.steps;
  }
}

TEST(ArnoDatasetTest, CancelChangesRestoresEditsDeletesAndInserts) {
  auto table = OpenWith(Clienti(), {{{"Codice", "A"}, {"Nome", "Rossi"}},
                                    {{"Codice", "B"}, {"Nome", "Bianchi"}},
                                    {{"Codice", "C"}, {"Nome", "Verdi"}}});
  table->First();
  table->Edit();
  table->FieldByName("Nome")->SetAsString("Neri");
  table->Post();
  table->Next();
  table->Delete();
  // The visible rows are now the edit, the surviving Verdi and the insert.
  AddRow(*table, {{"Codice", "D"}, {"Nome", "Gialli"}});
  EXPECT_EQ(Column(*table, "Nome"), "Neri,Verdi,Gialli");
  int notices = 0;
  table->OnNeedToSaveChange = [&](TArnoDataset&) { ++notices; };
  // The edit is reverted, Bianchi comes back and Gialli goes. There is one notice as the count
  // drops to zero.
  table->CancelChanges();
  EXPECT_EQ(Column(*table, "Nome"), "Rossi,Bianchi,Verdi");
  EXPECT_EQ(table->UnsavedChangeCount(), 0);
  EXPECT_EQ(notices, 1);
}

TEST(ArnoDatasetTest, EditAfterPostThenCancelKeepsThePostedValues) {
  auto table = OpenWith(Clienti(), {{{"Codice", "A"}, {"Nome", "Rossi"}}});
  table->Edit();
  table->FieldByName("Nome")->SetAsString("Neri");
  table->Post();
  table->Edit();
  table->FieldByName("Nome")->SetAsString("Bruni");
  // Cancel undoes only the open edit. The posted Neri stays, the record is still modified, and
  // OldValue keeps the accepted Rossi.
  table->Cancel();
  EXPECT_EQ(table->FieldByName("Nome")->AsString(), "Neri");
  EXPECT_EQ(table->UpdateStatus(), usModified);
  EXPECT_EQ(table->FieldByName("Nome")->OldValue().ToAnsi(), "Rossi");
}

TEST(ArnoDatasetTest, KeyViolationsOnInsertAndEdit) {
  struct Case {
    const char* name;
    bool check;
    std::function<void(TArnoDataset&)> action;
    const char* error;
  };
  // A record keeping its own key is no conflict, a deleted record's key is free again, and the
  // comparison is case-sensitive.
  const Case kCases[] = {
      {"insert duplicate", true,
       [](TArnoDataset& t) {
         AddRow(t, {{"Codice", "A"}});
       },
       "Error saving new record: Key violation"},
      {"edit into duplicate", true,
       [](TArnoDataset& t) {
         t.Last();
         t.Edit();
         t.FieldByName("Codice")->SetAsString("A");
         t.Post();
       },
       "Error saving record: Key violation"},
      {"edit keeping own key", true,
       [](TArnoDataset& t) {
         t.First();
         t.Edit();
         t.FieldByName("Nome")->SetAsString("x");
         t.Post();
       },
       ""},
      {"key of a deleted record", true,
       [](TArnoDataset& t) {
         t.First();
         t.Delete();
         AddRow(t, {{"Codice", "A"}});
       },
       ""},
      {"checks off", false,
       [](TArnoDataset& t) {
         AddRow(t, {{"Codice", "A"}});
       },
       ""},
      {"case differs", true,
       [](TArnoDataset& t) {
         AddRow(t, {{"Codice", "a"}});
       },
       ""},
  };
  for (const Case& c : kCases) {
    auto table = OpenWith(Clienti(), {{{"Codice", "A"}}, {{"Codice", "B"}}});
    table->SetUniqueFieldNames("Codice");
    table->SetCheckKeyViolation(c.check);
    EXPECT_EQ(ErrorOf([&] { c.action(*table); }), c.error) << c.name;
    // A failed post leaves the dataset in edit or insert state.
    if (*c.error) {
      EXPECT_NE(table->State(), dsBrowse) << c.name << ": the post failed, the edit stays";
    }
  }
}

TEST(ArnoDatasetTest, ReadOnlyRefusesChanges) {
  struct Case {
    const char* name;
    std::function<void(TArnoDataset&)> action;
  };
  const Case kCases[] = {
      {"edit", [](TArnoDataset& t) { t.Edit(); }},
      {"insert", [](TArnoDataset& t) { t.Append(); }},
      {"delete", [](TArnoDataset& t) { t.Delete(); }},
  };
  for (const Case& c : kCases) {
    auto table = OpenWith(Clienti(), {{{"Codice", "A"}}});
    table->SetReadOnly(true);
    EXPECT_THROW(c.action(*table), EDatabaseError) << c.name;
    EXPECT_EQ(table->UnsavedChangeCount(), 0) << c.name;
    EXPECT_EQ(table->RecordCount(), 1) << c.name;
  }
  auto table = OpenWith(Clienti(), {{{"Codice", "A"}}});
  table->SetReadOnly(true);
  // Delete reports its own message for a read-only table.
  EXPECT_EQ(ErrorOf([&] { table->Delete(); }), "Read-only record cannot be deleted");
}

TEST(ArnoDatasetTest, AutoIncIgnoresWritesAndRestartsAfterClearAllRecords) {
  TMemoryTable table({{"Id", ftAutoInc}, {"Nome", ftString, 10}});
  table.Open();
  AddRow(table, {{"Nome", "a"}});
  AddRow(table, {{"Nome", "b"}});
  table.Edit();
  // Writing 99 to the AutoInc field is ignored, so the values stay 1 and 2.
  table.FieldByName("Id")->SetAsInteger(99);
  table.Post();
  EXPECT_EQ(Column(table, "Id"), "1,2");
  const int count = table.UnsavedChangeCount();
  // The count stays as it was, but AutoInc starts again at 1.
  table.ClearAllRecords();
  EXPECT_EQ(table.RecordCount(), 0);
  EXPECT_EQ(table.UnsavedChangeCount(), count);
  AddRow(table, {{"Nome", "c"}});
  EXPECT_EQ(Column(table, "Id"), "1");
}

TEST(ArnoDatasetTest, ClearAllRecordsCancelsAnEditFirst) {
  auto table = OpenWith(Clienti(), {{{"Codice", "A"}}, {{"Codice", "B"}}});
  table->Edit();
  table->FieldByName("Nome")->SetAsString("pending");
  // The open edit is cancelled, not posted, before the records go, so the next post adds just one
  // record.
  table->ClearAllRecords();
  EXPECT_EQ(table->State(), dsBrowse);
  EXPECT_TRUE(table->IsEmpty());
  table->Append();
  table->Post();
  EXPECT_EQ(table->RecordCount(), 1);
}

TEST(ArnoDatasetTest, DefaultValuesOfNewRecords) {
  // The clock is fixed so that TODAY and NOW give known values.
  ScopedClock clock(EncodeDate(2024, 3, 5) + EncodeTime(10, 30, 0, 0));
  TMemoryTable table({{"Giorno", ftDate},
                      {"Quando", ftDateTime},
                      {"Ora", ftTime},
                      {"Codice", ftString, 10},
                      {"Citta", ftString, 20}});
  table.Open();
  table.FieldByName("Giorno")->SetDefaultExpression("TODAY");
  table.FieldByName("Quando")->SetDefaultExpression("NOW");
  table.FieldByName("Ora")->SetDefaultExpression("NOW");
  // UNICOD fills an 8-character text. A lowercase today on a text field is stored as written.
  table.FieldByName("Codice")->SetDefaultExpression("UNICOD");
  table.FieldByName("Citta")->SetDefaultExpression("today");
  table.Append();
  EXPECT_EQ(table.FieldByName("Giorno")->AsString(), "05/03/2024");
  EXPECT_EQ(table.FieldByName("Quando")->AsString(), "05/03/2024 10:30:00");
  EXPECT_EQ(table.FieldByName("Ora")->AsString(), "10:30:00");
  EXPECT_EQ(table.FieldByName("Codice")->AsString().size(), 8u);
  EXPECT_EQ(table.FieldByName("Citta")->AsString(), "today");
  table.Cancel();
}

TEST(ArnoDatasetTest, AbandonedInsertLeavesTheCountAsItWas) {
  TMemoryTable table({{"Quando", ftDateTime}});
  table.Open();
  table.FieldByName("Quando")->SetDefaultExpression("TODAY");
  int notices = 0;
  table.OnNeedToSaveChange = [&](TArnoDataset&) { ++notices; };
  // TODAY on a date-time field throws during Append. The insert is dropped, and any notices come
  // in pairs as the count goes up and back.
  EXPECT_THROW(table.Append(), EConvertError);
  EXPECT_EQ(table.UnsavedChangeCount(), 0);
  EXPECT_EQ(table.State(), dsBrowse);
  EXPECT_EQ(notices % 2, 0);
}

TEST(ArnoDatasetTest, FailedAppendRecordLeavesTheCountAsItWas) {
  struct Case {
    const char* name;
    std::function<void(TArnoDataset&)> prepare;
    std::vector<Variant> values;
  };
  const auto refuse = [](TDataSet& d) { d.DatabaseError("refused"); };
  // Each way AppendRecord can fail has to leave the rows and browse state as they were, with
  // exactly two notices. The failures covered are "abc" refused by the integer Eta, BeforePost,
  // OnNewRecord, an empty required field and the key check.
  const Case kCases[] = {
      {"a value the field refuses",
       [](TArnoDataset&) {},
       {Variant::FromAnsi("C"), Variant(), Variant::FromAnsi("abc")}},
      {"BeforePost refuses",
       [&](TArnoDataset& t) { t.BeforePost = refuse; },
       {Variant::FromAnsi("C")}},
      {"OnNewRecord refuses",
       [&](TArnoDataset& t) { t.OnNewRecord = refuse; },
       {Variant::FromAnsi("C")}},
      {"a required field is empty",
       [](TArnoDataset& t) { t.FieldByName("Nome")->SetRequired(true); },
       {Variant::FromAnsi("C")}},
      {"the store refuses a duplicate key",
       [](TArnoDataset& t) {
         t.SetUniqueFieldNames("Codice");
         t.SetCheckKeyViolation(true);
       },
       {Variant::FromAnsi("A")}},
  };
  for (const Case& c : kCases) {
    auto table = OpenWith(Clienti(), {{{"Codice", "A"}}, {{"Codice", "B"}}});
    c.prepare(*table);
    int notices = 0;
    table->OnNeedToSaveChange = [&](TArnoDataset&) { ++notices; };
    EXPECT_THROW(table->AppendRecord(c.values), Exception) << c.name;
    EXPECT_EQ(table->UnsavedChangeCount(), 0) << c.name;
    EXPECT_EQ(notices, 2) << c.name << ": up to 1 and back to 0";
    EXPECT_EQ(table->State(), dsBrowse) << c.name;
    EXPECT_EQ(Column(*table, "Codice"), "A,B") << c.name;
  }
}

TEST(ArnoDatasetTest, FieldWritesOutsideEditingAreRefused) {
  auto table = OpenWith(Clienti(), {{{"Codice", "A"}}});
  EXPECT_EQ(ErrorOf([&] { table->FieldByName("Nome")->SetAsString("x"); }),
            "Table is not in edit or insert mode");
}

TEST(ArnoDatasetTest, FilterStateShowsStoredRecordsButRefusesWrites) {
  auto table =
      OpenWith(Clienti(), {{{"Codice", "A"}, {"Eta", "30"}}, {{"Codice", "B"}, {"Eta", "50"}}});
  table->Close();
  for (int i = 0; i < table->FieldDefs().Count(); ++i) {
    const TFieldDef* def = table->FieldDefs()[i];
    // Fields are created as persistent before reopening, so the calculated Doppio can be added
    // beside them.
    TField* field = CreateFieldOfType(def->DataType(), table.get());
    field->SetFieldName(def->Name());
    field->SetSize(def->Size());
    field->SetDataSet(table.get());
  }
  TField* calc = CreateFieldOfType(ftInteger, table.get());
  calc->SetFieldName("Doppio");
  calc->SetCalculated(true);
  calc->SetDataSet(table.get());
  table->OnCalcFields = [](TDataSet& ds) {
    ds.FieldByName("Doppio")->SetAsInteger(ds.FieldByName("Eta")->AsInteger() * 2);
  };
  table->Open();
  // The first record's Eta is 30, so Doppio is 60.
  EXPECT_EQ(table->FieldByName("Doppio")->AsInteger(), 60);
  std::vector<std::string> seen;
  std::string writeError;
  table->SetOnFilterRecord([&](TDataSet& ds, bool& accept) {
    seen.push_back(ds.FieldByName("Codice")->AsString() + ":" +
                   (ds.FieldByName("Doppio")->IsNull() ? "null" : "value"));
    writeError = ErrorOf([&] { ds.FieldByName("Eta")->SetAsInteger(1); });
    accept = ds.FieldByName("Eta")->AsInteger() > 40;
  });
  table->SetFiltered(true);
  // Inside the filter handler calculated fields read null and writes are refused, so filtering
  // changes no data.
  EXPECT_EQ(seen, (std::vector<std::string>{"A:null", "B:null"}));
  EXPECT_EQ(writeError, "Table is not in edit or insert mode");
  EXPECT_EQ(Column(*table, "Codice"), "B");
  EXPECT_EQ(table->UnsavedChangeCount(), 0);
}

TEST(ArnoDatasetTest, FailedOpenLeavesNoStore) {
  TMemoryTable table(Clienti());
  // An image of seven bytes is too short to open. The table ends inactive with no store.
  table.image = table.image.substr(0, 7);
  const std::string error = ErrorOf([&] { table.Open(); });
  EXPECT_EQ(error.rfind("Error opening table: ", 0), 0u) << error;
  EXPECT_FALSE(table.Active());
  EXPECT_EQ(table.Store(), nullptr);
}

TEST(ArnoDatasetTest, PartialOpenWarnsAndKeepsTheRecordsRead) {
  auto source = OpenWith(Clienti(), {{{"Codice", "A"}}, {{"Codice", "B"}, {"Nome", "Bianchi"}}});
  // Dropping the last four bytes damages the second record. A strict open fails, while a partial
  // open warns and keeps A.
  const std::string cut = source->image.substr(0, source->image.size() - 4);
  TMemoryTable strict(Clienti());
  strict.image = cut;
  EXPECT_EQ(ErrorOf([&] { strict.Open(); }).rfind("Error opening table: ", 0), 0u);
  TMemoryTable partial(Clienti());
  partial.image = cut;
  partial.SetPartialOpen(true);
  std::string warning;
  partial.OnLoadWarning = [&](TArnoDataset&, const std::string& message) { warning = message; };
  partial.Open();
  EXPECT_FALSE(warning.empty());
  EXPECT_EQ(Column(partial, "Codice"), "A");
}

TEST(ArnoDatasetTest, InsertedRecordStaysInsertedUntilChangesAreCancelled) {
  auto table = OpenWith(Clienti(), {{{"Codice", "A"}}});
  AddRow(*table, {{"Codice", "B"}});
  table->Edit();
  table->FieldByName("Nome")->SetAsString("x");
  // Cancelling an edit of an inserted record keeps it inserted, and only CancelChanges removes it.
  table->Cancel();
  EXPECT_EQ(table->UpdateStatus(), usInserted);
  table->CancelChanges();
  EXPECT_EQ(Column(*table, "Codice"), "A");
}

TEST(ArnoDatasetTest, FloatFieldsShowWithoutTrailingZeros) {
  auto table =
      OpenWith({{"Peso", ftFloat}, {"Prezzo", ftCurrency}}, {{{"Peso", "2,5"}, {"Prezzo", "3"}}});
  EXPECT_EQ(table->FieldByName("Peso")->DisplayText(), "2,5");
  table->Edit();
  table->FieldByName("Peso")->SetAsFloat(3);
  table->Post();
  // The float now shows 3 with no decimals, while the currency field does not show a plain 3.
  EXPECT_EQ(table->FieldByName("Peso")->DisplayText(), "3");
  EXPECT_NE(table->FieldByName("Prezzo")->DisplayText(), "3");
}

TEST(ArnoDatasetTest, FlushToFileAfterCloseWritesTheKeptRecords) {
  TMemoryTable table(Clienti());
  table.Open();
  AddRow(table, {{"Codice", "A"}});
  table.Close();
  // Close keeps the records, so flushing afterwards still saves once and the reopen reads A.
  table.FlushToFile();
  EXPECT_EQ(table.saves, 1);
  table.Open();
  EXPECT_EQ(Column(table, "Codice"), "A");
}

TEST(ArnoDatasetTest, RefreshReloadsAndReturnsToTheRecordByItsUniqueKey) {
  auto table = OpenWith(Clienti(), {{{"Codice", "A"}}, {{"Codice", "B"}}, {{"Codice", "C"}}});
  table->FlushToFile();
  table->SetUniqueFieldNames("Codice");
  table->Locate("Codice", Variant::FromAnsi("B"), {});
  const TBookmark old = table->GetBookmark();
  table->Refresh();
  EXPECT_EQ(table->FieldByName("Codice")->AsString(), "B");
  // With a unique key Refresh finds B again by its Codice, and old bookmarks no longer apply.
  // Without a key it returns to the first record.
  EXPECT_FALSE(table->BookmarkValid(old));
  table->SetUniqueFieldNames("");
  table->Refresh();
  EXPECT_EQ(table->RecNo(), 1);
}

TEST(ArnoDatasetTest, RefreshKeepsTheRecordsWhenTheReloadFails) {
  struct Case {
    const char* name;
    std::function<void(TMemoryTable&)> spoil;
    bool fails;
  };
  const Case kCases[] = {
      {"damaged file", [](TMemoryTable& t) { t.image.resize(5); }, true},
      {"other fields",
       [](TMemoryTable& t) {
         t.image = TMemoryTable({{"Altro", ftInteger}}).image;
       },
       true},
      {"nothing to re-read",
       [](TMemoryTable& t) {
         t.reloads = false;
         t.image.clear();
       },
       false},
  };
  for (const Case& c : kCases) {
    auto table = OpenWith(Clienti(), {{{"Codice", "A"}}, {{"Codice", "B"}}});
    // Refresh saves the pending edit first, and afterSave then spoils the image. When the reload
    // fails, the records kept in memory, pending included, are what remains.
    table->afterSave = c.spoil;
    table->Last();
    table->Edit();
    table->FieldByName("Nome")->SetAsString("pending");
    if (c.fails) {
      EXPECT_THROW(table->Refresh(), EDatabaseError) << c.name;
    } else {
      table->Refresh();
    }
    EXPECT_EQ(table->State(), dsBrowse) << c.name;
    EXPECT_EQ(Column(*table, "Codice"), "A,B") << c.name;
    EXPECT_EQ(Column(*table, "Nome"), ",pending") << c.name;
  }
}

}  // namespace
}  // namespace vz::testing
