#include "sizing/discharge_coefficient.h"

#include <cmath>

namespace orifice {
namespace {

// The single-precision constants of the equation, widened so that every product and sum of
// a formula is formed in extended precision.
constexpr long double k0_5959 = 0.5959f;
constexpr long double k0_0312 = 0.0312f;
constexpr long double k2_1 = 2.1f;
constexpr long double k0_184 = 0.184f;
constexpr long double k0_0029 = 0.0029f;
constexpr long double k1e6 = 1e6f;
constexpr long double k0_75 = 0.75f;
constexpr long double k0_0337 = 0.0337f;

}  // namespace

TapTerms TapTermsFor(TapType ITAP, float Dt) {
  switch (ITAP) {
    case kDAndDHalfTaps:
      return {1.0f, 0.47f, 0.039f};
    case kFlangeTaps: {
      float L = static_cast<float>(static_cast<long double>(25.4f) / Dt);
      // 58.62 mm is where 0.09 x 25.4 / Dt meets 0.039; the limit itself takes 0.039.
      float K = Dt > 58.62f ? static_cast<float>(static_cast<long double>(0.09f) * L) : 0.039f;
      return {L, L, K};
    }
    default:
      return {};
  }
}

void DischargeCoefficient(TapType ITAP, float Dt, float AB2, float REDav, OrificeCase& c) {
  using LD = long double;
  const TapTerms tap = TapTermsFor(ITAP, Dt);
  // The legacy start is 0.5929, not the 0.5959 of the equation.
  c.C = 0.5929f;
  const float R = static_cast<float>(k1e6 / REDav);
  const float A2 = static_cast<float>(static_cast<LD>(AB2) * AB2);
  // R does not change between passes, so neither does R^0.75: formed once, the same bits as
  // the original's five times.
  const LD R0_75 = expl(k0_75 * logl(R));
  // Five passes, no convergence test: the original never varies the count.
  for (int pass = 0; pass < 5; ++pass) {
    const LD m = AB2 / sqrtl(static_cast<LD>(c.C) * c.C + A2);
    c.BETA2 = static_cast<float>(m);
    const LD root = sqrtl(m);
    c.BETA = static_cast<float>(root);
    // Which powers are stored and which are carried unrounded is as the original had it.
    const float beta3 = static_cast<float>(root * c.BETA2);
    const LD beta4 = c.BETA * static_cast<LD>(beta3);
    const float beta8 = static_cast<float>(beta4 * beta4);
    const float beta2_5 = static_cast<float>(c.BETA2 * sqrtl(c.BETA));
    const LD beta2_1 = expl(k2_1 * logl(c.BETA));
    const float T = static_cast<float>(1 - beta4);
    c.C = static_cast<float>(tap.K * beta4 / T + k0_0029 * beta2_5 * R0_75 -
                             k0_0337 * tap.L2 * beta3 + k0_0312 * beta2_1 -
                             k0_184 * beta8 + k0_5959);
    c.E = static_cast<float>(1 / sqrtl(T));
    c.ALPHA = static_cast<float>(static_cast<LD>(c.C) * c.E);
  }
}

}  // namespace orifice
