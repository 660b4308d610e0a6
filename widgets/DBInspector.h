#pragma once
// DBInspector: a record inspector, the two-column editor of the current record of a data
// source: one row per field, its caption on the left of the divider and its editor on the
// right. Rows can be gathered under categories that fold; a row can take its text in capitals,
// carry a hint, be a memo of several lines, or have an edit button beside its editor whose
// click the inspector reports. The editors are data-aware controls: the first keystroke puts
// the dataset into edit (into insert when it is empty), a row's text reaches its field when
// the focus leaves the row or the dataset posts, and Enter moves to the next row (in a memo
// row Enter starts a new line and Tab moves on).
#include <QScrollArea>
#include <memory>
#include <string>
#include <vector>

class QLabel;
class QToolButton;
class QVBoxLayout;

namespace vz {

class TDataSource;
class TField;

// How one row of the inspector looks and what it edits.
struct InspectorRow {
  enum Editor { Text, Number, Memo };

  // Shown left of the divider; empty shows the field's display label.
  QString caption{};
  std::string fieldName{};
  // Tooltip of the caption and of the editor.
  QString hint{};
  Editor editor = Text;
  // Pixels; 0 takes the inspector's row height.
  int height = 0;
  // Letters are shown and written in upper case (text rows).
  bool upperCase = false;
  // An edit button at the row's right end; its clicks are reported by editButtonClicked.
  bool editButton = false;
};

class DBInspector : public QScrollArea {
  Q_OBJECT

 public:
  static constexpr int kDefaultRowHeight = 20;
  static constexpr int kDefaultDivider = 150;

  explicit DBInspector(QWidget* parent = nullptr);
  ~DBInspector() override;

  // Not owned; must outlive the inspector or be unset first.
  void setDataSource(TDataSource* source);
  TDataSource* dataSource() const { return source_; }

  // Width in pixels of the caption column.
  void setDividerPosition(int pixels);
  int dividerPosition() const { return divider_; }
  // Height of the rows added afterwards that set none of their own.
  void setRowHeight(int pixels) { rowHeight_ = pixels; }
  int rowHeight() const { return rowHeight_; }

  // Starts a category headed by `caption`, expanded: the rows added until endCategory() (or
  // the next category) belong to it and fold with it. Answers its index.
  int beginCategory(const QString& caption);
  void endCategory() { openCategory_ = -1; }
  int categoryCount() const;
  void setExpanded(int category, bool expanded);
  bool isExpanded(int category) const;

  // Adds a row at the end; answers its index.
  int addRow(const InspectorRow& row);
  int rowCount() const;
  // The row's caption as shown, its editor (a DBLineEdit, DBNumericEdit or DBMemo), and its
  // edit button (null when it has none).
  QString caption(int row) const;
  QWidget* editor(int row) const;
  QToolButton* editButton(int row) const;
  // The row's visible part: caption, editor and button, as high as the row.
  QWidget* rowWidget(int row) const;
  // The first row of the field (names compared without regard to case), or -1.
  int rowOfField(const std::string& fieldName) const;

  // Gives the focus to the row of `fieldName`, unfolding its category; false when no row
  // shows that field.
  bool focusField(const std::string& fieldName);
  // The field of the row whose editor holds the focus; empty when none does.
  std::string focusedField() const;

 signals:
  // The edit button of `row` was clicked.
  void editButtonClicked(int row);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  class Link;
  struct Row;
  struct Category;

  QWidget* newRowWidget(Row& row, const InspectorRow& spec);
  QWidget* newEditor(const InspectorRow& spec);
  void bindEditor(const Row& row) const;
  void updateCaptions();
  int rowOf(const QWidget* widget) const;

  std::unique_ptr<Link> link_;
  TDataSource* source_ = nullptr;
  QVBoxLayout* column_ = nullptr;
  std::vector<Row> rows_;
  std::vector<Category> categories_;
  int openCategory_ = -1;
  int divider_ = kDefaultDivider;
  int rowHeight_ = kDefaultRowHeight;
};

}  // namespace vz
