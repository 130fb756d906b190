// Text between the program's bytes and the UTF-16 of the Windows API. Inside, the program
// works on UTF-8 (command-line arguments, file names, messages) and on its own Shift-JIS (the
// dialog's bytes, the deployment's printer); the system's wide functions take UTF-16, the same
// on every locale, where the narrow ones would read the bytes in the ANSI code page.
#pragma once

#include <string>
#include <string_view>

namespace orifice {

// UTF-16 of UTF-8 `utf8`; a malformed sequence becomes U+FFFD.
std::wstring WideFromUtf8(std::string_view utf8);

// UTF-16 of Shift-JIS `sjis` by code page 932; a byte it cannot read becomes U+30FB or the
// code page's default character, as the system converts.
std::wstring WideFromShiftJis(std::string_view sjis);

// UTF-8 of UTF-16 `wide`; an unpaired surrogate becomes U+FFFD.
std::string Utf8FromWide(std::wstring_view wide);

}  // namespace orifice
