/*
 * Fills a combo box from a read-only field link by walking the whole listed dataset each time the
 * popup opens, keeping every record's bookmark as item data. Activating an entry jumps the dataset
 * to that bookmark. hidePopup then reports one event-loop turn later whether that jump succeeded.
 * open_ and chosen_ carry one opening's state from showPopup through choose to hidePopup.
 */
#include "widgets/DBLookupComboBox.h"

#include <QTimer>

#include "db/DataSet.h"
#include "db/Field.h"
#include "widgets/ErrorGuard.h"
#include "widgets/FieldDataLink.h"
#include "widgets/TextConversion.h"

namespace vz {
namespace {

QByteArray ToBytes(const TBookmark& bookmark) {
  return QByteArray(reinterpret_cast<const char*>(bookmark.data()),
                    static_cast<qsizetype>(bookmark.size()));
}

TBookmark ToBookmark(const QByteArray& bytes) {
  return TBookmark(bytes.begin(), bytes.end());
}

// Keeps the data-aware controls of a dataset still while the list walks it.
class ControlsDisabled {
 public:
  // Disabling in the constructor and enabling in the destructor restores the controls even when
  // the walk raises midway.
  explicit ControlsDisabled(TDataSet& dataSet) : dataSet_(dataSet) { dataSet_.DisableControls(); }
  ~ControlsDisabled() { dataSet_.EnableControls(); }
  ControlsDisabled(const ControlsDisabled&) = delete;
  ControlsDisabled& operator=(const ControlsDisabled&) = delete;

 private:
  TDataSet& dataSet_;
};

}  // namespace

DBLookupComboBox::DBLookupComboBox(QWidget* parent)
    : QComboBox(parent), link_(std::make_unique<TFieldDataLink>()) {
  link_->SetReadOnly(true);
  connect(this, &QComboBox::activated, this, &DBLookupComboBox::choose);
}

DBLookupComboBox::~DBLookupComboBox() = default;

void DBLookupComboBox::setListSource(TDataSource* source) {
  link_->SetDataSource(source);
}

TDataSource* DBLookupComboBox::listSource() const {
  return link_->DataSource();
}

void DBLookupComboBox::setListField(const std::string& fieldName) {
  link_->SetFieldName(fieldName);
}

void DBLookupComboBox::showPopup() {
  // A failed load leaves the list shut with open_ false, so no closedUp follows.
  if (!RunGuarded(window(), [this] { loadList(); })) return;
  open_ = true;
  chosen_ = false;
  QComboBox::showPopup();
}

void DBLookupComboBox::hidePopup() {
  QComboBox::hidePopup();
  if (!open_) return;
  open_ = false;
  // Qt reports the picked entry only after the list has closed.
  QTimer::singleShot(0, this, [this] { emit closedUp(chosen_); });
}

void DBLookupComboBox::loadList() {
  clear();
  TField* field = link_->Field();
  TDataSet* dataSet = link_->DataSet();
  if (!field || !dataSet) return;
  // Keeps the controls bound to the dataset from following each step of the walk.
  ControlsDisabled still(*dataSet);
  const TBookmark current = dataSet->GetBookmark();
  int currentIndex = -1;
  for (dataSet->First(); !dataSet->Eof(); dataSet->Next()) {
    const TBookmark here = dataSet->GetBookmark();
    // count() is read before addItem, so the record current before the walk becomes the selected
    // entry: the third record gives index 2.
    if (here == current) currentIndex = count();
    addItem(ToQString(field->DisplayText()), ToBytes(here));
  }
  dataSet->GotoBookmark(current);
  setCurrentIndex(currentIndex);
}

void DBLookupComboBox::choose(int index) {
  TDataSet* dataSet = link_->DataSet();
  if (!dataSet || index < 0) return;
  // Only a jump that raised nothing counts as chosen.
  chosen_ = RunGuarded(window(),
                       [&] { dataSet->GotoBookmark(ToBookmark(itemData(index).toByteArray())); });
}

}  // namespace vz
