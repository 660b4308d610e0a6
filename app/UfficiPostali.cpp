/*
 * Sets up the post-office registry window over the data module's post-office source, with one
 * inspector row for the Ufficio field.
 */
#include "app/UfficiPostali.h"

#include "app/DataModule1.h"
#include "widgets/DBInspector.h"

namespace vz {

TUffici_Postali::TUffici_Postali(QWidget* parent)
    : RegistryWindow(QStringLiteral("Uffici Postali"), DataModule1->UfficioSou, parent) {
  setObjectName(QStringLiteral("Uffici_Postali"));
  Inspector().addRow({.caption = QStringLiteral("Ufficio postale"), .fieldName = "Ufficio"});
}

}  // namespace vz
