// The automatic creation driven as the operator does: recipients in the address book, the
// window opened from the main window, the number and type typed, the creation pressed.
#include <QCalendarWidget>
#include <QCheckBox>
#include <QFrame>
#include <QLineEdit>
#include <QPushButton>
#include <array>

#include "FormPrincipaleFixture.h"
#include "app/FormCreaAutomatico.h"
#include "db/DatabaseError.h"
#include "memdata/MemData.h"
#include "rtl/Clock.h"
#include "rtl/DateTime.h"
#include "rtl/Variant.h"
#include "widgets/DBDateEdit.h"
#include "widgets/DBGrid.h"

namespace vz::test {
namespace {

// A recipient the fixture stores in the address book. seleziona sets its Seleziona flag, which
// decides whether a run makes a card for it.
struct Recipient {
  const char* descrizione;
  const char* indirizzo;
  const char* numeroCivico;
  bool seleziona;
};

// Stored out of name order, so that ordering by name changes the rows' order.
const Recipient kRecipients[] = {
    {"Verdi Anna", "Via Po", "3", true},
    {"Bianchi Luca", "Corso Italia", "12", true},
    {"Rossi Mario", "Piazza Duomo", "1", true},
    {"Neri Carla", "Via Roma", "7", false},
};

// Runs on the main window's program with four recipients in the address book, three of them
// selected. The cursor is left on the unselected last one as sender.
class FormCreaAutomaticoTest : public FormPrincipaleFixture {
 protected:
  FormCreaAutomaticoTest() {
    TDataSet& clienti = *program_->DataModule().Clienti;
    for (const Recipient& r : kRecipients) {
      clienti.Append();
      clienti.FieldByName("Descrizione")->SetAsString(r.descrizione);
      clienti.FieldByName("Indirizzo")->SetAsString(r.indirizzo);
      clienti.FieldByName("NumeroCivico")->SetAsString(r.numeroCivico);
      clienti.FieldByName("Cap")->SetAsString("00100");
      clienti.FieldByName("Seleziona")->SetAsBoolean(r.seleziona);
      clienti.Post();
    }
    // The sender the operator chose: the last recipient, which is not selected.
    clienti.Last();
    // Cards already in the batch are counted, so Cards lists only what a run adds.
    cardsBefore_ = Batch().RecordCount();
  }

  // Opens the window from the main window and hands it to `drive`.
  void Open(const std::function<void(TFormCreaAutomatico&)>& drive) {
    // drive runs while the window is modal, and gets it as a TFormCreaAutomatico.
    WhileModal(Control<QPushButton>("CreazioneAutomatica"),
               [&](QDialog& window) { drive(static_cast<TFormCreaAutomatico&>(window)); });
  }
  // Types the first number, ticks "Raccomandata" and presses the creation.
  static void Create(TFormCreaAutomatico& window, const QString& number = "12345678901") {
    window.findChild<QLineEdit*>("CodiceRaccomanda")->setText(number);
    window.findChild<QCheckBox*>("CheckRaccomandata")->setChecked(true);
    // Button3 starts the creation from the number typed into CodiceRaccomanda.
    window.findChild<QPushButton*>("Button3")->click();
  }
  // The cards made by the run, as "number-digit recipient / street".
  std::vector<std::string> Cards() {
    std::vector<std::string> cards;
    Batch().First();
    // Skips the cards counted in setup.
    Batch().MoveBy(cardsBefore_);
    for (; !Batch().Eof(); Batch().Next()) {
      // For example "12345678901-2 Verdi Anna / Via Po": number, check digit, recipient and
      // street.
      cards.push_back(F("NumRaccomandata").AsString() + "-" + F("CodiceControllo").AsString() +
                      " " + F("Destinatario").AsString() + " / " + F("Des_Indirizzo").AsString());
    }
    return cards;
  }

