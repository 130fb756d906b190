#include "sizing/rating.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <random>

#include "sizing/calculate_case.h"
#include "sizing/discharge_coefficient.h"
#include "sizing/vena_contracta.h"
#include "sample_case.h"

namespace orifice {
namespace {

const TapType kAllTaps[] = {kCornerTaps, kDAndDHalfTaps, kFlangeTaps, kVenaContractaTaps};

// Water at 80 deg C through a 4-inch pipe.
OrificeCase Water(TapType ITAP) { return testing::WaterConditions(ITAP); }

double Relative(double value, double reference) { return std::fabs(value / reference - 1); }

// How far the sizing's fixed passes left ALPHA x BETA2 from AB2: ALPHA evaluated afresh at the
// stored BETA. Where it is not small, the calculator's own bore is not settled and no rating
// can give it back closer than this.
double SizingResidual(const OrificeCase& s) {
  const float alpha = s.ITAP == kVenaContractaTaps
                          ? VenaContractaFlowCoefficient(s.REDav, s.Dt, s.BETA)
                          : StolzCoefficientsAt(s.ITAP, s.Dt, s.BETA, s.REDav).ALPHA;
  return Relative(static_cast<double>(alpha) * s.BETA * s.BETA, s.AB2);
}

TEST(StolzCoefficientsAtTest, AgreesWithTheSizingAtItsDiameterRatio) {
  for (TapType ITAP : {kCornerTaps, kDAndDHalfTaps, kFlangeTaps}) {
    OrificeCase c = Water(ITAP);
    CalculateCase(c);
    const StolzCoefficients at = StolzCoefficientsAt(ITAP, c.Dt, c.BETA, c.REDav);
    // The sizing's fifth pass takes C at the fourth pass's BETA, and carries the root
    // unrounded; the two agree to float precision.
    EXPECT_NEAR(at.C, c.C, 2e-7) << ITAP;
    EXPECT_NEAR(at.E, c.E, 2e-7) << ITAP;
    EXPECT_NEAR(at.ALPHA, c.ALPHA, 2e-7) << ITAP;
  }
}

TEST(VenaContractaFlowCoefficientTest, AgreesWithTheSizingAtItsDiameterRatio) {
  OrificeCase c = Water(kVenaContractaTaps);
  CalculateCase(c);
  // The tenth pass's ALPHA belongs to the ninth pass's BETA; settled here to float precision.
  EXPECT_NEAR(VenaContractaFlowCoefficient(c.REDav, c.Dt, c.BETA), c.ALPHA, 5e-7);
}

TEST(RateBoreTest, UsesTheSizingsExpansionAndReynoldsNumber) {
  for (TapType ITAP : kAllTaps) {
    OrificeCase sized = Water(ITAP);
    CalculateCase(sized);
    const Rating r = RateBore(Water(ITAP), {sized.d20, RatedQuantity::kMaximumFlow, true});
    ASSERT_EQ(r.status, RatingStatus::kSolved) << ITAP;
    EXPECT_EQ(std::bit_cast<uint32_t>(r.Dt), std::bit_cast<uint32_t>(sized.Dt)) << ITAP;
    EXPECT_EQ(r.PipeExpansionCoeff, sized.PipeExpansionCoeff);
    EXPECT_EQ(r.OrificeExpansionCoeff, sized.OrificeExpansionCoeff);
    EXPECT_EQ(r.REDav, sized.REDav) << ITAP;  // from the given average flow
    EXPECT_NEAR(r.dt, sized.dt, 1e-5 * sized.dt) << ITAP;
    EXPECT_EQ(r.passes, 1);
    EXPECT_FALSE(r.at_reynolds_step);
    if (ITAP == kVenaContractaTaps) {
      EXPECT_EQ(r.C, 0);
      EXPECT_EQ(r.E, 0);
    } else {
      EXPECT_NEAR(r.ALPHA, static_cast<double>(r.C) * r.E, 1e-7);
    }
    EXPECT_NEAR(r.AB2, static_cast<double>(r.ALPHA) * r.BETA2, 1e-7);
  }
}

TEST(RateBoreTest, ABlankAverageFlowTakesTheSolvedFlow) {
  for (TapType ITAP : kAllTaps) {
    OrificeCase conditions = Water(ITAP);
    OrificeCase sized = conditions;
    sized.Qnav = sized.Qnmax;  // as the rated case's sheet will have it
    CalculateCase(sized);
    conditions.Qnav = 0;
    const Rating r = RateBore(conditions, {sized.d20, RatedQuantity::kMaximumFlow, false});
    ASSERT_EQ(r.status, RatingStatus::kSolved) << ITAP;
    EXPECT_GT(r.passes, 1) << ITAP;
    EXPECT_EQ(r.Qnav, r.Qnmax);
    EXPECT_EQ(r.REDav, PipeReynoldsNumber(r.Qnmax, conditions.GAMMAn, r.Dt, conditions.IITA));
    EXPECT_LT(Relative(r.Qnmax, 50), 1e-5) << ITAP;

    // Solving DP with a blank average flow takes the given maximum flow's Reynolds number.
    const Rating p = RateBore(conditions, {sized.d20, RatedQuantity::kDifferentialPressure, false});
    ASSERT_EQ(p.status, RatingStatus::kSolved) << ITAP;
    EXPECT_EQ(p.REDav, sized.REDmax);
    EXPECT_LT(Relative(p.DP, 2500), 1e-5) << ITAP;
  }
}

TEST(RateBoreTest, KilolitresPerHourRateAsCubicMetres) {
  OrificeCase m3 = Water(kFlangeTaps);
  OrificeCase kl = m3;
  kl.FlowUnit = kKilolitresPerHour;
  kl.QnmaxKl = m3.Qnmax;
  kl.QnavKl = m3.Qnav;
  kl.Qnmax = kl.Qnav = 0;
  for (RatedQuantity q : {RatedQuantity::kMaximumFlow, RatedQuantity::kDifferentialPressure}) {
    const Rating a = RateBore(m3, {60, q, true});
    const Rating b = RateBore(kl, {60, q, true});
    EXPECT_EQ(a.Qnmax, b.Qnmax);
    EXPECT_EQ(a.DP, b.DP);
    const OrificeCase sheet = RatedCase(kl, b);
    EXPECT_EQ(sheet.QnmaxKl, b.Qnmax);
    EXPECT_EQ(sheet.Qnmax, b.Qnmax);  // the working flow CalculateCase copies
  }
}

TEST(RateBoreTest, ABoreThatIsNoOrificeIsReportedNotComputed) {
  struct Case {
    float d20;
    RatingStatus status;
  } cases[] = {
      {0, RatingStatus::kBoreNotInPipe},
      {-5, RatingStatus::kBoreNotInPipe},
      {102.3f, RatingStatus::kBoreNotInPipe},  // the pipe's own diameter (both at 20 deg C)
      {150, RatingStatus::kBoreNotInPipe},
      {NAN, RatingStatus::kBoreNotInPipe},
  };
  for (const Case& t : cases)
    for (TapType ITAP : kAllTaps)
      EXPECT_EQ(RateBore(Water(ITAP), {t.d20, RatedQuantity::kMaximumFlow, true}).status, t.status)
          << t.d20;
}

TEST(RateBoreTest, AFlowTooSmallForAReynoldsNumberHasNoFiniteResult) {
  // REDav under 10 is stored as 0, and both equations divide by it (as the sizing does).
  OrificeCase c = Water(kCornerTaps);
  c.IITA = 1e6f;
  EXPECT_EQ(RateBore(c, {50, RatedQuantity::kMaximumFlow, false}).status,
            RatingStatus::kNoFiniteResult);
  EXPECT_EQ(RateBore(c, {50, RatedQuantity::kDifferentialPressure, true}).status,
            RatingStatus::kNoFiniteResult);
  // The loop is bounded whatever the inputs do.
  c.DP = INFINITY;
  const Rating r = RateBore(c, {50, RatedQuantity::kMaximumFlow, false});
  EXPECT_NE(r.status, RatingStatus::kSolved);
  EXPECT_LE(r.passes, kMaxRatingPasses);
}

TEST(RateBoreTest, AtAStepOfTheReynoldsNumberTakesTheFlowAtTheUpperStep) {
  // A viscous liquid, REDav about 6000: a step of 10 moves the vena contracta coefficient by
  // about 1e-5, more than a float's resolution of the flow. Sweep the bore until a flow falls
  // on a step.
  OrificeCase c = Water(kVenaContractaTaps);
  c.IITA = 30;
  c.Qnav = 0;
  int steps = 0;
  for (float bore = 40; bore < 60; bore += 0.01f) {
    const Rating r = RateBore(c, {bore, RatedQuantity::kMaximumFlow, false});
    ASSERT_EQ(r.status, RatingStatus::kSolved) << bore;
    if (!r.at_reynolds_step) {
      EXPECT_EQ(PipeReynoldsNumber(r.Qnmax, c.GAMMAn, r.Dt, c.IITA), r.REDav) << bore;
      continue;
    }
    ++steps;
    // The coefficient is taken at the upper REDav, and the flow it gives lies below the step.
    EXPECT_EQ(PipeReynoldsNumber(r.Qnmax, c.GAMMAn, r.Dt, c.IITA), r.REDav - 10) << bore;
    EXPECT_EQ(r.Qnav, r.Qnmax);
  }
  EXPECT_GT(steps, 0);
}

TEST(RatedCaseTest, FillsInTheSolvedValueAndSizesIt) {
  for (TapType ITAP : kAllTaps) {
    OrificeCase conditions = Water(ITAP);
    conditions.DP = 0;  // blank: solved for
    const Rating r = RateBore(conditions, {55, RatedQuantity::kDifferentialPressure, true});
    const OrificeCase sheet = RatedCase(conditions, r);
    EXPECT_EQ(sheet.DP, r.DP);
    EXPECT_EQ(sheet.Qnmax, 50);
    EXPECT_EQ(sheet.Qnav, 37.5f);  // given, kept
    EXPECT_LT(Relative(sheet.d20, 55), 1e-5) << ITAP;

    conditions = Water(ITAP);
    conditions.Qnmax = conditions.Qnav = 0;
    const Rating f = RateBore(conditions, {55, RatedQuantity::kMaximumFlow, false});
    const OrificeCase flow_sheet = RatedCase(conditions, f);
    EXPECT_EQ(flow_sheet.Qnmax, f.Qnmax);
    EXPECT_EQ(flow_sheet.Qnav, f.Qnmax);  // blank: the maximum flow
    EXPECT_EQ(flow_sheet.REDav, f.REDav);
    EXPECT_LT(Relative(flow_sheet.d20, 55), 1e-5) << ITAP;
  }
}

TEST(GivenPlateCaseTest, TheSheetShowsThePlateThatWasGiven) {
  for (TapType ITAP : kAllTaps) {
    for (RatedQuantity solve : {RatedQuantity::kMaximumFlow, RatedQuantity::kDifferentialPressure}) {
      OrificeCase conditions = Water(ITAP);
      (solve == RatedQuantity::kMaximumFlow ? conditions.Qnmax : conditions.DP) = 0;
      const Rating r = RateBore(conditions, {55, solve, true});
      ASSERT_EQ(r.status, RatingStatus::kSolved);
      const OrificeCase resized = RatedCase(conditions, r);
      const OrificeCase sheet = GivenPlateCase(resized, r, 55);
      // The re-sizing lands on the plate or near it; the sheet states the plate.
      EXPECT_LT(Relative(resized.d20, 55), 1e-5) << ITAP;
      EXPECT_EQ(sheet.d20, 55);
      EXPECT_EQ(sheet.dt, r.dt);
      EXPECT_EQ(sheet.BETA, r.BETA);
      EXPECT_EQ(sheet.BETA2, r.BETA2);
      EXPECT_EQ(sheet.REDav, r.REDav);
      EXPECT_EQ(sheet.ALPHA, r.ALPHA);
      EXPECT_EQ(sheet.AB2, r.AB2);
      // The flow through the plate is the solved (or given) one; the rest is the sizing's.
      if (solve == RatedQuantity::kMaximumFlow) {
        EXPECT_EQ(sheet.Qcal, r.Qnmax) << ITAP;
      } else {
        EXPECT_LT(Relative(sheet.Qcal, 50), 1e-6) << ITAP;
      }
      EXPECT_EQ(sheet.Qnmax, resized.Qnmax);
      EXPECT_EQ(sheet.DP, resized.DP);
      EXPECT_EQ(sheet.Dt, resized.Dt);
      EXPECT_EQ(sheet.REDmax, resized.REDmax);
      EXPECT_LT(Relative(sheet.PL, (1 - r.AB2) * sheet.DP / (1 + r.AB2)), 1e-7);
      if (ITAP == kVenaContractaTaps) {
        EXPECT_EQ(sheet.C, 0.6f);  // the sheet's nominal C beside ALPHA
        EXPECT_EQ(sheet.XDRatio, VenaContractaTapRatio(r.BETA));
      } else {
        EXPECT_EQ(sheet.C, r.C);
        EXPECT_EQ(sheet.E, r.E);
      }
    }
  }
}

// Random cases drawn without regard to the calculator's applicability ranges: pipes of 25 to
// 1200 mm, -50 to 400 deg C, any materials, densities 500 to 1500 kg/m3, 0.1 to 100 cP,
// 100 to 20000 mmH2O, bores for a diameter ratio of 0.1 to 0.8 (so many cases lie outside the
// ranges in Reynolds number, pipe size and BETA). The property holds where the sizing has
// settled; two kinds of case are set aside and counted:
// - the sizing's five (ten) fixed passes have not settled (ALPHA x BETA2 off AB2 by more than
//   1e-6: vena contracta taps above BETA 0.7 chiefly, where ten passes leave up to a few
//   tenths of a percent), so its bore is not the solution of its own equation;
// - the rated flow sits at a step of the truncated REDav, where no flow sizes exactly to the
//   given bore.
TEST(RatingPropertyTest, SizingTheRatedValueGivesTheBoreBackAndRatingTheSizedBoreTheFlow) {
  std::mt19937 gen(20030401);
  // Uniform from the engine's own output, which the standard fixes (the distributions it
  // leaves to the library).
  const auto U = [&](double a, double b) { return a + (b - a) * (gen() / 4294967296.0); };
  const auto L = [&](double a, double b) { return std::exp(U(std::log(a), std::log(b))); };
  int tested[5] = {}, unsettled = 0, at_step = 0, no_result = 0;
  for (int i = 0; i < 4000; ++i) {
    OrificeCase c;
    c.ITAP = static_cast<TapType>(1 + gen() % 4);
    c.FlowUnit = kCubicMetresPerHour;
    c.D20 = static_cast<float>(L(25, 1200));
    c.T1 = static_cast<float>(U(-50, 400));
    c.PipeMaterial = static_cast<MaterialCode>(1 + gen() % 9);
    c.OrificeMaterial = static_cast<MaterialCode>(1 + gen() % 9);
    c.GAMMA1 = static_cast<float>(U(500, 1500));
    c.GAMMAn = static_cast<float>(c.GAMMA1 * U(0.9, 1.1));
    c.IITA = static_cast<float>(L(0.1, 100));
    c.DP = static_cast<float>(L(100, 20000));
    const double beta = U(0.1, 0.8);
    c.Qnmax = static_cast<float>(0.012522 * 0.6 * beta * beta / std::sqrt(1 - std::pow(beta, 4)) *
                                 c.D20 * c.D20 * std::sqrt(c.DP * c.GAMMA1) / c.GAMMAn);
    c.Qnav = static_cast<float>(c.Qnmax * U(0.5, 1));

    // Size, then rate the sized bore for the flow and for DP.
    OrificeCase sized = c;
    CalculateCase(sized);
    // Rate a bore, then size the rated flow (average flow blank).
    const float bore = static_cast<float>(beta * c.D20);
    const Rating rated = RateBore(c, {bore, RatedQuantity::kMaximumFlow, false});
    if (rated.status != RatingStatus::kSolved) {
      ++no_result;  // REDav under 10: no finite result, as in the sizing
      continue;
    }
    const OrificeCase resized = RatedCase(c, rated);
    if (SizingResidual(sized) > 1e-6 || SizingResidual(resized) > 1e-6) {
      ++unsettled;
      continue;
    }
    if (rated.at_reynolds_step) {
      ++at_step;
      continue;
    }
    ++tested[c.ITAP];
    EXPECT_LT(Relative(resized.d20, bore), 1e-5) << i;

    const Rating flow = RateBore(c, {sized.d20, RatedQuantity::kMaximumFlow, true});
    const Rating dp = RateBore(c, {sized.d20, RatedQuantity::kDifferentialPressure, true});
    ASSERT_EQ(flow.status, RatingStatus::kSolved) << i;
    ASSERT_EQ(dp.status, RatingStatus::kSolved) << i;
    EXPECT_LT(Relative(flow.Qnmax, c.Qnmax), 1e-5) << i;
    EXPECT_LT(Relative(dp.DP, c.DP), 1e-5) << i;
  }
  // Each tap type is well represented, and the cases set aside stay a minority.
  for (TapType ITAP : kAllTaps) EXPECT_GT(tested[ITAP], 700) << ITAP;
  EXPECT_LT(unsettled + at_step + no_result, 1000);
}

}  // namespace
}  // namespace orifice
