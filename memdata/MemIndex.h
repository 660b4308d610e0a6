#pragma once
// Secondary sorted views of an in-memory dataset's rows, used only by key searches: an index
// (TMemIndex) keeps the rows in the order of one field (RowOrder with its own SortOptions)
// without changing the order of the rows themselves. A view is made when a search needs it and
// dropped (the index goes dirty) whenever rows are added, deleted or reordered, the dataset
// opens, or an edit puts a row out of the view's order.
#include <cstddef>
#include <memory>
#include <string>
#include <vector>

#include "memdata/RowOrder.h"

namespace vz {

class TComponent;
class TDataSet;
class TField;

class TMemIndex {
 public:
  explicit TMemIndex(TDataSet& dataSet) : dataSet_(dataSet) {}

  const std::string& FieldName() const { return fieldName_; }
  // While the dataset is being read from a window the name is only noted (ApplyPendingName
  // takes it up). Otherwise a name that differs from the current one without regard to case is
  // looked up (an absent field raises "Field '<name>' not found"); FieldName then takes the
  // field's own spelling and the index goes dirty. An empty name leaves the index without a
  // field.
  void SetFieldName(const std::string& name);
  TSortOptions SortOptions() const { return sortOptions_; }
  // A changed value makes the index dirty.
  void SetSortOptions(TSortOptions options);
  // Copies FieldName and SortOptions.
  void Assign(const TMemIndex& other);

  // The field the name resolved to, or none.
  TField* Field() const { return field_; }
  bool Dirty() const { return dirty_; }
  void MarkDirty();
  // Looks the field up again by name (none when absent) and goes dirty: at every open.
  void ResolveField();
  // Applies a name noted while the dataset was read from a window.
  void ApplyPendingName();
  // A component being destroyed: when it is the index's field, the index loses it.
  void ForgetField(const TComponent* component);

  // The rows in the index's order, made from `order` when the index is dirty.
  const std::vector<std::size_t>& View(const RowOrder& order);
  // After an edit of stored row `row` was posted: the index goes dirty when the row no longer
  // sorts between its neighbours in the view. Nothing for a dirty index.
  void CheckEditedRow(std::size_t row, const RowOrder& order);

 private:
  TDataSet& dataSet_;
  std::string fieldName_;
  std::string pendingName_;
  bool hasPendingName_ = false;
  TSortOptions sortOptions_;
  TField* field_ = nullptr;
  bool dirty_ = true;
  std::vector<std::size_t> rows_;   // the view: stored rows in index order
  std::vector<std::size_t> place_;  // place_[row]: where stored row `row` stands in rows_
};

// The indexes of one dataset, in the order they were added.
class TMemIndexes {
 public:
  explicit TMemIndexes(TDataSet& dataSet) : dataSet_(dataSet) {}

  // A new index without a field, at the end.
  TMemIndex& Add();
  std::size_t Count() const { return items_.size(); }
  TMemIndex& Items(std::size_t index) const { return *items_[index]; }
  void Delete(std::size_t index);
  void Clear() { items_.clear(); }
  // Makes this collection a copy of `other`, item by item.
  void Assign(const TMemIndexes& other);

  void MarkAllDirty();
  // The first index on `field` whose case rule is `caseInsensitive`, or none.
  TMemIndex* IndexOn(const TField* field, bool caseInsensitive) const;

  auto begin() const { return items_.begin(); }
  auto end() const { return items_.end(); }

 private:
  TDataSet& dataSet_;
  std::vector<std::unique_ptr<TMemIndex>> items_;
};

}  // namespace vz
