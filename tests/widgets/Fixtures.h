#pragma once
// A small card batch over the in-memory dataset, a window to put controls in, and a message
// presenter that records the boxes instead of showing them.
#include <QTest>
#include <QWidget>
#include <string>
#include <vector>

#include "db/BooleanField.h"
#include "db/DataSource.h"
#include "db/DateTimeFields.h"
#include "db/NumericFields.h"
#include "db/StringFields.h"
#include "memdata/MemData.h"
#include "widgets/MessageBoxes.h"

namespace vz::test {

template <typename F>
F* AddField(TDataSet& dataSet, const std::string& name, int size = 0) {
  auto* field = new F(&dataSet);
  field->SetFieldName(name);
  if (size > 0) field->SetSize(size);
  field->SetDataSet(&dataSet);
  return field;
}

// An open dataset "Batch" (Nome string 12, Urgente Boolean, Importo currency, Pezzi integer,
// Giorno date) shown through `source`.
struct Batch {
  TMemData data;
  TDataSource source;
  TStringField* nome;
  TBooleanField* urgente;
  TCurrencyField* importo;
  TIntegerField* pezzi;
  TDateField* giorno;

  Batch() {
    data.SetName("Batch");
    nome = AddField<TStringField>(data, "Nome", 12);
    urgente = AddField<TBooleanField>(data, "Urgente");
    importo = AddField<TCurrencyField>(data, "Importo");
    pezzi = AddField<TIntegerField>(data, "Pezzi");
    giorno = AddField<TDateField>(data, "Giorno");
    data.Open();
    source.SetDataSet(&data);
  }
  ~Batch() { source.SetDataSet(nullptr); }

  // Appends and posts rows with the given names.
  void AddNames(std::initializer_list<const char*> names) {
    for (const char* name : names) {
      data.Append();
      nome->SetAsString(name);
      data.Post();
    }
  }
};

// A shown, active top-level window; controls are added by the test.
struct TestWindow : QWidget {
  // Shows the window and waits until it holds the focus; false when it never did.
  bool ShowActive() {
    show();
    activateWindow();
    return QTest::qWaitForWindowActive(this);
  }
};

// Records every box; questions get `answer`.
struct MessageLog {
  std::vector<MessageRequest> boxes;
  bool answer = true;
  ScopedMessagePresenter scope{[this](QWidget*, const MessageRequest& request) {
    boxes.push_back(request);
    return answer;
  }};
};

}  // namespace vz::test
