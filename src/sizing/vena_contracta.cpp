#include "sizing/vena_contracta.h"

#include <bit>
#include <cmath>
#include <cstdint>

namespace orifice {
namespace {

using LD = long double;

constexpr LD k0_36 = 0.36f;
constexpr LD k1e6 = 1e6f;
constexpr LD k0_254 = 0.254f;
constexpr LD k0_3871 = 0.3871f;
constexpr LD k1_25 = 1.25f;
constexpr LD k0_4252 = 0.4252f;
constexpr LD k0_5922 = 0.5922f;
constexpr LD k0_07874 = 0.07874f;
constexpr LD k1_75 = 1.75f;
constexpr LD k10 = 10.0f;
constexpr LD k0_002325 = 0.002325f;
constexpr LD k0_00025 = 0.00025f;

struct TapRow {
  float BETA;
  float ratio;
};
constexpr TapRow kVenaContractaTapTable[16] = {
    {0.10f, 0.84f}, {0.15f, 0.82f}, {0.20f, 0.80f}, {0.25f, 0.78f},
    {0.30f, 0.76f}, {0.35f, 0.73f}, {0.40f, 0.70f}, {0.45f, 0.67f},
    {0.50f, 0.63f}, {0.55f, 0.59f}, {0.60f, 0.55f}, {0.65f, 0.50f},
    {0.70f, 0.45f}, {0.75f, 0.40f}, {0.80f, 0.34f}, {0.85f, 0.28f},
};

}  // namespace

namespace {

// The pass constants: lambda = sqrt(10^6 / REDav), D1 = 0.254 Dt, D2 = Dt^2, each stored.
struct PassConstants {
  float lambda, D1, D2;
};

PassConstants PassConstantsFor(float REDav, float Dt) {
  return {static_cast<float>(sqrtl(k1e6 / REDav)), static_cast<float>(Dt * k0_254),
          static_cast<float>(static_cast<LD>(Dt) * Dt)};
}

// The flow coefficient at the stored BETA and BETA2, unrounded.
LD FlowCoefficient(const PassConstants& k, float Dt, float beta, float mm) {
  const LD m2 = static_cast<LD>(mm) * mm;
  const LD m6 = m2 * m2 * m2;
  const float m8 = static_cast<float>(m2 * m6);
  // 0.3871 over the whole sum D2 x m + D1, one fraction as the original wrote it.
  const float K0 = static_cast<float>(
      ((k0_3871 / (static_cast<LD>(k.D2) * mm + k.D1) + m8 * k1_25) + m2) * k0_4252 + k0_5922);
  const float b = static_cast<float>(
      (((Dt * static_cast<LD>(m8) * k0_07874 + beta) + m2 * k1_75) + m6 * k10) * k0_002325 +
      k0_00025);
  return static_cast<LD>(k.lambda) * b + K0;
}

}  // namespace

void VenaContractaCoefficient(float REDav, float Dt, float AB2, OrificeCase& c) {
  // Start where a discharge coefficient of 0.6 (0.36 = 0.6^2) would meet AB2.
  const LD AB2sq = static_cast<LD>(AB2) * AB2;
  LD m = sqrtl(AB2sq / (AB2sq + k0_36));
  c.BETA2 = static_cast<float>(m);
  c.BETA = static_cast<float>(sqrtl(m));
  const PassConstants k = PassConstantsFor(REDav, Dt);
  // Ten passes, no convergence test, as the original runs them. A pass is a function of the
  // BETA and BETA2 it starts from alone, so once a pass gives back their very bits every later
  // pass repeats it exactly, and the passes left are skipped.
  for (int pass = 0; pass < 10; ++pass) {
    const uint32_t start_beta = std::bit_cast<uint32_t>(c.BETA);
    const uint32_t start_beta2 = std::bit_cast<uint32_t>(c.BETA2);
    const LD alpha = FlowCoefficient(k, Dt, c.BETA, c.BETA2);
    c.ALPHA = static_cast<float>(alpha);
    m = AB2 / alpha;
    c.BETA2 = static_cast<float>(m);
    c.BETA = static_cast<float>(sqrtl(m));
    if (std::bit_cast<uint32_t>(c.BETA) == start_beta && std::bit_cast<uint32_t>(c.BETA2) == start_beta2) break;
  }
}

float VenaContractaFlowCoefficient(float REDav, float Dt, float BETA) {
  const float BETA2 = static_cast<float>(static_cast<LD>(BETA) * BETA);
  return static_cast<float>(FlowCoefficient(PassConstantsFor(REDav, Dt), Dt, BETA, BETA2));
}

float VenaContractaTapRatio(float BETA) {
  // The first of rows 2 to 16 whose BETA is >= the argument; none (above 0.85, or NaN) takes
  // the last row, so the line of rows 15 and 16 is extended and the table is never overrun.
  int i = 1;
  while (i < 15 && !(kVenaContractaTapTable[i].BETA >= BETA)) ++i;
  const TapRow& lo = kVenaContractaTapTable[i - 1];
  const TapRow& hi = kVenaContractaTapTable[i];
  return static_cast<float>(lo.ratio - (static_cast<LD>(lo.ratio) - hi.ratio) /
                                           (static_cast<LD>(hi.BETA) - lo.BETA) *
                                           (static_cast<LD>(BETA) - lo.BETA));
}

}  // namespace orifice
