/*
 * Keeps the search text and moves the dataset through one case-insensitive, partial-key Locate on
 * each key; the time since the last key decides when the text starts over.
 */
#include "widgets/IncrementalSearch.h"

#include "db/DataSet.h"
#include "db/Field.h"
#include "widgets/TextConversion.h"

namespace vz {

bool IncrementalSearch::Type(TDataSet& dataSet, const TField& field, const QString& typed) {
  // An unstarted timer counts as a pause, so the very first key begins a fresh text.
  if (!lastKey_.isValid() || lastKey_.elapsed() > kPauseMs) text_.clear();
  lastKey_.start();
  const QString longer = text_ + typed;
  if (!Locate(dataSet, field, longer)) return false;
  text_ = longer;
  return true;
}

void IncrementalSearch::Backspace(TDataSet& dataSet, const TField& field) {
  lastKey_.start();
  if (text_.isEmpty()) return;
  text_.chop(1);
  if (!text_.isEmpty()) Locate(dataSet, field, text_);
}

bool IncrementalSearch::Locate(TDataSet& dataSet, const TField& field, const QString& text) {
  return dataSet.Locate(field.FieldName(), Variant::FromAnsi(ToAnsi(text)),
                        {loCaseInsensitive, loPartialKey});
}

}  // namespace vz
