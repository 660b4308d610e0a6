#pragma once
// SpeedBar: a tool bar of command buttons of one size, each with its caption and hint, laid
// from left to right. The window connects each button's clicked() and sets its enabling. A
// caption's '&' marks its Alt key. A drop-down button opens its menu below it when pressed.
// The buttons take no focus, so pressing one leaves the edited control where it is.
#include <QSize>
#include <QWidget>

class QHBoxLayout;
class QMenu;
class QToolButton;

namespace vz {

class SpeedBar : public QWidget {
  Q_OBJECT

 public:
  static constexpr QSize kDefaultButtonSize{78, 23};

  explicit SpeedBar(QWidget* parent = nullptr);

  // Size of the buttons added afterwards.
  void setButtonSize(const QSize& size) { buttonSize_ = size; }
  QSize buttonSize() const { return buttonSize_; }

  // Adds a button at the right end; owned by the bar.
  QToolButton* addButton(const QString& caption, const QString& hint);
  // Adds a drop-down button that opens `menu` (not owned; it must outlive the bar).
  QToolButton* addMenuButton(const QString& caption, const QString& hint, QMenu* menu);
  // The button with `caption` (as given, '&' included), or null.
  QToolButton* button(const QString& caption) const;

 private:
  QHBoxLayout* row_;
  QSize buttonSize_ = kDefaultButtonSize;
};

}  // namespace vz
