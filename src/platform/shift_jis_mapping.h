// The character mapping of Shift-JIS (code page 932) to Unicode and back, one character at a
// time, as the operating system has it: the C library's iconv ("CP932") on a POSIX system
// (shift_jis_iconv.cpp), the Windows API's code page 932 on Windows (shift_jis_windows.cpp).
// The rules around it (columns, bad bytes, substitutes) are utf8_transcode's, the same on
// every system.
#pragma once

#include <string>
#include <string_view>

namespace orifice {

// True when the system can convert between CP932 and UTF-8 (on glibc: its gconv modules).
bool ShiftJisMappingAvailable();

// Appends the UTF-8 of one Shift-JIS character `sjis` (a half-width katakana byte, or a lead
// and a trail byte) to *utf8. False, appending nothing, when CP932 assigns it no character.
bool MapShiftJisCharacter(std::string_view sjis, std::string* utf8);

// Appends the Shift-JIS of one well-formed UTF-8 character `utf8` (not ASCII) to *sjis.
// False, appending nothing, when CP932 has no such character (no best-fit look-alikes).
bool MapUnicodeCharacter(std::string_view utf8, std::string* sjis);

}  // namespace orifice
