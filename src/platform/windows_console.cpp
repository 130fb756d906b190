/*
 * Puts text on a Windows console through the wide console API and tells what kind of console the
 * standard streams have. Encoded bytes go through a ConsoleText, which passes UTF-16 to a
 * WindowsConsoleScreen; ConsoleOutput wraps that pair as an OutputFile, used in the order Append,
 * Finish, Commit. The console mode outlives a call, so the value saved by EnableConsoleEscapes
 * goes back through RestoreConsoleMode.
 */
#include "platform/windows_console.h"

#include <stdlib.h>
#include <windows.h>

#include <algorithm>
#include <string>

namespace orifice {
namespace {

// An fd other than 0 or 1 means standard error. The handle belongs to the process, so nothing here
// closes it.
HANDLE StandardHandle(int fd) {
  return GetStdHandle(fd == 0 ? STD_INPUT_HANDLE : fd == 1 ? STD_OUTPUT_HANDLE : STD_ERROR_HANDLE);
}

class WindowsConsoleScreen : public ConsoleScreen {
 public:
  explicit WindowsConsoleScreen(HANDLE console) : console_(console) {}

  bool Write(std::u16string_view text) override {
    // Pieces a console host of any age takes at once, never a surrogate pair cut in two.
    constexpr size_t kPieceUnits = 8192;
    while (!text.empty()) {
      size_t units = std::min(text.size(), kPieceUnits);
      // With 9000 units and a high surrogate at index 8191, 8191 units go now and the whole pair
      // opens the next piece.
      if (units < text.size() && text[units - 1] >= 0xD800 && text[units - 1] <= 0xDBFF) --units;
      DWORD written = 0;
      // A success that wrote nothing counts as failure, or the loop would never end.
      if (!WriteConsoleW(console_, text.data(), static_cast<DWORD>(units), &written, nullptr) ||
          written == 0) {
        return false;
      }
      // The console may take less than offered; the next round starts at the first unit it left.
      text.remove_prefix(std::min<size_t>(written, units));
    }
    return true;
  }

  // The visible window blanked in its own colours, as ESC "[2J" blanks it.
  bool Clear() override {
    CONSOLE_SCREEN_BUFFER_INFO info;
    if (!GetConsoleScreenBufferInfo(console_, &info)) return false;
    const SMALL_RECT window = info.srWindow;
    // The window's edges are inclusive: Left 0 and Right 79 make 80 columns.
    const DWORD width = static_cast<DWORD>(window.Right - window.Left + 1);
    // Filled row by row, because one long fill would run past the window's right edge wherever the
    // buffer is wider.
    for (SHORT row = window.Top; row <= window.Bottom; ++row) {
      COORD at = {window.Left, row};
      DWORD done = 0;
      if (!FillConsoleOutputCharacterW(console_, L' ', width, at, &done) ||
          !FillConsoleOutputAttribute(console_, info.wAttributes, width, at, &done)) {
        return false;
      }
    }
    return SetConsoleCursorPosition(console_, COORD{window.Left, window.Top}) != 0;
  }

  bool Home() override {
    CONSOLE_SCREEN_BUFFER_INFO info;
    return GetConsoleScreenBufferInfo(console_, &info) &&
           SetConsoleCursorPosition(console_, COORD{info.srWindow.Left, info.srWindow.Top});
  }

 private:
  HANDLE console_;
};

// The first failure sticks: later bytes are dropped, and WriteError and Finish both report it.
class ConsoleOutput : public OutputFile {
 public:
  ConsoleOutput(int fd, TextEncoding encoding, std::string name)
      : screen_(NewConsoleScreen(fd)), text_(screen_.get(), encoding, false), name_(std::move(name)) {}

  void Append(std::string_view bytes) override {
    if (!failed_ && !finished_ && !text_.Write(bytes)) failed_ = true;
  }
  std::string WriteError() const override { return failed_ ? kFailure : ""; }
  bool Finish(std::string* error) override {
    if (finished_) {
      *error = "the output is finished already";
      return false;
    }
    // Set before the last write, so a second Finish is refused even when this one fails.
    finished_ = true;
    if (!failed_ && !text_.Finish()) failed_ = true;
    if (failed_) *error = kFailure;
    return !failed_;
  }
  bool Commit(std::string* error) override {
    if (finished_ && !failed_) return true;
    *error = "the output was not finished";
    return false;
  }
  const std::string& name() const override { return name_; }

