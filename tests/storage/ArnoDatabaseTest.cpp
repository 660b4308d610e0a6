/*
 * Tests TArnoDatabase: path normalization per driver, parameter templates per driver, defaults and
 * registration with ArnoSession, and ApplyChanges. ApplyChanges writes unsaved datasets and then
 * accepts them, posts a dataset still in insert state, stops on a dataset of another database and
 * accepts nothing when a write fails. Its link to its tables is also checked: destroying the
 * database or changing its driver closes them, and a table that refuses to close still forgets the
 * database.
 */
#include <gtest/gtest.h>

#include "ArnoTableFixture.h"
#include "ShownErrors.h"
#include "storage/ArnoSession.h"

namespace vz::testing {
namespace {

// For the Arno driver a trailing slash is added unless the path is empty or already has one; the
// MySQL driver keeps the path as given.
TEST(ArnoDatabaseTest, DatabasePathEndsInASlashForLocalTables) {
  struct Case {
    TArnoDriverName driver;
    const char* path;
    const char* expected;
  };
  const Case kCases[] = {
      {vdnArno, "", ""},
      {vdnArno, "/srv/vorzano", "/srv/vorzano/"},
      {vdnArno, "/srv/vorzano/", "/srv/vorzano/"},
      {vdnArno, "dati", "dati/"},
      {vdnMySQL, "/srv/vorzano", "/srv/vorzano"},
  };
  for (const Case& c : kCases) {
    TArnoDatabase database;
    database.SetDriverName(c.driver);
    database.SetDatabasePath(c.path);
    EXPECT_EQ(database.DatabasePath(), c.expected) << c.path;
  }
}

// SetDriverName replaces Params with the template of the driver, all values empty. The
// "Server=old" line and the vdnCustom template set first are both gone, and vdnArno leaves no
// lines.
TEST(ArnoDatabaseTest, DriverNameFillsItsParameterTemplates) {
  struct Case {
    TArnoDriverName driver;
    const char* lines;
  };
  const Case kCases[] = {
      {vdnArno, ""},
      {vdnMSSQL, "Server=,DatabaseName=,UserName=,Password=,RegInfo="},
      {vdnDAO, "DatabaseName="},
      {vdnMySQL, "Server=,DatabaseName=,UserName=,Password=,RegInfo="},
      {vdnRemote, "Server=,DatabaseName=,UserName=,Password=,RegInfo="},
      {vdnCustom, "Library=,Server=,DatabaseName=,UserName=,Password=,RegInfo="},
  };
  for (const Case& c : kCases) {
    TArnoDatabase database;
    TStringList custom;
    custom.Add("Server=old");
    database.SetParams(custom);
    database.SetDriverName(vdnCustom);
    database.SetDriverName(c.driver);
    EXPECT_EQ(database.Params().CommaText(), c.lines) << int(c.driver);
  }
}

// The constructor appends the database to the session's list, and the destructor takes it out
// again.
TEST(ArnoDatabaseTest, DefaultsAndSessionRegistration) {
  const int before = ArnoSession().DatabaseCount();
  {
    TArnoDatabase database;
    EXPECT_EQ(database.DriverName(), vdnArno);
    EXPECT_EQ(database.DateFormat(), "mm/dd/yyyy");
    EXPECT_EQ(database.Params().Count(), 0);
    EXPECT_FALSE(database.KeepLog());
    ASSERT_EQ(ArnoSession().DatabaseCount(), before + 1);
    EXPECT_EQ(ArnoSession().Databases().back(), &database);
  }
  EXPECT_EQ(ArnoSession().DatabaseCount(), before);
}

TEST(ArnoDatabaseTest, ApplyChangesWritesEveryUnsavedTableThenAcceptsThem) {
  TableFolder f;
  auto clienti = f.Opened("Clienti", "Clienti.d");
  auto uffici = f.Opened("UfficioPostale", "UfficioPostale.d");
  AddRow(*uffici, {{"Codice", "7"}, {"Nome", "Roma Centro"}});
  AddRow(*clienti, {{"Codice", "1"}, {"Nome", "Rossi"}});
  // Tables are listed in the order their changes were made, not the order they were opened.
  ASSERT_EQ(f.database.UnsavedDatasets(),
            (std::vector<TArnoDataset*>{uffici.get(), clienti.get()}));

  // Without arguments, every unsaved dataset is written and then accepted.
  f.database.ApplyChanges();

  EXPECT_EQ(f.Names("Clienti.d"), "Rossi");
  EXPECT_EQ(f.Names("UfficioPostale.d"), "Roma Centro");
  EXPECT_EQ(f.database.UnsavedDatasetCount(), 0);
  EXPECT_FALSE(clienti->HasUnsavedChanges());
  EXPECT_EQ(uffici->UpdateStatus(), usUnmodified);
}

// A table still in insert state is posted before it is written.
TEST(ArnoDatabaseTest, ApplyChangesPostsATableInInsertState) {
  TableFolder f;
  auto clienti = f.Opened("Clienti", "Clienti.d");
  clienti->Append();
  clienti->FieldByName("Nome")->SetAsString("Bianchi");

  f.database.ApplyChanges({clienti.get()});

  EXPECT_EQ(clienti->State(), dsBrowse);
  EXPECT_EQ(f.Names("Clienti.d"), "Bianchi");
  EXPECT_EQ(f.database.UnsavedDatasetCount(), 0);
}

TEST(ArnoDatabaseTest, ApplyChangesWithoutUnsavedChangesWritesNothing) {
  TableFolder f;
  auto clienti = f.Opened("Clienti", "Clienti.d");
  // With the file removed, any write would recreate it; ApplyChanges with nothing unsaved must
  // leave it absent.
  std::filesystem::remove(f.folder.File("Clienti.d"));

  f.database.ApplyChanges({clienti.get()});
  f.database.ApplyChanges();

  EXPECT_FALSE(std::filesystem::exists(f.folder.File("Clienti.d")));
}

// The second dataset belongs to another database. Clienti is written before the error is raised,
// but no dataset is accepted, and the foreign table is never written.
TEST(ArnoDatabaseTest, ForeignDatasetStopsBeforeAnyAccept) {
  TableFolder f;
  TableFolder other;
  auto clienti = f.Opened("Clienti", "Clienti.d");
  auto estranea = other.Opened("Estranea", "Estranea.d");
  AddRow(*clienti, {{"Nome", "Verdi"}});
  AddRow(*estranea, {{"Nome", "Neri"}});

  EXPECT_EQ(ErrorOf([&] {
              f.database.ApplyChanges({clienti.get(), estranea.get()});
            }),
            "Dataset Estranea is not belong to this database");

  EXPECT_EQ(f.Names("Clienti.d"), "Verdi");   // written before the error
  EXPECT_TRUE(clienti->HasUnsavedChanges());  // but not accepted
  EXPECT_EQ(f.database.UnsavedDatasets(), std::vector<TArnoDataset*>{clienti.get()});
  EXPECT_EQ(other.Names("Estranea.d"), "");

  TArnoTable loose;
  loose.SetName("Sciolta");
  // A table without any database fails with the same message.
  EXPECT_EQ(ErrorOf([&] { f.database.ApplyChanges({&loose}); }),
            "Dataset Sciolta is not belong to this database");
}

// A failed write leaves the table unsaved and its record still usInserted.
TEST(ArnoDatabaseTest, FailedWriteLeavesEverythingUnaccepted) {
  TableFolder f;
  auto clienti = f.Opened("Clienti", "Clienti.d");
  AddRow(*clienti, {{"Nome", "Gialli"}});
  // The folder is gone, so the file cannot be written.
  f.database.SetDatabasePath(f.folder.File("manca"));

  EXPECT_NE(ErrorOf([&] { f.database.ApplyChanges(); }), "");

  EXPECT_TRUE(clienti->HasUnsavedChanges());
  EXPECT_EQ(f.database.UnsavedDatasetCount(), 1);
  EXPECT_EQ(clienti->UpdateStatus(), usInserted);
}

// The tables outlive the database; its destruction must close each of them and clear its Database
// link.
TEST(ArnoDatabaseTest, DestructionClosesItsTablesAndTheyForgetIt) {
  TempFolder folder;
  std::vector<std::unique_ptr<TArnoTable>> tables;
  {
    TArnoDatabase database;
    database.SetDatabasePath(folder.File(""));
    for (const char* name : {"Clienti.d", "UfficioPostale.d", "AnagaAzienda.d"}) {
      WriteEmptyTable(folder.File(name));
      tables.push_back(std::make_unique<TArnoTable>());
      tables.back()->SetDatabase(&database);
      tables.back()->SetTableName(name);
      tables.back()->Open();
    }
    EXPECT_EQ(database.OpenDatasets().size(), 3u);
  }
  for (const auto& table : tables) {
    EXPECT_FALSE(table->Active());
    EXPECT_EQ(table->Database(), nullptr);
  }
}

// BeforeClose throws while the database is destroyed. The error is shown rather than raised, the
// table stays open, and it drops its link to the database.
TEST(ArnoDatabaseTest, ATableThatRefusesToCloseForgetsTheDyingDatabase) {
  TempFolder folder;
  WriteEmptyTable(folder.File("Clienti.d"));
  ShownErrors shown;
  TArnoTable clienti;
  {
    TArnoDatabase database;
    database.SetDatabasePath(folder.File(""));
    clienti.SetDatabase(&database);
    clienti.SetTableName("Clienti.d");
    clienti.Open();
    clienti.BeforeClose = [](TDataSet&) { throw EDatabaseError("not now"); };
  }
  EXPECT_EQ(shown.messages, std::vector<std::string>{"not now"});
  EXPECT_TRUE(clienti.Active());
  EXPECT_EQ(clienti.Database(), nullptr);
  // The handler is removed so the table can close before the test ends.
  clienti.BeforeClose = nullptr;
  clienti.Close();
}

// Changing the driver closes every open table and empties the list of open datasets.
TEST(ArnoDatabaseTest, ChangingTheDriverClosesTheOpenTables) {
  TableFolder f;
  auto clienti = f.Opened("Clienti", "Clienti.d");
  auto uffici = f.Opened("UfficioPostale", "UfficioPostale.d");
  f.database.SetDriverName(vdnMySQL);
  EXPECT_FALSE(clienti->Active());
  EXPECT_FALSE(uffici->Active());
  EXPECT_TRUE(f.database.OpenDatasets().empty());
}

}  // namespace
}  // namespace vz::testing
