#pragma once
// RegistryWindow: the frame the company and post-office windows share: a modal tool window of
// 411 by 198 pixels, centred on the screen, with a record inspector over one of the data
// module's data sources filling it above a bottom bar that holds a navigator on the left and
// "Chiudi" on the right. However the window is closed ("Chiudi", Esc or the close box), an
// edit left pending in its table is posted first, so the table's file and everything that
// reads the table agree; an untouched new record is dropped. When that post fails the error
// box shows why and the window stays open.
//
// Object names: the inspector "DBInspector1", the navigator "Navigatore", "Chiudi" "SpeedButton1".
#include <QDialog>

namespace vz {

class DBInspector;
class DBNavigator;
class TDataSource;

class RegistryWindow : public QDialog {
  Q_OBJECT

 public:
  // `source` is not owned and must outlive the window.
  RegistryWindow(const QString& caption, TDataSource* source, QWidget* parent);

  DBInspector& Inspector() const { return *inspector_; }
  DBNavigator& Navigator() const { return *navigator_; }

  // Ends the window as QDialog does, after the pending edit was posted; does nothing more
  // when the post failed.
  void done(int result) override;

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  void PostPending();

  TDataSource* source_;
  DBInspector* inspector_;
  DBNavigator* navigator_;
};

}  // namespace vz
