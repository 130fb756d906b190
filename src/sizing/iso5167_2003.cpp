#include "sizing/iso5167_2003.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace orifice {
namespace {

constexpr double kPi = std::numbers::pi;

struct TapLengths {
  double L1, L2;
};

TapLengths LengthsFor(TapType taps, double D) {
  switch (taps) {
    case kDAndDHalfTaps:
      return {1, 0.47};
    case kFlangeTaps:
      return {25.4 / D, 25.4 / D};
    default:
      return {0, 0};
  }
}

// The flow-equation factor of the bore: qm = C E x Bore(d) in kg/s.
double BoreFactor(double d, double dp, double rho) {
  const double dm = d * 1e-3;
  return kPi / 4 * dm * dm * std::sqrt(2 * dp * rho);
}

// beta^4 as two products: exact rounding steps the same on every system, where pow() is not
// (the Windows C runtime's differs from glibc's in the last bit a quarter of the time).
double FourthPower(double beta) {
  const double b2 = beta * beta;
  return b2 * b2;
}

// The velocity-of-approach factor E = 1 / sqrt(1 - beta^4).
double VelocityOfApproach(double beta) { return 1 / std::sqrt(1 - FourthPower(beta)); }

bool Finite(const Solution2003& s) {
  return std::isfinite(s.C) && std::isfinite(s.beta) && std::isfinite(s.d) &&
         std::isfinite(s.qm) && std::isfinite(s.dp) && std::isfinite(s.ReD);
}

bool Settled(double now, double before) {
  return std::fabs(now - before) < 1e-12 * std::fabs(now);
}

}  // namespace

namespace {

// The 2003 equation with every fractional power taken from a tenth power of its base: with
// t = b^0.1 and v = (10^6 / ReD)^0.1, (10^6 b / ReD)^0.7 = (t v)^7, A = 0.019^0.8 (t v)^8,
// b^3.5 (10^6 / ReD)^0.3 = b^3 sqrt(b) v^3, b^1.3 = b t^3 and M2^1.1 = M2 M2^0.1: three pow()
// calls where the equation as written has seven, and none for corner taps beyond the two.
// The powers are products of a correctly rounded tenth power, each within some ten units in
// the last place of pow()'s own, far inside the iterations' 1e-12. The terms of beta and of
// ReD are worked out apart, so that an iteration at a fixed ReD (the bore) or at a fixed beta
// (the flow) works out the other's once.
const double kA = std::pow(0.019, 0.8);  // A = kA (t v)^8

struct ReynoldsPowers {
  explicit ReynoldsPowers(double ReD) {
    const double v = std::pow(1e6 / ReD, 0.1);
    const double v2 = v * v, v4 = v2 * v2;
    v3 = v2 * v;
    v7 = v4 * v3;
    v8 = v4 * v4;
  }
  double v3, v7, v8;  // (10^6 / ReD)^0.3, ^0.7, ^0.8
};

struct BetaPowers {
  BetaPowers(double beta, double L2) : b(beta) {
    const double t = std::pow(beta, 0.1);
    const double t2 = t * t, t4 = t2 * t2;
    t3 = t2 * t;
    t7 = t4 * t3;
    t8 = t4 * t4;
    b2 = beta * beta;
    b4 = b2 * b2;
    b35 = b2 * beta * std::sqrt(beta);
    b13 = beta * t3;
    M2 = 2 * L2 / (1 - beta);
    // M2^1.1: 0 for corner taps (M2 = 0; NaN at beta 1, as M2 is), NaN where M2 is negative,
    // as pow() has it.
    M2_11 = L2 == 0 ? M2 * 0 : M2 * std::pow(M2, 0.1);
  }
  double b, t3, t7, t8;  // beta, beta^0.3, ^0.7, ^0.8
  double b2, b4, b35, b13;
  double M2, M2_11;
};

class Coefficient2003 {
 public:
  Coefficient2003(TapType taps, double D)
      : t_(LengthsFor(taps, D)),
        upstream_(0.043 + 0.080 * std::exp(-10 * t_.L1) - 0.123 * std::exp(-7 * t_.L1)),
        small_pipe_(D < 71.12 ? 2.8 - D / 25.4 : 0) {}

