#pragma once
// The recipients table the benchmarks and scripts/bench time: the address book's layout of 91
// fields, filled as the address book fills it (the shown fields set, most stored ones empty),
// from a fixed seed so that every run builds the same rows.
#include <memory>
#include <string>

#include "storage/ArnoCursor.h"

namespace vz {

// A store of `records` recipients, accepted, protected with `password` when not empty.
std::unique_ptr<TArnoCursor> Recipients(int records, const std::string& password);

}  // namespace vz
