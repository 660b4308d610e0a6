// The municipality picker over a short "Comuni.d", driven as the operator does: its list and
// its orders, the three ways of inserting, and what a missing or empty list does.
#include <QElapsedTimer>
#include <QHelpEvent>
#include <QPushButton>
#include <QToolTip>
#include <filesystem>

#include "AnagaClientiFixture.h"

namespace vz::test {
namespace {

class FormComuniTest : public AnagaClientiFixture {
 protected:
  // Shows a new picker modally, as the address book does, and hands it to `drive`; a picker
  // `drive` left open is closed.
  void OpenPicker(const std::function<void(TFormComuni&)>& drive) {
    auto* made = new TFormComuni(&Window());
    bool driven = false;
    OnNextModal([&](QWidget* modal) {
      auto* picker = qobject_cast<TFormComuni*>(modal);
      driven = picker == made;
      if (driven) drive(*picker);
      if (modal->isVisible()) qobject_cast<QDialog*>(modal)->reject();
    });
    made->exec();
    Settle();
    EXPECT_TRUE(driven);
  }
  static QStringList Names(TFormComuni& picker) {
    QStringList names;
    TDataSet& comuni = picker.Comuni();
    for (comuni.First(); !comuni.Eof(); comuni.Next())
      names.append(ToQString(comuni.FieldByName("COMUNE")->AsString()));
    return names;
  }
  static void Inserisci(TFormComuni& picker) {
    picker.findChild<QPushButton*>(QStringLiteral("SpeedButton1"))->click();
    Settle();
  }
  // The address book's fields the picker writes, of the current recipient.
  std::vector<std::string> Place() {
    return {Clienti().FieldByName("Citta")->AsString(), Clienti().FieldByName("Cap")->AsString(),
            Clienti().FieldByName("Provincia")->AsString()};
  }
};

const QString kCastelnuovo = QStringLiteral("CASTELNUOVO DI VAL DI CECINA");

TEST_F(FormComuniTest, OpensSortedByNameAndATitleClickSortsForThatOpeningOnly) {
  const struct {
    int column;
    QStringList names;
  } kCases[] = {{2, {"ROMA", "MILANO", kCastelnuovo}},
                {1, {"MILANO", kCastelnuovo, "ROMA"}},
                {0, {kCastelnuovo, "MILANO", "ROMA"}}};
  OpenPicker([&](TFormComuni& picker) {
    EXPECT_EQ(picker.windowTitle(), "Comuni");
    EXPECT_EQ(picker.size(), QSize(298, 287));
    const QStringList titles = {"Comune", "PR", "Cap"};
    for (int column = 0; column < titles.size(); ++column) {
      EXPECT_EQ(
          picker.Grid().model()->headerData(column, Qt::Horizontal, Qt::DisplayRole).toString(),
          titles[column]);
    }
    EXPECT_EQ(Names(picker), (QStringList{kCastelnuovo, "MILANO", "ROMA"}));
    for (const auto& c : kCases) {
      SCOPED_TRACE(c.column);
      ClickTitle(picker.Grid(), c.column);
      EXPECT_EQ(Names(picker), c.names);
    }
    ClickTitle(picker.Grid(), 2);
  });
  OpenPicker([&](TFormComuni& picker) {
    EXPECT_EQ(Names(picker), (QStringList{kCastelnuovo, "MILANO", "ROMA"}));
  });
}

// The name column keeps its narrow width: a name it cuts is read whole in the tooltip over its
// cell, a name it shows whole gets none.
TEST_F(FormComuniTest, ANameTheColumnCutsIsShownWholeInTheTooltipOverItsCell) {
  const QString kLong = QStringLiteral("SAN VALENTINO IN ABRUZZO CITERIORE");
  WriteComuni({{"ROMA", "RM", "00184"}, {"SAN VALENTINO IN ABRUZZO CITERIORE", "PE", "65020"}});
  const struct {
    int row;
    QString tip;
  } kCases[] = {{0, QString()}, {1, kLong}};
  OpenPicker([&](TFormComuni& picker) {
    QTableView* view = picker.Grid().view();
    ASSERT_GT(view->fontMetrics().horizontalAdvance(kLong), view->columnWidth(0));
    for (const auto& c : kCases) {
      SCOPED_TRACE(c.row);
      const QPoint cell = view->visualRect(view->model()->index(c.row, 0)).center();
      QHelpEvent hover(QEvent::ToolTip, cell, view->viewport()->mapToGlobal(cell));
      QApplication::sendEvent(view->viewport(), &hover);
      EXPECT_EQ((QToolTip::isVisible() ? QToolTip::text() : QString()).toStdString(),
                c.tip.toStdString());
      // Qt hides a tip some 300 ms after it is told to, so a tip that is still up as the request
      // returns may be on its way out; the operator needs it to stay while the pointer rests.
      QElapsedTimer since;
      since.start();
      QString seen;
      // Ends at the first change or once the hide delay is well past.
      EXPECT_TRUE(QTest::qWaitFor(
          [&] {
            seen = QToolTip::isVisible() ? QToolTip::text() : QString();
            return seen != c.tip || since.elapsed() > 700;
          },
          10000));
      EXPECT_EQ(seen.toStdString(), c.tip.toStdString()) << "after " << since.elapsed() << " ms";
    }
    QToolTip::hideText();
  });
}

TEST_F(FormComuniTest, ButtonDoubleClickAndEnterCopyThePlaceIntoTheRecipientWithoutPosting) {
  enum How { Button, DoubleClick, Enter };
  const struct {
    How how;
    int row;
    std::vector<std::string> place;
  } kCases[] = {{Button, 0, {"CASTELNUOVO DI VAL DI CEC", "56041", "PI"}},
                {DoubleClick, 1, {"MILANO", "20121", "MI"}},
                {Enter, 2, {"ROMA", "00184", "RM"}}};
  const std::string stored = FileBytes();
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.row);
    OpenPicker([&](TFormComuni& picker) {
      QAbstractItemView* view = picker.Grid().view();
      for (int i = 0; i < c.row; ++i) QTest::keyClick(view, Qt::Key_Down);
      const QPoint center = view->visualRect(view->model()->index(c.row, 0)).center();
      switch (c.how) {
        case Button:
          Inserisci(picker);
          break;
        case DoubleClick:
          // The platform sends a press before the double click.
          QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, center);
          QTest::mouseDClick(view->viewport(), Qt::LeftButton, {}, center);
          break;
        case Enter:
          QTest::keyClick(view, Qt::Key_Return);
          break;
      }
      Settle();
      EXPECT_FALSE(picker.isVisible());
    });
    EXPECT_EQ(Clienti().State(), dsEdit);
    EXPECT_EQ(Place(), c.place);
    EXPECT_EQ(Clienti().FieldByName("Descrizione")->AsString(), "Rossi");
    Clienti().Cancel();
  }
  EXPECT_EQ(FileBytes(), stored);
}

