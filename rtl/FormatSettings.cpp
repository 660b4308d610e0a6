/*
 * Returns one default-constructed settings object, built on first use and shared.
 */
#include "rtl/FormatSettings.h"

namespace vz {

const TFormatSettings& TFormatSettings::Italian() {
  static const TFormatSettings settings;
  return settings;
}

}  // namespace vz
