#pragma once
// TDataSource: the connector between one dataset and the data links of the controls (and detail
// datasets) that show it. It passes on the dataset's data events while it is enabled and raises
// its own three events.
#include <vector>

#include "db/DataSetTypes.h"
#include "rtl/Component.h"

namespace vz {

class TDataLink;

class TDataSource : public TComponent {
 public:
  explicit TDataSource(TComponent* owner = nullptr);
  // Leaves its dataset and detaches its links (their DataSource() becomes null).
  ~TDataSource() override;

  TDataSet* DataSet() const { return dataSet_; }
  // Raises "Circular data link" when `dataSet`'s chain of masters already runs through this
  // source. The source does not own the dataset; a destroyed dataset detaches itself. A change
  // from one open dataset to another passes through the inactive state, so every link hears it.
  void SetDataSet(TDataSet* dataSet);
  // The dataset's state while enabled and attached, else dsInactive.
  TDataSetState State() const { return state_; }
  bool Enabled() const { return enabled_; }
  void SetEnabled(bool value);
  // When set (the default), Edit puts a browsing dataset into edit state.
  bool AutoEdit() const { return autoEdit_; }
  void SetAutoEdit(bool value) { autoEdit_ = value; }
  void Edit();
  // True when `dataSet` is attached here or its chain of masters runs through this source.
  bool IsLinkedTo(const TDataSet* dataSet) const;
  const std::vector<TDataLink*>& DataLinks() const { return links_; }

  // The state changed (also when enabled, disabled or re-attached).
  TNotifyEvent OnStateChange;
  // The record moved or changed; the field is the changed one, or null for the whole record.
  TDataChangeEvent OnDataChange;
  // The dataset asks for pending values before a post.
  TNotifyEvent OnUpdateData;

 private:
  friend class TDataSet;
  friend class TDataLink;

  void DataEvent(TDataEvent event, std::intptr_t info);
  void UpdateState();
  int MaxBufferCount() const;
  void AddLink(TDataLink* link);
  void RemoveLink(TDataLink* link);

  TDataSet* dataSet_ = nullptr;
  std::vector<TDataLink*> links_;
  TDataSetState state_ = dsInactive;
  bool enabled_ = true;
  bool autoEdit_ = true;
};

}  // namespace vz
