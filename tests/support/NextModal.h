#pragma once
// Answers a modal dialog the code under test opens, as the operator would, for window tests.
#include <QApplication>
#include <QTimer>
#include <QWidget>
#include <functional>

namespace vz::test {

// Once the code under test opens a modal dialog, runs `answer` on it (which must close it, for
// instance by rejecting it). Polls from the event loop the dialog runs, and gives up after
// `limitMs` so a dialog that never opens fails the test instead of hanging it.
inline void OnNextModal(std::function<void(QWidget*)> answer, int limitMs = 5000) {
  auto* timer = new QTimer;
  auto waited = std::make_shared<int>(0);
  timer->setInterval(20);
  QObject::connect(timer, &QTimer::timeout, [timer, waited, limitMs, answer] {
    *waited += timer->interval();
    QWidget* dialog = QApplication::activeModalWidget();
    if (dialog == nullptr && *waited < limitMs) return;
    timer->stop();
    timer->deleteLater();
    if (dialog != nullptr) answer(dialog);
  });
  timer->start();
}

}  // namespace vz::test
