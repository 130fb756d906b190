#include "case/acceptance.h"

#include <cmath>
#include <limits>

#include <gtest/gtest.h>

namespace orifice {
namespace {

TEST(AcceptanceTest, PositiveIsAStrictTestOfTheStoredFloat) {
  const struct {
    float value;
    bool accepted;
  } cases[] = {
      {0.0f, false},  {-0.0f, false}, {-5.0f, false}, {std::numeric_limits<float>::quiet_NaN(), false},
      {1e-45f, true}, {0.001f, true}, {INFINITY, true},
  };
  for (const auto& c : cases) EXPECT_EQ(IsAcceptedPositive(c.value), c.accepted) << c.value;
}

TEST(AcceptanceTest, CodeRangesIncludeBothBoundsAndNothingElse) {
  EXPECT_TRUE(kTapTypeRange.Accepts(1) && kTapTypeRange.Accepts(4));
  EXPECT_FALSE(kTapTypeRange.Accepts(0) || kTapTypeRange.Accepts(5) || kTapTypeRange.Accepts(-1));
  EXPECT_TRUE(kMaterialCodeRange.Accepts(9));
  EXPECT_FALSE(kMaterialCodeRange.Accepts(10));
  EXPECT_FALSE(kFlowUnitRange.Accepts(3));
  EXPECT_FALSE(kPrintChoiceRange.Accepts(INT32_MIN));
}

}  // namespace
}  // namespace orifice
