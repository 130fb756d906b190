#include "batch/text_bytes.h"

#include <cstdint>
#include <cstring>

namespace orifice {
namespace {

bool IsContinuation(unsigned char b) { return (b & 0xC0) == 0x80; }

}  // namespace

bool IsAscii(std::string_view s) {
  for (char c : s) {
    if (static_cast<unsigned char>(c) >= 0x80) return false;
  }
  return true;
}

bool IsPrintableAscii(std::string_view s) {
  // Eight bytes at a time: the top bit of a byte of `low` is set for a byte below 0x20, of
  // `high` for one of 0x7F or above (x + 1 carries into the top bit, or the top bit is set).
  constexpr uint64_t kOnes = 0x0101010101010101, kTops = 0x8080808080808080;
  auto printable = [&](size_t at) {
    uint64_t x;
    std::memcpy(&x, s.data() + at, sizeof x);
    uint64_t low = (x - 0x20 * kOnes) & ~x;
    uint64_t high = ((x & ~kTops) + kOnes) | x;
    return ((low | high) & kTops) == 0;
  };
  if (s.size() < 8) {
    for (char c : s) {
      if (static_cast<unsigned char>(c) < 0x20 || static_cast<unsigned char>(c) > 0x7E) return false;
    }
    return true;
  }
  for (size_t i = 0; i + 8 < s.size(); i += 8) {
    if (!printable(i)) return false;
  }
  return printable(s.size() - 8);  // the last eight bytes, overlapping those before
}

bool IsValidUtf8(std::string_view s) {
  size_t i = 0;
  while (i < s.size()) {
    if (static_cast<unsigned char>(s[i]) < 0x80) {  // ASCII, most cells' all: no sequence to read
      ++i;
      continue;
    }
    size_t length = Utf8SequenceLength(s.substr(i));
    if (length == 0) return false;
    i += length;
  }
  return true;
}

size_t ShiftJisCutPoint(std::string_view s, size_t max_bytes) {
  size_t i = 0;
  while (i < s.size()) {
    size_t length = ShiftJisCharLength(s.substr(i));
    if (i + length > max_bytes) break;
    i += length;
  }
  return i;
}

TextEncoding DetectEncoding(std::string_view prefix, bool whole) {
  if (prefix.starts_with(kUtf8Bom)) return TextEncoding::kUtf8;
  size_t i = 0;
  while (i < prefix.size()) {
    if (static_cast<unsigned char>(prefix[i]) < 0x80) {  // ASCII: no sequence to read
      ++i;
      continue;
    }
    size_t length = Utf8SequenceLength(prefix.substr(i));
    if (length == 0) {
      // A sequence the end of a partial prefix cuts short may be whole in the file: the
      // prefix is valid UTF-8 when what is left starts one.
      if (!whole && prefix.size() - i < 4) {
        unsigned char lead = static_cast<unsigned char>(prefix[i]);
        std::string_view rest = prefix.substr(i);
        bool continuations = true;
        for (size_t k = 1; k < rest.size(); ++k) {
          continuations = continuations && IsContinuation(static_cast<unsigned char>(rest[k]));
        }
        size_t needed = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : 2;
        if (lead >= 0xC2 && lead <= 0xF4 && continuations && rest.size() < needed) {
          return TextEncoding::kUtf8;
        }
      }
      return TextEncoding::kCp932;
    }
    i += length;
  }
  return TextEncoding::kUtf8;
}

bool EndsWithIgnoringAsciiCase(std::string_view name, std::string_view suffix) {
  if (name.size() < suffix.size()) return false;
  std::string_view tail = name.substr(name.size() - suffix.size());
  for (size_t i = 0; i < suffix.size(); ++i) {
    char c = tail[i];
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    if (c != suffix[i]) return false;
  }
  return true;
}

}  // namespace orifice
