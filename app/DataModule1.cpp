/*
 * Builds the data module: one table database and three tables, each given its persistent fields
 * from a layout and a data source, with their event handlers set before anything is opened. The
 * constructor then points the database at the program's folder and opens the tables, and only
 * after that publishes itself in the global DataModule1. Posts on the company and post-office
 * tables, and deletes on the post-office table, are written straight through ApplyChanges. The
 * recipients table gets only a BeforePost that fills an empty DescriSuCC.
 */
#include "app/DataModule1.h"

#include "db/DataSet.h"
#include "db/DataSource.h"
#include "db/Field.h"
#include "layouts/TableLayouts.h"
#include "storage/ArnoDatabase.h"
#include "storage/ArnoTable.h"

namespace vz {

// Set only at the end of a constructor that did not throw, so a module whose tables failed to open
// is never reached through it.
TDataModule1* DataModule1 = nullptr;

namespace {

// Creates the layout's fields before any Open, so the table opens with these persistent fields
// under the layout's table name and is freed by `owner`.
TArnoTable* NewTable(TComponent* owner, const char* name, const TableLayout& layout,
                     TArnoDatabase* database) {
  auto* table = new TArnoTable(owner);
  table->SetName(name);
  table->SetDatabase(database);
  table->SetTableName(layout.TableName);
  CreateLayoutFields(layout.Fields, *table);
  return table;
}

TDataSource* NewSource(TComponent* owner, const char* name, TDataSet* dataSet) {
  auto* source = new TDataSource(owner);
  source->SetName(name);
  source->SetDataSet(dataSet);
  return source;
}

}  // namespace

void ClientiBeforePost(TDataSet& clienti) {
  TField& descriSuCC = *clienti.FieldByName("DescriSuCC");
  if (descriSuCC.AsString().empty())
    descriSuCC.SetAsString(clienti.FieldByName("Descrizione")->AsString());
}

TDataModule1::TDataModule1(const std::string& programFolder, TComponent* owner)
    : TComponent(owner) {
  SetName("DataModule1");
  ArnoDatabase1 = new TArnoDatabase(this);
  ArnoDatabase1->SetName("ArnoDatabase1");
  ArnoDatabase1->SetDateFormat("mm/dd/yyyy");
  Clienti = NewTable(this, "Clienti", ClientiLayout(), ArnoDatabase1);
  // Key checks are on but no unique fields are named, so no recipient is ever refused.
  Clienti->SetCheckKeyViolation(true);
  Clienti->BeforePost = ClientiBeforePost;
  ClientiSou = NewSource(this, "ClientiSou", Clienti);
  UfficioPostale = NewTable(this, "UfficioPostale", UfficioPostaleLayout(), ArnoDatabase1);
  UfficioPostale->AfterPost = [this](TDataSet& dataSet) { UfficioPostaleAfterPost(dataSet); };
  UfficioPostale->AfterDelete = [this](TDataSet& dataSet) { UfficioPostaleAfterDelete(dataSet); };
  UfficioSou = NewSource(this, "UfficioSou", UfficioPostale);
  AnaAzienda = NewTable(this, "AnaAzienda", AnagaAziendaLayout(), ArnoDatabase1);
  AnaAzienda->AfterPost = [this](TDataSet& dataSet) { AnaAziendaAfterPost(dataSet); };
  AnaSou = NewSource(this, "AnaSou", AnaAzienda);
  // Opening comes last, after every handler and source is in place; if it throws, the global keeps
  // whatever it held before.
  DataModuleCreate(programFolder);
  DataModule1 = this;
}

TDataModule1::~TDataModule1() {
  // Clears the global only while it still points here, so destroying an older module leaves a
  // newer one's reference alone.
  if (DataModule1 == this) DataModule1 = nullptr;
}

void TDataModule1::DataModuleCreate(const std::string& programFolder) {
  ArnoDatabase1->SetDatabasePath(programFolder);
  Clienti->Open();
  UfficioPostale->Open();
  AnaAzienda->Open();
}

void TDataModule1::AnaAziendaAfterPost(TDataSet& /*dataSet*/) {
  // Only the table that changed is passed, so pending changes of the other tables are not written
  // by this post.
  ArnoDatabase1->ApplyChanges({AnaAzienda});
}

void TDataModule1::UfficioPostaleAfterPost(TDataSet& /*dataSet*/) {
  ArnoDatabase1->ApplyChanges({UfficioPostale});
}

void TDataModule1::UfficioPostaleAfterDelete(TDataSet& /*dataSet*/) {
  ArnoDatabase1->ApplyChanges({UfficioPostale});
}

}  // namespace vz
