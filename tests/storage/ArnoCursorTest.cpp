/*
 * Tests the record store of TArnoCursor. It covers the entry statuses that edits, inserts and
 * deletes produce, and how UndoAll and AcceptAll resolve them. It checks the errors for deleted or
 * unknown ids, that ids are never reused, and when the release handler runs. It also covers
 * key-duplicate detection and sorting around dead entries. The Edit helper follows the store's
 * edit path: backup first, then StoreRecord with the existing id.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "ArnoCursorFixture.h"

namespace vz {
namespace {

using testing::Insert;
using testing::Text;

// Id is an autoincrement field and Note a memo; tests fill mostly Name.
std::unique_ptr<TArnoCursor> People() {
  return testing::NewTable(
      {{"Id", ftAutoInc}, {"Name", ftString, 20}, {"Age", ftInteger}, {"Note", ftMemo}});
}

// Loads three file records (statuses esUnchanged) named a, b, c.
std::unique_ptr<TArnoCursor> SavedPeople() {
  auto source = People();
  for (const char* name : {"a", "b", "c"}) Insert(*source, {{"Name", name}});
  auto table = People();
  testing::LoadImage(*table, testing::SaveImage(*source));
  return table;
}

// Each entry adds its name, a deleted one adds its name followed by "-", and a dead one adds only
// "+"; for example "a3b2-cd2+".
std::string Names(TArnoCursor& table) {
  std::string names;
  for (int i = 0; i < table.EntryCount(); ++i) {
    const TArnoEntry& entry = *table.EntryAt(i);
    names += entry.Status() == esDead ? "+" : Text(table, entry, "Name");
    names += entry.Status() == esDeleted ? "-" : "";
  }
  return names;
}

// MakeBackup runs first so the entry's old values stay readable. The buffer copies the current
// values, so only Name changes. The result says whether StoreRecord updated this entry rather than
// adding a new one.
bool Edit(TArnoCursor& table, TArnoEntry& entry, const std::string& name) {
  table.MakeBackup(entry.Id());
  testing::RecordBuffer buffer(table);
  CopyRecordValues(table.Fields(), entry.Data(), buffer.Data());
  buffer.Set("Name", name);
  return &table.StoreRecord(buffer.Data(), entry.Id()) == &entry;
}

TEST(ArnoCursorTest, StatusTransitionsUndoAndAccept) {
  auto table = SavedPeople();
  TArnoEntry& a = *table->EntryAt(0);
  TArnoEntry& b = *table->EntryAt(1);
  TArnoEntry& c = *table->EntryAt(2);
  ASSERT_TRUE(Edit(*table, a, "a2"));
  // After a second edit, the old values are still the loaded "a", so the backup from the first
  // edit is kept.
  ASSERT_TRUE(Edit(*table, a, "a3"));
  EXPECT_EQ(a.Status(), esModified);
  EXPECT_EQ(Text(*table, a, "Name", true), "a");  // the backup keeps the loaded values
  ASSERT_TRUE(Edit(*table, b, "b2"));
  // A loaded entry that is deleted stays listed with its name as esDeleted.
  table->DeleteEntry(b.Id());
  EXPECT_EQ(b.Status(), esDeleted);
  TArnoEntry* d = Insert(*table, {{"Name", "d"}});
  // Editing an inserted entry keeps it esInserted.
  ASSERT_TRUE(Edit(*table, *d, "d2"));
  EXPECT_EQ(d->Status(), esInserted);
  TArnoEntry* e = Insert(*table, {{"Name", "e"}});
  // Deleting an inserted entry makes it esDead and frees its data.
  table->DeleteEntry(e->Id());
  EXPECT_EQ(e->Status(), esDead);
  EXPECT_EQ(e->Data(), nullptr);
  EXPECT_EQ(Names(*table), "a3b2-cd2+");

  // UndoAll restores a to "a" and b to undeleted "b", and turns both inserted entries dead; a's
  // backup is dropped.
  table->UndoAll();
  EXPECT_EQ(Names(*table), "abc++");
  EXPECT_EQ(a.Backup(), nullptr);

  ASSERT_TRUE(Edit(*table, c, "c2"));
  table->DeleteEntry(a.Id());
  // AcceptAll makes the deleted a dead and commits c2 as esUnchanged without a backup; dead
  // entries stay listed.
  table->AcceptAll();
  EXPECT_EQ(Names(*table), "+bc2++");
  EXPECT_EQ(c.Status(), esUnchanged);
  EXPECT_EQ(c.Backup(), nullptr);
  TArnoCursor reloaded;
  // Dead entries are not saved, so the reloaded table lists only "bc2".
  testing::LoadImage(reloaded, testing::SaveImage(*table));
  EXPECT_EQ(Names(reloaded), "bc2");
}

TEST(ArnoCursorTest, OperationsOnMissingOrDeletedEntriesFail) {
  auto table = SavedPeople();
  TArnoEntryId first = table->EntryAt(0)->Id();
  table->DeleteEntry(first);
  testing::RecordBuffer buffer(*table);
  struct Case {
    TArnoEntryId id;
    const char* message;
  };
  // An id 1000 past the first is taken as never assigned.
  const Case kCases[] = {{first, "Record has been deleted"}, {first + 1000, "Record is not found"}};
  using ::testing::StrEq;
  using ::testing::ThrowsMessage;
  for (const Case& c : kCases) {
    EXPECT_THAT([&] { table->StoreRecord(buffer.Data(), c.id); },
                ThrowsMessage<EArnoStoreError>(StrEq(c.message)));
    EXPECT_THAT([&] { table->DeleteEntry(c.id); },
                ThrowsMessage<EArnoStoreError>(StrEq(c.message)));
    // MakeBackup reports failure instead of throwing for both ids.
    EXPECT_FALSE(table->MakeBackup(c.id));
  }
}

// ClearStore(false) forgets all entries; a later insert gets a higher id than any earlier one, and
// kNoEntry is never found.
TEST(ArnoCursorTest, IdsAreNeverReused) {
  auto table = SavedPeople();
  TArnoEntryId old = table->EntryAt(2)->Id();
  EXPECT_EQ(table->FindEntry(old), table->EntryAt(2));
  table->ClearStore(false);
  EXPECT_EQ(table->FindEntry(old), nullptr);
  TArnoEntry* fresh = Insert(*table, {{"Name", "x"}});
  EXPECT_GT(fresh->Id(), old);
  EXPECT_EQ(table->FindEntry(fresh->Id()), fresh);
  EXPECT_EQ(table->FindEntry(kNoEntry), nullptr);
}

// Each entry carries user data; the handler records the data it is given.
TEST(ArnoCursorTest, ReleaseHandlerReceivesUserData) {
  auto table = SavedPeople();
  std::vector<intptr_t> released;
  table->SetReleaseHandler(
      [&](void*& data) { released.push_back(reinterpret_cast<intptr_t>(data)); });
  for (int i = 0; i < 3; ++i)
    table->EntryAt(i)->SetUserData(reinterpret_cast<void*>(intptr_t{i + 1}));
  TArnoEntry* inserted = Insert(*table, {});
  inserted->SetUserData(reinterpret_cast<void*>(intptr_t{9}));
  table->DeleteEntry(inserted->Id());
  table->DeleteEntry(table->EntryAt(1)->Id());
  // Deleting the inserted entry releases its data at once, while deleting the loaded entry
  // releases nothing yet.
  EXPECT_EQ(released, (std::vector<intptr_t>{9}));
  table->AcceptAll();
  table->ClearStore(true);
  // After AcceptAll and ClearStore(true), all four values have been released, in the order 9, 2,
  // 3, 1.
  EXPECT_EQ(released, (std::vector<intptr_t>{9, 2, 3, 1}));
}

// The store holds a (deleted), b, c and a second b with Age 30; each case asks whether a buffer
// with the given Name duplicates a live entry on the named key fields.
TEST(ArnoCursorTest, KeyDuplicates) {
  auto table = SavedPeople();
  Insert(*table, {{"Name", "b"}, {"Age", "30"}});
  table->DeleteEntry(table->EntryAt(0)->Id());  // "a" no longer counts
  TArnoEntryId b = table->EntryAt(1)->Id();
  struct Case {
    const char* names;
    std::string name;
    TArnoEntryId skip;
    bool duplicate;
  };
  // "a" is no duplicate because the deleted a does not count. In the third case, the buffer's
  // empty Age differs from the other b's 30. The last case names an unknown field and a memo, and
  // neither counts as a key field.
  const Case kCases[] = {
      {"Name", "c", kNoEntry, true},
      {"Name", "a", kNoEntry, false},
      {"name ; Age", "b", b, false},   // trimmed names found ignoring case; Age differs
      {"Name", "B", kNoEntry, false},  // keys compare case-sensitively
      {"Name", "c", table->EntryAt(2)->Id(), false},
      {"Nothing;Note", "zzz", b, true},  // no usable field: any other live entry
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(std::string(c.names) + " " + c.name);
    testing::RecordBuffer buffer(*table);
    buffer.Set("Name", c.name);
    EXPECT_EQ(table->HasKeyDuplicate(buffer.Data(), c.skip, c.names), c.duplicate);
  }
}

// x is an inserted entry, so deleting it leaves a dead entry at index 2.
TEST(ArnoCursorTest, SortLeavesDeadEntriesInPlace) {
  auto table = People();
  for (const char* name : {"d", "B", "x", "a", "C"}) Insert(*table, {{"Name", name}});
  table->DeleteEntry(table->EntryAt(2)->Id());
  table->SortEntries("Name", false);
  // A case-sensitive sort puts upper case first, and the dead entry keeps its position among the
  // sorted ones.
  EXPECT_EQ(Names(*table), "BC+ad");
  table->SortEntries("Name", true);
  EXPECT_EQ(Names(*table), "aB+Cd");
  table->SortEntries("Unknown;Note", false);
  // A key with no usable field leaves the order as it was.
  EXPECT_EQ(Names(*table), "aB+Cd");
  table->SortEntries("Id", false);
  // Sorting on Id restores the insertion order d, B, a, C around the dead entry.
  EXPECT_EQ(Names(*table), "dB+aC");
}

}  // namespace
}  // namespace vz
