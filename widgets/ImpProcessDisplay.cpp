/*
 * Drives the import progress window from the thread running the import. OpenProgress resets the
 * stored captions, range, status and counters, then shows the window at once or defers it by
 * showDelay_ milliseconds. UpdateProgress stores each row's state and pushes it to the window,
 * pumping events, only once processInterval_ milliseconds have passed since the last push.
 * CloseProgress deletes the window. Range and texts are kept in members, so a window created late
 * still shows what was set before it existed.
 */
#include "widgets/ImpProcessDisplay.h"

#include <QApplication>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>

#include "import/ImpMessages.h"
#include "widgets/FrmImpProcess.h"
#include "widgets/MessageBoxes.h"
#include "widgets/TextConversion.h"

namespace vz {

ImpProcessDisplay::ImpProcessDisplay(int processInterval, int showDelay)
    : processInterval_(processInterval), showDelay_(showDelay) {}

ImpProcessDisplay::~ImpProcessDisplay() {
  // The wait cursor is restored as well, so an override set through SetWaitCursor(true) does not
  // outlive the display.
  CloseProgress();
  SetWaitCursor(false);
}

bool ImpProcessDisplay::OpenProgress(const ImpProgressCaptions& captions) {
  CloseProgress();
  captions_ = captions;
  rangeMin_ = rangeMax_ = rangePosition_ = 0;
  status_ = captions.Status;
  counters_ = {};
  open_ = true;
  sinceEvents_.start();
  // With a positive delay, window creation is left to a later UpdateProgress call.
  return showDelay_ > 0 || ShowWindow();
}

bool ImpProcessDisplay::ShowWindow() {
  try {
    window_ = new TfrmImpProcess(QApplication::activeWindow());
    // A widget still holding the mouse grab would keep receiving the mouse input instead of the
    // new modal window, so the grab is released.
    if (QWidget* grabber = QWidget::mouseGrabber()) grabber->releaseMouse();
    // Without counters the captions keep the dialog's defaults, because Arrange hides the panel.
    if (captions_.Counters) {
      window_->lblProcessed->setText(ToQString(captions_.Processed));
      window_->lblErrors->setText(ToQString(captions_.Errors));
      window_->lblAdded->setText(ToQString(captions_.Added));
      window_->lblUpdated->setText(ToQString(captions_.Updated));
      window_->lblDeleted->setText(ToQString(captions_.Deleted));
    }
    window_->Arrange(captions_.Counters, captions_.Animation);
    window_->setWindowTitle(ToQString(captions_.Caption));
    window_->btnCancel->setText(ToQString(captions_.Cancel));
    // Applies the range stored before the window existed.
    SetProgressRange(rangeMin_, rangeMax_, rangePosition_);
    window_->setWindowModality(Qt::ApplicationModal);
    window_->show();
    ShowProgress();
    return true;
  } catch (const std::exception&) {
    delete window_;
    open_ = false;
    ShowError(nullptr, ToQString(ImpMessage(kImpMsgNoProcessDialog)));
    return false;
  }
}

void ImpProcessDisplay::SetProgressRange(int min, int max, int position) {
  rangeMin_ = min;
  rangeMax_ = max;
  rangePosition_ = position;
  if (!window_) return;
  window_->ProgressBar->setRange(min, max);
  window_->ProgressBar->setValue(position);
  // A 0..0 range means no known total, so the bar is hidden. Any other range shows it.
  window_->ProgressBar->setVisible(min != 0 || max != 0);
}

// The texts reach the window only when events are let through: setting labels for every row
// would cost more than the import itself.
bool ImpProcessDisplay::UpdateProgress(const std::string& status,
                                       const ImpProgressCounters& counters) {
  if (!open_) return false;
  status_ = status;
  counters_ = counters;
  // The first update arriving at least showDelay_ milliseconds after OpenProgress creates the
  // window.
  if (!window_) return sinceEvents_.elapsed() >= showDelay_ && ShowWindow();
  // For example, with processInterval_ at 200 and rows arriving every 10 ms, about every 20th row
  // reaches the window.
  if (sinceEvents_.elapsed() >= processInterval_) ShowProgress();
  return true;
}

void ImpProcessDisplay::ShowProgress() {
  window_->lblStatus->setText(ToQString(status_));
  window_->ProgressBar->setValue(counters_.Processed);
  window_->lblTotalImported->setNum(counters_.Processed);
  window_->lblTotalErrors->setNum(counters_.Errors);
  window_->lblTotalAdded->setNum(counters_.Added);
  window_->lblTotalDeleted->setNum(counters_.Deleted);
  window_->lblTotalUpdated->setNum(counters_.Updated);
  // repaint draws at once, processEvents lets Cancel clicks and close events through, and
  // restarting the timer makes the next push wait a full interval.
  window_->repaint();
  QApplication::processEvents();
  sinceEvents_.restart();
}

bool ImpProcessDisplay::CloseProgress() {
  if (!open_) return false;
  open_ = false;
  if (window_) {
    delete window_;
    // Lets pending events run, such as repainting what the deleted window covered.
    QApplication::processEvents();
  }
  return true;
}

TfrmImpProcess* ImpProcessDisplay::Window() const {
  return window_;
}

bool ImpProcessDisplay::ProgressCanceled() const {
  // Before the window exists there is nothing to cancel, so this answers false.
  return window_ && window_->Canceled();
}

void ImpProcessDisplay::ShowResultMessage(const std::string& text) {
  ShowInformation(QApplication::activeWindow(), ToQString(text));
}

void ImpProcessDisplay::SetWaitCursor(bool wait) {
  // QApplication keeps a stack of override cursors in which each set needs one restore. This flag
  // keeps repeated calls from stacking them.
  if (wait == waiting_) return;
  waiting_ = wait;
  if (wait)
    QApplication::setOverrideCursor(Qt::WaitCursor);
  else
    QApplication::restoreOverrideCursor();
}

}  // namespace vz
