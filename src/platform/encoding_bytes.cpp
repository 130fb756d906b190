#include "platform/encoding_bytes.h"

#include <cstdint>

#include "platform/shift_jis_mapping.h"

namespace orifice {
namespace {

bool IsTextControl(unsigned char b) {
  return b == '\b' || b == '\t' || b == '\n' || b == '\f' || b == '\r';
}

}  // namespace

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

char32_t Utf8CodePoint(std::string_view s) {
  auto b = static_cast<unsigned char>(s[0]);
  if (s.size() == 1) return b;
  // The lead byte keeps 7 - size bits, each continuation byte 6.
  char32_t c = b & (0x7F >> s.size());
  for (size_t i = 1; i < s.size(); ++i) c = c << 6 | (static_cast<unsigned char>(s[i]) & 0x3F);
  return c;
}

void AppendUtf8(char32_t c, std::string* utf8) {
  if (c < 0x80) {
    utf8->push_back(static_cast<char>(c));
    return;
  }
  if (c < 0x800) {
    utf8->push_back(static_cast<char>(0xC0 | (c >> 6)));
  } else if (c < 0x10000) {
    utf8->push_back(static_cast<char>(0xE0 | (c >> 12)));
    utf8->push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
  } else {
    utf8->push_back(static_cast<char>(0xF0 | (c >> 18)));
    utf8->push_back(static_cast<char>(0x80 | ((c >> 12) & 0x3F)));
    utf8->push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
  }
  utf8->push_back(static_cast<char>(0x80 | (c & 0x3F)));
}

bool IsAscii(std::string_view s) {
  // Every byte is looked at, without a branch a byte: the compiler takes many at a time.
  unsigned char bits = 0;
  for (char c : s) bits |= static_cast<unsigned char>(c);
  return bits < 0x80;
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

std::string ValidUtf8(std::string_view s) {
  if (IsValidUtf8(s)) return std::string(s);
  std::string valid;
  while (!s.empty()) {
    size_t skip = 1;
    const size_t length = Utf8SequenceLength(s, &skip);
    if (length > 0) {
      valid.append(s.substr(0, length));
      s.remove_prefix(length);
    } else {
      valid.append("\xEF\xBF\xBD");  // U+FFFD, the replacement character
      s.remove_prefix(skip);
    }
  }
  return valid;
}

size_t ShiftJisCutPoint(std::string_view s, size_t max_bytes) {
  if (s.size() <= max_bytes) return s.size();  // no character can end past the end
  size_t i = 0;
  while (i < s.size()) {
    size_t length = ShiftJisCharLength(s.substr(i));
    if (i + length > max_bytes) break;
    i += length;
  }
  return i;
}

size_t Cp932CharLength(std::string_view s) {
  if (s.empty()) return 0;
  auto b = static_cast<unsigned char>(s[0]);
  if (b < 0x80) return 1;
  if (b >= 0xA1 && b <= 0xDF) return 1;  // half-width katakana, every one assigned
  if (!IsShiftJisLead(b) || s.size() < 2) return 0;
  auto trail = static_cast<unsigned char>(s[1]);
  if (!IsShiftJisTrail(trail)) return 0;
  return ShiftJisToUnicode(static_cast<uint16_t>(b << 8 | trail)) != 0 ? 2 : 0;
}

EncodingEvidence DetectEncoding(std::string_view bytes, bool whole) {
  EncodingEvidence evidence;
  const bool bom = bytes.starts_with(kUtf8Bom);
  // UTF-8: the well-formed multi-byte sequences against the malformed ones.
  size_t well_formed = 0, malformed = 0;
  for (size_t i = 0; i < bytes.size();) {
    if (static_cast<unsigned char>(bytes[i]) < 0x80) {  // ASCII: no sequence to read
      ++i;
      continue;
    }
    size_t skip = 1;
    size_t length = Utf8SequenceLength(bytes.substr(i), &skip);
    if (length != 0) {
      ++well_formed;
      i += length;
      continue;
    }
    // A sequence the end of a stretch cuts short may be whole in the file.
    if (!whole && i + skip == bytes.size() && bytes.size() - i < 4) {
      unsigned char lead = static_cast<unsigned char>(bytes[i]);
      size_t needed = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : 2;
      if (lead >= 0xC2 && lead <= 0xF4 && bytes.size() - i < needed) break;
    }
    if (evidence.not_utf8 == std::string_view::npos) evidence.not_utf8 = i;
    ++malformed;
    i += skip;
  }
  // CP932: the first byte that is no part of a character.
  for (size_t i = 0; i < bytes.size();) {
    size_t length = Cp932CharLength(bytes.substr(i));
    if (length == 0) {
      // A lead byte the end of a stretch parts from its trail byte.
      if (!whole && i + 1 == bytes.size() && IsShiftJisLead(static_cast<unsigned char>(bytes[i]))) break;
      evidence.not_cp932 = i;
      break;
    }
    i += length;
  }
  using Verdict = EncodingEvidence::Verdict;
  if (bom || well_formed > malformed) {
    evidence.verdict = Verdict::kUtf8;
  } else if (malformed == 0) {
    evidence.verdict = Verdict::kAscii;
  } else if (evidence.not_cp932 == std::string_view::npos) {
    evidence.verdict = Verdict::kCp932;
  } else {
    evidence.verdict = Verdict::kNeither;
  }
  return evidence;
}

TextCheck CheckShiftJisText(std::string_view bytes) {
  for (size_t i = 0; i < bytes.size(); ++i) {
    unsigned char b = static_cast<unsigned char>(bytes[i]);
    if (IsShiftJisLead(b) && i + 1 < bytes.size() && IsShiftJisTrail(static_cast<unsigned char>(bytes[i + 1]))) {
      ++i;
      continue;
    }
    bool text = (b >= 0x20 && b < 0x7F) || IsTextControl(b) || (b >= 0xA1 && b <= 0xDF) ||
                IsShiftJisLead(b);
    if (!text) return {false, i};
  }
  return {};
}

TextCheck CheckUtf8Text(std::string_view bytes) {
  size_t i = bytes.starts_with(kUtf8Bom) ? kUtf8Bom.size() : 0;
  while (i < bytes.size()) {
    unsigned char b = static_cast<unsigned char>(bytes[i]);
    if ((b < 0x20 && !IsTextControl(b)) || b == 0x7F) return {false, i};
    size_t length = Utf8SequenceLength(bytes.substr(i));
    if (length == 0) return {false, i};
    // C1 controls (U+0080-U+009F) are no more text than C0 ones.
    if (length == 2 && b == 0xC2 && static_cast<unsigned char>(bytes[i + 1]) < 0xA0) {
      return {false, i};
    }
    i += length;
  }
  return {};
}

}  // namespace orifice
