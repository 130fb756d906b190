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

// `s` as well-formed UTF-8: each broken sequence (the bytes Utf8SequenceLength's `skip` tells)
// replaced by U+FFFD, the rest as it is.
std::string ValidUtf8(std::string_view s);

// True when every byte of `s` is ASCII (below 0x80): the same bytes in UTF-8 and in Shift-JIS.
bool IsAscii(std::string_view s);

// The longest prefix of Shift-JIS `s` that ends on a character boundary and holds at most
// `max_bytes` bytes.
size_t ShiftJisCutPoint(std::string_view s, size_t max_bytes);

// The length of the CP932 character at the start of `s`: 1 for an ASCII byte or a half-width
// katakana (0xA1-0xDF), 2 for a lead and a trail byte to which CP932 assigns a character, 0
// for anything else (0x80, 0xA0, 0xFD-0xFF, a lead byte without its trail byte, a pair CP932
// leaves unassigned) and for an empty `s`. Which pairs are assigned is shift_jis_mapping's.
size_t Cp932CharLength(std::string_view s);

// The encodings a text file may be in, or kDetect: to be told from its bytes.
enum class TextEncoding { kDetect, kUtf8, kCp932 };

// How many bytes the encoding of a file is decided on: the first so many, or, when they are
// all ASCII, so many from the first piece of the file that is not.
inline constexpr size_t kEncodingWindowBytes = 64 * 1024;

// What a stretch of a text file's bytes tells of its encoding.
struct EncodingEvidence {
  enum class Verdict {
    kAscii,    // only ASCII: the same bytes in either encoding, nothing told
    kUtf8,
    kCp932,
    kNeither,  // valid in neither: the file cannot be read without its encoding named
  };
  Verdict verdict = Verdict::kAscii;
  // The offsets of the first byte that begins no well-formed UTF-8 sequence and of the first
  // that begins no CP932 character (Cp932CharLength); npos when there is none.
  size_t not_utf8 = std::string_view::npos;
  size_t not_cp932 = std::string_view::npos;
};

// The encoding of a file from a stretch of its bytes, `whole` when the stretch runs to the
// end of the file (a character cut short by the end of a stretch that is not whole counts for
// nothing, as it may be whole in the file):
//   - a UTF-8 byte order mark first: UTF-8;
//   - only ASCII: kAscii;
//   - more well-formed multi-byte UTF-8 sequences than malformed ones: UTF-8. A stray byte or
//     two in a UTF-8 file do not make it CP932: they are errors of the cells that hold them.
//     CP932 text, read as UTF-8, breaks at nearly every character (its most frequent lead
//     bytes, 0x81-0x9F, are UTF-8 continuation bytes), and the well-formed sequences that
//     some of its byte pairs happen to make are far fewer than the broken ones;
//   - else, when every byte is part of a CP932 character: CP932;
//   - else neither.
EncodingEvidence DetectEncoding(std::string_view bytes, bool whole);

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
