#pragma once
// Answers a modal dialog or a pop-up menu the code under test opens, as the operator would, for
// window tests. A window test must never wait for ever: an answer that leaves its window open,
// or a window opened while an answer runs that nobody answers, fails the test and is closed,
// so the code under test goes on and the run ends.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QPointer>
#include <QTimer>
#include <QWidget>
#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace vz::test {

namespace modal_detail {

// How often the answerers look at the open windows.
constexpr int kPollMs = 20;

// The window that awaits the operator: a modal dialog, or a pop-up menu in its own loop.
using WindowFinder = QWidget* (*)();

inline QWidget* OpenModalOrPopup() {
  if (QWidget* popup = QApplication::activePopupWidget()) return popup;
  return QApplication::activeModalWidget();
}

// The answerers registered whose window has not opened yet: while one waits, a window that
// opens is taken to be its own.
inline int& PendingAnswers() {
  static int pending = 0;
  return pending;
}

// The windows whose answers are running, the outer ones first: an answer may open the next
// window and answer it in turn.
inline std::vector<QWidget*>& WindowsBeingAnswered() {
  static std::vector<QWidget*> windows;
  return windows;
}

inline bool IsAnswered(QWidget* window) {
  const std::vector<QWidget*>& answered = WindowsBeingAnswered();
  return std::find(answered.begin(), answered.end(), window) != answered.end();
}

// `window` as a failure names it: its class and its title.
inline std::string Describe(const QWidget& window) {
  return std::string(window.metaObject()->className()) + " \"" +
         window.windowTitle().toStdString() + "\"";
}

// Closes `window` whatever it would rather do: a dialog is rejected past any override that
// refuses, anything else closed and, if it ignores that, hidden.
inline void ForceClose(QWidget& window) {
  if (auto* dialog = qobject_cast<QDialog*>(&window)) {
    dialog->QDialog::done(QDialog::Rejected);
  } else {
    window.close();
  }
  if (window.isVisible()) window.hide();
}

// While `answered` is being answered, closes any other window that stays open for `limitMs`
// with no answer running or waiting for it, so an answer that opens an unexpected window (an
// error box, a confirmation) cannot wait on it for ever.
class NestedWindowGuard {
 public:
  NestedWindowGuard(QWidget* answered, int limitMs) {
    WindowsBeingAnswered().push_back(answered);
    timer_.setInterval(kPollMs);
    QObject::connect(&timer_, &QTimer::timeout, [this, limitMs, name = Describe(*answered)] {
      QWidget* open = OpenModalOrPopup();
      if (open == nullptr || IsAnswered(open) || PendingAnswers() > 0) {
        unansweredMs_ = 0;
        return;
      }
      unansweredMs_ += kPollMs;
      if (unansweredMs_ < limitMs) return;
      ADD_FAILURE() << Describe(*open) << " opened while " << name
                    << " was answered, and nothing answered it";
      ForceClose(*open);
      unansweredMs_ = 0;
    });
    timer_.start();
  }
  ~NestedWindowGuard() { WindowsBeingAnswered().pop_back(); }
  NestedWindowGuard(const NestedWindowGuard&) = delete;
  NestedWindowGuard& operator=(const NestedWindowGuard&) = delete;

 private:
  QTimer timer_;
  int unansweredMs_ = 0;
};

// Runs `answer` on the next window `find` reports, then checks that the answer closed it.
inline void AnswerNext(WindowFinder find, std::function<void(QWidget*)> answer, int limitMs) {
  auto* timer = new QTimer;
  auto waited = std::make_shared<int>(0);
  timer->setInterval(kPollMs);
  ++PendingAnswers();
  QObject::connect(timer, &QTimer::timeout, [timer, waited, limitMs, find, answer] {
    *waited += kPollMs;
    QWidget* found = find();
    if (found == nullptr && *waited < limitMs) return;
    timer->stop();
    timer->deleteLater();
    --PendingAnswers();
    if (found == nullptr) return;
    const std::string described = Describe(*found);
    QPointer<QWidget> window = found;
    {
      NestedWindowGuard guard(found, limitMs);
      answer(found);
    }
    if (window == nullptr || !window->isVisible()) return;
    ADD_FAILURE() << "the answer left " << described << " open";
    ForceClose(*window);
  });
  timer->start();
}

}  // namespace modal_detail

// Once the code under test opens a modal dialog, runs `answer` on it, which must close it (for
// instance by accepting or rejecting it). Polls from the event loop the dialog runs, and gives
// up after `limitMs` so a dialog that never opens fails the test instead of hanging it; a
// dialog the answer leaves open fails the test and is rejected.
inline void OnNextModal(std::function<void(QWidget*)> answer, int limitMs = 5000) {
  modal_detail::AnswerNext(&QApplication::activeModalWidget, std::move(answer), limitMs);
}

// OnNextModal for a dialog of class `Dialog`: `answer` gets it as one, and a window of another
// class fails the test and is closed.
template <typename Dialog>
void OnNextDialog(std::function<void(Dialog&)> answer, int limitMs = 5000) {
  OnNextModal(
      [answer = std::move(answer)](QWidget* modal) {
        if (auto* dialog = qobject_cast<Dialog*>(modal)) return answer(*dialog);
        ADD_FAILURE() << Dialog::staticMetaObject.className() << " expected, "
                      << modal->metaObject()->className() << " open";
      },
      limitMs);
}

// The same for the next pop-up menu, which runs a loop of its own while it is open: `answer`
// must choose an entry or dismiss it.
inline void OnNextPopup(std::function<void(QWidget*)> answer, int limitMs = 5000) {
  modal_detail::AnswerNext(&QApplication::activePopupWidget, std::move(answer), limitMs);
}

}  // namespace vz::test
