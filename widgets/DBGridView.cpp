#include "widgets/DBGridView.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QWheelEvent>

namespace vz {

DBGridView::DBGridView(QWidget* parent) : QTableView(parent) {
  // The records beyond the window are reached by moving the dataset, never by scrolling rows.
  setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  setVerticalScrollMode(QAbstractItemView::ScrollPerItem);
  setSelectionMode(QAbstractItemView::SingleSelection);
  setTabKeyNavigation(true);
}

void DBGridView::keyPressEvent(QKeyEvent* event) {
  if (onKey && onKey(event)) return;
  QTableView::keyPressEvent(event);
}

void DBGridView::mousePressEvent(QMouseEvent* event) {
  const QModelIndex index = indexAt(event->position().toPoint());
  if (index.isValid() && onRowPressed) onRowPressed(index.row());
  QTableView::mousePressEvent(event);
}

void DBGridView::wheelEvent(QWheelEvent* event) {
  const int steps = event->angleDelta().y() / QWheelEvent::DefaultDeltasPerStep;
  if (steps != 0 && onWheel) onWheel(steps);
  event->accept();
}

void DBGridView::resizeEvent(QResizeEvent* event) {
  QTableView::resizeEvent(event);
  if (onResize) onResize();
}

void DBGridView::currentChanged(const QModelIndex& current, const QModelIndex& previous) {
  QTableView::currentChanged(current, previous);
  if (onCurrentChanged) onCurrentChanged(current);
}

}  // namespace vz
