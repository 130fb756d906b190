// A sized or rated case beside the ISO 5167-2:2003 equation: the same quantity solved with
// the 2003 discharge coefficient, its limits of use, both equations' uncertainties and both
// pressure losses, as data for the front ends.
#pragma once

#include <optional>
#include <vector>

#include "case/orifice_case.h"
#include "sizing/iso5167_2003.h"
#include "sizing/rating.h"
#include "sizing/uncertainty.h"

namespace orifice {

// What was solved: the bore of a sized case, or the rated quantity.
enum class SolvedQuantity { kBore, kMaximumFlow, kDifferentialPressure };

// The calculator's own figures that stand beside the 2003 ones.
struct CalculatorFigures {
  std::optional<double> coefficient_uncertainty;  // percent, StolzUncertainty at BETA
  FlowUncertainty flow_uncertainty;
  double pressure_loss = 0;  // mmH2O, PL
};

// The 2003 equation's solution in the sheet's units, and how it differs from the
// calculator's.
struct Result2003 {
  bool converged = false;  // false: iteration count ran out or a value is not finite
  int iterations = 0;
  double C = 0, beta = 0, E = 0;
  double ReD = 0;    // physical, 4 qm / (pi mu D), at the flow of this solution
  double dt = 0;     // mm, bore at T1 (the given bore expanded, for a rating)
  double d20 = 0;    // mm, bore at 20 deg C
  double Qnmax = 0;  // m3/h at the reference state (the same number in Kl/h)
  double DP = 0;     // mmH2O
  // (2003 value / calculator's value - 1) x 100 of the solved quantity: d20 of a sized case,
  // the flow or DP of a rated one.
  double difference_percent = 0;
  std::vector<Warning2003> warnings;
  std::optional<double> coefficient_uncertainty;  // percent, Uncertainty2003
  FlowUncertainty flow_uncertainty;
  double pressure_loss = 0;  // mmH2O, PressureLoss2003 at this C, beta and DP
};

struct Comparison2003 {
  SolvedQuantity solved = SolvedQuantity::kBore;
  CalculatorFigures calculator;
  std::optional<Result2003> iso2003;  // empty: vena contracta taps, outside ISO 5167-2
};

// `calculated` is a sized case after CalculateCase, or a rated case as RatedCase returns it;
// `rating` is empty for a sized case and the rating's request for a rated one. The 2003 side
// takes the same pipe at T1 (Dt), densities, viscosity, flow (Qnmax, m3/h at the reference
// state) and DP: qm = Qnmax x GAMMAn / 3600 kg/s, dp = DP x 9.80665 Pa, rho = GAMMA1,
// mu = IITA x 1e-3 Pa s. A sized case solves the bore at Qnmax and DP and refers it to 20
// deg C with the plate's coefficient at T1; a rated case expands the given d20 to T1 the same
// way and solves the flow at DP or DP at Qnmax. The calculator's figures use its BETA, DP and
// PL. Writes nothing. For a rating that did not solve, the calculator's value is not finite
// and neither is difference_percent; the 2003 solution itself does not depend on it.
Comparison2003 CompareWith2003(const OrificeCase& calculated,
                               const std::optional<RatingRequest>& rating,
                               const MeasurementUncertainties& measured);

}  // namespace orifice
