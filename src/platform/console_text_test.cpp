#include "platform/console_text.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace orifice {
namespace {

// Every call the console gets: the characters written, "<clear>" and "<home>".
class RecordingScreen : public ConsoleScreen {
 public:
  bool Write(std::u16string_view text) override { return Take(std::u16string(text)); }
  bool Clear() override { return Take(u"<clear>"); }
  bool Home() override { return Take(u"<home>"); }

  std::vector<std::u16string> calls;
  int fails_after = -1;  // the number of calls that succeed; -1: all

 private:
  bool Take(std::u16string call) {
    if (fails_after >= 0 && static_cast<int>(calls.size()) >= fails_after) return false;
    calls.push_back(std::move(call));
    return true;
  }
};

std::string Bytes(std::u8string_view utf8) { return {reinterpret_cast<const char*>(utf8.data()), utf8.size()}; }

// Everything the screen got, the writes joined (a clearing or a cursor home stands between).
std::u16string Shown(const RecordingScreen& screen) {
  std::u16string shown;
  for (const std::u16string& call : screen.calls) shown += call;
  return shown;
}

std::u16string ShowAll(const std::vector<std::string>& pieces, TextEncoding encoding, bool escapes) {
  RecordingScreen screen;
  ConsoleText text(&screen, encoding, escapes);
  for (const std::string& piece : pieces) EXPECT_TRUE(text.Write(piece));
  EXPECT_TRUE(text.Finish());
  return Shown(screen);
}

TEST(ConsoleTextTest, TheProgramsBytesAsCharacters) {
  struct Case {
    std::vector<std::string> pieces;
    TextEncoding encoding;
    std::u16string shown;
  } cases[] = {
      // The dialog's Shift-JIS (these literals are compiled to it): a double-byte character
      // is its code point, with no blank after a one-column one ("ν", "─").
      {{" 流体の粘度 ν(cP): "}, TextEncoding::kCp932, u" 流体の粘度 ν(cP): "},
      {{"┌──┐ｱｲ\r\n"}, TextEncoding::kCp932, u"┌──┐ｱｲ\r\n"},
      // A lead byte without its trail byte, a byte that is no Shift-JIS, an unassigned code.
      {{"\x81 a\x80\xFD", "\x81"}, TextEncoding::kCp932, u"? a???"},
      {{"\x85\x40"}, TextEncoding::kCp932, u"〓"},
      // UTF-8: messages, results, the --utf8 console.
      {{Bytes(u8"計装.csv: 😀 ν ")}, TextEncoding::kUtf8, u"計装.csv: 😀 ν "},
      // Malformed UTF-8: one U+FFFD a broken sequence; a sequence cut by the end too.
      {{"a\xFF" "b\xE6\xB0" "c", "\xE6\xB0"}, TextEncoding::kUtf8, u"a\uFFFDb\uFFFDc\uFFFD"},
      // A byte order mark at the start is not shown; anywhere else it is a character.
      {{"\xEF\xBB\xBF" "line,status\r\n\xEF\xBB\xBF"}, TextEncoding::kUtf8, u"line,status\r\n\uFEFF"},
      {{"\xEF", "\xBB", "\xBF" "x"}, TextEncoding::kUtf8, u"x"},
      {{"\xEF\xBB"}, TextEncoding::kUtf8, u"\uFFFD"},
      {{"\xEF\xBB\xBF"}, TextEncoding::kCp932, u"〓ｿ"},  // in Shift-JIS, no mark
      {{}, TextEncoding::kUtf8, u""},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ShowAll(c.pieces, c.encoding, true), c.shown) << testing::PrintToString(c.pieces);
  }
}