  int cardsBefore_ = 0;
};

// The selected recipients, in stored order, get consecutive numbers from 12345678901 with check
// digits 2, 3 and 4. Neri Carla, current in the address book, becomes the sender of every card.
// After a restart the window offers 12345678904, the number after the last one used.
TEST_F(FormCreaAutomaticoTest, SelectedRecipientsBecomeNumberedCardsWithTheChosenSender) {
  Open([](TFormCreaAutomatico& window) { Create(window); });
  EXPECT_EQ(Cards(), (std::vector<std::string>{"12345678901-2 Verdi Anna / Via Po",
                                               "12345678902-3 Bianchi Luca / Corso Italia",
                                               "12345678903-4 Rossi Mario / Piazza Duomo"}));
  ASSERT_FALSE(boxes_.empty());
  EXPECT_EQ(boxes_.back().text, QString::fromUtf8("Sono stati creati n° 3 raccomandate"));
  Batch().Last();
  EXPECT_EQ(F("Mittente").AsString(), "Neri Carla");
  EXPECT_EQ(F("Mit_Indirizzo").AsString(), "Via Roma");
  EXPECT_EQ(F("Mit_Numero").AsString(), "7");
  // The recipient's and the sender's street numbers are copied onto the card: 1 for Rossi Mario, 7
  // for Neri Carla.
  EXPECT_EQ(F("Des_Numero").AsString(), "1");
  EXPECT_TRUE(F("Raccomandata").AsBoolean());
  EXPECT_FALSE(F("Pacco").AsBoolean());
  // With only Raccomandata ticked, no insured amount is stored.
  EXPECT_TRUE(F("AssicurataEuro").IsNull());
  // The recipients table stays on the sender, so a second run takes the same sender.
  EXPECT_EQ(program_->DataModule().Clienti->FieldByName("Descrizione")->AsString(), "Neri Carla");

  // After the restart, the number offered has to come from what was stored, not from the first
  // window.
  Restart();
  QString next;
  Open([&](TFormCreaAutomatico& window) {
    next = window.findChild<QLineEdit*>("CodiceRaccomanda")->text();
  });
  EXPECT_EQ(next, QStringLiteral("12345678904"));
}

TEST_F(FormCreaAutomaticoTest, NothingSelectedCreatesNothing) {
  Open([](TFormCreaAutomatico& window) {
    // Button2 with no filter clears every selection, so the run makes no card and reports 0.
    window.findChild<QPushButton*>("Button2")->click();
    Create(window);
  });
  EXPECT_TRUE(Cards().empty());
  ASSERT_FALSE(boxes_.empty());
  EXPECT_EQ(boxes_.back().text, QString::fromUtf8("Sono stati creati n° 0 raccomandate"));
}

// Button2 clears the selections. Button1 is pressed while only rows matching "rossi" show, and the
// filter is cleared before creating, so Rossi Mario alone gets a card.
TEST_F(FormCreaAutomaticoTest, FilterRowNarrowsTheSelection) {
  Open([](TFormCreaAutomatico& window) {
    window.findChild<QPushButton*>("Button2")->click();
    auto* grid = window.findChild<DBGrid*>("Griglia");
    grid->setFilterText(1, QStringLiteral("rossi"));
    window.findChild<QPushButton*>("Button1")->click();
    grid->clearFilter();
    grid->applyFilter();
    Create(window);
  });
  EXPECT_EQ(Cards(), (std::vector<std::string>{"12345678901-2 Rossi Mario / Piazza Duomo"}));
}

TEST_F(FormCreaAutomaticoTest, SortedCopyStillGivesEveryRecipientItsOwnCard) {
  Open([](TFormCreaAutomatico& window) {
    auto* grid = window.findChild<DBGrid*>("Griglia");
    // Clicking the Descrizione title sorts the window's copy by name. Cards follow that order and
    // each still goes to its own recipient.
    emit grid->titleClicked(1, window.MemClienti()->FieldByName("Descrizione"));
    Create(window);
  });
  EXPECT_EQ(Cards(), (std::vector<std::string>{"12345678901-2 Bianchi Luca / Corso Italia",
                                               "12345678902-3 Rossi Mario / Piazza Duomo",
                                               "12345678903-4 Verdi Anna / Via Po"}));
}

TEST_F(FormCreaAutomaticoTest, FailureInTheMiddleStillSaysHowManyCardsWereMade) {
  // The batch refuses to post Rossi Mario's card, the third one, so the run fails part way.
  Batch().BeforePost = [this](TDataSet&) {
    if (F("Destinatario").AsString() == "Rossi Mario") throw EDatabaseError("Ufficio chiuso");
  };
  QString next;
  Open([&](TFormCreaAutomatico& window) {
    Create(window);
    // The window stays open for the operator to mend the cause and create the rest.
    EXPECT_TRUE(window.isVisible());
    next = window.findChild<QLineEdit*>("CodiceRaccomanda")->text();
  });
  EXPECT_EQ(Cards(), (std::vector<std::string>{"12345678901-2 Verdi Anna / Via Po",
                                               "12345678902-3 Bianchi Luca / Corso Italia"}));
  ASSERT_FALSE(boxes_.empty());
  EXPECT_EQ(boxes_.back().kind, MessageKind::Error);
  EXPECT_EQ(boxes_.back().text, QString::fromUtf8("Sono stati creati n° 2 raccomandate\n"
                                                  "La creazione si è interrotta: Ufficio chiuso"));
  // The number field moves on past the two cards made, so a new run does not reuse a number.
  EXPECT_EQ(next, QStringLiteral("12345678903"));
}

// From 99999999998, three selected recipients would need a number after 99999999999. The run is
// refused before any card, with an error, and the window stays open. In the second run Button2
// under the "rossi" filter unticks only Rossi Mario, so the two remaining recipients take the last
// two numbers, with check digits 7 and 8.
TEST_F(FormCreaAutomaticoTest, TheLastTwoNumbersMakeCardsAndAThirdCardIsRefusedBeforeAny) {
  bool open = false;
  Open([&](TFormCreaAutomatico& window) {
    Create(window, "99999999998");
    open = window.isVisible();
  });
  EXPECT_TRUE(open);
  EXPECT_TRUE(Cards().empty());
  ASSERT_FALSE(boxes_.empty());
  EXPECT_EQ(boxes_.back().kind, MessageKind::Error);

  QString next;
  Open([&](TFormCreaAutomatico& window) {
    auto* grid = window.findChild<DBGrid*>("Griglia");
    grid->setFilterText(1, QStringLiteral("rossi"));
    window.findChild<QPushButton*>("Button2")->click();
    grid->clearFilter();
    grid->applyFilter();
    Create(window, "99999999998");
    next = window.findChild<QLineEdit*>("CodiceRaccomanda")->text();
  });
  EXPECT_EQ(Cards(), (std::vector<std::string>{"99999999998-7 Verdi Anna / Via Po",
                                               "99999999999-8 Bianchi Luca / Corso Italia"}));
  EXPECT_EQ(next.toStdString(), "") << "the last number has no next one";
}

// Selected recipients deleted from the table after the window copied them are counted in the
// notice and named one per line, up to twenty; more than twenty add "… e altri" and the rest.
// Bianchi Luca, deleted in the first case, stays gone, so every case makes cards for Verdi Anna
// and Rossi Mario only: 2.
TEST_F(FormCreaAutomaticoTest, RecipientsGoneSinceTheCopyAreNamedUpToTwenty) {
  std::vector<std::string> many;
  QString listed;  // the first twenty, one per line
  for (int i = 1; i <= 22; ++i) {
    many.push_back("Gone " + std::to_string(100 + i));
    if (i <= 20) listed += QString::fromStdString("\n" + many.back());
  }
  const auto firstOf = [&](size_t count) {
    return std::vector<std::string>(many.begin(), many.begin() + count);
  };
  const auto heading = [](int gone) {
    return QString::fromUtf8(
               "Sono stati creati n° 2 raccomandate\n%1 destinatari selezionati "
               "non esistono più in anagrafica:")
        .arg(gone);
  };
  const struct {
    std::vector<std::string> gone;  // selected, deleted once the copy is made
    QString notice;
  } kCases[] = {
      {{"Bianchi Luca"},
       QString::fromUtf8("Sono stati creati n° 2 raccomandate\n1 destinatari selezionati non "
                         "esistono più in anagrafica:\nBianchi Luca")},
      // Twenty fit the notice whole: nothing is left over to count.
      {firstOf(20), heading(20) + listed},
      {firstOf(21), heading(21) + listed + QString::fromUtf8("\n… e altri 1")},
      {many, heading(22) + listed + QString::fromUtf8("\n… e altri 2")},
  };
  TDataSet& clienti = *program_->DataModule().Clienti;
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.gone.size());
    for (const std::string& name : c.gone) {
      // A name left from an earlier case is already stored, so it is not added a second time.
      if (clienti.Locate("Descrizione", Variant::FromAnsi(name), {})) continue;
      clienti.Append();
      clienti.FieldByName("Descrizione")->SetAsString(name);
      clienti.FieldByName("Seleziona")->SetAsBoolean(true);
      clienti.Post();
    }
    // Marking the recipients unloaded makes this empty opening copy the table again, new names
    // included, before they are deleted.
    Window().SetDestinatariCaricati(false);
    Open([](TFormCreaAutomatico&) {});
    for (const std::string& name : c.gone) {
      ASSERT_TRUE(clienti.Locate("Descrizione", Variant::FromAnsi(name), {}));
      clienti.Delete();
    }
    // With the added names deleted, Neri Carla is the last row again and is the sender.
    clienti.Last();
    boxes_.clear();
    Open([](TFormCreaAutomatico& window) { Create(window); });
    ASSERT_EQ(boxes_.size(), 1u);
    EXPECT_EQ(boxes_[0].kind, MessageKind::Information);
    EXPECT_EQ(boxes_[0].text.toStdString(), c.notice.toStdString());
  }
}

