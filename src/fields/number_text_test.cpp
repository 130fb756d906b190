#include "fields/number_text.h"

#include <algorithm>
#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace orifice {
namespace {

constexpr double kInf = std::numeric_limits<double>::infinity();
constexpr double kNan = std::numeric_limits<double>::quiet_NaN();

// What the C library's printf writes. MinGW's writes glibc's texts but for a NaN, which it
// writes without its sign: the NaNs are checked on their own, against glibc's texts.
template <typename... Args>
std::string Printed(const char* format, Args... args) {
  const int length = std::snprintf(nullptr, 0, format, args...);
  std::string text(static_cast<size_t>(length) + 1, '\0');
  std::snprintf(text.data(), text.size(), format, args...);
  text.pop_back();
  return text;
}

std::string Fixed(double value, int decimals) {
  std::string text = "[";  // appended after what is there
  AppendFixed(value, decimals, &text);
  return text.substr(1);
}

std::string Significant(double value, int digits) {
  std::string text = "[";
  AppendSignificant(value, digits, &text);
  return text.substr(1);
}

std::string SignedPercent(double value, int decimals) {
  std::string text = "[";
  AppendSignedPercent(value, decimals, &text);
  return text.substr(1);
}

// Exact ties in binary (0.125, 2.5), values just off a tie in binary (2.675 is below it,
// 1.005 too), carries through every digit (9.9995, 999.5), either sign and zero, the largest
// and smallest doubles, whole numbers beyond 2^64, and the infinities.
const std::vector<double>& Table() {
  static const std::vector<double> values = {
      0.0,     -0.0,    0.125,   0.375,   -0.125,  2.5,     3.5,      0.5,      1.5,
      -0.5,    -2.5,    2.675,   1.005,   0.045,   1e-3,    -1e-3,    9.9995,   999.5,
      99999.95, 0.1,    1.0 / 3, -2.0 / 3, 123.456, 1234567.0, 12345678.0, 0.000123456789,
      1e20,    -1e20,   1e22,    1.2345678901234567e21, 9007199254740993.0, 4503599627370495.5,
      1e300,   -1.7976931348623157e308, 5e-324,  -5e-324, 2.2250738585072014e-308, 1e-300,
      0.93,    100000.0, 1e-5,   0.0001,  0.00001234, 1e15, 1e16,  1e17,     9.5e-5,
      kInf,    -kInf,
  };
  return values;
}

TEST(NumberTextTest, FixedIsPrintfs) {
  for (double value : Table()) {
    for (int decimals = 0; decimals <= 20; ++decimals) {
      EXPECT_EQ(Fixed(value, decimals), Printed("%.*f", decimals, value)) << value << " " << decimals;
    }
  }
  // The ties printf resolves to the even digit, and the carries.
  EXPECT_EQ(Fixed(0.125, 2), "0.12");
  EXPECT_EQ(Fixed(0.375, 2), "0.38");
  EXPECT_EQ(Fixed(2.5, 0), "2");
  EXPECT_EQ(Fixed(-0.5, 0), "-0");
  EXPECT_EQ(Fixed(-1e-3, 2), "-0.00");
  EXPECT_EQ(Fixed(999.5, 0), "1000");
  EXPECT_EQ(Fixed(1e20, 1), "100000000000000000000.0");
  EXPECT_EQ(Fixed(kNan, 2), "nan");
  EXPECT_EQ(Fixed(-kNan, 0), "-nan");
}

TEST(NumberTextTest, SignificantIsPrintfs) {
  for (double value : Table()) {
    for (int digits = 0; digits <= 20; ++digits) {
      EXPECT_EQ(Significant(value, digits), Printed("%.*g", digits, value)) << value << " " << digits;
    }
  }
  EXPECT_EQ(Significant(12345678.0, 7), "1.234568e+07");
  EXPECT_EQ(Significant(0.5, 7), "0.5");
  EXPECT_EQ(Significant(9.5e-5, 1), "0.0001");  // rounds up to the exponent -4: fixed
  EXPECT_EQ(Significant(9999999.5, 7), "1e+07");
  EXPECT_EQ(Significant(kNan, 7), "nan");
  EXPECT_EQ(Significant(-kNan, 7), "-nan");
}

TEST(NumberTextTest, SignedPercentIsPrintfs) {
  for (double value : Table()) {
    for (int decimals = 0; decimals <= 6; ++decimals) {
      EXPECT_EQ(SignedPercent(value, decimals), Printed("%+.*f%%", decimals, value)) << value << " " << decimals;
    }
  }
  EXPECT_EQ(SignedPercent(0.0, 3), "+0.000%");
  EXPECT_EQ(SignedPercent(-0.0, 3), "-0.000%");
  EXPECT_EQ(SignedPercent(-0.0004, 3), "-0.000%");
  EXPECT_EQ(SignedPercent(1.2345, 3), "+1.234%");  // 1.2345 is below the tie
  EXPECT_EQ(SignedPercent(kNan, 3), "+nan%");
  EXPECT_EQ(SignedPercent(-kNan, 3), "-nan%");
}

std::string SignificantFixed(double value, int digits, bool trim = false) {
  std::string text = "[";
  AppendSignificantFixed(value, digits, trim, &text);
  return text.substr(1);
}

TEST(NumberTextTest, SignificantFixedIsTheRoundedValueWithoutAnExponent) {
  for (double value : Table()) {
    if (!std::isfinite(value) || value == 0) continue;
    for (int digits = 1; digits <= 9; ++digits) {
      for (bool trim : {false, true}) {
        const std::string text = SignificantFixed(value, digits, trim);
        EXPECT_EQ(text.find_first_of("eE"), std::string::npos) << value << " " << digits;
        // The same number as printf's rounding to that many significant digits.
        EXPECT_EQ(std::strtod(text.c_str(), nullptr),
                  std::strtod(Printed("%.*e", digits - 1, value).c_str(), nullptr))
            << value << " " << digits << " " << text;
        if (trim && text.find('.') != std::string::npos) {
          EXPECT_NE(text.back(), '0') << text;
        }
      }
    }
  }
  const struct {
    double value;
    int digits;
    bool trim;
    const char* text;
  } cases[] = {
      {0.902612, 4, false, "0.9026"},   {228799.45, 4, false, "228800"},
      {1e8, 4, false, "100000000"},     {0.00012344, 4, false, "0.0001234"},
      {0.75, 4, false, "0.7500"},       {0.75, 4, true, "0.75"},
      {50, 4, true, "50"},              {0.23f, 4, true, "0.23"},
      {9999.6, 4, false, "10000"},      {0.99996, 4, false, "1.000"},
      {-27.2149, 4, false, "-27.21"},   {12.5, 0, true, "10"},
      {0.0, 4, false, "0"},             {kInf, 4, false, "inf"},
      {kNan, 4, true, "nan"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(SignificantFixed(c.value, c.digits, c.trim), c.text) << c.value << " " << c.digits;
  }
}

// The digits of the rounded value set around the point are printf's "%.*f" at the decimals
// the rounded value's significant digits need (the exponent of its "%.*e"), trimmed as asked:
// every table value, any bit pattern, quantities of a few digits and values just below a
// carry into a new place, at every count of digits.
TEST(NumberTextTest, SignificantFixedIsPrintfsFixedAtTheRoundedValuesDecimals) {
  auto printed = [](double value, int digits, bool trim) {
    const std::string scientific = Printed("%.*e", digits - 1, value);
    const int exponent = std::atoi(scientific.c_str() + scientific.find('e') + 1);
    const int decimals = digits - 1 - exponent;
    if (decimals < 0) {
      // printf writes every digit of the whole part: the rounded digits, then zeros.
      std::string text = scientific.substr(0, scientific.find('e'));
      text.erase(std::remove(text.begin(), text.end(), '.'), text.end());
      return text + std::string(static_cast<size_t>(-decimals), '0');
    }
    std::string text = Printed("%.*f", decimals, value);
    if (trim && decimals > 0) {
      text.erase(text.find_last_not_of('0') + 1);
      if (text.back() == '.') text.pop_back();
    }
    return text;
  };
  std::vector<double> values;
  for (double value : Table()) {
    if (std::isfinite(value) && value != 0) values.push_back(value);
  }
  std::mt19937_64 random(20261222);
  std::uniform_real_distribution<double> exponent(-12.0, 25.0);
  for (int i = 0; i < 3000; ++i) {
    double any = std::bit_cast<double>(random());
    if (!std::isfinite(any)) any = std::bit_cast<double>(std::bit_cast<uint64_t>(any) ^ (uint64_t{1} << 62));
    const double quantity = std::pow(10.0, exponent(random));
    const double power = std::pow(10.0, static_cast<int>(random() % 30) - 10);
    values.insert(values.end(), {any, -quantity, std::round(quantity * 1000.0) / 1000.0,
                                 static_cast<double>(static_cast<float>(quantity)),
                                 std::nextafter(power, 0.0), power * (1 - 4e-6)});
  }
  int failures = 0;
  for (double value : values) {
    if (value == 0) continue;
    for (int digits = 1; digits <= 17; ++digits) {
      for (bool trim : {false, true}) {
        const std::string written = SignificantFixed(value, digits, trim);
        const std::string expected = printed(value, digits, trim);
        if (written != expected && ++failures <= 10) {
          ADD_FAILURE() << value << " " << digits << " " << trim << ": " << written << ", not " << expected;
        }
      }
    }
  }
  EXPECT_EQ(failures, 0);
}

// Random values as the sheets and the messages print them: any bit pattern, and quantities of
// a few digits, through the precisions in use.
TEST(NumberTextTest, RandomValuesArePrintfs) {
  std::mt19937_64 random(20261221);
  std::uniform_real_distribution<double> exponent(-8.0, 12.0);
  int failures = 0;
  auto expect = [&failures](const std::string& written, const std::string& printed) {
    if (written != printed && ++failures <= 10) ADD_FAILURE() << written << ", not " << printed;
  };
  for (int i = 0; i < 20000; ++i) {
    double any = std::bit_cast<double>(random());
    // A NaN (checked above) becomes a number: its top exponent bit cleared.
    if (std::isnan(any)) any = std::bit_cast<double>(std::bit_cast<uint64_t>(any) ^ (uint64_t{1} << 62));
    const double quantity = std::pow(10.0, exponent(random));
    const double rounded = std::round(quantity * 1000.0) / 1000.0;
    const auto single = static_cast<double>(static_cast<float>(quantity));
    for (double value : {any, quantity, -rounded, single}) {
      const int decimals = static_cast<int>(random() % 8);
      expect(Fixed(value, decimals), Printed("%.*f", decimals, value));
      expect(Significant(value, 7), Printed("%.7g", value));
      expect(Significant(value, decimals + 1), Printed("%.*g", decimals + 1, value));
      expect(SignedPercent(value, 3), Printed("%+.3f%%", value));
    }
  }
  EXPECT_EQ(failures, 0);
}

TEST(NumberTextTest, AppendsAfterWhatIsThere) {
  std::string text = "Q = ";
  AppendFixed(1.25, 1, &text);
  text += ", ";
  AppendSignedPercent(-0.25, 3, &text);
  text += ", ";
  AppendSignificant(static_cast<double>(0.93f), 7, &text);
  text += ", ";
  AppendShortestNumber(0.93f, &text);
  EXPECT_EQ(text, "Q = 1.2, -0.250%, 0.93, 0.93");  // 1.25 is a tie: to the even 2
}

template <typename T>
std::string Shortest(T value) {
  char text[kShortestNumberBufferSize];
  return std::string(text, WriteShortestNumber(value, text));
}

template <typename T>
std::string AppendedShortest(T value) {
  std::string text = "[";
  AppendShortestNumber(value, &text);
  return text.substr(1);
}

template <typename T>
std::string ByToChars(T value) {
  char text[64];
  return std::string(text, std::to_chars(text, text + sizeof text, value).ptr);
}

// The shortest decimal: to_chars' text, which reads back to the value; "nan" for any NaN.
TEST(NumberTextTest, ShortestIsToCharsAndReadsBack) {
  for (double value : Table()) {
    const auto single = static_cast<float>(value);
    EXPECT_EQ(Shortest(value), ByToChars(value)) << value;
    EXPECT_EQ(Shortest(single), ByToChars(single)) << value;
    EXPECT_EQ(AppendedShortest(value), Shortest(value));
    EXPECT_EQ(AppendedShortest(single), Shortest(single));
    EXPECT_EQ(std::bit_cast<uint64_t>(std::strtod(Shortest(value).c_str(), nullptr)), std::bit_cast<uint64_t>(value));
    EXPECT_EQ(std::bit_cast<uint32_t>(std::strtof(Shortest(single).c_str(), nullptr)), std::bit_cast<uint32_t>(single));
  }
  EXPECT_EQ(Shortest(0.93f), "0.93");
  EXPECT_EQ(Shortest(static_cast<double>(0.93f)), "0.9300000071525574");
  EXPECT_EQ(Shortest(1e8f), "1e+08");
  EXPECT_EQ(Shortest(-0.0), "-0");
  for (double nan : {kNan, -kNan}) {
    EXPECT_EQ(Shortest(nan), "nan");
    EXPECT_EQ(Shortest(static_cast<float>(nan)), "nan");
    EXPECT_EQ(AppendedShortest(nan), "nan");
    EXPECT_EQ(AppendedShortest(static_cast<float>(nan)), "nan");
  }
  EXPECT_EQ(Shortest(kInf), "inf");
  EXPECT_EQ(Shortest(-static_cast<float>(kInf)), "-inf");
  EXPECT_EQ(AppendedShortest(-kInf), "-inf");
}

}  // namespace
}  // namespace orifice
