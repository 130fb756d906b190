#include "sizing/rating.h"

#include <cmath>

#include "materials/expansion_tables.h"
#include "sizing/calculate_case.h"
#include "sizing/discharge_coefficient.h"
#include "sizing/vena_contracta.h"

namespace orifice {
namespace {

using LD = long double;

constexpr LD kFlowConstant = 0.012522f;

// The flow coefficient of the tap type at BETA and REDav, with C and E where the equation
// has them.
void Coefficients(TapType ITAP, Rating& r) {
  if (ITAP == kVenaContractaTaps) {
    r.C = 0;
    r.E = 0;
    r.ALPHA = VenaContractaFlowCoefficient(r.REDav, r.Dt, r.BETA);
  } else {
    const StolzCoefficients s = StolzCoefficientsAt(ITAP, r.Dt, r.BETA, r.REDav);
    r.C = s.C;
    r.E = s.E;
    r.ALPHA = s.ALPHA;
  }
  r.AB2 = static_cast<float>(static_cast<LD>(r.ALPHA) * r.BETA2);
}

// The flow equation for the flow, in the order of the sheet's check flow Qcal.
float FlowAt(const OrificeCase& c, const Rating& r) {
  return static_cast<float>(sqrtl(static_cast<LD>(r.DP) * c.GAMMA1) * r.AB2 * r.Dt * r.Dt *
                            kFlowConstant / c.GAMMAn);
}

// The flow equation for DP: sqrt(GAMMA1 x DP) = Qn x GAMMAn / (AB2 x Dt^2 x 0.012522).
float DifferentialPressureAt(const OrificeCase& c, const Rating& r) {
  const LD root = static_cast<LD>(r.Qnmax) * c.GAMMAn /
                  (static_cast<LD>(r.AB2) * r.Dt * r.Dt * kFlowConstant);
  return static_cast<float>(root * root / c.GAMMA1);
}

bool Finite(const Rating& r) {
  return std::isfinite(r.Qnmax) && std::isfinite(r.DP) && std::isfinite(r.ALPHA) && r.AB2 > 0;
}

}  // namespace

Rating RateBore(const OrificeCase& conditions, const RatingRequest& request) {
  const OrificeCase& c = conditions;
  Rating r;
  r.solved = request.solve_for;
  r.average_flow_given = request.has_average_flow;
  const bool kilolitres = c.FlowUnit == kKilolitresPerHour;
  r.Qnmax = kilolitres ? c.QnmaxKl : c.Qnmax;
  r.Qnav = kilolitres ? c.QnavKl : c.Qnav;
  r.DP = c.DP;

  MeanExpansionCoefficient(c.PipeMaterial, c.T1, r.PipeExpansionCoeff);
  MeanExpansionCoefficient(c.OrificeMaterial, c.T1, r.OrificeExpansionCoeff);
  r.Dt = static_cast<float>(((static_cast<LD>(c.T1) - 20) * r.PipeExpansionCoeff + 1) * c.D20);
  // The inverse of the sizing's d20 = dt / ((T1 - 20) x coefficient + 1).
  r.dt = static_cast<float>(request.d20 *
                            ((static_cast<LD>(c.T1) - 20) * r.OrificeExpansionCoeff + 1));
  r.BETA = static_cast<float>(static_cast<LD>(r.dt) / r.Dt);
  r.BETA2 = static_cast<float>(static_cast<LD>(r.BETA) * r.BETA);
  if (!(request.d20 > 0) || !(r.BETA > 0 && r.BETA < 1)) {
    r.status = RatingStatus::kBoreNotInPipe;
    return r;
  }

  if (r.solved == RatedQuantity::kDifferentialPressure) {
    // The flow is given, so the Reynolds number is known: no iteration.
    if (!r.average_flow_given) r.Qnav = r.Qnmax;
    r.REDav = PipeReynoldsNumber(r.Qnav, c.GAMMAn, r.Dt, c.IITA);
    Coefficients(c.ITAP, r);
    r.DP = DifferentialPressureAt(c, r);
    r.passes = 1;
    r.status = Finite(r) ? RatingStatus::kSolved : RatingStatus::kNoFiniteResult;
    return r;
  }

  if (r.average_flow_given) {
    r.REDav = PipeReynoldsNumber(r.Qnav, c.GAMMAn, r.Dt, c.IITA);
    Coefficients(c.ITAP, r);
    r.Qnmax = FlowAt(c, r);
    r.passes = 1;
    r.status = Finite(r) ? RatingStatus::kSolved : RatingStatus::kNoFiniteResult;
    return r;
  }

  // The solved flow stands in for the blank average flow. Start from the flow a coefficient
  // at the largest Reynolds number the sheet can hold would give: C then falls towards its
  // limit and the loop moves the flow by the Reynolds term only.
  r.REDav = 1e9f;
  Coefficients(c.ITAP, r);
  r.Qnmax = FlowAt(c, r);
  r.status = RatingStatus::kNotConverged;
  float two_back = NAN;
  for (r.passes = 1; r.passes <= kMaxRatingPasses; ++r.passes) {
    if (!Finite(r)) {
      r.status = RatingStatus::kNoFiniteResult;
      break;
    }
    const float previous = r.Qnmax;
    const float previous_REDav = r.REDav;
    r.REDav = PipeReynoldsNumber(previous, c.GAMMAn, r.Dt, c.IITA);
    Coefficients(c.ITAP, r);
    r.Qnmax = FlowAt(c, r);
    // Settled: the same flow again, or one that differs by the last digits of a float.
    if (r.Qnmax == previous || std::fabs(static_cast<double>(r.Qnmax) - previous) <=
                                   1e-6 * std::fabs(static_cast<double>(previous))) {
      r.status = Finite(r) ? RatingStatus::kSolved : RatingStatus::kNoFiniteResult;
      break;
    }
    // A flow at which REDav steps by 10 has no fixed point: the flow at the lower REDav
    // lifts REDav to the upper one, and the flow there drops it back. Take the flow at the
    // upper REDav, at which the coefficient was taken; see at_reynolds_step.
    if (r.Qnmax == two_back) {
      if (r.REDav < previous_REDav) {
        r.REDav = previous_REDav;
        Coefficients(c.ITAP, r);
        r.Qnmax = FlowAt(c, r);
      }
      r.at_reynolds_step = true;
      r.status = Finite(r) ? RatingStatus::kSolved : RatingStatus::kNoFiniteResult;
      break;
    }
    two_back = previous;
  }
  if (r.passes > kMaxRatingPasses) r.passes = kMaxRatingPasses;
  r.Qnav = r.Qnmax;
  return r;
}

OrificeCase RatedCase(const OrificeCase& conditions, const Rating& rating) {
  OrificeCase c = conditions;
  const bool kilolitres = c.FlowUnit == kKilolitresPerHour;
  float& Qnmax = kilolitres ? c.QnmaxKl : c.Qnmax;
  float& Qnav = kilolitres ? c.QnavKl : c.Qnav;
  if (rating.solved == RatedQuantity::kMaximumFlow) {
    Qnmax = rating.Qnmax;
  } else {
    c.DP = rating.DP;
  }
  if (!rating.average_flow_given) Qnav = Qnmax;
  CalculateCase(c);
  return c;
}

OrificeCase GivenPlateCase(const OrificeCase& resized, const Rating& rating, float d20) {
  OrificeCase c = resized;
  c.d20 = d20;
  c.dt = rating.dt;
  c.BETA = rating.BETA;
  c.BETA2 = rating.BETA2;
  c.REDav = rating.REDav;
  c.C = rating.C;
  c.E = rating.E;
  c.ALPHA = rating.ALPHA;
  c.AB2 = rating.AB2;
  if (c.ITAP == kVenaContractaTaps) {
    c.XDRatio = VenaContractaTapRatio(c.BETA);
    c.XD = static_cast<float>(static_cast<LD>(c.D20) * c.XDRatio);
  }
  c.PL = static_cast<float>(((1 - static_cast<LD>(c.AB2)) * c.DP) / (c.AB2 + static_cast<LD>(1)));
  CompleteSheetValues(c);
  return c;
}

}  // namespace orifice