  double L2() const { return t_.L2; }

  // C at beta and ReD; with `slope`, also dC/dbeta at this ReD, for the bore's Newton steps
  // (its precision sets their speed, not the solution).
  double At(const BetaPowers& p, const ReynoldsPowers& r, double* slope = nullptr) const {
    const double b = p.b;
    const double y7 = p.t7 * r.v7;       // (10^6 b / ReD)^0.7
    const double A = kA * (p.t8 * r.v8);  // (19000 b / ReD)^0.8
    const double reynolds = p.b35 * r.v3;  // b^3.5 (10^6 / ReD)^0.3
    const double ratio = p.b4 / (1 - p.b4);
    const double taps = p.M2 - 0.8 * p.M2_11;
    double C = 0.5961 + 0.0261 * p.b2 - 0.216 * (p.b4 * p.b4) + 0.000521 * y7 +
               (0.0188 + 0.0063 * A) * reynolds + upstream_ * (1 - 0.11 * A) * ratio -
               0.031 * taps * p.b13;
    // The small-pipe term of pipes under 2.8 in.
    if (small_pipe_ != 0) C += 0.011 * (0.75 - b) * small_pipe_;
    if (slope) {
      // Each power x^n of beta contributes n x^n / beta; M2 and M2^1.1 go as (1 - b)^-1.
      *slope = 0.0522 * b +
               (-1.728 * (p.b4 * p.b4) + 0.0003647 * y7 +
                (0.0063 * 0.8 * A + 3.5 * (0.0188 + 0.0063 * A)) * reynolds +
                upstream_ * (-0.088 * A * ratio + (1 - 0.11 * A) * 4 * ratio / (1 - p.b4)) -
                0.031 * 1.3 * taps * p.b13) / b -
               0.031 * (p.M2 - 0.88 * p.M2_11) / (1 - b) * p.b13 - 0.011 * small_pipe_;
    }
    return C;
  }

 private:
  TapLengths t_;
  double upstream_;    // 0.043 + 0.080 e^(-10 L1) - 0.123 e^(-7 L1)
  double small_pipe_;  // 2.8 - D / 25.4 under 71.12 mm, else 0
};

}  // namespace

double DischargeCoefficient2003(TapType taps, double beta, double ReD, double D) {
  const Coefficient2003 coefficient(taps, D);
  return coefficient.At(BetaPowers(beta, coefficient.L2()), ReynoldsPowers(ReD));
}

double PipeReynolds2003(double qm, double mu, double D) { return 4 * qm / (kPi * mu * D * 1e-3); }

double MassFlow2003(double C, double beta, double d, double dp, double rho) {
  return C / std::sqrt(1 - FourthPower(beta)) * BoreFactor(d, dp, rho);
}

Solution2003 SolveBore2003(const Conditions2003& k, double qm, double dp, double first_C) {
  Solution2003 s;
  s.qm = qm;
  s.dp = dp;
  s.ReD = PipeReynolds2003(qm, k.mu, k.D);
  // C beta^2 / sqrt(1 - beta^4) = X; for a fixed C, beta^2 = X / sqrt(C^2 + X^2) = g(beta)^2
  // exactly, and the bore is the fixed point beta = g(beta).
  const double X = qm / BoreFactor(k.D, dp, k.rho);
  const double X2 = X * X;
  const Coefficient2003 coefficient(k.taps, k.D);
  const ReynoldsPowers reynolds(s.ReD);
  if (!(first_C > 0 && first_C < 1)) first_C = 0.6;
  double beta = std::sqrt(X / std::sqrt(first_C * first_C + X2));
  for (s.iterations = 1; s.iterations <= kMaxIterations2003; ++s.iterations) {
    double slope;
    s.beta = beta;
    s.d = beta * k.D;
    s.C = coefficient.At(BetaPowers(beta, coefficient.L2()), reynolds, &slope);
    if (!Finite(s)) break;
    const double sum = s.C * s.C + X2;
    const double g = std::sqrt(X / std::sqrt(sum));
    // Newton's step on beta - g(beta) = 0, g' = dg/dC C' with dg/dC = -g C / (2 (C^2 + X^2)).
    // Where g' comes near 1 or is not a number the plain step g - beta is taken instead, and
    // wherever a step leaves 0 < beta < 1; the plain iteration is what the step improves on.
    const double g_slope = -g * s.C / (2 * sum) * slope;
    const double step = g_slope < 0.9 ? (g - beta) / (1 - g_slope) : g - beta;
    const double next = beta + step > 0 && beta + step < 1 ? beta + step : g;
    // The bore settles when it would change by less than 1e-12 relative. A Newton step is the
    // distance to the fixed point to within its square, so the last step is taken and C
    // follows it to first order: the pair is then the fixed point to rounding.
    if (std::fabs(next - beta) < 1e-12 * std::fabs(beta)) {
      s.C += slope * (next - beta);
      s.beta = next;
      s.d = next * k.D;
      s.converged = Finite(s);
      break;
    }
    beta = next;
  }
  s.iterations = std::min(s.iterations, kMaxIterations2003);
  s.E = VelocityOfApproach(s.beta);
  return s;
}

