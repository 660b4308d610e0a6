#pragma once
// DBGridModel: the Qt table model of a data grid. Its rows are the data link's window of
// buffered records around the dataset's current one (BufferCount() of them), not the whole
// dataset: the grid asks for as many as it can show, the dataset fetches only those, and moving
// beyond the window scrolls the dataset. Each cell's text is read once per data event by making
// the window's row the dataset's active record (SetActiveRecord) and kept until the next event,
// so painting never touches the dataset, and nothing is read while the dataset's controls are
// disabled (the links hear nothing then).
//
// Roles: DisplayRole/EditRole the field's display text (none for Boolean fields), CheckStateRole
// the value of a Boolean field, TextAlignmentRole the field's alignment. Writing a cell puts the
// dataset into edit state, sets the field and posts the record; the dataset's errors go to the
// error box over the widget given by setErrorParent.
#include <QAbstractTableModel>
#include <memory>
#include <vector>

#include "widgets/DBGridColumn.h"

namespace vz {

class TDataSet;
class TDataSource;
class TField;

class DBGridModel : public QAbstractTableModel {
  Q_OBJECT

 public:
  explicit DBGridModel(QObject* parent = nullptr);
  ~DBGridModel() override;

  // Not owned; must outlive the model or be unset first.
  void setDataSource(TDataSource* source);
  TDataSource* dataSource() const;
  // The dataset while the link is active, else null.
  TDataSet* dataSet() const;

  // The shown columns. Without any, every visible field of the dataset is shown.
  void setColumns(std::vector<DBGridColumn> columns);
  const DBGridColumn& column(int index) const { return shown_[static_cast<size_t>(index)].column; }
  // The column's field, or null while inactive or when the dataset has no such field.
  TField* field(int column) const;
  // Whether the operator may change the column now.
  bool isColumnEditable(int column) const;
  void setReadOnly(bool value);
  bool isReadOnly() const { return readOnly_; }
  void setErrorParent(QWidget* parent) { errorParent_ = parent; }

  // Asks for a window of `count` records (at least 1).
  void setWindowRows(int count);
  int windowRows() const;
  // The window row of the dataset's current record, -1 while inactive.
  int currentRow() const;
  // Moves the dataset's current record to window row `row` (scroll events as any move).
  void moveToRow(int row);

  int rowCount(const QModelIndex& parent = {}) const override;
  int columnCount(const QModelIndex& parent = {}) const override;
  QVariant data(const QModelIndex& index, int role) const override;
  QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
  Qt::ItemFlags flags(const QModelIndex& index) const override;
  bool setData(const QModelIndex& index, const QVariant& value, int role) override;

 signals:
  // The dataset's current record is now at window row `row` (also after the window scrolled).
  void currentRowChanged(int row);
  // The dataset opened, closed, moved or changed: position figures may have changed.
  void dataSetChanged();

 private:
  class Link;
  struct ShownColumn {
    DBGridColumn column;
    TField* field = nullptr;
  };
  struct Cell {
    QString text;
    QVariant check;  // Qt::CheckState for Boolean fields
  };

  void bindColumns();
  void reloadWindow();
  void reloadCurrentRow();
  Cell readCell(const ShownColumn& shown) const;
  void writeCell(const QModelIndex& index, const QVariant& value, int role);

  std::unique_ptr<Link> link_;
  std::vector<DBGridColumn> columns_;
  std::vector<ShownColumn> shown_;
  std::vector<std::vector<Cell>> cells_;  // by window row, then column
  QWidget* errorParent_ = nullptr;
  bool readOnly_ = false;
};

}  // namespace vz
