/*
 * The out-of-line parts of ByteReader: decoding a double and both error paths, which add origin_
 * so that messages name offsets in the enclosing file.
 */
#include "rtl/ByteReader.h"

#include <bit>
#include <string>

#include "rtl/Exception.h"

namespace vz {

// The eight little-endian bytes are reinterpreted as the bits of an IEEE double; nothing is
// converted.
double ByteReader::F64() {
  return std::bit_cast<double>(U64());
}

void ByteReader::Seek(size_t pos) {
  if (pos > data_.size()) {
    throw EReadError("Seek to offset " + std::to_string(origin_ + pos) +
                     " is past the end of the data (" + std::to_string(origin_ + data_.size()) +
                     ")");
  }
  pos_ = pos;
}

// pos_ has not moved yet, so the message names where the failed read began.
void ByteReader::Fail(size_t n) const {
  throw EReadError("Read of " + std::to_string(n) + " bytes at offset " +
                   std::to_string(origin_ + pos_) + " runs past the end of the data (" +
                   std::to_string(origin_ + data_.size()) + ")");
}

}  // namespace vz
