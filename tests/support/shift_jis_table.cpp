// Writes the whole Shift-JIS mapping of the platform layer as text, one character a line:
// "d CODE UTF-8" for every Shift-JIS character it reads, "e CODE-POINT SJIS" for every code
// point it writes. The Linux and the Windows programs must write the same lines
// (tests/platform/same_mapping.py), so that typed text and screens convert alike on both.
#include <stdio.h>

#include <string>

#include "platform/shift_jis_mapping.h"

namespace {

std::string Utf8(char32_t c) {
  std::string s;
  if (c < 0x800) {
    s += static_cast<char>(0xC0 | (c >> 6));
  } else if (c < 0x10000) {
    s += static_cast<char>(0xE0 | (c >> 12));
    s += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
  } else {
    s += static_cast<char>(0xF0 | (c >> 18));
    s += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
    s += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
  }
  s += static_cast<char>(0x80 | (c & 0x3F));
  return s;
}

void Line(char kind, unsigned code, const std::string& bytes) {
  printf("%c %X", kind, code);
  for (unsigned char b : bytes) printf(" %02X", b);
  printf("\n");
}

}  // namespace

int main() {
  using orifice::MapShiftJisCharacter;
  using orifice::MapUnicodeCharacter;
  for (unsigned b = 0x80; b <= 0xFF; ++b) {
    char in[1] = {static_cast<char>(b)};
    std::string out;
    if (MapShiftJisCharacter(std::string_view(in, 1), &out)) Line('d', b, out);
  }
  for (unsigned code = 0x8140; code <= 0xFCFC; ++code) {
    unsigned lead = code >> 8;
    if (lead > 0x9F && lead < 0xE0) continue;
    char in[2] = {static_cast<char>(lead), static_cast<char>(code & 0xFF)};
    std::string out;
    if (MapShiftJisCharacter(std::string_view(in, 2), &out)) Line('d', code, out);
  }
  for (char32_t c = 0x80; c < 0x110000; ++c) {
    if (c >= 0xD800 && c < 0xE000) continue;
    std::string out;
    if (MapUnicodeCharacter(Utf8(c), &out)) Line('e', static_cast<unsigned>(c), out);
  }
  return fflush(stdout) == 0 ? 0 : 1;
}
