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

bool Finite(const Solution2003& s) {
  return std::isfinite(s.C) && std::isfinite(s.beta) && std::isfinite(s.d) &&
         std::isfinite(s.qm) && std::isfinite(s.dp) && std::isfinite(s.ReD);
}

bool Settled(double now, double before) {
  return std::fabs(now - before) < 1e-12 * std::fabs(now);
}

}  // namespace

namespace {

// The 2003 equation prepared for one Reynolds number, as the bore iterates at a fixed ReD:
// the terms without beta are worked out once, and the powers of beta come from one shared
// logarithm, x^p = exp(p ln x), instead of a pow() each (pow does a logarithm and an
// exponential of its own). Each power is then within a few units in the last place of pow's,
// far inside the iteration's 1e-12; beta^4 and beta^8 are products.
class Coefficient2003 {
 public:
  Coefficient2003(TapType taps, double ReD, double D)
      : t_(LengthsFor(taps, D)), D_(D),
        log_a_(std::log(19000 / ReD)), log_b_(std::log(1e6 / ReD)),
        reynolds_(std::exp(0.3 * log_b_)),
        upstream_(0.043 + 0.080 * std::exp(-10 * t_.L1) - 0.123 * std::exp(-7 * t_.L1)) {}

  double At(double beta) const {
    const double log_beta = std::log(beta);
    const double A = std::exp(0.8 * (log_beta + log_a_));  // (19000 b / ReD)^0.8
    const double M2 = 2 * t_.L2 / (1 - beta);
    const double b2 = beta * beta;
    const double b4 = b2 * b2;
    // M2^1.1, 0 for corner taps (M2 = 0).
    const double M2_11 = M2 > 0 ? std::exp(1.1 * std::log(M2)) : std::pow(M2, 1.1);
    double C = 0.5961 + 0.0261 * b2 - 0.216 * (b4 * b4) +
               0.000521 * std::exp(0.7 * (log_beta + log_b_)) +
               (0.0188 + 0.0063 * A) * std::exp(3.5 * log_beta) * reynolds_ +
               upstream_ * (1 - 0.11 * A) * b4 / (1 - b4) -
               0.031 * (M2 - 0.8 * M2_11) * std::exp(1.3 * log_beta);
    // The small-pipe term of pipes under 2.8 in.
    if (D_ < 71.12) C += 0.011 * (0.75 - beta) * (2.8 - D_ / 25.4);
    return C;
  }

 private:
  TapLengths t_;
  double D_;
  double log_a_;     // ln(19000 / ReD)
  double log_b_;     // ln(10^6 / ReD)
  double reynolds_;  // (10^6 / ReD)^0.3
  double upstream_;  // 0.043 + 0.080 e^(-10 L1) - 0.123 e^(-7 L1)
};

}  // namespace

double DischargeCoefficient2003(TapType taps, double beta, double ReD, double D) {
  return Coefficient2003(taps, ReD, D).At(beta);
}

double PipeReynolds2003(double qm, double mu, double D) { return 4 * qm / (kPi * mu * D * 1e-3); }

double MassFlow2003(double C, double beta, double d, double dp, double rho) {
  return C / std::sqrt(1 - std::pow(beta, 4)) * BoreFactor(d, dp, rho);
}

Solution2003 SolveBore2003(const Conditions2003& k, double qm, double dp) {
  Solution2003 s;
  s.qm = qm;
  s.dp = dp;
  s.ReD = PipeReynolds2003(qm, k.mu, k.D);
  // C beta^2 / sqrt(1 - beta^4) = X; for a fixed C, beta^2 = X / sqrt(C^2 + X^2) exactly.
  const double X = qm / BoreFactor(k.D, dp, k.rho);
  const Coefficient2003 coefficient(k.taps, s.ReD, k.D);
  s.C = 0.6;
  for (s.iterations = 1; s.iterations <= kMaxIterations2003; ++s.iterations) {
    const double before = s.beta;
    s.beta = std::sqrt(X / std::sqrt(s.C * s.C + X * X));
    s.d = s.beta * k.D;
    s.C = coefficient.At(s.beta);
    if (!Finite(s)) break;
    if (Settled(s.beta, before)) {
      s.converged = true;
      break;
    }
  }
  s.iterations = std::min(s.iterations, kMaxIterations2003);
  // The last C belongs to the last beta; beta solves the equation with the C before it, which
  // differs from it by less than the tolerance once settled.
  s.E = 1 / std::sqrt(1 - std::pow(s.beta, 4));
  return s;
}

Solution2003 SolveFlow2003(const Conditions2003& k, double d, double dp) {
  Solution2003 s;
  s.d = d;
  s.dp = dp;
  s.beta = d / k.D;
  s.E = 1 / std::sqrt(1 - std::pow(s.beta, 4));
  const double bore = BoreFactor(d, dp, k.rho);
  s.C = 0.6;
  s.qm = s.C * s.E * bore;
  for (s.iterations = 1; s.iterations <= kMaxIterations2003; ++s.iterations) {
    const double before = s.qm;
    s.ReD = PipeReynolds2003(s.qm, k.mu, k.D);
    s.C = DischargeCoefficient2003(k.taps, s.beta, s.ReD, k.D);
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
  s.E = 1 / std::sqrt(1 - std::pow(s.beta, 4));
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
