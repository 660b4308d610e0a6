#pragma once
// TImportFromXLS: imports the sheet rows of an Excel workbook (read by TMSExcel); mapping
// expressions name the sheet's columns by their letters.
#include <memory>
#include <string>

#include "import/ImportFromCell.h"

namespace vz {

class TImportFromXLS : public TImportFromCell {
 public:
  explicit TImportFromXLS(TComponent* owner = nullptr);

  std::string GetFilter() const override;
  std::string GetDefaultExt() const override { return ".XLS"; }

 protected:
  std::unique_ptr<TSpreadSheetFile> CreateReader() override;
};

}  // namespace vz
