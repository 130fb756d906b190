#include "sizing/uncertainty.h"

#include <gtest/gtest.h>

#include <cmath>

namespace orifice {
namespace {

TEST(StolzUncertaintyTest, BandsAtTheirEdges) {
  struct Case {
    TapType taps;
    double beta;
    std::optional<double> percent;
  } cases[] = {
      {kCornerTaps, 0.2, 0.6},           {kDAndDHalfTaps, 0.6, 0.6},
      {kFlangeTaps, 0.6001, 0.6001},     {kFlangeTaps, 0.7, 0.7},
      {kCornerTaps, 0.75, 0.75},         {kCornerTaps, 0.7501, std::nullopt},
      {kCornerTaps, 0.8, std::nullopt},  {kCornerTaps, 0, std::nullopt},
      {kCornerTaps, NAN, std::nullopt},  {kVenaContractaTaps, 0.5, std::nullopt},
  };
  for (const Case& t : cases) {
    const std::optional<double> u = StolzUncertainty(t.taps, t.beta);
    ASSERT_EQ(u.has_value(), t.percent.has_value()) << t.taps << " " << t.beta;
    if (u) {
      EXPECT_DOUBLE_EQ(*u, *t.percent) << t.beta;
    }
  }
}

TEST(Uncertainty2003Test, BandsAndAdditionsAtTheirEdges) {
  struct Case {
    TapType taps;
    double beta, D, ReD;
    std::optional<double> percent;
  } cases[] = {
      {kCornerTaps, 0.1, 100, 1e6, 0.6},
      {kCornerTaps, 0.199, 100, 1e6, 0.7 - 0.199},
      {kCornerTaps, 0.2, 100, 1e6, 0.5},
      {kFlangeTaps, 0.6, 100, 1e6, 0.5},
      {kFlangeTaps, 0.65, 100, 1e6, 1.667 * 0.65 - 0.5},
      {kDAndDHalfTaps, 0.75, 100, 1e6, 1.667 * 0.75 - 0.5},
      // Small pipes: + 0.9 (0.75 - beta)(2.8 - D / 25.4), from below 71.12 mm.
      {kCornerTaps, 0.5, 71.12, 1e6, 0.5},
      {kCornerTaps, 0.5, 50, 1e6, 0.5 + 0.9 * 0.25 * (2.8 - 50 / 25.4)},
      // Low Reynolds numbers: + 0.5 above beta 0.5 and below ReD 10000.
      {kCornerTaps, 0.5, 100, 9999, 0.5},
      {kCornerTaps, 0.55, 100, 10000, 0.5},
      {kCornerTaps, 0.55, 100, 9999, 1.0},
      {kCornerTaps, 0.7, 60, 9000, 1.667 * 0.7 - 0.5 + 0.9 * 0.05 * (2.8 - 60 / 25.4) + 0.5},
      // Outside the equation's beta range the standard states none.
      {kCornerTaps, 0.0999, 100, 1e6, std::nullopt},
      {kCornerTaps, 0.7501, 100, 1e6, std::nullopt},
      {kVenaContractaTaps, 0.5, 100, 1e6, std::nullopt},
  };
  for (const Case& t : cases) {
    const std::optional<double> u = Uncertainty2003(t.taps, t.beta, t.D, t.ReD);
    ASSERT_EQ(u.has_value(), t.percent.has_value()) << t.beta << " " << t.D << " " << t.ReD;
    if (u) {
      EXPECT_NEAR(*u, *t.percent, 1e-12) << t.beta << " " << t.D << " " << t.ReD;
    }
  }
}

TEST(CombinedFlowUncertaintyTest, RootSumSquareOfTheGivenQuantities) {
  const double beta = 0.6, b4 = std::pow(0.6, 4);
  struct Case {
    MeasurementUncertainties measured;
    double percent;
    bool coefficient_only;
  } cases[] = {
      {{}, 0.5, true},
      {{.pipe_diameter = 0.4}, std::hypot(0.5, 2 * b4 / (1 - b4) * 0.4), false},
      {{.bore = 0.07}, std::hypot(0.5, 2 / (1 - b4) * 0.07), false},
      {{.differential_pressure = 1.0}, std::hypot(0.5, 0.5), false},
      {{.density = 0.2}, std::hypot(0.5, 0.1), false},
      {{0.4, 0.07, 1.0, 0.2},
       std::sqrt(0.25 + std::pow(2 * b4 / (1 - b4) * 0.4, 2) + std::pow(2 / (1 - b4) * 0.07, 2) +
                 0.25 + 0.01),
       false},
  };
  for (const Case& t : cases) {
    const FlowUncertainty u = CombinedFlowUncertainty(0.5, beta, t.measured);
    ASSERT_TRUE(u.percent);
    EXPECT_NEAR(*u.percent, t.percent, 1e-12);
    EXPECT_EQ(u.from_coefficient_only, t.coefficient_only);
  }
  // No stated coefficient uncertainty, no flow uncertainty.
  const FlowUncertainty none = CombinedFlowUncertainty(std::nullopt, beta, {.bore = 0.1});
  EXPECT_FALSE(none.percent);
  EXPECT_FALSE(none.from_coefficient_only);
}

}  // namespace
}  // namespace orifice
