// The byte rules of the two encodings the program meets: Shift-JIS (CP932) characters and
// well-formed UTF-8 sequences. Byte classes only; the characters themselves are
// shift_jis_mapping's.
#pragma once

#include <cstddef>
#include <string_view>

namespace orifice {

// The UTF-8 byte order mark.
inline constexpr std::string_view kUtf8Bom = "\xEF\xBB\xBF";

// The first byte of a Shift-JIS double-byte character (0x81-0x9F, 0xE0-0xFC).
inline bool IsShiftJisLead(unsigned char b) {
  return (b >= 0x81 && b <= 0x9F) || (b >= 0xE0 && b <= 0xFC);
}
// The second byte of one (0x40-0x7E, 0x80-0xFC).
inline bool IsShiftJisTrail(unsigned char b) {
  return (b >= 0x40 && b <= 0x7E) || (b >= 0x80 && b <= 0xFC);
}

// The length of the Shift-JIS character at the start of `s`: 2 for a lead byte followed by a
// trail byte, else 1 (a lone lead byte at the end counts as one byte); 0 for an empty `s`.
size_t ShiftJisCharLength(std::string_view s);

// The length of the well-formed UTF-8 sequence at the start of `s` (1 to 4: no overlong
// forms, no surrogates, nothing above U+10FFFF), or 0 when `s` does not begin with one. With
// `skip`, a malformed start also tells the length of its longest well-formed beginning (at
// least 1): the bytes that make one broken sequence.
size_t Utf8SequenceLength(std::string_view s, size_t* skip = nullptr);

}  // namespace orifice
