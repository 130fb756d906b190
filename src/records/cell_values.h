// The values of single cells of a case file, read strictly: a cell holds exactly one number,
// code, name or date, with blanks (spaces, tabs) around it allowed and nothing else.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "records/case_columns.h"
#include "case/orifice_case.h"
#include "fields/input_fields.h"
#include "fields/iso_date.h"

namespace orifice {

// `s` without the spaces and tabs at both ends.
inline std::string_view TrimBlanks(std::string_view s) {
  auto blank = [](char c) { return c == ' ' || c == '\t'; };
  size_t first = 0, end = s.size();
  while (first < end && blank(s[first])) ++first;
  while (end > first && blank(s[end - 1])) --end;
  return s.substr(first, end - first);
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
