#pragma once
// Answers the program's message boxes and file dialogs in window tests as the operator would,
// keeping what was asked: a box gets `answer_`, a file dialog `dialogAnswer_` (empty: the
// operator cancels). Window fixtures derive from it; the previous answerers come back when the
// fixture ends.
#include <QString>
#include <vector>

#include "widgets/FileDialogs.h"
#include "widgets/MessageBoxes.h"

namespace vz::test {

class OperatorAnswers {
 protected:
  OperatorAnswers() = default;
  ~OperatorAnswers() { SetFileDialogPresenter(previousDialogs_); }
  OperatorAnswers(const OperatorAnswers&) = delete;
  OperatorAnswers& operator=(const OperatorAnswers&) = delete;

  std::vector<MessageRequest> boxes_;
  bool answer_ = true;
  ScopedMessagePresenter presenter_{[this](QWidget*, const MessageRequest& request) {
    boxes_.push_back(request);
    return answer_;
  }};
  std::vector<FileDialogRequest> dialogs_;
  QString dialogAnswer_;
  FileDialogPresenter previousDialogs_ =
      SetFileDialogPresenter([this](QWidget*, const FileDialogRequest& request) {
        dialogs_.push_back(request);
        return dialogAnswer_;
      });
};

}  // namespace vz::test
