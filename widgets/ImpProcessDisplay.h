#pragma once
// The import's display on screen: the progress window TfrmImpProcess, application-modal while
// it is up (so neither the window behind it, nor the target, nor a second import can change
// under a running import), the information box and the wait cursor. Pending events are let
// through at most every `processInterval` milliseconds during a run, so a large import stays
// fast and no counter changes because of it.
//
// The window appears only once a run has lasted `showDelay` milliseconds: making, showing and
// painting it costs more than a short import, which thus ends before any window would flash
// up. Until then no event is let through either, so nothing can reach the windows behind.
#include <QElapsedTimer>
#include <QPointer>

#include "import/ImpDisplay.h"

namespace vz {

class TfrmImpProcess;

class ImpProcessDisplay : public ImpDisplay {
 public:
  explicit ImpProcessDisplay(int processInterval = 200, int showDelay = 250);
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
  // Makes and shows the window with the run's captions and range; reports a window that cannot
  // be made and ends the progress. Answers whether the window is up.
  bool ShowWindow();
  // Writes the last status and counters into the window and lets pending events through.
  void ShowProgress();

  QPointer<TfrmImpProcess> window_;
  QElapsedTimer sinceEvents_;  // since the run began, then since events were last let through
  ImpProgressCaptions captions_;
  int rangeMin_ = 0;
  int rangeMax_ = 0;
  int rangePosition_ = 0;
  std::string status_;
  ImpProgressCounters counters_;
  int processInterval_;
  int showDelay_;
  bool open_ = false;  // between OpenProgress and CloseProgress, window shown or not yet
  bool waiting_ = false;
};

}  // namespace vz
