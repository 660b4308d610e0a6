/*
 * Holds the process-wide display factory and makes displays from it, with NullImpDisplay as the
 * fallback.
 */
#include "import/ImpDisplay.h"

namespace vz {
namespace {

ImpDisplayFactory& Factory() {
  static ImpDisplayFactory factory;
  return factory;
}

}  // namespace

void SetImpDisplayFactory(ImpDisplayFactory factory) {
  Factory() = std::move(factory);
}

std::unique_ptr<ImpDisplay> CreateImpDisplay() {
  if (Factory()) {
    // A factory that returns null also gets the fallback.
    if (std::unique_ptr<ImpDisplay> display = Factory()()) return display;
  }
  return std::make_unique<NullImpDisplay>();
}

}  // namespace vz
