#include "memdata/DelimitedText.h"

#include <algorithm>
#include <cstring>
#include <utility>

#include "rtl/Exception.h"
#include "rtl/Text.h"

namespace vz {

namespace {

constexpr std::string_view kUtf8Bom = "\xEF\xBB\xBF";

}  // namespace

DelimitedText::DelimitedText(std::string_view bytes, const std::string& sourceName) {
  if (!DecodeUtf8(bytes, sourceName)) owned_.assign(bytes);
  SplitLines(owned_);
}

DelimitedText::DelimitedText(ByteBlock&& bytes, const std::string& sourceName) {
  const std::string_view text(reinterpret_cast<const char*>(bytes.Data()), bytes.Size());
  if (DecodeUtf8(text, sourceName)) {
    SplitLines(owned_);
    return;
  }
  bytes_ = std::move(bytes);
  SplitLines(text);
}

// Checks the bytes and converts a UTF-8 text (after its byte-order mark) into owned_, returning
// true; a Windows-1252 text is left to the caller, which copies or takes it.
bool DelimitedText::DecodeUtf8(std::string_view bytes, const std::string& sourceName) {
  if (bytes.empty()) return false;
  const void* zero = std::memchr(bytes.data(), 0, bytes.size());
  if (zero) {
    const auto offset = static_cast<const char*>(zero) - bytes.data();
    throw EDatabaseError("File \"" + sourceName + "\" is not a text file (zero byte at offset " +
                         std::to_string(offset) + ")");
  }
  if (bytes.substr(0, kUtf8Bom.size()) != kUtf8Bom) return false;
  owned_ = Utf8ToAnsi(bytes.substr(kUtf8Bom.size()));
  return true;
}

void DelimitedText::SplitLines(std::string_view text) {
  // The next CR and the next LF are each looked for once and kept until the lines pass them,
  // so the bytes are searched by the library instead of one by one, and a file with one kind
  // of line break only is still searched once.
  std::size_t nextCr = text.find('\r');
  std::size_t nextLf = text.find('\n');
  std::size_t start = 0;
  while (start < text.size()) {
    if (nextCr < start) nextCr = text.find('\r', start);
    if (nextLf < start) nextLf = text.find('\n', start);
    const std::size_t end = std::min({nextCr, nextLf, text.size()});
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

std::size_t DelimitedTokenCount(std::string_view line, char delimiter) {
  if (line.empty()) return 0;
  const auto delimiters = static_cast<std::size_t>(std::count(line.begin(), line.end(), delimiter));
  // A delimiter at the very end closes the last token without starting another.
  return line.back() == delimiter ? delimiters : delimiters + 1;
}

void AppendDelimitedValue(std::string& out, std::string_view value) {
  const std::size_t start = out.size();
  out.append(value);
  for (std::size_t i = start; i < out.size(); ++i) {
    if (out[i] == '\t' || out[i] == '\r' || out[i] == '\n') out[i] = ' ';
  }
}

}  // namespace vz
