/*
 * Builds a strip of tool buttons, one per Button value, each click routed to runAction, which
 * performs the matching dataset call under RunGuarded and then refreshes the buttons. A private
 * TDataLink subclass calls updateButtons on changes to the dataset's active state, data or editing
 * state. Through those calls the enabled states follow the dataset. kLooks and buttons_ are both
 * indexed in Button order.
 */
#include "widgets/DBNavigator.h"

#include <QHBoxLayout>
#include <QStyle>
#include <QToolButton>

#include "db/DataLink.h"
#include "db/DataSet.h"
#include "widgets/ErrorGuard.h"
#include "widgets/MessageBoxes.h"

namespace vz {

// Tells the navigator about every change that can move the dataset's ends or its state.
class DBNavigator::Link : public TDataLink {
 public:
  explicit Link(DBNavigator* navigator) : navigator_(navigator) {}

 protected:
  void ActiveChanged() override { navigator_->updateButtons(); }
  void DataSetChanged() override { navigator_->updateButtons(); }
  void EditingChanged() override { navigator_->updateButtons(); }

 private:
  DBNavigator* navigator_;
};

namespace {

// Icon and fallback text of one button; kLooks lists them in Button order, First through Cancel.
struct ButtonLook {
  QStyle::StandardPixmap icon;
  const char* text;
};

// Standard icons where the style has them; the text stands in otherwise.
constexpr ButtonLook kLooks[DBNavigator::kButtonCount] = {
    {QStyle::SP_MediaSkipBackward, "|<"},  {QStyle::SP_MediaSeekBackward, "<"},
    {QStyle::SP_MediaSeekForward, ">"},    {QStyle::SP_MediaSkipForward, ">|"},
    {QStyle::SP_FileDialogNewFolder, "+"}, {QStyle::SP_TrashIcon, "-"},
    {QStyle::SP_DialogApplyButton, "OK"},  {QStyle::SP_DialogCancelButton, "X"},
};

}  // namespace

DBNavigator::DBNavigator(QWidget* parent) : QWidget(parent), link_(std::make_unique<Link>(this)) {
  auto* layout = new QHBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  for (int i = 0; i < kButtonCount; ++i) {
    auto* tool = new QToolButton(this);
    tool->setText(QString::fromLatin1(kLooks[i].text));
    tool->setIcon(style()->standardIcon(kLooks[i].icon));
    // Without focus, a click leaves the focus where it was on the form.
    tool->setFocusPolicy(Qt::NoFocus);
    layout->addWidget(tool);
    buttons_[i] = tool;
    // Captured by value so each lambda keeps its own button.
    const auto which = static_cast<Button>(i);
    connect(tool, &QToolButton::clicked, this, [this, which] { runAction(which); });
  }
  updateButtons();
}

DBNavigator::~DBNavigator() = default;

void DBNavigator::setDataSource(TDataSource* source) {
  link_->SetDataSource(source);
  updateButtons();
}

TDataSource* DBNavigator::dataSource() const {
  return link_->DataSource();
}

void DBNavigator::setVisibleButtons(std::initializer_list<Button> shown) {
  // Hiding all first makes the result exactly the list; an empty list hides every button.
  for (QToolButton* tool : buttons_) tool->setVisible(false);
  for (Button which : shown) buttons_[which]->setVisible(true);
}

void DBNavigator::setHints(const QStringList& hints) {
  // Hints beyond the eighth are ignored; fewer leave the remaining tooltips unchanged.
  for (int i = 0; i < kButtonCount && i < hints.size(); ++i) buttons_[i]->setToolTip(hints[i]);
}

void DBNavigator::runAction(Button which) {
  TDataSet* dataSet = link_->DataSet();
  if (!dataSet) return;
  const bool done = RunGuarded(window(), [&] {
    switch (which) {
      case First:
        dataSet->First();
        break;
      case Prior:
        dataSet->Prior();
        break;
      case Next:
        dataSet->Next();
        break;
      case Last:
        dataSet->Last();
        break;
      case Insert:
        dataSet->Insert();
        break;
      case Delete:
        // A "no" answer skips the delete, yet nothing raised, so actionDone still fires for
        // Delete.
        if (!confirmDelete_ || AskYesNo(window(), QStringLiteral("Eliminare il record?")))
          dataSet->Delete();
        break;
      case Post:
        dataSet->Post();
        break;
      case Cancel:
        dataSet->Cancel();
        break;
    }
  });
  // Runs whether or not the action raised; actionDone is sent only when it did not.
  updateButtons();
  if (done) emit actionDone(which);
}

void DBNavigator::updateButtons() {
  TDataSet* dataSet = link_->Active() ? link_->DataSet() : nullptr;
  const bool active = dataSet != nullptr;
  const bool editing = link_->Editing();
  const bool canModify = active && dataSet->CanModify();
  // An inactive dataset counts as being at both ends, so all four move buttons are disabled.
  const bool atStart = !active || dataSet->Bof();
  const bool atEnd = !active || dataSet->Eof();
  // Order matches Button; for example an active, modifiable but empty dataset enables Insert and
  // disables Delete.
  const bool enabled[kButtonCount] = {
      !atStart, !atStart, !atEnd, !atEnd, canModify, canModify && !dataSet->IsEmpty(),
      editing,  editing,
  };
  for (int i = 0; i < kButtonCount; ++i) buttons_[i]->setEnabled(enabled[i]);
}

}  // namespace vz
