#include "records/transmitter_table.h"

#include <gtest/gtest.h>

namespace orifice {
namespace {

TEST(TransmitterTableTest, ElevenRowsOnTheSquareLaw) {
  TransmitterTable table = MakeTransmitterTable(50, 2500, "m3/h", "mmH2O");
  EXPECT_EQ(table.flow_unit, "m3/h");
  EXPECT_EQ(table.dp_unit, "mmH2O");
  ASSERT_EQ(table.rows.size(), 11u);
  const struct {
    int percent;
    double flow, dp;
  } expected[] = {{0, 0, 0},       {10, 5, 25},      {20, 10, 100},   {30, 15, 225},
                  {40, 20, 400},   {50, 25, 625},    {60, 30, 900},   {70, 35, 1225},
                  {80, 40, 1600},  {90, 45, 2025},   {100, 50, 2500}};
  for (size_t i = 0; i < table.rows.size(); ++i) {
    EXPECT_EQ(table.rows[i].percent, expected[i].percent);
    EXPECT_DOUBLE_EQ(table.rows[i].flow, expected[i].flow) << expected[i].percent << " %";
    EXPECT_DOUBLE_EQ(table.rows[i].dp, expected[i].dp) << expected[i].percent << " %";
  }
}

TEST(TransmitterTableTest, FullScaleIsTheGivenValuesExactly) {
  // Values that no sum of tenths reaches exactly.
  for (double q_max : {0.3, 77.7, 123456.789}) {
    for (double dp : {0.1, 1000.0 / 3, 2222.2}) {
      TransmitterTable table = MakeTransmitterTable(q_max, dp, "Kl/h", "mmH2O");
      EXPECT_EQ(table.rows.back().flow, q_max);
      EXPECT_EQ(table.rows.back().dp, dp);
      EXPECT_EQ(table.rows.front().flow, 0);
      EXPECT_EQ(table.rows.front().dp, 0);
    }
  }
}

}  // namespace
}  // namespace orifice
