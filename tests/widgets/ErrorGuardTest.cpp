/*
 * Tests the error guard. RunGuarded and Guarded run a command, catch what it throws and show at
 * most one error box, while an abort shows none. Exceptions escaping an event handler, shown
 * dataset exceptions and a failed start-up also reach the box. MessageLog replaces the presenter
 * for its lifetime, so each test reads the boxes that would have been shown. The program's own
 * file messages are translated into Italian before they are shown, and the message helpers' kinds
 * and answers are checked last.
 */
#include <gtest/gtest.h>

#include <QPushButton>
#include <QTimer>

#include "DBControlFixture.h"
#include "db/ApplicationException.h"
#include "rtl/Exception.h"
#include "widgets/ErrorGuard.h"

namespace vz::test {
namespace {

// Counts its runs before throwing, so the test can see that a failed slot still runs on every
// click.
struct Window : QWidget {
  int runs = 0;
  void Fail() {
    ++runs;
    throw EDatabaseError("Clienti: Error opening file /tmp/Clienti.d");
  }
};

TEST(ErrorGuardTest, EachKindOfFailureGivesOneErrorBoxOrNone) {
  struct Case {
    const char* name;
    std::function<void()> command;
    bool result;
    const char* shown;  // nullptr: no box
  };
  // Engine and library exceptions show their own message. Abort ends the command silently but
  // still returns false. A thrown value that is not an exception shows Unknown error.
  const Case kCases[] = {
      {"normal end", [] {}, true, nullptr},
      {"engine error", [] { throw EConvertError("'1a' is not a valid integer value"); }, false,
       "'1a' is not a valid integer value"},
      {"library error", [] { throw std::out_of_range("vector"); }, false, "vector"},
      {"silent abort", [] { Abort(); }, false, nullptr},
      {"anything else", [] { throw 42; }, false, "Unknown error"},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    // Each case gets a fresh log, so box counts do not carry over between cases.
    MessageLog log;
    EXPECT_EQ(RunGuarded(nullptr, c.command), c.result);
    ASSERT_EQ(log.boxes.size(), c.shown ? 1u : 0u);
    if (c.shown) {
      EXPECT_EQ(log.boxes[0].kind, MessageKind::Error);
      EXPECT_EQ(log.boxes[0].text.toStdString(), c.shown);
    }
  }
}

TEST(ErrorGuardTest, AGuardedSlotStopsTheCommandAndTheWindowGoesOn) {
  MessageLog log;
  Window window;
  auto* button = new QPushButton(&window);
  // Guarded wraps the member function so that a throw inside the slot is caught there; the second
  // click shows the window still works after the first failure.
  QObject::connect(button, &QPushButton::clicked, &window, Guarded(&window, &Window::Fail));
  button->click();
  button->click();
  EXPECT_EQ(window.runs, 2);
  ASSERT_EQ(log.boxes.size(), 2u);
  EXPECT_EQ(log.boxes[1].text.toStdString(), "Clienti: Error opening file /tmp/Clienti.d");
}

TEST(ErrorGuardTest, ExceptionsEscapingAnEventHandlerAreShownByTheApplication) {
  MessageLog log;
  // Nothing guards the timer lambda, so the box comes from the application's own handling of
  // exceptions that escape an event handler.
  QTimer::singleShot(0, [] { throw EDatabaseError("lost"); });
  QCoreApplication::processEvents();
  ASSERT_EQ(log.boxes.size(), 1u);
  EXPECT_EQ(log.boxes[0].text.toStdString(), "lost");
}

TEST(ErrorGuardTest, ShownDatasetExceptionsReachTheErrorBox) {
  MessageLog log;
  // The handler installed here is cleared again with an empty one before the checks, so it does
  // not carry into other tests.
  InstallErrorBox();
  HandleApplicationException(std::make_exception_ptr(EDatabaseError("Batch: Record not found")));
  SetApplicationExceptionHandler({});
  ASSERT_EQ(log.boxes.size(), 1u);
  EXPECT_EQ(log.boxes[0].text.toStdString(), "Batch: Record not found");
}

// The program's own texts about files reach the operator in Italian; the engines' messages stay
// as they are.
TEST(ErrorGuardTest, OwnFileMessagesAreShownInItalian) {
  struct Case {
    const char* raised;
    const char* shown;
  };
  // Only the program's own file phrases are translated, and an appended system reason stays in
  // English. A dataset error is left as it is. A text with the phrase after a prefix, like the
  // Batch one, is also left as it is, so only the start of the text is matched.
  const Case kCases[] = {
      {"Cannot create file \"/tmp/a.pdf\"", "Impossibile creare il file \"/tmp/a.pdf\""},
      {"Cannot create file \"/x/b.bck\". Permission denied",
       "Impossibile creare il file \"/x/b.bck\". Permission denied"},
      {"Cannot open file \"/x/c.bck\". No such file or directory",
       "Impossibile aprire il file \"/x/c.bck\". No such file or directory"},
      {"Report template \"/p/Brelico.fr3\" not found",
       "Modello di stampa \"/p/Brelico.fr3\" non trovato"},
      {"Cannot write the settings file /p/Vorzano.ini",
       "Impossibile scrivere il file delle impostazioni /p/Vorzano.ini"},
      {"Cannot print on \"Etichette\"", "Impossibile stampare su \"Etichette\""},
      {"Clienti: Error opening file /tmp/Clienti.d", "Clienti: Error opening file /tmp/Clienti.d"},
      {"Batch: Cannot create file here", "Batch: Cannot create file here"},
  };
  for (const Case& c : kCases) {
    MessageLog log;
    ShowException(nullptr, std::make_exception_ptr(EFCreateError(c.raised)));
    ASSERT_EQ(log.boxes.size(), 1u) << c.raised;
    EXPECT_EQ(log.boxes[0].text.toStdString(), c.shown);
  }
}

TEST(ErrorGuardTest, AFailedStartUpEndsWithoutTheEventLoop) {
  MessageLog log;
  auto* app = qobject_cast<QApplication*>(QCoreApplication::instance());
  // A throwing start-up shows one box and returns 1 without entering the event loop. A normal
  // start-up runs the loop and returns the code passed to exit, here 7, without adding a box.
  EXPECT_EQ(RunApplication(*app, [] { throw EFOpenError("Cannot open file \"Comuni.d\""); }), 1);
  EXPECT_EQ(log.boxes.size(), 1u);
  const int code =
      RunApplication(*app, [] { QTimer::singleShot(0, [] { QCoreApplication::exit(7); }); });
  EXPECT_EQ(code, 7);
  EXPECT_EQ(log.boxes.size(), 1u);
}

TEST(ErrorGuardTest, KindsTextsAndAnswers) {
  MessageLog log;
  // Each answer is set before its question; the two questions and then the three other kinds must
  // appear in call order.
  log.answer = false;
  EXPECT_FALSE(AskYesNo(nullptr, "Sei sicuro?"));
  log.answer = true;
  EXPECT_TRUE(AskYesNo(nullptr, "Sei sicuro?"));
  ShowInformation(nullptr, "Nessuna cartolina presente.");
  ShowWarning(nullptr, "Attenzione");
  ShowError(nullptr, "Errore");
  const MessageKind kinds[] = {MessageKind::Question, MessageKind::Question,
                               MessageKind::Information, MessageKind::Warning, MessageKind::Error};
  ASSERT_EQ(log.boxes.size(), std::size(kinds));
  for (size_t i = 0; i < std::size(kinds); ++i) EXPECT_EQ(log.boxes[i].kind, kinds[i]);
  EXPECT_EQ(log.boxes[2].text, "Nessuna cartolina presente.");
}

}  // namespace
}  // namespace vz::test
