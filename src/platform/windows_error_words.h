// Why a file could not be read, made, written or put in place on Windows, in words for the
// person who runs the program: the message names the file ("orifice batch: results.csv: the
// file is open in another program ..."), these say what went wrong and what to do.
#pragma once

#include <string>

namespace orifice {

// The words of a Windows API error code (GetLastError()). The codes an engineer meets have
// words of their own: a file held open by another program (a sharing or a lock violation),
// access denied, no such file, no such folder, a full disk; any other gets the system's own
// text (in the language of Windows) and its number.
std::string WindowsErrorWords(unsigned long code);

// The words of a C runtime errno of a descriptor's write or close: a full disk as above,
// anything else strerror's.
std::string WindowsErrnoWords(int error_number);

}  // namespace orifice
