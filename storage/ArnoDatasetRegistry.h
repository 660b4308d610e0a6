#pragma once
#include <string>

namespace vz {

class TArnoDataset;

// How a database's server reads the values of change scripts.
struct ArnoServerDialect {
  bool mySql = false;    // dates in fixed forms, backslashes escaped in texts
  char dateQuote = '"';  // encloses date values
  std::string dateFormat = "mm/dd/yyyy";
};

// The lists a database object keeps of its datasets (implemented by the database object),
// and the dialect of its server. A dataset registers once per list; unregistering an unlisted
// dataset does nothing.
class ArnoDatasetRegistry {
 public:
  virtual ~ArnoDatasetRegistry() = default;
  virtual ArnoServerDialect ServerDialect() const { return {}; }
  virtual void RegisterOpenDataset(TArnoDataset& dataset) = 0;
  virtual void UnregisterOpenDataset(TArnoDataset& dataset) = 0;
  virtual void RegisterUnsavedDataset(TArnoDataset& dataset) = 0;
  virtual void UnregisterUnsavedDataset(TArnoDataset& dataset) = 0;
};

}  // namespace vz
