#pragma once
// What an import shows the operator: the progress window, the result message box and the wait
// cursor. The engine runs without a display; the program plugs its window in through
// SetImpDisplayFactory, and without one every run gets the silent NullImpDisplay.
#include <functional>
#include <memory>
#include <string>

namespace vz {

struct ImpProgressCaptions {
  std::string Caption;  // window caption
  std::string Status;   // status line
  bool Counters = true;
  bool Animation = true;
  std::string Processed, Errors, Added, Updated, Deleted;  // counter captions
  std::string Cancel;                                      // cancel button caption
};

struct ImpProgressCounters {
  int Processed = 0;
  int Errors = 0;
  int Added = 0;
  int Deleted = 0;
  int Updated = 0;
};

class ImpDisplay {
 public:
  virtual ~ImpDisplay() = default;
  // Opens the progress (closing one still open first); answers whether it is open. A display
  // may hold its window back until the run has lasted a moment. A window that cannot be made is
  // reported to the operator when it is made, and the run goes on without it.
  virtual bool OpenProgress(const ImpProgressCaptions& captions) = 0;
  // Sets the bar's range and position; the bar shows only when min or max is not 0.
  virtual void SetProgressRange(int min, int max, int position) = 0;
  // Writes the status line and counters and lets pending input through (a cancel is seen here);
  // answers whether a window was there.
  virtual bool UpdateProgress(const std::string& status, const ImpProgressCounters& counters) = 0;
  // Closes the progress and its window; answers whether the progress was open. Never raises.
  virtual bool CloseProgress() = 0;
  // True once the operator asked the run to stop; false without a window.
  virtual bool ProgressCanceled() const = 0;
  // Shows `text` in a modal information box with an OK button.
  virtual void ShowResultMessage(const std::string& text) = 0;
  // Shows the hourglass cursor (true) or the default cursor again (false).
  virtual void SetWaitCursor(bool wait) = 0;
};

// Shows nothing: no window is ever shown, never canceled.
class NullImpDisplay : public ImpDisplay {
 public:
  bool OpenProgress(const ImpProgressCaptions&) override { return false; }
  void SetProgressRange(int, int, int) override {}
  bool UpdateProgress(const std::string&, const ImpProgressCounters&) override { return false; }
  bool CloseProgress() override { return false; }
  bool ProgressCanceled() const override { return false; }
  void ShowResultMessage(const std::string&) override {}
  void SetWaitCursor(bool) override {}
};

using ImpDisplayFactory = std::function<std::unique_ptr<ImpDisplay>()>;

// Sets the factory every import component uses for its runs unless it has its own; an empty
// factory restores the null display. Used from the user-interface thread only.
void SetImpDisplayFactory(ImpDisplayFactory factory);
// A display from the process-wide factory, or a NullImpDisplay.
std::unique_ptr<ImpDisplay> CreateImpDisplay();

}  // namespace vz
