/*
 * Tests how TArnoSession finds the password of a protected table file. Passwords come from the
 * table itself, from passwords other tables have made known, or from OnPassword prompts, with an
 * OnPasswordWarning between failed attempts and a limit on attempts. Before each test the fixture
 * writes Clienti.d protected by "Segreta" and records every prompt, typed answer and warning. The
 * session returned by ArnoSession() outlives the fixture, so TearDown clears its handlers,
 * restores 3 attempts and removes every typed password; otherwise later tests would open the file
 * without prompting.
 */
#include <gtest/gtest.h>

#include "ArnoTableFixture.h"
#include "storage/ArnoSession.h"

namespace vz::testing {
namespace {

// The error an open raises once every way of finding the password has failed.
constexpr const char* kInvalid =
    "Clienti: Error opening table: Invalid password. Table cannot be open";

// A folder with "Clienti.d" protected by `password` and holding one record, Rossi. The
// session's handlers record what the engine asks and are put back afterwards.
class ArnoSessionTest : public ::testing::Test {
 protected:
  // The password is set on the cursor before its image is saved, so the file on disk needs that
  // password to open.
  void Write(const std::string& password) {
    auto cursor = NewTable(ClientiFields());
    Insert(*cursor, {{"Nome", "Rossi"}});
    cursor->SetPassword(password);
    WriteFile(f.folder.File("Clienti.d"), SaveImage(*cursor));
  }

  void SetUp() override { Write("Segreta"); }

  void TearDown() override {
    session.OnPassword = nullptr;
    session.OnPasswordWarning = nullptr;
    session.SetPasswordAttempts(3);
    // Typed passwords become known to the session, so they are removed here.
    for (const std::string& password : typed) session.RemoveKnownPassword(password);
  }

  // Answers the prompts with `answers` in turn (a missing answer gives up), noting each text
  // the prompt started from.
  void Answer(std::vector<std::string> answers) {
    // shown receives the text the prompt starts with: empty at first, then the previous wrong
    // answer. Once the answers run out the handler returns false, which gives up, so Answer({})
    // refuses the first prompt.
    session.OnPassword = [this, answers](std::string& password) {
      shown.push_back(password);
      if (shown.size() > answers.size()) return false;
      password = answers[shown.size() - 1];
      typed.push_back(password);
      return true;
    };
    session.OnPasswordWarning = [this](const std::string& message) { warnings.push_back(message); };
  }

