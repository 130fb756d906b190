#include "platform/encoding_bytes.h"

#include <string>

#include <gtest/gtest.h>

namespace orifice {
namespace {

TEST(Utf8SequenceTest, AcceptsWellFormedSequencesOnly) {
  const struct {
    std::string_view bytes;
    size_t length;
  } cases[] = {
      {"a", 1},
      {"\xC2\xB0", 2},           // °
      {"\xE3\x82\xB3", 3},       // コ
      {"\xF0\x9F\x98\x80", 4},   // an emoji
      {"\xC0\xAF", 0},           // overlong
      {"\xE0\x80\xAF", 0},       // overlong
      {"\xED\xA0\x80", 0},       // a surrogate
      {"\xF4\x90\x80\x80", 0},   // above U+10FFFF
      {"\x82\xA0", 0},           // Shift-JIS あ
      {"\xE3\x82", 0},           // cut short
      {"\x80", 0},
  };
  for (const auto& c : cases) EXPECT_EQ(Utf8SequenceLength(c.bytes), c.length) << testing::PrintToString(c.bytes);
}

TEST(Utf8TextTest, IsValidWhenEverySequenceIs) {
  const struct {
    std::string_view bytes;
    bool valid, ascii;
  } cases[] = {
      {"", true, true},
      {"FT-101 water, 20 deg", true, true},
      {"FT-101 \xE3\x82\xB3 A", true, false},     // コ between ASCII
      {"\xC2\xB0" "C", true, false},              // ° first
      {"flow meter FT-101 \xE3\x82", false, false},  // cut short after a long ASCII run
      {"tag \x82\xA0", false, false},              // Shift-JIS あ
      {"tag \x80 tag", false, false},
      {"\x7F", true, true},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(IsValidUtf8(c.bytes), c.valid) << testing::PrintToString(c.bytes);
    EXPECT_EQ(IsAscii(c.bytes), c.ascii) << testing::PrintToString(c.bytes);
  }
}

TEST(ShiftJisCutTest, NeverSplitsADoubleByteCharacter) {
  const struct {
    std::string_view sjis;
    size_t max;
    size_t cut;
  } cases[] = {
      {"ABCDEFGHIJKLMNOPQRSTUVWXYZ", 20, 20},
      {"ABC", 20, 3},
      {"A\x82\xA0\x82\xA2", 4, 3},   // A あ | い
      {"A\x82\xA0\x82\xA2", 5, 5},
      {"\xB1\xB2\xB3", 2, 2},        // half-width katakana are one byte each
      {"AB\x82", 3, 3},              // a lone lead byte at the end counts as one byte
  };
  for (const auto& c : cases) EXPECT_EQ(ShiftJisCutPoint(c.sjis, c.max), c.cut) << testing::PrintToString(c.sjis);
}

TEST(DetectEncodingTest, BomThenValidUtf8ThenCp932) {
  const struct {
    std::string_view prefix;
    bool whole;
    TextEncoding encoding;
  } cases[] = {
      {"tag,taps\n", true, TextEncoding::kUtf8},
      {"\xEF\xBB\xBFtag\n\x82\xA0", true, TextEncoding::kUtf8},  // the BOM decides
      {"tag\n\xE3\x82\xB3\n", true, TextEncoding::kUtf8},
      {"tag\n\x83\x52\x81\x5B\n", true, TextEncoding::kCp932},
      // A UTF-8 sequence cut by the end of the prefix is whole further on in the file...
      {"tag\n\xE3\x82", false, TextEncoding::kUtf8},
      // ...but not at the end of the file.
      {"tag\n\xE3\x82", true, TextEncoding::kCp932},
      {"tag\n\x82", false, TextEncoding::kCp932},  // a Shift-JIS lead byte starts no UTF-8
  };
  for (const auto& c : cases) {
    EXPECT_EQ(DetectEncoding(c.prefix, c.whole), c.encoding) << testing::PrintToString(c.prefix);
  }
}

TEST(Utf8CodePointTest, ReadsBackEveryCodePointAppendUtf8Writes) {
  for (char32_t c = 0; c < 0x110000; ++c) {
    if (c >= 0xD800 && c < 0xE000) continue;
    std::string utf8;
    AppendUtf8(c, &utf8);
    ASSERT_EQ(Utf8SequenceLength(utf8), utf8.size()) << std::hex << static_cast<unsigned>(c);
    ASSERT_EQ(utf8.size(), c < 0x80 ? 1u : c < 0x800 ? 2u : c < 0x10000 ? 3u : 4u);
    ASSERT_EQ(Utf8CodePoint(utf8), c) << std::hex << static_cast<unsigned>(c);
  }
}

TEST(Utf8CodePointTest, KnownSequences) {
  struct Case {
    std::string_view utf8;
    char32_t c;
  } cases[] = {
      {"A", U'A'},
      {"\xC2\xA5", 0xA5},
      {"\xE3\x81\x82", 0x3042},        // あ
      {"\xEF\xBF\xBF", 0xFFFF},
      {"\xF0\x9F\x98\x80", 0x1F600},   // an emoji
      {"\xF4\x8F\xBF\xBF", 0x10FFFF},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Utf8CodePoint(c.utf8), c.c) << testing::PrintToString(c.utf8);
    std::string written;
    AppendUtf8(c.c, &written);
    EXPECT_EQ(written, c.utf8);
  }
}

}  // namespace
}  // namespace orifice
