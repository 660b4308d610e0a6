/*
 * Makes a drop-down button whose menu is rebuilt, each time it opens, from one text field of every
 * row of an active dataset. Picking an entry moves the dataset to the first row holding that text
 * and raises chosen(). Both reading and choosing go through WalkRows, which browses from the first
 * row with controls disabled.
 */
#include "app/PostOfficeList.h"

#include <QMenu>

#include "db/DataSet.h"
#include "db/DataSource.h"
#include "db/Field.h"
#include "widgets/ErrorGuard.h"
#include "widgets/TextConversion.h"

namespace vz {

namespace {

// An unset source, a source without a dataset, or a closed dataset all give no list.
TDataSet* OpenDataSet(TDataSource* source) {
  TDataSet* dataSet = source ? source->DataSet() : nullptr;
  return dataSet && dataSet->Active() ? dataSet : nullptr;
}

// Calls `visit` with the field of every row, in order, until it answers true; the dataset
// then stays on that row. Without such a row the dataset goes back where it was.
template <typename Visit>
bool WalkRows(TDataSet& dataSet, const std::string& fieldName, Visit visit) {
  TField* field = dataSet.FieldByName(fieldName);
  dataSet.CheckBrowseMode();
  const TBookmark start = dataSet.GetBookmark();
  dataSet.DisableControls();
  bool stopped = false;
  try {
    for (dataSet.First(); !dataSet.Eof() && !stopped;) {
      stopped = visit(*field);
      if (!stopped) dataSet.Next();
    }
    if (!stopped && !start.empty()) dataSet.GotoBookmark(start);
  } catch (...) {
    dataSet.EnableControls();
    throw;
  }
  dataSet.EnableControls();
  return stopped;
}

}  // namespace

TPostOfficeList::TPostOfficeList(QWidget* parent) : QToolButton(parent) {
  setArrowType(Qt::DownArrow);
  setPopupMode(QToolButton::InstantPopup);
  setFocusPolicy(Qt::NoFocus);
  auto* menu = new QMenu(this);
  setMenu(menu);
  // Filling at every opening makes the menu show the rows as they are at that moment.
  connect(menu, &QMenu::aboutToShow, this, [this] { RunGuarded(this, [this] { FillMenu(); }); });
  connect(menu, &QMenu::triggered, this,
          [this](QAction* action) { RunGuarded(this, [&] { Choose(action->text()); }); });
}

QStringList TPostOfficeList::Items() const {
  QStringList items;
  if (TDataSet* dataSet = OpenDataSet(source_)) {
    WalkRows(*dataSet, field_, [&](TField& field) {
      items.append(ToQString(field.AsString()));
      // False never stops the walk, so every row is read and the starting row restored.
      return false;
    });
  }
  return items;
}

bool TPostOfficeList::Choose(const QString& item) {
  TDataSet* dataSet = OpenDataSet(source_);
  if (!dataSet) return false;
  const std::string wanted = ToAnsi(item);
  if (!WalkRows(*dataSet, field_, [&](TField& field) { return field.AsString() == wanted; }))
    return false;
  emit chosen(item);
  return true;
}

void TPostOfficeList::FillMenu() {
  menu()->clear();
  for (const QString& item : Items()) menu()->addAction(item);
}

}  // namespace vz
