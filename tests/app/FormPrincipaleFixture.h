#pragma once
// The real start-up over a temporary program folder holding the build's table files, with
// the main window shown and active, its message boxes and file dialogs answered by the test,
// and the post offices "Roma Centro" and "Milano Cordusio" in the post-office table.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QApplication>
#include <QDialog>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "NextModal.h"
#include "OperatorAnswers.h"
#include "app/DataModule1.h"
#include "app/FormPrincipale.h"
#include "app/Vorzano.h"
#include "db/DataSource.h"
#include "db/Field.h"
#include "storage/ArnoTable.h"
#include "widgets/DBLineEdit.h"
#include "widgets/DBLookupComboBox.h"
#include "widgets/FileDialogs.h"
#include "widgets/MessageBoxes.h"
#include "widgets/TextConversion.h"

namespace vz::test {

class FormPrincipaleFixture : public testing::Test, protected OperatorAnswers {
 protected:
  FormPrincipaleFixture() {
    // Windows that keep settings per user keep them in the test's own folder.
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, userFolder_.path());
    for (const char* table : {"Clienti.d", "UfficioPostale.d", "AnagaAzienda.d"}) {
      std::filesystem::copy_file(std::filesystem::path(VZ_PROGRAM_DIR) / table, Folder() / table);
    }
    Start();
    TDataSet& offices = *program_->DataModule().UfficioPostale;
    for (const char* name : {"Roma Centro", "Milano Cordusio"}) {
      offices.Append();
      offices.FieldByName("Ufficio")->SetAsString(name);
      offices.Post();
    }
    offices.First();
  }
  ~FormPrincipaleFixture() override { Stop(); }

  std::filesystem::path Folder() const { return folder_.path().toStdString(); }

  // Starts the program as at launch and shows its main window, active.
  void Start() {
    program_ = std::make_unique<Vorzano>(folder_.path());
    Window().show();
    Window().activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&Window()));
  }
  // Ends the program as closing its main window does.
  void Stop() {
    if (!program_) return;
    Window().close();
    program_.reset();
  }
  void Restart() {
    Stop();
    Start();
  }

  TFormPrincipale& Window() { return program_->FormPrincipale(); }
  TMemData& Batch() { return Window().Raccomanda(); }
  TField& F(const char* name) { return *Batch().FieldByName(name); }
  template <typename W = DBLineEdit>
  W* Control(const char* name) {
    W* control = Window().findChild<W*>(QLatin1String(name));
    EXPECT_NE(control, nullptr) << name;
    return control;
  }

  // Opens the post-office list, moves `steps` entries down from the current office and
  // closes the list with `key`.
  void PickOffice(int steps, Qt::Key key) {
    auto* list = Control<DBLookupComboBox>("TeDBLookupComboBox1");
    list->showPopup();
    for (int i = 0; i < steps; ++i) QTest::keyClick(list->view(), Qt::Key_Down);
    QTest::keyClick(list->view(), key);
    Settle();
    // The offscreen platform gives the activation back to no window when a popup closes.
    Window().activateWindow();
    EXPECT_TRUE(QTest::qWaitForWindowActive(&Window()));
  }

  // Presses `opener` and, while the modal window it opens runs its own loop, hands that
  // window to `drive`. A window that `drive` left open is closed without its close rules,
  // so a failing test cannot hang.
  void WhileModal(QAbstractButton* opener, const std::function<void(QDialog&)>& drive) {
    bool driven = false;
    OnNextModal([&](QWidget* modal) {
      auto* window = qobject_cast<QDialog*>(modal);
      if (window == nullptr) return;
      driven = true;
      window->activateWindow();
      EXPECT_TRUE(QTest::qWaitForWindowActive(window));
      drive(*window);
      if (window->isVisible()) window->QDialog::done(QDialog::Rejected);
    });
    opener->click();
    Settle();
    EXPECT_TRUE(driven) << "no modal window opened";
    Window().activateWindow();
    EXPECT_TRUE(QTest::qWaitForWindowActive(&Window()));
  }

  // `field` of every record stored in the program folder's table file `table`, in the file's
  // order.
  std::vector<std::string> StoredValues(const char* table, const char* field) {
    TArnoTable file;
    file.SetTableName((Folder() / table).string());
    file.Open();
    std::vector<std::string> values;
    for (file.First(); !file.Eof(); file.Next())
      values.push_back(file.FieldByName(field)->AsString());
    return values;
  }

  // Lets queued focus changes and close-ups take place.
  static void Settle() {
    for (int i = 0; i < 3; ++i) QApplication::processEvents();
  }
  // Types `text` into the control after giving it the focus, then presses Tab.
  void TypeAndTab(QWidget* control, const QString& text) {
    control->setFocus(Qt::TabFocusReason);
    Settle();
    QTest::keyClicks(control, text);
    QTest::keyClick(control, Qt::Key_Tab);
    Settle();
  }

  QTemporaryDir folder_;
  QTemporaryDir userFolder_;
  std::unique_ptr<Vorzano> program_;
};

}  // namespace vz::test
