/*
 * Checks the SQL script a server table builds from its unsaved changes. Each test opens a
 * ServerTable whose rows are already written and accepted, makes edits, deletes and inserts, and
 * compares BuildChangeScript with the exact text expected, with CRLF after each statement. The
 * database's driver name, connect string and date format decide how values are quoted and written,
 * so many cases differ only in the driver. The last test runs each statement from
 * BuildUpdateStatement, BuildInsertStatement and BuildDeleteStatement in an in-memory SQLite
 * engine and compares the engine's rows with the store's, so the script is checked both as text
 * and by what it does.
 */
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <algorithm>
#include <functional>
#include <string_view>

#include "ArnoDatasetFixture.h"
#include "db/Field.h"
#include "storage/ArnoDatabase.h"
#include "storage/ArnoValueText.h"

namespace vz::testing {
namespace {

// A table of a server database: its SQL table name is Clienti, set before it opens so that
// its fields take it as their origin.
class ServerTable : public TMemoryTable {
 public:
  // keys become the unique field names that each UPDATE and DELETE uses in its WHERE clause, so
  // "Codice" gives WHERE Codice=1.
  ServerTable(TArnoDatabase& database, const std::vector<FieldSpec>& specs, const std::string& keys)
      : TMemoryTable(specs) {
    AssignDatabase(&database);
    SetSqlTableName("Clienti");
    SetUniqueFieldNames(keys);
  }
  using TArnoDataset::SetSqlTableName;
};

// One field of each kind, so a single row covers integer, text, decimal-comma float, boolean and
// date output in the script.
std::vector<FieldSpec> Anagrafe() {
  return {{"Codice", ftInteger},
          {"Nome", ftString, 60},
          {"Prezzo", ftFloat},
          {"Flag", ftBoolean},
          {"Data", ftDate}};
}

// A server table holding `rows`, written and accepted.
std::unique_ptr<ServerTable> OpenServer(TArnoDatabase& database, const std::vector<Values>& rows,
                                        const std::string& keys = "Codice",
                                        const std::vector<FieldSpec>& specs = Anagrafe()) {
  auto table = std::make_unique<ServerTable>(database, specs, keys);
  table->Open();
  for (const Values& row : rows) AddRow(*table, row);
  // Writing and accepting makes the rows the baseline. Without it every row would still count as
  // an insert and would appear in each script.
  table->FlushToFile();
  table->AcceptChanges();
  return table;
}

// Texts as a user types them, with a decimal comma and the day first. The cases below show them
// rewritten, for example 2,5 as 2.5 and the date as month-first or year-first.
const Values kRossi = {{"Codice", "1"},
                       {"Nome", "Rossi"},
                       {"Prezzo", "2,5"},
                       {"Flag", "True"},
                       {"Data", "31/05/2024"}};

// One edit, set and post cycle per call, so two calls on the same record post twice.
void Edit(TArnoDataset& table, const std::string& field, const std::string& text) {
  table.Edit();
  table.FieldByName(field)->SetAsString(text);
  table.Post();
}

TEST(ArnoDatasetChangeScriptTest, ThePartsExamples) {
  TArnoDatabase database;
  const std::vector<FieldSpec> specs = {
      {"Codice", ftAutoInc}, {"Descrizione", ftString, 30}, {"Nota", ftString, 30}};
  std::vector<Values> rows;
  // AutoInc gives these rows keys 1 to 7. Only the seventh is Rossi.
  for (int i = 0; i < 7; ++i) rows.push_back({{"Descrizione", i == 6 ? "Rossi" : "X"}});
  auto table = OpenServer(database, rows, "Codice", specs);
  table->Last();
  Edit(*table, "Descrizione", "D'Amico");
  // No index is set, so RecNo 3 is the entry with Codice 3.
  table->SetRecNo(3);
  table->Delete();
  // AutoInc gives the new row 8. Nota stays empty, so it is left out of the column list.
  AddRow(*table, {{"Descrizione", "Bianchi"}});
  // Statements follow store order, not the order the changes were made in: the deleted third
  // entry, then the edited seventh, then the inserted one. The quote in D'Amico is doubled.
  EXPECT_EQ(table->BuildChangeScript(false),
            "DELETE FROM Clienti WHERE Codice=3\r\n"
            "UPDATE Clienti SET Descrizione='D''Amico' WHERE Codice=7\r\n"
            "INSERT INTO Clienti (Codice,Descrizione) VALUES (8,'Bianchi')\r\n");
}

TEST(ArnoDatasetChangeScriptTest, StatementsPerServerKind) {
  // kDefault runs as MSSQL in the loop below.
  enum Kind { kDefault, kMySql, kDao };
  struct Case {
    Kind kind;
    std::function<void(TArnoDataset&)> change;
    std::string script;
  };
  // The inner lambda captures field and text by value, so each Case keeps its own edit after this
  // call returns.
  auto edit = [](const std::string& field, const std::string& text) {
    return [=](TArnoDataset& t) { Edit(t, field, text); };
  };
  // Flag and Data are left unset. The expected script still writes Flag as No but leaves Data out.
  auto insert = [](TArnoDataset& t) {
    AddRow(t, {{"Codice", "2"}, {"Nome", "O'Neil\r\nvia \"Po\""}, {"Prezzo", "-0,125"}});
  };
  // Only MySQL doubles the backslash. CRLF and control bytes stay inside the quotes, and a single
  // space is kept while an empty text becomes NULL. Dates are month-first in double quotes by
  // default, year-first for MySQL and in # for DAO. Changing Codice puts the new value in SET and
  // the accepted 1 in WHERE. Setting Nome to the value it already has yields no statement.
  const Case kCases[] = {
      {kDefault, edit("Nome", "D'Amico C:\\"),
       "UPDATE Clienti SET Nome='D''Amico C:\\' WHERE Codice=1"},
      {kMySql, edit("Nome", "D'Amico C:\\"),
       "UPDATE Clienti SET Nome='D''Amico C:\\\\' WHERE Codice=1"},
      {kDefault, edit("Nome", "a\r\nb"), "UPDATE Clienti SET Nome='a\r\nb' WHERE Codice=1"},
      {kDefault, edit("Nome", " "), "UPDATE Clienti SET Nome=' ' WHERE Codice=1"},
      {kDefault, edit("Nome", "\x01x"), "UPDATE Clienti SET Nome='\x01x' WHERE Codice=1"},
      {kDefault, edit("Nome", ""), "UPDATE Clienti SET Nome=NULL WHERE Codice=1"},
      {kDefault, edit("Prezzo", "-1234,5"), "UPDATE Clienti SET Prezzo=-1234.5 WHERE Codice=1"},
      {kDefault, edit("Flag", "False"), "UPDATE Clienti SET Flag=No WHERE Codice=1"},
      {kDefault, edit("Data", ""), "UPDATE Clienti SET Data=NULL WHERE Codice=1"},
      {kDefault, edit("Data", "01/06/2024"),
       "UPDATE Clienti SET Data=\"06/01/2024\" WHERE Codice=1"},
      {kMySql, edit("Data", "01/06/2024"), "UPDATE Clienti SET Data=\"2024/06/01\" WHERE Codice=1"},
      {kDao, edit("Data", "01/06/2024"), "UPDATE Clienti SET Data=#06/01/2024# WHERE Codice=1"},
      {kDefault, edit("Codice", "9"), "UPDATE Clienti SET Codice=9 WHERE Codice=1"},
      {kDefault, edit("Nome", "Rossi"), ""},
      {kDefault, insert,
       "INSERT INTO Clienti (Codice,Nome,Prezzo,Flag) VALUES (2,'O''Neil\r\nvia \"Po\"',-0.125,"
       "No)"},
      {kMySql,
       [](TArnoDataset& t) {
         // An integer-keyed insert with no Prezzo or Flag still writes Prezzo as 0 and Flag as No.
         // Nome is left out.
         AddRow(t, {{"Codice", "3"}, {"Data", "02/01/2025"}});
       },
       "INSERT INTO Clienti (Codice,Prezzo,Flag,Data) VALUES (3,0,No,\"2025/01/02\")"},
      {kDefault, [](TArnoDataset& t) { t.Delete(); }, "DELETE FROM Clienti WHERE Codice=1"},
  };
  for (const Case& c : kCases) {
    // A fresh database for each case, so one driver setting never carries over into the next case.
    TArnoDatabase database;
    database.SetDriverName(c.kind == kMySql ? vdnMySQL : c.kind == kDao ? vdnDAO : vdnMSSQL);
    auto table = OpenServer(database, {kRossi});
    c.change(*table);
    // An empty expected script means no statement at all, so no CRLF is added to it.
    EXPECT_EQ(table->BuildChangeScript(false), c.script.empty() ? "" : c.script + "\r\n")
        << c.script;
  }
}

TEST(ArnoDatasetChangeScriptTest, DateQuoteAndFormatComeFromTheDatabase) {
  TArnoDatabase database;
  // With a connect string and the DAO driver, the date uses the database's dd-mm-yyyy format in
  // double quotes, not the # seen in the DAO case that has no connect string.
  database.SetConnectStr("dsn=x");
  database.SetDriverName(vdnDAO);
  database.SetDateFormat("dd-mm-yyyy");
  auto table = OpenServer(database, {kRossi});
  Edit(*table, "Data", "01/06/2024");
  EXPECT_EQ(table->BuildChangeScript(false),
            "UPDATE Clienti SET Data=\"01-06-2024\" WHERE Codice=1\r\n");
}

TEST(ArnoDatasetChangeScriptTest, NullKeysAndRecordsThatCannotBeWritten) {
  TArnoDatabase database;
  // The second row has no Nome, so its only key part is null.
  auto table = OpenServer(database, {{{"Nome", "A"}, {"Sigla", "x"}}, {{"Sigla", "y"}}}, "Nome",
                          {{"Nome", ftString, 20}, {"Sigla", ftString, 4}});
  table->First();
  Edit(*table, "Sigla", "z");
  table->Next();
  Edit(*table, "Sigla", "w");  // no key value to find it by
  AddRow(*table, {});          // nothing to insert
  // leftOut receives the ids of the entries that got no statement: the keyless edit, entry 1, and
  // the empty insert, entry 2.
  std::vector<TArnoEntryId> leftOut;
  EXPECT_EQ(table->BuildChangeScript(false, &leftOut),
            "UPDATE Clienti SET Sigla='z' WHERE Nome='A'\r\n");
  const TArnoCursor& store = *table->Store();
  EXPECT_EQ(leftOut, (std::vector<TArnoEntryId>{store.EntryAt(1)->Id(), store.EntryAt(2)->Id()}));
  // With Sigla added to the key, the second record can be found. A null key part becomes IS NULL
  // and the parts are joined by "and". WHERE uses the accepted values x and y, not the edited z
  // and w. The empty insert is still left out.
  table->SetUniqueFieldNames("Nome;Sigla");
  EXPECT_EQ(table->BuildChangeScript(false),
            "UPDATE Clienti SET Sigla='z' WHERE Nome='A' and Sigla='x'\r\n"
            "UPDATE Clienti SET Sigla='w' WHERE Nome IS NULL and Sigla='y'\r\n");
}

TEST(ArnoDatasetChangeScriptTest, HiddenRecordsInStoreOrderAndTheOemFlag) {
  TArnoDatabase database;
  auto table = OpenServer(database, {kRossi, {{"Codice", "2"}, {"Nome", "B"}}});
  table->First();
  Edit(*table, "Nome", "per\xF9");
  table->Next();
  Edit(*table, "Nome", "C");
  AddRow(*table, {{"Codice", "3"}});
  AddRow(*table, {{"Codice", "4"}});
  table->Delete();  // inserted and deleted: no statement
  // Neither the filter, which would hide Codice 1 and 2, nor the index on Nome changes the script.
  // Statements cover every record in store order.
  table->SetFilter("Codice > 2");
  table->SetFiltered(true);
  table->SetIndexFieldNames("Nome");
  // true is the OEM flag. The non-ASCII byte in the first name comes out as a different byte,
  // while plain ASCII text is unchanged.
  EXPECT_EQ(table->BuildChangeScript(true),
            "UPDATE Clienti SET Nome='per\x97' WHERE Codice=1\r\n"
            "UPDATE Clienti SET Nome='C' WHERE Codice=2\r\n"
            "INSERT INTO Clienti (Codice,Prezzo,Flag) VALUES (3,0,No)\r\n");
}

TEST(ArnoDatasetChangeScriptTest, EmptyScriptsAndTheMissingDatabase) {
  TArnoDatabase database;
  auto table = OpenServer(database, {kRossi});
  EXPECT_EQ(table->BuildChangeScript(false), "");  // no unsaved change
  Edit(*table, "Nome", "X");
  // With no unique fields no WHERE can be built, so the edit yields no statement.
  table->SetUniqueFieldNames("");
  EXPECT_EQ(table->BuildChangeScript(false), "");
  table->SetUniqueFieldNames("Codice");
  table->SetSqlTableName("");
  EXPECT_EQ(table->BuildChangeScript(false), "");
  table->SetSqlTableName("Altro");  // no field belongs to it: nothing to set
  EXPECT_EQ(table->BuildChangeScript(false), "");
  // Only a missing database raises an error. Each other gap above gives an empty script.
  table->AssignDatabase(nullptr);
  EXPECT_EQ(ErrorOf([&] { table->BuildChangeScript(false); }), "Database property is nil");
}

// An in-memory SQLite database standing in for the server.
class SqlEngine {
 public:
  // An engine holding the tables `schema` creates.
  explicit SqlEngine(const std::string& schema) {
    sqlite3_open(":memory:", &db_);
    // Date values arrive in double quotes, which SQLite reads as texts only when allowed.
    sqlite3_db_config(db_, SQLITE_DBCONFIG_DQS_DML, 1, nullptr);
    sqlite3_exec(db_, schema.c_str(), nullptr, nullptr, nullptr);
  }
  ~SqlEngine() { sqlite3_close(db_); }
  SqlEngine(const SqlEngine&) = delete;
  SqlEngine& operator=(const SqlEngine&) = delete;

