#include "sizing/comparison_2003.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "sizing/calculate_case.h"
#include "sizing/pressure_loss.h"
#include "sample_case.h"

namespace orifice {
namespace {

// Water at 80 deg C through a 4-inch pipe; BETA about 0.5.
constexpr float kDP = 5500;
OrificeCase Water(TapType ITAP) {
  OrificeCase c = testing::WaterConditions(ITAP);
  c.DP = kDP;
  return c;
}

OrificeCase Sized(TapType ITAP) {
  OrificeCase c = Water(ITAP);
  CalculateCase(c);
  return c;
}

const TapType kIsoTaps[] = {kCornerTaps, kDAndDHalfTaps, kFlangeTaps};

TEST(CompareWith2003Test, ASizedCaseSolvesTheBoreFromTheSameConditions) {
  for (TapType ITAP : kIsoTaps) {
    const OrificeCase c = Sized(ITAP);
    const Comparison2003 cmp = CompareWith2003(c, std::nullopt, {});
    EXPECT_EQ(cmp.solved, SolvedQuantity::kBore);
    ASSERT_TRUE(cmp.iso2003) << ITAP;
    const Result2003& r = *cmp.iso2003;
    ASSERT_TRUE(r.converged);
    // Same pipe at T1, flow and DP (the float inputs as they are stored): the flow equation
    // holds at the 2003 bore in SI units.
    const double qm = 50.0 * 1000 / 3600, dp = kDP * 9.80665;
    EXPECT_NEAR(MassFlow2003(r.C, r.beta, r.dt, dp, 972) / qm, 1, 1e-10);
    EXPECT_NEAR(r.beta, r.dt / c.Dt, 1e-15);
    EXPECT_NEAR(r.ReD / (4 * qm / (std::numbers::pi * (c.IITA * 1e-3) * c.Dt * 1e-3)), 1, 1e-12);
    EXPECT_NEAR(r.d20, r.dt / (1 + 60.0 * c.OrificeExpansionCoeff), 1e-12);
    EXPECT_NEAR(r.Qnmax, 50, 1e-9);
    EXPECT_NEAR(r.DP, kDP, 1e-9);
    // The two equations agree to a few tenths of a percent in the bore.
    EXPECT_NEAR(r.difference_percent, (r.d20 / c.d20 - 1) * 100, 1e-12);
    EXPECT_LT(std::fabs(r.difference_percent), 0.5) << ITAP;
    EXPECT_TRUE(r.warnings.empty());
    // BETA about 0.5 and a 102 mm pipe: 0.6 % (1991) and 0.5 % (2003), from C alone.
    EXPECT_EQ(cmp.calculator.coefficient_uncertainty, 0.6);
    EXPECT_EQ(r.coefficient_uncertainty, 0.5);
    EXPECT_TRUE(r.flow_uncertainty.from_coefficient_only);
    EXPECT_EQ(r.flow_uncertainty.percent, 0.5);
    EXPECT_EQ(cmp.calculator.flow_uncertainty.percent, 0.6);
    // Both pressure losses in mmH2O.
    EXPECT_EQ(cmp.calculator.pressure_loss, c.PL);
    EXPECT_DOUBLE_EQ(r.pressure_loss, PressureLoss2003(r.beta, r.C, kDP));
    EXPECT_NEAR(r.pressure_loss / c.PL, 1, 0.1) << ITAP;
  }
}

TEST(CompareWith2003Test, ARatedCaseSolvesTheRatedQuantityAtTheGivenBore) {
  for (TapType ITAP : kIsoTaps) {
    const OrificeCase sized = Sized(ITAP);
    const double bore_difference =
        CompareWith2003(sized, std::nullopt, {}).iso2003->difference_percent;
    const double b4 = std::pow(sized.BETA, 4);

    // The flow through the calculator's bore: smaller where the 2003 bore is larger.
    OrificeCase conditions = Water(ITAP);
    const RatingRequest flow_request{sized.d20, RatedQuantity::kMaximumFlow, true};
    const OrificeCase rated = RatedCase(conditions, RateBore(conditions, flow_request));
    const Comparison2003 flow = CompareWith2003(rated, flow_request, {});
    EXPECT_EQ(flow.solved, SolvedQuantity::kMaximumFlow);
    ASSERT_TRUE(flow.iso2003 && flow.iso2003->converged);
    EXPECT_EQ(flow.iso2003->d20, sized.d20);
    EXPECT_NEAR(flow.iso2003->dt, sized.d20 * (1 + 60.0 * sized.OrificeExpansionCoeff), 1e-12);
    EXPECT_NEAR(flow.iso2003->DP, kDP, 1e-9);
    EXPECT_NEAR(flow.iso2003->difference_percent, (flow.iso2003->Qnmax / rated.Qnmax - 1) * 100,
                1e-12);
    // The flow goes nearly as d^2 / sqrt(1 - beta^4) at the given dp.
    EXPECT_NEAR(flow.iso2003->difference_percent / bore_difference, -2 / (1 - b4), 0.3) << ITAP;

    // The differential pressure at the given flow: twice the flow's difference, opposite.
    const RatingRequest dp_request{sized.d20, RatedQuantity::kDifferentialPressure, true};
    const OrificeCase rated_dp = RatedCase(conditions, RateBore(conditions, dp_request));
    const Comparison2003 dp = CompareWith2003(rated_dp, dp_request, {});
    EXPECT_EQ(dp.solved, SolvedQuantity::kDifferentialPressure);
    ASSERT_TRUE(dp.iso2003 && dp.iso2003->converged);
    EXPECT_NEAR(dp.iso2003->Qnmax, 50, 1e-9);
    EXPECT_NEAR(dp.iso2003->difference_percent, (dp.iso2003->DP / rated_dp.DP - 1) * 100, 1e-12);
    EXPECT_NEAR(dp.iso2003->difference_percent / flow.iso2003->difference_percent, -2, 0.05);
  }
}

TEST(CompareWith2003Test, VenaContractaTapsAreOutsideTheStandard) {
  const Comparison2003 cmp = CompareWith2003(Sized(kVenaContractaTaps), std::nullopt,
                                             {.bore = 0.05});
  EXPECT_FALSE(cmp.iso2003);
  EXPECT_FALSE(cmp.calculator.coefficient_uncertainty);
  EXPECT_FALSE(cmp.calculator.flow_uncertainty.percent);
  EXPECT_EQ(cmp.calculator.pressure_loss, Sized(kVenaContractaTaps).PL);
}

TEST(CompareWith2003Test, KilolitresPerHourCompareAsCubicMetres) {
  OrificeCase kl = Water(kFlangeTaps);
  kl.FlowUnit = kKilolitresPerHour;
  kl.QnmaxKl = kl.Qnmax;
  kl.QnavKl = kl.Qnav;
  kl.Qnmax = kl.Qnav = 0;
  CalculateCase(kl);
  const Result2003 a = *CompareWith2003(Sized(kFlangeTaps), std::nullopt, {}).iso2003;
  const Result2003 b = *CompareWith2003(kl, std::nullopt, {}).iso2003;
  EXPECT_EQ(a.d20, b.d20);
  EXPECT_EQ(a.Qnmax, b.Qnmax);
}

TEST(CompareWith2003Test, MeasuredUncertaintiesWidenTheFlowUncertainty) {
  const MeasurementUncertainties measured{.pipe_diameter = 0.4, .bore = 0.07,
                                          .differential_pressure = 0.5, .density = 0.1};
  const Comparison2003 cmp = CompareWith2003(Sized(kCornerTaps), std::nullopt, measured);
  const Result2003& r = *cmp.iso2003;
  EXPECT_FALSE(r.flow_uncertainty.from_coefficient_only);
  EXPECT_GT(*r.flow_uncertainty.percent, *r.coefficient_uncertainty);
  EXPECT_EQ(r.flow_uncertainty.percent,
            CombinedFlowUncertainty(r.coefficient_uncertainty, r.beta, measured).percent);
  // The calculator's figure combines its own coefficient uncertainty at its own BETA.
  EXPECT_EQ(cmp.calculator.flow_uncertainty.percent,
            CombinedFlowUncertainty(0.6, Sized(kCornerTaps).BETA, measured).percent);
}

TEST(CompareWith2003Test, LimitsAreCheckedAtTheSolution) {
  // A 40 mm pipe and a viscous liquid: below 50 mm and below ReD 5000.
  OrificeCase c = Water(kDAndDHalfTaps);
  c.D20 = 40;
  c.Qnmax = 5;
  c.Qnav = 4;
  c.IITA = 50;
  CalculateCase(c);
  const Result2003 r = *CompareWith2003(c, std::nullopt, {}).iso2003;
  ASSERT_EQ(r.warnings.size(), 2u);
  EXPECT_EQ(r.warnings[0].limit, Limit2003::kPipeDiameter);
  EXPECT_FLOAT_EQ(r.warnings[0].value, c.Dt);
  EXPECT_EQ(r.warnings[1].limit, Limit2003::kReynolds);
  EXPECT_DOUBLE_EQ(r.warnings[1].value, r.ReD);
  // Small pipe and (at beta above 0.5 and ReD under 10000) low Reynolds number additions.
  EXPECT_GT(*r.coefficient_uncertainty, 0.5);
}

}  // namespace
}  // namespace orifice
