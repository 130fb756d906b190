// The permanent pressure loss of an orifice plate by ISO 5167-2:2003 (5.4.1).
#pragma once

namespace orifice {

// (sqrt(1 - b^4 (1 - C^2)) - C b^2) / (sqrt(1 - b^4 (1 - C^2)) + C b^2) x dp, in the unit of
// dp (the sheet's mmH2O here). The calculator's own loss is PL of CalculateCase,
// (1 - AB2) DP / (1 + AB2).
double PressureLoss2003(double beta, double C, double dp);

}  // namespace orifice
