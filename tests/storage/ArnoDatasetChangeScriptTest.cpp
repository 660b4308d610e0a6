#include <gtest/gtest.h>

#include <functional>

#include "ArnoDatasetFixture.h"
#include "db/Field.h"
#include "storage/ArnoDatabase.h"

namespace vz::testing {
namespace {

// A table of a server database: its SQL table name is Clienti, set before it opens so that
// its fields take it as their origin.
class ServerTable : public TMemoryTable {
 public:
  ServerTable(TArnoDatabase& database, const std::vector<FieldSpec>& specs, const std::string& keys)
      : TMemoryTable(specs) {
    AssignDatabase(&database);
    SetSqlTableName("Clienti");
    SetUniqueFieldNames(keys);
  }
  using TArnoDataset::SetSqlTableName;
};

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
  table->FlushToFile();
  table->AcceptChanges();
  return table;
}

const Values kRossi = {{"Codice", "1"},
                       {"Nome", "Rossi"},
                       {"Prezzo", "2,5"},
                       {"Flag", "True"},
                       {"Data", "31/05/2024"}};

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
  for (int i = 0; i < 7; ++i) rows.push_back({{"Descrizione", i == 6 ? "Rossi" : "X"}});
  auto table = OpenServer(database, rows, "Codice", specs);
  table->Last();
  Edit(*table, "Descrizione", "D'Amico");
  table->SetRecNo(3);
  table->Delete();
  AddRow(*table, {{"Descrizione", "Bianchi"}});
  EXPECT_EQ(table->BuildChangeScript(false),
            "DELETE FROM Clienti WHERE Codice=3\r\n"
            "UPDATE Clienti SET Descrizione='D''Amico' WHERE Codice=7\r\n"
            "INSERT INTO Clienti (Codice,Descrizione) VALUES (8,'Bianchi')\r\n");
}

TEST(ArnoDatasetChangeScriptTest, StatementsPerServerKind) {
  enum Kind { kDefault, kMySql, kDao };
  struct Case {
    Kind kind;
    std::function<void(TArnoDataset&)> change;
    std::string script;
  };
  auto edit = [](const std::string& field, const std::string& text) {
    return [=](TArnoDataset& t) { Edit(t, field, text); };
  };
  auto insert = [](TArnoDataset& t) {
    AddRow(t, {{"Codice", "2"}, {"Nome", "O'Neil\r\nvia \"Po\""}, {"Prezzo", "-0,125"}});
  };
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
         AddRow(t, {{"Codice", "3"}, {"Data", "02/01/2025"}});
       },
       "INSERT INTO Clienti (Codice,Prezzo,Flag,Data) VALUES (3,0,No,\"2025/01/02\")"},
      {kDefault, [](TArnoDataset& t) { t.Delete(); }, "DELETE FROM Clienti WHERE Codice=1"},
  };
  for (const Case& c : kCases) {
    TArnoDatabase database;
    database.SetDriverName(c.kind == kMySql ? vdnMySQL : c.kind == kDao ? vdnDAO : vdnMSSQL);
    auto table = OpenServer(database, {kRossi});
    c.change(*table);
    EXPECT_EQ(table->BuildChangeScript(false), c.script.empty() ? "" : c.script + "\r\n")
        << c.script;
  }
}

TEST(ArnoDatasetChangeScriptTest, DateQuoteAndFormatComeFromTheDatabase) {
  TArnoDatabase database;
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
  auto table = OpenServer(database, {{{"Nome", "A"}, {"Sigla", "x"}}, {{"Sigla", "y"}}}, "Nome",
                          {{"Nome", ftString, 20}, {"Sigla", ftString, 4}});
  table->First();
  Edit(*table, "Sigla", "z");
  table->Next();
  Edit(*table, "Sigla", "w");  // no key value to find it by
  AddRow(*table, {});          // nothing to insert
  std::vector<TArnoEntryId> leftOut;
  EXPECT_EQ(table->BuildChangeScript(false, &leftOut),
            "UPDATE Clienti SET Sigla='z' WHERE Nome='A'\r\n");
  const TArnoCursor& store = *table->Store();
  EXPECT_EQ(leftOut, (std::vector<TArnoEntryId>{store.EntryAt(1)->Id(), store.EntryAt(2)->Id()}));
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
  table->SetFilter("Codice > 2");
  table->SetFiltered(true);
  table->SetIndexFieldNames("Nome");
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
  table->SetUniqueFieldNames("");
  EXPECT_EQ(table->BuildChangeScript(false), "");
  table->SetUniqueFieldNames("Codice");
  table->SetSqlTableName("");
  EXPECT_EQ(table->BuildChangeScript(false), "");
  table->SetSqlTableName("Altro");  // no field belongs to it: nothing to set
  EXPECT_EQ(table->BuildChangeScript(false), "");
  table->AssignDatabase(nullptr);
  EXPECT_EQ(ErrorOf([&] { table->BuildChangeScript(false); }), "Database property is nil");
}

}  // namespace
}  // namespace vz::testing
