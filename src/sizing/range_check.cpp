#include "sizing/range_check.h"

#include <string_view>

namespace orifice {
namespace {

constexpr std::string_view kW1 = "      管内径(Dt)が適用範囲を満足しません";
constexpr std::string_view kW2 = "      絞り径(dt)が適用範囲を満足しません";
constexpr std::string_view kW3 = "       BETA が適用範囲を満足しません";  // seven blanks
constexpr std::string_view kW4 = "      BETA が適用範囲を満足しません";   // six blanks
// Half-width katakana and middle dot, one byte each.
constexpr std::string_view kW5 = "      Red(ﾚｲﾉﾙｽﾞ･ｽｳ)が適用範囲を外れています。";
constexpr std::string_view kV1 = "      管内径が範囲を外れています。";
constexpr std::string_view kV2 = "      Beta が範囲を外れています。";
constexpr std::string_view kV3 = "      レイノズル数が範囲を外れています。";

// Each warning stands after an empty line.
void Warn(Io& io, std::string_view text) {
  io.WriteList(kConsoleUnit);
  io.WriteList(kConsoleUnit, {text});
}

// The lower Reynolds limit of corner taps, by band of BETA; outside the bands (already
// warned by the BETA test) it is 5000.
float CornerReynoldsLimit(float BETA) {
  if (BETA >= 0.23f && BETA <= 0.45f) return 5000.0f;
  if (BETA > 0.45f && BETA <= 0.77f) return 10000.0f;
  if (BETA > 0.77f && BETA <= 0.80f) return 20000.0f;
  return 5000.0f;
}

}  // namespace

void RangeCheckHeading(Io& io) {
  io.ClearScreen();
  io.WriteRecords(kConsoleUnit, Layout("'0',6X,'*****************************'/"
                                       "' ',6X,'*                           *'/"
                                       "' ',6X,'*     適用範囲のチェック    *'/"
                                       "' ',6X,'*                           *'/"
                                       "' ',6X,'*****************************'"));
}

// Every test is written so that a NaN fails it: a value that is not a number is out of range.
// Limits are inclusive and compared as single-precision constants.
void CheckApplicability(Io& io, TapType ITAP, float Dt, float dt, float BETA, float REDav) {
  const bool corner = ITAP == kCornerTaps;
  if (!(dt >= 12.5f)) Warn(io, kW2);
  if (!(Dt >= 50.0f && Dt <= (corner ? 1000.0f : 760.0f))) Warn(io, kW1);
  if (corner) {
    if (!(BETA >= 0.23f && BETA <= 0.80f)) Warn(io, kW3);
  } else {
    if (!(BETA >= 0.20f && BETA <= 0.75f)) Warn(io, kW4);
  }
  const float Rmin =
      corner ? CornerReynoldsLimit(BETA)
             : static_cast<float>(static_cast<long double>(Dt) * BETA * BETA * 1260.0f);
  if (!(REDav >= Rmin && REDav <= 1e8f)) Warn(io, kW5);
}

void CheckVenaContracta(Io& io, float D20, float BETA, float REDav) {
  // The entered diameter is tested, not Dt; there is no bore test for these taps.
  if (!(D20 >= 50.0f && D20 <= 760.0f)) Warn(io, kV1);
  if (!(BETA >= 0.1f && BETA <= 0.8f)) Warn(io, kV2);
  if (!(REDav >= 6000.0f && REDav <= 1e7f)) Warn(io, kV3);
}

void CheckRanges(Io& io, const OrificeCase& c) {
  RangeCheckHeading(io);
  if (c.ITAP == kVenaContractaTaps) {
    CheckVenaContracta(io, c.D20, c.BETA, c.REDav);
  } else {
    CheckApplicability(io, c.ITAP, c.Dt, c.dt, c.BETA, c.REDav);
  }
}

}  // namespace orifice
