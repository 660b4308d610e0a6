#pragma once
// The data module `DataModule1`: the table database of the program's folder and the three
// persistent tables with their data sources, which the windows bind to. The municipalities
// table is not part of it: each municipality picker opens its own over ArnoDatabase1.
#include <string>

#include "rtl/Component.h"

namespace vz {

class TArnoDatabase;
class TArnoTable;
class TDataSet;
class TDataSource;

// BeforePost of the recipients table: a recipient whose `DescriSuCC` holds the empty text
// takes the text of `Descrizione` there (cut to the field's 60 characters); a `DescriSuCC`
// with text is left alone, so a later change of the name does not reach it. Raises the
// dataset's "Field '...' not found" when either field is missing.
void ClientiBeforePost(TDataSet& clienti);

class TDataModule1 : public TComponent {
 public:
  // Creates the components with their persistent fields, sets the database's folder to
  // `programFolder` (UTF-8) and opens Clienti, UfficioPostale and AnaAzienda in this order
  // from it. A table file that is missing or unreadable raises the table's EDatabaseError
  // ("UfficioPostale: Error opening file <path>") and no module is made.
  // Once made, the module is the global DataModule1 until it is destroyed.
  explicit TDataModule1(const std::string& programFolder, TComponent* owner = nullptr);
  ~TDataModule1() override;

  // Owned by the module; valid while it lives.
  TArnoDatabase* ArnoDatabase1;
  TArnoTable* Clienti;
  TDataSource* ClientiSou;
  TArnoTable* UfficioPostale;
  TDataSource* UfficioSou;
  TArnoTable* AnaAzienda;
  TDataSource* AnaSou;

  // AfterPost of the company and post-office tables: the table is written to its file and
  // its changes accepted at once. A failed write raises; the record stays posted and the
  // table keeps its unsaved changes for the next write.
  void AnaAziendaAfterPost(TDataSet& dataSet);
  void UfficioPostaleAfterPost(TDataSet& dataSet);
  // AfterDelete of the post-office table: the same write, so a deleted post office does not
  // come back at the next start.
  void UfficioPostaleAfterDelete(TDataSet& dataSet);

 private:
  void DataModuleCreate(const std::string& programFolder);
};

// The program's data module, through which the windows reach its components; null while
// none exists.
extern TDataModule1* DataModule1;

}  // namespace vz
