#pragma once
// DBGridView: the table view inside a data grid. It shows the model's window of records and
// leaves every move between records to the grid: keys, clicks and the wheel are offered to the
// grid's hooks first, and only what they leave goes to QTableView (moves between columns,
// editors, check boxes). A cell too narrow for its text shows the whole text in its tooltip.
#include <QTableView>
#include <functional>

namespace vz {

class DBGridView : public QTableView {
 public:
  explicit DBGridView(QWidget* parent = nullptr);

  // Each hook answers true when it handled the event.
  std::function<bool(QKeyEvent*)> onKey;
  // A press on a cell of window row `row`, before the view makes it current.
  std::function<void(int row)> onRowPressed;
  // Whole wheel steps: positive towards the start.
  std::function<void(int steps)> onWheel;
  std::function<void()> onResize;
  // The current cell changed (column moves included).
  std::function<void(const QModelIndex&)> onCurrentChanged;

  bool isEditing() const { return state() == EditingState; }
  // Lays out headers and viewport again (after the header's height changed).
  void relayout() { updateGeometries(); }

 protected:
  void keyPressEvent(QKeyEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void wheelEvent(QWheelEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void currentChanged(const QModelIndex& current, const QModelIndex& previous) override;
  bool viewportEvent(QEvent* event) override;

 private:
  // The cell's text when its column is too narrow for it, else none.
  QString cutText(const QModelIndex& index) const;
};

}  // namespace vz
