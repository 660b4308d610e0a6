/*
 * Builds a temporary program folder holding an empty file for each persistent table, made from
 * that table's layout, and opens TDataModule1 on it. The tests check four things. The module is
 * the global DataModule1 only while it lives. Each table opens with its data source and its
 * layout's field order. A missing file stops the start with an EDatabaseError naming the path.
 * Company and post-office posts reach their files at once, while recipients' posts do not.
 */
#include <gtest/gtest.h>

#include <string>

#include "TempFolder.h"
#include "app/DataModule1.h"
#include "db/DataSource.h"
#include "db/Field.h"
#include "db/FieldDefs.h"
#include "layouts/TableLayouts.h"
#include "rtl/Exception.h"
#include "storage/ArnoDatabase.h"
#include "storage/ArnoDescriptors.h"
#include "storage/ArnoTable.h"

namespace vz {
namespace {

// A program folder holding the three persistent tables, empty, as the build ships them.
class ProgramFolder {
 public:
  ProgramFolder() {
    for (const TableLayout* layout : PersistentTableLayouts()) {
      TFieldDefs defs;
      AddLayoutFieldDefs(*layout, defs);
      // The file written is a table image with these field definitions and no rows.
      folder_.Write(layout->TableName, EmptyTableImage(defs));
    }
  }
  std::string Path() const { return folder_.Path(); }
  std::string File(const std::string& name) const { return folder_.File(name); }

 private:
  TempFolder folder_;
};

TEST(DataModule1Test, OpensThePersistentTablesFromTheProgramFolder) {
  ProgramFolder folder;
  {
    TDataModule1 module(folder.Path());
    // The module sets the global DataModule1 to itself while it lives, and after destruction the
    // global is null again.
    EXPECT_EQ(DataModule1, &module);
  }
  EXPECT_EQ(DataModule1, nullptr);
  TDataModule1 module(folder.Path());
  // The database path is the folder given with a separator appended.
  EXPECT_EQ(module.ArnoDatabase1->DatabasePath(), folder.Path() + "/");
  const struct {
    TArnoTable* table;
    TDataSource* source;
    const TableLayout& layout;
  } kTables[] = {{module.Clienti, module.ClientiSou, ClientiLayout()},
                 {module.UfficioPostale, module.UfficioSou, UfficioPostaleLayout()},
                 {module.AnaAzienda, module.AnaSou, AnagaAziendaLayout()}};
  for (const auto& t : kTables) {
    EXPECT_TRUE(t.table->Active()) << t.layout.TableName;
    EXPECT_EQ(t.source->DataSet(), t.table);
    // The fields must match the layout in count and in order, name by name.
    ASSERT_EQ(t.table->FieldCount(), int(t.layout.Fields.size()));
    for (int i = 0; i < t.table->FieldCount(); ++i) {
      EXPECT_EQ(t.table->Fields(i)->FieldName(), t.layout.Fields[i].Name);
    }
  }
  EXPECT_EQ(module.Clienti->FieldByName("Citta")->DisplayLabel(), "Citt\xE0");
  // The field's component name is the table name followed by the field name.
  EXPECT_EQ(module.AnaAzienda->FieldByName("CodiceSap")->Name(), "AnaAziendaCodiceSap");
}

TEST(DataModule1Test, AMissingTableStopsTheStartWithItsPath) {
  ProgramFolder folder;
  std::filesystem::remove(folder.File("UfficioPostale.d"));
  try {
    TDataModule1 module(folder.Path());
    ADD_FAILURE() << "the module opened without UfficioPostale.d";
  } catch (const EDatabaseError& e) {
    // A failed start leaves no global module behind.
    EXPECT_EQ(DataModule1, nullptr);
    EXPECT_EQ(std::string(e.what()),
              "UfficioPostale: Error opening file " + folder.File("UfficioPostale.d"));
  }
}

TEST(DataModule1Test, CompanyAndPostOfficePostsAreWrittenAtOnce) {
  ProgramFolder folder;
  // The recipients file as shipped, to compare against after the module has posted a recipient and
  // been destroyed.
  const std::string clientiBefore = ReadFile(folder.File("Clienti.d"));
  {
    TDataModule1 module(folder.Path());
    module.AnaAzienda->Append();
    module.AnaAzienda->FieldByName("Descrizione")->SetAsString("Ditta Srl");
    module.AnaAzienda->Post();
    module.UfficioPostale->Append();
    module.UfficioPostale->FieldByName("Ufficio")->SetAsString("Roma Centro");
    module.UfficioPostale->Post();
    const std::string written = ReadFile(folder.File("UfficioPostale.d"));
    module.UfficioPostale->Edit();
    module.UfficioPostale->FieldByName("Ufficio")->SetAsString("Milano");
    module.UfficioPostale->Cancel();
    EXPECT_EQ(ReadFile(folder.File("UfficioPostale.d")), written);  // a cancel writes nothing
    module.Clienti->Append();
    module.Clienti->FieldByName("Descrizione")->SetAsString("Mario Rossi");
    module.Clienti->Post();
    // The real Clienti table runs the same BeforePost rule, filling DescriSuCC from the name.
    EXPECT_EQ(module.Clienti->FieldByName("DescriSuCC")->AsString(), "Mario Rossi");
  }
  EXPECT_EQ(ReadFile(folder.File("Clienti.d")),
            clientiBefore);  // recipients wait for their window
  // Reopening from the files shows what was written: one company row, the office as posted ("Roma
  // Centro", not the cancelled "Milano"), and no recipient.
  TDataModule1 reopened(folder.Path());
  EXPECT_EQ(reopened.AnaAzienda->RecordCount(), 1);
  EXPECT_EQ(reopened.AnaAzienda->FieldByName("Descrizione")->AsString(), "Ditta Srl");
  EXPECT_EQ(reopened.UfficioPostale->RecordCount(), 1);
  EXPECT_EQ(reopened.UfficioPostale->FieldByName("Ufficio")->AsString(), "Roma Centro");
  EXPECT_EQ(reopened.Clienti->RecordCount(), 0);
}

}  // namespace
}  // namespace vz
