#include "sizing/calculate_case.h"

#include <cmath>

namespace orifice {

void CalculateCase(OrificeCase&) {}

void CompleteSheetValues(OrificeCase& c) {
  if (c.ITAP == kVenaContractaTaps) {
    c.C = 0.6f;
    c.E = static_cast<float>(1 / sqrtl(1 - static_cast<long double>(c.BETA2) * c.BETA2));
  }
  c.Qcal = static_cast<float>(sqrtl(static_cast<long double>(c.DP) * c.GAMMA1) * c.AB2 * c.Dt *
                              c.Dt * 0.012522f / c.GAMMAn);
}

}  // namespace orifice
