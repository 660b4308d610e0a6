#pragma once
// The import's display on screen: the progress window TfrmImpProcess, application-modal while
// it is up (so neither the window behind it, nor the target, nor a second import can change
// under a running import), the information box and the wait cursor. Pending events are let
// through at most every `processInterval` milliseconds during a run, so a large import stays
// fast and no counter changes because of it.
#include <QElapsedTimer>
#include <QPointer>

#include "import/ImpDisplay.h"

namespace vz {

class TfrmImpProcess;

class ImpProcessDisplay : public ImpDisplay {
 public:
  explicit ImpProcessDisplay(int processInterval = 200);
  ~ImpProcessDisplay() override;

  bool OpenProgress(const ImpProgressCaptions& captions) override;
  void SetProgressRange(int min, int max, int position) override;
  bool UpdateProgress(const std::string& status, const ImpProgressCounters& counters) override;
  bool CloseProgress() override;
  bool ProgressCanceled() const override;
  void ShowResultMessage(const std::string& text) override;
  void SetWaitCursor(bool wait) override;

  // The window while it is shown, else none.
  TfrmImpProcess* Window() const;

 private:
  // Writes the last status and counters into the window and lets pending events through.
  void ShowProgress();

  QPointer<TfrmImpProcess> window_;
  QElapsedTimer sinceEvents_;
  std::string status_;
  ImpProgressCounters counters_;
  int processInterval_;
  bool waiting_ = false;
};

}  // namespace vz
