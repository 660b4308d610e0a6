#pragma once
// Shows a dataset to the report engine: the engine walks it by moving its current record and
// reads fields by name, so data-aware controls and the program's value callback see the record
// the report is on.
#include "report/ReportDataSource.h"

namespace vz {

class TDataSet;

class DataSetReportSource : public ReportDataSource {
 public:
  // `dataSet` is not owned and must outlive every preparation that reads it; it may be set
  // later with SetDataSet.
  explicit DataSetReportSource(TDataSet* dataSet = nullptr) : dataSet_(dataSet) {}

  TDataSet* DataSet() const { return dataSet_; }
  void SetDataSet(TDataSet* dataSet) { dataSet_ = dataSet; }

  // These raise EDatabaseError when no dataset is set, and pass on the dataset's own errors
  // (a closed dataset, FieldByName's "Field '<name>' not found").
  void First() override;
  void Next() override;
  bool Eof() const override;
  bool IsEmpty() const override;
  // The field's value (Null when the field is empty).
  Variant FieldValue(const std::string& name) const override;

 private:
  TDataSet& Checked() const;

  TDataSet* dataSet_;
};

}  // namespace vz
