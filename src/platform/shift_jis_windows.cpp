// The system's Shift-JIS conversion by the Windows API (code page 932), through UTF-16.
#include <windows.h>

#include "platform/shift_jis_system.h"

namespace orifice {
namespace {

constexpr UINT kShiftJisCodePage = 932;

// glibc's CP932 also takes, one way, the JIS X 0208 readings of nine codes (a typed "−"
// U+2212 is the minus sign 0x817C, "〜" U+301C the wave dash 0x8160...); Windows' code
// page 932 knows only the Microsoft ones. Typed text must read the same on both.
struct Variant {
  char32_t code_point;
  const char* sjis;
};
constexpr Variant kVariants[] = {
    {0x00A2, "\x81\x91"}, {0x00A3, "\x81\x92"}, {0x00A5, "\x5C"},     {0x00AC, "\x81\xCA"},
    {0x2014, "\x81\x5C"}, {0x2016, "\x81\x61"}, {0x203E, "\x7E"},     {0x2212, "\x81\x7C"},
    {0x301C, "\x81\x60"},
};

bool StandsAlone(unsigned char b) { return b >= 0xA1 && b <= 0xDF; }

class WindowsShiftJis : public SystemShiftJis {
 public:
  char32_t ToUnicode(std::string_view sjis) override {
    // Code page 932 reads 0x80 alone as U+0080; Shift-JIS has no such character.
    if (sjis.size() == 1 && !StandsAlone(static_cast<unsigned char>(sjis[0]))) return 0;
    wchar_t wide[4];
    // MB_ERR_INVALID_CHARS: an unassigned code fails instead of becoming the default character.
    int units = MultiByteToWideChar(kShiftJisCodePage, MB_ERR_INVALID_CHARS, sjis.data(),
                                    static_cast<int>(sjis.size()), wide, 4);
    // Every character of code page 932 is one UTF-16 unit, none a surrogate.
    if (units != 1 || (wide[0] >= 0xD800 && wide[0] < 0xE000)) return 0;
    return static_cast<char16_t>(wide[0]);
  }

  std::string FromUnicode(char32_t c) override {
    for (const Variant& variant : kVariants) {
      if (c == variant.code_point) return variant.sjis;
    }
    wchar_t wide[2];
    int units = 1;
    if (c < 0x10000) {
      wide[0] = static_cast<wchar_t>(c);
    } else {
      wide[0] = static_cast<wchar_t>(0xD800 + ((c - 0x10000) >> 10));
      wide[1] = static_cast<wchar_t>(0xDC00 + ((c - 0x10000) & 0x3FF));
      units = 2;
    }
    char out[8];
    BOOL used_default = FALSE;
    // WC_NO_BEST_FIT_CHARS: a character outside CP932 is not replaced by a look-alike ("é"
    // by "e"); it fails here and becomes the program's substitute.
    int bytes = WideCharToMultiByte(kShiftJisCodePage, WC_NO_BEST_FIT_CHARS, wide, units, out,
                                    sizeof out, nullptr, &used_default);
    if (bytes <= 0 || used_default) return "";
    // Microsoft's table also gives single bytes to U+0080 and U+F8F0-F8F3 (0x80, 0xA0,
    // 0xFD-0xFF), which are not Shift-JIS characters: none but half-width katakana stands
    // alone.
    if (bytes == 1 && !StandsAlone(static_cast<unsigned char>(out[0]))) return "";
    return std::string(out, static_cast<size_t>(bytes));
  }
};

}  // namespace

std::unique_ptr<SystemShiftJis> SystemShiftJis::Open() {
  if (IsValidCodePage(kShiftJisCodePage) == 0) return nullptr;
  return std::make_unique<WindowsShiftJis>();
}

}  // namespace orifice
