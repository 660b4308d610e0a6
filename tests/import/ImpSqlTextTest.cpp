/*
 * Tests the importer in akGenerateSQL mode, where each source row becomes an SQL statement text
 * and the target dataset is not written. The fixture maps source columns A to D onto the target's
 * fields, and OnAfterRecordEvent collects Statistic().LastStatement after every record. The checks
 * cover quoting, decimal points, NULLs, key WHERE clauses and the delete and copy modes, and they
 * show how DatasetTableName takes the table name from a dataset's published TableName or SQL text.
 */
#include <gmock/gmock.h>

#include "ImportBaseComponentFixture.h"
#include "VectorDataSet.h"
#include "import/ImpSqlText.h"

namespace vz::test {
namespace {

using ::testing::ElementsAre;

// A target with Numero (integer), Nome (text), Peso (float) and Nota bene (text), table
// "Clienti"; the run composes statements and leaves the target alone.
class ImpSqlTextTest : public ImportFixture {
 protected:
  // The table name Clienti comes from the target's Clienti.d with its extension dropped.
  ImpSqlTextTest() {
    target =
        NewMemDataTarget({TargetField{"Numero", ftInteger}, TargetField{"Nome", ftString, 30},
                          TargetField{"Peso", ftFloat}, TargetField{"Nota bene", ftString, 10}},
                         "Target", "Clienti.d");
    importer.SetDataSet(target.get());
    importer.SetActionKind(akGenerateSQL);
    importer.OnAfterRecordEvent = [this](TImportBaseComponent& sender, bool&) {
      statements.push_back(sender.Statistic().LastStatement);
    };
  }
  std::vector<std::string> statements;
};

TEST_F(ImpSqlTextTest, StatementsQuoteTextsAndWriteNumbersWithAPoint) {
  // "3,5" is written as 3.5, the double quotes inside a text are doubled, an empty cell becomes
  // NULL, and the mapping to Assente names no target field and never appears in a statement.
  importer.SetRows(
      {{"7", "Bar \"Sport\"", "3,5", "x"}, {"8", "", "1234", ""}, {"", "Zeta", "", ""}});
  importer.Mappings().Add("Numero='A'");
  importer.Mappings().Add("Nome='B'");
  importer.Mappings().Add("Peso='C'");
  importer.Mappings().Add("Nota bene='D'");
  importer.Mappings().Add("Assente='A'");
  importer.SetMode(imAppendUpdate);
  // The key is given in lower case yet matches Numero; WHERE clauses write it upper-case, and a
  // null key gives IS NULL.
  importer.SetDatasetKeys("numero");
  // With executeLocate false the handler alone decides: a null key or 8 counts as found and is
  // updated, while 7 is inserted.
  importer.OnLocateRecord = [](TImportBaseComponent&, const std::string&, const Variant& values,
                               bool& exist, bool& executeLocate) {
    executeLocate = false;
    exist = values.IsNull() || values.ToAnsi() == "8";
  };
  importer.Execute();
  EXPECT_THAT(statements,
              ElementsAre("INSERT INTO Clienti (Numero, Nome, Peso, \"Nota bene\") VALUES (7, "
                          "\"Bar \"\"Sport\"\"\", 3.5, \"x\")",
                          "UPDATE Clienti SET Numero=8, Nome=NULL, Peso=1234, \"Nota bene\"=NULL "
                          "WHERE (NUMERO=8)",
                          "UPDATE Clienti SET Numero=NULL, Nome=\"Zeta\", Peso=NULL, \"Nota "
                          "bene\"=NULL WHERE (NUMERO IS NULL)"));
  EXPECT_EQ(importer.Statistic().TotalAdded, 1);
  EXPECT_EQ(importer.Statistic().TotalUpdated, 2);
  EXPECT_EQ(target->RecordCount(), 0) << "the target is left alone";
}

// LocateByWalking, from the fixture, finds the filled record 1, so one DELETE with its key is
// composed. imCopy with no rows composes a DELETE of the whole table, yet counts nothing deleted,
// and the filled record stays.
TEST_F(ImpSqlTextTest, DeleteAndCopyModesComposeDeletes) {
  Fill({{"1", "Anna"}});
  importer.SetRows({{"1"}});
  importer.Mappings().Add("Numero='A'");
  importer.SetMode(imDelete);
  importer.SetDatasetKeys("Numero");
  LocateByWalking();
  importer.Execute();
  EXPECT_THAT(statements, ElementsAre("DELETE FROM Clienti WHERE (NUMERO=1)"));

  importer.SetMode(imCopy);
  importer.SetRows({});
  importer.Execute();
  EXPECT_EQ(importer.Statistic().LastStatement, "DELETE FROM Clienti");
  EXPECT_EQ(importer.Statistic().TotalDeleted, 0);
  EXPECT_EQ(target->RecordCount(), 1);
}

class PublishingDataSet : public TVectorDataSet {
 public:
  std::optional<std::string> tableName, sql;
  // Answers TableName and SQL from the two fields and nullopt for any other name.
  std::optional<std::string> PublishedText(const std::string& name) const override {
    return name == "TableName" ? tableName : name == "SQL" ? sql : std::nullopt;
  }
};

// The name comes from TableName with its extension dropped, or else from the word after FROM in
// SQL, matched in any case and ended by a line break. With neither, or with a null dataset, it is
// empty.
TEST_F(ImpSqlTextTest, TableNameComesFromTheTableOrTheStatement) {
  struct Case {
    std::optional<std::string> tableName, sql;
    const char* expected;
  };
  const Case kCases[] = {
      {"Clienti.d", std::nullopt, "Clienti"},
      {std::nullopt, "select * from Clienti where x=1", "Clienti"},
      {std::nullopt, "SELECT a FROM Uffici\r\nWHERE b", "Uffici"},
      {std::nullopt, "select 1", ""},
      {std::nullopt, std::nullopt, ""},
  };
  for (const Case& c : kCases) {
    PublishingDataSet data;
    data.tableName = c.tableName;
    data.sql = c.sql;
    EXPECT_EQ(DatasetTableName(&data), c.expected);
  }
  EXPECT_EQ(DatasetTableName(nullptr), "");
}

}  // namespace
}  // namespace vz::test
