#pragma once
// DBLineEdit: a line edit bound to one field of a data source. It shows the field's edit text,
// puts the dataset into editing on the first keystroke that changes the text (on an empty
// dataset that inserts a record), and writes its text into the field before the focus leaves it,
// so a handler of exited() already reads the new value from the field. A value wider than the
// edit is shown from its start except while the operator types in it. Without a data source
// it is a plain line edit with the same options.
#include <QLineEdit>
#include <memory>
#include <optional>
#include <string>

namespace vz {

class TDataSource;
class TField;
class TFieldDataLink;

class DBLineEdit : public QLineEdit {
  Q_OBJECT

 public:
  explicit DBLineEdit(QWidget* parent = nullptr);
  ~DBLineEdit() override;

  // The data source and the name of the shown field; neither is owned. The data source must
  // outlive the control or be unset first.
  void setDataSource(TDataSource* source);
  TDataSource* dataSource() const;
  void setDataField(const std::string& fieldName);
  std::string dataField() const;
  // The bound field, or null.
  TField* field() const;

  // Most characters the edit takes; 0 (the default) takes the size of a bound text field.
  void setMaxChars(int count);
  int maxChars() const { return maxChars_; }
  // Letters are shown and written in upper case.
  void setUpperCase(bool value);
  bool upperCase() const { return upperCase_; }
  // Enter and Return move the focus to the next control (on by default).
  void setEnterMovesFocus(bool value) { enterMovesFocus_ = value; }
  bool enterMovesFocus() const { return enterMovesFocus_; }

  // Writes a pending change into the field now. Raises what the field raises.
  void writePending();

 signals:
  // The edit received the focus.
  void entered();
  // The focus left the edit after its text was written into the field.
  void exited();

 protected:
  void keyPressEvent(QKeyEvent* event) override;
  void focusInEvent(QFocusEvent* event) override;
  void focusOutEvent(QFocusEvent* event) override;
  // Puts `value` into the edit as if the operator had typed it: starts editing the dataset and
  // writes the field. False when the dataset cannot be edited or the field refused the value
  // (the error box was shown then).
  bool typeText(const QString& value);

 private:
  bool startEditing();
  void showField();
  void showStart();
  void applyMaxLength();
  void onTextEdited(const QString& text);

  std::unique_ptr<TFieldDataLink> link_;
  int maxChars_ = 0;
  bool upperCase_ = false;
  bool enterMovesFocus_ = true;
  // Where the operator's typing stood when the focus left the edit, until it comes back or the
  // edit shows another value.
  std::optional<int> resumeAt_;
};

}  // namespace vz
