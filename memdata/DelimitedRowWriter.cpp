/*
 * Implements the direct load. The constructor pairs each file column with its target field and,
 * for a plain text field, with the store column its bytes can go to. AppendRow has the store
 * create a fresh row image and fill it through WriteValues. While WriteValues runs, the dataset's
 * direct row points at that image, so SetText on the other targets lands in it. Finish runs once
 * after the last row.
 */
#include "memdata/DelimitedRowWriter.h"

#include <string>
#include <typeinfo>

#include "db/Field.h"
#include "db/StringFields.h"
#include "memdata/MemData.h"

namespace vz {

namespace {

// Points the dataset's direct row at an image for the guard's lifetime.
class DirectRowGuard {
 public:
  DirectRowGuard(TRecordBuffer& target, TRecordBuffer row) : target_(target) { target_ = row; }
  // The direct row is cleared on every exit, including when a conversion or the required-field
  // check raises, so it never points at an image the store dropped.
  ~DirectRowGuard() { target_ = nullptr; }
  DirectRowGuard(const DirectRowGuard&) = delete;
  DirectRowGuard& operator=(const DirectRowGuard&) = delete;

 private:
  TRecordBuffer& target_;
};

// The column of `field` when typing a text into it stores the text as it is, cut to the size:
// the plain text fields (TStringField::SetAsString). A class of its own may convert otherwise.
const TMemField* PlainTextColumn(const TMemFields& store, const TField& field) {
  const std::type_info& type = typeid(field);
  // The type must match exactly: a class derived from TStringField may convert text its own way,
  // so it goes through SetText. A negative Size is excluded too.
  if ((type != typeid(TStringField) && type != typeid(TGuidField)) || field.Size() < 0) {
    return nullptr;
  }
  const TMemField* column = store.ColumnOf(&field);
  return column && CharSize(column->DataType()) == 1 ? column : nullptr;
}

}  // namespace

bool DelimitedRowWriter::Usable(TCustomMemData& dataSet, const std::vector<TField*>& targets) {
  if (dataSet.FilterOn() || dataSet.OnCalcFields || dataSet.BeforeScroll || dataSet.AfterScroll ||
      dataSet.OnPostError || dataSet.BlobFieldCount() > 0) {
    return false;
  }
  for (int i = 0; i < dataSet.FieldCount(); ++i) {
    const TField* field = dataSet.Fields(i);
    if (field != dataSet.RecIdField() && field->FieldKind() != fkData) return false;
  }
  for (const TField* field : targets) {
    if (field && (field->OnSetText || field->OnValidate || field->OnChange)) return false;
  }
  return true;
}

DelimitedRowWriter::DelimitedRowWriter(TCustomMemData& dataSet, const std::vector<TField*>& targets)
    : dataSet_(dataSet) {
  for (TField* field : targets) {
    targets_.push_back({field, field ? PlainTextColumn(dataSet_.store_, *field) : nullptr});
  }
  for (int i = 0; i < dataSet_.FieldCount(); ++i) fields_.push_back(dataSet_.Fields(i));
}

void DelimitedRowWriter::AppendRow(const std::vector<std::string_view>& tokens) {
  dataSet_.store_.AppendWrittenRow([&](std::uint8_t* row) { WriteValues(row, tokens); },
                                   dataSet_.Loading());
  // A posted record leaves every field unmodified.
  for (TField* field : fields_) field->SetModified(false);
}

void DelimitedRowWriter::WriteValues(std::uint8_t* row,
                                     const std::vector<std::string_view>& tokens) {
  DirectRowGuard direct(dataSet_.directRow_, row);
  dataSet_.WriteNextRecId(row);
  for (std::size_t k = 0; k < tokens.size(); ++k) {
    const Target& target = targets_[k];
    // A column without a target and an empty value both leave the zero-filled cell, as Append
    // without SetText would. targets_ is indexed unchecked, so a line must hold no more tokens
    // than there are targets.
    if (!target.field || tokens[k].empty()) continue;
    if (target.text) {
      target.text->WriteText(row, tokens[k]);
      // The byte write bypasses the field, so the Modified flag SetText would set is set by hand.
      // AppendRow clears it once the row is stored.
      target.field->SetModified(true);
    } else {
      target.field->SetText(std::string(tokens[k]));
    }
  }
  dataSet_.CheckRequiredFields();
}

void DelimitedRowWriter::Finish() {
  // Rows went in without index upkeep; marking every index dirty leaves the rebuild to its next
  // use.
  dataSet_.indexes_.MarkAllDirty();
}

}  // namespace vz
