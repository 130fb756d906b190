#include "sample_case.h"

#include <algorithm>

#include "sizing/calculate_case.h"

namespace orifice::testing {

Text20 MakeText20(std::string_view text) {
  Text20 t;
  t.bytes.fill(' ');
  std::copy_n(text.begin(), std::min(text.size(), t.bytes.size()), t.bytes.begin());
  return t;
}

OrificeCase WaterConditions(TapType ITAP) {
  OrificeCase c;
  c.ITAP = ITAP;
  c.FlowUnit = kCubicMetresPerHour;
  c.Qnmax = 50;
  c.Qnav = 37.5f;
  c.GAMMA1 = 972;
  c.GAMMAn = 1000;
  c.T1 = 80;
  c.P1 = 3;
  c.IITA = 0.36f;
  c.PipeMaterial = SS41P;
  c.OrificeMaterial = SUS304;
  c.D20 = 102.3f;
  c.DP = 2500;
  return c;
}

OrificeCase SampleCase(TapType ITAP, std::string_view tag) {
  OrificeCase c = WaterConditions(ITAP);
  c.TagNo = MakeText20(tag);
  c.SerialNo = MakeText20("J-2026-0001-SERIAL-N");
  c.FluidName = MakeText20("HOT WATER TO THE BOI");
  CalculateCase(c);
  return c;
}

}  // namespace orifice::testing
