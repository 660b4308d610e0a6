#include "storage/Sapphire.h"

#include <algorithm>
#include <utility>

namespace vz {

TSapphire::TSapphire() { HashInit(); }

TSapphire::~TSapphire() { Burn(); }

void TSapphire::HashInit() {
  rotor_ = 1;
  ratchet_ = 3;
  avalanche_ = 5;
  lastPlain_ = 7;
  lastCipher_ = 11;
  for (int i = 0; i < 256; ++i) cards_[i] = static_cast<uint8_t>(255 - i);
}

// Key-driven pseudo-random index in 0..limit: the running sum is masked to the smallest
// all-ones mask covering `limit`; after eleven misses the value is reduced modulo the
// limit, which bounds the loop.
uint8_t TSapphire::KeyRand(unsigned limit, std::string_view key, uint8_t& runningSum,
                           size_t& keyPos) {
  if (limit == 0) return 0;
  unsigned mask = 1;
  while (mask < limit) mask = (mask << 1) + 1;
  unsigned retries = 0;
  unsigned u = 0;
  do {
    runningSum = static_cast<uint8_t>(cards_[runningSum] + static_cast<uint8_t>(key[keyPos++]));
    if (keyPos >= key.size()) {
      keyPos = 0;
      runningSum = static_cast<uint8_t>(runningSum + static_cast<uint8_t>(key.size()));
    }
    u = mask & runningSum;
    if (++retries > 11) u %= limit;
  } while (u > limit);
  return static_cast<uint8_t>(u);
}

void TSapphire::SetCipherKey(std::string_view key) {
  std::fill(key_.begin(), key_.end(), '\0');
  key_.assign(key);
  if (key.empty()) {
    HashInit();
    return;
  }
  for (int i = 0; i < 256; ++i) cards_[i] = static_cast<uint8_t>(i);
  uint8_t runningSum = 0;
  size_t keyPos = 0;
  for (int i = 255; i >= 0; --i) {
    uint8_t swap = KeyRand(static_cast<unsigned>(i), key, runningSum, keyPos);
    std::swap(cards_[i], cards_[swap]);
  }
  rotor_ = cards_[1];
  ratchet_ = cards_[3];
  avalanche_ = cards_[5];
  lastPlain_ = cards_[7];
  lastCipher_ = cards_[runningSum];
}

uint8_t TSapphire::NextMask() {
  ratchet_ = static_cast<uint8_t>(ratchet_ + cards_[rotor_++]);
  uint8_t swap = cards_[lastCipher_];
  cards_[lastCipher_] = cards_[ratchet_];
  cards_[ratchet_] = cards_[lastPlain_];
  cards_[lastPlain_] = cards_[rotor_];
  cards_[rotor_] = swap;
  avalanche_ = static_cast<uint8_t>(avalanche_ + cards_[swap]);
  uint8_t first = cards_[static_cast<uint8_t>(cards_[ratchet_] + cards_[rotor_])];
  uint8_t inner = static_cast<uint8_t>(cards_[lastPlain_] + cards_[lastCipher_] + cards_[avalanche_]);
  return static_cast<uint8_t>(first ^ cards_[cards_[inner]]);
}

uint8_t TSapphire::EncryptByte(uint8_t plain) {
  lastCipher_ = static_cast<uint8_t>(plain ^ NextMask());
  lastPlain_ = plain;
  return lastCipher_;
}

uint8_t TSapphire::DecryptByte(uint8_t cipher) {
  lastPlain_ = static_cast<uint8_t>(cipher ^ NextMask());
  lastCipher_ = cipher;
  return lastPlain_;
}

void TSapphire::EncryptBuffer(uint8_t* bytes, size_t count) {
  for (size_t i = 0; i < count; ++i) bytes[i] = EncryptByte(bytes[i]);
}

void TSapphire::DecryptBuffer(uint8_t* bytes, size_t count) {
  for (size_t i = 0; i < count; ++i) bytes[i] = DecryptByte(bytes[i]);
}

void TSapphire::Burn() {
  cards_.fill(0);
  std::fill(key_.begin(), key_.end(), '\0');
  key_.clear();
  key_.shrink_to_fit();
  HashInit();
}

}  // namespace vz
