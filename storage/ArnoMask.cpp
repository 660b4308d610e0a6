#include "storage/ArnoMask.h"

#include "rtl/Exception.h"
#include "rtl/Text.h"

namespace vz {

namespace {

// The text's character at `p` as the items see it: upper-cased, 0 past the end.
char UpperAt(std::string_view text, size_t p) {
  return p < text.size() ? AnsiUpperChar(text[p]) : '\0';
}

}  // namespace

TArnoMask::TArnoMask(std::string_view mask) {
  bool pendingSkip = false;
  int skips = 0;
  auto add = [&](bool any, char literal, size_t position) {
    if (pendingSkip && ++skips > kMaxSkips) {
      throw Exception("'" + AnsiToUtf8(mask) + "' is an invalid mask at (" +
                      std::to_string(position + 1) + ")");
    }
    items_.push_back({pendingSkip, any, literal});
    pendingSkip = false;
  };
  for (size_t i = 0; i < mask.size(); ++i) {
    const char c = mask[i];
    if (c == '%' || c == '*') {
      pendingSkip = true;
    } else if (c == '?' || c == '_') {
      if (!pendingSkip) add(true, '\0', i);
    } else {
      add(false, AnsiUpperChar(c), i);
    }
  }
  add(false, '\0', mask.size());
}

bool TArnoMask::Matches(std::string_view text) const {
  // The latest run met and where its next try starts. For masks of runs, literals and single
  // characters, retrying only the latest run finds a match whenever any choice of runs does.
  size_t run = items_.size();
  size_t runRetry = 0;
  size_t i = 0;
  size_t p = 0;
  while (i < items_.size()) {
    const Item& item = items_[i];
    if (item.skip) {
      while (p < text.size() && AnsiUpperChar(text[p]) != item.literal) ++p;
      // Not found: a run further on would need the literal even later.
      if (p == text.size() && item.literal != '\0') return false;
      run = i;
      runRetry = p + 1;
    } else if (item.any ? p >= text.size() : UpperAt(text, p) != item.literal) {
      if (run == items_.size()) return false;
      i = run;
      p = runRetry;
      continue;
    }
    ++p;
    ++i;
  }
  return true;
}

}  // namespace vz
