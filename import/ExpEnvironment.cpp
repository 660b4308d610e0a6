/*
 * NextRandom prefers the injected Random source, else one process-wide generator.
 */
#include "import/ExpEnvironment.h"

#include <random>

namespace vz {

double ExpEnvironment::NextRandom() const {
  if (Random) return Random();
  static std::mt19937_64 generator{std::random_device{}()};
  return std::uniform_real_distribution<double>(0.0, 1.0)(generator);
}

}  // namespace vz
