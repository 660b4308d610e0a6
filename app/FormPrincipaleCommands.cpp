// The main window's commands: the address book, the company and post-office windows, the
// number-field rule, the post-office list, "Nuova", "Azzera tutto", the postage switch, the
// batch file and the card import.
#include <QAction>
#include <QLabel>
#include <QMenu>

#include "app/AnagaClienti.h"
#include "app/AnagraAzienda.h"
#include "app/CardImport.h"
#include "app/CardNumber.h"
#include "app/FormCreaAutomatico.h"
#include "app/FormPrincipale.h"
#include "app/UfficiPostali.h"
#include "db/Field.h"
#include "rtl/Clock.h"
#include "widgets/DBLineEdit.h"
#include "widgets/DBLookupComboBox.h"
#include "widgets/FileDialogs.h"
#include "widgets/MessageBoxes.h"
#include "widgets/TextConversion.h"

namespace vz {

void TFormPrincipale::DestinatariClick() {
  destinatariCaricati_ = false;
  auto* window = new TAnagaClienti(this);
  window->SetProgramFolder(prints_.ProgramFolder());
  window->exec();
}

void TFormPrincipale::AnagraficaAziendaClick() {
  (new TAnagra_Azienda(this))->exec();
}

void TFormPrincipale::UfficiPostaliClick() {
  if (ufficiPostali_) ufficiPostali_->exec();
}

void TFormPrincipale::CreazioneAutomaticaClick() {
  if (formCreaAutomatico_) formCreaAutomatico_->exec();
}

void TFormPrincipale::PDJDNumRaccomaExit() {
  const std::string number = Raccomanda().FieldByName("NumRaccomandata")->AsString();
  if (number.size() >= static_cast<size_t>(kCardNumberDigits)) {
    batch_.CalcolaCodice();
    return;
  }
  // Taking the focus back while Qt is still moving it away would be undone by the move.
  QMetaObject::invokeMethod(
      numero_, [edit = numero_] { edit->setFocus(Qt::OtherFocusReason); }, Qt::QueuedConnection);
}

void TFormPrincipale::TeDBLookupComboBox1CloseUp(bool chosen) {
  if (!chosen) return;
  const std::string ufficio = uffici_->listSource()->DataSet()->FieldByName("Ufficio")->AsString();
  Raccomanda().Edit();
  Raccomanda().FieldByName("UfficioPostale")->SetAsString(ufficio);
  SetStoreUfficio(ToQString(ufficio));
}

void TFormPrincipale::tefxSpeedButton4Click() {
  TMemData& batch = Raccomanda();
  // The card on screen gets today's date and the last office used where it has none, so an
  // operator who typed only a recipient still leaves a complete card behind.
  if (!batch.IsEmpty() || batch.State() == dsInsert) {
    TField& data = *batch.FieldByName("DataSpedizione");
    TField& ufficio = *batch.FieldByName("UfficioPostale");
    const bool noDate = data.IsNull();
    const bool noOffice = ufficio.AsString().empty();
    if (noDate || noOffice) batch.Edit();
    if (noDate) data.SetAsDateTime(Date());
    if (noOffice) ufficio.SetAsString(batch_.StoreUfficio());
  }
  batch.Last();
  // With no card to continue, the new card only takes the last office used on insertion.
  if (batch.IsEmpty()) {
    batch.Append();
  } else {
    batch_.Nuovo();
  }
  destinatario_->setFocus(Qt::OtherFocusReason);
}

void TFormPrincipale::TeButton7Click() {
  if (!AskYesNo(this, QStringLiteral("Sei sicuro di voler azzera tutti le cartoline in memeoria?")))
    return;
  if (Raccomanda().IsEmpty()) {
    ShowInformation(this, QStringLiteral("Nessuna cartolina presente."));
    return;
  }
  Raccomanda().Close();
  Raccomanda().Open();
}

void TFormPrincipale::CampoImportoaffrancatura1Click() {
  labelAffrancatura_->setVisible(labelAffrancatura_->isHidden());
  affrancatura_->setVisible(affrancatura_->isHidden());
  FormActivate();
}

void TFormPrincipale::FormActivate() {
  const bool shown = !labelAffrancatura_->isHidden();
  campoAffrancatura_->setText(shown ? QStringLiteral("Disabilita Campo Importo Affrancatura")
                                    : QStringLiteral("Abilita Campo Importo Affrancatura"));
  altreFunzioni_->setDefaultAction(shown ? campoAffrancatura_ : nullptr);
}

void TFormPrincipale::Salvatuttiibollettiniinmemoria1Click() {
  const QString file = RunSaveDialog(this, QStringLiteral("bck|*.bck"), QStringLiteral("bck"));
  if (!file.isEmpty()) Raccomanda().SaveToDelimitedFile(file.toStdString());
}

void TFormPrincipale::Caricatuttiibollettiniinmemoria1Click() {
  const QString file = RunOpenDialog(this, QStringLiteral("File Salvati|*.bck"), 0);
  if (file.isEmpty()) return;
  // The number rule leaves a loaded file as it is; with no handler on the number the dataset
  // writes the file's rows straight into its store instead of editing them one by one.
  Raccomanda().FieldByName("NumRaccomandata")->OnChange = nullptr;
  struct RuleBack {
    TFormPrincipale& window;
    ~RuleBack() { window.BindNumberRule(); }
  } ruleBack{*this};
  Raccomanda().LoadFromDelimitedFile(file.toStdString());
}

void TFormPrincipale::Importabollettinidaexcel1Click() {
  cardImport_->Importa();
}

void TFormPrincipale::Configuracolonneexcel1Click() {
  cardImport_->show();
  cardImport_->raise();
}

}  // namespace vz
