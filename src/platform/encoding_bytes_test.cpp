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

// The rule as byte strings: UTF-8 on the evidence of its sequences, CP932 only when every byte
// is CP932 and the bytes are not UTF-8, else neither, with the first byte that breaks each.
TEST(DetectEncodingTest, DecidesOnTheEvidenceOfTheBytes) {
  using Verdict = EncodingEvidence::Verdict;
  constexpr size_t kNone = std::string_view::npos;
  const struct {
    std::string_view bytes;
    bool whole;
    Verdict verdict;
    size_t not_utf8, not_cp932;
  } cases[] = {
      {"", true, Verdict::kAscii, kNone, kNone},
      {"tag,taps\n", true, Verdict::kAscii, kNone, kNone},
      {"\xEF\xBB\xBFtag\n\x82\xA0", true, Verdict::kUtf8, 7, 0},  // the BOM decides
      // 冷却水 in UTF-8; as CP932 the same bytes are 蜀ｷ蜊ｴ豌ｴ, valid too: UTF-8 wins.
      {"a,\xE5\x86\xB7\xE5\x8D\xB4\xE6\xB0\xB4\n", true, Verdict::kUtf8, kNone, kNone},
      // One stray byte among them does not make the file CP932...
      {"a,\xE5\x86\xB7\xE5\x8D\xB4\xE6\xB0\xB4\nb,\x93x\n", true, Verdict::kUtf8, 14, kNone},
      // ...nor one that no encoding has.
      {"a,\xE5\x86\xB7\xE5\x8D\xB4\xE6\xB0\xB4\nb,\xFF\n", true, Verdict::kUtf8, 14, 14},
      // CP932: コー, あい, ｶﾀｶﾅ, 冷却水.
      {"tag\n\x83\x52\x81\x5B\n", true, Verdict::kCp932, 4, kNone},
      {"\x82\xA0\x82\xA2", true, Verdict::kCp932, 0, kNone},
      {"\xB6\xC0\xB6\xC5", true, Verdict::kCp932, 0, kNone},
      {"\x97\xE2\x8B\x70\x90\x85", true, Verdict::kCp932, 0, kNone},
      // CP932 pairs that happen to be UTF-8 (ﾃｽ = "\xC3\xBD" is ý) are outnumbered.
      {"\xC3\xBD\xC4", true, Verdict::kCp932, 2, kNone},
      // Neither: a byte CP932 has no character for, a lead byte without its trail byte, an
      // unassigned pair.
      {"a,\x82\xA0\xFF\n", true, Verdict::kNeither, 2, 4},
      {"a,\x82\xA0\x82,\n", true, Verdict::kNeither, 2, 4},
      {"a,\x85\x40\n", true, Verdict::kNeither, 2, 2},
      {"\x80", true, Verdict::kNeither, 0, 0},
      // A character cut by the end of a stretch that is not the whole file may be whole in
      // the file, and counts for nothing...
      {"tag\n\xE3\x82", false, Verdict::kAscii, kNone, kNone},
      {"tag\n\xE3\x82\xB3\xE3\x82", false, Verdict::kUtf8, kNone, kNone},
      {"tag\n\x82\xA0\x82", false, Verdict::kCp932, 4, kNone},
      // ...but is broken at the end of the file.
      {"tag\n\xE3\x82", true, Verdict::kCp932, 4, kNone},  // the CP932 pair 繧
      {"tag\n\x82\xA0\x82", true, Verdict::kNeither, 4, 6},
  };
  for (const auto& c : cases) {
    const EncodingEvidence e = DetectEncoding(c.bytes, c.whole);
    EXPECT_EQ(e.verdict, c.verdict) << testing::PrintToString(c.bytes);
    EXPECT_EQ(e.not_utf8, c.not_utf8) << testing::PrintToString(c.bytes);
    EXPECT_EQ(e.not_cp932, c.not_cp932) << testing::PrintToString(c.bytes);
  }
}

// Japanese text in CP932, read as UTF-8, breaks far more often than it happens to make a
// well-formed sequence: what detection counts on.
TEST(DetectEncodingTest, Cp932TextIsNeverTakenForUtf8) {
  const std::string_view texts[] = {
      "\x8E\x96\x8B\xC6\x8F\x8A",                  // 事業所
      "\x90\xBB\x91\xA2\x8D\x48\x92\xF6",          // 製造工程
      "\x97\xE2\x8B\x70\x90\x85\x81\x45\x89\xB7\x90\x85",  // 冷却水・温水
      "\x83\x81\x83\x5E\x83\x6D\x81\x5B\x83\x8B",  // メタノール
      "\xE0\x9F\x82\xA0\xE9\x80\x82\xA2",          // level-2 kanji then hiragana
  };
  for (std::string_view text : texts) {
    EXPECT_EQ(DetectEncoding(text, true).verdict, EncodingEvidence::Verdict::kCp932)
        << testing::PrintToString(text);
  }
}

TEST(Cp932CharLengthTest, AssignedCharactersOnly) {
  const struct {
    std::string_view bytes;
    size_t length;
  } cases[] = {
      {"", 0},         {"A", 1},         {"\xB1", 1},          {"\x82\xA0", 2},
      {"\xED\x40", 2}, {"\xFA\x5C", 2},  {"\x80", 0},          {"\xA0", 0},
      {"\xFD", 0},     {"\x82", 0},      {"\x82,", 0},         {"\x85\x40", 0},
      {"\xEB\x40", 0},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Cp932CharLength(c.bytes), c.length) << testing::PrintToString(c.bytes);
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
