// The address book's layout and binding: grid, inspector rows, command bar, import button with
// its menu and column panel, and navigator. Its commands are in AnagaClientiCommands.cpp.
#include "app/AnagaClienti.h"

#include <QAction>
#include <QHBoxLayout>
#include <QMenu>
#include <QSplitter>
#include <QToolButton>
#include <QVBoxLayout>
#include <utility>

#include "app/DataModule1.h"
#include "app/RecipientsImport.h"
#include "storage/ArnoTable.h"
#include "widgets/DBGrid.h"
#include "widgets/DBInspector.h"
#include "widgets/DBNavigator.h"
#include "widgets/ErrorGuard.h"
#include "widgets/FormStorage.h"
#include "widgets/SpeedBar.h"

namespace vz {
namespace {

// The window opens wide enough for the grid's columns beside the inspector's captions.
constexpr QSize kInitialSize{900, 560};
constexpr int kGridPaneWidth = 520;
// Where the inspector's captions end and its values begin.
constexpr int kDivider = 225;
// Height of the "Note" memo row, taller than the default rows.
constexpr int kMemoHeight = 40;

// The grid's columns; titles come from the fields' labels ("Città", "Importo").
const DBGridColumn kColumns[] = {{"Descrizione", {}, 130}, {"Indirizzo", {}, 120},
                                 {"Cap", {}, 0},           {"Citta", {}, 120},
                                 {"Provincia", {}, 54},    {"ImportoEsecutore", {}, 0}};

// One command-bar button. A null handler makes the button close the dialog instead of running a
// command.
struct Command {
  const char* caption;
  const char* hint;
  void (TAnagaClienti::*handler)();
};

}  // namespace

// The order matters. The bottom bar must exist before BuildImportMenu, which fills importaMenu_,
// and before BindDataModule, whose ClientiSouStateChange uses conferma_ and annulla_.
// BindDataModule also needs grid_, inspector_, navigator_ and importPanel_, so it runs last.
TAnagaClienti::TAnagaClienti(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("AnagaClienti"));
  setWindowTitle(
      QStringLiteral("Inserisci in questa Anagrafica i destinatari da utilizzare nelle Cartoline"));
  setModal(true);
  // The dialog frees itself when closed, so callers must not keep its pointer afterwards.
  setAttribute(Qt::WA_DeleteOnClose);
  resize(kInitialSize);
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(2, 2, 2, 2);
  auto* panes = new QSplitter(Qt::Horizontal, this);
  // The left pane: the grid, and under it the import's column panel when shown.
  auto* left = new QWidget(panes);
  auto* leftColumn = new QVBoxLayout(left);
  leftColumn->setContentsMargins(0, 0, 0, 0);
  grid_ = new DBGrid(left);
  grid_->setObjectName(QStringLiteral("DBGridEh1"));
  grid_->setReadOnly(true);
  grid_->setColumns({std::begin(kColumns), std::end(kColumns)});
  importPanel_ = new RecipientsImport(left);
  leftColumn->addWidget(grid_, 1);
  leftColumn->addWidget(importPanel_);
  // Creates inspector_ with the dialog as parent; adding it to the splitter on the next lines
  // moves it into the right pane.
  BuildInspector();
  panes->addWidget(left);
  panes->addWidget(inspector_);
  // Both panes are sized from kInitialSize: 520 for the grid, 380 for the inspector.
  panes->setSizes({kGridPaneWidth, kInitialSize.width() - kGridPaneWidth});
  column->addWidget(panes, 1);
  column->addWidget(BuildBottomBar());

  // Only the column's position is used; the field pointer is ignored. RunGuarded catches a failing
  // sort so it does not escape the signal.
  connect(grid_, &DBGrid::titleClicked, this, [this](int position, TField*) {
    RunGuarded(this, [&] { DBGridEh1TitleBtnClick(position); });
  });
  // Keeps Conferma and Annulla enabled only while the table is being edited or inserted.
  clientiSou_.OnStateChange = [this](TDataSource&) { ClientiSouStateChange(); };
  // Needs importaMenu_, which BuildBottomBar has just created.
  BuildImportMenu();
  new FormStorage(this, SettingsScope::User, RecipientsImport::StoredSettings());
  // When DataModule1 does not exist yet, this binds nothing; showEvent tries again.
  BindDataModule();
}

// The table gets its earlier AfterPost back first, so no post can reach this window once it is
// gone. The controls then drop the source before the source drops the table. When the window was
// never bound, DataSet() is null and the restore is skipped.
TAnagaClienti::~TAnagaClienti() {
  if (TDataSet* clienti = clientiSou_.DataSet()) clienti->AfterPost = std::move(previousAfterPost_);
  clientiSou_.OnStateChange = nullptr;
  grid_->setDataSource(nullptr);
  inspector_->setDataSource(nullptr);
  navigator_->setDataSource(nullptr);
  clientiSou_.SetDataSet(nullptr);
}

