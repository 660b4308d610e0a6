#pragma once
// The card batch the benchmarks and scripts/bench time: the thirty card fields as typed in the
// card window, every card the same but for a running number in the recipient's name.
#include <vector>

#include "db/Field.h"
#include "memdata/MemData.h"

namespace vz::bench {

constexpr int kCards = 100000;

// An open card batch, empty until Fill.
struct CardBatch {
  TMemData data;
  std::vector<TField*> fields;

  CardBatch();
  // Appends `count` cards.
  void Fill(int count = kCards);
};

}  // namespace vz::bench
