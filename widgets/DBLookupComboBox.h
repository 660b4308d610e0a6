#pragma once
// DBLookupComboBox: a drop-down list of the values of one field in every record of a dataset
// (the post offices). The list is read afresh each time it opens. Choosing an entry makes that
// record the dataset's current one; closedUp() then tells whether a value was chosen, so the
// window can copy the dataset's current value where it needs it.
#include <QComboBox>
#include <memory>
#include <string>

namespace vz {

class TDataSource;
class TFieldDataLink;

class DBLookupComboBox : public QComboBox {
  Q_OBJECT

 public:
  explicit DBLookupComboBox(QWidget* parent = nullptr);
  ~DBLookupComboBox() override;

  // The data source of the listed dataset (not owned; must outlive the box or be unset first)
  // and the name of the listed field.
  void setListSource(TDataSource* source);
  TDataSource* listSource() const;
  void setListField(const std::string& fieldName);

  // Reads the list and opens it on the dataset's current record.
  void showPopup() override;
  void hidePopup() override;

 signals:
  // The list closed; `chosen` is true when an entry was picked (Enter or a click), false when
  // it was dismissed. Sent once per opening, after the choice reached the dataset.
  void closedUp(bool chosen);

 private:
  void loadList();
  void choose(int index);

  std::unique_ptr<TFieldDataLink> link_;
  bool open_ = false;
  bool chosen_ = false;
};

}  // namespace vz