// Builds the rows in display order. The "Indirizzo 1" caption is bound to the "Web" field, and
// only "Località" has an edit button.
void TAnagaClienti::BuildInspector() {
  inspector_ = new DBInspector(this);
  inspector_->setObjectName(QStringLiteral("DBInspector1"));
  inspector_->setDividerPosition(kDivider);
  inspector_->setRowHeight(DBInspector::kDefaultRowHeight);
  const InspectorRow rows[] = {
      {.caption = QStringLiteral("Numero"), .fieldName = "Numero"},
      {.caption = QStringLiteral("Descrizione"), .fieldName = "Descrizione"},
      {.caption = QStringLiteral("Indirizzo"), .fieldName = "Indirizzo"},
      {.caption = QStringLiteral("Indirizzo 1"), .fieldName = "Web"},
      {.caption = QStringLiteral("Numero Civico"), .fieldName = "NumeroCivico"},
      {.caption = QStringLiteral("Località"), .fieldName = "Citta", .editButton = true},
      {.caption = QStringLiteral("Cap"), .fieldName = "Cap"},
      {.caption = QStringLiteral("Provincia"), .fieldName = "Provincia"},
      {.caption = QStringLiteral("Importo Affrancatura"),
       .fieldName = "ImportoEsecutore",
       .hint = QStringLiteral("E' possibile utilizzare questo importo\n"
                              "nell'importazione di esecutori multipli."),
       .editor = InspectorRow::Number},
      {.caption = QStringLiteral("Codice Fiscale"),
       .fieldName = "CodiceFiscale",
       .upperCase = true},
      {.caption = QStringLiteral("Nazione"), .fieldName = "Des_Nazione"},
      {.caption = QStringLiteral("Categoria"),
       .fieldName = "Categoria",
       .hint = QStringLiteral("Inserisci un codice personale che ti consenta \n"
                              "di filtrare e creare bollettini secondo tale categoria")},
      {.caption = QStringLiteral("Partita IVA"), .fieldName = "PIva"}};
  for (const InspectorRow& row : rows) inspector_->addRow(row);
  // Rows added between beginCategory and endCategory are grouped under "Contatti"; the "Note" row
  // that follows sits outside the group.
  inspector_->beginCategory(QStringLiteral("Contatti"));
  const InspectorRow contacts[] = {
      {.caption = QStringLiteral("Telefono"), .fieldName = "Telefono"},
      {.caption = QStringLiteral("Cellulare"), .fieldName = "Cellulare"},
      {.caption = QStringLiteral("Email"), .fieldName = "Email"},
      {.caption = QStringLiteral("Contatto"), .fieldName = "Contatti"}};
  for (const InspectorRow& row : contacts) inspector_->addRow(row);
  inspector_->endCategory();
  inspector_->addRow({.caption = QStringLiteral("Note"),
                      .fieldName = "Note",
                      .editor = InspectorRow::Memo,
                      .height = kMemoHeight});
  // The row index is ignored, so any row's edit button opens the municipality picker.
  connect(inspector_, &DBInspector::editButtonClicked, this,
          [this](int) { RunGuarded(this, [this] { DBInspector1Row4EditButtonClick(); }); });
}

