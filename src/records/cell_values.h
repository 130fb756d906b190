// The values of single cells of a case file, read strictly: a cell holds exactly one number,
// code, name or date, with blanks (spaces, tabs) around it allowed and nothing else.
#pragma once

#include <cstddef>
#include <cstdint>
#include <iterator>
#include <string_view>

#include "records/case_columns.h"
#include "case/orifice_case.h"
#include "fields/input_fields.h"
#include "fields/iso_date.h"

namespace orifice {

// `s` without the spaces and tabs at both ends. Inline: it is asked of every cell, most of
// which have no blank at all.
inline std::string_view TrimBlanks(std::string_view s) {
  auto blank = [](char c) { return c == ' ' || c == '\t'; };
  if (s.empty() || (!blank(s.front()) && !blank(s.back()))) return s;
  size_t first = 0, end = s.size();
  while (first < end && blank(s[first])) ++first;
  while (end > first && blank(s[end - 1])) --end;
  return {s.data() + first, end - first};
}

// The number forms of a case file: an optional sign, digits with at most one decimal point
// (at least one digit), an optional exponent: e or E, an optional sign and digits. Nothing
// else: no blanks inside, no thousands separators, no D exponent, no inf, nan or hex.
bool IsStrictNumber(std::string_view s);

enum class NumberReading { kOk, kNotNumber, kOutOfRange };

// A number cell (blanks around allowed) in `unit` into the single-precision value of the
// column's own unit. In the own unit (factor 1) the decimal digits go straight to the nearest
// float, exactly as the dialog reads a typed answer; in any other unit the value is read in
// extended precision, multiplied by the unit's factor and rounded to float once. kOutOfRange
// when the result is beyond the largest float in magnitude.
NumberReading ReadNumberCell(std::string_view cell, const ColumnUnit& unit, float* value);

// The usual number cell in the column's own unit, without blanks around it, read in one pass:
// an optional sign and digits (at least one) with at most one point, at most 2^24 once the
// point is dropped and at most 10 decimals. Such a cell is a number form that ReadNumberCell
// reads by ParseRealField's first step (ShortDecimalValue), and this gives the same float.
// False, and *value untouched, for any other cell: ReadNumberCell reads it. Inline, and tried
// by the record builder before ReadNumberCell: most cells are read here.
inline bool ReadShortNumber(std::string_view s, float* value) {
  const char* p = s.data();
  const char* const end = p + s.size();
  bool negative = false;
  if (p < end && (*p == '+' || *p == '-')) negative = *p++ == '-';
  auto is_digit = [](char c) { return static_cast<unsigned char>(c - '0') < 10; };
  // Up to 19 digits cannot overflow 64 bits; more are left to ReadNumberCell.
  uint64_t mantissa = 0;
  const char* const integer = p;
  while (p < end && is_digit(*p)) mantissa = mantissa * 10 + static_cast<uint64_t>(*p++ - '0');
  size_t digits = static_cast<size_t>(p - integer);
  size_t decimals = 0;
  if (p < end && *p == '.') {
    const char* const fraction = ++p;
    while (p < end && is_digit(*p)) mantissa = mantissa * 10 + static_cast<uint64_t>(*p++ - '0');
    decimals = static_cast<size_t>(p - fraction);
    digits += decimals;
  }
  if (p != end || digits == 0 || digits > 19 || mantissa > (uint64_t{1} << 24) ||
      decimals >= std::size(kExactPowersOfTen)) {
    return false;
  }
  *value = ShortDecimalValue(static_cast<uint32_t>(mantissa), static_cast<int>(decimals), negative);
  return true;
}

// A number cell read as a double (the uncertainties).
NumberReading ReadDoubleCell(std::string_view cell, double* value);

// A code: an optional sign and decimal digits (blanks around allowed), a 32-bit value;
// false for anything else ("2.0" is not a code) and for magnitudes beyond 32 bits.
bool ReadCodeCell(std::string_view cell, int32_t* code);

// The tap type of a cell: a code 1 to 4, a name of the tap box in UTF-8 ("コ−ナ−タップ",
// "Ｄ・Ｄ／２タップ", "フランジタップ", "縮　流　タップ" or "縮　流タップ"), or an English name
// (corner, d-d/2, d and d/2, flange, vena-contracta; ASCII case ignored).
bool ReadTapTypeCell(std::string_view cell_utf8, TapType* tap);

// The material of a cell: a code 1 to 9 or a designation (SS41P ... TITAN, ASCII case ignored).
bool ReadMaterialCell(std::string_view cell, MaterialCode* material);

// True for a cell holding an ISO 8601 calendar date YYYY-MM-DD that exists (leap years
// counted), blanks around it allowed.
bool IsIsoDateCell(std::string_view cell);

}  // namespace orifice
