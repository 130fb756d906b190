#include "batch/text_bytes.h"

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