Solution2003 SolveFlow2003(const Conditions2003& k, double d, double dp) {
  Solution2003 s;
  s.d = d;
  s.dp = dp;
  s.beta = d / k.D;
  s.E = VelocityOfApproach(s.beta);
  const double bore = BoreFactor(d, dp, k.rho);
  const Coefficient2003 coefficient(k.taps, k.D);
  const BetaPowers powers(s.beta, coefficient.L2());
  s.C = 0.6;
  s.qm = s.C * s.E * bore;
  for (s.iterations = 1; s.iterations <= kMaxIterations2003; ++s.iterations) {
    const double before = s.qm;
    s.ReD = PipeReynolds2003(s.qm, k.mu, k.D);
    s.C = coefficient.At(powers, ReynoldsPowers(s.ReD));
    s.qm = s.C * s.E * bore;
    if (!Finite(s) || !(s.beta > 0 && s.beta < 1)) break;
    if (Settled(s.qm, before)) {
      s.converged = true;
      break;
    }
  }
  s.iterations = std::min(s.iterations, kMaxIterations2003);
  return s;
}

Solution2003 SolveDifferentialPressure2003(const Conditions2003& k, double d, double qm) {
  Solution2003 s;
  s.d = d;
  s.qm = qm;
  s.beta = d / k.D;
  s.E = VelocityOfApproach(s.beta);
  s.ReD = PipeReynolds2003(qm, k.mu, k.D);
  s.C = DischargeCoefficient2003(k.taps, s.beta, s.ReD, k.D);
  // qm = C E pi/4 d^2 sqrt(2 dp rho)  =>  dp = (qm / (C E pi/4 d^2))^2 / (2 rho).
  const double dm = d * 1e-3;
  const double root = qm / (s.C * s.E * kPi / 4 * dm * dm);
  s.dp = root * root / (2 * k.rho);
  s.iterations = 1;
  s.converged = Finite(s) && s.beta > 0 && s.beta < 1;
  return s;
}

std::vector<Warning2003> Limits2003Warnings(TapType taps, double d, double D, double beta,
                                            double ReD) {
  std::vector<Warning2003> out;
  if (!(d >= 12.5)) out.push_back({Limit2003::kBore, d, 12.5, std::nullopt});
  if (!(D >= 50 && D <= 1000)) out.push_back({Limit2003::kPipeDiameter, D, 50.0, 1000.0});
  if (!(beta >= 0.1 && beta <= 0.75)) out.push_back({Limit2003::kBeta, beta, 0.1, 0.75});
  double low = 5000;
  if (taps == kFlangeTaps) {
    low = std::max(5000.0, 170 * beta * beta * D);
  } else if (beta > 0.56) {
    low = 16000 * beta * beta;
  }
  if (!(ReD >= low)) out.push_back({Limit2003::kReynolds, ReD, low, std::nullopt});
  return out;
}

}  // namespace orifice
