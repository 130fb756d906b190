// The reading of input fields from one answer line (blanks ignored, as BN).
#pragma once

#include <cfloat>
#include <cstdint>
#include <span>
#include <string_view>
#include <variant>

#include "case/orifice_case.h"
#include "fields/input_error.h"
#include "fields/layout.h"

namespace orifice {

// Takes the next numeric field of w columns from `line` at *pos: w bytes, fewer when the line
// ends first, or up to a comma, which is consumed. Advances *pos.
std::string_view TakeNumericField(std::string_view line, size_t* pos, int w);
// Takes the next text field of w bytes exactly as typed (fewer when the line ends). Advances *pos.
std::string_view TakeTextField(std::string_view line, size_t* pos, int w);

// Iw: an optional sign and decimal digits, blanks and tabs ignored; no digit at all reads 0.
// kNotInteger for any other character, kIntegerOverflow above 2147483647 in magnitude.
InputError ParseIntegerField(std::string_view field, int32_t* value);

// Fw.d: an optional sign, digits with at most one point, an optional exponent (E or D in
// either case and an optionally signed integer, or a sign and an integer alone); without a
// point the last d digits are decimals. Converted from the decimal digits straight to the
// nearest float (ties to even). No digit and no exponent (only a sign and/or a point) reads
// 0; an exponent needs a mantissa digit or point before it and a digit after it.
// kNotReal otherwise; kRealOverflow above the largest float in magnitude; underflow is no error.
InputError ParseRealField(std::string_view field, int d, float* value);

// Powers of ten that a float holds exactly (5^10 < 2^24).
inline constexpr float kExactPowersOfTen[] = {1e0f, 1e1f, 1e2f, 1e3f, 1e4f, 1e5f,
                                              1e6f, 1e7f, 1e8f, 1e9f, 1e10f};
// The quotient below is rounded once, in float: no wider evaluation may come between.
static_assert(FLT_EVAL_METHOD == 0, "float arithmetic must be evaluated in float");

// The decimal value mantissa / 10^decimals (negated when `negative`) for a mantissa of at
// most 2^24 and at most 10 decimals: both are then exact floats, so their one correctly
// rounded quotient is the nearest float to the decimal value, ties to even, as strtof gives
// it (Clinger's fast path). ParseRealField reads its usual fields so.
inline float ShortDecimalValue(uint32_t mantissa, int decimals, bool negative) {
  float v = static_cast<float>(mantissa) / kExactPowersOfTen[decimals];
  return negative ? -v : v;
}

// Aw: the bytes into the text from its first byte, padded with blanks.
void StoreTextField(std::string_view field, Text20* value);

// Where a read field goes: an integer for Iw, a real for Fw.d, a text for Aw.
using FieldTarget = std::variant<int32_t*, float*, Text20*>;

// Reads the fields of `layout` from one answer line, from column 1 on, into `targets` in
// order; whatever follows the last field is discarded and a line shorter than the fields
// leaves the remaining fields empty. Every field is converted before any target is stored:
// on a conversion error nothing is stored and the error is returned.
InputError ReadFieldsFromLine(const Layout& layout, std::string_view line,
                              std::span<const FieldTarget> targets);

}  // namespace orifice
