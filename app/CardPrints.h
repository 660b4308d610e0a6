#pragma once
// The prints of the card batch: the current card on the label printer, all cards, the A4
// label sheet after a number of blank labels, the dispatch list and the address sheet, with
// the report variables the templates ask for while they are prepared. No window here: the
// main window calls these from its handlers and moves the focus after a follow-on card.
#include <QString>
#include <string>

#include "report/DataSetReportSource.h"
#include "report/Report.h"

class QWidget;

namespace vz {

class CardBatch;
struct CardPrintTemplate;
class TDataSet;
class Variant;

// Removes the incomplete card (no `Destinatario` or no `Des_Indirizzo`) at each end of
// `cards`, first card then last, posting a card being edited; cards inside the batch stay.
void PulisciEstremi(TDataSet& cards);

// A card's reference as the dispatch list shows it: `NumRaccomandata`, "-" and
// `CodiceControllo`; a card without check digit gives the number alone.
std::string RiferimentoCartolina(TDataSet& cards);

// The path the template `name` is read from: the bare name when the current directory holds
// it, else the file in `programFolder` (empty: the folder of the program file), which may not
// exist.
QString TemplatePath(const QString& name, const QString& programFolder);

// The name a print of the program goes to the print queue under, and its PDF's title: the
// program's name and `what` (UTF-8) it prints, as in "Vorzano - Distinta".
QString PrintJobName(const char* what);

class CardPrints {
 public:
  // `batch` is not owned and must outlive this object. Templates are looked up in the
  // current directory, then in `programFolder` (empty: the folder of the program file).
  explicit CardPrints(CardBatch& batch, QString programFolder = QString());
  CardPrints(const CardPrints&) = delete;
  CardPrints& operator=(const CardPrints&) = delete;

  Report& repReport1() { return report_; }

  void SetProgramFolder(QString folder) { programFolder_ = std::move(folder); }
  const QString& ProgramFolder() const { return programFolder_; }

  // The company table (its current record gives `RagioneSociale` and `CodiceSAP`); not
  // owned; null, closed or empty gives empty texts.
  void SetAzienda(TDataSet* azienda) { azienda_ = azienda; }

  // Parent of the preview windows.
  void SetPreviewParent(QWidget* parent) { previewParent_ = parent; }

  // Each print raises the report engine's errors (a template missing or unreadable names
  // the file) and the batch's own. A template that cannot be loaded changes nothing.

  // Posts the card being edited and prints it at once. When it is the last card and has a
  // number, appends the card that follows it (CardBatch::Nuovo, whose errors it raises
  // after the print) and returns true: the caller moves the focus to the recipient. A print
  // the operator cancels (the PDF file dialog) appends nothing and returns false.
  bool StampaCartolinaCorrente();
  // All cards after the end-card clean-up, in the preview; nothing on an empty batch.
  void StampaTutteLeCartoline();
  // The address sheet, likewise.
  void StampaIndirizzi();
  // The dispatch list, likewise; sets PrimaRaccoma and SecondaRaccoma from its end cards.
  void StampaDistinta();
  // The A4 label sheet whose first `blanks` labels stay empty, in the preview. The blank
  // cards it puts at the head of the batch are removed again, also when the print fails.
  // Returns false (nothing done) on an empty batch.
  bool StampaFoglioA4(int blanks);

  // The report's value event: answers the report variables (names without regard to case)
  // for the card the report stands on; other names keep `value`.
  void repReport1GetValue(const std::string& name, Variant& value);

  const std::string& PrimaRaccoma() const { return primaRaccoma_; }
  const std::string& SecondaRaccoma() const { return secondaRaccoma_; }

 private:
  void Load(const CardPrintTemplate& print, ReportRange range);
  void PreviewBatch(const CardPrintTemplate& print);
  void PrintBlankLabels(int blanks);

  CardBatch& batch_;
  QString programFolder_;
  TDataSet* azienda_ = nullptr;
  QWidget* previewParent_ = nullptr;
  DataSetReportSource repDBDataset1_;
  Report report_;
  std::string primaRaccoma_;
  std::string secondaRaccoma_;
};

}  // namespace vz
