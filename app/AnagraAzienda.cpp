/*
 * Builds the company window on RegistryWindow, bound to the data module's AnaSou: one inspector
 * row for each company field, and a navigator showing only its post and cancel buttons. It then
 * opens the AnaAzienda table.
 */
#include "app/AnagraAzienda.h"

#include "app/DataModule1.h"
#include "storage/ArnoTable.h"
#include "widgets/DBInspector.h"
#include "widgets/DBNavigator.h"

namespace vz {

// The base is built with DataModule1->AnaSou in the initializer, so DataModule1 must already exist
// when this window is made.
TAnagra_Azienda::TAnagra_Azienda(QWidget* parent)
    : RegistryWindow(QStringLiteral("Anagrafica Azienda"), DataModule1->AnaSou, parent) {
  setObjectName(QStringLiteral("Anagra_Azienda"));
  setAttribute(Qt::WA_DeleteOnClose);
  const struct {
    const char* caption;
    const char* field;
  } kRows[] = {{"Descrizione", "Descrizione"},
               {"Indirizzo", "Indirizzo"},
               {"Località", "Localita"},
               {"Cap", "Cap"},
               {"Provincia", "Provincia"},
               {"Telefono", "Telefono"},
               {"Fax", "Fax"},
               {"Codice SAP", "CodiceSap"}};
  // fromUtf8 keeps the accented "Località" caption intact.
  for (const auto& row : kRows)
    Inspector().addRow({.caption = QString::fromUtf8(row.caption), .fieldName = row.field});
  Navigator().setVisibleButtons({DBNavigator::Post, DBNavigator::Cancel});
  FormCreate();
}

void TAnagra_Azienda::FormCreate() {
  // The data module opened the table at start-up; opening it again changes nothing.
  DataModule1->AnaAzienda->Open();
}

}  // namespace vz
