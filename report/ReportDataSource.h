#pragma once
// What the report engine needs of a dataset: walk its records by moving its current record,
// and read a field of the current record by name. The program binds a dataset through the
// DataSetReportSource adapter; tests bind a small vector of records.
#include <string>

#include "rtl/Variant.h"

namespace vz {

class ReportDataSource {
 public:
  virtual ~ReportDataSource() = default;

  // Moves to the first record.
  virtual void First() = 0;
  // Moves to the next record; past the last one Eof() becomes true.
  virtual void Next() = 0;
  // True after Next() moved past the last record, and on an empty dataset.
  virtual bool Eof() const = 0;
  // True when the dataset holds no record.
  virtual bool IsEmpty() const = 0;
  // The value of field `name` (Windows-1252) of the current record; Null for an empty field.
  // Throws (the dataset's own error) when the field does not exist.
  virtual Variant FieldValue(const std::string& name) const = 0;
};

// Which records a bound dataset gives the report.
enum class ReportRange {
  AllRecords,     // from the first record to the last; leaves the dataset past its end
  CurrentRecord,  // the current record only; the dataset does not move
};

}  // namespace vz
