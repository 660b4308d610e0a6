/*
 * Exercises TArnoTable against real files in a TableFolder: opening and saving through a database
 * folder, how the table name and database resolve to a path, and the clear, stream and clone load
 * modes. Each test builds tables through the fixture, changes rows with AddRow, and checks the
 * table itself or reads the file back with a fresh table through Names. Saving has two steps that
 * the tests keep apart: FlushToFile writes the file, and the database's ApplyChanges settles the
 * unsaved state. Clones share their source's store, so the clone tests also follow the source's
 * clone count and its refusal to close.
 */
#include <gtest/gtest.h>

#include "ArnoTableFixture.h"

namespace vz::testing {
namespace {

TEST(ArnoTableTest, OpensAndSavesTheFileInTheDatabaseFolder) {
  TableFolder f;
  auto clienti = f.Opened("Clienti", "Clienti.d");
  AddRow(*clienti, {{"Codice", "1"}, {"Nome", "Rossi"}});
  clienti->FlushToFile();

  // Names opens a second table on the same database, so seeing the row proves FlushToFile wrote
  // Clienti.d in the database folder.
  EXPECT_EQ(f.Names("Clienti.d"), "Rossi");
  EXPECT_TRUE(clienti->HasUnsavedChanges());  // written, not accepted
  EXPECT_EQ(clienti->PublishedText("TableName"), "Clienti.d");
}

// A save that sorts the store moves records the key check has already taken in; a duplicate
// appended after it must still be refused.
TEST(ArnoTableTest, KeyCheckSurvivesASaveThatSortsTheTable) {
  TableFolder f;
  auto clienti = f.Opened("Clienti", "Clienti.d");
  clienti->SetUniqueFieldNames("Nome");
  clienti->SetCheckKeyViolation(true);
  clienti->SetSaveOptions(savSortOnIndex);
  clienti->SetIndexFieldNames("Nome");
  AddRow(*clienti, {{"Codice", "1"}, {"Nome", "Rossi"}});
  AddRow(*clienti, {{"Codice", "2"}, {"Nome", "Aaa"}});
  clienti->FlushToFile();
  // The save with savSortOnIndex on Nome has already reordered the store: Aaa, added second, now
  // comes first.
  EXPECT_EQ(f.Names("Clienti.d"), "Aaa,Rossi");
  // The third row repeats Nome "Aaa", which the sort moved; the key check must still find it and
  // raise with the table's name as prefix.
  EXPECT_EQ(ErrorOf([&] {
              AddRow(*clienti, {{"Codice", "3"}, {"Nome", "Aaa"}});
            }),
            "Clienti: Error saving new record: Key violation");
}

// With create false no file is written, so Open must fail, name the full path and leave the table
// inactive.
TEST(ArnoTableTest, MissingFileNamesTheFullPath) {
  TableFolder f;
  auto clienti = f.Table("Clienti", "Clienti.d", false);
  EXPECT_EQ(ErrorOf([&] { clienti->Open(); }),
            "Clienti: Error opening file " + f.folder.File("Clienti.d"));
  EXPECT_FALSE(clienti->Active());

  // A folder where the file should be is no table file either.
  std::filesystem::create_directory(f.folder.File("Clienti.d"));
  EXPECT_EQ(ErrorOf([&] { clienti->Open(); }),
            "Clienti: Error opening file " + f.folder.File("Clienti.d"));
}

// A table file that became a loop of links while the table was open is refused at the save,
// as it would be at the next open, and both links stay links.
TEST(ArnoTableTest, SavingOntoALinkLoopIsRefused) {
  // The table is opened on a real file, then the file is swapped for two symbolic links that point
  // at each other.
  TableFolder f;
  auto clienti = f.Opened("Clienti", "Clienti.d");
  AddRow(*clienti, {{"Codice", "1"}, {"Nome", "Rossi"}});
  std::filesystem::remove(f.folder.File("Clienti.d"));
  std::filesystem::create_symlink("Altro.d", f.folder.File("Clienti.d"));
  std::filesystem::create_symlink("Clienti.d", f.folder.File("Altro.d"));

  // The save fails while creating the file, with the path in quotes and the system's text for a
  // link loop.
  EXPECT_EQ(ErrorOf([&] { clienti->FlushToFile(); }), "Cannot create file \"" +
                                                          f.folder.File("Clienti.d") +
                                                          "\". Too many levels of symbolic links");
  // The error_code overload of read_symlink does not throw; if the save had replaced a link with a
  // file, it would return an empty path and the checks would fail.
  std::error_code notALink;
  EXPECT_EQ(std::filesystem::read_symlink(f.folder.File("Clienti.d"), notALink), "Altro.d");
  EXPECT_EQ(std::filesystem::read_symlink(f.folder.File("Altro.d"), notALink), "Clienti.d");
  // A refused save keeps the row counted as unsaved.
  EXPECT_TRUE(clienti->HasUnsavedChanges());
}

// The file exists, so the fixture does not overwrite it; rfind at position 0 checks only that the
// message starts with the prefix, since the rest comes from the reader.
TEST(ArnoTableTest, DamagedFileFailsWithTheReadersMessage) {
  TableFolder f;
  WriteFile(f.folder.File("Clienti.d"), "not a table");
  auto clienti = f.Table("Clienti", "Clienti.d");
  EXPECT_EQ(ErrorOf([&] { clienti->Open(); }).rfind("Clienti: Error opening table: ", 0), 0u);
  EXPECT_FALSE(clienti->Active());
}

// Only a bare file name is joined to the database path; an absolute name or one with a folder is
// returned as given, and a database without a path or no database at all leaves the name alone.
TEST(ArnoTableTest, TablePathJoinsOnlyNamesWithoutAFolder) {
  TArnoDatabase database;
  database.SetDatabasePath("/srv/vorzano");
  TArnoDatabase current;
  struct Case {
    const char* name;
    const TArnoDatabase* database;
    const char* expected;
  };
  const Case kCases[] = {
      {"Clienti.d", &database, "/srv/vorzano/Clienti.d"},
      {"/altrove/Clienti.d", &database, "/altrove/Clienti.d"},
      {"sub/Clienti.d", &database, "sub/Clienti.d"},
      {"Clienti.d", &current, "Clienti.d"},
      {"Clienti.d", nullptr, "Clienti.d"},
  };
  for (const Case& c : kCases)
    EXPECT_EQ(TArnoTable::TablePath(c.name, c.database), c.expected) << c.name;
}

// The table has no database, so the full path is used as it stands; Names then reads the same file
// through the fixture's database folder.
TEST(ArnoTableTest, ATableNameWithAFolderIsUsedAsGiven) {
  TableFolder f;
  WriteEmptyTable(f.folder.File("Altro.d"));
  TArnoTable table;
  table.SetTableName(f.folder.File("Altro.d"));
  table.Open();
  AddRow(table, {{"Nome", "Bruni"}});
  table.FlushToFile();
  EXPECT_EQ(f.Names("Altro.d"), "Bruni");
}

// A database without a path keeps the name whole; one with a path strips the folder, leaving
// "Clienti.d", and the table still loads from a file.
TEST(ArnoTableTest, AssigningADatabaseDropsTheFolderOfTheName) {
  TableFolder f;
  TArnoTable table;
  table.SetTableName("/mnt/dati/Clienti.d");
  TArnoDatabase noPath;
  table.SetDatabase(&noPath);
  EXPECT_EQ(table.TableName(), "/mnt/dati/Clienti.d");
  table.SetDatabase(&f.database);
  EXPECT_EQ(table.TableName(), "Clienti.d");
  EXPECT_EQ(table.LoadMode(), lmFile);
}

// Setting the same name leaves the open table alone; a different name closes it, and an empty name
// switches to lmClear.
TEST(ArnoTableTest, TableNameAndLoadModeCloseAnOpenTable) {
  TableFolder f;
  auto clienti = f.Opened("Clienti", "Clienti.d");
  clienti->SetTableName("Clienti.d");  // equal text: nothing
  EXPECT_TRUE(clienti->Active());
  clienti->SetTableName("Altri.d");
  EXPECT_FALSE(clienti->Active());
  EXPECT_EQ(clienti->LoadMode(), lmFile);
  clienti->SetTableName("");
  EXPECT_EQ(clienti->LoadMode(), lmClear);
  // Closing through SetTableName also removes the table from the database's list of open datasets.
  EXPECT_TRUE(f.database.OpenDatasets().empty());
}

// A table with no database name and no file is a clear table: it can only be built from FieldDefs,
// so Open without any fails with this message.
TEST(ArnoTableTest, ClearTableIsBuiltFromFieldDefinitionsAndNeverWritten) {
  TableFolder f;
  TArnoTable table;
  table.SetName("Vuota");
  table.SetDatabase(&f.database);
  EXPECT_EQ(ErrorOf([&] { table.Open(); }), "Vuota: Error creating table (no field descriptions)");
  table.FieldDefs().Add("Codice", ftInteger);
  table.FieldDefs().Add("Descrizione uno", ftString, 12);
  EXPECT_TRUE(table.StoreDefs());
  table.Open();
  ASSERT_EQ(table.FieldCount(), 2);
  // The blank in "Descrizione uno" becomes an underscore in the field name.
  EXPECT_EQ(table.Fields(1)->FieldName(), "Descrizione_uno");
  EXPECT_EQ(table.RecordCount(), 0);
  AddRow(table, {{"Codice", "3"}});
  table.FlushToFile();
  f.database.ApplyChanges();
  // Neither the flush nor ApplyChanges writes a file for a clear table, so the folder stays empty.
  EXPECT_TRUE(f.folder.Entries().empty());
  // Refresh rebuilds from the definitions, so the row added above is gone.
  table.Refresh();  // builds the empty table again
  EXPECT_EQ(table.RecordCount(), 0);
}

// The stream holds four bytes of "head" before the table image, and reading starts at position 4.
TEST(ArnoTableTest, StreamTableReadsFromThePositionAndKeepsTheStream) {
  TFieldDefs defs;
  defs.Add("Nome", ftString, 10);
  TMemoryStream stream;
  stream.WriteBytes("head");
  stream.WriteBytes(EmptyTableImage(defs));
  stream.SetPosition(4);

  TArnoTable table;
  table.SetName("Flusso");
  table.SetLoadMode(lmStream);
  // In lmStream mode Open needs a stream first.
  EXPECT_EQ(ErrorOf([&] { table.Open(); }), "Flusso: Loading stream is not assigned");
  table.SetLoadingStream(&stream);
  table.Open();
  EXPECT_EQ(table.FieldCount(), 1);
  // Loading consumes the image up to the end of the stream and leaves the position there.
  EXPECT_EQ(stream.Position(), stream.Size());
  AddRow(table, {{"Nome", "x"}});
  // A stream table has no file, so this flush must not raise.
  table.FlushToFile();  // nowhere to write
}

// Refresh here must not reload the stream, which would drop both rows; it applies the new index,
// so the order becomes a,b.
TEST(ArnoTableTest, RefreshOfAStreamTableKeepsItsRecords) {
  TFieldDefs defs;
  defs.Add("Nome", ftString, 10);
  TMemoryStream stream;
  stream.WriteBytes(EmptyTableImage(defs));
  stream.SetPosition(0);
  TArnoTable table;
  table.SetName("Flusso");
  table.SetLoadMode(lmStream);
  table.SetLoadingStream(&stream);
  table.Open();
  AddRow(table, {{"Nome", "b"}});
  AddRow(table, {{"Nome", "a"}});
  table.SetIndexFieldNames("Nome");
  table.Refresh();
  EXPECT_EQ(Column(table, "Nome"), "a,b");
}

// The source is created closed, so SetCloneDS can switch the clone to lmClone but Open must fail
// until the source is active.
TEST(ArnoTableTest, CloneSharesTheStoreAndSavesToItsSourcesFile) {
  TableFolder f;
  auto source = f.Table("Clienti", "Clienti.d");
  TArnoTable clone;
  clone.SetName("Copia");
  clone.SetDatabase(&f.database);
  clone.SetCloneDS(source.get());
  EXPECT_EQ(clone.LoadMode(), lmClone);
  EXPECT_EQ(ErrorOf([&] { clone.Open(); }), "Copia: Cloned table is not active!");

  source->Open();
  AddRow(*source, {{"Codice", "1"}, {"Nome", "Rossi"}});
  clone.Open();
  EXPECT_EQ(source->CloneCount(), 1);
  EXPECT_EQ(Column(clone, "Nome"), "Rossi");
  // Closing a source while a clone is open raises and leaves the source open.
  EXPECT_EQ(ErrorOf([&] { source->Close(); }),
            "Clienti: Cloned tables are not closed before source dataset is closed!");
  EXPECT_TRUE(source->Active());

  AddRow(clone, {{"Codice", "2"}, {"Nome", "Verdi"}});
  // The row was added through the clone, yet it shows in the source, which proves the store is
  // shared.
  source->Refresh();  // keeps the shared store: the clone's record stays visible to both
  EXPECT_EQ(Column(*source, "Nome"), "Rossi,Verdi");
  // The clone's save goes to the source's file, Clienti.d, and rebuilds the shared store.
  clone.FlushToFile();
  EXPECT_EQ(f.Names("Clienti.d"), "Rossi,Verdi");
  EXPECT_EQ(Column(*source, "Nome"), "Rossi,Verdi");  // rebuilt by the clone's save

  // Accepting through either table settles both counts and both list entries.
  f.database.ApplyChanges({&clone});
  EXPECT_FALSE(source->HasUnsavedChanges());
  EXPECT_FALSE(clone.HasUnsavedChanges());
  EXPECT_EQ(f.database.UnsavedDatasetCount(), 0);

  clone.Close();
  // Closing the clone lowers the source's count back to 0, which lets the source close.
  EXPECT_EQ(source->CloneCount(), 0);
  source->Close();
}

// Rows are added through both tables; cancelling through the clone removes both and clears the
// source's unsaved state.
TEST(ArnoTableTest, CancellingThroughACloneUndoesTheSourcesCountToo) {
  TableFolder f;
  auto source = f.Opened("Clienti", "Clienti.d");
  TArnoTable clone;
  clone.SetDatabase(&f.database);
  clone.SetCloneDS(source.get());
  clone.Open();
  AddRow(*source, {{"Nome", "Rossi"}});
  AddRow(clone, {{"Nome", "Verdi"}});

  clone.CancelChanges();

  EXPECT_EQ(Column(*source, "Nome"), "");
  EXPECT_FALSE(source->HasUnsavedChanges());
  EXPECT_EQ(f.database.UnsavedDatasetCount(), 0);
  // After the cancel, the flush writes an empty table.
  source->FlushToFile();
  EXPECT_EQ(f.Names("Clienti.d"), "");
}

// The source has no table name, so it is a clear table; a clone of it writes no file either, yet
// keeps its row in memory.
TEST(ArnoTableTest, CloneOfAClearTableWritesNoFile) {
  TableFolder f;
  TArnoTable source;
  source.SetDatabase(&f.database);
  source.FieldDefs().Add("Nome", ftString, 10);
  source.Open();
  TArnoTable clone;
  clone.SetDatabase(&f.database);
  clone.SetCloneDS(&source);
  clone.Open();
  AddRow(clone, {{"Nome", "x"}});
  clone.FlushToFile();
  f.database.ApplyChanges();
  EXPECT_TRUE(f.folder.Entries().empty());
  EXPECT_EQ(Column(clone, "Nome"), "x");
}

// The chain source, clone, cloneOfClone is opened, then the source is destroyed.
TEST(ArnoTableTest, DestroyingTheSourceClosesAndDetachesItsClones) {
  TableFolder f;
  auto source = f.Opened("Clienti", "Clienti.d");
  AddRow(*source, {{"Nome", "Rossi"}});
  TArnoTable clone;
  clone.SetCloneDS(source.get());
  clone.Open();
  TArnoTable cloneOfClone;
  cloneOfClone.SetCloneDS(&clone);
  cloneOfClone.Open();

  source.reset();

  // Destroying the source closes its direct clone and also the clone of that clone.
  EXPECT_FALSE(clone.Active());
  EXPECT_FALSE(cloneOfClone.Active());
  // The direct clone loses its source and falls back to lmClear, while cloneOfClone still points
  // at clone.
  EXPECT_EQ(clone.CloneDS(), nullptr);
  EXPECT_EQ(clone.LoadMode(), lmClear);
  EXPECT_EQ(cloneOfClone.CloneDS(), &clone);
  // cloneOfClone has no name set, and the message here carries no prefix; it fails because clone
  // is now closed.
  EXPECT_EQ(ErrorOf([&] { cloneOfClone.Open(); }), "Cloned table is not active!");
}

TEST(ArnoTableTest, DestroyingAnOpenCloneLeavesTheSourceUsable) {
  TableFolder f;
  auto source = f.Opened("Clienti", "Clienti.d");
  {
    TArnoTable clone;
    clone.SetCloneDS(source.get());
    clone.Open();
    AddRow(clone, {{"Nome", "Verdi"}});
  }
  // Destroying the open clone lowered the count, so the source can re-index and close; the clone's
  // row stays in the shared store.
  EXPECT_EQ(source->CloneCount(), 0);
  source->SetIndexFieldNames("Nome");
  EXPECT_EQ(Column(*source, "Nome"), "Verdi");
  source->Close();
}

// Repointing an open clone closes it and removes it from the first source's count, so the first
// source closes without error.
TEST(ArnoTableTest, ChangingTheSourceOfAnOpenCloneDetachesItFirst) {
  TableFolder f;
  auto first = f.Opened("Primo", "Primo.d");
  auto second = f.Opened("Secondo", "Secondo.d");
  TArnoTable clone;
  clone.SetCloneDS(first.get());
  clone.Open();
  clone.SetCloneDS(second.get());
  EXPECT_FALSE(clone.Active());
  EXPECT_EQ(first->CloneCount(), 0);
  first->Close();
}

}  // namespace
}  // namespace vz::testing
