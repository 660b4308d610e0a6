/*
 * Creates the main window, then the data module over the program folder, and runs the application
 * with the main window shown. The main window then gets the post-office source and the folder used
 * for prints.
 */
#include "app/StartUp.h"

#include "app/Archivi.h"
#include "app/HomePage.h"
#include "widgets/ErrorGuard.h"
#include "widgets/FormStorage.h"

namespace vz {

TVorzano::TVorzano(const QString& programFolder) {
  SetMachineSettingsFolder(programFolder);
  formPrincipale_ = std::make_unique<TFormPrincipale>();
  dataModule_ = std::make_unique<TDataModule1>(programFolder.toStdString());
  formPrincipale_->SetUfficioSource(dataModule_->UfficioSou);
  formPrincipale_->Prints().SetProgramFolder(programFolder);
}

TVorzano::~TVorzano() = default;

int RunVorzano(int argc, char** argv) {
  GuardedApplication application(argc, argv);
  QApplication::setApplicationName(QStringLiteral("Vorzano"));
  QApplication::setApplicationDisplayName(QStringLiteral("Vorzano"));
  InstallErrorBox();
  // Declared outside the callback, so the objects it creates are not destroyed when the callback
  // returns.
  std::unique_ptr<TVorzano> program;
  return RunApplication(application, [&] {
    program = std::make_unique<TVorzano>(QCoreApplication::applicationDirPath());
    program->FormPrincipale().show();
  });
}

}  // namespace vz
