#include "sizing/pressure_loss.h"

#include <gtest/gtest.h>

namespace orifice {
namespace {

TEST(PressureLoss2003Test, FractionOfTheDifferentialPressure) {
  struct Case {
    double beta, C, dp, loss;
  } cases[] = {
      // By hand: beta 0.5, C 0.6: sqrt(1 - 0.0625 x 0.64) = sqrt(0.96) = 0.9797959,
      // C beta^2 = 0.15, 0.8297959 / 1.1297959 = 0.7344653 of dp.
      {0.5, 0.6, 2500, 2500 * 0.7344653},
      // A vanishing bore loses the whole differential pressure; C = 1 at beta 1 loses none.
      {1e-6, 0.6, 1000, 1000},
      {1, 1, 1000, 0},
  };
  for (const Case& t : cases)
    EXPECT_NEAR(PressureLoss2003(t.beta, t.C, t.dp), t.loss, 1e-6 * t.dp) << t.beta;
}

}  // namespace
}  // namespace orifice
