/*
 * Converts text in two system calls, one to measure the result and one to fill a string of just
 * that size. Lengths are passed explicitly, so no terminating zero is needed or counted.
 */
#include "platform/windows_text.h"

#include <windows.h>

namespace orifice {
namespace {

constexpr UINT kShiftJisCodePage = 932;

std::wstring Wide(std::string_view bytes, UINT code_page) {
  // The system treats a length of 0 as an error, so empty text is answered here.
  if (bytes.empty()) return {};
  const int size = static_cast<int>(bytes.size());
  int units = MultiByteToWideChar(code_page, 0, bytes.data(), size, nullptr, 0);
  // A failed conversion gives an empty string, which looks the same as empty input.
  if (units <= 0) return {};
  std::wstring wide(static_cast<size_t>(units), L'\0');
  MultiByteToWideChar(code_page, 0, bytes.data(), size, wide.data(), units);
  return wide;
}

}  // namespace

std::wstring WideFromUtf8(std::string_view utf8) { return Wide(utf8, CP_UTF8); }

std::wstring WideFromShiftJis(std::string_view sjis) { return Wide(sjis, kShiftJisCodePage); }

std::string Utf8FromWide(std::wstring_view wide) {
  if (wide.empty()) return {};
  const int size = static_cast<int>(wide.size());
  int bytes = WideCharToMultiByte(CP_UTF8, 0, wide.data(), size, nullptr, 0, nullptr, nullptr);
  if (bytes <= 0) return {};
  std::string utf8(static_cast<size_t>(bytes), '\0');
  WideCharToMultiByte(CP_UTF8, 0, wide.data(), size, utf8.data(), bytes, nullptr, nullptr);
  return utf8;
}

}  // namespace orifice
