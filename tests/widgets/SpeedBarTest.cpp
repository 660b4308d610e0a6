/*
 * Tests a bar of tool buttons that are added in order with a caption and a tooltip, found again by
 * caption, pressed with their Alt letter, and optionally made to drop down a menu. The fixture
 * places the bar in a layout inside a test window. OnNextPopup answers the menu popup from a
 * callback, so the click on a menu button does not block.
 */
#include <gtest/gtest.h>

#include <QMenu>
#include <QSignalSpy>
#include <QTest>
#include <QToolButton>
#include <QVBoxLayout>

#include "DBControlFixture.h"
#include "NextModal.h"
#include "widgets/SpeedBar.h"

namespace vz::test {
namespace {

class SpeedBarTest : public ::testing::Test {
 protected:
  SpeedBarTest() {
    nuovo = bar->addButton("Nuovo", "Inserisci nuovo mittente");
    duplica = bar->addButton("&Duplica", "Duplica cliente");
    (new QVBoxLayout(&window))->addWidget(bar);
  }

  TestWindow window;
  // Created without a parent; the layout built in the constructor puts it into window, which then
  // owns it.
  SpeedBar* bar = new SpeedBar;
  QToolButton* nuovo = nullptr;
  QToolButton* duplica = nullptr;
};

TEST_F(SpeedBarTest, ButtonsStandInOrderWithTheirSizeHintsAndClicks) {
  ASSERT_TRUE(window.ShowActive());
  EXPECT_EQ(nuovo->size(), QSize(78, 23));
  EXPECT_LT(nuovo->x(), duplica->x());
  EXPECT_EQ(duplica->toolTip(), "Duplica cliente");
  // button() matches the caption exactly as given, ampersand included, and returns nullptr for an
  // unknown caption.
  EXPECT_EQ(bar->button("&Duplica"), duplica);
  EXPECT_EQ(bar->button("Stampa"), nullptr);

  QSignalSpy clicks(nuovo, &QToolButton::clicked);
  QTest::mouseClick(nuovo, Qt::LeftButton);
  nuovo->setEnabled(false);  // the window decides when a command can run
  QTest::mouseClick(nuovo, Qt::LeftButton);
  EXPECT_EQ(clicks.size(), 1);
  // The buttons take no focus, so clicking one leaves the focus where it was in the window.
  EXPECT_EQ(nuovo->focusPolicy(), Qt::NoFocus);
}

TEST_F(SpeedBarTest, TheMarkedLetterWithAltPressesTheButton) {
  ASSERT_TRUE(window.ShowActive());
  QSignalSpy clicks(duplica, &QToolButton::clicked);
  // The ampersand in &Duplica marks D as the Alt letter.
  QTest::keyClick(&window, Qt::Key_D, Qt::AltModifier);
  // The button shows itself pressed for a moment before it clicks.
  EXPECT_TRUE(QTest::qWaitFor([&] { return clicks.size() == 1; }));
}

TEST_F(SpeedBarTest, TheDropDownButtonOpensItsMenu) {
  QMenu menu;
  QAction* excel = menu.addAction("Importa dati da excel");
  QToolButton* importa =
      bar->addMenuButton("Importa", "Configura e importa le anagrafiche da foglio excel", &menu);
  ASSERT_TRUE(window.ShowActive());
  // A menu button added after the fixture's two buttons stands to the right of them.
  EXPECT_GT(importa->x(), duplica->x());
  QSignalSpy chosen(excel, &QAction::triggered);
  bool shown = false;
  // Runs when the menu pops up: Down selects its only action and Return triggers it.
  OnNextPopup([&](QWidget* popup) {
    shown = popup == &menu;
    QTest::keyClick(popup, Qt::Key_Down);
    QTest::keyClick(popup, Qt::Key_Return);
  });
  QTest::mouseClick(importa, Qt::LeftButton);
  EXPECT_TRUE(shown);
  EXPECT_EQ(chosen.size(), 1);
}

}  // namespace
}  // namespace vz::test