  // Runs `sql`, which must be exactly one statement changing exactly one row.
  void RunOne(const std::string& sql) {
    sqlite3_stmt* statement = nullptr;
    const char* tail = nullptr;
    // Passing the length lets tail point just past the first statement. Text left there would be a
    // second statement, which prepare never runs.
    ASSERT_EQ(sqlite3_prepare_v2(db_, sql.c_str(), static_cast<int>(sql.size()), &statement, &tail),
              SQLITE_OK)
        << sqlite3_errmsg(db_) << " in " << sql;
    EXPECT_EQ(std::string_view(tail), "") << sql;
    // SQLITE_DONE means the statement ran to the end and returned no rows.
    EXPECT_EQ(sqlite3_step(statement), SQLITE_DONE) << sqlite3_errmsg(db_) << " in " << sql;
    sqlite3_finalize(statement);
    // sqlite3_changes counts the rows the last statement changed, so a WHERE matching no row or
    // several rows fails here.
    EXPECT_EQ(sqlite3_changes(db_), 1) << sql;
  }

  // The rows of `query`, fields joined by '|' (NULL as nothing), each row ended by '\n'.
  std::string Rows(const std::string& query) {
    sqlite3_stmt* statement = nullptr;
    sqlite3_prepare_v2(db_, query.c_str(), -1, &statement, nullptr);
    std::string rows;
    while (sqlite3_step(statement) == SQLITE_ROW) {
      for (int i = 0; i < sqlite3_column_count(statement); ++i) {
        // The value is null for an SQL NULL, and is written as nothing.
        const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement, i));
        rows += (i ? "|" : "") + std::string(text ? text : "");
      }
      rows += "\n";
    }
    sqlite3_finalize(statement);
    return rows;
  }

