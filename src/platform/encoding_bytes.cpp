#include "platform/encoding_bytes.h"

namespace orifice {

size_t ShiftJisCharLength(std::string_view s) {
  if (s.size() >= 2 && IsShiftJisLead(static_cast<unsigned char>(s[0])) &&
      IsShiftJisTrail(static_cast<unsigned char>(s[1]))) {
    return 2;
  }
  return s.empty() ? 0 : 1;
}

size_t Utf8SequenceLength(std::string_view s, size_t* skip) {
  size_t ignored = 0;
  if (skip == nullptr) skip = &ignored;
  *skip = s.empty() ? 0 : 1;
  if (s.empty()) return 0;
  auto b = static_cast<unsigned char>(s[0]);
  if (b < 0x80) return 1;
  size_t length = 0;
  unsigned char low = 0x80, high = 0xBF;  // the bounds of the second byte
  if (b >= 0xC2 && b <= 0xDF) {
    length = 2;
  } else if (b >= 0xE0 && b <= 0xEF) {
    length = 3;
    if (b == 0xE0) low = 0xA0;   // no overlong forms
    if (b == 0xED) high = 0x9F;  // no surrogates
  } else if (b >= 0xF0 && b <= 0xF4) {
    length = 4;
    if (b == 0xF0) low = 0x90;
    if (b == 0xF4) high = 0x8F;  // nothing above U+10FFFF
  } else {
    return 0;
  }
  for (size_t i = 1; i < length; ++i) {
    if (i >= s.size()) return 0;
    auto c = static_cast<unsigned char>(s[i]);
    if (c < (i == 1 ? low : 0x80) || c > (i == 1 ? high : 0xBF)) return 0;
    *skip = i + 1;
  }
  return length;
}

}  // namespace orifice