 private:
  static constexpr char kFailure[] = "the console takes no more text";
  // Declared before text_, which holds a raw pointer to it: built first, destroyed last.
  std::unique_ptr<ConsoleScreen> screen_;
  ConsoleText text_;
  std::string name_;
  bool failed_ = false;
  bool finished_ = false;
};

bool IsModifierKey(WORD key) {
  switch (key) {
    case VK_SHIFT: case VK_CONTROL: case VK_MENU: case VK_LSHIFT: case VK_RSHIFT:
    case VK_LCONTROL: case VK_RCONTROL: case VK_LMENU: case VK_RMENU: case VK_LWIN:
    case VK_RWIN: case VK_CAPITAL: case VK_NUMLOCK: case VK_SCROLL:
      return true;
    default:
      return false;
  }
}

}  // namespace

bool IsConsoleStream(int fd) {
  DWORD mode = 0;
  // GetConsoleMode fails on a pipe, a file or NUL, which makes it the test for a console.
  return GetConsoleMode(StandardHandle(fd), &mode) != 0;
}

std::unique_ptr<ConsoleScreen> NewConsoleScreen(int fd) {
  return std::make_unique<WindowsConsoleScreen>(StandardHandle(fd));
}

// False may come after *saved_mode is filled and the mode changed, so the old mode needs restoring
// in that case too.
bool EnableConsoleEscapes(int fd, unsigned long* saved_mode) {
  HANDLE console = StandardHandle(fd);
  DWORD mode = 0;
  if (!GetConsoleMode(console, &mode)) return false;
  *saved_mode = mode;
  // A console host older than Windows 10 refuses the mode, or drops the flag.
  SetConsoleMode(console, mode | ENABLE_PROCESSED_OUTPUT | ENABLE_VIRTUAL_TERMINAL_PROCESSING);
  return GetConsoleMode(console, &mode) && (mode & ENABLE_VIRTUAL_TERMINAL_PROCESSING) != 0;
}

void RestoreConsoleMode(int fd, unsigned long saved_mode) {
  SetConsoleMode(StandardHandle(fd), saved_mode);
}

bool WriteConsoleUtf8(int fd, std::string_view utf8) {
  WindowsConsoleScreen screen(StandardHandle(fd));
  ConsoleText text(&screen, TextEncoding::kUtf8, false);
  return text.Write(utf8) && text.Finish();
}

std::unique_ptr<OutputFile> NewConsoleOutput(int fd, TextEncoding encoding, std::string name) {
  return std::make_unique<ConsoleOutput>(fd, encoding, std::move(name));
}

bool ConsoleIsOwnWindow() {
  if (!IsConsoleStream(0) || !IsConsoleStream(1)) return false;
  DWORD processes[2];
  // Two slots are enough: with more processes the call returns the number needed, so 1 can only
  // mean this process alone.
  return GetConsoleProcessList(processes, 2) == 1;
}

void WaitForKeyInOwnWindow() {
  if (!ConsoleIsOwnWindow()) return;
  WindowsConsoleScreen screen(StandardHandle(1));
  if (!screen.Write(u"\r\n") || !screen.Write(kCloseWindowPrompt)) return;
  HANDLE in = StandardHandle(0);
  FlushConsoleInputBuffer(in);
  INPUT_RECORD record;
  DWORD got = 0;
  while (ReadConsoleInputW(in, &record, 1, &got) && got == 1) {
    const KEY_EVENT_RECORD& key = record.Event.KeyEvent;
    // The event type is checked first, since the union holds a key only then. Key releases and
    // lone modifiers, such as Shift, keep it waiting.
    if (record.EventType == KEY_EVENT && key.bKeyDown && !IsModifierKey(key.wVirtualKeyCode)) return;
  }
}

bool InWindowsTerminal() {
  const char* session = getenv("WT_SESSION");
  return session != nullptr && *session != '\0' && IsConsoleStream(0) && IsConsoleStream(1);
}

}  // namespace orifice
