// The values of single cells of a case file, read strictly: a cell holds exactly one number,
// code, name or date, with blanks (spaces, tabs) around it allowed and nothing else.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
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

enum class NumberReading {
  kOk,
  kNotNumber,
  kOutOfRange,  // beyond the largest float in magnitude
  kUnderflow,   // not zero, but nearer zero than the smallest float: it would read as 0
};

// A number cell (blanks around allowed) in `unit` into the single-precision value of the
// column's own unit. In the own unit (factor 1) the decimal digits go straight to the nearest
// float, exactly as the dialog reads a typed answer; in any other unit the value is read in
// extended precision, converted by the unit's factor and offset (and divided or multiplied by
// `density`, kg/m3, for a unit that needs it: case_columns.h) and rounded to float once.
// With `decimal_comma` the cell's decimal separator is a comma ("2,5"), and a point is not a
// number.
NumberReading ReadNumberCell(std::string_view cell, const ColumnUnit& unit, float* value,
                             long double density = 0, bool decimal_comma = false);

// The value `stored` (the column's own unit) in `unit` again, in extended precision: the
// inverse of ReadNumberCell's conversion, for results written in the units of the case file.
long double InUnit(float stored, const ColumnUnit& unit, long double density = 0);

// Appends to *out the shortest decimal that a cell in `unit` holds for `stored` to be read as
// `stored` again bit for bit (ReadNumberCell with the same density): "24.5" for the value of
// a cell "24.5" in kPa. A value that is not finite is "nan", "inf" or "-inf".
void AppendInUnit(float stored, const ColumnUnit& unit, long double density, std::string* out);

// A number cell read as a double (the uncertainties).
NumberReading ReadDoubleCell(std::string_view cell, double* value, bool decimal_comma = false);

// A code: an optional sign and decimal digits (blanks around allowed), a 32-bit value;
// false for anything else ("2.0" is not a code) and for magnitudes beyond 32 bits.
bool ReadCodeCell(std::string_view cell, int32_t* code);

// The tap type of a cell: a code 1 to 4, a name of the tap box in UTF-8 ("コ−ナ−タップ",
// "Ｄ・Ｄ／２タップ", "フランジタップ", "縮　流　タップ" or "縮　流タップ", also in half-width
// letters and without the blanks: "D・D/2タップ", "縮流タップ"), or an English name (corner,
// corner taps, d-d/2, d and d/2 taps, flange, flange taps, vena-contracta, vena contracta
// taps; ASCII case, full-width forms and blanks ignored).
bool ReadTapTypeCell(std::string_view cell_utf8, TapType* tap);

// The material of a cell: a code 1 to 9, a designation (SS41P ... TITAN) or another name the
// catalogue gives the class (SGP, SS400, STPG, SUS304TP, ...): ASCII case, full-width forms
// and blanks ignored ("SUS 304", "ＳＵＳ３０４").
bool ReadMaterialCell(std::string_view cell_utf8, MaterialCode* material);

// A date cell: an ISO 8601 calendar date YYYY-MM-DD, or YYYY/MM/DD as a spreadsheet writes it
// (the month and the day also of one digit: 2026/1/2), that exists (leap years counted),
// blanks around it allowed. True with *iso, the date as YYYY-MM-DD.
bool ReadDateCell(std::string_view cell, std::string* iso);

// True for a cell holding an ISO 8601 calendar date YYYY-MM-DD that exists.
bool IsIsoDateCell(std::string_view cell);

}  // namespace orifice
