#pragma once
// TImportFromDBF: imports the live records of a dBase or FoxPro table (read by TDBF), one
// sheet row per record; mapping expressions name the table's fields.
#include <memory>
#include <string>

#include "import/ImportFromCell.h"

namespace vz {

class TDBF;

class TImportFromDBF : public TImportFromCell {
 public:
  explicit TImportFromDBF(TComponent* owner = nullptr);

  std::string GetFilter() const override;
  std::string GetDefaultExt() const override { return ".DBF"; }

 protected:
  std::unique_ptr<TSpreadSheetFile> CreateReader() override;
  // The field whose name equals the reference's first 10 characters (case ignored); the cell
  // of that field in the current row, or the reference's own text when there is none.
  Variant GetColumnValue(const std::string& reference) override;
  // One column per field, typed by the field's type letter.
  void BuildColumns() override;
  // name=name for each column named exactly (case included) as a field.
  void AutoMapColumns() override;

 private:
  TDBF* Table() const;
};

}  // namespace vz
