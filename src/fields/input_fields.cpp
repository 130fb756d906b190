#include "fields/input_fields.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <string>

namespace orifice {
namespace {

bool IsBlank(char c) { return c == ' ' || c == '\t'; }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }

std::string WithoutBlanks(std::string_view field) {
  std::string s;
  for (char c : field)
    if (!IsBlank(c)) s += c;
  return s;
}

// The usual field, read without a conversion through text: an optional sign and digits with
// at most one point, no blank and no exponent, at most 2^24 once leading zeros are dropped
// and at most 10 decimals (ShortDecimalValue). False for any other field.
bool ParseShortDecimal(std::string_view s, int d, float* value) {
  size_t i = 0;
  bool negative = false;
  if (i < s.size() && (s[i] == '+' || s[i] == '-')) negative = s[i++] == '-';
  uint32_t mantissa = 0;
  int decimals = 0;
  bool has_point = false;
  for (; i < s.size(); ++i) {
    char c = s[i];
    if (IsDigit(c)) {
      mantissa = mantissa * 10 + static_cast<uint32_t>(c - '0');
      if (mantissa > (1u << 24)) return false;
      if (has_point) ++decimals;
    } else if (c == '.' && !has_point) {
      has_point = true;
    } else {
      return false;
    }
  }
  if (!has_point) decimals = d;
  if (decimals < 0 || decimals >= static_cast<int>(std::size(kExactPowersOfTen))) return false;
  *value = ShortDecimalValue(mantissa, decimals, negative);
  return true;
}

}  // namespace

std::string_view TakeNumericField(std::string_view line, size_t* pos, int w) {
  size_t start = std::min(*pos, line.size());
  size_t end = std::min(line.size(), start + static_cast<size_t>(w));
  size_t comma = line.find(',', start);
  if (comma != std::string_view::npos && comma < end) {
    *pos = comma + 1;
    return line.substr(start, comma - start);
  }
  *pos = end;
  return line.substr(start, end - start);
}

std::string_view TakeTextField(std::string_view line, size_t* pos, int w) {
  size_t start = std::min(*pos, line.size());
  size_t end = std::min(line.size(), start + static_cast<size_t>(w));
  *pos = end;
  return line.substr(start, end - start);
}

InputError ParseIntegerField(std::string_view field, int32_t* value) {
  std::string s = WithoutBlanks(field);
  size_t i = 0;
  bool negative = false;
  if (i < s.size() && (s[i] == '+' || s[i] == '-')) negative = s[i++] == '-';
  int64_t magnitude = 0;
  bool overflow = false;
  for (; i < s.size(); ++i) {
    if (!IsDigit(s[i])) return InputError::kNotInteger;
    magnitude = magnitude * 10 + (s[i] - '0');
    if (magnitude > INT32_MAX) {
      overflow = true;
      magnitude = INT32_MAX;  // keep scanning for characters that are not digits
    }
  }
  if (overflow) return InputError::kIntegerOverflow;
  *value = static_cast<int32_t>(negative ? -magnitude : magnitude);
  return InputError::kNone;
}

InputError ParseRealField(std::string_view field, int d, float* value) {
  if (ParseShortDecimal(field, d, value)) return InputError::kNone;
  std::string s = WithoutBlanks(field);
  size_t i = 0;
  bool negative = false;
  if (i < s.size() && (s[i] == '+' || s[i] == '-')) negative = s[i++] == '-';
  std::string digits;  // mantissa digits, point removed
  long point_shift = 0;  // digits right of the point
  bool has_point = false;
  bool has_mantissa = false;  // a digit or a point
  for (; i < s.size(); ++i) {
    char c = s[i];
    if (IsDigit(c)) {
      digits += c;
      if (has_point) ++point_shift;
      has_mantissa = true;
    } else if (c == '.' && !has_point) {
      has_point = true;
      has_mantissa = true;
    } else {
      break;
    }
  }
  long exponent = 0;
  if (i < s.size()) {
    char c = s[i];
    bool letter = c == 'E' || c == 'e' || c == 'D' || c == 'd';
    if (!letter && c != '+' && c != '-') return InputError::kNotReal;
    if (!has_mantissa) return InputError::kNotReal;
    if (letter) ++i;
    bool exponent_negative = false;
    if (i < s.size() && (s[i] == '+' || s[i] == '-')) exponent_negative = s[i++] == '-';
    size_t first_digit = i;
    for (; i < s.size() && IsDigit(s[i]); ++i) {
      if (exponent < 100000) exponent = exponent * 10 + (s[i] - '0');
    }
    if (i == first_digit || i != s.size()) return InputError::kNotReal;
    if (exponent_negative) exponent = -exponent;
  }
  if (!has_point) point_shift = d;
  size_t nonzero = digits.find_first_not_of('0');
  if (nonzero == std::string::npos) {
    *value = negative ? -0.0f : 0.0f;
    return InputError::kNone;
  }
  // The exact decimal value, handed to strtof (correctly rounded, ties to even) as text.
  std::string text = negative ? "-" : "";
  text += digits.substr(nonzero);
  text += 'e';
  text += std::to_string(exponent - point_shift);
  long double wide = std::strtold(text.c_str(), nullptr);
  if (std::fabs(wide) > static_cast<long double>(FLT_MAX)) return InputError::kRealOverflow;
  *value = std::strtof(text.c_str(), nullptr);
  return InputError::kNone;
}

void StoreTextField(std::string_view field, Text20* value) {
  value->bytes.fill(' ');
  if (!field.empty()) std::memcpy(value->bytes.data(), field.data(), std::min(field.size(), value->bytes.size()));
}

InputError ReadFieldsFromLine(const Layout& layout, std::string_view line,
                              std::span<const FieldTarget> targets) {
  struct Converted {
    int32_t integer = 0;
    float real = 0;
    Text20 text;
  };
  Converted converted[Layout::kMaxItems];
  size_t pos = 0;
  size_t field = 0;
  for (const LayoutItem& item : layout) {
    if (!item.is_field()) continue;
    if (field == targets.size()) break;
    Converted& c = converted[field];
    InputError error = InputError::kNone;
    if (item.kind == LayoutItem::kInteger) {
      error = ParseIntegerField(TakeNumericField(line, &pos, item.width), &c.integer);
    } else if (item.kind == LayoutItem::kReal) {
      error = ParseRealField(TakeNumericField(line, &pos, item.width), item.decimals, &c.real);
    } else {
      StoreTextField(TakeTextField(line, &pos, item.width), &c.text);
    }
    if (error != InputError::kNone) return error;
    ++field;
  }
  for (size_t i = 0; i < field; ++i) {
    const FieldTarget& target = targets[i];
    if (auto* integer = std::get_if<int32_t*>(&target)) **integer = converted[i].integer;
    else if (auto* real = std::get_if<float*>(&target)) **real = converted[i].real;
    else *std::get<Text20*>(target) = converted[i].text;
  }
  return InputError::kNone;
}

}  // namespace orifice
