#include "sizing/pressure_loss.h"

#include <cmath>

namespace orifice {

double PressureLoss2003(double beta, double C, double dp) {
  const double b2 = beta * beta;
  const double root = std::sqrt(1 - b2 * b2 * (1 - C * C));
  return (root - C * b2) / (root + C * b2) * dp;
}

}  // namespace orifice
