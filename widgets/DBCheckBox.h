#pragma once
// DBCheckBox: a check box bound to a Boolean field. A null field shows the partly-ticked state;
// a click or Space puts the dataset into editing (on an empty dataset that inserts a record) and
// writes the new value into the field at once. Without a data source it is a plain check box.
#include <QCheckBox>
#include <memory>
#include <string>

namespace vz {

class TDataSource;
class TField;
class TFieldDataLink;

class DBCheckBox : public QCheckBox {
  Q_OBJECT

 public:
  explicit DBCheckBox(const QString& text = QString(), QWidget* parent = nullptr);
  ~DBCheckBox() override;

  // Neither is owned; the data source must outlive the control or be unset first.
  void setDataSource(TDataSource* source);
  TDataSource* dataSource() const;
  void setDataField(const std::string& fieldName);
  std::string dataField() const;
  TField* field() const;

 signals:
  // The box received the focus (by mouse or keyboard), before a click changes it.
  void entered();

 protected:
  void nextCheckState() override;
  void focusInEvent(QFocusEvent* event) override;

 private:
  void showField();

  std::unique_ptr<TFieldDataLink> link_;
};

}  // namespace vz
