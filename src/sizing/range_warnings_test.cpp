#include "sizing/range_warnings.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

namespace orifice {
namespace {

using enum RangeTest;

const float kNaN = std::numeric_limits<float>::quiet_NaN();
float Above(float x) { return std::nextafter(x, INFINITY); }
float Below(float x) { return std::nextafter(x, -INFINITY); }

std::vector<RangeTest> Tests(const RangeWarnings& warnings) {
  std::vector<RangeTest> tests;
  for (const RangeWarning& w : warnings) tests.push_back(w.test);
  return tests;
}

struct ApplicabilityCase {
  const char* name;
  TapType ITAP;
  float Dt, dt, BETA, REDav;
  std::vector<RangeTest> warnings;
};

TEST(CheckApplicabilityTest, WarnsForEveryViolatedRangeInTheOrderOfTheTests) {
  const ApplicabilityCase cases[] = {
      {"corner inside", kCornerTaps, 100, 50, 0.5f, 50000, {}},
      {"bore at its limit", kCornerTaps, 100, 12.5f, 0.5f, 50000, {}},
      {"bore below", kCornerTaps, 100, Below(12.5f), 0.5f, 50000, {kW2Bore}},
      {"pipe at 50", kCornerTaps, 50, 25, 0.5f, 50000, {}},
      {"pipe below 50", kCornerTaps, Below(50), 25, 0.5f, 50000, {kW1PipeDiameter}},
      {"corner pipe at 1000", kCornerTaps, 1000, 500, 0.5f, 50000, {}},
      {"corner pipe above 1000", kCornerTaps, Above(1000), 500, 0.5f, 50000, {kW1PipeDiameter}},
      {"flange pipe at 760", kFlangeTaps, 760, 380, 0.5f, 1e6f, {}},
      {"flange pipe 760.5", kFlangeTaps, 760.5f, 380, 0.5f, 1e6f, {kW1PipeDiameter}},
      {"D-D/2 pipe 760.5", kDAndDHalfTaps, 760.5f, 380, 0.5f, 1e6f, {kW1PipeDiameter}},
      {"corner BETA 0.23", kCornerTaps, 100, 23, 0.23f, 5000, {}},
      {"corner BETA 0.80", kCornerTaps, 100, 80, 0.80f, 20000, {}},
      {"corner BETA above 0.80", kCornerTaps, 100, 80, Above(0.80f), 5000, {kW3CornerBeta}},
      {"corner BETA 0.20 warns and takes 5000", kCornerTaps, 100, 20, 0.20f, 5000, {kW3CornerBeta}},
      {"corner BETA 0.20 below 5000", kCornerTaps, 100, 20, 0.20f, 4990, {kW3CornerBeta, kW5Reynolds}},
      {"corner BETA 0.45 takes 5000", kCornerTaps, 100, 45, 0.45f, 5000, {}},
      {"corner BETA above 0.45 takes 10000", kCornerTaps, 100, 45, Above(0.45f), 9990, {kW5Reynolds}},
      {"corner BETA 0.5 at 9990", kCornerTaps, 100, 50, 0.5f, 9990, {kW5Reynolds}},
      {"corner BETA 0.5 at 10000", kCornerTaps, 100, 50, 0.5f, 10000, {}},
      {"corner BETA 0.77 at 10000", kCornerTaps, 100, 77, 0.77f, 10000, {}},
      {"corner BETA 0.78 at 15000", kCornerTaps, 100, 78, 0.78f, 15000, {kW5Reynolds}},
      {"corner Reynolds at 1e8", kCornerTaps, 100, 50, 0.5f, 1e8f, {}},
      {"corner Reynolds above 1e8", kCornerTaps, 100, 50, 0.5f, Above(1e8f), {kW5Reynolds}},
      {"D-D/2 BETA 0.20", kDAndDHalfTaps, 100, 20, 0.20f, 1e6f, {}},
      {"D-D/2 BETA 0.75", kDAndDHalfTaps, 100, 75, 0.75f, 1e6f, {}},
      {"D-D/2 BETA below 0.20", kDAndDHalfTaps, 100, 20, Below(0.20f), 1e6f, {kW4Beta}},
      {"flange BETA above 0.75", kFlangeTaps, 100, 76, 0.76f, 1e6f, {kW4Beta}},
      // Rmin = 100 x 0.5 x 0.5 x 1260 = 31500.
      {"flange at Rmin", kFlangeTaps, 100, 50, 0.5f, 31500, {}},
      {"flange below Rmin", kFlangeTaps, 100, 50, 0.5f, 31490, {kW5Reynolds}},
      {"D-D/2 below Rmin", kDAndDHalfTaps, 100, 50, 0.5f, 31490, {kW5Reynolds}},
      {"everything out", kFlangeTaps, 800, 10, 0.9f, 0, {kW2Bore, kW1PipeDiameter, kW4Beta, kW5Reynolds}},
      {"corner all NaN", kCornerTaps, kNaN, kNaN, kNaN, kNaN, {kW2Bore, kW1PipeDiameter, kW3CornerBeta, kW5Reynolds}},
      {"flange all NaN", kFlangeTaps, kNaN, kNaN, kNaN, kNaN, {kW2Bore, kW1PipeDiameter, kW4Beta, kW5Reynolds}},
      {"NaN BETA fails Rmin", kFlangeTaps, 100, 50, kNaN, 1e6f, {kW4Beta, kW5Reynolds}},
      {"infinite Reynolds", kCornerTaps, 100, 50, 0.5f, INFINITY, {kW5Reynolds}},
  };
  for (const ApplicabilityCase& t : cases) {
    EXPECT_EQ(Tests(ApplicabilityWarnings(t.ITAP, t.Dt, t.dt, t.BETA, t.REDav)), t.warnings)
        << t.name;
  }
}

struct VenaContractaCase {
  const char* name;
  float D20, BETA, REDav;
  std::vector<RangeTest> warnings;
};

TEST(CheckVenaContractaTest, WarnsForEveryViolatedRangeInTheOrderOfTheTests) {
  const VenaContractaCase cases[] = {
      {"inside", 100, 0.5f, 1e5f, {}},
      {"limits", 50, 0.1f, 6000, {}},
      {"upper limits", 760, 0.8f, 1e7f, {}},
      {"pipe and ratio", 40, 0.85f, 1e5f, {kV1PipeDiameter, kV2Beta}},
      {"pipe above", Above(760), 0.5f, 1e5f, {kV1PipeDiameter}},
      {"ratio below", 100, Below(0.1f), 1e5f, {kV2Beta}},
      {"Reynolds below", 100, 0.5f, 5990, {kV3Reynolds}},
      {"Reynolds above", 100, 0.5f, Above(1e7f), {kV3Reynolds}},
      {"all NaN", kNaN, kNaN, kNaN, {kV1PipeDiameter, kV2Beta, kV3Reynolds}},
  };
  for (const VenaContractaCase& t : cases) {
    EXPECT_EQ(Tests(VenaContractaWarnings(t.D20, t.BETA, t.REDav)), t.warnings)
        << t.name;
  }
}

TEST(CheckRangesTest, TestsTheCaseByItsTapType) {
  OrificeCase c;
  c.D20 = 100;
  c.Dt = 40;  // only the vena contracta test ignores Dt
  c.dt = 20;
  c.BETA = 0.5f;
  c.REDav = 1e5f;
  for (auto [ITAP, warnings] : {std::pair{kVenaContractaTaps, std::vector<RangeTest>{}},
                                std::pair{kCornerTaps, std::vector<RangeTest>{kW1PipeDiameter}},
                                std::pair{kFlangeTaps, std::vector<RangeTest>{kW1PipeDiameter}}}) {
    c.ITAP = ITAP;
    EXPECT_EQ(Tests(CheckRanges(c)), warnings) << ITAP;
  }
}

// Each warning carries the value tested and the limits it broke, as the tests compare them.
TEST(RangeWarningTest, CarriesTheValueAndTheLimitsItBroke) {
  struct Expected {
    RangeTest test;
    float value;
    std::optional<float> low, high;
  };
  auto check = [](const RangeWarnings& got, const std::vector<Expected>& want, const char* name) {
    ASSERT_EQ(got.size(), want.size()) << name;
    for (size_t i = 0; i < want.size(); ++i) {
      EXPECT_EQ(got[i].test, want[i].test) << name << " " << i;
      EXPECT_EQ(got[i].value, want[i].value) << name << " " << i;
      EXPECT_EQ(got[i].low, want[i].low) << name << " " << i;
      EXPECT_EQ(got[i].high, want[i].high) << name << " " << i;
    }
  };
  // Flange taps: Rmin = 800 x 0.9 x 0.9 x 1260, stored to single.
  const float rmin = static_cast<float>(800.0L * 0.9f * 0.9f * 1260.0f);
  check(ApplicabilityWarnings(kFlangeTaps, 800, 10, 0.9f, 100),
        {{kW2Bore, 10, 12.5f, std::nullopt},
         {kW1PipeDiameter, 800, 50.0f, 760.0f},
         {kW4Beta, 0.9f, 0.20f, 0.75f},
         {kW5Reynolds, 100, rmin, 1e8f}},
        "flange");
  // Corner taps: the Reynolds band of BETA 0.78 starts at 20000.
  check(ApplicabilityWarnings(kCornerTaps, 1200, 936, 0.78f, 15000),
        {{kW1PipeDiameter, 1200, 50.0f, 1000.0f}, {kW5Reynolds, 15000, 20000.0f, 1e8f}}, "corner");
  check(ApplicabilityWarnings(kCornerTaps, 100, 93, 0.93f, 1e5f),
        {{kW3CornerBeta, 0.93f, 0.23f, 0.80f}}, "corner beta");
  check(VenaContractaWarnings(40, 0.85f, 2e7f),
        {{kV1PipeDiameter, 40, 50.0f, 760.0f}, {kV2Beta, 0.85f, 0.1f, 0.8f},
         {kV3Reynolds, 2e7f, 6000.0f, 1e7f}},
        "vena contracta");
  EXPECT_EQ(RangeTestKey(kW4Beta), "W4");
  EXPECT_EQ(RangeTestSymbol(kW5Reynolds), "REDav");
  EXPECT_EQ(RangeTestSymbol(kV1PipeDiameter), "D20");
}

}  // namespace
}  // namespace orifice
