#pragma once
// Writes the rows of a batch file straight into the row store of an in-memory dataset that a
// file load has just opened empty. Each line's values land in a fresh zero-filled row image,
// converted by their fields exactly as typed text is (TField::SetText), and the image becomes
// the next row. There is no record buffer cleared and then copied, and no editing cycle per row
// (Append/Post with their data events and calculated-field passes), which took most of the time
// of a large load.
//
// The rows, the record ids, the errors and the fields' Modified flags come out as the editing
// cycle gives them, as long as nothing can watch that cycle; Usable() decides when that is, and
// the load takes the editing cycle otherwise.
#include <cstdint>
#include <string_view>
#include <vector>

namespace vz {

class TCustomMemData;
class TField;
class TMemField;

class DelimitedRowWriter {
 public:
  // False when the editing cycle of a row could be seen: a filter in force, an OnCalcFields,
  // BeforeScroll, AfterScroll or OnPostError handler, a field besides RecId that is not a data
  // field, a blob field, or a target field with an OnSetText, OnValidate or OnChange handler.
  static bool Usable(TCustomMemData& dataSet, const std::vector<TField*>& targets);

  // `targets`: the field each column of the file goes to (null: skipped). `dataSet` must be
  // open, loading and Usable() for them.
  DelimitedRowWriter(TCustomMemData& dataSet, const std::vector<TField*>& targets);
  DelimitedRowWriter(const DelimitedRowWriter&) = delete;
  DelimitedRowWriter& operator=(const DelimitedRowWriter&) = delete;

  // Appends the row of one line's values (at most one per target), as Append, SetText of every
  // non-empty value and Post would: the next record id, the values, the required-field check,
  // the auto-increment rule for loads. On failure raises the same error and adds no row.
  void AppendRow(const std::vector<std::string_view>& tokens);
  // After the last row: the indexes are rebuilt when next used.
  void Finish();

 private:
  struct Target {
    TField* field;
    // The column of a plain text field, written from the value's bytes without the field's
    // conversion (which only cuts the text); null: the value goes through SetText.
    const TMemField* text;
  };

  void WriteValues(std::uint8_t* row, const std::vector<std::string_view>& tokens);

  TCustomMemData& dataSet_;
  std::vector<Target> targets_;
  std::vector<TField*> fields_;  // every field of the dataset
};

}  // namespace vz
