#include "sizing/calculate_case.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <string>

#include "sizing/range_warnings.h"
#include "sizing/vena_contracta.h"
#include "sample_case.h"

namespace orifice {
namespace {

uint32_t Bits(float f) { return std::bit_cast<uint32_t>(f); }

// Water at 80 deg C through a 4-inch pipe.
OrificeCase Water(TapType ITAP, float T1 = 80) {
  OrificeCase c = testing::WaterConditions(ITAP);
  c.T1 = T1;
  return c;
}

// Every field the sequence and the sheet write, by bits.
void ExpectSameResults(const OrificeCase& a, const OrificeCase& b) {
  const float OrificeCase::*fields[] = {
      &OrificeCase::PipeExpansionCoeff, &OrificeCase::OrificeExpansionCoeff,
      &OrificeCase::Qnmax, &OrificeCase::Qnav, &OrificeCase::Dt, &OrificeCase::AB2,
      &OrificeCase::REDmax, &OrificeCase::REDav, &OrificeCase::BETA, &OrificeCase::BETA2,
      &OrificeCase::C, &OrificeCase::E, &OrificeCase::ALPHA, &OrificeCase::dt,
      &OrificeCase::d20, &OrificeCase::XDRatio, &OrificeCase::XU, &OrificeCase::XD,
      &OrificeCase::PL, &OrificeCase::E1, &OrificeCase::E2, &OrificeCase::Qcal};
  for (size_t i = 0; i < std::size(fields); ++i)
    EXPECT_EQ(Bits(a.*fields[i]), Bits(b.*fields[i])) << "field " << i;
}

const TapType kAllTaps[] = {kCornerTaps, kDAndDHalfTaps, kFlangeTaps, kVenaContractaTaps};

TEST(CalculateCaseTest, AtTwentyDegreesNothingExpands) {
  for (TapType ITAP : kAllTaps) {
    for (auto [pipe, plate] : {std::pair{SS41P, SUS304}, std::pair{SCPH2, TITAN},
                               std::pair{HC, SUS316}}) {
      OrificeCase c = Water(ITAP, 20);
      c.PipeMaterial = pipe;
      c.OrificeMaterial = plate;
      CalculateCase(c);
      EXPECT_EQ(c.Dt, c.D20) << ITAP << " " << pipe;
      EXPECT_EQ(c.d20, c.dt) << ITAP << " " << pipe;
      EXPECT_EQ(c.E1, 1.0f);
      EXPECT_EQ(c.E2, 1.0f);
    }
  }
}

TEST(CalculateCaseTest, UsesEachMaterialAtTheFluidTemperature) {
  OrificeCase c = Water(kFlangeTaps, 150);
  CalculateCase(c);
  const double pipe = 11.91e-6f, plate = 17.8e-6f;  // SS41P and SUS304 at 150 deg C
  EXPECT_EQ(c.PipeExpansionCoeff, 11.91e-6f);
  EXPECT_EQ(c.OrificeExpansionCoeff, 17.8e-6f);
  // The formulas in double precision, written out independently; single-precision agreement.
  EXPECT_FLOAT_EQ(c.Dt, (1 + pipe * 130) * 102.3f);
  EXPECT_FLOAT_EQ(c.AB2, 50.0 * 1000 / (std::sqrt(972.0 * 2500) * c.Dt * c.Dt * 0.012522));
  EXPECT_FLOAT_EQ(c.dt, c.Dt * double(c.BETA));
  EXPECT_FLOAT_EQ(c.d20, c.dt / (1 + plate * 130));
  EXPECT_FLOAT_EQ(c.PL, (1 - double(c.AB2)) * 2500 / (1 + double(c.AB2)));
  EXPECT_FLOAT_EQ(c.E1, 1 + 2 * pipe * 130);
  EXPECT_FLOAT_EQ(c.E2, 1 + 2 * plate * 130);
  // 354 exactly, cut to a multiple of 10.
  const double re_max = 50.0 * 1000 * 354 / (c.Dt * 0.36f);
  EXPECT_EQ(c.REDmax, 10 * std::trunc(re_max / 10));
  EXPECT_EQ(c.REDav, 10 * std::trunc(re_max * 0.75 / 10));
}

TEST(CalculateCaseTest, CutsReynoldsNumbersToWholeTens) {
  struct Case {
    float Qnmax, GAMMAn, D20, IITA;
    float REDmax;
  } cases[] = {
      {59.9f / 354, 1, 1, 1, 50},  // evaluates to 59.9
      {9.9f / 354, 1, 1, 1, 0},    // evaluates to 9.9
      {10, 6, 354, 1, 60},         // exactly 60 stays 60
      {10, 6, 354, 0.1f, 600},
  };
  for (const Case& t : cases) {
    OrificeCase c = Water(kCornerTaps, 20);
    c.Qnmax = t.Qnmax;
    c.Qnav = t.Qnmax;
    c.GAMMAn = t.GAMMAn;
    c.D20 = t.D20;
    c.IITA = t.IITA;
    CalculateCase(c);
    EXPECT_EQ(c.REDmax, t.REDmax) << t.Qnmax;
    EXPECT_EQ(c.REDav, t.REDmax) << t.Qnmax;
  }
  // Far beyond any 32-bit integer the truncation still holds the magnitude, up to inf.
  OrificeCase big = Water(kCornerTaps, 20);
  big.Qnmax = 1e7f;
  big.IITA = 1e-20f;
  CalculateCase(big);
  EXPECT_NEAR(big.REDmax / (1e7 * 1000 * 354 / (102.3 * 1e-20)), 1.0, 1e-6);
  big.IITA = 1e-45f;
  CalculateCase(big);
  EXPECT_TRUE(std::isinf(big.REDmax));
}

TEST(CalculateCaseTest, KilolitresPerHourGiveTheResultsOfCubicMetresPerHour) {
  for (TapType ITAP : kAllTaps) {
    OrificeCase m3 = Water(ITAP);
    OrificeCase kl = Water(ITAP);
    kl.FlowUnit = kKilolitresPerHour;
    kl.Qnmax = 1;  // left over from an earlier case
    kl.Qnav = 1;
    kl.QnmaxKl = 50;
    kl.QnavKl = 37.5f;
    for (OrificeCase* c : {&m3, &kl}) {
      CalculateCase(*c);
    }
    ExpectSameResults(m3, kl);
    EXPECT_EQ(kl.Qcal, 50.0f) << ITAP;
    // The copy is made on every run, so an edited Kl/h flow takes effect.
    kl.QnmaxKl = 60;
    CalculateCase(kl);
    EXPECT_EQ(kl.Qnmax, 60.0f);
  }
  // In m3/h the Kl/h pair is not looked at.
  OrificeCase m3 = Water(kCornerTaps);
  m3.QnmaxKl = 99;
  CalculateCase(m3);
  EXPECT_EQ(m3.Qnmax, 50.0f);
}

TEST(CalculateCaseTest, TapDistancesComeFromTheEnteredDiameter) {
  const float kLeft = 123;  // what an earlier case left in XU and XD
  for (TapType ITAP : kAllTaps) {
    OrificeCase c = Water(ITAP, 300);
    c.XU = c.XD = c.XDRatio = kLeft;
    CalculateCase(c);
    ASSERT_NE(c.Dt, c.D20);
    switch (ITAP) {
      case kDAndDHalfTaps:
        EXPECT_EQ(c.XU, 102.3f);
        EXPECT_EQ(c.XD, 102.3f / 2);
        EXPECT_EQ(c.XDRatio, kLeft);
        break;
      case kVenaContractaTaps:
        EXPECT_EQ(c.XDRatio, VenaContractaTapRatio(c.BETA));
        EXPECT_EQ(c.XU, 102.3f);
        EXPECT_FLOAT_EQ(c.XD, 102.3f * c.XDRatio);
        break;
      default:  // corner and flange taps keep the old values
        EXPECT_EQ(c.XU, kLeft) << ITAP;
        EXPECT_EQ(c.XD, kLeft) << ITAP;
        EXPECT_EQ(c.XDRatio, kLeft) << ITAP;
    }
  }
}

TEST(CalculateCaseTest, HandsBackTheSheetsValues) {
  // Vena contracta taps get the sheet's nominal C and its E, whatever an earlier case left.
  OrificeCase c = Water(kVenaContractaTaps);
  c.C = 5;
  c.E = 6;
  c.Qcal = 7;
  CalculateCase(c);
  EXPECT_EQ(c.C, 0.6f);
  EXPECT_FLOAT_EQ(c.E, 1 / std::sqrt(1 - double(c.BETA2) * c.BETA2));
  EXPECT_NEAR(c.Qcal, c.Qnmax, 1e-4f);
  // The other tap types keep the C and E of their equation, and applying the sheet's values
  // again changes nothing.
  OrificeCase d = Water(kDAndDHalfTaps);
  d.Qcal = 7;
  CalculateCase(d);
  EXPECT_NEAR(d.Qcal, d.Qnmax, 1e-4f);
  const OrificeCase sized = d;
  CompleteSheetValues(d);
  ExpectSameResults(d, sized);
}

TEST(CalculateCaseTest, CheckFlowReproducesTheMaximumFlow) {
  for (TapType ITAP : kAllTaps)
    for (float T1 : {-50.0f, 20.0f, 80.0f, 300.0f})
      for (float Q : {1.0f, 50.0f, 123.4f, 5000.0f})
        for (float D20 : {30.0f, 102.3f, 500.0f}) {
          OrificeCase c = Water(ITAP, T1);
          c.Qnmax = Q;
          c.Qnav = Q * 0.75f;
          c.D20 = D20;
          CalculateCase(c);
          // AB2 was stored from Qnmax, so only roundings separate the two: one unit in the
          // last place at most.
          EXPECT_LE(std::abs(int64_t(Bits(c.Qcal)) - int64_t(Bits(Q))), 1)
              << ITAP << " " << T1 << " " << Q << " " << D20 << ": " << c.Qcal;
        }
}

bool Warns(const OrificeCase& c, RangeTest test) {
  for (const RangeWarning& w : CheckRanges(c))
    if (w.test == test) return true;
  return false;
}

TEST(CalculateCaseTest, CasesWithoutARealResultRunOnAndAreFlagged) {
  // An average flow so small that REDav is cut to 0.
  for (TapType ITAP : {kCornerTaps, kDAndDHalfTaps, kFlangeTaps}) {
    OrificeCase c = Water(ITAP);
    c.Qnav = 1e-3f;
    CalculateCase(c);
    EXPECT_EQ(c.REDav, 0.0f);
    EXPECT_TRUE(std::isnan(c.BETA)) << ITAP;
    EXPECT_TRUE(std::isnan(c.dt)) << ITAP;
    EXPECT_TRUE(Warns(c, RangeTest::kW5Reynolds)) << ITAP;
    EXPECT_TRUE(Warns(c, ITAP == kCornerTaps ? RangeTest::kW3CornerBeta : RangeTest::kW4Beta)) << ITAP;
  }
  OrificeCase v = Water(kVenaContractaTaps);
  v.Qnav = 1e-3f;
  CalculateCase(v);
  EXPECT_TRUE(std::isinf(v.ALPHA));
  EXPECT_TRUE(Warns(v, RangeTest::kV2Beta));
  EXPECT_TRUE(Warns(v, RangeTest::kV3Reynolds));

  // A pipe far too small for the flow: vena contracta passes end above BETA2 = 1.
  OrificeCase s = Water(kVenaContractaTaps, 20);
  s.D20 = 50;
  s.IITA = 41.5f;
  s.Qnmax = 35.5f;  // AB2 about 0.73, REDav about 6000
  s.Qnav = s.Qnmax;
  CalculateCase(s);
  EXPECT_GT(s.BETA2, 1.0f);
  EXPECT_TRUE(std::isnan(s.E));
  EXPECT_TRUE(Warns(s, RangeTest::kV2Beta));
}

}  // namespace
}  // namespace orifice
