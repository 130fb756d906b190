#include "sizing/discharge_coefficient.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>

namespace orifice {
namespace {

uint32_t Bits(float f) { return std::bit_cast<uint32_t>(f); }

TEST(TapTermsTest, FollowTheTapArrangement) {
  struct Case {
    TapType ITAP;
    float Dt;
    uint32_t L1, L2, K;
  } cases[] = {
      {kCornerTaps, 30, Bits(0.0f), Bits(0.0f), Bits(0.0f)},
      {kCornerTaps, 500, Bits(0.0f), Bits(0.0f), Bits(0.0f)},
      {kDAndDHalfTaps, 30, Bits(1.0f), Bits(0.47f), Bits(0.039f)},
      {kDAndDHalfTaps, 500, Bits(1.0f), Bits(0.47f), Bits(0.039f)},
      // 25.4 / Dt rounded once; at 58.62 the limit itself keeps 0.039, just above it K is
      // 0.09 x L1 (bits from an exact rational rounding of the single-precision operands).
      {kFlangeTaps, 58.62f, 0x3eddd965u, 0x3eddd965u, Bits(0.039f)},
      {kFlangeTaps, 58.63f, 0x3eddcfb5u, 0x3eddcfb5u, 0x3d1fb445u},
  };
  for (const Case& c : cases) {
    TapTerms t = TapTermsFor(c.ITAP, c.Dt);
    EXPECT_EQ(Bits(t.L1), c.L1) << c.ITAP << " at " << c.Dt;
    EXPECT_EQ(Bits(t.L2), c.L2) << c.ITAP << " at " << c.Dt;
    EXPECT_EQ(Bits(t.K), c.K) << c.ITAP << " at " << c.Dt;
  }
}

// The Stolz equation in double precision, written out independently of the passes.
double Stolz(TapType ITAP, double D, double beta, double Re) {
  double L2 = 0, K = 0;
  if (ITAP == kDAndDHalfTaps) L2 = 0.47, K = 0.039;
  if (ITAP == kFlangeTaps) L2 = 25.4 / D, K = D > 58.62 ? 0.09 * 25.4 / D : 0.039;
  double b4 = std::pow(beta, 4);
  return 0.5959 + 0.0312 * std::pow(beta, 2.1) - 0.184 * std::pow(beta, 8) +
         0.0029 * std::pow(beta, 2.5) * std::pow(1e6 / Re, 0.75) + K * b4 / (1 - b4) -
         0.0337 * L2 * std::pow(beta, 3);
}

TEST(DischargeCoefficientTest, EndsOnTheEquationAndMeetsAB2) {
  struct Case {
    TapType ITAP;
    float Dt, AB2, REDav;
  } cases[] = {
      {kCornerTaps, 102.4f, 0.2412f, 129670},   {kCornerTaps, 50, 0.03f, 8000},
      {kDAndDHalfTaps, 300, 0.35f, 2e6f},       {kDAndDHalfTaps, 80, 0.1f, 40000},
      {kFlangeTaps, 58.62f, 0.2f, 50000},       {kFlangeTaps, 500, 0.4f, 1e7f},
  };
  for (const Case& t : cases) {
    OrificeCase c;
    DischargeCoefficient(t.ITAP, t.Dt, t.AB2, t.REDav, c);
    // C, E and ALPHA belong to the returned BETA; five passes bring ALPHA x BETA2 to AB2.
    EXPECT_NEAR(c.C, Stolz(t.ITAP, t.Dt, c.BETA, t.REDav), 2e-6) << t.ITAP << " " << t.AB2;
    EXPECT_NEAR(c.E, 1 / std::sqrt(1 - std::pow(double(c.BETA), 4)), 2e-6);
    EXPECT_FLOAT_EQ(c.ALPHA, c.C * c.E);
    EXPECT_NEAR(c.ALPHA * c.BETA2 / t.AB2, 1.0, 1e-5) << t.ITAP << " " << t.AB2;
    EXPECT_FLOAT_EQ(c.BETA * c.BETA, c.BETA2);
  }
}

TEST(DischargeCoefficientTest, CornerAndDAndDHalfTapsDoNotDependOnThePipeSize) {
  for (TapType ITAP : {kCornerTaps, kDAndDHalfTaps}) {
    OrificeCase small, large;
    DischargeCoefficient(ITAP, 50, 0.25f, 60000, small);
    DischargeCoefficient(ITAP, 700, 0.25f, 60000, large);
    EXPECT_EQ(Bits(small.BETA), Bits(large.BETA)) << ITAP;
    EXPECT_EQ(Bits(small.C), Bits(large.C)) << ITAP;
    EXPECT_EQ(Bits(small.ALPHA), Bits(large.ALPHA)) << ITAP;
  }
  OrificeCase small, large;
  DischargeCoefficient(kFlangeTaps, 50, 0.25f, 60000, small);
  DischargeCoefficient(kFlangeTaps, 700, 0.25f, 60000, large);
  EXPECT_NE(small.C, large.C);
}

TEST(DischargeCoefficientTest, FlangeTapsChangeSmoothlyAcrossTheLimitOfK) {
  OrificeCase at, above;
  DischargeCoefficient(kFlangeTaps, 58.62f, 0.3f, 1e5f, at);
  DischargeCoefficient(kFlangeTaps, 58.63f, 0.3f, 1e5f, above);
  EXPECT_NE(at.C, above.C);
  EXPECT_NEAR(at.C, above.C, 1e-5);
  EXPECT_NEAR(at.BETA, above.BETA, 1e-5);
}

TEST(DischargeCoefficientTest, AZeroReynoldsNumberEndsInNaNWithoutTrapping) {
  OrificeCase c;
  DischargeCoefficient(kFlangeTaps, 100, 0.25f, 0, c);
  EXPECT_TRUE(std::isnan(c.BETA));
  EXPECT_TRUE(std::isnan(c.C));
  EXPECT_TRUE(std::isnan(c.ALPHA));
}

}  // namespace
}  // namespace orifice
