/*
 * Prints and previews the card batch through report templates. CardPrints binds repDBDataset1_ to
 * the batch's Raccomanda dataset and the report's value callback to repReport1GetValue. That
 * callback computes the type, the first and last references, the date, the company fields, the
 * page count and visibility. Each print first loads its template, names the job and binds the
 * dataset with a record range. Whole-batch prints then drop an incomplete first or last card.
 * Printing the current card can continue the batch with Nuovo. The A4 label sheet adds blank cards
 * at the head, and they are removed again whatever happens. StampaDistinta stores primaRaccoma_
 * and secondaRaccoma_ for the callback to return.
 */
#include "app/CardPrints.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

#include "app/CardBatch.h"
#include "db/Field.h"
#include "rtl/DateTime.h"
#include "rtl/Numbers.h"
#include "rtl/Text.h"

namespace vz {

// A print's template and what its job shows the operator in the print queue.
struct CardPrintTemplate {
  const char* file;
  const char* job;
};

namespace {

// The name under which each template receives the cards.
const char kDatasetName[] = "repDBDataset1";
const CardPrintTemplate kCartolina = {"Brelico.fr3", "Cartoline"};
const CardPrintTemplate kFoglioA4 = {"Brelico-A4.fr3", "Etichette A4"};
const CardPrintTemplate kDistinta = {"Distinta-Italia.fr3", "Distinta"};
const CardPrintTemplate kIndirizzi = {"Indirizzi.fr3", "Indirizzi"};

std::string Text(TDataSet& data, const char* field) {
  return data.FieldByName(field)->AsString();
}

bool Incompleta(TDataSet& cards) {
  return Text(cards, "Destinatario").empty() || Text(cards, "Des_Indirizzo").empty();
}

// The dispatch type; when a loaded card carries more than one, the last of the three wins.
std::string TipoRaccomandata(TDataSet& cards) {
  std::string tipo;
  for (const char* name : {"Raccomandata", "Pacco", "Assicurata"}) {
    // No early break: if "Raccomandata" and "Assicurata" are both set, "Assicurata" is returned. A
    // card with no type gives empty text.
    if (cards.FieldByName(name)->AsBoolean()) tipo = name;
  }
  return tipo;
}

std::string DataSistema(TDataSet& cards) {
  const TField& data = *cards.FieldByName("DataSpedizione");
  // A null date gives empty text rather than a formatted default date.
  return data.IsNull() ? std::string() : DateToStr(data.AsDateTime());
}

std::string Azienda(TDataSet* azienda, const char* field) {
  // No company dataset, a closed one or an empty one gives empty text for both company fields.
  if (azienda == nullptr || !azienda->Active() || azienda->IsEmpty()) return {};
  return Text(*azienda, field);
}

}  // namespace

QString PrintJobName(const char* what) {
  // The job name reads, for example, "Vorzano - Cartoline".
  return QStringLiteral("Vorzano - ") + QString::fromUtf8(what);
}

void PulisciEstremi(TDataSet& cards) {
  cards.First();
  // Only the first and the last card are checked; incomplete cards in between stay. The emptiness
  // check comes first so that an empty batch is never read.
  if (!cards.IsEmpty() && Incompleta(cards)) cards.Delete();
  if (cards.IsEmpty()) return;
  cards.Last();
  // A one-card batch whose card is complete is checked twice and kept; an incomplete one is
  // deleted at First and we return.
  if (Incompleta(cards)) cards.Delete();
}

std::string RiferimentoCartolina(TDataSet& cards) {
  const TField& digit = *cards.FieldByName("CodiceControllo");
  std::string reference = Text(cards, "NumRaccomandata");
  // "01234567890" with digit 7 gives "01234567890-7"; a null digit leaves the number alone.
  if (!digit.IsNull()) reference.append("-").append(IntToStr(digit.AsInteger()));
  return reference;
}

CardPrints::CardPrints(CardBatch& batch, QString programFolder)
    : batch_(batch), programFolder_(std::move(programFolder)), repDBDataset1_(&batch.Raccomanda()) {
  report_.OnGetValue = [this](const std::string& name, Variant& value) {
    repReport1GetValue(name, value);
  };
}

QString TemplatePath(const QString& name, const QString& programFolder) {
  // A name that already names an existing file is used as it is; otherwise it is looked up in the
  // program folder or, if none was given, beside the executable.
  if (QFileInfo(name).isFile()) return name;
  const QString folder =
      programFolder.isEmpty() ? QCoreApplication::applicationDirPath() : programFolder;
  return QDir(folder).filePath(name);
}

void CardPrints::Load(const CardPrintTemplate& print, ReportRange range) {
  report_.LoadFromFile(TemplatePath(QString::fromLatin1(print.file), programFolder_));
  report_.SetJobName(PrintJobName(print.job));
  report_.SetDataSet(QString::fromLatin1(kDatasetName), &repDBDataset1_, range);
}

bool CardPrints::StampaCartolinaCorrente() {
  TMemData& cards = batch_.Raccomanda();
  // Any pending edit is ended first, so the report reads the settled card. The number is read
  // before printing.
  cards.CheckBrowseMode();
  const std::string number = Text(cards, "NumRaccomandata");
  Load(kCartolina, ReportRange::CurrentRecord);
  report_.PrepareReport();
  if (!report_.Print()) return false;
  // The batch continues only after the last card, and only if it has a number. Printing card 3 of
  // 5 returns false and adds nothing.
  if (number.empty() || cards.RecordCount() != cards.RecNo()) return false;
  // Whatever Nuovo raises reaches the caller after the card has already printed.
  batch_.Nuovo();
  return true;
}

// The template is loaded before the clean-up, so a template that cannot be read leaves the
// batch untouched.
void CardPrints::PreviewBatch(const CardPrintTemplate& print) {
  TMemData& cards = batch_.Raccomanda();
  if (cards.IsEmpty()) return;
  Load(print, ReportRange::AllRecords);
  // The clean-up comes after loading and before preparing, so it never runs when the template
  // fails.
  PulisciEstremi(cards);
  report_.PrepareReport();
  report_.ShowPreparedReport(previewParent_);
}

void CardPrints::StampaTutteLeCartoline() {
  PreviewBatch(kCartolina);
}

void CardPrints::StampaIndirizzi() {
  PreviewBatch(kIndirizzi);
}

void CardPrints::StampaDistinta() {
  TMemData& cards = batch_.Raccomanda();
  if (cards.IsEmpty()) return;
  Load(kDistinta, ReportRange::AllRecords);
  PulisciEstremi(cards);
  cards.First();
  // Both references are read after the clean-up, from the remaining first and last cards. The
  // report gets them as PrimaRaccoma and SecondaRaccoma.
  primaRaccoma_ = RiferimentoCartolina(cards);
  cards.Last();
  secondaRaccoma_ = RiferimentoCartolina(cards);
  report_.PrepareReport();
  report_.ShowPreparedReport(previewParent_);
}

bool CardPrints::StampaFoglioA4(int blanks) {
  TMemData& cards = batch_.Raccomanda();
  if (cards.IsEmpty()) return false;
  Load(kFoglioA4, ReportRange::AllRecords);
  PulisciEstremi(cards);
  PrintBlankLabels(blanks);
  return true;
}

// The blank labels are cards without recipient at the head of the batch; they are counted
// as they are posted, so whatever fails, exactly those are taken out again.
void CardPrints::PrintBlankLabels(int blanks) {
  TMemData& cards = batch_.Raccomanda();
  int posted = 0;
  auto removeBlanks = [&] {
    // A failure in the middle of Insert/Post leaves a pending record, which is cancelled before
    // the deletions.
    if (cards.State() != dsBrowse) cards.Cancel();
    cards.First();
    // Deletes from the head exactly as many cards as were posted, stopping early if the batch runs
    // out.
    for (; posted > 0 && !cards.IsEmpty(); --posted) cards.Delete();
  };
  try {
    cards.First();
    for (int i = 0; i < blanks; ++i) {
      // Each Insert goes before the current record, which after the first pass is the blank just
      // posted. All blanks therefore stay ahead of the real cards.
      cards.Insert();
      cards.Post();
      ++posted;
    }
    report_.PrepareReport();
    report_.ShowPreparedReport(previewParent_);
  } catch (...) {
    removeBlanks();
    throw;
  }
  removeBlanks();
}

void CardPrints::repReport1GetValue(const std::string& name, Variant& value) {
  TMemData& cards = batch_.Raccomanda();
  // Names are matched ignoring case; an unknown name leaves value as it was.
  if (SameText(name, "TipoRaccomandata")) {
    value = Variant::FromAnsi(TipoRaccomandata(cards));
  } else if (SameText(name, "PrimaRaccoma")) {
    value = Variant::FromAnsi(primaRaccoma_);
  } else if (SameText(name, "SecondaRaccoma")) {
    value = Variant::FromAnsi(secondaRaccoma_);
  } else if (SameText(name, "DataSistema")) {
    value = Variant::FromAnsi(DataSistema(cards));
  } else if (SameText(name, "RagioneSociale")) {
    value = Variant::FromAnsi(Azienda(azienda_, "Descrizione"));
  } else if (SameText(name, "CodiceSAP")) {
    value = Variant::FromAnsi(Azienda(azienda_, "CodiceSap"));
  } else if (SameText(name, "TotalePagine")) {
    // The record count, but 1 for an empty batch.
    value = Variant(static_cast<int32_t>(cards.IsEmpty() ? 1 : cards.RecordCount()));
  } else if (SameText(name, "Visibile")) {
    // 0 for a card without recipient, such as the blank labels from PrintBlankLabels.
    value = Variant(static_cast<int32_t>(Text(cards, "Destinatario").empty() ? 0 : 1));
  }
}

}  // namespace vz
