// The Windows console as the program finds it: which standard streams are one, whether it
// takes escape sequences, text written to it through the Unicode API (console_text.h), the
// window that a double click made for the program alone, and Windows Terminal.
#pragma once

#include <memory>
#include <string_view>

#include "platform/console_text.h"
#include "platform/output_file.h"

namespace orifice {

// True when standard stream `fd` (0, 1 or 2) is a console, not a pipe or a file.
bool IsConsoleStream(int fd);

// The console of standard stream `fd` (1 or 2) through the console API: WriteConsoleW, and
// the clearing and the cursor home of a console that takes no escape sequences.
std::unique_ptr<ConsoleScreen> NewConsoleScreen(int fd);

// Turns on the virtual-terminal processing of the console of `fd` (1 or 2) and reads the mode
// back: true when the console now takes escape sequences itself, false on an old console
// host that has no such mode. *saved_mode is the mode before, for RestoreConsoleMode.
bool EnableConsoleEscapes(int fd, unsigned long* saved_mode);
void RestoreConsoleMode(int fd, unsigned long saved_mode);

// Writes UTF-8 text, whole (a sequence cut at its end shows as U+FFFD), to the console of `fd`
// (1 or 2) through the Unicode API. False when the console does not take it.
bool WriteConsoleUtf8(int fd, std::string_view utf8);

// Standard output shown on its console: `encoding` (kUtf8 or kCp932) is what the bytes are in;
// a UTF-8 byte order mark at the start is not shown. Finish writes what waits; Commit does
// nothing. `name` is the output's name().
std::unique_ptr<OutputFile> NewConsoleOutput(int fd, TextEncoding encoding, std::string name);

// True when the program's console was made for it alone (started by a double click or from
// a shortcut, not from cmd.exe or PowerShell): no other process shares the console, and
// standard input and output are that console. The window then closes as the program ends.
bool ConsoleIsOwnWindow();

// What the program says before it waits for a key in a window of its own.
inline constexpr std::u16string_view kCloseWindowPrompt = u" キーをどれか押すと、このウィンドウを閉じます。";

// In a window of its own (ConsoleIsOwnWindow): an empty line and kCloseWindowPrompt, then
// waits for a key, so that the last lines (the stop, an error report) can be read before the
// window closes. Keys typed before are dropped first. Nothing otherwise.
void WaitForKeyInOwnWindow();

// True in Windows Terminal (WT_SESSION set) when standard input and output are its console:
// there the dialog speaks UTF-8 (--utf8), since Windows Terminal draws the Shift-JIS mode's
// one-column characters in one cell. A redirected stream keeps the program's own bytes.
bool InWindowsTerminal();

}  // namespace orifice
