/*
 * Tests the import progress window: its layout for each mix of counters and animation, the three
 * ways to cancel it, and its behaviour during a run driven by a cell importer. ImpProcessDisplay
 * creates the window only once a run has lasted a given delay. From then on the window is the
 * active modal widget, so other windows get no input, and Esc ends the run as canceled. The
 * display comes from the importer's display factory, which lets a test keep a pointer to it and
 * inspect the window from the after-record hook.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QTest>

#include "MemDataTarget.h"
#include "import/CellImporterFixture.h"
#include "widgets/FrmImpProcess.h"
#include "widgets/ImpProcessDisplay.h"

namespace vz::test {
namespace {

TEST(FrmImpProcessTest, LayoutFollowsTheCountersAndTheAnimation) {
  struct Case {
    bool counters, animation;
    int height, statusTop, cancelTop;
    bool panel;
  };
  // Sizes and positions are in pixels. Without the animation, the status line moves up from 56 to
  // 4 and Cancel from 80 to 28. Without the counters, the window loses 42 pixels when the
  // animation is shown (130 to 88) and 24 when it is not (85 to 61).
  const Case kCases[] = {
      {true, true, 130, 56, 80, true},
      {false, true, 88, 56, 55, false},
      {true, false, 85, 4, 28, true},
      {false, false, 61, 4, 28, false},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(testing::Message() << c.counters << c.animation);
    TfrmImpProcess window;
    window.Arrange(c.counters, c.animation);
    EXPECT_EQ(window.height(), c.height);
    EXPECT_EQ(window.lblStatus->y(), c.statusTop);
    EXPECT_EQ(window.btnCancel->y(), c.cancelTop);
    // isHidden is used because the window itself is never shown.
    EXPECT_EQ(!window.pnlCounters->isHidden(), c.panel);
    EXPECT_EQ(!window.Animation->isHidden(), c.animation);
  }
}

// Whichever parts a run shows, the operator sees each of them whole, Cancel above all.
TEST(FrmImpProcessTest, EveryLayoutShowsItsControlsWhole) {
  for (const bool counters : {true, false}) {
    for (const bool animation : {true, false}) {
      SCOPED_TRACE(testing::Message() << "counters " << counters << ", animation " << animation);
      TfrmImpProcess window;
      window.Arrange(counters, animation);
      // The progress bar is shown explicitly so that its place is checked along with the others.
      window.ProgressBar->show();  // as in a run with a row count
      const std::pair<const char*, QWidget*> kControls[] = {{"status line", window.lblStatus},
                                                            {"progress bar", window.ProgressBar},
                                                            {"Cancel", window.btnCancel},
                                                            {"counters", window.pnlCounters},
                                                            {"animation", window.Animation}};
      for (const auto& [name, control] : kControls) {
        // Hidden controls take no room, so only the shown ones must fit inside the window
        // rectangle.
        if (control->isHidden()) continue;
        EXPECT_TRUE(window.rect().contains(control->geometry()))
            << name << " at " << control->y() << ", " << control->height() << " high, in a window "
            << window.height() << " high";
      }
    }
  }
}

TEST(FrmImpProcessTest, CancelButtonEscAndCloseBoxRaiseTheFlag) {
  // Each action gets a fresh window, so Canceled starts false every time.
  const std::function<void(TfrmImpProcess&)> kActions[] = {
      [](TfrmImpProcess& w) { QTest::mouseClick(w.btnCancel, Qt::LeftButton); },
      [](TfrmImpProcess& w) { QTest::keyClick(&w, Qt::Key_Escape); },
      [](TfrmImpProcess& w) { w.close(); },
  };
  for (const auto& action : kActions) {
    TfrmImpProcess window;
    window.show();
    EXPECT_FALSE(window.Canceled());
    action(window);
    EXPECT_TRUE(window.Canceled());
  }
}

// Counts the input the window behind the import receives.
class OwnerWindow : public QWidget {
 public:
  int inputs = 0;

 protected:
  void keyPressEvent(QKeyEvent*) override { ++inputs; }
  void mousePressEvent(QMouseEvent*) override { ++inputs; }
};

// An import of five numbers into an in-memory target, with the progress window letting
// events through at every row and showing once the run has lasted `showDelay` ms.
struct NumberImport {
  // An in-memory target with one integer field, Numero, into which the cells of column A are
  // mapped.
  std::unique_ptr<TDataSet> target = NewMemDataTarget({TargetField{"Numero", ftInteger}});
  CellImporter importer;
  ImpProcessDisplay* display = nullptr;

  explicit NumberImport(int showDelay) {
    importer.SetDataSet(target.get());
    // The factory keeps the raw pointer it hands out, so the hooks can reach the display while the
    // importer holds the unique_ptr.
    importer.SetDisplayFactory([this, showDelay] {
      auto made = std::make_unique<ImpProcessDisplay>(0, showDelay);
      display = made.get();
      return made;
    });
    importer.SetRows({{"1"}, {"2"}, {"3"}, {"4"}, {"5"}});
    importer.Mappings().Add("Numero='A'");
  }
};

TEST(FrmImpProcessTest, AShortRunEndsBeforeAnyWindowShows) {
  // The five rows are expected to finish within 250 ms, so no window appears and the run ends
  // executed with all five rows added.
  NumberImport run(250);
  bool sawWindow = false;
  run.importer.OnAfterRecordEvent = [&](TImportBaseComponent&, bool&) {
    sawWindow = sawWindow || run.display->Window() != nullptr;
  };
  run.importer.Execute();
  EXPECT_FALSE(sawWindow);
  EXPECT_EQ(run.importer.Statistic().Result, irExecuted);
  EXPECT_EQ(run.target->RecordCount(), 5);
}

TEST(FrmImpProcessTest, EscDuringARunStopsItAndTheOwnerGetsNoInput) {
  OwnerWindow owner;
  owner.resize(200, 100);
  owner.show();
  // The owner must be exposed before the run so that the input sent to it later would actually be
  // delivered.
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&owner));
  NumberImport run(100);
  CellImporter& importer = run.importer;
  bool sawWindow = false;
  // Row 1 sleeps 150 ms, past the 100 ms delay, so the window is up by row 2. At row 2 the hook
  // types into the owner, clicks it, and then presses Esc on the progress window.
  importer.OnAfterRecordEvent = [&](TImportBaseComponent& sender, bool&) {
    if (sender.Statistic().TotalImported == 1) {
      EXPECT_EQ(run.display->Window(), nullptr) << "no window before the run lasts";
      // The first row takes longer than the delay, so the window shows at the second.
      QTest::qSleep(150);
    }
    if (sender.Statistic().TotalImported != 2) return;
    TfrmImpProcess* window = run.display->Window();
    ASSERT_NE(window, nullptr);
    // The window counts as seen only if it is visible and is also the active modal widget.
    sawWindow = window->isVisible() && QApplication::activeModalWidget() == window;
    QTest::keyClick(owner.windowHandle(), Qt::Key_A);
    QTest::mouseClick(owner.windowHandle(), Qt::LeftButton, {}, QPoint(10, 10));
    QTest::keyClick(window->windowHandle(), Qt::Key_Escape);
  };
  importer.Execute();
  EXPECT_TRUE(sawWindow);
  EXPECT_EQ(importer.Statistic().Result, irCanceled);
  // Esc at row 2 stops the run there: two rows are imported and added, the result is canceled, and
  // the owner received neither the key nor the click.
  EXPECT_EQ(importer.Statistic().TotalImported, 2);
  EXPECT_EQ(importer.Statistic().TotalAdded, 2);
  EXPECT_EQ(owner.inputs, 0);
  EXPECT_EQ(QApplication::activeModalWidget(), nullptr) << "the window is gone after the run";
  // After the run the owner takes input again, so the modal block ended when the window went away.
  QTest::keyClick(owner.windowHandle(), Qt::Key_A);
  EXPECT_EQ(owner.inputs, 1);
}

}  // namespace
}  // namespace vz::test
