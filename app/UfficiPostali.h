#pragma once
// TUffici_Postali: the post-office window ("Uffici Postali"), where the operator keeps the
// list of post offices of the data module's UfficioPostale that the main window's list
// offers. One row, "Ufficio postale"; the navigator moves, inserts, deletes (after its
// question), posts and cancels. Every post and every delete writes "UfficioPostale.d" at once
// (the data module's handlers), so a deleted office stays deleted at the next start. The
// program makes the one window at start-up, owned by the main window, which shows it again
// at each opening; closing it only hides it.
#include "app/RegistryWindow.h"

namespace vz {

class TUffici_Postali : public RegistryWindow {
  Q_OBJECT

 public:
  // Binds to DataModule1, which must exist.
  explicit TUffici_Postali(QWidget* parent = nullptr);
};

}  // namespace vz
