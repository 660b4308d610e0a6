// The post-office window, made at start-up and opened from the main window over the
// program's tables; what it writes is read back after a restart and in the main window's list.
#include <QPushButton>
#include <QToolButton>

#include "FormPrincipaleFixture.h"
#include "app/UfficiPostali.h"
#include "widgets/DBInspector.h"
#include "widgets/DBNavigator.h"

namespace vz::test {
namespace {

class UfficiPostaliTest : public FormPrincipaleFixture {
 protected:
  // Opens the post-office window from the main window and hands it to `drive`.
  void OpenUffici(const std::function<void(TUffici_Postali&)>& drive) {
    // WhileModal clicks the main window's "UfficiPostali" button and hands over the dialog that
    // opens. The cast checks that this dialog is the post-office window. A failed ASSERT returns
    // only from this lambda, so `drive` is then skipped.
    WhileModal(Control<QPushButton>("UfficiPostali"), [&](QDialog& window) {
      auto* uffici = qobject_cast<TUffici_Postali*>(&window);
      ASSERT_NE(uffici, nullptr);
      drive(*uffici);
    });
  }
  static void Press(TUffici_Postali& window, DBNavigator::Button button) {
    // The navigator is driven by clicking its button, as an operator would, rather than by calling
    // the dataset, so the test goes through the same path as a real click.
    window.Navigator().button(button)->click();
    Settle();
  }
  // Inserts an office and types `name` into it, leaving it unposted.
  static void TypeNewOffice(TUffici_Postali& window, const char* name) {
    Press(window, DBNavigator::Insert);
    // focusField must find the "Ufficio" editor. Settle runs before typing, because keyClicks
    // sends to whatever QApplication::focusWidget returns at that moment.
    ASSERT_TRUE(window.Inspector().focusField("Ufficio"));
    Settle();
    QTest::keyClicks(QApplication::focusWidget(), name);
  }
  // The offices of the table, in its order.
  QStringList Offices() {
    // The table is read straight from the data module, not through the window. Walking it with
    // First/Next moves the dataset's current record, which ends past the last office.
    TDataSet& offices = *program_->DataModule().UfficioPostale;
    QStringList names;
    for (offices.First(); !offices.Eof(); offices.Next())
      names.append(ToQString(offices.FieldByName("Ufficio")->AsString()));
    return names;
  }
  // The offices the main window's list offers when it opens.
  QStringList Listed() {
    // The items are read while the popup is open. After it is hidden, the main window is activated
    // again and waited for, so later clicks in the test reach an active window.
    auto* list = Control<DBLookupComboBox>("TeDBLookupComboBox1");
    list->showPopup();
    QStringList names;
    for (int i = 0; i < list->count(); ++i) names.append(list->itemText(i));
    list->hidePopup();
    Settle();
    Window().activateWindow();
    EXPECT_TRUE(QTest::qWaitForWindowActive(&Window()));
    return names;
  }
};

// The window already exists as a hidden child of the main window before any opening. Both openings
// must show that same object, and exactly one such child is left afterwards.
TEST_F(UfficiPostaliTest, TheOneWindowMadeAtStartUpIsShownAtEachOpening) {
  auto* made = Window().findChild<TUffici_Postali*>();
  ASSERT_NE(made, nullptr);
  EXPECT_FALSE(made->isVisible());
  for (int opening = 0; opening < 2; ++opening) {
    OpenUffici([&](TUffici_Postali& window) {
      EXPECT_EQ(&window, made);
      EXPECT_EQ(window.windowTitle(), "Uffici Postali");
      EXPECT_EQ(window.size(), QSize(411, 198));
      ASSERT_EQ(window.Inspector().rowCount(), 1);
      EXPECT_EQ(window.Inspector().caption(0), "Ufficio postale");
      for (int b = 0; b < DBNavigator::kButtonCount; ++b) {
        EXPECT_TRUE(
            window.Navigator().button(static_cast<DBNavigator::Button>(b))->isVisibleTo(&window));
      }
      window.close();
    });
  }
  EXPECT_EQ(Window().findChildren<TUffici_Postali*>().size(), 1);
}

TEST_F(UfficiPostaliTest, AnInsertedOfficeIsListedAtOnceAndKeptAfterARestart) {
  OpenUffici([&](TUffici_Postali& window) {
    TypeNewOffice(window, "Napoli Centro");
    Press(window, DBNavigator::Post);
  });
  // The starting table holds two offices, "Roma Centro" and "Milano Cordusio", so a posted insert
  // makes three.
  EXPECT_EQ(Offices().size(), 3);
  EXPECT_TRUE(Listed().contains(QStringLiteral("Napoli Centro")));
  Restart();
  EXPECT_EQ(Offices().size(), 3);
  EXPECT_TRUE(Offices().contains(QStringLiteral("Napoli Centro")));
}

TEST_F(UfficiPostaliTest, ADeletedOfficeStaysDeletedAfterARestart) {
  OpenUffici([&](TUffici_Postali& window) {
    EXPECT_EQ(window.Inspector().editor(0)->property("text").toString(), "Roma Centro");
    // With answer_ false the delete confirmation is refused and all rows stay. With true, the
    // second press removes the current record, "Roma Centro". boxes_ records one entry per
    // question asked.
    answer_ = false;
    Press(window, DBNavigator::Delete);
    EXPECT_EQ(program_->DataModule().UfficioPostale->RecordCount(), 2);
    answer_ = true;
    Press(window, DBNavigator::Delete);
  });
  ASSERT_EQ(boxes_.size(), 2u);
  EXPECT_EQ(boxes_[0].kind, MessageKind::Question);
  EXPECT_EQ(Offices(), QStringList{"Milano Cordusio"});
  EXPECT_EQ(Listed(), QStringList{"Milano Cordusio"});
  Restart();  // no post followed the delete
  EXPECT_EQ(Offices(), QStringList{"Milano Cordusio"});
}

TEST_F(UfficiPostaliTest, ClosingWithATypedOfficePostsItAndAnUntouchedNewOneIsDropped) {
  OpenUffici([&](TUffici_Postali& window) {
    // Closing an insert with nothing typed must store nothing, so the count stays at 2.
    Press(window, DBNavigator::Insert);
    window.close();
  });
  EXPECT_EQ(Offices().size(), 2);
  OpenUffici([&](TUffici_Postali& window) {
    // Last selects "Milano Cordusio". The End key puts the cursor after its text, so " 2" is
    // appended rather than replacing it, and the close posts the edit.
    Press(window, DBNavigator::Last);
    ASSERT_TRUE(window.Inspector().focusField("Ufficio"));
    Settle();
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_End);
    QTest::keyClicks(QApplication::focusWidget(), " 2");
    window.close();
  });
  Restart();
  EXPECT_EQ(Offices(), (QStringList{"Roma Centro", "Milano Cordusio 2"}));
}

TEST_F(UfficiPostaliTest, ClosingWithATypedNewOfficePostsAndWritesIt) {
  OpenUffici([&](TUffici_Postali& window) {
    TypeNewOffice(window, "TORINO 3");
    window.close();
    EXPECT_FALSE(window.isVisible());
  });
  // StoredValues reads the table file itself, proving the close wrote the new office to disk, last
  // in order, before any restart.
  EXPECT_EQ(StoredValues("UfficioPostale.d", "Ufficio"),
            (std::vector<std::string>{"Roma Centro", "Milano Cordusio", "TORINO 3"}));
  Restart();
  EXPECT_EQ(Offices(), (QStringList{"Roma Centro", "Milano Cordusio", "TORINO 3"}));
}

}  // namespace
}  // namespace vz::test
