#pragma once
// A small batch over the in-memory dataset bound to a data source, a window to put controls in,
// and a message presenter that records the boxes instead of showing them.
#include <QTest>
#include <QWidget>
#include <string>
#include <vector>

#include "db/DataSource.h"
#include "tests/memdata/MemDataFixture.h"
#include "widgets/MessageBoxes.h"

namespace vz::test {

// The memdata tests' batch (Nome string 12, Importo currency, Pezzi integer, Urgente Boolean,
// Giorno date), open and shown through `source`.
struct BoundBatch : Batch {
  TDataSource source;

  BoundBatch() {
    data.Open();
    source.SetDataSet(&data);
  }
  ~BoundBatch() { source.SetDataSet(nullptr); }

  // Appends and posts rows with the given names.
  void AddNames(std::initializer_list<const char*> names) {
    for (const char* name : names) Add(name);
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
