#include "sizing/calculate_case.h"

#include <cmath>

#include "materials/expansion_tables.h"
#include "sizing/discharge_coefficient.h"
#include "sizing/vena_contracta.h"

namespace orifice {
namespace {

using LD = long double;

constexpr LD kFlowConstant = 0.012522f;
// The legacy factor is 354 exactly, not 4e6 / (3600 pi) = 353.68.
constexpr LD kReynoldsFactor = 354.0f;

// A Reynolds number as the legacy sheet keeps it: stored, then cut to a whole multiple of 10.
// Truncation stays in floating point, so no magnitude (nor inf or NaN) can overflow.
float TruncatedReynolds(LD value) {
  const float stored = static_cast<float>(value);
  return static_cast<float>(truncl(stored / static_cast<LD>(10.0f)) * 10.0f);
}

}  // namespace

float PipeReynoldsNumber(float Qn, float GAMMAn, float Dt, float IITA) {
  return TruncatedReynolds(static_cast<LD>(Qn) * GAMMAn * kReynoldsFactor /
                           (static_cast<LD>(Dt) * IITA));
}

void CalculateCase(OrificeCase& c) {
  MeanExpansionCoefficient(c.PipeMaterial, c.T1, c.PipeExpansionCoeff);

  // Kilolitres pass unscaled; copied on every run so that an edited Kl/h flow takes effect.
  if (c.FlowUnit == kKilolitresPerHour) {
    c.Qnmax = c.QnmaxKl;
    c.Qnav = c.QnavKl;
  }

  c.Dt = static_cast<float>(((static_cast<LD>(c.T1) - 20) * c.PipeExpansionCoeff + 1) * c.D20);

  const LD flow_numerator = static_cast<LD>(c.Qnmax) * c.GAMMAn;
  const LD flow_denominator = sqrtl(static_cast<LD>(c.GAMMA1) * c.DP) * c.Dt * c.Dt * kFlowConstant;
  c.AB2 = static_cast<float>(flow_numerator / flow_denominator);

  c.REDmax = PipeReynoldsNumber(c.Qnmax, c.GAMMAn, c.Dt, c.IITA);
  c.REDav = PipeReynoldsNumber(c.Qnav, c.GAMMAn, c.Dt, c.IITA);

  // Both equations take the Reynolds number at the average flow. C and E of vena contracta
  // taps are the sheet's, set last.
  if (c.ITAP == kVenaContractaTaps) {
    VenaContractaCoefficient(c.REDav, c.Dt, c.AB2, c);
  } else if (c.ITAP >= kCornerTaps && c.ITAP <= kFlangeTaps) {
    DischargeCoefficient(c.ITAP, c.Dt, c.AB2, c.REDav, c);
  }

  MeanExpansionCoefficient(c.OrificeMaterial, c.T1, c.OrificeExpansionCoeff);
  c.dt = static_cast<float>(static_cast<LD>(c.Dt) * c.BETA);
  c.d20 = static_cast<float>(c.dt / ((static_cast<LD>(c.T1) - 20) * c.OrificeExpansionCoeff + 1));

  // Tap distances are measured from the entered diameter, not Dt. Corner and flange taps
  // keep whatever XU and XD held.
  if (c.ITAP == kVenaContractaTaps) {
    c.XDRatio = VenaContractaTapRatio(c.BETA);
    c.XU = c.D20;
    c.XD = static_cast<float>(static_cast<LD>(c.D20) * c.XDRatio);
  } else if (c.ITAP == kDAndDHalfTaps) {
    c.XU = c.D20;
    c.XD = static_cast<float>(static_cast<LD>(c.D20) * 0.5f);
  }

  c.PL = static_cast<float>(((1 - static_cast<LD>(c.AB2)) * c.DP) / (c.AB2 + static_cast<LD>(1)));

  const LD t = static_cast<LD>(c.T1) - 20;
  c.E1 = static_cast<float>(t * c.PipeExpansionCoeff * 2 + 1);
  c.E2 = static_cast<float>(t * c.OrificeExpansionCoeff * 2 + 1);

  // Nothing above reads C, E (tap type 4) or Qcal: the legacy program set them only when the
  // sheet was written, always after a calculation, so setting them here shows the same.
  CompleteSheetValues(c);
}

void CompleteSheetValues(OrificeCase& c) {
  if (c.ITAP == kVenaContractaTaps) {
    // A nominal 0.6 beside the flow coefficient of the vena contracta equation; C x E need
    // not equal ALPHA. BETA2 of 1 or more gives inf or NaN.
    c.C = 0.6f;
    c.E = static_cast<float>(1 / sqrtl(1 - static_cast<LD>(c.BETA2) * c.BETA2));
  }
  c.Qcal = static_cast<float>(sqrtl(static_cast<LD>(c.DP) * c.GAMMA1) * c.AB2 * c.Dt * c.Dt *
                              kFlowConstant / c.GAMMAn);
}

}  // namespace orifice
