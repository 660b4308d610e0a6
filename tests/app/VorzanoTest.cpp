#include <gtest/gtest.h>

#include <QApplication>
#include <QCalendarWidget>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileDialog>
#include <QProcess>
#include <QPushButton>
#include <QSettings>
#include <QTemporaryDir>
#include <QToolButton>

#include "NextModal.h"
#include "app/FormPrincipale.h"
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

// Qt reads the user's configuration folder once per process, so the start-up under a given
// HOME runs in a second run of this test binary; this variable names the program folder there.
constexpr char kStartUpFolder[] = "VZ_START_UP_FOLDER";

// The program starts over `folder`; the operator opens and closes the automatic creation,
// which keeps its settings per user, and closes the main window.
void StartUseTheAutomaticCreationAndClose(const QString& folder) {
  PrepareApplication(*qApp);
  Vorzano program(folder);
  program.FormPrincipale().show();
  test::OnNextModal([](QWidget* modal) { static_cast<QDialog*>(modal)->reject(); });
  program.FormPrincipale().findChild<QPushButton*>(QStringLiteral("CreazioneAutomatica"))->click();
  program.FormPrincipale().close();
}

TEST(VorzanoTest, PerUserSettingsGoToTheUsersConfigurationUnderTheProgramsName) {
  if (qEnvironmentVariableIsSet(kStartUpFolder)) {
    StartUseTheAutomaticCreationAndClose(qEnvironmentVariable(kStartUpFolder));
    return;
  }
  QTemporaryDir folder;
  for (const char* table : {"Clienti.d", "UfficioPostale.d", "AnagaAzienda.d"}) {
    ASSERT_TRUE(QFile::copy(QDir(QStringLiteral(VZ_PROGRAM_DIR)).filePath(QLatin1String(table)),
                            folder.filePath(QLatin1String(table))));
  }
  const struct {
    const char* name;
    bool xdgConfigHome;
  } kCases[] = {{"HOME alone", false}, {"XDG_CONFIG_HOME set", true}};
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    QTemporaryDir home;
    const QString config = home.filePath(c.xdgConfigHome ? "config" : ".config");
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("HOME"), home.path());
    environment.remove(QStringLiteral("XDG_CONFIG_HOME"));
    if (c.xdgConfigHome) environment.insert(QStringLiteral("XDG_CONFIG_HOME"), config);
    environment.insert(QLatin1String(kStartUpFolder), folder.path());
    QProcess run;
    run.setProcessEnvironment(environment);
    run.setProcessChannelMode(QProcess::MergedChannels);
    const testing::TestInfo* self = testing::UnitTest::GetInstance()->current_test_info();
    run.start(QCoreApplication::applicationFilePath(),
              {QStringLiteral("--gtest_filter=%1.%2")
                   .arg(QLatin1String(self->test_suite_name()), QLatin1String(self->name()))});
    // A bound only so that a start-up that hangs fails the test.
    ASSERT_TRUE(run.waitForFinished(300000));
    ASSERT_EQ(run.exitCode(), 0) << run.readAll().toStdString();

    EXPECT_EQ(
        QDir(config).entryList(QDir::AllEntries | QDir::NoDotAndDotDot).join(u'|').toStdString(),
        "Vorzano");
    const QString file = QDir(config).filePath(QStringLiteral("Vorzano/Vorzano.ini"));
    EXPECT_TRUE(QSettings(file, QSettings::IniFormat)
                    .childGroups()
                    .contains(QStringLiteral("FormCreaAutomatico")))
        << file.toStdString();
  }
}

}  // namespace
}  // namespace vz
