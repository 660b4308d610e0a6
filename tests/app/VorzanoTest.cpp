#include <gtest/gtest.h>

#include <QApplication>
#include <QCalendarWidget>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QPushButton>
#include <QToolButton>

#include "app/Vorzano.h"

namespace vz {
namespace {

// Qt's standard buttons and dialogs, as an Italian operator meets them in the open and save
// dialogs, the print dialogs and the calendar of the date edits.
TEST(VorzanoTest, QtsOwnDialogsSpeakItalian) {
  PrepareApplication(*qApp);
  QDialogButtonBox buttons(QDialogButtonBox::Ok | QDialogButtonBox::Cancel |
                           QDialogButtonBox::Save);
  EXPECT_EQ(buttons.button(QDialogButtonBox::Cancel)->text(), "Annulla");
  EXPECT_EQ(buttons.button(QDialogButtonBox::Save)->text(), "Salva");

  QFileDialog files;
  files.setOption(QFileDialog::DontUseNativeDialog);
  files.setAcceptMode(QFileDialog::AcceptSave);
  auto* fileButtons = files.findChild<QDialogButtonBox*>();
  ASSERT_NE(fileButtons, nullptr);
  EXPECT_EQ(fileButtons->button(QDialogButtonBox::Cancel)->text(), "Annulla");

  QCalendarWidget calendar;
  calendar.setCurrentPage(2026, 3);
  auto* month = calendar.findChild<QToolButton*>(QStringLiteral("qt_calendar_monthbutton"));
  ASSERT_NE(month, nullptr);
  EXPECT_EQ(month->text(), "marzo");
}

// Qt appends a display name set on the application to every window title; left unset, it
// merely follows the application name, and the titles stay the windows' own captions.
TEST(VorzanoTest, WindowTitlesGetNoApplicationNameAppended) {
  PrepareApplication(*qApp);
  EXPECT_EQ(QApplication::applicationName(), "Vorzano");
  QApplication::setApplicationName(QStringLiteral("Altro"));
  EXPECT_EQ(QApplication::applicationDisplayName(), "Altro");
}

}  // namespace
}  // namespace vz
