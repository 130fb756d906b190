// Shift-JIS mapping by the Windows API (code page 932), through UTF-16.
#include <windows.h>

#include "platform/shift_jis_mapping.h"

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

}  // namespace

bool ShiftJisMappingAvailable() { return IsValidCodePage(kShiftJisCodePage) != 0; }

bool MapShiftJisCharacter(std::string_view sjis, std::string* utf8) {
  // Code page 932 reads 0x80 alone as U+0080; Shift-JIS has no such character.
  auto first = static_cast<unsigned char>(sjis[0]);
  if (sjis.size() == 1 && (first < 0xA1 || first > 0xDF)) return false;
  wchar_t wide[4];
  // MB_ERR_INVALID_CHARS: an unassigned code fails instead of becoming the default character.
  int units = MultiByteToWideChar(kShiftJisCodePage, MB_ERR_INVALID_CHARS, sjis.data(),
                                  static_cast<int>(sjis.size()), wide, 4);
  if (units <= 0) return false;
  char out[16];
  int bytes = WideCharToMultiByte(CP_UTF8, 0, wide, units, out, sizeof out, nullptr, nullptr);
  if (bytes <= 0) return false;
  utf8->append(out, static_cast<size_t>(bytes));
  return true;
}

bool MapUnicodeCharacter(std::string_view utf8, std::string* sjis) {
  wchar_t wide[4];
  int units = MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, utf8.data(),
                                  static_cast<int>(utf8.size()), wide, 4);
  if (units <= 0) return false;
  for (const Variant& variant : kVariants) {
    if (units == 1 && wide[0] == variant.code_point) {
      sjis->append(variant.sjis);
      return true;
    }
  }
  char out[8];
  BOOL used_default = FALSE;
  // WC_NO_BEST_FIT_CHARS: a character outside CP932 is not replaced by a look-alike ("é" by
  // "e"); it fails here and becomes the program's substitute.
  int bytes = WideCharToMultiByte(kShiftJisCodePage, WC_NO_BEST_FIT_CHARS, wide, units, out,
                                  sizeof out, nullptr, &used_default);
  if (bytes <= 0 || used_default) return false;
  // Microsoft's table also gives single bytes to U+0080 and U+F8F0-F8F3 (0x80, 0xA0,
  // 0xFD-0xFF), which are not Shift-JIS characters: none but half-width katakana stands alone.
  auto first = static_cast<unsigned char>(out[0]);
  if (bytes == 1 && (first < 0xA1 || first > 0xDF)) return false;
  sjis->append(out, static_cast<size_t>(bytes));
  return true;
}

}  // namespace orifice