TEST(ConsoleTextTest, ACharacterCutBetweenTwoWritesIsJoined) {
  const std::string sjis = "\x1b[2J\r\n 管の内径 D (mm): ｱ─\r\n";
  const std::string utf8 = Bytes(u8"\x1b[2J\x1b[H\r\n 管の内径 D (mm): ｱ─ 😀\r\n");
  for (const auto& [bytes, encoding] :
       {std::pair{sjis, TextEncoding::kCp932}, std::pair{utf8, TextEncoding::kUtf8}}) {
    for (bool escapes : {true, false}) {
      RecordingScreen whole_screen;
      ConsoleText whole(&whole_screen, encoding, escapes);
      ASSERT_TRUE(whole.Write(bytes) && whole.Finish());
      for (size_t cut = 0; cut <= bytes.size(); ++cut) {
        RecordingScreen screen;
        ConsoleText text(&screen, encoding, escapes);
        ASSERT_TRUE(text.Write(bytes.substr(0, cut)));
        ASSERT_TRUE(text.Write(bytes.substr(cut)));
        ASSERT_TRUE(text.Finish());
        EXPECT_EQ(Shown(screen), Shown(whole_screen)) << "cut at " << cut << ", escapes " << escapes;
        if (!escapes) {
          EXPECT_EQ(screen.calls[0], u"<clear>") << "cut at " << cut;
        }
      }
    }
  }
}

// The DOS console's clearing also put the cursor in the top left corner; today's console
// leaves it where it was: the cursor home goes with every clearing, once.
TEST(ConsoleTextTest, EveryClearingGetsTheCursorHomeOnce) {
  struct Case {
    std::string bytes;
    std::u16string shown;
  } cases[] = {
      {"", u""},
      {"no clearing\r\n", u"no clearing\r\n"},
      {"\x1b[2J\r\n\r\nTITLE", u"\x1b[2J\x1b[H\r\n\r\nTITLE"},
      {"a\x1b[2Jb\x1b[2J", u"a\x1b[2J\x1b[Hb\x1b[2J\x1b[H"},
      // Already homed (the UTF-8 console does it itself): not twice.
      {"\x1b[2J\x1b[Hx", u"\x1b[2J\x1b[Hx"},
      {"x\x1b[Hy", u"x\x1b[Hy"},
      // Cut by the end of the text, or another sequence: the characters as they are.
      {"\x1b[2", u"\x1b[2"},
      {"\x1b[1mx\x1b", u"\x1b[1mx\x1b"},
  };
  for (const Case& c : cases) {
    for (TextEncoding encoding : {TextEncoding::kCp932, TextEncoding::kUtf8}) {
      EXPECT_EQ(ShowAll({c.bytes}, encoding, true), c.shown) << c.bytes;
    }
  }
}

TEST(ConsoleTextTest, AConsoleWithoutEscapesIsClearedAndHomedByItsOwnCalls) {
  struct Case {
    std::vector<std::string> pieces;
    std::vector<std::u16string> calls;
  } cases[] = {
      {{"\x1b[2J\r\n\r\n TITLE"}, {u"<clear>", u"\r\n\r\n TITLE"}},
      {{"a\x1b[2J\x1b[Hb"}, {u"a", u"<clear>", u"b"}},
      {{"a\x1b", "[2", "J", "\x1b[", "Hb"}, {u"a", u"<clear>", u"b"}},
      {{"\x1b[2J\x1b[2J"}, {u"<clear>", u"<clear>"}},
      {{"x\x1b[Hy\x1b[H"}, {u"x", u"<home>", u"y", u"<home>"}},
      // Not a clearing: shown as it is, never dropped.
      {{"\x1b[1mx\x1b["}, {u"\x1b[1mx", u"\x1b["}},
  };
  for (const Case& c : cases) {
    RecordingScreen screen;
    ConsoleText text(&screen, TextEncoding::kCp932, false);
    for (const std::string& piece : c.pieces) ASSERT_TRUE(text.Write(piece));
    ASSERT_TRUE(text.Finish());
    EXPECT_EQ(screen.calls, c.calls) << testing::PrintToString(c.pieces);
  }
}

TEST(ConsoleTextTest, AConsoleThatFailsTakesNothingMore) {
  for (bool escapes : {true, false}) {
    RecordingScreen screen;
    screen.fails_after = 1;
    ConsoleText text(&screen, TextEncoding::kCp932, escapes);
    EXPECT_TRUE(text.Write("first"));
    EXPECT_FALSE(text.Write("second\x1b[2J third"));
    EXPECT_FALSE(text.Write("fourth"));
    EXPECT_FALSE(text.Finish());
    EXPECT_EQ(screen.calls, std::vector<std::u16string>{u"first"});
  }
}

}  // namespace
}  // namespace orifice
