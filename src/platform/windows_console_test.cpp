// The Windows console itself, its screen read back: run in a console (ctest runs these in a
// terminal of Wine's, tests/platform/in_terminal.py), where the program's standard output is
// a console whatever the code page. What Wine's console can show: the characters of each
// cell, the cursor, the modes.
#include "platform/windows_console.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <string>

#include "platform/console_text.h"

namespace orifice {
namespace {

std::string Bytes(std::u8string_view utf8) { return {reinterpret_cast<const char*>(utf8.data()), utf8.size()}; }

class WindowsConsoleTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(IsConsoleStream(1)) << "run in a console: tests/platform/in_terminal.py";
    out_ = GetStdHandle(STD_OUTPUT_HANDLE);
    saved_code_page_ = GetConsoleOutputCP();
    ASSERT_TRUE(screen_->Clear()) << "a blank screen to read";
  }
  void TearDown() override { SetConsoleOutputCP(saved_code_page_); }

  CONSOLE_SCREEN_BUFFER_INFO Info() const {
    CONSOLE_SCREEN_BUFFER_INFO info{};
    EXPECT_TRUE(GetConsoleScreenBufferInfo(out_, &info));
    return info;
  }
  // The characters of row `row` of the window (0: its top), without the blanks at the end.
  std::u16string Row(int row) const {
    CONSOLE_SCREEN_BUFFER_INFO info = Info();
    std::wstring cells(static_cast<size_t>(info.srWindow.Right - info.srWindow.Left + 1), L' ');
    DWORD got = 0;
    COORD at = {info.srWindow.Left, static_cast<SHORT>(info.srWindow.Top + row)};
    EXPECT_TRUE(ReadConsoleOutputCharacterW(out_, cells.data(), static_cast<DWORD>(cells.size()), at, &got));
    cells.resize(got);
    while (!cells.empty() && (cells.back() == L' ' || cells.back() == L'\0')) cells.pop_back();
    return std::u16string(cells.begin(), cells.end());
  }
  // The cursor, from the window's top left corner.
  std::pair<int, int> Cursor() const {
    CONSOLE_SCREEN_BUFFER_INFO info = Info();
    return {info.dwCursorPosition.X - info.srWindow.Left, info.dwCursorPosition.Y - info.srWindow.Top};
  }
  void Show(std::string_view bytes, TextEncoding encoding, bool escapes) {
    ConsoleText text(screen_.get(), encoding, escapes);
    ASSERT_TRUE(text.Write(bytes) && text.Finish());
  }

  HANDLE out_ = nullptr;
  UINT saved_code_page_ = 0;
  std::unique_ptr<ConsoleScreen> screen_ = NewConsoleScreen(1);
};

// The dialog's Shift-JIS and the UTF-8 of messages both show as their characters on a console
// of any code page: an English one (437), the Japanese one, UTF-8.
TEST_F(WindowsConsoleTest, TheProgramsTextShowsAsItsCharactersWhateverTheCodePage) {
  for (UINT code_page : {437u, 932u, 65001u}) {
    SCOPED_TRACE(code_page);
    ASSERT_TRUE(screen_->Clear());
    SetConsoleOutputCP(code_page);
    Show(" 流体の粘度 ν(cP): ─┐ｱ\r\n", TextEncoding::kCp932, false);  // Shift-JIS literal
    EXPECT_EQ(Row(0), u" 流体の粘度 ν(cP): ─┐ｱ");
    ASSERT_TRUE(WriteConsoleUtf8(1, Bytes(u8"orifice batch: 計装.csv: there is no such file\r\n")));
    EXPECT_EQ(Row(1), u"orifice batch: 計装.csv: there is no such file");
  }
}

// An old console host takes no escape sequences: the clearing and the cursor home are calls
// of the console API, and nothing of them shows as text.
TEST_F(WindowsConsoleTest, WithoutEscapesTheConsoleIsClearedAndHomedByItsApi) {
  Show("first line\r\nsecond line\r\nthird", TextEncoding::kCp932, false);
  ASSERT_EQ(Row(2), u"third");
  Show("\x1b[2J\x1b[H 計算結果", TextEncoding::kCp932, false);
  EXPECT_EQ(Row(0), u" 計算結果");
  EXPECT_EQ(Row(1), u"");
  EXPECT_EQ(Row(2), u"");
  EXPECT_EQ(Cursor().second, 0);
  Show("\r\nabc\x1b[H", TextEncoding::kUtf8, false);
  EXPECT_EQ(Cursor(), std::make_pair(0, 0));
  Show("Z", TextEncoding::kUtf8, false);
  EXPECT_EQ(Row(0), u"Z計算結果");
  EXPECT_EQ(Row(1), u"abc");
}

TEST_F(WindowsConsoleTest, EscapesAreTurnedOnAndTheModePutBack) {
  DWORD before = 0;
  ASSERT_TRUE(GetConsoleMode(out_, &before));
  unsigned long saved = 0;
  // Wine's console has virtual-terminal processing, as Windows 10 and 11 have.
  EXPECT_TRUE(EnableConsoleEscapes(1, &saved));
  EXPECT_EQ(saved, before);
  DWORD during = 0;
  ASSERT_TRUE(GetConsoleMode(out_, &during));
  EXPECT_NE(during & ENABLE_VIRTUAL_TERMINAL_PROCESSING, 0u);
  RestoreConsoleMode(1, saved);
  DWORD after = 0;
  ASSERT_TRUE(GetConsoleMode(out_, &after));
  EXPECT_EQ(after, before);
}

// `orifice batch` with its results on the screen: the CSV's characters, without its BOM.
TEST_F(WindowsConsoleTest, ResultsOnAConsoleShowAsCharacters) {
  std::string error;
  auto utf8 = NewConsoleOutput(1, TextEncoding::kUtf8, "standard output");
  utf8->Append("\xEF\xBB\xBF" "line,status,tag\r\n" + Bytes(u8"2,ok,ＦＩＣ－２０１\r\n"));
  ASSERT_TRUE(utf8->Finish(&error) && utf8->Commit(&error)) << error;
  EXPECT_EQ(Row(0), u"line,status,tag");
  EXPECT_EQ(Row(1), u"2,ok,ＦＩＣ－２０１");
  auto cp932 = NewConsoleOutput(1, TextEncoding::kCp932, "standard output");
  cp932->Append("3,ok,純水\r\n");  // a Shift-JIS literal, as --csv-encoding cp932 writes it
  ASSERT_TRUE(cp932->Finish(&error) && cp932->Commit(&error)) << error;
  EXPECT_EQ(Row(2), u"3,ok,純水");
  EXPECT_EQ(cp932->name(), "standard output");
}

// Started from a terminal of Wine's, a program has a console of its own, as a double click
// gives it on Windows.
TEST_F(WindowsConsoleTest, AConsoleOfItsOwnIsTold) {
  EXPECT_TRUE(ConsoleIsOwnWindow());
}

}  // namespace
}  // namespace orifice
