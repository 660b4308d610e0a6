#pragma once
// TfrmImpProcess: the window an import shows while it runs: caption, status line, progress bar,
// optional counters, an optional animation and a Cancel button. Cancel, the Esc key and the
// close box only raise the cancel flag; the import reads it before each row.
#include <QDialog>

class QFrame;
class QLabel;
class QProgressBar;
class QPushButton;

namespace vz {

class TfrmImpProcess : public QDialog {
  Q_OBJECT

 public:
  explicit TfrmImpProcess(QWidget* parent = nullptr);

  // Lays the window out: without counters the panel goes and the window is 88 high; without
  // animation the status line, bar and button move up by the animation's 45 pixels and the
  // window shrinks with them, never so far that Cancel leaves it.
  void Arrange(bool counters, bool animation);

  bool Canceled() const { return canceled_; }

  QLabel* lblStatus;
  QProgressBar* ProgressBar;
  QPushButton* btnCancel;
  QFrame* pnlCounters;
  QProgressBar* Animation;  // a busy bar stands in for the copy-files animation
  QLabel *lblProcessed, *lblErrors, *lblAdded, *lblUpdated, *lblDeleted;
  QLabel *lblTotalImported, *lblTotalErrors, *lblTotalAdded, *lblTotalUpdated, *lblTotalDeleted;

 protected:
  void reject() override;
  void closeEvent(QCloseEvent* event) override;

 private:
  void btnCancelClick();
  // A caption label and its value label at (left, top) in the counter panel.
  void AddCounter(QLabel*& caption, QLabel*& value, const char* text, int left, int top);

  bool canceled_ = false;
};

}  // namespace vz
