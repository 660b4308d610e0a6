/*
 * Builds a scrolling two-column property list. Each row pairs a caption label of adjustable width
 * with a data-aware editor bound to one field of the inspector's data source, and may end in an
 * edit button that emits editButtonClicked with the row index. Rows added after beginCategory
 * belong to that category until the next call and fold with its header. The link only refreshes
 * captions left empty. An event filter on each caption and editor turns caption clicks into editor
 * focus and scrolls a focused editor into view.
 */
#include "widgets/DBInspector.h"

#include <QApplication>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QSignalBlocker>
#include <QToolButton>
#include <QVBoxLayout>

#include "db/DataLink.h"
#include "db/DataSet.h"
#include "db/Field.h"
#include "rtl/Text.h"
#include "widgets/DBMemo.h"
#include "widgets/DBNumericEdit.h"
#include "widgets/TextConversion.h"

namespace vz {

// Captions that show display labels follow the dataset's fields as it opens or changes them.
class DBInspector::Link : public TDataLink {
 public:
  explicit Link(DBInspector* inspector) : inspector_(inspector) {}

 protected:
  void ActiveChanged() override { inspector_->updateCaptions(); }
  void LayoutChanged() override { inspector_->updateCaptions(); }

 private:
  DBInspector* inspector_;
};

// One row's widgets. line and memo hold the editor when it is of that type and are null otherwise,
// so bindEditor needs no casts.
struct DBInspector::Row {
  InspectorRow spec;
  // -1 for rows added before the first beginCategory; such rows never fold.
  int category = -1;
  QWidget* widget = nullptr;
  QLabel* label = nullptr;
  QWidget* editor = nullptr;
  DBLineEdit* line = nullptr;  // the editor of text and number rows
  DBMemo* memo = nullptr;      // the editor of memo rows
  QToolButton* button = nullptr;
};

struct DBInspector::Category {
  QToolButton* header = nullptr;
  // Mirrors the header's checked state.
  bool expanded = true;
};

namespace {

// Rows of a category stand in from its header.
constexpr int kCategoryIndent = 12;
// With the indent, a category row's caption text starts 16 pixels in.
constexpr int kCaptionMargin = 4;
constexpr int kEditButtonWidth = 20;

}  // namespace

DBInspector::DBInspector(QWidget* parent)
    : QScrollArea(parent), link_(std::make_unique<Link>(this)) {
  setFocusPolicy(Qt::NoFocus);
  setWidgetResizable(true);
  setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  auto* body = new QWidget;
  auto* outer = new QVBoxLayout(body);
  outer->setContentsMargins(0, 0, 0, 0);
  outer->setSpacing(0);
  auto* grid = new QWidget(body);
  // The gaps between the rows show the grid's darker colour as its lines.
  grid->setBackgroundRole(QPalette::Mid);
  grid->setAutoFillBackground(true);
  column_ = new QVBoxLayout(grid);
  column_->setContentsMargins(0, 0, 0, 0);
  column_->setSpacing(1);
  outer->addWidget(grid);
  // The stretch below keeps the rows packed at the top when they fill less than the viewport.
  outer->addStretch();
  setWidget(body);
}

DBInspector::~DBInspector() = default;

void DBInspector::setDataSource(TDataSource* source) {
  source_ = source;
  // Editors already built are rebound to the new source; rows added later are bound in addRow.
  for (const Row& row : rows_) bindEditor(row);
  link_->SetDataSource(source);
  updateCaptions();
}

void DBInspector::setDividerPosition(int pixels) {
  divider_ = pixels;
  for (const Row& row : rows_) {
    // Only existing rows change here; newRowWidget reads divider_ for rows added later.
    row.label->setFixedWidth(divider_);
  }
}

int DBInspector::categoryCount() const {
  return static_cast<int>(categories_.size());
}

int DBInspector::rowCount() const {
  return static_cast<int>(rows_.size());
}

int DBInspector::beginCategory(const QString& caption) {
  auto* header = new QToolButton;
  header->setText(caption);
  header->setCheckable(true);
  header->setChecked(true);
  header->setArrowType(Qt::DownArrow);
  header->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
  header->setAutoRaise(true);
  header->setFocusPolicy(Qt::NoFocus);
  header->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
  header->setFixedHeight(rowHeight_);
  QFont bold = header->font();
  bold.setBold(true);
  header->setFont(bold);
  header->setBackgroundRole(QPalette::Button);
  header->setAutoFillBackground(true);
  column_->addWidget(header);
  // Taken before the push, so it is the new entry's position; the toggled handler captures it.
  const int index = categoryCount();
  categories_.push_back({header, true});
  connect(header, &QToolButton::toggled, this,
          [this, index](bool expanded) { setExpanded(index, expanded); });
  // Rows added from now on join this category.
  openCategory_ = index;
  return index;
}

void DBInspector::setExpanded(int category, bool expanded) {
  // at() throws std::out_of_range for an index outside the categories.
  Category& folded = categories_.at(static_cast<size_t>(category));
  folded.expanded = expanded;
  {
    // Blocking toggled keeps a call from code from re-entering setExpanded through the header's
    // handler.
    const QSignalBlocker quiet(folded.header);
    folded.header->setChecked(expanded);
  }
  folded.header->setArrowType(expanded ? Qt::DownArrow : Qt::RightArrow);
  for (const Row& row : rows_) {
    // Rows outside the category are left as they are.
    if (row.category == category) row.widget->setVisible(expanded);
  }
}

bool DBInspector::isExpanded(int category) const {
  return categories_.at(static_cast<size_t>(category)).expanded;
}

int DBInspector::addRow(const InspectorRow& spec) {
  // The count before the push becomes the new row's index, used as the return value and in the
  // edit button's handler.
  const int index = rowCount();
  Row row;
  row.spec = spec;
  row.category = openCategory_;
  row.widget = newRowWidget(row, spec);
  if (row.button) {
    connect(row.button, &QToolButton::clicked, this,
            [this, index] { emit editButtonClicked(index); });
  }
  column_->addWidget(row.widget);
  // A row added to a collapsed category starts hidden.
  if (row.category >= 0 && !isExpanded(row.category)) row.widget->hide();
  rows_.push_back(row);
  // Binding uses the stored entry after the push; Row holds only pointers, so it reaches the same
  // widgets.
  bindEditor(rows_.back());
  // Refreshes captions so that an empty caption shows the field's label at once.
  updateCaptions();
  return index;
}

QWidget* DBInspector::newRowWidget(Row& row, const InspectorRow& spec) {
  auto* line = new QWidget;
  line->setBackgroundRole(QPalette::Base);
  line->setAutoFillBackground(true);
  // A height of 0 or less takes rowHeight_.
  line->setFixedHeight(spec.height > 0 ? spec.height : rowHeight_);
  auto* parts = new QHBoxLayout(line);
  parts->setContentsMargins(0, 0, 0, 0);
  parts->setSpacing(1);
  row.label = new QLabel(spec.caption, line);
  row.label->setFixedWidth(divider_);
  row.label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  // A margin, not QLabel's indent: with top alignment the indent would push the text down too.
  row.label->setContentsMargins(kCaptionMargin + (row.category >= 0 ? kCategoryIndent : 0), 2, 0,
                                0);
  row.label->setToolTip(spec.hint);
  // The filter lets eventFilter turn clicks on the caption into editor focus.
  row.label->installEventFilter(this);
  row.editor = newEditor(spec);
  row.editor->setParent(line);
  row.editor->setToolTip(spec.hint);
  row.editor->installEventFilter(this);
  // qobject_cast leaves the pointer null when the editor is not of that type.
  row.line = qobject_cast<DBLineEdit*>(row.editor);
  row.memo = qobject_cast<DBMemo*>(row.editor);
  parts->addWidget(row.label);
  // Stretch 1 gives the editor all the width left after the fixed caption and button.
  parts->addWidget(row.editor, 1);
  if (spec.editButton) {
    row.button = new QToolButton(line);
    row.button->setText(QStringLiteral("..."));
    row.button->setFocusPolicy(Qt::NoFocus);
    row.button->setFixedWidth(kEditButtonWidth);
    row.button->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Expanding);
    parts->addWidget(row.button);
  }
  return line;
}

