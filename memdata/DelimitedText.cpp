#include "memdata/DelimitedText.h"

#include <cstring>
#include <utility>

#include "rtl/Exception.h"
#include "rtl/Text.h"

namespace vz {

namespace {

constexpr std::string_view kUtf8Bom = "\xEF\xBB\xBF";

}  // namespace

DelimitedText::DelimitedText(std::string_view bytes, const std::string& sourceName) {
  if (!DecodeUtf8(bytes, sourceName)) text_.assign(bytes);
  SplitLines();
}

DelimitedText::DelimitedText(std::string&& bytes, const std::string& sourceName) {
  if (!DecodeUtf8(bytes, sourceName)) text_ = std::move(bytes);
  SplitLines();
}

// Checks the bytes and converts a UTF-8 text (after its byte-order mark) into text_, returning
// true; a Windows-1252 text is left to the caller, which copies or takes it.
bool DelimitedText::DecodeUtf8(std::string_view bytes, const std::string& sourceName) {
  const void* zero = std::memchr(bytes.data(), 0, bytes.size());
  if (zero) {
    const auto offset = static_cast<const char*>(zero) - bytes.data();
    throw EDatabaseError("File \"" + sourceName + "\" is not a text file (zero byte at offset " +
                         std::to_string(offset) + ")");
  }
  if (bytes.substr(0, kUtf8Bom.size()) != kUtf8Bom) return false;
  text_ = Utf8ToAnsi(bytes.substr(kUtf8Bom.size()));
  return true;
}

void DelimitedText::SplitLines() {
  const std::string_view text = text_;
  std::size_t start = 0;
  while (start < text.size()) {
    // One pass over the bytes: looking each one up in a set of line-break characters cost a
    // library call per byte.
    std::size_t end = start;
    while (end < text.size() && text[end] != '\r' && text[end] != '\n') ++end;
    lines_.push_back(text.substr(start, end - start));
    if (end == text.size()) break;
    start = end + 1;
    if (text[end] == '\r' && start < text.size() && text[start] == '\n') ++start;
  }
}

void SplitDelimitedLine(std::string_view line, char delimiter,
                        std::vector<std::string_view>& tokens) {
  tokens.clear();
  while (!line.empty()) {
    const std::size_t p = line.find(delimiter);
    if (p == std::string_view::npos) {
      tokens.push_back(line);
      return;
    }
    tokens.push_back(line.substr(0, p));
    line.remove_prefix(p + 1);
  }
}

void AppendDelimitedValue(std::string& out, std::string_view value) {
  const std::size_t start = out.size();
  out.append(value);
  for (std::size_t i = start; i < out.size(); ++i) {
    if (out[i] == '\t' || out[i] == '\r' || out[i] == '\n') out[i] = ' ';
  }
}

}  // namespace vz
