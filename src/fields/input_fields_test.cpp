#include "fields/input_fields.h"

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <random>
#include <string>

#include <gtest/gtest.h>

namespace orifice {
namespace {

// Reads `line` as BN,Iw or BN,Fw.d the way a read does: the field cut from column 1.
InputError ReadInt(std::string_view line, int32_t* v, int w = 2) {
  size_t pos = 0;
  return ParseIntegerField(TakeNumericField(line, &pos, w), v);
}
InputError ReadReal(std::string_view line, float* v, int w = 10, int d = 0) {
  size_t pos = 0;
  return ParseRealField(TakeNumericField(line, &pos, w), d, v);
}

TEST(IntegerFieldTest, ReadsTheFirstTwoColumns) {
  struct Case {
    std::string_view line;
    InputError error;
    int32_t value;
  } cases[] = {
      {"", InputError::kNone, 0},        {"3", InputError::kNone, 3},
      {" 3", InputError::kNone, 3},      {"3 ", InputError::kNone, 3},
      {"12", InputError::kNone, 12},     {"123", InputError::kNone, 12},
      {"-1", InputError::kNone, -1},     {"1,", InputError::kNone, 1},
      {"12x", InputError::kNone, 12},    {"3 x", InputError::kNone, 3},
      {"+", InputError::kNone, 0},       {"-", InputError::kNone, 0},
      {"\t2", InputError::kNone, 2},     {"a", InputError::kNotInteger, 0},
      {"1a", InputError::kNotInteger, 0}, {"1.", InputError::kNotInteger, 0},
      {"1-", InputError::kNotInteger, 0}, {std::string_view("\0" "1", 2), InputError::kNotInteger, 0},
  };
  for (const Case& c : cases) {
    int32_t v = -99;
    EXPECT_EQ(ReadInt(c.line, &v), c.error) << c.line;
    if (c.error == InputError::kNone) {
      EXPECT_EQ(v, c.value) << c.line;
    }
  }
}

TEST(IntegerFieldTest, OverflowsAboveTheLargest32BitMagnitude) {
  int32_t v = 0;
  EXPECT_EQ(ReadInt("2147483647", &v, 10), InputError::kNone);
  EXPECT_EQ(v, 2147483647);
  EXPECT_EQ(ReadInt("2147483648", &v, 10), InputError::kIntegerOverflow);
  EXPECT_EQ(ReadInt("-2147483648", &v, 11), InputError::kIntegerOverflow);
  EXPECT_EQ(ReadInt("99999999999x", &v, 12), InputError::kNotInteger);
}

TEST(RealFieldTest, ReadsTheFirstTenColumns) {
  struct Case {
    const char* line;
    InputError error;
    float value;
  } cases[] = {
      {"", InputError::kNone, 0.0f},          {"1 500", InputError::kNone, 1500.0f},
      {"2.5", InputError::kNone, 2.5f},       {"25", InputError::kNone, 25.0f},
      {"1.5e3", InputError::kNone, 1500.0f},  {"1.5D3", InputError::kNone, 1500.0f},
      {"1.5+3", InputError::kNone, 1500.0f},  {"1.5-3", InputError::kNone, 0.0015f},
      {"1.5E+3", InputError::kNone, 1500.0f}, {"-.5", InputError::kNone, -0.5f},
      {"+", InputError::kNone, 0.0f},         {".", InputError::kNone, 0.0f},
      {"-.", InputError::kNone, 0.0f},        {".E5", InputError::kNone, 0.0f},
      {"12345678901", InputError::kNone, 1234567890.0f},
      {"1E-50", InputError::kNone, 0.0f},     {"1\t0", InputError::kNone, 10.0f},
      {"37.5,9", InputError::kNone, 37.5f},
      {"12ab", InputError::kNotReal, 0},      {"1.2.3", InputError::kNotReal, 0},
      {"E5", InputError::kNotReal, 0},        {"1.5E", InputError::kNotReal, 0},
      {"1.5+", InputError::kNotReal, 0},      {"1.5E3x", InputError::kNotReal, 0},
      {"1E39", InputError::kRealOverflow, 0}, {"-1E39", InputError::kRealOverflow, 0},
      {"3.5E38", InputError::kRealOverflow, 0},
  };
  for (const Case& c : cases) {
    float v = -99;
    EXPECT_EQ(ReadReal(c.line, &v), c.error) << c.line;
    if (c.error == InputError::kNone) {
      EXPECT_EQ(v, c.value) << c.line;
    }
  }
}

TEST(RealFieldTest, ConvertsStraightToTheNearestFloat) {
  float v = 0;
  // 1.00000005960464477539 lies exactly between two floats: ties to even gives 1.
  ASSERT_EQ(ReadReal("1.00000005960464477539", &v, 30), InputError::kNone);
  EXPECT_EQ(v, 1.0f);
  // Just above the tie: the upper neighbour (a conversion through double would tie to 1).
  ASSERT_EQ(ReadReal("1.000000059604644775391", &v, 30), InputError::kNone);
  EXPECT_EQ(v, std::nextafter(1.0f, 2.0f));
  // Without a point the last d digits are decimals.
  ASSERT_EQ(ReadReal("125", &v, 10, 2), InputError::kNone);
  EXPECT_EQ(v, 1.25f);
  ASSERT_EQ(ReadReal("3.40282346e38", &v, 20), InputError::kNone);
  EXPECT_EQ(v, 3.40282346e38f);
  ASSERT_EQ(ReadReal("1E-40", &v), InputError::kNone);  // subnormal: no error
  EXPECT_EQ(v, 1e-40f);
}

// The reading of a plain decimal field, by the definition: the digits and the power of ten
// handed to strtof as text.
float NearestFloat(std::string_view digits, bool negative, long shift) {
  std::string text = (negative ? "-" : "") + std::string(digits) + "e" + std::to_string(-shift);
  return std::strtof(text.c_str(), nullptr);
}

uint32_t Bits(float f) {
  uint32_t b;
  std::memcpy(&b, &f, sizeof b);
  return b;
}

// Fields of up to 12 digits with a sign, leading zeros and a point anywhere, or none with
// d decimals: exactly the float strtof gives, for every one of many random fields.
TEST(RealFieldTest, PlainDecimalsAreTheNearestFloat) {
  std::mt19937_64 random(20261220);
  for (int n = 0; n < 300000; ++n) {
    const int count = 1 + static_cast<int>(random() % 12);
    std::string digits;
    for (int i = 0; i < count; ++i) {
      // Mostly small digits, so that many fields sit near the 2^24 limit of the fast path.
      digits += static_cast<char>('0' + random() % (random() % 2 ? 10 : 3));
    }
    const int point = static_cast<int>(random() % (count + 2)) - 1;  // -1: none
    const int d = static_cast<int>(random() % 4);
    const int sign = static_cast<int>(random() % 3);
    std::string field = sign == 0 ? "" : sign == 1 ? "-" : "+";
    long shift = d;
    if (point < 0) {
      field += digits;
    } else {
      field += digits.substr(0, point) + "." + digits.substr(point);
      shift = count - point;
    }
    float v = -99;
    ASSERT_EQ(ParseRealField(field, d, &v), InputError::kNone) << field;
    ASSERT_EQ(Bits(v), Bits(NearestFloat(digits, sign == 1, shift))) << field << " d=" << d;
  }
}

// Ties, the neighbours of 2^24 and the largest decimals of the fast path.
TEST(RealFieldTest, PlainDecimalsAtTheirEdges) {
  const char* fields[] = {"16777216", "16777217", "16777218", "16777219", "167772.17",
                          "1677721.7", "0.0000000001", "0.00000000001", "1.6777217",
                          "-16777217", "33554431", "33554433", "8388609.5", "8388608.5",
                          "0000000016777217", "16777217.0000", "9999999999", "0.9999999999"};
  for (const char* field : fields) {
    std::string digits;
    long shift = 0;
    bool point = false;
    bool negative = field[0] == '-';
    for (const char* c = field; *c; ++c) {
      if (*c == '.') point = true;
      else if (*c != '-') {
        digits += *c;
        if (point) ++shift;
      }
    }
    float v = -99;
    ASSERT_EQ(ParseRealField(field, 0, &v), InputError::kNone) << field;
    EXPECT_EQ(Bits(v), Bits(NearestFloat(digits, negative, shift))) << field;
  }
}

TEST(TextFieldTest, KeepsTwentyBytesAsTyped) {
  Text20 t;
  size_t pos = 0;
  StoreTextField(TakeTextField("abc", &pos, 20), &t);
  EXPECT_EQ(t.view(), "abc                 ");
  pos = 0;
  StoreTextField(TakeTextField("  1234567890123456789012345", &pos, 20), &t);
  EXPECT_EQ(t.view(), "  123456789012345678");
  // A two-byte character straddling the last column is cut in the middle.
  pos = 0;
  StoreTextField(TakeTextField("1234567890123456789\x83\x41", &pos, 20), &t);
  EXPECT_EQ(t.view(), "1234567890123456789\x83");
}

}  // namespace
}  // namespace orifice
