/*
 * Maps the language driver byte of a dBase or FoxPro header to a Windows code page number by
 * binary search in a fixed table ordered by id. Any id missing from the table, 0 included, gives
 * 0.
 */
#include "import/DbfCodePage.h"

#include <algorithm>
#include <array>
#include <utility>

namespace vz {

namespace {

// The language driver ids that dBase, FoxPro and Visual FoxPro write, with their code
// pages; sorted by id.
constexpr std::array<std::pair<uint8_t, int>, 62> kDrivers{{
    {0x01, 437}, {0x02, 850},  {0x03, 1252}, {0x04, 10000}, {0x08, 865},  {0x09, 437},  {0x0A, 850},
    {0x0B, 437}, {0x0D, 437},  {0x0E, 850},  {0x0F, 437},   {0x10, 850},  {0x11, 437},  {0x12, 850},
    {0x13, 932}, {0x14, 850},  {0x15, 437},  {0x16, 850},   {0x17, 865},  {0x18, 437},  {0x19, 437},
    {0x1A, 850}, {0x1B, 437},  {0x1C, 863},  {0x1D, 850},   {0x1F, 852},  {0x22, 852},  {0x23, 852},
    {0x24, 860}, {0x25, 850},  {0x26, 866},  {0x37, 850},   {0x40, 852},  {0x4D, 936},  {0x4E, 949},
    {0x4F, 950}, {0x50, 874},  {0x57, 1252}, {0x58, 1252},  {0x59, 1252}, {0x64, 852},  {0x65, 866},
    {0x66, 865}, {0x67, 861},  {0x6A, 737},  {0x6B, 857},   {0x6C, 863},  {0x78, 950},  {0x79, 949},
    {0x7A, 936}, {0x7B, 932},  {0x7C, 874},  {0x7D, 1255},  {0x7E, 1256}, {0x86, 737},  {0x87, 852},
    {0x88, 857}, {0xC8, 1250}, {0xC9, 1251}, {0xCA, 1254},  {0xCB, 1253}, {0xCC, 1257},
}};

// std::lower_bound below needs the table sorted by id, so an entry added out of order stops the
// build instead of silently misreading ids.
static_assert(std::is_sorted(kDrivers.begin(), kDrivers.end()));

}  // namespace

int DbfCodePageFromLanguageDriver(uint8_t languageDriver) {
  auto it = std::lower_bound(kDrivers.begin(), kDrivers.end(), languageDriver,
                             [](const auto& entry, uint8_t id) { return entry.first < id; });
  // lower_bound gives the first entry whose id is not below the one sought, so an exact match must
  // still be checked: 0x05 lands on {0x08, 865} and yields 0.
  return it != kDrivers.end() && it->first == languageDriver ? it->second : 0;
}

}  // namespace vz
