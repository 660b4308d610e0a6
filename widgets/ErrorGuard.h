#pragma once
// The one guard every user-interface handler runs through. A failing command shows the error box
// with the exception's message and stops; the program goes on. EAbort stops a command silently.
// No exception ever reaches Qt's event loop.
//
//   connect(button, &QPushButton::clicked, this, Guarded(this, &Window::ButtonClick));
#include <QApplication>
#include <QString>
#include <exception>
#include <functional>

class QWidget;

namespace vz {

// Runs `command`. Returns true when it ended normally; false when it raised, after showing the
// error box over `parent` (may be null). Never raises.
bool RunGuarded(QWidget* parent, const std::function<void()>& command) noexcept;

// `message` as the operator reads it: the program's own English texts about files and printers
// ("Cannot create file …", "Report template … not found") in Italian, every other text as it is.
QString OperatorText(const QString& message);

// Shows `error` in the error box over `parent` (nothing for EAbort), its text as OperatorText
// gives it. Never raises.
void ShowException(QWidget* parent, std::exception_ptr error) noexcept;

// Makes the error box the place where the dataset layer sends the exceptions it shows rather
// than raises (HandleApplicationException).
void InstallErrorBox();

// The start-up of the program: runs `startUp` guarded, then the event loop. When `startUp`
// fails, the error box is shown and the program ends without entering the loop (answer 1);
// otherwise answers the loop's exit code.
int RunApplication(QApplication& application, const std::function<void()>& startUp);

// A slot for connect(): calls `method` on `object` through RunGuarded with `object` as the
// error box's parent when it is a widget. `object` must outlive the connection (pass it as the
// connection's context).
template <typename Object, typename... Args>
auto Guarded(Object* object, void (Object::*method)(Args...)) {
  return [object, method](Args... args) {
    QWidget* parent = nullptr;
    if constexpr (std::is_base_of_v<QWidget, Object>) parent = object;
    RunGuarded(parent, [&] { (object->*method)(args...); });
  };
}

// The application object of the program: an exception that escapes an event handler anyway is
// shown in the error box there, so it never crosses the event loop.
class GuardedApplication : public QApplication {
 public:
  GuardedApplication(int& argc, char** argv) : QApplication(argc, argv) {}
  bool notify(QObject* receiver, QEvent* event) override;
};

}  // namespace vz
