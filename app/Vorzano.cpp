#include "app/Vorzano.h"

#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

#include "app/AnagaClienti.h"
#include "app/DataModule1.h"
#include "app/FormComuni.h"
#include "app/FormCreaAutomatico.h"
#include "app/FormPrincipale.h"
#include "app/UfficiPostali.h"
#include "storage/ArnoSession.h"
#include "storage/ArnoTable.h"
#include "widgets/ErrorGuard.h"
#include "widgets/FormStorage.h"
#include "widgets/ImpProcessDisplay.h"
#include "widgets/MessageBoxes.h"
#include "widgets/PasswordDialog.h"

namespace vz {
namespace {

// The table engine asks for the password of a protected table only through the session's
// events; the program answers them with its own dialog and warning box.
void InstallPasswordPrompt() {
  ArnoSession().OnPassword = [](std::string& password) { return RequestPassword(password); };
  ArnoSession().OnPasswordWarning = [](const std::string& message) {
    ShowWarning(nullptr, QString::fromStdString(message));
  };
}

}  // namespace

void PrepareApplication(QApplication& application) {
  // No display name: Qt would append it to every window title, and the titles are the
  // windows' own captions. Message boxes fall back to the application name.
  QApplication::setApplicationName(QStringLiteral("Vorzano"));
  // Per-user settings live in the user's configuration folder under the organisation's name:
  // without one Qt would pick "Unknown Organization".
  QApplication::setOrganizationName(QStringLiteral("Vorzano"));
  // Qt's own dialogs (open, save, print, page setup) and the calendar speak the operator's
  // language; the engines format with their own settings and never read this locale.
  QLocale::setDefault(QLocale(QLocale::Italian, QLocale::Italy));
  auto* translator = new QTranslator(&application);
  if (translator->load(QLocale(), QStringLiteral("qtbase"), QStringLiteral("_"),
                       QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
    QApplication::installTranslator(translator);
  }
}

Vorzano::Vorzano(const QString& programFolder) {
  SetMachineSettingsFolder(programFolder);
  formPrincipale_ = std::make_unique<TFormPrincipale>();
  // The address book and the picker come before the data module; each binds to it when it is
  // first shown. The main window owns them.
  new TAnagaClienti(formPrincipale_.get());
  FormComuni = new TFormComuni(formPrincipale_.get());
  dataModule_ = std::make_unique<TDataModule1>(programFolder.toStdString());
  formPrincipale_->SetUfficioSource(dataModule_->UfficioSou);
  formPrincipale_->Prints().SetProgramFolder(programFolder);
  formPrincipale_->Prints().SetAzienda(dataModule_->AnaAzienda);
  // The automatic-creation and post-office windows come after the data module they bind to;
  // the main window owns them.
  formPrincipale_->SetFormCreaAutomatico(new TFormCreaAutomatico(*formPrincipale_));
  formPrincipale_->SetUfficiPostali(new TUffici_Postali(formPrincipale_.get()));
}

Vorzano::~Vorzano() = default;

int RunVorzano(int argc, char** argv) {
  GuardedApplication application(argc, argv);
  PrepareApplication(application);
  InstallErrorBox();
  InstallPasswordPrompt();
  // Imports show their progress window; the engine itself knows no screen.
  SetImpDisplayFactory([] { return std::make_unique<ImpProcessDisplay>(); });
  std::unique_ptr<Vorzano> program;
  return RunApplication(application, [&] {
    program = std::make_unique<Vorzano>(QCoreApplication::applicationDirPath());
    program->FormPrincipale().show();
  });
}

}  // namespace vz
