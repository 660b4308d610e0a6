#pragma once
// Scoped helpers that undo a dataset's temporary settings also when an exception escapes.
#include <exception>

#include "db/DataSet.h"

namespace vz {

// Puts a dataset into a temporary state (dsCalcFields, dsFilter, dsSetKey, dsOldValue, ...)
// for the guard's lifetime, restoring the previous state also when an exception escapes.
class DataSetStateGuard {
 public:
  DataSetStateGuard(TDataSet& dataSet, TDataSetState state)
      : dataSet_(dataSet), saved_(dataSet.SetTempState(state)), modified_(dataSet.Modified()) {}
  ~DataSetStateGuard() {
    dataSet_.RestoreState(saved_);
    dataSet_.SetModified(modified_);
  }
  DataSetStateGuard(const DataSetStateGuard&) = delete;
  DataSetStateGuard& operator=(const DataSetStateGuard&) = delete;

 private:
  TDataSet& dataSet_;
  TDataSetState saved_;
  bool modified_;
};

// DisableControls for the guard's lifetime; EnableControls also when an exception escapes.
class ControlsDisabler {
 public:
  explicit ControlsDisabler(TDataSet& dataSet)
      : dataSet_(dataSet), uncaught_(std::uncaught_exceptions()) {
    dataSet_.DisableControls();
  }
  // Errors of EnableControls pass on, except while another exception is already unwinding.
  ~ControlsDisabler() noexcept(false) {
    if (std::uncaught_exceptions() == uncaught_) {
      dataSet_.EnableControls();
      return;
    }
    try {
      dataSet_.EnableControls();
    } catch (...) {
    }
  }
  ControlsDisabler(const ControlsDisabler&) = delete;
  ControlsDisabler& operator=(const ControlsDisabler&) = delete;

 private:
  TDataSet& dataSet_;
  int uncaught_;
};

}  // namespace vz
