// The character mapping of Shift-JIS (code page 932) to Unicode and back, as the operating
// system has it (shift_jis_system.h: iconv's CP932, or Windows' code page 932). The whole
// mapping, both directions, is read from the system by the first call of any function here
// (about 6 ms with glibc, once a process; 256 KiB kept) and never changes after: every
// function is a look-up in that table, which any number of threads may call at once. The rules around the mapping
// (columns, bad bytes, substitutes) are utf8_transcode's, the same on every system.
#pragma once

#include <cstdint>

namespace orifice {

// True when the system can convert between CP932 and Unicode (on glibc: its gconv modules).
// The one check before converting: without the mapping every look-up below finds nothing, so
// all but ASCII would become substitutes.
bool ShiftJisMappingAvailable();

// The code point of the Shift-JIS character `code`: a single byte (0x80-0xFF, of which CP932
// assigns only the half-width katakana 0xA1-0xDF) or a lead byte * 256 + its trail byte.
// 0 when CP932 assigns it no character.
char32_t ShiftJisToUnicode(uint16_t code);

// The Shift-JIS code of code point `c` (0x80 or above): below 0x100 one byte (the half-width
// katakana, and 0x5C and 0x7E for the one-way readings of U+00A5 and U+203E), else a lead
// byte * 256 + its trail byte. 0 when CP932 has no such character (no best-fit look-alikes;
// nothing outside the Basic Multilingual Plane).
uint16_t UnicodeToShiftJis(char32_t c);

}  // namespace orifice