// Entering a type box unticks the other two and leaves its own tick alone. For example, entering
// Pacco with only Raccomandata ticked leaves nothing ticked.
TEST_F(FormCreaAutomaticoTest, EnteringATypeBoxUnticksTheOtherTwo) {
  const char* kBoxes[] = {"CheckRaccomandata", "CheckPacco", "CheckAssicurata"};
  const struct {
    std::array<bool, 3> ticked;
    int entered;
    std::array<bool, 3> after;
  } kCases[] = {{{true, false, false}, 1, {false, false, false}},
                {{true, true, true}, 0, {true, false, false}},
                {{false, true, true}, 2, {false, false, true}}};
  Open([&](TFormCreaAutomatico& window) {
    for (const auto& c : kCases) {
      SCOPED_TRACE(c.entered);
      // Focus is moved away first, so that moving it into the box afterwards counts as entering
      // the box.
      window.findChild<QLineEdit*>("CodiceRaccomanda")->setFocus(Qt::TabFocusReason);
      for (size_t i = 0; i < 3; ++i)
        window.findChild<QCheckBox*>(kBoxes[i])->setChecked(c.ticked[i]);
      Settle();
      window.findChild<QCheckBox*>(kBoxes[c.entered])->setFocus(Qt::TabFocusReason);
      Settle();
      for (size_t i = 0; i < 3; ++i)
        EXPECT_EQ(window.findChild<QCheckBox*>(kBoxes[i])->isChecked(), c.after[i]) << kBoxes[i];
    }
  });
}

