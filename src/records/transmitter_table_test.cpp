/*
 * Checks the transmitter table against values worked by hand, its end rows against the exact
 * inputs, and the choice of the standard range on both sides of its steps.
 */
#include "records/transmitter_table.h"

#include <gtest/gtest.h>

namespace orifice {
namespace {

TEST(TransmitterTableTest, ElevenRowsOnTheSquareLawReadOnTheCalibratedRange) {
  TransmitterTable table = MakeTransmitterTable(50, 2000, 2500, "m3/h", "mmH2O");
  EXPECT_EQ(table.flow_unit, "m3/h");
  EXPECT_EQ(table.dp_unit, "mmH2O");
  EXPECT_EQ(table.range, 2500);
  ASSERT_EQ(table.rows.size(), 11u);
  // At 10 % the differential pressure is 2000 x 0.01 = 20, which is 0.8 % of 2500. The linear
  // output is 4 + 16 x 0.008 = 4.128 mA and the square-root one 4 + 16 x 0.08944 = 5.431 mA.
  const struct {
    int percent;
    double flow, dp, dp_percent, sqrt_output, linear_output;
  } expected[] = {
      {0, 0, 0, 0, 4, 4},          {10, 5, 20, 0.8, 5.431, 4.128},
      {50, 25, 500, 20, 11.155, 7.2}, {100, 50, 2000, 80, 18.311, 16.8},
  };
  for (const auto& e : expected) {
    const TransmitterRow& row = table.rows[e.percent / 10];
    EXPECT_EQ(row.percent, e.percent);
    EXPECT_DOUBLE_EQ(row.flow, e.flow) << e.percent << " %";
    EXPECT_DOUBLE_EQ(row.dp, e.dp) << e.percent << " %";
    EXPECT_NEAR(row.dp_percent, e.dp_percent, 1e-12) << e.percent << " %";
    // The expected outputs are rounded to three decimals, hence the wider tolerance.
    EXPECT_NEAR(row.sqrt_output, e.sqrt_output, 5e-4) << e.percent << " %";
    EXPECT_NEAR(row.linear_output, e.linear_output, 1e-12) << e.percent << " %";
  }
  // On a range of exactly the maximum DP, the full flow is 20 mA from either transmitter, and
  // the square-root one goes with the flow: 12 mA at half of it.
  TransmitterTable exact = MakeTransmitterTable(50, 2500, 2500, "m3/h", "mmH2O");
  EXPECT_DOUBLE_EQ(exact.rows[10].sqrt_output, 20);
  EXPECT_DOUBLE_EQ(exact.rows[10].linear_output, 20);
  // Half the flow gives a quarter of the range: 4 + 16 x 0.5 = 12 mA, against 4 + 16 x 0.25 = 8
  // mA.
  EXPECT_DOUBLE_EQ(exact.rows[5].sqrt_output, 12);
  EXPECT_DOUBLE_EQ(exact.rows[5].linear_output, 8);
}

TEST(TransmitterTableTest, FullScaleIsTheGivenValuesExactly) {
  // Values that no sum of tenths reaches exactly.
  for (double q_max : {0.3, 77.7, 123456.789}) {
    for (double dp : {0.1, 1000.0 / 3, 2222.2}) {
      TransmitterTable table = MakeTransmitterTable(q_max, dp, StandardRange(dp), "Kl/h", "mmH2O");
      // Compared without a tolerance, since the 100 % row must give back the inputs themselves.
      EXPECT_EQ(table.rows.back().flow, q_max);
      EXPECT_EQ(table.rows.back().dp, dp);
      EXPECT_EQ(table.rows.front().flow, 0);
      EXPECT_EQ(table.rows.front().dp, 0);
    }
  }
}

TEST(TransmitterTableTest, TheStandardRangeIsTheNextPreferredNumberAtOrAbove) {
  // Five significant digits decide the close cases: 25.0004 becomes 25 and stays there, while
  // 25.001 keeps its last digit and moves up to 32. 8.1 is above the last step of its decade and
  // goes to 10.
  const struct {
    double dp, range;
  } cases[] = {
      {2500, 2500},       {2498.3, 2500},   {2500.4, 3200},   {24.5, 25},
      {25.000001, 25},    {25.0004, 25},    {25.001, 32},     {0.2498, 0.25},
      {1, 1},             {1.01, 1.25},     {8.1, 10},        {9.99999, 10},
      {631, 800},         {6300, 6300},     {0.0033, 0.004},  {123456, 125000},
      {1e-5, 1e-5},
  };
  for (const auto& c : cases) EXPECT_DOUBLE_EQ(StandardRange(c.dp), c.range) << c.dp;
  // Zero has no logarithm to find a decade from, so it comes back unchanged.
  EXPECT_EQ(StandardRange(0), 0);
}

}  // namespace
}  // namespace orifice
