#pragma once
// TAnagra_Azienda: the company window ("Anagrafica Azienda"), where the operator keeps the
// sender company's single record of the data module's AnaAzienda, whose name and customer
// code the cards and the dispatch list print. Typing in any row edits the record, or creates
// it while the table is empty; the navigator's post writes "AnagaAzienda.d" at once (the data
// module's AnaAziendaAfterPost), cancel drops the edit. Nothing here adds a second record or
// deletes one. The main window makes one for each opening; it frees itself when closed.
#include "app/RegistryWindow.h"

namespace vz {

class TAnagra_Azienda : public RegistryWindow {
  Q_OBJECT

 public:
  // Binds to DataModule1, which must exist.
  explicit TAnagra_Azienda(QWidget* parent = nullptr);

 private:
  void FormCreate();
};

}  // namespace vz
