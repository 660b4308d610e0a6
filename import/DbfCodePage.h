#pragma once
// The code page of a dBase/FoxPro table's texts, named by the language driver byte at
// offset 29 of its header.
#include <cstdint>

namespace vz {

// Returns the Windows code page number of a language driver id, or 0 when the id is 0 or
// unknown (the texts are then taken as Windows-1252, as stored).
int DbfCodePageFromLanguageDriver(uint8_t languageDriver);

}  // namespace vz
