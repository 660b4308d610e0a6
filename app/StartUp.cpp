#include "app/StartUp.h"

#include <QDir>
#include <QFile>

#include "app/HomePage.h"
#include "db/DatabaseError.h"
#include "widgets/ErrorGuard.h"
#include "widgets/FormStorage.h"

namespace vz {

namespace {

// The persistent tables in their opening order: component name and file.
const std::pair<const char*, const char*> kPersistentTables[] = {
    {"Clienti", "Clienti.d"},
    {"UfficioPostale", "UfficioPostale.d"},
    {"AnaAzienda", "AnagaAzienda.d"}};

// The data module's opening of the persistent tables: each must be there and readable, as
// the program never makes them.
void OpenDataModule(const QString& programFolder) {
  for (const auto& [component, file] : kPersistentTables) {
    const QString path = QDir(programFolder).filePath(QLatin1String(file));
    QFile table(path);
    if (!table.open(QIODevice::ReadOnly)) {
      DatabaseError(
          FormatMessage("Error opening file %s", {QDir::toNativeSeparators(path).toStdString()}),
          component);
    }
  }
}

}  // namespace

TVorzano::TVorzano(const QString& programFolder) {
  SetMachineSettingsFolder(programFolder);
  formPrincipale_ = std::make_unique<TFormPrincipale>();
  OpenDataModule(programFolder);
  formPrincipale_->Prints().SetProgramFolder(programFolder);
}

TVorzano::~TVorzano() = default;

int RunVorzano(int argc, char** argv) {
  GuardedApplication application(argc, argv);
  QApplication::setApplicationName(QStringLiteral("Vorzano"));
  QApplication::setApplicationDisplayName(QStringLiteral("Vorzano"));
  InstallErrorBox();
  std::unique_ptr<TVorzano> program;
  return RunApplication(application, [&] {
    program = std::make_unique<TVorzano>(QCoreApplication::applicationDirPath());
    program->FormPrincipale().show();
  });
}

}  // namespace vz
