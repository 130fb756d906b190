// The table a transmitter is set by: at 0, 10, ... 100 % of the maximum flow, the flow, the
// differential pressure (an orifice's goes with the square of the flow) and what a
// transmitter calibrated from 0 to its upper range value reads and sends.
#pragma once

#include <string>
#include <vector>

namespace orifice {

struct TransmitterRow {
  int percent;           // of the maximum flow: 0, 10, ... 100
  double flow;           // percent / 100 x the maximum flow
  double dp;             // (percent / 100)^2 x the differential pressure at the maximum flow
  double dp_percent;     // dp / range x 100: the reading of the calibrated range
  double sqrt_output;    // mA, 4 + 16 sqrt(dp / range): a square-root transmitter's output,
                         // which goes with the flow
  double linear_output;  // mA, 4 + 16 dp / range: a linear transmitter's, which goes with dp
};

struct TransmitterTable {
  std::string flow_unit;  // UTF-8 unit texts as the sheet gives them: "m3/h", "mmH2O"
  std::string dp_unit;
  double range = 0;       // the upper range value of the calibrated range, in dp_unit
  std::vector<TransmitterRow> rows;
};

// The eleven rows for maximum flow `q_max` at differential pressure `dp`, from 0 % to 100 %
// in steps of 10, read on a range from 0 to `range` (> 0, in the unit of `dp`); row 10 holds
// `q_max` and `dp` exactly.
TransmitterTable MakeTransmitterTable(double q_max, double dp, double range,
                                      std::string flow_unit, std::string dp_unit);

// The standard ranges a differential pressure transmitter is calibrated to: the preferred
// numbers of the R10 series, 1, 1.25, 1.6, 2, 2.5, 3.2, 4, 5, 6.3 and 8 times a power of ten,
// in the unit the differential pressure is given in (2500 mmH2O, 25 kPa, 0.25 bar).
// The smallest of them at or above `dp` (> 0 and finite; else `dp` itself), `dp` taken to 5
// significant digits, so that a value given as 25 that reads back as 25.000001 keeps 25.
double StandardRange(double dp);

}  // namespace orifice
