#include "widgets/ErrorGuard.h"

#include "db/ApplicationException.h"
#include "rtl/Exception.h"
#include "widgets/MessageBoxes.h"

namespace vz {
namespace {

// A presenter that fails must not turn the guard itself into a crash.
void ShowErrorSafely(QWidget* parent, const QString& text) noexcept {
  try {
    ShowError(parent, text);
  } catch (...) {
  }
}

}  // namespace

void ShowException(QWidget* parent, std::exception_ptr error) noexcept {
  try {
    std::rethrow_exception(error);
  } catch (const EAbort&) {
  } catch (const std::exception& e) {
    ShowErrorSafely(parent, QString::fromUtf8(e.what()));
  } catch (...) {
    ShowErrorSafely(parent, QStringLiteral("Unknown error"));
  }
}

bool RunGuarded(QWidget* parent, const std::function<void()>& command) noexcept {
  try {
    command();
    return true;
  } catch (...) {
    ShowException(parent, std::current_exception());
    return false;
  }
}

void InstallErrorBox() {
  SetApplicationExceptionHandler([](std::exception_ptr error) { ShowException(nullptr, error); });
}

int RunApplication(QApplication& application, const std::function<void()>& startUp) {
  if (!RunGuarded(nullptr, startUp)) return 1;
  return application.exec();
}

bool GuardedApplication::notify(QObject* receiver, QEvent* event) {
  bool handled = false;
  RunGuarded(nullptr, [&] { handled = QApplication::notify(receiver, event); });
  return handled;
}

}  // namespace vz
