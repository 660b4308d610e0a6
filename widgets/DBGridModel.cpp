/*
 * Feeds a QTableView from a data link's record window. The Link subclass turns dataset events into
 * column rebinding, full window reloads or single-row reloads. Each reload copies every cell into
 * cells_, and data() answers from there without touching the dataset. bindColumns must come before
 * reloadWindow, because shown_ fixes which fields each row reads. Edits flow back through setData,
 * which moves to the cell's record, enters edit state, sets the field and posts.
 */
#include "widgets/DBGridModel.h"

#include "db/DataLink.h"
#include "db/DataSet.h"
#include "db/Field.h"
#include "widgets/ErrorGuard.h"
#include "widgets/TextConversion.h"

namespace vz {

// Forwards the data events of the grid's data source to the model.
class DBGridModel::Link : public TDataLink {
 public:
  explicit Link(DBGridModel* model) : model_(model) {}

 protected:
  // Opening, closing or relaying out can change which fields exist, so the columns are bound
  // again, which also reloads the window.
  void ActiveChanged() override { model_->bindColumns(); }
  void LayoutChanged() override { model_->bindColumns(); }
  // A scroll changes which records fill the window rows, so every cell is read again.
  void DataSetChanged() override { model_->reloadWindow(); }
  void DataSetScrolled(int) override { model_->reloadWindow(); }
  // Only the current record's values changed; the other window rows keep their cached cells.
  void RecordChanged(TField*) override { model_->reloadCurrentRow(); }

 private:
  DBGridModel* model_;
};

namespace {

// Makes a window row the dataset's active record for reading and puts the current one back
// also when a read raises.
class ActiveRecordScope {
 public:
  explicit ActiveRecordScope(TDataLink& link) : link_(link), saved_(link.ActiveRecord()) {}
  ~ActiveRecordScope() { link_.SetActiveRecord(saved_); }
  ActiveRecordScope(const ActiveRecordScope&) = delete;
  ActiveRecordScope& operator=(const ActiveRecordScope&) = delete;
  void Show(int row) { link_.SetActiveRecord(row); }

 private:
  TDataLink& link_;
  int saved_;
};

Qt::Alignment AlignmentOf(const TField& field) {
  // Any other alignment, left included, draws on the left.
  switch (field.Alignment()) {
    case taRightJustify:
      return Qt::AlignRight | Qt::AlignVCenter;
    case taCenter:
      return Qt::AlignCenter;
    default:
      return Qt::AlignLeft | Qt::AlignVCenter;
  }
}

}  // namespace

DBGridModel::DBGridModel(QObject* parent)
    : QAbstractTableModel(parent), link_(std::make_unique<Link>(this)) {}

DBGridModel::~DBGridModel() = default;

void DBGridModel::setDataSource(TDataSource* source) {
  link_->SetDataSource(source);
  bindColumns();
}

TDataSource* DBGridModel::dataSource() const {
  return link_->DataSource();
}

TDataSet* DBGridModel::dataSet() const {
  return link_->Active() ? link_->DataSet() : nullptr;
}

void DBGridModel::setColumns(std::vector<DBGridColumn> columns) {
  columns_ = std::move(columns);
  bindColumns();
}

TField* DBGridModel::field(int column) const {
  if (column < 0 || column >= columnCount()) return nullptr;
  return shown_[static_cast<size_t>(column)].field;
}

bool DBGridModel::isColumnEditable(int column) const {
  TField* shown = field(column);
  // Five conditions must all hold: a bound field, a writable model, a writable column, a writable
  // link and a field that allows changes.
  return shown && !readOnly_ && !this->column(column).readOnly && !link_->ReadOnly() &&
         shown->CanModify();
}

void DBGridModel::setReadOnly(bool value) {
  readOnly_ = value;
  // Both the model's flag and the link's own flag are set, and isColumnEditable checks each of
  // them.
  link_->SetReadOnly(value);
}

void DBGridModel::setWindowRows(int count) {
  if (count == link_->BufferCount()) return;
  link_->SetBufferCount(count);
  reloadWindow();
}

int DBGridModel::windowRows() const {
  return link_->BufferCount();
}

int DBGridModel::currentRow() const {
  return dataSet() ? link_->ActiveRecord() : -1;
}

void DBGridModel::moveToRow(int row) {
  TDataSet* shown = dataSet();
  if (!shown || row < 0) return;
  // MoveBy takes a relative step: with the current row at 2 and a target of 5 it gets MoveBy(3),
  // and the current row itself needs no move.
  const int distance = row - link_->ActiveRecord();
  if (distance != 0) shown->MoveBy(distance);
}

// Columns as set, or every visible field of an active dataset; their fields looked up again.
void DBGridModel::bindColumns() {
  beginResetModel();
  shown_.clear();
  TDataSet* shown = dataSet();
  // With no columns set, each visible field gets a default column that keeps its field name and
  // default title and width. With columns set, a field missing from the dataset stays bound to
  // null.
  if (columns_.empty() && shown) {
    for (int i = 0; i < shown->FieldCount(); ++i) {
      TField* f = shown->Fields(i);
      if (!f->Visible()) continue;
      DBGridColumn column;
      column.fieldName = f->FieldName();
      shown_.push_back({column, f});
    }
  } else {
    for (const DBGridColumn& c : columns_)
      shown_.push_back({c, shown ? shown->FindField(c.fieldName) : nullptr});
  }
  // Cached cells follow the old column layout, so they are dropped inside the reset.
  cells_.clear();
  endResetModel();
  emit headerDataChanged(Qt::Horizontal, 0, std::max(columnCount() - 1, 0));
  reloadWindow();
}

// Reads every cell of the window again; rows that came or went are announced as such so that the
// view keeps its columns and current cell.
void DBGridModel::reloadWindow() {
  std::vector<std::vector<Cell>> cells;
  if (dataSet()) {
    const int rows = link_->RecordCount();
    // Each window row in turn becomes active for reading; the scope restores the previous one
    // after the loop.
    ActiveRecordScope scope(*link_);
    for (int row = 0; row < rows; ++row) {
      scope.Show(row);
      std::vector<Cell>& line = cells.emplace_back();
      for (const ShownColumn& shown : shown_) line.push_back(readCell(shown));
    }
  }
  const int before = rowCount();
  const int after = static_cast<int>(cells.size());
  // Cells are swapped in between begin and end, so the view learns the new row count at the moment
  // it is told. For example, growing from 3 to 5 rows inserts rows 3 and 4.
  if (after > before) {
    beginInsertRows({}, before, after - 1);
    cells_ = std::move(cells);
    endInsertRows();
  } else if (after < before) {
    beginRemoveRows({}, after, before - 1);
    cells_ = std::move(cells);
    endRemoveRows();
  } else {
    cells_ = std::move(cells);
  }
  // Rows present both before and after may now hold other records, so all of them are reported as
  // changed.
  const int kept = std::min(before, after);
  if (kept > 0 && columnCount() > 0)
    emit dataChanged(index(0, 0), index(kept - 1, columnCount() - 1));
  emit currentRowChanged(currentRow());
  emit dataSetChanged();
}

void DBGridModel::reloadCurrentRow() {
  const int row = currentRow();
  // While inactive, or when the current row lies outside the cached window, nothing is reread.
  if (row < 0 || row >= rowCount()) return;
  std::vector<Cell>& line = cells_[static_cast<size_t>(row)];
  for (size_t c = 0; c < shown_.size(); ++c) line[c] = readCell(shown_[c]);
  if (columnCount() > 0) emit dataChanged(index(row, 0), index(row, columnCount() - 1));
}

DBGridModel::Cell DBGridModel::readCell(const ShownColumn& shown) const {
  const TField* f = shown.field;
  if (!f) return {};
  // A non-Boolean field gives only text. A Boolean one gives only a check state, so its cell shows
  // a box and no text, and a null value shows as partly checked.
  if (f->DataType() != ftBoolean) return {ToQString(f->DisplayText()), {}};
  if (f->IsNull()) return {{}, Qt::PartiallyChecked};
  return {{}, f->AsBoolean() ? Qt::Checked : Qt::Unchecked};
}

int DBGridModel::rowCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : static_cast<int>(cells_.size());
}

