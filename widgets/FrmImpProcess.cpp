/*
 * Builds the import progress dialog with fixed pixel geometry. Arrange can then drop the counter
 * panel and the animation by moving the remaining widgets up and shrinking the fixed height.
 * Cancel, Esc (through reject) and the close box all set canceled_, but only closing also hides
 * the dialog. Nothing clears the flag, so Canceled stays true for the rest of the dialog's life.
 */
#include "widgets/FrmImpProcess.h"

#include <QCloseEvent>
#include <QFrame>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <algorithm>

namespace vz {
namespace {

constexpr int kWidth = 442;
constexpr int kHeight = 130;
constexpr int kAnimationHeight = 45;
constexpr int kCancelHeight = 25;
// Without counters the window is this high and Cancel sits this far down.
constexpr int kCounterlessHeight = 88;
// These numbers leave 88 - 55 - 25 = 8 pixels below Cancel, which is the kBelowCancel gap that
// Arrange preserves.
constexpr int kCounterlessCancelTop = 55;
// The room that layout leaves below Cancel.
constexpr int kBelowCancel = kCounterlessHeight - kCounterlessCancelTop - kCancelHeight;

}  // namespace

TfrmImpProcess::TfrmImpProcess(QWidget* parent) : QDialog(parent) {
  setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                 Qt::WindowCloseButtonHint);
  setFixedSize(kWidth, kHeight);
  Animation = new QProgressBar(this);
  Animation->setGeometry(8, 4, 427, kAnimationHeight);
  // A 0..0 range makes a busy bar that moves without showing a value.
  Animation->setRange(0, 0);
  Animation->setTextVisible(false);
  lblStatus = new QLabel(this);
  lblStatus->setGeometry(8, 56, 339, 13);
  ProgressBar = new QProgressBar(this);
  ProgressBar->setGeometry(10, 70, 337, 10);
  ProgressBar->setRange(0, 100);
  ProgressBar->setTextVisible(false);
  ProgressBar->hide();
  btnCancel = new QPushButton(tr("&Cancel"), this);
  btnCancel->setGeometry(355, 80, 75, kCancelHeight);
  btnCancel->setCursor(Qt::ArrowCursor);
  connect(btnCancel, &QPushButton::clicked, this, &TfrmImpProcess::btnCancelClick);
  pnlCounters = new QFrame(this);
  pnlCounters->setGeometry(10, 83, 337, 43);
  // The panel has two columns: three counters at left 8 and two at left 200. Each caption is 65
  // pixels wide, with its value label starting 72 pixels to the right.
  AddCounter(lblAdded, lblTotalAdded, "Added:", 8, 1);
  AddCounter(lblUpdated, lblTotalUpdated, "Updated:", 8, 15);
  AddCounter(lblDeleted, lblTotalDeleted, "Deleted:", 8, 29);
  AddCounter(lblErrors, lblTotalErrors, "Errors:", 200, 8);
  AddCounter(lblProcessed, lblTotalImported, "Processed:", 200, 22);
}

void TfrmImpProcess::AddCounter(QLabel*& caption, QLabel*& value, const char* text, int left,
                                int top) {
  caption = new QLabel(QString::fromLatin1(text), pnlCounters);
  caption->setGeometry(left, top, 65, 13);
  caption->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  value = new QLabel(QStringLiteral("0"), pnlCounters);
  value->setGeometry(left + 72, top, 57, 13);
  value->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  value->setStyleSheet(QStringLiteral("color: blue"));
}

void TfrmImpProcess::Arrange(bool counters, bool animation) {
  int height = kHeight;
  if (!counters) {
    height = kCounterlessHeight;
    pnlCounters->hide();
    // Cancel moves up from 80 to 55.
    btnCancel->move(btnCancel->x(), kCounterlessCancelTop);
  }
  Animation->setVisible(animation);
  if (!animation) {
    lblStatus->move(lblStatus->x(), 4);
    // Each widget is placed relative to the one above it, so the order of these moves matters.
    // With the status line at 4, the bar lands at 18, Cancel at 28 and the panel at 31.
    ProgressBar->move(ProgressBar->x(), lblStatus->y() + lblStatus->height() + 1);
    btnCancel->move(btnCancel->x(), ProgressBar->y() + ProgressBar->height());
    pnlCounters->move(pnlCounters->x(), btnCancel->y() + 3);
    height -= kAnimationHeight;
  }
  // Taking the animation's height off the counter-less window would leave Cancel half outside
  // it: the window keeps the room below the button that the counter-less layout has.
  height = std::max(height, btnCancel->geometry().bottom() + 1 + kBelowCancel);
  setFixedSize(kWidth, height);
}

void TfrmImpProcess::btnCancelClick() {
  canceled_ = true;
}

// QDialog::reject is not called, so Esc leaves the dialog open and only marks it canceled.
void TfrmImpProcess::reject() {
  canceled_ = true;
}

void TfrmImpProcess::closeEvent(QCloseEvent* event) {
  canceled_ = true;
  // The close is accepted and the dialog hidden; the dialog is not deleted here.
  event->accept();
  hide();
}

}  // namespace vz
