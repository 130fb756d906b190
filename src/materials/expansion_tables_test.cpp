#include "materials/expansion_tables.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <vector>

namespace orifice {
namespace {

float Alpha(MaterialCode material, float temperature) {
  float alpha = -1;
  MeanExpansionCoefficient(material, temperature, alpha);
  return alpha;
}

// Each table as the legacy listing gives it: the upper bounds and the coefficient of every row.
struct Listing {
  MaterialCode material;
  std::vector<float> bounds;
  std::vector<float> alphas;
};

const std::vector<float> k20DegreeBounds = {0,   20,  40,  60,  80,  100, 120, 140, 160,
                                            180, 200, 220, 240, 260, 280, 300, 320};

std::vector<Listing> Listings() {
  std::vector<float> ss41p_bounds = k20DegreeBounds;
  ss41p_bounds.insert(ss41p_bounds.end(), {340, 400, 500});
  return {
      {SS41P, ss41p_bounds,
       {10.8e-6f, 10.96e-6f, 11.1e-6f, 11.23e-6f, 11.36e-6f, 11.5e-6f, 11.63e-6f,
        11.77e-6f, 11.91e-6f, 12.08e-6f, 12.25e-6f, 12.4e-6f, 12.56e-6f, 12.7e-6f,
        12.85e-6f, 12.99e-6f, 13.13e-6f, 13.28e-6f, 13.9e-6f, 14.3e-6f, 14.7e-6f}},
      {SCPH2, k20DegreeBounds,
       {12.4e-6f, 12.49e-6f, 12.6e-6f, 12.71e-6f, 12.81e-6f, 13.14e-6f, 13.24e-6f, 13.35e-6f,
        13.43e-6f, 13.5e-6f, 13.57e-6f, 13.68e-6f, 13.79e-6f, 13.9e-6f, 13.97e-6f, 14.04e-6f,
        14.12e-6f, 14.19e-6f}},
      {FC20, k20DegreeBounds,
       {9.8e-6f, 9.9e-6f, 10.01e-6f, 10.12e-6f, 10.23e-6f, 10.34e-6f, 10.44e-6f, 10.55e-6f,
        10.66e-6f, 10.77e-6f, 10.87e-6f, 10.98e-6f, 11.09e-6f, 11.2e-6f, 11.35e-6f, 11.49e-6f,
        11.64e-6f, 11.78e-6f}},
      {SUS410, k20DegreeBounds,
       {9.55e-6f, 9.62e-6f, 9.69e-6f, 9.76e-6f, 9.84e-6f, 9.91e-6f, 9.98e-6f, 10.05e-6f,
        10.16e-6f, 10.27e-6f, 10.38e-6f, 10.48e-6f, 10.59e-6f, 10.7e-6f, 10.81e-6f, 10.92e-6f,
        11.02e-6f, 11.32e-6f}},
      {SUS310, k20DegreeBounds,
       {13.55e-6f, 13.62e-6f, 13.69e-6f, 13.76e-6f, 13.83e-6f, 13.91e-6f, 13.98e-6f, 14.05e-6f,
        14.19e-6f, 14.34e-6f, 14.48e-6f, 14.56e-6f, 14.63e-6f, 14.7e-6f, 14.85e-6f, 14.99e-6f,
        15.14e-6f, 15.28e-6f}},
      {SUS304, {-73, -17.8f, 21, 100, 316, 538},
       {13.3e-6f, 14.8e-6f, 15.7e-6f, 17.3e-6f, 17.8e-6f, 18.4e-6f, 18.9e-6f}},
      {SUS316, {0, 100, 315, 538, 650},
       {15.8e-6f, 16.0e-6f, 16.2e-6f, 17.5e-6f, 18.5e-6f, 20.0e-6f}},
      {HC, {100, 315, 427, 538}, {11.3e-6f, 12.7e-6f, 13.1e-6f, 13.4e-6f, 14.0e-6f}},
      {TITAN, {}, {8.4e-6f}},
  };
}

TEST(MeanExpansionCoefficientTest, EveryBoundBelongsToTheRowThatEndsThere) {
  const float inf = std::numeric_limits<float>::infinity();
  for (const Listing& t : Listings()) {
    ASSERT_EQ(t.alphas.size(), t.bounds.size() + 1) << t.material;
    for (size_t i = 0; i < t.bounds.size(); ++i) {
      float bound = t.bounds[i];
      EXPECT_EQ(Alpha(t.material, bound), t.alphas[i]) << t.material << " at " << bound;
      EXPECT_EQ(Alpha(t.material, std::nextafter(bound, inf)), t.alphas[i + 1])
          << t.material << " just above " << bound;
      EXPECT_EQ(Alpha(t.material, std::nextafter(bound, -inf)), t.alphas[i])
          << t.material << " just below " << bound;
    }
    // The first and last rows reach as far as the temperature goes.
    EXPECT_EQ(Alpha(t.material, -1e30f), t.alphas.front()) << t.material;
    EXPECT_EQ(Alpha(t.material, -inf), t.alphas.front()) << t.material;
    EXPECT_EQ(Alpha(t.material, 1e30f), t.alphas.back()) << t.material;
    EXPECT_EQ(Alpha(t.material, inf), t.alphas.back()) << t.material;
  }
}

TEST(MeanExpansionCoefficientTest, KeepsTheLegacyValues) {
  struct Case {
    MaterialCode material;
    float temperature;
    float alpha;
  } cases[] = {
      {SS41P, 0, 10.8e-6f},     {SS41P, 20, 10.96e-6f},   {SS41P, 1000, 14.7e-6f},
      {SCPH2, 500, 14.19e-6f},  {SCPH2, 80, 12.81e-6f},   {SCPH2, 80.5f, 13.14e-6f},
      {SUS410, 321, 11.32e-6f}, {SUS304, -300, 13.3e-6f}, {SUS304, -73, 13.3e-6f},
      {SUS304, -17.8f, 14.8e-6f}, {SUS304, 21, 15.7e-6f}, {SUS304, 600, 18.9e-6f},
      {SUS316, 0, 15.8e-6f},    {SUS316, 0.5f, 16.0e-6f}, {SUS316, 900, 20.0e-6f},
      {HC, -50, 11.3e-6f},      {HC, 0, 11.3e-6f},        {HC, 100, 11.3e-6f},
      {HC, 700, 14.0e-6f},      {TITAN, -200, 8.4e-6f},   {TITAN, 0, 8.4e-6f},
      {TITAN, 20, 8.4e-6f},     {TITAN, 1000, 8.4e-6f},
  };
  for (const Case& c : cases)
    EXPECT_EQ(Alpha(c.material, c.temperature), c.alpha) << c.material << " at " << c.temperature;
  EXPECT_EQ(Alpha(SS41P, std::nextafter(20.0f, 100.0f)), 11.1e-6f);
}

TEST(MeanExpansionCoefficientTest, ConstantsAreTheSinglesNearestTheDecimals) {
  // Bit patterns from an exact rational rounding of the decimals.
  auto bits = [](float f) { return std::bit_cast<uint32_t>(f); };
  EXPECT_EQ(bits(Alpha(SS41P, 0)), 0x373531a6u);  // 10.8e-6
  // The bound -17.8 is the single nearest -17.8: that value itself stays in row 2, the next
  // single above it is in row 3.
  EXPECT_EQ(bits(-17.8f), 0xc18e6666u);
  EXPECT_EQ(Alpha(SUS304, std::bit_cast<float>(0xc18e6666u)), 14.8e-6f);
  EXPECT_EQ(Alpha(SUS304, std::bit_cast<float>(0xc18e6665u)), 15.7e-6f);
}

TEST(MeanExpansionCoefficientTest, ACodeOutsideTheCatalogueLeavesAlphaAsItWas) {
  for (int code : {0, 10, -1, 0x10001}) {
    float alpha = 123.0f;
    MeanExpansionCoefficient(MaterialCode(code), 20, alpha);
    EXPECT_EQ(alpha, 123.0f) << code;
  }
}

// Each table's range runs from its first to its last bound, and over 20 deg C; the
// coefficient changes inside it and nowhere outside.
TEST(ExpansionTableRangeTest, FromTheFirstToTheLastBoundAndOver20Degrees) {
  const struct {
    MaterialCode material;
    float low, high;
  } cases[] = {
      {SS41P, 0, 500},   {SCPH2, 0, 320},  {FC20, 0, 320},      {SUS410, 0, 320}, {SUS310, 0, 320},
      {SUS304, -73, 538}, {SUS316, 0, 650}, {HC, 20, 538},
  };
  for (const auto& c : cases) {
    float low = 0, high = 0;
    ASSERT_TRUE(ExpansionTableRange(c.material, &low, &high)) << c.material;
    EXPECT_EQ(low, c.low) << c.material;
    EXPECT_EQ(high, c.high) << c.material;
    // Beyond the range the edge rows hold.
    EXPECT_EQ(Alpha(c.material, std::nextafter(c.low, -1e9f)), Alpha(c.material, -1000));
    EXPECT_EQ(Alpha(c.material, std::nextafter(c.high, 1e9f)), Alpha(c.material, 5000));
    // At its top bound the last row is not yet reached.
    EXPECT_NE(Alpha(c.material, c.high), Alpha(c.material, 5000)) << c.material;
  }
  float low = 0, high = 0;
  EXPECT_FALSE(ExpansionTableRange(TITAN, &low, &high));  // one coefficient for all
  EXPECT_FALSE(ExpansionTableRange(MaterialCode(0), &low, &high));
  EXPECT_FALSE(ExpansionTableRange(MaterialCode(10), &low, &high));
}

}  // namespace
}  // namespace orifice