  TArnoSession& session = ArnoSession();
  TableFolder f;
  std::vector<std::string> shown;
  std::vector<std::string> typed;
  std::vector<std::string> warnings;
};

// Clearing the password at the end releases it from the session's known passwords.
TEST_F(ArnoSessionTest, OwnPasswordOpensWithoutAPrompt) {
  Answer({});
  auto clienti = f.Table("Clienti", "Clienti.d");
  clienti->SetPassword("Segreta");
  clienti->Open();
  EXPECT_EQ(Column(*clienti, "Nome"), "Rossi");
  EXPECT_TRUE(shown.empty());
  clienti->SetPassword("");
}

// Setting a password on another table makes it known. The open tries it, adopts it as Clienti's
// own, and keeps it after Close.
TEST_F(ArnoSessionTest, PasswordKnownFromAnotherTableOpensItAndBecomesItsOwn) {
  Answer({});
  TArnoTable other;
  other.SetPassword("Segreta");
  auto clienti = f.Opened("Clienti", "Clienti.d");
  EXPECT_TRUE(shown.empty());
  EXPECT_EQ(clienti->Password(), "Segreta");
  clienti->Close();
  EXPECT_EQ(clienti->Password(), "Segreta");
  other.SetPassword("");
}

// A known "segreta" does not match "Segreta", so a prompt is still needed.
TEST_F(ArnoSessionTest, KnownPasswordsAreCaseSensitive) {
  TArnoTable other;
  other.SetPassword("segreta");
  Answer({"Segreta"});
  auto clienti = f.Opened("Clienti", "Clienti.d");
  EXPECT_EQ(shown.size(), 1u);
  other.SetPassword("");
}

// Known passwords are counted per setter. Clearing first, even twice, still leaves second's
// Segreta, so no prompt appears. Once second clears, nothing is known and the refused prompt ends
// the open.
TEST_F(ArnoSessionTest, ClearingOnePasswordKeepsAnotherTablesSamePassword) {
  TArnoTable first;
  TArnoTable second;
  first.SetPassword("Segreta");
  second.SetPassword("Segreta");
  first.SetPassword("");
  first.SetPassword("");  // a second clear releases nothing more
  Answer({});
  auto clienti = f.Opened("Clienti", "Clienti.d");
  EXPECT_TRUE(shown.empty());
  clienti->Close();

  second.SetPassword("");
  auto fresh = f.Table("Clienti", "Clienti.d");
  EXPECT_EQ(ErrorOf([&] { fresh->Open(); }), kInvalid);
  EXPECT_EQ(shown.size(), 1u);
}

// The warning comes only between the wrong and the right attempt. The accepted password becomes
// known, so a second table on the same file opens without another prompt.
TEST_F(ArnoSessionTest, PromptedPasswordOpensTheTableAndBecomesKnown) {
  Answer({"Sbagliata", "Segreta"});
  auto clienti = f.Opened("Clienti", "Clienti.d");
  EXPECT_EQ(shown, (std::vector<std::string>{"", "Sbagliata"}));
  EXPECT_EQ(warnings, std::vector<std::string>{"Password is invalid. Try again"});

  auto again = f.Opened("Clienti2", "Clienti.d");
  EXPECT_EQ(shown.size(), 2u);
}

// Three wrong answers give 3 prompts and 2 warnings, so there is no warning after the last
// attempt, and the trailing "Segreta" is never reached. A limit of 0 behaves like 3, and a limit
// of 1 allows one prompt and no warning.
TEST_F(ArnoSessionTest, RefusedAfterTheLastWrongAttempt) {
  struct Case {
    int attempts;
    std::vector<std::string> answers;
    size_t prompts;
    size_t warnings;
  };
  const Case kCases[] = {
      {3, {"a", "b", "c", "Segreta"}, 3, 2},
      {0, {"a", "b", "c", "Segreta"}, 3, 2},  // below 1 counts as 3
      {1, {"a", "Segreta"}, 1, 0},
      {3, {}, 1, 0},  // cancelled at the first prompt
  };
  for (const Case& c : kCases) {
    shown.clear();
    warnings.clear();
    session.SetPasswordAttempts(c.attempts);
    Answer(c.answers);
    auto clienti = f.Table("Clienti", "Clienti.d");
    clienti->SetPassword("");
    EXPECT_EQ(ErrorOf([&] { clienti->Open(); }), kInvalid) << c.attempts;
    EXPECT_FALSE(clienti->Active());
    EXPECT_EQ(shown.size(), c.prompts) << c.attempts;
    EXPECT_EQ(warnings.size(), c.warnings) << c.attempts;
  }
}

// With no handler the open fails with the password error. A handler that throws makes its own
// exception reach the caller, and the table stays closed with no store. A working handler then
// opens it normally.
TEST_F(ArnoSessionTest, WithoutAHandlerOrWithAFailingOneTheOpenFailsCleanly) {
  auto clienti = f.Table("Clienti", "Clienti.d");
  EXPECT_EQ(ErrorOf([&] { clienti->Open(); }), kInvalid);
  // A prompt that cannot be shown is no wrong password: its own reason reaches the caller.
  session.OnPassword = [](std::string&) -> bool { throw EDatabaseError("no dialog"); };
  EXPECT_EQ(ErrorOf([&] { clienti->Open(); }), "no dialog");
  EXPECT_FALSE(clienti->Active());
  EXPECT_EQ(clienti->Store(), nullptr);
  Answer({"Segreta"});
  clienti->Open();
  EXPECT_EQ(Column(*clienti, "Nome"), "Rossi");
}

// The file starts unprotected. Setting a password on an open table counts as an unsaved change and
// is written by ApplyChanges. The error message names the table doing the open.
TEST_F(ArnoSessionTest, PasswordSetOnAnOpenTableProtectsTheNextSave) {
  Write("");
  auto clienti = f.Opened("Clienti", "Clienti.d");
  clienti->SetPassword("Nuova");
  EXPECT_TRUE(clienti->HasUnsavedChanges());
  f.database.ApplyChanges();
  clienti->Close();
  clienti->SetPassword("");

  auto reader = f.Table("Lettore", "Clienti.d");
  EXPECT_EQ(ErrorOf([&] { reader->Open(); }),
            "Lettore: Error opening table: Invalid password. Table cannot be open");
  reader->SetPassword("Nuova");
  reader->Open();
  EXPECT_EQ(Column(*reader, "Nome"), "Rossi");

  // An empty password on the open table writes it plain again.
  reader->SetPassword("");
  // FlushToFile writes the image again without the password before the reader closes.
  reader->FlushToFile();
  reader->Close();
  auto plain = f.Opened("Piano", "Clienti.d");
  EXPECT_EQ(plain->Password(), "");
}

// Empty text is ignored and case matters. Adding "Uno" twice needs two removals before it goes,
// and removing an absent password changes nothing.
TEST(ArnoSessionTest_KnownPasswords, KnownPasswordsIgnoreTheEmptyTextAndCountHolds) {
  TArnoSession session;
  session.AddKnownPassword("");
  EXPECT_EQ(session.KnownPasswordCount(), 0);
  session.AddKnownPassword("Uno");
  session.AddKnownPassword("uno");
  session.AddKnownPassword("Uno");
  EXPECT_EQ(session.KnownPasswordCount(), 2);
  session.RemoveKnownPassword("Uno");
  EXPECT_EQ(session.KnownPasswordCount(), 2);
  session.RemoveKnownPassword("Uno");
  session.RemoveKnownPassword("assente");
  EXPECT_EQ(session.KnownPasswordCount(), 1);
}

}  // namespace
}  // namespace vz::testing
