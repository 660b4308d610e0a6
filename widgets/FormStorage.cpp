/*
 * Persists chosen control properties in one INI group per window. The constructor resolves each
 * "Control.Property" key to a child object and a Qt property name once, raising when either is
 * missing. The event filter on the window then calls restore on each non-spontaneous show and save
 * on each non-spontaneous hide. An empty property name stands for the widget's own visibility,
 * which is handled apart from the meta-object. The file comes from SettingsFile, whose
 * machine-wide folder can be redirected by a process-wide setting.
 */
#include "widgets/FormStorage.h"

#include <QCoreApplication>
#include <QDir>
#include <QEvent>
#include <QMetaProperty>
#include <QSettings>
#include <QWidget>
#include <memory>

#include "rtl/Exception.h"
#include "widgets/ErrorGuard.h"

namespace vz {
namespace {

const QString kPlacementKey = QStringLiteral("Placement");

QString& MachineFolder() {
  // Empty means the program's folder. SettingsFile reads this on every call, so a change applies
  // from the next restore or save.
  static QString folder;
  return folder;
}

std::unique_ptr<QSettings> OpenSettings(SettingsScope scope) {
  // Each restore and save opens its own QSettings on the file and drops it on return.
  return std::make_unique<QSettings>(SettingsFile(scope), QSettings::IniFormat);
}

QVariant ReadProperty(const QObject* control, const QByteArray& property) {
  // isHidden reads the control's own hide state, independent of whether its window is shown.
  if (property.isEmpty()) return !static_cast<const QWidget*>(control)->isHidden();
  return control->property(property.constData());
}

void WriteProperty(QObject* control, const QByteArray& property, const QVariant& stored) {
  if (property.isEmpty()) {
    static_cast<QWidget*>(control)->setVisible(stored.toBool());
    return;
  }
  const QMetaProperty meta =
      control->metaObject()->property(control->metaObject()->indexOfProperty(property));
  QVariant value = stored;
  // INI files give back text; a value that does not fit the property is left alone.
  if (value.convert(meta.metaType())) meta.write(control, value);
}

}  // namespace

QString SettingsFile(SettingsScope scope) {
  if (scope == SettingsScope::User) {
    return QSettings(QSettings::IniFormat, QSettings::UserScope,
                     QCoreApplication::organizationName(), QCoreApplication::applicationName())
        .fileName();
  }
  const QString folder =
      MachineFolder().isEmpty() ? QCoreApplication::applicationDirPath() : MachineFolder();
  // For example, an application named App with no folder set gives App.ini in the program's
  // folder.
  return QDir(folder).filePath(QCoreApplication::applicationName() + QStringLiteral(".ini"));
}

void SetMachineSettingsFolder(const QString& folder) {
  MachineFolder() = folder;
}

FormStorage::FormStorage(QWidget* window, SettingsScope scope, const QStringList& properties,
                         bool storePlacement)
    : QObject(window), window_(window), scope_(scope), storePlacement_(storePlacement) {
  for (const QString& key : properties) {
    // section splits at the first dot: "NumPrimaRiga.Value" gives control "NumPrimaRiga", and any
    // further dots stay in the property part.
    const QString controlName = key.section(QLatin1Char('.'), 0, 0);
    const QString propertyName = key.section(QLatin1Char('.'), 1);
    QObject* control = window->findChild<QObject*>(controlName);
    // Lower-casing only the first letter maps "Value" to the Qt property "value".
    QByteArray property =
        propertyName.left(1).toLower().toLatin1() + propertyName.mid(1).toLatin1();
    // Only a widget takes the visibility path; a non-widget object named with "Visible" is looked
    // up as the property "visible".
    const bool visibility =
        propertyName == QStringLiteral("Visible") && control && control->isWidgetType();
    if (visibility) property.clear();
    if (!control ||
        (!visibility && control->metaObject()->indexOfProperty(property.constData()) < 0))
      throw EInvalidOperation("No control property " + key.toStdString() + " to store");
    entries_.append(Entry{key, control, property});
  }
  // Restore and save run from eventFilter, triggered by the window's own events.
  window->installEventFilter(this);
}

void FormStorage::restore() {
  const auto settings = OpenSettings(scope_);
  settings->beginGroup(window_->objectName());
  for (const Entry& entry : entries_) {
    if (settings->contains(entry.key))
      WriteProperty(entry.control, entry.property, settings->value(entry.key));
  }
  // placementRestored_ takes restoreGeometry's answer, so stored data that fails to apply sets it
  // false.
  if (storePlacement_ && settings->contains(kPlacementKey))
    placementRestored_ = window_->restoreGeometry(settings->value(kPlacementKey).toByteArray());
}

void FormStorage::save() {
  const auto settings = OpenSettings(scope_);
  settings->beginGroup(window_->objectName());
  for (const Entry& entry : entries_)
    settings->setValue(entry.key, ReadProperty(entry.control, entry.property));
  if (storePlacement_) settings->setValue(kPlacementKey, window_->saveGeometry());
  settings->endGroup();
  // sync writes the file immediately, so status reports a failed write here rather than later.
  settings->sync();
  if (settings->status() != QSettings::NoError)
    throw EFCreateError("Cannot write the settings file " + settings->fileName().toStdString());
}

bool FormStorage::eventFilter(QObject* watched, QEvent* event) {
  // Spontaneous show and hide events come from the window system, for example on minimising and
  // restoring, so only the program's own show and hide trigger a restore or save.
  if (watched == window_ && !event->spontaneous()) {
    // RunGuarded reports a failing restore or save over the window and keeps the exception out of
    // the event loop.
    if (event->type() == QEvent::Show) RunGuarded(window_, [this] { restore(); });
    if (event->type() == QEvent::Hide) RunGuarded(window_, [this] { save(); });
  }
  return QObject::eventFilter(watched, event);
}

}  // namespace vz
