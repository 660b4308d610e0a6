/*
 * Binds a QLabel to a read-only field data link, whose data-change callback rewrites the label
 * with the bound field's display text.
 */
#include "widgets/DBLabel.h"

#include "db/Field.h"
#include "widgets/FieldDataLink.h"
#include "widgets/TextConversion.h"

namespace vz {

DBLabel::DBLabel(QWidget* parent) : QLabel(parent), link_(std::make_unique<TFieldDataLink>()) {
  link_->SetReadOnly(true);
  link_->OnDataChange = [this] {
    const TField* shown = link_->Field();
    // Without a bound field the label is cleared rather than keeping its last value.
    setText(shown ? ToQString(shown->DisplayText()) : QString());
  };
}

DBLabel::~DBLabel() = default;

void DBLabel::setDataSource(TDataSource* source) {
  link_->SetDataSource(source);
}

TDataSource* DBLabel::dataSource() const {
  return link_->DataSource();
}

void DBLabel::setDataField(const std::string& fieldName) {
  link_->SetFieldName(fieldName);
}

TField* DBLabel::field() const {
  return link_->Field();
}

}  // namespace vz
