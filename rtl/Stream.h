#pragma once
// Byte streams: the abstract TStream with exact reads and writes and little-endian value
// helpers, the growable in-memory TMemoryStream and the file-backed TFileStream.
//
// Positions and sizes are int64_t. Errors are exceptions: EReadError/EWriteError for an
// exact read or write that cannot be completed, EFOpenError/EFCreateError when a file
// cannot be opened or created (the message names the file), EStreamError for a seek to a
// negative position.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace vz {

enum TSeekOrigin { soBeginning, soCurrent, soEnd };

class TStream {
 public:
  virtual ~TStream() = default;

  // Copies up to `count` bytes at the position into `buffer` and advances past them.
  // Returns how many were copied: fewer than `count` only at the end of the stream.
  virtual size_t Read(void* buffer, size_t count) = 0;

  // Writes `count` bytes at the position, growing the stream when needed, and advances.
  // Returns how many were written.
  virtual size_t Write(const void* buffer, size_t count) = 0;

  // Moves to `offset` relative to `origin` and returns the new position. Positions past the
  // end are allowed (a later write fills the gap with zero bytes); a negative result
  // raises EStreamError and leaves the position unchanged.
  virtual int64_t Seek(int64_t offset, TSeekOrigin origin) = 0;

  virtual int64_t Size() const = 0;
  // Sets the size, cutting or zero-extending; the position is kept, except that it moves
  // to the new end when it lay beyond it.
  virtual void SetSize(int64_t size) = 0;

  int64_t Position() { return Seek(0, soCurrent); }
  void SetPosition(int64_t position) { Seek(position, soBeginning); }

  // Reads exactly `count` bytes or raises EReadError ("Stream read error").
  void ReadBuffer(void* buffer, size_t count);
  // Writes exactly `count` bytes or raises EWriteError ("Stream write error").
  void WriteBuffer(const void* buffer, size_t count);

  // Reads exactly `count` bytes into a string. The count is checked against the bytes left
  // before anything is allocated, so a count taken from a damaged file cannot exhaust
  // memory; a short stream raises EReadError.
  std::string ReadBytes(size_t count);
  void WriteBytes(std::string_view bytes) { WriteBuffer(bytes.data(), bytes.size()); }

  // Little-endian values, exact (EReadError/EWriteError as above).
  uint8_t ReadByte();
  int16_t ReadInt16();
  int32_t ReadInt32();
  double ReadDouble();
  void WriteByte(uint8_t value);
  void WriteInt16(int16_t value);
  void WriteInt32(int32_t value);
  void WriteDouble(double value);

  // Copies `count` bytes from `source`'s position into this stream; with `count` 0 the
  // whole of `source` from its start. Returns the number copied; a short source raises
  // EReadError.
  int64_t CopyFrom(TStream& source, int64_t count);
};

// A stream over a growable block of memory, which the stream owns.
class TMemoryStream : public TStream {
 public:
  TMemoryStream() = default;

  size_t Read(void* buffer, size_t count) override;
  size_t Write(const void* buffer, size_t count) override;
  int64_t Seek(int64_t offset, TSeekOrigin origin) override;
  int64_t Size() const override { return int64_t(data_.size()); }
  void SetSize(int64_t size) override;

  // The stream's bytes; valid until the next write, SetSize, Clear or load.
  char* Memory() { return data_.data(); }
  const char* Memory() const { return data_.data(); }
  std::string_view View() const { return data_; }

  // Empties the stream and moves to position 0.
  void Clear();
  // Replace the content by the whole of `source` or of the file at `path` (UTF-8; raises
  // EFOpenError naming it) and move to position 0.
  void LoadFromStream(TStream& source);
  void LoadFromFile(const std::string& path);
  // Writes the content to `path`, replacing any file there atomically (ReplaceFileAtomically).
  void SaveToFile(const std::string& path) const;

 private:
  std::string data_;
  size_t position_ = 0;
};

// File open modes. fmCreate creates or truncates the file and opens it for reading and
// writing; the others open an existing file. The share flags are accepted and ignored:
// Linux has no mandatory sharing locks.
enum : unsigned {
  fmOpenRead = 0x0000,
  fmOpenWrite = 0x0001,
  fmOpenReadWrite = 0x0002,
  fmShareExclusive = 0x0010,
  fmShareDenyWrite = 0x0020,
  fmShareDenyNone = 0x0040,
  fmCreate = 0xFF00,
};

// A stream over an open file, closed by the destructor.
class TFileStream : public TStream {
 public:
  // Opens `path` (UTF-8). Raises EFCreateError 'Cannot create file "<path>". <reason>' for
  // fmCreate, EFOpenError 'Cannot open file "<path>". <reason>' otherwise.
  TFileStream(const std::string& path, unsigned mode);
  ~TFileStream() override;
  TFileStream(const TFileStream&) = delete;
  TFileStream& operator=(const TFileStream&) = delete;

  // Read and Write raise EReadError/EWriteError with the system's reason when the file
  // itself fails (not at a mere end of file).
  size_t Read(void* buffer, size_t count) override;
  size_t Write(const void* buffer, size_t count) override;
  int64_t Seek(int64_t offset, TSeekOrigin origin) override;
  int64_t Size() const override;
  void SetSize(int64_t size) override;

  const std::string& FileName() const { return fileName_; }

 private:
  std::string fileName_;
  int fd_ = -1;
};

}  // namespace vz
