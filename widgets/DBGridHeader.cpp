/*
 * Draws a filter band under the titles of a horizontal header and runs one shared line editor over
 * it. Clicks in the band open the editor on the section under the pointer instead of reaching
 * QHeaderView. Each keystroke is stored in texts_ and sent out as filterEdited, and the editor
 * closes when editing finishes. editing_ holds the open section or -1, and bandHeight, zero while
 * the band is hidden, sizes the header, the title area and every filter cell.
 */
#include "widgets/DBGridHeader.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>

namespace vz {
namespace {

const char kPrompt[] = "Clicca qui per definire un filtro";

}  // namespace

DBGridHeader::DBGridHeader(QWidget* parent)
    : QHeaderView(Qt::Horizontal, parent), editor_(new QLineEdit(viewport())) {
  setSectionsClickable(true);
  editor_->hide();
  editor_->setFrame(false);
  // textEdited fires only on the operator's typing, so setFilterText's setText on the open editor
  // does not echo back as filterEdited.
  connect(editor_, &QLineEdit::textEdited, this, [this](const QString& text) {
    if (editing_ < 0) return;
    texts_[editing_] = text;
    emit filterEdited(editing_, text);
  });
  connect(editor_, &QLineEdit::editingFinished, this, &DBGridHeader::closeFilterEditor);
  // Section resizes and header layout changes keep the open editor over its cell.
  connect(this, &QHeaderView::sectionResized, this, &DBGridHeader::placeEditor);
  connect(this, &QHeaderView::geometriesChanged, this, &DBGridHeader::placeEditor);
}

void DBGridHeader::setFilterRowVisible(bool value) {
  if (value == filterRow_) return;
  filterRow_ = value;
  // Hiding the band first closes the editor, which would otherwise float over a band that is gone.
  if (!value) closeFilterEditor();
  updateGeometry();
  emit geometriesChanged();
}

void DBGridHeader::setFilterText(int section, const QString& text) {
  texts_[section] = text;
  if (section == editing_) editor_->setText(text);
  viewport()->update();
}

QString DBGridHeader::filterText(int section) const {
  auto found = texts_.find(section);
  return found == texts_.end() ? QString() : found->second;
}

void DBGridHeader::clearFilterTexts() {
  texts_.clear();
  // An open editor stays open but is emptied to match.
  if (editing_ >= 0) editor_->clear();
  viewport()->update();
}

void DBGridHeader::editFilter(int section) {
  // Also turns away the -1 that logicalIndexAt gives for a click beyond the last section.
  if (!filterRow_ || section < 0 || section >= count() || isSectionHidden(section)) return;
  editing_ = section;
  editor_->setText(filterText(section));
  placeEditor();
  editor_->show();
  editor_->setFocus(Qt::MouseFocusReason);
  viewport()->update();
}

QLineEdit* DBGridHeader::openFilterEditor() const {
  return editing_ >= 0 ? editor_ : nullptr;
}

QRect DBGridHeader::filterRect(int section) const {
  // The band is the bottom strip of the viewport: with a 50-pixel viewport and a 22-pixel band,
  // the cell spans y 28 to 49.
  const int band = bandHeight();
  return {sectionViewportPosition(section), viewport()->height() - band, sectionSize(section),
          band};
}

QSize DBGridHeader::sizeHint() const {
  QSize size = QHeaderView::sizeHint();
  size.rheight() += bandHeight();
  return size;
}

int DBGridHeader::bandHeight() const {
  // Eight pixels of padding over one text line; zero while hidden, so sizeHint and the title area
  // are those of a plain header.
  return filterRow_ ? fontMetrics().height() + 8 : 0;
}

bool DBGridHeader::inBand(const QPoint& point) const {
  return filterRow_ && point.y() >= viewport()->height() - bandHeight();
}

void DBGridHeader::closeFilterEditor() {
  if (editing_ < 0) return;
  editing_ = -1;
  editor_->hide();
  viewport()->update();
}

void DBGridHeader::placeEditor() {
  // Inset by one pixel on each side so the cell's divider lines stay visible around the editor.
  if (editing_ >= 0) editor_->setGeometry(filterRect(editing_).adjusted(1, 1, -1, -1));
}

void DBGridHeader::paintSection(QPainter* painter, const QRect& rect, int logicalIndex) const {
  // Titles are painted only above the band, which leaves the band free for paintEvent.
  QHeaderView::paintSection(painter, rect.adjusted(0, 0, 0, -bandHeight()), logicalIndex);
}

// The titles as usual, then the filter row: each column's condition in its cell, or the prompt
// across the row while no condition is set and no editor is open.
void DBGridHeader::paintEvent(QPaintEvent* event) {
  QHeaderView::paintEvent(event);
  if (!filterRow_) return;
  QPainter painter(viewport());
  const int band = bandHeight();
  const QRect row(0, viewport()->height() - band, viewport()->width(), band);
  painter.fillRect(row, palette().alternateBase());
  painter.setPen(palette().mid().color());
  bool anyText = false;
  for (int visual = 0; visual < count(); ++visual) {
    const int section = logicalIndex(visual);
    if (isSectionHidden(section)) continue;
    const QRect cell = filterRect(section);
    painter.drawLine(cell.topRight(), cell.bottomRight());
    const QString text = filterText(section);
    if (text.isEmpty()) continue;
    anyText = true;
    painter.setPen(palette().text().color());
    painter.drawText(cell.adjusted(3, 0, -3, 0), Qt::AlignLeft | Qt::AlignVCenter, text);
    painter.setPen(palette().mid().color());
  }
  painter.drawLine(row.topLeft(), row.topRight());
  if (anyText || editing_ >= 0) return;
  painter.setPen(palette().placeholderText().color());
  painter.drawText(row.adjusted(3, 0, -3, 0), Qt::AlignLeft | Qt::AlignVCenter,
                   QString::fromUtf8(kPrompt));
}

void DBGridHeader::mousePressEvent(QMouseEvent* event) {
  // Presses in the band never reach QHeaderView, so they are not title clicks: no sectionClicked
  // and no section resize or move.
  if (!inBand(event->position().toPoint())) return QHeaderView::mousePressEvent(event);
  editFilter(logicalIndexAt(event->position().toPoint()));
  event->accept();
}

void DBGridHeader::mouseReleaseEvent(QMouseEvent* event) {
  // Releases and double clicks in the band are swallowed too, so QHeaderView never sees part of a
  // click it did not start.
  if (!inBand(event->position().toPoint())) return QHeaderView::mouseReleaseEvent(event);
  event->accept();
}

void DBGridHeader::mouseDoubleClickEvent(QMouseEvent* event) {
  if (!inBand(event->position().toPoint())) return QHeaderView::mouseDoubleClickEvent(event);
  event->accept();
}

}  // namespace vz