int DBGridModel::columnCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : static_cast<int>(shown_.size());
}

QVariant DBGridModel::data(const QModelIndex& index, int role) const {
  if (!index.isValid() || index.row() >= rowCount() || index.column() >= columnCount()) return {};
  const Cell& cell = cells_[static_cast<size_t>(index.row())][static_cast<size_t>(index.column())];
  switch (role) {
    case Qt::DisplayRole:
    case Qt::EditRole:
      // Display and edit roles give nothing for Boolean cells, whose value is their check state.
      return cell.check.isValid() ? QVariant() : QVariant(cell.text);
    case Qt::CheckStateRole:
      return cell.check;
    case Qt::TextAlignmentRole: {
      const TField* f = field(index.column());
      return f ? QVariant(static_cast<int>(AlignmentOf(*f))) : QVariant();
    }
    default:
      return {};
  }
}

QVariant DBGridModel::headerData(int section, Qt::Orientation orientation, int role) const {
  if (orientation != Qt::Horizontal || role != Qt::DisplayRole) return {};
  if (section < 0 || section >= columnCount()) return {};
  const ShownColumn& shown = shown_[static_cast<size_t>(section)];
  if (!shown.column.title.isEmpty()) return shown.column.title;
  if (shown.field) return ToQString(shown.field->DisplayLabel());
  return ToQString(shown.column.fieldName);
}

Qt::ItemFlags DBGridModel::flags(const QModelIndex& index) const {
  if (!index.isValid()) return Qt::NoItemFlags;
  Qt::ItemFlags result = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
  if (!isColumnEditable(index.column())) return result;
  const bool check = field(index.column())->DataType() == ftBoolean;
  return result | (check ? Qt::ItemIsUserCheckable : Qt::ItemIsEditable);
}

bool DBGridModel::setData(const QModelIndex& index, const QVariant& value, int role) {
  if (!index.isValid() || !isColumnEditable(index.column())) return false;
  // Only text edits and check-box changes are written; any other role is refused.
  if (role != Qt::EditRole && role != Qt::CheckStateRole) return false;
  return RunGuarded(errorParent_, [&] { writeCell(index, value, role); });
}

// The cell's record becomes current and goes into edit state; the value is set and posted.
void DBGridModel::writeCell(const QModelIndex& index, const QVariant& value, int role) {
  // Moving first makes the cell's record the current one, which is the record the field's setters
  // change.
  moveToRow(index.row());
  TField* target = field(index.column());
  // If the dataset refuses edit state, or the column has no field, nothing is written or posted.
  if (!link_->Edit() || !target) return;
  if (role == Qt::CheckStateRole) {
    // Any check state other than Qt::Checked, partly checked included, writes false.
    target->SetAsBoolean(value.toInt() == Qt::Checked);
  } else {
    target->SetText(ToAnsi(value.toString()));
  }
  link_->DataSet()->Post();
}

}  // namespace vz
