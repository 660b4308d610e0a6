/*
 * Passes the report engine's record walk and field reads on to the bound dataset, after checking
 * that one is set.
 */
#include "report/DataSetReportSource.h"

#include "db/DataSet.h"
#include "db/Field.h"
#include "rtl/Exception.h"

namespace vz {

// Every forwarding method goes through here, so an unset dataset always raises this one error.
TDataSet& DataSetReportSource::Checked() const {
  if (!dataSet_) throw EDatabaseError("Report dataset has no dataset");
  return *dataSet_;
}

void DataSetReportSource::First() {
  Checked().First();
}
void DataSetReportSource::Next() {
  Checked().Next();
}
bool DataSetReportSource::Eof() const {
  return Checked().Eof();
}
bool DataSetReportSource::IsEmpty() const {
  return Checked().IsEmpty();
}

Variant DataSetReportSource::FieldValue(const std::string& name) const {
  return Checked().FieldByName(name)->Value();
}

}  // namespace vz
