/*
 * Makes an in-memory dataset that can report a table name, gives it one field per spec, each
 * created by type and then attached, and opens it once all fields are in place.
 */
#include "MemDataTarget.h"

#include "db/FieldFactory.h"
#include "memdata/MemData.h"

namespace vz::test {
namespace {

class NamedMemData : public TMemData {
 public:
  explicit NamedMemData(std::string tableName) : tableName_(std::move(tableName)) {}
  // Answers only "TableName", and only when a name was given; every other name gets no value.
  std::optional<std::string> PublishedText(const std::string& name) const override {
    if (name == "TableName" && !tableName_.empty()) return tableName_;
    return {};
  }

 private:
  std::string tableName_;
};

}  // namespace

std::unique_ptr<TDataSet> NewMemDataTarget(const std::vector<TargetField>& fields,
                                           const std::string& name, const std::string& tableName) {
  auto data = std::make_unique<NamedMemData>(tableName);
  data->SetName(name);
  for (const TargetField& spec : fields) {
    TField* field = CreateFieldOfType(spec.Type, data.get());
    field->SetFieldName(spec.Name);
    // A size of 0 keeps the field type's default size.
    if (spec.Size > 0) field->SetSize(spec.Size);
    if (!spec.DisplayLabel.empty()) field->SetDisplayLabel(spec.DisplayLabel);
    field->SetRequired(spec.Required);
    field->SetDataSet(data.get());
  }
  data->Open();
  return data;
}

}  // namespace vz::test
