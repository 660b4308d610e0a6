#pragma once
// The program's message boxes: a question with the buttons "Sì" and "No", and information,
// warning and error boxes with "OK". Every box goes through one replaceable presenter, so tests
// (and a program running without a screen) can answer them instead of showing a modal window.
#include <QString>
#include <functional>

class QWidget;

namespace vz {

enum class MessageKind { Question, Information, Warning, Error };

struct MessageRequest {
  MessageKind kind;
  QString caption;  // the application's display name
  QString text;
};

// Shows `request` over `parent` (may be null) and answers the choice: true for "Sì" of a
// question; the value is ignored for the other kinds.
using MessagePresenter = std::function<bool(QWidget* parent, const MessageRequest& request)>;

// Installs `presenter` (empty: the modal Qt boxes) and returns the one installed before.
MessagePresenter SetMessagePresenter(MessagePresenter presenter);

// Installs a presenter for the lifetime of the object and puts the previous one back after.
class ScopedMessagePresenter {
 public:
  explicit ScopedMessagePresenter(MessagePresenter presenter)
      : previous_(SetMessagePresenter(std::move(presenter))) {}
  ~ScopedMessagePresenter() { SetMessagePresenter(std::move(previous_)); }
  ScopedMessagePresenter(const ScopedMessagePresenter&) = delete;
  ScopedMessagePresenter& operator=(const ScopedMessagePresenter&) = delete;

 private:
  MessagePresenter previous_;
};

// Asks `text` with "Sì" (the default) and "No"; true when the answer is Sì. Closing the box
// counts as No.
bool AskYesNo(QWidget* parent, const QString& text);
void ShowInformation(QWidget* parent, const QString& text);
// The warning box also sounds the warning beep.
void ShowWarning(QWidget* parent, const QString& text);
void ShowError(QWidget* parent, const QString& text);
// The system's warning beep.
void WarningBeep();

}  // namespace vz
