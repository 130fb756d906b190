// The operating system's own conversion between Shift-JIS (code page 932) and Unicode, one
// character a call: glibc's iconv ("CP932") on a POSIX system (shift_jis_iconv.cpp), the
// Windows API's code page 932 on Windows (shift_jis_windows.cpp). The program reads the whole
// mapping from it once, into the table of shift_jis_mapping, and converts by that table only:
// a converter keeps conversion state (iconv's descriptors), so one thread at a time may use it.
#pragma once

#include <memory>
#include <string>
#include <string_view>

namespace orifice {

class SystemShiftJis {
 public:
  // Null when the system cannot convert CP932 (glibc without its gconv modules, Windows
  // without code page 932).
  static std::unique_ptr<SystemShiftJis> Open();
  virtual ~SystemShiftJis() = default;

  // The code point of one Shift-JIS character `sjis` (one byte, or a lead and a trail byte);
  // 0 when the system reads it as no character, or as anything but one character.
  virtual char32_t ToUnicode(std::string_view sjis) = 0;

  // The Shift-JIS bytes of code point `c` (0x80 or above, not a surrogate); empty when CP932
  // has no such character (no best-fit look-alikes).
  virtual std::string FromUnicode(char32_t c) = 0;
};

}  // namespace orifice
