// The byte rules of the two encodings the program meets, in one place: Shift-JIS (CP932)
// characters and well-formed UTF-8 sequences, the UTF-8 form of a code point, valid texts,
// cuts at a character boundary, and how the encoding of a file is told from its bytes. Which
// character a Shift-JIS code is, is shift_jis_mapping's.
#pragma once

#include <cstddef>
#include <string>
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

// The code point of `s`, one whole well-formed UTF-8 sequence (Utf8SequenceLength(s) ==
// s.size()).
char32_t Utf8CodePoint(std::string_view s);

// Appends the UTF-8 of code point `c` (at most U+10FFFF, not a surrogate) to *utf8.
void AppendUtf8(char32_t c, std::string* utf8);

// True when all of `s` is well-formed UTF-8.
bool IsValidUtf8(std::string_view s);

// True when every byte of `s` is ASCII (below 0x80): the same bytes in UTF-8 and in Shift-JIS.
bool IsAscii(std::string_view s);

// The longest prefix of Shift-JIS `s` that ends on a character boundary and holds at most
// `max_bytes` bytes.
size_t ShiftJisCutPoint(std::string_view s, size_t max_bytes);

// The encodings a text file may be in, or kDetect: to be told from its bytes.
enum class TextEncoding { kDetect, kUtf8, kCp932 };

// How many bytes the encoding of a file is decided on.
inline constexpr size_t kEncodingPrefixBytes = 64 * 1024;

// The encoding of a file from its first bytes `prefix` (at most kEncodingPrefixBytes; `whole`
// when it is the whole file): a UTF-8 BOM, else UTF-8 when the prefix is valid UTF-8 (a
// sequence cut by the end of a partial prefix is allowed), else CP932.
TextEncoding DetectEncoding(std::string_view prefix, bool whole);

// Where bytes stop being printer text of an encoding: the offset of the first byte that is
// not. Printer text is printable characters and the controls a printer file holds (BS, TAB,
// LF, FF, CR); any other control byte is not text.
struct TextCheck {
  bool ok = true;
  size_t bad_offset = 0;
};

// Shift-JIS as the printer got it: any byte but 0x80, 0xA0, 0xFD-0xFF and the other
// controls. A lead byte without its trail byte counts (a text field can cut a full-width
// character in two) and prints as "?".
TextCheck CheckShiftJisText(std::string_view bytes);
// Well-formed UTF-8 (no overlong forms, surrogates or code points above U+10FFFF, no C1
// controls), an optional byte order mark first.
TextCheck CheckUtf8Text(std::string_view bytes);

}  // namespace orifice