TEST_F(FormComuniTest, ChiudiLeavesTheRecipientAlone) {
  OpenPicker([&](TFormComuni& picker) {
    picker.findChild<QPushButton*>(QStringLiteral("SpeedButton2"))->click();
    Settle();
    EXPECT_FALSE(picker.isVisible());
  });
  EXPECT_EQ(Clienti().State(), dsBrowse);
  EXPECT_EQ(Place(), (std::vector<std::string>{"Como", "10121", "BO"}));
}

TEST_F(FormComuniTest, AnEmptyAddressBookGetsANewRecipientHoldingOnlyThePlace) {
  Clienti().ClearAllRecords();
  OpenPicker([&](TFormComuni& picker) { Inserisci(picker); });
  EXPECT_EQ(Clienti().State(), dsInsert);
  EXPECT_EQ(Place(), (std::vector<std::string>{"CASTELNUOVO DI VAL DI CEC", "56041", "PI"}));
  EXPECT_EQ(Clienti().FieldByName("Descrizione")->AsString(), "");
  Clienti().Cancel();
}

TEST_F(FormComuniTest, AMissingOrEmptyListIsReportedOnceAndChangesNothing) {
  const struct {
    const char* name;
    bool missing;
    size_t openingErrors;
  } kCases[] = {{"missing", true, 1}, {"empty", false, 0}};
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    if (c.missing)
      std::filesystem::remove(Folder() / "Comuni.d");
    else
      WriteComuni({});
    boxes_.clear();
    OpenPicker([&](TFormComuni& picker) {
      picker.FormActivate();  // becoming active again
      ASSERT_EQ(boxes_.size(), c.openingErrors);
      if (c.missing) {
        EXPECT_EQ(boxes_[0].kind, MessageKind::Error);
        EXPECT_TRUE(boxes_[0].text.contains(QStringLiteral("Comuni.d")))
            << boxes_[0].text.toStdString();
      }
      Inserisci(picker);
      EXPECT_TRUE(picker.isVisible());
    });
    ASSERT_EQ(boxes_.size(), c.openingErrors + 1);
    EXPECT_EQ(boxes_.back().kind, MessageKind::Warning);
    EXPECT_EQ(Clienti().State(), dsBrowse);
    EXPECT_EQ(Place(), (std::vector<std::string>{"Como", "10121", "BO"}));
  }
}

}  // namespace
}  // namespace vz::test
