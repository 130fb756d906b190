#include "report/warning_words.h"

#include <cmath>

#include <gtest/gtest.h>


namespace orifice {
namespace {

std::string RangeWords(const RangeWarning& w) {
  std::string text;
  AppendRangeWarningWords(w, &text);
  return text;
}

std::string Words2003(const Warning2003& w) {
  std::string text;
  AppendWarning2003Words(w, &text);
  return text;
}

TEST(WarningWordsTest, NameTheValueAndTheLimitsItBroke) {
  EXPECT_EQ(RangeWords({RangeTest::kW4Beta, 0.93f, 0.2f, 0.75f}),
            "the diameter ratio BETA = 0.93 is outside 0.2 to 0.75, the range of the "
            "discharge-coefficient equation (D and D/2, flange taps)");
  EXPECT_EQ(RangeWords({RangeTest::kW2Bore, 10.0f, 12.5f, std::nullopt}),
            "the bore at the operating temperature dt = 10 mm is below 12.5 mm, the range of "
            "the discharge-coefficient equation");
  EXPECT_EQ(RangeWords({RangeTest::kV1PipeDiameter, 40.0f, 50.0f, 760.0f}),
            "the pipe diameter as entered D20 = 40 mm is outside 50 to 760 mm, the range of "
            "the vena contracta method");
  EXPECT_EQ(RangeWords({RangeTest::kV3Reynolds, NAN, 6000.0f, 1e7f}),
            "the pipe Reynolds number at the average flow REDav = nan is outside 6000 to "
            "1e+07, the range of the vena contracta method");
  EXPECT_EQ(Words2003({Limit2003::kBeta, 0.78, 0.1, 0.75}),
            "the diameter ratio beta = 0.78 is outside 0.1 to 0.75, the limits of use of "
            "ISO 5167-2:2003");
  EXPECT_EQ(Words2003({Limit2003::kBore, 6.5, 12.5, std::nullopt}),
            "the bore d = 6.5 mm is below 12.5 mm, the limits of use of ISO 5167-2:2003");
  EXPECT_EQ(Words2003({Limit2003::kPipeDiameter, 1200.0, std::nullopt, 1000.0}),
            "the pipe diameter D = 1200 mm is above 1000 mm, the limits of use of "
            "ISO 5167-2:2003");
}

}  // namespace
}  // namespace orifice
