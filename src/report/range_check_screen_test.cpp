#include "report/range_check_screen.h"

#include <string>

#include <gtest/gtest.h>

#include "platform/byte_sink.h"

namespace orifice {
namespace {

using enum RangeTest;

TEST(RangeCheckHeadingTest, ClearsTheScreenAndDrawsTheBoxAfterAnEmptyLine) {
  MemorySink sink;
  RecordDevice console(&sink);
  RangeCheckHeading(console);
  const std::string blanks(6, ' ');
  EXPECT_EQ(sink.bytes, "\x1b[2J"
                        "\r\n\r\n" + blanks + "*****************************"
                        "\r\n" + blanks + "*                           *"
                        "\r\n" + blanks + "*     \x93\x4B\x97\x70\x94\xCD\x88\xCD\x82\xCC"
                                          "\x83\x60\x83\x46\x83\x62\x83\x4E    *"
                        "\r\n" + blanks + "*                           *"
                        "\r\n" + blanks + "*****************************");
  EXPECT_TRUE(console.lineOpen);
}

// The legacy texts, byte for byte: each warning after an empty line, in the order given.
TEST(WriteRangeWarningsTest, WritesEachLegacyTextAfterAnEmptyLine) {
  const struct {
    RangeTest test;
    std::string text;
  } cases[] = {
      {kW1PipeDiameter, "      管内径(Dt)が適用範囲を満足しません"},
      {kW2Bore, "      絞り径(dt)が適用範囲を満足しません"},
      {kW3CornerBeta, "       BETA が適用範囲を満足しません"},
      {kW4Beta, "      BETA が適用範囲を満足しません"},
      // Half-width katakana ﾚｲﾉﾙｽﾞ and ｽｳ around the half-width middle dot, one byte each.
      {kW5Reynolds,
       "      Red(\xDA\xB2\xC9\xD9\xBD\xDE\xA5\xBD\xB3)\x82\xAA\x93\x4B\x97\x70\x94\xCD\x88\xCD"
       "\x82\xF0\x8A\x4F\x82\xEA\x82\xC4\x82\xA2\x82\xDC\x82\xB7\x81\x42"},
      {kV1PipeDiameter, "      管内径が範囲を外れています。"},
      {kV2Beta, "      Beta が範囲を外れています。"},
      {kV3Reynolds, "      レイノズル数が範囲を外れています。"},
  };
  for (size_t i = 0; i < std::size(cases); ++i) {
    RangeWarnings one;
    one.Add({cases[i].test, 0, std::nullopt, std::nullopt});
    MemorySink sink;
    RecordDevice console(&sink);
    console.WriteList({"x"});  // an open line, as the heading leaves it
    WriteRangeWarnings(console, one);
    EXPECT_EQ(sink.bytes, "x\r\n\r\n" + cases[i].text) << RangeTestKey(cases[i].test);
  }
  // Several warnings follow one another in the order of the list.
  RangeWarnings warnings = ApplicabilityWarnings(kFlangeTaps, 800, 10, 0.9f, 0);
  MemorySink sink;
  RecordDevice console(&sink);
  WriteRangeCheck(console, warnings);
  MemorySink heading;
  RecordDevice heading_console(&heading);
  RangeCheckHeading(heading_console);
  EXPECT_EQ(sink.bytes, heading.bytes + "\r\n\r\n" + cases[1].text + "\r\n\r\n" + cases[0].text +
                            "\r\n\r\n" + cases[3].text + "\r\n\r\n" + cases[4].text);
}

}  // namespace
}  // namespace orifice
