#include <cstring>
#include <new>

#include "import/ImpCells.h"

namespace vz {

// A text block: this header, then `length` characters of one or two bytes. Cells run on one
// thread, so the count needs no atomics.
struct TCellText::Block {
  std::uint32_t refs;
  std::uint32_t length;
  bool unicode;

  const void* Chars() const { return this + 1; }
  void* Chars() { return this + 1; }
};

namespace {

TCellText::Block* NewBlock(const void* chars, std::size_t length, bool unicode) {
  const std::size_t bytes = length * (unicode ? 2 : 1);
  void* memory = ::operator new(sizeof(TCellText::Block) + bytes);
  auto* block = new (memory) TCellText::Block{1, static_cast<std::uint32_t>(length), unicode};
  if (bytes != 0) std::memcpy(block->Chars(), chars, bytes);
  return block;
}

}  // namespace

TCellText TCellText::FromAnsi(std::string_view text) {
  return TCellText(NewBlock(text.data(), text.size(), false));
}

TCellText TCellText::FromUnicode(std::u16string_view text) {
  return TCellText(NewBlock(text.data(), text.size(), true));
}

void TCellText::Retain(Block* block) noexcept {
  if (block != nullptr) ++block->refs;
}

void TCellText::Release(Block* block) noexcept {
  if (block != nullptr && --block->refs == 0) {
    block->~Block();
    ::operator delete(block);
  }
}

TCellText::Block* TCellText::Detach() noexcept {
  Block* block = block_;
  block_ = nullptr;
  return block;
}

TCellText::TCellText(const TCellText& other) noexcept : block_(other.block_) {
  Retain(block_);
}

TCellText& TCellText::operator=(const TCellText& other) noexcept {
  Retain(other.block_);
  Release(block_);
  block_ = other.block_;
  return *this;
}

TCellText::TCellText(TCellText&& other) noexcept : block_(other.Detach()) {}

TCellText& TCellText::operator=(TCellText&& other) noexcept {
  if (this != &other) {
    Release(block_);
    block_ = other.Detach();
  }
  return *this;
}

TCellText::~TCellText() {
  Release(block_);
}

bool TCellText::IsUnicode() const {
  return block_ != nullptr && block_->unicode;
}

std::string_view TCellText::Ansi() const {
  if (block_ == nullptr || block_->unicode) return {};
  return {static_cast<const char*>(block_->Chars()), block_->length};
}

std::u16string_view TCellText::Unicode() const {
  if (block_ == nullptr || !block_->unicode) return {};
  return {static_cast<const char16_t*>(block_->Chars()), block_->length};
}

Variant TCellText::ToVariant() const {
  if (IsUnicode()) return Variant::FromUnicode(std::u16string(Unicode()));
  return Variant::FromAnsi(std::string(Ansi()));
}

}  // namespace vz
