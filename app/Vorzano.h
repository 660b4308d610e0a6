#pragma once
// The program's start-up: the application object with its title, the windows in their order
// of creation over the program's folder, and the message loop.
#include <QString>
#include <memory>

class QApplication;

namespace vz {

class TDataModule1;
class TFormPrincipale;

// The running program: its windows, created in the start-up order over one program folder,
// which holds the table files and the machine-wide settings file ("Vorzano.ini" in the
// program).
class Vorzano {
 public:
  // Makes `programFolder` the place of the machine-wide settings, creates the main window, the
  // address book and the municipality picker, then the data module over the tables of
  // `programFolder`, gives the main window the post offices, and creates the automatic-creation
  // and post-office windows; the main window owns the other windows. Raises the table's
  // EDatabaseError "<table>: Error opening file <path>" for the first table file that cannot be
  // opened, with nothing left behind.
  explicit Vorzano(const QString& programFolder);
  ~Vorzano();
  Vorzano(const Vorzano&) = delete;
  Vorzano& operator=(const Vorzano&) = delete;

  TFormPrincipale& FormPrincipale() { return *formPrincipale_; }
  TDataModule1& DataModule() { return *dataModule_; }

 private:
  // The main window binds to the data module, so it goes first.
  std::unique_ptr<TDataModule1> dataModule_;
  std::unique_ptr<TFormPrincipale> formPrincipale_;
};

// Names the application "Vorzano" (the caption of its message boxes) and its organisation
// "Vorzano" (per-user settings in "~/.config/Vorzano/"), and makes Qt's own dialogs Italian:
// the Italian locale and Qt's Italian translations where the machine has them.
void PrepareApplication(QApplication& application);

// The program: prepares the application (PrepareApplication), creates the windows over the folder
// of the program file and shows the main window, then runs the message loop until the main window
// closes. A failing start-up shows its error and ends the program. Answers the process exit code.
int RunVorzano(int argc, char** argv);

}  // namespace vz
