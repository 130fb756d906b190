// The orifice equation of ISO 5167-2:2003 (Reader-Harris/Gallagher) for corner, D and D/2
// and flange taps, liquids only (expansibility 1), in plain double precision and SI units
// apart from diameters, which are in mm as everywhere in this program.
#pragma once

#include <optional>
#include <vector>

#include "case/orifice_case.h"

namespace orifice {

// The discharge coefficient C at the diameter ratio `beta`, the pipe Reynolds number `ReD`
// (4 qm / (pi mu D)) and the pipe diameter `D` (mm):
//   C = 0.5961 + 0.0261 b^2 - 0.216 b^8 + 0.000521 (10^6 b / ReD)^0.7
//       + (0.0188 + 0.0063 A) b^3.5 (10^6 / ReD)^0.3
//       + (0.043 + 0.080 e^(-10 L1) - 0.123 e^(-7 L1)) (1 - 0.11 A) b^4 / (1 - b^4)
//       - 0.031 (M2 - 0.8 M2^1.1) b^1.3
//       [+ 0.011 (0.75 - b) (2.8 - D / 25.4) when D < 71.12 mm]
// with A = (19000 b / ReD)^0.8 and M2 = 2 L2 / (1 - b). Corner taps L1 = L2 = 0, D and D/2
// taps L1 = 1 and L2 = 0.47, flange taps L1 = L2 = 25.4 / D. Any other tap type is taken as
// corner taps. No limit is checked here (see Limits2003Warnings).
double DischargeCoefficient2003(TapType taps, double beta, double ReD, double D);

// ReD = 4 qm / (pi mu D): qm kg/s, mu Pa s, D mm.
double PipeReynolds2003(double qm, double mu, double D);

// qm = C / sqrt(1 - b^4) x pi / 4 x d^2 x sqrt(2 dp rho) in kg/s: d mm, dp Pa, rho kg/m3.
double MassFlow2003(double C, double beta, double d, double dp, double rho);

// The conditions of one solution: pipe and fluid at the operating state.
struct Conditions2003 {
  TapType taps = kCornerTaps;
  double D = 0;    // mm, pipe inner diameter at the operating temperature
  double rho = 0;  // kg/m3
  double mu = 0;   // Pa s
};

// A solution of the flow equation with C of the 2003 equation: the values that belong
// together at the end of the iteration.
struct Solution2003 {
  bool converged = false;  // false: the iteration count ran out or a value is not finite
  int iterations = 0;
  double C = 0, beta = 0;
  double E = 0;    // velocity of approach factor 1 / sqrt(1 - b^4)
  double ReD = 0;  // at the flow qm
  double d = 0;    // mm, bore at the operating temperature
  double qm = 0;   // kg/s
  double dp = 0;   // Pa
};

// The most passes of either iteration below.
inline constexpr int kMaxIterations2003 = 100;

// The bore that passes qm at dp. ReD follows from qm and D alone; the bore is the fixed point
// of beta = g(beta), g^2 = X / sqrt(C(beta)^2 + X^2) with X = qm / (pi / 4 D^2 sqrt(2 dp rho)),
// found by Newton's steps on beta - g(beta) from the beta of `first_C` (0.6 where it is not
// between 0 and 1) until a step is less than 1e-12 relative; that last step is taken, and C
// follows it to first order, so beta and C are the fixed point to some units in the last
// place, in three to six passes. The plain iteration beta <- g(beta) finds the same point
// within its 1e-12 in several times the passes, and not at all where g' nears -1 or falls
// below (D and D/2 or flange taps far above beta 0.75), where the Newton steps converge.
Solution2003 SolveBore2003(const Conditions2003& k, double qm, double dp, double first_C = 0.6);

// The flow through the bore d (mm, at the operating temperature) at dp: qm -> ReD -> C -> qm
// from C = 0.6 until the flow changes by less than 1e-12 relative.
Solution2003 SolveFlow2003(const Conditions2003& k, double d, double dp);

// The differential pressure at which the bore d passes qm; direct, since ReD follows from qm.
Solution2003 SolveDifferentialPressure2003(const Conditions2003& k, double d, double qm);

// The limits of use of the 2003 equation, each an inclusive bound.
enum class Limit2003 {
  kBore,          // d >= 12.5 mm
  kPipeDiameter,  // 50 mm <= D <= 1000 mm
  kBeta,          // 0.1 <= beta <= 0.75
  kReynolds,      // corner, D and D/2: ReD >= 5000 up to beta 0.56, >= 16000 beta^2 above;
                  // flange: ReD >= 5000 and >= 170 beta^2 D (D in mm)
};

// One limit not met: the value and its bounds (the Reynolds bound is the larger of the two
// that apply; the bore and the Reynolds number have no upper bound).
struct Warning2003 {
  Limit2003 limit;
  double value;
  std::optional<double> low;
  std::optional<double> high;
};

// The limits that d (mm), D (mm), beta and ReD fail, in the order of Limit2003. A NaN fails
// every test it enters.
std::vector<Warning2003> Limits2003Warnings(TapType taps, double d, double D, double beta,
                                            double ReD);

}  // namespace orifice
