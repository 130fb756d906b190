#include "sizing/discharge_coefficient.h"

#include <bit>
#include <cmath>
#include <cstdint>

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

namespace {

// One evaluation of the equation at a diameter ratio: `root` is the ratio as carried into the
// cube (unrounded in the sizing passes), BETA and BETA2 as stored, R0_75 = R^0.75 of the stored
// R = 10^6 / REDav (unrounded). Which powers are stored and which are carried unrounded is as
// the original had it.
StolzCoefficients Evaluate(const TapTerms& tap, long double root, float BETA, float BETA2,
                           long double R0_75) {
  using LD = long double;
  const float beta3 = static_cast<float>(root * BETA2);
  const LD beta4 = BETA * static_cast<LD>(beta3);
  const float beta8 = static_cast<float>(beta4 * beta4);
  const float beta2_5 = static_cast<float>(BETA2 * sqrtl(BETA));
  const LD beta2_1 = expl(k2_1 * logl(BETA));
  const float T = static_cast<float>(1 - beta4);
  StolzCoefficients out;
  out.C = static_cast<float>(tap.K * beta4 / T + k0_0029 * beta2_5 * R0_75 -
                             k0_0337 * tap.L2 * beta3 + k0_0312 * beta2_1 - k0_184 * beta8 +
                             k0_5959);
  out.E = static_cast<float>(1 / sqrtl(T));
  out.ALPHA = static_cast<float>(static_cast<LD>(out.C) * out.E);
  return out;
}

float ReynoldsTerm(float REDav) { return static_cast<float>(k1e6 / REDav); }
long double PowerThreeQuarters(float R) { return expl(k0_75 * logl(R)); }

}  // namespace

StolzCoefficients StolzCoefficientsAt(TapType ITAP, float Dt, float BETA, float REDav) {
  const float BETA2 = static_cast<float>(static_cast<long double>(BETA) * BETA);
  return Evaluate(TapTermsFor(ITAP, Dt), BETA, BETA, BETA2, PowerThreeQuarters(ReynoldsTerm(REDav)));
}

void DischargeCoefficient(TapType ITAP, float Dt, float AB2, float REDav, OrificeCase& c) {
  using LD = long double;
  const TapTerms tap = TapTermsFor(ITAP, Dt);
  // The legacy start is 0.5929, not the 0.5959 of the equation.
  c.C = 0.5929f;
  const float R = ReynoldsTerm(REDav);
  const float A2 = static_cast<float>(static_cast<LD>(AB2) * AB2);
  // R does not change between passes, so neither does R^0.75: formed once, the same bits as
  // the original's five times.
  const LD R0_75 = PowerThreeQuarters(R);
  // Five passes, no convergence test: the original never varies the count. A pass is a
  // function of the C it starts from alone, so once a pass gives back the very bits of its C
  // every later pass repeats it exactly, and the passes left are skipped.
  for (int pass = 0; pass < 5; ++pass) {
    const float start = c.C;
    const LD m = AB2 / sqrtl(static_cast<LD>(c.C) * c.C + A2);
    c.BETA2 = static_cast<float>(m);
    const LD root = sqrtl(m);
    c.BETA = static_cast<float>(root);
    const StolzCoefficients at = Evaluate(tap, root, c.BETA, c.BETA2, R0_75);
    c.C = at.C;
    c.E = at.E;
    c.ALPHA = at.ALPHA;
    if (std::bit_cast<uint32_t>(at.C) == std::bit_cast<uint32_t>(start)) break;
  }
}

}  // namespace orifice
