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

TEST(WarningWordsTest, NameTheValueAsTheSheetShowsItAndTheLimitItBroke) {
  const struct {
    RangeWarning warning;
    const char* words;
  } cases[] = {
      {{RangeTest::kW4Beta, 0.93f, 0.2f, 0.75f},
       "diameter ratio BETA = 0.93000, above 0.75 (ISO 5167-1 range)"},
      {{RangeTest::kW3CornerBeta, 0.2172951f, 0.23f, 0.80f},
       "diameter ratio BETA = 0.21730, below 0.23 (ISO 5167-1 range)"},
      {{RangeTest::kW2Bore, 6.819764f, 12.5f, std::nullopt},
       "bore dt = 6.820 mm, below 12.5 mm (ISO 5167-1 range)"},
      {{RangeTest::kW1PipeDiameter, 27.21493f, 50.0f, 760.0f},
       "pipe diameter Dt = 27.215 mm, below 50 mm (ISO 5167-1 range)"},
      // The upper Reynolds limit without an exponent; a computed lower one to 4 digits.
      {{RangeTest::kW5Reynolds, 123456780.0f, 5000.0f, 1e8f},
       "Reynolds number at the average flow REDav = 123456784, above 100000000 (ISO 5167-1 "
       "range)"},
      {{RangeTest::kW5Reynolds, 2280.0f, 4651.2344f, 1e8f},
       "Reynolds number at the average flow REDav = 2280, below 4651 (ISO 5167-1 range)"},
      {{RangeTest::kV1PipeDiameter, 40.0f, 50.0f, 760.0f},
       "pipe diameter D20 = 40.00 mm, below 50 mm (range of the vena contracta method)"},
      {{RangeTest::kV3Reynolds, 10000010.0f, 6000.0f, 1e7f},
       "Reynolds number at the average flow REDav = 10000010, above 10000000 (range of the "
       "vena contracta method)"},
      // A value and a limit that would read the same get digits until they do not.
      {{RangeTest::kW4Beta, 0.7500012f, 0.2f, 0.75f},
       "diameter ratio BETA = 0.750001, above 0.75 (ISO 5167-1 range)"},
      {{RangeTest::kW5Reynolds, 46260.0f, 46261.5f, 1e8f},
       "Reynolds number at the average flow REDav = 46260, below 46262 (ISO 5167-1 range)"},
      // Not a number fails every test, and is neither below nor above.
      {{RangeTest::kV2Beta, NAN, 0.1f, 0.8f},
       "diameter ratio BETA = nan, not within 0.1 to 0.8 (range of the vena contracta method)"},
      {{RangeTest::kW2Bore, NAN, 12.5f, std::nullopt},
       "bore dt = nan, not at least 12.5 mm (ISO 5167-1 range)"},
      {{RangeTest::kW4Beta, -NAN, 0.2f, 0.75f},
       "diameter ratio BETA = nan, not within 0.2 to 0.75 (ISO 5167-1 range)"},
  };
  for (const auto& c : cases) {
    const std::string words = RangeWords(c.warning);
    EXPECT_EQ(words, c.words);
    EXPECT_NE(words.find(','), std::string::npos) << words;
  }
  const struct {
    Warning2003 warning;
    const char* words;
  } cases2003[] = {
      {{Limit2003::kBeta, 0.78, 0.1, 0.75},
       "diameter ratio beta = 0.7800, above 0.75 (ISO 5167-2:2003 limit of use)"},
      {{Limit2003::kBore, 6.819764231976842, 12.5, std::nullopt},
       "bore d = 6.820 mm, below 12.5 mm (ISO 5167-2:2003 limit of use)"},
      {{Limit2003::kPipeDiameter, 1200.0, std::nullopt, 1000.0},
       "pipe diameter D = 1200 mm, above 1000 mm (ISO 5167-2:2003 limit of use)"},
      {{Limit2003::kReynolds, 228.79945193084782, 5000, std::nullopt},
       "Reynolds number ReD = 228.8, below 5000 (ISO 5167-2:2003 limit of use)"},
      {{Limit2003::kReynolds, 4999.96, 5000, std::nullopt},
       "Reynolds number ReD = 4999.96, below 5000 (ISO 5167-2:2003 limit of use)"},
  };
  for (const auto& c : cases2003) EXPECT_EQ(Words2003(c.warning), c.words);
}

}  // namespace
}  // namespace orifice
