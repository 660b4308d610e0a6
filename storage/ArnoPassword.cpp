/*
 * Builds, enciphers and checks the table's password block. SetPlainPasswordBlock makes the plain
 * block, EncipherPasswordBlock produces its stored form, and TryPassword deciphers a stored block
 * under a candidate, keeping the result only when the checks pass.
 */
#include "storage/ArnoPassword.h"

#include "rtl/Exception.h"
#include "rtl/Text.h"
#include "storage/Crc16.h"

namespace vz {

void SetPlainPasswordBlock(TPasswordBlock& block, std::string_view guidText) {
  if (guidText.size() != kGuidTextLength) {
    throw EDatabaseError("A password block needs a 38-character GUID text");
  }
  std::copy(guidText.begin(), guidText.end(), block.begin());
  // The CRC is stored low byte first in bytes 38 and 39, which stay outside the enciphered range.
  uint16_t crc = Crc16(block.data(), kGuidTextLength);
  block[38] = static_cast<uint8_t>(crc & 0xFF);
  block[39] = static_cast<uint8_t>(crc >> 8);
}

TPasswordBlock EncipherPasswordBlock(const TPasswordBlock& plain, std::string_view password,
                                     TSapphire& cipher) {
  // The copy leaves `plain` unchanged for the caller.
  TPasswordBlock copy = plain;
  cipher.SetCipherKey(password);
  cipher.EncryptBuffer(copy.data(), kGuidTextLength);
  return copy;
}

bool TryPassword(TPasswordBlock& block, std::string_view candidate, TSapphire& cipher) {
  TPasswordBlock copy = block;
  cipher.SetCipherKey(candidate);
  cipher.DecryptBuffer(copy.data(), kGuidTextLength);
  bool right = Crc16(copy.data(), copy.size()) == 0 && copy[0] == '{' && copy[37] == '}';
  if (right) block = copy;
  return right;
}

std::string AnsiPassword(std::u16string_view password) {
  bool lossless = true;
  std::string ansi = WideToAnsi(password, &lossless);
  if (!lossless) throw EDatabaseError("Password contains characters outside Windows-1252");
  return ansi;
}

}  // namespace vz
