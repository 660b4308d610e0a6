/*
 * Saves and restores the dataset's loading flag around a scope. ReplaceRows uses that scope to
 * take the old rows out of the store, reopen the dataset and run the fill; on failure it reopens,
 * puts the rows back and returns to the bookmark.
 */
#include "memdata/MemDataLoading.h"

#include <utility>

#include "memdata/MemData.h"

namespace vz {

MemDataLoading::MemDataLoading(TCustomMemData& dataSet)
    : dataSet_(dataSet), saved_(dataSet.loading_) {
  dataSet_.loading_ = true;
}

MemDataLoading::~MemDataLoading() {
  dataSet_.loading_ = saved_;
}

void MemDataLoading::ReplaceRows(TCustomMemData& dataSet, const std::function<void()>& fill) {
  MemDataLoading loading(dataSet);
  const bool wasActive = dataSet.Active();
  const TBookmark bookmark = wasActive ? dataSet.GetBookmark() : TBookmark();
  // Taken out before Close and Open so the failure path still has them; on success they are
  // discarded with `saved`.
  MemRows saved = dataSet.store_.TakeRows();
  try {
    dataSet.Close();
    dataSet.Open();
    fill();
  } catch (...) {
    try {
      dataSet.Close();
      if (wasActive) {
        dataSet.Open();
        dataSet.store_.PutRows(std::move(saved));
        if (dataSet.BookmarkValid(bookmark)) {
          dataSet.GotoBookmark(bookmark);
        } else {
          dataSet.First();
        }
      }
    } catch (...) {
    }
    throw;
  }
}

}  // namespace vz
