#pragma once
// The password block of a protected table: the 38-character text of a fresh GUID enciphered
// under the table password, followed by the CRC-16 of the plain text (low byte first). The
// plain GUID text is the key of the table body.
#include <string>
#include <string_view>

#include "storage/ArnoCursor.h"
#include "storage/Sapphire.h"

namespace vz {

constexpr size_t kGuidTextLength = 38;

// Fills `block` with the plain `guidText` (38 characters) and its CRC-16. Raises
// EDatabaseError when the text is not 38 characters long.
void SetPlainPasswordBlock(TPasswordBlock& block, std::string_view guidText);

// The block as written to the file: its first 38 bytes enciphered under `password`.
TPasswordBlock EncipherPasswordBlock(const TPasswordBlock& plain, std::string_view password,
                                     TSapphire& cipher);

// Tests a candidate password on a stored block: deciphers a copy of the first 38 bytes under
// `candidate`; it is right when the CRC-16 over all 40 bytes of the copy is 0, byte 0 is '{'
// and byte 37 is '}'. Then `block` becomes the deciphered copy and true is returned; a wrong
// candidate changes nothing.
bool TryPassword(TPasswordBlock& block, std::string_view candidate, TSapphire& cipher);

// The key bytes of a password typed as UTF-16: its Windows-1252 text. Raises EDatabaseError
// "Password contains characters outside Windows-1252" when a character has no 1252 byte.
std::string AnsiPassword(std::u16string_view password);

}  // namespace vz
