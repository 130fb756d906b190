// The uncertainty of the discharge coefficient as each equation's standard states it, and the
// uncertainty of the flow combined from it and the measured quantities. All in percent.
#pragma once

#include <optional>

#include "case/orifice_case.h"

namespace orifice {

// The calculator's equation (Stolz, ISO 5167-1:1991), corner, D and D/2 and flange taps:
// 0.6 % up to and including beta 0.6, beta % (beta written as a number: 0.7 gives 0.7 %) above
// it up to and including 0.75. Empty where the standard states none: beta above 0.75 (which
// the calculator's corner-tap range still admits up to 0.80), beta not above 0, and vena
// contracta taps, which that standard does not cover.
std::optional<double> StolzUncertainty(TapType taps, double beta);

// The 2003 equation (ISO 5167-2:2003, 5.3.3.1): (0.7 - beta) % from beta 0.1 below 0.2,
// 0.5 % from 0.2 to 0.6, (1.667 beta - 0.5) % above 0.6 up to 0.75; plus
// 0.9 (0.75 - beta)(2.8 - D / 25.4) % when D < 71.12 mm, plus 0.5 % when beta > 0.5 and
// ReD < 10000, each added arithmetically. D mm. Empty outside 0.1 <= beta <= 0.75, where the
// standard states none, and for vena contracta taps.
std::optional<double> Uncertainty2003(TapType taps, double beta, double D, double ReD);

// The uncertainties of the measured quantities, in percent, when given.
struct MeasurementUncertainties {
  std::optional<double> pipe_diameter{};          // D
  std::optional<double> bore{};                   // d
  std::optional<double> differential_pressure{};  // dp
  std::optional<double> density{};                // rho
};

struct FlowUncertainty {
  std::optional<double> percent;  // empty when the coefficient's uncertainty is not stated
  bool from_coefficient_only = false;  // no measured quantity's uncertainty was given
};

// The root-sum-square of the standard (liquids, no expansibility term):
//   dq/q = sqrt((dC/C)^2 + (2 b^4 / (1 - b^4))^2 (dD/D)^2 + (2 / (1 - b^4))^2 (dd/d)^2
//               + (ddp/dp)^2 / 4 + (drho/rho)^2 / 4)
// A quantity whose uncertainty is not given contributes nothing.
FlowUncertainty CombinedFlowUncertainty(std::optional<double> coefficient, double beta,
                                        const MeasurementUncertainties& measured);

}  // namespace orifice
