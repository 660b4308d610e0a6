#pragma once
// CRC-16/MODBUS (reflected polynomial A001 hex, register preset FFFF hex, no final xor): the
// checksum of a protected table's password block. Running it over the 38 plain GUID
// characters and then the two stored CRC bytes (low byte first) leaves the register at 0,
// which is how a password is recognised.
#include <cstddef>
#include <cstdint>

namespace vz {

constexpr uint16_t kCrc16Initial = 0xFFFF;

// Feeds one byte into `reg` and returns the new register.
uint16_t Crc16Step(uint16_t reg, uint8_t byte);

// The CRC of `count` bytes, starting from `reg` (FFFF hex for a fresh block).
uint16_t Crc16(const uint8_t* bytes, size_t count, uint16_t reg = kCrc16Initial);

}  // namespace vz
