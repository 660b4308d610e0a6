#pragma once
// The program started over a temporary folder whose "Clienti.d" holds three recipients and
// whose "Comuni.d" holds a short list of municipalities, with the helpers to open the address
// book from the main window and drive it as the operator does.
#include <QPushButton>
#include <QToolButton>
#include <array>
#include <string>
#include <vector>

#include "FormPrincipaleFixture.h"
#include "TempFolder.h"
#include "app/AnagaClienti.h"
#include "app/FormComuni.h"
#include "layouts/TableLayouts.h"
#include "storage/ArnoDatabase.h"
#include "widgets/DBGrid.h"
#include "widgets/DBGridHeader.h"
#include "widgets/DBGridModel.h"
#include "widgets/DBGridView.h"
#include "widgets/DBInspector.h"
#include "widgets/SpeedBar.h"

namespace vz::test {

// One recipient as the fixture stores it; each column orders the three differently.
struct Recipient {
  const char* numero;
  const char* descrizione;
  const char* indirizzo;
  const char* cap;
  const char* citta;
  const char* provincia;
  const char* telefono;
  double importo;
};

inline constexpr Recipient kRecipients[] = {
    {"N3", "Rossi", "Via Roma 1", "10121", "Como", "BO", "01", 3},
    {"N2", "Bianchi", "Piazza Italia 5", "80134", "Ancona", "CA", "03", 1},
    {"N1", "Verdi", "Corso Dante 3", "50122", "Bari", "AG", "02", 2}};

class AnagaClientiFixture : public FormPrincipaleFixture {
 protected:
  AnagaClientiFixture() {
    WriteComuni({{"ROMA", "RM", "00184"},
                 {"MILANO", "MI", "20121"},
                 {"CASTELNUOVO DI VAL DI CECINA", "PI", "56041"}});
    TDataSet& clienti = Clienti();
    for (const Recipient& r : kRecipients) {
      clienti.Append();
      const std::pair<const char*, const char*> texts[] = {
          {"Numero", r.numero},       {"Descrizione", r.descrizione},
          {"Indirizzo", r.indirizzo}, {"Cap", r.cap},
          {"Citta", r.citta},         {"Provincia", r.provincia},
          {"Telefono", r.telefono}};
      for (const auto& [field, text] : texts) clienti.FieldByName(field)->SetAsString(text);
      clienti.FieldByName("ImportoEsecutore")->SetAsFloat(r.importo);
      clienti.Post();
    }
    program_->DataModule().ArnoDatabase1->ApplyChanges();
    Restart();
  }

  // Writes "Comuni.d" with one municipality per row (name, province, postcode), numbered by
  // the table.
  void WriteComuni(std::initializer_list<std::array<const char*, 3>> rows) {
    TArnoTable comuni;
    AddLayoutFieldDefs(ComuniLayout(), comuni.FieldDefs());
    comuni.Open();
    for (const auto& row : rows) {
      comuni.Append();
      for (int i = 0; i < 3; ++i) comuni.Fields(i + 1)->SetAsString(row[static_cast<size_t>(i)]);
      comuni.Post();
    }
    comuni.SaveToTableFile((Folder() / "Comuni.d").string());
  }

  TArnoTable& Clienti() { return *program_->DataModule().Clienti; }

  // Opens the address book with "Destinatari" and hands it to `drive`.
  void OpenRubrica(const std::function<void(TAnagaClienti&)>& drive) {
    WhileModal(Control<QPushButton>("Destinatari"), [&](QDialog& window) {
      auto* rubrica = qobject_cast<TAnagaClienti*>(&window);
      ASSERT_NE(rubrica, nullptr);
      drive(*rubrica);
    });
  }
  static QToolButton* Command(TAnagaClienti& window, const char* caption) {
    QToolButton* button = window.Bar().button(QString::fromUtf8(caption));
    EXPECT_NE(button, nullptr) << caption;
    return button;
  }
  static void Press(TAnagaClienti& window, const char* caption) {
    Command(window, caption)->click();
    Settle();
  }
  // Gives the focus to the inspector row of `field` and types `text` at its end.
  static void TypeInto(TAnagaClienti& window, const char* field, const char* text) {
    ASSERT_TRUE(window.Inspector().focusField(field)) << field;
    Settle();
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_End);
    QTest::keyClicks(QApplication::focusWidget(), QString::fromUtf8(text));
  }
  // A click on the title of `column` of `grid`.
  static void ClickTitle(DBGrid& grid, int column) {
    DBGridHeader* header = grid.header();
    const QPoint point(header->sectionViewportPosition(column) + header->sectionSize(column) / 2,
                       4);
    QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, point);
    Settle();
  }
  // Clicks the grid row of the `index`-th recipient (from 0) of the table's order; the three
  // recipients all fit the grid.
  static void ClickRow(TAnagaClienti& window, int index) {
    QAbstractItemView* view = window.Grid().view();
    const QPoint center = view->visualRect(view->model()->index(index, 0)).center();
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, center);
    Settle();
  }
  // Opens the picker with the "Località" row's button, moves `steps` rows down its list and
  // presses "&Inserisci".
  static void PickComune(TAnagaClienti& window, int steps) {
    bool picked = false;
    OnNextModal([&](QWidget* modal) {
      auto* picker = qobject_cast<TFormComuni*>(modal);
      if (picker == nullptr) {
        ADD_FAILURE() << "no picker opened";
        modal->close();
        return;
      }
      EXPECT_EQ(FormComuni.data(), picker);  // the program's reference follows the new picker
      for (int i = 0; i < steps; ++i) QTest::keyClick(picker->Grid().view(), Qt::Key_Down);
      picker->findChild<QPushButton*>(QStringLiteral("SpeedButton1"))->click();
      picked = true;
    });
    const int row = window.Inspector().rowOfField("Citta");
    window.Inspector().editButton(row)->click();
    Settle();
    EXPECT_TRUE(picked);
  }

  // `field` of every recipient, in the table's order.
  std::vector<std::string> Column(const char* field) {
    std::vector<std::string> values;
    TDataSet& clienti = Clienti();
    const int current = clienti.RecNo();
    for (clienti.First(); !clienti.Eof(); clienti.Next())
      values.push_back(clienti.FieldByName(field)->AsString());
    if (current > 0) clienti.SetRecNo(current);
    return values;
  }
  // `field` of every recipient stored in "Clienti.d", in the file's order.
  std::vector<std::string> Stored(const char* field) { return StoredValues("Clienti.d", field); }
  std::string FileBytes() { return ReadFile((Folder() / "Clienti.d").string()); }
};

}  // namespace vz::test
