#include "records/transmitter_table.h"

#include <utility>

namespace orifice {

TransmitterTable MakeTransmitterTable(double q_max, double dp, std::string flow_unit,
                                      std::string dp_unit) {
  TransmitterTable table{std::move(flow_unit), std::move(dp_unit), {}};
  for (int percent = 0; percent <= 100; percent += 10) {
    // Whole-number quotients, so that 100 % gives back q_max and dp exactly.
    table.rows.push_back({percent, q_max * percent / 100, dp * (percent * percent) / 10000});
  }
  return table;
}

}  // namespace orifice
