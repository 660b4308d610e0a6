#pragma once
// The Sapphire II stream cipher, used for protected table files: the GUID text of a
// table's password block is enciphered under the table password, and the table body under
// that GUID text. Every output byte depends on the bytes before it, so a block must be
// processed in one pass, in order, right after SetCipherKey.
#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace vz {

class TSapphire {
 public:
  // Starts in the hash-initialisation state with an empty key.
  TSapphire();
  // Overwrites the cards and the key before the memory is released.
  ~TSapphire();
  TSapphire(const TSapphire&) = delete;
  TSapphire& operator=(const TSapphire&) = delete;

  // Stores `key` (Windows-1252 bytes, used as given) and runs the key schedule over it.
  // An empty key gives the hash-initialisation state. Keys of any length are accepted: the
  // key position wraps at the full length and the length term of the schedule is taken
  // modulo 256, which is the published schedule for keys up to 255 bytes.
  void SetCipherKey(std::string_view key);

  // Encipher or decipher `count` bytes of `bytes` in place, continuing the current state.
  void EncryptBuffer(uint8_t* bytes, size_t count);
  void DecryptBuffer(uint8_t* bytes, size_t count);
  uint8_t EncryptByte(uint8_t plain);
  uint8_t DecryptByte(uint8_t cipher);

  // Zeroes the cards and the stored key, drops the key and returns to the
  // hash-initialisation state.
  void Burn();

 private:
  void HashInit();
  uint8_t KeyRand(unsigned limit, std::string_view key, uint8_t& runningSum, size_t& keyPos);
  // Runs `step` over the bytes with the state held in locals, then stores it back.
  template <typename Step>
  void Run(uint8_t* bytes, size_t count, Step step);

  uint8_t rotor_ = 0;
  uint8_t ratchet_ = 0;
  uint8_t avalanche_ = 0;
  uint8_t lastPlain_ = 0;
  uint8_t lastCipher_ = 0;
  std::array<uint8_t, 256> cards_{};
  std::string key_;
};

}  // namespace vz
