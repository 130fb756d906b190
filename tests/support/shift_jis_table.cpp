// Writes the whole Shift-JIS mapping of the platform layer as text, one character a line:
// "d CODE UTF-8" for every Shift-JIS character it reads, "e CODE-POINT SJIS" for every code
// point it writes. The Linux and the Windows programs must write the same lines
// (tests/platform/same_mapping.py), so that typed text and screens convert alike on both.
#include <stdio.h>

#include <string>

#include "platform/encoding_bytes.h"
#include "platform/shift_jis_mapping.h"

namespace {

void Line(char kind, unsigned code, const std::string& bytes) {
  printf("%c %X", kind, code);
  for (unsigned char b : bytes) printf(" %02X", b);
  printf("\n");
}

// The bytes of a Shift-JIS code as UnicodeToShiftJis gives it: one byte below 0x100.
std::string Bytes(uint16_t code) {
  std::string s;
  if (code >= 0x100) s += static_cast<char>(code >> 8);
  s += static_cast<char>(code & 0xFF);
  return s;
}

}  // namespace

int main() {
  using orifice::ShiftJisToUnicode;
  using orifice::UnicodeToShiftJis;
  for (unsigned code = 0x80; code <= 0xFCFC; ++code) {
    unsigned lead = code >> 8;
    if (code > 0xFF && (lead < 0x81 || (lead > 0x9F && lead < 0xE0))) continue;
    if (char32_t c = ShiftJisToUnicode(static_cast<uint16_t>(code)); c != 0) {
      std::string utf8;
      orifice::AppendUtf8(c, &utf8);
      Line('d', code, utf8);
    }
  }
  for (char32_t c = 0x80; c < 0x110000; ++c) {
    if (c >= 0xD800 && c < 0xE000) continue;
    if (uint16_t code = UnicodeToShiftJis(c); code != 0) Line('e', static_cast<unsigned>(c), Bytes(code));
  }
  return fflush(stdout) == 0 ? 0 : 1;
}
