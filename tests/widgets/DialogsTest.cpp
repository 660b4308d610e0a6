/*
 * Tests the file and password dialogs through replaceable presenters, so no real dialog blocks the
 * run. Pipe filters alternate description and pattern, and ToQtFilters turns each pair into one Qt
 * filter string. A presenter installed with SetFileDialogPresenter records each request and is
 * replaced by the previous one afterwards. The password dialog is answered by a callback that is
 * registered with OnNextModal before RequestPassword opens it.
 */
#include <gtest/gtest.h>

#include <QLineEdit>

#include "DBControlFixture.h"
#include "NextModal.h"
#include "widgets/FileDialogs.h"
#include "widgets/PasswordDialog.h"

namespace vz::test {
namespace {

TEST(DialogsTest, PipeFiltersBecomeQtFilters) {
  struct Case {
    const char* pipe;
    QStringList qt;
  };
  // A trailing description without a pattern, like Tutti, is dropped. Semicolons between patterns
  // become spaces. An empty string gives no filters.
  const Case kCases[] = {
      {"bck|*.bck", {"bck (*.bck)"}},
      {"xls|*.xls|xlsx|*.xlsx", {"xls (*.xls)", "xlsx (*.xlsx)"}},
      {"Excel|*.xls;*.xlsx|Tutti", {"Excel (*.xls *.xlsx)"}},
      {"", {}},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.pipe);
    EXPECT_EQ(ToQtFilters(c.pipe), c.qt);
  }
}

TEST(DialogsTest, RequestsCarryTheirOptionsAndCancelGivesNothing) {
  std::vector<FileDialogRequest> seen;
  QString answer = "/tmp/lotto.bck";
  const FileDialogPresenter previous =
      SetFileDialogPresenter([&](QWidget*, const FileDialogRequest& r) {
        seen.push_back(r);
        return answer;
      });
  EXPECT_EQ(RunSaveDialog(nullptr, "bck|*.bck", "bck"), "/tmp/lotto.bck");
  answer.clear();
  EXPECT_EQ(RunOpenDialog(nullptr, "Excel (xls)|*.xls|Excel (xlsx)|*.xlsx", 1), "");
  // The previous presenter is restored before any assertion can end the test early.
  SetFileDialogPresenter(previous);
  ASSERT_EQ(seen.size(), 2u);
  EXPECT_TRUE(seen[0].save);
  EXPECT_EQ(seen[0].defaultSuffix, "bck");
  EXPECT_FALSE(seen[1].save);
  // selectedFilter 1 picks the second pair, and the four-part string yields two filters.
  EXPECT_EQ(seen[1].selectedFilter, 1);
  EXPECT_EQ(seen[1].filters.size(), 2);
}

// Answers the next modal password dialog: types `text` (when given) and presses OK or Cancel.
void AnswerDialog(const QString& text, bool ok, QString* shownText, bool* masked) {
  // Captures by value because the callback runs after AnswerDialog has returned, when
  // RequestPassword opens the dialog; the out pointers must still be valid then.
  OnNextModal([=](QWidget* modal) {
    auto* dialog = qobject_cast<PasswordDialog*>(modal);
    ASSERT_NE(dialog, nullptr) << modal->metaObject()->className() << " open";
    *shownText = dialog->entry()->selectedText();
    *masked = dialog->entry()->echoMode() == QLineEdit::Password;
    // A null QString means the entry is left as the dialog opened it.
    if (!text.isNull()) dialog->entry()->setText(text);
    ok ? dialog->accept() : dialog->reject();
  });
}

TEST(DialogsTest, OkTakesTheMaskedEntryAndCancelKeepsThePassword) {
  std::string password = "vecchia";
  QString shown;
  bool masked = false;
  AnswerDialog(QString::fromUtf8("n€w"), true, &shown, &masked);
  EXPECT_TRUE(RequestPassword(password));
  EXPECT_EQ(shown, "vecchia");  // the previous entry, selected so typing replaces it
  EXPECT_TRUE(masked);
  // The typed euro sign comes back as the single byte 0x80, not as UTF-8.
  EXPECT_EQ(password, "n\x80w");

  // Cancel leaves password unchanged even though altro was typed into the entry.
  AnswerDialog("altro", false, &shown, &masked);
  EXPECT_FALSE(RequestPassword(password));
  EXPECT_EQ(password, "n\x80w");
}

}  // namespace
}  // namespace vz::test
