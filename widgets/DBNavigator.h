#pragma once
// DBNavigator: a row of buttons that move through and change the dataset of a data source:
// first, prior, next, last, insert, delete, post, cancel. Which buttons show and their hints
// are set by the window; which are enabled follows the dataset (no moves past its ends, insert
// and delete only when it can be modified, post and cancel only while editing). Every action
// runs through the error guard.
#include <QWidget>
#include <array>
#include <memory>

class QToolButton;

namespace vz {

class TDataSource;
class TDataLink;

class DBNavigator : public QWidget {
  Q_OBJECT

 public:
  enum Button { First, Prior, Next, Last, Insert, Delete, Post, Cancel };
  static constexpr int kButtonCount = 8;

  explicit DBNavigator(QWidget* parent = nullptr);
  ~DBNavigator() override;

  // Not owned; must outlive the navigator or be unset first.
  void setDataSource(TDataSource* source);
  TDataSource* dataSource() const;

  // Shows exactly the listed buttons (all are shown at first).
  void setVisibleButtons(std::initializer_list<Button> buttons);
  // Sets the tooltips of the buttons in the order of Button, as many as given.
  void setHints(const QStringList& hints);
  // When set (the default), Delete asks before it deletes.
  void setConfirmDelete(bool value) { confirmDelete_ = value; }

  QToolButton* button(Button which) const { return buttons_[which]; }
  // Runs the button's action as a click does (also when the button is hidden or disabled).
  void runAction(Button which);

 signals:
  // A button's action ran to its end.
  void actionDone(vz::DBNavigator::Button which);

 private:
  class Link;

  void updateButtons();

  std::array<QToolButton*, kButtonCount> buttons_{};
  std::unique_ptr<Link> link_;
  bool confirmDelete_ = true;
};

}  // namespace vz
