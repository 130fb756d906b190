#include "batch/text_bytes.h"

namespace orifice {
namespace {

bool IsContinuation(unsigned char b) { return (b & 0xC0) == 0x80; }
bool IsShiftJisLead(unsigned char b) { return (b >= 0x81 && b <= 0x9F) || (b >= 0xE0 && b <= 0xFC); }
bool IsShiftJisTrail(unsigned char b) { return (b >= 0x40 && b <= 0x7E) || (b >= 0x80 && b <= 0xFC); }

}  // namespace

size_t Utf8SequenceLength(std::string_view s) {
  if (s.empty()) return 0;
  unsigned char b0 = static_cast<unsigned char>(s[0]);
  if (b0 < 0x80) return 1;
  size_t length;
  unsigned char low = 0x80, high = 0xBF;  // the range of the second byte
  if (b0 >= 0xC2 && b0 <= 0xDF) {
    length = 2;
  } else if (b0 >= 0xE0 && b0 <= 0xEF) {
    length = 3;
    if (b0 == 0xE0) low = 0xA0;   // no overlong forms
    if (b0 == 0xED) high = 0x9F;  // no surrogates
  } else if (b0 >= 0xF0 && b0 <= 0xF4) {
    length = 4;
    if (b0 == 0xF0) low = 0x90;
    if (b0 == 0xF4) high = 0x8F;  // nothing above U+10FFFF
  } else {
    return 0;
  }
  if (s.size() < length) return 0;
  unsigned char b1 = static_cast<unsigned char>(s[1]);
  if (b1 < low || b1 > high) return 0;
  for (size_t i = 2; i < length; ++i) {
    if (!IsContinuation(static_cast<unsigned char>(s[i]))) return 0;
  }
  return length;
}

bool IsAscii(std::string_view s) {
  for (char c : s) {
    if (static_cast<unsigned char>(c) >= 0x80) return false;
  }
  return true;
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

size_t ShiftJisCharLength(std::string_view s) {
  if (s.size() >= 2 && IsShiftJisLead(static_cast<unsigned char>(s[0])) &&
      IsShiftJisTrail(static_cast<unsigned char>(s[1]))) {
    return 2;
  }
  return s.empty() ? 0 : 1;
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
