#include "fields/shortest_decimal.h"

#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <initializer_list>
#include <limits>
#include <random>
#include <string>
#include <type_traits>

#include <gtest/gtest.h>

namespace orifice {
namespace {

template <typename T>
std::string Written(T value) {
  char text[kShortestDecimalBufferSize];
  return std::string(text, WriteShortestDecimal(value, text));
}

template <typename T>
std::string ByToChars(T value) {
  char text[64];
  return std::string(text, std::to_chars(text, text + sizeof text, value).ptr);
}

// The first differences, not all of them: a wrong rule fails thousands of values.
template <typename T, typename Bits>
void ExpectSameAsToChars(Bits bits, int* failures) {
  const T value = std::bit_cast<T>(bits);
  const std::string expected = ByToChars(value);
  if (Written(value) == expected) return;
  if (++*failures <= 10) {
    ADD_FAILURE() << "bits " << std::hex << bits << ": " << Written(value) << ", not " << expected;
  }
}

template <typename T>
constexpr T kInf = std::numeric_limits<T>::infinity();

TEST(ShortestDecimalTest, ChoosesFixedOrScientificAsToCharsDoes) {
  struct Case {
    double value;
    const char* text;
  };
  const Case cases[] = {
      {1e4, "10000"},      {1e5, "1e+05"},        {123456.0, "123456"}, {1234567e5, "123456700000"},
      {1.5e-7, "1.5e-07"}, {0.001, "0.001"},      {1e-4, "1e-04"},     {1e-5, "1e-05"},
      {0.00012, "0.00012"}, {1.2e-5, "1.2e-05"},  {1e22, "1e+22"},      {5e-324, "5e-324"},
      {-0.0, "-0"},         {0.0, "0"},           {1.7976931348623157e308, "1.7976931348623157e+308"},
      {9007199254740993.0, "9007199254740992"},   // 2^53 + 1 is no double
      {0.1, "0.1"},         {-2.5, "-2.5"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Written(c.value), c.text) << c.text;
    EXPECT_EQ(Written(c.value), ByToChars(c.value)) << c.text;
  }
  // A whole float in fixed notation is its exact integer, not the shortest digits and zeros.
  EXPECT_EQ(Written(123456792.0f), "123456792");
  EXPECT_EQ(ByToChars(123456792.0f), "123456792");
}

// Each way the digits are laid out: whole parts of one to seventeen digits, fractions of one
// to sixteen, zeros after the point, trailing zeros of the digits, either sign.
TEST(ShortestDecimalTest, LaysOutTheDigitsAsToCharsDoes) {
  struct FloatCase {
    float value;
    const char* text;
  };
  const FloatCase float_cases[] = {
      {7.0f, "7"},           {-42.0f, "-42"},         {999.0f, "999"},           {1000.0f, "1000"},
      {99999.0f, "99999"},   {100000.0f, "1e+05"},    {201750.0f, "201750"},     {16777216.0f, "16777216"},
      {1.5f, "1.5"},         {-77.88768f, "-77.88768"}, {878.8506f, "878.8506"}, {1234.5f, "1234.5"},
      {12345.67f, "12345.67"}, {1234567.9f, "1234567.9"}, {0.7010128f, "0.7010128"}, {0.1f, "0.1"},
      {0.00012345678f, "0.00012345678"}, {1.13e-05f, "1.13e-05"}, {-3.4028235e38f, "-3.4028235e+38"},
      {1e-38f, "1e-38"},     {1.1754944e-38f, "1.1754944e-38"}, {123456789.0f, "123456792"},
      {0.30000001f, "0.3"},  {8.0f, "8"},             {0.5f, "0.5"},             {1048576.0f, "1048576"},
  };
  for (const FloatCase& c : float_cases) {
    EXPECT_EQ(Written(c.value), c.text) << c.text;
    EXPECT_EQ(Written(c.value), ByToChars(c.value)) << c.text;
  }
  struct DoubleCase {
    double value;
    const char* text;
  };
  const DoubleCase double_cases[] = {
      {5000.0, "5000"},
      {201566.85363588756, "201566.85363588756"},
      {0.5576806494376602, "0.5576806494376602"},
      {-1353.1429463642191, "-1353.1429463642191"},
      {1.2345678901234567, "1.2345678901234567"},
      {12345678901234.568, "12345678901234.568"},
      {0.00012345678901234567, "0.00012345678901234567"},
      {4503599627370495.5, "4503599627370495.5"},
      {9007199254740991.0, "9007199254740991"},
      {123456789012345680.0, "123456789012345680"},
      {1e21, "1e+21"},
      {1.2345678901234567e21, "1234567890123456774144"},  // its exact digits, beyond 2^64
      {2.2250738585072014e-308, "2.2250738585072014e-308"},
      {-1.5e300, "-1.5e+300"},
      {1.0000000000000002, "1.0000000000000002"},
  };
  for (const DoubleCase& c : double_cases) {
    EXPECT_EQ(Written(c.value), c.text) << c.text;
    EXPECT_EQ(Written(c.value), ByToChars(c.value)) << c.text;
  }
}

TEST(ShortestDecimalTest, WritesTheValuesThatAreNoNumber) {
  EXPECT_EQ(Written(kInf<float>), "inf");
  EXPECT_EQ(Written(-kInf<double>), "-inf");
  for (float value : {kInf<float>, -kInf<float>, std::nanf(""), -std::nanf(""), -0.0f}) {
    EXPECT_EQ(Written(value), ByToChars(value));
    EXPECT_EQ(Written(double{value}), ByToChars(double{value}));
  }
}

// The number of values unlike to_chars among `edges`, every power of two and of ten the type
// holds, and their neighbours: the ends of the rounding intervals are where rules differ.
template <typename T>
int EdgeFailures(std::initializer_list<T> edges) {
  using Bits = std::conditional_t<sizeof(T) == 4, uint32_t, uint64_t>;
  using Limits = std::numeric_limits<T>;
  constexpr Bits kSign = Bits{1} << (8 * sizeof(T) - 1);
  int failures = 0;
  for (T edge : edges) {
    const Bits bits = std::bit_cast<Bits>(edge);
    for (Bits near = bits - 2; near != bits + 3; ++near) {
      ExpectSameAsToChars<T>(near, &failures);
      ExpectSameAsToChars<T>(near | kSign, &failures);
    }
  }
  for (int e = Limits::min_exponent - Limits::digits; e < Limits::max_exponent; ++e) {
    const Bits bits = std::bit_cast<Bits>(std::ldexp(T{1}, e));
    for (Bits near = bits - 1; near != bits + 2; ++near) ExpectSameAsToChars<T>(near, &failures);
  }
  for (int e = Limits::min_exponent10 - Limits::max_digits10 + 1; e <= Limits::max_exponent10; ++e) {
    const std::string text = "1e" + std::to_string(e);
    T power;
    if constexpr (sizeof(T) == 4) {
      power = std::strtof(text.c_str(), nullptr);
    } else {
      power = std::strtod(text.c_str(), nullptr);
    }
    const Bits bits = std::bit_cast<Bits>(power);
    for (Bits near = bits - 1; near != bits + 2; ++near) ExpectSameAsToChars<T>(near, &failures);
  }
  return failures;
}

TEST(ShortestDecimalTest, FloatEdgesAreThoseOfToChars) {
  using Limits = std::numeric_limits<float>;
  EXPECT_EQ(EdgeFailures<float>({Limits::denorm_min(), Limits::min(), Limits::max(),
                                 Limits::epsilon(), 16777216.0f, 16777218.0f, 1e10f, 3.4e38f,
                                 1e-45f, 0.3f, 2.2f}),
            0);
}

TEST(ShortestDecimalTest, DoubleEdgesAreThoseOfToChars) {
  using Limits = std::numeric_limits<double>;
  EXPECT_EQ(EdgeFailures<double>({Limits::denorm_min(), Limits::min(), Limits::max(),
                                  Limits::epsilon(), 9007199254740992.0, 1e22, 1e23,
                                  2.2250738585072009e-308, 0.3, 5e-324}),
            0);
}

TEST(ShortestDecimalTest, RandomFloatsAreThoseOfToChars) {
  std::mt19937 random(20261221);
  int failures = 0;
  // Any bit pattern, then values such as the results hold: a few digits, then arithmetic.
  for (int i = 0; i < 200000; ++i) ExpectSameAsToChars<float>(static_cast<uint32_t>(random()), &failures);
  std::uniform_real_distribution<float> exponent(-8.0f, 10.0f);
  std::uniform_int_distribution<int> digits(1, 9);
  for (int i = 0; i < 100000; ++i) {
    const float magnitude = std::pow(10.0f, exponent(random));
    const float rounded = std::round(magnitude * 1000.0f) / 1000.0f;
    ExpectSameAsToChars<float>(std::bit_cast<uint32_t>(i % 2 == 0 ? magnitude : rounded), &failures);
    ExpectSameAsToChars<float>(std::bit_cast<uint32_t>(static_cast<float>(digits(random)) * 0.1f), &failures);
  }
  EXPECT_EQ(failures, 0);
}

TEST(ShortestDecimalTest, RandomDoublesAreThoseOfToChars) {
  std::mt19937_64 random(20261221);
  int failures = 0;
  for (int i = 0; i < 200000; ++i) ExpectSameAsToChars<double>(random(), &failures);
  std::uniform_real_distribution<double> exponent(-10.0, 22.0);
  for (int i = 0; i < 100000; ++i) {
    const double magnitude = std::pow(10.0, exponent(random));
    ExpectSameAsToChars<double>(std::bit_cast<uint64_t>(magnitude), &failures);
    // Short decimals and whole numbers: the fixed notation and its exact integers.
    ExpectSameAsToChars<double>(std::bit_cast<uint64_t>(std::round(magnitude * 100.0) / 100.0), &failures);
    ExpectSameAsToChars<double>(std::bit_cast<uint64_t>(std::round(magnitude)), &failures);
  }
  EXPECT_EQ(failures, 0);
}

}  // namespace
}  // namespace orifice
