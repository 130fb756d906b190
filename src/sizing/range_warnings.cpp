#include "sizing/range_warnings.h"

namespace orifice {
namespace {

// The lower Reynolds limit of corner taps, by band of BETA; outside the bands (already
// warned by the BETA test) it is 5000.
float CornerReynoldsLimit(float BETA) {
  if (BETA >= 0.23f && BETA <= 0.45f) return 5000.0f;
  if (BETA > 0.45f && BETA <= 0.77f) return 10000.0f;
  if (BETA > 0.77f && BETA <= 0.80f) return 20000.0f;
  return 5000.0f;
}

// Every test is written so that a NaN fails it: a value that is not a number is out of range.
void TestRange(RangeWarnings& warnings, RangeTest test, float value, float low, float high) {
  if (!(value >= low && value <= high)) warnings.Add({test, value, low, high});
}

}  // namespace

std::string_view RangeTestKey(RangeTest test) {
  switch (test) {
    case RangeTest::kW1PipeDiameter: return "W1";
    case RangeTest::kW2Bore: return "W2";
    case RangeTest::kW3CornerBeta: return "W3";
    case RangeTest::kW4Beta: return "W4";
    case RangeTest::kW5Reynolds: return "W5";
    case RangeTest::kV1PipeDiameter: return "V1";
    case RangeTest::kV2Beta: return "V2";
    case RangeTest::kV3Reynolds: return "V3";
  }
  return {};
}

std::string_view RangeTestSymbol(RangeTest test) {
  switch (test) {
    case RangeTest::kW1PipeDiameter: return "Dt";
    case RangeTest::kW2Bore: return "dt";
    case RangeTest::kW3CornerBeta:
    case RangeTest::kW4Beta:
    case RangeTest::kV2Beta: return "BETA";
    case RangeTest::kW5Reynolds:
    case RangeTest::kV3Reynolds: return "REDav";
    case RangeTest::kV1PipeDiameter: return "D20";
  }
  return {};
}

// Limits are inclusive and compared as single-precision constants.
RangeWarnings ApplicabilityWarnings(TapType ITAP, float Dt, float dt, float BETA, float REDav) {
  RangeWarnings warnings;
  const bool corner = ITAP == kCornerTaps;
  if (!(dt >= 12.5f)) warnings.Add({RangeTest::kW2Bore, dt, 12.5f, std::nullopt});
  TestRange(warnings, RangeTest::kW1PipeDiameter, Dt, 50.0f, corner ? 1000.0f : 760.0f);
  if (corner) {
    TestRange(warnings, RangeTest::kW3CornerBeta, BETA, 0.23f, 0.80f);
  } else {
    TestRange(warnings, RangeTest::kW4Beta, BETA, 0.20f, 0.75f);
  }
  const float Rmin =
      corner ? CornerReynoldsLimit(BETA)
             : static_cast<float>(static_cast<long double>(Dt) * BETA * BETA * 1260.0f);
  TestRange(warnings, RangeTest::kW5Reynolds, REDav, Rmin, 1e8f);
  return warnings;
}

RangeWarnings VenaContractaWarnings(float D20, float BETA, float REDav) {
  // The entered diameter is tested, not Dt; there is no bore test for these taps.
  RangeWarnings warnings;
  TestRange(warnings, RangeTest::kV1PipeDiameter, D20, 50.0f, 760.0f);
  TestRange(warnings, RangeTest::kV2Beta, BETA, 0.1f, 0.8f);
  TestRange(warnings, RangeTest::kV3Reynolds, REDav, 6000.0f, 1e7f);
  return warnings;
}

RangeWarnings CheckRanges(const OrificeCase& c) {
  if (c.ITAP == kVenaContractaTaps) return VenaContractaWarnings(c.D20, c.BETA, c.REDav);
  return ApplicabilityWarnings(c.ITAP, c.Dt, c.dt, c.BETA, c.REDav);
}

}  // namespace orifice
