#pragma once
// FormStorage: keeps named properties of a window's controls ("StoreUfficio.Text",
// "NumPrimaRiga.Value", "LabelAffrancatura.Visible") in an INI file between runs, in the
// window's own section (its objectName). Two scopes: settings for the whole machine live in an
// INI file in the program's folder, per-user settings in the user's configuration folder.
// The values are restored each time the window is shown and written back each time it is
// hidden (closing hides it). A key not yet in the file leaves the control as the window made
// it, which is therefore the first-run value.
#include <QObject>
#include <QString>
#include <QStringList>

class QSettings;
class QWidget;

namespace vz {

enum class SettingsScope { Machine, User };

// The INI file of `scope`. Machine: "<application name>.ini" in the program's folder (or the
// folder set below); User: the file QSettings uses for the organisation and application names
// in the user's configuration folder.
QString SettingsFile(SettingsScope scope);
// Puts the machine-wide file in `folder` instead of the program's folder (empty: back to the
// program's folder).
void SetMachineSettingsFolder(const QString& folder);

class FormStorage : public QObject {
  Q_OBJECT

 public:
  // Stores `properties` of the children of `window` (each "ControlName.PropertyName"; the
  // property is the Qt property named with a lower-case first letter, and "Visible" is the
  // control's own visibility), and with `storePlacement` the window's position and state too.
  // The storage is owned by `window`. Raises EInvalidOperation when an entry names no child or
  // no property, so create it after the controls.
  FormStorage(QWidget* window, SettingsScope scope, const QStringList& properties,
              bool storePlacement = false);

  // Applies the stored values now.
  void restore();
  // True once a restore found a stored window placement and applied it; a window that places
  // itself at its first showing leaves the operator's placement alone then.
  bool placementRestored() const { return placementRestored_; }
  // Writes the current values now; raises EFCreateError when the file cannot be written (when
  // the window hides, the error box shows it instead).
  void save();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  struct Entry {
    QString key;
    QObject* control;
    QByteArray property;  // empty for visibility
  };

  QWidget* window_;
  SettingsScope scope_;
  QList<Entry> entries_;
  bool storePlacement_;
  bool placementRestored_ = false;
};

}  // namespace vz