 private:
  sqlite3* db_ = nullptr;
};

std::vector<FieldSpec> Archivio() {
  return {{"Codice", ftInteger},
          {"Nome", ftString, 60},
          {"Note", ftString, 200},
          {"Prezzo", ftFloat},
          {"Data", ftDate}};
}

// The store's live records in the forms a script writes them, ordered by Codice (an integer
// field), as Rows gives them.
std::string TableRows(TArnoCursor& store) {
  // The forms the script writes for the default driver: a decimal point and month-first dates.
  // This lets store text and SQLite text compare equal.
  TFormatSettings fs;
  fs.DecimalSeparator = '.';
  fs.ShortDateFormat = "mm/dd/yyyy";
  const TArnoField& key = *store.FindFieldDesc("Codice");
  std::vector<const TArnoEntry*> live;
  for (int i = 0; i < store.EntryCount(); ++i) {
    // Deleted entries and entries with no data are not rows the table still holds.
    if (store.EntryAt(i)->Status() != esDeleted && store.EntryAt(i)->Data())
      live.push_back(store.EntryAt(i));
  }
  std::sort(live.begin(), live.end(), [&](const TArnoEntry* a, const TArnoEntry* b) {
    // Compares the raw int32 in each entry's Codice slot, so 10 sorts after 5, as ORDER BY does on
    // the INTEGER column.
    return LoadSlot<int32_t>(a->Data() + key.Offset) < LoadSlot<int32_t>(b->Data() + key.Offset);
  });
  std::string rows;
  for (const TArnoEntry* entry : live) {
    for (const TArnoField& field : store.Fields()) {
      // The first field has no separator. Fields come in store order, which has to match the
      // column order of CREATE TABLE.
      rows += (&field == store.Fields().data() ? "" : "|") +
              FieldValueToText(field, *entry, false, false, fs);
    }
    rows += "\n";
  }
  return rows;
}

