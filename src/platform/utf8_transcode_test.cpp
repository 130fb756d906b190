#include "platform/utf8_transcode.h"

#include <gtest/gtest.h>

#include <latch>
#include <string>
#include <thread>
#include <vector>

#include "platform/encoding_bytes.h"
#include "platform/shift_jis_mapping.h"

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

// Every Shift-JIS code, assigned or not (all lead bytes with all trail bytes, every byte
// from 0x80 alone), then the texts of a screen: ASCII and controls, Japanese, a lead byte
// cut off by a line end and one at the very end.
std::string EveryShiftJisCode() {
  std::string sjis;
  for (unsigned lead = 0x81; lead <= 0xFC; ++lead) {
    if (!IsShiftJisLead(static_cast<unsigned char>(lead))) continue;
    for (unsigned trail = 0x40; trail <= 0xFC; ++trail) {
      if (!IsShiftJisTrail(static_cast<unsigned char>(trail))) continue;
      sjis += static_cast<char>(lead);
      sjis += static_cast<char>(trail);
    }
  }
  for (unsigned b = 0x80; b <= 0xFF; ++b) sjis += static_cast<char>(b);
  sjis += "\r\n\f\x1b[2J TAG-01 \x83\x49\x83\x8A\x83\x74\x83\x42\x83\x58 \x83\xCB=0.5\x82\r\n\xB1\xDE\x82";
  return sjis;
}

// Every code point in UTF-8, then typed text with broken sequences, stray bytes, an overlong
// form and a surrogate.
std::string EveryCodePoint() {
  std::string utf8;
  for (char32_t c = 1; c < 0x110000; ++c) {
    if (c < 0xD800 || c >= 0xE000) AppendUtf8(c, &utf8);
  }
  utf8 += U8(u8"TAG-01 オリフィス ν=0.5 −〜 a😀b") + "\xE3\x81" "A\xFF\x80\xC0\xAF\xED\xA0\x80";
  return utf8;
}

struct Conversions {
  std::string decoded;   // ShiftJisToUtf8, keeping the columns
  std::string plain;     // ShiftJisToUtf8, the characters only
  std::string streamed;  // a decoder fed 7 bytes at a time, so that pairs are split
  std::string encoded;   // Utf8ToShiftJis

  bool operator==(const Conversions&) const = default;
};

Conversions ConvertAll(std::string_view sjis, std::string_view utf8) {
  Conversions out;
  out.decoded = ShiftJisToUtf8(sjis);
  out.plain = ShiftJisToUtf8(sjis, ShiftJisDecoder::Columns::kPlain);
  ShiftJisDecoder decoder;
  for (size_t at = 0; at < sjis.size(); at += 7) decoder.Decode(sjis.substr(at, 7), &out.streamed);
  decoder.Finish(&out.streamed);
  out.encoded = Utf8ToShiftJis(utf8);
  return out;
}

// ctest runs each test in a process of its own, so the threads also meet at the first use of
// the mapping: one reads the system's table while the others wait for it.
TEST(TranscodeThreadsTest, EightThreadsAtOnceConvertAsOneThreadDoes) {
  const std::string sjis = EveryShiftJisCode();
  const std::string utf8 = EveryCodePoint();
  constexpr int kThreads = 8;
  constexpr int kRounds = 3;
  std::vector<Conversions> first(kThreads);
  std::vector<int> rounds_unlike_first(kThreads, 0);
  std::latch start(kThreads);
  {
    std::vector<std::jthread> threads;
    for (int t = 0; t < kThreads; ++t) {
      threads.emplace_back([&, t] {
        start.arrive_and_wait();
        first[t] = ConvertAll(sjis, utf8);
        for (int round = 1; round < kRounds; ++round) {
          if (!(ConvertAll(sjis, utf8) == first[t])) ++rounds_unlike_first[t];
        }
      });
    }
  }
  const Conversions alone = ConvertAll(sjis, utf8);
  // What one thread gives is the mapping itself, not an empty or all-substitute text.
  ASSERT_TRUE(ShiftJisMappingAvailable());
  EXPECT_NE(alone.decoded.find(U8(u8"オリフィス \u03BD =0.5?\r\n\uFF71\uFF9E?")), std::string::npos);
  EXPECT_NE(alone.plain.find(U8(u8"\u03BD=")), std::string::npos);
  EXPECT_EQ(alone.streamed, alone.decoded);
  EXPECT_EQ(Utf8ToShiftJis(alone.plain.substr(0, 2 * 3)), sjis.substr(0, 2 * 2));  // "　、"
  EXPECT_NE(alone.encoded.find("TAG-01 \x83\x49\x83\x8A\x83\x74\x83\x42\x83\x58 \x83\xCB=0.5 "
                               "\x81\x7C\x81\x60 a\x81\xAC" "b"),
            std::string::npos);
  for (int t = 0; t < kThreads; ++t) {
    // Compared whole, printed only by name: the texts run to megabytes.
    EXPECT_TRUE(first[t].decoded == alone.decoded) << "thread " << t;
    EXPECT_TRUE(first[t].plain == alone.plain) << "thread " << t;
    EXPECT_TRUE(first[t].streamed == alone.streamed) << "thread " << t;
    EXPECT_TRUE(first[t].encoded == alone.encoded) << "thread " << t;
    EXPECT_EQ(rounds_unlike_first[t], 0) << "thread " << t;
  }
}

}  // namespace
}  // namespace orifice
