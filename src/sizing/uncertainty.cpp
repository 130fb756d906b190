#include "sizing/uncertainty.h"

#include <cmath>

namespace orifice {

std::optional<double> StolzUncertainty(TapType taps, double beta) {
  if (taps < kCornerTaps || taps > kFlangeTaps) return std::nullopt;
  if (beta > 0 && beta <= 0.6) return 0.6;
  if (beta > 0.6 && beta <= 0.75) return beta;
  return std::nullopt;
}

std::optional<double> Uncertainty2003(TapType taps, double beta, double D, double ReD) {
  if (taps < kCornerTaps || taps > kFlangeTaps) return std::nullopt;
  if (!(beta >= 0.1 && beta <= 0.75)) return std::nullopt;
  double u = beta < 0.2 ? 0.7 - beta : beta <= 0.6 ? 0.5 : 1.667 * beta - 0.5;
  if (D < 71.12) u += 0.9 * (0.75 - beta) * (2.8 - D / 25.4);
  if (beta > 0.5 && ReD < 10000) u += 0.5;
  return u;
}

FlowUncertainty CombinedFlowUncertainty(std::optional<double> coefficient, double beta,
                                        const MeasurementUncertainties& measured) {
  FlowUncertainty out;
  out.from_coefficient_only = !measured.pipe_diameter && !measured.bore &&
                              !measured.differential_pressure && !measured.density;
  if (!coefficient) return out;
  const double b4 = std::pow(beta, 4);
  const auto term = [](double sensitivity, std::optional<double> u) {
    const double v = u ? sensitivity * *u : 0;
    return v * v;
  };
  out.percent = std::sqrt(*coefficient * *coefficient +
                          term(2 * b4 / (1 - b4), measured.pipe_diameter) +
                          term(2 / (1 - b4), measured.bore) +
                          term(0.5, measured.differential_pressure) +
                          term(0.5, measured.density));
  return out;
}

}  // namespace orifice
