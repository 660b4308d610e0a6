#include "memdata/DelimitedText.h"

#include <cstring>

#include "rtl/Exception.h"
#include "rtl/Text.h"

namespace vz {

namespace {

constexpr std::string_view kUtf8Bom = "\xEF\xBB\xBF";

}  // namespace

DelimitedText::DelimitedText(std::string_view bytes, const std::string& sourceName) {
  const void* zero = std::memchr(bytes.data(), 0, bytes.size());
  if (zero) {
    const auto offset = static_cast<const char*>(zero) - bytes.data();
    throw EDatabaseError("File \"" + sourceName + "\" is not a text file (zero byte at offset " +
                         std::to_string(offset) + ")");
  }
  if (bytes.substr(0, kUtf8Bom.size()) == kUtf8Bom) {
    text_ = Utf8ToAnsi(bytes.substr(kUtf8Bom.size()));
  } else {
    text_.assign(bytes);
  }
  const std::string_view text = text_;
  std::size_t start = 0;
  while (start < text.size()) {
    const std::size_t end = text.find_first_of("\r\n", start);
    if (end == std::string_view::npos) {
      lines_.push_back(text.substr(start));
      break;
    }
    lines_.push_back(text.substr(start, end - start));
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
