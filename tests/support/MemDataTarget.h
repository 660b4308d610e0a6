#pragma once
// An open in-memory dataset with the fields asked for, as a target for tests of libraries that
// may not see the in-memory dataset itself (the import engine writes through the dataset
// interface only). Its first field is the in-memory dataset's hidden record id "RecId".
#include <memory>
#include <string>
#include <vector>

#include "db/DataSet.h"

namespace vz::test {

struct TargetField {
  TargetField(std::string name, TFieldType type, int size = 0)
      : Name(std::move(name)), Type(type), Size(size) {}
  std::string Name;
  TFieldType Type;
  int Size;
  std::string DisplayLabel;  // empty: the name
  bool Required = false;
};

// Named `name`, opened, empty. With a `tableName` the dataset answers it as its published
// "TableName" text, as a table dataset does.
std::unique_ptr<TDataSet> NewMemDataTarget(const std::vector<TargetField>& fields,
                                           const std::string& name = "Target",
                                           const std::string& tableName = "");

}  // namespace vz::test
