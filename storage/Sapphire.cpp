#include "storage/Sapphire.h"

#include <algorithm>
#include <cstring>
#include <utility>

namespace vz {

TSapphire::TSapphire() {
  HashInit();
}

TSapphire::~TSapphire() {
  Burn();
}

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

namespace {

// The cipher's state in locals: the cards are bytes and would otherwise alias every other
// member and the data, forcing a reload of each index at every step.
struct Stepper {
  // Indices are kept as full words (always below 256) so no step pays for byte arithmetic.
  unsigned rotor, ratchet, avalanche, lastPlain, lastCipher;
  uint8_t cards[256];

  unsigned NextMask() {
    ratchet = (ratchet + cards[rotor]) & 0xFF;
    rotor = (rotor + 1) & 0xFF;
    uint8_t swap = cards[lastCipher];
    cards[lastCipher] = cards[ratchet];
    cards[ratchet] = cards[lastPlain];
    cards[lastPlain] = cards[rotor];
    cards[rotor] = swap;
    avalanche = (avalanche + cards[swap]) & 0xFF;
    unsigned first = cards[(cards[ratchet] + cards[rotor]) & 0xFF];
    unsigned inner = (cards[lastPlain] + cards[lastCipher] + cards[avalanche]) & 0xFF;
    return first ^ cards[cards[inner]];
  }
  uint8_t Encrypt(uint8_t plain) {
    lastCipher = plain ^ NextMask();
    lastPlain = plain;
    return static_cast<uint8_t>(lastCipher);
  }
  uint8_t Decrypt(uint8_t cipher) {
    lastPlain = cipher ^ NextMask();
    lastCipher = cipher;
    return static_cast<uint8_t>(lastPlain);
  }
};

}  // namespace

template <typename Step>
void TSapphire::Run(uint8_t* bytes, size_t count, Step step) {
  Stepper state{rotor_, ratchet_, avalanche_, lastPlain_, lastCipher_, {}};
  std::memcpy(state.cards, cards_.data(), cards_.size());
  for (size_t i = 0; i < count; ++i) bytes[i] = step(state, bytes[i]);
  rotor_ = static_cast<uint8_t>(state.rotor);
  ratchet_ = static_cast<uint8_t>(state.ratchet);
  avalanche_ = static_cast<uint8_t>(state.avalanche);
  lastPlain_ = static_cast<uint8_t>(state.lastPlain);
  lastCipher_ = static_cast<uint8_t>(state.lastCipher);
  std::memcpy(cards_.data(), state.cards, cards_.size());
  std::memset(state.cards, 0, sizeof state.cards);
}

uint8_t TSapphire::EncryptByte(uint8_t plain) {
  EncryptBuffer(&plain, 1);
  return plain;
}

uint8_t TSapphire::DecryptByte(uint8_t cipher) {
  DecryptBuffer(&cipher, 1);
  return cipher;
}

void TSapphire::EncryptBuffer(uint8_t* bytes, size_t count) {
  Run(bytes, count, [](Stepper& state, uint8_t b) { return state.Encrypt(b); });
}

void TSapphire::DecryptBuffer(uint8_t* bytes, size_t count) {
  Run(bytes, count, [](Stepper& state, uint8_t b) { return state.Decrypt(b); });
}

void TSapphire::Burn() {
  cards_.fill(0);
  std::fill(key_.begin(), key_.end(), '\0');
  key_.clear();
  key_.shrink_to_fit();
  HashInit();
}

}  // namespace vz
