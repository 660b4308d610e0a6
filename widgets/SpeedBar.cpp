/*
 * Lays the buttons in one horizontal row that ends in a stretch, and finds a button again by
 * comparing its caption with the bar's direct tool-button children.
 */
#include "widgets/SpeedBar.h"

#include <QHBoxLayout>
#include <QMenu>
#include <QToolButton>

namespace vz {

SpeedBar::SpeedBar(QWidget* parent) : QWidget(parent), row_(new QHBoxLayout(this)) {
  row_->setContentsMargins(0, 0, 0, 0);
  row_->setSpacing(2);
  // The trailing stretch keeps the buttons packed at the left; addButton inserts each new one just
  // before it.
  row_->addStretch();
}

QToolButton* SpeedBar::addButton(const QString& caption, const QString& hint) {
  auto* tool = new QToolButton(this);
  tool->setText(caption);
  tool->setToolTip(hint);
  tool->setFixedSize(buttonSize_);
  tool->setFocusPolicy(Qt::NoFocus);
  tool->setToolButtonStyle(Qt::ToolButtonTextOnly);
  row_->insertWidget(row_->count() - 1, tool);
  return tool;
}

QToolButton* SpeedBar::addMenuButton(const QString& caption, const QString& hint, QMenu* menu) {
  QToolButton* tool = addButton(caption, hint);
  tool->setMenu(menu);
  tool->setPopupMode(QToolButton::InstantPopup);
  return tool;
}

QToolButton* SpeedBar::button(const QString& caption) const {
  // Drop-down buttons are found too; with duplicate captions the first match found wins.
  for (QToolButton* tool : findChildren<QToolButton*>(Qt::FindDirectChildrenOnly)) {
    if (tool->text() == caption) return tool;
  }
  return nullptr;
}

}  // namespace vz
