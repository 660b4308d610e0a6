#pragma once
// DBLabel: a label that shows the display text of one field of a data source (nothing while the
// dataset is closed or has no such field).
#include <QLabel>
#include <memory>
#include <string>

namespace vz {

class TDataSource;
class TField;
class TFieldDataLink;

class DBLabel : public QLabel {
  Q_OBJECT

 public:
  explicit DBLabel(QWidget* parent = nullptr);
  ~DBLabel() override;

  // Neither is owned; the data source must outlive the label or be unset first.
  void setDataSource(TDataSource* source);
  TDataSource* dataSource() const;
  void setDataField(const std::string& fieldName);
  TField* field() const;

 private:
  std::unique_ptr<TFieldDataLink> link_;
};

}  // namespace vz