// Runs the statements of the table's unsaved changes in the engine one by one, checks that
// they make its script, and accepts the changes.
void ApplyChanges(TArnoDataset& table, SqlEngine& engine) {
  std::string joined;
  const TArnoCursor& store = *table.Store();
  for (int i = 0; i < store.EntryCount(); ++i) {
    const TArnoEntry& entry = *store.EntryAt(i);
    // Entries with any other status give an empty statement and are skipped.
    const std::string statement = entry.Status() == esModified   ? table.BuildUpdateStatement(entry)
                                  : entry.Status() == esInserted ? table.BuildInsertStatement(entry)
                                  : entry.Status() == esDeleted  ? table.BuildDeleteStatement(entry)
                                                                 : "";
    if (statement.empty()) continue;
    engine.RunOne(statement);
    joined += statement + "\r\n";
  }
  // The whole script has to equal the statements built one by one, in store order, each followed
  // by CRLF.
  EXPECT_EQ(table.BuildChangeScript(false), joined);
  table.FlushToFile();
  // Accepting makes the store and the engine's rows the shared baseline for the next round of
  // changes.
  table.AcceptChanges();
}

TEST(ArnoDatasetChangeScriptTest, AnSqlEngineRunsTheScriptsToTheTablesRows) {
  TArnoDatabase database;
  database.SetDriverName(vdnMSSQL);
  auto table = OpenServer(database, {}, "Codice", Archivio());
  // Only Codice has a declared type. SQLite keeps the other values with the type of their literal,
  // so Rows reads them back as the script wrote them.
  SqlEngine engine("CREATE TABLE Clienti (Codice INTEGER, Nome, Note, Prezzo, Data)");
  // Texts with quotes, backslashes, line breaks, control bytes and statement words. Each has to
  // arrive as a single value.
  const std::vector<Values> rows = {
      {{"Codice", "1"},
       {"Nome", "O'Brien"},
       {"Note", "riga 1\r\nriga 2"},
       {"Prezzo", "2,5"},
       {"Data", "31/05/2024"}},
      {{"Codice", "2"},
       {"Nome", "x'); DROP TABLE Clienti; --"},
       {"Note", "back\\slash\\"},
       {"Prezzo", "-0,125"}},
      {{"Codice", "3"}, {"Nome", "\"dq\" 'sq'"}, {"Data", "01/01/2000"}},
      {{"Codice", "4"}, {"Nome", " "}, {"Note", "\x01x"}},
      {{"Codice", "5"}, {"Note", "\r\nDELETE FROM Clienti WHERE 1=1; --"}},
  };
  for (const Values& row : rows) AddRow(*table, row);
  ApplyChanges(*table, engine);
  const std::string kQuery = "SELECT * FROM Clienti ORDER BY Codice";
  EXPECT_EQ(engine.Rows(kQuery), TableRows(*table->Store()));

  table->SetRecNo(1);
  // The key goes from 1 to 10 and the record is edited again. The entry still yields one UPDATE
  // that finds the row by its accepted key 1, which the one-row check in RunOne confirms.
  Edit(*table, "Codice", "10");
  // The text already holds two quotes, and the script has to double each of them again.
  Edit(*table, "Nome", "it''s");
  table->SetRecNo(1);
  // Clearing the name makes the script write NULL.
  Edit(*table, "Nome", "");
  Edit(*table, "Data", "02/02/2022");
  table->SetRecNo(2);
  table->Delete();
  // The note reads like statements but has to land as one text value.
  AddRow(*table, {{"Codice", "6"}, {"Note", "'; DELETE FROM Clienti; SELECT '"}});
  ApplyChanges(*table, engine);
  EXPECT_EQ(engine.Rows(kQuery), TableRows(*table->Store()));
  // Five inserted, one deleted and one added leaves five rows, so none of the texts ran as a
  // statement.
  EXPECT_EQ(engine.Rows("SELECT COUNT(*) FROM Clienti"), "5\n");
}

}  // namespace
}  // namespace vz::testing
