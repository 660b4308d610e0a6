#pragma once
// IncrementalSearch: the text a grid's operator types to find a record. Each typed character
// lengthens the text and moves the dataset to the first record whose field begins with it,
// letter case ignored; a character that finds nothing is dropped. A pause of more than
// kPauseMs between keys starts a new text.
#include <QElapsedTimer>
#include <QString>

namespace vz {

class TDataSet;
class TField;

class IncrementalSearch {
 public:
  static constexpr int kPauseMs = 1500;

  // Adds `typed` and locates; false (the text as before) when no record begins with it.
  bool Type(TDataSet& dataSet, const TField& field, const QString& typed);
  // Drops the last character and locates the shorter text again (nothing when it is empty).
  void Backspace(TDataSet& dataSet, const TField& field);
  void Reset() { text_.clear(); }
  const QString& Text() const { return text_; }

 private:
  bool Locate(TDataSet& dataSet, const TField& field, const QString& text);

  QString text_;
  QElapsedTimer lastKey_;
};

}  // namespace vz
