/*
 * Builds dBase and FoxPro table images and memo files as byte strings, with little-endian and
 * big-endian field encoders. DbfWriter keeps the field list, the padded records and any header
 * overrides, and Bytes assembles the image from them on each call. MemoFileWriter appends each
 * memo as whole blocks after a 512-byte header area and reports its block number; its Bytes
 * prepends the header with the next free block.
 */
#include "DbfWriter.h"

#include <algorithm>
#include <bit>
#include <cstring>

namespace vz::dbftest {

namespace {

// Writes the low `size` bytes of value at `at`; the string must already hold those bytes.
void PutLe(std::string& out, size_t at, uint64_t value, int size) {
  for (int i = 0; i < size; ++i) out[at + i] = static_cast<char>((value >> (8 * i)) & 0xFF);
}

}  // namespace

std::string Le16(uint16_t v) {
  std::string out(2, '\0');
  PutLe(out, 0, v, 2);
  return out;
}

std::string Le32(uint32_t v) {
  std::string out(4, '\0');
  PutLe(out, 0, v, 4);
  return out;
}

std::string Be32(uint32_t v) {
  std::string out = Le32(v);
  return std::string(out.rbegin(), out.rend());
}

std::string Le64(uint64_t v) {
  std::string out(8, '\0');
  PutLe(out, 0, v, 8);
  return out;
}

std::string LeDouble(double v) {
  return Le64(std::bit_cast<uint64_t>(v));
}

// Negatives have every bit flipped and the others get the sign bit set, then the bytes go
// big-endian, so byte order follows numeric order: 1.0 starts with 0xBF and -1.0 with 0x40.
std::string OrderedDouble(double v) {
  uint64_t bits = std::bit_cast<uint64_t>(v);
  bits = (bits >> 63) ? ~bits : bits | (uint64_t{1} << 63);
  std::string le = Le64(bits);
  return std::string(le.rbegin(), le.rend());
}

// Longer text is returned whole, not cut: "42" at width 5 becomes three spaces then 42.
std::string RightJustified(const std::string& text, size_t width) {
  return text.size() >= width ? text : std::string(width - text.size(), ' ') + text;
}

DbfWriter::DbfWriter(uint8_t version, std::vector<DbfFieldSpec> fields)
    : version_(version), fields_(std::move(fields)) {}

DbfWriter& DbfWriter::LanguageDriver(uint8_t id) {
  languageDriver_ = id;
  return *this;
}

DbfWriter& DbfWriter::ExtraHeaderBytes(size_t count) {
  extraHeaderBytes_ = count;
  return *this;
}

DbfWriter& DbfWriter::RecordCountOverride(uint32_t count) {
  recordCount_ = count;
  return *this;
}

DbfWriter& DbfWriter::HeaderLengthOverride(uint16_t length) {
  headerLength_ = length;
  return *this;
}

DbfWriter& DbfWriter::RecordLengthOverride(uint16_t length) {
  recordLength_ = length;
  return *this;
}

DbfWriter& DbfWriter::WithoutEndMarker() {
  endMarker_ = false;
  return *this;
}

// One byte for the deletion flag plus each field's length: fields of 10 and 40 give 51.
uint16_t DbfWriter::NaturalRecordLength() const {
  size_t length = 1;
  for (const auto& f : fields_) length += f.Length;
  return static_cast<uint16_t>(length);
}

DbfWriter& DbfWriter::Record(const std::vector<std::string>& values, bool deleted) {
  std::string record(1, deleted ? '*' : ' ');
  for (size_t i = 0; i < fields_.size(); ++i) {
    // Missing values are blank and values past the field count are ignored; resize pads with
    // spaces or cuts.
    std::string value = i < values.size() ? values[i] : std::string();
    value.resize(fields_[i].Length, ' ');
    record += value;
  }
  records_.push_back(record);
  return *this;
}

std::string DbfWriter::Bytes() const {
  // A 32-byte header, 32 bytes per descriptor, the terminator and any extra bytes: two fields make
  // 97.
  const size_t naturalHeader = 32 + 32 * fields_.size() + 1 + extraHeaderBytes_;
  std::string out(32, '\0');
  out[0] = static_cast<char>(version_);
  out[1] = 124;  // last update 2024-03-15
  out[2] = 3;
  out[3] = 15;
  // A negative stored value means no override; each override's unsigned parameter fits the wider
  // signed field, so any value can be forced.
  PutLe(out, 4, recordCount_ >= 0 ? uint64_t(recordCount_) : records_.size(), 4);
  PutLe(out, 8, headerLength_ >= 0 ? uint64_t(headerLength_) : naturalHeader, 2);
  PutLe(out, 10, recordLength_ >= 0 ? uint64_t(recordLength_) : NaturalRecordLength(), 2);
  out[29] = static_cast<char>(languageDriver_);
  // Field offsets start at 1, past the deletion flag.
  uint32_t offset = 1;
  for (const auto& f : fields_) {
    std::string d(32, '\0');
    std::memcpy(d.data(), f.Name.data(), std::min<size_t>(f.Name.size(), 11));
    d[11] = f.Type;
    PutLe(d, 12, offset, 4);
    d[16] = static_cast<char>(f.Length);
    d[17] = static_cast<char>(f.Decimals);
    out += d;
    offset += f.Length;
  }
  out += '\x0D';
  out += std::string(extraHeaderBytes_, '\0');
  for (const auto& r : records_) out += r;
  if (endMarker_) out += '\x1A';
  return out;
}

MemoFileWriter::MemoFileWriter(Layout layout, uint16_t blockSize)
    : layout_(layout), blockSize_(blockSize) {}

uint32_t MemoFileWriter::Append(const std::string& block) {
  // The header takes whole blocks covering 512 bytes: block size 64 gives 8, so the first memo is
  // block 8, and size 512 gives 1. The number is taken before appending, and the body is then
  // padded to a whole block.
  const size_t headerBlocks = (512 + blockSize_ - 1) / blockSize_;
  const uint32_t number = static_cast<uint32_t>(headerBlocks + body_.size() / blockSize_);
  body_ += block;
  body_.resize((body_.size() + blockSize_ - 1) / blockSize_ * blockSize_, '\0');
  return number;
}

uint32_t MemoFileWriter::Add(const std::string& text, uint32_t foxType) {
  switch (layout_) {
    case Layout::DbaseIII:
      return Append(text + "\x1A\x1A");
    case Layout::DbaseIV:
      return Append(std::string("\xFF\xFF\x08\x00", 4) + Le32(uint32_t(text.size() + 8)) + text);
    case Layout::FoxPro:
      // FoxPro's length counts only the text, unlike dBase IV's.
      return Append(Be32(foxType) + Be32(uint32_t(text.size())) + text);
  }
  return 0;
}

uint32_t MemoFileWriter::AddRaw(const std::string& bytes) {
  return Append(bytes);
}

std::string MemoFileWriter::Bytes() const {
  const size_t headerBlocks = (512 + blockSize_ - 1) / blockSize_;
  // The block right after the last one used.
  const uint32_t nextFree = static_cast<uint32_t>(headerBlocks + body_.size() / blockSize_);
  std::string header(headerBlocks * blockSize_, '\0');
  if (layout_ == Layout::FoxPro) {
    header.replace(0, 4, Be32(nextFree));
    // FoxPro stores the block size big-endian at bytes 6 and 7.
    header[6] = static_cast<char>(blockSize_ >> 8);
    header[7] = static_cast<char>(blockSize_ & 0xFF);
  } else {
    header.replace(0, 4, Le32(nextFree));
    if (layout_ == Layout::DbaseIV) header.replace(20, 2, Le16(blockSize_));
  }
  return header + body_;
}

}  // namespace vz::dbftest
