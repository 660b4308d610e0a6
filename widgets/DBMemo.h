#pragma once
// DBMemo: a multi-line text edit bound to one field of a data source, made for memo fields.
// It reads and writes a blob field's value whole through the dataset's blob streams; the
// value's lines are stored with CR LF breaks, as the table files hold them, and shown as
// lines. Like DBLineEdit it puts the dataset into editing on the first keystroke that changes
// the text (on an empty dataset that inserts a record) and writes its text into the field
// before the focus leaves it and when the dataset posts. Enter starts a new line; Tab moves
// to the next control.
#include <QPlainTextEdit>
#include <memory>
#include <string>

namespace vz {

class TDataSource;
class TField;
class TFieldDataLink;

class DBMemo : public QPlainTextEdit {
  Q_OBJECT

 public:
  explicit DBMemo(QWidget* parent = nullptr);
  ~DBMemo() override;

  // The data source and the name of the shown field; neither is owned. The data source must
  // outlive the control or be unset first.
  void setDataSource(TDataSource* source);
  TDataSource* dataSource() const;
  void setDataField(const std::string& fieldName);
  std::string dataField() const;
  // The bound field, or null.
  TField* field() const;

  // Writes a pending change into the field now. Raises what the field or its stream raises.
  void writePending();

 protected:
  void keyPressEvent(QKeyEvent* event) override;
  void focusOutEvent(QFocusEvent* event) override;

 private:
  void showField();
  void writeField();
  void onTextChanged();

  std::unique_ptr<TFieldDataLink> link_;
  // Set while the control shows the field, so that change is not taken for the operator's.
  bool showing_ = false;
};

}  // namespace vz
