#include "records/cell_values.h"

#include <locale.h>
#include <stdlib.h>

#include <cerrno>
#include <cmath>
#include <iterator>
#include <limits>
#include <string>

#include "case/acceptance.h"
#include "fields/input_fields.h"
#include "materials/material_catalogue.h"

namespace orifice {
namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }
char AsciiLower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

bool EqualsIgnoringAsciiCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    if (AsciiLower(a[i]) != AsciiLower(b[i])) return false;
  }
  return true;
}

std::string_view FromUtf8(std::u8string_view s) {
  return {reinterpret_cast<const char*>(s.data()), s.size()};
}

// Read in the C locale, whatever the program's locale is: a decimal point is always ".".
#ifdef _WIN32
// The Windows program never leaves the C locale, and MinGW's strtod and strtold are its own
// correctly rounded ones (not the Microsoft C runtime's).
long double ReadLongDouble(const std::string& digits) { return strtold(digits.c_str(), nullptr); }
double ReadDouble(const std::string& digits) { return strtod(digits.c_str(), nullptr); }
#else
locale_t CLocale() {
  static locale_t locale = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(0));
  return locale;
}
long double ReadLongDouble(const std::string& digits) {
  return strtold_l(digits.c_str(), nullptr, CLocale());
}
double ReadDouble(const std::string& digits) { return strtod_l(digits.c_str(), nullptr, CLocale()); }
#endif

}  // namespace

bool IsStrictNumber(std::string_view s) {
  size_t i = 0;
  if (i < s.size() && (s[i] == '+' || s[i] == '-')) ++i;
  size_t digits = 0;
  bool point = false;
  for (; i < s.size(); ++i) {
    if (IsDigit(s[i])) {
      ++digits;
    } else if (s[i] == '.' && !point) {
      point = true;
    } else {
      break;
    }
  }
  if (digits == 0) return false;
  if (i < s.size() && (s[i] == 'e' || s[i] == 'E')) {
    ++i;
    if (i < s.size() && (s[i] == '+' || s[i] == '-')) ++i;
    size_t first = i;
    while (i < s.size() && IsDigit(s[i])) ++i;
    if (i == first) return false;
  }
  return i == s.size();
}

NumberReading ReadNumberCell(std::string_view cell, const ColumnUnit& unit, float* value) {
  std::string_view text = TrimBlanks(cell);
  if (!IsStrictNumber(text)) return NumberReading::kNotNumber;
  if (unit.factor == 1.0L) {
    // The dialog's own reading of an F10.0 answer, on text that it reads the same way.
    float v = 0;
    if (ParseRealField(text, 0, &v) != InputError::kNone) return NumberReading::kOutOfRange;
    *value = v;
    return NumberReading::kOk;
  }
  std::string digits(text);
  errno = 0;
  long double v = ReadLongDouble(digits);
  if (errno == ERANGE && std::isinf(v)) return NumberReading::kOutOfRange;
  float f = static_cast<float>(v * unit.factor);
  if (std::isinf(f)) return NumberReading::kOutOfRange;
  *value = f;
  return NumberReading::kOk;
}

NumberReading ReadDoubleCell(std::string_view cell, double* value) {
  std::string_view text = TrimBlanks(cell);
  if (!IsStrictNumber(text)) return NumberReading::kNotNumber;
  std::string digits(text);
  errno = 0;
  double v = ReadDouble(digits);
  if (std::isinf(v)) return NumberReading::kOutOfRange;
  *value = v;
  return NumberReading::kOk;
}

bool ReadCodeCell(std::string_view cell, int32_t* code) {
  std::string_view text = TrimBlanks(cell);
  if (text.size() == 1 && IsDigit(text[0])) {  // the usual code: one digit
    *code = text[0] - '0';
    return true;
  }
  size_t i = 0;
  bool negative = false;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
  if (i == text.size()) return false;
  int64_t magnitude = 0;
  for (; i < text.size(); ++i) {
    if (!IsDigit(text[i])) return false;
    magnitude = magnitude * 10 + (text[i] - '0');
    if (magnitude > int64_t{std::numeric_limits<int32_t>::max()} + 1) return false;
  }
  int64_t v = negative ? -magnitude : magnitude;
  if (v > std::numeric_limits<int32_t>::max()) return false;
  *code = static_cast<int32_t>(v);
  return true;
}

bool ReadTapTypeCell(std::string_view cell, TapType* tap) {
  std::string_view text = TrimBlanks(cell);
  int32_t code = 0;
  if (ReadCodeCell(text, &code)) {
    if (!kTapTypeRange.Accepts(code)) return false;
    *tap = static_cast<TapType>(code);
    return true;
  }
  // The names of the tap box. Its "−" is Shift-JIS 0x817C, which reaches UTF-8 as U+2212
  // (MINUS SIGN) or U+FF0D (FULLWIDTH HYPHEN-MINUS) depending on the converter; typed with
  // an input method the word is written with "ー" (U+30FC).
  static const struct {
    std::u8string_view name;
    TapType tap;
  } kNames[] = {
      {u8"コ−ナ−タップ", kCornerTaps},  {u8"コ－ナ－タップ", kCornerTaps},
      {u8"コーナータップ", kCornerTaps},  {u8"Ｄ・Ｄ／２タップ", kDAndDHalfTaps},
      {u8"フランジタップ", kFlangeTaps},  {u8"縮　流　タップ", kVenaContractaTaps},
      {u8"縮　流タップ", kVenaContractaTaps},
  };
  for (const auto& entry : kNames) {
    if (text == FromUtf8(entry.name)) {
      *tap = entry.tap;
      return true;
    }
  }
  static const struct {
    std::string_view name;
    TapType tap;
  } kEnglish[] = {
      {"corner", kCornerTaps},  {"d-d/2", kDAndDHalfTaps},
      {"d and d/2", kDAndDHalfTaps}, {"flange", kFlangeTaps},
      {"vena-contracta", kVenaContractaTaps},
  };
  for (const auto& entry : kEnglish) {
    if (EqualsIgnoringAsciiCase(text, entry.name)) {
      *tap = entry.tap;
      return true;
    }
  }
  return false;
}

bool ReadMaterialCell(std::string_view cell, MaterialCode* material) {
  std::string_view text = TrimBlanks(cell);
  int32_t code = 0;
  if (ReadCodeCell(text, &code)) {
    if (!kMaterialCodeRange.Accepts(code)) return false;
    *material = static_cast<MaterialCode>(code);
    return true;
  }
  for (const MaterialEntry& entry : MaterialCatalogue()) {
    if (EqualsIgnoringAsciiCase(text, entry.designation)) {
      *material = entry.code;
      return true;
    }
  }
  return false;
}

bool IsIsoDateCell(std::string_view cell) { return IsIsoDate(TrimBlanks(cell)); }

}  // namespace orifice
