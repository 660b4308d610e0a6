#pragma once
// TArnoMasterLink: the link through which a table dataset follows a master dataset. It listens
// to the master's data source (the detail's MasterSource), looks up the master fields named by
// FieldNames (the detail's MasterFields) each time it becomes active or the master's layout
// changes, and tells the detail through two handlers:
//   OnMasterChange  - the master record moved, or one of its master fields changed;
//   OnMasterDisable - the master went away (closed, detached) or names no fields.
// Owned by its detail (TArnoDataset) and living exactly as long.
#include <functional>
#include <string>
#include <vector>

#include "db/DataLink.h"

namespace vz {

class TArnoDataset;
class TField;

class TArnoMasterLink : public TDetailDataLink {
 public:
  // `detail` owns the link and must outlive it.
  explicit TArnoMasterLink(TArnoDataset& detail) : detail_(detail) {}

  // The master field names, ';'-separated.
  const std::string& FieldNames() const { return fieldNames_; }
  // A different text (compared exactly) is stored and the master fields are looked up again,
  // as when the link becomes active; a name the master lacks raises its field-not-found error.
  void SetFieldNames(const std::string& names);
  // The master's fields named by FieldNames, in order; empty while the link is inactive.
  const std::vector<TField*>& Fields() const { return fields_; }

  std::function<void()> OnMasterChange;
  std::function<void()> OnMasterDisable;

 protected:
  void ActiveChanged() override;
  // The master is about to change: a pending detail edit is posted (or cancelled when
  // nothing was changed) first.
  void CheckBrowseMode() override;
  TDataSet* GetDetailDataSet() override;
  void LayoutChanged() override { ActiveChanged(); }
  void RecordChanged(TField* field) override;

 private:
  bool DetailActive() const;

  TArnoDataset& detail_;
  std::string fieldNames_;
  std::vector<TField*> fields_;
};

}  // namespace vz
