#pragma once
// Field definitions: the description of a dataset's physical columns (name, type, size,
// required) from which default fields are made, and from which an engine builds a new empty
// table. The collection tells its owner whenever a definition is added, removed or changed.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "db/FieldType.h"

namespace vz {

class TDataSet;
class TFieldDefs;

// One column definition. Owned by its TFieldDefs; the pointer stays valid until the
// definition is removed or the collection is cleared or destroyed.
class TFieldDef {
 public:
  TFieldDef(TFieldDefs* collection, std::string name, TFieldType dataType, int size, bool required);
  TFieldDef(const TFieldDef&) = delete;
  TFieldDef& operator=(const TFieldDef&) = delete;

  // Name of the column (Windows-1252 text).
  const std::string& Name() const { return name_; }
  void SetName(std::string name);
  TFieldType DataType() const { return dataType_; }
  void SetDataType(TFieldType dataType);
  // Declared size: characters for text types, 0 for types of fixed width.
  int Size() const { return size_; }
  void SetSize(int size);
  bool Required() const { return required_; }
  void SetRequired(bool required);
  // 1-based position in the collection (the field number of the field made from it).
  int FieldNo() const;
  TFieldDefs* Collection() const { return collection_; }

 private:
  void Changed();

  TFieldDefs* collection_;
  std::string name_;
  TFieldType dataType_;
  int size_;
  bool required_;
};

// The ordered list of definitions of one dataset. Names compare without regard to case.
class TFieldDefs {
 public:
  // dataSet may be null (a free-standing list); it is used to prefix error messages.
  explicit TFieldDefs(TDataSet* dataSet = nullptr);
  TFieldDefs(const TFieldDefs&) = delete;
  TFieldDefs& operator=(const TFieldDefs&) = delete;

  TDataSet* DataSet() const { return dataSet_; }
  int Count() const { return static_cast<int>(items_.size()); }
  // index is 0-based and must be < Count(); raises EListError otherwise.
  TFieldDef* Items(int index) const;
  TFieldDef* operator[](int index) const { return Items(index); }

  // Appends a definition and returns it (owned by the collection).
  TFieldDef* Add(const std::string& name, TFieldType dataType, int size = 0, bool required = false);
  // Removes every definition.
  void Clear();
  // Removes the definition at index (0-based); raises EListError when out of range.
  void Delete(int index);
  // Replaces the contents with copies of source's definitions (one change notice).
  void Assign(const TFieldDefs& source);

  // 0-based index of the definition with that name, or -1.
  int IndexOf(const std::string& name) const;
  // The definition with that name; raises EDatabaseError "Field '<name>' not found".
  TFieldDef* Find(const std::string& name) const;

  // False until the owning dataset has filled the list from its engine; an engine clears it
  // when its columns change so that the next open reads them again.
  bool Updated() const { return updated_; }
  void SetUpdated(bool updated) { updated_ = updated; }

  // Called after every change to the list or to one of its definitions. Changes made
  // between BeginUpdate and the matching EndUpdate give one notice at the end.
  std::function<void()> OnChange;
  void BeginUpdate() { ++updateCount_; }
  void EndUpdate();

 private:
  friend class TFieldDef;
  void Changed();

  TDataSet* dataSet_;
  std::vector<std::unique_ptr<TFieldDef>> items_;
  bool updated_ = false;
  int updateCount_ = 0;
  bool changedWhileUpdating_ = false;
};

}  // namespace vz
