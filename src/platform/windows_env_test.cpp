#include "platform/windows_env.h"

#include <gtest/gtest.h>

#include <string>

namespace orifice {
namespace {

TEST(TypedTextTest, ConsoleCharactersInTheProgramsEncoding) {
  struct Case {
    std::u16string typed;
    ConsoleEncoding encoding;
    std::string bytes;
  } cases[] = {
      {u"12.5\r\n", ConsoleEncoding::kShiftJis, "12.5\r\n"},
      {u"\x1a\r\n", ConsoleEncoding::kShiftJis, "\x1a\r\n"},  // Ctrl-Z stays a byte
      {u"水ｱ", ConsoleEncoding::kShiftJis, "\x90\x85\xB1"},
      {u"水ｱ", ConsoleEncoding::kUtf8, "\xE6\xB0\xB4\xEF\xBD\xB1"},
      // Outside Shift-JIS: the substitute, one a character, a surrogate pair included.
      {u"é😀a", ConsoleEncoding::kShiftJis, "\x81\xAC\x81\xAC" "a"},
      {u"😀", ConsoleEncoding::kUtf8, "\xF0\x9F\x98\x80"},
      // A lone surrogate cannot be typed text.
      {std::u16string(1, u'\xD800') + u"x", ConsoleEncoding::kShiftJis, "\x81\xAC" "x"},
  };
  for (const Case& c : cases) EXPECT_EQ(TypedText(c.typed, c.encoding), c.bytes) << c.bytes;
}

TEST(TypedConsoleTextTest, PiecesAreHandedOnByteByByteAndCutPairsJoined) {
  auto take_all = [](TypedConsoleText& typed) {
    std::string bytes;
    char b;
    while (typed.Next(&b)) bytes.push_back(b);
    return bytes;
  };
  TypedConsoleText utf8(ConsoleEncoding::kUtf8);
  utf8.Add(u"ab\xD83D");  // the read ended inside "😀"
  EXPECT_EQ(take_all(utf8), "ab");
  utf8.Add(u"\xDE00\r\n");
  EXPECT_EQ(take_all(utf8), "\xF0\x9F\x98\x80\r\n");
  TypedConsoleText sjis(ConsoleEncoding::kShiftJis);
  sjis.Add(u"水");
  sjis.Add(u"\x1a\r\n");  // Ctrl-Z, Enter: a line whose last byte is the end-of-file mark
  EXPECT_EQ(take_all(sjis), "\x90\x85\x1a\r\n");
}

TEST(WindowsPrinterTest, AMissingFolderIsAMessageNamingThePrinter) {
  std::unique_ptr<Env> env = NewWindowsEnv("no-such-folder\\PRN.OUT", ConsoleEncoding::kShiftJis);
  std::string error;
  EXPECT_EQ(env->OpenPrinter(&error), nullptr);
  EXPECT_EQ(error, "no-such-folder\\PRN.OUT: No such file or directory");
}

}  // namespace
}  // namespace orifice
