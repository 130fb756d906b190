#include "sizing/vena_contracta.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>

#include "sizing/calculate_case.h"

namespace orifice {
namespace {

uint32_t Bits(float f) { return std::bit_cast<uint32_t>(f); }

TEST(VenaContractaTapRatioTest, LiesOnTheLineBetweenNeighbouringRows) {
  // Expected bits from an exact rational evaluation of the interpolation with the
  // single-precision table values, rounded once.
  struct Case {
    float BETA;
    uint32_t ratio;
  } cases[] = {
      {0.05f, 0x3f5c28f5u},   // 0.86 on the line of rows 1 and 2, extended
      {0.10f, Bits(0.84f)},   // row 1
      {0.125f, 0x3f547ae1u},  // 0.83, halfway between rows 1 and 2
      {0.15f, Bits(0.82f)},   // row 2
      {0.60f, Bits(0.55f)},   // row 11
      {0.62f, 0x3f07ae15u},   // 0.53 between rows 11 and 12
      {0.85f, Bits(0.28f)},   // row 16
      {0.90f, 0x3e6147b3u},   // 0.22 on the line of rows 15 and 16, extended
      {1.0f, 0x3dccccd6u},    // 0.10
  };
  for (const Case& c : cases) EXPECT_EQ(Bits(VenaContractaTapRatio(c.BETA)), c.ratio) << c.BETA;
  EXPECT_TRUE(std::isnan(VenaContractaTapRatio(std::numeric_limits<float>::quiet_NaN())));
}

// The flow-coefficient equation in double precision, written out independently of the passes.
double FlowCoefficient(double beta, double D, double Re) {
  double b4 = std::pow(beta, 4), b12 = std::pow(beta, 12), b16 = std::pow(beta, 16);
  return 0.5922 + 0.4252 * (b4 + 1.25 * b16 + 0.3871 / (D * D * beta * beta + 0.254 * D)) +
         (0.00025 + 0.002325 * (beta + 1.75 * b4 + 10 * b12 + 0.07874 * D * b16)) *
             std::sqrt(1e6 / Re);
}

TEST(VenaContractaCoefficientTest, EndsOnTheEquationAndLeavesCAndEAlone) {
  struct Case {
    float REDav, Dt, AB2;
  } cases[] = {{129670, 102.4f, 0.2412f}, {8000, 50, 0.05f}, {5e6f, 600, 0.4f}};
  for (const Case& t : cases) {
    OrificeCase c;
    c.C = 7;
    c.E = 8;
    VenaContractaCoefficient(t.REDav, t.Dt, t.AB2, c);
    EXPECT_NEAR(c.ALPHA, FlowCoefficient(c.BETA, t.Dt, t.REDav), 2e-6) << t.AB2;
    // The last step takes BETA2 from the last ALPHA.
    EXPECT_FLOAT_EQ(c.BETA2, t.AB2 / c.ALPHA);
    EXPECT_FLOAT_EQ(c.BETA * c.BETA, c.BETA2);
    EXPECT_EQ(c.C, 7);
    EXPECT_EQ(c.E, 8);
  }
}

TEST(VenaContractaCoefficientTest, CasesWithoutARealBoreComputeOnInIEEE) {
  // A pipe far too small: the passes end above BETA2 = 1 and the sheet's E has no real value.
  OrificeCase c;
  c.ITAP = kVenaContractaTaps;
  VenaContractaCoefficient(6000, 50, 0.72f, c);
  EXPECT_GT(c.BETA2, 1.0f);
  CompleteSheetValues(c);
  EXPECT_TRUE(std::isnan(c.E));
  // A zero Reynolds number: lambda is infinite, so ALPHA is, and the bore closes.
  OrificeCase z;
  VenaContractaCoefficient(0, 100, 0.25f, z);
  EXPECT_TRUE(std::isinf(z.ALPHA));
  EXPECT_EQ(z.BETA, 0.0f);
}

}  // namespace
}  // namespace orifice
