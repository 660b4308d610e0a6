/*
 * Implements the municipality picker. The constructor builds a private table from the Comuni
 * layout, ordered by Comune, and a read-only grid bound to it through comuniSou_, while the table
 * itself stays closed. Each window activation, and each show, calls FormActivate, which binds the
 * table to DataModule1's database the first time and opens it, reporting a failure once per window
 * through openFailureShown_. The insert button, a double click and Enter all run
 * SpeedButton1Click, which copies three fields into DataModule1->Clienti and accepts; title clicks
 * change the table's index.
 */
#include "app/FormComuni.h"

#include <QEvent>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

#include "app/DataModule1.h"
#include "db/Field.h"
#include "layouts/TableLayouts.h"
#include "storage/ArnoDatabase.h"
#include "storage/ArnoTable.h"
#include "widgets/DBGrid.h"
#include "widgets/ErrorGuard.h"
#include "widgets/MessageBoxes.h"

namespace vz {

// QPointer turns null by itself when the picker is deleted on close, so holders can test it before
// use.
QPointer<TFormComuni> FormComuni;

namespace {

constexpr int kClientWidth = 298;
constexpr int kClientHeight = 287;
// The order each title click sets, by the column's position.
constexpr const char* kSortFields[] = {"Comune", "Provincia", "CODAVVPOST"};
// The recipient's fields and the municipality's values copied into them.
constexpr std::pair<const char*, const char*> kCopies[] = {
    {"Citta", "COMUNE"}, {"Cap", "CODAVVPOST"}, {"Provincia", "PROVINCIA"}};

}  // namespace

TFormComuni::TFormComuni(QWidget* parent)
    : QDialog(parent, Qt::Tool), comuni_(std::make_unique<TArnoTable>()) {
  setObjectName(QStringLiteral("FormComuni"));
  setWindowTitle(QStringLiteral("Comuni"));
  setModal(true);
  setAttribute(Qt::WA_DeleteOnClose);
  resize(kClientWidth, kClientHeight);
  comuni_->SetName("Comuni");
  comuni_->SetTableName(ComuniLayout().TableName);
  CreateLayoutFields(ComuniLayout().Fields, *comuni_);
  comuni_->SetIndexFieldNames("Comune");
  comuniSou_.SetDataSet(comuni_.get());

  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(2, 2, 2, 2);
  grid_ = new DBGrid(this);
  grid_->setObjectName(QStringLiteral("DBGridEh2"));
  grid_->setReadOnly(true);
  grid_->setFitColumnsToWidth(true);
  grid_->setColumns({{"COMUNE", QStringLiteral("Comune"), 100},
                     {"PROVINCIA", QStringLiteral("PR"), 20},
                     {"CODAVVPOST", QStringLiteral("Cap"), 50}});
  grid_->setDataSource(&comuniSou_);
  column->addWidget(grid_, 1);
  // Focus given to the dialog goes on to the grid, so Enter reaches the grid's insert without a
  // click first.
  setFocusProxy(grid_);

  auto* buttons = new QHBoxLayout;
  auto* inserisci = new QPushButton(QStringLiteral("&Inserisci"), this);
  inserisci->setObjectName(QStringLiteral("SpeedButton1"));
  auto* chiudi = new QPushButton(QStringLiteral("&Chiudi"), this);
  chiudi->setObjectName(QStringLiteral("SpeedButton2"));
  for (QPushButton* button : {inserisci, chiudi}) {
    // Enter belongs to the grid, where it inserts; no button takes it as the default.
    button->setAutoDefault(false);
    buttons->addWidget(button);
  }
  column->addLayout(buttons);

  connect(inserisci, &QPushButton::clicked, this, Guarded(this, &TFormComuni::SpeedButton1Click));
  connect(grid_, &DBGrid::recordDoubleClicked, this,
          Guarded(this, &TFormComuni::SpeedButton1Click));
  connect(grid_, &DBGrid::enterPressed, this, Guarded(this, &TFormComuni::SpeedButton1Click));
  connect(chiudi, &QPushButton::clicked, this, &QDialog::reject);
  connect(grid_, &DBGrid::titleClicked, this, [this](int column, TField*) {
    RunGuarded(this, [&] { DBGridEh2TitleBtnClick(column); });
  });
}

TFormComuni::~TFormComuni() {
  // The grid is a child widget deleted by the QObject base only after the members are gone, so it
  // must drop comuniSou_ first; the source likewise drops the table before comuni_ is freed.
  grid_->setDataSource(nullptr);
  comuniSou_.SetDataSet(nullptr);
}

void TFormComuni::FormActivate() {
  // An open table returns at once, so repeated activations do nothing more.
  if (comuni_->Active()) return;
  try {
    // Binds only once and only when a data module exists; without one, Open is still tried on the
    // unbound table.
    if (comuni_->Database() == nullptr && DataModule1 != nullptr)
      comuni_->SetDatabase(DataModule1->ArnoDatabase1);
    comuni_->Open();
  } catch (...) {
    // Each activation tries again, but the operator hears of the failure once.
    if (openFailureShown_) return;
    openFailureShown_ = true;
    ShowException(this, std::current_exception());
  }
}

void TFormComuni::SpeedButton1Click() {
  if (!comuni_->Active()) {
    ShowWarning(this, QStringLiteral("L'elenco dei comuni non è disponibile."));
    return;
  }
  if (comuni_->IsEmpty()) {
    ShowWarning(this, QStringLiteral("Nessun comune da inserire."));
    return;
  }
  // Edit on the recipients table leaves the values unposted; the address book's confirmation is
  // what stores them.
  TDataSet& clienti = *DataModule1->Clienti;
  clienti.Edit();
  // Copied in kCopies order: the municipality's COMUNE to Citta, CODAVVPOST to Cap and PROVINCIA
  // to Provincia, each as text.
  for (const auto& [target, source] : kCopies)
    clienti.FieldByName(target)->SetAsString(comuni_->FieldByName(source)->AsString());
  accept();
}

void TFormComuni::DBGridEh2TitleBtnClick(int column) {
  // A negative position, or one past the three sort fields, changes nothing.
  if (column < 0 || column >= static_cast<int>(std::size(kSortFields))) return;
  comuni_->SetIndexFieldNames(kSortFields[column]);
}

bool TFormComuni::event(QEvent* event) {
  // The base class handles the event first; FormActivate then runs on every WindowActivate and
  // returns at once when the table is open.
  const bool handled = QDialog::event(event);
  if (event->type() == QEvent::WindowActivate) FormActivate();
  return handled;
}

void TFormComuni::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  // Centred on the primary screen's free area at each show; with no screen the position stays as
  // it was.
  if (const QScreen* screen = QGuiApplication::primaryScreen())
    move(screen->availableGeometry().center() - rect().center());
  // Platforms that never activate a window (offscreen) still show the list.
  FormActivate();
}

}  // namespace vz
