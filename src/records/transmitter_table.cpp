#include "records/transmitter_table.h"

#include <charconv>
#include <cmath>
#include <utility>

#include "fields/number_text.h"

namespace orifice {

TransmitterTable MakeTransmitterTable(double q_max, double dp, double range,
                                      std::string flow_unit, std::string dp_unit) {
  TransmitterTable table{std::move(flow_unit), std::move(dp_unit), range, {}};
  for (int percent = 0; percent <= 100; percent += 10) {
    TransmitterRow row;
    row.percent = percent;
    // Whole-number quotients, so that 100 % gives back q_max and dp exactly.
    row.flow = q_max * percent / 100;
    row.dp = dp * (percent * percent) / 10000;
    const double reading = row.dp / range;
    row.dp_percent = reading * 100;
    row.sqrt_output = 4 + 16 * std::sqrt(reading);
    row.linear_output = 4 + 16 * reading;
    table.rows.push_back(row);
  }
  return table;
}

double StandardRange(double dp) {
  if (!(dp > 0) || !std::isfinite(dp)) return dp;
  std::string text;
  AppendSignificant(dp, 5, &text);
  double wanted = dp;
  std::from_chars(text.data(), text.data() + text.size(), wanted);
  // The series in hundredths of a power of ten, from the decade below the value's.
  constexpr int kSeries[] = {100, 125, 160, 200, 250, 320, 400, 500, 630, 800};
  const int decade = static_cast<int>(std::floor(std::log10(wanted))) - 1;
  for (int k = decade; k <= decade + 2; ++k) {
    for (int hundredths : kSeries) {
      // A power of ten is exact; below 1 the hundredths are divided by one, so that 0.25
      // is the double nearest 0.25.
      const double value = k >= 2 ? hundredths * std::pow(10.0, k - 2)
                                  : hundredths / std::pow(10.0, 2 - k);
      if (value >= wanted * (1 - 1e-12)) return value;
    }
  }
  return wanted;  // not reached: the decade above holds a value above any in this one
}

}  // namespace orifice
