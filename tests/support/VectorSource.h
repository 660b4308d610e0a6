#pragma once
// A report data source over records held in a vector, for the report tests. Records are maps
// from field name to value; a missing field raises like a dataset's FieldByName.
#include <map>
#include <string>
#include <vector>

#include "report/ReportDataSource.h"
#include "rtl/Exception.h"

namespace vz {

using TestRecord = std::map<std::string, Variant>;

class VectorSource : public ReportDataSource {
 public:
  explicit VectorSource(std::vector<TestRecord> records) : records_(std::move(records)) {}

  void First() override { current_ = 0; }
  void Next() override {
    if (current_ < records_.size()) ++current_;
  }
  bool Eof() const override { return current_ >= records_.size(); }
  bool IsEmpty() const override { return records_.empty(); }
  Variant FieldValue(const std::string& name) const override {
    const TestRecord& record = records_.at(current_);
    auto it = record.find(name);
    if (it == record.end()) throw EDatabaseError("Field '" + name + "' not found");
    return it->second;
  }

  void MoveTo(size_t index) { current_ = index; }
  size_t Current() const { return current_; }

 private:
  std::vector<TestRecord> records_;
  size_t current_ = 0;
};

}  // namespace vz
