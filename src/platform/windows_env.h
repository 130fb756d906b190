// The real platform on Windows: the C runtime's descriptors 0, 1 and 2 in binary mode (the
// program writes its own CR LF and reads a line up to its CR LF), the printer destination
// chosen at build time ("PRN" is the Windows printer device of that name), and cmd.exe as the
// command interpreter. The printer's path and command, Shift-JIS as the build wrote them, and
// a typed command line reach the system as Unicode (its wide functions), whatever the code
// page.
//
// A real console (not a pipe, not a file) gets a little more, for today's Windows consoles:
//   * the program's bytes are shown as characters through the Unicode API (console_text.h):
//     the same on a console of any code page. Its output code page is still set, for the
//     run, to the one the bytes are in (932 for Shift-JIS, 65001 with --utf8) and put back at
//     the end: the classic console draws a character two cells wide by it;
//   * virtual-terminal processing is turned on, so ESC "[2J" clears it, and the cursor-home
//     sequence ESC "[H" follows each clearing, since the console leaves the cursor where it
//     was (the DOS console put it in the top left corner); an old console host that has no
//     such mode is cleared and homed by the console API instead;
//   * a typed line is read as Unicode (ReadConsoleW) and handed on in the program's encoding
//     whatever the console's input code page is; in Shift-JIS a character it cannot hold
//     becomes the substitute "〓".
// Pipes and files get the bytes exactly as on Linux.
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "platform/env.h"

namespace orifice {

// The encoding of the program's console bytes: its own Shift-JIS, or UTF-8 (--utf8, where
// utf8_console converts them).
enum class ConsoleEncoding { kShiftJis, kUtf8 };

// Puts standard input, output and error in binary mode, for every front end: the bytes as
// they are, no LF to CR LF, no CR LF to LF, no Ctrl-Z as the end of a file.
void UseBinaryStandardStreams();

// `printer` is a file or device path opened for appending (relative to the working folder),
// or "|command" whose standard input receives the printed bytes.
std::unique_ptr<Env> NewWindowsEnv(std::string printer, ConsoleEncoding encoding);

// A typed line as UTF-16 (a console's characters) in the program's encoding: UTF-8, or
// Shift-JIS with kShiftJisSubstitute for what it cannot hold (an unpaired surrogate too).
std::string TypedText(std::u16string_view typed, ConsoleEncoding encoding);

// Typed console text as the console gives it, piece by piece (ReadConsoleW), handed on byte
// by byte in the program's encoding (TypedText). A surrogate pair cut between two pieces is
// joined again.
class TypedConsoleText {
 public:
  explicit TypedConsoleText(ConsoleEncoding encoding) : encoding_(encoding) {}
  void Add(std::u16string_view piece);
  // The next byte; false when every byte added so far has been taken.
  bool Next(char* byte);

 private:
  ConsoleEncoding encoding_;
  std::u16string held_;  // a high surrogate waiting for its low one
  std::string pending_;
  size_t at_ = 0;
};

}  // namespace orifice
