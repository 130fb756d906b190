#include "report/warning_words.h"

#include <cmath>
#include <cstdlib>
#include <limits>

#include <gtest/gtest.h>

#include "fields/shortest_decimal.h"

namespace orifice {
namespace {

TEST(ShortestDecimalTest, ReadsBackToTheSameFloat) {
  for (float v : {0.1f, 0.93f, 1e8f, 12.5f, 0.599999f, -30.0f, 1e-40f, 3.4028235e38f, 0.0f}) {
    std::string text = ShortestDecimal(v);
    EXPECT_EQ(std::strtof(text.c_str(), nullptr), v) << text;
  }
  EXPECT_EQ(ShortestDecimal(0.93f), "0.93");
  EXPECT_EQ(ShortestDecimal(1e8f), "1e+08");
  EXPECT_EQ(ShortestDecimal(std::numeric_limits<float>::quiet_NaN()), "nan");
  EXPECT_EQ(ShortestDecimal(-INFINITY), "-inf");
}

TEST(RangeWarningInWordsTest, NamesTheValueAndTheLimitsItBroke) {
  EXPECT_EQ(RangeWarningInWords({RangeTest::kW4Beta, 0.93f, 0.2f, 0.75f}),
            "W4: the diameter ratio BETA = 0.93 is outside 0.2 to 0.75, the range of the "
            "discharge-coefficient equation (D and D/2, flange taps)");
  EXPECT_EQ(RangeWarningInWords({RangeTest::kW2Bore, 10.0f, 12.5f, std::nullopt}),
            "W2: the bore at the operating temperature dt = 10 mm is below 12.5 mm, the range of "
            "the discharge-coefficient equation");
  EXPECT_EQ(RangeWarningInWords({RangeTest::kV1PipeDiameter, 40.0f, 50.0f, 760.0f}),
            "V1: the pipe diameter as entered D20 = 40 mm is outside 50 to 760 mm, the range of "
            "the vena contracta method");
}

// The writers at a pointer are given kWarningInWordsBufferSize bytes: the longest texts, with
// the longest numbers, fit with a number's spare room to spare.
TEST(WarningInWordsTest, TheLongestTextsFitTheRoom) {
  const float f = -1.17549435e-38f;                 // "-1.1754944e-38"
  const double d = -2.2250738585072014e-308;         // 24 characters
  for (RangeTest test : {RangeTest::kW1PipeDiameter, RangeTest::kW2Bore, RangeTest::kW3CornerBeta,
                         RangeTest::kW4Beta, RangeTest::kW5Reynolds, RangeTest::kV1PipeDiameter,
                         RangeTest::kV2Beta, RangeTest::kV3Reynolds}) {
    std::string text = RangeWarningInWords({test, f, f, f});
    EXPECT_LE(text.size() + kShortestDecimalBufferSize, kWarningInWordsBufferSize) << text;
  }
  for (Limit2003 limit : {Limit2003::kBore, Limit2003::kPipeDiameter, Limit2003::kBeta, Limit2003::kReynolds}) {
    std::string text = Warning2003InWords({limit, d, d, d});
    EXPECT_LE(text.size() + kShortestDecimalBufferSize, kWarningInWordsBufferSize) << text;
  }
}

}  // namespace
}  // namespace orifice
