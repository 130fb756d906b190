// The table a transmitter is set by: the differential pressure at 0, 10, ... 100 % of the
// maximum flow. An orifice's differential pressure goes with the square of the flow.
#pragma once

#include <string>
#include <vector>

namespace orifice {

struct TransmitterRow {
  int percent;  // of the maximum flow: 0, 10, ... 100
  double flow;  // percent / 100 × the maximum flow
  double dp;    // (percent / 100)² × the differential pressure at the maximum flow
};

struct TransmitterTable {
  std::string flow_unit;  // UTF-8 unit texts as the sheet gives them: "m3/h", "mmH2O"
  std::string dp_unit;
  std::vector<TransmitterRow> rows;
};

// The eleven rows for maximum flow `q_max` at differential pressure `dp`, from 0 % to 100 %
// in steps of 10; row 10 holds `q_max` and `dp` exactly.
TransmitterTable MakeTransmitterTable(double q_max, double dp, std::string flow_unit,
                                      std::string dp_unit);

}  // namespace orifice
