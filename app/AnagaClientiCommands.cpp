// The address book's commands, its closing and its write of "Clienti.d".
#include <QToolButton>

#include "app/AnagaClienti.h"
#include "app/CardPrints.h"
#include "app/DataModule1.h"
#include "app/FormComuni.h"
#include "app/RecipientsImport.h"
#include "storage/ArnoDatabase.h"
#include "storage/ArnoTable.h"
#include "widgets/DBInspector.h"
#include "widgets/ErrorGuard.h"
#include "widgets/MessageBoxes.h"

namespace vz {
namespace {

constexpr char kElencoClienti[] = "ElencoClienti.fr3";
constexpr char kDatasetName[] = "repDBDataset1";

TArnoTable& Clienti() {
  return *DataModule1->Clienti;
}

bool Editing(TDataSetState state) {
  return state == dsEdit || state == dsInsert;
}

}  // namespace

void TAnagaClienti::WriteClienti() {
  TArnoTable& clienti = Clienti();
  clienti.CheckBrowseMode();
  DataModule1->ArnoDatabase1->ApplyChanges({&clienti});
}

void TAnagaClienti::ClientiAfterPost(TDataSet& /*dataSet*/) {
  DataModule1->ArnoDatabase1->ApplyChanges({&Clienti()});
}

void TAnagaClienti::SpeedItem7Click() {
  WriteClienti();
  inspector_->setFocus(Qt::OtherFocusReason);
  Clienti().Append();
  inspector_->focusField("Numero");
}

void TAnagaClienti::SpeedItem8Click() {
  if (Clienti().IsEmpty()) return;
  if (!AskYesNo(this, QStringLiteral("Sei sicuro di cancella la voce?"))) return;
  Clienti().Delete();
  WriteClienti();
}

void TAnagaClienti::BotConfermaClick() {
  if (Editing(Clienti().State())) Clienti().Post();
  WriteClienti();
}

void TAnagaClienti::BotAnnullaClick() {
  Clienti().Cancel();
}

void TAnagaClienti::SpeedItem11Click() {
  if (!AskYesNo(this, QStringLiteral("Sicuro di duplicare la voce selezionata?"))) return;
  WriteClienti();
  Clienti().DuplicateRecord();
  inspector_->setFocus(Qt::OtherFocusReason);
  inspector_->focusField("Descrizione");
}

void TAnagaClienti::SpeedItem12Click() {
  report_.LoadFromFile(TemplatePath(QString::fromLatin1(kElencoClienti), programFolder_));
  report_.SetJobName(PrintJobName("Elenco clienti"));
  report_.SetDataSet(QString::fromLatin1(kDatasetName), &repDBDestinatari_,
                     ReportRange::AllRecords);
  WriteClienti();
  // The list walks the table; the grid comes back to the recipient it showed.
  TArnoTable& clienti = Clienti();
  const int current = clienti.RecNo();
  report_.PrepareReport();
  if (current > 0) clienti.SetRecNo(current);
  report_.ShowPreparedReport(this);
}

void TAnagaClienti::ClientiSouStateChange() {
  const bool editing = Editing(clientiSou_.State());
  conferma_->setEnabled(editing);
  annulla_->setEnabled(editing);
}

void TAnagaClienti::DBInspector1Row4EditButtonClick() {
  auto* picker = new TFormComuni(this);
  FormComuni = picker;
  picker->exec();
}

void TAnagaClienti::Importadatidaexcel1Click() {
  importPanel_->Importadatidaexcel1Click();
}

void TAnagaClienti::ConfiguracolonneExcel1Click() {
  importPanel_->ConfiguracolonneExcel1Click();
}

void TAnagaClienti::done(int result) {
  if (clientiSou_.DataSet() != nullptr) {
    // A post that fails keeps the window open, so no edit stays pending behind it. The post's
    // own write may fail after the post took place: that error was shown, the window closes.
    const bool posted = RunGuarded(this, [] { Clienti().CheckBrowseMode(); });
    if (!posted && Editing(Clienti().State())) return;
    if (posted) RunGuarded(this, [this] { WriteClienti(); });
  }
  QDialog::done(result);
}

}  // namespace vz
