#include "sizing/iso5167_2003.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

namespace orifice {
namespace {

TEST(DischargeCoefficient2003Test, PublishedAndHandCheckedValues) {
  struct Case {
    const char* source;
    TapType taps;
    double beta, ReD, D, C, tolerance;
  } cases[] = {
      // The docstring example of C_Reader_Harris_Gallagher in the fluids library (Caleb Bell,
      // github.com/CalebBell/fluids, fluids/flow_meter.py): D = 0.07391 m, Do = 0.0222 m,
      // mu = 1.85e-5 Pa s, m = 0.12 kg/s, flange taps -> 0.5990326277163659. ReD is
      // 4 m / (pi mu D) = 111741.998...; D is above 71.12 mm, so no small-pipe term.
      {"fluids", kFlangeTaps, 0.0222 / 0.07391, 4 * 0.12 / (std::numbers::pi * 1.85e-5 * 0.07391),
       73.91, 0.5990326277163659, 1e-13},
      // By hand, corner taps, beta 0.5, ReD 1e5, D 100 mm: A = 0.095^0.8 = 0.152136;
      // 0.5961 + 0.0261 x 0.25 = 0.602625; - 0.216 x 0.5^8 = -0.000844; + 0.000521 x 5^0.7
      // (3.08525) = +0.001607; + (0.0188 + 0.0063 A) x 0.5^3.5 (0.088388) x 10^0.3 (1.995262)
      // = +0.003485; the tap terms vanish (L1 = L2 = 0): C = 0.606873.
      {"hand", kCornerTaps, 0.5, 1e5, 100, 0.606873, 1e-6},
      // The same point for the other taps, from a separate double-precision transcription of
      // the equation (Python, math module): the tap terms alone differ.
      {"transcription", kCornerTaps, 0.5, 1e5, 100, 0.6068731632649672, 1e-13},
      {"transcription", kDAndDHalfTaps, 0.5, 1e5, 100, 0.6061848039616714, 1e-13},
      {"transcription", kFlangeTaps, 0.5, 1e5, 100, 0.6062010148156118, 1e-13},
      // D 60 mm adds 0.011 (0.75 - 0.5)(2.8 - 60 / 25.4) = 0.0012039.
      {"transcription", kCornerTaps, 0.5, 1e5, 60, 0.6080771002728412, 1e-13},
  };
  for (const Case& t : cases)
    EXPECT_NEAR(DischargeCoefficient2003(t.taps, t.beta, t.ReD, t.D), t.C, t.tolerance)
        << t.source << " " << t.taps << " D " << t.D;
}

TEST(DischargeCoefficient2003Test, SmallPipeTermBelowTwoPointEightInches) {
  // Corner taps depend on D through the small-pipe term only.
  for (double beta : {0.2, 0.5, 0.75}) {
    const double large = DischargeCoefficient2003(kCornerTaps, beta, 2e5, 71.12);
    EXPECT_EQ(DischargeCoefficient2003(kCornerTaps, beta, 2e5, 500), large);
    const double small = DischargeCoefficient2003(kCornerTaps, beta, 2e5, 50);
    EXPECT_NEAR(small - large, 0.011 * (0.75 - beta) * (2.8 - 50 / 25.4), 1e-15) << beta;
  }
}

TEST(PipeReynolds2003Test, IsFourMassFlowOverPiMuD) {
  // 10 kg/s of water (1e-3 Pa s) in a 100 mm pipe: 4 x 10 / (pi x 1e-3 x 0.1) = 127324.
  EXPECT_NEAR(PipeReynolds2003(10, 1e-3, 100), 127323.954, 1e-3);
}

const Conditions2003 kWater[] = {
    {kCornerTaps, 102.6, 972, 0.36e-3},
    {kDAndDHalfTaps, 300, 850, 5e-3},
    {kFlangeTaps, 55, 1000, 1e-3},
};

TEST(Solve2003Test, BoreFlowAndDifferentialPressureAreOneSolution) {
  for (const Conditions2003& k : kWater) {
    for (double X : {0.02, 0.15, 0.35}) {  // C beta^2 / sqrt(1 - beta^4): beta 0.18 to 0.73
      const double dp = 25000;
      const double qm = X * std::numbers::pi / 4 * (k.D * 1e-3) * (k.D * 1e-3) *
                        std::sqrt(2 * dp * k.rho);
      const Solution2003 bore = SolveBore2003(k, qm, dp);
      ASSERT_TRUE(bore.converged) << k.taps << " " << X;
      EXPECT_LT(bore.iterations, 30);
      EXPECT_DOUBLE_EQ(bore.beta, bore.d / k.D);
      EXPECT_DOUBLE_EQ(bore.ReD, PipeReynolds2003(qm, k.mu, k.D));
      // The equation holds at the solution.
      EXPECT_NEAR(MassFlow2003(bore.C, bore.beta, bore.d, dp, k.rho) / qm, 1, 1e-11);

      const Solution2003 flow = SolveFlow2003(k, bore.d, dp);
      ASSERT_TRUE(flow.converged);
      EXPECT_NEAR(flow.qm / qm, 1, 1e-11);
      EXPECT_NEAR(flow.C, bore.C, 1e-12);

      const Solution2003 pressure = SolveDifferentialPressure2003(k, bore.d, qm);
      ASSERT_TRUE(pressure.converged);
      EXPECT_NEAR(pressure.dp / dp, 1, 1e-11);
      EXPECT_DOUBLE_EQ(pressure.E, 1 / std::sqrt(1 - std::pow(pressure.beta, 4)));
    }
  }
}

TEST(Solve2003Test, InputsWithoutASolutionAreReportedAndBounded) {
  const Conditions2003 k = kWater[0];
  // No flow: ReD 0 and an infinite Reynolds term.
  const Solution2003 bore = SolveBore2003(k, 0, 25000);
  EXPECT_FALSE(bore.converged);
  EXPECT_LE(bore.iterations, kMaxIterations2003);
  EXPECT_FALSE(SolveFlow2003(k, 0, 25000).converged);
  EXPECT_FALSE(SolveDifferentialPressure2003(k, 50, 0).converged);
  // A bore as large as the pipe.
  EXPECT_FALSE(SolveFlow2003(k, k.D, 25000).converged);
  EXPECT_FALSE(SolveDifferentialPressure2003(k, k.D * 1.2, 10).converged);
  const Solution2003 nan = SolveFlow2003(k, NAN, 25000);
  EXPECT_FALSE(nan.converged);
  EXPECT_LE(nan.iterations, kMaxIterations2003);
}

// The bore by the plain fixed-point iteration beta <- g(beta), g^2 = X / sqrt(C^2 + X^2), from
// C = 0.6 until beta changes by less than 1e-12 relative: what the Newton steps improve on.
Solution2003 PlainBore2003(const Conditions2003& k, double qm, double dp) {
  Solution2003 s;
  s.ReD = PipeReynolds2003(qm, k.mu, k.D);
  const double X = qm / (std::numbers::pi / 4 * (k.D * 1e-3) * (k.D * 1e-3) *
                         std::sqrt(2 * dp * k.rho));
  s.C = 0.6;
  for (s.iterations = 1; s.iterations <= kMaxIterations2003; ++s.iterations) {
    const double before = s.beta;
    s.beta = std::sqrt(X / std::sqrt(s.C * s.C + X * X));
    s.C = DischargeCoefficient2003(k.taps, s.beta, s.ReD, k.D);
    if (!std::isfinite(s.C)) break;
    if (std::fabs(s.beta - before) < 1e-12 * s.beta) {
      s.converged = true;
      break;
    }
  }
  return s;
}

// The flow and differential pressure at which `beta` is the 2003 bore of the pipe k.D at ReD.
struct BoreProblem {
  double qm, dp;
};
BoreProblem ProblemFor(const Conditions2003& k, double beta, double ReD) {
  const double Dm = k.D * 1e-3;
  const double qm = ReD * std::numbers::pi * k.mu * Dm / 4;
  const double C = DischargeCoefficient2003(k.taps, beta, ReD, k.D);
  const double X = C * beta * beta / std::sqrt(1 - std::pow(beta, 4));
  const double root = qm / (X * std::numbers::pi / 4 * Dm * Dm);  // sqrt(2 dp rho)
  return {qm, root * root / (2 * k.rho)};
}

TEST(Solve2003Test, NewtonStepsFindThePlainIterationsBore) {
  const double first_Cs[] = {0.6, 0.45, 0.75, NAN, -1};  // the last two fall back to 0.6
  for (TapType taps : {kCornerTaps, kDAndDHalfTaps, kFlangeTaps}) {
    for (double D : {50.0, 65.0, 102.3, 304.7, 1000.0}) {
      const Conditions2003 k{taps, D, 998, 1e-3};
      for (double beta : {0.1, 0.2, 0.3, 0.4, 0.5, 0.56, 0.6, 0.65, 0.7, 0.75}) {
        for (double ReD : {5e3, 1e4, 3e4, 1e5, 1e6, 1e7, 1e8}) {
          const BoreProblem p = ProblemFor(k, beta, ReD);
          const Solution2003 plain = PlainBore2003(k, p.qm, p.dp);
          ASSERT_TRUE(plain.converged) << taps << " " << D << " " << beta << " " << ReD;
          for (double first_C : first_Cs) {
            const Solution2003 s = SolveBore2003(k, p.qm, p.dp, first_C);
            ASSERT_TRUE(s.converged) << taps << " " << D << " " << beta << " " << ReD;
            EXPECT_NEAR(s.beta / plain.beta, 1, 1e-12)
                << taps << " " << D << " " << beta << " " << ReD << " " << first_C;
            EXPECT_NEAR(s.C / plain.C, 1, 1e-12);
            EXPECT_NEAR(s.beta / beta, 1, 1e-12);
            EXPECT_LE(s.iterations, 6);
            EXPECT_LE(s.iterations, plain.iterations);
            EXPECT_EQ(s.d, s.beta * D);
            // C belongs to beta, to rounding.
            EXPECT_NEAR(s.C / DischargeCoefficient2003(taps, s.beta, s.ReD, D), 1, 1e-15);
          }
        }
      }
    }
  }
}

TEST(Solve2003Test, NewtonStepsConvergeWhereThePlainIterationOscillates) {
  // Far above beta 0.75 C rises so steeply with beta that g' comes near -1 at the bore, or
  // below: the plain iteration swings about it and runs out of passes, the Newton steps find
  // it (D and D/2 taps above beta 0.96, flange taps above 0.975, in this pipe).
  const struct {
    TapType taps;
    double beta;
  } cases[] = {{kDAndDHalfTaps, 0.965}, {kDAndDHalfTaps, 0.97}, {kDAndDHalfTaps, 0.98},
               {kFlangeTaps, 0.98}, {kFlangeTaps, 0.985}};
  for (const auto& [taps, beta] : cases) {
    const Conditions2003 k{taps, 150, 900, 1e-3};
    {
      const BoreProblem p = ProblemFor(k, beta, 2e5);
      EXPECT_FALSE(PlainBore2003(k, p.qm, p.dp).converged) << taps << " " << beta;
      const Solution2003 s = SolveBore2003(k, p.qm, p.dp);
      ASSERT_TRUE(s.converged) << taps << " " << beta;
      EXPECT_NEAR(s.beta / beta, 1, 1e-12);
      EXPECT_NEAR(MassFlow2003(s.C, s.beta, s.d, p.dp, k.rho) / p.qm, 1, 1e-11);
    }
  }
}

TEST(Limits2003Test, EachLimitAtItsEdges) {
  struct Case {
    TapType taps;
    double d, D, beta, ReD;
    std::vector<Limit2003> failed;
    double reynolds_low;  // the bound reported for a Reynolds warning
  } cases[] = {
      {kCornerTaps, 12.5, 50, 0.25, 5000, {}, 0},
      {kCornerTaps, 12.49, 49.99, 0.2499, 4999, {Limit2003::kBore, Limit2003::kPipeDiameter,
                                                 Limit2003::kReynolds}, 5000},
      {kCornerTaps, 100, 1000, 0.1, 5000, {}, 0},
      {kCornerTaps, 100, 1000.01, 0.0999, 5000, {Limit2003::kPipeDiameter, Limit2003::kBeta}, 0},
      {kDAndDHalfTaps, 75, 100, 0.75, 9000, {}, 0},  // 16000 x 0.5625
      {kDAndDHalfTaps, 75.01, 100, 0.7501, 9000, {Limit2003::kBeta, Limit2003::kReynolds},
       16000 * 0.7501 * 0.7501},
      {kCornerTaps, 56, 100, 0.56, 5000, {}, 0},  // up to 0.56 the bound is 5000
      {kCornerTaps, 57, 100, 0.57, 5000, {Limit2003::kReynolds}, 16000 * 0.57 * 0.57},
      // Flange taps: 170 beta^2 D passes 5000 from D = 5000 / (170 x 0.5625) = 52.3 mm up.
      {kFlangeTaps, 37.5, 50, 0.75, 5000, {}, 0},
      {kFlangeTaps, 750, 1000, 0.75, 95625, {}, 0},
      {kFlangeTaps, 750, 1000, 0.75, 95624, {Limit2003::kReynolds}, 95625},
      {kFlangeTaps, 30, 60, 0.5, 4999, {Limit2003::kReynolds}, 5000},
      {kCornerTaps, NAN, NAN, NAN, NAN, {Limit2003::kBore, Limit2003::kPipeDiameter,
                                         Limit2003::kBeta, Limit2003::kReynolds}, 5000},
  };
  for (const Case& t : cases) {
    const std::vector<Warning2003> w = Limits2003Warnings(t.taps, t.d, t.D, t.beta, t.ReD);
    ASSERT_EQ(w.size(), t.failed.size()) << t.taps << " D " << t.D << " beta " << t.beta;
    for (size_t i = 0; i < w.size(); ++i) {
      EXPECT_EQ(w[i].limit, t.failed[i]);
      if (w[i].limit == Limit2003::kReynolds) {
        EXPECT_NEAR(*w[i].low, t.reynolds_low, 1e-9);
        EXPECT_FALSE(w[i].high);
      }
    }
  }
}

// The equation as written, every power by pow(): the evaluation from shared logarithms stays
// within a few units in the last place of it, far inside the iterations' 1e-12.
double PowerByPower2003(TapType taps, double beta, double ReD, double D) {
  const double L1 = taps == kDAndDHalfTaps ? 1 : taps == kFlangeTaps ? 25.4 / D : 0;
  const double L2 = taps == kDAndDHalfTaps ? 0.47 : taps == kFlangeTaps ? 25.4 / D : 0;
  const double A = std::pow(19000 * beta / ReD, 0.8);
  const double M2 = 2 * L2 / (1 - beta);
  const double b4 = std::pow(beta, 4);
  double C = 0.5961 + 0.0261 * beta * beta - 0.216 * std::pow(beta, 8) +
             0.000521 * std::pow(1e6 * beta / ReD, 0.7) +
             (0.0188 + 0.0063 * A) * std::pow(beta, 3.5) * std::pow(1e6 / ReD, 0.3) +
             (0.043 + 0.080 * std::exp(-10 * L1) - 0.123 * std::exp(-7 * L1)) * (1 - 0.11 * A) *
                 b4 / (1 - b4) -
             0.031 * (M2 - 0.8 * std::pow(M2, 1.1)) * std::pow(beta, 1.3);
  if (D < 71.12) C += 0.011 * (0.75 - beta) * (2.8 - D / 25.4);
  return C;
}

TEST(DischargeCoefficient2003Test, SharedLogarithmsKeepTheEquationsValue) {
  for (TapType taps : {kCornerTaps, kDAndDHalfTaps, kFlangeTaps}) {
    for (double beta = 0.02; beta < 0.99; beta += 0.0137) {
      for (double ReD = 500; ReD < 1e9; ReD *= 1.7) {
        for (double D : {25.0, 52.7, 71.12, 102.3, 304.7, 1200.0}) {
          const double expected = PowerByPower2003(taps, beta, ReD, D);
          EXPECT_NEAR(DischargeCoefficient2003(taps, beta, ReD, D), expected,
                      1e-14 * std::fabs(expected))
              << taps << " " << beta << " " << ReD << " " << D;
        }
      }
    }
  }
}

}  // namespace
}  // namespace orifice