QWidget* DBInspector::newEditor(const InspectorRow& spec) {
  if (spec.editor == InspectorRow::Memo) {
    auto* memo = new DBMemo;
    memo->setFrameShape(QFrame::NoFrame);
    memo->setDataField(spec.fieldName);
    return memo;
  }
  // Any kind other than Memo and Number gets a plain DBLineEdit.
  DBLineEdit* line = spec.editor == InspectorRow::Number ? new DBNumericEdit : new DBLineEdit;
  line->setFrame(false);
  line->setUpperCase(spec.upperCase);
  line->setDataField(spec.fieldName);
  return line;
}

void DBInspector::bindEditor(const Row& row) const {
  if (row.line) row.line->setDataSource(source_);
  if (row.memo) row.memo->setDataSource(source_);
}

void DBInspector::updateCaptions() {
  TDataSet* dataSet = link_->Active() ? link_->DataSet() : nullptr;
  for (const Row& row : rows_) {
    // Rows with their own caption keep it; only an empty caption follows the field.
    if (!row.spec.caption.isEmpty()) continue;
    const TField* field = dataSet ? dataSet->FindField(row.spec.fieldName) : nullptr;
    // Uses the display label while the dataset is active and has the field, else the bare field
    // name.
    row.label->setText(field ? ToQString(field->DisplayLabel())
                             : QString::fromStdString(row.spec.fieldName));
  }
}

