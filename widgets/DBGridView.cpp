#include "widgets/DBGridView.h"

#include <QHelpEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QToolTip>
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

// Columns keep the widths their window gives them, so two long names that begin alike would
// look the same; the tooltip tells them apart.
bool DBGridView::viewportEvent(QEvent* event) {
  if (event->type() == QEvent::ToolTip) {
    const auto* help = static_cast<QHelpEvent*>(event);
    const QModelIndex index = indexAt(help->pos());
    const QString text = cutText(index);
    if (!text.isEmpty()) {
      QToolTip::showText(help->globalPos(), text, viewport(), visualRect(index));
      return true;
    }
  }
  return QTableView::viewportEvent(event);
}

QString DBGridView::cutText(const QModelIndex& index) const {
  if (!index.isValid()) return {};
  const QString text = index.data(Qt::DisplayRole).toString();
  if (text.isEmpty()) return {};
  // The delegate's size hint for a cell of no set size is the room its text takes on one line;
  // the rows are one line high.
  QStyleOptionViewItem option;
  initViewItemOption(&option);
  const int needed = itemDelegateForIndex(index)->sizeHint(option, index).width();
  return needed > visualRect(index).width() ? text : QString();
}

}  // namespace vz
