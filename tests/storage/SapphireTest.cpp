// Known answers below were recomputed by tests/storage/sapphire_known_answers.py, an
// independent transcription of the published design. The first byte of the empty-key case
// was also traced by hand from the hash-initialisation state (cards[i] = 255 - i, rotor 1,
// ratchet 3, avalanche 5, last plain 7, last cipher 11):
//   ratchet = 3 + cards[1] = 3 + 254 = 1 (mod 256); rotor = 2
//   swap = cards[11] = 244; cards[11] = cards[1] = 254; cards[1] = cards[7] = 248;
//   cards[7] = cards[2] = 253; cards[2] = 244; avalanche = 5 + cards[244] = 16
//   cards[(cards[1] + cards[2]) & 255] = cards[236] = 19
//   cards[cards[(cards[7] + cards[11] + cards[16]) & 255]] = cards[cards[234]] = cards[21] = 234
//   'V' (56 hex) xor 19 xor 234 = 56 xor F9 = AF hex.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "storage/Crc16.h"
#include "storage/Sapphire.h"

namespace vz {
namespace {

const std::string kMessage = "Vorzano cartolin";  // 16 bytes

struct KnownAnswer {
  std::string key;
  std::vector<uint8_t> cipher;
};

const KnownAnswer kKnownAnswers[] = {
    {"Key",
     {0xBF, 0x24, 0xAE, 0x49, 0x6A, 0x27, 0x26, 0x53, 0x0B, 0x0F, 0x3F, 0xFA, 0x67, 0x90, 0x3A,
      0x02}},
    {"",
     {0xAF, 0x2F, 0x2B, 0x2E, 0x5A, 0x72, 0xEB, 0x79, 0xF4, 0xAE, 0xF3, 0xCC, 0x8A, 0xAC, 0x42,
      0x3C}},
    {"{0F1E2D3C-4B5A-6978-8796-A5B4C3D2E1F0}",
     {0x4C, 0x71, 0x19, 0xBC, 0x73, 0x6D, 0xF9, 0x83, 0xF3, 0x60, 0x8F, 0x27, 0x2C, 0x5C, 0x8E,
      0x7A}},
    // Runs out of retries once in the key schedule (card 71: the masked sum 99 is reduced to 28).
    {"{2EA88303-00F3-06A5-0C57-000000962E35}",
     {0x67, 0x76, 0xD8, 0x2F, 0x12, 0x55, 0xC5, 0x22, 0xFA, 0x15, 0x91, 0x83, 0x36, 0x78, 0x5D,
      0x07}},
};

std::vector<uint8_t> Bytes(const std::string& text) {
  return {text.begin(), text.end()};
}

TEST(SapphireTest, KnownAnswersEncipherAndDecipher) {
  TSapphire cipher;
  for (const KnownAnswer& c : kKnownAnswers) {
    SCOPED_TRACE("key '" + c.key + "'");
    std::vector<uint8_t> buffer = Bytes(kMessage);
    cipher.SetCipherKey(c.key);
    cipher.EncryptBuffer(buffer.data(), buffer.size());
    EXPECT_EQ(buffer, c.cipher);
    cipher.SetCipherKey(c.key);
    cipher.DecryptBuffer(buffer.data(), buffer.size());
    EXPECT_EQ(buffer, Bytes(kMessage));
  }
}

TEST(SapphireTest, FreshInstanceEqualsEmptyKeyAndBurnResets) {
  std::vector<uint8_t> fresh = Bytes(kMessage);
  TSapphire{}.EncryptBuffer(fresh.data(), fresh.size());
  EXPECT_EQ(fresh, kKnownAnswers[1].cipher);

  TSapphire cipher;
  cipher.SetCipherKey("Key");
  std::vector<uint8_t> scratch = Bytes(kMessage);
  cipher.EncryptBuffer(scratch.data(), scratch.size());
  cipher.Burn();
  std::vector<uint8_t> burned = Bytes(kMessage);
  cipher.EncryptBuffer(burned.data(), burned.size());
  EXPECT_EQ(burned, kKnownAnswers[1].cipher);
}

TEST(SapphireTest, WrongKeyOrSplitPassDoesNotDecipher) {
  TSapphire cipher;
  std::vector<uint8_t> buffer = kKnownAnswers[0].cipher;
  cipher.SetCipherKey("key");
  cipher.DecryptBuffer(buffer.data(), buffer.size());
  EXPECT_NE(buffer, Bytes(kMessage));

  // Two halves enciphered in one pass cannot be deciphered separately.
  std::vector<uint8_t> joined = Bytes(kMessage);
  cipher.SetCipherKey("Key");
  cipher.EncryptBuffer(joined.data(), 8);
  cipher.EncryptBuffer(joined.data() + 8, 8);
  cipher.SetCipherKey("Key");
  cipher.DecryptBuffer(joined.data() + 8, 8);
  EXPECT_NE(std::vector<uint8_t>(joined.begin() + 8, joined.end()),
            std::vector<uint8_t>(kMessage.begin() + 8, kMessage.end()));
}

TEST(SapphireTest, LongKeysRoundTrip) {
  for (size_t length : {255u, 256u, 257u, 1000u}) {
    std::string key(length, '\0');
    for (size_t i = 0; i < length; ++i) key[i] = static_cast<char>(i * 7 + 1);
    TSapphire cipher;
    std::vector<uint8_t> buffer = Bytes(kMessage);
    cipher.SetCipherKey(key);
    cipher.EncryptBuffer(buffer.data(), buffer.size());
    EXPECT_NE(buffer, Bytes(kMessage)) << length;
    cipher.SetCipherKey(key);
    cipher.DecryptBuffer(buffer.data(), buffer.size());
    EXPECT_EQ(buffer, Bytes(kMessage)) << length;
  }
}

TEST(SapphireTest, ModbusCheckValueAndSelfCheck) {
  const std::string check = "123456789";
  EXPECT_EQ(Crc16(reinterpret_cast<const uint8_t*>(check.data()), check.size()), 0x4B37);

  std::vector<uint8_t> block = Bytes("{0F1E2D3C-4B5A-6978-8796-A5B4C3D2E1F0}");
  uint16_t crc = Crc16(block.data(), block.size());
  block.push_back(static_cast<uint8_t>(crc & 0xFF));
  block.push_back(static_cast<uint8_t>(crc >> 8));
  EXPECT_EQ(Crc16(block.data(), block.size()), 0);
}

}  // namespace
}  // namespace vz