// The date starts at today, and its calendar has Monday first and an "Oggi: " button. An empty
// date or an impossible one such as 31/02/2026 shows an error, keeps the window open and adds no
// card.
TEST_F(FormCreaAutomaticoTest, DispatchDateStartsTodayAndOneThatIsNoDateStopsBeforeAnyCard) {
  Open([](TFormCreaAutomatico& window) {
    auto* date = window.findChild<DBDateEdit*>("DataSpedizione");
    ASSERT_NE(date, nullptr);
    EXPECT_EQ(ToAnsi(date->text()), DateToStr(vz::Date()));
    date->showCalendar();
    EXPECT_EQ(date->calendar()->firstDayOfWeek(), Qt::Monday);
    EXPECT_TRUE(date->todayButton()->text().startsWith(QStringLiteral("Oggi: ")));
    date->calendarPopup()->hide();
  });
  const struct {
    const char* typed;
    const char* stored;  // null: no card, the window stays open with an error
  } kCases[] = {{"05/03/2026", "05/03/2026"}, {"", nullptr}, {"31/02/2026", nullptr}};
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.typed);
    boxes_.clear();
    const int before = Batch().RecordCount();
    bool open = false;
    Open([&](TFormCreaAutomatico& window) {
      window.findChild<DBDateEdit*>("DataSpedizione")->setText(QString::fromLatin1(c.typed));
      Create(window);
      open = window.isVisible();
    });
    ASSERT_FALSE(boxes_.empty());
    if (c.stored == nullptr) {
      EXPECT_EQ(boxes_.back().kind, MessageKind::Error);
      EXPECT_TRUE(open);
      EXPECT_EQ(Batch().RecordCount(), before);
      continue;
    }
    EXPECT_FALSE(open);
    Batch().Last();
    EXPECT_EQ(F("DataSpedizione").AsString(), c.stored);
  }
}