// Lays out, left to right: the command bar, the import bar, a stretch, and the navigator.
QWidget* TAnagaClienti::BuildBottomBar() {
  auto* bottom = new QWidget(this);
  auto* row = new QHBoxLayout(bottom);
  row->setContentsMargins(0, 0, 0, 0);
  bar_ = new SpeedBar(bottom);
  bar_->setObjectName(QStringLiteral("SpeedBar1"));
  const Command commands[] = {
      {"Nuovo", "Inserisci nuovo mittente", &TAnagaClienti::SpeedItem7Click},
      {"Cancella", "Cancella il mittente selezionato", &TAnagaClienti::SpeedItem8Click},
      {"Conferma", "Salva modifiche", &TAnagaClienti::BotConfermaClick},
      {"Annulla", "Annulla modifiche", &TAnagaClienti::BotAnnullaClick},
      {"&Duplica", "Duplica cliente", &TAnagaClienti::SpeedItem11Click},
      {"Stampa", "Stampa lista esecutori", &TAnagaClienti::SpeedItem12Click},
      {"&Chiudi", "Chiudi", nullptr}};
  for (const Command& command : commands) {
    QToolButton* button =
        bar_->addButton(QString::fromLatin1(command.caption), QString::fromLatin1(command.hint));
    // A command goes through Guarded so its table errors are caught. "&Chiudi" calls close(),
    // which passes through reject() to the overridden done(), so the edit is posted and the table
    // written first.
    if (command.handler)
      connect(button, &QToolButton::clicked, this, Guarded(this, command.handler));
    else
      connect(button, &QToolButton::clicked, this, &QDialog::close);
  }
  // The buttons are looked up by caption, so these strings must match the captions above exactly;
  // ClientiSouStateChange dereferences both pointers.
  conferma_ = bar_->button(QStringLiteral("Conferma"));
  annulla_ = bar_->button(QStringLiteral("Annulla"));
  row->addWidget(bar_);

  // A separate bar holds only the "Importa" menu button, which opens importaMenu_.
  auto* importBar = new SpeedBar(bottom);
  importaMenu_ = new QMenu(this);
  importaMenu_->setObjectName(QStringLiteral("ImportaMenu"));
  importa_ = importBar->addMenuButton(
      QStringLiteral("Importa"),
      QStringLiteral("Configura e importa le anagrafiche da foglio excel"), importaMenu_);
  importa_->setObjectName(QStringLiteral("Importa"));
  row->addWidget(importBar);
  // The stretch pushes the navigator to the far right.
  row->addStretch();

  navigator_ = new DBNavigator(bottom);
  navigator_->setObjectName(QStringLiteral("Navigatore"));
  // Only the four moving buttons are shown; the hints follow in the same order.
  navigator_->setVisibleButtons(
      {DBNavigator::First, DBNavigator::Prior, DBNavigator::Next, DBNavigator::Last});
  navigator_->setHints({QStringLiteral("Primo"), QStringLiteral("Precedente"),
                        QStringLiteral("Successivo"), QStringLiteral("Ultimo")});
  row->addWidget(navigator_);
  return bottom;
}

// An entry with null text becomes a separator and connects nothing.
void TAnagaClienti::BuildImportMenu() {
  const struct {
    const char* text;
    const char* name;
    void (TAnagaClienti::*handler)();
  } kEntries[] = {
      {"Importa dati da excel", "Importadatidaexcel1", &TAnagaClienti::Importadatidaexcel1Click},
      {nullptr, "", nullptr},
      {"Configura colonne Excel", "ConfiguracolonneExcel1",
       &TAnagaClienti::ConfiguracolonneExcel1Click},
  };
  for (const auto& entry : kEntries) {
    if (!entry.text) {
      importaMenu_->addSeparator();
      continue;
    }
    QAction* action = importaMenu_->addAction(QString::fromLatin1(entry.text));
    action->setObjectName(QLatin1String(entry.name));
    connect(action, &QAction::triggered, this, Guarded(this, entry.handler));
  }
}

// The guard makes this safe to call from both the constructor and every showEvent: it binds at
// most once, and only after DataModule1 exists.
void TAnagaClienti::BindDataModule() {
  if (DataModule1 == nullptr || clientiSou_.DataSet() != nullptr) return;
  TArnoTable* clienti = DataModule1->Clienti;
  clientiSou_.SetDataSet(clienti);
  repDBDestinatari_.SetDataSet(clienti);
  grid_->setDataSource(&clientiSou_);
  inspector_->setDataSource(&clientiSou_);
  navigator_->setDataSource(&clientiSou_);
  importPanel_->SetClienti(*clienti, *DataModule1->ArnoDatabase1);
  // std::exchange installs the write-on-post handler and keeps the old one. While the window is
  // bound only ClientiAfterPost runs; the old handler comes back in the destructor.
  previousAfterPost_ =
      std::exchange(clienti->AfterPost, [this](TDataSet& dataSet) { ClientiAfterPost(dataSet); });
  // The order chosen at an earlier opening is still the table's: its title shows it.
  int sorted = -1;
  for (int position = 0; position < static_cast<int>(std::size(kColumns)); ++position)
    if (kColumns[position].fieldName == clienti->IndexFieldNames()) sorted = position;
  grid_->setSortMarker(sorted);
  // OnStateChange fires only on later changes, so the buttons are set once here from the current
  // state.
  ClientiSouStateChange();
}

// An out-of-range column, or a window not yet bound, does nothing. Otherwise the data module's
// table itself is sorted, so the order outlasts the window.
void TAnagaClienti::DBGridEh1TitleBtnClick(int column) {
  if (column < 0 || column >= static_cast<int>(std::size(kColumns)) || !clientiSou_.DataSet())
    return;
  DataModule1->Clienti->SetIndexFieldNames(kColumns[column].fieldName);
}

// Binds here when the data module was created after this window.
void TAnagaClienti::showEvent(QShowEvent* event) {
  BindDataModule();
  QDialog::showEvent(event);
}

}  // namespace vz
