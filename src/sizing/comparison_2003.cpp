#include "sizing/comparison_2003.h"

#include "sizing/pressure_loss.h"

namespace orifice {
namespace {

constexpr double kPascalPerMmH2O = 9.80665;
constexpr double kSecondsPerHour = 3600;

double PercentDifference(double value, double reference) {
  return (value / reference - 1) * 100;
}

}  // namespace

Comparison2003 CompareWith2003(const OrificeCase& c, const std::optional<RatingRequest>& rating,
                               const MeasurementUncertainties& measured) {
  Comparison2003 out;
  out.solved = !rating ? SolvedQuantity::kBore
               : rating->solve_for == RatedQuantity::kMaximumFlow
                   ? SolvedQuantity::kMaximumFlow
                   : SolvedQuantity::kDifferentialPressure;

  out.calculator.coefficient_uncertainty = StolzUncertainty(c.ITAP, c.BETA);
  out.calculator.flow_uncertainty =
      CombinedFlowUncertainty(out.calculator.coefficient_uncertainty, c.BETA, measured);
  out.calculator.pressure_loss = c.PL;

  if (c.ITAP < kCornerTaps || c.ITAP > kFlangeTaps) return out;

  const Conditions2003 k{c.ITAP, c.Dt, c.GAMMA1, c.IITA * 1e-3};
  // The plate's expansion between 20 deg C and T1, as the calculator has it.
  const double expansion = 1 + (static_cast<double>(c.T1) - 20) * c.OrificeExpansionCoeff;
  const double qm = static_cast<double>(c.Qnmax) * c.GAMMAn / kSecondsPerHour;
  const double dp = static_cast<double>(c.DP) * kPascalPerMmH2O;

  Solution2003 s;
  Result2003 r;
  switch (out.solved) {
    case SolvedQuantity::kBore:
      // The calculator's C, a few tenths of a percent from the 2003 one, is the first guess:
      // a pass fewer than from 0.6, on average.
      s = SolveBore2003(k, qm, dp, c.C);
      r.dt = s.d;
      r.d20 = s.d / expansion;
      r.difference_percent = PercentDifference(r.d20, c.d20);
      break;
    case SolvedQuantity::kMaximumFlow:
      r.d20 = rating->d20;
      r.dt = rating->d20 * expansion;
      s = SolveFlow2003(k, r.dt, dp);
      break;
    case SolvedQuantity::kDifferentialPressure:
      r.d20 = rating->d20;
      r.dt = rating->d20 * expansion;
      s = SolveDifferentialPressure2003(k, r.dt, qm);
      break;
  }
  r.converged = s.converged;
  r.iterations = s.iterations;
  r.C = s.C;
  r.beta = s.beta;
  r.E = s.E;
  r.ReD = s.ReD;
  r.Qnmax = s.qm * kSecondsPerHour / c.GAMMAn;
  r.DP = s.dp / kPascalPerMmH2O;
  if (out.solved == SolvedQuantity::kMaximumFlow)
    r.difference_percent = PercentDifference(r.Qnmax, c.Qnmax);
  if (out.solved == SolvedQuantity::kDifferentialPressure)
    r.difference_percent = PercentDifference(r.DP, c.DP);

  r.warnings = Limits2003Warnings(c.ITAP, r.dt, c.Dt, r.beta, r.ReD);
  r.coefficient_uncertainty = Uncertainty2003(c.ITAP, r.beta, c.Dt, r.ReD);
  r.flow_uncertainty = CombinedFlowUncertainty(r.coefficient_uncertainty, r.beta, measured);
  r.pressure_loss = PressureLoss2003(r.beta, r.C, r.DP);
  out.iso2003 = r;
  return out;
}

}  // namespace orifice
