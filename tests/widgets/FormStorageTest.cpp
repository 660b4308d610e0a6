/*
 * Tests a form storage object that saves chosen properties of a window's controls to a settings
 * file when the window closes and reads them back when it shows. Each entry has the form object
 * name, a dot, and the property. Machine scope writes under the folder given to
 * SetMachineSettingsFolder and User scope under the QSettings user path; the fixture points both
 * at temporary folders. An entry that names a missing control or property is refused with
 * EInvalidOperation, and a file that cannot be written shows an error box.
 */
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QSettings>
#include <QSpinBox>
#include <QTemporaryDir>

#include "DBControlFixture.h"
#include "rtl/Exception.h"
#include "widgets/FormStorage.h"

namespace vz::test {
namespace {

// A window with one control per kind of stored property; first-run values set by code.
struct SettingsWindow : QWidget {
  QLineEdit* store = new QLineEdit(this);
  QSpinBox* firstRow = new QSpinBox(this);
  QLabel* postage = new QLabel(this);
  QCheckBox* fromRecipients = new QCheckBox(this);
  // Built last, after the controls are named and given their first-run values, because entries are
  // resolved by object name when the storage is constructed.
  FormStorage* storage;

  SettingsWindow(SettingsScope scope, bool placement = false) {
    setObjectName("FormPrincipale");
    store->setObjectName("StoreUfficio");
    firstRow->setObjectName("NumPrimaRiga");
    firstRow->setValue(2);
    postage->setObjectName("LabelAffrancatura");
    postage->setVisible(false);
    fromRecipients->setObjectName("CheckImportoEsecutori");
    // One entry for each kind of stored property: text, integer, visibility and checked state.
    storage = new FormStorage(this, scope,
                              {"StoreUfficio.Text", "NumPrimaRiga.Value",
                               "LabelAffrancatura.Visible", "CheckImportoEsecutori.Checked"},
                              placement);
  }
};

class FormStorageTest : public ::testing::Test {
 protected:
  FormStorageTest() {
    // Both scopes write into temporary folders that are removed with the fixture; the destructor
    // also clears the machine folder setting.
    SetMachineSettingsFolder(machine.path());
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, user.path());
  }
  ~FormStorageTest() override { SetMachineSettingsFolder(QString()); }

  QTemporaryDir machine;
  QTemporaryDir user;
};

TEST_F(FormStorageTest, EachScopeWritesItsOwnFileAndTheNextRunGetsTheValuesBack) {
  for (SettingsScope scope : {SettingsScope::Machine, SettingsScope::User}) {
    const QString file = SettingsFile(scope);
    SCOPED_TRACE(file.toStdString());
    // SettingsFile resolves to the folder of its own scope.
    EXPECT_TRUE(file.startsWith((scope == SettingsScope::Machine ? machine : user).path()));
    {
      SettingsWindow first(scope);
      first.show();
      EXPECT_EQ(first.firstRow->value(), 2);  // nothing stored yet: first-run values
      first.store->setText(QString::fromUtf8("Città di Castello €"));
      first.firstRow->setValue(5);
      first.postage->setVisible(true);
      first.fromRecipients->setChecked(true);
      first.close();
    }
    ASSERT_TRUE(QFile::exists(file));
    SettingsWindow next(scope);
    next.show();
    EXPECT_EQ(next.store->text(), QString::fromUtf8("Città di Castello €"));
    EXPECT_EQ(next.firstRow->value(), 5);
    EXPECT_TRUE(next.postage->isVisible());
    EXPECT_TRUE(next.fromRecipients->isChecked());
    // In the file, the window's object name is the group and the entry is the key, as read here
    // directly with QSettings.
    EXPECT_EQ(
        QSettings(file, QSettings::IniFormat).value("FormPrincipale/NumPrimaRiga.Value").toInt(),
        5);
    QFile::remove(file);
  }
}

TEST_F(FormStorageTest, ValuesAreReadAgainEachTimeTheWindowShowsAndPlacementIsKept) {
  SettingsWindow window(SettingsScope::User, true);
  window.setGeometry(40, 50, 300, 200);
  window.show();
  window.hide();
  // Changing the file while the window is hidden shows that the next show reads the file again
  // instead of keeping the values from the first show.
  QSettings(SettingsFile(SettingsScope::User), QSettings::IniFormat)
      .setValue("FormPrincipale/StoreUfficio.Text", "Roma");
  // With placement on, the next show restores the 300 by 200 size and undoes this resize.
  window.resize(100, 100);
  window.show();
  EXPECT_EQ(window.store->text(), "Roma");
  EXPECT_EQ(window.size(), QSize(300, 200));
}

TEST_F(FormStorageTest, AnEntryWithoutControlOrPropertyIsRefused) {
  QWidget window;
  (new QLineEdit(&window))->setObjectName("Edit");
  for (const char* entry : {"Missing.Text", "Edit.Nothing"}) {
    SCOPED_TRACE(entry);
    // Construction throws both for a control name that is missing and for a property that is
    // missing.
    EXPECT_THROW(FormStorage(&window, SettingsScope::Machine, {entry}), EInvalidOperation);
  }
}

TEST_F(FormStorageTest, AFileThatCannotBeWrittenShowsTheErrorBox) {
  // A file named blocker makes blocker/folder impossible to create, so writing the settings must
  // fail.
  QFile blocker(machine.filePath("blocker"));  // a file where the folder should be
  ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
  SetMachineSettingsFolder(machine.filePath("blocker/folder"));
  MessageLog log;
  SettingsWindow window(SettingsScope::Machine);
  window.show();
  window.close();
  ASSERT_EQ(log.boxes.size(), 1u);
  // The failure on close becomes one error box with the Italian settings message rather than an
  // exception out of close.
  EXPECT_TRUE(log.boxes[0].text.startsWith("Impossibile scrivere il file delle impostazioni"));
}

}  // namespace
}  // namespace vz::test