// The number, office, franking and executors' box are restored after a restart, and so is the
// window's geometry. Franking starts at "0".
TEST_F(FormCreaAutomaticoTest, SettingsAndPlacementLastAcrossARestart) {
  const std::pair<const char*, const char*> kTexts[] = {{"CodiceRaccomanda", "98765432101"},
                                                        {"PDJUfficio", "Roma Centro"},
                                                        {"PDJAffrancatura", "2,5"}};
  QRect placed;
  Open([&](TFormCreaAutomatico& window) {
    EXPECT_EQ(window.findChild<QLineEdit*>("PDJAffrancatura")->text(), QStringLiteral("0"));
    for (const auto& [name, text] : kTexts)
      window.findChild<QLineEdit*>(name)->setText(QString::fromLatin1(text));
    window.findChild<QCheckBox*>("CheckImportoEsecutori")->setChecked(true);
    // A placement that fits the screen, which restoring would otherwise correct.
    window.resize(600, 400);
    window.move(40, 50);
    placed = window.geometry();
    window.close();
  });
  Restart();
  Open([&](TFormCreaAutomatico& window) {
    for (const auto& [name, text] : kTexts)
      EXPECT_EQ(window.findChild<QLineEdit*>(name)->text(), QString::fromLatin1(text)) << name;
    EXPECT_TRUE(window.findChild<QCheckBox*>("CheckImportoEsecutori")->isChecked());
    EXPECT_EQ(window.geometry(), placed);
  });
}

// The window copies the recipients once and reuses that copy until DestinatariCaricati is cleared,
// so a recipient added in between appears only on the opening after that. The table's Seleziona is
// called Selezione in the copy.
TEST_F(FormCreaAutomaticoTest, CopyIsRebuiltOnlyWhenTheRecipientsAreNoLongerLoaded) {
  // The rows of the copy, and the values it holds for the last recipient of the table (the
  // table's field, then the copy's).
  const std::pair<const char*, const char*> kValues[] = {{"Descrizione", "Descrizione"},
                                                         {"DataInserimento", "DataInserimento"},
                                                         {"ImportoEsecutore", "ImportoEsecutore"},
                                                         {"Seleziona", "Selezione"}};
  std::string copiedLast;
  auto copiedRows = [&] {
    int rows = 0;
    Open([&](TFormCreaAutomatico& window) {
      TMemData& copy = *window.MemClienti();
      rows = copy.RecordCount();
      copy.Last();
      copiedLast.clear();
      for (const auto& [stored, copied] : kValues)
        copiedLast += copy.FieldByName(copied)->AsString() + "|";
    });
    return rows;
  };
  EXPECT_EQ(copiedRows(), 4);
  EXPECT_TRUE(Window().DestinatariCaricati());
  TDataSet& clienti = *program_->DataModule().Clienti;
  clienti.Append();
  clienti.FieldByName("Descrizione")->SetAsString("Gialli Pia");
  clienti.FieldByName("DataInserimento")->SetAsString("03/04/2025");
  clienti.FieldByName("ImportoEsecutore")->SetAsFloat(6.35);
  clienti.FieldByName("Seleziona")->SetAsBoolean(true);
  clienti.Post();
  EXPECT_EQ(copiedRows(), 4);
  Window().SetDestinatariCaricati(false);
  EXPECT_EQ(copiedRows(), 5);
  EXPECT_TRUE(Window().DestinatariCaricati());
  // The values arrive from the table engine as they are stored there.
  std::string stored;
  for (const auto& [name, copied] : kValues) stored += clienti.FieldByName(name)->AsString() + "|";
  EXPECT_EQ(copiedLast, stored);
  // Values come as the engine stores them: the date as dd/mm/yyyy, 6.35 with a decimal comma, and
  // the flag as True.
  EXPECT_EQ(stored, "Gialli Pia|03/04/2025|6,35|True|");
}

}  // namespace
}  // namespace vz::test
