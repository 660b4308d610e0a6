#pragma once
// The frame of every load that replaces an in-memory dataset's rows (the batch file, the binary
// data stream): the loading flag is set while it runs, and a load that fails leaves the rows,
// their ids, numbering and blob values and the current record exactly as they were.
#include <functional>

namespace vz {

class TCustomMemData;

// Sets the dataset's loading flag for its lifetime and puts the old value back on every exit.
class MemDataLoading {
 public:
  explicit MemDataLoading(TCustomMemData& dataSet);
  ~MemDataLoading();
  MemDataLoading(const MemDataLoading&) = delete;
  MemDataLoading& operator=(const MemDataLoading&) = delete;

  // With the loading flag set: closes and opens `dataSet` (no rows, auto-increment counters at
  // 0; a closed dataset is opened) and runs `fill`, which adds the new rows. When anything
  // raises, the new rows go, the old ones come back with the current record (a dataset that was
  // closed is closed again), and the error passes on.
  static void ReplaceRows(TCustomMemData& dataSet, const std::function<void()>& fill);

 private:
  TCustomMemData& dataSet_;
  bool saved_;
};

}  // namespace vz
