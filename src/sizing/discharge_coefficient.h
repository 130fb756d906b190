// The Stolz discharge-coefficient equation (ISO 5167-1) for corner, D and D/2 and flange taps,
// solved for the diameter ratio that passes Qnmax at DP.
#pragma once

#include "case/orifice_case.h"

namespace orifice {

// The tap arrangement's lengths (tap distances over the pipe diameter) and the coefficient of
// the term beta^4 / (1 - beta^4); each single precision.
struct TapTerms {
  float L1 = 0;
  float L2 = 0;
  float K = 0;
};

// Corner taps: all zero. D and D/2 taps: 1, 0.47, 0.039. Flange taps: L1 = L2 = 25.4 / Dt
// (Dt in mm, rounded once), K = 0.09 x L1 above Dt 58.62 mm, else 0.039. Any other ITAP gets
// the corner-tap terms.
TapTerms TapTermsFor(TapType ITAP, float Dt);

// C, E and ALPHA = C x E of the equation at a diameter ratio BETA held as a float (BETA^2 is
// formed and stored to single, the Reynolds term R = 10^6 / REDav is stored to single; every
// other power and sum as in the sizing passes). Used to rate a given bore.
struct StolzCoefficients {
  float C = 0;
  float E = 0;
  float ALPHA = 0;
};
StolzCoefficients StolzCoefficientsAt(TapType ITAP, float Dt, float BETA, float REDav);

// Finds BETA such that ALPHA x BETA^2 = AB2 by exactly five fixed-point passes from C = 0.5929
// and writes BETA, BETA2, C, E and ALPHA of `c` (the values of the fifth pass). Reads nothing
// else from `c`. REDav of 0 makes the Reynolds term infinite and the results inf or NaN.
void DischargeCoefficient(TapType ITAP, float Dt, float AB2, float REDav, OrificeCase& c);

}  // namespace orifice
