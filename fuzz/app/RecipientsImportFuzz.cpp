// Runs the address book's import of recipients on arbitrary bytes as the workbook, the way the
// operator runs it: the import panel over a `Clienti` with the program's fields and its
// BeforePost, the file given in the open dialog, every row read, mapped, converted and posted,
// the outcome told in a message box. `Clienti` is built from its layout in memory, so a run
// writes no table file. An input of even size maps the thirteen fields to the columns A to M,
// one of odd size leaves the letters empty so the header row maps the columns by name.
// Whatever the workbook holds, the import must end in its outcome or an Exception.
#include <QApplication>
#include <QLineEdit>
#include <cstdint>
#include <string>

#include "FuzzApplication.h"
#include "TempFolder.h"
#include "app/DataModule1.h"
#include "app/RecipientsImport.h"
#include "db/FieldDefs.h"
#include "layouts/TableLayouts.h"
#include "rtl/Exception.h"
#include "storage/ArnoDatabase.h"
#include "storage/ArnoTable.h"
#include "widgets/FileDialogs.h"
#include "widgets/MessageBoxes.h"

namespace {

// The panel's letter edits in the order of the mapping lines.
const char* const kLetterEdits[] = {
    "IDCodice",   "IDDescrizione", "IDIndirizzo",     "IDIndirizzo1",   "IDCap",
    "IDCitta",    "IDProvincia",   "IDCodiceFiscale", "IDDescrizione1", "IDDescrizione2",
    "IDContatto", "IDImporto",     "IDNCivico"};

// The recipients table as the data module makes it, over the field definitions of its layout
// instead of its file.
class Clienti {
 public:
  Clienti() {
    table_.SetName("Clienti");
    vz::AddLayoutFieldDefs(vz::ClientiLayout(), table_.FieldDefs());
    vz::CreateLayoutFields(vz::ClientiLayout().Fields, table_);
    table_.SetCheckKeyViolation(true);
    table_.BeforePost = vz::ClientiBeforePost;
    table_.SetDatabase(&database_);
    table_.Open();
  }
  vz::TArnoTable& Table() { return table_; }
  vz::TArnoDatabase& Database() { return database_; }

 private:
  vz::TArnoDatabase database_;
  vz::TArnoTable table_;
};

void SetLetters(vz::RecipientsImport& panel, bool byLetter) {
  char letter = 'A';
  for (const char* edit : kLetterEdits) {
    const QString text = byLetter ? QString(QChar(letter++)) : QString();
    panel.findChild<QLineEdit*>(QLatin1String(edit))->setText(text);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  vz::test::EnsureFuzzApplication<QApplication>();
  static const vz::TempFolder folder;
  const std::string workbook =
      folder.Write("Destinatari.xls", std::string(reinterpret_cast<const char*>(data), size));
  vz::SetFileDialogPresenter([path = QString::fromStdString(workbook)](
                                 QWidget*, const vz::FileDialogRequest&) { return path; });
  vz::ScopedMessagePresenter boxes([](QWidget*, const vz::MessageRequest&) { return true; });
  Clienti clienti;
  vz::RecipientsImport panel(nullptr);
  panel.SetClienti(clienti.Table(), clienti.Database());
  SetLetters(panel, size % 2 == 0);
  try {
    panel.Importadatidaexcel1Click();
  } catch (const vz::Exception&) {
  }
  return 0;
}
