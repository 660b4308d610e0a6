/*
 * Computes a reflected CRC-16 bit by bit: each byte is xored into the low end, and each
 * shifted-out carry folds in A001 hex.
 */
#include "storage/Crc16.h"

namespace vz {

uint16_t Crc16Step(uint16_t reg, uint8_t byte) {
  reg ^= byte;
  for (int bit = 0; bit < 8; ++bit) {
    bool carry = (reg & 1) != 0;
    reg >>= 1;
    if (carry) reg ^= 0xA001;
  }
  return reg;
}

uint16_t Crc16(const uint8_t* bytes, size_t count, uint16_t reg) {
  for (size_t i = 0; i < count; ++i) reg = Crc16Step(reg, bytes[i]);
  return reg;
}

}  // namespace vz
