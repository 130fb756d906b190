// Text for the person at the command line, on standard output or standard error: the help,
// the messages of the commands. It is UTF-8. A Windows console gets its characters through
// the Unicode API, so that it shows them whatever its code page is; a pipe, a file and a
// POSIX terminal get the bytes.
#pragma once

#include <string_view>

namespace orifice {

enum class StandardStream { kOutput = 1, kError = 2 };

// Writes all of `utf8`, a whole text (no character cut between two calls). False when it
// could not be written.
bool WriteStandardText(StandardStream stream, std::string_view utf8);

// True when standard input is a terminal (a console on Windows): someone would have to type
// what the program reads from it.
bool StandardInputIsTerminal();

// True when `stream` is a terminal (on Windows a console), where a line may be drawn and
// drawn again in place for the person watching; false for a file, a pipe or a device such
// as /dev/null or NUL.
bool IsTerminal(StandardStream stream);

}  // namespace orifice