QString DBInspector::caption(int row) const {
  return rows_.at(static_cast<size_t>(row)).label->text();
}

QWidget* DBInspector::editor(int row) const {
  return rows_.at(static_cast<size_t>(row)).editor;
}

QToolButton* DBInspector::editButton(int row) const {
  return rows_.at(static_cast<size_t>(row)).button;
}

QWidget* DBInspector::rowWidget(int row) const {
  return rows_.at(static_cast<size_t>(row)).widget;
}

int DBInspector::rowOfField(const std::string& fieldName) const {
  for (int i = 0; i < rowCount(); ++i) {
    // The first row whose field name matches by SameText wins.
    if (SameText(rows_[static_cast<size_t>(i)].spec.fieldName, fieldName)) return i;
  }
  return -1;
}

bool DBInspector::focusField(const std::string& fieldName) {
  const int index = rowOfField(fieldName);
  if (index < 0) return false;
  const Row& row = rows_[static_cast<size_t>(index)];
  // The category is expanded first so the editor is shown before it takes focus and is scrolled
  // to.
  if (row.category >= 0) setExpanded(row.category, true);
  row.editor->setFocus(Qt::OtherFocusReason);
  // Margins of 0 scroll just far enough to bring the row into view.
  ensureWidgetVisible(row.widget, 0, 0);
  return true;
}

std::string DBInspector::focusedField() const {
  const QWidget* focus = QApplication::focusWidget();
  if (!focus) return {};
  for (const Row& row : rows_) {
    // A focus widget inside an editor counts as that editor's row.
    if (row.editor == focus || row.editor->isAncestorOf(focus)) return row.spec.fieldName;
  }
  return {};
}

bool DBInspector::eventFilter(QObject* watched, QEvent* event) {
  const int index = rowOf(qobject_cast<QWidget*>(watched));
  if (index >= 0) {
    const Row& row = rows_[static_cast<size_t>(index)];
    // A click on the caption edits the row, as a click on its value does.
    if (event->type() == QEvent::MouseButtonPress && watched == row.label)
      row.editor->setFocus(Qt::MouseFocusReason);
    if (event->type() == QEvent::FocusIn && watched == row.editor)
      ensureWidgetVisible(row.widget, 0, 0);
  }
  // Events are never consumed here; the base class decides.
  return QScrollArea::eventFilter(watched, event);
}

int DBInspector::rowOf(const QWidget* widget) const {
  // A null widget, or one that is neither caption nor editor of any row, gives -1.
  if (!widget) return -1;
  for (int i = 0; i < rowCount(); ++i) {
    const Row& row = rows_[static_cast<size_t>(i)];
    if (row.label == widget || row.editor == widget) return i;
  }
  return -1;
}

}  // namespace vz
