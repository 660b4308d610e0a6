/*
 * Fills an empty DescriSuCC of the recipient being posted with its Descrizione text.
 */
#include "app/Archivi.h"

#include "db/DataSet.h"
#include "db/Field.h"

namespace vz {

void ClientiBeforePost(TDataSet& clienti) {
  TField& descriSuCC = *clienti.FieldByName("DescriSuCC");
  if (descriSuCC.AsString().empty()) descriSuCC.SetAsString(clienti.FieldByName("Descrizione")->AsString());
}

}  // namespace vz
