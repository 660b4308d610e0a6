/*
 * Plugs TMSExcel in as the reader of the cell import and adds a .xls file filter and the default
 * source name Import.XLS.
 */
#include "import/ImportFromXLS.h"

#include "import/ImpXLS.h"

namespace vz {

TImportFromXLS::TImportFromXLS(TComponent* owner) : TImportFromCell(owner) {
  SetSourceFileName("Import" + GetDefaultExt());
}

std::string TImportFromXLS::GetFilter() const {
  return "Excel spreadsheet (*.xls)|*.XLS|Excel file (*.xls)|*.XLS|" + TImportFromCell::GetFilter();
}

std::unique_ptr<TSpreadSheetFile> TImportFromXLS::CreateReader() {
  return std::make_unique<TMSExcel>();
}

}  // namespace vz
