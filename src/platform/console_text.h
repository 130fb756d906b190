// The program's text for a console that takes characters, not bytes: the Windows console
// through its Unicode API (WriteConsoleW), which shows them whatever the console's code page
// is. The bytes, the dialog's Shift-JIS or UTF-8 (--utf8, the messages, the results), arrive
// in any pieces and leave as runs of UTF-16; a character or an escape sequence cut between two
// pieces is joined again.
//
// The screen's clearing, ESC "[2J", also puts the cursor in the top left corner, as the DOS
// console did (today's consoles leave it where it was): ESC "[H" goes with it, once, also
// where the text has it already (the UTF-8 console adds it). A console that takes escape
// sequences gets both as text; on one that does not (an old console host, without
// virtual-terminal processing) they are calls of the console API instead, so that they never
// show as text. Any other byte, and any other escape sequence, goes out as a character.
#pragma once

#include <string>
#include <string_view>

#include "platform/encoding_bytes.h"
#include "platform/utf8_transcode.h"

namespace orifice {

// The console itself, as ConsoleText uses it: Windows' console API in the program, a recording
// fake in the tests.
class ConsoleScreen {
 public:
  virtual ~ConsoleScreen() = default;
  // Writes `text` at the cursor. False when the console takes no more.
  virtual bool Write(std::u16string_view text) = 0;
  // Blanks the screen and puts the cursor in its top left corner. False when it cannot.
  virtual bool Clear() = 0;
  // Puts the cursor in the top left corner of the screen. False when it cannot.
  virtual bool Home() = 0;
};

class ConsoleText {
 public:
  // Writes to `screen` (which must outlive it) text in `encoding`: kCp932 (the program's
  // Shift-JIS, a double-byte character as its code point: two cells on a console whose code
  // page is 932, as on the DOS console) or kUtf8 (a byte order mark at the very start is not
  // shown). `escapes`: the console takes ESC "[2J" and ESC "[H" itself.
  ConsoleText(ConsoleScreen* screen, TextEncoding encoding, bool escapes);

  // Takes the next bytes. False once the screen has failed; nothing is written after that.
  bool Write(std::string_view bytes);

  // The text has ended: what waits for the rest of a character goes out ("?" for a Shift-JIS
  // lead byte, U+FFFD for a cut UTF-8 sequence), a cut escape sequence as its characters.
  bool Finish();

 private:
  // Sends the characters in units_ that are complete; `end`: every one of them.
  bool Send(bool end);
  bool Out(std::u16string_view text);

  ConsoleScreen* screen_;
  TextEncoding encoding_;
  bool escapes_;
  bool failed_ = false;
  bool at_start_ = true;      // nothing taken yet: a UTF-8 byte order mark is dropped
  bool homed_ = false;        // nothing written since a clearing or a cursor home
  ShiftJisDecoder sjis_{ShiftJisDecoder::Columns::kPlain};
  std::string utf8_;        // UTF-8 not yet converted (the end of a cut sequence)
  std::u16string units_;    // characters not yet sent (the start of a cut escape sequence)
};

}  // namespace orifice
