#include "fields/output_fields.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <random>
#include <string>
#include <vector>
#include <limits>

#include <gtest/gtest.h>

#include "fields/decimal_expansion.h"

namespace orifice {
namespace {

struct RealCase {
  float value;
  int w, d;
  const char* text;
};

TEST(FormatRealTest, RoundsTheExactExpansionHalfUpToSevenSignificantDigits) {
  const RealCase cases[] = {
      {0.0934567f, 8, 5, "  .09346"},      // the ruling's example
      {0.6f, 8, 5, "  .60000"},            // no 0 before the point
      {0.0f, 8, 5, "  .00000"},
      {-0.000001f, 8, 5, "  .00000"},      // rounds to zero: no minus sign
      {12.3456f, 9, 3, "   12.346"},       // two integer digits, third decimal rounded half up
      {-30.0f, 7, 2, " -30.00"},
      {0.85f, 7, 4, "  .8500"},
      {12345.0f, 11, 1, "    12345.0"},
      {12345678.0f, 11, 1, " 12345680.0"}, // eighth significant digit prints as 0
      {99999.99f, 9, 3, "99999.990"},      // 99999.9921875: seven digits, the third decimal 0
      {100000.0f, 9, 3, "*********"},
      {1.0f, 9, 6, " 1.000000"},
      {1.0000001f, 9, 6, " 1.000000"},     // 1.00000012 keeps seven digits
      {2.5f, 3, 0, " 3."},                 // half up
      {0.4f, 3, 0, " 0."},                 // nothing else printed: a single 0
      {0.125f, 5, 2, "  .13"},             // exactly half rounds up
      {1e9f, 11, 1, "***********"},
      {999999936.0f, 11, 1, "999999900.0"},
      {0.05f, 4, 1, "  .1"},               // 0.0500000007 rounds up
      {0.049999997f, 4, 1, "  .0"},
  };
  for (const RealCase& c : cases) {
    EXPECT_EQ(FormatReal(c.value, c.w, c.d), c.text) << c.value << " F" << c.w << "." << c.d;
  }
}

TEST(FormatRealTest, NonFiniteValuesPrintAsAsterisks) {
  EXPECT_EQ(FormatReal(std::numeric_limits<float>::infinity(), 9, 3), "*********");
  EXPECT_EQ(FormatReal(-std::numeric_limits<float>::infinity(), 8, 5), "********");
  EXPECT_EQ(FormatReal(std::nanf(""), 11, 1), "***********");
}

TEST(ExpandExactlyTest, GivesEveryDigitOfTheBinaryValue) {
  char expected[200];
  const float values[] = {0.1f, 1e-45f, 3.4028235e38f, 0.012522f, 123.456f, 1.0f};
  for (float v : values) {
    ExactDecimal e = ExpandExactly(v);
    // %.150e of a float converted to double is exact in glibc: compare the digit strings.
    snprintf(expected, sizeof expected, "%.150e", static_cast<double>(v));
    std::string digits;
    for (const char* p = expected; *p && *p != 'e'; ++p)
      if (*p >= '0' && *p <= '9') digits += *p;
    digits.erase(digits.find_last_not_of('0') + 1);
    EXPECT_EQ(e.digits, digits) << v;
    EXPECT_EQ(e.exponent - 1, atoi(strchr(expected, 'e') + 1)) << v;
  }
}

float FromBits(uint32_t bits) {
  float f;
  std::memcpy(&f, &bits, sizeof f);
  return f;
}

// Every float of many random bit patterns, and of the range the sheet prints (1e-6 to 1e9)
// more densely, in every field of 0 to 9 decimals: the same text as from the expansion.
TEST(FormatRealTest, IsTheRoundedExactExpansionForRandomFloats) {
  std::mt19937 random(20261220);
  const uint32_t low = std::bit_cast<uint32_t>(1e-6f), high = std::bit_cast<uint32_t>(1e9f);
  for (int n = 0; n < 30000; ++n) {
    uint32_t bits = n % 2 ? random() : low + random() % (high - low);
    if (n % 4 == 3) bits |= 0x80000000u;
    const float v = FromBits(bits);
    for (int d = 0; d <= 9; ++d) {
      ASSERT_EQ(FormatReal(v, 16, d), FormatRealByExpansion(v, 16, d)) << v << " d=" << d;
    }
    ASSERT_EQ(FormatReal(v, 8, 5), FormatRealByExpansion(v, 8, 5)) << v;
  }
}

// Ties and carries at the seventh digit and at the last decimal, powers of ten and their
// neighbours, the smallest and largest floats.
TEST(FormatRealTest, IsTheRoundedExactExpansionAtTheEdges) {
  std::vector<float> values = {0.0f, -0.0f, 0.5f, 0.05f, 0.005f, 9.9999995f, 999999.95f,
                               99999.995f, 0.00049999997f, 0.0005f, 1.5f, 2.5f, 0.125f,
                               std::numeric_limits<float>::denorm_min(),
                               std::numeric_limits<float>::min(),
                               std::numeric_limits<float>::max()};
  for (int k = -45; k <= 38; ++k) {
    const float p = std::pow(10.0f, static_cast<float>(k));
    for (float v : {p, std::nextafter(p, 0.0f), std::nextafter(p, std::numeric_limits<float>::infinity())}) {
      values.push_back(v);
      values.push_back(v * 5);
      values.push_back(v * 9.9999995f);
    }
  }
  for (float v : values) {
    for (float signed_v : {v, -v}) {
      for (int d = 0; d <= 9; ++d) {
        EXPECT_EQ(FormatReal(signed_v, 16, d), FormatRealByExpansion(signed_v, 16, d))
            << signed_v << " d=" << d;
        EXPECT_EQ(FormatReal(signed_v, 6, d), FormatRealByExpansion(signed_v, 6, d))
            << signed_v << " d=" << d;
      }
    }
  }
}

TEST(FormatTextTest, PadsInFrontOrCuts) {
  EXPECT_EQ(FormatText("abc", 5), "  abc");
  EXPECT_EQ(FormatText("abcdef", 4), "abcd");
  EXPECT_EQ(FormatInteger(-12, 4), " -12");
  EXPECT_EQ(FormatInteger(123, 2), "**");
}

}  // namespace
}  // namespace orifice
