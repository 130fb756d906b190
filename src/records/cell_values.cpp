#include "records/cell_values.h"

#include <locale.h>
#include <stdlib.h>

#include <bit>
#include <cerrno>
#include <cmath>
#include <iterator>
#include <limits>
#include <string>

#include "case/acceptance.h"
#include "fields/input_fields.h"
#include "fields/number_text.h"
#include "materials/material_catalogue.h"
#include "records/plain_number_cell.h"
#include "records/text_folding.h"

namespace orifice {
namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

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

namespace {

// The cell's number with a decimal point: a decimal comma made a point; "" (not a number)
// for a cell with a point or with more than one comma when the separator is a comma.
std::string_view WithDecimalPoint(std::string_view text, bool decimal_comma, std::string* storage) {
  if (!decimal_comma) return text;
  if (text.find('.') != std::string_view::npos) return {};
  const size_t comma = text.find(',');
  if (comma == std::string_view::npos) return text;
  if (text.find(',', comma + 1) != std::string_view::npos) return {};
  storage->assign(text);
  (*storage)[comma] = '.';
  return *storage;
}

// True for a strict number whose digits are all zeros: 0, -0.000, 0e5.
bool IsZeroNumber(std::string_view s) {
  for (char c : s) {
    if (c == 'e' || c == 'E') break;
    if (c >= '1' && c <= '9') return false;
  }
  return true;
}

}  // namespace

NumberReading ReadNumberCell(std::string_view cell, const ColumnUnit& unit, float* value,
                             long double density, bool decimal_comma) {
  // The usual cell the quicker way (records/plain_number_cell.h).
  if (unit.IsOwn() && !decimal_comma && ReadPlainNumberCell(cell, value)) return NumberReading::kOk;
  std::string point;
  std::string_view text = WithDecimalPoint(TrimBlanks(cell), decimal_comma, &point);
  if (!IsStrictNumber(text)) return NumberReading::kNotNumber;
  if (unit.IsOwn()) {
    // The dialog's own reading of an F10.0 answer, on text that it reads the same way.
    float v = 0;
    if (ParseRealField(text, 0, &v) != InputError::kNone) return NumberReading::kOutOfRange;
    if (v == 0 && !IsZeroNumber(text)) return NumberReading::kUnderflow;
    *value = v;
    return NumberReading::kOk;
  }
  std::string digits(text);
  errno = 0;
  long double v = ReadLongDouble(digits);
  if (errno == ERANGE && std::isinf(v)) return NumberReading::kOutOfRange;
  long double own = v * unit.factor + unit.offset;
  if (unit.density == UnitDensity::kDivideByReference) own /= density;
  if (unit.density == UnitDensity::kTimesOperating) own *= density;
  float f = static_cast<float>(own);
  if (std::isinf(f)) return NumberReading::kOutOfRange;
  if (f == 0 && own != 0) return NumberReading::kUnderflow;
  *value = f;
  return NumberReading::kOk;
}

long double InUnit(float stored, const ColumnUnit& unit, long double density) {
  long double own = stored;
  if (unit.density == UnitDensity::kDivideByReference) own *= density;
  if (unit.density == UnitDensity::kTimesOperating) own /= density;
  return (own - unit.offset) / unit.factor;
}

void AppendInUnit(float stored, const ColumnUnit& unit, long double density, std::string* out) {
  if (unit.IsOwn() || !std::isfinite(stored)) {
    AppendShortestNumber(stored, out);
    return;
  }
  const double value = static_cast<double>(InUnit(stored, unit, density));
  std::string text;
  for (int digits = 1; digits <= 17; ++digits) {
    text.clear();
    AppendSignificantFixed(value, digits, true, &text);
    float back = 0;
    if (ReadNumberCell(text, unit, &back, density) == NumberReading::kOk &&
        std::bit_cast<uint32_t>(back) == std::bit_cast<uint32_t>(stored)) {
      break;
    }
  }
  *out += text;  // 17 digits at the least: the double nearest the value
}

NumberReading ReadDoubleCell(std::string_view cell, double* value, bool decimal_comma) {
  std::string point;
  std::string_view text = WithDecimalPoint(TrimBlanks(cell), decimal_comma, &point);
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

namespace {

// A code or name as matched: folded (records/text_folding.h), without blanks, every kind of
// dash and long vowel mark one '-'.
std::string CodeKey(std::string_view utf8) {
  std::string folded = FoldWithoutBlanks(utf8);
  std::string key;
  for (size_t i = 0; i < folded.size();) {
    const std::string_view rest = std::string_view(folded).substr(i);
    bool dash = false;
    for (std::u8string_view d : {u8"\u2212", u8"\u30FC", u8"\u2010", u8"\u2013", u8"\u2014", u8"\uFF70"}) {
      if (rest.starts_with(FromUtf8(d))) {
        key += '-';
        i += d.size();
        dash = true;
        break;
      }
    }
    if (dash) continue;
    key += folded[i++];
  }
  return key;
}

}  // namespace

bool ReadTapTypeCell(std::string_view cell, TapType* tap) {
  std::string_view text = TrimBlanks(cell);
  int32_t code = 0;
  if (ReadCodeCell(text, &code)) {
    if (!kTapTypeRange.Accepts(code)) return false;
    *tap = static_cast<TapType>(code);
    return true;
  }
  // The names of the tap box (its "−" is Shift-JIS 0x817C, which reaches UTF-8 as U+2212 or
  // U+FF0D depending on the converter; typed with an input method the word is written with
  // "ー"), the sheet's, and the English names, matched as CodeKey makes them.
  static const struct {
    std::u8string_view name;
    TapType tap;
  } kNames[] = {
      {u8"コーナータップ", kCornerTaps},     {u8"コーナー", kCornerTaps},
      {u8"corner", kCornerTaps},            {u8"corner taps", kCornerTaps},
      {u8"corner tap", kCornerTaps},        {u8"Ｄ・Ｄ／２タップ", kDAndDHalfTaps},
      {u8"D-D/2タップ", kDAndDHalfTaps},    {u8"D・D/2", kDAndDHalfTaps},
      {u8"d-d/2", kDAndDHalfTaps},          {u8"d and d/2", kDAndDHalfTaps},
      {u8"d and d/2 taps", kDAndDHalfTaps}, {u8"d and d/2 tap", kDAndDHalfTaps},
      {u8"d-d/2 taps", kDAndDHalfTaps},     {u8"フランジタップ", kFlangeTaps},
      {u8"フランジ", kFlangeTaps},          {u8"flange", kFlangeTaps},
      {u8"flange taps", kFlangeTaps},       {u8"flange tap", kFlangeTaps},
      {u8"縮流タップ", kVenaContractaTaps}, {u8"縮流", kVenaContractaTaps},
      {u8"vena-contracta", kVenaContractaTaps}, {u8"vena contracta", kVenaContractaTaps},
      {u8"vena contracta taps", kVenaContractaTaps}, {u8"vena contracta tap", kVenaContractaTaps},
      {u8"vena-contracta taps", kVenaContractaTaps},
  };
  const std::string key = CodeKey(text);
  for (const auto& entry : kNames) {
    if (key == CodeKey(FromUtf8(entry.name))) {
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
  // The designations, and the grades the catalogue names in each class (its list box and
  // sheet lines) and their present JIS names.
  static const struct {
    std::string_view name;
    MaterialCode code;
  } kOtherNames[] = {
      {"ss41", SS41P},    {"ss400", SS41P},   {"sgp", SS41P},     {"stpg", SS41P},
      {"stpg370", SS41P}, {"stpg410", SS41P}, {"scph21", SCPH2},  {"mcb", SCPH2},
      {"fc200", FC20},    {"fcbm", FC20},     {"sc49", FC20},     {"sc480", FC20},
      {"sus430", SUS410}, {"sus630", SUS410}, {"sus440a", SUS410}, {"sus310s", SUS310},
      {"nar-a", SUS310},  {"nar-b", SUS310},  {"sus304tp", SUS304}, {"sus309", SUS304},
      {"sus317", SUS316}, {"sus347", SUS316}, {"sus316tp", SUS316}, {"h-c", HC},
      {"ti", TITAN},      {"titanium", TITAN},
  };
  const std::string key = CodeKey(text);
  for (const MaterialEntry& entry : MaterialCatalogue()) {
    if (key == CodeKey(entry.designation)) {
      *material = entry.code;
      return true;
    }
  }
  for (const auto& entry : kOtherNames) {
    if (key == entry.name) {
      *material = entry.code;
      return true;
    }
  }
  return false;
}

bool IsIsoDateCell(std::string_view cell) { return IsIsoDate(TrimBlanks(cell)); }

bool ReadDateCell(std::string_view cell, std::string* iso) {
  const std::string_view text = TrimBlanks(cell);
  if (IsIsoDate(text)) {
    iso->assign(text);
    return true;
  }
  // YYYY/M/D, the month and the day of one or two digits.
  std::string parts[3];
  size_t part = 0;
  for (char c : text) {
    if (c == '/') {
      if (++part == 3) return false;
    } else if (IsDigit(c)) {
      parts[part] += c;
    } else {
      return false;
    }
  }
  if (part != 2 || parts[0].size() != 4 || parts[1].empty() || parts[1].size() > 2 ||
      parts[2].empty() || parts[2].size() > 2) {
    return false;
  }
  std::string date = parts[0] + "-" + (parts[1].size() == 1 ? "0" : "") + parts[1] + "-" +
                     (parts[2].size() == 1 ? "0" : "") + parts[2];
  if (!IsIsoDate(date)) return false;
  *iso = std::move(date);
  return true;
}

}  // namespace orifice
