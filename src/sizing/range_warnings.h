// The applicability range check as data: which ranges of its flow equations a sized case
// violates, with the value tested and the limits it broke. Nothing here writes; the console
// check and every other front end write their texts from this list.
#pragma once

#include <array>
#include <cstddef>
#include <optional>
#include <string_view>

#include "case/orifice_case.h"

namespace orifice {

// The tests, keyed as the legacy warnings are: W1 to W5 for corner, D and D/2 and flange
// taps (the discharge-coefficient equation), V1 to V3 for vena contracta taps.
enum class RangeTest {
  kW1PipeDiameter,   // Dt, 50 to 1000 mm (corner) or 50 to 760 mm (D and D/2, flange)
  kW2Bore,           // dt, at least 12.5 mm
  kW3CornerBeta,     // BETA, 0.23 to 0.80 (corner)
  kW4Beta,           // BETA, 0.20 to 0.75 (D and D/2, flange)
  kW5Reynolds,       // REDav, the band's lower limit or 1260 BETA^2 Dt, to 1e8
  kV1PipeDiameter,   // D20, 50 to 760 mm
  kV2Beta,           // BETA, 0.1 to 0.8
  kV3Reynolds,       // REDav, 6000 to 1e7
};

// "W1" ... "V3".
std::string_view RangeTestKey(RangeTest test);
// The symbol of the value tested: "Dt", "dt", "BETA", "REDav", "D20".
std::string_view RangeTestSymbol(RangeTest test);

// One violated range. The limits are inclusive single-precision constants (Rmin of D and D/2
// and flange taps is computed from the case and stored to single); a test with one bound
// only (the bore) has no `high`.
struct RangeWarning {
  RangeTest test;
  float value;
  std::optional<float> low;
  std::optional<float> high;
};

// The warnings of one case in the order of the tests; at most four.
class RangeWarnings {
 public:
  void Add(const RangeWarning& warning) { items_[size_++] = warning; }
  const RangeWarning* begin() const { return items_.data(); }
  const RangeWarning* end() const { return items_.data() + size_; }
  size_t size() const { return size_; }
  bool empty() const { return size_ == 0; }
  const RangeWarning& operator[](size_t i) const { return items_[i]; }

 private:
  std::array<RangeWarning, 4> items_{};
  size_t size_ = 0;
};

// The four tests of corner, D and D/2 and flange taps, always all four, in order: bore, pipe
// diameter, diameter ratio, Reynolds number at the average flow. Dt and dt in mm at the
// operating temperature. A NaN fails every test it enters.
RangeWarnings ApplicabilityWarnings(TapType ITAP, float Dt, float dt, float BETA, float REDav);

// The three tests of vena contracta taps, in order: the entered pipe diameter D20 (mm), the
// diameter ratio, the Reynolds number at the average flow. No bore test.
RangeWarnings VenaContractaWarnings(float D20, float BETA, float REDav);

// The tests of the case's tap type: vena contracta taps for ITAP 4, the others for any other
// value. Reads the stored results of CalculateCase.
RangeWarnings CheckRanges(const OrificeCase& c);

}  // namespace orifice
