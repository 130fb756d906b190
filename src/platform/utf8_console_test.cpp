#include "platform/utf8_console.h"

#include <gtest/gtest.h>

#include "fake_env.h"
#include "console/io.h"
#include "platform/utf8_printer.h"

namespace orifice {
namespace {

std::string U8(std::u8string_view text) { return std::string(text.begin(), text.end()); }

// Typed UTF-8 lands in a 20-byte text as Shift-JIS, cut at 20 Shift-JIS bytes. The expected
// side is written as plain literals, which the compiler turns into Shift-JIS.
TEST(Utf8ConsoleTest, TypedTextIsCutAtTwentyShiftJisBytes) {
  struct Case {
    std::u8string_view typed;
    std::string_view tag;  // the 20 bytes of TagNo
  } cases[] = {
      {u8"FT-101", "FT-101              "},
      {u8"ＦＴ－１０１", "ＦＴ－１０１        "},
      {u8"ＦＴ－１０１ＡＢＣＤＥＦ", "ＦＴ－１０１ＡＢＣＤ"},  // 12 characters typed, 10 kept
      {u8"計装ＦＴ１０１号機測定点", "計装ＦＴ１０１号機測"},
      {u8"ﾀｸﾞ-1 ﾀﾝｸ", "ﾀｸﾞ-1 ﾀﾝｸ           "},           // half-width katakana: one byte each
      {u8"A😀B", "A〓B                "},                  // no Shift-JIS code: one 〓
      {u8"流量ν", "流量ν              "},
  };
  for (const Case& c : cases) {
    FakeEnv fake(U8(c.typed) + "\n");
    Utf8Console console(&fake);
    Io io(&console);
    Text20 tag;
    ASSERT_TRUE(io.ReadText(&tag).going_on());
    EXPECT_EQ(tag.view(), c.tag) << U8(c.typed);
  }
}

TEST(Utf8ConsoleTest, AFullWidthCharacterOnTheTwentiethByteIsCutInTheMiddle) {
  FakeEnv fake(U8(u8"aＡＢＣＤＥＦＧＨＩＪ") + "\n");  // 1 + 10 x 2 bytes
  Utf8Console console(&fake);
  Io io(&console);
  Text20 tag;
  ASSERT_TRUE(io.ReadText(&tag).going_on());
  EXPECT_EQ(tag.view(), std::string_view("aＡＢＣＤＥＦＧＨＩＪ").substr(0, 20));
  EXPECT_EQ(tag.view().back(), '\x82');  // the lead byte of Ｊ
}

TEST(Utf8ConsoleTest, PromptGoesOutInUtf8AndTheAnswerIsRead) {
  FakeEnv fake("0.85\n");
  Utf8Console console(&fake);
  Io io(&console);
  io.WriteRecords(kConsoleUnit, Layout("' 流体の粘度 ν(cP): ',\\"));
  float viscosity = 0;
  ASSERT_TRUE(io.ReadReal(&viscosity).going_on());
  EXPECT_EQ(viscosity, 0.85f);
  // The blank carriage control of the first record sends nothing before the text.
  EXPECT_EQ(fake.out, U8(u8"流体の粘度 \u03BD (cP): "));
}

TEST(Utf8ConsoleTest, AClearedScreenPutsTheCursorHome) {
  FakeEnv fake;
  Utf8Console console(&fake);
  Io io(&console);
  io.ClearScreen();
  io.WriteRecords(kConsoleUnit, Layout("'0表'"));
  io.ClearScreen();
  console.Flush();
  EXPECT_EQ(fake.out, U8(u8"\x1b[2J\x1b[H\r\n\r\n表\r\n\x1b[2J\x1b[H"));
}

TEST(Utf8ConsoleTest, JoinsACharacterSplitAcrossWrites) {
  FakeEnv fake;
  Utf8Console console(&fake);
  console.Write("*\x82");
  console.Flush();
  EXPECT_EQ(fake.out, "*");
  console.Write("\xA0*");
  console.Flush();
  EXPECT_EQ(fake.out, U8(u8"*あ*"));
}

TEST(Utf8ConsoleTest, AHeldBackLeadByteGoesOutAtTheEnd) {
  FakeEnv fake;
  {
    Utf8Console console(&fake);
    console.Write("a\x82");
    console.WriteError("b\x83");
  }
  EXPECT_EQ(fake.unflushed(), "a?");
  EXPECT_EQ(fake.err, "b?");
}

TEST(Utf8ConsoleTest, StandardErrorIsConvertedOnItsOwn) {
  FakeEnv fake;
  Utf8Console console(&fake);
  console.Write("\x82");         // a lead byte held on the standard output...
  console.WriteError("\xA0\r\n");  // ...does not pair with a byte of the standard error
  EXPECT_EQ(fake.err, "?\r\n");
  console.Write("\xA0");
  console.Flush();
  EXPECT_EQ(fake.out, U8(u8"あ"));
}

TEST(Utf8ConsoleTest, EndOfFileCharacterStillEndsTheInput) {
  FakeEnv fake("\x1a\n");
  Utf8Console console(&fake);
  Io io(&console);
  int32_t choice = 0;
  EXPECT_EQ(io.ReadFields(Layout("BN,I2"), std::array<FieldTarget, 1>{&choice}, true),
            InputError::kEndOfInput);
}

TEST(Utf8ConsoleTest, APauseCommandReachesTheShellInUtf8) {
  FakeEnv fake(U8(u8"echo ν～ \n"));
  Utf8Console console(&fake);
  Io io(&console);
  ASSERT_TRUE(io.PauseRun().going_on());
  ASSERT_EQ(fake.commands.size(), 1u);
  EXPECT_EQ(fake.commands[0], U8(u8"echo \u03BD\uFF5E"));  // trimmed, no column blank
}

TEST(Utf8ConsoleTest, ThePrinterIsLeftAsItIs) {
  FakeEnv fake;
  Utf8Console console(&fake);
  std::string error;
  auto port = console.OpenPrinter(&error);
  ASSERT_NE(port, nullptr);
  ASSERT_TRUE(port->Write("\x82\xA0", &error));
  EXPECT_EQ(fake.printer, "\x82\xA0");
}

TEST(Utf8PrinterTest, ConvertsTheSheetOnItsWayToTheDestination) {
  FakeEnv fake;
  Utf8PrinterEnv env(&fake);
  std::string error;
  auto port = env.OpenPrinter(&error);
  ASSERT_NE(port, nullptr);
  ASSERT_TRUE(port->Write("\r\n\x8A\xC7\x93\xE0\x8C\x61\x82", &error));  // 管内径 + a lead byte
  ASSERT_TRUE(port->Write("\xA0\x83\xCB\r\n\f\b \r", &error));          // its trail, ν, eject
  ASSERT_TRUE(port->Write("\x82", &error));
  ASSERT_TRUE(port->Close(&error));
  EXPECT_EQ(fake.printer, U8(u8"\r\n管内径あ\u03BD \r\n\f\b \r?"));
  EXPECT_EQ(fake.printer_closes, 1);
}

TEST(Utf8PrinterTest, ReportsAPrinterThatCannotBeOpenedOrWritten) {
  FakeEnv fake;
  Utf8PrinterEnv env(&fake);
  std::string error;
  fake.printer_open_fails = true;
  EXPECT_EQ(env.OpenPrinter(&error), nullptr);
  EXPECT_EQ(error, "PRN: Permission denied");
  fake.printer_open_fails = false;
  auto port = env.OpenPrinter(&error);
  ASSERT_NE(port, nullptr);
  fake.printer_write_fails = true;
  EXPECT_FALSE(port->Write("x", &error));
  EXPECT_EQ(error, "PRN: No space left on device");
}

}  // namespace
}  // namespace orifice
