/*
 * Builds a fixed-size modal tool dialog with a record inspector above a navigator and a close
 * button, both bound to one data source. Closing goes through done(), which first posts any
 * pending edit or insert; if that post throws, the dialog stays open.
 */
#include "app/RegistryWindow.h"

#include <QGuiApplication>
#include <QHBoxLayout>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

#include "db/DataSet.h"
#include "db/DataSource.h"
#include "widgets/DBInspector.h"
#include "widgets/DBNavigator.h"
#include "widgets/ErrorGuard.h"

namespace vz {
namespace {

constexpr int kClientWidth = 411;
constexpr int kClientHeight = 198;
constexpr int kDivider = 196;

}  // namespace

RegistryWindow::RegistryWindow(const QString& caption, TDataSource* source, QWidget* parent)
    : QDialog(parent, Qt::Tool), source_(source) {
  setWindowTitle(caption);
  setModal(true);
  setFixedSize(kClientWidth, kClientHeight);
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(0, 0, 0, 2);
  column->setSpacing(2);
  inspector_ = new DBInspector(this);
  inspector_->setObjectName(QStringLiteral("DBInspector1"));
  inspector_->setDividerPosition(kDivider);
  column->addWidget(inspector_, 1);

  auto* bar = new QHBoxLayout;
  bar->setContentsMargins(4, 0, 4, 0);
  navigator_ = new DBNavigator(this);
  navigator_->setObjectName(QStringLiteral("Navigatore"));
  navigator_->setHints({QStringLiteral("Primo"), QStringLiteral("Precedente"),
                        QStringLiteral("Successivo"), QStringLiteral("Ultimo"),
                        QStringLiteral("Inserisci"), QStringLiteral("Elimina"),
                        QStringLiteral("Conferma"), QStringLiteral("Annulla")});
  bar->addWidget(navigator_);
  bar->addStretch();
  auto* chiudi = new QPushButton(QStringLiteral("Chiudi"), this);
  chiudi->setObjectName(QStringLiteral("SpeedButton1"));
  // Not auto-default, so Enter pressed in the inspector does not trigger the close button.
  chiudi->setAutoDefault(false);
  connect(chiudi, &QPushButton::clicked, this, &QDialog::close);
  bar->addWidget(chiudi);
  column->addLayout(bar);

  inspector_->setDataSource(source_);
  navigator_->setDataSource(source_);
}

void RegistryWindow::done(int result) {
  // When PostPending throws, RunGuarded reports failure and the dialog is not ended, leaving the
  // edit to be corrected.
  if (!RunGuarded(this, [this] { PostPending(); })) return;
  QDialog::done(result);
}

void RegistryWindow::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  // On a 1920 by 1040 available area the centre is (959,519); the 411 by 198 rect's centre is
  // (205,98), so the dialog moves to (754,421).
  if (const QScreen* screen = QGuiApplication::primaryScreen())
    move(screen->availableGeometry().center() - rect().center());
}

void RegistryWindow::PostPending() {
  TDataSet* dataSet = source_->DataSet();
  // Only the edit and insert states hold unposted data; no dataset, or any other state, leaves
  // nothing to post.
  if (!dataSet || (dataSet->State() != dsEdit && dataSet->State() != dsInsert)) return;
  // The focused row may still hold its text: it reaches the field before the decision.
  dataSet->UpdateRecord();
  dataSet->CheckBrowseMode();
}

}  // namespace vz
