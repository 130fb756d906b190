#include "platform/utf8_transcode.h"

#include <gtest/gtest.h>

namespace orifice {
namespace {

// u8 literals stay UTF-8 whatever the execution character set; plain literals and \x
// escapes are the Shift-JIS side.
std::string U8(std::u8string_view text) { return std::string(text.begin(), text.end()); }

TEST(ShiftJisToUtf8Test, MapsEachKindOfByte) {
  struct Case {
    std::string_view sjis;
    std::string utf8;
  } cases[] = {
      {"\r\n\f\b \x1b[2J", "\r\n\f\b \x1b[2J"},                 // control bytes pass
      {"\\~", "\\~"},                                           // ASCII stays ASCII
      {"\x82\xA0", U8(u8"あ")},
      {"\x81\x7C", U8(u8"\uFF0D")},                            // − is the full-width minus
      {"\x81\x60", U8(u8"\uFF5E")},                            // ～
      {"\x81\x45", U8(u8"\u30FB")},                            // ・ full-width middle dot
      {"\xA5", U8(u8"\uFF65")},                                // ･ one-byte middle dot
      {"\xB1\xDE", U8(u8"\uFF71\uFF9E")},                      // half-width katakana
      {"\x83\xCB", U8(u8"\u03BD ")},                           // ν: a blank keeps two columns
      {"\x81\x7E", U8(u8"\u00D7 ")},                           // ×
      {"\x84\x9F", U8(u8"\u2500 ")},                           // ─
      {"\x85\x40", U8(u8"\u3013")},                            // unassigned code: 〓
      {"\x80\xA0\xFD", "???"},                                 // never Shift-JIS
      {"\x82\r\n", "?\r\n"},                                   // lead byte without a trail
      {"\x82", "?"},                                           // lead byte at the very end
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ShiftJisToUtf8(c.sjis), c.utf8) << testing::PrintToString(c.sjis);
  }
}

TEST(ShiftJisToUtf8Test, PlainMappingAddsNoBlanks) {
  EXPECT_EQ(ShiftJisToUtf8("\x83\xCB", ShiftJisDecoder::Columns::kPlain), U8(u8"\u03BD"));
  EXPECT_EQ(ShiftJisToUtf8("echo \x82\xA0", ShiftJisDecoder::Columns::kPlain), U8(u8"echo あ"));
}

TEST(ShiftJisDecoderTest, JoinsACharacterSplitAcrossPieces) {
  const std::string sjis = "*\x82\xA0\x83\xCB*";  // *あν*
  for (size_t cut = 0; cut <= sjis.size(); ++cut) {
    ShiftJisDecoder decoder;
    std::string utf8;
    decoder.Decode(std::string_view(sjis).substr(0, cut), &utf8);
    decoder.Decode(std::string_view(sjis).substr(cut), &utf8);
    EXPECT_FALSE(decoder.pending());
    decoder.Finish(&utf8);
    EXPECT_EQ(utf8, U8(u8"*あ\u03BD *")) << "cut at " << cut;
  }
}

TEST(ShiftJisDecoderTest, HoldsALeadByteUntilItsTrailOrTheEnd) {
  ShiftJisDecoder decoder;
  std::string utf8;
  decoder.Decode("a\x82", &utf8);
  EXPECT_EQ(utf8, "a");
  EXPECT_TRUE(decoder.pending());
  decoder.Finish(&utf8);
  EXPECT_EQ(utf8, "a?");
  EXPECT_FALSE(decoder.pending());
}

TEST(Utf8ToShiftJisTest, MapsTypedText) {
  struct Case {
    std::string utf8;
    std::string_view sjis;
  } cases[] = {
      {"TAG-01 \t\r", "TAG-01 \t\r"},
      {U8(u8"ＡＢ"), "\x82\x60\x82\x61"},
      {U8(u8"\u03BD"), "\x83\xCB"},
      {U8(u8"\uFF0D\u2212"), "\x81\x7C\x81\x7C"},  // both minus signs are 0x817C
      {U8(u8"\uFF71"), "\xB1"},                    // half-width katakana stays one byte
      {U8(u8"a😀b"), "a\x81\xAC" "b"},             // outside CP932: one 〓
      {U8(u8"\u00E9"), "\x81\xAC"},                // é has no Shift-JIS code
      // The JIS readings of codes that CP932 gives other code points: taken as those codes.
      {U8(u8"\u00A2\u00A3\u00AC\u2014\u2016\u301C"), "\x81\x91\x81\x92\x81\xCA\x81\x5C\x81\x61\x81\x60"},
      {U8(u8"\u00A5\u203E"), "\x5C\x7E"},
      // Code points some tables give bytes that are no Shift-JIS character.
      {U8(u8"\u0080\uF8F0\uF8F3"), "\x81\xAC\x81\xAC\x81\xAC"},
      {"\xE3\x81" "A", "\x81\xAC" "A"},            // a broken sequence: one 〓
      {"\xFF\x80", "\x81\xAC\x81\xAC"},            // stray bytes: one each
      {"\xC0\xAF", "\x81\xAC\x81\xAC"},            // an overlong form is not a character
      {"\xED\xA0\x80", "\x81\xAC\x81\xAC\x81\xAC"},  // nor is a surrogate
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Utf8ToShiftJis(c.utf8), c.sjis) << testing::PrintToString(c.utf8);
  }
}

}  // namespace
}  // namespace orifice
