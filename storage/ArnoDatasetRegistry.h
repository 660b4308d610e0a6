#pragma once

namespace vz {

class TArnoDataset;

// The lists a database object keeps of its datasets (implemented by the database object).
// A dataset registers once per list; unregistering an unlisted dataset does nothing.
class ArnoDatasetRegistry {
 public:
  virtual ~ArnoDatasetRegistry() = default;
  virtual void RegisterOpenDataset(TArnoDataset& dataset) = 0;
  virtual void UnregisterOpenDataset(TArnoDataset& dataset) = 0;
  virtual void RegisterUnsavedDataset(TArnoDataset& dataset) = 0;
  virtual void UnregisterUnsavedDataset(TArnoDataset& dataset) = 0;
};

}  // namespace vz
