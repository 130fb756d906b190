// Shift-JIS (CP932) and UTF-8 at the edges of the program. Everything inside works on
// Shift-JIS bytes and counts a full-width character as two columns; a UTF-8 terminal or text
// printer gets the same text converted just before it leaves, and typed UTF-8 is converted
// back as soon as it arrives. The character mapping itself is the system's, read once into a
// table (shift_jis_mapping: iconv's CP932, or Windows' code page 932; ShiftJisMappingAvailable
// tells whether the system has it); this file only adds the rules that keep the columns and
// survive bad bytes:
//
//   * Bytes 0x00-0x7F pass unchanged: text, CR, LF, FF, BS, ESC sequences.
//   * A double-byte character whose Unicode counterpart a terminal draws one column wide
//     (wcwidth 1 under C.UTF-8: Greek such as "ν" 0x83CB, Cyrillic, box drawing, "×", "°",
//     the user-defined area...; narrow_characters) is followed by one blank, so it still
//     fills two columns.
//     CP932 itself already maps 0x817C to U+FF0D and 0x8160 to U+FF5E, both two wide.
//   * A byte that cannot be read as Shift-JIS (a lone lead byte, 0x80, 0xA0, 0xFD-0xFF)
//     becomes "?"; a well-formed but unassigned double-byte code becomes "〓" (U+3013): one
//     and two columns, as the byte sequence took.
//   * Typed text that Shift-JIS cannot hold (a character outside CP932, malformed UTF-8)
//     becomes the substitute "〓", 0x81AC, one per character or per broken sequence.
#pragma once

#include <string>
#include <string_view>

namespace orifice {

// The Shift-JIS substitute for a typed character that Shift-JIS cannot hold: "〓".
inline constexpr std::string_view kShiftJisSubstitute = "\x81\xAC";

// Shift-JIS to UTF-8 over a stream that arrives in arbitrary pieces: a lead byte at the end of
// one piece waits for its trail byte in the next. A decoder is one stream's: each thread its
// own. Besides, the functions here share only the mapping's table, which never changes, so
// any number of threads may convert at once.
class ShiftJisDecoder {
 public:
  enum class Columns {
    kKeep,   // for a terminal or a printer: a narrow character gets its blank (above)
    kPlain,  // for a command line: the characters only
  };
  // What a byte that cannot be read, or an unassigned code, becomes.
  enum class BadBytes {
    kShown,   // "?" and "〓", as a terminal shows them (above)
    kMarked,  // U+FFFD each, which no CP932 character decodes to: for a reader that must
              // tell them from text
  };
  explicit ShiftJisDecoder(Columns columns = Columns::kKeep, BadBytes bad = BadBytes::kShown)
      : columns_(columns), bad_(bad) {}

  // Appends the UTF-8 of `sjis` to *utf8, holding back a trailing lead byte.
  void Decode(std::string_view sjis, std::string* utf8);
  // The stream has ended: a lead byte still held back goes out as "?".
  void Finish(std::string* utf8);
  bool pending() const { return lead_ != 0; }
  // How many bytes or codes so far could not be read.
  size_t bad() const { return bad_count_; }

 private:
  void DecodePair(unsigned char lead, unsigned char trail, std::string* utf8);
  void Bad(std::string_view shown, std::string* utf8);

  Columns columns_;
  BadBytes bad_;
  unsigned char lead_ = 0;  // a lead byte waiting for its trail byte; 0 for none
  size_t bad_count_ = 0;
};

// Whole texts (nothing held back): the decoder above, started and finished on `sjis`.
std::string ShiftJisToUtf8(std::string_view sjis,
                           ShiftJisDecoder::Columns columns = ShiftJisDecoder::Columns::kKeep);

// A whole text of a CP932 file to UTF-8, the characters only (Columns::kPlain): true, or false
// when a byte of it is no part of a CP932 character (Cp932CharLength; *utf8 then holds U+FFFD
// in its place).
bool Cp932ToUtf8(std::string_view cp932, std::string* utf8);

// Typed UTF-8 to Shift-JIS; what Shift-JIS cannot hold becomes kShiftJisSubstitute.
std::string Utf8ToShiftJis(std::string_view utf8);

}  // namespace orifice
