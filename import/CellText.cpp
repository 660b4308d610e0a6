/*
 * Keeps cell text in shared, reference-counted blocks, each one allocation holding a header and
 * then its characters. Copying a CellText shares the block and raises the count. Moving hands the
 * block over and leaves the source holding null. The last Release destroys and frees the block. A
 * null block reads as empty, non-Unicode text.
 */
#include <cstring>
#include <new>

#include "import/ImpCells.h"

namespace vz {

// A text block: this header, then `length` characters of one or two bytes. Cells run on one
// thread, so the count needs no atomics.
struct CellText::Block {
  // Starts at 1, for the CellText that created the block.
  std::uint32_t refs;
  std::uint32_t length;
  bool unicode;

  // The characters sit right after the header in the same allocation, so this + 1 is the first
  // one.
  const void* Chars() const { return this + 1; }
  void* Chars() { return this + 1; }
};

namespace {

CellText::Block* NewBlock(const void* chars, std::size_t length, bool unicode) {
  // Length counts characters, not bytes: 5 Unicode characters take 10 bytes, 5 ANSI ones take 5.
  const std::size_t bytes = length * (unicode ? 2 : 1);
  void* memory = ::operator new(sizeof(CellText::Block) + bytes);
  auto* block = new (memory) CellText::Block{1, static_cast<std::uint32_t>(length), unicode};
  if (bytes != 0) std::memcpy(block->Chars(), chars, bytes);
  return block;
}

}  // namespace

CellText CellText::FromAnsi(std::string_view text) {
  return CellText(NewBlock(text.data(), text.size(), false));
}

CellText CellText::FromUnicode(std::u16string_view text) {
  return CellText(NewBlock(text.data(), text.size(), true));
}

void CellText::Retain(Block* block) noexcept {
  if (block != nullptr) ++block->refs;
}

void CellText::Release(Block* block) noexcept {
  if (block != nullptr && --block->refs == 0) {
    block->~Block();
    ::operator delete(block);
  }
}

CellText::Block* CellText::Detach() noexcept {
  Block* block = block_;
  block_ = nullptr;
  return block;
}

CellText::CellText(const CellText& other) noexcept : block_(other.block_) {
  Retain(block_);
}

CellText& CellText::operator=(const CellText& other) noexcept {
  // Retaining before releasing keeps self-assignment from freeing the block. With refs at 1,
  // releasing first would drop it to 0 and delete it.
  Retain(other.block_);
  Release(block_);
  block_ = other.block_;
  return *this;
}

// The moved-from object is left with null, so its destructor releases nothing.
CellText::CellText(CellText&& other) noexcept : block_(other.Detach()) {}

CellText& CellText::operator=(CellText&& other) noexcept {
  if (this != &other) {
    Release(block_);
    block_ = other.Detach();
  }
  return *this;
}

CellText::~CellText() {
  Release(block_);
}

bool CellText::IsUnicode() const {
  return block_ != nullptr && block_->unicode;
}

std::string_view CellText::Ansi() const {
  // A null block, or a block of the other kind, gives an empty view.
  if (block_ == nullptr || block_->unicode) return {};
  return {static_cast<const char*>(block_->Chars()), block_->length};
}

std::u16string_view CellText::Unicode() const {
  if (block_ == nullptr || !block_->unicode) return {};
  return {static_cast<const char16_t*>(block_->Chars()), block_->length};
}

Variant CellText::ToVariant() const {
  if (IsUnicode()) return Variant::FromUnicode(std::u16string(Unicode()));
  return Variant::FromAnsi(std::string(Ansi()));
}

}  // namespace vz
