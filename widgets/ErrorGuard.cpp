/*
 * Routes exceptions from commands, start-up and event delivery into one error box. RunGuarded runs
 * a command and hands any caught exception to ShowException. ShowException rethrows it to choose a
 * message, rewrites the known English file messages into Italian through OperatorText, and shows
 * the result. EAbort ends silently. GuardedApplication wraps each event delivery the same way, and
 * InstallErrorBox sends the dataset layer's reported exceptions to the same box with no parent
 * window.
 */
#include "widgets/ErrorGuard.h"

#include <QRegularExpression>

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

// The engines' own messages stay as they are; these few of ours, about files the operator
// chose or the program needs, are said in Italian.
QString OperatorText(const QString& message) {
  struct Translation {
    const char* pattern;
    const char* italian;
  };
  // Each pattern is anchored to the whole message and captures the name as \1, which the
  // replacement keeps; the first matching entry wins. For example, "Cannot open file a.txt"
  // becomes "Impossibile aprire il file a.txt".
  static const Translation kTranslations[] = {
      {R"(^Cannot create file (.*)$)", "Impossibile creare il file \\1"},
      {R"(^Cannot open file (.*)$)", "Impossibile aprire il file \\1"},
      {R"(^Cannot print on (.*)$)", "Impossibile stampare su \\1"},
      {R"(^Cannot write the settings file (.*)$)",
       "Impossibile scrivere il file delle impostazioni \\1"},
      {R"(^Report template (.*) not found$)", "Modello di stampa \\1 non trovato"},
  };
  for (const Translation& t : kTranslations) {
    // DotMatchesEverythingOption lets the captured name run across line breaks, so a multi-line
    // message still matches.
    const QRegularExpression pattern(QString::fromLatin1(t.pattern),
                                     QRegularExpression::DotMatchesEverythingOption);
    if (pattern.match(message).hasMatch()) {
      return QString(message).replace(pattern, QString::fromLatin1(t.italian));
    }
  }
  return message;
}

void ShowException(QWidget* parent, std::exception_ptr error) noexcept {
  try {
    // Rethrowing is how the stored exception's type is inspected. EAbort is caught first, so it
    // never reaches the more general handlers below.
    std::rethrow_exception(error);
  } catch (const EAbort&) {
  } catch (const std::exception& e) {
    ShowErrorSafely(parent, OperatorText(QString::fromUtf8(e.what())));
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
  // The flag is set only when delivery returns normally; if it raises, the event counts as not
  // handled.
  RunGuarded(nullptr, [&] { handled = QApplication::notify(receiver, event); });
  return handled;
}

}  // namespace vz
